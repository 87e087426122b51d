/*
 * Turns a loan request into a row of crprestamo. Pricing comes first: the term is checked, then
 * the rate, the interest in advance and the payment plan are gathered in a NewLoanTerms.
 * crear_credito copies those terms into a NewLoan, adds the number and then the charges, and hands
 * the whole to loanRow, which lays out the columns. A PreparedLoan can supply the terms, the
 * number, the opening moment or a list that collects the row. The policy's invoiceRules switch
 * changes the path at many steps, from the missing rate to the special available and the interest
 * routine at the end.
 */
#include "base/dates.h"
#include "base/picture.h"
#include "base/texts.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "credit/loan_charges.h"
#include "credit/loan_movements.h"
#include "credit/loans/loan_writers.h"
#include "credit/payroll.h"

namespace nivar {
namespace {

/// Installations whose loans are first paid at the employer's next cut-off.
NIVAR_QUIRK(firstPaymentAtCutOff, "0325");
/// Installations whose database can set the first payment date.
NIVAR_QUIRK(firstPaymentByRoutine, "0489");
/// Installations that grant grace instalments.
NIVAR_QUIRK(graceInstalments, "0381");
/// Installations whose loans carry the invoice's notes as their comment.
NIVAR_QUIRK(notesAsComment, "0192");

// The priced terms plus what is known only later. The number has to be set before recordCharges,
// which passes it on, and the charges before loanRow, which stores them.
struct NewLoan : NewLoanTerms {
    QString number;
    Decimal charges;
};

// The whole length of the loan: 24 payments of 15 days make 360 days.
int termDays(const LoanRequest& request) {
    return request.periodDays * request.payments;
}

// A band for the requested amount takes precedence over the line's own limits. Where bands
// overlap, the one that starts lowest comes first.
void checkTerm(const Statements& db, const CreditLine& line, const LoanRequest& request) {
    const auto band = db.row("select nnumcuotas from crtipoplaz where ccodigolin = :line"
                             " and :amount between nmontomini and nmontomaxi order by nmontomini",
                             {{"line", line.code()}, {"amount", request.amount}});
    if (band) {
        // nnumcuotas is compared with days here, not with a count of payments: 24 payments every
        // 15 days pass only if it is at least 360.
        refuseIf(termDays(request) > band->integer("nnumcuotas"),
                 "El plazo máximo en días para el monto solicitado es " + band->text("nnumcuotas") + ".");
        // A band sets no shortest term, and returning here also skips the line's minimum.
        return;
    }
    // The line's limits are in days, while the message shows them as payments: 30 to 360 days at
    // 15 days a payment reads as 2 to 24.
    const Decimal shortest = line.number("nplaminfin"), longest = line.number("nplamaxfin");
    refuseIf(termDays(request) < shortest || termDays(request) > longest,
             "El plazo debe estar entre " + amountText(shortest / request.periodDays, 0) + " y " +
                 amountText(longest / request.periodDays, 0));
}

/// The rate of the line's band; under the rules of invoicing a credit without one is refused, else it bears none.
LoanRate rateOf(Session& session, const CreditLine& line, const LoanRequest& request) {
    // The band is looked up with the requested amount, since the interest in advance is not known
    // until there is a rate.
    const RateQuery query{request.associate, request.amount, termDays(request)};
    if (request.policy.invoiceRules)
        return requireRate(calcula_tasa(session, line, query));
    return findLoanRate(session, line, query).value_or(LoanRate{});
}

/// The payroll cut-off that interest in advance runs to, where it is charged and the cut-off is not past.
QDate advanceCutOff(Session& session, const CreditLine& line, const LoanRequest& request) {
    // An invalid date makes loanRow start the interest at the loan's own date.
    if (request.policy.invoiceRules || !line.yes("ccanceinte"))
        return {};
    // Without cut-offs value(0) gives an invalid date, which sorts before a valid work date and so
    // ends as no cut-off. A cut-off on the work date itself still counts.
    const QDate cutOff = payrollCutOffs(session.db, request.associate).value(0);
    return cutOff >= session.workDate() ? cutOff : QDate();
}

/// The rate, the interest in advance and the plan.
NewLoanTerms pricedLoan(Session& session, const CreditLine& line, const LoanRequest& request) {
    const LoanPolicy& policy = request.policy;
    NewLoanTerms loan;
    loan.rate = rateOf(session, line, request);
    // A rate of zero skips this block, so the interest and its starting date keep their initial
    // values.
    if (!loan.rate.percent.isZero()) {
        const Message failure = policy.failed("calculando intereses por adelantado");
        loan.interest = explaining(failure, [&] {
            return calcular_intereses(session, line, request.associate, loan.rate.percent, request.amount,
                                      policy.advanceUntil)
                .rounded(2);
        });
        // A negative result stands for a failed calculation and is refused with the same message
        // as an error raised inside it.
        refuseIf(loan.interest < 0, failure);
        loan.interestFrom = advanceCutOff(session, line, request);
    }
    // The interest in advance is lent along with the amount: 10,000 with 300 of interest is
    // approved as 10,300, and the instalment is worked out on that sum.
    loan.approved = request.amount + loan.interest;

    const LoanTerms terms = termsFor(session, line, request, loan.rate.percent);
    const Decimal instalment = calcular_cuota(terms, loan.approved, request.payments);
    refuseIf(instalment < 0, policy.failed("calculando cuota"));
    // Outside the rules of invoicing this plan is final. Under them it is replaced below, starting
    // again from the unrounded instalment.
    loan.plan = {instalment.rounded(2), request.payments};
    if (!policy.invoiceRules)
        return loan;
    loan.plan =
        met_validacuota(session.db, line, terms, {request.amount, loan.interest, {instalment, request.payments}});
    // A prevailing instalment replaces just the amount; the number of instalments stays as
    // met_validacuota left it.
    loan.plan.instalment = prevailingInstalment(session, request).value_or(loan.plan.instalment);
    return loan;
}

// A Refusal raised while taking the number is replaced by the policy's own message, so its
// original text does not reach the user.
QString takeLoanNumber(Session& session, const CreditLine& line, const LoanRequest& request) {
    const Message failure = loanNumberFailure(request.policy);
    try {
        return explaining(failure, [&] { return getconscred(session, line, request.invoice.number); });
    } catch (const Refusal&) {
        throw Refusal(failure);
    }
}

// Returns what the loan stores as charges: 0 without charges, below the threshold, or when
// met_distcargos gives nothing above 0. The threshold is held against the approved amount,
// interest included: with 5,000, a loan of 4,900 plus 100 of interest is charged.
Decimal recordCharges(Session& session, const LoanRequest& request, const NewLoan& loan) {
    if (!request.charges || loan.approved < request.charges->threshold)
        return 0;
    const ChargedLoan charged{request.line,  request.associate,    loan.approved,
                              loan.approved, loan.plan.instalment, loan.number};
    return met_distcargos(session, charged, loan.plan.instalments) > 0 ? request.charges->amount : 0;
}

/// Invalid where no rule of the installation gives one.
QDate agreedFirstPayment(Session& session, const LoanRequest& request) {
    if (!request.policy.invoiceRules)
        return {};
    // This rule settles the matter even when there are no cut-offs; the routine below is then not
    // tried. The last date in the list is taken, whereas advanceCutOff takes the first.
    if (session.fnc_eselcliente(firstPaymentAtCutOff)) {
        const QList<QDate> cutOffs = payrollCutOffs(session.db, request.associate);
        return cutOffs.isEmpty() ? QDate() : cutOffs.last();
    }
    const QString routine = "USP_SEL_CAMB_FECPAG_FAC_FILTER";
    // The catalogue is asked first so that a database without the routine falls through to an
    // invalid date instead of failing on the call.
    if (session.fnc_eselcliente(firstPaymentByRoutine) && session.catalogue.fnc_existeusp(routine)) {
        const Table answer = session.db.call(routine, {request.associate, request.line});
        // The date counts only when the first row answers yes in mensaje.
        if (!answer.empty() && answer.front().yes("mensaje"))
            return parseDate(answer.front().text("fecha").trimmed());
    }
    return {};
}

// The invoice's notes are cut at 500 characters, the policy's comment with the invoice number at
// 240.
QString commentOf(const Session& session, const LoanRequest& request) {
    if (request.policy.invoiceRules && session.fnc_eselcliente(notesAsComment))
        return request.invoice.notes.trimmed().left(500);
    return (request.policy.loanComment + QuitaCero(request.invoice.number)).left(240);
}

/// The columns that are not named start empty, as 0 or as "N".
Values loanRow(Session& session, const CreditLine& line, const LoanRequest& request, const NewLoan& loan,
               const QDateTime& opened) {
    // Outside the rules of invoicing a loan is dated with the work date alone.
    const QDateTime now = !request.policy.invoiceRules ? session.workDate().startOfDay()
                          : opened.isValid()           ? opened
                                                       : serverNow(session);
    // Without an agreed date the first and next payments fall on the loan's own date, and so does
    // the start of the interest.
    const QDate agreed = agreedFirstPayment(session, request);
    const QDateTime firstPayment = agreed.isValid() ? agreed.startOfDay() : now;
    const QDateTime interestFrom = loan.interestFrom.isValid() ? loan.interestFrom.startOfDay() : now;
    // The due date runs from the work date, not from the opening moment or the agreed payment. The
    // balance starts equal to the approved amount. For ctipodocum, 24 payments of 15 days (360)
    // give "C" and 26 (390) give "D".
    return {{"cnumoperac", loan.number},
            {"cidasociad", request.associate},
            {"ccodigolin", line.code()},
            {"ccodifuent", line.text("ccodifuent")},
            {"cformapago", line.text("cformapago")},
            {"ctipocredi", line.text("cmodalidad")},
            {"ccodactivi", line.text("ccodactivi")},
            {"dfechaform", now},
            {"dfeculabon", now},
            {"dfecalcint", interestFrom},
            {"dfecharevi", now},
            {"dfepagreal", interestFrom},
            {"dfeproxabo", firstPayment},
            {"dfeprimabo", firstPayment},
            {"dfechavenc", session.workDate().addDays(termDays(request))},
            {"nmontoapro", loan.approved},
            {"nprincapro", loan.approved},
            {"nsaldocred", loan.approved},
            {"ncuotapres", loan.plan.instalment},
            {"nnumcuotas", loan.plan.instalments},
            {"ntasainter", loan.rate.percent.rounded(2)},
            {"ccoditaint", loan.rate.ccoditaint},
            {"nmontocarg", loan.charges},
            {"npergracia", session.fnc_eselcliente(graceInstalments) ? request.graceInstalments : 0},
            {"nfrecupago", request.periodDays},
            {"cfrecupago", request.payrollPlan},
            {"ccodigousu", session.vpbc_codusuario.trimmed()},
            {"ctipasient", request.invoice.entry.ctipasient},
            {"cnumasient", request.invoice.entry.cnumasient},
            {"ccomentari", commentOf(session, request)},
            {"ctipodocum", termDays(request) >= 365 ? "D" : "C"},
            {"cstatuscre", "999"},
            {"ctipotrans", request.policy.invoiceRules ? "CXP" : ""},
            {"cformadese", "F"},
            {"ccodigocat", "01"},
            {"ccodigoges", "0000"}};
}

constexpr auto interestRoutine = "USP_INS_Raziz_RegistroCobroInteresAdelantado";

/// Whether the database's routine records the loan's interest in advance.
bool registersInterest(Session& session, const LoanRequest& request, const NewLoan& loan) {
    // crear_credito asks this before it places the row, and registerInterest asks it again. Both
    // must get the same answer, or the routine would run for a loan that is not yet in the table.
    return request.policy.invoiceRules && loan.interest > 0 &&
           session.catalogue.fnc_existecampotabla("facredinte", "cnumdocume") &&
           session.catalogue.fnc_existeusp(interestRoutine);
}

void registerInterest(Session& session, const LoanRequest& request, const NewLoan& loan) {
    const QString routine = interestRoutine;
    if (!registersInterest(session, request, loan))
        return;
    const Table answer =
        session.db.call(routine, {request.invoice.number.trimmed(), request.invoice.registerCode.trimmed(), loan.number,
                                  loan.interest, request.line});
    // An answer without rows passes as success. The loan's row is already inserted when this
    // refusal is thrown.
    if (!answer.empty() && answer.front().integer("errorproces") == 1)
        throw Refusal(answer.front().text("mensaje").trimmed(), Icon::Stop);
}

} // namespace

bool pricedBeforeLending(const CreditLine& line) {
    return !line.yes("ctasavaria");
}

// The term is checked first, so a request outside the limits is refused before its rate and
// interest are worked out.
NewLoanTerms priceNewLoan(Session& session, const CreditLine& line, const LoanRequest& request) {
    checkTerm(session.db, line, request);
    return pricedLoan(session, line, request);
}

LoanResult crear_credito(Session& session, const CreditLine& line, const LoanRequest& request,
                         const PreparedLoan* prepared) {
    // Only the base part is assigned; number and charges are filled in below. Terms that come
    // already priced skip checkTerm too, so whoever prepares them has to have checked the term.
    NewLoan loan;
    static_cast<NewLoanTerms&>(loan) =
        prepared && prepared->priced ? *prepared->priced : priceNewLoan(session, line, request);
    // An empty prepared number counts as none, and one is taken now.
    loan.number = prepared && !prepared->number.isEmpty() ? prepared->number : takeLoanNumber(session, line, request);
    loan.charges = recordCharges(session, request, loan);
    // Comes after the number and the charges because it copies both. When the row goes to the
    // prepared list, nothing is inserted here and the owner of the list has to write it.
    Values row = loanRow(session, line, request, loan, prepared ? prepared->opened : QDateTime());
    // The routine that records the interest reads the loan.
    if (prepared && prepared->rows && !registersInterest(session, request, loan))
        prepared->rows->push_back(std::move(row));
    else
        session.db.insert("crprestamo", row);
    if (request.policy.invoiceRules)
        drawSpecialAvailable(session, request.associate, line.code(), loan.approved);
    registerInterest(session, request, loan);
    return {.cnumoperac = loan.number, .nuevo_credito = true, .intereses = loan.interest};
}

} // namespace nivar
