/*
 * Posts the payments of a sale: opens or extends the loans behind its credits, adds payment lines
 * to the sale's entry, and gathers the payment rows and the change in the register's balances. The
 * work is split into three calls over one shared SalePosting. prepareLoans fills sale.loans before
 * the counters are taken; salvar_pagos runs once the invoice has its number and returns a
 * PaymentSettlement; settlePayments writes that settlement after the entry is written. Loans are
 * matched to payments by index in draft.payments, so that list must keep its order between the
 * calls.
 */
#include "base/texts.h"
#include "core/session_core.h"
#include "credit/credit_line.h"
#include "db/dialect.h"
#include "payments/payment_forms.h"
#include "registers/register_quirks.h"
#include "sales/posting/sale_posting.h"
#include "sales/sales_quirks.h"

namespace nivar {
namespace {

/// Installations where the cashier's account of a "51" payment is debited whatever the form allows.
NIVAR_QUIRK(chosenAccountAlways, "0135");
/// The procedure that moves the register's balances for a client's credit, where the database has it.
constexpr auto receivableBalanceProcedure = "Usp_Gen_Raziz_FactActSaldoCaj_Filter";

// Longest text that entryLine passes to the entry; what goes beyond it is cut off, not refused.
constexpr int textWidth = 120;

// Shared by the receivable procedure in postLine and the balance change in settlePayments, so both
// failures read the same to the cashier.
const Message tillNotUpdated = stop("No fue posible actualizar el saldo de la caja.");
/// What a loan's refusal adds.
const QString loansNotUpdated = QStringLiteral("\n\nNo fue posible actualizar los créditos");

// Serves one sale and one call of post(), which moves the settlement out. The prepared loans are
// given a pointer to newLoans_, so they must be opened while this object is alive.
class PaymentPosting {
public:
    explicit PaymentPosting(SalePosting& sale) : sale_(sale), session_(sale.session) {}

    // The order matters: credits are rechecked before numbers are taken for their loans, and
    // numbers are taken before the first payment is posted. Rows still waiting in newLoans_ after
    // the last payment are inserted at the end.
    PaymentSettlement post() {
        InvoicePrintValues& print = sale_.posted.print;
        // With several payments the printed code is that of the last one; with none, the field
        // keeps what it had.
        if (!sale_.draft.payments.empty())
            print.vlcc_codpago = sale_.draft.payments.back().ccodformpa.trimmed();
        // Counted up front because postLoan writes the loan's number on the invoice's own row only
        // when the sale has exactly one credit.
        const auto credits = std::ranges::count_if(sale_.draft.payments, std::mem_fn(&PaymentLine::isCredit));
        recheckCredits();
        takeLoanNumbers();
        for (std::size_t place = 0; place < sale_.draft.payments.size(); ++place) {
            // A copy, since posting changes the document and sometimes the account. The draft
            // keeps what the cashier entered, and posted.payments receives the changed copy, which
            // is why the push comes after postLine.
            PaymentLine payment = sale_.draft.payments[place];
            if (payment.isCredit())
                print.vlcn_numpagos = QString::number(payment.nnumepagos);
            print.vlcc_descrippago += "  " + payment.cdetformpa.trimmed();
            postLine(payment, place, credits == 1);
            sale_.posted.payments.push_back(payment);
        }
        // The new loans, together.
        if (!newLoans_.empty())
            session_.db.insertAll("crprestamo", newLoans_);
        // The explicit move is needed because a returned member is not moved by itself;
        // settlement_ is spent afterwards.
        return std::move(settlement_);
    }

private:
    /// Another register may have lent to the associate since the dialog held each credit to the available amount.
    /// Checked before the first loan, so that the sale's own credits never count as lent meanwhile.
    void recheckCredits() {
        std::vector<SaleCredit> credits;
        bool locked = false;
        for (std::size_t place = 0; place < sale_.draft.payments.size(); ++place) {
            const PaymentLine& payment = sale_.draft.payments[place];
            // A credit without a held amount skips the check of availability but still joins the
            // list compared with the quotes below.
            if (payment.isCredit() && payment.held) {
                recheckAvailable(session_, sale_.customer(), payment.ccodigolin, payment.nmontoapli, *payment.held);
                locked = true;
            }
            // A place has no prepared loan when prepareLoan returned nothing for it; the credit
            // then counts as not keeping one loan.
            const auto loan = sale_.loans.find(place);
            if (payment.isCredit())
                credits.push_back({payment.ccodigolin, payment.nmontoapli, payment.quoted,
                                   loan != sale_.loans.end() && loan->second.line.keepsOneLoan()});
        }
        // And each credit on a line's one loan to the instalment that the cashier quoted.
        holdToQuotes(session_, sale_.customer(), credits, LoanPolicy{}, locked);
    }

