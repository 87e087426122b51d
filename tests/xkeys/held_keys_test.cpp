#include "xkeys/real_program.h"

#include <thread>

namespace nivar::xkeys {
namespace {

TEST(XServer, RepeatsAKeyHeldDownAsAKeyboardDoes) {
    XDisplay display;
    // 660 ms before the first repeat, then 25 a second: 1.5 s held makes some twenty.
    const int presses = display.pressesWhileHeld("Return", 1500ms);
    EXPECT_GE(presses, 10);
    EXPECT_LE(presses, 40);
}

/// The register, signed on to the Caja principal, with a cash sale of the rice paid (F9 F9).
class HeldKeys : public RealProgramTest {
protected:
    void SetUp() override {
        invoicesBefore = invoicesSaved();
        startSale();
        scan("7441000000001");
        display.key("F9");
        display.awaitActive(paymentTitle);
        display.key("F9");
        display.awaitActive(registerTitle);
        program.settle();
    }

    /// The sale is under entry and saved nowhere: a fresh Esc, a second after the last key, asks again, the one
    /// question there is, and No keeps it.
    void expectTheSaleStillUnderEntry() {
        program.settle();
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(display.countTitled(questionTitle), 0) << "a question stands after the key was released";
        EXPECT_EQ(invoicesSaved(), invoicesBefore) << "an invoice was saved";
        EXPECT_THAT(program.printed(), IsEmpty());
        if (HasFailure())
            return;
        display.key("Escape");
        if (readBox(questionTitle).id) {
            EXPECT_EQ(display.countTitled(questionTitle), 1);
            display.key("Return");
            EXPECT_TRUE(display.awaitGone(questionTitle));
        }
        display.awaitActive(registerTitle);
        program.settle();
        EXPECT_EQ(invoicesSaved(), invoicesBefore) << "an invoice was saved";
        EXPECT_TRUE(program.running()) << program.log().toStdString();
    }

    /// The key held on the question, after reading it that long. The X server's timing decides where a repeat that
    /// passes for a fresh press lands, so the question is asked and the key held three times: each time one answer,
    /// nothing else.
    void holdOnTheQuestion(const QString& key, milliseconds read, milliseconds down) {
        for (int time = 0; time < 3 && !HasFailure(); ++time) {
            SCOPED_TRACE(time + 1);
            display.key("Escape");
            display.awaitActive(questionTitle);
            program.settle();
            std::this_thread::sleep_for(read);
            display.hold(key, down);
            expectTheSaleStillUnderEntry();
        }
    }

    qint64 invoicesBefore = 0;
};

TEST_F(HeldKeys, AnEnterHeldDownOnTheQuestionToDiscardAnswersItOnceAndTheRepeatsReachNothing) {
    // Enter answers the default, No.
    holdOnTheQuestion("Return", 1200ms, 1500ms);
}

TEST_F(HeldKeys, AnEscHeldDownOnTheQuestionToDiscardAnswersItOnceAndTheRepeatsReachNothing) {
    holdOnTheQuestion("Escape", 800ms, 2000ms);
}

} // namespace
} // namespace nivar::xkeys
