#pragma once

#include "core/currencies.h"
#include "credit/loan_posting.h"
#include "ledger/chart_of_accounts.h"
#include "registers/period.h"
#include "sales/posting/post_invoice.h"
#include "stock/stock_posting.h"

/// The steps of an invoice's save, and what they hand each other. Only post_invoice.cpp runs them, in this order:
/// lockProducts, issueStock and readAccounts, which need no number, then the entry's number, salvar_encabezado,
/// salvar_detalle, generar_asiento, salvar_pagos, the entry's writing and settlePayments.
namespace nivar {

class SaleAccounts;

/// What the cashier answered before the transaction opened.
struct SaleAnswers {
    /// " S/N1: ..." for each line that asks serial numbers, to follow the notes.
    QString serialNumbers;
    /// Of each payment line that extends a loan, by its place among the payments.
    std::map<std::size_t, LoanExtension> extensions;
    /// The rentals that the cashier agreed to invoice again, by their place among the rentals.
    std::set<std::size_t> reinvoiced;
};

/// What a line took out of stock, before the invoice had its numbers.
struct StockIssued {
    /// The stock of its place before.
    Decimal before;
    /// The cost that the costing answered for the whole quantity.
    Decimal cost;
};

/// An invoice on its way into the books.
struct SalePosting {
    SalePosting(Session& session, const SalesRegister& till, const InvoiceDraft& draft, SaleAnswers answers);
    ~SalePosting();

    Session& session;
    const SalesRegister& till;
    const InvoiceDraft& draft;
    const SaleAnswers answers;
    const InvoiceTotals totals;
    /// "CR" or "CO".
    const QString ctipdocume;
    /// Of the one row of `faparametr`, the columns that the save reads.
    Row parameters;
    /// The work date with the server's time: it dates the invoice, its movements and its entry.
    QDateTime moment;
    ExchangeRates rates;
    ChartOfAccounts chart;
    std::optional<StockPosting> stock;
    /// Of each line, by its place, what it took out of stock; none for a line that moves no stock.
    std::vector<std::optional<StockIssued>> issued;
    /// Of the products' categories and the lines' warehouses; none where the sale has no entry.
    std::unique_ptr<SaleAccounts> accounts;

    PostedInvoice posted;
    /// What the invoice took from its counter together with the entry's number, when it did.
    std::optional<std::optional<qint64>> invoiceCounter;
    /// The invoice's internal number, drawn with the counters, so that its header can wait to go with its lines.
    std::optional<qint64> drawnInvoice;
    /// The entry's lines in the order they are written: payables, the sale, the payments.
    JournalLines entry;
    /// Appended to by each loan.
    QString secondDescription;
    /// Of each credit payment line of an associate, by its place, its loan as far as it was worked out before the
    /// counters.
    std::map<std::size_t, PreparedLoan> loans;

    /// The invoice's number without its leading zeros, as the entry and the ledgers refer to it.
    QString reference() const;
    bool hasEntry() const { return !posted.entry.isEmpty(); }
    const QString& currency() const { return draft.header.ccodmoneda; }
    const QString& customer() const { return draft.customer.cidasociad; }
    /// The rate of the invoice's currency for a line on that account, rounded as the line records it.
    Decimal rateFor(const QString& account, const RateRefusals& refusals = {});
    /// The lines shared values.
    JournalLine lineDefaults() const;
};

/// Locks and reads the invoice's products, their stock and their cost layers.
void lockProducts(SalePosting& sale);
/// Reads the accounts of the products' categories and of the lines' warehouses, for the entry.
void readAccounts(SalePosting& sale);
/// The invoice's header, and the documents that it settles.
void salvar_encabezado(SalePosting& sale);
/// Its lines, each issued from stock.
void salvar_detalle(SalePosting& sale);
/// Issues a line from stock: its checks, and the costing's move, whose stock and layers StockPosting keeps.
std::optional<StockIssued> actualizar_inventarios(SalePosting& sale, const InvoiceLine& line);
/// Reads each credit payment line's credit line and prices its new loan, which needs none of the invoice's numbers.
void prepareLoans(SalePosting& sale);
/// Issues every line and writes the stock and the layers, which needs none of the invoice's numbers.
void issueStock(SalePosting& sale);
/// The line's movement and the product's last issue, with the invoice's numbers.
void recordIssue(SalePosting& sale, const InvoiceLine& line, const StockIssued& issued);
/// The sale's side of the journal entry, and the payables of consignment goods.
void generar_asiento(SalePosting& sale);
/// What the payments leave to write once the entry waits with them: their rows, the purchase orders that they charge
/// and the change of the register's balances.
struct PaymentSettlement {
    std::vector<Values> rows;
    std::vector<std::pair<QString, PaymentLine>> orders;
    Balances change;
};
/// The payments, their side of the entry and whatever each payment creates; their rows and the register's balances
/// are left to settlePayments.
PaymentSettlement salvar_pagos(SalePosting& sale);
/// The payments' rows, the purchase orders that they charge and the register's balances, whose update carries the
/// writes that wait.
void settlePayments(SalePosting& sale, const PaymentSettlement& settlement);

/// A sale of consignment goods: what the store owes their supplier.
void generar_cxp(SalePosting& sale, const InvoiceLine& line, InvoiceLine& working, const Row& product,
                 const QString& taxAccount, bool foreignPriced);
/// A payment charged to what the store owes a supplier.
void actualizar_cxp(SalePosting& sale, const PaymentLine& payment);
/// A payment from the associate's deduction product.
void actualizar_dehistosoc(SalePosting& sale, const PaymentLine& payment);
/// A client's credit: the receivable, whose number the payment then carries.
QString actualizar_cxc(SalePosting& sale, const PaymentLine& payment);

/// The loan that a credit payment of an associate asks for, without the invoice's numbers when they are not yet taken.
LoanRequest loanRequestOf(const Session& session, const SalesRegister& till, const InvoiceDraft& draft,
                          const PaymentLine& payment);

} // namespace nivar
