#pragma once

#include "ledger/journal.h"
#include "sales/invoice_line.h"

/// What the store owes its suppliers, as sales and quick sales of consignment goods and voids of payments charged to
/// a supplier write it. Each caller works out its own amounts; these write the rows. Everything here belongs inside
/// the caller's transaction.
namespace nivar {

/// An amount owed to a supplier under one document of `cpdocument`.
struct SupplierPayable {
    /// The supplier.
    QString ccodprovee;
    /// The document's number.
    QString cnumdocume;
    /// The currency.
    QString ccodmoneda;
    /// The note of a document that is new.
    QString cnotadocum;
    /// The entry that the document belongs to.
    EntryKey entry;
    /// Added to the total and the balance.
    Decimal nmontotota;
    /// Added to the tax.
    Decimal nmontoimpu;
};

/// The key of a supplier's document of that number: "FA", the number zero-padded to the width and the supplier. The
/// documents that invoicing opens keep 15 digits; typed purchase documents take 20.
QString payableKey(const QString& document, const QString& supplier, int width = 15);

/// What a payable's key holds.
struct PayableKeyParts {
    /// The number, padded as the key holds it.
    QString number;
    QString supplier;
};
/// The number and supplier of a key of 21 characters (15 digits) or of 26 (20 digits); nothing for another length.
std::optional<PayableKeyParts> readPayableKey(const QString& key);

/// Adds the amounts to the document, which is then open and due in thirty days, or creates it with them. Answers the
/// document's key.
QString raisePayable(Session& session, const Statements& db, const SupplierPayable& payable);

/// Takes an amount off the document's balance by a relative update, so that a payment recorded meanwhile stays.
/// `withinBalance` refuses to take more than the balance holds: it answers false, changing nothing, when the
/// document holds less (or is not there).
bool lowerPayable(const Statements& db, const QString& key, Decimal amount, bool withinBalance);

/// The document's row as it is created, for thirty days and one payment.
Values newPayable(Session& session, const SupplierPayable& payable);

/// What a line of a payable document holds of a sale line, beyond its product, warehouse, unit and discounts.
struct SupplierPayableLine {
    /// Whether the product keeps stock.
    bool cmaneexist = false;
    /// Stored as given.
    Decimal npreciouni;
    /// Rounded to cents.
    Decimal npreciotot;
    Decimal nmtoimpues;
};

/// Adds the sale line to the document's line of the same product, or writes that line.
void addPayableLine(const Statements& db, const QString& key, const InvoiceLine& sold, const SupplierPayableLine& line);

} // namespace nivar
