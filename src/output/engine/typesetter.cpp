#include "output/engine/typesetter.h"

#include "base/texts.h"

#include <QFontMetricsF>

namespace nivar::banded {
namespace {

constexpr double tolerance = 0.01;
constexpr float unmeasured = -1;

/// With "\n" for every kind of line break that a layout's own text may hold, and blanks for the other controls,
/// separators and noncharacters (`withControlsBlanked`). A value from the data comes with its breaks blanked already
/// (`Scope`), unless the layout prints it as lines.
QString printable(QString text) {
    if (text.contains(u'\r'))
        text.replace("\r\n", "\n").replace("\n\r", "\n").replace('\r', '\n');
    return withControlsBlanked(std::move(text), u' ', u"\n");
}

} // namespace

QFont fontOf(const Type& type) {
    QFont font(QStringList{"Roboto", "Liberation Sans"});
    font.setPixelSize(std::max(1, qRound(type.size * fontScale)));
    font.setBold(type.bold);
    font.setItalic(type.italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias));
    return font;
}

double Typesetter::advance(QChar character, const Type& type) {
    constexpr float measuredSize = 100;
    std::vector<float>& face = advances_[type.bold + 2 * type.italic];
    if (character.unicode() >= face.size())
        face.resize(character.unicode() + 1, unmeasured);
    float& known = face[character.unicode()];
    if (known == unmeasured) {
        const QFontMetricsF metrics(fontOf({measuredSize, type.bold, type.italic}));
        known = float(metrics.horizontalAdvance(QString(character)) / (measuredSize * fontScale));
    }
    return known * type.size;
}

double Typesetter::width(QStringView text, const Type& type) {
    double widest = 0;
    double line = 0;
    for (const QChar character : text) {
        const bool breaks = character == u'\n' || character == u'\r';
        line = breaks ? 0 : line + advance(std::max(character, QChar(' ')), type);
        widest = std::max(widest, line);
    }
    return widest;
}

double Typesetter::longestWord(const QString& text, const Type& type) {
    return width(QString(text).replace(' ', '\n'), type);
}

QStringList Typesetter::wrapped(const QString& text, const Type& type, double room) {
    const QString clean = printable(text);
    QStringList lines;
    qsizetype start = 0;
    qsizetype blank = -1;
    double used = 0;
    for (qsizetype at = 0; at < clean.size(); ++at) {
        const QChar character = clean[at];
        if (character == u' ' || character == u'\n')
            blank = at;
        if (character != u'\n') {
            used += advance(character, type);
            if (used <= room + tolerance || at == start)
                continue;
        }
        const bool atBlank = blank > start || blank == at;
        lines += clean.mid(start, (atBlank ? blank : at) - start);
        start = atBlank ? blank + 1 : at;
        at = start - 1;
        blank = -1;
        used = 0;
    }
    if (start < clean.size())
        lines += clean.mid(start);
    return lines;
}

void Typesetter::writeLine(Strip& strip, double top, const QString& line, const Type& type, Span span, Align align) {
    const double spare = align == Align::Left ? 0 : span.width - width(line, type);
    const double left = span.left + (align == Align::Center ? spare / 2 : spare);
    if (!line.isEmpty())
        strip.marks.push_back({Mark::Kind::Text, float(left), float(top + type.size), 0, 0, type, line});
    strip.height = std::max(strip.height, top + type.lineHeight());
}

Strips Typesetter::lines(const QString& text, const Type& type, Span span, Align align) {
    Strips strips;
    for (const QString& line : wrapped(text, type, span.width))
        writeLine(strips.emplace_back(), 0, line, type, span, align);
    return strips;
}

void Typesetter::write(Strip& strip, double top, const QString& text, const Type& type, Span span, Align align) {
    for (const QString& line : wrapped(text, type, span.width)) {
        writeLine(strip, top, line, type, span, align);
        top += type.lineHeight();
    }
}

} // namespace nivar::banded
