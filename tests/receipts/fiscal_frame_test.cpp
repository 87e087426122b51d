/*
 * Tests the frame functions on their own, with small in-memory tables and a Tape and without a
 * database or session. frameOf picks a routine's row by name, and that row tells frameTrailer how
 * to end the paper and frameIdentity whether to keep the sign.
 */
#include "receipts/frames/fiscal_frame.h"

#include <gtest/gtest.h>

namespace nivar::receipt {
namespace {

TEST(FiscalFrame, EachTrailerEndsThePaperAsItsRowSays) {
    const Table cash({"ccodformpa"}, {{"01"}});
    // One 99 among the payments is enough to make the sale a credit one for trailer C.
    const Table credit({"ccodformpa"}, {{"01"}, {"99"}});
    const RegisterCommands commands{.drawer = "DRW", .cut = "CUT"};
    const QByteArray sevenBlanks = QByteArray("\r\n ").repeated(7);
    // The literals that send ESC C are split because in one piece the C would be read as a further
    // hex digit of \x1b.
    const struct {
        const char* routine;
        bool cuts;
        bool cutCommand;
        const Table& payments;
        QByteArray bytes;
    } cases[] = {
        // Trailer A sends neither of the register's commands: a bare ESC "C".
        {"Tavorin2", true, true, cash,
         "\r\n\x1b"
         "C"},
        {"PIRVON2", true, false, cash,
         "\r\n\x1b"
         "C"},
        {"Tavorin2", false, true, cash, "\r\n\x12\r\n\x0c"},
        // Trailer B: DC2 before the built-in cut.
        {"Tavorin3", true, true, cash, "\r\nCUT"},
        {"PIRVON", true, false, cash, "\r\n\x12\r\n\x1bi\r\n\x0c"},
        {"Tavorin3", false, false, cash, "\r\n \r\n\x12\r\n\x0c"},
        // Trailer C: the drawer and two empty lines unless the sale is on credit.
        {"FACTUSEFRIM", true, false, cash, sevenBlanks + "\r\n\x1bi\r\n\x0c\r\nDRW\r\n\r\n"},
        {"COMPROFACAPATAVORIN", true, true, credit, "\r\n \r\n \r\nCUT"},
        {"COMPROYUB2", false, false, cash, "\r\n \r\n \r\n \r\n\x0c\r\nDRW\r\n\r\n"},
    };
    for (const auto& end : cases) {
        Tape tape;
        // Without cutCommand the register has a drawer command and an empty cut, and trailers B
        // and C then fall back on the built-in ESC i.
        frameTrailer(tape, frameOf(end.routine), end.cuts,
                     end.cutCommand ? commands : RegisterCommands{.drawer = "DRW"}, end.payments);
        EXPECT_EQ(tape.bytes(), end.bytes) << end.routine << end.cuts << end.cutCommand;
    }
}

TEST(FiscalFrame, TheLayawayReceiptsTakeTheIdentityWithoutItsSign) {
    EXPECT_EQ(frameIdentity(frameOf("PIRVON"), -77), 77);
    EXPECT_EQ(frameIdentity(frameOf("FACTUSEFRIM"), -77), -77);
    EXPECT_THROW((void)frameOf("NOEXISTE"), std::logic_error);
}

} // namespace
} // namespace nivar::receipt