    /// The loans' requests, with the invoice's numbers.
    LoanRequest loanRequest(std::size_t place) const {
        // loanRequestOf fills in the draft's number, which is all that prepareLoans has to work
        // with. Here the posted number and entry replace it, so this must run after both are
        // known.
        LoanRequest request = loanRequestOf(session_, sale_.till, sale_.draft, sale_.draft.payments[place]);
        request.invoice.number = sale_.posted.cnumdocume;
        request.invoice.entry = sale_.posted.entry;
        // Only payments for which an extension was asked have an entry here; the others go on with
        // the request's default.
        if (const auto asked = sale_.answers.extensions.find(place); asked != sale_.answers.extensions.end())
            request.extension = asked->second;
        return request;
    }
    /// Which prepared loans still open one, and the numbers of those, together, before the first loan.
    void takeLoanNumbers() {
        if (sale_.loans.empty())
            return;
        // Filled in the same loop as loans, so that the request and the loan at one index belong
        // to the same payment.
        std::vector<LoanRequest> requests;
        std::vector<PreparedLoan*> loans;
        for (auto& [place, loan] : sale_.loans) {
            requests.push_back(loanRequest(place));
            // Gives the loan the list where its row waits, so that several new loans can go to the
            // database in one insert.
            loan.rows = &newLoans_;
            loans.push_back(&loan);
        }
        // The pointers are taken only once requests is complete: a push_back that made the vector
        // grow would move its elements and leave earlier pointers dangling.
        std::vector<const LoanRequest*> asked;
        for (const LoanRequest& request : requests)
            asked.push_back(&request);
        try {
            nivar::takeLoanNumbers(session_, asked, loans);
        } catch (Refusal& refusal) {
            // Caught by reference, so the rethrow below carries the lengthened text.
            refusal.message.text += loansNotUpdated;
            throw;
        }
    }

    /// N, D and K of the entry's texts.
    QString paidWith(const PaymentLine& payment) const {
        // Reads cdocumento, so a case that clears the document must build this text first.
        return "Pago Factura No. " + sale_.reference() + " con " + payment.cdetformpa.trimmed() + " " +
               payment.cdocumento.trimmed();
    }
    QString changeGivenFor(const PaymentLine& payment) const {
        return "Vuelto Factura No. " + sale_.reference() + " con " + payment.cdetformpa.trimmed() + " " +
               payment.cdocumento.trimmed();
    }
    QString cashChange() const { return "Vuelto Efectivo. Factura No. " + sale_.reference(); }

    // Without an entry nothing is posted and no exchange rate is asked for, so a missing rate
    // cannot refuse such a sale here. Otherwise the line is converted at the rate of its own
    // account.
    void entryLine(Side side, const QString& account, Decimal amount, const QString& text) {
        if (sale_.hasEntry())
            sale_.entry.post(side, account, amount, text.left(textWidth)).convertAt(sale_.rateFor(account));
    }
    /// DB received and, when there is change, CR the change.
    void receivedAndChange(const PaymentLine& payment, const QString& account, const QString& paid,
                           const QString& change, const QString& changeAccount = {}) {
        // The debit is the full amount handed over, not the amount applied. Received 10,000 with
        // change of 1,500 gives a debit of 10,000 and a credit of 1,500; on a single account that
        // nets to 8,500.
        entryLine(Side::Debit, account, payment.nmontoreci, paid);
        if (payment.change() > 0)
            entryLine(Side::Credit, changeAccount.isEmpty() ? account : changeAccount, payment.change(), change);
    }

