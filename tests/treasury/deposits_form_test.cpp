/*
 * Drives the deposit forms as a cashier does, by clicks, keys and focus moves, and compares what
 * they show with what the database then holds. A deposit goes from the button or key that starts
 * it, through the voucher number and the documents or cash chosen, to the save that returns the
 * form to browsing. The starting balances come from the scenario's day of sales or, for the
 * restaurant, from rows inserted by the test.
 */
#include "forms/grid.h"
#include "treasury/layouts/treasury_layouts.h"
#include "treasury/ui/treasury_forms.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class DepositsForm : public TreasuryScenario {
protected:
    DepositsForm() {
        workspace.add(treasuryForms());
        session.devices->layouts.add(treasuryLayouts());
    }
};

TEST_F(DepositsForm, ACashierDepositsTheChequeAndSomeCashAndPrintsTheVoucher) {
    sellTheDay();
    Form& form = open("fafpdepodo");
    click("cmdNuevo");
    EXPECT_EQ(form["nsaldoefec"].number(), 10000);
    Grid& grid = form.control<Grid>("grdDocumentos");
    ASSERT_EQ(grid.rows().size(), 2);
    form["cnumdeposi"].enter("7");
    form.focus(grid);
    // Rows count from 0: the cash comes first and the cheque is row 1, which the space bar then
    // selects.
    grid.setCurrentRow(1);
    type("{Space}");
    // The register holds 10000 in cash, so 15000 is refused when the focus leaves the field and
    // the cash falls back to 10000. The total of 15000 checked below is that cash plus the cheque
    // of 5000, not the amount typed.
    form["nmontoefec"].enter(15000);
    form.focus("cobservaci");
    EXPECT_THAT(user.told(), ElementsAre("El monto a depositar excede el saldo en efectivo"));
    EXPECT_EQ(form["nmontotot"].number(), 15000);
    photograph(form);
    // The button that began the deposit also saves it while one is being entered.
    click("cmdNuevo");
    // Reading the messages also takes them away, so the earlier warning does not count here.
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(form.mode(), Mode::Browse);
    // The cash goes from 10000 to 0 and the documents from 8000 to 3000, the rest being the card
    // voucher.
    EXPECT_THAT(rows("select nsaldoefec, nsaldodocu from fasaldocaj"), ElementsAre("0|3000"));
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].rows().size(), 2);
    expectBooksBalance(db);
}

TEST_F(DepositsForm, TheCashTypedIsDepositedByF2AtOnceAndRevertingLeavesItAside) {
    sellTheDay();
    Form& form = open("fafpdepodo");
    type("{Ins}");
    // A new deposit starts on the register and goes down the fields as they read.
    QStringList order{focused()};
    for (int field = 0; field < 3; ++field) {
        type("{Tab}");
        order += focused();
    }
    EXPECT_THAT(order, ElementsAre("ccodigocaj", "ccodibanca", "cctabancar", "cnumdeposi"));
    form["cnumdeposi"].enter("9");
    form.focus("nmontoefec");
    // Escape drops the deposit without a question or a row, so number 9 can be used again below.
    type("500{Esc}");
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_THAT(user.told(), IsEmpty());

    // The form was opened hours before the server's moment of the save.
    const QTime saved(14, 35, 12);
    session.serverClock = [&] { return QDateTime(session.workDate(), saved); };
    // The session's own time is put at 11:35:12, three hours before the server's, so that a save
    // stamped with the wrong one of the two is noticed.
    session.vpbdfechahoy.setTime(saved.addSecs(-3 * 3600));
    type("{Ins}");
    form["cnumdeposi"].enter("9");
    form.focus("nmontoefec");
    // F2 saves while the focus is still in the cash field, so the amount has to be taken over
    // without leaving it.
    type("4000{F2}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_EQ(value("select nmontodepo from faencadepo where cnumdeposi = '0000000009'").number(), 4000);
    // The work date, at the server's time of the save.
    EXPECT_EQ(value("select dfechacrea from faencadepo").dateTime(), QDateTime(session.workDate(), saved));
}

TEST_F(DepositsForm, ASavedRestaurantDepositStaysShownAsItWasEntered) {
    given("insert into fafactsoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, nmontotota) "
          "values (9001, 9001, '0001', '001', 1000)");
    // The cash payment received 1200 but applied 1000. The balance inserted next counts the 1000,
    // as the difference is not the register's.
    given("insert into fapagosoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli) "
          "values (9001, 9001, '0001', '001', '01', 1200, 1000), (9001, 9001, '0001', '001', '02', 300, 300)");
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nsaldodocu) values ('0001', '001', 1000, 300)");
    Form& form = open("fafpdepsod");
    click("cmdNuevo");
    Grid& grid = form.control<Grid>("grdDocumentos");
    ASSERT_EQ(grid.rows().size(), 2);
    form["cnumdeposi"].enter("12");
    form["cobservaci"].enter("Cheque del mediodía");
    form.focus(grid);
    grid.setCurrentRow(1);
    type("{Space}");
    click("cmdNuevo");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(form.mode(), Mode::Browse);
    // The deposit as entered: its documents, its total and its notes; the balances as they now are.
    EXPECT_EQ(grid.rows().size(), 2);
    // The cheque alone makes up the 300; the cash row is still listed but was not selected.
    EXPECT_EQ(form["nmontotot"].number(), 300);
    EXPECT_EQ(form["cobservaci"].text(), "Cheque del mediodía");
    EXPECT_EQ(form["nsaldodocu"].number(), 0);
    EXPECT_EQ(value("select nmontodepo from faencadeso").number(), 300);
}

