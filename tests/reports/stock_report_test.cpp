/*
 * Runs the stock report against a database filled by stock_rows.sql and checks its rows, its
 * workbook and the statements it sends. StockOptions go into stockReport, which returns a layout
 * name, rows and values, or throws a Refusal; stockWorkbook writes such a report to a file, which
 * is read back as a Sheet. Rows are compared as lines joined by "|", with products cut to their
 * last digit. Later tests hook the session's database to commit changes between reads, to compare
 * two forms of one statement, and to count statements.
 */
#include "core/session.h"
#include "db/db_error.h"
#include "output/sheet_reader.h"
#include "reports/stock/stock_report.h"
#include "reports/stock/stock_workbook.h"
#include "reports/stock_lines.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// The three codes differ in their last digit, so the expected lines show rice as 1, beans as 2 and
// sugar as 3.
const QString rice = "007441000000001";
const QString beans = "007441000000002";
const QString sugar = "007441000000003";

class StockReport : public Scenario {
protected:
    StockReport() { givenScript("tests/reports/stock_rows.sql"); }
    /// Each row's columns, separated by "|"; products by their last digit.
    static QStringList lines(const Table& rows, const QStringList& columns) { return stockLines(rows, columns); }
    // A Refusal or a DbError passes straight through to the test. By default a line is the
    // warehouse and the product, enough to tell the script's four rows apart.
    QStringList stock(const StockOptions& options, const QStringList& columns = {"ccodbodega", "cnumproduc"}) {
        return lines(stockReport(session, options).rows, columns);
    }
    /// The options of a report of the closing.
    static StockOptions atClosing() {
        return {.atClosing = true, .closing = QDateTime(QDate(2026, 11, 30), QTime(18, 0))};
    }
    /// The text of each cell of a row of the sheet, from A.
    static QStringList rowOf(const Sheet& sheet, int row) {
        // Index 0 is column A. Empty cells at the end are dropped and those before a value are
        // kept, so a total in column F still shows its five leading blanks.
        QStringList cells;
        for (int column = 1; column <= sheet.columnCount(); ++column)
            cells += sheet.cell(row, column).isNumeric() ? sheet.cell(row, column).number().toString()
                                                         : sheet.cell(row, column).text();
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        return cells;
    }
    /// The sheet's rows from the first block down, each joined by "|", empty rows as "".
    Sheet written(const StockOptions& options) {
        // The options are copied because three of them are overwritten here. The path ends in .txt
        // and the file is written as .xlsx; a second call in the same test replaces the first
        // file.
        StockOptions saved = options;
        saved.workbook = true;
        saved.cloud = true;
        saved.path = folder.filePath("Existencias.txt");
        EXPECT_TRUE(stockWorkbook(session, stockReport(session, saved), saved));
        return readFirstSheet(folder.filePath("Existencias.xlsx"));
    }
    static QStringList blocks(const Sheet& sheet) {
        QStringList texts;
        // Row 13 is where the first warehouse's block begins, so index i of the result is sheet
        // row 13 + i.
        for (int row = 13; row <= sheet.rowCount(); ++row)
            texts += rowOf(sheet, row).join("|");
        return texts;
    }
    QTemporaryDir folder;
};

