#include "output/engine/typesetter.h"

#include "base/texts.h"

#include <QFontMetricsF>

#include <algorithm>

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

/// A text in the characters that a reader sees, composed (`charactersAsRead`). A text of none but the letters, signs
/// and controls below the combining accents (U+0300), as most are, has a character in each unit and is read in
/// place; its lines share the text's own.
class Characters {
public:
    explicit Characters(QStringView text) : units_(text) {
        if (std::ranges::any_of(text, [](QChar unit) { return unit.unicode() >= 0x300; })) {
            composed_ = charactersAsRead(text.toString());
            units_ = {};
        }
    }
    explicit Characters(const QString& text) : Characters(QStringView(text)) { text_ = &text; }
    explicit Characters(QString&&) = delete;

    qsizetype size() const { return composed_.isEmpty() ? units_.size() : composed_.size(); }
    QStringView operator[](qsizetype index) const {
        return composed_.isEmpty() ? units_.sliced(index, 1) : QStringView(composed_[index]);
    }
    /// Those from `from` up to `to`, which is left out.
    QString joined(qsizetype from, qsizetype to) const {
        if (composed_.isEmpty())
            return text_ ? text_->mid(from, to - from) : units_.sliced(from, to - from).toString();
        QString text;
        for (qsizetype index = from; index < to; ++index)
            text += composed_[index];
        return text;
    }

private:
    QStringView units_;
    const QString* text_ = nullptr;
    QStringList composed_;
};

bool isBlank(QStringView character) {
    return character.size() == 1 && (character.front() == u' ' || character.front() == u'\n');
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

double Typesetter::advance(QStringView character, const Type& type) {
    constexpr float measuredSize = 100;
    const int face = type.bold + 2 * type.italic;
    const auto measure = [&] {
        // The metrics of a text lay it out as the painter does, each character in the font that draws it.
        const QFontMetricsF metrics(fontOf({measuredSize, type.bold, type.italic}));
        return float(metrics.horizontalAdvance(character.toString()) / (measuredSize * fontScale));
    };
    if (character.size() > 1 || character.front().isSurrogate()) {
        auto known = longerAdvances_[face].find(character.toString());
        if (known == longerAdvances_[face].end())
            known = longerAdvances_[face].insert(character.toString(), measure());
        return *known * type.size;
    }
    std::vector<float>& advances = advances_[face];
    const char16_t code = character.front().unicode();
    if (code >= advances.size())
        advances.resize(code + 1, unmeasured);
    float& known = advances[code];
    if (known == unmeasured)
        known = measure();
    return known * type.size;
}

double Typesetter::width(QStringView text, const Type& type) {
    const Characters characters(text);
    double widest = 0;
    double line = 0;
    for (qsizetype index = 0; index < characters.size(); ++index) {
        const QStringView character = characters[index];
        const bool breaks = character.front() == u'\n' || character.front() == u'\r';
        line = breaks ? 0 : line + advance(character.front().unicode() < u' ' ? QStringView(u" ") : character, type);
        widest = std::max(widest, line);
    }
    return widest;
}

double Typesetter::longestWord(const QString& text, const Type& type) {
    return width(QString(text).replace(' ', '\n'), type);
}

QStringList Typesetter::wrapped(const QString& text, const Type& type, double room) {
    const QString clean = printable(text);
    const Characters characters(clean);
    QStringList lines;
    qsizetype start = 0;
    qsizetype blank = -1;
    double used = 0;
    for (qsizetype at = 0; at < characters.size(); ++at) {
        const QStringView character = characters[at];
        const bool breaks = character.front() == u'\n';
        if (isBlank(character))
            blank = at;
        if (!breaks) {
            used += advance(character, type);
            if (used <= room + tolerance || at == start)
                continue;
        }
        const bool atBlank = blank > start || blank == at;
        lines += characters.joined(start, atBlank ? blank : at);
        start = atBlank ? blank + 1 : at;
        at = start - 1;
        blank = -1;
        used = 0;
    }
    if (start < characters.size())
        lines += characters.joined(start, characters.size());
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
