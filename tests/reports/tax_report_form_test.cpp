/*
 * Drives the tax report form as a user would, and checks which fields it opens or closes and what
 * printing yields. Each test opens the form on seeded November 2026 data, enters choices, clicks
 * print and looks at the collected reports, workbooks, opened files and messages. An installation
 * code or quirk, set before the form is opened, changes its lists and export boxes. One test calls
 * the summary workbook's function directly, without the form.
 */
#include "core/system_devices.h"
#include "forms/report_form.h"
#include "output/sheet_reader.h"
#include "reports/layouts/report_layouts.h"
#include "reports/taxes/tax_options.h"
#include "reports/taxes/tax_report.h"
#include "reports/taxes/tax_workbooks.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"
#include "support/statements_seen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Shares one seeded database setup and a temporary print folder, which QTemporaryDir deletes with
// its files when the test ends.
class TaxReportForm : public FormScenario {
protected:
    TaxReportForm() {
        givenScript("tests/reports/taxes_month.sql");
        // The folder is stored with its trailing slash. Tests of a missing or unset folder
        // overwrite this value.
        given("update geparamgen set crutaimpre = :folder", {{"folder", folder.path() + "/"}});
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    // Opens the form with the period from 1 to 30 November 2026. Callers that only click may
    // ignore the result, since click() works on the open form.
    Form& november() {
        Form& form = open("fareimpues");
        form["dfechainic"].enter(QDate(2026, 11, 1));
        form["dfechafina"].enter(QDate(2026, 11, 30));
        return form;
    }
    // Gives each choice as caption=value, so a choice that stands for all shows as a caption with
    // nothing after the equals sign.
    static QStringList values(const Field& field) {
        QStringList shown;
        for (const Choice& choice : field.rules().choices)
            shown += choice.caption + "=" + choice.value.text();
        return shown;
    }
    /// The lines of the sheet that hold the text.
    static QStringList linesWith(const Worksheet& sheet, const QString& text) { return sheet.lines().filter(text); }
    QTemporaryDir folder;
};

TEST_F(TaxReportForm, ListsAndTheRulesBetweenTheOptions) {
    Form& form = november();
    photograph(form);
    EXPECT_THAT(values(form["cTipImpues"]), ElementsAre("Todos=", "00.00 %=0.00", "13.00 %=13.00"));
    EXPECT_EQ(values(form["ccodbodega"]).first(), "Todas=");
    EXPECT_FALSE(form["optGrpOrden"].isEditable());
    EXPECT_FALSE(form["optmovimientos"].isEditable());
    // Two boxes with similar names: chkexcel does not exist at all in a plain installation, while
    // Chkexportexcel exists but stays hidden.
    EXPECT_EQ(form.findField("chkexcel"), nullptr);
    EXPECT_FALSE(form["Chkexportexcel"].isShown());

    click("chkDevoluciones");
    EXPECT_EQ(form["optGrpDocumento"].number(), Decimal(2));
    EXPECT_TRUE(form["optGrpOrden"].isEditable());
    EXPECT_TRUE(form["optmovimientos"].isEditable());
    // Supplier totals only for the purchases, detailed, in the fiscal grouping, by client.
    EXPECT_FALSE(form["chkproveedores"].isEditable());
    // All three entries are made before the box is expected to open, and leaving the last of them
    // is enough to clear it again.
    form["optGrpOrden"].enter(3);
    form["OptGrpVentasCompras"].enter(3);
    form["opgTipo"].enter(2);
    EXPECT_TRUE(form["chkproveedores"].isEditable());
    click("chkproveedores");
    form["opgTipo"].enter(1);
    // Going back to type 1 takes the tick away as well, so a closed box cannot carry an old choice
    // into the report.
    EXPECT_FALSE(form["chkproveedores"].yes());

    click("chkDevoluciones");
    EXPECT_EQ(form["optGrpDocumento"].number(), Decimal(1));
    EXPECT_FALSE(form["optGrpOrden"].isEditable());
    EXPECT_FALSE(form["optmovimientos"].isEditable());
    // The link works both ways: choosing document option 2 by hand opens the same fields as the
    // returns box, and choosing option 1 below clears that box.
    form["optGrpDocumento"].enter(2);
    EXPECT_TRUE(form["optGrpOrden"].isEditable());
    click("chkDevoluciones");
    form["optGrpDocumento"].enter(1);
    EXPECT_FALSE(form["chkDevoluciones"].yes());
}

TEST_F(TaxReportForm, PrintsThePeriodsRowsInTheLayoutOfTheChoice) {
    Form& form = november();
    // One step past the end date of 30 November, so printing must stop with a message and no
    // report.
    form["dfechainic"].enter(QDate(2026, 12, 2));
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("La fecha final debe ser mayor o igual a la inicial"));
    form["dfechainic"].enter(QDate(2026, 11, 1));
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    // With the opening choices the totals layout is printed; type 2 with the returns box ticked
    // leads to the fiscal one below.
    EXPECT_EQ(output.reports.back().document.report().layout, "inreimptot");

