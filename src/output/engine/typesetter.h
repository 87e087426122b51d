#pragma once

#include "output/engine/marks.h"
#include "output/layout.h"

#include <QFont>
#include <QHash>

#include <array>

namespace nivar::banded {

/// Fonts have whole sizes, so text is painted this many times larger on a painter that is scaled down.
constexpr double fontScale = 10;
QFont fontOf(const Type& type);

/// Measures and wraps text by the characters that a reader sees (`charactersAsRead`): a letter with its accents, an
/// emoji with its skin tone, each as wide as the font that draws it makes it, the report's own or the one that stands
/// in for a character that it lacks. It adds up remembered widths of those characters, which is exact because the
/// fonts are used without kerning or hinting, and far quicker than laying each cell out; a line breaks only between
/// them.
class Typesetter {
public:
    /// Of the text's longest line.
    double width(QStringView text, const Type& type);
    double longestWord(const QString& text, const Type& type);
    QStringList wrapped(const QString& text, const Type& type, double room);

    /// One strip per line.
    Strips lines(const QString& text, const Type& type, Span span, Align align = Align::Left);
    /// Writes the wrapped text into the strip, which grows to hold it.
    void write(Strip& strip, double top, const QString& text, const Type& type, Span span, Align align = Align::Left);

private:
    /// Of one character as a reader sees it.
    double advance(QStringView character, const Type& type);
    void writeLine(Strip& strip, double top, const QString& line, const Type& type, Span span, Align align);

    /// Per point of size, for the regular, bold, italic and bold italic faces: of the characters of one unit by
    /// their code, and of the others (an emoji, a letter with an accent that has no single code) by their units.
    std::array<std::vector<float>, 4> advances_;
    std::array<QHash<QString, float>, 4> longerAdvances_;
};

} // namespace nivar::banded
