#include "payments/split/sale_to_pay.h"

#include "base/texts.h"

namespace nivar {
namespace {

/// Installations that finance part of a sale outside its payments.
NIVAR_QUIRK(financedElsewhere, "0004");

} // namespace

SaleToPay::SaleToPay(Session& session, PaymentRequest request) : PaymentRequest(std::move(request)), session(session) {
    cidasociad = cidasociad.trimmed();
    parameters = session.db.orSay(stop("{error}", "mensaje del sistema"))
                     .find(forTickets() ? "fpparametr" : "faparametr")
                     .value_or(Row());
}

Decimal SaleToPay::price() const {
    return at(financedElsewhere) ? nmontotota - nmontofina : nmontotota;
}

bool SaleToPay::hasPayment(const QString& ccodformpa) const {
    return std::ranges::count(lines, ccodformpa, &PaymentLine::ccodformpa) > 0;
}

Decimal SaleToPay::taken(const QString& ccodformpa) const {
    Decimal sum;
    for (const PaymentLine& line : lines) {
        if (line.ccodformpa == ccodformpa)
            sum += line.nmontoapli;
    }
    return sum;
}

Decimal SaleToPay::takenOn(const QStringList& creditLines) const {
    Decimal sum;
    for (const PaymentLine& line : lines) {
        if (line.isCredit() && isOneOf(line.ccodigolin, creditLines))
            sum += line.nmontoapli;
    }
    return sum;
}

QString nameIn(const Table& list, const QString& code) {
    const auto found = std::ranges::find_if(list, [&](const Row& row) { return same(row.at(1).text(), code); });
    return found == list.end() ? QString() : found->at(0).text();
}

QString firstOf(const Table& list) {
    return list.empty() ? QString() : list.front().at(1).text();
}

} // namespace nivar
