#include "core/passwords.h"
#include "forms/grid.h"
#include "forms/type_ahead.h"
#include "invoice_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>

namespace nivar {
namespace {

using namespace std::chrono_literals;

/// The products of the invoice's grid, by their bar codes.
QStringList codesOf(const Table& rows) {
    QStringList codes;
    for (const Row& row : rows)
        codes += row.text("cnumproduc").right(13);
    return codes;
}

/// The register's window with a cashier who types ahead, as a scanner does, and boxes on the screen.
class TypingAhead : public InvoicingWindow {
protected:
    TypingAhead() { showBoxes(); }

    /// A cash sale of one product, saved; the next invoice is then ready.
    void sellForCash(int place) { typeAhead("{F6}" + code(place) + "{Enter}{F9}{F9}{F5}"); }

    /// The register with a cash sale of one product under entry.
    InvoiceForm& openSaleOfOne() {
        InvoiceForm& form = openForm();
        typeAhead("{F5}{F6}" + code(1) + "{Enter}");
        EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(1)));
        return form;
    }

    /// The register with a sale to associate 1001 under entry, which F8 saves on credit as "CRED000001".
    InvoiceForm& openCreditSale() {
        creditOperation = "CRED000001";
        InvoiceForm& form = openForm();
        typeAhead("{F5}1001{Enter}{F6}" + code(1) + "{Enter}");
        return form;
    }
};

// After a save the next invoice is ready, yet the hint says "F5 Nuevo o facturar": F5 there saved an empty invoice,
// and its box took the F6 and the first scan.
TEST_F(TypingAhead, F5OnTheInvoiceReadiedByASaveKeepsItOpenAndLosesNoScan) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}");
    sellForCash(9);
    ASSERT_EQ(saved.size(), 1);
    typeAhead("{F5}{F6}{F5}" + code(1) + "{Enter}{F6}" + code(2) + "{Enter}");
    EXPECT_THAT(boxesRead, IsEmpty());
    EXPECT_TRUE(form.entry().entering());
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(1), code(2)));
    EXPECT_EQ(saved.size(), 1);
    // An invoice that the cashier has begun is refused without a product, as before.
    user.willAnswer(Answer::Yes);
    typeAhead("{Esc}{F5}1001{Enter}{F5}");
    EXPECT_THAT(boxesRead, ElementsAre("No se ha incluido ningún producto en la factura"));
    EXPECT_EQ(saved.size(), 1);
}

// The box that refused 9999 was closed by the next scan's Enter: only 043 and 045 were saved, and the cashier saw
// neither the box nor the loss.
TEST_F(TypingAhead, AnUnknownCodeIsSeenAndNoScanAfterItIsLost) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}7441000000043{Enter}7441000009999{Enter}7441000000044{Enter}7441000000045{Enter}");
    ASSERT_EQ(boxesRead.size(), 1);
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(43), code(44), code(45)));
    EXPECT_EQ(form.entry().draft().lines.size(), 3);
    EXPECT_EQ(focused(), "cnumproduc");
}

// After a credit sale "Operación -> CRED000001" took the next customer's F6 and first scan, and the second scan
// landed in Cliente.
TEST_F(TypingAhead, TheOperationsNumberAfterACreditTakesNoneOfTheNextSalesKeys) {
    InvoiceForm& form = openCreditSale();
    typeAhead("{F8}{F6}" + code(3) + "{Enter}" + code(4) + "{Enter}");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].ctipdocume(), "CR");
    EXPECT_THAT(boxesRead, ElementsAre("Operación -> CRED000001"));
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(3), code(4)));
    EXPECT_EQ(form["cidasociad"].text(), "");
    EXPECT_EQ(form["cnombrecli"].text(), "VENTA DE CONTADO");
}