    // Looked up on first use and then kept, so a till without an account for the sale's currency
    // is refused only when a payment needs it.
    const QString& registerAccount() {
        if (!registerAccount_) {
            // As the register's parameters stood when the window opened.
            const auto account = sale_.till.cashAccounts.constFind(sale_.currency());
            refuseIf(account == sale_.till.cashAccounts.cend(),
                     stop("No fue posible obtener la cuenta contable de la caja"));
            registerAccount_ = *account;
            refuseIf(registerAccount_->isEmpty(), stop("Deben definirse la cuenta contable de la caja"));
        }
        return *registerAccount_;
    }
    // The caller supplies the refusal for a missing row, because each use explains the absence in
    // its own words.
    Row form(const QString& code, const Message& missing) {
        const std::optional<Row> row = session_.db.find("faformapag", {{"ccodformpa", code}});
        refuseIf(!row, missing);
        return *row;
    }

    // Posts one payment by the account that its rule names, then adds its effect and its row to
    // the settlement. Nothing is written to fapagodocu or to the register's balances here, apart
    // from what the receivable procedure does; settlePayments does that later.
    void postLine(PaymentLine& payment, std::size_t place, bool onlyCredit) {
        const QString& kind = sale_.draft.customer.ctipoclien;
        const PaymentRule rule = paymentRule(session_, payment.ccodformpa, kind);
        // Worked out before the cases below change the payment's document or account.
        const Balances effect = rule.effect(payment);
        // Set only by the RegisterLessCommission case; for the other cases the amounts below stay
        // whole.
        Decimal commission;
        switch (rule.account) {
        case PaymentAccount::Payable:
            actualizar_cxp(sale_, payment);
            payment.cdocumento.clear();
            break;
        case PaymentAccount::Deduction:
            actualizar_dehistosoc(sale_, payment);
            break;
        case PaymentAccount::Receivable:
            // The value returned becomes the payment's document, and so reaches both the
            // settlement row and the posted copy.
            payment.cdocumento = actualizar_cxc(sale_, payment);
            // Asked first because a database without the procedure is a normal case here, not a
            // failure.
            if (session_.catalogue.fnc_existeusp(receivableBalanceProcedure)) {
                session_.db.orSay(tillNotUpdated)
                    .call(receivableBalanceProcedure,
                          {sale_.till.ccodigocaj, payment.ccodformpa, sale_.currency(), kind, payment.nmontoreci});
            }
            break;
        case PaymentAccount::Loan:
            postLoan(payment, place, onlyCredit);
            break;
        case PaymentAccount::ClientBalance:
            drawClientBalance(payment);
            break;
        case PaymentAccount::Bonus: {
            const Row bonus = form("95", stop("No fue posible obtener la cuenta contable de la caja"));
            const QString account = bonus.text("ccuentapro").trimmed();
            refuseIf(account.isEmpty(), stop("Deben definirse la cuenta contable de la caja"));
            receivedAndChange(payment, account, paidWith(payment), cashChange());
            // Cleared after paidWith has used it: the entry's text keeps the document, while the
            // payment row is stored without one.
            payment.cdocumento.clear();
            break;
        }
        case PaymentAccount::FormOrChosen:
            postAccountPayment(payment);
            break;
        case PaymentAccount::Chosen: {
            const QString account = payment.ccuentacon.trimmed();
            refuseIf(account.isEmpty(),
                     stop("Deben definirse la cuenta contable en el mantenimiento de Definición de Formas de Pago"));
            // registerAccount() is evaluated even when there is no change, so this kind of payment
            // needs the till's account to be defined in any case. The payment is debited to the
            // chosen account, but change leaves the till.
            receivedAndChange(payment, account, paidWith(payment), changeGivenFor(payment), registerAccount());
            break;
        }
        case PaymentAccount::RegisterLessCommission:
            commission = postCommissionedCard(payment);
            break;
        case PaymentAccount::Register:
            if (payment.ccodformpa == u"01") {
                receivedAndChange(payment, registerAccount(), "Efectivo. Factura No. " + sale_.reference(),
                                  cashChange());
            } else {
                // The column is checked before the increase because an update naming a missing
                // column would fail. The catalogue is asked only for form "04" at installations
                // with the quirk.
                if (payment.ccodformpa == u"04" && session_.fnc_eselcliente(numbersCardPayments) &&
                    session_.catalogue.fnc_existecampotabla("faformapag", "nconstarje"))
                    session_.db.increase("faformapag", {{"nconstarje", 1}}, {{"ccodformpa", "04"}});
                receivedAndChange(payment, registerAccount(), paidWith(payment), changeGivenFor(payment));
            }
            break;
        }
        // Summed over the payments so that the balances are changed once for the whole sale. A
        // card's commission and retention are taken off documents, as they never reach the
        // register.
        settlement_.change += effect + Balances{.documents = -commission};
        // Received and applied amounts are stored net, with the deduction beside them. A card
        // payment of 333.33 with 14.23 withheld is stored as 319.10 received and 14.23 in
        // nmontcomre, which add up to the gross again.
        settlement_.rows.push_back({{"nconsdocum", sale_.posted.nconsdocum},
                                    {"ccodigocaj", sale_.till.ccodigocaj},
                                    {"cnumdocume", sale_.posted.cnumdocume},
                                    {"ccodformpa", payment.ccodformpa},
                                    {"ccodmoneda", sale_.currency()},
                                    {"cdocumento", payment.cdocumento.trimmed()},
                                    {"ccodigolin", payment.ccodigolin.trimmed()},
                                    {"ccodibanca", payment.ccodibanca.trimmed()},
                                    {"ccodtarjet", payment.ccodtarjet.trimmed()},
                                    {"nmontoreci", (payment.nmontoreci - commission).rounded(2)},
                                    {"nmontoapli", (payment.nmontoapli - commission).rounded(2)},
                                    {"ntipocambi", payment.ntipocambi.rounded(2)},
                                    {"nmontomone", payment.nmontomone.rounded(2)},
                                    {"nmontcomre", commission.rounded(2)}});
    }

