#include "app/all_forms.h"
#include "app/all_layouts.h"
#include "app/main_window.h"
#include "app/sign_on_dialog.h"
#include "forms/printing/window_dialogs.h"
#include "support/books.h"
#include "support/form_scenario.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScopeGuard>
#include <QTest>

#include <limits>

namespace nivar {
namespace {

/// A newcomer's first hour on the sample company, by keys alone: the real windows, the real posting and the real
/// report dialog; only the printers and the files stay inside the test.
class FirstHour : public FormScenario {
protected:
    FirstHour() {
        addAllForms(workspace);
        addAllLayouts(session.devices->layouts);
        session.devices->dialogs = std::make_shared<WindowDialogs>(workspace);
    }

    static QString product(int place) { return QString::number(7441000000000 + place); }

    /// Fills the invoice under entry, for the customer if any, and pays it as the script does in the payment dialog.
    void sell(const QString& customer, const QString& lines, std::function<void(Form&)> payment) {
        inDialog("fafppagos", std::move(payment));
        type((customer.isEmpty() ? QString() : customer + "{Enter}") + "{F6}" + lines + "{F9}");
    }

    Value loan(const QString& column) {
        return value("select " + column + " from crprestamo where cidasociad = '1001'");
    }

    /// The closing report's amount on the line that holds that text.
    Decimal closingLine(const CapturedOutput::Printed& report, const QString& text) {
        for (const Row& row : report.rows()) {
            if (row.text("cdescripci").trimmed() == text)
                return row.number("nmonto");
        }
        ADD_FAILURE() << "The closing report has no line " << text.toStdString();
        return {};
    }
};

TEST_F(FirstHour, SignsOnSellsForCashAndOnCreditPrintsVoidsDepositsAndCloses) {
    inDialog("primeraclave", "uno{Enter}uno{Enter}");
    ASSERT_TRUE(askSignOn(workspace));
    MainWindow window(workspace);
    show(window);

    // A fund in the drawer first, so that the register can give change.
    type("{Alt+P}o");
    inDialog("impresoras", "{Esc}");
    type("{Ins}{Tab}{Tab}1{Tab}Fondo de caja{Tab}20000{F2}{Esc}");
    EXPECT_THAT(user.told(), ElementsAre("Transacción aplicada satisfactoriamente"));

    inDialog("fafplogcaj", "{Enter}");
    type("{Alt+P}f");
    ASSERT_THAT(workspace.openForms(), testing::SizeIs(1));
    Form& invoicing = *workspace.openForms().front();

    // Cash, 1,100 with 2,000 received. Once saved, each invoice starts the next.
    type("{F5}");
    sell("", product(41) + "{Enter}", [&](Form&) { type("E{Tab}2000{F9}"); });
    EXPECT_EQ(invoicing["nmontovuel"].number(), 900);
    // The saved invoice goes to its report dialog, which proposes the printer; the file is the last one offered.
    inDialog("Prints_Reportes", "{Tab}G{Enter}");
    type("{F5}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_THAT(user.notices, Contains("Factura guardada satisfactoriamente... "));
    const Row sale =
        db.row("select nconsdocum, cnumdocume from fadocument order by nconsdocum fetch first row only").value();
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "farefactur");
    EXPECT_EQ(output.reports[0].destination, Spooler::filePrinter());
    EXPECT_THAT(output.reports[0].text(), testing::AllOf(Mentions(sale.text("cnumdocume")), Mentions("900.00")));

    // A list finds an item by the letters typed in a short while of each other, and a cashier pauses before the next
    // search. Here the list's search begins anew, and the letters count as one search however slowly they are taken.
    const auto findInTheList = [this](const QString& letters) {
        auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(list, nullptr);
        const int interval = QApplication::keyboardInputInterval();
        const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
        QApplication::setKeyboardInputInterval(std::numeric_limits<int>::max());
        list->view()->keyboardSearch({});
        type(letters);
    };

    // Associate 1001: 2,000 in cash and the rest, 4,780, on credit, which opens a loan.
    Decimal instalment;
    Decimal available;
    sell("1001", product(9) + "{Enter}" + product(9) + "{Enter}", [&](Form& dialog) {
        type("E{Tab}2000{Tab}2000{F9}");
        findInTheList("cr");
        instalment = dialog["ncuotapres"].number();
        available = dialog["nmontodisp"].number();
        type("{F9}");
    });
    // The cashier prints no paper for these.
    inDialog("Prints_Reportes", "{Esc}");
    type("{F5}");
    EXPECT_THAT(user.told(), ElementsAre("Operación -> CRED000001"));
    EXPECT_EQ(available, 200000);
    EXPECT_EQ(loan("nmontoapro").number(), 4780);
    EXPECT_EQ(loan("ncuotapres").number(), instalment) << "A new loan keeps the instalment that the dialog showed";

    // A second purchase on credit extends the loan, from a smaller available credit.
    sell("1001", product(9) + "{Enter}", [&](Form& dialog) {
        findInTheList("cr");
        available = dialog["nmontodisp"].number();
        type("{F9}");
    });
    inDialog("Prints_Reportes", "{Esc}");
    type("{F5}");
    EXPECT_THAT(user.told(), ElementsAre("Operación -> CRED000001"));
    EXPECT_EQ(available, 200000 - 4780);
    EXPECT_EQ(value("select count(*) from crprestamo"), 1);
    EXPECT_EQ(loan("nmontoapro").number(), 4780 + 3390);

    // One over the limit is refused: sixty scans of the coffee, 203,400, against the 191,830 left.
    sell("1001", (product(9) + "{Enter}").repeated(60), [&](Form&) { type("cr{F9}{Esc}"); });
    EXPECT_THAT(user.told(), ElementsAre("El monto del crédito excede el disponible."));
    // Esc drops the invoice, once the cashier says so.
    user.willAnswer(Answer::Yes);
    type("{Esc}");
    EXPECT_THAT(user.questions, Contains("¿Desea descartar la factura en proceso?"));
    EXPECT_EQ(loan("nmontoapro").number(), 4780 + 3390);

    // The cash sale's invoice again, to a file: from the new button Tab to the search, Enter, F10 on the first
    // invoice, then Tab past the buttons to the print, Enter and Yes.
    inDialog("busquedas", "{F10}");
    type("{Tab}{Tab}{Tab}{Enter}");
    ASSERT_TRUE(invoicing.isVisible());
    EXPECT_EQ(invoicing["cnumdocume"].text(), sale.text("cnumdocume"));
    user.willAnswer(Answer::Yes);
    inDialog("Prints_Reportes", "{Tab}G{Enter}");
    type(QString("{Tab}").repeated(5) + "{Enter}");
    EXPECT_THAT(user.questions, Contains("¿Realmente desea imprimir la factura seleccionada?"));
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_THAT(output.reports[1].text(), testing::AllOf(Mentions(sale.text("cnumdocume")), Mentions("900.00")));
    type("{Esc}");
    EXPECT_THAT(workspace.openForms(), IsEmpty());

    // The cash sale is voided: its number and Enter show it, Tab and Enter on Anular, and Yes; no paper for the
    // void's voucher.
    type("{Alt+P}a");
    ASSERT_THAT(workspace.openForms(), testing::SizeIs(1));
    Form& voiding = *workspace.openForms().front();
    EXPECT_EQ(voiding.objectName(), "fafpanulac");
    type("1{Enter}");
    EXPECT_EQ(voiding["nmontotota"].number(), 1100);
    user.willAnswer(Answer::Yes);
    inDialog("Prints_Reportes", "{Esc}");
    type("{Tab}{Enter}");
    EXPECT_THAT(user.questions, Contains("¿Realmente desea realizar la anulación ? "));
    EXPECT_THAT(user.told(), ElementsAre("Factura anulada satisfactoriamente."));
    EXPECT_EQ(value("select cstatdocum from fadocument where nconsdocum = :id", {{"id", sale["nconsdocum"]}}), "A");
    type("{Esc}");
    EXPECT_THAT(workspace.openForms(), IsEmpty());

    // All the cash to the bank, and the deposit applied.
    type("{Alt+P}dd{Enter}");
    type("{Ins}");
    EXPECT_EQ((*workspace.openForms().front())["nsaldoefec"].number(), 20000 + 2000)
        << "The voided sale's cash has left the drawer";
    // From the register, Tab to the bank and its account, the voucher number and the cash.
    type("{Tab}{Down}{Tab}{Down}{Tab}1{Tab}{Tab}{Tab}{Tab}{Tab}22000{Tab}{F2}{Esc}");
    EXPECT_EQ(value("select nmontodepo from faencadepo"), 22000);
    type("{Alt+P}l");
    user.willAnswer(Answer::Yes);
    inDialog("Prints_Reportes", "{Esc}");
    // Past the bank and its account, Enter moves the deposit across; then past the buttons and the grid to its number.
    type("{Tab}{Tab}{Enter}" + QString("{Tab}").repeated(7) + "45{Tab}{Tab}{Tab}{Enter}{Esc}");
    EXPECT_THAT(user.told(), ElementsAre("Depósitos aplicados satisfactoriamente"));
    EXPECT_EQ(value("select cestadoact from faencadepo"), "B");

    // The close, and its report read on the screen.
    type("{Alt+P}ss{Enter}");
    user.willAnswer(Answer::Yes);
    // The closing's report is shown on the screen, and printed from there to a file.
    inDialog("Prints_Reportes", "{Enter}");
    inDialog("wpreview", "{Ctrl+P}{Esc}");
    inDialog("impresoras", "G{Enter}");
    type("{Tab}{Enter}");
    EXPECT_THAT(user.told(), ElementsAre("Cierre aplicado satisfactoriamente"));
    ASSERT_EQ(output.reports.size(), 3u);
    const CapturedOutput::Printed& closing = output.reports[2];
    EXPECT_EQ(closing.layout, "fareciecaj");
    EXPECT_EQ(closingLine(closing, "Ingresos Extraordinarios"), 20000);
    // The voided cash sale counts neither its cash nor its change; the associate's cash stays.
    EXPECT_EQ(closingLine(closing, "Efectivo"), 2000);
    EXPECT_EQ(closingLine(closing, "Vuelto en Efectivo"), 0);
    EXPECT_EQ(closingLine(closing, "Depósitos"), -22000);
    EXPECT_EQ(closingLine(closing, "Monto Efectivo al Cierre"), 0) << "The day's figures leave nothing in the drawer";
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
