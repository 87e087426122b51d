#include "receipts/blocks.h"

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

} // namespace
} // namespace nivar::receipt
