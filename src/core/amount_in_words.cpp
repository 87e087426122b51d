/*
 * Spells an amount in Spanish by cutting its whole part into groups of three digits, each worded
 * by groupWords and followed by its scale. fnccar_curtolet splits off the cents, wholeWords walks
 * the scales from the largest down, and the last group goes without a scale name. The installation
 * matters only for the "Y" in that last group.
 */
#include "core/amount_in_words.h"

#include "core/installations.h"

#include <QStringList>

namespace nivar {
namespace {

/// Installations that write "CIENTO DIECISEIS" where the others write "CIENTO Y DIECISEIS".
NIVAR_QUIRK(withoutExtraAnd, "0450", "0244");

// "VEINTESIETE" is how every note signed so far spells it.
constexpr std::array belowThirty{
    "",           "UNO",        "DOS",        "TRES",         "CUATRO",      "CINCO",      "SEIS",
    "SIETE",      "OCHO",       "NUEVE",      "DIEZ",         "ONCE",        "DOCE",       "TRECE",
    "CATORCE",    "QUINCE",     "DIECISEIS",  "DIECISIETE",   "DIECIOCHO",   "DIECINUEVE", "VEINTE",
    "VEINTIUNO",  "VEINTIDOS",  "VEINTITRES", "VEINTICUATRO", "VEINTICINCO", "VEINTISEIS", "VEINTESIETE",
    "VEINTIOCHO", "VEINTINUEVE"};
// The first three places are blank because groupWords takes everything below 30 from belowThirty.
constexpr std::array tens{"", "", "", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
constexpr std::array hundreds{"",           "CIENTO",      "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
                              "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

struct Scale {
    qint64 size;
    const char* name;
    /// After a group that ends in 01.
    const char* singular;
};
constexpr std::array scales{Scale{1'000'000'000, "MIL MILLONES", "MIL MILLONES"},
                            Scale{1'000'000, "MILLONES", "MILLON"}, Scale{1'000, "MIL", "MIL"}};

/// A number below a thousand.
QStringList groupWords(qint64 group, bool andBeforeTeens) {
    const qint64 rest = group % 100;
    QStringList words{group == 100 ? "CIEN" : hundreds.at(group / 100)};
    if (rest < 30) {
        words << (andBeforeTeens && rest > 15 ? "Y" : "") << belowThirty.at(rest);
    } else {
        words << tens.at(rest / 10) << (rest % 10 != 0 ? "Y" : "") << belowThirty.at(rest % 10);
    }
    // The tables and the conditions above leave empty words, which would show as double blanks
    // once joined.
    words.removeAll(QString());
    return words;
}

QStringList scaledWords(qint64 group, const Scale& scale) {
    if (group == 0)
        return {};
    QStringList words = groupWords(group, false);
    // Before a scale name the final O falls away: UN MIL, VEINTIUN MIL. The list cannot be empty
    // here, because a group of 0 has already returned.
    if (words.last() == "UNO" || words.last() == "VEINTIUNO")
        words.last().chop(1);
    return words << (group % 100 == 1 ? scale.singular : scale.name);
}

QStringList wholeWords(Decimal whole, const QString& installation) {
    if (whole >= scales.front().size * 1000)
        return {whole.toString()};
    const qint64 number = whole.toInteger();
    QStringList words;
    // For 1,234,567 the groups are 0, 1 and 234, and 567 remains for the line below.
    for (const Scale& scale : scales)
        words += scaledWords(number / scale.size % 1000, scale);
    return words + groupWords(number % 1000, !withoutExtraAnd.installations.contains(installation));
}

} // namespace

QString fnccar_curtolet(Decimal amount, const QString& installation) {
    if (amount <= 0)
        return "CERO CON 00/100";
    const QString cents = amount.toString(2).right(2);
    // Rounding comes before truncation so that 1.999 has the whole part 2, not 1.
    QStringList words = wholeWords(amount.rounded(2).truncated(), installation);
    words << (cents == "00" ? "EXACTOS" : "CON " + cents + "/100");
    return ' ' + words.join(' ');
}

} // namespace nivar
