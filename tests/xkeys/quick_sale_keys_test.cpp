#include "xkeys/real_program.h"

#include <thread>

namespace nivar::xkeys {
namespace {

/// The quick sale of the Caja principal, whose drawer holds enough cash for the change of any sale.
class QuickSaleKeys : public RealProgramTest {
protected:
    void SetUp() override {
        db.run("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic, dfechainic) "
               "values ('0001', '001', 1000000000, 1000000000, localtimestamp)");
        program.openQuickSale();
    }

    /// An item as a cashier types it: its quantity, Tab, the scan and the four Enters that keep it, 8 ms a key.
    void item(const QString& quantity, const QString& code) {
        display.keys(quantity + " Tab " + code + " Enter Enter Enter Enter", 8ms);
    }

    /// Answers the box that still stands, once read, and saves the sale.
    void answerAndSave() {
        program.settle();
        const QString front = display.active().title;
        if (!front.isEmpty() && front != quickSaleTitle) {
            std::this_thread::sleep_for(1s);
            display.key("Return");
            display.awaitActive(quickSaleTitle);
            program.settle();
        }
        EXPECT_TRUE(saveQuickSale("999999999"));
    }
};

TEST_F(QuickSaleKeys, TheItemsTypedBehindAnUnknownCodeGoOnTheSaleEachWithItsOwnQuantity) {
    item("1", "7441000009999");
    std::this_thread::sleep_for(200ms);
    item("1", "7441000000005");
    std::this_thread::sleep_for(200ms);
    item("2", "7441000000006");
    answerAndSave();
    EXPECT_THAT(savedLines(), ElementsAre("7441000000005 x 1", "7441000000006 x 2"));
}

TEST_F(QuickSaleKeys, TheItemsTypedOnceTheRefusalOfAnUnknownCodeIsReadGoOnTheSaleEachWithItsOwnQuantity) {
    item("1", "7441000009999");
    readBox(refusalTitle);
    item("1", "7441000000005");
    std::this_thread::sleep_for(200ms);
    item("2", "7441000000006");
    answerAndSave();
    EXPECT_THAT(savedLines(), ElementsAre("7441000000005 x 1", "7441000000006 x 2"));
}

TEST_F(QuickSaleKeys, ItemsTypedWithoutAQuantityBehindAnUnknownCodeGoOnTheSaleOnceEach) {
    item("1", "7441000009999");
    std::this_thread::sleep_for(200ms);
    display.keys("Tab 7441000000005 Enter Enter Enter Enter", 8ms);
    std::this_thread::sleep_for(200ms);
    display.keys("Tab 7441000000006 Enter Enter Enter Enter", 8ms);
    answerAndSave();
    EXPECT_THAT(savedLines(), ElementsAre("7441000000005 x 1", "7441000000006 x 1"));
}

TEST_F(QuickSaleKeys, ADigitTypedByMistakeOnTheRefusalOfAnUnknownCodeThenEnterAddsNothing) {
    item("1", "7441000000006");
    program.settle();
    item("1", "7441000009999");
    readBox(refusalTitle);
    display.key("3");
    std::this_thread::sleep_for(1s);
    display.key("Return");
    display.awaitActive(quickSaleTitle);
    answerAndSave();
    EXPECT_THAT(savedLines(), ElementsAre("7441000000006 x 1"));
}

TEST_F(QuickSaleKeys, TheItemTypedBehindAQuantityRefusedForStockGoesOnTheSaleWithItsOwnQuantity) {
    item("500", "7441000000005");
    std::this_thread::sleep_for(200ms);
    item("1", "7441000000006");
    answerAndSave();
    EXPECT_THAT(savedLines(), ElementsAre("7441000000006 x 1"));
}

TEST_F(QuickSaleKeys, ANumberThatTheDiscountsMaskCannotHoldIsRefusedAndNeverCutToIt) {
    item("1", "7441000000006");
    program.settle();
    // From the product, Tab goes to "% Descuento" (99.99): 13 digits there, and the Enters that keep the item.
    display.keys("1 Tab 7441000000005 Tab 7441000000099 Enter Enter Enter", 8ms);
    // The field refuses what it cannot hold, as it was typed, and the Enters behind the refusal keep nothing.
    EXPECT_TRUE(readBox(refusalTitle).id);
    display.key("Return");
    display.awaitActive(quickSaleTitle);
    program.settle();
    EXPECT_THAT(savedLines(), IsEmpty());
    // The cashier mends the discount, still selected in its field, and keeps the item.
    display.keys("0 Enter Enter Enter", 8ms);
    answerAndSave();
    EXPECT_THAT(savedLines(), ElementsAre("7441000000006 x 1", "7441000000005 x 1"));
}

} // namespace
} // namespace nivar::xkeys
