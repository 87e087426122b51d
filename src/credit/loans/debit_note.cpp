#include "base/texts.h"
#include "core/session_core.h"
#include "credit/loan_movements.h"
#include "credit/loans/loan_writers.h"
#include "db/dialect.h"

namespace nivar {
namespace {

const char* const noInstalmentsLeft =
    "Los datos del créditos son incorrectos, los pagos efectuados son mayores o igual al plazo original del crédito.";

/// A debit note with its concept and its receipt number.
LoanMovement numberedNote(Session& session, const LoanPolicy& policy) {
    const QString code = session.db
                             .value("select c.ccodconcep from crconcepto c join " + policy.conceptParameters +
                                    " p on p.ccodconcep = c.ccodconcep")
                             .text();
    refuseIf(code.isEmpty(), "No está definido el concepto de crédito en parámetros de facturación");
    const Message failure = policy.failed("obteniendo consecutivo de concepto de crédito");
    const qint64 number = explaining(failure, [&] { return getconsconc(session, code); }).value_or(0);
    refuseIf(number <= 0, failure);
    return {.ccodtipabo = "0012", .ccodconcep = code, .nnumconsec = number};
}

/// Whatever its balance, unless the policy extends only a loan that still has one.
Row lockLatestLoan(const Statements& db, const LoanRequest& request) {
    const QString owing = request.policy.withinLoanTerms ? " and nsaldocred > 0" : "";
    const Sql latest("select * from crprestamo where cidasociad = :associate and ccodigolin = :line"
                     " and coperaanul <> 'S'" +
                         owing + " order by " + dialect::nullsLowest("dfechaform", true) + ", cnumoperac desc",
                     {{"associate", request.associate}, {"line", request.line}});
    const std::optional<Row> loan = db.row(dialect::locked(dialect::firstRows(latest)));
    refuseIf(!loan, "No se encontró ningún crédito de la línea actual.");
    return *loan;
}

/// The instalment and the loan's whole count of instalments, once the amount has been added.
RepaymentPlan extendedPlan(Session& session, const CreditLine& line, const LoanRequest& request, const Row& loan,
                           Decimal annualRate) {
    refuseIf(request.payments <= 0, noInstalmentsLeft);
    const LoanTerms terms = loanTermsOf(session, line, request.associate, annualRate, request.periodDays);
    const Decimal balance = loan.number("nsaldocred") + request.amount;
    const Decimal present = loan.number("ncuotapres");
    const std::optional<Decimal> typed = prevailingInstalment(session, request);
    const int paid = int(loan.integer("npagosefec"));
    const int left = int(loan.integer("nnumcuotas")) - paid;

    const auto spreadOver = [&](int count, std::optional<Decimal> instalment = {}) {
        const RepaymentPlan proposed{instalment.value_or(calcular_cuota(terms, balance, count)), count};
        return met_validacuota(session.db, line, terms,
                               {.credit = balance, .plan = proposed, .presentInstalment = present});
    };
    RepaymentPlan plan;
    switch (request.extension) {
    case LoanExtension::NewTerm:
        plan = spreadOver(request.payments, typed);
        break;
    case LoanExtension::Refinance:
        plan = spreadOver(request.payments);
        break;
    case LoanExtension::KeepTerm:
        refuseIf(left <= 0, noInstalmentsLeft);
        plan = spreadOver(left);
        plan.instalments = paid + std::max(left, plan.instalments);
        break;
    case LoanExtension::KeepInstalment:
        const RepaymentTerm term = getplazo(terms, balance, present);
        if (!term.instalments)
            throw termRefusal("ya que la cuota es menoir a la mínima permitida para la linea.", term);
        plan = {present, paid + std::max(left, *term.instalments)};
        break;
    }
    return {typed.value_or(plan.instalment), plan.instalments};
}

/// The loan's own rate, term and approved amount stay: the new balance is spread over the instalments left.
LoanResult withinTerms(Session& session, const CreditLine& line, const LoanRequest& request, LoanMovement note,
                       const Row& loan) {
    const Decimal balance = loan.number("nsaldocred") + request.amount;
    const Decimal percent =
        session.db
            .value("select ntasarefer + ntasamargi from crtipotasa where ccoditaint = :code and ccodigolin = :line"
                   " order by nrangoinic",
                   {{"code", loan.text("ccoditaint")}, {"line", line.code()}})
            .number();
    const int left = int(loan.integer("nnumcuotas") - loan.integer("npagosefec"));
    refuseIf(left <= 0, noInstalmentsLeft);
    const Decimal instalment =
        percent.isZero() ? balance / left : calcular_cuota(termsFor(session, line, request, percent), balance, left);

    note.amount = request.amount;
    note.balanceAfter = balance;
    note.entry = request.invoice.entry;
    note.remark = "Factura No. " + QuitaCero(request.invoice.number);
    session.db.insert("crregitran", loanMovementRow(session, loan, note));
    session.db.run(Sql("update crprestamo set nsaldocred = nsaldocred + :amount, ncuotapres = :instalment"
                       " where cnumoperac = :operation and cidasociad = :associate",
                       {{"amount", request.amount},
                        {"instalment", instalment.rounded(2)},
                        {"operation", loan["cnumoperac"]},
                        {"associate", loan["cidasociad"]}}));
    return {.cnumoperac = loan.text("cnumoperac").trimmed()};
}

} // namespace

LoanResult nota_debito(Session& session, const CreditLine& line, const LoanRequest& request) {
    // The loan before the concept's counter, in the order of a void that credits it: the other way round, a sale and
    // a void of the same loan each waited for the other.
    const Row loan = lockLatestLoan(session.db, request);
    LoanMovement note = numberedNote(session, request.policy);
    if (request.policy.withinLoanTerms)
        return withinTerms(session, line, request, note, loan);
    const Decimal balance = loan.number("nsaldocred") + request.amount;
    const LoanRate rate = requireRate(findLoanRate(
        session, line, {request.associate, request.amount, request.periodDays * request.payments, balance}));
    const RepaymentPlan plan = extendedPlan(session, line, request, loan, rate.percent);

    note.amount = request.amount;
    note.balanceAfter = balance;
    note.entry = request.invoice.entry;
    note.remark = "Factura No. " + QuitaCero(request.invoice.number);
    session.db.insert("crregitran", loanMovementRow(session, loan, note));
    session.db.update("crprestamo",
                      {{"nsaldocred", balance},
                       {"nmontoapro", std::max(balance, loan.number("nmontoapro"))},
                       {"ncuotapres", plan.instalment},
                       {"nnumcuotas", plan.instalments},
                       {"npagosefec", request.extension == LoanExtension::Refinance ? 0 : loan.integer("npagosefec")},
                       {"ntasainter", rate.percent.rounded(2)},
                       {"ccoditaint", rate.ccoditaint}},
                      loan.values({"cnumoperac", "cidasociad"}));
    drawSpecialAvailable(session, request.associate, line.code(), request.amount);
    return {.cnumoperac = loan.text("cnumoperac")};
}

} // namespace nivar
