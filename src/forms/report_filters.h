#pragma once

#include "core/lookup.h"
#include "forms/form.h"

/// The filters that report forms share: a tick box with a code for one register, supplier or product; the range of
/// invoices; the lists of warehouses and of invoice currencies.
namespace nivar {

/// How a "one of" filter finds what its code names.
struct OneOf {
    /// The tick box, such as "chkCaja", and its caption.
    QString check;
    QString caption;
    /// The box's tooltip, where it has one.
    QString tip;
    /// The code and the name shown beside it.
    QString code;
    QString name;
    int digits = 4;
    /// In place of `digits`: a text code of up to this many characters, not padded, such as a user's.
    int length = 0;
    Lookup lookup;
    /// The name of a code; nothing when there is none.
    std::function<std::optional<QString>(Session&, const QString&)> nameOf;
    /// What an unknown code is told with; without a text it is only emptied.
    Message unknown;
    /// When the user ticks or unticks the box.
    Action changed;
    /// Once a code is left and checked, whether it was known or not.
    Action left;
};

/// For OneOf::nameOf: the name column of the row of that key in a table. A failed read says `failure`.
std::function<std::optional<QString>(Session&, const QString&)>
nameIn(const QString& table, const QString& key, const QString& name, const Message& failure = {"{error}", Icon::Stop});

/// A tick box that enables a code, its search and its name. The code is padded, and emptied when unknown.
Item oneOf(const OneOf& filter);
/// The code when the box is ticked; empty when it is not. A ticked box without a code refuses with `empty`.
QString chosenCode(Form& form, const OneOf& filter, const Message& empty);

/// The register, by code or name.
OneOf oneRegister();
/// The supplier, by code or company name.
OneOf oneSupplier();
/// A product that may be sold, by code or name.
OneOf oneProduct();

/// The box "Rango  de facturas " and the first and last invoice number.
Item invoiceRange();
/// The range when the box is ticked.
std::optional<std::pair<QString, QString>> chosenInvoiceRange(Form& form);

/// "TODAS LAS MONEDAS" and every currency, by code.
Choices invoiceCurrencies(Session& session);
/// "Todas" and every warehouse; without warehouses the user is told and the list is empty.
Choices warehouseChoices(Session& session);

} // namespace nivar
