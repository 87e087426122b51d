#include "xkeys/real_program.h"

#include <thread>

namespace nivar::xkeys {
namespace {

/// The register at installation 0033, whose cashiers type a line's quantity in the grid, with stock enough for any
/// quantity of the rice, so that only the cell's picture stands in a scan's way.
class GridKeysAt0033 : public RealProgramTest {
protected:
    GridKeysAt0033() : RealProgramTest("0033") {
        db.run("update facajas set chabitgrid = 'S'");
        db.run("update inexistenc set nexistenci = 999999999 where cnumproduc = '007441000000001'");
    }
};

// A scan typed into the quantity cell was cut to the cell's picture, and the sale was saved with 74,410,000 of the
// rice, silently. It is refused with the field's message, the line keeps its quantity, and the quantity mended is
// the one saved.
TEST_F(GridKeysAt0033, AScanTypedIntoTheQuantityCellIsRefusedAndNothingCutIsSaved) {
    startSale();
    scan("7441000000001");
    // Past the line's two buttons to the grid, whose cursor stands on the line's quantity.
    display.keys("Tab Tab Tab", 200ms);
    program.settle();
    scan("7441000000003");
    EXPECT_TRUE(readBox(refusalTitle).id) << "the scan in the quantity cell was taken without a word";
    display.key("Return");
    display.awaitActive(registerTitle);
    program.settle();
    EXPECT_EQ(display.countTitled(refusalTitle), 0) << "the refusal came a second time";
    display.keys("2 Enter", 200ms);
    program.settle();
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 2"));
}

// "1,5" typed into the quantity cell showed as typed, nothing was said, and F9 F9 F5 saved the line with 1.0000 of
// the rice. It is refused aloud, by Enter and by F9 alike, nothing is saved while it stands, and the quantity mended
// is the one saved.
TEST_F(GridKeysAt0033, AQuantityThatTheCellCannotReadIsRefusedAloudAndNothingIsSaved) {
    startSale();
    scan("7441000000001");
    display.keys("Tab Tab Tab", 200ms);
    program.settle();
    display.keys("1,5 Return", 100ms);
    EXPECT_TRUE(answerBox(refusalTitle, registerTitle)) << "'1,5' was kept without a word";
    display.keys("F9 F9 F5", 300ms);
    const QStringList answered = answerWhatStands({registerTitle});
    EXPECT_THAT(answered, testing::Not(IsEmpty())) << "F9 went past '1,5' without a word";
    EXPECT_THAT(answered, testing::Each(refusalTitle));
    EXPECT_EQ(invoicesSaved(), 0) << "the sale was saved with the quantity that '1,5' left";
    display.keys("2 Return", 200ms);
    program.settle();
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 2"));
}

} // namespace
} // namespace nivar::xkeys
