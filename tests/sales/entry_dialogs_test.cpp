/*
 * Works the dialogs around the invoice window by keys and clicks: laboratory orders, the
 * participants of a sale and the associate's contact data. The steps for a dialog are given to
 * inDialog before the key or click that opens it, and run while it is open. The tests then compare
 * the tables behind the dialog with the invoice under entry, since some of these rows are written
 * before the invoice is saved and have to follow its fate.
 */
#include "invoice_window.h"
#include "sales/ui/sales_forms.h"

#include <QTreeWidget>

namespace nivar {
namespace {

class InvoiceDialogs : public InvoicingWindow {
protected:
    // The sales forms join the workspace before a test body runs, so that a test can open them by
    // name.
    InvoiceDialogs() { workspace.add(salesForms()); }

    /// Starts an invoice for the associate, with one line.
    void startSale(const QString& customer = "1001") { type("{F5}" + customer + "{Enter}{F6}" + code(9) + "{Enter}"); }

    void payAndSave() {
        // The steps for the payment dialog must be in place before F9 opens it. F5 then saves, the
        // same key that starts an invoice when none is under entry.
        inDialog("fafppagos", "E{F9}");
        type("{F9}{F5}");
    }
};

TEST_F(InvoiceDialogs, ALaboratoryOrderIsOpenedTakenByTheInvoiceAndThenKeptAsInvoiced) {
    withQuirk("settlesLaboratoryOrders");
    // The parameter holds the next order number: the first order becomes 0000000041 and the
    // parameter moves to 42.
    given("update faparametr set ncodiorden = 41");
    Form& orders = open("fafplabord");
    type("{Ins}1001{Enter}{F2}");
    EXPECT_THAT(rows("select ccodiorden, cidasociad, cstatusord, dfechacrea is not null from faordenlab"),
                ElementsAre("0000000041|1001|N|S"));
    EXPECT_EQ(value("select ncodiorden from faparametr").integer(), 42);
    EXPECT_EQ(orders["cnombre"].text(), value("select cnombrecom from asmaestras where cidasociad = '1001'").text());
    type("{Ins}9999{Enter}");
    EXPECT_THAT(user.told(), ElementsAre("El cliente indicado no existe o no está activo."));
    // The next order is 42, so the refused customer 9999 used up no number.
    type("{Esc}{Ins}1002{Enter}{F2}");
    EXPECT_EQ(orders["ccodiorden"].text(), "0000000042");
    inDialog("busquedas", "0000000041{Enter}{Enter}");
    type("{F3}");
    EXPECT_EQ(orders["cidasociad"].text(), "1001");
    photograph(orders);
    orders.close();

    InvoiceForm& form = openForm();
    startSale();
    inDialog("fafplabord", [&](Form& order) {
        EXPECT_EQ(order["ccodiorden"].text(), "0000000041");
        // An order opened from the invoice cannot be deleted there: the button is hidden.
        EXPECT_FALSE(order.findChild<QWidget*>("cmdBorrar")->isVisible());
        click("cmdsalir");
    });
    form.focus("ccodiorden");
    type("41{Enter}");
    EXPECT_EQ(form.entry().draft().header.ccodiorden, "0000000041");
    EXPECT_THAT(user.told(), IsEmpty());

    // Once invoiced, the order stays as the invoice left it.
    given("update faordenlab set cstatusord = 'S', cnumerofac = '0000000007'");
    Form& again = open("fafplabord");
    type("{F4}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("ya se encuentra facturada con la factura 0000000007")));
    // Yes is ready for any question about deleting, so it is the order's status that keeps the
    // row, not a missing answer.
    user.willAnswer(Answer::Yes);
    type("{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("no puede modificarse ni eliminarse")));
    EXPECT_EQ(value("select count(*) from faordenlab").integer(), 2);
    again.close();
}

TEST_F(InvoiceDialogs, TheParticipantsOfASaleAreKeptUnderItsNumberAndGoWithARevert) {
    withQuirk("recordsParticipants");
    InvoiceForm& form = openForm();
    startSale();
    // The rows of the participants are keyed by this number while the invoice is still under
    // entry.
    const QString number = form.entry().draft().header.cnumdocume;
    inDialog("fafpfavend", [&](Form& dialog) {
        photograph(dialog);
        click("cmdAdicionaTodos");
        click("cmdSalir");
    });
    click("cmd_partvent");
    EXPECT_THAT(rows("select cnumdocume, ccodvendor from fafpfavend order by 2"),
                ElementsAre(number + "|ADMIN", number + "|CAJERA"));
    // Opened again, the dialog lists them as chosen; taking one back deletes its row.
    inDialog("fafpfavend", [&](Form& dialog) {
        EXPECT_EQ(dialog.control<QTreeWidget>("LstDerecho").topLevelItemCount(), 2);
        EXPECT_EQ(dialog.control<QTreeWidget>("lstDisponibles").topLevelItemCount(), 0);
        click("cmdQuitaTodos");
        // The test picks nothing in the list after taking all back, so this adds nobody and no row
        // is left.
        click("cmdAdicionaUno");
        dialog.accept();
    });
    click("cmd_partvent");
    EXPECT_EQ(value("select count(*) from fafpfavend").integer(), 0);

    inDialog("fafpfavend", [&](Form&) {
        click("cmdAdicionaTodos");
        click("cmdSalir");
    });
    click("cmd_partvent");
    user.willAnswer(Answer::Yes);
    // Reverting has to delete the participants too. The invoice was never saved, and its number
    // may be proposed again, so leftover rows would attach to another sale.
    type("{Esc}");
    EXPECT_FALSE(form.entry().entering());
    EXPECT_EQ(value("select count(*) from fafpfavend").integer(), 0);

    // With participants the save asks nothing; without, it asks.
    startSale();
    inDialog("fafpfavend", [&](Form&) {
        click("cmdAdicionaTodos");
        click("cmdSalir");
    });
    click("cmd_partvent");
    // The revert above asked its own question; it must not count against the save.
    user.questions.clear();
    payAndSave();
    EXPECT_EQ(saved.size(), 1);
    EXPECT_THAT(user.questions, IsEmpty());
}

TEST_F(InvoiceDialogs, TheAssociatesContactDataAreBroughtUpToDateFromTheInvoice) {
    withQuirk("showsAssociateInformation");
    InvoiceForm& form = openForm();
    type("{F5}");
    // The button depends on a customer: off on a new invoice, on once 1001 is entered and off
    // again after the revert.
    EXPECT_FALSE(form.control("cmdactuinfo").isEnabled());
    type("1001{Enter}");
    ASSERT_TRUE(form.control("cmdactuinfo").isEnabled());
    inDialog("FAFPINFOAS", [&](Form& info) {
        EXPECT_EQ(info["cidasociad"].text(), "1001");
        type("{F4}");
        info.focus("ctelecelul");
        type("8888-7777{F2}");
        photograph(info);
        click("cmdsalir");
    });
    click("cmdactuinfo");
    // Checked while the invoice is still under entry: the phone is written when the dialog saves,
    // not when the invoice does.
    EXPECT_EQ(value("select ctelecelul from asmaestras where cidasociad = '1001'").text(), "8888-7777");
    EXPECT_THAT(user.told(), IsEmpty());
    type("{Esc}");
    EXPECT_FALSE(form.control("cmdactuinfo").isEnabled());
}

TEST_F(InvoiceDialogs, TheAssociatesInformationGrantsWhatTheRegisterGrants) {
    atInstallation("0374");
    // As the menu grants: the register's window; no bar opens the associate's information.
    bool holdsTheRegister = true;
    // Captures holdsTheRegister by reference, so changing the variable later changes the right at
    // once. The associate's form is never granted by itself; the right to the register has to be
    // enough.
    session.menuGrants = [&](Session&, const QString& form) { return holdsTheRegister && form == "fafpfactur"; };
    openForm();
    type("{F5}1001{Enter}");
    const auto change = [&](const QString& phone) {
        inDialog("FAFPINFOAS", [&, phone](Form& info) {
            type("{F4}");
            // Without the right, F4 leaves the form out of Modify, and the phone must not be typed
            // into it.
            if (info.mode() == Mode::Modify) {
                info.focus("ctelecelul");
                type(phone + "{F2}");
            }
            // Back to Browse whatever happened, so that the exit button closes the dialog in both
            // cases.
            info.setMode(Mode::Browse);
            click("cmdsalir");
        });
        click("cmdactuinfo");
    };
    change("8888-7777");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(value("select ctelecelul from asmaestras where cidasociad = '1001'").text(), "8888-7777");

    // A user who does not hold the register changes nothing.
    holdsTheRegister = false;
    change("8888-6666");
    EXPECT_THAT(user.told(), ElementsAre("No posee derechos para modificar registros"));
    EXPECT_EQ(value("select ctelecelul from asmaestras where cidasociad = '1001'").text(), "8888-7777");
}

} // namespace
} // namespace nivar
