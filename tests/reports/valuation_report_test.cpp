#include "output/sheet_reader.h"
#include "reports/stock/valuation_report.h"
#include "reports/stock_lines.h"
#include "support/scenario.h"

#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;

/// Each row's columns, separated by "|"; products by their last digit.
QStringList lines(const Table& rows, const QStringList& columns) {
    return stockLines(rows, columns);
}

/// Rice (1) keeps its average cost of 100; sugar (3) by FIFO and product 4 by LIFO, each held in both warehouses,
/// 12 in the shop and 5 in the central one, from two layers of 10: at 5, then at 8.
class ValuationReport : public Scenario {
protected:
    ValuationReport() {
        givenScript("tests/reports/stock_rows.sql");
        given("update inproducto set ctipvaluac = 'P' where cnumproduc = '007441000000001'");
        given("update inproducto set ctipvaluac = 'F', nexistenci = 17 where cnumproduc = '007441000000003'");
        given("update inproducto set ctipvaluac = 'L', nexistenci = 17, npreciouni = 6 where cnumproduc = "
              "'007441000000004'");
        given("delete from invalprodu where cnumproduc in ('007441000000003', '007441000000004')");
        given("insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, ncantidad, npreciocos, nexistenci) "
              "select p, d, 'AJ' || p || d::date, 10, c, 10 from (values ('007441000000003'), ('007441000000004')) "
              "as products (p), (values (timestamp '2026-10-01', 5), (timestamp '2026-10-02', 8)) as layers (d, c)");
        given("update inexistenc set nexistenci = 5 where cnumproduc = '007441000000003'");
        given("insert into inexistenc (ccodbodega, cnumproduc, cunimedida, nexistenci) values ('0001', "
              "'007441000000003', '0001', 12), ('0001', '007441000000004', '0001', 12), ('0002', "
              "'007441000000004', '0001', 5)");
    }
};

TEST_F(ValuationReport, EachStockRowIsPricedOnItsOwnFromItsProductsLayers) {
    const Report report = valuationReport(session, {.allWarehouses = true});
    EXPECT_EQ(report.layout, "inrevaluac");
    // The beans' negative stock is left out; each row of FIFO and LIFO is priced from the first layers alone.
    EXPECT_THAT(lines(report.rows, {"cnumproduc", "ccodbodega", "nexistenci", "npreciouni", "nvalor"}),
                ElementsAre("1|0001|12|100|1200", "1|0002|5|100|500", "3|0002|5|5|25", "3|0001|12|5.5|66",
                            "4|0001|12|7.5|90", "4|0002|5|8|40"));
    EXPECT_EQ(report.values.text("vpbc_detprecio4"), "Todas las Bodegas.");
    // Without layers in stock, a LIFO product is at 0.
    given("update invalprodu set nexistenci = 0 where cnumproduc = '007441000000004'");
    const Report shop = valuationReport(session, {.warehouse = {"0001", "Tienda"}, .order = ValuationOrder::Location});
    EXPECT_THAT(lines(shop.rows, {"cnumproduc", "clocalizac", "npreciouni"}),
                ElementsAre("3||5.5", "4||0", "1|A1|100"));
    EXPECT_EQ(shop.values.text("vpbc_detprecio4"), "Bodega Tienda");
}

TEST_F(ValuationReport, RangesAreCheckedTickedOrNot) {
    EXPECT_EQ(refusalOf([&] { valuationReport(session, {.firstLetter = "Z", .lastLetter = "A"}); }),
              "El rango de letras es incorrecto");
    EXPECT_EQ(refusalOf([&] { valuationReport(session, {.firstProduct = "2", .lastProduct = "1"}); }),
              "El rango de productos es incorrecto");
    const ValuationOptions letters{.allWarehouses = true,
                                   .letters = true,
                                   .firstLetter = "A",
                                   .lastLetter = "A",
                                   .products = true,
                                   .firstProduct = "007441000000001",
                                   .lastProduct = "007441000000003"};
    EXPECT_THAT(lines(valuationReport(session, letters).rows, {"cnumproduc"}), ElementsAre("1", "1", "3", "3"));
}