    form["opgTipo"].enter(2);
    click("chkDevoluciones");
    form["cTipImpues"].enter("13.00");
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 2u);
    const Report fiscal = output.reports.back().document.report();
    EXPECT_EQ(fiscal.layout, "inreimpues");
    // The discounted line of 13 % is found, the copy's returns of 205 count once, and so does F-103's return.
    EXPECT_EQ(fiscal.rows.size(), 8);
    EXPECT_EQ(fiscal.values.text("vpbc_detcompra2"), "Impuesto: 13.00 %");

    form["dfechainic"].enter(QDate(2027, 1, 1));
    form["dfechafina"].enter(QDate(2027, 1, 31));
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "No existen datos para imprimir");
    // An empty period adds no report to the two printed before.
    EXPECT_EQ(output.reports.size(), 2u);
}

TEST_F(TaxReportForm, ANotesInstallationsWorkbookWithTheTaxesByRate) {
    atInstallation("0336");
    Form& form = november();
    form["opgTipo"].enter(2);
    EXPECT_TRUE(form["Chkexportexcel"].isShown());
    // The workbook is offered only while all rates are chosen; picking one rate hides the box, and
    // the empty value brings it back.
    form["cTipImpues"].enter("13.00");
    EXPECT_FALSE(form["Chkexportexcel"].isShown());
    form["cTipImpues"].enter("");
    click("Chkexportexcel");
    click("chkDevoluciones");
    EXPECT_FALSE(form["Chkexportexcel"].isShown());
    click("chkDevoluciones");
    // The returns box hid the export box and also took its tick, which does not come back with it.
    // That is why it is clicked once more before printing.
    EXPECT_FALSE(form["Chkexportexcel"].yes());
    click("Chkexportexcel");

    // Created right before the click, so the statements of opening the form and changing its
    // fields are not counted.
    const StatementsSeen seen(db);
    click("cmdImprimir");
    EXPECT_TRUE(output.reports.empty());
    ASSERT_EQ(output.workbooks.size(), 1u);
    // The report's statement and that of the taxes by rate of every row, besides the print right read again.
    EXPECT_EQ(seen.all().filter(QRegularExpression("^select(?!.*gesistemas)")).size(), 2);
    const Worksheet& sheet = output.workbooks.back().sheet();
    EXPECT_EQ(sheet.value(9, 1).text(), "Compras");
    EXPECT_EQ(sheet.value(10, 1).text(), "F-100");
    // F-100 and F-103 carry 390 + 26 = 416 of purchase tax. The notes change that by -13 in all,
    // which gives the 403 expected as the total of purchases and notes.
    EXPECT_EQ(sheet.value(10, 4).number(), Decimal(390));
    EXPECT_EQ(sheet.value(11, 1).text(), "F-103");
    EXPECT_EQ(sheet.value(11, 4).number(), Decimal(26));
    EXPECT_EQ(sheet.value(13, 1).text(), "NOTA DE CREDITO / DEBITO");
    // A note's own tax, positive, under its rate; a debit note's tax counts against the purchases in E.
    EXPECT_EQ(sheet.value(15, 1).text(), "NOTA DE DEBITO - 56");
    EXPECT_EQ(sheet.value(15, 4).number(), Decimal(26));
    EXPECT_EQ(sheet.value(15, 5).number(), Decimal(-26));
    EXPECT_THAT(linesWith(sheet, "Total de impuestos en Compras y Notas"),
                ElementsAre("Total de impuestos en Compras y Notas :  ||||403||0"));
    // The sales tax is each row's, closed invoices included: 234 + 260 + 130.
    EXPECT_THAT(linesWith(sheet, "en Ventas"), ElementsAre("Total de impuestos en Ventas :  ||||624||2000"));
    // Sales less purchases and notes: 624 - 403 = 221.
    EXPECT_THAT(linesWith(sheet, "Diferencia de impuestos"), ElementsAre("Diferencia de impuestos :  ||||221"));
    // The figures fit together: 260 is 13 % of 2000, the other 1500 of the 3500 bear no tax, and
    // 3500 + 260 = 3760.
    EXPECT_THAT(linesWith(sheet, "000000000000205"),
                ElementsAre("000000000000205|3500|0|260|260|16/11/2026|1500|3760"));
}

