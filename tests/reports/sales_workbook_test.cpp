#include "core/session.h"
#include "output/sheet_reader.h"
#include "reports/sales/sales_report.h"
#include "reports/sales/sales_workbook.h"
#include "support/scenario.h"

#include <QFile>
#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SalesWorkbook : public Scenario {
protected:
    SalesWorkbook() { givenScript("tests/reports/sales_month.sql"); }
    SalesOptions december(SalesType type, SalesGrouping grouping = SalesGrouping::None) {
        return {.from = QDate(2026, 12, 1),
                .to = QDate(2026, 12, 31),
                .type = type,
                .grouping = grouping,
                .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
    }
    QStringList sheetOf(const SalesOptions& options) {
        return salesWorkbook(session, salesReport(session, options), options).sheet().lines();
    }
};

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
    EXPECT_EQ(lines[4], "x|101|0001|C-01|Bruno Brenes|03/12/2026|G-77|800|20|130|1500|1630|FAC-101");
    EXPECT_EQ(lines[10], "|No. Facturas|6||Totales|||3600|20|130|8900|9030");
    EXPECT_THAT(lines.mid(11), ElementsAre("||||Total Exento|7900", "||||Total Gravado|1000"));

    // Outside the cloud the report by invoice is saved in the installation's folder, replacing the last one.
    given("update geparamgen set crutaimpre = :folder", {{"folder", company.folder().path() + "/"}});
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    EXPECT_TRUE(QFile::exists(company.folder().filePath("Ventas_por_factura.xlsx")));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("El archivo fue guardado en ")));
    EXPECT_TRUE(output.workbooks.empty());
}

TEST_F(SalesWorkbook, TheSellersInvoicePaidInTwoFormsCountsOnce) {
    atInstallation("0244");
    given("update fadocument set ccodvendor = 'ADMIN'");
    given("update fahdocumen set ccodvendor = 'ADMIN'");
    const QStringList lines = sheetOf(december(SalesType::BySeller));
    EXPECT_THAT(lines.mid(1, 2), ElementsAre("101|0001|Bruno Brenes|03/12/2026||800|20|130|1500|1630|FAC-101",
                                             "101|0001|Bruno Brenes|03/12/2026||0|0|0|0|0|FAC-101"));
    EXPECT_EQ(lines[8], "No. Facturas|6||Totales||3600|20|130|8900|9030");
}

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
    EXPECT_EQ(detail[4], "|1|000000000000001 QUESO FRESCO POR KILO||KG|20|1130");
    EXPECT_EQ(detail[5], "|2|007441000000001 ARROZ PRECOCIDO 1 KG EL VALLE||UND|0|500");
    EXPECT_THAT(detail, testing::Contains("|||Sub Totales|20|130|5230"));
    EXPECT_THAT(detail.mid(detail.size() - 2), ElementsAre("|||Sub Totales|0|0|3800", "|||Totales|20|130|9030"));
}

TEST_F(SalesWorkbook, MonthsOfTwoYearsStandApartAndAPercentageOverNothingIsEmpty) {
    const QStringList columns{"nyear",      "nmes",       "dfechacrea", "ccodmoneda", "nmontocost",
                              "nmontodesc", "nmontoimpu", "nmontotota", "nmontoexce", "nmontograb"};
    Report report{.rows = Table(columns)};
    report.rows.add({2025, 3, QDate(2025, 3, 2), "001", 100_d, 0_d, 0_d, 150_d, 150_d, 0_d});
    report.rows.add({2026, 3, QDate(2026, 3, 5), "001", 0_d, 0_d, 0_d, 80_d, 80_d, 0_d});
    SalesOptions options = december(SalesType::Monthly);
    EXPECT_THAT(salesWorkbook(session, report, options).sheet().lines(),
                ElementsAre("Fecha|Moneda|Costo|Descuento|Impuestos|Total sin imp.|Total|Utilidad|%", "Año 2025",
                            "Mes Marzo", "02/03/2025|001|100|0|0|150|150|50|50", "|total mes|100|0|0|150|150|50|50",
                            "Año 2026", "Mes Marzo", "05/03/2026|001|0|0|0|80|80|80", "|total mes|0|0|0|80|80|80|0",
                            "|total|100|0|0|230|230|130|130", "|||total Exento|230", "|||total Gravado|0"));
    options.summarised = true;
    EXPECT_EQ(salesWorkbook(session, report, options).sheet().lines()[3], "|total mes|100|0|0|150|150|50|50");
}