    // Opens or extends the loan of one credit, then carries its number to the payment, the invoice
    // and the entry's second description. It must run before the entry is written, since the lines
    // and the description are still being added to here.
    void postLoan(PaymentLine& payment, std::size_t place, bool onlyCredit) {
        const LoanRequest request = loanRequest(place);
        const auto prepared = sale_.loans.find(place);
        // A loan that is extended may be one that the invoice opened: the new loans go before its note.
        if ((prepared == sale_.loans.end() || !prepared->second.opens.value_or(false)) && !newLoans_.empty()) {
            // Cleared right after the insert, or post() would insert the same rows a second time.
            session_.db.insertAll("crprestamo", newLoans_);
            newLoans_.clear();
        }
        LoanResult loan;
        try {
            // A null pointer tells the call that nothing was prepared for this payment.
            loan = actualizar_credito(session_, request, prepared == sale_.loans.end() ? nullptr : &prepared->second);
        } catch (Refusal& refusal) {
            refusal.message.text += loansNotUpdated;
            throw;
        }
        // With several credits the last loan's number stays here, while the interest below adds up
        // over them.
        sale_.posted.cnumoperac = loan.cnumoperac;
        sale_.posted.print.intereses += loan.intereses;
        payment.cdocumento = loan.cnumoperac;
        if (sale_.hasEntry()) {
            Decimal rate = 1;
            if (!sale_.rates.isLocal(sale_.currency())) {
                // The line that came back with the loan is used when there is one; it is read from
                // the database only otherwise, and only for a foreign currency, where its account
                // decides the rate.
                const std::optional<CreditLine> line =
                    loan.line ? loan.line : findCreditLine(session_.db, request.line);
                refuseIf(!line, stop("No fue posible obtener la cuenta contable de la línea de crédito"));
                rate = sale_.rateFor(line->text("ccuentacxc"));
            }
            addLoanLines(session_, request, loan, sale_.entry, rate);
        }
        if (onlyCredit) {
            session_.db.update("fadocument", {{"cnumoperac", loan.cnumoperac}},
                               {{"nconsdocum", sale_.posted.nconsdocum}});
        }
        // Trimming drops the leading space left by an earlier append. From an empty text, loans 12
        // and 13 give " Crédito No. 12" and then "Crédito No. 12 Crédito No. 13".
        sale_.secondDescription = sale_.secondDescription.trimmed();
        if (!loan.cnumoperac.isEmpty())
            sale_.secondDescription += " Crédito No. " + loan.cnumoperac;
    }

