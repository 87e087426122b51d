#include "base/texts.h"
#include "core/session_core.h"
#include "credit/loan_movements.h"
#include "credit/loans/loan_writers.h"
#include "db/dialect.h"

#include <map>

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

/// Whatever its balance, unless the policy extends only a loan that still has one. Where asked, none while nothing
/// is owed on the line.
Sql latestLoan(const LoanRequest& request, bool whileOwed = false) {
    const QString owing = request.policy.withinLoanTerms ? " and nsaldocred > 0" : "";
    const QString owed = whileOwed ? " and exists (select 1 from crprestamo o where o.cidasociad = :associate"
                                     " and o.ccodigolin = :line and o.nsaldocred > 0)"
                                   : "";
    return dialect::firstRows(Sql("select * from crprestamo where cidasociad = :associate and ccodigolin = :line"
                                  " and coperaanul <> 'S'" +
                                      owing + owed + " order by " + dialect::nullsLowest("dfechaform", true) +
                                      ", cnumoperac desc",
                                  {{"associate", request.associate.trimmed()}, {"line", request.line.trimmed()}}));
}

Row lockLatestLoan(const Statements& db, const LoanRequest& request) {
    const std::optional<Row> loan = db.row(dialect::locked(latestLoan(request)));
    refuseIf(!loan, "No se encontró ningún crédito de la línea actual.");
    return *loan;
}

LoanToExtend asExtended(const Row& loan) {
    return {.cnumoperac = loan.text("cnumoperac").trimmed(),
            .balance = loan.number("nsaldocred"),
            .instalment = loan.number("ncuotapres"),
            .instalments = int(loan.integer("nnumcuotas")),
            .paid = int(loan.integer("npagosefec")),
            .ccoditaint = loan.text("ccoditaint")};
}

/// The instalment and the loan's whole count of instalments, once the amount has been added.
RepaymentPlan extendedPlan(Session& session, const CreditLine& line, const LoanRequest& request,
                           const LoanToExtend& loan, Decimal annualRate) {
    refuseIf(request.payments <= 0, noInstalmentsLeft);
    const LoanTerms terms = loanTermsOf(session, line, request.associate, annualRate, request.periodDays);
    const Decimal balance = loan.balance + request.amount;
    const std::optional<Decimal> typed = prevailingInstalment(session, request);
    const int left = loan.instalments - loan.paid;

    const auto spreadOver = [&](int count, std::optional<Decimal> instalment = {}) {
        const RepaymentPlan proposed{instalment.value_or(calcular_cuota(terms, balance, count)), count};
        return met_validacuota(session.db, line, terms,
                               {.credit = balance, .plan = proposed, .presentInstalment = loan.instalment});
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
        plan.instalments = loan.paid + std::max(left, plan.instalments);
        break;
    case LoanExtension::KeepInstalment:
        const RepaymentTerm term = getplazo(terms, balance, loan.instalment);
        if (!term.instalments)
            throw termRefusal("ya que la cuota es menoir a la mínima permitida para la linea.", term);
        plan = {loan.instalment, loan.paid + std::max(left, *term.instalments)};
        break;
    }
    return {typed.value_or(plan.instalment), plan.instalments};
}

/// The loan's own rate, term and approved amount stay: the new balance is spread over the instalments left.
ExtendedLoanTerms withinTerms(Session& session, const CreditLine& line, const LoanRequest& request,
                              const LoanToExtend& loan) {
    const Decimal balance = loan.balance + request.amount;
    const Decimal percent =
        session.db
            .value("select ntasarefer + ntasamargi from crtipotasa where ccoditaint = :code and ccodigolin = :line"
                   " order by nrangoinic",
                   {{"code", loan.ccoditaint}, {"line", line.code()}})
            .number();
    const int left = loan.instalments - loan.paid;
    refuseIf(left <= 0, noInstalmentsLeft);
    const Decimal instalment =
        percent.isZero() ? balance / left : calcular_cuota(termsFor(session, line, request, percent), balance, left);
    return {.balance = balance, .rate = {percent, loan.ccoditaint}, .plan = {instalment.rounded(2), loan.instalments}};
}

void writeNote(Session& session, const LoanRequest& request, LoanMovement note, const Row& loan, Decimal balance) {
    note.amount = request.amount;
    note.balanceAfter = balance;
    note.entry = request.invoice.entry;
    note.remark = "Factura No. " + QuitaCero(request.invoice.number);
    session.db.insert("crregitran", loanMovementRow(session, loan, note));
}

} // namespace

std::optional<LoanToExtend> loanToExtend(const Statements& db, const LoanRequest& request) {
    const std::optional<Row> loan = db.row(latestLoan(request));
    return loan ? std::optional(asExtended(*loan)) : std::nullopt;
}

