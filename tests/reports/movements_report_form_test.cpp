/*
 * Drives the inventory movements form as a user would: it enters fields, clicks boxes, answers
 * questions, and then looks at the form's state, the captured reports and the workbook on disk.
 * Much of what is checked is how fields act on one another, so the order of the clicks matters: a
 * box can clear, close or show other fields, and undoing it does not bring back all that it
 * changed. Database changes that the form reads while opening are made before it is opened.
 */
#include "core/system_devices.h"
#include "forms/report_form.h"
#include "reports/inventory/movements_options.h"
#include "reports/layouts/report_layouts.h"
#include "reports/ui/report_forms.h"
#include "support/captured_output.h"
#include "support/form_scenario.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MovementsReportForm : public FormScenario {
protected:
    MovementsReportForm() {
        givenScript("tests/reports/movements_month.sql");
        // The kept folder points to the temporary one, so the workbook is written there and goes
        // away with it. The member is declared last in the class but already exists when the
        // constructor's body runs.
        given("update geparamgen set crutaimpre = :folder", {{"folder", folder.path() + "/"}});
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    // Opens the form with a valid period; the tests change from there whatever they need.
    Form& november() {
        Form& form = open("inremovinv");
        form["dfechainic"].enter(QDate(2026, 11, 1));
        form["dfechafina"].enter(QDate(2026, 11, 30));
        return form;
    }
    QTemporaryDir folder;
};

TEST_F(MovementsReportForm, TheDirectionOffersItsKindsAndClearsTheChoice) {
    Form& form = november();
    photograph(form);
    EXPECT_EQ(form["Optgroup1"].number(), Decimal(4));
    EXPECT_TRUE(form["ctipodocum"].isChoiceEnabled("AJ"));
    form["ctipodocum"].enter("AJ");
    // Changing the direction drops the kind chosen under the old one, which is no longer offered:
    // AJ belongs to direction 4 and IN to direction 3.
    form["Optgroup1"].enter(3);
    EXPECT_EQ(form["ctipodocum"].text(), "");
    EXPECT_TRUE(form["ctipodocum"].isChoiceEnabled("IN"));
    EXPECT_FALSE(form["ctipodocum"].isChoiceEnabled("AJ"));
    EXPECT_FALSE(form["ctipodocum"].isChoiceEnabled("FA"));
    EXPECT_TRUE(form["ccodmovinv"].isChoiceEnabled("0006"));
    EXPECT_FALSE(form["ccodmovinv"].isChoiceEnabled("0004"));
    EXPECT_TRUE(form["chkconsignados"].isEditable());
    // Ticked while direction 3 allows it, so that the change to direction 1 has something to undo:
    // it must both untick the box and close it.
    click("chkconsignados");
    form["Optgroup1"].enter(1);
    EXPECT_FALSE(form["chkconsignados"].yes());
    EXPECT_FALSE(form["chkconsignados"].isEditable());
}

TEST_F(MovementsReportForm, InvoiceNumbersForceTheFirstSummaryAndDetailedTwoTakesTheWorkbookAway) {
    Form& form = november();
    click("chkmostrarnufact");
    EXPECT_EQ(form["Opgtiporeport"].number(), Decimal(2));
    EXPECT_FALSE(form["Opgtiporeport"].isEditable());
    // Unticking opens the report type again but leaves it at 2; the earlier choice is not
    // restored.
    click("chkmostrarnufact");
    EXPECT_TRUE(form["Opgtiporeport"].isEditable());
    EXPECT_EQ(form["Opgtiporeport"].number(), Decimal(2));

    click("chkExportarExcel");
    EXPECT_TRUE(form["txtarchivo"].isShown());
    EXPECT_EQ(form["txtarchivo"].text(), folder.path() + "/MovimientosInventario");
    click("chkAnalitico");
    EXPECT_FALSE(form["ccodbodega"].isEditable());
    click("chkAnalitico");
    // Type 4 has no workbook, so the box that was ticked is unticked and closed in the same step.
    form["Opgtiporeport"].enter(4);
    EXPECT_FALSE(form["chkExportarExcel"].yes());
    EXPECT_FALSE(form["chkExportarExcel"].isEditable());
}

