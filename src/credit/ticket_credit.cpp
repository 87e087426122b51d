/*
 * Decides whether an associate may take a ticket amount on credit, and whether that opens a new
 * loan or extends the open one. checkTicketCredit reads the line's limits and the balances still
 * owed, then either refuses or returns the verdict; it writes nothing. recheckTicketCredit locks
 * the associate, takes off what was lent since the dialog, and runs the same check on the current
 * balances, so it belongs in the transaction that posts the loan.
 */
#include "credit/ticket_credit.h"

#include "base/picture.h"
#include "db/dialect.h"

namespace nivar {
namespace {

const char* const exceedsAvailable = "El monto del crédito excede el disponible";

/// The balances of the associate's loans on the line that still owe, the latest first.
std::vector<Decimal> owingLoans(const Statements& db, const TicketCredit& credit) {
    // Loans already paid off are left out, so they count neither towards the line's limit nor as
    // an open loan to extend.
    const Table loans = db.orSay(stop("{error}"))
                            .query("select nsaldocred from crprestamo where cidasociad = :associate"
                                   " and ccodigolin = :line and nsaldocred > 0 order by " +
                                       dialect::nullsLowest("dfechaform", true),
                                   {{"associate", credit.associate.trimmed()}, {"line", credit.line.trimmed()}});
    std::vector<Decimal> balances;
    for (const Row& loan : loans)
        balances.push_back(loan.number("nsaldocred"));
    return balances;
}

} // namespace

LoanPolicy ticketLoans() {
    return {.conceptParameters = "fpparametr",
            .loanComment = "Crédito generado de Factura Pasaje No. ",
            .invoiceRules = false,
            .withinLoanTerms = true,
            .advanceUntil = AdvanceUntil::CutOff,
            .failurePrefix = "Error "};
}

TicketCreditVerdict checkTicketCredit(const Statements& db, const TicketCredit& credit) {
    refuseIf(credit.available && credit.amount > *credit.available, stop(exceedsAvailable));
    const std::optional<Row> limits =
        db.orSay(stop("{error}"))
            .row("select nnumcreaut, nmontomaxi, nmontomini from crcodlinea where ccodigolin = :line",
                 {{"line", credit.line.trimmed()}});
    refuseIf(!limits, stop("Es necesario seleccionar la línea de crédito"));
    const qint64 allowed = limits->integer("nnumcreaut");
    const Decimal maximum = limits->number("nmontomaxi"), minimum = limits->number("nmontomini");
    // A limit of exactly one loan means grouping, not a refusal of the second purchase; other
    // limits go through the count check at the end.
    TicketCreditVerdict verdict{.agrupalinea = allowed == 1};
    const std::vector<Decimal> loans = owingLoans(db, credit);

    if (verdict.agrupalinea) {
        refuseIf(loans.size() > 1, stop("El asociado posee más créditos de los que admite la línea"));
        if (loans.empty()) {
            verdict.nuevo_credito = true;
            return verdict;
        }
        // Reaching the maximum is refused too.
        refuseIf(loans.front() + credit.amount >= maximum,
                 stop("El saldo del crédito más el monto de esta factura excede el máximo permitido.\n"
                      "Puede facturar hasta por un monto de " +
                      amountText(maximum - loans.front()).trimmed()));
        return verdict;
    }
    // Both bounds are themselves allowed: between 1,000 and 50,000, either of those amounts
    // passes.
    refuseIf(credit.amount < minimum || credit.amount > maximum,
             Message("El monto del crédito debe estar entre " + amountText(minimum).trimmed() + " y " +
                         amountText(maximum).trimmed(),
                     Icon::Stop, "Mensaje del Sistema"));
    // With three loans allowed, two owing let a third open, and three owing refuse a fourth.
    refuseIf(qint64(loans.size()) >= allowed,
             stop("El número máximo de créditos por persona es " + QString::number(allowed) + " y el asociado posee " +
                  QString::number(loans.size()) + " créditos."));
    verdict.nuevo_credito = true;
    return verdict;
}

TicketCreditVerdict recheckTicketCredit(const Statements& db, const TicketCredit& credit,
                                        const std::optional<HeldCredit>& held) {
    const Statements said = db.orSay(stop("{error}"));
    // The lock comes before the balances are read; otherwise two registers could both judge by the
    // same old balance.
    said.value(dialect::locked(Sql("select cidasociad from asmaestras where cidasociad = :associate",
                                   {{"associate", credit.associate.trimmed()}})));
    if (held) {
        // With 50,000 available and 20,000 owed at the dialog, 35,000 owed now means 15,000 lent
        // since, so a credit above 35,000 is refused. A payment in between makes the difference
        // negative and does not raise the available amount.
        const Decimal lentSince = owedOnLoans(said, credit.associate, credit.line, held->everyLine) - held->owed;
        refuseIf(lentSince > 0 && credit.amount > held->available - lentSince, stop(exceedsAvailable));
    }
    // The available amount is passed empty because a held one has just been applied, less the
    // later lending.
    return checkTicketCredit(db, {credit.associate, credit.line, credit.amount, std::nullopt});
}

} // namespace nivar
