/*
 * Builds journal lines in memory: debit and credit go through post, which copies the shared line,
 * fills it and hands it to add, where the amount is rounded. Totals, the reversal and the summary
 * are then worked out from the stored lines.
 */
#include "ledger/journal_lines.h"

#include "base/texts.h"

namespace nivar {

QString sideCode(Side side) {
    return side == Side::Debit ? QStringLiteral("DB") : QStringLiteral("CR");
}

Side sideOfCode(const QString& code) {
    return same(code, "DB") ? Side::Debit : Side::Credit;
}

JournalLine& JournalLine::convertAt(Decimal exchangeRate) {
    // The amount is replaced by its converted value, so a line is to be converted once. The rate
    // is rounded before it is used: 10.00 at 1.236 gives 10.00 x 1.24 = 12.40, not 12.36.
    rate = exchangeRate.rounded(2);
    amount = (amount.rounded(2) * rate).rounded(2);
    return *this;
}

JournalLine& JournalLines::post(Side side, const QString& account, Decimal amount, const QString& text) {
    JournalLine line = shared_;
    line.account = account;
    line.side = side;
    line.amount = amount;
    line.text = text;
    return add(std::move(line));
}

JournalLine& JournalLines::debit(const QString& account, Decimal amount, const QString& text) {
    return post(Side::Debit, account, amount, text);
}

JournalLine& JournalLines::credit(const QString& account, Decimal amount, const QString& text) {
    return post(Side::Credit, account, amount, text);
}

JournalLine& JournalLines::add(JournalLine line) {
    line.amount = line.amount.rounded(2);
    return lines_.emplace_back(std::move(line));
}

void JournalLines::append(const JournalLines& other) {
    lines_.insert(lines_.end(), other.begin(), other.end());
}

Decimal JournalLines::total(Side side) const {
    Decimal sum;
    // Rounded again here because a caller may change an amount through the reference that add
    // returns.
    for (const JournalLine& line : lines_) {
        if (line.side == side)
            sum += line.amount.rounded(2);
    }
    return sum;
}

JournalLines JournalLines::reversed() const {
    JournalLines mirror = *this;
    for (JournalLine& line : mirror)
        line.side = opposite(line.side);
    return mirror;
}

JournalLines JournalLines::summarised() const {
    // Keyed by account and side, so debits of 100 and 40 and a credit of 30 to one account give a
    // debit of 140 and a credit of 30.
    std::map<std::pair<QString, Side>, Decimal> sums;
    for (const JournalLine& line : lines_)
        sums[{line.account, line.side}] += line.amount;

    JournalLines summary(shared_);
    for (const auto& [key, sum] : sums) {
        if (sum > 0)
            summary.post(key.second, key.first, sum).rate = back().rate;
    }
    return summary;
}

} // namespace nivar
