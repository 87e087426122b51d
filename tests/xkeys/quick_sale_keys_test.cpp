#include "xkeys/real_program.h"

#include "forms/type_ahead.h"

#include <algorithm>
#include <functional>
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
    /// Answers the widest gap that the server stamped within one of its scans.
    milliseconds item(const QString& quantity, const QString& code) {
        return display.scansStamped(quantity + " Tab " + code + " Enter Enter Enter Enter", 8ms);
    }

    /// Answers each box in front, once read, while one still stands (`RealProgramTest::answerWhatStands`).
    int answerWhatStands() { return int(RealProgramTest::answerWhatStands({quickSaleTitle}).size()); }

    std::pair<milliseconds, milliseconds> cashThenTheNextItem(milliseconds after);
    /// The sale of 005 paid in cash, F8, its amount and Enter, and a second for its print to stand and be read.
    void cashThenASecond() {
        item("1", "7441000000005");
        program.settle();
        display.key("F8");
        EXPECT_TRUE(display.awaitActive(cashReceiptTitle).id);
        program.settle();
        display.keys("999999999 Enter", 8ms);
        std::this_thread::sleep_for(1s);
    }
    /// The gaps that the server stamped between the keys of the cash received and the next item, for a failure's story.
    std::string stamped_;
    void expectTheNextItemOnTheNextSale(milliseconds withinTheScan);

    /// Answers the box that still stands, once read, and saves the sale: one box at most, that of the refusal that the
    /// keys typed meant to raise.
    void answerAndSave() {
        if (IsSkipped())
            return;
        EXPECT_LE(answerWhatStands(), 1) << "a part of what was typed raised a box of its own";
        EXPECT_TRUE(saveQuickSale("999999999"));
    }

    /// An item typed on a box: the line that it leaves whole, the widest gap that the server stamped between its
    /// keys, and whether the box had been read before it.
    struct Typed {
        QString line;
        milliseconds gap;
        bool onceRead = false;
    };

    /// Types the items on the box that the first raises, as `type` does, and answers them; on a sale begun anew, the
    /// window closed with its lines and opened again, where the server stamped one of them apart.
    std::vector<Typed> typedOnTheBox(const std::function<std::vector<Typed>()>& type) {
        std::vector<Typed> typed;
        typedAsOneTyping(
            [&] {
                typed = type();
                milliseconds widest{0};
                for (const Typed& each : typed)
                    widest = std::max(widest, each.gap);
                return widest;
            },
            [&] { beginAnew(); });
        return typed;
    }

    /// The window closed with its lines, the boxes that stand answered first, and opened again.
    void beginAnew() {
        answerWhatStands();
        display.key("Escape");
        display.awaitGone(quickSaleTitle);
        program.openQuickSale();
    }

    /// Two items without a quantity typed behind an unknown code, 200 ms apart, a key within the second's code
    /// stamped that much later still.
    std::vector<Typed> twoItemsWithoutAQuantity(milliseconds secondLate) {
        item("1", "7441000009999");
        std::this_thread::sleep_for(200ms);
        const milliseconds first = display.scansStamped("Tab 7441000000005 Enter Enter Enter Enter", 8ms);
        std::this_thread::sleep_for(200ms);
        std::vector<Stroke> second = XDisplay::spaced("Tab 7441000000006 Enter Enter Enter Enter", 8ms);
        second[7].before += secondLate;
        return {{"7441000000005 x 1", first}, {"7441000000006 x 1", display.scansStamped(second)}};
    }

    /// The sale saved holds each item typed on the box by how the server stamped its keys (`stampedAs`): whole within
    /// a burst; split, nothing of it where the box had been read, and whole or nothing where it was typed less than
    /// half a second after the box showed, which the test cannot place on the server's clock: the program takes it as
    /// typed before the box could be read, or once it could. Never a part of one.
    void expectSaved(const std::vector<Typed>& items) {
        if (IsSkipped())
            return;
        const QStringList saved = savedLines();
        qsizetype next = 0;
        bool holds = true;
        QStringList typed;
        for (const Typed& each : items) {
            typed += QString("%1 (%2%3)")
                         .arg(each.line, QString::fromStdString(told(each.gap)), each.onceRead ? ", once read" : "");
            const bool whole = stampedAs(each.gap) == Stamped::InABurst;
            if (next < saved.size() && saved[next] == each.line && (whole || !each.onceRead))
                ++next;
            else if (whole)
                holds = false;
        }
        EXPECT_TRUE(holds && next == saved.size())
            << "saved: " << saved.join(", ").toStdString() << "; typed: " << typed.join(", ").toStdString();
    }
};