TEST_F(SalesWorkbook, TheInstallationsColumnsAndSummaries) {
    given("update fadocument set cclavenume = '5060000000000000000000012345678901234567890000000', cnotadocum = "
          "'Urgente' where nconsdocum = 9101");
    atInstallation("0101");
    SalesOptions options = december(SalesType::ByInvoice);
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
    EXPECT_THAT(forms.mid(forms.size() - 6),
                ElementsAre("|||Total Exento|7900|||Forma de Pago|Monto", "|||Total Gravado|1000|||Total Efectivo|6600",
                            "|||||||Total Crédito|800", "|||||||Total Ahorros Voluntarios|0",
                            "|||||||Tarjetas de Crédito y Débito|830", "|||||||Gran Total|8230"));

    // The register's report of its own routine counts the clients' first vouchers and the later ones.
    atInstallation("0114");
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
    EXPECT_THAT(vouchers.mid(vouchers.size() - 2),
                ElementsAre("|||Total de comprobantes primera vez:|2", "|||Total de comprobantes subsecuentes:|1"));
}

TEST_F(SalesWorkbook, TheInvoicesDateIsADateCellWithoutSubtotalsAndATextWithThem) {
    const QTemporaryDir folder;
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
    EXPECT_EQ(dateRead(SalesType::ByInvoice, SalesGrouping::ByRegister, 3).type(), Value::Type::Text);
}

TEST_F(SalesWorkbook, TheSalesByWeightWithTheKilogramsOfEachProductAndTheirTotals) {
    given("update inproducto set nbrutoprod = 1100, npesoprodu = 1000 where cnumproduc = '007441000000001'");
    given("update inproducto set nbrutoprod = 250, npesoprodu = 0 where cnumproduc = '000000000000001'");
    SalesOptions options = december(SalesType::ByProduct);
    options.weights = true;
    EXPECT_TRUE(enviaraexcelpesos(session, salesReport(session, options), options));
    ASSERT_EQ(output.workbooks.size(), 1u);
    const Worksheet& sheet = output.workbooks.at(0).sheet();
    EXPECT_THAT(sheet.lines().mid(3), ElementsAre("Producto|Código|Cantidad|Peso bruto (kg)|Peso neto (kg)|Monto Total",
                                                  "ARROZ PRECOCIDO 1 KG EL VALLE|007441000000001|30|33|30|7900",
                                                  "QUESO FRESCO POR KILO|000000000000001|1|0.25|0|1130",
                                                  "Total del período||31|33.25|30|9030"));
    EXPECT_EQ(sheet.styleAt(6, 2).numberFormat, "@");
    EXPECT_EQ(sheet.styleAt(8, 4).numberFormat, "#,##0.00");
}

TEST_F(SalesWorkbook, ACloudInstallationSavesWhereItWasTold) {
    given("update geparamgen set ceslanubec = 'S'");
    SalesOptions options = december(SalesType::ByProduct);
    options.workbookPath = company.folder().filePath("nowhere/Ventas.xls");
    EXPECT_FALSE(enviaraexcel(session, salesReport(session, options), options));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No existe la carpeta ")));
    options.workbookPath = company.folder().filePath("Ventas.xls");
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    EXPECT_TRUE(QFile::exists(company.folder().filePath("Ventas.xlsx")));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Archivo de Excel generado correctamente en la siguiente ruta: ")));
    EXPECT_TRUE(output.workbooks.empty());
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(SalesWorkbook, AShownWorkbookSaysWhereItWasSaved) {
    SalesOptions options = december(SalesType::ByProduct);
    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    ASSERT_EQ(output.workbooks.size(), 1);
    EXPECT_THAT(user.notices, Contains("El archivo fue guardado en " + output.savedFolder + "/Ventas.xlsx"));
}

TEST_F(SalesWorkbook, AWorkbookThatCannotBeMadeIsSaidAndNothingIsShownOrSaved) {
    const SalesOptions options = december(SalesType::ByDate);
    const QTemporaryDir folder;
    const QString notAFolder = folder.filePath("archivo");
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray temporary = qgetenv("TMPDIR");
    // A temporary folder that is a file: nothing can be made there.
    qputenv("TMPDIR", notAFolder.toUtf8());
    const bool delivered = enviaraexcel(session, salesReport(session, options), options);
    qputenv("TMPDIR", temporary);
    EXPECT_FALSE(delivered);
    EXPECT_THAT(user.told(), ElementsAre("No se puede crear la hoja de excel, por favor verifique"));
    EXPECT_TRUE(output.workbooks.empty());

    EXPECT_TRUE(enviaraexcel(session, salesReport(session, options), options));
    EXPECT_EQ(output.workbooks.size(), 1u);
}

} // namespace
} // namespace nivar
