/*
 * Works the purchase report's window the way a user does: open a form by name, click boxes and
 * enter fields, then print with cmdImprimir. Nothing reaches a printer or a real dialog; reports,
 * shown workbooks and told messages collect in output and user, where the tests read them. Those
 * lists grow through a test, so a refused print shows as an empty list or an unchanged size.
 * Database changes made with given() have to come before the step that reads them.
 */
#include "core/system_devices.h"
#include "forms/report_form.h"
#include "reports/layouts/report_layouts.h"
#include "reports/purchases/purchase_options.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PurchaseReportForm : public FormScenario {
protected:
    PurchaseReportForm() {
        givenScript("tests/reports/purchases_month.sql");
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    // The cast to a reference throws std::bad_cast when the form is not a ReportForm, so a wrong
    // form fails the test instead of giving a null to follow.
    const PurchaseOptions& options(Form& form) { return dynamic_cast<ReportForm&>(form).options<PurchaseOptions>(); }
    // The latest print. It needs at least one report in the list, since back() of an empty one is
    // undefined.
    Report printed() { return output.reports.back().document.report(); }
};

TEST_F(PurchaseReportForm, PrintsEachKindInItsLayout) {
    Form& form = open("cpredocume");
    photograph(form);
    EXPECT_EQ(form["ccodmoneda"].text(), "001");
    click("cmdImprimir");
    // ASSERT ends the test here when nothing was printed, before printed() reads the list, and the
    // messages told are added to explain why.
    ASSERT_EQ(output.reports.size(), 1u) << user.told().join("\n").toStdString();
    EXPECT_EQ(printed().layout, "cpredocumE");
    EXPECT_EQ(printed().rows.sum("nmontotota"), Decimal(1730));

    click("chkDetallado");
    click("cmdImprimir");
    EXPECT_EQ(printed().layout, "cpredocum1");
    // The same 1730 as without the detail: 1130 + 500 + 100. The document of 1130 has two lines
    // but carries its total on one of them.
    EXPECT_EQ(printed().rows.sum("nmontotota"), Decimal(1730));

    click("chkrecons");
    EXPECT_FALSE(form["chkDetallado"].yes());
    EXPECT_FALSE(form["chkDetallado"].isEditable());
    form["txtfecharecons"].enter(QDate(2026, 11, 15));
    click("cmdImprimir");
    EXPECT_EQ(printed().layout, "cprerecons");
    // Balances at 15 November: 830 for the F-100 of supplier 0001 after its first application of
    // 300, 500 for the F-100 of 0002 and 100 for F-050.
    EXPECT_EQ(printed().rows.sum("saldoact"), Decimal(1430));
}

// The database's words come once, in the report's own box after the handler's.
TEST_F(PurchaseReportForm, AMissingRoutineIsToldOnce) {
    given("drop function fn_monto_gravado(varchar)");
    open("cpredocume");
    click("cmdImprimir");
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back().icon, Icon::Warning);
    EXPECT_THAT(user.told(), ElementsAre("La base de datos no tiene la estructura que el sistema espera.\n\n"
                                         "Los datos no fueron procesados.",
                                         "function fn_monto_gravado(character varying) does not exist"));
    EXPECT_TRUE(output.reports.empty());
}

TEST_F(PurchaseReportForm, TheSupplierBoxesAndTheirCodes) {
    Form& form = open("cpredocume");
    click("chkProveedor");
    EXPECT_FALSE(form["chkRangProved"].isEditable());
    form["ccodprovee"].enter("2");
    EXPECT_EQ(form["ccodprovee"].text(), "0002");
    EXPECT_EQ(form["ccompania"].text(), "Lácteos del Volcán S.A.");
    // An unknown code is told and wiped from the box. The print below is then refused for want of
    // a supplier, although its box is still ticked.
    form["ccodprovee"].enter("77");
    EXPECT_THAT(user.told(), ElementsAre("El proveedor no esta definido"));
    EXPECT_EQ(form["ccodprovee"].text(), "");
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "Debe incluir el proveedor");
    EXPECT_TRUE(output.reports.empty());
}

TEST_F(PurchaseReportForm, NoRowsIsToldForALayout) {
    Form& form = open("cpredocume");
    click("chkProveedor");
    // Supplier 0003 has only a document in currency 002, while the form opens on 001, so no row is
    // left.
    form["ccodprovee"].enter("3");
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "No existen datos para imprimir");
    EXPECT_TRUE(output.reports.empty());
    EXPECT_THAT(options(form).states, ElementsAre(""));
}