TEST_F(QuickSaleKeys, TheItemsTypedBehindAnUnknownCodeGoOnTheSaleEachWithItsOwnQuantity) {
    const std::vector<Typed> typed = typedOnTheBox([&] {
        item("1", "7441000009999");
        std::this_thread::sleep_for(200ms);
        const milliseconds first = item("1", "7441000000005");
        std::this_thread::sleep_for(200ms);
        return std::vector<Typed>{{"7441000000005 x 1", first}, {"7441000000006 x 2", item("2", "7441000000006")}};
    });
    answerAndSave();
    expectSaved(typed);
}

TEST_F(QuickSaleKeys, TheItemsTypedOnceTheRefusalOfAnUnknownCodeIsReadGoOnTheSaleEachWithItsOwnQuantity) {
    const std::vector<Typed> typed = typedOnTheBox([&] {
        item("1", "7441000009999");
        readBox(refusalTitle);
        const milliseconds first = item("1", "7441000000005");
        std::this_thread::sleep_for(200ms);
        return std::vector<Typed>{{"7441000000005 x 1", first, true},
                                  {"7441000000006 x 2", item("2", "7441000000006"), true}};
    });
    answerAndSave();
    expectSaved(typed);
}

TEST_F(QuickSaleKeys, ItemsTypedWithoutAQuantityBehindAnUnknownCodeGoOnTheSaleOnceEach) {
    const std::vector<Typed> typed = typedOnTheBox([&] { return twoItemsWithoutAQuantity(0ms); });
    answerAndSave();
    expectSaved(typed);
}

// The second of two items without a quantity behind an unknown code had a key stamped 130 ms late: its Tab was taken
// for a late end of the first's scan, and both were lost. The first, stamped within a burst, stays whole whatever
// comes after it; the second goes on whole or not at all.
TEST_F(QuickSaleKeys, AnItemWithoutAQuantityWithAKeyStampedLateLeavesTheItemBeforeItWhole) {
    const std::vector<Typed> typed = typedOnTheBox([&] { return twoItemsWithoutAQuantity(130ms); });
    answerAndSave();
    expectSaved(typed);
}

/// Which of an item's four Enters behind an unknown code the server stamps half a second late.
class AnItemsLateEnter : public QuickSaleKeys, public testing::WithParamInterface<std::size_t> {};

// An item's Enter stamped half a second late behind an unknown code answered the code's refusal, and the next item,
// typed once the refusal could be read, loaded product 002 from its quantity. An Enter that may be one of the item's
// answers no box: the refusal stands until the cashier's Enter, and the next item goes on the sale.
TEST_P(AnItemsLateEnter, AnswersNotTheRefusalOfItsCode) {
    std::vector<Stroke> unknown = XDisplay::spaced("1 Tab 7441000009999 Enter Enter Enter Enter", 8ms);
    const std::size_t late = unknown.size() - 4 + GetParam();
    unknown[late].before += 510ms;
    const std::size_t from = display.keysTyped();
    display.strokes(unknown);
    const milliseconds lateBy = display.gapsSince(from).at(late - 1);
    SCOPED_TRACE("the late Enter stamped " + std::to_string(lateBy.count()) + " ms after the one before");
    if (lateBy >= TypeAhead::itemsEnter)
        GTEST_SKIP() << "the server stamped the Enter later than an item's may come: it answers the refusal";
    program.settle();
    std::this_thread::sleep_for(1s);
    program.settle();
    EXPECT_EQ(display.active().title, refusalTitle) << "the item's late Enter answered the refusal";
    answerWhatStands();
    const milliseconds next = item("2", "7441000000006");
    SCOPED_TRACE("the next item's scan stamped " + told(next));
    answerAndSave();
    EXPECT_THAT(savedLines(), ElementsAre("7441000000006 x 2"));
}

