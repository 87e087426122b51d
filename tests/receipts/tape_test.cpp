#include "receipts/blocks.h"
#include "receipts/frames/standard_layout.h"

#include <gtest/gtest.h>

namespace nivar::receipt {
namespace {

TEST(Tape, NoTextCarriesACommandAndACommandGoesInWhole) {
    // A drawer pulse, a tab, line breaks, a form feed and an upper control character, as a name might hold them.
    const QString stored = QString(QChar(27)) + "p" + QChar(0) + "\t\r\n\x0c" + QChar(0x9b);
    Tape tape;
    tape.line("Ana" + stored + "ñ");
    tape.commandLine(condensed, "B" + stored);
    tape.text(stored);
    tape.command(defaultDrawerPulse());
    EXPECT_EQ(tape.bytes(), QByteArray("\r\nAna p      \xf1"
                                       "\r\n\x0f"
                                       "B p      "
                                       " p      ") +
                                defaultDrawerPulse());
}

TEST(Tape, EveryLineCountsItselfUnlessTheReceiptSaysOtherwise) {
    Tape tape = Tape::countingFrom(10);
    tape.line("a");
    tape.commandLine(condensed, "b");
    tape.blankLines(2);
    tape.emptyLines(3);
    tape.text("no line");
    tape.command(formFeed);
    EXPECT_EQ(tape.lines(), 7);
    EXPECT_EQ(tape.counted(), 17);
    {
        const Tape::Uncounted heading(tape);
        tape.line("not counted");
        // A fixed block counts its number inside lines that add nothing.
        const Tape::CountedAs block(tape, 4);
        tape.emptyLines(6);
        // A block inside a fixed block is covered by the outer number.
        const Tape::CountedAs inner(tape, 2);
        tape.line("inner");
    }
    EXPECT_EQ(tape.lines(), 15);
    EXPECT_EQ(tape.counted(), 21);
    tape.line("counted again");
    EXPECT_EQ(tape.counted(), 22);
}

TEST(Tape, ThePaperEndCountsAsItsNumberAndTheDrawerOnlyAsTheBuiltInPulse) {
    for (const bool cuts : {true, false}) {
        Tape tape;
        paperEnd(tape, cuts, {}, {.counts = 7});
        EXPECT_EQ(tape.counted(), 7) << cuts;
        EXPECT_EQ(tape.lines(), cuts ? 13 : 6) << cuts;
    }
    Tape tape;
    drawerBlock(tape, {}, Drawer::RegisterOrBuiltIn);
    EXPECT_EQ(tape.counted(), 0);
    drawerBlock(tape, {}, Drawer::BuiltIn);
    EXPECT_EQ(tape.counted(), 1);
    EXPECT_EQ(tape.lines(), 6);
}

TEST(Tape, ANarrowQuantityGivesUpDecimalsBeforeDigits) {
    Table lines({"cdescprodu", "ncantidad", "npreciouni", "npreciotot", "nmtoimpues"});
    for (const char* quantity : {"2.5", "12.25", "1234.5", "123456"})
        lines.append(Row{{"cdescprodu", "Tornillo"},
                         {"ncantidad", Decimal::parse(QString(quantity)).value()},
                         {"npreciouni", 2_d},
                         {"npreciotot", 226_d},
                         {"nmtoimpues", 26_d}});
    Tape tape;
    const ItemTotals totals = itemLines(tape, lines,
                                        {.columns = {{ItemSource::Quantity, 5},
                                                     {ItemSource::Blank},
                                                     {ItemSource::UnitTimesQuantity, 9, Align::Right, "99,999.99"},
                                                     {ItemSource::TaxMark},
                                                     {ItemSource::Description, 8, Align::Left}}});
    // Four decimals where they fit, fewer where not, and the whole number standing whole where even that does not.
    EXPECT_EQ(tape.bytes(), QByteArray("\r\n2.500      5.00 Tornillo"
                                       "\r\n12.25     24.50 Tornillo"
                                       "\r\n 1235  2,469.00 Tornillo"
                                       "\r\n123456 ********* Tornillo"));
    EXPECT_EQ(totals.quantity, Decimal::parse(QString("124705.25")).value());
}

TEST(Tape, ThePaperEndCanTearCutWithFixedBytesOrEndWithoutACutter) {
    Tape tape;
    paperEnd(tape, true, "CUT", {.beforeCommand = 3, .after = 0, .tearLine = true});
    EXPECT_EQ(tape.bytes(), QByteArray("\r\n \r\n \r\n \r\n") + QByteArray(40, char(183)) + "\r\nCUT");
    Tape fixed;
    paperEnd(fixed, true, {}, {.beforeBuiltInCut = 1, .after = 0, .builtInCut = "9DH"});
    paperEnd(fixed, false, {}, {.after = 1, .uncutEnding = "',0"});
    EXPECT_EQ(fixed.bytes(), QByteArray("\r\n \r\n9DH\r\n\x0c\r\n \r\n \r\n',0\r\n\x0c\r\n "));
    EXPECT_EQ(fixed.counted(), 14);
    Tape drawer;
    drawerBlock(drawer, {}, Drawer::RegisterOnly, 0);
    EXPECT_EQ(drawer.bytes(), QByteArray("\r\n"));
}

TEST(Tape, PaymentsCanBeSummedOnOneLineWithTheirChangeAndNoEntry) {
    SavedInvoice invoice{
        .header = Row{{"cnumasient", "77"}, {"nmontoneto", 900_d}},
        .lines = Table(),
        .payments = Table({"ccodformpa", "cdetacorto", "nmontoreci", "nmontoapli", "ncuotapres"},
                          {{"01", "Efectivo", 1000_d, 900_d, Value()}, {"03", "Tarjeta", 500_d, 500_d, Value()}})};
    Tape tape;
    paymentAndChange(
        tape, invoice,
        {.summedLabel = "          Pago           ", .entryLine = false, .changeLabel = "          Vuelto         "});
    EXPECT_EQ(tape.bytes(), QByteArray("\r\n          Pago                  1,500.00"
                                       "\r\n          Vuelto                  100.00"));
    EXPECT_EQ(tape.counted(), 1);
}

TEST(Tape, APageTextIsCutAndPaddedByCharacters) {
    const QString grin = QString::fromUcs4(U"\U0001F600");
    const QString thumb = QString::fromUcs4(U"\U0001F44D\U0001F3FD");
    const struct {
        QString text;
        int width;
        QString padded;
    } cases[] = {
        {"Efectivo", 5, "Efect"},
        {"Tarjeta", 10, "Tarjeta   "},
        // A character outside the basic plane is two units of the text, and one character of the page.
        {"Pago" + grin, 5, "Pago" + grin},
        {"Pag" + grin + "o", 4, "Pag" + grin},
        {"Pago" + grin + "s", 4, "Pago"},
        {grin + grin, 3, grin + grin + " "},
        {"Ñandú", 6, "Ñandú "},
        {"", 2, "  "},
        // An accent typed apart joins its letter, and a letter with an accent that composes into none is still one
        // character, as is an emoji with its modifier: none is parted from what the reader sees as one.
        {"Ña\u0301", 3, "Ñá "},
        {"q\u0301x", 1, "q\u0301"},
        {"q\u0301", 2, "q\u0301 "},
        {thumb + "ok", 2, thumb + "o"},
        {thumb, 2, thumb + " "},
    };
    for (const auto& [text, width, padded] : cases)
        EXPECT_EQ(pagePadded(text, width), padded) << text.toStdString() << " in " << width;
}

TEST(Tape, APageTextWhoseAccentsAreTypedApartIsCutAsTheSameTextComposed) {
    const QString composed = "ARROZ " + QString(10, u'é') + " GRANO LARGO EXTRA";
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    ASSERT_EQ(decomposed.size(), composed.size() + 10);
    EXPECT_EQ(pageLeft(decomposed, 25), composed.left(25));
    EXPECT_EQ(pagePadded(decomposed, 40), composed + QString(40 - composed.size(), u' '));
}

} // namespace
} // namespace nivar::receipt
