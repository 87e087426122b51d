#include "xkeys/real_program.h"

#include "forms/type_ahead.h"

#include <future>
#include <iostream>
#include <thread>

namespace nivar::xkeys {
namespace {

/// The title of the register's refusal of a code that no product has.
const QString codeRefusalTitle = "cargar_producto";

/// The register with a cash sale of the rice, the cursor in Producto of the line for the next scan.
class RegisterKeys : public RealProgramTest {
protected:
    void SetUp() override {
        invoicesBefore = invoicesSaved();
        startSale();
        scan("7441000000001");
    }

    /// Answers each box in front, once read, while one still stands (`RealProgramTest::answerWhatStands`).
    QStringList answerWhatStands() { return RealProgramTest::answerWhatStands({registerTitle, paymentTitle}); }

    /// S on the question read: the sale is discarded, and the next begun (F5, F6) with the scan.
    void discardAndBeginWith(const QString& code) {
        display.key("s");
        display.awaitGone(questionTitle);
        display.awaitActive(registerTitle);
        program.settle();
        display.key("F5");
        program.settle();
        display.key("F6");
        program.settle();
        scan(code);
    }

    /// Whatever the keys left, the sale is discarded at the question and the next is begun as `SetUp` begins it.
    void startOver() {
        answerWhatStands();
        display.key("Escape");
        readBox(questionTitle);
        discardAndBeginWith("7441000000001");
    }

    /// The refusal stands once the keys have been read, and nothing that they asked for behind it was done.
    void expectTheRefusalToStandAndNothingBehindIt(const QString& title) {
        EXPECT_TRUE(display.awaitActive(title).id);
        program.settle();
        EXPECT_EQ(display.active().title, title);
        EXPECT_TRUE(readBox(title).id);
        display.key("Return");
        display.awaitActive(registerTitle);
        program.settle();
        std::this_thread::sleep_for(1s);
        program.settle();
        EXPECT_EQ(display.countTitled(paymentTitle), 0) << "the payment dialog opened behind the refusal";
        EXPECT_EQ(display.active().title, registerTitle);
        EXPECT_EQ(invoicesSaved(), invoicesBefore) << "the sale was saved behind the refusal";
        EXPECT_THAT(program.printed(), IsEmpty());
    }

    /// The lines that a scan typed on a box leaves on the sale of the rice, by how the server stamped its keys
    /// (`stampedAs`): the scan whole within a burst, nothing of it otherwise.
    static QStringList linesLeftByAScan(milliseconds gap, const QString& scanned) {
        if (stampedAs(gap) == Stamped::InABurst)
            return {"7441000000001 x 1", scanned + " x 1"};
        return {"7441000000001 x 1"};
    }

