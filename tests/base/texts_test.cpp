/*
 * Checks the text and date helpers: Spanish dates, typed dates, the time zone setting, code
 * comparison and folding, refusals, escaping and the blanking of control characters. Most tests
 * set a table of inputs against the expected results. The time zone test changes the environment
 * of the whole process, so it puts back what it found before it ends. The code tests hold folding,
 * same() and isOneOf() to one idea of equality, in which letter case and a code's trailing blanks
 * don't count.
 */
#include "base/dates.h"
#include "base/refusal.h"
#include "base/texts.h"
#include "base/value.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <tuple>
#include <vector>

namespace nivar {
namespace {

TEST(Dates, AreWrittenInSpanish) {
    const QDate day(2001, 12, 28);
    EXPECT_EQ(convertir_fecha(day), "Viernes 28 Diciembre del 2001");
    // Two days after Friday the 28th is Sunday the 30th.
    EXPECT_EQ(diasemana(day.addDays(2)), "DOMINGO");
    EXPECT_EQ(fun_mesgener(13), "Mes no definido");
    // On the twelve-hour clock the hour after midnight is written as 12 AM, so 00:05:09 doesn't
    // become 00:05:09 AM; noon is 12 PM.
    EXPECT_EQ(dateTimeText({day, QTime(0, 5, 9)}), "28/12/2001 12:05:09 AM");
    EXPECT_EQ(timeText(QTime(12, 0)), "12:00:00 PM");
    EXPECT_EQ(getdias("mensual"), 30);
    EXPECT_FALSE(getdias("X"));
}

TEST(Dates, AreReadAsPeopleTypeThem) {
    // Day comes before month, separators may be left out, and a two-digit year such as 26 is read
    // as 2026.
    for (const char* text : {"08/01/2026", "8-1-26", "08012026", "080126"})
        EXPECT_EQ(parseDate(text), QDate(2026, 1, 8)) << text;
    // An impossible day, a three-digit year and plain words give an invalid date instead of a
    // nearby one.
    for (const char* text : {"", "30/02/2026", "1/1/202", "ayer"})
        EXPECT_FALSE(parseDate(text).isValid()) << text;
}

TEST(Dates, TheMachinesZoneIsReadOnceAndGivesTheSameLocalTimes) {
    const QByteArray before = qgetenv("TZ");
    // An unset variable and an empty one both read as empty text, so whether it was set is kept
    // apart to restore the right state.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto localTimes = [] {
        std::vector<qint64> seconds;
        // Winter and summer days are both taken, so a zone with daylight saving would show a wrong
        // offset on one of them.
        for (const QDate day : {QDate(2026, 1, 15), QDate(2026, 7, 15), QDate(2026, 12, 30)})
            seconds.push_back(QDateTime(day, QTime(12, 30)).toSecsSinceEpoch());
        return seconds;
    };
    qunsetenv("TZ");
    // The C library keeps the zone it has read, so a change to TZ needs tzset() before local times
    // follow it.
    tzset();
    const std::vector<qint64> machines = localTimes();
    readTimeZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
    EXPECT_EQ(localTimes(), machines);

    // A zone that the environment names stays.
    qputenv("TZ", "<-05>5");
    readTimeZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), "<-05>5");
    EXPECT_EQ(QDateTime(QDate(2026, 7, 15), QTime(12, 30)).offsetFromUtc(), -5 * 3600);

    if (hadZone)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(Texts, LoseOnlyLeadingZeros) {
    EXPECT_EQ(QuitaCero("000120"), "120");
    // Zeros are dropped only up to the first other character: the one inside 0A01 goes because it
    // leads, while a blank in front shields nothing but itself being removed.
    EXPECT_EQ(QuitaCero("0A01"), "A01");
    EXPECT_EQ(QuitaCero(" 01"), "01");
    EXPECT_EQ(QuitaCero("000"), "");
}

