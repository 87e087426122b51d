#include "forms/grid.h"
#include "forms/window_user.h"
#include "support/books.h"
#include "ticket_scenario.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace nivar {
namespace {

class TicketSaleWindow : public TicketScenario {
protected:
    /// Signs on to the ticket register and begins a ticket for associate 1001 on the route CARSJO.
    Form& beginTicket() {
        inDialog("fpfplogcaj", "{Enter}");
        Form& form = open("fpfpfactur");
        type("{F5}1001{Enter}");
        fill(form, {{"cidruta", "CARSJO"}});
        return form;
    }
};

TEST_F(TicketSaleWindow, ACashSaleIsEnteredByKeysAndPrintsItsVouchers) {
    inDialog("fpfplogcaj", "{Enter}");
    Form& form = open("fpfpfactur");
    EXPECT_EQ(form.windowTitle(), "Facturación de Pasajes (Caja -> 0005-Pasajes)");
    EXPECT_EQ(value("select cestadoact from fpcajas where ccodigocaj = '0005'").text(), "O");
    type("{F5}1001{Enter}");
    EXPECT_EQ(form["cnombrecli"].text(), "ARAYA MONGE ANA LUCÍA");
    fill(form, {{"cidruta", "CARSJO"}});
    click("cmdNuevoItem");
    EXPECT_EQ(focused(), "dfecha") << "a new day line is typed from its start date";
    fill(form, {{"dfecha", QDate(2026, 12, 29)}, {"dfecha1", QDate(2026, 12, 31)}});
    click("cmdSalvarItem");
    EXPECT_EQ(form.control<Grid>("grdDetalle").rows().size(), 3);
    EXPECT_EQ(form["nmontotota"].number(), 3 * 2 * 650);
    photograph(form);
    inDialog("fafppagos", [&](Form& dialog) {
        EXPECT_EQ(dialog["ccodformpa"].text(), "01");
        type("{F9}");
    });
    type("{F9}");
    EXPECT_EQ(form["nmontopaga"].number(), 3900);
    type("{F5}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_THAT(rows("select cnumdocume, cidasociad, nmontotota from fpdocument"), ElementsAre("0000000001|1001|3900"));
    ASSERT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(output.jobs[0].text().count("VALE POR UN PASAJE DE AUTOBUS"), 6);
    EXPECT_EQ(form["cnumdocume"].text(), "0000000002") << "the next ticket is ready";
    type("{Esc}{Esc}");
    EXPECT_EQ(value("select cestadoact from fpcajas where ccodigocaj = '0005'").text(), "D");
    expectBooksBalance(db);
}

TEST_F(TicketSaleWindow, ATicketOnCreditOpensALoanThroughTheDialog) {
    Form& form = beginTicket();
    click("cmdNuevoItem");
    fill(form, {{"dfecha", QDate(2026, 12, 29)}, {"dfecha1", QDate(2026, 12, 29)}});
    click("cmdSalvarItem");
    inDialog("fafppagos", [&](Form& dialog) {
        dialog["ccodformpa"].enter("99");
        type("{Enter}{Enter}6{Enter}");
        EXPECT_EQ(dialog["nmtoamorti"].number(), 1300);
        EXPECT_GT(dialog["nmontodisp"].number(), 1300);
        photograph(dialog, "fpfppagos-credito");
        type("{F9}");
    });
    type("{F9}");
    type("{F5}");
    EXPECT_THAT(user.told(), ElementsAre("Operación -> CRED000001"));
    EXPECT_THAT(rows("select ccodformpa, cdocumento, nmontoapli from fppagodocu"), ElementsAre("99|CRED000001|1300"));
    EXPECT_THAT(rows("select nnumcuotas, nsaldocred from crprestamo where cidasociad = '1001'"), ElementsAre("6|1300"));
    type("{Esc}{Esc}");
    expectBooksBalance(db);
}

TEST_F(TicketSaleWindow, TheDaysGridTakesItsKeys) {
    Form& form = beginTicket();
    const Grid& days = form.control<Grid>("grdDetalle");
    form.focus("grdDetalle");
    type("{Insert}");
    EXPECT_EQ(focused(), "dfecha");
    fill(form, {{"dfecha", QDate(2026, 12, 29)}, {"dfecha1", QDate(2026, 12, 30)}});
    form.focus("grdDetalle");
    type("{Insert}");
    EXPECT_EQ(days.rows().size(), 2);
    form.focus("grdDetalle");
    type("m");
    EXPECT_EQ(focused(), "dfecha");
    form.focus("grdDetalle");
    type("m");
    EXPECT_FALSE(form["dfecha"].isEditable());
    user.willAnswer(Answer::Yes);
    form.focus("grdDetalle");
    type("{Delete}");
    EXPECT_EQ(days.rows().size(), 1);
    type("{Esc}");
    user.willAnswer(Answer::Yes);
    type("{Esc}");
}

TEST_F(TicketSaleWindow, ACashierOfNoFreeTicketRegisterIsRefused) {
    given("update fpcajas set cestadoact = 'O'");
    EXPECT_THROW(open("fpfpfactur"), std::runtime_error);
}

TEST_F(TicketSaleWindow, KeysTypedRightAfterNuevoGoToTheNewDay) {
    Form& form = beginTicket();
    // The day's dates follow Alt+N at once, and Alt+A saves the day.
    typeAhead("{Alt+N}29/12/2026{Enter}30/12/2026{Enter}{Alt+A}");
    EXPECT_EQ(form["cnotadocum"].text(), "");
    EXPECT_EQ(form.control<Grid>("grdDetalle").rows().size(), 2);
    EXPECT_FALSE(form["dfecha"].isEditable()) << "the day line is kept, not left open";
    EXPECT_EQ(form["nmontotota"].number(), 2 * 2 * 650);
}

TEST_F(TicketSaleWindow, F5OnTheTicketReadiedAfterASaveKeepsItOpen) {
    showBoxes();
    Form& form = beginTicket();
    // The next ticket is ready after the save: F5 on it, as the key's hint reads, neither refuses nor leaves it.
    typeAhead("{Alt+N}29/12/2026{Enter}29/12/2026{Enter}{Alt+A}{F9}{F9}{F5}{F5}");
    ASSERT_THAT(rows("select cnumdocume from fpdocument"), ElementsAre("0000000001"));
    EXPECT_THAT(boxesRead, IsEmpty());
    EXPECT_EQ(form["cnumdocume"].text(), "0000000002");
    EXPECT_TRUE(form["cidasociad"].isEditable());
    EXPECT_EQ(focused(), "cidasociad");
    // Once something is typed on it, F5 saves it, and a ticket without days is refused.
    typeAhead("1001{Enter}{F5}");
    EXPECT_EQ(form["cnombrecli"].text(), "ARAYA MONGE ANA LUCÍA");
    EXPECT_THAT(boxesRead, ElementsAre("No se ha incluido ningún producto en la factura"));
    // A ticket begun by F5 and saved with nothing on it is refused as well.
    typeAhead("{Esc}{F5}{F5}");
    EXPECT_THAT(boxesRead, ElementsAre("No se ha incluido ningún producto en la factura",
                                       "No se ha incluido ningún producto en la factura"));
    EXPECT_THAT(rows("select cnumdocume from fpdocument"), ElementsAre("0000000001"));
}

// After a ticket saved with "Guardar en archivo", the notice naming its two files stood over the totals, at the foot
// of a window nearly as tall as the screen, with no buttons there. It stands where it covers nothing of the form.
TEST_F(TicketSaleWindow, TheNoticeOfASavedTicketCoversNothingOfTheForm) {
    Form& form = beginTicket();
    typeAhead("{Alt+N}29/12/2026{Enter}31/12/2026{Enter}{Alt+A}{F9}{F9}{F5}");
    ASSERT_THAT(rows("select cnumdocume from fpdocument"), ElementsAre("0000000001"));
    ASSERT_GT(form.height(), 600) << "the register is nearly as tall as the screen";
    WindowUser screen;
    screen.notice("El comprobante fue guardado en /root/Documents/nivar/Comprobante 2027-01-01 18.21.15.txt\n"
                  "El archivo para la impresora es /root/Documents/nivar/Comprobante 2027-01-01 18.21.15.prn");
    const QLabel* notice = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->isVisible())
            notice = label;
    }
    ASSERT_TRUE(notice);
    const QRect at = notice->frameGeometry();
    EXPECT_TRUE(form.screen()->availableGeometry().contains(at));
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        const bool covers = qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
                            qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
                            qobject_cast<const QAbstractScrollArea*>(widget);
        if (covers && widget->isVisible() && widget->window() == &form) {
            EXPECT_FALSE(QRect(widget->mapToGlobal(QPoint()), widget->size()).intersects(at))
                << widget->objectName().toStdString() << " " << at.top() << " " << at.bottom();
        }
    }
}