    /// The client pays from the money held in the client's favour.
    void drawClientBalance(PaymentLine& payment) {
        const Connection& db = session_.db;
        const std::optional<Row> client = db.find("ccclientes", {{"cidcliente", sale_.customer()}});
        refuseIf(!client, stop("No fue posible obtener la cuenta contable de la caja"));
        const QString account = client->text("ccuentacxp").trimmed();
        refuseIf(account.isEmpty(), stop("Deben definirse la cuenta contable de la caja"));
        receivedAndChange(payment, account, paidWith(payment), cashChange());
        payment.cdocumento.clear();

        // Another register may have used the balance since the dialog showed it.
        const int drawn = db.run("update ccclientes set nmntsalcxp = nmntsalcxp - :amount "
                                 "where cidcliente = :client and nmntsalcxp >= :amount",
                                 {{"amount", payment.nmontoreci.rounded(2)}, {"client", sale_.customer()}});
        refuseIf(drawn == 0, stop("El saldo a favor del cliente no cubre el monto del pago."));
        // The movement's number is the table's own identity, which registers drawing at once never share.
        db.run("insert into cctranscxp (ccodigocaj, cidconsecu, nnumrecibo, cidcliente, nsignotran, "
               "nconsdocum, nmontotran, dfechatran) "
               "select '', '', coalesce(max(nnumrecibo), 0) + 1, :client, -1, "
               ":invoice, :amount, " +
                   dialect::now() + " from cctranscxp",
               {{"client", sale_.customer()},
                {"invoice", sale_.posted.nconsdocum},
                {"amount", payment.nmontoreci.rounded(2)}});
    }

    void postAccountPayment(PaymentLine& payment) {
        const Row accountForm = form("51", stop("No fue posible obtener la cuenta contable de la caja"));
        // The account comes from the payment when form "51" allows changing it or the installation
        // always does; otherwise the form's own account wins, whatever the payment holds.
        const bool chosen =
            accountForm.text("cpermimodi").trimmed() == u"S" || session_.fnc_eselcliente(chosenAccountAlways);
        const QString account = chosen ? payment.ccuentacon.trimmed() : accountForm.text("ccuentacon").trimmed();
        refuseIf(account.isEmpty(),
                 stop("Deben definirse la cuenta contable en el mantenimiento de Definición de Formas de Pago"));
        receivedAndChange(payment, account, "Pago Cuenta Contable. Factura No. " + sale_.reference(),
                          changeGivenFor(payment));
        // Written back so that the posted copy names the account really debited, which may be the
        // form's.
        payment.ccuentacon = account;
        payment.cdocumento.clear();
        // Only noted here, with a copy of the payment; settlePayments charges the order after the
        // entry is written.
        if (session_.fnc_eselcliente(purchaseOrders) && !payment.numerorden.trimmed().isEmpty())
            settlement_.orders.push_back({payment.numerorden.trimmed(), payment});
    }

    /// The card operator keeps a commission and the tax it retains; the register keeps the rest.
    Decimal postCommissionedCard(const PaymentLine& payment) {
        const QString& till = registerAccount();
        const Row card = form(payment.ccodformpa,
                              stop("No fue posible obtener las cuentas contables asignadas al porcentaje de uso de "
                                   "tarjetas"));
        const QString commissionAccount = card.text("ccuentacoc").trimmed();
        const QString retentionAccount = card.text("ccuentacor").trimmed();
        refuseIf(commissionAccount.isEmpty(),
                 stop("Deben definirse la cuenta contable de la comisión de operador de tarjeta"));
        refuseIf(retentionAccount.isEmpty(),
                 stop("Deben definirse la cuenta contable de retención de impuestos de tarjeta"));
        const Decimal gross = payment.nmontoreci;
        // Each share is rounded first and the net is what remains, so for a gross in whole cents
        // the three debits always add up to it. For 333.33 at 2.5% and 1.77%: commission 8.33,
        // retention 5.90, net 319.10.
        const Decimal commission = (gross * card.number("nporcencom") / 100).rounded(2);
        const Decimal retention = (gross * card.number("nporcenret") / 100).rounded(2);
        const Decimal net = (gross - commission - retention).rounded(2);
        if (sale_.hasEntry()) {
            // One rate, that of the till's account, converts the three debits; separate rates
            // could make the converted parts differ from the converted gross.
            const Decimal rate = sale_.rateFor(till);
            const QString invoice = sale_.reference();
            sale_.entry.debit(till, net, paidWith(payment).left(100)).convertAt(rate);
            sale_.entry
                .debit(commissionAccount, commission,
                       "Pago Comisión de operador uso de tarjeta en Factura No. " + invoice)
                .convertAt(rate);
            sale_.entry
                .debit(retentionAccount, retention,
                       "Pago retención de impuestos uso de tarjeta en Factura No. " + invoice)
                .convertAt(rate);
        }
        if (payment.change() > 0)
            entryLine(Side::Credit, till, payment.change(), changeGivenFor(payment));
        // Both deductions as one amount, 14.23 in the example above, which postLine takes off the
        // row and the balances.
        return commission + retention;
    }

