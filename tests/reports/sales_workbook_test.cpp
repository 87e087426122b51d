/*
 * Checks the spreadsheets made from sales reports, mostly by their text line by line, and how they
 * reach the user. The options go to salesReport for the rows and again to salesWorkbook for the
 * columns, blocks and totals; a few tests hand salesWorkbook a report built in place instead.
 * enviaraexcel takes the same report and options, and either writes a file and tells its path or
 * leaves the workbook in output. A second fixture, built on the first, covers the layouts that
 * belong to single installations. What a test sets with given or atInstallation holds for the
 * calls after it, so the order of the steps matters.
 */
#include "core/session.h"
#include "core/system_devices.h"
#include "output/sheet_reader.h"
#include "reports/sales/sales_report.h"
#include "reports/sales/sales_workbook.h"
#include "support/scenario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SalesWorkbook : public Scenario {
protected:
    // GoogleTest constructs a new fixture for each test, so the month's script is asked for again
    // before each test body. The figures expected below, such as 6 invoices and 9030 in total, all
    // rest on that script.
    SalesWorkbook() { givenScript("tests/reports/sales_month.sql"); }
    // The range includes both ends: the invoices of 31/12 are expected in the sheets. A test
    // changes the returned options before it builds the report, since the same options choose the
    // rows and the columns.
    SalesOptions december(SalesType type, SalesGrouping grouping = SalesGrouping::None) {
        return {.from = QDate(2026, 12, 1),
                .to = QDate(2026, 12, 31),
                .type = type,
                .grouping = grouping,
                .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
    }
    // lines() joins the cells of a row with "|", leaves out empty rows and drops the empty cells
    // at the end of a row. An index into it is therefore not a row number; tests that care about
    // empty rows ask the sheet for value(row, column), which counts from 1.
    QStringList sheetOf(const SalesOptions& options) {
        return salesWorkbook(session, salesReport(session, options), options).sheet().lines();
    }
};

// The three extra options each move something: the heading puts three lines above the titles, the
// shipping details add the first column and the guide number, and the client's code adds a column
// before the client.
TEST_F(SalesWorkbook, TheInvoicesWithTheirCountTotalsAndTheSavedFile) {
    SalesOptions options = december(SalesType::ByInvoice);
    options.workbookHeading = true;
    options.shippingDetails = true;
    options.clientCode = true;
    given("insert into fafactuenv (nconsdocum, cfactenvia, cobservaci) values (9101, 'S', 'G-77')");
    const QStringList lines = sheetOf(options);
    EXPECT_EQ(lines[0], session.values().vpbc_nomempresa.trimmed());
    EXPECT_EQ(lines[1], "Núcleo de Facturación");
    EXPECT_EQ(lines[3], "Enviado|Documento|Caja|Cód.|Cliente|Fecha|No. Guía|Costo Merc.|Descuento|Impuestos|Total "
                        "sin Impuestos|Total Factura|Asiento");
    // The discount is already taken off the total without taxes, so the invoice's total is 1500 +
    // 130 = 1630.
    EXPECT_EQ(lines[4], "x|101|0001|C-01|Bruno Brenes|03/12/2026|G-77|800|20|130|1500|1630|FAC-101");
    // Index 10 is the three heading lines, the titles and six invoices. The empty cells after
    // "Totales" keep 3600 in the eighth column, under "Costo Merc.". The exempt and taxed totals
    // that follow add up to the total without taxes: 7900 + 1000 = 8900.
    EXPECT_EQ(lines[10], "|No. Facturas|6||Totales|||3600|20|130|8900|9030");
    EXPECT_THAT(lines.mid(11), ElementsAre("||||Total Exento|7900", "||||Total Gravado|1000"));

    // Outside the cloud the report by invoice is saved in the installation's folder, replacing the last one.
    given("update geparamgen set crutaimpre = :folder", {{"folder", company.folder().path() + "/"}});
    // The return value tells that the file was written. Such a report goes straight to disk, which
    // is why output.workbooks must still be empty afterwards.
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    EXPECT_TRUE(QFile::exists(company.folder().filePath("Ventas_por_factura.xlsx")));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("El archivo fue guardado en ")));
    EXPECT_TRUE(output.workbooks.empty());

    // With no folder kept, in the folder where the program saves its prints, made as it is missing, and the message
    // names the file there.
    given("update geparamgen set crutaimpre = ''");
    const QString saved = outputFolder(session.settings) + "/Ventas_por_factura.xlsx";
    // A precondition of the test: if the folder were already there, the save below would not prove
    // that it gets created.
    ASSERT_FALSE(QFileInfo::exists(outputFolder(session.settings)));
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    // Row 4 comes after the three heading lines, and column 2 after the "Enviado" column.
    EXPECT_EQ(readFirstSheet(saved).cell(4, 2), "Documento");
    EXPECT_EQ(user.told().last(), "El archivo fue guardado en " + saved + " exitosamente ");
    // The save must also leave no entry with this text in its name in the working directory.
    EXPECT_THAT(QDir::current().entryList({"*didori*"}), IsEmpty());
}