// A trained cashier types the Enter for "Operación -> CRED000001" with the print's Esc, before the box shows: it was
// held and given back to the next invoice, where it moved the cursor from the empty Cliente to Nombre, and the next
// customer's "1001" went over the name: a cash sale named "1001", not on the associate's credit.
TEST_F(TypingAhead, TheEnterTypedForTheOperationsNumberReachesNoneOfTheNextSale) {
    InvoiceForm& form = openCreditSale();
    typeAhead("{F8}{Enter}1001{Enter}{F6}" + code(3) + "{Enter}" + code(4) + "{Enter}{F8}{Enter}");
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].ctipdocume(), "CR");
    EXPECT_EQ(saved[1].customer.cidasociad, "1001");
    EXPECT_EQ(saved[1].products().size(), 2);
    EXPECT_THAT(boxesRead, ElementsAre("Operación -> CRED000001", "Operación -> CRED000001"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(focused(), "cidasociad");
}

// The Enter typed with F8 goes with "Operación -> CRED000001", which stands until a key pressed once it could be
// read. The next customer's F6 and scans, typed before, went on the next invoice once it was answered, but the F9 F9 F5
// that the cashier typed a second after it showed, to pay and save that invoice, reached nothing.
TEST_F(TypingAhead, TheFormsKeysTypedOnTheOperationsNumberOnceReadCloseItAndFinishTheNextSale) {
    openCreditSale();
    boxKeys = {"{F9}{F9}{F5}"};
    typeAhead("{F8}{Enter}{F6}" + code(3) + "{Enter}" + code(4) + "{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("Operación -> CRED000001"));
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].ctipdocume(), "CR");
    EXPECT_THAT(saved[0].products(), ElementsAre("00" + code(1)));
    EXPECT_EQ(saved[1].customer.cidasociad, "");
    EXPECT_THAT(saved[1].products(), ElementsAre("00" + code(3), "00" + code(4)));
    ASSERT_EQ(saved[1].payments.size(), 1);
    EXPECT_EQ(saved[1].payments[0].ccodformpa, "01");
    EXPECT_FALSE(TypeAhead::holding());
}

// The next customer's keys typed in one burst that began before "Operación -> CRED000001" could be read and ended
// after: the Esc at its end, typed for the print that F5 offers, was taken as the box's answer, though no one typing
// at a scanner's speed had read the box.
TEST_F(TypingAhead, AKeyOfABurstBegunBeforeTheOperationsNumberCouldBeReadAnswersNothing) {
    InvoiceForm& form = openCreditSale();
    typeAhead(keyByKey("{F8}{Enter}", 8ms) + "{+182ms}" +
              keyByKey("{F6}" + code(3) + "{Enter}" + code(4) + "{Enter}{F9}{F9}{F5}", 8ms) + "{+100ms}{Esc}");
    EXPECT_THAT(boxesRead, ElementsAre("Operación -> CRED000001"));
    ASSERT_EQ(saved.size(), 2);
    EXPECT_THAT(saved[1].products(), ElementsAre("00" + code(3), "00" + code(4)));
    // The Esc reached the invoice that the save readied, and dropped it.
    EXPECT_FALSE(form.entry().entering());
    EXPECT_FALSE(TypeAhead::holding());
}

// Esc held down at "¿Desea descartar la factura en proceso?", where Esc is No, then Sí: the Escs held behind the
// question came back and closed the register's window as well.
TEST_F(TypingAhead, EscHeldDownAtTheQuestionToDiscardGoesWithTheQuestion) {
    showQuestions();
    InvoiceForm& form = openSaleOfOne();
    boxKeys = {"Y"};
    typeAhead("{Esc}{Esc}{Esc}{Esc}");
    EXPECT_THAT(boxesRead, ElementsAre("¿Desea descartar la factura en proceso?"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_THAT(gridRows(), IsEmpty());
    EXPECT_TRUE(saved.empty());
}

// An impatient second Enter after an unknown code was held behind its refusal and given back to Producto, which
// raised the refusal again; the next scan went into that second box and was lost.
TEST_F(TypingAhead, AnEnterPressedAgainAfterAnUnknownCodeRaisesNoSecondBoxAndTheNextScanIsKept) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}" + code(43) + "{Enter}7441000009999{Enter}{Enter}");
    typeAhead(code(44) + "{Enter}");
    EXPECT_EQ(boxesRead.size(), 1);
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(43), code(44)));
    EXPECT_EQ(form.entry().draft().lines.size(), 2);
    EXPECT_EQ(focused(), "cnumproduc");
}