INSTANTIATE_TEST_SUITE_P(XServer, AnItemsLateEnter, testing::Values(std::size_t(1), std::size_t(2), std::size_t(3)));

/// Which Enter of the items typed behind an unknown code the server stamps half a second late: the second, third or
/// fourth of the first item's, or of the second's.
struct ALateEnter {
    bool ofTheSecond;
    std::size_t enter;
};

void PrintTo(const ALateEnter& late, std::ostream* out) {
    *out << "Enter " << late.enter + 1 << " of the " << (late.ofTheSecond ? "second" : "first") << " item late";
}

class AnItemsLateEnterBehindAnUnknownCode : public QuickSaleKeys, public testing::WithParamInterface<ALateEnter> {};

// Two items typed behind an unknown code, 200 ms apart, their scans stamped within a burst and an Enter of one of them
// half a second late, as a stalled server stamped it: the late Enter answered the refusal, and the second item was
// lost, or both. An Enter that may be one of an item's goes with the item.
TEST_P(AnItemsLateEnterBehindAnUnknownCode, LeavesBothItemsWhole) {
    std::size_t lateAt = 0;
    std::vector<milliseconds> gaps;
    const std::vector<Typed> typed = typedOnTheBox([&] {
        item("1", "7441000009999");
        std::vector<Stroke> first = XDisplay::spaced("1 Tab 7441000000005 Enter Enter Enter Enter", 8ms);
        std::vector<Stroke> second = XDisplay::spaced("2 Tab 7441000000006 Enter Enter Enter Enter", 8ms);
        first.front().before = second.front().before = 200ms;
        std::vector<Stroke>& lateOne = GetParam().ofTheSecond ? second : first;
        lateOne[lateOne.size() - 4 + GetParam().enter].before += 500ms;
        const std::size_t from = display.keysTyped();
        const milliseconds withinTheFirst = display.scansStamped(first);
        const milliseconds withinTheSecond = display.scansStamped(second);
        gaps = display.gapsSince(from);
        lateAt = (GetParam().ofTheSecond ? first.size() : 0) + lateOne.size() - 4 + GetParam().enter - 1;
        return std::vector<Typed>{{"7441000000005 x 1", withinTheFirst}, {"7441000000006 x 2", withinTheSecond}};
    });
    if (IsSkipped())
        return;
    SCOPED_TRACE("the items' keys stamped " + told(gaps));
    if (gaps.at(lateAt) >= TypeAhead::itemsEnter)
        GTEST_SKIP() << "the server stamped the Enter later than an item's may come: it answers the refusal";
    answerAndSave();
    expectSaved(typed);
}

INSTANTIATE_TEST_SUITE_P(XServer, AnItemsLateEnterBehindAnUnknownCode,
                         testing::Values(ALateEnter{false, 1}, ALateEnter{false, 3}, ALateEnter{true, 1},
                                         ALateEnter{true, 3}));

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
    const std::vector<Typed> typed = typedOnTheBox([&] {
        item("500", "7441000000005");
        std::this_thread::sleep_for(200ms);
        return std::vector<Typed>{{"7441000000006 x 1", item("1", "7441000000006")}};
    });
    answerAndSave();
    expectSaved(typed);
}