    qint64 invoicesBefore = 0;
};

TEST_F(RegisterKeys, ACodeRefusedAsF9TakesItStandsAndThePaymentAndTheSaveTypedBehindItReachNothing) {
    display.keys("9999 F9 F9 F5", 8ms);
    expectTheRefusalToStandAndNothingBehindIt(codeRefusalTitle);
}

TEST_F(RegisterKeys, F8RefusedWithNoCustomerAndTheNextCustomersKeysSaveNothing) {
    display.keys("F8 Enter F6 7441000000003 Enter F9 F9 F5", 8ms);
    expectTheRefusalToStandAndNothingBehindIt(refusalTitle);
}

TEST_F(RegisterKeys, ADigitTypedByMistakeOnARefusalThenEnterAddsNothing) {
    scan("9999");
    readBox(codeRefusalTitle);
    display.key("3");
    std::this_thread::sleep_for(1s);
    display.key("Return");
    display.awaitActive(registerTitle);
    program.settle();
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1"));
}

TEST_F(RegisterKeys, SAndF6TypedAtOnceOnTheReadQuestionDiscardTheSaleAndOpenTheNextOnesLine) {
    display.key("Escape");
    readBox(questionTitle);
    display.keys("s F6", 8ms);
    display.awaitGone(questionTitle);
    display.awaitActive(registerTitle);
    program.settle();
    scan("7441000000002");
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000002 x 1"));
}

TEST_F(RegisterKeys, EscAndSTypedAtOnceLeaveTheQuestionStandingUntilTheSPressedOnceItCouldBeRead) {
    display.keys("Escape s", 8ms);
    readBox(questionTitle);
    program.settle();
    EXPECT_EQ(display.active().title, questionTitle) << "the S typed with the Esc answered the question";
    discardAndBeginWith("7441000000002");
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000002 x 1"));
}

TEST_F(RegisterKeys, ADigitTypedByMistakeOnTheQuestionThenEscKeepsTheSale) {
    display.key("Escape");
    readBox(questionTitle);
    display.key("1");
    std::this_thread::sleep_for(1s);
    display.key("Escape");
    display.awaitGone(questionTitle);
    display.awaitActive(registerTitle);
    program.settle();
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1"));
}

TEST_F(RegisterKeys, ClosingTheWindowWithASaleUnderEntryAsksWhetherToDiscardIt) {
    display.key("alt+F4");
    EXPECT_TRUE(readBox(questionTitle).id) << "closed without asking";
    display.key("Return");
    display.awaitActive(registerTitle);
    program.settle();
    EXPECT_EQ(display.countTitled(registerTitle), 1);
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1"));
}

TEST_F(RegisterKeys, ANumberThatTheDiscountsMaskCannotHoldIsRefusedAndNeverCutToIt) {
    // From Producto of the line for the next scan, past the warehouse's search, to "% Descuento" (99.9999).
    display.keys("Tab Tab", 8ms);
    program.settle();
    // A scan there is refused as it was typed, and its Enter keeps nothing. It raises the refusal, with no key behind
    // it: however the server stamped the scan, no box stood while it was typed, and the field took each key in turn.
    SCOPED_TRACE("the scan stamped " + told(display.scansStamped("7441000000099 Enter", 8ms)));
    EXPECT_TRUE(readBox(refusalTitle).id);
    display.key("Return");
    display.awaitActive(registerTitle);
    program.settle();
    // The cashier mends the discount, still selected in its field, goes back to Producto and scans the item.
    display.keys("10 Shift_L+Tab Shift_L+Tab", 8ms);
    program.settle();
    scan("7441000000002");
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1", "7441000000002 x 1 at 10"));
}

/// The next customer's keys typed after F9 F9 F5: that long after F5, and one key of the scan after F6 stamped later
/// still by `scanLate`, as a stalled server stamps it.
struct NextCustomer {
    milliseconds afterF5;
    milliseconds scanLate{0};
};

void PrintTo(const NextCustomer& next, std::ostream* out) {
    *out << next.afterF5.count() << " ms after F5" << (next.scanLate.count() ? ", a key of the scan " : "")
         << (next.scanLate.count() ? std::to_string(next.scanLate.count()) + " ms late" : "");
}

class TheNextCustomersKeysAfterTheSave : public RegisterKeys, public testing::WithParamInterface<NextCustomer> {
protected:
    QStringList associates() { return rows("select coalesce(cidasociad, '') from fadocument order by nconsdocum"); }

    /// How the server stamped the next customer's keys: how long after F5, and the widest gaps within "1001" and
    /// within the scan.
    struct Stamps {
        milliseconds afterF5;
        milliseconds withinTheCode;
        milliseconds withinTheScan;
        std::string told() const {
            return "the next customer's keys stamped " + std::to_string(afterF5.count()) + " ms after F5, its code " +
                   xkeys::told(withinTheCode) + ", its scan " + xkeys::told(withinTheScan);
        }
    };

    /// F9 F9 F5, then the next customer's "1001 Enter F6" that long after F5 and the scan of product 2 that long
    /// after F6, 8 ms a key, its tenth key later still by `scanLate`.
    Stamps saveThenTheNextCustomer(milliseconds afterF5, milliseconds beforeTheScan, milliseconds scanLate = 0ms) {
        std::vector<Stroke> script = XDisplay::spaced("F9 F9 F5", 8ms);
        std::vector<Stroke> customer = XDisplay::spaced("1001 Enter F6", 8ms);
        customer.front().before = afterF5;
        std::vector<Stroke> scanned = XDisplay::spaced("7441000000002 Enter", 8ms);
        scanned.front().before = beforeTheScan;
        scanned[9].before += scanLate;
        script.insert(script.end(), customer.begin(), customer.end());
        const auto scanFrom = std::ptrdiff_t(script.size());
        script.insert(script.end(), scanned.begin(), scanned.end());
        const std::size_t from = display.keysTyped();
        display.strokes(script);
        const std::vector<milliseconds> gaps = display.gapsSince(from);
        return {gaps.at(2), XDisplay::widestWithinScans(customer, {gaps.begin() + 3, gaps.end()}),
                XDisplay::widestWithinScans(scanned, {gaps.begin() + scanFrom, gaps.end()})};
    }