// The script's stock is rice 12 in 0001 and 5 in 0002, beans -2 in 0001 and sugar 300 in 0002.
// Each case changes fresh default options, so no condition carries over to the next, and rows are
// compared in order, which checks the sort as well.
TEST_F(StockReport, EachFilterAddsItsCondition) {
    const struct {
        const char* what;
        std::function<void(StockOptions&)> set;
        QStringList rows;
    } cases[] = {
        {"every row, by product name", [](StockOptions&) {}, {"0001|1", "0002|1", "0002|3", "0001|2"}},
        {"one warehouse", [](StockOptions& o) { o.warehouse = "0002"; }, {"0002|1", "0002|3"}},
        {">= 0 leaves the negative out", [](StockOptions& o) { o.stockFilter = true; }, {"0001|1", "0002|1", "0002|3"}},
        {"<= 5",
         [](StockOptions& o) {
             // Both 5 and -2 pass: the limit is included, and a negative stock is not left out by
             // this comparison.
             o.stockFilter = true;
             o.comparison = StockComparison::AtMost;
             o.amount = Decimal(5);
         },
         {"0002|1", "0001|2"}},
        {"= 12, rounded to two decimals",
         [](StockOptions& o) {
             // 11.999 is rounded to 12.00 before it is compared, and so finds the rice in 0001.
             o.stockFilter = true;
             o.comparison = StockComparison::Equal;
             o.amount = *Decimal::parse(u"11.999");
         },
         {"0001|1"}},
        {"under the minimum", [](StockOptions& o) { o.reorder = ReorderPoint::BelowMinimum; }, {"0002|1", "0001|2"}},
        {"over the maximum", [](StockOptions& o) { o.reorder = ReorderPoint::InExcess; }, {"0002|3"}},
        {"a supplier typed empty gives those without one", [](StockOptions& o) { o.supplier = Chosen{}; }, {"0002|3"}},
        {"expired batches only", [](StockOptions& o) { o.expiredOnly = true; }, {"0001|2"}},
        {"the stock row's location", [](StockOptions& o) { o.location = "A1"; }, {"0001|1", "0002|3"}},
        {"the product's location", [](StockOptions& o) { o.productLocation = "Z9"; }, {"0002|3"}},
        {"by code, descending",
         [](StockOptions& o) {
             // Descending turns the codes round but not the warehouses: rice, the last product,
             // still lists 0001 before 0002.
             o.order = StockOrder::ProductCode;
             o.descending = true;
         },
         {"0002|3", "0001|2", "0001|1", "0002|1"}},
    };
    for (const auto& [what, set, rows] : cases) {
        StockOptions options;
        set(options);
        EXPECT_EQ(stock(options), rows) << what;
    }
}

TEST_F(StockReport, RowsCarryCostsValuesExpiryAndLocations) {
    StockOptions options{.productLocation = "Z9"};
    const Report report = stockReport(session, options);
    EXPECT_EQ(report.layout, "inreexiste");
    // The product's location in place of the row's, which ID keeps.
    EXPECT_THAT(lines(report.rows, {"id", "clocalizac", "npreciouni", "nmontotota", "reorder", "nexistotal"}),
                ElementsAre("A1|Z9|10|3000|10|150"));
    // Blank locations are "0"; a batch without expiry shows today; one with it, its date.
    const Table all = stockReport(session, {.order = StockOrder::ProductCode}).rows;
    // By code the rows are rice in 0001, rice in 0002, beans and sugar. The second has a blank
    // location, hence "0", and the third has the one batch with an expiry date.
    EXPECT_THAT(lines(all, {"id", "clote"}), ElementsAre("A1|", "0|", "B2|L1", "A1|"));
    EXPECT_EQ(all[2].dateTime("dfechavenc").date(), QDate(2026, 1, 1));
    // Today is taken from the same row's dfeccierre, so the check does not depend on the day the
    // test runs.
    EXPECT_EQ(all[0].dateTime("dfechavenc").date(), all[0].dateTime("dfeccierre").date());
    EXPECT_EQ(report.values.text("vlcc_muestre017"), "N");
}

TEST_F(StockReport, AtAClosingTheSnapshotWithTheProductsMinimumAndNoReorderFilter) {
    StockOptions options = atClosing();
    // Neither 20 against 15 nor 100 against 10 is below its minimum, so if this filter were
    // applied to a closing, no row would be left.
    options.reorder = ReorderPoint::BelowMinimum;
    const Report report = stockReport(session, options);
    EXPECT_THAT(lines(report.rows, {"cnumproduc", "nexistenci", "npreciouni", "reorder", "nexistotal"}),
                ElementsAre("1|20|90|15|150", "3|100|10|10|150"));
    EXPECT_EQ(report.rows[0].dateTime("dfeccierre"), options.closing);
    EXPECT_EQ(report.values["vlcc_dfeccierre"].dateTime(), options.closing);
}

