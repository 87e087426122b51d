#pragma once

#include "receipts/job.h"

/// The receipts titled by the register's name: the kind of sale on the document line, the quantity first on the
/// item lines, the exempt and the taxed sums in the totals, the payments summed, and the drawer only for a cash sale.
namespace nivar::receipt {

/// "VENTA DE CONTADO" when the last payment in form order is cash, "DE CREDITO" for any other, empty without one.
QString saleKind(const Table& payments);
/// "FACTURA ", the kind of sale, " No." and the number.
QString saleLine(const SavedInvoice& invoice);
/// The quantity with two decimals, right-aligned in 5 and cut to its first 5 characters where longer.
QString quantityIn5(Decimal quantity);
/// Whether the client is the counter's anonymous cash buyer, by the name that the sale gives.
bool cashBuyer(const Row& header);

/// What the lines sum as the unit price times the quantity: those without tax, and those with it.
struct SplitSums {
    Decimal exempt;
    Decimal taxed;
};
SplitSums splitSums(const Table& lines);
/// The exempt and the taxed sums, the subtotal, the discount, the tax and the total, each label after the indent.
void splitTotals(Tape& tape, const SavedInvoice& invoice, const QString& indent);
/// "Pago" with the sum received and "Vuelto" with the change, after the indent.
void paidAndChange(Tape& tape, const SavedInvoice& invoice, const QString& indent);

/// How an item line ends after the unit price.
enum class TitledAmount {
    /// A blank and the amount without tax.
    Net,
    /// The unit price times the quantity, and "*" where the line carries tax.
    MarkedUnitTimesQuantity,
    /// A blank and the line's total with tax.
    Gross,
};
/// What a receipt of the family prints differently.
struct RegisterTitled {
    /// "(*)Comprobante provisional " first, the standard electronic block after the document line and the standard
    /// legends; otherwise the key in three lines after the time, and the authorisation text in pieces at the end.
    bool standardElectronic = true;
    /// The installations' own tax number and client identity, and the associate's work centre.
    bool installationIdentity = false;
    bool workCentre = false;
    TitledAmount amount = TitledAmount::Net;
    /// The note that explains the mark, before the thanks.
    bool taxNote = false;
    /// A blank line, rather than an empty one, between the legend and the thanks.
    bool blankBeforeThanks = false;
};

/// What a receipt of the family reads before it writes: its job, the cashier and the work centre.
struct TitledJob {
    StandardJob job;
    QString cashier;
    QString workCentre;
    /// The associate or, at one installation, the client whose identity the client line shows.
    QString identity;
    /// The register's electronic-invoice logic is switched off: a receipt not electronic gets no provisional text.
    bool electronicSwitchedOff = false;
};
[[nodiscard]] TitledJob readTitledJob(Session& session, const ReceiptCall& call, const RegisterTitled& titled,
                                      const QString& warrantyFailureTitle = {});
/// The name of the associate's work centre, empty without one.
[[nodiscard]] QString readWorkCentre(Session& session, const QString& associate);
/// The client line: the cash buyer, or "SOCIO: " with the identity and the name.
QString clientLine(const TitledJob& titled);
/// The work-centre line, empty for a cash buyer.
QString workCentreLine(const TitledJob& titled);

/// Writes the receipt and prints it.
bool printRegisterTitled(Session& session, const ReceiptCall& call, const TitledJob& titled,
                         const RegisterTitled& style);

} // namespace nivar::receipt