std::optional<LoanToExtend> loanQuotedOn(const Statements& db, const LoanRequest& request, bool locked) {
    const Sql latest = latestLoan(request, true);
    const std::optional<Row> loan = db.row(locked ? dialect::locked(latest) : latest);
    return loan ? std::optional(asExtended(*loan)) : std::nullopt;
}

void holdToQuotes(Session& session, const QString& associate, const std::vector<SaleCredit>& credits,
                  const LoanPolicy& policy, bool associateLocked) {
    // The older suite keeps its loans, and their checks, on its own path.
    if (session.onOlderSuite())
        return;
    // A credit on the line's one loan that was never quoted is quoted in the payment dialog before it posts.
    if (std::ranges::any_of(credits, [](const SaleCredit& credit) { return credit.keepsOneLoan && !credit.quoted; }))
        throw StaleQuote();
    if (std::ranges::none_of(credits, [](const SaleCredit& credit) { return credit.quoted.has_value(); }))
        return;
    const Statements db = session.db.orSay({"{error}", Icon::Stop});
    // A loan quoted as it stood is held by its lock below. One quoted where none was owed is held by the associate,
    // which every credit to the associate locks first: another register's sale that opens the loan meanwhile ends
    // before this one reads it.
    const bool quotedNone =
        std::ranges::any_of(credits, [](const SaleCredit& credit) { return credit.quoted && !credit.quoted->loan; });
    if (!associateLocked && quotedNone) {
        db.value(dialect::locked(Sql("select cidasociad from asmaestras where cidasociad = :associate",
                                     {{"associate", associate.trimmed()}})));
    }
    std::map<QString, Decimal> taken;
    std::map<QString, std::optional<LoanToExtend>> loans;
    for (const SaleCredit& credit : credits) {
        const QString line = credit.line.trimmed();
        if (credit.quoted) {
            auto loan = loans.find(line);
            if (loan == loans.end()) {
                const LoanRequest request{.associate = associate.trimmed(), .line = line, .policy = policy};
                loan = loans.emplace(line, loanQuotedOn(db, request, true)).first;
            }
            // Another register may have extended, paid or voided the loan since the cashier quoted the instalment
            // on it, or the sale's credits may stand otherwise than they were quoted.
            if (!quoteStands(*credit.quoted, loan->second, taken[line]))
                throw StaleQuote();
        }
        taken[line] += credit.amount;
    }
}

ExtendedLoanTerms extendedLoanTerms(Session& session, const CreditLine& line, const LoanRequest& request,
                                    const LoanToExtend& loan) {
    if (request.policy.withinLoanTerms)
        return withinTerms(session, line, request, loan);
    const Decimal balance = loan.balance + request.amount;
    const LoanRate rate = requireRate(findLoanRate(
        session, line, {request.associate, request.amount, request.periodDays * request.payments, balance}));
    return {.balance = balance, .rate = rate, .plan = extendedPlan(session, line, request, loan, rate.percent)};
}

LoanResult nota_debito(Session& session, const CreditLine& line, const LoanRequest& request) {
    // The loan before the concept's counter, in the order of a void that credits it: the other way round, a sale and
    // a void of the same loan each waited for the other.
    const Row loan = lockLatestLoan(session.db, request);
    const LoanMovement note = numberedNote(session, request.policy);
    const ExtendedLoanTerms terms = extendedLoanTerms(session, line, request, asExtended(loan));
    writeNote(session, request, note, loan, terms.balance);
    if (request.policy.withinLoanTerms) {
        session.db.run(Sql("update crprestamo set nsaldocred = nsaldocred + :amount, ncuotapres = :instalment"
                           " where cnumoperac = :operation and cidasociad = :associate",
                           {{"amount", request.amount},
                            {"instalment", terms.plan.instalment},
                            {"operation", loan["cnumoperac"]},
                            {"associate", loan["cidasociad"]}}));
        return {.cnumoperac = loan.text("cnumoperac").trimmed()};
    }
    session.db.update("crprestamo",
                      {{"nsaldocred", terms.balance},
                       {"nmontoapro", std::max(terms.balance, loan.number("nmontoapro"))},
                       {"ncuotapres", terms.plan.instalment},
                       {"nnumcuotas", terms.plan.instalments},
                       {"npagosefec", request.extension == LoanExtension::Refinance ? 0 : loan.integer("npagosefec")},
                       {"ntasainter", terms.rate.percent.rounded(2)},
                       {"ccoditaint", terms.rate.ccoditaint}},
                      loan.values({"cnumoperac", "cidasociad"}));
    drawSpecialAvailable(session, request.associate, line.code(), request.amount);
    return {.cnumoperac = loan.text("cnumoperac")};
}

} // namespace nivar
