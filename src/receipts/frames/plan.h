#pragma once

#include "receipts/document.h"
#include "receipts/tape.h"

/// What the receipts with loans work out from an invoice's payments.
namespace nivar::receipt {

struct Plan {
    /// The payments on credit, form "99".
    int credits = 0;
    /// The loan of the last credit payment.
    QString loan;
    /// Each loan's instalment times its number of instalments.
    Decimal financed;
    /// The payroll instalments on their way to the employer, of every loan that the invoice's credits name.
    Decimal transit;
    Decimal change;
    /// Whether the receipt is a voucher of products on consignment; the routine that prints them says.
    bool consignment = false;
};

/// A credit payment whose loan was found.
bool isLoan(const Row& payment);

/// Reads the instalments in transit of each loan once; a failed read stops the routine with the message given.
[[nodiscard]] Plan planOf(Session& session, const SavedInvoice& invoice,
                          const Message& transitFailure = {
                              "Error al seleccionar los movimientos de planilla en tránsito", Icon::Stop, "Error"});

/// The invoice's lines whose product is still in the catalogue, marked "*" where the product carries tax; the
/// products are read in one statement.
[[nodiscard]] Table linesWithProducts(Session& session, const SavedInvoice& invoice);
/// The register, the cashier by code and name, the client and its id, and the notes after `notesCaption`.
void documentParties(Tape& tape, const Row& header, const QString& cashier,
                     const QString& notesCaption = QStringLiteral("Notas: "));
/// The item heading between a rule and an empty line.
void planItemHeading(Tape& tape);
/// The total, the discount and the amount to collect under the rule of unit lines (the store's of dashes where
/// `dashed`) and the mark of taxed articles, counted as nine lines.
void discountedTotals(Tape& tape, const Row& header, bool dashed = false);
/// "NETO COBRAR:" in double width, the total after a fill of "* " in 20, and condensed type again.
void amountToCollect(Tape& tape, Decimal total);
/// The line for the client's signature, and its caption framed by tabs: one before it where `oneTab`, else two.
void clientSignature(Tape& tape, bool oneTab);
/// The store's notice of its policy on changes and returns.
void returnPolicy(Tape& tape);

} // namespace nivar::receipt