// The second F9 of "F9 F9", typed while the payment dialog opened, was dropped.
TEST_F(TypingAhead, TheSecondF9ReachesThePaymentDialogAndPaysTheExactAmount) {
    openForm();
    typeAhead("{F5}");
    sellForCash(9);
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved[0].payments.size(), 1);
    EXPECT_EQ(saved[0].payments[0].ccodformpa, "01");
    EXPECT_EQ(saved[0].payments[0].nmontoapli, 3390);
    EXPECT_THAT(boxesRead, IsEmpty());
}

// At the register's first open the payment dialog takes a while to show, and the Tab and the amount typed meanwhile
// reach it in one burst: the amount that the dialog proposed on arriving at Monto Recibido came between the digits and
// wiped those typed before it.
TEST_F(TypingAhead, TheAmountTypedAsThePaymentDialogFirstOpensIsTheAmountReceived) {
    openForm();
    QString received;
    inDialog("fafppagos", [&](Form& dialog) {
        // As the window system hands over keys that waited: one after the other, with nothing run between them.
        for (const auto& [key, text] : {std::pair{Qt::Key_Tab, QString()},
                                        {Qt::Key_2, "2"},
                                        {Qt::Key_0, "0"},
                                        {Qt::Key_0, "0"},
                                        {Qt::Key_0, "0"}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
        QApplication::processEvents();
        received = dialog["nmontoreci"].text();
        type("{Esc}");
    });
    typeAhead("{F5}{F6}" + code(1) + "{Enter}{F6}" + code(2) + "{Enter}{F9}");
    EXPECT_EQ(received, "2000");
}

// At the first open, before any F5, "1001" and Enter went nowhere, and the next F6 began a cash sale.
TEST_F(TypingAhead, ACustomerTypedBeforeTheFirstF5OpensTheInvoiceForThatCustomer) {
    InvoiceForm& form = openForm();
    typeAhead("1001{Enter}{F6}" + code(9) + "{Enter}");
    EXPECT_TRUE(form.entry().entering());
    EXPECT_EQ(form.entry().draft().customer.cidasociad, "1001");
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(9)));
    EXPECT_THAT(boxesRead, IsEmpty());
}

// "Ins, Supr y M en las líneas": while the line for the next scan stood open, the first M only closed it and Supr did
// nothing.
TEST_F(TypingAhead, SuprAndMActAtTheFirstPressWhileTheLineForTheNextScanStandsOpen) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}" + code(1) + "{Enter}" + code(2) + "{Enter}" + code(3) + "{Enter}");
    ASSERT_EQ(form.entry().lineState(), LineState::New);
    Grid& grid = form.control<Grid>("grdDetalle");
    grid.setFocus();
    grid.setCurrentRow(0);
    user.willAnswer(Answer::Yes);
    typeAhead("{Delete}");
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(2), code(3)));
    EXPECT_THAT(user.questions, ElementsAre("¿Desea eliminar el producto actual?"));
    typeAhead("{F6}");
    ASSERT_EQ(form.entry().lineState(), LineState::New);
    grid.setFocus();
    grid.setCurrentRow(1);
    typeAhead("M");
    EXPECT_EQ(form.entry().lineState(), LineState::Changing);
    EXPECT_EQ(form["cnumproduc"].text().right(13), code(3));
    EXPECT_EQ(focused(), "ncantidad");
}

// Scans 0.28 s apart: 044 reached the refusal of 9999 within half a second and was held, but 045 came after it: its
// digits went into the box, which takes no text, and its Enter closed it. 045 was on no line, and the refusal stood
// for under 0.6 s.
TEST_F(TypingAhead, AScanTypedOnTheRefusalOnceItCouldBeReadGoesOnTheInvoiceAndTheRefusalStandsToBeRead) {
    InvoiceForm& form = openForm();
    boxKeys = {code(45) + "{Enter}"};
    typeAhead("{F5}{F6}" + code(43) + "{Enter}7441000009999{Enter}" + code(44) + "{Enter}");
    // Read, then read again once 045 had been typed on it, and answered by Enter.
    ASSERT_EQ(boxesRead.size(), 2);
    EXPECT_EQ(boxesRead[0], boxesRead[1]);
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(43), code(44), code(45)));
    EXPECT_EQ(form.entry().draft().lines.size(), 3);
    EXPECT_EQ(focused(), "cnumproduc");
}

