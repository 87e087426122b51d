#include "xkeys/real_program.h"

#include "forms/type_ahead.h"

#include <thread>

namespace nivar::xkeys {
namespace {

/// The title of the register's refusal of a code that no product has.
const QString codeRefusalTitle = "cargar_producto";

/// A scanner at 100 ms a key on the read refusal of a code, one of its keys stamped that much later still, as a loaded
/// server stamps it: "7441000000003 Enter" split before its twelfth key leaves "03 Enter", product 3's code, and
/// before its thirteenth "3 Enter". The program runs as the keys come, or is stopped from before the scan until after
/// it, so that it reads them all at once.
struct SplitScan {
    std::size_t splitBefore;
    milliseconds later;
    bool stopped;
};

void PrintTo(const SplitScan& scan, std::ostream* out) {
    *out << "split before key " << scan.splitBefore + 1 << ", " << scan.later.count() << " ms later"
         << (scan.stopped ? ", read at once" : "");
}

std::string nameOf(const testing::TestParamInfo<SplitScan>& info) {
    return "BeforeKey" + std::to_string(info.param.splitBefore + 1) + "Stamped" +
           std::to_string(info.param.later.count()) + "msLater" + (info.param.stopped ? "ReadAtOnce" : "ReadAsItCame");
}

/// The register with a cash sale of the rice, and a scan typed on the refusal of a code.
class RefusedScans : public RealProgramTest {
protected:
    void SetUp() override {
        startSale();
        scan("7441000000001");
    }

    /// Answers the box in front, where one stands.
    void answerWhatStands() {
        const QString front = display.active().title;
        if (front.isEmpty() || front == registerTitle)
            return;
        std::this_thread::sleep_for(1s);
        display.key("Return");
        display.awaitActive(registerTitle);
        program.settle();
    }

    /// Waits until the program has read the keys, and a second more, as a cashier who looks at the screen.
    void looked() {
        program.settle();
        std::this_thread::sleep_for(1s);
        program.settle();
    }

