#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace nivar {

/// Equal as codes and names are in the database: without regard to case or trailing blanks.
bool same(const QString& a, const QString& b);
bool same(const QString& a, const char* b);
bool isOneOf(const QString& code, const QStringList& codes);
/// The same against codes that the program spells, compared where they stand, without a list of texts made for them.
bool isOneOf(const QString& code, std::initializer_list<const char*> codes);

QString rightTrimmed(QString text);
/// A code as `same` compares it, to key a map of codes: without trailing blanks and in upper case. A code of ASCII
/// letters alone is folded without Unicode's tables, as most are.
QString foldedCode(const QString& code);
/// Orders texts by their length, then by the bytes of their units: an order of its own, the same every time, that
/// puts many codes in order at a fraction of the cost of comparing their characters.
struct CodeOrder {
    bool operator()(const QString& a, const QString& b) const noexcept;
};
/// Trimmed, with zeros on the left up to the width.
QString zeroPadded(const QString& code, int width);
QString zeroPadded(qint64 number, int width);

/// Exactly `width` characters, cut when longer.
QString leftAligned(const QString& text, int width, QChar fill = ' ');
QString rightAligned(const QString& text, int width, QChar fill = ' ');
QString centered(const QString& text, int width, QChar fill = ' ');

/// Free text as descriptions are stored: without double or single quotes, and trimmed.
QString withoutQuotes(QString text);

/// The text without any of the characters of `dropped`: what notes and observations may not hold where they are
/// printed or sent on.
QString withoutCharacters(QString text, const QString& dropped);

/// The text without its format characters (category Cf: bidirectional marks and overrides, joiners, soft hyphens),
/// which only steer how a text is laid out and can make one read otherwise than it is, a name in reverse.
QString withoutFormatCharacters(QStringView text);

/// The text composed (NFC), so that an accent typed apart joins its letter, in the characters that a reader sees: each
/// a letter with its accents, or an emoji with its modifiers and joiners (Unicode's grapheme clusters). What counts a
/// text's characters, or cuts it, counts these, so that no letter is parted from its accent.
QStringList charactersAsRead(const QString& text);

/// Whether the character is one that no text shows as it stands: a control (the C0 ones, DEL and the C1 ones), a line
/// or paragraph separator (U+2028, U+2029), which breaks a line where it stands, or a noncharacter (U+FDD0 to U+FDEF
/// and the last two of every plane).
bool isControlOrSeparator(char32_t point);

/// The text with each control, separator and noncharacter (`isControlOrSeparator`) as `blank`, but those of `kept`:
/// what a file name, a cell of a workbook, a line of a report or a printer's text may hold.
QString withControlsBlanked(QString text, QChar blank = u' ', QStringView kept = {});

/// A code without its leading zeros.
QString QuitaCero(const QString& code);
/// An associate's stored name (two surnames of 12 characters and a given name of 18) with single blanks.
QString associateName(const QString& cnombreaso);

/// Escapes line breaks and quotes, so that free text fits where one line without quotes is expected.
QString getstring(QString text);
/// Undoes getstring.
QString setstring(QString text);
/// A character substitution: direction 0 encodes, 1 decodes. It hides nothing and must not guard a secret.
QString encripta(const QString& text, int direction);

} // namespace nivar
