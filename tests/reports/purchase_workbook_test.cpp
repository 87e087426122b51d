#include "core/session.h"
#include "reports/purchases/purchase_report.h"
#include "reports/purchases/purchase_workbook.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using testing::ElementsAre;

class PurchaseWorkbook : public Scenario {
protected:
    PurchaseWorkbook() { givenScript("tests/reports/purchases_month.sql"); }
    Workbook written(const QString& layout, const Table& rows) {
        Workbook workbook;
        EXPECT_TRUE(writePurchaseWorkbook(session, {.layout = layout, .rows = rows}, workbook));
        return workbook;
    }
    QString company() const { return session.values().vpbc_nomempresa.trimmed(); }
    /// The text of column A of each row up to that one, empty rows included.
    static QStringList firstColumn(const Worksheet& sheet, int rows) {
        QStringList texts;
        for (int row = 1; row <= rows; ++row)
            texts += sheet.value(row, 1).text();
        return texts;
    }
};

TEST_F(PurchaseWorkbook, BalancesBySupplierWithFormulaSubtotalsAndAValueTotal) {
    const QStringList columns{"ccodprovee", "ccompania",  "cnumcedula", "cnumdocume", "cstatdocum",
                              "nmontotota", "nsaldodocu", "dfechainic", "dfechafina", "dfechapago",
                              "dfechaulti", "ctipasient", "cnumasient"};
    const QDateTime day(QDate(2026, 11, 3), QTime(10, 30));
    // In the order of the documents' dates: the suppliers are gathered by code, each keeping its documents' order.
    const Table rows(
        columns, {{"0002 ", "Beta ", "3-101", "F-7 ", "p", Decimal(50), Decimal(20), day, day, day, day, "CXP ", "12 "},
                  {"0001", "Alfa", "1-01", "F-9", "v", Decimal(100), Decimal(0), day, day, day, day, "CXP", "13"},
                  {"0001", "Alfa", "1-01", "F-1", "p", Decimal(30), Decimal(30), day, day, day, day, "CXP", "14"}});
    const Workbook workbook = written("cpredocumE", rows);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_THAT(
        sheet.lines(),
        ElementsAre(company(), "Núcleo de Cuentas por Pagar", "Saldos Actuales de Provedores", "Detalle de Saldos",
                    " Documento | Estado | Monto        |    Saldo     |Inicio|Cancelacion|Fec Ultimo Pago|Fec "
                    "Prox Pago|Asiento #",
                    "0001|Alfa|1-01", "F-9|V|100|0|03/11/2026|03/11/2026|03/11/2026|03/11/2026|CXP-13",
                    "F-1|P|30|30|03/11/2026|03/11/2026|03/11/2026|03/11/2026|CXP-14", "Saldo del Cliente||130|30",
                    "0002|Beta|3-101", "F-7|P|50|20|03/11/2026|03/11/2026|03/11/2026|03/11/2026|CXP-12",
                    "Saldo del Cliente||50|20", "Total General||180|50"));
    // An empty row under each supplier's line and before the next one, two before the general total.
    EXPECT_THAT(firstColumn(sheet, 20).mid(6),
                ElementsAre(" Documento ", "0001", "", "F-9", "F-1", "Saldo del Cliente", "", "0002", "", "F-7",
                            "Saldo del Cliente", "", "", "Total General"));
    // The subtotals are sums over the supplier's own rows; the general total is a value.
    EXPECT_EQ(sheet.value(12, 3).number(), Decimal(130));
    EXPECT_FALSE(sheet.value(20, 3).isNull());
    EXPECT_EQ(sheet.styleAt(1, 1).size, 20);
    EXPECT_EQ(sheet.styleAt(1, 1).colour, 0x0000FFu);
    EXPECT_EQ(sheet.styleAt(8, 2).colour, 0x0000FFu);
    EXPECT_EQ(sheet.styleAt(12, 3).numberFormat, "#,##0.00");
    EXPECT_EQ(sheet.styleAt(10, 1).numberFormat, "@");
}