    /// The sale discarded and the rice scanned on the next, for a scan typed again.
    void startOver() {
        answerWhatStands();
        display.key("Escape");
        readBox(questionTitle);
        display.key("s");
        display.awaitGone(questionTitle);
        display.key("F6");
        program.settle();
        scan("7441000000001");
    }
};

/// A scan split on the read refusal of a code.
class ASplitScanOnARefusal : public RefusedScans, public testing::WithParamInterface<SplitScan> {
protected:
    /// The scan typed on the refusal once it was read a second and a half. Answers the widest gap that the server
    /// stamped between its keys.
    milliseconds typeTheScan() {
        scan("9999");
        display.awaitActive(codeRefusalTitle);
        std::this_thread::sleep_for(1500ms);
        std::vector<Stroke> strokes = XDisplay::spaced("7441000000003 Enter", 100ms);
        strokes[GetParam().splitBefore].before += GetParam().later;
        const std::size_t from = display.keysTyped();
        if (GetParam().stopped)
            program.stop();
        display.strokes(strokes);
        const milliseconds gap = display.widestGapSince(from);
        program.resume();
        program.settle();
        std::this_thread::sleep_for(1s);
        program.settle();
        return gap;
    }
};

// With every core busy, a scan on a refused code was split where the server stamped two of its keys further apart
// than a burst and the delivery of a key allow: the keys before were judged typed on their own and what was left of
// it, "03 Enter", was a scan of its own, which saved product 3; its Enter, or the refusal of what was left as a code,
// stopped the sale. By the stamps, the scan goes on the invoice whole where they fall within a burst, and nothing of it
// otherwise: the refusal stands until answered. Two of its keys stamped half a second or more apart, which no scanner
// sends, cannot be told from a stray key and a scan after it, which this case is not about: it types the scan again.
TEST_P(ASplitScanOnARefusal, LeavesNothingOfItOnTheInvoiceAndTheRefusalStands) {
    milliseconds gap{};
    for (int time = 0; time < 3; ++time) {
        if (time > 0)
            startOver();
        gap = typeTheScan();
        if (gap < TypeAhead::withACharacter)
            break;
    }
    if (gap >= TypeAhead::withACharacter)
        GTEST_SKIP() << "the server stamped the scan's keys " << gap.count() << " ms apart, three times";
    EXPECT_EQ(display.active().title, codeRefusalTitle)
        << "the scan answered the refusal: the server stamped its keys " << gap.count() << " ms apart";
    answerWhatStands();
    ASSERT_TRUE(saveSale());
    const QStringList whole{"7441000000001 x 1", "7441000000003 x 1"};
    EXPECT_EQ(savedLines(), gap <= TypeAhead::burst + TypeAhead::jitter ? whole : QStringList{"7441000000001 x 1"})
        << "the server stamped the scan's keys " << gap.count() << " ms apart";
}

INSTANTIATE_TEST_SUITE_P(XServer, ASplitScanOnARefusal,
                         testing::Values(SplitScan{11, 150ms, false}, SplitScan{11, 300ms, false},
                                         SplitScan{12, 300ms, false}, SplitScan{11, 150ms, true},
                                         SplitScan{12, 300ms, true}),
                         nameOf);

// A scan typed straight after the code that the register refuses, before the refusal could be read, its Enter stamped
// later than its burst allows once it could: the Enter went with the scan's characters, and the code reached Producto
// without it once the refusal was answered, where the next payment's F9 took it for a line. Nothing of it goes on.
TEST_F(RefusedScans, AScanTypedBeforeARefusalCouldBeReadWithItsEnterLateReachesNothing) {
    milliseconds gap{};
    for (int time = 0; time < 3; ++time) {
        if (time > 0)
            startOver();
        std::vector<Stroke> strokes = XDisplay::spaced("9999 Enter 7441000000003 Enter", 8ms);
        strokes[5].before = 250ms;
        strokes.back().before = 300ms;
        const std::size_t from = display.keysTyped();
        display.strokes(strokes);
        const std::vector<milliseconds> gaps = display.gapsSince(from);
        gap = XDisplay::widestWithinScans(strokes, gaps);
        // The scan's Enter half a second after its last character is a key of its own: this case is not about that.
        if (gap < TypeAhead::withACharacter)
            break;
    }
    SCOPED_TRACE("the scan's keys stamped " + told(gap));
    looked();
    EXPECT_EQ(display.active().title, codeRefusalTitle) << "a key of the scan answered the refusal";
    answerWhatStands();
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1"));
}

/// A scanner at 100 ms a key on the read refusal of a code, its last key, the one before or its sixth stamped 550 ms
/// later.
class ALateTailOnARefusal : public RefusedScans, public testing::WithParamInterface<std::size_t> {};

// The tail of a scan whose last key or last two came more than half a second late, "2 Enter" or "02 Enter", was a scan
// of its own, and product 2 was saved; so was "00000002 Enter", split after the scan's fifth key. Too short a burst to
// be a code, or within a second of the keys before it, which were typed on their own, the tail reaches nothing and
// answers nothing: nothing of the scan reaches the sale, unless the server stamped all of it within a burst, and the
// refusal stands.
TEST_P(ALateTailOnARefusal, LeavesNothingOfTheScanAndTheRefusalStands) {
    scan("9999");
    display.awaitActive(codeRefusalTitle);
    std::this_thread::sleep_for(1500ms);
    std::vector<Stroke> strokes = XDisplay::spaced("7441000000002 Enter", 100ms);
    strokes[GetParam()].before += 550ms;
    const milliseconds gap = display.scansStamped(strokes);
    SCOPED_TRACE("the scan's keys stamped " + told(gap));
    // A tail of a code's length stamped a second or more after the head is a typing of its own.
    const bool tailOfACodesLength = 13 - GetParam() >= std::size_t(TypeAhead::shortestScan);
    if (tailOfACodesLength && gap >= TypeAhead::lateTail)
        GTEST_SKIP() << "the server stamped the tail " << gap.count()
                     << " ms after the head: a typing of its own, which this case is not about";
    looked();
    EXPECT_EQ(display.active().title, codeRefusalTitle) << "a part of the scan answered the refusal";
    answerWhatStands();
    ASSERT_TRUE(saveSale());
    if (stampedAs(gap) == Stamped::InABurst) {
        EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1", "7441000000002 x 1"));
    } else {
        EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1"));
    }
}

INSTANTIATE_TEST_SUITE_P(XServer, ALateTailOnARefusal,
                         testing::Values(std::size_t(12), std::size_t(11), std::size_t(5)));

/// How long after the last character of a scan typed before the refusal could be read its Enter comes.
class AScanSplitBeforeTheRefusalCouldBeRead : public RefusedScans, public testing::WithParamInterface<milliseconds> {};

// "9999 Enter", 250 ms later "7441", 130 ms later "000000003" and its Enter later still: the late key moved the
// scan's start to itself, and the late Enter dropped only what followed it; "7441" stayed in Producto, where F9 took
// it for a line. The scan is whole or nothing, never a part.
TEST_P(AScanSplitBeforeTheRefusalCouldBeRead, IsWholeOrNothing) {
    std::vector<Stroke> strokes = XDisplay::spaced("9999 Enter 7441000000003 Enter", 8ms);
    strokes[5].before = 250ms;
    strokes[9].before = 130ms;
    strokes.back().before = GetParam();
    const milliseconds gap = display.scansStamped(strokes);
    SCOPED_TRACE("the scan's keys stamped " + told(gap));
    looked();
    answerWhatStands();
    EXPECT_TRUE(saveSale()) << "a part of the scan was left in Producto";
    EXPECT_THAT(savedLines(), testing::AnyOf(ElementsAre("7441000000001 x 1"),
                                             ElementsAre("7441000000001 x 1", "7441000000003 x 1")));
}

INSTANTIATE_TEST_SUITE_P(XServer, AScanSplitBeforeTheRefusalCouldBeRead, testing::Values(250ms, 450ms));

} // namespace
} // namespace nivar::xkeys