/// November's closed movements and invoices: rice went from 20 to 8 in the shop and from 50 to 45 in the central
/// warehouse; 5 were sold and 1 returned on an invoice, 100 on a voided one.
class RotationReport : public Scenario {
protected:
    RotationReport() {
        given("delete from inhmovinve");
        given("insert into inhmovinve (cnumproduc, ccodbodega, dfechamovi, nexistante, nexistdesp, ncantidad) values "
              "('007441000000001', '0001', '2026-11-02 08:00', 20, 15, -5), "
              "('007441000000001', '0001', '2026-11-30 23:59:30', 15, 8, -7), "
              "('007441000000001', '0002', '2026-11-20 10:00', 50, 45, -5)");
        given("insert into fahdocumen (nconsdocum, cnumdocume, nconscierr, ccodigocaj, cstatdocum, dfechacrea) values "
              "(9201, '000000000000201', 7, '0001', 'N', '2026-11-10 10:00'), "
              "(9202, '000000000000202', 7, '0001', 'A', '2026-11-11 10:00')");
        given("insert into fahdetadoc (nconsdocum, cnumdocume, nconscierr, cnumproduc, ncantidad, ncantdevol) values "
              "(9201, '000000000000201', 7, '007441000000001', 5, 1), (9202, '000000000000202', 7, "
              "'007441000000001', 100, 0)");
    }
    static RotationOptions november() {
        return {.from = QDate(2026, 11, 1),
                .to = QDate(2026, 11, 30),
                .products = std::pair<QString, QString>{"007441000000001", "007441000000002"}};
    }
};

TEST_F(RotationReport, DaysOfStockOrTurnoverOfTheClosedPeriods) {
    RotationOptions options = november();
    options.warehouse = {"0001", "Tienda"};
    Report report = rotationReport(session, options);
    EXPECT_EQ(report.layout, "inrerotaci");
    // 8 / 4 × 30 days; the product without movements is all zeros.
    EXPECT_THAT(lines(report.rows, {"cnumproduc", "inicial", "final", "ventas", "rotacion"}),
                ElementsAre("1|20|8|4|60", "2|0|0|0|0"));
    EXPECT_EQ(report.values.text("vpbc_detcompra4"), "Bodega Tienda");
    // Every warehouse: the first and last movements of any; the turnover over the average stock.
    options.warehouse = {};
    options.daysOfStock = false;
    report = rotationReport(session, options);
    EXPECT_EQ(lines(report.rows, {"inicial", "final"}).first(), "20|8");
    EXPECT_EQ(report.rows[0].number("rotacion").rounded(4), *Decimal::parse(u"0.2857"));
}

TEST_F(RotationReport, TheClosingsGuardWholeDays) {
    RotationOptions options = november();
    options.from = options.to = QDate(2026, 12, 1);
    EXPECT_EQ(refusalOf([&] { rotationReport(session, options); }),
              "No se ha realizado el cierre de inventario para el rango de fechas seleccionado");
    // The movement at 23:59:30 counts on its day; that day has no invoice.
    options.from = options.to = QDate(2026, 11, 30);
    EXPECT_EQ(refusalOf([&] { rotationReport(session, options); }),
              "No se ha realizado el cierre de cajas para el rango de fechas seleccionado");
    options.from = QDate(2026, 11, 12);
    options.to = QDate(2026, 11, 1);
    EXPECT_EQ(refusalOf([&] { rotationReport(session, options); }),
              "La fecha final debe ser mayor o igual a la inicial");
}

TEST_F(RotationReport, TheWorkbookTotalsTheFourFigures) {
    QTemporaryDir folder;
    const Workbook workbook = rotationWorkbook(session, rotationReport(session, november()));
    workbook.save(folder.filePath("Rotacion.xlsx"));
    const Sheet sheet = readFirstSheet(folder.filePath("Rotacion.xlsx"));
    EXPECT_EQ(sheet.cell(2, 1).text(), "Núcleo DE Inventarios");
    EXPECT_EQ(sheet.cell(8, 4).text(), "Inv. Final  ");
    EXPECT_TRUE(sheet.cell(9, 1).isNull());
    EXPECT_EQ(sheet.cell(10, 1).text(), "007441000000001");
    EXPECT_EQ(sheet.cell(15, 1).text(), "Total de Movimientos ");
    EXPECT_EQ(sheet.cell(15, 3).number(), Decimal(20));
    EXPECT_EQ(sheet.cell(15, 6).number(), Decimal(60));
}

} // namespace
} // namespace nivar
