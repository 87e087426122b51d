#pragma once

#include "output/engine/marks.h"
#include "output/layout.h"

#include <QFont>

#include <array>

namespace nivar::banded {

/// Fonts have whole sizes, so text is painted this many times larger on a painter that is scaled down.
constexpr double fontScale = 10;
QFont fontOf(const Type& type);

/// Measures and wraps text. It adds up remembered character widths, which is exact because the fonts are used
/// without kerning or hinting, and far quicker than laying each cell out.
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
    double advance(QChar character, const Type& type);
    void writeLine(Strip& strip, double top, const QString& line, const Type& type, Span span, Align align);

    /// Per point of size, by character, for the regular, bold, italic and bold italic faces.
    std::array<std::vector<float>, 4> advances_;
};

} // namespace nivar::banded