    /// The print stands for the cashier, and the next customer's keys reach the next invoice once it is answered: the
    /// scan whole where the server stamped it within a burst, whole or not at all where it split it, never a part. The
    /// next sale has an item scanned once it is in front, so that it has a line to be saved with either way.
    void expectTheNextInvoiceForTheAssociate(const Stamps& typed) {
        expectStandingThenAccepted(printTitle, registerTitle);
        scan("7441000000003");
        EXPECT_TRUE(saveSale());
        if (stampedAs(typed.withinTheCode) == Stamped::InABurst)
            EXPECT_THAT(associates(), ElementsAre("", "1001"));
        else
            EXPECT_THAT(associates(), testing::AnyOf(ElementsAre("", "1001"), ElementsAre("", "")));
        const QStringList whole{"7441000000001 x 1", "7441000000002 x 1", "7441000000003 x 1"};
        if (stampedAs(typed.withinTheScan) == Stamped::InABurst)
            EXPECT_EQ(savedLines(), whole);
        else
            EXPECT_THAT(savedLines(), testing::AnyOf(testing::ElementsAreArray(whole),
                                                     ElementsAre("7441000000001 x 1", "7441000000003 x 1")));
        EXPECT_EQ(program.printed().size(), 2) << program.printed().join(", ").toStdString();
    }
};

// The next customer's keys typed with F9 F9 F5, 0.15 s after it or later, as the print opened: "1001" went nowhere,
// the Enter printed, and F6 and the scan began a cash sale with no associate. The print stands for the cashier, and
// the keys reach the next invoice once it is answered: typed less than half a second after F5, they came before the
// print, which shows after the save, could be read. The scan goes on the next sale whole where the server stamped it
// within a burst, and whole or not at all where it split it: the next sale has an item scanned once it is in front,
// so that it has a line to be saved with either way.
TEST_P(TheNextCustomersKeysAfterTheSave, WaitForThePrintAndBeginTheNextSaleForTheAssociate) {
    const Stamps typed = saveThenTheNextCustomer(GetParam().afterF5, 8ms, GetParam().scanLate);
    SCOPED_TRACE(typed.told());
    if (typed.afterF5 >= TypeAhead::unseen)
        GTEST_SKIP() << "the server stamped the next customer's keys half a second after F5 or later: where the print "
                        "could be read by then, they are its own, and the case tells nothing";
    expectTheNextInvoiceForTheAssociate(typed);
}

INSTANTIATE_TEST_SUITE_P(XServer, TheNextCustomersKeysAfterTheSave,
                         testing::Values(NextCustomer{150ms}, NextCustomer{400ms}, NextCustomer{150ms, 300ms}));

// The next customer's "1001 Enter F6" typed with F9 F9 F5, and a second later, once the print could be read, the scan:
// a scanner sends nothing that the print asks for, and the scan goes on the next invoice whole, the print standing for
// the cashier. (Its Enter accepted the print.)
TEST_F(TheNextCustomersKeysAfterTheSave, AScanTypedOnThePrintOnceItCouldBeReadGoesOnTheNextInvoice) {
    const Stamps typed = saveThenTheNextCustomer(150ms, 1s);
    SCOPED_TRACE(typed.told());
    if (typed.afterF5 >= TypeAhead::unseen)
        GTEST_SKIP() << "the server stamped the next customer's keys half a second after F5 or later: where the print "
                        "could be read by then, they are its own, and the case tells nothing";
    expectTheNextInvoiceForTheAssociate(typed);
}

// The Enter typed with F9 F9 F5 at once, first among the keys typed before the print could be read, is its answer:
// the sale is printed.
TEST_F(TheNextCustomersKeysAfterTheSave, AnEnterTypedFirstWithTheSaveAnswersThePrint) {
    display.keys("F9 F9 F5 Enter", 8ms);
    EXPECT_TRUE(
        XDisplay::waitFor([&] { return !program.printed().isEmpty() && display.active().title == registerTitle; }, 20s))
        << "the Enter typed with the save printed nothing; in front: " << display.active().title.toStdString();
    program.settle();
    EXPECT_THAT(associates(), ElementsAre(""));
    EXPECT_EQ(program.printed().size(), 1) << program.printed().join(", ").toStdString();
}

// At a cash sale, F9 F9 F5 with the Esc for the print and the Enter for the operation's number that only a credit sale
// raises, typed at once: no box came, the Enter moved the next invoice's cursor from Cliente to Nombre, and the next
// customer's "1003" typed a second later replaced the name; the sale was saved in cash with no associate. The Enter
// typed with the Esc that closed the print answers nothing.
TEST_F(TheNextCustomersKeysAfterTheSave, AnAnswerTypedForABoxThatDoesNotComeAnswersNothingAndTheCustomerGoesInCliente) {
    const milliseconds gap = display.keysStamped("F9 F9 F5 Esc Enter", 8ms);
    SCOPED_TRACE("F9 F9 F5 Esc Enter stamped " + told(gap));
    std::this_thread::sleep_for(1s);
    display.awaitActive(registerTitle);
    program.settle();
    EXPECT_THAT(program.printed(), IsEmpty());
    display.keys("1003 Enter F6", 8ms);
    program.settle();
    scan("7441000000002");
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(associates(), ElementsAre("", "1003"));
}

TEST_F(RealProgramTest, F6OnTheIdleRegisterAndAScanTypedAtOnceOpenAnInvoiceWithTheScannedLine) {
    program.openRegister();
    display.keys("F6 7441000000001 Enter", 8ms);
    program.settle();
    EXPECT_TRUE(saveSale());
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1"));
}

/// A scan whole, as a scanner sends it key by key: on a box read 1.5 s, it goes on the invoice once the box is
/// answered, and the box stands until then.
struct WholeScan {
    const char* box;
    milliseconds apart;
    const char* end = "Enter";
};

class AScanOnABox : public RegisterKeys, public testing::WithParamInterface<WholeScan> {};

TEST_P(AScanOnABox, GoesOnTheInvoiceWholeOnceTheBoxIsAnsweredAndTheBoxStandsUntilThen) {
    const bool question = QString(GetParam().box) == "question";
    const QString title = question ? questionTitle : codeRefusalTitle;
    const milliseconds gap = typedAsOneTyping(
        [&] {
            if (question)
                display.key("Escape");
            else
                scan("9999");
            display.awaitActive(title);
            std::this_thread::sleep_for(1500ms);
            return display.scansStamped(QString("7441000000002 ") + GetParam().end, GetParam().apart);
        },
        [&] { startOver(); });
    if (IsSkipped())
        return;
    SCOPED_TRACE("the scan's keys stamped " + told(gap));
    program.settle();
    std::this_thread::sleep_for(1s);
    program.settle();
    EXPECT_EQ(display.active().title, title) << "the scan answered the box";
    EXPECT_THAT(answerWhatStands(), ElementsAre(title)) << "a part of the scan raised a box of its own";
    EXPECT_TRUE(saveSale());
    EXPECT_EQ(savedLines(), linesLeftByAScan(gap, "7441000000002"));
}

INSTANTIATE_TEST_SUITE_P(XServer, AScanOnABox,
                         testing::Values(WholeScan{"question", 8ms}, WholeScan{"question", 60ms},
                                         WholeScan{"question", 100ms}, WholeScan{"refusal", 8ms},
                                         WholeScan{"refusal", 60ms}, WholeScan{"refusal", 100ms},
                                         WholeScan{"question", 60ms, "Tab"}, WholeScan{"refusal", 60ms, "Tab"}),
                         [](const auto& info) {
                             return std::string(info.param.box) + "At" + std::to_string(info.param.apart.count()) +
                                    "msAKeyEndedBy" + info.param.end;
                         });

/// A scan with one key that comes later than the others, still within the burst: the X server stamps each key as it
/// takes it, so the late key is stamped late too, and the scan is judged by those stamps, never by when the program
/// read its keys. It is a scan whole, and no half of it is taken for a code of its own.
/// A scanner's keys on a refused code, read for a second and a half: 7441000000003 and its Enter. Its halves would be
/// "74410000000" and "03 Enter", and product 3 has the code "03".
class AScanOnARefusal : public RegisterKeys {
protected:
    static std::vector<Stroke> scanAt(milliseconds apart) { return XDisplay::spaced("7441000000003 Enter", apart); }