// The second F9 of "F9 F9", which pays the exact amount, reached the window while the payment dialog opened, and
// was lost in two sales of three.
TEST_F(TicketSaleWindow, SalesTypedAheadWithF9F9ArePaidAndSavedEachOne) {
    showBoxes();
    inDialog("fpfplogcaj", "{Enter}");
    Form& form = open("fpfpfactur");
    // One ticket a day for an associate: each sale takes a day of its own.
    const auto sale = [](int day) {
        const QString date = QString::number(day) + "/12/2026";
        return "1001{Enter}{Alt+N}" + date + "{Enter}" + date + "{Enter}{Alt+A}{F9}{F9}{F5}";
    };
    typeAhead("{F5}" + sale(29) + sale(30) + sale(31));
    EXPECT_THAT(boxesRead, IsEmpty());
    EXPECT_THAT(rows("select d.cnumdocume, p.ccodformpa, p.nmontoapli, d.nmontotota from fpdocument d "
                     "join fppagodocu p on p.cnumdocume = d.cnumdocume order by d.cnumdocume"),
                ElementsAre("0000000001|01|800|800", "0000000002|01|800|800", "0000000003|01|800|800"));
    EXPECT_EQ(form["cnumdocume"].text(), "0000000004");
    EXPECT_EQ(focused(), "cidasociad");
}

