/*
 * Drives the form that applies deposits in transit to a bank account, by keyboard and clicks as
 * the treasurer would. A deposit is saved through the posting functions first, since the form can
 * list just what is already in transit; the test then follows the tab order, the two warnings, the
 * confirmation and the printed report.
 */
#include "forms/grid.h"
#include "treasury/deposits.h"
#include "treasury/layouts/treasury_layouts.h"
#include "treasury/ui/treasury_forms.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

// The forms and the print layouts are registered separately: open() needs the former, the report
// the latter.
class BankApplicationForm : public TreasuryScenario {
protected:
    BankApplicationForm() {
        workspace.add(treasuryForms());
        session.devices->layouts.add(treasuryLayouts());
    }
};

TEST_F(BankApplicationForm, TheTreasurerMovesADepositAcrossAndAppliesIt) {
    sellTheDay();
    Deposit cash{.ccodigocaj = "0001",
                 .cnombrecaj = "Caja principal",
                 .cnumdeposi = "31",
                 .ccodmoneda = "001",
                 .ctipodepos = cashAndCheques};
    cash.documents = offeredDocuments(session, shop, {}, "0001", cashAndCheques, "001");
    // The day's cash of 10000 and its cheque of 5000 go into one deposit.
    cash.documents.set(0, "seleccion", true);
    cash.documents.set(1, "seleccion", true);
    saveDeposit(session, shop, {}, cash);

    Form& form = open("fafpaplide");
    EXPECT_EQ(form["cmbCuenta"].text(), "100-01-000123-4");
    // Starts with the field that has the focus on opening, so nine tabs give ten names.
    QStringList order{focused()};
    for (int field = 0; field < 9; ++field) {
        type("{Tab}");
        order += focused();
    }
    EXPECT_THAT(order,
                ElementsAre("cmbBanco", "cmbCuenta", "lstDisponibles", "LstDerecho", "cmdAdicionaUno",
                            "cmdAdicionaTodos", "cmdQuitaUno", "cmdQuitaTodos", "grdDisponibles", "txtnnumdocume"));
    // The selection is checked before the number: with both missing, the message is about the
    // deposits.
    click("Botonprocesa1");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar los depósitos a procesar"));
    click("cmdAdicionaTodos");
    // The grid shows documents, not deposits: one deposit, two rows.
    EXPECT_EQ(form.control<Grid>("grdDisponibles").rows().size(), 2);
    EXPECT_EQ(form["txtnmontoapli"].number(), 15000);
    click("Botonprocesa1");
    EXPECT_THAT(user.told(), ElementsAre("Debe incluir un número de depósito válido"));
    form["txtnnumdocume"].enter(45);
    photograph(form);
    user.willAnswer(Answer::Yes);
    click("Botonprocesa1");
    EXPECT_THAT(user.told(), ElementsAre("Depósitos aplicados satisfactoriamente"));
    EXPECT_EQ(value("select cestadoact from faencadepo"), "B");
    // After posting the form is cleared for the next application.
    EXPECT_EQ(form["txtnmontoapli"].number(), 0);
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "faredepos1");
    expectBooksBalance(db);
}

TEST_F(BankApplicationForm, ANumberOfZeroIsWarnedAboutAndKeptAsTyped) {
    Form& form = open("fafpaplide");
    form.focus("txtnnumdocume");
    // The check runs on leaving the field. It warns but doesn't restore an earlier value, so the
    // zero is still there when the form is processed.
    type("0{Tab}");
    EXPECT_THAT(user.told(), ElementsAre("Debe incluir un número de depósito mayor a cero"));
    EXPECT_EQ(form["txtnnumdocume"].number(), 0);
}

} // namespace
} // namespace nivar