// A folded code keys the maps of codes that the database takes as equal: as Qt would upper-case it, trailing blanks
// gone, in ASCII and beyond.
TEST(Texts, FoldAsTheDatabaseComparesCodes) {
    for (const QString code : {"0001", "abc  ", "AbC-d_9 ", "", "   ", " a", "ñandú", "Código 1  ", "zZ~{"}) {
        EXPECT_EQ(foldedCode(code), rightTrimmed(code).toUpper()) << code.toStdString();
        EXPECT_TRUE(same(foldedCode(code), code)) << code.toStdString();
    }
    // Upper-casing can lengthen a text: ß becomes SS, so the folded code can't be assumed to have
    // as many characters as its source.
    EXPECT_EQ(foldedCode("straße "), "STRASSE");
}

TEST(Texts, CodesOfAMapOrderByLengthThenUnits) {
    const CodeOrder before;
    // Length decides first, so 9 precedes 10 and 0001 follows ñ1. Codes of one length go by their
    // character units, which puts ñ1 after A1. The pairs below check both directions, and no code
    // precedes itself.
    const std::vector<QString> ordered{"", "9", "10", "A1", "ñ1", "0001", "0002", "ABCD"};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        EXPECT_FALSE(before(ordered[i], ordered[i])) << ordered[i].toStdString();
        for (std::size_t j = i + 1; j < ordered.size(); ++j) {
            EXPECT_TRUE(before(ordered[i], ordered[j])) << ordered[i].toStdString() << " " << ordered[j].toStdString();
            EXPECT_FALSE(before(ordered[j], ordered[i])) << ordered[j].toStdString() << " " << ordered[i].toStdString();
        }
    }
}

// Codes compare as the database compares them, against a literal as against a text: case and trailing blanks aside.
TEST(Texts, CompareAsCodesWithLiteralsAsWithTexts) {
    const struct {
        const char* code;
        const char* other;
        bool same;
    } cases[] = {{"DB", "DB", true},    {"db  ", "DB", true}, {"DB", "db ", true}, {" DB", "DB", false},
                 {"D", "DB", false},    {"", "", true},       {"  ", "", true},    {"ñ", "Ñ", true},
                 {"año", "ano", false}, {"L", "F", false}};
    for (const auto& one : cases) {
        const QString code = QString::fromUtf8(one.code);
        EXPECT_EQ(same(code, one.other), one.same) << one.code << " / " << one.other;
        EXPECT_EQ(same(code, QString::fromUtf8(one.other)), one.same) << one.code << " / " << one.other;
        // The list of texts and the list of literals must give one answer for the same codes,
        // whichever overload is chosen.
        EXPECT_EQ(isOneOf(code, QStringList{"X", QString::fromUtf8(one.other)}), isOneOf(code, {"X", one.other}))
            << one.code << " / " << one.other;
    }
    // The code loses its trailing blanks; the codes it is looked for among are taken as they are written.
    EXPECT_TRUE(isOneOf("l  ", {"F", "L"}));
    EXPECT_TRUE(isOneOf(QString::fromUtf8("ñ"), {"N", "Ñ"}));
    EXPECT_FALSE(isOneOf("L", {"F", "L "}));
    EXPECT_FALSE(isOneOf("C", {"P", "CC"}));
    // Empty braces carry no element type, so it is spelled out to pick the overload for literals.
    EXPECT_FALSE(isOneOf("F", std::initializer_list<const char*>{}));
}

// A refusal's message is made only when it refuses.
TEST(Texts, OfARefusalAreMadeOnlyWhenItRefuses) {
    // Counts how often the message is built: zero after the check that passes, one after the check
    // that refuses.
    int made = 0;
    const auto message = [&] {
        ++made;
        return stop("No hay existencias del producto " + QString("007") + ".");
    };
    EXPECT_NO_THROW(refuseIf(false, message));
    EXPECT_EQ(made, 0);
    try {
        refuseIf(true, message, "ccantidad");
        // Without this line the test would pass silently if refuseIf() returned instead of
        // throwing.
        ADD_FAILURE() << "Nothing was refused";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.message.text, "No hay existencias del producto 007.");
        EXPECT_EQ(refusal.message.icon, Icon::Stop);
        EXPECT_EQ(refusal.field, "ccantidad");
    }
    EXPECT_EQ(made, 1);
}

