#include "base/texts.h"
#include "core/session_core.h"
#include "credit/loans/loan_writers.h"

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

QString loanNumber(const Session& session, const CreditLine& line, const QString& invoice, qint64 number) {
    if (session.fnc_eselcliente(lastTenDigits))
        return invoice.right(10);
    if (session.fnc_eselcliente(letterAndNineDigits))
        return "F" + invoice.right(9);
    if (!numbersOwnLoans(line))
        return "CRED" + zeroPadded(number, 6);
    if (session.fnc_eselcliente(ownLastTenDigits))
        return invoice.right(10);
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
    refuseIf(session.db.has("crprestamo", {{"cnumoperac", number}}),
             "Ya existe la operación crediticia, por favor verifique los consecutivos");
    return number;
}

} // namespace nivar