TEST_F(DepositsForm, CardsTakeNoBankAndAnEmptyDepositIsRefused) {
    sellTheDay();
    Form& form = open("fafpdepodo");
    click("cmdNuevo");
    // Changing the type reloads the grid, which now offers the one card voucher in place of the
    // cash and the cheque.
    form["ctipodepos"].enter(QString("T"));
    EXPECT_FALSE(form["ccodibanca"].isEditable());
    EXPECT_EQ(form.control<Grid>("grdDocumentos").rows().size(), 1);
    form["cnumdeposi"].enter("8");
    // Nothing is selected, so the save is refused and the form stays in entry; ticking all and
    // clicking again completes the same deposit.
    click("cmdNuevo");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar los documentos a depositar"));
    click("chkTodos");
    click("cmdNuevo");
    EXPECT_EQ(value("select ctipodepos || coalesce(cctabancar, '-') from faencadepo"), "T-");
}

// The first day at the register: the cash of the day deposited into the bank's account. Once saved, the form showed a
// total of 0.00 and the register's documents left, under the voucher of the deposit saved.
TEST_F(DepositsForm, ASavedDepositShowsWhatWasStoredAsFindingItDoes) {
    sellTheDay();
    Form& form = open("fafpdepodo");
    type("{Ins}{Tab}");
    form["ccodibanca"].enter("0001");
    // The tabs are counted: two go from the bank past its account to the voucher number, and five
    // more reach the cash field. A field added to the form between them changes the count, which
    // the assertion below catches.
    type("{Tab}{Tab}7{Tab}{Tab}{Tab}{Tab}{Tab}");
    ASSERT_EQ(focused(), "nmontoefec");
    type("6000{F2}");
    ASSERT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(form.mode(), Mode::Browse);
    ASSERT_EQ(value("select nmontodepo from faencadepo where cnumdeposi = '0000000007'").number(), 6000);
    Grid& grid = form.control<Grid>("grdDocumentos");
    // Collects the texts as displayed, header and rows, so that the form after the save and after
    // the search can be compared as a whole.
    const auto shows = [&] {
        QStringList texts{form["cnumdeposi"].text(), form["cctabancar"].text(), form["nmontotot"].text()};
        for (const Row& row : grid.rows())
            texts << row.text("cdocumento") + "|" + row.text("nmontoreci") + "|" + row.text("seleccion");
        return texts;
    };
    const QStringList saved = shows();
    EXPECT_EQ(form["nmontotot"].number(), 6000);
    EXPECT_EQ(form["nsaldoefec"].number(), 4000) << "the balances as they now are";
    // The keys for the search dialog are set up before F3 opens it.
    inDialog("busquedas", "0000000007{Enter}{Enter}");
    type("{F3}");
    EXPECT_EQ(shows(), saved) << "found again";
}

} // namespace
} // namespace nivar