// A register's block is its name, its invoices and a subtotal. Number 101 exists in both registers
// and counts as two invoices. Within a block the client decides the order, so 104 of Ana Arias
// stands before 101 of Bruno Brenes. The subtotals add up to the general total: 5230 + 3800 =
// 9030.
TEST_F(SalesWorkbook, RegistersInBlocksWithTheirSubtotals) {
    SalesOptions options = december(SalesType::ByClient, SalesGrouping::ByRegister);
    EXPECT_THAT(sheetOf(options),
                ElementsAre("Documento|Cliente|Fecha|No Crédito|Costo Mercadería|Descuento|Impuestos|Total sin "
                            "Imp.|Total Factura",
                            "0001-Caja principal", "104|1-0101-0101  -  Ana Arias|05/12/2026||400|0|0|1000|1000",
                            "101|C-01  -  Bruno Brenes|03/12/2026||800|20|130|1500|1630",
                            "102|Contado|04/12/2026||800|0|0|2000|2000", "106|Contado|31/12/2026||200|0|0|600|600",
                            "||Sub Totales||2200|20|130|5100|5230", "0002-Caja rápida",
                            "101|1-0101-0101  -  Ana Arias|06/12/2026||200|0|0|800|800",
                            "103|Contado|02/12/2026||1200|0|0|3000|3000", "||Sub Totales||1400|0|0|3800|3800",
                            "No. Facturas|6|Total General||3600|20|130|8900|9030", "|||Total Exento|7900",
                            "|||Total Gravado|1000"));

    // The detail by register sums its lines, each invoice under its register.
    options.type = SalesType::InvoiceDetail;
    const QStringList detail = sheetOf(options);
    // The two lines of invoice 101 add up to its total, 1130 + 500 = 1630; the 1130 already
    // includes the 130 of taxes.
    EXPECT_EQ(detail[4], "|1|000000000000001 QUESO FRESCO POR KILO||KG|20|1130");
    EXPECT_EQ(detail[5], "|2|007441000000001 ARROZ PRECOCIDO 1 KG EL VALLE||UND|0|500");
    EXPECT_THAT(detail, testing::Contains("|||Sub Totales|20|130|5230"));
    // The last register's subtotal comes right before the totals, and only the totals join both
    // registers: 5230 + 3800 = 9030.
    EXPECT_THAT(detail.mid(detail.size() - 2), ElementsAre("|||Sub Totales|0|0|3800", "|||Totales|20|130|9030"));
}

// The report is built by hand to put the same month of two years side by side. Both rows have
// month 3, so a break on the month alone would merge them into one block.
TEST_F(SalesWorkbook, MonthsOfTwoYearsStandApartAndAPercentageOverNothingIsEmpty) {
    const QStringList columns{"nyear",      "nmes",       "dfechacrea", "ccodmoneda", "nmontocost",
                              "nmontodesc", "nmontoimpu", "nmontotota", "nmontoexce", "nmontograb"};
    // The rows' dates lie outside the range in the options and still appear: the workbook writes
    // the rows it is given and does not filter them again.
    Report report{.rows = Table(columns)};
    report.rows.add({2025, 3, QDate(2025, 3, 2), "001", 100_d, 0_d, 0_d, 150_d, 150_d, 0_d});
    // With a cost of 0 the profit is 80 but has nothing to be a percentage of. The row's last cell
    // stays empty, so its text ends at the profit, while the month's total writes 0 there.
    report.rows.add({2026, 3, QDate(2026, 3, 5), "001", 0_d, 0_d, 0_d, 80_d, 80_d, 0_d});
    SalesOptions options = december(SalesType::Monthly);
    // The percentage is the profit over the cost: 50 over 100 gives 50 in the first row. The last
    // total is worked out from the sums, 130 over 100, and not by adding the months' percentages.
    EXPECT_THAT(salesWorkbook(session, report, options).sheet().lines(),
                ElementsAre("Fecha|Moneda|Costo|Descuento|Impuestos|Total sin imp.|Total|Utilidad|%", "Año 2025",
                            "Mes Marzo", "02/03/2025|001|100|0|0|150|150|50|50", "|total mes|100|0|0|150|150|50|50",
                            "Año 2026", "Mes Marzo", "05/03/2026|001|0|0|0|80|80|80", "|total mes|0|0|0|80|80|80|0",
                            "|total|100|0|0|230|230|130|130", "|||total Exento|230", "|||total Gravado|0"));
    options.summarised = true;
    // Summarised, the invoices' row goes and the month's total moves up from index 4 to index 3.
    EXPECT_EQ(salesWorkbook(session, report, options).sheet().lines()[3], "|total mes|100|0|0|150|150|50|50");
}