// Without a folder kept the fiscal workbook goes to the print folder, made if missing, and the message says its whole
// path.
TEST_F(TaxReportForm, WithoutAFolderKeptTheFiscalWorkbookIsSavedInThePrintFolder) {
    withQuirk("taxByWarehouseClass");
    given("update geparamgen set crutaimpre = ''");
    // Read after the setting is emptied, as the place where the file is then expected.
    const QString prints = QDir(outputFolder(session.settings)).absolutePath();
    november();
    click("chkexcel");
    click("cmdImprimir");
    const QString file = prints + "/Reporte_tributario.xlsx";
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists("Reporte_tributario.xlsx"));
    EXPECT_THAT(output.openedFiles, ElementsAre(file));
    EXPECT_THAT(user.told(), ElementsAre("El archivo fue guardado en " + prints + "/Reporte_tributario exitosamente."));
}

TEST_F(TaxReportForm, TheClassInstallationsFiscalWorkbook) {
    withQuirk("taxByWarehouseClass");
    Form& form = november();
    // The list holds the two classes of stock in place of the warehouses, and has no choice for
    // all.
    EXPECT_THAT(values(form["ccodbodega"]), ElementsAre("Inventario propio=01", "Inventario en consignación=02"));
    EXPECT_TRUE(form["chkexcel"].isShown());
    click("chkexcel");
    // Ticking the box sets type 2 and document option 2 by itself, without further entries.
    EXPECT_EQ(form["opgTipo"].number(), Decimal(2));
    EXPECT_EQ(form["optGrpDocumento"].number(), Decimal(2));
    // A purchase's twenty-digit number, as the purchase documents keep it.
    given("update cpdocument set cnumdocume = '00000000000000005001' where cnumdocume = 'F-100'");
    click("cmdImprimir");
    EXPECT_TRUE(output.reports.empty());
    const QString file = folder.filePath("Reporte_tributario.xlsx");
    // Stops here if the file is missing, since the sheet is read from it below.
    ASSERT_TRUE(QFile::exists(file));
    // Saved, then opened, and the saved name said without its extension.
    EXPECT_THAT(output.openedFiles, ElementsAre(file));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages.back().text,
              "El archivo fue guardado en " + folder.filePath("Reporte_tributario") + " exitosamente.");
    EXPECT_EQ(user.messages.back().title, " Mensaje del sistema");
    EXPECT_EQ(user.messages.back().icon, Icon::Information);
    const Sheet sheet = readFirstSheet(file);
    EXPECT_EQ(sheet.cell(5, 12).text(), "Total");
    EXPECT_EQ(sheet.cell(6, 1).text(), "Compras");
    // Own stock only: 201's consignment line is left out.
    QStringList documents;
    // The headings are in row 5, so documents start in row 6. Each is paired with its amount to
    // catch a right number beside a wrong value.
    for (int row = 6; row <= sheet.rowCount(); ++row)
        documents += sheet.cell(row, 1).text() + "|" + sheet.cell(row, 5).text();
    EXPECT_TRUE(documents.contains("201|2000")) << documents.join("\n").toStdString();
    // The leading zeros of the long number are gone in the sheet. 3000 at 13 % gives the 390 of
    // tax that this purchase shows in the other workbook.
    EXPECT_TRUE(documents.contains("5001|3000")) << documents.join("\n").toStdString();

    // Without the box the fiscal layout is printed.
    click("chkexcel");
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports.back().document.report().layout, "inreimpues");
}