    // Held by reference: the posted numbers, the print values and the entry lines go straight into
    // the caller's sale.
    SalePosting& sale_;
    Session& session_;
    // Empty until registerAccount() is first called.
    std::optional<QString> registerAccount_;
    PaymentSettlement settlement_;
    /// The rows of the loans that the sale opens, written together.
    std::vector<Values> newLoans_;
};

// Lowers the order's balance and records the invoice's share. The balances before and after come
// from the payment's own nsaldorden, not from the updated row: 8,000 with 3,000 applied is
// recorded as 8,000 and 5,000.
void chargePurchaseOrder(Session& session, const QString& invoice, const QString& order, const PaymentLine& payment) {
    const Decimal applied = payment.nmontoapli.rounded(2);
    session.db.run("update cpregistpo set nsaldorden = nsaldorden - :amount where cnumordenp = :order",
                   {{"amount", applied}, {"order", order}});
    session.db.insert("cpordfactu", {{"cnumfactur", invoice},
                                     {"cnumordenp", order},
                                     {"nmontofact", applied},
                                     {"nsaldoante", payment.nsaldorden.rounded(2)},
                                     {"nsaldoactu", (payment.nsaldorden - applied).rounded(2)}});
}

} // namespace

// Does the loans' preparation ahead of the shared counters, so that less is left to do while other
// registers wait. It repeats the rule lookup of postLine, so the two must agree on which payments
// are loans.
void prepareLoans(SalePosting& sale) {
    Session& session = sale.session;
    for (std::size_t place = 0; place < sale.draft.payments.size(); ++place) {
        const PaymentLine& payment = sale.draft.payments[place];
        if (paymentRule(session, payment.ccodformpa, sale.draft.customer.ctipoclien).account != PaymentAccount::Loan)
            continue;
        try {
            // An empty result is not an error: the place is left out of sale.loans, and postLoan
            // then works without a prepared loan.
            std::optional<PreparedLoan> loan =
                prepareLoan(session, loanRequestOf(session, sale.till, sale.draft, payment));
            if (loan)
                sale.loans.emplace(place, std::move(*loan));
        } catch (Refusal& refusal) {
            refusal.message.text += loansNotUpdated;
            throw;
        }
    }
}

// The settlement returned is not yet in the database; the caller must pass it to settlePayments.
PaymentSettlement salvar_pagos(SalePosting& sale) {
    return PaymentPosting(sale).post();
}

// Writes the payment rows, charges the purchase orders and changes the register's balances last,
// in one step for the sale.
void settlePayments(SalePosting& sale, const PaymentSettlement& settlement) {
    Session& session = sale.session;
    // The payments are new rows, and go with the next statement that reads: the register's balances.
    GatheredWrites carried(session.db, GatheredWrites::Carried::ByTheNextRead);
    session.db.insertAll("fapagodocu", settlement.rows);
    for (const auto& [order, payment] : settlement.orders)
        chargePurchaseOrder(session, sale.posted.cnumdocume, order, payment);
    // When the effects add up to nothing, the register's balances are not touched at all.
    if (settlement.change != Balances{})
        explaining(tillNotUpdated, [&] {
            changeBalances(session, {sale.till.ccodigocaj, sale.currency()}, settlement.change);
        });
}

} // namespace nivar