// A literal's letters are read as UTF-8 wherever it goes.
TEST(Texts, OfLiteralsAreReadAsUtf8) {
    EXPECT_EQ(NamedValue("cstatdocum", "N").name, "cstatdocum");
    EXPECT_EQ(Value("N").text(), "N");
    EXPECT_EQ(stop("No hay caja.").text, "No hay caja.");
    EXPECT_EQ(stop("No hay caja.").icon, Icon::Stop);
    EXPECT_EQ(Message("Atención").text, QString::fromUtf8("Atención"));
    const Message titled("Atención", Icon::Question, "Confirmar");
    EXPECT_EQ(titled.text, QString::fromUtf8("Atención"));
    EXPECT_EQ(titled.icon, Icon::Question);
    EXPECT_EQ(titled.title, "Confirmar");
    EXPECT_EQ(Message("No hay caja.", Icon::Stop).title, "Mensaje del sistema");
}

TEST(Texts, SurviveEscapingAndSubstitution) {
    // A carriage return with its line feed becomes the single mark {@@}, the double quote {+@} and
    // the single quote {-@}. The line feed standing alone at the end is left as it is.
    EXPECT_EQ(getstring("a\r\n\"b'\n"), "a{@@}{+@}b{-@}\n");
    EXPECT_EQ(setstring(getstring("a\r\n\"b'")), "a\r\n\"b'");
    const QString all = "ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyz0123456789 .,-_/@#*";
    EXPECT_NE(encripta(all, 0), all);
    // Mode 1 undoes mode 0 for the characters in the list. The ¿ is not among them and is lost on
    // the way, so the result equals the text without it.
    EXPECT_EQ(encripta(encripta(all + "¿", 0), 1), all);
}

// Controls, separators and noncharacters are blanked one for one, a character outside the basic plane whole; what
// prints, format characters and a pair's halves among them, stays.
TEST(Texts, BlankControlsSeparatorsAndNoncharacters) {
    // Each case holds the text, the blank and the expected result. In the case with U+1FFFE and
    // U+10FFFF, two characters of two units each give two blanks, not four, and the emoji after
    // them stays.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"Ana\tRuiz\r\n", "-", "Ana-Ruiz--"},
        {QString("a") + QChar(0x7f) + QChar(0x80) + QChar(0x85) + QChar(0x9f) + QChar(0xa0) + "b", "-",
         QString("a----") + QChar(0xa0) + "b"},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + QChar(0x200e), "-", QString("a-b-") + QChar(0x200e)},
        {QString("a") + QChar(0xfdd0) + QChar(0xfdef) + QChar(0xfdf0) + QChar(0xfffe) + QChar(0xffff), " ",
         QString("a  ") + QChar(0xfdf0) + "  "},
        {QString("x") + QString::fromUcs4(U"\U0001FFFE\U0010FFFF\U0001F600") + "y", " ",
         QString("x  ") + QString::fromUcs4(U"\U0001F600") + "y"},
        {"ñandú €", "-", "ñandú €"},
    };
    for (const auto& [text, blank, blanked] : cases)
        EXPECT_EQ(withControlsBlanked(text, blank.front()), blanked) << text.toStdString();
    // The last argument lists the controls to keep: tab and line feed stay, and the carriage
    // return alone is blanked.
    EXPECT_EQ(withControlsBlanked("a\tb\nc\rd", u' ', u"\t\n"), "a\tb\nc d");
    EXPECT_FALSE(isControlOrSeparator(U'\U0001F600'));
    EXPECT_TRUE(isControlOrSeparator(U'\U000EFFFF'));
}

} // namespace
} // namespace nivar