TEST_F(TaxReportForm, TheFiscalWorkbooksFileIsCheckedBeforeAnythingIsWritten) {
    withQuirk("taxByWarehouseClass");
    // A folder that is set but does not exist is refused with a warning, unlike an empty setting,
    // which falls back to the print folder.
    given("update geparamgen set crutaimpre = :folder", {{"folder", folder.filePath("falta") + "/"}});
    november();
    click("chkexcel");
    user.notices.clear();
    click("cmdImprimir");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages.back().text.toStdString(), testing::StartsWith("No existe la carpeta "));
    EXPECT_EQ(user.messages.back().icon, Icon::Warning);
    // No export notice at all shows that the folder is checked before the export begins.
    EXPECT_THAT(user.notices.filter("Exportando"), IsEmpty());
    EXPECT_THAT(output.openedFiles, IsEmpty());
}

TEST_F(TaxReportForm, TheSummaryWorkbookThatNoScreenWrites) {
    TaxOptions options{.from = QDate(2026, 11, 1), .to = QDate(2026, 11, 30)};
    // The form is bypassed here, so the variant has to be taken from the session by hand.
    options.variant = taxVariant(session);
    ASSERT_TRUE(met_exportresumido(session, taxReport(session, options)));
    ASSERT_EQ(output.workbooks.size(), 1u);
    const Worksheet& sheet = output.workbooks.back().sheet();
    EXPECT_EQ(sheet.value(7, 1).text(), "Tipo de Documento");
    EXPECT_EQ(sheet.value(8, 1).text(), "Compras");
    EXPECT_EQ(sheet.value(9, 3).number(), Decimal(624));
    // The purchases' tax less the sales'.
    EXPECT_EQ(sheet.value(11, 1).text(), "Diferencia de impuestos :  ");
    // The sign is the reverse of the notes workbook's difference, and notes are not counted: 390 +
    // 26 = 416 of purchases less 624 of sales gives -208.
    EXPECT_EQ(sheet.value(11, 3).number(), Decimal(416 - 624));
}

TEST_F(TaxReportForm, AClassInstallationWithoutItsRoutineIsAsAnyOther) {
    // Without this function the form falls back to the plain warehouse list and has no fiscal
    // workbook box, even with the quirk on.
    given("drop function usp_sel_fac_seleccionbodegas_filter()");
    withQuirk("taxByWarehouseClass");
    Form& form = november();
    EXPECT_EQ(values(form["ccodbodega"]).first(), "Todas=");
    EXPECT_EQ(form.findField("chkexcel"), nullptr);
}

TEST_F(TaxReportForm, AFailedStatementEndsAfterItsMessage) {
    withQuirk("taxByWarehouseClass");
    november();
    // Renamed after the form has opened, so its lists load normally and the error arises in the
    // statement that printing runs.
    given("alter table inbodegas rename column cmanconsig to cmanconsi2");
    click("cmdImprimir");
    // The database's report, then the error's own text; nothing else runs.
    const QStringList told = user.told();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.last(), "column b.cmanconsig does not exist");
    EXPECT_TRUE(output.reports.empty());
    EXPECT_TRUE(output.workbooks.empty());
}

TEST_F(TaxReportForm, WithoutRatesOrWarehousesTheFormDoesNotOpen) {
    // The rates offered come from these document lines. With none left the form refuses to open,
    // tells the user why, and doform gives back null.
    given("delete from cpdetadocu; delete from fadetadocu; delete from fahdetadoc");
    EXPECT_EQ(workspace.doform("fareimpues"), nullptr);
    EXPECT_THAT(user.told(), ElementsAre("No han sido definidas los Impuestos"));
}

} // namespace
} // namespace nivar
