/*
 * Drives the window of cash movements as a cashier does, with its fields, buttons and keys, and
 * compares what the form shows with what was stored, printed and told. The same button starts a
 * movement and, pressed again, saves it. Most tests first sell a day, which leaves 10,000 of cash
 * in the drawer; the one about the first fund starts without it.
 */
#include "treasury/layouts/treasury_layouts.h"
#include "treasury/ui/treasury_forms.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class CashMovementsForm : public TreasuryScenario {
protected:
    CashMovementsForm() {
        workspace.add(treasuryForms());
        session.devices->layouts.add(treasuryLayouts());
    }
};

TEST_F(CashMovementsForm, ACashierPutsCashInPrintsTheVoucherAndVoidsIt) {
    sellTheDay();
    Form& form = open("fafpmovcaj");
    click("cmdNuevo");
    EXPECT_EQ(form["ccuentacon"].text(), "1-01-01-003");
    EXPECT_EQ(form["nsaldoefec"].number(), 10000);
    form["cnumdeposi"].enter("12");
    form["nmontotran"].enter(750);
    form["cdescripci"].enter("Fondo de cambio");
    photograph(form);
    // The form is already in a new movement, so this second press saves it and prints the voucher.
    click("cmdNuevo");
    EXPECT_THAT(user.told(), ElementsAre("Transacción aplicada satisfactoriamente"));
    EXPECT_EQ(form["cnumasient"].text(), "0000000001");
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "faremovcaj");
    // The balance after the movement: 10,000 in the drawer plus the 750 put in.
    EXPECT_THAT(output.reports[0].text(), Mentions("10,750.00"));

    // The answer has to be ready before the click, because voiding asks for confirmation.
    user.willAnswer(Answer::Yes);
    click("cmdAnular");
    EXPECT_EQ(form["cestadoact"].text(), "A");
    EXPECT_EQ(value("select nsaldoefec from fasaldocaj"), 10000);
    user.willAnswer(Answer::Yes);
    click("cmdAnular");
    // Reading the messages also clears them: that of the save, read above, is no longer in the
    // list.
    EXPECT_THAT(user.told(), ElementsAre("Transacción anulada satisfactoriamente", "La transacción ya está anulada"));
    expectBooksBalance(db);
}

TEST_F(CashMovementsForm, TheFirstFundOfADrawerShowsWhatWasSaved) {
    Form& form = open("fafpmovcaj");
    output.chosenPrinter.clear();
    // The message of the save already stands over what was saved.
    QStringList shownWithTheMessage;
    // The fields are read while the message is showing. Checks made afterwards would also pass if
    // the form were refreshed only once the message was closed.
    user.whenTold = [&](const Message&) {
        shownWithTheMessage = {form["cnumasient"].text(), form["nsaldoefec"].number().toString()};
    };
    // Ins starts the movement and F2 saves it. No sales were made before, so the balance
    // afterwards is the typed 50,000 alone.
    type("{Ins}{Tab}{Tab}1{Tab}Fondo de cambio{Tab}50000{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Transacción aplicada satisfactoriamente"));
    EXPECT_THAT(shownWithTheMessage, ElementsAre("0000000001", "50000"));
    EXPECT_EQ(form["cnumasient"].text(), "0000000001");
    EXPECT_EQ(form["nsaldoefec"].number(), 50000);
}

TEST_F(CashMovementsForm, EscAsksBeforeDroppingATypedAmountAndTheSaveIsStampedWhenItHappens) {
    sellTheDay();
    Form& form = open("fafpmovcaj");
    // An empty movement is dropped without a question, which is why the list of questions below
    // holds just the one about the typed amount.
    type("{Ins}{Esc}");
    EXPECT_EQ(form.mode(), Mode::Browse);
    type("{Ins}{Tab}{Tab}12{Tab}Fondo{Tab}750");
    user.willAnswer(Answer::No);
    type("{Esc}");
    EXPECT_EQ(form.mode(), Mode::New);
    EXPECT_EQ(form["nmontotran"].number(), 750);
    EXPECT_THAT(user.questions, ElementsAre("¿Desea descartar el movimiento en proceso?"));

    // The form was opened hours before the server's moment of the save.
    const QTime saved(14, 35, 12);
    session.serverClock = [&] { return QDateTime(session.workDate(), saved); };
    // The session's own time becomes 11:35:12, three hours before the save, so a stamp taken from
    // it would differ from the expected 14:35:12.
    session.vpbdfechahoy.setTime(saved.addSecs(-3 * 3600));
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Transacción aplicada satisfactoriamente"));
    // The work date, at the server's time of the save rather than that of the sign-on.
    EXPECT_EQ(value("select dfechacrea from famovcajas").dateTime(), QDateTime(session.workDate(), saved));
}

TEST_F(CashMovementsForm, ARefusedSaveKeepsTheEntry) {
    sellTheDay();
    Form& form = open("fafpmovcaj");
    click("cmdNuevo");
    // Changing the type empties the account that a new movement starts with.
    form["ctipomovim"].enter(QString("C"));
    EXPECT_EQ(form["ccuentacon"].text(), "");
    form["cnumdeposi"].enter("5");
    // Twice the 10,000 in the drawer. The refusal has to leave the form in its new mode with the
    // amount still there to be corrected.
    form["nmontotran"].enter(20000);
    click("cmdNuevo");
    EXPECT_THAT(user.told(), ElementsAre("El saldo de la caja es menor al monto del depósito"));
    EXPECT_EQ(form.mode(), Mode::New);
    EXPECT_EQ(form["nmontotran"].number(), 20000);
}

} // namespace
} // namespace nivar