TEST_F(QuickSaleKeys, ANumberThatTheDiscountsMaskCannotHoldIsRefusedAndNeverCutToIt) {
    // From the product, Tab goes to "% Descuento" (99.99): 13 digits there, and the Enters that keep the item. The
    // first Enter leaves the discount, which refuses what it cannot hold, and the two behind it came before the refusal
    // could be read. One that the server stamped so late that it may have answered the refusal, once read, makes
    // another case: the sale is begun anew and typed again.
    const std::vector<Stroke> script = XDisplay::spaced("1 Tab 7441000000005 Tab 7441000000099 Enter Enter Enter", 8ms);
    const std::size_t raising = script.size() - 3;
    std::string stamped;
    typedAsOneTyping(
        [&] {
            item("1", "7441000000006");
            program.settle();
            const std::size_t from = display.keysTyped();
            display.strokes(script);
            const std::vector<milliseconds> gaps = display.gapsSince(from);
            stamped = told(gaps);
            // From the Enter that raises the refusal to the last behind it.
            return gaps.at(raising) + gaps.at(raising + 1);
        },
        [&] { beginAnew(); });
    if (IsSkipped())
        return;
    SCOPED_TRACE("the keys stamped " + stamped);
    // The field refuses the number as it was typed, and the Enters behind the refusal keep nothing.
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

/// The cash received for the sale of 005 (F8, its amount and Enter), and the next customer's item typed that long after
/// the Enter, 8 ms a key: how long after the Enter the server stamped the item, and the widest gap within its scan.
std::pair<milliseconds, milliseconds> QuickSaleKeys::cashThenTheNextItem(milliseconds after) {
    item("1", "7441000000005");
    program.settle();
    display.key("F8");
    EXPECT_TRUE(display.awaitActive(cashReceiptTitle).id);
    program.settle();
    std::vector<Stroke> script = XDisplay::spaced("999999999 Enter", 8ms);
    const std::vector<Stroke> next = XDisplay::spaced("2 Tab 7441000000006 Enter Enter Enter Enter", 8ms);
    const auto nextFrom = std::ptrdiff_t(script.size());
    script.insert(script.end(), next.begin(), next.end());
    script[std::size_t(nextFrom)].before = after;
    const std::size_t from = display.keysTyped();
    display.strokes(script);
    const std::vector<milliseconds> gaps = display.gapsSince(from);
    stamped_ = told(gaps);
    return {gaps.at(std::size_t(nextFrom) - 1), XDisplay::widestWithinScans({script.begin() + nextFrom, script.end()},
                                                                            {gaps.begin() + nextFrom, gaps.end()})};
}

/// The print stands for the cashier, and the next customer's item goes on the next sale once it is answered: whole
/// where the server stamped its scan within a burst, whole or not at all where it split it, never a part. The cashier
/// then scans one more, so that the next sale has a line to save either way.
void QuickSaleKeys::expectTheNextItemOnTheNextSale(milliseconds withinTheScan) {
    expectStandingThenAccepted(printTitle, quickSaleTitle);
    item("1", "7441000000001");
    answerAndSave();
    const QStringList saved = savedLines();
    if (stampedAs(withinTheScan) == Stamped::InABurst)
        EXPECT_THAT(saved, ElementsAre("7441000000005 x 1", "7441000000006 x 2", "7441000000001 x 1"));
    else
        EXPECT_THAT(saved, testing::AnyOf(ElementsAre("7441000000005 x 1", "7441000000006 x 2", "7441000000001 x 1"),
                                          ElementsAre("7441000000005 x 1", "7441000000001 x 1")));
}

// The next customer's item, typed 0.15 s after the cash receipt's amount and Enter, accepted the sale's print, and its
// code landed in Cantidad. Typed before the print could be read, it waits for it.
TEST_F(QuickSaleKeys, TheNextCustomersItemTypedAfterTheCashReceiptWaitsForThePrintAndGoesOnTheNextSale) {
    const auto [afterTheReceipt, withinTheScan] = cashThenTheNextItem(150ms);
    SCOPED_TRACE("the next item stamped " + std::to_string(afterTheReceipt.count()) +
                 " ms after the cash receipt's Enter, its scan " + told(withinTheScan) + "; the keys stamped " +
                 stamped_);
    if (afterTheReceipt >= TypeAhead::unseen)
        GTEST_SKIP() << "the server stamped the next item half a second after the cash receipt's Enter or later: "
                        "where the print could be read by then, it is the print's, and the case tells nothing";
    expectTheNextItemOnTheNextSale(withinTheScan);
}

// The next customer's item typed a second after the cash receipt's Enter, once the print could be read: a scanner sends
// nothing that the print asks for, and the item waits for the quick sale as one typed before. (Its Enters accepted the
// print.)
TEST_F(QuickSaleKeys, TheNextCustomersItemScannedOnThePrintOnceItCouldBeReadGoesOnTheNextSale) {
    const milliseconds withinTheScan = cashThenTheNextItem(1s).second;
    SCOPED_TRACE("the next item's scan " + told(withinTheScan) + "; the keys stamped " + stamped_);
    expectTheNextItemOnTheNextSale(withinTheScan);
}

/// The next customer's item typed a second after the cash receipt's Enter, once the print could be read, split by a
/// stall after its key `at`: the keys before it a key every 8 ms, those after it sent while the server was stopped that
/// long, which it stamps together once it goes on. The quantity alone before the stall went to the print and the item
/// went on with one unit; a tail of the code or its Enters half a second late printed, and the head raised the refusal
/// of an unknown code.
class AStallOnTheNextCustomersItem : public QuickSaleKeys,
                                     public testing::WithParamInterface<std::tuple<int, milliseconds>> {};

TEST_P(AStallOnTheNextCustomersItem, OnceThePrintCouldBeReadLeavesItWholeOrNothing) {
    const auto [at, stall] = GetParam();
    cashThenASecond();
    const QStringList keys = QString("2 Tab 7 4 4 1 0 0 0 0 0 0 0 0 6 Enter Enter Enter Enter").split(' ');
    const std::size_t from = display.keysTyped();
    display.keys(keys.mid(0, at).join(' '), 8ms);
    std::this_thread::sleep_for(stall);
    display.keysAtOnce(keys.mid(at).join(' '));
    const std::vector<milliseconds> gaps = display.gapsSince(from);
    SCOPED_TRACE("the keys stamped " + told(gaps));
    expectTheNextItemOnTheNextSale(*std::ranges::max_element(gaps));
}

INSTANTIATE_TEST_SUITE_P(XServer, AStallOnTheNextCustomersItem,
                         testing::Combine(testing::Values(1, 12, 15), testing::Values(250ms, 600ms)));

// The same item cut twice, as a stalled server cut it: after its quantity's Tab, which it stamped down until it went
// on, and within the code. The quantity and its Tab, held, reached the quick sale once the print was answered, and the
// cashier's next item went into the wrong fields.
TEST_F(QuickSaleKeys, TheNextCustomersItemCutTwiceOnThePrintLeavesNoQuantityBehind) {
    cashThenASecond();
    const std::size_t from = display.keysTyped();
    display.key("2");
    display.press("Tab", true);
    std::this_thread::sleep_for(258ms);
    display.keysAtOnce("7441000000", "Tab");
    std::this_thread::sleep_for(600ms);
    display.keysAtOnce("006 Enter Enter Enter Enter");
    const std::vector<milliseconds> gaps = display.gapsSince(from);
    SCOPED_TRACE("the keys stamped " + told(gaps));
    expectTheNextItemOnTheNextSale(*std::ranges::max_element(gaps));
}

} // namespace
} // namespace nivar::xkeys