    /// The refusal raised and read, and the scan typed on it (`typed`, which answers the widest gap that the server
    /// stamped between its keys); typed again on a sale begun anew where they were stamped apart.
    milliseconds scannedOnTheRefusal(const std::function<milliseconds()>& typed) {
        const milliseconds gap = typedAsOneTyping(
            [&] {
                scan("9999");
                display.awaitActive(codeRefusalTitle);
                std::this_thread::sleep_for(1500ms);
                return typed();
            },
            [&] { startOver(); });
        std::cout << "The scan's keys stamped " << told(gap) << std::endl;
        return gap;
    }

    /// The refusal still stands once the keys are read; answered, the sale is saved with what reached it.
    QStringList linesSaved() {
        program.settle();
        std::this_thread::sleep_for(1s);
        program.settle();
        EXPECT_EQ(display.active().title, codeRefusalTitle) << "the scan answered the box";
        EXPECT_THAT(answerWhatStands(), ElementsAre(codeRefusalTitle)) << "a part of the scan raised a box of its own";
        EXPECT_TRUE(saveSale());
        return savedLines();
    }

    static constexpr int twelfth = 11;
};

struct LateKey {
    milliseconds apart, late;
};

std::string nameOf(const testing::TestParamInfo<LateKey>& info) {
    return "At" + std::to_string(info.param.apart.count()) + "msAKeyOne" + std::to_string(info.param.late.count()) +
           "msLate";
}

/// The program does not run from just before the scan's twelfth key until that long after it, as on a loaded
/// workstation: the key is stamped on time and read late, with those that came while it waited.
class AScanReadLateOnARefusal : public AScanOnARefusal, public testing::WithParamInterface<LateKey> {};

TEST_P(AScanReadLateOnARefusal, GoesOnTheInvoiceWholeAndNoHalfOfItIsACode) {
    const auto [apart, late] = GetParam();
    const milliseconds gap = scannedOnTheRefusal([&] {
        const std::size_t from = display.keysTyped();
        std::vector<Stroke> strokes = scanAt(apart);
        const std::vector<Stroke> first(strokes.begin(), strokes.begin() + twelfth);
        std::vector<Stroke> rest(strokes.begin() + twelfth, strokes.end());
        display.strokes(first);
        // The eleventh key is read before the program stops: its deadline for the next key runs meanwhile.
        std::this_thread::sleep_for(apart / 2);
        program.stop();
        const auto twelfthSent = std::chrono::steady_clock::now() + apart / 2;
        auto resumed = std::async(std::launch::async, [&] {
            std::this_thread::sleep_until(twelfthSent + late);
            program.resume();
        });
        rest.front().before = apart / 2;
        display.strokes(rest);
        resumed.wait();
        return XDisplay::widestWithinScans(scanAt(apart), display.gapsSince(from));
    });
    if (IsSkipped())
        return;
    EXPECT_EQ(linesSaved(), linesLeftByAScan(gap, "7441000000003"));
}

INSTANTIATE_TEST_SUITE_P(XServer, AScanReadLateOnARefusal,
                         testing::Values(LateKey{60ms, 50ms}, LateKey{90ms, 20ms}, LateKey{60ms, 700ms}), nameOf);

/// The scan's twelfth key stamped later than a burst allows, as a loaded server stamps it: the program cannot tell
/// a scan with a late key from two bursts, and neither half of it is a code.
TEST_F(AScanOnARefusal, WithAKeyStampedLateIsNeverHalfAScan) {
    std::vector<Stroke> strokes = scanAt(60ms);
    strokes[twelfth].before += 75ms;
    const milliseconds gap = scannedOnTheRefusal([&] { return display.scansStamped(strokes); });
    if (IsSkipped())
        return;
    EXPECT_EQ(linesSaved(), linesLeftByAScan(gap, "7441000000003"));
}

} // namespace
} // namespace nivar::xkeys