// One test goes through three installations in turn. Each atInstallation replaces the one before,
// so the options and the report have to be made again after it.
TEST_F(SalesWorkbook, TheInstallationsColumnsAndSummaries) {
    // The sheet shows only a stretch of 20 digits from inside this key, with its leading zeros.
    // The other invoice in the range has no key and gets an empty cell.
    given("update fadocument set cclavenume = '5060000000000000000000012345678901234567890000000', cnotadocum = "
          "'Urgente' where nconsdocum = 9101");
    atInstallation("0101");
    SalesOptions options = december(SalesType::ByInvoice);
    // Ending on the 3rd leaves two invoices, 101 and 103, so the totals are 1500 + 3000 = 4500
    // without taxes and 4630 with them.
    options.to = QDate(2026, 12, 3);
    EXPECT_THAT(sheetOf(options),
                ElementsAre("Documento|Factura Electrónica|Caja|Cliente|Fecha|No. Crédito|Costo Merc.|Descuento|"
                            "Impuestos|Total sin Impuestos|Total Factura|Asiento|Aprobador|Observación",
                            "101|00123456789012345678|0001|Bruno Brenes|03/12/2026||800|20|130|1500|1630|FAC-101||"
                            "Urgente",
                            "103||0002|Contado|02/12/2026||1200|0|0|3000|3000|FAC-103",
                            "No. Facturas|2||Totales|||2000|20|130|4500|4630", "|||Total Exento|3500",
                            "|||Total Gravado|1000"));

    // The payment forms' totals beside the exempt and taxed ones.
    atInstallation("0232");
    options = december(SalesType::ByInvoice);
    options.paymentFormTable = true;
    const QStringList forms = sheetOf(options);
    // The two blocks share rows: the exempt and taxed totals fill the left of the first two, and
    // the forms go on below them with the left side empty. "Gran Total" adds the forms listed
    // above it: 6600 + 800 + 0 + 830 = 8230.
    EXPECT_THAT(forms.mid(forms.size() - 6),
                ElementsAre("|||Total Exento|7900|||Forma de Pago|Monto", "|||Total Gravado|1000|||Total Efectivo|6600",
                            "|||||||Total Crédito|800", "|||||||Total Ahorros Voluntarios|0",
                            "|||||||Tarjetas de Crédito y Débito|830", "|||||||Gran Total|8230"));

    // The register's report of its own routine counts the clients' first vouchers and the later ones.
    atInstallation("0114");
    // The rows are given by hand because ncantidadv decides the counts: 1 marks a client's first
    // voucher and a higher number a later one.
    Report report{.rows = Table({"cnumdocume", "ccodigocaj", "cnombrecli", "cidcliente", "dfechacrea", "cnumoperac",
                                 "ncantidadv", "nmontocost", "nmontodesc", "nmontoimpu", "nmontotota", "nmontoexce",
                                 "nmontograb", "ctipasient", "cnumasient"})};
    report.rows.add(
        {"101", "0007", "Ana", "C-1", QDate(2026, 12, 3), "", 1, 0_d, 0_d, 0_d, 100_d, 100_d, 0_d, "FAC", "1"});
    report.rows.add(
        {"102", "0007", "Ana", "C-1", QDate(2026, 12, 4), "", 2, 0_d, 0_d, 0_d, 50_d, 50_d, 0_d, "FAC", "2"});
    report.rows.add(
        {"103", "0007", "Luis", "C-2", QDate(2026, 12, 4), "", 1, 0_d, 0_d, 0_d, 70_d, 70_d, 0_d, "FAC", "3"});
    options = december(SalesType::ByClient);
    const QStringList vouchers = salesWorkbook(session, report, options).sheet().lines();
    EXPECT_EQ(vouchers[0],
              "Documento|Caja|Cliente|Fecha|No. Crédito|Cantidad|Costo Merc.|Descuento|Impuestos|Total sin "
              "Impuestos|Total Factura|Asiento");
    EXPECT_EQ(vouchers[2], "102|0007|Ana|04/12/2026||2|0|0|0|50|50|FAC-2");
    // Vouchers 101 and 103 carry a 1 and make two first ones; 102 carries a 2 and makes the one
    // later voucher. The count is of vouchers, not of clients or amounts.
    EXPECT_THAT(vouchers.mid(vouchers.size() - 2),
                ElementsAre("|||Total de comprobantes primera vez:|2", "|||Total de comprobantes subsecuentes:|1"));
}

