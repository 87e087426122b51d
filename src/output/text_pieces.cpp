/*
 * Splits a text into paragraphs at its line breaks, wraps each to the width and then aligns its
 * lines. Empty paragraphs yield no lines, so the extra break that CR LF leaves disappears.
 */
#include "output/text_pieces.h"

#include "base/texts.h"

namespace nivar {
namespace {

QStringList wrapped(QString paragraph, int width) {
    QStringList lines;
    while (!paragraph.isEmpty()) {
        // The search starts at index width, so a blank just past a full line counts: "uno dos
        // tres" at 7 gives "uno dos". A longer word is cut at the width, which must be positive
        // for the loop to end.
        const qsizetype blank = paragraph.size() > width ? paragraph.lastIndexOf(' ', width) : paragraph.size();
        lines += paragraph.left(blank > 0 ? blank : width);
        paragraph = paragraph.mid(lines.back().size()).trimmed();
    }
    return lines;
}

// The leftmost gaps take the remainder: "a b c" at 8 has 3 spare blanks, so its gaps become 3 and
// 2. A single word has no gap and never reaches the division.
QString justified(const QString& line, int width) {
    const QStringList words = line.split(' ');
    const qsizetype gaps = words.size() - 1;
    const qsizetype spare = width - line.size();
    QString result = words.front();
    for (qsizetype gap = 0; gap < gaps; ++gap)
        result += QString(1 + spare / gaps + (gap < spare % gaps), ' ') + words[gap + 1];
    return result;
}

} // namespace

QStringList fnc_cadenatrozos(const QString& text, int width, const QString& mode) {
    QStringList pieces;
    for (const QString& paragraph : QString(text).replace('\r', '\n').split('\n')) {
        const QStringList lines = wrapped(paragraph.simplified(), std::max(width, 1));
        for (const QString& line : lines) {
            if (mode == "C")
                pieces += rightTrimmed(centered(line, width));
            else
                pieces += mode == "J" && &line != &lines.back() ? justified(line, width) : line;
        }
    }
    return pieces;
}

} // namespace nivar