TEST_F(MovementsReportForm, PrintsAndWritesTheWorkbookOfTheType) {
    Form& form = november();
    // The start is now after the end of 30 November. The print button gives the message and stops,
    // and the date is put right before the next run.
    form["dfechainic"].enter(QDate(2026, 12, 1));
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("La fecha final debe ser mayor o igual a la inicial"));
    form["dfechainic"].enter(QDate(2026, 11, 1));
    click("chkProducto");
    EXPECT_EQ(form["cnumproduc2"].text(), QString(15, '9'));
    // Thirteen digits are entered and the field fills them with zeros on the left to fifteen, the
    // length of the upper limit above.
    form["cnumproduc1"].enter("7441000000001");
    EXPECT_EQ(form["cnumproduc1"].text(), "007441000000001");
    click("chkExportarExcel");
    // Answers are set before the click, because the question is asked while the click is being
    // handled.
    user.willAnswer(Answer::Yes);
    click("cmdImprimir");
    EXPECT_THAT(user.questions, ElementsAre("¿Desea emitir el Reporte en Excel?"));
    EXPECT_TRUE(QFile::exists(folder.filePath("MovimientosInventario.xlsx")));
    // The same run gives both outputs, the workbook on disk and the printed report.
    ASSERT_EQ(output.reports.size(), 1u);
    const Report printed = output.reports.back().document.report();
    EXPECT_EQ(printed.layout, "inremovinv");
    EXPECT_EQ(printed.rows.size(), 5);

    // Written again, the file is asked about; No ends the run before anything is read.
    user.willAnswer(Answer::No);
    click("cmdImprimir");
    EXPECT_EQ(user.questions.last(),
              "¿El archivo " + folder.filePath("MovimientosInventario") + " ya existe, desea reemplazarlo?");
    EXPECT_EQ(output.reports.size(), 1u);
}

TEST_F(MovementsReportForm, WithoutCategoriesItSaysSoAndOpens) {
    // Removed before the form opens, since the warning comes while it is opening.
    given("delete from incateprod");
    Form& form = open("inremovinv");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages.back().icon, Icon::Warning);
    EXPECT_THAT(user.told(), ElementsAre("No estan definidas las categorías de productos"));
    EXPECT_EQ(form["tipoproducto"].rules().choices.size(), 1u);
}

/// The folder picker's start, and the folder that it answers.
class FolderPicker : public CapturedOutput {
public:
    QString chooseFolder(const QString& from, const QString&) override {
        start = from;
        return chosen;
    }
    QString start;
    QString chosen;
};

TEST_F(MovementsReportForm, TheProductCodesOpenOnlyByTheirBoxAndTheFolderStartsInTheDefault) {
    Form& form = november();
    EXPECT_FALSE(form["cnumproduc1"].isEditable());
    click("chkProducto");
    EXPECT_TRUE(form["cnumproduc1"].isEditable());
    // The analytic box greys the filters; given back, the codes stay closed while their box stays ticked.
    click("chkExportarExcel");
    click("chkAnalitico");
    EXPECT_FALSE(form["cnumproduc2"].isEditable());
    click("chkAnalitico");
    EXPECT_TRUE(form["ccodbodega"].isEditable());
    EXPECT_TRUE(form["chkProducto"].yes());
    EXPECT_FALSE(form["cnumproduc1"].isEditable());
    // The first click unticks the box and the second ticks it again; it is this change that opens
    // the codes.
    click("chkProducto");
    click("chkProducto");
    EXPECT_TRUE(form["cnumproduc1"].isEditable());
    // Unticking the workbook gives the filters back, and closes the codes again.
    click("chkExportarExcel");
    EXPECT_FALSE(form["cnumproduc1"].isEditable());

    // The test keeps its own pointer to the picker, so that it can set the answer and read the
    // start after handing it to the session.
    const auto picker = std::make_shared<FolderPicker>();
    session.devices->dialogs = picker;
    picker->chosen = "/tmp/salidas";
    click("chkExportarExcel");
    form["txtarchivo"].editor().findChild<QAction*>()->trigger();
    // The start is the kept folder with its final slash. The chosen folder has none, and the form
    // puts one before the file name.
    EXPECT_EQ(picker->start, folder.path() + "/");
    EXPECT_EQ(form["txtarchivo"].text(), "/tmp/salidas/MovimientosInventario");
}