TEST_F(SalesWorkbook, TheInvoicesDateIsADateCellWithoutSubtotalsAndATextWithThem) {
    const QTemporaryDir folder;
    // The workbook is saved and read back, so the type checked is the one kept in the file and not
    // the one held in memory. The title in row 1 is checked first, to be sure that column 4 is the
    // date in each layout.
    const auto dateRead = [&](SalesType type, SalesGrouping grouping, int row) {
        const SalesOptions options = december(type, grouping);
        const Workbook workbook = salesWorkbook(session, salesReport(session, options), options);
        EXPECT_EQ(workbook.sheet().value(1, 4), "Fecha");
        workbook.save(folder.filePath("ventas.xlsx"));
        return readFirstSheet(folder.filePath("ventas.xlsx")).cell(row, 4);
    };
    for (const SalesType type : {SalesType::ByInvoice, SalesType::ByClient}) {
        SCOPED_TRACE(int(type));
        const Value day = dateRead(type, SalesGrouping::None, 2);
        EXPECT_TRUE(day.isTemporal());
        EXPECT_TRUE(day.date().isValid());
    }
    // Row 3 and not row 2: with subtotals the register's name takes the row under the titles, and
    // the first invoice comes after it.
    EXPECT_EQ(dateRead(SalesType::ByInvoice, SalesGrouping::ByRegister, 3).type(), Value::Type::Text);
}

