/*
 * Drives the stock, valuation, rotation and price list forms as a user would, entering fields and
 * clicking boxes, and checks what each form then shows, asks, tells and produces. A test opens a
 * form by name, reads its state through its fields or the options behind them, and clicks
 * cmdImprimir to send a report to `output` or write a workbook. Answers, dialog keys and the
 * chosen path must be set before the click that uses them. Where behaviour depends on the
 * installation, atInstallation comes before the form is opened.
 */
#include "forms/grid.h"
#include "forms/report_form.h"
#include "reports/layouts/report_layouts.h"
#include "reports/stock/stock_options.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"
#include "support/statements_seen.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class StockReportForm : public FormScenario {
protected:
    // The forms must be in the workspace before a test can open one by name, and the layouts in
    // the session's devices before one prints.
    StockReportForm() {
        givenScript("tests/reports/stock_rows.sql");
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    // The cast is to a reference, so a form that is not a ReportForm throws std::bad_cast instead
    // of giving a null to follow.
    StockOptions& options(Form& form) { return dynamic_cast<ReportForm&>(form).options<StockOptions>(); }
    static QStringList values(Form& form, const QString& list) {
        QStringList texts;
        for (const Choice& choice : form[list].rules().choices)
            texts += choice.value.text();
        return texts;
    }
    QTemporaryDir folder;
};

TEST_F(StockReportForm, TheKindTheWorkbookAndTheAmountFollowTheirRules) {
    Form& form = open("inreexiste");
    photograph(form);
    // By name: "Bodega central", the consignments' and "Tienda".
    EXPECT_EQ(values(form, "ccodbodega"), (QStringList{"", "0002", "0003", "0001"}));
    EXPECT_EQ(values(form, "cmbLocalizaciones").last(), "Todas");
    EXPECT_EQ(form["cmbLocalizaciones"].text(), "Todas");
    EXPECT_TRUE(form["chkMosCost"].yes());

    // Kind 2 brings the order by warehouse and rules out the order by product name. Asking for the
    // workbook then undoes both, back to detailed and product name, and locks the kind until the
    // box is unticked.
    form["Opgtiporeport"].enter(2);
    EXPECT_EQ(options(form).order, StockOrder::ByWarehouse);
    EXPECT_FALSE(form["cmborden"].isChoiceEnabled(int(StockOrder::ProductName)));
    click("chkcolumnarexcel");
    EXPECT_EQ(options(form).kind, StockKind::Detailed);
    EXPECT_EQ(options(form).order, StockOrder::ProductName);
    EXPECT_FALSE(form["Opgtiporeport"].isEditable());
    EXPECT_FALSE(form["txtArchivoExc"].isShown());
    click("chkcolumnarexcel");
    EXPECT_TRUE(form["Opgtiporeport"].isEditable());

    EXPECT_FALSE(form["nmontotota"].isEditable());
    click("chkexistencia");
    // At this installation a negative amount reaches the options as 0. With the comparison changed
    // to 2 that zero is refused on printing, and unticking the filter puts the comparison back to
    // 1.
    form["nmontotota"].enter(Decimal(-3));
    EXPECT_EQ(options(form).amount, Decimal());
    form["cmbOperaMonto"].enter(2);
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("La existencia debe ser mayor a cero"));
    click("chkexistencia");
    EXPECT_EQ(form["cmbOperaMonto"].number(), Decimal(1));

    click("chkCierre");
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "Debe seleccionar la fecha de cierre para continuar");
    // The keys for the search dialog are queued first, because the click on cmdBuscar opens it and
    // needs them to be answered. The closing picked has two rows, which is what gets printed.
    inDialog("busquedas", "{F10}");
    click("cmdBuscar");
    EXPECT_EQ(form["dfeccierre"].text(), "30/11/2026 18:00:00");
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    const Report printed = output.reports.back().document.report();
    EXPECT_EQ(printed.layout, "inreexiste");
    EXPECT_EQ(printed.rows.size(), 2);
}

