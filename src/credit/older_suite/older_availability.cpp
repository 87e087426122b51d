/*
 * Works out how much an associate may still borrow on a line, from the older suite's tables and
 * this database's limits. A maximum for the length of membership settles the answer at once.
 * Otherwise a gross amount is taken from the associate's balances, and the open loans on the line
 * and its related lines are deducted. getdisp50 is the way in and turns a negative result into 0.
 */
#include "credit/availability.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

// The line's columns run from refe1 to refe26.
constexpr int referencesPerLine = 26;

/// Each balance of the associate, with the line's percentage of it.
constexpr std::pair<const char*, const char*> shares[]{
    {"aaporte", "nmtoaporte"}, {"aahorro", "nmtoahorro"}, {"salario", "nmtosalari"}, {"avolunt", "nmtovolunt"},
    {"aauxces", "nmtocesant"}, {"aadicio", "nmtoadicio"}, {"aaho3la", "nmtoaho31a"}, {"aaho3ob", "nmtoaho3ob"},
    {"aextr20", "nmtoaextr1"}, {"aextr21", "nmtoaextr2"}};

/// Each amount of a loan, with the line's switch that deducts it.
constexpr std::pair<const char*, const char*> deductions[]{
    {"saldo", "cutilsaldo"}, {"int_acu", "cutilacumu"}, {"int_peri", "cutilinter"}};

// No value means that no band applies and the balances decide. A band with a maximum of 0 is still
// an answer and leaves nothing available.
std::optional<Decimal> membershipMaximum(Session& session, const QString& line, QDate joined) {
    if (!joined.isValid())
        return std::nullopt;
    Table bands;
    sqlqry(session,
           Sql("select nmtomaximo from faperixlin where ccodigolin = :line"
               " and :days between nlimitemin and nlimitemax order by nlimitemin",
               {{"line", line}, {"days", joined.daysTo(session.workDate())}}),
           &bands);
    return bands.empty() ? std::nullopt : std::optional(bands.front().number("nmtomaximo"));
}

// The fixed maximum applies only while these three percentages are all empty. Otherwise 20,000 of
// aaporte at 80 and 5,000 of aahorro at 50 give 18,500.
Decimal grossAmount(const Row& associate, const Row& limits) {
    if (limits["nmtoaporte"].isEmpty() && limits["nmtoahorro"].isEmpty() && limits["nmtosalari"].isEmpty())
        return limits.number("nmontomaxi");
    Decimal total;
    for (const auto& [balance, percentage] : shares)
        total += associate.number(balance) * limits.number(percentage) / 100;
    return total;
}

QStringList linesCounted(const Row& line) {
    QStringList codes{line.text("codigo")};
    for (int number = 1; number <= referencesPerLine; ++number)
        codes += line.text("refe" + QString::number(number));
    // Unused references are dropped so that the query does not look for loans with an empty code.
    codes.removeAll(QString());
    return codes;
}

Decimal availableOnLine(Session& session, const QString& code, const QString& account) {
    const auto associate = session.db.find(session.olderSuite("masoc01"), {{"cta", account}});
    if (!associate)
        return 0;
    // This maximum is returned whole, without deducting loans.
    if (const std::optional<Decimal> maximum = membershipMaximum(session, code, associate->date("fecha")))
        return *maximum;
    const auto limits = session.db.find("fagrupolin", {{"ccodigolin", code}});
    const auto line = session.db.find(session.olderSuite("mlinea01"), {{"codigo", code}});
    if (!limits || !line)
        return 0;

    const Table loans = session.db.query("select saldo, int_acu, int_peri from " + session.olderSuite("mcobra01") +
                                             " where cta = :account and codigo in (:lines) and saldo > 0",
                                         {{"account", account}, {"lines", linesCounted(*line)}});
    Decimal available = grossAmount(*associate, *limits);
    for (const auto& [amount, deducted] : deductions)
        available -= limits->yes(deducted) ? loans.sum(amount) : 0;
    return available;
}

} // namespace

Decimal getdisp50(Session& session, const QString& line, const QString& associate) {
    Decimal available;
    // The assignment happens only once the calculation returns, so a failure midway leaves the
    // starting value.
    session.db.attempt([&] { available = availableOnLine(session, line.trimmed(), associate); });
    return std::max(available, Decimal());
}

} // namespace nivar
