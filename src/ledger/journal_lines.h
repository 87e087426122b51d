#pragma once

#include "base/value.h"

namespace nivar {

enum class Side { Debit, Credit };

inline Side opposite(Side side) {
    return side == Side::Debit ? Side::Credit : Side::Debit;
}

/// "DB" or "CR".
QString sideCode(Side side);
/// Whatever is not "DB" is a credit.
Side sideOfCode(const QString& code);

struct JournalLine {
    QString account;
    Side side = Side::Debit;
    /// In local currency.
    Decimal amount;
    QString text;
    /// The exchange rate that the line records.
    Decimal rate = 1;
    /// The document's number.
    QString reference;
    /// The customer's code. Deposits leave it NULL.
    Value associate = "";
    QString costCentre;

    /// Takes the amount as being in the document's currency, and converts it at the rate, which is rounded to two
    /// decimals first.
    JournalLine& convertAt(Decimal exchangeRate);
};

/// The lines of a journal entry while they are built. It touches no database.
///
///     JournalLines lines({.reference = invoice, .associate = customer});
///     lines.credit(account, tax, "Impuesto de ventas").convertAt(rate);
class JournalLines {
public:
    /// `shared` gives the reference, associate and cost centre of the lines made by debit, credit and post.
    explicit JournalLines(JournalLine shared = {}) : shared_(std::move(shared)) {}

    /// Each answers the new line, which can be adjusted until the next is added. Amounts are rounded to cents.
    JournalLine& post(Side side, const QString& account, Decimal amount, const QString& text = {});
    JournalLine& debit(const QString& account, Decimal amount, const QString& text = {});
    JournalLine& credit(const QString& account, Decimal amount, const QString& text = {});
    JournalLine& add(JournalLine line);
    void append(const JournalLines& other);

    Decimal total(Side side) const;
    /// Credits less debits.
    Decimal imbalance() const { return total(Side::Credit) - total(Side::Debit); }
    bool balanced() const { return imbalance().isZero(); }

    /// The same lines, each on its other side.
    JournalLines reversed() const;
    /// One debit and one credit per account, not netted, in the order of the accounts and without a text. A sum that
    /// is not above zero gives no line. All record the rate of the last line.
    JournalLines summarised() const;

    bool empty() const { return lines_.empty(); }
    qsizetype size() const { return std::ssize(lines_); }
    const JournalLine& back() const { return lines_.back(); }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }
    auto begin() { return lines_.begin(); }
    auto end() { return lines_.end(); }

private:
    JournalLine shared_;
    std::vector<JournalLine> lines_;
};

} // namespace nivar