TEST_F(PurchaseWorkbook, AnEmptyBalanceGivesItsTotalOnRowNine) {
    const Table rows({"ccodprovee", "ccompania", "cnumcedula", "nmontotota", "nsaldodocu"});
    const QStringList lines = written("cpredocumS", rows).sheet().lines();
    EXPECT_EQ(lines.last(), "Total General||0|0");
    EXPECT_EQ(firstColumn(written("cpredocumS", rows).sheet(), 9).last(), "Total General");
}

TEST_F(PurchaseWorkbook, SupplierTypesWithTheirKind) {
    const Table rows(
        {"ccodprovee", "ccompania", "cchkextran", "nmontotota"},
        {{"0001 ", "Alfa", "N", Decimal(10)}, {"0002", "Beta", "", Decimal(5)}, {"0003", "Gama", "S", Decimal(1)}});
    const Workbook workbook = written("cpredocum6", rows);
    const Worksheet& sheet = workbook.sheet();
    const QStringList lines = sheet.lines();
    EXPECT_EQ(lines[0], "||" + company());
    EXPECT_EQ(lines[1], "|||Núcleo de Cuentas por Pagar");
    EXPECT_EQ(lines[2], "|||" + session.workDate().toString("dd/MM/yyyy"));
    EXPECT_THAT(lines.mid(3), ElementsAre("Saldos Actuales de Provedores", "Detalle de Saldos",
                                          "Código de Proveedor|Nombre del Proveedor|Tipo de Proveedor|Saldo a la "
                                          "fecha de generación",
                                          "0001|Alfa|Nacional|10", "0002|Beta|Extranjero|5", "0003|Gama|Extranjero|1"));
    EXPECT_EQ(sheet.styleAt(8, 4).colour, 0x0000FFu);
}

TEST_F(PurchaseWorkbook, ProductLinesAndTheirTotalCost) {
    const Table rows({"cnumdocume", "dfechdocum", "cnumasient", "cnumproduc", "cnomproduc", "cdesccateg", "cdescfuent",
                      "cdescdepto", "cnombcorto", "ncantidad", "npreciouni"},
                     {{"F-1", QDateTime(QDate(2026, 11, 4), QTime()), "14", "P1 ", "Tornillo", "Ferr", "Local",
                       "Bodega", "UN", Decimal(3), Decimal(2)},
                      {"F-2", QDateTime(QDate(2026, 11, 5), QTime()), "15", "P2", "Clavo", "Ferr", "Local", "Bodega",
                       "UN", Decimal(1), Decimal(4)}});
    const QStringList lines = written("inredepfuen", rows).sheet().lines();
    EXPECT_EQ(lines[0], company());
    EXPECT_EQ(lines[1], "||||Preparado por: " + session.vpbc_nomusuario);
    EXPECT_EQ(lines[2], "||Reporte de Inventarios");
    EXPECT_THAT(lines.mid(3),
                ElementsAre("Factura|Fecha|Asiento|Cod Producto|Localizacion|Familia|Fuente|Depto|Unid "
                            "Medida|Unidades|Costo/Unit|Costo/Total",
                            "F-1|04/11/2026|14|P1 |Tornillo|Ferr|Local|Bodega|UN|3|2|6",
                            "F-2|05/11/2026|15|P2|Clavo|Ferr|Local|Bodega|UN|1|4|4", "||||||||||Total|10"));
    EXPECT_EQ(written("inredepfuen", rows).sheet().value(12, 11).text(), "Total");
}