TEST_F(StockReport, ChecksRefuseOnTheirField) {
    // Gives the message and the field it belongs to as one text, or an empty one if the report
    // ran, which is what the last check expects.
    const auto refusal = [&](const StockOptions& options) {
        try {
            stockReport(session, options);
        } catch (const Refusal& refused) {
            return refused.message.text + " @" + refused.field;
        }
        return QString();
    };
    // The amount is left at its default of 0, which "at most" refuses and ">=" accepts.
    EXPECT_EQ(refusal({.stockFilter = true, .comparison = StockComparison::AtMost}),
              "La existencia debe ser mayor a cero @nmontotota");
    EXPECT_EQ(refusal({.atClosing = true}), "Debe seleccionar la fecha de cierre para continuar @dfeccierre");
    atInstallation("E039");
    EXPECT_EQ(refusal({.budgetFilter = true}), "Para emitir el filtro de código presupuestario debe seleccionar un "
                                               "código de bodega. Por favor verifique. @ccodbodega");
    // ">=" 0 runs.
    atInstallation("0001");
    EXPECT_EQ(refusal({.stockFilter = true}), "");
}

TEST_F(StockReport, SummariesByWarehouseCodeAndCategoryName) {
    StockOptions options{.kind = StockKind::Summary, .order = StockOrder::ByWarehouse};
    // Warehouse 0001 adds 12 - 2 = 10 units and 1200 - 100 = 1100; 0002 adds 5 + 300 = 305 units
    // and 500 + 3000 = 3500. The cost is 100 in both, that of rice, which comes first.
    Report report = stockReport(session, options);
    EXPECT_EQ(report.layout, "inreexist2");
    // The first row's cost stays; quantities and values add up.
    EXPECT_THAT(lines(report.rows, {"ccodigo", "nexistenci", "npreciouni", "nmontotota"}),
                ElementsAre("0001|10|100|1100", "0002|305|100|3500"));
    // Two categories of one name are one group, with the cost of its first row.
    given("insert into incateprod (ccateprodu, cdesccateg) select '0099', p.cdesccateg from incateprod p join "
          "inproducto i on i.ccateprodu = p.ccateprodu where i.cnumproduc = :sugar",
          {{"sugar", sugar}});
    given("update inproducto set ccateprodu = '0099' where cnumproduc in (:rice, :beans)",
          {{"rice", rice}, {"beans", beans}});
    // Rice and beans are now in category 0099 and sugar in its old one, under a shared
    // description. Grouping by name gives one line: 10 + 305 = 315 units worth 1100 + 3500 = 4600.
    options.order = StockOrder::ByCategory;
    EXPECT_EQ(stock(options, {"nexistenci", "npreciouni", "nmontotota"}), QStringList{"315|100|4600"});
    // The installation that sums by code and name: a group per pair, each with the value of its code.
    atInstallation("0232");
    options.order = StockOrder::ByWarehouse;
    report = stockReport(session, options);
    EXPECT_EQ(report.layout, "inreexist3");
    EXPECT_THAT(lines(report.rows, {"ccodigo", "cgrupo", "nexistenci", "total"}),
                ElementsAre("0001|Tienda|10|1100", "0002|Bodega central|305|3500"));
}