// Esc and S typed at once: "¿Desea descartar la factura en proceso?" stood until the S pressed once it was read, but
// the S held behind it was given back to the idle register, which opened a new invoice with "S" in Cliente; the next
// customer's "1001" made "S1001", F6 was refused, and the scans went into Nombre and Pedido.
TEST_F(TypingAhead, TheLetterTypedWithEscToDiscardTheSaleGoesWithTheQuestion) {
    showQuestions();
    spanishButtons();
    InvoiceForm& form = openSaleOfOne();
    boxKeys = {"S"};
    typeAhead("{Esc}S");
    EXPECT_THAT(boxesRead, ElementsAre("¿Desea descartar la factura en proceso?"));
    EXPECT_THAT(gridRows(), IsEmpty());
    EXPECT_FALSE(form.entry().entering());
    EXPECT_EQ(form["cidasociad"].text(), "");
    typeAhead("1001{Enter}{F6}" + code(13) + "{Enter}" + code(14) + "{Enter}");
    EXPECT_EQ(form.entry().draft().customer.cidasociad, "1001");
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(13), code(14)));
    EXPECT_EQ(focused(), "cnumproduc");
    EXPECT_THAT(boxesRead, ElementsAre("¿Desea descartar la factura en proceso?"));
    EXPECT_TRUE(saved.empty());
}

// A line's change that the supervisor must authorise: the quantity typed with M, before the supervisor's dialog could
// be seen, went into Supervisor, and the supervisor's name after it.
TEST_F(TypingAhead, TheQuantityTypedWithMWaitsForTheSupervisorAndGoesOnTheLine) {
    given("update faparametr set cutisuperv = 'S'");
    given("insert into geadminusu (ccodigousu, cstatususu) values ('JEFE', 'A')");
    given("update facajas set cusuasuper = 'JEFE'");
    setPassword(session, "JEFE", "secreto");
    InvoiceForm& form = openSaleOfOne();
    Grid& grid = form.control<Grid>("grdDetalle");
    grid.setFocus();
    grid.setCurrentRow(0);
    inDialog("fafpclaves", "JEFE{Enter}secreto{Enter}");
    typeAhead("M5{Enter}");
    EXPECT_THAT(boxesRead, IsEmpty());
    EXPECT_EQ(form.entry().lineState(), LineState::Changing);
    EXPECT_EQ(form["ncantidad"].number(), 5);
    EXPECT_EQ(focused(), "cnumproduc");
}

// The cashier saves and goes on to the next customer at once; the save is refused, as the quote went stale, and the
// payment dialog comes back, which the cashier reads and leaves with Esc. The keys typed for the next customer, held
// behind the refusal, were then given back to the refused sale: 003 went on it, F9 F9 paid it and F5 saved it.
TEST_F(TypingAhead, TheKeysTypedBehindARefusedSaveFinishNothing) {
    openCreditSale();
    quoteStale = true;
    inDialog("fafppagos", "{Esc}");
    typeAhead("{F8}{Enter}{F6}" + code(3) + "{Enter}{F9}{F9}{F5}");
    EXPECT_THAT(boxesRead, ElementsAre(StaleQuote().message.text));
    EXPECT_EQ(saved.size(), 1) << "only the save refused";
    EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(1)));
    EXPECT_FALSE(TypeAhead::holding());
}

// F8 on a cash sale, refused as the sale has no customer, with the payment dialog's Enter and the next customer's keys
// typed at once; or F5 on the unpaid sale. Neither refusal names a field, so the cursor stayed on the empty Producto
// of the line for the next scan, and the keys held behind the refusal were given back as behind a refused code: 003
// went on the refused sale, F9 F9 paid it and F5 saved it, lines 001 and 003 that nobody confirmed.
TEST_F(TypingAhead, TheKeysTypedBehindARefusalThatNamesNoFieldFinishNothing) {
    InvoiceForm& form = openSaleOfOne();
    const QString nextCustomer = "{F6}" + code(3) + "{Enter}{F9}{F9}{F5}";
    const std::vector<std::pair<QString, QString>> refused{
        {"{F8}{Enter}", "Debe seleccionar el cliente para realizar el crédito"},
        {"{F5}", "No se ha incluído el pago de la factura"},
    };
    for (const auto& [keys, told] : refused) {
        SCOPED_TRACE(told.toStdString());
        boxesRead.clear();
        ASSERT_EQ(focused(), "cnumproduc");
        ASSERT_EQ(form["cnumproduc"].text(), "");
        typeAhead(keyByKey(keys + nextCustomer, 8ms));
        EXPECT_THAT(boxesRead, ElementsAre(told));
        EXPECT_TRUE(saved.empty());
        EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(1)));
        EXPECT_THAT(form.entry().draft().payments, IsEmpty());
        EXPECT_FALSE(TypeAhead::holding());
    }
}