TEST_F(StockReportForm, InstallationsShowTheirOwnFilters) {
    atInstallation("0143");
    Form& kept = open("inreexiste");
    click("chkexistencia");
    kept["nmontotota"].enter(Decimal(-3));
    // Installation 0143 keeps the -3 that the test above saw become 0.
    EXPECT_EQ(options(kept).amount, Decimal(-3));
    kept.close();

    atInstallation("E039");
    // With its row in fausuxbode gone, warehouse 0002 leaves the list, and here there is no blank
    // choice either: 0001 is all that remains.
    given("delete from fausuxbode where ccodbodega = '0002'");
    given("insert into incodpresu (ccodpresup, cdescodpre) values ('P1', 'Alimentos')");
    Form& budget = open("inreexiste");
    photograph(budget, "inreexiste-E039");
    EXPECT_EQ(values(budget, "ccodbodega"), QStringList{"0001"});
    EXPECT_EQ(options(budget).order, StockOrder::ProductCode);
    EXPECT_FALSE(budget["cmbPresup"].isShown());
    // The first click leaves chkPresup unticked and the second ticks it, which brings up
    // cmbPresup, hidden when the form opened.
    click("chk_codpresu");
    EXPECT_FALSE(budget["chkPresup"].yes());
    click("chk_codpresu");
    EXPECT_TRUE(budget["chkPresup"].yes());
    EXPECT_TRUE(budget["cmbPresup"].isShown());
    budget.close();

    atInstallation("0381");
    Form& physical = open("inreexiste");
    EXPECT_FALSE(physical["ChkLocaFisi"].isShown());
    // The physical location filter belongs to the workbook, so its box is hidden until the
    // workbook is asked for; its list stays locked even then.
    click("chkcolumnarexcel");
    photograph(physical, "inreexiste-0381");
    EXPECT_TRUE(physical["ChkLocaFisi"].isShown());
    EXPECT_FALSE(physical["CmbLocaFisi"].isEditable());
    EXPECT_EQ(values(physical, "CmbLocaFisi"), (QStringList{"", "P01", "P02"}));
    physical.close();

    atInstallation("0114");
    Form& prices = open("inreexiste");
    EXPECT_TRUE(prices["clistaprec"].isShown());
    prices["Opgtiporeport"].enter(2);
    EXPECT_FALSE(prices["clistaprec"].isShown());
}

TEST_F(StockReportForm, ACloudInstallationSavesTheWorkbookWhereTheBoxSays) {
    // The configured folder ends in "/" and the form appends the name ExistenciasExcel to it. The
    // box shows no extension, and the file on disk has .xlsx.
    given("update geparamgen set ceslanubec = 'S', crutaimpre = :folder", {{"folder", folder.path() + "/"}});
    Form& form = open("inreexiste");
    click("chkcolumnarexcel");
    EXPECT_TRUE(form["txtArchivoExc"].isShown());
    EXPECT_EQ(form["txtArchivoExc"].text(), folder.path() + "/ExistenciasExcel");
    click("cmdImprimir");
    EXPECT_TRUE(QFile::exists(folder.filePath("ExistenciasExcel.xlsx")));
    EXPECT_THAT(user.told().last().toStdString(),
                testing::HasSubstr("Archivo de Excel generado correctamente en la siguiente ruta: "));
    EXPECT_TRUE(output.reports.empty());
}

// PostgreSQL arrays count from 1, so n % 4 + 1 deals the 20000 batches evenly: 5000 each at "A1",
// "a1", "C3" and a blank location. B2 and Z9 come from the script.
TEST_F(StockReportForm, TheLocationsAreWalkedInTheirIndexWhateverTheStock) {
    // Twenty thousand batches of rice at four locations, one of them written in two cases, which are one location.
    given(
        "insert into inexistenc (ccodbodega, cnumproduc, clote, cunimedida, clocalizac) select '0001', "
        "'007441000000001', 'T' || n, '0001', (array['A1', 'a1', 'C3', ''])[n % 4 + 1] from generate_series(1, 20000) n");
    given("update inproducto set clocalizac = 'b7' where cnumproduc = '007441000000002'");
    // Fresh statistics let the planner see the new size of the table before its plan is judged.
    given("analyze inexistenc");
    StatementsSeen seen(db);
    Form& form = open("inreexiste");
    const auto upper = [](QStringList texts) {
        for (QString& text : texts)
            text = text.toUpper();
        return texts;
    };
    // Which spelling of A1 stands for the location is left open, so both sides are compared in
    // capitals; that also makes "Todas" into "TODAS".
    EXPECT_EQ(upper(values(form, "cmbLocalizaciones")), (QStringList{"", "A1", "B2", "C3", "TODAS"}));
    EXPECT_EQ(upper(values(form, "cmbLocalproducto")), (QStringList{"", "B7", "Z9", "TODAS"}));
    // Opening the form must read the locations in exactly two statements, one per list. The first
    // is explained again to show that it does not scan the whole of inexistenc.
    const QStringList lists = seen.all().filter("clocalizac");
    ASSERT_EQ(lists.size(), 2);
    EXPECT_THAT(rows("explain " + lists.front()).join("\n"), testing::Not(Mentions("Seq Scan on inexistenc")));
}

// The categories are still missing at the second attempt, yet the message is about warehouses, so
// the warehouses are checked first.
TEST_F(StockReportForm, WithoutWarehousesOrCategoriesTheFormDoesNotOpen) {
    given("delete from incateprod");
    EXPECT_EQ(workspace.doform("inreexiste"), nullptr);
    EXPECT_THAT(user.told(), ElementsAre("No estan definidas las categorías de productos"));
    given("delete from inbodegas");
    EXPECT_EQ(workspace.doform("inreexiste"), nullptr);
    EXPECT_EQ(user.told().last(), "No han sido definidas las bodegas");
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(StockReportForm, ValuationPricesTheChosenWarehouse) {
    Form& form = open("inrevaluac");
    photograph(form);
    EXPECT_EQ(form["ccodbodega"].text(), "0002");
    EXPECT_FALSE(form["letraini"].isEditable());
    click("chkProducto");
    // A code typed with 13 digits is filled with zeros to 15, the length the products are stored
    // with.
    form["cnumproduc1"].enter("7441000000001");
    EXPECT_EQ(form["cnumproduc1"].text(), "007441000000001");
    form["cnumproduc2"].enter("7441000000009");
    click("Check_si_no1");
    EXPECT_FALSE(form["ccodbodega"].isEditable());
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports.back().document.report().rows.size(), 3);
    click("chkProducto");
    EXPECT_EQ(form["cnumproduc1"].text(), "");
}