TEST_F(StockReport, InstallationsLayoutsOrdersAndPrices) {
    atInstallation("E048");
    EXPECT_EQ(stockReport(session, {}).layout, "inreexists");
    // The installation's own layout is for the printed report; a workbook keeps the common one.
    EXPECT_EQ(stockReport(session, {.workbook = true}).layout, "inreexiste");
    // Locations as numbers, after the warehouse name; one that is not a number fails the statement.
    atInstallation("1530");
    given("update inexistenc set clocalizac = case when clocalizac = 'A1' then '10' when clocalizac = 'B2' then '9' "
          "else clocalizac end");
    // As text "10" would come before "9", so 9 before 10 in warehouse 0001 shows a numeric order.
    // 0002 comes first because its name, Bodega central, precedes Tienda.
    EXPECT_EQ(stock({.order = StockOrder::Location}, {"id", "ccodbodega"}),
              (QStringList{"0|0002", "10|0002", "9|0001", "10|0001"}));
    given("update inexistenc set clocalizac = 'X' where cnumproduc = :sugar", {{"sugar", sugar}});
    // The default order is by product name, so the location is read as a number even when nothing
    // is sorted by it.
    EXPECT_THROW(stockReport(session, {}), DbError);
    // 0114: a list's price drops the products without one.
    atInstallation("0114");
    // The key of a price is the product code followed by the list's code. Rice alone gets a price,
    // so its two stock rows are what remains when list 0001 is chosen.
    given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nprecioven) values (:key, :rice, '0001', 135)",
          {{"key", rice + "0001"}, {"rice", rice}});
    EXPECT_EQ(stock({.priceList = "0001"}, {"cnumproduc", "nprecioven"}), (QStringList{"1|135", "1|135"}));
    EXPECT_EQ(stock({.warehouse = "0002"}, {"nprecioven"}).size(), 2);
    atInstallation("0001");
    // Elsewhere the list is ignored: all four rows stay, with a price of 0.
    EXPECT_EQ(stock({.priceList = "0001"}, {"nprecioven"}), (QStringList{"0", "0", "0", "0"}));
}

TEST_F(StockReport, TheBudgetInstallationsColumnListIsCheckedAndItsCostsRevised) {
    atInstallation("E039");
    const StockOptions options{.warehouse = "0001", .order = StockOrder::ProductCode};
    EXPECT_EQ(stock(options, {"cnumproduc", "cnombcorto", "npreciouni"}), (QStringList{"1|UND|100", "2|UND|50"}));
    given("create or replace function usp_sel_proveduria_validarpreciounidadmedidaconver_filter(prmcnumproduc "
          "varchar, prmccodbodega varchar, prmccierre varchar, prmcanio varchar, prmcmes varchar, prmcdia varchar) "
          "returns table (valor varchar, costo numeric) language sql as $$ select case when prmcnumproduc = "
          "'007441000000002' and prmccodbodega = '0001' and prmccierre = 'N' and prmcanio = '   0' and prmcdia = ' 0' "
          "then 'S' else 'N' end::varchar, 7::numeric $$");
    // The function answers "S" for beans alone, so their cost becomes 7 and their value -2 x 7 =
    // -14. Rice gets "N" and keeps its 100, although a cost of 7 comes with that answer too. The
    // year and day it matches are zeros padded with blanks, the form they take without a closing.
    EXPECT_EQ(stock(options, {"cnumproduc", "npreciouni", "nmontotota"}), (QStringList{"1|100|1200", "2|7|-14"}));
    // A list that is not one unit column and one cost column of the statement's tables prints nothing.
    for (const char* list : {"inunidades.cnombcorto, (select 1) as npreciouni,", "inunidades.cnombcorto,",
                             "inunidades.cnombcorto, geadminusu.cclave,", "inunidades.nada, inproducto.npreciouni,",
                             "inunidades.cnombcorto, inproducto.npreciouni, inproducto.nprecioven,"}) {
        given("create or replace function usp_sel_inventario_cadenarepexiste_filter(prmccierre varchar, prmccodbodega "
              "varchar, prmctipo varchar) "
              "returns table (cadena varchar) language sql as $$ select '" +
              QString(list) + "'::varchar $$");
        try {
            stockReport(session, options);
            // Reached when stockReport returns normally, which would mean that the list had been
            // accepted; the message names the list.
            ADD_FAILURE() << list;
        } catch (const Refusal& refused) {
            EXPECT_EQ(refused.message.text, "Se produjo una inconsistencia al cargar los datos de la consulta.");
            EXPECT_EQ(refused.message.title, "Cargar sentencia");
        }
    }
}

