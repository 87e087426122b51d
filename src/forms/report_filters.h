#pragma once

#include "base/texts.h"
#include "core/lookup.h"
#include "core/report_currency.h"
#include "core/suite_lookups.h"
#include "forms/form.h"
#include "forms/report_form.h"

/// The filters that report forms share: the boxes and lists of a filter; a list read from rows; the part of a client's
/// name; a tick box with a code for one register, supplier or product; the range of invoices; the lists of warehouses,
/// categories and invoice currencies. Each binds to a member of the report's options (`forms/report_form.h`).
namespace nivar {

/// A filter's tick box, list, option group and box: editable whatever the mode, and no column of a table. Their first
/// values are the options'.
FieldSpec check(const QString& name, const QString& caption);
FieldSpec pick(const QString& name, const QString& label, Choices choices);
FieldSpec option(const QString& name, const QString& label, Choices choices);
FieldSpec entry(const QString& name, const QString& label = {});

/// The rows of a two-column statement (shown, stored) after the entry `first`, when there is one. An empty result is
/// told with `none` where it has a text. A failed statement fails with `failure`; a refusal on the way leaves the list
/// with `first` alone.
Choices listOf(Session& session, const Sql& select, const std::optional<Choice>& first, const Message& none = {},
               const Message& failure = {"{error}", Icon::Stop});

/// "Nombre del cliente (que contenga)": a part of the client's name, trimmed when the box is left.
FieldSpec clientNameBox(int width);
template <class Options>
FieldSpec clientName(QString Options::*member, int width) {
    return boundFilter(
        clientNameBox(width),
        [member](Form& form, const Field& field) {
            const QString& held = reportOptions<Options>(form).*member;
            return field.text() == held ? field.value() : Value(held);
        },
        [member](Form& form, const Field& field) { reportOptions<Options>(form).*member = field.text().trimmed(); });
}

/// "Cliente": a client or associate by its code, the search that enters the one picked, and its name beside it.
struct ClientFilter {
    /// The code's box and its caption, the width of the box; the name's box, its width and its length.
    QString code = "cidasociad";
    QString caption;
    int width = 20;
    QString name = "cnombrecl2";
    int nameWidth = 40;
    int nameLength = 0;
    /// The code's tooltip, where it has one.
    QString tip;
    /// The search's key, and the search button's own name and tip, where it has them.
    QKeySequence key = Qt::Key_F2;
    QString button;
    QString buttonTip;
    /// When the code may be typed; always, without one.
    Condition enabledIf;
    /// The client that a code stands for. Without one, `clientTyped`, by national identity number where the
    /// installation has `byIdentity`.
    std::function<std::optional<PickedCustomer>(Session&, const QString&)> find;
    const Quirk* byIdentity = nullptr;
    /// The name in capitals.
    bool capitals = false;
    /// The code typed stays, found or not; else it becomes the code found, or empty.
    bool keepsCode = false;
    /// The cursor goes back to the code after a search.
    bool backToCode = false;
    /// Where set, the search picks from this lookup (its code and name) in place of the clients' and associates',
    /// and a code typed stays as it is, unchecked.
    std::optional<Lookup> lookup;
};
/// The code's box with its search, and the name's.
struct ClientFields {
    Item code;
    Item name;
};
/// The members that a client filter fills.
struct ClientMembers {
    QString& code;
    QString& name;
};
ClientFields clientFieldsOf(const ClientFilter& client, std::function<ClientMembers(Form&)> members,
                            const std::function<FieldSpec(const FieldSpec&)>& boundCode,
                            const std::function<FieldSpec(const FieldSpec&)>& boundName);
/// Bound to two members of the options, the code and the name; the two fields apart, for a row of other fields.
template <class Options>
ClientFields clientFields(QString Options::*code, QString Options::*name, const ClientFilter& client) {
    return clientFieldsOf(
        client,
        [code, name](Form& form) {
            Options& options = reportOptions<Options>(form);
            return ClientMembers{options.*code, options.*name};
        },
        [code](const FieldSpec& spec) { return filter(code, spec); },
        [name](const FieldSpec& spec) { return filter(name, spec); });
}
template <class Options>
Item clientFilter(QString Options::*code, QString Options::*name, const ClientFilter& client) {
    const ClientFields fields = clientFields(code, name, client);
    return Across{fields.code, fields.name};
}

/// The field with its search button named, and the button's tip.
Item namedSearch(const FieldSpec& spec, const QString& button, const QString& tip);

/// "Moneda Facturación": the currency of the invoices, from `invoiceCurrencies` or the report's own list.
template <class Options, class Code>
FieldSpec invoiceCurrency(Code Options::*member, Choices currencies) {
    return filter(member, pick("cmonedafac", "Moneda Facturación", std::move(currencies)));
}
/// "No han sido definidas las bodegas".
extern const Message noWarehouses;
/// A report's list of warehouses ("Bodega"): what the reports' lists differ in.
struct WarehouseList {
    enum class Of {
        /// Every warehouse (`inbodegas`).
        All,
        /// The signed-on user's (`fausuxbode`).
        Users,
        /// The user's, as the routine of the installation by budget code reads them, in its order.
        UsersByRoutine,
        /// The classes of warehouses (own, consigned) that the installation's routine lists, in its order.
        Classes,
    };
    Of of = Of::All;
    enum class Order { None, ByName, ByCode };
    Order order = Order::ByName;
    /// Each shown as its name, a blank and its code; else by its name.
    bool withCode = false;
    /// The entry before the warehouses, such as "Todas" with an empty value. Without warehouses it stays alone where
    /// `firstAlone`, else the list is empty.
    std::optional<Choice> first;
    bool firstAlone = true;
    /// What a list without warehouses is told with, where it has a text: the form opens.
    Message none;
    /// What refuses a list without warehouses, where it has a text: the form does not open.
    Message refused;
    /// What a failed read says; without one, the statement's own failure.
    std::optional<Message> failure = Message{"{error}", Icon::Stop};
};
/// The warehouses of the list, after its first entry.
Choices warehouseList(Session& session, const WarehouseList& list);
/// "Todas" and every warehouse by code; without warehouses the user is told and the list is empty.
extern const WarehouseList everyWarehouse;
/// "Bodega": every warehouse, or one (`everyWarehouse`).
template <class Options, class Code>
FieldSpec warehouse(Code Options::*member, Session& session) {
    return filter(member, pick("ccodbodega", "Bodega", warehouseList(session, everyWarehouse)));
}
/// The fields of the report's currency (`reportCurrencyFields`), bound to the option: where it names none, it starts
/// at the first currency on offer and the work date. No report is read without the day of the rate.
template <class Options>
Items reportCurrencyFilter(ReportCurrency Options::*member) {
    return reportCurrencyBound(
        [member](Form& form) -> ReportCurrency& { return reportOptions<Options>(form).*member; });
}
Items reportCurrencyBound(const std::function<ReportCurrency&(Form&)>& held);

/// The categories of products, after "Todos"; none defined is told in the form's own words.
Choices categoryChoices(Session& session, const QString& undefined);

/// How a "one of" filter finds what its code names.
struct OneOf {
    /// The tick box, such as "chkCaja", and its caption.
    QString check;
    QString caption;
    /// The box's tooltip, where it has one.
    QString tip;
    /// When the box may be ticked; always, without one.
    Condition enabledIf;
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
    /// Bound to an option: while it holds, the code and its name are empty, as when another filter takes the choice
    /// back with what was typed.
    Condition emptiedIf;
};

/// For OneOf::nameOf: the name column of the row of that key in a table. A failed read says `failure`.
std::function<std::optional<QString>(Session&, const QString&)>
nameIn(const QString& table, const QString& key, const QString& name, const Message& failure = {"{error}", Icon::Stop});

/// A tick box that enables a code, its search and its name. The code is padded, and emptied when unknown.
Item oneOf(const OneOf& filter);

/// Bound to an option: empty while the box is not ticked, else the code (empty when none was typed) and
/// its name. While the box is not ticked the code typed stays in its box.
template <class Options>
Item oneOf(std::optional<Chosen> Options::*member, const OneOf& filter) {
    return oneOfBound(filter, [member](Form& form) { return &(reportOptions<Options>(form).*member); });
}
Item oneOfBound(const OneOf& filter, std::function<std::optional<Chosen>*(Form&)> member);
/// The code of a bound filter; a ticked box without a code refuses with `empty` on the code's box.
QString chosenCode(const std::optional<Chosen>& chosen, const OneOf& filter, const Message& empty);

/// The register, by code or name.
OneOf oneRegister();
/// The supplier, by code or company name.
OneOf oneSupplier();
/// A product that may be sold, by code or name.
OneOf oneProduct();

/// "Rango  de facturas ": the box and the first and last invoice number, each zero-padded when left. Bound to an
/// option: empty while the box is not ticked, when the numbers are closed; ticked or not, the box starts the range
/// again.
using InvoiceNumbers = std::optional<std::pair<QString, QString>>;
template <class Options>
Item invoiceRange(InvoiceNumbers Options::*member) {
    using Numbers = std::pair<QString, QString>;
    const auto number = [member](const QString& name, QString Numbers::*part) {
        const auto pad = changing<Options>([member, part](Options& options) {
            if (std::optional<Numbers>& numbers = options.*member)
                (*numbers).*part = zeroPadded((*numbers).*part, 15);
        });
        const Condition ticked =
            when<Options>([member](const Options& options) { return (options.*member).has_value(); });
        return filterPart(member, part, entry(name).digits(15).enabledIf(ticked).onLeave(pad));
    };
    return Across{filterTicked(member, check("chkdocume", "Rango  de facturas ")),
                  number("cnumdocume1", &Numbers::first), etiqueta("hasta"), number("cnumdocume2", &Numbers::second)};
}

/// "Rango  productos": a tick box and a code range of 15 characters, each code padded with zeros when left; `ticking`
/// starts them.
template <class Options>
Item productRange(bool Options::*ticked, QString Options::*first, QString Options::*last, const QString& caption,
                  const QString& to, std::pair<QString, QString> ticking) {
    const auto code = [ticked](QString Options::*member, const QString& name) {
        return filter(member, entry(name).width(18).maxLength(15).onLeave(changing<Options>([member](Options& o) {
                   if (!(o.*member).trimmed().isEmpty())
                       o.*member = zeroPadded((o.*member).trimmed(), 15);
               })))
            .enabledIf(when(ticked));
    };
    return Across{filter(ticked, check("chkProducto", caption).onChange(changing<Options>([=](Options& options) {
                      options.*first = options.*ticked ? ticking.first : QString();
                      options.*last = options.*ticked ? ticking.second : QString();
                  }))),
                  code(first, "cnumproduc1"), etiqueta(to), code(last, "cnumproduc2")};
}

/// A tick box with the first and the last code of a range (the movements' products and documents), which ticking
/// starts at its bounds. Padded codes are padded with zeros on the left when left.
template <class Options>
Item codeRange(std::optional<std::pair<QString, QString>> Options::*member, const QString& box, const QString& caption,
               const QStringList& names, const std::pair<QString, QString>& bounds, int padding, Condition enabled,
               Action clicked = {}) {
    using Range = std::pair<QString, QString>;
    const auto code = [&](const QString& name, QString Range::*part) {
        FieldSpec spec = entry(name).width(22).enabledIf(enabled);
        if (padding > 0)
            spec = spec.onLeave(changing<Options>([member, part, padding](Options& options) {
                if (std::optional<Range>& range = options.*member)
                    (*range).*part = zeroPadded(((*range).*part).trimmed(), padding);
            }));
        return filterPart(member, part, spec);
    };
    FieldSpec tick = check(box, caption);
    if (clicked)
        tick = tick.onChange(clicked);
    return Across{filterTicked(member, tick, bounds), code(names[0], &Range::first), etiqueta("hasta"),
                  code(names[1], &Range::second)};
}

/// The general parameters' folder (`keptFolder`, `core/output_files.h`) as the report screens read it: whether
/// workbooks are saved where the user says, and the folder they start from (`KeptFolder::orDefault`). A failed read
/// is refused with "Se produjo una inconsistencia al evaluar la ruta por defecto para emitir los reportes a Excel.".
struct WorkbookFolder {
    bool cloud = false;
    QString folder;
};
WorkbookFolder workbookFolder(Session& session);

/// "TODAS LAS MONEDAS" and every currency, by code.
Choices invoiceCurrencies(Session& session);

} // namespace nivar
