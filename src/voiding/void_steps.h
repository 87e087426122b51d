#pragma once

#include "voiding/invoice_void.h"

/// The steps of a void, and what they hand each other. Only invoice_void.cpp runs them.
namespace nivar {

struct VoidPosting {
    VoidPosting(Session& session, const VoidSettings& settings, const InvoiceToVoid& invoice,
                const VoidRequest& request);

    Session& session;
    const VoidSettings& settings;
    const InvoiceToVoid& invoice;
    const VoidRequest& request;
    /// The date of the reversal entry.
    QDate entryDate;
    VoidedInvoice voided;
    /// The server's clock, as the period's lock read it, or as first asked for.
    QDateTime serverTime;
    /// What the lines that are no articles asked before the locks, by their place: a recipe's ingredients.
    std::map<std::size_t, Table> lineDetails;

    /// The server's clock, read once for the whole void.
    QDateTime serverNow();
};

/// The payable that the sale of consignment goods created is cancelled.
void voidConsignmentPayable(VoidPosting& posting);
/// The loan of a credit payment, from the replica where credits are replicated: its creditedLoanColumns.
std::optional<Row> voidedLoan(Session& session, const VoidSettings& settings, const QString& operation,
                              const QString& associate, bool locked);
/// `notacredvis`: the credit note that gives back to the loan what the payment charged to it.
void notacredvis(VoidPosting& posting, const Row& payment);
/// The same for every credit payment of the invoice at once: the loans locked in one request, and their notes as
/// creditTheLoans writes them.
void notacredvis(VoidPosting& posting, const std::vector<Row>& payments);
/// `notacred50`: the same, on a loan of the older suite.
void notacred50(VoidPosting& posting, const Row& payment);
/// `actualizar_dehistosoc`: the deduction product gets back what the payment took from it.
void actualizar_dehistosoc(VoidPosting& posting, const Row& payment);
/// `actualizar_dehistosoc_96`: the associate's savings give back a prepayment, in the main database only.
void actualizar_dehistosoc_96(VoidPosting& posting, const Row& payment);
/// `actualizar_formapago`: undoes what each payment line did, and marks them voided.
void actualizar_formapago(VoidPosting& posting);

} // namespace nivar