// At a register that stores each scan at once, a scan refused for its stock is a refusal of the line, as an unknown
// code is: the scans and keys typed behind it are the next items', and finish the sale.
TEST_F(TypingAhead, TheKeysTypedBehindAScanRefusedForItsStockGoOnTheSale) {
    given("update inexistenc set nexistenci = 0 where cnumproduc = '00" + code(2) + "'");
    openForm();
    typeAhead(keyByKey("{F5}{F6}" + code(1) + "{Enter}" + code(2) + "{Enter}" + code(3) + "{Enter}{F9}{F9}{F5}", 8ms));
    EXPECT_THAT(boxesRead, ElementsAre("La cantidad de producto excede la existencia en la bodega respectiva"));
    ASSERT_EQ(saved.size(), 1);
    QStringList sold;
    for (const InvoiceLine& line : saved[0].lines)
        sold += line.cnumproduc.right(13);
    EXPECT_THAT(sold, ElementsAre(code(1), code(3)));
}

// F6 refused for the missing name: the scans typed after it went into Nombre and Pedido.
TEST_F(TypingAhead, TheScansTypedBehindARefusedLineReachNothing) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}{Enter}{Ctrl+A}{Backspace}");
    ASSERT_EQ(focused(), "cnombrecli");
    typeAhead("{F6}" + code(1) + "{Enter}" + code(2) + "{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("Debe incluir el nombre del cliente"));
    EXPECT_FALSE(form["cnombrecli"].text().contains(code(1)));
    EXPECT_EQ(form["cnumpedido"].text(), "");
    EXPECT_THAT(gridRows(), IsEmpty());
}

// A scanner whose keys come 60 or 100 ms apart, a wireless one or one set with a delay between keys, on the refusal
// of an unknown code: each digit went nowhere, and the scan's Enter answered the refusal. The scan was on no line.
TEST_F(TypingAhead, AScanTypedOnTheRefusalAsASlowScannerSendsItGoesOnTheInvoice) {
    for (const std::chrono::milliseconds apart : {8ms, 60ms, 100ms}) {
        SCOPED_TRACE(apart.count());
        boxesRead.clear();
        boxKeys = {keyByKey(code(45) + "{Enter}", apart)};
        openForm();
        typeAhead("{F5}{F6}" + keyByKey(code(43) + "{Enter}7441000009999{Enter}", apart));
        EXPECT_EQ(boxesRead.size(), 2);
        EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(43), code(45)));
        EXPECT_EQ(focused(), "cnumproduc");
        form_.reset();
    }
}

// With every core busy, the server stamped two keys of a scan on the read refusal of a code further apart than a burst
// and a key's delivery allow: the keys before were judged typed on their own, and what was left, "42 Enter", was a scan
// of its own, a code that no product has, refused once the box was answered (or a product's, which went on the
// invoice). Nothing of a split scan reaches the invoice; the refusal stands to be read again, and the next scan goes on
// once it is answered.
TEST_F(TypingAhead, WhatIsLeftOfAScanSplitOnTheRefusalByALateKeyReachesNothing) {
    keysInRealTime = true;
    for (const QString later : {"{+300ms}", "{+450ms}"}) {
        SCOPED_TRACE(later.toStdString());
        boxesRead.clear();
        // At 100 ms a key, its twelfth stamped that long after the eleventh.
        boxKeys = {keyByKey(code(42).left(11), 100ms) + later + keyByKey(code(42).mid(11) + "{Enter}", 100ms)};
        openForm();
        typeAhead("{F5}{F6}" + code(43) + "{Enter}7441000009999{Enter}");
        typeAhead(code(45) + "{Enter}");
        EXPECT_EQ(boxesRead.size(), 2);
        EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(43), code(45)));
        EXPECT_EQ(focused(), "cnumproduc");
        form_.reset();
    }
}

