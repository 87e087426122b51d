/*
 * Checks the price list report from its options down to the saved workbook. The fixture rewrites
 * the sample's prices so that three products stand for three cases: on two lists, on none, and on
 * one at no cost. Each test builds a `PriceListOptions`, passes it to `priceListReport` and
 * compares the rows, heading texts, layout name or refusal. The last two carry the result further,
 * one into a printed document and the other into workbook files that are read back.
 */
#include "output/document.h"
#include "output/sheet_reader.h"
#include "reports/layouts/report_layouts.h"
#include "reports/stock/price_list_report.h"
#include "reports/stock_lines.h"
#include "support/scenario.h"

#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;

/// Rice (1, cost 100) is on "Asociados" at 110 and "Público general" at 115; beans (2, cost 50) keep their own price
/// whatever the list; sugar (3, cost 0) is on "Asociados" at 12.
class PriceListReport : public Scenario {
protected:
    // The order matters: the blanket `cvariaprec = 'S'` has to run before the beans are set to
    // 'N', or it would overwrite them. The old `inutilprod` rows go first, so the three inserted
    // here are the only list prices.
    PriceListReport() {
        givenScript("tests/reports/stock_rows.sql");
        given("delete from inutilprod");
        given("update inproducto set cvariaprec = 'S'");
        given("update inproducto set cvariaprec = 'N', nprecioven = 60 where cnumproduc = '007441000000002'");
        given("update inproducto set npreciouni = 0 where cnumproduc = '007441000000003'");
        given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nprecioven, nmtoutilid) values "
              "('0074410000000010001', '007441000000001', '0001', 110, 10), "
              "('0074410000000010002', '007441000000001', '0002', 115, 15), "
              "('0074410000000030001', '007441000000003', '0001', 12, 20)");
        given("insert into inestatupr (cestatuspr, cnombresta, cpermventa) values ('', 'Activo', 'S') on conflict do "
              "nothing");
    }
    // The third list carries a false flag, and the expected columns and headings below show just
    // the first two lists. The range runs from rice to sugar, so beans fall inside it.
    static PriceListOptions options(int format, bool workbook) {
        return {.lists = {{"0001", "Asociados"}, {"0002", "Público general"}, {"0003", "Mayoristas", false}},
                .products = true,
                .firstProduct = "007441000000001",
                .lastProduct = "007441000000003",
                .format = format,
                .workbook = workbook};
    }
    // The chosen columns of a row come back joined by "|", and `ElementsAre` then fixes the order
    // of the rows as well as their values.
    static QStringList lines(const Table& rows, const QStringList& columns) { return stockLines(rows, columns, false); }
};

TEST_F(PriceListReport, ListPricesAreRowsMadeColumnsInMemory) {
    // A list whose name is a statement stays a name.
    given("update intipclien set cnomtipcli = 'x; drop table inproducto' where ccodtipcli = '0002'");
    PriceListOptions first = options(1, true);
    first.lists[1].name = "x; drop table inproducto";
    const Report report = priceListReport(session, first);
    // Nine columns come before the lists, so `mid(9)` leaves the list columns alone. A list's name
    // becomes its column name in lower case without spaces: "x; drop table inproducto" turns into
    // "x;droptableinproducto".
    EXPECT_EQ(report.rows.columns().mid(9), (QStringList{"asociados", "x;droptableinproducto"}));
    // In this format -1 marks a product that is not on the list: beans on both, sugar on the
    // second.
    EXPECT_THAT(lines(report.rows, {"cnumproduc", "Asociados", "x;droptableinproducto"}),
                ElementsAre("007441000000001|110|115", "007441000000002|-1|-1", "007441000000003|12|-1"));
    // The heading keeps the name as it was given, spaces included; only the column name is
    // reduced.
    EXPECT_EQ(report.values.text("vpbc_detprecio1"), "Lista de precios: Asociados , x; drop table inproducto");
    // Two names of one spelling get the code.
    PriceListOptions twins = options(1, true);
    twins.lists[1].name = "Aso ciados";
    // "Aso ciados" without its space equals "asociados", so the second list has its code 0002
    // added, while the first keeps the plain name.
    EXPECT_EQ(priceListReport(session, twins).rows.columns().mid(9), (QStringList{"asociados", "asociados0002"}));
}

