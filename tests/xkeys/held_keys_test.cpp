#include "xkeys/real_program.h"

#include "forms/type_ahead.h"

#include <chrono>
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
    /// nothing else. A try in which the server stamped the key down shorter than it waits before repeating it, as a
    /// stalled server may, tells nothing of the repeats; one at least must tell.
    void holdOnTheQuestion(const QString& key, milliseconds read, milliseconds down) {
        int repeated = 0;
        for (int time = 0; time < 3 && !HasFailure(); ++time) {
            SCOPED_TRACE(time + 1);
            display.key("Escape");
            display.awaitActive(questionTitle);
            program.settle();
            std::this_thread::sleep_for(read);
            repeated += downFor(display.hold(key, down)) >= display.repeat().delay ? 1 : 0;
            expectTheSaleStillUnderEntry();
        }
        EXPECT_GT(repeated, 0) << "the server stamped the key down shorter than its repeat's delay in every try";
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

// A desktop applies its own keyboard settings once the user has logged in, after a register that starts itself at
// log-in has read the server's repeat: started at 660 ms, then set to 300 ms (`xset r rate 300 30`), an Enter held
// 1.5 s on the question answered No, and its repeats, fresh presses at the pace read at the start, pressed Facturar
// and accepted the print: the sale was saved and printed, which nobody meant.
TEST_F(HeldKeys, AnEnterHeldDownOnTheQuestionAtARepeatSetAfterTheStartAnswersItOnce) {
    const RepeatSet desktops(display, 300ms, 30);
    holdOnTheQuestion("Return", 1200ms, 1500ms);
}

// Where the release of the Esc that answered the question never came, its next press, 0.6 s later, was taken for a
// repeat, within the second that a keyboard takes to start repeating: it reached nothing, and raised no question. A
// press that no release stamped as it comes before is a fresh one, however soon or late after the first: 0.7 s later
// it asks again.
TEST_F(HeldKeys, AFreshEscAfterALostReleaseAsksAgain) {
    display.key("Escape");
    readBox(questionTitle);
    display.press("Escape");
    ASSERT_TRUE(display.awaitGone(questionTitle));
    display.releaseUnseen("Escape");
    display.awaitActive(registerTitle);
    program.settle();
    std::this_thread::sleep_for(700ms);
    display.key("Escape");
    EXPECT_TRUE(readBox(questionTitle).id) << "the fresh Esc was taken for a repeat";
    EXPECT_EQ(display.countTitled(questionTitle), 1);
    display.key("Return");
    EXPECT_TRUE(display.awaitGone(questionTitle));
    display.awaitActive(registerTitle);
    program.settle();
    EXPECT_EQ(invoicesSaved(), invoicesBefore);
}

const QString salesReportTitle = "Reporte de Ventas";
const QString previewTitle = "Vista Preliminar";
const QString printerChoiceTitle = "Seleccionar impresora";

// The press of the Enter held on the print printed the sale; its repeats moved the next invoice's cursor from
// Cliente to Producto, where the next customer's 1001 was refused as a product code, and the credit sale typed behind
// it was saved as a cash sale.
TEST_F(HeldKeys, AnEnterHeldOnThePrintOfASaleSavedPrintsItOnceAndTheNextCustomersSaleStartsInCliente) {
    display.key("F5");
    readBox(printTitle);
    display.hold("Return", 1500ms);
    display.awaitActive(registerTitle);
    program.settle();
    EXPECT_EQ(program.printed().size(), 1);
    EXPECT_EQ(invoicesSaved(), invoicesBefore + 1);

    display.keys("1001 Enter", 8ms);
    program.settle();
    std::this_thread::sleep_for(1s);
    program.settle();
    ASSERT_EQ(display.active().title, registerTitle) << "the next customer's code was refused";
    display.key("F6");
    program.settle();
    scan("7441000000002");
    display.key("F8");
    acceptUntilPrinted(registerTitle);
    EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1", "7441000000002 x 1"));
    EXPECT_THAT(rows("select coalesce(d.cidasociad, '') || '|' || p.ccodformpa from fadocument d join fapagodocu p "
                     "using (nconsdocum) where d.cidasociad is not null"),
                ElementsAre("1001|99"));
}

/// The register with a sale of the rice, unpaid.
class HeldKeysOnAnUnpaidSale : public RealProgramTest {
protected:
    void SetUp() override {
        startSale();
        scan("7441000000001");
    }

    /// F9 held 0.9 s opens the payment once and pays nothing: left with Esc, the payment leaves the sale unpaid, and
    /// its save is refused. A hold that the server stamped shorter than it waits before repeating, as a stalled server
    /// may, tells nothing: the payment is left and F9 held again.
    void expectThePaymentOnceAndNothingPaid() {
        for (int time = 0; time < 3 && !HasFailure(); ++time) {
            SCOPED_TRACE(time + 1);
            const KeyStamps held = display.hold("F9", 900ms);
            display.awaitActive(paymentTitle);
            program.settle();
            std::this_thread::sleep_for(1s);
            program.settle();
            EXPECT_EQ(display.active().title, paymentTitle);
            display.key("Escape");
            display.awaitActive(registerTitle);
            program.settle();
            if (downFor(held) < display.repeat().delay)
                continue;
            display.key("F5");
            program.settle();
            std::this_thread::sleep_for(1s);
            program.settle();
            EXPECT_EQ(display.countTitled(printTitle), 0) << "the sale was paid by a repeat of F9";
            EXPECT_EQ(invoicesSaved(), 0);
            return;
        }
        ADD_FAILURE() << "the server stamped F9 down shorter than its repeat's delay in three tries";
    }
};

// F9 held for 0.9 s opened the payment, paid the exact amount with its repeat and opened the payment again.
TEST_F(HeldKeysOnAnUnpaidSale, F9HeldDownOpensThePaymentOnceAndPaysNothing) {
    expectThePaymentOnceAndNothingPaid();
}

// So it did where a desktop set the keyboard's repeat to 300 ms once the program had started, whose repeats passed
// for fresh presses at the pace read at the start.
TEST_F(HeldKeysOnAnUnpaidSale, F9HeldDownAtARepeatSetAfterTheStartOpensThePaymentOnceAndPaysNothing) {
    const RepeatSet desktops(display, 300ms, 30);
    expectThePaymentOnceAndNothingPaid();
}

// F9 pressed twice, the first's release taken by a stalled server only as the second came: it stamped the release and
// the next press alike, as it stamps a key's repeat, and the second F9, a fresh press, was dropped as one, and the
// payment stood. A keyboard repeats a key only once it has been down for the server's wait before repeating (660 ms
// here). Where the server itself stalled so long that it stamped the first F9 down for that wait, its stamps are
// those of F9 held down and repeated, which pays nothing: the payment stands.
TEST_F(RealProgramTest, F9PressedAgainAsAStalledServerTakesTheFirstsReleasePaysTheSale) {
    startSale();
    scan("7441000000001");
    const std::size_t from = display.keysTyped();
    display.press("F9", true);
    // The second F9 is pressed on the payment: a slow workstation may open it later than the quarter second.
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_TRUE(display.awaitActive(paymentTitle).id);
    std::this_thread::sleep_until(pressed + 250ms);
    display.keysAtOnce("F9", "F9");
    const milliseconds down = downFor(display.stampsSince(from).at(0));
    SCOPED_TRACE("the first F9 stamped down " + std::to_string(down.count()) + " ms");
    if (down >= display.repeat().delay - TypeAhead::jitter) {
        EXPECT_TRUE(readBox(paymentTitle).id);
        EXPECT_EQ(display.countTitled(paymentTitle), 1);
        return;
    }
    XDisplay::waitFor([&] { return display.countTitled(paymentTitle) == 0 || !program.running(); }, 10s);
    program.settle();
    EXPECT_EQ(display.countTitled(paymentTitle), 0) << "the second F9 was taken for a repeat";
    display.key("F5");
    acceptUntilPrinted(registerTitle);
    EXPECT_THAT(rows("select p.ccodformpa from fapagodocu p"), ElementsAre("01"));
}

// The F9 that pays and closes the payment, and the F5 and Esc typed behind it, read by the program at once: Qt had
// addressed all three to the payment, and the two after F9 reached its window once it had closed: nothing was saved.
TEST_F(RealProgramTest, TheKeysReadAtOnceWithTheF9ThatPaysReachTheRegister) {
    startSale();
    scan("7441000000001");
    display.key("F9");
    readBox(paymentTitle);
    display.keysAtOnce("F9 F5 Escape");
    XDisplay::waitFor(
        [&] { return (invoicesSaved() == 1 && display.active().title == registerTitle) || !program.running(); }, 10s);
    program.settle();
    // The print's dialog may show only now, after the save, and the Esc typed for it takes it away again.
    XDisplay::waitFor([&] { return display.active().title == registerTitle || !program.running(); }, 10s);
    EXPECT_EQ(display.active().title, registerTitle);
    EXPECT_EQ(invoicesSaved(), 1) << "the F5 reached the payment once it had closed";
    EXPECT_THAT(rows("select p.ccodformpa from fapagodocu p"), ElementsAre("01"));
    EXPECT_THAT(program.printed(), IsEmpty());
}

// After a print from the sales report's preview (Ctrl+P, Enter), Esc and Esc typed 0.7 s or 0.9 s apart to leave the
// preview and then the report: the second was swallowed and the report stayed. The first Esc's release never came,
// the preview unmapped under it, and the second, a fresh press, was taken for the first repeat of a key still down,
// which a keyboard sends up to a second after the press. Both act, however the server stamped them.
TEST_F(HeldKeys, EscTwiceAfterAPrintFromTheSalesReportsPreviewLeavesThePreviewAndThenTheReport) {
    // The sale saved, which the report shows; the first Esc takes away the notice of the printed invoice, the second
    // closes the register.
    display.key("F5");
    acceptUntilPrinted(registerTitle);
    display.key("Escape");
    program.settle();
    display.key("Escape");
    ASSERT_TRUE(display.awaitActive(mainTitle).id);
    program.settle();
    for (const milliseconds apart : {700ms, 900ms}) {
        SCOPED_TRACE(apart.count());
        display.key("alt+r");
        display.key("e");
        display.key("Return");
        ASSERT_TRUE(display.awaitActive(salesReportTitle).id);
        program.settle();
        display.key("ctrl+p");
        readBox(printTitle);
        // To the screen, as the dialog offers.
        display.key("Return");
        ASSERT_TRUE(display.awaitActive(previewTitle).id);
        program.settle();
        const qsizetype before = program.printed().size();
        display.key("ctrl+p");
        readBox(printerChoiceTitle);
        display.key("Return");
        ASSERT_TRUE(XDisplay::waitFor([&] { return program.printed().size() > before; }))
            << "nothing printed; in front: " << display.active().title.toStdString();
        display.awaitActive(previewTitle);
        program.settle();

        // The first Esc's release comes once the preview has gone, before the window manager has given the report
        // the focus: no window takes it.
        const auto pressed = std::chrono::steady_clock::now();
        display.press("Escape");
        ASSERT_TRUE(display.awaitGone(previewTitle));
        display.releaseUnseen("Escape");
        std::this_thread::sleep_until(pressed + apart);
        display.key("Escape");
        EXPECT_TRUE(XDisplay::waitFor(
            [&] { return display.countTitled(previewTitle) == 0 && display.countTitled(salesReportTitle) == 0; }, 10s))
            << "in front: " << display.active().title.toStdString();
        ASSERT_TRUE(display.awaitActive(mainTitle).id);
        program.settle();
    }
}

/// The quick sale of the Caja principal, with an item on the sale and a drawer that holds the change of any sale.
class HeldKeysAtTheQuickSale : public RealProgramTest {
protected:
    void SetUp() override {
        db.run("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic, dfechainic) "
               "values ('0001', '001', 1000000000, 1000000000, localtimestamp)");
        program.openQuickSale();
        item("1", "7441000000006");
        program.settle();
    }

    /// An item as a cashier types it: its quantity, Tab, the scan and the four Enters that keep it, 8 ms a key.
    void item(const QString& quantity, const QString& code) {
        display.keys(quantity + " Tab " + code + " Enter Enter Enter Enter", 8ms);
    }
};

// The Enter held on the cash receipt saved the sale, a repeat accepted the print that followed (a file that nobody
// asked for), and the later repeats reached the next item: "Cantidad incorrecta", and the cursor left in Producto,
// where the next item's quantity and scan loaded product 001 with the scan in "% Descuento".
TEST_F(HeldKeysAtTheQuickSale, AnEnterHeldOnTheCashReceiptSavesTheSaleOnceAndTheNextItemGoesOnTheNextSale) {
    display.key("F8");
    display.awaitActive(cashReceiptTitle);
    program.settle();
    display.keys("999999999", 8ms);
    program.settle();
    std::this_thread::sleep_for(500ms);
    display.hold("Return", 1500ms);
    display.awaitActive(printTitle);
    program.settle();
    std::this_thread::sleep_for(1s);
    program.settle();
    EXPECT_EQ(display.active().title, printTitle) << "a repeat answered the print";
    EXPECT_THAT(program.printed(), IsEmpty());
    EXPECT_EQ(invoicesSaved(), 1);
    display.key("Escape");
    display.awaitActive(quickSaleTitle);
    program.settle();

    item("1", "7441000000002");
    program.settle();
    EXPECT_EQ(display.active().title, quickSaleTitle) << "a box stands over the next item";
    display.key("F8");
    ASSERT_TRUE(display.awaitActive(cashReceiptTitle).id);
    program.settle();
    display.keys("999999999 Enter", 8ms);
    acceptUntilPrinted(quickSaleTitle);
    EXPECT_THAT(savedLines(), ElementsAre("7441000000006 x 1", "7441000000002 x 1"));
}

// The amount, the cash receipt's Enter and the print's typed at once, the program reading them together: the print's
// Enter, taken as the receipt closed and before the save had opened the print's dialog, went nowhere (to the closed
// receipt), or waited for the save's end, which came only once the dialog had closed. The dialog takes it.
TEST_F(HeldKeysAtTheQuickSale, TheEnterForThePrintReadWithTheCashReceiptsPrintsTheSale) {
    display.key("F8");
    readBox(cashReceiptTitle);
    display.keysAtOnce("999999999 Enter Enter");
    EXPECT_TRUE(XDisplay::waitFor([&] { return program.printed().size() == 1; }, 10s))
        << "the print's Enter reached nothing; in front: " << display.active().title.toStdString();
    EXPECT_EQ(invoicesSaved(), 1);
}

// A scanner's doubled characters ("44", "000000000") read by the server at once, as a loaded server reads what
// waited for it: it stamps a key's release and the next one's press alike, and Qt marks both a repeat. The repeat was
// dropped, the keys before it judged on their own, and the rest, "400000003", reached Producto.
TEST_F(RealProgramTest, AScanWithDoubledCharactersReadAtOnceOnARefusalGoesOnTheSaleWholeOnceTheRefusalIsAnswered) {
    startSale();
    scan("7441000000001");
    scan("9999");
    readBox("cargar_producto");
    const std::size_t from = display.keysTyped();
    display.keysAtOnce("7441000000003 Enter");
    const milliseconds gap = display.widestGapSince(from);
    program.settle();
    std::this_thread::sleep_for(1s);
    program.settle();
    EXPECT_EQ(display.active().title, "cargar_producto") << "the scan answered the refusal";
    EXPECT_TRUE(answerBox("cargar_producto", registerTitle));
    EXPECT_TRUE(saveSale());
    // Whole where the server stamped its keys within a burst; nothing of it where a stalled server moved them apart.
    if (gap <= TypeAhead::burst + TypeAhead::jitter)
        EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1", "7441000000003 x 1"));
    else
        EXPECT_THAT(savedLines(), ElementsAre("7441000000001 x 1")) << "keys stamped " << gap.count() << " ms apart";
}

} // namespace
} // namespace nivar::xkeys