TEST_F(SalesWorkbook, TheSalesByWeightWithTheKilogramsOfEachProductAndTheirTotals) {
    // The weights are in grams per unit and are multiplied by the quantity sold: 30 units give 30
    // × 1100 = 33000 gross and 30 × 1000 = 30000 net.
    given("update inproducto set nbrutoprod = 1100, npesoprodu = 1000 where cnumproduc = '007441000000001'");
    // The gross and net weights are independent: with only the gross one kept, the cheese shows
    // 250 and 0.
    given("update inproducto set nbrutoprod = 250, npesoprodu = 0 where cnumproduc = '000000000000001'");
    SalesOptions options = december(SalesType::ByProduct);
    options.weights = true;
    EXPECT_TRUE(enviaraexcelpesos(session, salesReport(session, options), options));
    // An ASSERT, as the next line takes a reference to the first workbook and must not run on an
    // empty list.
    ASSERT_EQ(output.workbooks.size(), 1u);
    const Worksheet& sheet = output.workbooks.at(0).sheet();
    EXPECT_EQ(sheet.value(1, 6), "Fecha Reporte");
    EXPECT_EQ(sheet.value(2, 6), session.workDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(sheet.value(2, 1), "Núcleo de Facturación");
    // The grams of the quantities sold, a product without weights at 0; two empty rows before the totals.
    EXPECT_THAT(sheet.lines().mid(3), ElementsAre("Producto|Cantidad|Peso Bruto(g)|Peso Neto(g)|Monto Total",
                                                  "ARROZ PRECOCIDO 1 KG EL VALLE 007441000000001|30|33000|30000|7900",
                                                  "QUESO FRESCO POR KILO 000000000000001|1|250|0|1130",
                                                  "Total del período:|31|33250|30000|9030"));
    // The titles are in row 5 and the two products in rows 6 and 7, so rows 8 and 9 are the empty
    // ones and the totals fall in row 10.
    EXPECT_TRUE(sheet.value(8, 1).isNull());
    EXPECT_EQ(sheet.value(10, 1), "Total del período:");
    EXPECT_EQ(sheet.styleAt(5, 3).colour, 0x0000FFu);
    EXPECT_TRUE(sheet.styleAt(10, 5).bold);
    // "@" is the spreadsheet's text format, so the product's cell is kept as it is written and not
    // read as a number.
    EXPECT_EQ(sheet.styleAt(6, 1).numberFormat, "@");
    EXPECT_EQ(sheet.styleAt(10, 4).numberFormat, "#,##0.00");
}

// In the cloud the path comes from the options and not from the installation's folder, and a
// report by product, which is otherwise shown, is saved instead.
TEST_F(SalesWorkbook, ACloudInstallationSavesWhereItWasTold) {
    given("update geparamgen set ceslanubec = 'S'");
    SalesOptions options = december(SalesType::ByProduct);
    // A missing folder is refused and named in the message. It is not created, unlike the
    // program's own folder for prints.
    options.workbookPath = company.folder().filePath("nowhere/Ventas.xls");
    EXPECT_FALSE(enviaraexcel(session, salesReport(session, options), options));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No existe la carpeta ")));
    options.workbookPath = company.folder().filePath("Ventas.xls");
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    // The name asked for ended in .xls; the file is written with the .xlsx extension.
    EXPECT_TRUE(QFile::exists(company.folder().filePath("Ventas.xlsx")));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Archivo de Excel generado correctamente en la siguiente ruta: ")));
    EXPECT_TRUE(output.workbooks.empty());
    // A cleared name saves nothing, and says so.
    options.workbookPath.clear();
    EXPECT_FALSE(enviaraexcel(session, salesReport(session, options), options));
    // The list is looked at before told() is called. The messages of the two earlier attempts are
    // no longer in it, so the one left belongs to the cleared name.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages.back().icon, Icon::Stop);
    EXPECT_THAT(user.told(), ElementsAre("Se produjo una inconsistencia al guardar el archivo."));
    EXPECT_TRUE(output.workbooks.empty());
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// Outside the cloud, a report by product is handed to output to be shown, and the path arrives as
// a notice and not among the messages read with told().
TEST_F(SalesWorkbook, AShownWorkbookSaysWhereItWasSaved) {
    SalesOptions options = december(SalesType::ByProduct);
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    ASSERT_EQ(output.workbooks.size(), 1);
    EXPECT_THAT(user.notices, Contains("El archivo fue guardado en " + output.savedFolder + "/Ventas.xlsx"));
}

TEST_F(SalesWorkbook, AWorkbookThatCannotBeMadeIsSaidAndNothingIsShownOrSaved) {
    const SalesOptions options = december(SalesType::ByDate);
    // Made before TMPDIR changes, because QTemporaryDir itself needs a usable temporary folder.
    const QTemporaryDir folder;
    const QString notAFolder = folder.filePath("archivo");
    {
        // The inner block closes the file at its end. What stays on disk is an ordinary file,
        // under which no folder or file can be created.
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray temporary = qgetenv("TMPDIR");
    // A temporary folder that is a file: nothing can be made there.
    qputenv("TMPDIR", notAFolder.toUtf8());
    // The result is kept and checked only after TMPDIR is put back, since the variable belongs to
    // the whole process and would reach later steps and tests.
    const bool delivered = enviaraexcel(session, salesReport(session, options), options);
    qputenv("TMPDIR", temporary);
    EXPECT_FALSE(delivered);
    EXPECT_THAT(user.told(), ElementsAre("No se puede crear la hoja de excel, por favor verifique"));
    EXPECT_TRUE(output.workbooks.empty());

    // The same call succeeds once the folder is usable again, so the failure leaves nothing behind
    // that blocks the next attempt. The count of 1 is this workbook alone.
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    EXPECT_EQ(output.workbooks.size(), 1u);
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

/// The installations' own workbooks, over the month's invoices, each invoice's seller a known user.
class InstallationWorkbooks : public SalesWorkbook {
protected:
    // The base constructor has already run the month's script, so there are invoices to update.
    // The seller is set in both tables, and the sheets then show the user's name. The function
    // stands in for the purchase order lookup: it strips the zeros from the number, so invoice 101
    // of register 0001 gives PO-101-0001.
    InstallationWorkbooks() {
        given("update fadocument set ccodvendor = 'ADMIN'");
        given("update fahdocumen set ccodvendor = 'ADMIN'");
        given("create function usp_sel_fact_consultapoxfacturas_filter(numero varchar, caja varchar) returns table "
              "(orden varchar) language sql as $$ select cast('PO-' || ltrim(numero, '0') || '-' || caja as varchar) "
              "$$");
    }
    /// The workbook's name and its sheet as text.
    std::pair<QString, QStringList> written(const QString& installation, SalesOptions options) {
        // The installation stays set after the call, and later steps in a test may count on it.
        // The options are a copy, so the flag set next does not reach the caller's.
        atInstallation(installation);
        options.workbook = true;
        const Report report = salesReport(session, options);
        workbook = salesWorkbook(session, report, options);
        // The first value names the installation's own layout; it is empty when the standard
        // workbook is used.
        return {salesWorkbookVariant(session, report, options), workbook.sheet().lines()};
    }
    // Keeps the workbook of the latest call to written(), for checks on cells, styles and empty
    // rows that the text does not show. Each call replaces it.
    Workbook workbook;
};

TEST_F(InstallationWorkbooks, InvoicesAndClientsOf0049And0379WithTheirSumsUnderTheirColumns) {
    // One row per layout: the installation, the options that select it, and the name, titles and
    // totals expected. The sums must follow the cost column, which is the fifth in 0049 and the
    // sixth once the client's code or the credit number stands before it.
    struct Case {
        const char* installation;
        SalesType type;
        bool orders;
        bool code;
        const char* name;
        const char* heading;
        const char* total;
    };
    const Case cases[] = {
        {"0049", SalesType::ByInvoice, false, false, "xlsfacturzimpar",
         "Documento|Caja|Cliente|Fecha|Costo Merc.|Venta Bruta|Descuento|Impuestos|Total sin Impuestos|Total "
         "Factura|Asiento|Vendedor|Ciudad",
         "No. Facturas|6||Totales|3600|8920|20|130|8900|9030"},
        // The client's code moves the sums with their columns.
        {"0049", SalesType::ByInvoice, false, true, "xlsfacturzimpar",
         "Documento|Caja|Cód.|Cliente|Fecha|Costo Merc.|Venta Bruta|Descuento|Impuestos|Total sin Impuestos|Total "
         "Factura|Asiento|Vendedor|Ciudad",
         "No. Facturas|6||Totales||3600|8920|20|130|8900|9030"},
        {"0379", SalesType::ByInvoice, true, false, "xlsfactura1_po",
         "Documento|Caja|Cliente|Fecha|No. Crédito|Costo Merc.|Descuento|Impuestos|Total sin Impuestos|Total "
         "Factura|Asiento|Número P.O.",
         "No. Facturas|6||Totales||3600|20|130|8900|9030"},
        {"0049", SalesType::ByClient, false, false, "xlsclientezimpar",
         "Documento|Caja|Cliente|Fecha|Costo Merc.|Venta Bruta|Descuento|Impuestos|Total sin Impuestos|Total "
         "Factura|Asiento|Vendedor|Ciudad",
         "No. Facturas|6||Totales|3600|8920|20|130|8900|9030"},
        {"0379", SalesType::ByClient, true, false, "xlscliente1_po",
         "Documento|Caja|Cliente|Fecha|No. Crédito|Costo Merc.|Descuento|Impuestos|Total sin Impuestos|Total "
         "Factura|Asiento|Número P.O.",
         "No. Facturas|6||Totales||3600|20|130|8900|9030"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        SalesOptions options = december(each.type);
        options.orderNumbers = each.orders;
        options.clientCode = each.code;
        const auto [name, lines] = written(each.installation, options);
        EXPECT_EQ(name, each.name);
        EXPECT_EQ(lines[0], each.heading);
        // The titles and six invoices come before it, so the totals are at index 7, which is row 8
        // of the sheet.
        EXPECT_EQ(lines[7], each.total);
        EXPECT_THAT(lines.mid(8), ElementsAre("|||Total Exento|7900", "|||Total Gravado|1000"));
        // Two empty rows between the totals and the exempt ones; the count is an amount.
        EXPECT_EQ(workbook.sheet().value(11, 4), "Total Exento");
        EXPECT_EQ(workbook.sheet().styleAt(8, 2).numberFormat, "#,##0.00");
    }
    // The gross sale is the amount before the discount: 1520 - 20 = 1500, and 130 of taxes make
    // 1630. An invoice without a city shows N/A. This call also leaves installation 0049 set for
    // the save further down.
    EXPECT_EQ(written("0049", december(SalesType::ByInvoice)).second[1],
              "101|0001|Bruno Brenes|03/12/2026|800|1520|20|130|1500|1630|FAC-101|Marta Solís Vega|N/A");
    {
        const QTemporaryDir folder;
        workbook.save(folder.filePath("facturas.xlsx"));
        const Sheet read = readFirstSheet(folder.filePath("facturas.xlsx"));
        EXPECT_EQ(read.cell(2, 1), "101");
        // Read back from the file, the count and the sums must be numbers, so that they can be
        // used in formulas.
        EXPECT_EQ(read.cell(8, 2).number(), Decimal(6));
        EXPECT_EQ(read.cell(8, 5).number(), Decimal(3600));
        EXPECT_EQ(read.cell(11, 5).number(), Decimal(7900));
    }
    // Saved under its fixed name, as the standard workbook by invoice.
    given("update geparamgen set crutaimpre = :folder", {{"folder", company.folder().path() + "/"}});
    SalesOptions saved = december(SalesType::ByInvoice);
    // These options do not have the workbook flag that written() sets; enviaraexcel still finds
    // the layout of installation 0049, as the "Venta Bruta" title in column 6 of the file shows.
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, saved), saved));
    EXPECT_EQ(readFirstSheet(company.folder().filePath("Ventas_por_factura.xlsx")).cell(1, 6), "Venta Bruta");
    // This layout keeps the separator even when the client has no code, so a cash sale reads "  -
    // Contado"; the standard one by client writes just "Contado".
    EXPECT_EQ(written("0049", december(SalesType::ByClient)).second[3],
              "102|0001|  -  Contado|04/12/2026|800|2000|0|0|2000|2000|FAC-102|Marta Solís Vega|N/A");
    SalesOptions options = december(SalesType::ByInvoice);
    options.orderNumbers = true;
    options.shippingDetails = true;
    given("insert into fafactuenv (nconsdocum, cfactenvia, cobservaci) values (9101, 'S', 'G-77')");
    const QStringList shipped = written("0379", options).second;
    EXPECT_EQ(shipped[1], "x|101|0001|Bruno Brenes|03/12/2026|G-77|800|20|130|1500|1630|FAC-101|PO-101-0001");
    EXPECT_EQ(shipped[7], "|No. Facturas|6||Totales||3600|20|130|8900|9030");
    options.type = SalesType::ByClient;
    // By client, the shipping details add the first column but the sixth keeps the credit number's
    // title, where the report by invoice puts the guide.
    EXPECT_TRUE(written("0379", options).second[0].startsWith("Enviado|Documento|Caja|Cliente|Fecha|No. Crédito|"));

    // Without the purchase orders, and with subtotals, the standard workbooks.
    options.orderNumbers = false;
    // Only orderNumbers changed since the last call, so it alone selects the layout of 0379.
    EXPECT_EQ(written("0379", options).first, "");
    EXPECT_EQ(written("0049", december(SalesType::ByInvoice, SalesGrouping::ByRegister)).first, "");
}

TEST_F(InstallationWorkbooks, DetailsOf0049ByNumberAndRegisterAndOfALineARow) {
    const auto [name, lines] = written("0049", december(SalesType::InvoiceDetail));
    EXPECT_EQ(name, "xlsdetallezimpar");
    // Another register's invoice of the same number stands apart and counts in the totals.
    EXPECT_THAT(lines.mid(0, 6),
                ElementsAre("Documento|Cajas|Cliente|Venta bruta|Descuento|Impuestos|Monto Total|Fecha|Vendedor|Ciudad",
                            "|Cantidad|Producto||Unidad|Descuento|Monto total",
                            "101|0001|Bruno Brenes|0|20|130|1630|03/12/2026|Marta Solís Vega|N/A",
                            "|1|000000000000001 QUESO FRESCO POR KILO||KG|20|1130",
                            "|2|007441000000001 ARROZ PRECOCIDO 1 KG EL VALLE||UND|0|500",
                            "101|0002|Ana Arias|0|0|0|800|06/12/2026|Marta Solís Vega|N/A"));
    EXPECT_EQ(lines.back(), "||Totales|0|20|130|9030");
    EXPECT_EQ(written("0049", december(SalesType::InvoiceDetail, SalesGrouping::ByRegister)).first, "");

    // Fills the associate's columns of the flat detail, matched by the identification 1-0101-0101
    // that invoice 101 of register 0002 carries.
    given("insert into asmaestras (cidasociad, cnombreaso, ccedulasoc, cemailasoc, ctelecelul, cdireccaso) values "
          "('1-0101-0101', 'Ana Arias', '101010101', 'ana@correo.cr', '8888-0000', 'San José')");
    given("update cpprovedor set cpais = 'Costa Rica'");
    // Here each line of an invoice is a row that repeats the invoice's data. Invoice 101 of
    // register 0001 has two lines, so adding its 130 of taxes for each would give 260 instead of
    // 130.
    const auto [flat, rows] = written("0307", december(SalesType::InvoiceDetail));
    EXPECT_EQ(flat, "xlsdetallegaspur");
    EXPECT_EQ(rows[0], "Documento|Cajas|Cantidad|Producto|Descripción del producto|Nombre del asociado|Cédula|Correo  "
                       "electrónico|Teléfono|Dirección|Proveedor|País|No. Crédito|Unidad|Descuento|Impuestos|Monto "
                       "Total|Fecha|Estado");
    EXPECT_EQ(rows[3], "101|0002|2|007441000000001 ARROZ PRECOCIDO 1 KG EL VALLE||Ana Arias|101010101|ana@correo.cr|"
                       "8888-0000|San José|Distribuidora La Cosecha S.A.|Costa Rica|CONTADO|UND|0|0|800|06/12/2026|"
                       "Procesada");
    EXPECT_TRUE(rows[4].endsWith("|Anulada"));
    // Each invoice's taxes, on each of its lines, count once.
    EXPECT_EQ(rows.back(), "|||||||||||||Totales|20|130|9030");
    // The number of text lines is also the number of the last row, which holds only because this
    // layout has no empty row before its totals.
    EXPECT_EQ(workbook.sheet().value(int(rows.size()), 14), "Totales");

    // Grouping by register does not fall back to the standard workbook here, as it does in 0049.
    // The totals begin one column earlier than in 0307.
    const auto [other, byRegister] = written("0010", december(SalesType::InvoiceDetail, SalesGrouping::ByRegister));
    EXPECT_EQ(other, "met_exceldetallezomblar");
    EXPECT_TRUE(byRegister[0].startsWith("Documento de formalización de pago|"));
    EXPECT_EQ(byRegister.back(), "||||||||||||Totales|20|130|9030");
}

TEST_F(InstallationWorkbooks, ProductsWithTheirStockAndBySupplier) {
    SalesOptions stock = december(SalesType::ByProduct);
    stock.realStock = true;
    const auto [name, lines] = written("0229", stock);
    EXPECT_EQ(name, "xlsproducesp");
    // The stock's total stays empty: stocks of different products are not added, while quantities,
    // costs and amounts are.
    EXPECT_THAT(lines, ElementsAre("Producto|Cantidad|Costo Total|Existencia Real|Descuento|Impuestos|Monto sin "
                                   "Imp|Monto Total",
                                   "ARROZ PRECOCIDO 1 KG EL VALLE 007441000000001|30|3000|150|0|0|7900|7900",
                                   "QUESO FRESCO POR KILO 000000000000001|1|600|150|20|130|1000|1130",
                                   "Total del período|31|3600||20|130|8900|9030"));

    SalesOptions suppliers = december(SalesType::ByProduct);
    suppliers.supplierFormat = Chosen{};
    const auto [format, blocks] = written("0121", suppliers);
    EXPECT_EQ(format, "xlsprodprove");
    // By date within each supplier, the numbers with their zeros; an empty row before each block and the total.
    EXPECT_THAT(
        blocks.mid(0, 4),
        ElementsAre("0001 - Distribuidora La Cosecha S.A.",
                    "Documento|Caja|Código|Producto|Cantidad|Unidad|Descuento|Monto Total|Fecha",
                    "000000000000103|0002|007441000000001|ARROZ PRECOCIDO 1 KG EL VALLE|12|UND|0|3000|02/12/2026",
                    "000000000000101|0001|007441000000001|ARROZ PRECOCIDO 1 KG EL VALLE|2|UND|0|500|03/12/2026"));
    // The general total joins the suppliers' totals: 30 + 1 = 31 units and 7900 + 1130 = 9030.
    EXPECT_THAT(blocks.mid(8), ElementsAre("|||Totales|30||0|7900", "0002 - Lácteos del Volcán S.A.",
                                           "Documento|Caja|Código|Producto|Cantidad|Unidad|Descuento|Monto Total|Fecha",
                                           "000000000000101|0001|000000000000001|QUESO FRESCO POR KILO|1|KG|20|1130|"
                                           "03/12/2026",
                                           "|||Totales|1||20|1130", "|||Total General|31||20|9030"));
    // Rows 1, 11 and 16 are the empty ones, before the first block, the second block and the
    // general total. The text skips them, so they are checked on the sheet.
    const Worksheet& sheet = workbook.sheet();
    EXPECT_TRUE(sheet.value(1, 1).isNull());
    EXPECT_TRUE(sheet.styleAt(2, 1).bold);
    EXPECT_TRUE(sheet.value(11, 1).isNull());
    EXPECT_TRUE(sheet.value(16, 4).isNull());
    EXPECT_EQ(sheet.value(17, 4), "Total General");
}

TEST_F(InstallationWorkbooks, SellersWithTheirTotalsAndThePaymentForms) {
    SalesOptions options = december(SalesType::BySeller);
    const auto [name, lines] = written("0244", options);
    EXPECT_EQ(name, "xlsvendedor1");
    EXPECT_EQ(lines[0], "Documento|Caja|Nombre Caja|Cliente|Fecha|Total Factura|Forma de pago|Estado|Código "
                        "Usuario|Nombre Usuario");
    // An invoice paid in two forms is counted once.
    EXPECT_THAT(lines.mid(1, 2),
                ElementsAre("101|0001|Caja principal|Bruno Brenes|03/12/2026|1630|Cheque|Normal|ADMIN|Marta Solís Vega",
                            "101|0001|Caja principal|Bruno Brenes|03/12/2026|0|Tarjeta de débito|Normal|ADMIN|Marta "
                            "Solís Vega"));
    // Six invoices take seven rows, since 101 was paid in two forms; its 1630 is on the first and
    // 0 on the second, which keeps the sum at 9030. The sellers and the forms then share rows, and
    // the forms add up to 6600 + 800 + 0 = 7400.
    EXPECT_THAT(lines.mid(8),
                ElementsAre("No. Facturas|6||Totales||9030", "|||Total por vendedor||||Total por forma de pago",
                            "|||ADMIN|9030|||Contado|6600", "|||Total|9030|||Crédito|800", "|||||||Ahorros|0",
                            "|||||||Total|7400"));
    // The blocks start two empty rows below the totals, side by side.
    EXPECT_EQ(workbook.sheet().value(12, 4), "Total por vendedor");
    EXPECT_EQ(workbook.sheet().value(12, 8), "Total por forma de pago");

    options.grouping = SalesGrouping::ByRegister;
    // The client's code adds a column and moves "Total Factura" from the sixth to the seventh, so
    // the subtotals have to move with it.
    options.clientCode = true;
    const auto [byRegister, registers] = written("0244", options);
    EXPECT_EQ(byRegister, "xlsvendedor2");
    EXPECT_EQ(registers[1], "0001-Caja principal");
    // Each register's subtotal under "Total Factura", in its column whichever columns are shown.
    EXPECT_EQ(registers[7], "||Sub Totales||||5230");
    EXPECT_EQ(registers[11], "||Sub Totales||||3800");
    EXPECT_EQ(registers[12], "No. Facturas|6||Totales|||9030");
    // Compared as an amount, so the subtotal must be a number in the cell and not just text that
    // looks like one.
    EXPECT_EQ(workbook.sheet().value(8, 7), 5230_d);
}

} // namespace
} // namespace nivar