// Beans lie in two physical locations and so take two lines. Their value of -100 is on the first
// and 0 on the second, so that adding up the column still gives 1200 - 100 = 1100.
TEST_F(StockReport, DatesAndPhysicalLocationsCountEachStockRowOnce) {
    withQuirk("stockWithDates");
    given("update inproducto set dfecultent = '2026-11-01', dfecultsal = null where cnumproduc = :rice",
          {{"rice", rice}});
    given("update inproducto set dfecultent = null, dfecultsal = null where cnumproduc <> :rice", {{"rice", rice}});
    const StockOptions options{.warehouse = "0001", .workbook = true, .physical = true};
    const Report report = stockReport(session, options);
    EXPECT_EQ(report.layout, "inreexist4");
    EXPECT_THAT(lines(report.rows, {"cnumproduc", "cdescripci", "dfechacom", "difdias", "nmontotota"}),
                ElementsAre("1|Pasillo 1, granos|01/11/2026|9999999|1200", "2|Pasillo 1, granos||0|-100",
                            "2|Pasillo 2, aceites||0|0"));
    EXPECT_EQ(stock({.warehouse = "0001", .physical = true, .physicalLocation = "P02"}, {"cnumproduc"}),
              QStringList{"2"});
    // The summary counts the beans once.
    EXPECT_EQ(
        stock({.warehouse = "0001", .kind = StockKind::Summary, .order = StockOrder::ByWarehouse, .physical = true},
              {"nexistenci", "nmontotota"}),
        QStringList{"10|1100"});
    // The workbook keeps a line per location and a total that counts each stock row once.
    const Sheet sheet = written(options);
    // Index 10 is column K, after the dates and the days. Rice is in row 15 and the two lines of
    // beans in 16 and 17, which puts the total in row 19.
    EXPECT_EQ(rowOf(sheet, 14)[10], "Ubicación toma física");
    // The last purchase is a date; no last sale leaves its cell blank and counts 9999999 days.
    EXPECT_EQ(sheet.cell(15, 8), Value(QDate(2026, 11, 1)));
    EXPECT_TRUE(sheet.cell(15, 9).isNull());
    EXPECT_EQ(sheet.cell(15, 10).number(), Decimal(9999999));
    EXPECT_EQ(rowOf(sheet, 19), (QStringList{"", "", "", "", "Monto Total de Productos en Bodega", "1100"}));
}

TEST_F(StockReport, TheWorkbookHasOneBlockAndOneTotalPerWarehouse) {
    session.values().vpbc_nomempresa = "Comisariato ";
    // Each block is a warehouse line, the headings, the products, a blank row and the total: rows
    // 13 to 18 for 0001 and 20 to 25 for 0002, then the grand total in 28, 1100 + 3500 = 4600.
    // Product names are taken from the sheet itself, so the other cells are what is compared.
    const Sheet sheet = written({});
    EXPECT_EQ(sheet.cell(1, 1).text(), "Comisariato");
    EXPECT_EQ(sheet.cell(9, 3).text(), "Existencias del Inventario");
    EXPECT_TRUE(sheet.cell(7, 1).text().startsWith("al :"));
    // The workstation's date is a date.
    EXPECT_EQ(sheet.cell(3, 6), Value(session.clock().date()));
    // Rows come by product name, interleaving the warehouses; the blocks are by warehouse all the same.
    EXPECT_THAT(blocks(sheet),
                ElementsAre("Bodega|0001  Tienda",
                            "Codigo|Producto|Costo unitario|Localización por bodega|Existencia|Monto total|Reordenar",
                            rice + "|" + rowOf(sheet, 15)[1] + "|100|A1|12|1200|Si",
                            beans + "|" + rowOf(sheet, 16)[1] + "|50|B2|-2|-100|No", "",
                            "||||Monto Total de Productos en Bodega|1100", "", "Bodega|0002  Bodega central",
                            "Codigo|Producto|Costo unitario|Localización por bodega|Existencia|Monto total|Reordenar",
                            rice + "|" + rowOf(sheet, 22)[1] + "|100||5|500|Si",
                            sugar + "|" + rowOf(sheet, 23)[1] + "|10|A1|300|3000|Si", "",
                            "||||Monto Total de Productos en Bodega|3500", "", "",
                            "||||Monto Total de Productos en las Bodegas|4600"));
    // One warehouse: no grand total. The installation by budget code adds the unit's name and moves the totals.
    EXPECT_EQ(blocks(written({.warehouse = "0002"})).last(), "||||Monto Total de Productos en Bodega|3500");
    // The unit's column pushes the rest one to the right, so the total has five blanks before its
    // label instead of four.
    atInstallation("E039");
    const Sheet own = written({.warehouse = "0001", .firstWarehouse = "0001"});
    EXPECT_EQ(rowOf(own, 14)[2], "Unidad de Medida");
    EXPECT_EQ(rowOf(own, 15)[2], "Unidad");
    EXPECT_EQ(blocks(own).last(), "|||||Monto Total de Productos en las Bodegas|1100");
}