TEST_F(StockReportForm, RotationAsksBothQuestionsBeforeItReplacesAFile) {
    given("insert into inhmovinve (cnumproduc, ccodbodega, dfechamovi, nexistante, nexistdesp) values "
          "('007441000000001', '0001', '2026-11-02 08:00', 20, 15)");
    given("insert into fahdocumen (nconsdocum, cnumdocume, cstatdocum, dfechacrea) values (9301, '000000000000301', "
          "'N', '2026-11-10 10:00')");
    Form& form = open("inrerotaci");
    photograph(form);
    form["dfechainic"].enter(QDate(2026, 11, 1));
    form["dfechafina"].enter(QDate(2026, 11, 30));
    EXPECT_TRUE(form["ChkCalcuInven"].yes());
    click("chkProducto");
    EXPECT_EQ(form["cnumproduc2"].text(), QString(15, '9'));
    click("Chkexporexcel");
    // The folder button's dialog, cancelled, then answered.
    form["txtarchivo"].editor().setFocus();
    type("{F3}");
    EXPECT_EQ(output.savePathTitle, "Archivo a Exportar:");
    EXPECT_EQ(user.told().last(), "No ha definido la Ruta del Archivo de salida");
    output.chosenPath = folder.filePath("Elegido.xlsx");
    type("{F3}");
    EXPECT_EQ(form["txtarchivo"].text(), output.chosenPath);
    form["txtarchivo"].enter(QString());
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "No se ha indicado el nombre ni la ubicación del archivo de excel");
    // The file on disk is Rotacion.xlsx and the path typed below ends in .xls. Both mean one file,
    // since the typed extension is dropped, as the path in the question shows.
    QFile old(folder.filePath("Rotacion.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    form["txtarchivo"].enter(folder.filePath("Rotacion.xls"));
    // Yes to the replacement, No to the sending: the old file stays as it was.
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::No);
    click("cmdImprimir");
    EXPECT_THAT(user.questions,
                ElementsAre("¿El archivo " + folder.filePath("Rotacion") + " ya existe, desea reemplazarlo?",
                            "¿Desea enviar el Reporte de Excel?"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "kept");
    old.close();
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::Yes);
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "Los datos del reporte fueron exportados exitosamente");
    // More than the four bytes of "kept", so two Yes answers did replace the file. The QFileInfo
    // is made after the export and so reads the new size.
    EXPECT_GT(QFileInfo(old).size(), 4);
    EXPECT_TRUE(output.reports.empty());
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(StockReportForm, PriceListsPrintOrWriteTheirFormat) {
    given("insert into inestatupr (cestatuspr, cnombresta, cpermventa) values ('', 'Activo', 'S') on conflict do "
          "nothing");
    Form& form = open("inreprecio");
    photograph(form);
    EXPECT_TRUE(form.findChild<QWidget*>("cmdImprimir")->toolTip().startsWith("Generar Reporte"));
    EXPECT_EQ(form.control<Grid>("grdlistas").rows().size(), 3);
    // Ticking chkcmarcaprod sets the format to 0 and locks it; it has to be unticked again before
    // format 1 can be entered.
    click("chkcmarcaprod");
    EXPECT_EQ(form["cmbFormato"].number(), Decimal());
    EXPECT_FALSE(form["cmbFormato"].isEditable());
    click("chkcmarcaprod");
    form["cmbFormato"].enter(1);
    user.willAnswer(Answer::No);
    click("cmdImprimir");
    EXPECT_THAT(user.questions, ElementsAre("Desea generar los datos en una hoja de cálculo?"));
    // The question waits for the user, not for the rows: no "Recopilando Información" over it.
    EXPECT_THAT(user.noticesWhenAsked, ElementsAre(QString()));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports.back().document.report().layout, "inreprecio");
    output.chosenPath = folder.filePath("Precios.xlsx");
    user.willAnswer(Answer::Yes);
    click("cmdImprimir");
    EXPECT_TRUE(QFile::exists(folder.filePath("Precios.xlsx")));
    // Still the one report from the No answer: a Yes writes the workbook in place of printing, not
    // as well.
    EXPECT_EQ(output.reports.size(), 1u);
    form.close();

    atInstallation("0336");
    Form& byStatus = open("inreprecio");
    photograph(byStatus, "inreprecio-0336");
    // Installation 0336 opens on format 4 with chkcpermventa ticked, and asking for the
    // specification locks the format.
    EXPECT_EQ(byStatus["cmbFormato"].number(), Decimal(4));
    EXPECT_TRUE(byStatus["chkcpermventa"].yes());
    click("chkcespeciuno");
    EXPECT_FALSE(byStatus["cmbFormato"].isEditable());
}

} // namespace
} // namespace nivar
