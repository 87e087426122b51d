/*
 * Pins the grammar of printer commands: CHR() codes and quoted texts joined by plus signs become
 * bytes in order, and anything else throws a Refusal.
 */
#include "base/refusal.h"
#include "output/printer_command.h"

#include <gtest/gtest.h>

namespace nivar {
namespace {

TEST(PrinterCommand, TermsBecomeTheirBytesInOrder) {
    EXPECT_EQ(printerCommand("CHR(27)+\"p\" + chr( 0 )+CHR(255)").toHex(), "1b7000ff");
    // A plus inside quotes is text, and either quote may hold the other.
    EXPECT_EQ(printerCommand("'a+\"ñ'+\"\""), "a+\"\xf1");
    EXPECT_EQ(printerCommand("  "), "");
}

TEST(PrinterCommand, AnythingElseIsRefused) {
    for (const char* command : {"CHR(256)", "CHR(-1)", "CHR(27)+", "+CHR(27)", "CHR(27) CHR(105)", "\"abierto", "27",
                                "CHR(27)+RUN('x')", "'a' 'b'"})
        EXPECT_THROW(printerCommand(command), Refusal) << command;
}

} // namespace
} // namespace nivar