TEST_F(PurchaseWorkbook, ProductsPerDepartmentWithoutAGapBetweenThem) {
    const Table rows(
        {"cnumproduc", "cnomproduc", "cdesccateg", "cnombcorto", "ccodigodep", "cdescdepto", "ncantidad", "npreciouni"},
        {{"P2", "Clavo", "Ferr", "UN", "20", "Taller", Decimal(2), Decimal(3)},
         {"P1", "Tornillo", "Ferr", "UN", "10", "Bodega", Decimal(1), Decimal(5)},
         {"P3", "Perno", "Ferr", "UN", "20", "Taller", Decimal(4), Decimal(1)}});
    const Workbook workbook = written("inredepfue2", rows);
    const QStringList lines = workbook.sheet().lines();
    const QString titles = "Código|Productos|Familia|Cantidad|Precio de Costo|Costo Total|Unidad de Medida";
    EXPECT_THAT(lines.mid(3), ElementsAre("Departamento:10Bodega", titles, "P1|Tornillo|Ferr|1|5|5|UN", "|||1||5",
                                          "Departamento:20Taller", titles, "P2|Clavo|Ferr|2|3|6|UN",
                                          "P3|Perno|Ferr|4|1|4|UN", "|||6||10"));
    EXPECT_THAT(firstColumn(workbook.sheet(), 14).mid(4),
                ElementsAre("Departamento:10Bodega", "", "Código", "P1", "", "Departamento:20Taller", "", "Código",
                            "P2", "P3"));
}

TEST_F(PurchaseWorkbook, TheBankPaysOnlyWhatIsStillOwed) {
    const QStringList columns{"ccodprovee", "ccompania",  "cnumdocume", "cstatdocum",
                              "nsaldodocu", "ccodmoneda", "dfechapago", "dfechainic"};
    const QDateTime paid(QDate(2026, 12, 5), QTime(9, 0));
    const QDateTime started(QDate(2026, 11, 3), QTime());
    const Table rows(columns, {{"0002", "Beta", "F-7", "P", *Decimal::parse(u"1234.5"), "002", paid, started},
                               {"0001", "Alfa", "F-9", "P", Decimal(30), "001", Value(), started},
                               {"0001", "Alfa", "F-8", "N", Decimal(40), "001", paid, started},
                               {"0001", "Alfa", "F-6", "P", Decimal(0), "001", paid, started},
                               {"0003", "Gama", "F-5", "P", Decimal(-2), "002", paid, started}});
    const Workbook workbook = written(paganetSheet, rows);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_THAT(firstColumn(sheet, 11).mid(6), ElementsAre(" Código del Beneficiario ", "", "0001", "0002", ""));
    EXPECT_THAT(sheet.lines().mid(4),
                ElementsAre(" Código del Beneficiario | Compañía | Número de Factura | Monto        |    Moneda     "
                            "|Fecha de Pago|Fecha de Factura|Referencia",
                            "0001|Alfa|F-9|30|COL||03/11/2026", "0002|Beta|F-7|1234.5|USD|05/12/2026|03/11/2026"));
    // Two decimals without a thousands separator, and the dates as eight digits.
    EXPECT_EQ(sheet.styleAt(10, 4).numberFormat, "0.00");
    EXPECT_EQ(sheet.styleAt(10, 6).numberFormat, "yyyymmdd;@");
    // Without rows, the titles and headings alone.
    EXPECT_EQ(written(paganetSheet, Table(columns)).sheet().lines().size(), 5);
    PurchaseOptions options{.currency = "001"};
    options.workbook = true;
    options.paganet = true;
    const std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    ASSERT_FALSE(outputs.empty());
    EXPECT_EQ(outputs.front().report.layout, paganetSheet);
    EXPECT_TRUE(outputs.front().workbook);
    for (const QString& column : columns)
        EXPECT_TRUE(outputs.front().report.rows.has(column)) << column.toStdString();
}

TEST_F(PurchaseWorkbook, TheProductLinesWorkbookOnlyWhileTheBoxIsUnticked) {
    PurchaseOptions options{.currency = "001"};
    options.departmentsAndSources = true;
    options.productLines = true;
    std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_TRUE(outputs[0].workbook);
    EXPECT_FALSE(outputs[1].workbook);
    EXPECT_EQ(outputs[1].report.layout, "inredepfuen");
    options.workbook = true;
    outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_FALSE(outputs[0].workbook);
    // A layout without a sheet of its own writes nothing here.
    Workbook workbook;
    EXPECT_FALSE(writePurchaseWorkbook(session, {.layout = "cpredocum3"}, workbook));
}

} // namespace
} // namespace nivar