TEST_F(PriceListReport, FourthFormatMarginsAreOverTheCost) {
    const Report report = priceListReport(session, options(4, true));
    // Rice at 110 over a cost of 100 gives 10 and 10 percent, and at 115 gives 15 percent. Sugar
    // costs 0, so its absolute margin is the whole price of 12 and its percentage is 0 instead of
    // a division by zero; the 20 stored in its `inutilprod` row shows in neither. A list without
    // the product gives 0 here, not the -1 of the first format.
    EXPECT_THAT(lines(report.rows, {"Asociados", "MargenAbsoluto_0001", "MargenPorcentual_0001", "Públicogeneral",
                                    "MargenPorcentual_0002"}),
                ElementsAre("110|10|10|115|15", "0|0|0|0|0", "12|12|0|0|0"));
}

TEST_F(PriceListReport, PrintedListsAndTheirRefusals) {
    const Report printed = priceListReport(session, options(1, false));
    EXPECT_EQ(printed.layout, "inreprecio");
    // The beans do not vary: their own price and "No lista", and they are on none of the lists.
    EXPECT_THAT(lines(printed.rows, {"cnumproduc", "ccodtipcli", "nprecioven"}),
                ElementsAre("007441000000001|0001|110", "007441000000001|0002|115", "007441000000003|0001|12"));
    EXPECT_EQ(priceListReport(session, options(2, false)).layout, "inrepreci2");
    atInstallation("0336");
    // The fourth format yields rows when a workbook is asked for; here the same format is refused
    // as a print.
    EXPECT_EQ(refusalOf([&] { priceListReport(session, options(4, false)); }),
              "Este formato solamente emite el reporte en Excel.");
    PriceListOptions none = options(1, false);
    none.lists.clear();
    EXPECT_EQ(refusalOf([&] { priceListReport(session, none); }), "Debe seleccionar al menos una lista de precios.");
    PriceListOptions reversed = options(1, false);
    reversed.firstLetter = "B";
    reversed.lastLetter = "A";
    EXPECT_EQ(refusalOf([&] { priceListReport(session, reversed); }), "El rango de letras es incorrecto");
    PriceListOptions nothing = options(1, false);
    // Both ends are the same code, so the range itself is in order and the refusal comes from
    // finding no rows.
    nothing.firstProduct = nothing.lastProduct = "999999999999999";
    EXPECT_EQ(refusalOf([&] { priceListReport(session, nothing); }),
              "No existen datos con los criterios seleccionados");
}

// Rice holds 17 in its two warehouses. The print said "0.00" for it when the stock was not asked for.
TEST_F(PriceListReport, ThePrintedStockIsBlankUnlessItIsAsked) {
    // The layouts have to be registered before `Document` is built, because it is given the one
    // that `report.layout` names.
    session.devices->layouts.add(reportLayouts());
    // Returns the first printed line that starts with rice's code, which is the "Asociados" one,
    // with the column padding collapsed to single spaces. If no line matches, the result is an
    // empty string and the comparison fails instead of reading past the end.
    const auto riceLine = [&](const PriceListOptions& asked) {
        const Report report = priceListReport(session, asked);
        const QStringList lines = Document(session.devices->layouts[report.layout], report).text().split('\n');
        const auto rice =
            std::ranges::find_if(lines, [](const QString& line) { return line.startsWith("007441000000001"); });
        return rice == lines.end() ? QString() : rice->simplified();
    };
    EXPECT_EQ(riceLine(options(1, false)),
              "007441000000001 ARROZ PRECOCIDO 1 KG EL VALLE Asociados 100.00 10.00 110.00 0.00 110.00");
    PriceListOptions withStock = options(1, false);
    withStock.stockFilter = true;
    EXPECT_EQ(riceLine(withStock),
              "007441000000001 ARROZ PRECOCIDO 1 KG EL VALLE Asociados 100.00 10.00 110.00 0.00 110.00 17.00");
}

TEST_F(PriceListReport, EachFormatsWorkbookGoesWhereTheUserSays) {
    QTemporaryDir folder;
    for (const int format : {1, 2, 3, 4}) {
        SCOPED_TRACE(format);
        // The path is chosen before `priceListWorkbook` runs, since the sheet is read back from
        // that same file. The temporary folder is removed when `folder` goes out of scope, so the
        // reading has to happen inside this test.
        output.chosenPath = folder.filePath(QString("Lista%1.xlsx").arg(format));
        const PriceListOptions asked = options(format, true);
        priceListWorkbook(session, priceListReport(session, asked), asked);
        const Sheet sheet = readFirstSheet(output.chosenPath);
        // In the four formats alike, the first product stands in row 11, column 2, and keeps its
        // leading zeros as text.
        EXPECT_EQ(sheet.cell(11, 2).text(), "007441000000001");
        EXPECT_TRUE(sheet.cell(5, 3).text().startsWith("Lista de precios: Asociados"));
    }
}

} // namespace
} // namespace nivar
