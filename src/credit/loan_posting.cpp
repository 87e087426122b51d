/*
 * Posts a purchase on credit, either as a new loan or as a debit note on the loan already open,
 * and adds its lines to the journal. actualizar_credito is the way in and chooses between the two
 * suites. On the integrated one, prepareLoan can read the line and price the loan beforehand, and
 * the posting uses that work once the choice between loan and note has been stored in it.
 * addLoanLines comes last, because it needs the interest and the line from the posting's result.
 */
#include "credit/loan_posting.h"
#include "credit/credit_quirks.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "credit/availability.h"
#include "credit/loans/loan_writers.h"

namespace nivar {
namespace {

/// Installations that credit interest in advance to the line's interest account, not to its receivable account.
NIVAR_QUIRK(interestOnOwnAccount, "0344");
/// Installations where every purchase is a loan of its own, whatever the line allows.
NIVAR_QUIRK(loanPerPurchase, "0008");

/// Posts the credit in the integrated suite's tables.
LoanResult credito_didori(Session& session, const LoanRequest& request, const PreparedLoan* prepared) {
    // The flag is tested for presence first and for its value afterwards. prepareLoan does not
    // assign it, so a preparation without a decision is passed over and the line is read again.
    if (prepared && prepared->opens) {
        LoanResult loan = *prepared->opens ? crear_credito(session, prepared->line, request, prepared)
                                           : nota_debito(session, prepared->line, request);
        // The line travels with the result so that addLoanLines need not read it again.
        loan.line = prepared->line;
        return loan;
    }
    requirePayPeriod(request.periodDays);
    const CreditLine line = readCreditLine(session.db, request.line);
    LoanResult loan = stillOpensLoan(session, line, request) ? crear_credito(session, line, request)
                                                             : nota_debito(session, line, request);
    loan.line = line;
    return loan;
}

} // namespace

/// Since the payment was accepted, another register or an earlier line of this invoice may have opened the one loan
/// that the line allows. Holding the loan counter makes whoever is doing so finish first.
bool checksTheOneLoan(const Session& session, const CreditLine& line, const LoanRequest& request) {
    return request.policy.invoiceRules && request.nuevo_credito && line.keepsOneLoan() &&
           !session.fnc_eselcliente(loanPerPurchase);
}

bool stillOpensLoan(Session& session, const CreditLine& line, const LoanRequest& request) {
    if (!checksTheOneLoan(session, line, request))
        return request.nuevo_credito;
    // A count of 0 uses up no number and serves to hold the counter until the transaction ends.
    // The balance must be read after this, or a loan opened in between would be missed.
    takeNumber(session.db, loanCounter(line), 0);
    // A balance of 0 lets a new loan open; with 250 still owed, the purchase becomes a debit note.
    return openLoanBalance(session.db, request.associate, line.code()).isZero();
}

std::optional<PreparedLoan> prepareLoan(Session& session, const LoanRequest& given) {
    if (session.onOlderSuite())
        return std::nullopt;
    LoanRequest request = given;
    request.associate = given.associate.trimmed();
    request.line = given.line.trimmed();
    requirePayPeriod(request.periodDays);
    PreparedLoan prepared{.line = readCreditLine(session.db, request.line)};
    // Pricing is done early just for a new loan on a line that allows it; otherwise priced is left
    // unset and the posting does that work.
    if (request.nuevo_credito && pricedBeforeLending(prepared.line))
        prepared.priced = priceNewLoan(session, prepared.line, request);
    return prepared;
}

// Nothing means that the calculated instalment stands. A typed instalment of 0 counts as not
// typed.
std::optional<Decimal> prevailingInstalment(const Session& session, const LoanRequest& request) {
    if (request.policy.invoiceRules && session.fnc_eselcliente(typedInstalments) && request.typedInstalment > 0)
        return request.typedInstalment.rounded(2);
    return std::nullopt;
}

LoanTerms termsFor(Session& session, const CreditLine& line, const LoanRequest& request, Decimal annualRate) {
    if (request.policy.invoiceRules)
        return loanTermsOf(session, line, request.associate, annualRate, request.periodDays);
    // Outside the invoice rules the year comes from the line and the pay period: 14 days on a line
    // whose nddiasbase is not 1 give 364. wholeUnits keeps its default, so amounts are rounded to
    // whole units.
    return {.method = line.method(),
            .annualRate = annualRate,
            .daysPerYear = payrollYearDays(int(line.integer("nddiasbase")), request.periodDays),
            .periodDays = request.periodDays};
}

LoanRate requireRate(const std::optional<LoanRate>& rate) {
    refuseIf(!rate, "No está definida la tasa de interés para la línea seleccionada.");
    return *rate;
}

LoanExtension askLoanExtension(Session& session, const LoanRequest& request) {
    // The parameter is queried last, so a new loan or the older suite costs no read and raises no
    // question.
    if (request.nuevo_credito || session.onOlderSuite() || !session.db.value("select crefinannd from faparametr").yes())
        return LoanExtension::NewTerm;
    const QString title = "Mensaje del Sistema";
    if (session.user.confirm("Desea realizar un refinanciamiento total?", title))
        return LoanExtension::Refinance;
    // Reached when a full refinancing is declined. Declining this as well keeps the instalment, so
    // the term has to change.
    return session.user.confirm("Desea cambiar cuota del prestamo", title) ? LoanExtension::KeepTerm
                                                                           : LoanExtension::KeepInstalment;
}

LoanResult actualizar_credito(Session& session, const LoanRequest& given, const PreparedLoan* prepared) {
    LoanRequest request = given;
    request.associate = given.associate.trimmed();
    request.line = given.line.trimmed();
    return session.onOlderSuite() ? credito_50(session, request) : credito_didori(session, request, prepared);
}

void addLoanLines(Session& session, const LoanRequest& request, const LoanResult& loan, JournalLines& lines,
                  Decimal exchangeRate) {
    // A result without a line falls back on reading it by the request's code.
    const std::optional<CreditLine> line = loan.line ? loan.line : findCreditLine(session.db, request.line);
    refuseIf(!line, "No fue posible obtener la cuenta contable de la línea de crédito");
    const QString receivable = line->text("ccuentacxc");
    const QString interest = session.fnc_eselcliente(interestOnOwnAccount) ? line->text("ccuentinte") : receivable;
    // Both accounts are checked before any line is added, so a refusal leaves the journal lines as
    // they were. A loan without interest needs no interest account.
    refuseIf(loan.intereses > 0 && interest.left(1).trimmed().isEmpty(),
             "Debe definirse la cuenta contable de los intereses de la línea de crédito");
    refuseIf(receivable.isEmpty(), "Debe definirse la cuenta contable de la línea de crédito");

    // The interest is converted by itself, so that it is the same on both sides.
    const QString invoice = QuitaCero(request.invoice.number);
    const Decimal converted = JournalLine{.amount = loan.intereses}.convertAt(exchangeRate).amount;
    // The purchase is converted before the interest, already converted, is added, so the interest
    // is not converted twice. At a rate of 1, a purchase of 1000 with interest of 10 debits 1010
    // and credits 10 below, leaving 1000 for the caller's other lines to balance.
    lines.debit(receivable, request.amount, "Factura No. " + invoice).convertAt(exchangeRate).amount += converted;
    if (loan.intereses > 0)
        lines.credit(interest, loan.intereses, "Intereses por Adelantado, Factura No. " + invoice)
            .convertAt(exchangeRate);
}

} // namespace nivar
