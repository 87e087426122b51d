/*
 * Builds the number that identifies a new loan and takes the counter values behind it, for a
 * single loan or for all the loans of a sale at once. Both paths choose the counter by line, take
 * from it, form the number by the installation's pattern and refuse one already found in
 * `crprestamo`. The counter advances even where the pattern uses only the invoice's digits. The
 * batch path first settles which credits open a loan, then leaves numbers and opening time in the
 * prepared loans.
 */
#include "base/texts.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "credit/loans/loan_writers.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations that number every loan after its invoice: with its last ten digits, or with "F" and nine.
NIVAR_QUIRK(lastTenDigits, "0046");
NIVAR_QUIRK(letterAndNineDigits, "0183");
/// Installations that do so only on the lines that number their own loans.
NIVAR_QUIRK(ownLastTenDigits, "0127", "0044");
NIVAR_QUIRK(ownPrefixAndSixDigits, "0272");
NIVAR_QUIRK(ownWordAndSevenDigits, "1530");

bool numbersOwnLoans(const CreditLine& line) {
    return same(line.text("cusarparam"), "N");
}

// The two installations that number every loan by invoice are tested before the line's own
// setting, so it cannot override them. With invoice 001000000123456 and counter value 57, the
// results are "0000123456", "F000123456" or, on a line without its own numbering, "CRED000057".
QString loanNumber(const Session& session, const CreditLine& line, const QString& invoice, qint64 number) {
    if (session.fnc_eselcliente(lastTenDigits))
        return invoice.right(10);
    if (session.fnc_eselcliente(letterAndNineDigits))
        return "F" + invoice.right(9);
    if (!numbersOwnLoans(line))
        return "CRED" + zeroPadded(number, 6);
    if (session.fnc_eselcliente(ownLastTenDigits))
        return invoice.right(10);
    // Position 9 of a fifteen-digit invoice leaves its last six digits: prefix "AB" and invoice
    // 001000000123456 give "ABFA123456". An invoice of another length would change the length of
    // the loan's number.
    if (session.fnc_eselcliente(ownPrefixAndSixDigits))
        return line.text("cprefijoli").left(2) + "FA" + invoice.mid(9);
    if (session.fnc_eselcliente(ownWordAndSevenDigits))
        return "FAC" + invoice.right(7);
    return line.text("cprefijoli") + zeroPadded(number, 6);
}

} // namespace

Counter loanCounter(const CreditLine& line) {
    if (numbersOwnLoans(line))
        return {"crcodlinea", "nconsecope", {{"ccodigolin", line.code()}}};
    return {"crparametr", "nconsecope"};
}

QString getconscred(Session& session, const CreditLine& line, const QString& invoice) {
    const std::optional<qint64> taken = takeNumber(session.db, loanCounter(line));
    refuseIf(!taken, "No estan definidos los parámetros del consecutivo de crédito");
    const QString number = loanNumber(session, line, invoice, *taken);
    // A fresh counter value does not prove the number is free, since some patterns ignore the
    // counter and repeat for a second loan on the same invoice.
    refuseIf(session.db.has("crprestamo", {{"cnumoperac", number}}),
             "Ya existe la operación crediticia, por favor verifique los consecutivos");
    return number;
}

Message loanNumberFailure(const LoanPolicy& policy) {
    return policy.invoiceRules
               ? Message("Se produjo una inconsistencia obteniendo el consecutivo del crédito o el consecutivo ya "
                         "existe como una operación\nVerifique consecutivo de crédito y facturas.")
               : policy.failed("obteniendo el consecutivo del crédito");
}

void takeLoanNumbers(Session& session, const std::vector<const LoanRequest*>& requests,
                     const std::vector<PreparedLoan*>& loans) {
    std::vector<std::size_t> opening;
    // The lines that allow one loan, which an earlier line of the invoice opens here: a later one extends it.
    QStringList openedHere;
    for (std::size_t place = 0; place < loans.size(); ++place) {
        LoanRequest request = *requests[place];
        request.associate = request.associate.trimmed();
        const CreditLine& line = loans[place]->line;
        const bool oneLoan = checksTheOneLoan(session, line, request);
        // The earlier loan has only been decided, not written, so a look-up in the table could not
        // find it; this list stands in for it.
        if (oneLoan && openedHere.contains(line.code().trimmed())) {
            loans[place]->opens = false;
            continue;
        }
        loans[place]->opens = stillOpensLoan(session, line, request);
        if (oneLoan && *loans[place]->opens)
            openedHere += line.code().trimmed();
        if (*loans[place]->opens)
            opening.push_back(place);
    }
    if (opening.empty())
        return;
    // One part for each counter, with as many numbers as its new loans, which take them in their order.
    std::vector<CounterTake> takes;
    QStringList counters;
    std::vector<std::size_t> takeOf;
    for (const std::size_t place : opening) {
        const Counter counter = loanCounter(loans[place]->line);
        // The name identifies a counter by table, column and key, so loans on different lines that
        // share `crparametr` fall into one take, while lines with their own numbering stay apart.
        QString name = counter.table + "." + counter.column;
        for (const auto& [column, value] : counter.key)
            name += "|" + column + "=" + value.text().trimmed();
        qsizetype found = counters.indexOf(name);
        if (found < 0) {
            found = counters.size();
            counters += name;
            takes.push_back({counter, std::nullopt, 0});
        }
        ++takes[std::size_t(found)].count;
        takeOf.push_back(std::size_t(found));
    }
    const LoanPolicy& policy = requests[opening.front()]->policy;
    const Message failure = loanNumberFailure(policy);
    const std::vector<std::optional<qint64>> first =
        explaining(failure, [&] { return takeNumbers(session.db, takes); });
    std::vector<qint64> next;
    for (const std::optional<qint64>& number : first) {
        refuseIf(!number, failure);
        next.push_back(*number);
    }
    QStringList numbers;
    for (std::size_t index = 0; index < opening.size(); ++index) {
        const std::size_t place = opening[index];
        // Each counter's first number moves on by one per loan: two loans on a counter that starts
        // at 57 get 57 and 58.
        const QString number =
            loanNumber(session, loans[place]->line, requests[place]->invoice.number, next[takeOf[index]]++);
        // Catches two loans of this sale with one number, which the query below cannot see because
        // neither is stored yet.
        refuseIf(numbers.contains(number), failure);
        numbers += number;
        loans[place]->number = number;
    }
    const bool used = explaining(failure, [&] {
        return session.db.exists(Sql("select 1 from crprestamo where ") + dialect::isOneOf("cnumoperac", numbers));
    });
    refuseIf(used, failure);
    // Without the invoice rules, `opened` stays unset.
    if (!policy.invoiceRules)
        return;
    const QDateTime opened = serverNow(session);
    for (const std::size_t place : opening)
        loans[place]->opened = opened;
}

} // namespace nivar