// On "¿Desea descartar la factura en proceso?", read, the answer and the next key typed at once were taken for a scan:
// the question stood until it was answered again, and then the S went into Producto, refused as an unknown code. A
// burst that holds an F-key is no scan: its letter answers, and F6 acts once the answer's work is done.
TEST_F(TypingAhead, TheAnswerAndTheKeyTypedWithItOnTheQuestionToDiscardEachDoTheirWork) {
    showQuestions();
    spanishButtons();
    for (const QString answer : {"S", "N"}) {
        SCOPED_TRACE(answer.toStdString());
        boxesRead.clear();
        InvoiceForm& form = openSaleOfOne();
        boxKeys = {answer + "{F6}" + code(2) + "{Enter}"};
        typeAhead("{Esc}");
        EXPECT_THAT(boxesRead, ElementsAre("¿Desea descartar la factura en proceso?"));
        EXPECT_TRUE(form.entry().entering());
        EXPECT_EQ(form["cidasociad"].text(), "");
        const QStringList sold = answer == "S" ? QStringList{code(2)} : QStringList{code(1), code(2)};
        EXPECT_EQ(codesOf(gridRows()), sold);
        EXPECT_EQ(focused(), "cnumproduc");
        EXPECT_TRUE(saved.empty());
        form_.reset();
    }
}

// Enter held down for a second and a half on "¿Desea descartar la factura en proceso?" to say No: the first Enter
// answered, and the keyboard's repeats pressed Facturar: the sale was saved and printed, or, unpaid, refused for its
// payment.
TEST_F(TypingAhead, AnEnterHeldDownOnTheQuestionToDiscardAnswersItAndTheRepeatsReachNothing) {
    showQuestions();
    for (const bool paid : {true, false}) {
        SCOPED_TRACE(paid ? "paid" : "unpaid");
        boxesRead.clear();
        saved.clear();
        printed.clear();
        InvoiceForm& form = openSaleOfOne();
        if (paid) {
            typeAhead("{F9}{F9}");
        } else {
            inDialog("fafppagos", "{Esc}");
            typeAhead("{F9}");
        }
        ASSERT_EQ(focused(), "cmdNuevo");
        boxKeys = {"{Enter held 1.5s}"};
        typeAhead("{Esc}");
        EXPECT_THAT(boxesRead, ElementsAre("¿Desea descartar la factura en proceso?"));
        EXPECT_TRUE(form.entry().entering());
        EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(1)));
        EXPECT_TRUE(saved.empty());
        EXPECT_TRUE(printed.empty());
        EXPECT_FALSE(TypeAhead::holding());
        form_.reset();
    }
}

// A code typed by hand and, at once, the keys that pay and save: F9 took the code as it left Producto, and its refusal
// passed for the line's own, so the held F9 opened the payment dialog behind the box and F9 F5 saved the sale
// without the code. A refusal raised in another key's action than the line's own Enter or Tab is that work's.
TEST_F(TypingAhead, TheKeysTypedBehindACodeRefusedAsAFunctionKeyTakesItReachNothing) {
    const QString nextCustomer = "{F6}" + code(3) + "{Enter}{F9}{F9}{F5}";
    for (const QString& keys : {QString("9999{F9}{F9}{F5}"), "9999{F5}" + nextCustomer, "9999{F6}" + nextCustomer,
                                "9999{F8}{Enter}" + nextCustomer}) {
        SCOPED_TRACE(keys.toStdString());
        boxesRead.clear();
        saved.clear();
        InvoiceForm& form = openSaleOfOne();
        ASSERT_EQ(focused(), "cnumproduc");
        typeAhead(keys);
        EXPECT_THAT(boxesRead, ElementsAre("El producto seleccionado no existe"));
        EXPECT_TRUE(saved.empty());
        EXPECT_THAT(codesOf(gridRows()), ElementsAre(code(1)));
        EXPECT_THAT(form.entry().draft().payments, IsEmpty());
        EXPECT_FALSE(TypeAhead::holding());
        form_.reset();
    }
}

} // namespace
} // namespace nivar
