/*
 * Checks that layout names are trimmed and compared case-sensitively without their extension, and
 * that REMOTE3 counts as a receipt while REMOTE17 does not.
 */
#include "printing/print_format.h"
#include "support/scenario.h"

namespace nivar {
namespace {

TEST(LayoutNames, AreComparedWithoutTheirExtension) {
    EXPECT_EQ(layoutBase(" FAREFACTUR.FRX "), "FAREFACTUR");
    EXPECT_TRUE(sameLayout("REMOTE2.FRX", "REMOTE2"));
    EXPECT_FALSE(sameLayout("farefactur.frx", "FAREFACTUR.FRX"));
    EXPECT_TRUE(isReceiptLayout("REMOTE3.frx"));
    EXPECT_FALSE(isReceiptLayout("REMOTE17.FRX"));
}

} // namespace
} // namespace nivar