// "F9 cr F9": the list of the payment dialog takes "cr" for the credit, and F9 lends the ticket's amount.
TEST_F(TicketSaleWindow, ACreditTypedAheadIsLentAndItsOperationIsSeen) {
    showBoxes();
    beginTicket();
    typeAhead("{Alt+N}29/12/2026{Enter}29/12/2026{Enter}{Alt+A}{F9}cr{F9}{F5}");
    EXPECT_THAT(boxesRead, ElementsAre("Operación -> CRED000001"));
    EXPECT_THAT(rows("select ccodformpa, cdocumento, nmontoapli from fppagodocu"), ElementsAre("99|CRED000001|1300"));
    EXPECT_EQ(focused(), "cidasociad");
}

// The Enter that a trained cashier types for "Operación -> CRED000001" before it shows was given back to the next
// ticket, and the next customer's keys left the cursor on Ruta de Viaje.
TEST_F(TicketSaleWindow, TheEnterTypedForTheOperationsNumberReachesNoneOfTheNextTicket) {
    showBoxes();
    Form& form = beginTicket();
    typeAhead("{Alt+N}29/12/2026{Enter}29/12/2026{Enter}{Alt+A}{F9}cr{F9}{F5}{Enter}1001{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("Operación -> CRED000001"));
    EXPECT_THAT(rows("select ccodformpa, cdocumento, nmontoapli from fppagodocu"), ElementsAre("99|CRED000001|1300"));
    EXPECT_EQ(form["cnumdocume"].text(), "0000000002");
    EXPECT_EQ(form["cidasociad"].text(), "1001");
    EXPECT_EQ(form["cnombrecli"].text(), "ARAYA MONGE ANA LUCÍA");
}

// F5 on a ticket with no day yet is refused; the ticket's keys typed after it were held behind the refusal and given
// back once it was answered, and their F9 F9 F5 saved a ticket that the cashier had not seen.
TEST_F(TicketSaleWindow, TheKeysTypedBehindARefusedSaveReachNothing) {
    showBoxes();
    Form& form = beginTicket();
    typeAhead("{F5}{Alt+N}29/12/2026{Enter}29/12/2026{Enter}{Alt+A}{F9}{F9}{F5}");
    EXPECT_THAT(boxesRead, ElementsAre("No se ha incluido ningún producto en la factura"));
    EXPECT_THAT(rows("select cnumdocume from fpdocument"), IsEmpty());
    EXPECT_THAT(form.control<Grid>("grdDetalle").rows(), IsEmpty());
}

// A day's date changed and the change reverted: the date typed stayed on screen, though the day kept its own.
TEST_F(TicketSaleWindow, ADayChangeRevertedShowsTheStoredDate) {
    Form& form = beginTicket();
    typeAhead("{Alt+N}29/12/2026{Enter}29/12/2026{Enter}{Alt+A}");
    ASSERT_EQ(form.control<Grid>("grdDetalle").rows().size(), 1);
    form.focus("grdDetalle");
    type("m");
    ASSERT_EQ(focused(), "dfecha");
    type("{Ctrl+A}31/12/2026");
    type("{Alt+E}");
    EXPECT_FALSE(form["dfecha"].isEditable());
    EXPECT_EQ(form["dfecha"].value().date(), QDate(2026, 12, 29));
    form.focus("grdDetalle");
    type("m");
    EXPECT_EQ(form["dfecha"].value().date(), QDate(2026, 12, 29));
}

} // namespace
} // namespace nivar