TEST_F(StockReport, ChangesCommittedBetweenItsReadsAreInThemAllOrInNone) {
    // The installation by budget code reads its column list, then the rows, and its workbook the units' names.
    atInstallation("E039");
    Connection other(company.source());
    // Makes a hook that commits `change` over the second connection after the first statement
    // containing `read`, and then does nothing more. `read` and `change` are copied because the
    // hook outlives this call, and the lambda is mutable so that it can set its own `done`.
    const auto committedAfter = [&](const QString& read, const QString& change) {
        return [&, read, change, done = false](const Sql& statement) mutable {
            if (done || !statement.text().contains(read))
                return;
            done = true;
            other.run(change);
        };
    };
    // A sale of rice committed just after the column list was read: the rows are of the moment before it.
    session.db.afterStatement = committedAfter("usp_sel_inventario_cadenarepexiste_filter",
                                               "update inexistenc set nexistenci = 2 where ccodbodega = '0001' and "
                                               "cnumproduc = '007441000000001'");
    const StockOptions options{.warehouse = "0001", .firstWarehouse = "0001", .order = StockOrder::ProductCode};
    {
        // While the moment lasts, the reads see the database as of its start, so rice stays at 12
        // although 2 was committed between them. The same call after the block gives 2.
        const ReadingMoment moment(db);
        EXPECT_EQ(stock(options, {"cnumproduc", "nexistenci"}), (QStringList{"1|12", "2|-2"}));
    }
    EXPECT_EQ(stock(options, {"cnumproduc", "nexistenci"}), (QStringList{"1|2", "2|-2"}));
    // The unit renamed just after the rows were read: the workbook names each row's unit as the rows have it.
    session.db.afterStatement = committedAfter(
        "inexistenc", "update inunidades set cnombcorto = 'UNI', cnomunidad = 'Unidades' where cunimedida = '0001'");
    // The lambda confines the moment to this one workbook; the last check, made after it has
    // ended, then finds the new name "Unidades".
    const Sheet sheet = [&] {
        const ReadingMoment moment(db);
        return written(options);
    }();
    // The hook refers to `other`, which is local to this test, while the session belongs to the
    // fixture, so it is taken off before the test ends.
    session.db.afterStatement = {};
    EXPECT_EQ(rowOf(sheet, 14)[2], "Unidad de Medida");
    EXPECT_EQ(rowOf(sheet, 15)[2], "Unidad");
    EXPECT_EQ(rowOf(written(options), 15)[2], "Unidades");
}

