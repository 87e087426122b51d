#include "base/texts.h"
#include "output/engine/typesetter.h"
#include "support/scenario.h"

#include <QTextLayout>

namespace nivar {
namespace {

using namespace banded;

/// How far the painter moves in drawing the text with the report's font, in points: each character in the font that
/// draws it, the report's own or the one that stands in for it.
double drawnWidth(const QString& text, const Type& type) {
    QTextLayout layout(text, fontOf(type));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.horizontalAdvance() / fontScale;
}

/// The painter places each glyph to a 64th of a pixel, of which a point of type has ten.
double near(const QString& text, const Type& type) {
    return 0.01 + double(text.size()) * type.size / 640;
}

qsizetype charactersIn(const QString& text) {
    return charactersAsRead(text).size();
}

/// Names as they are typed: plain, with their accents typed apart, with emoji that the report's font lacks (some of
/// which another font draws), with skin tones, keycaps and flags, and in Chinese.
const QStringList names{
    "Arroz blanco de grano largo, bolsa de 2 kg",
    "Cafe\u0301 molido, pin\u0303a, azu\u0301car y te\u0323\u0302 de q\u0301uinoa",
    QString::fromUcs4(U"Pastel de cumplea\u00f1os \U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605 grande"),
    QString::fromUcs4(
        U"Guantes \U0001F44D\U0001F3FD\U0001F44B\U0001F3FF\U0001F44D\U0001F3FB talla \U0001F926\U0001F3FD\u200D\u2642\uFE0F"),
    QString::fromUcs4(
        U"Sorteo 1\uFE0F\u20E32\uFE0F\u20E33\uFE0F\u20E34\uFE0F\u20E35\uFE0F\u20E3 \U0001F1E8\U0001F1F7\U0001F1F2\U0001F1FD"),
    "\u7eff\u8336\u4e0e\u4e4c\u9f99\u8336\u793c\u76d2",
};

// Every line is measured as it is drawn, fits its room unless it is a single character, and no line ends inside a
// character that a reader sees: a letter keeps its accent, an emoji its skin tone, a keycap its key.
TEST(Typesetting, ATextIsMeasuredAndBrokenByTheCharactersAReaderSees) {
    Typesetter typesetter;
    for (const Type& type : {Type{9}, Type{7.5F, true}}) {
        for (const QString& name : names) {
            const QString composed = name.normalized(QString::NormalizationForm_C);
            EXPECT_NEAR(typesetter.width(name, type), drawnWidth(composed, type), near(composed, type))
                << name.toStdString();
            for (double room = 4; room < 120; room *= 1.25) {
                const QStringList lines = typesetter.wrapped(name, type, room);
                SCOPED_TRACE(name.toStdString() + " in " + std::to_string(room) + ": " + lines.join('|').toStdString());
                QString read;
                for (qsizetype index = 0; index < lines.size(); ++index) {
                    const QString& line = lines[index];
                    read += line;
                    EXPECT_NEAR(typesetter.width(line, type), drawnWidth(line, type), near(line, type));
                    if (charactersIn(line) > 1) {
                        EXPECT_LE(drawnWidth(line, type), room + near(line, type));
                    }
                    if (index > 0) {
                        EXPECT_EQ(charactersIn(lines[index - 1] + line),
                                  charactersIn(lines[index - 1]) + charactersIn(line));
                    }
                }
                EXPECT_EQ(read.remove(' '), QString(composed).remove(' '));
            }
        }
    }
}

} // namespace
} // namespace nivar