TEST_F(PurchaseReportForm, TheSourcesAndDepartmentsComeIntoView) {
    Form& form = open("cpredocume");
    EXPECT_FALSE(form["chkresu"].isShown());
    click("chkdepfuen");
    EXPECT_TRUE(form["chkresu"].isShown());
    EXPECT_TRUE(form["chkResumido"].yes());
    click("chkresu");
    photograph(form);
    click("cmdImprimir");
    EXPECT_EQ(printed().layout, "inredepfue1");
    EXPECT_EQ(printed().values.text("vlcc_deptos"), "Todos");
}

TEST_F(PurchaseReportForm, TheSupplierKindIsOfferedToEveryHostedCodeOfItsInstallation) {
    for (const char* installation : {"E03900", "E039001", "E039002"}) {
        SCOPED_TRACE(installation);
        atInstallation(installation);
        Form& form = open("cpredocume");
        // At the other installations the field is not built at all, so the two loops compare
        // findField() with null and not only its visibility.
        ASSERT_NE(form.findField("check_espe"), nullptr);
        EXPECT_TRUE(form["check_espe"].isShown());
        click("check_espe");
        EXPECT_EQ(form["cmb_Nacionalidad"].text(), "T");
        form.close();
    }
    for (const char* installation : {"0001", "E039"}) {
        atInstallation(installation);
        EXPECT_EQ(open("cpredocume").findField("check_espe"), nullptr) << installation;
    }
}

TEST_F(PurchaseReportForm, TheTaxDocumentPrintsAndItsWorkbookIsWrittenWithoutTheEmptyTest) {
    Form& form = open("cpredocume");
    click("chkDocumento");
    EXPECT_TRUE(form["chkEnvio"].isShown());
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u) << user.told().join("\n").toStdString();
    EXPECT_EQ(printed().layout, "cpredocuma");
    // The net amounts of the documents that bear tax, 1000 + 87; the 500 of supplier 0002 is
    // exempt.
    EXPECT_EQ(printed().rows.sum("total_venta_gravada"), Decimal(1087));
    // Written to a workbook, even when no document is reported. The toggle ticks the lines, taken off again.
    click("chkExcel");
    EXPECT_TRUE(options(form).detailed);
    click("chkDetallado");
    EXPECT_EQ(options(form).taxDocument, 1);
    click("chkProveedor");
    form["ccodprovee"].enter("3");
    // Set after the toggle was clicked, so the folder must be read when the workbook is written.
    // Supplier 0003 leaves the report without rows, and the file is made all the same.
    given("update geparamgen set crutaimpre = :folder", {{"folder", company.folder().path() + "/"}});
    click("cmdImprimir");
    // Saved in the print folder, never shown.
    EXPECT_TRUE(output.workbooks.empty());
    EXPECT_TRUE(user.told().join("\n").contains("Archivo Creado Satisfactoriamente"));
    EXPECT_TRUE(QFile::exists(
        company.folder().filePath("Documento Tributario_" + session.workDate().toString("ddMMyyyy") + ".xlsx")));
    // Still the one report of the first print.
    EXPECT_EQ(output.reports.size(), 1u);
}

// Where workbooks are saved to a file, its path box comes into view beside the toggle, and the window still fits a
// screen 1366 pixels wide.
TEST_F(PurchaseReportForm, ThePathBoxLeavesTheWindowOnTheScreen) {
    given("update geparamgen set ceslanubec = 'S', crutaimpre = '/informes/compras/'");
    Form& form = open("cpredocume");
    click("chkExcel");
    EXPECT_TRUE(form["txtArchivoExc"].isShown());
    EXPECT_EQ(form["txtArchivoExc"].text(), "/informes/compras/SaldosExcel");
    photograph(form);
    EXPECT_LE(form.minimumSizeHint().width(), 1366);
}

// With no folder kept, the path box and the folder button start from the folder where the program saves its prints,
// made as it is missing.
TEST_F(PurchaseReportForm, WithoutAFolderKeptThePathStartsInThePrintFolder) {
    given("update geparamgen set ceslanubec = 'S', crutaimpre = ''");
    const QString prints = outputFolder(session.settings) + "/";
    Form& form = open("cpredocume");
    click("chkExcel");
    EXPECT_EQ(form["txtArchivoExc"].text(), prints + "SaldosExcel");
    EXPECT_TRUE(QFileInfo(prints).isDir());
    // The answer the folder dialog will give, so it is set before the button's action is
    // triggered. Only the folder of the path changes; the name SaldosExcel stays.
    output.chosenFolder = "/tmp/compras";
    form["txtArchivoExc"].editor().findChild<QAction*>()->trigger();
    EXPECT_EQ(output.folderStart, prints);
    EXPECT_EQ(form["txtArchivoExc"].text(), "/tmp/compras/SaldosExcel");
}

} // namespace
} // namespace nivar