// Without a folder kept the workbook is proposed, and saved, in the print folder, not in the working folder.
TEST_F(MovementsReportForm, WithoutADefaultFolderThePickerStartsInThePrintFolder) {
    given("update geparamgen set crutaimpre = ''");
    // Made absolute because the form shows the full path, and the checks below compare with it.
    const QString prints = QDir(outputFolder(session.settings)).absolutePath();
    Form& form = november();
    EXPECT_EQ(form["txtarchivo"].text(), prints + "/MovimientosInventario");
    click("chkExportarExcel");
    user.willAnswer(Answer::Yes);
    click("cmdImprimir");
    EXPECT_TRUE(QFile::exists(prints + "/MovimientosInventario.xlsx")) << user.told().join("\n").toStdString();
    // A relative name, so this looks in the working folder.
    EXPECT_FALSE(QFile::exists("MovimientosInventario.xlsx"));
    const auto picker = std::make_shared<FolderPicker>();
    session.devices->dialogs = picker;
    form["txtarchivo"].editor().findChild<QAction*>()->trigger();
    EXPECT_EQ(picker->start, prints + "/");
    EXPECT_TRUE(QFileInfo(picker->start).isDir());
}

TEST_F(MovementsReportForm, TheClientSearchOpensWithTheConsignmentsAndFillsCodeAndName) {
    // The name is chosen so that the text typed in the search finds this client.
    given("insert into asmaestras (cidasociad, cnombrecom) values ('Z1', 'ZZZ PRUEBA')");
    Form& form = november();
    QAction* search = form["cidasociad"].editor().findChild<QAction*>("Buscasocio1");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->toolTip(), "Busca el cliente (F2)");
    // The client can be edited after direction 3 is chosen and the consignments box is ticked, so
    // both steps come before the search.
    EXPECT_FALSE(form["cidasociad"].isEditable());
    form["Optgroup1"].enter(3);
    click("chkconsignados");
    EXPECT_TRUE(form["cidasociad"].isEditable());
    // The keys are prepared before the search is triggered, because the dialog has to be answered
    // before trigger returns and the fields are read.
    inDialog("busquedas", "ZZZ P{Enter}{F10}");
    search->trigger();
    EXPECT_EQ(form["cidasociad"].text(), "Z1");
    EXPECT_EQ(form["cnombrecli"].text(), "ZZZ PRUEBA");
    EXPECT_EQ(focused(), "cidasociad");
    // The options are read back through ReportForm; the cast throws if the form opened is of
    // another class.
    EXPECT_EQ(dynamic_cast<ReportForm&>(form).options<MovementsOptions>().client, "Z1");
}

TEST_F(MovementsReportForm, ByServiceOnlyTheUsersWarehousesWithoutAll) {
    // The user's warehouses and the installation are both settled before the form opens, as the
    // list of choices is checked straight after.
    given("delete from fausuxbode where ccodbodega = '0002'");
    atInstallation("E039");
    Form& form = open("inremovinv");
    QStringList warehouses;
    for (const Choice& choice : form["ccodbodega"].rules().choices)
        warehouses += choice.value.text();
    EXPECT_THAT(warehouses, ElementsAre("0001"));
    EXPECT_TRUE(form["chkPresup"].isShown());
    EXPECT_FALSE(form["chkServicio"].isShown());
    form["Opgtiporeport"].enter(3);
    EXPECT_TRUE(form["chkServicio"].isShown());
    // With no service to offer, the form gives the message and takes the tick back, and the
    // options carry no service at all.
    click("chkServicio");
    EXPECT_THAT(user.told(),
                ElementsAre("Se produjo una inconsistencia al consultar los servicios autorizados al usuario."));
    EXPECT_FALSE(dynamic_cast<ReportForm&>(form).options<MovementsOptions>().service.has_value());
    EXPECT_FALSE(form["chkServicio"].yes());
    // The services are read each time the box is ticked: one given since the form opened is offered and chosen.
    given("insert into inrequisol (nconsresol, ccodiservi) values (40, 'S01')");
    click("chkServicio");
    EXPECT_TRUE(form["chkServicio"].yes());
    EXPECT_TRUE(form["cmbservicios"].isShown());
    // ASSERT stops the test if there is no choice, before the service in the options is
    // dereferenced below.
    ASSERT_EQ(form["cmbservicios"].rules().choices.size(), 1u);
    EXPECT_EQ(dynamic_cast<ReportForm&>(form).options<MovementsOptions>().service->code, "S01");
    EXPECT_EQ(form["cmbservicios"].text(), "S01");
}

} // namespace
} // namespace nivar
