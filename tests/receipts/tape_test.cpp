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

} // namespace
} // namespace nivar::receipt