TEST_F(StockReport, PackedRowsAreTheStatementsCellsInValueAndKind) {
    given("update inproducto set dfecultent = '2026-11-01 10:30', dfecultsal = null where cnumproduc = :rice",
          {{"rice", rice}});
    // Quotes, a comma, parentheses and a backslash are the characters that would break a packed
    // row if they were not escaped. The time of 10:30 and the null date above test kinds of value
    // in the same way.
    given("update inproducto set cnomproduc = 'Arroz \"grano\", (entero) \\ 1' where cnumproduc = :rice",
          {{"rice", rice}});
    given("insert into incodpresu (ccodpresup, cdescodpre) values ('P-1', 'Víveres') on conflict do nothing");
    given("update inproducto set ccodpresup = 'P-1' where cnumproduc = :rice", {{"rice", rice}});
    // Each pair is an installation and the options asked of it, chosen so that the statement takes
    // another shape: summaries, a closing, budgets, physical locations.
    const std::vector<std::pair<QString, StockOptions>> cases{
        {"0001", {}},
        {"0001",
         {.stockFilter = true, .amount = Decimal(1), .kind = StockKind::Summary, .order = StockOrder::ByCategory}},
        {"0001",
         {.atClosing = true, .closing = atClosing().closing, .order = StockOrder::Location, .descending = true}},
        {"0114", {}},
        {"E039", {.warehouse = "0001", .allBudgets = true}},
        {"E039", {.warehouse = "0001", .kind = StockKind::Summary}},
        {"0381", {.physical = true}},
        {"0232", {.productLocation = "Z9", .kind = StockKind::Summary}},
        {"1530", {}}};
    for (const auto& [installation, asked] : cases) {
        SCOPED_TRACE(installation.toStdString());
        atInstallation(installation);
        // This installation reads locations as numbers, so they must be digits or blank. The
        // change stays in the database, and this case is the last.
        if (installation == "1530")
            given("update inexistenc set clocalizac = case when clocalizac = '' then '' else '12' end");
        StockOptions options = asked;
        options.workbook = true;
        // The report's moment is its transaction's: both reads take the same one.
        Transaction oneMoment(session.db);
        const StatementsSeen seen(session.db);
        const Table packed = stockReport(session, options).rows;
        // The rows must have come from the packed statement; otherwise the comparison below would
        // set the plain one against itself.
        EXPECT_TRUE(seen.all().last().contains(" as packed from ")) << seen.all().last().toStdString();
        const Table cells = session.db.query(stockStatement(session, options));
        oneMoment.commit();
        ASSERT_EQ(packed.size(), cells.size());
        // Without rows the loop below would pass without comparing anything.
        ASSERT_GT(cells.size(), 0);
        for (qsizetype row = 0; row < cells.size(); ++row)
            for (const QString& column : cells.columns()) {
                SCOPED_TRACE(column.toStdString());
                // The kind is checked apart from the value, so a number that came back as a text
                // of the same digits fails here.
                EXPECT_EQ(packed[row][column].type(), cells[row][column].type());
                EXPECT_EQ(packed[row][column], cells[row][column]);
            }
    }
}

TEST_F(StockReport, StatementsDoNotGrowWithTheRows) {
    const auto statements = [&](const QString& installation) {
        atInstallation(installation);
        StatementsSeen seen(session.db);
        stockReport(session, {.workbook = true, .physical = true});
        return seen.all().size();
    };
    for (const QString installation : {"0001", "E039", "0381"}) {
        // The first count is thrown away, so that anything read once and then remembered does not
        // make `few` larger than a later run.
        statements(installation);
        const qsizetype few = statements(installation);
        given("insert into inexistenc (ccodbodega, cnumproduc, cunimedida, nexistenci) select '0001', cnumproduc, "
              "cunimedida, 1 from inproducto where cnumproduc > :sugar on conflict do nothing",
              {{"sugar", sugar}});
        // More stock rows must cost the same number of statements; a read made per row or per
        // product would raise the count.
        EXPECT_EQ(statements(installation), few) << installation.toStdString();
        givenScript("tests/reports/stock_rows.sql");
    }
}

} // namespace
} // namespace nivar
