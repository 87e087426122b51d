/*
 * Checks the inventory movements report against a seeded month: its rows, heading values, printed
 * layouts and saved workbooks. The fixture loads the month's script and builds the options;
 * movementsReport turns the session and options into a Report, which the workbook writers and
 * photographLayout then take. Tests change the data with given and the variant of the report with
 * atInstallation, and both must come before the report is built. Saved workbooks are read back
 * from the temporary folder as sheets and searched by text. Several tests also record statements,
 * or hold a reading moment open, to check how the rows were read and not just what they hold.
 */
#include "output/sheet_reader.h"
#include "reports/inventory/movements_report.h"
#include "reports/inventory/movements_workbook.h"
#include "support/captured_output.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

#include <QProcess>
#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// GoogleTest builds a new fixture object for each test, so the constructor's script is run again
// before each test body. The expected rows in the tests are literals that rest on that script: a
// movement added to its November changes counts and totals in many of them.
class MovementsReport : public Scenario {
protected:
    MovementsReport() { givenScript("tests/reports/movements_month.sql"); }
    // The end is a plain date that stands for the whole day: a movement at 23:59:30 on November
    // 30th is expected in the report. Options not named here keep their defaults, so a test sets
    // just what it is about.
    static MovementsOptions november() { return {.from = QDate(2026, 11, 1), .to = QDate(2026, 11, 30)}; }
    /// The month, written to the workbook "Movimientos" in the folder.
    static MovementsOptions toWorkbook(const QTemporaryDir& folder) {
        // The path carries no extension, while the tests read back "Movimientos.xlsx".
        // QTemporaryDir deletes its folder when destroyed, so the caller's folder has to outlive
        // the writing and the reading, since the options hold the path alone.
        MovementsOptions options = november();
        options.workbook = true;
        options.path = folder.filePath("Movimientos");
        return options;
    }
    /// Each row's columns, separated by "|".
    static QStringList lines(const Table& rows, const QStringList& columns) {
        QStringList texts;
        for (const Row& row : rows) {
            QStringList values;
            // A numeric value is written through its decimal, a text without the spaces around it,
            // so padded columns compare with short literals. An empty column still takes its place
            // between the separators: "007441000000002|AJ|0001|1||" ends in two empty columns.
            for (const QString& column : columns)
                values += row[column].isNumeric() ? row.number(column).toString() : row.text(column).trimmed();
            texts += values.join("|");
        }
        return texts;
    }
    /// A movement of one of product 2 into the shop on November 21st for each key, of the kind and type.
    void givenKeyed(const QString& kind, const QString& type, const QStringList& keys) {
        // One insert makes one movement per key: the keys a and b become array['a', 'b'], which
        // unnest turns into two rows. An empty list would become array[''] and add one movement
        // with an empty key, not none.
        given("insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, "
              "ncantidad, ccodbodega) select '007441000000002', '0001', '" +
              type + "', '" + kind + "', k, '2026-11-21', 1, '0001' from unnest(array['" + keys.join("', '") + "']) k");
    }
    /// The month's movements of the kind, by key.
    static MovementsOptions byKey(const QString& kind) {
        // The order is fixed by key so that a test can expect the rows as an exact sequence.
        MovementsOptions options = november();
        options.kind = kind;
        options.order = MovementsOrder::DocumentKey;
        return options;
    }
    // The options are taken by value, so forcing the kind to "IN" leaves the caller's as they
    // were, and a test can go on changing the same options between calls.
    QStringList transfers(MovementsOptions options) {
        options.kind = "IN";
        return lines(movementsReport(session, options).rows, {"ccodbodega", "ncantidad"});
    }
};

/// The cells of a saved sheet's row, as texts, from its first column.
QStringList rowOf(const Sheet& sheet, int row) {
    // Both ends of the loop are included, so an entry's index in the list is the column number
    // given to cell: a columnCount of 3 gives four entries, 0 to 3. Tests rely on this when they
    // take value(1) or look up a heading's index.
    QStringList cells;
    for (int column = 0; column <= sheet.columnCount(); ++column)
        cells += sheet.cell(row, column).isNumeric() ? sheet.cell(row, column).number().toString()
                                                     : sheet.cell(row, column).text();
    return cells;
}
/// The row that begins with the text, counted from the top.
int rowStarting(const Sheet& sheet, const QString& text) {
    // The text is matched anywhere in the row's cells joined by "|", and the first such row wins.
    // A text can therefore span neighbouring cells, as "Usuario|Observaciones", or pick out a
    // whole cell, as "|40|", which a cell holding 140 would not match.
    for (int row = 0; row <= sheet.rowCount(); ++row)
        if (rowOf(sheet, row).join("|").contains(text))
            return row;
    // Row 0 is a valid answer of the loop, so absence is told by -1 and the tests compare with 0
    // or more.
    return -1;
}

TEST_F(MovementsReport, ATransferOnceUnderEachWarehouseAtEveryInstallation) {
    for (const QString installation : {"0001", "0004", "E039"}) {
        SCOPED_TRACE(installation.toStdString());
        // The installation is switched before the report is built, since the rows, columns and
        // layout expected from the same data differ from one installation to another.
        atInstallation(installation);
        MovementsOptions options = november();
        options.warehouse = {"0002", "Bodega central"};
        EXPECT_THAT(transfers(options), ElementsAre("0002|5"));
        options.warehouse = {"0001", "Tienda"};
        EXPECT_THAT(transfers(options), ElementsAre("0001|-5"));
        // A transfer of 5 is two movements, +5 where it arrives and -5 where it leaves. Without a
        // warehouse both come out, and they are matched in either order because this check doesn't
        // fix which is first.
        options.direction = MovementDirection::Transfers;
        options.warehouse = {};
        EXPECT_THAT(transfers(options), UnorderedElementsAre("0002|5", "0001|-5"));
        // Keeping the destination alone drops the -5 of the origin, so the transfer shows once.
        options.destinationOnly = true;
        EXPECT_THAT(transfers(options), ElementsAre("0002|5"));
    }
}

TEST_F(MovementsReport, BothPeriodsWholeDaysWithTheirInvoicesAndPayables) {
    // The default options choose neither warehouse nor kind, so this is the whole month: six
    // movements, with the transfer as two of them.
    const Report report = movementsReport(session, november());
    EXPECT_EQ(report.layout, "inremovinv");
    // Product codes in order; the adjustment of 23:59:30 on the last day is in, December's is not.
    EXPECT_THAT(lines(report.rows, {"cnumproduc", "ctipodocum", "ccodbodega", "ncantidad", "cnumdocume", "cnumfactur"}),
                ElementsAre("000000000000001|VE|0001|2||000000000000101", "007441000000001|IN|0002|5||",
                            "007441000000001|AJ|0001|10||", "007441000000001|FA|0001|3|F-55|",
                            "007441000000001|IN|0001|-5||", "007441000000002|AJ|0001|1||"));
    EXPECT_EQ(report.values.text("vpbc_detcompra1"), "Movimiento en periodo desde el 01/11/2026 hasta el 30/11/2026");
}

TEST_F(MovementsReport, APayableOrAnInvoiceInBothPeriodsGivesItsCurrentDocumentOnce) {
    // The purchase's payable document and the sale's invoice are both in the current table and in the history.
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume) values ('FA0000000000000010001', '0001', "
          "'F-56')");
    given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, dfechacrea, "
          "nmontotota) values (9101, '000000000000102', '0001', '0001', 'N', '2026-11-12 10:00', 6400)");
    // The same six rows are expected as before the inserts, since a join that found both copies
    // would double the sale and the purchase. The current table wins over the history: F-56
    // replaces F-55, and invoice 102 replaces 101.
    EXPECT_THAT(lines(movementsReport(session, november()).rows,
                      {"cnumproduc", "ctipodocum", "ccodbodega", "ncantidad", "cnumdocume", "cnumfactur"}),
                ElementsAre("000000000000001|VE|0001|2||000000000000102", "007441000000001|IN|0002|5||",
                            "007441000000001|AJ|0001|10||", "007441000000001|FA|0001|3|F-56|",
                            "007441000000001|IN|0001|-5||", "007441000000002|AJ|0001|1||"));
    // With this quirk the payable's document is read from the column cdocucompr, so the same rule
    // of one current document is checked there too. The other five movements have it empty.
    withQuirk("movementsWithFreight");
    EXPECT_THAT(lines(movementsReport(session, november()).rows, {"ctipodocum", "cdocucompr"}),
                ElementsAre("VE|", "IN|", "AJ|", "FA|F-56", "IN|", "AJ|"));
}

TEST_F(MovementsReport, EachOrderEntrySortsByWhatItNames) {
    const struct {
        MovementsOrder order;
        QString column;
    } cases[] = {{MovementsOrder::ProductCode, "cnumproduc"},  {MovementsOrder::MovementDate, "dfechamovi"},
                 {MovementsOrder::ProductName, "cnomproduc"},  {MovementsOrder::DocumentKind, "ctipodocum"},
                 {MovementsOrder::MovementType, "ccodmovinv"}, {MovementsOrder::DocumentKey, "cllavedocu"}};
    for (const QString installation : {"0001", "0004", "E039", "0045"}) {
        atInstallation(installation);
        for (const auto& [order, column] : cases) {
            MovementsOptions options = november();
            options.order = order;
            // The column is compared with a sorted copy of itself, so ties pass in any order. The
            // sort is QString's, by character code and not by a database collation, which matters
            // if names with accents or mixed case are added to the script.
            const QStringList got = lines(movementsReport(session, options).rows, {column});
            QStringList sorted = got;
            std::ranges::sort(sorted);
            EXPECT_EQ(got, sorted) << installation.toStdString() << " " << column.toStdString();
        }
    }
}

// In a reading moment the rows come packed in one read: the rows that the one statement brings, in its order.
TEST_F(MovementsReport, InAMomentOnePackedReadBringsTheRowsOfTheOneStatement) {
    // Keys padded to three digits, AJ-001 to AJ-200, give enough rows that a read cut short would
    // show in the count.
    QStringList keys;
    for (int key = 1; key <= 200; ++key)
        keys += QString("AJ-%1").arg(key, 3, 10, QChar('0'));
    givenKeyed("AJ", "0007", keys);
    const struct {
        MovementsOrder order;
        QString column;
    } cases[] = {{MovementsOrder::ProductCode, "cnumproduc"},  {MovementsOrder::MovementDate, "dfechamovi"},
                 {MovementsOrder::ProductName, "cnomproduc"},  {MovementsOrder::DocumentKind, "ctipodocum"},
                 {MovementsOrder::MovementType, "ccodmovinv"}, {MovementsOrder::DocumentKey, "cllavedocu"}};
    for (const QString installation : {"0001", "0004", "E039"}) {
        atInstallation(installation);
        for (const auto& [order, column] : cases) {
            SCOPED_TRACE(installation.toStdString() + " " + column.toStdString());
            MovementsOptions options = november();
            options.order = order;
            // The moment lasts for one pass of the loop, and the recorder is made inside it, so it
            // sees just the statements of this pass's report.
            const ReadingMoment moment(db);
            const StatementsSeen seen(db);
            const Table rows = movementsReport(session, options).rows;
            // The packed read is known by this piece of its text. The count is taken before the
            // plain statement runs below, so that the comparison's own query can't enter it.
            EXPECT_EQ(seen.all().filter("cast(cast(q as text)").size(), 1);
            const QStringList got = lines(rows, {column});
            QStringList sorted = got;
            std::ranges::sort(sorted);
            EXPECT_EQ(got, sorted);
            // Without this stop, two results that were both empty or both short would agree and
            // the test would pass.
            ASSERT_GT(rows.size(), 200);
            // The plain statement gives the expected rows. They are compared as a set because the
            // 200 added movements share product, date and type, so their order among themselves is
            // open; the order by the chosen column was checked just above.
            EXPECT_THAT(lines(rows, rows.columns()),
                        testing::UnorderedElementsAreArray(
                            lines(session.db.query(movementsStatement(session, options)), rows.columns())));
        }
    }
}

TEST_F(MovementsReport, InstallationsOwnColumns) {
    // 0045 keeps the product whose supplier is unknown, with an empty name.
    atInstallation("0045");
    MovementsOptions options = november();
    options.kind = "AJ";
    EXPECT_THAT(lines(movementsReport(session, options).rows, {"ccompania", "cnumproduc"}),
                ElementsAre("Distribuidora La Cosecha S.A.|007441000000001", "|007441000000002"));

    // E048 shows the consecutive typed in place of the adjustment's key.
    atInstallation("E048");
    // The first adjustment shows the typed AJ-77, the second still shows its own key.
    EXPECT_THAT(lines(movementsReport(session, options).rows, {"cllavedocu"}),
                ElementsAre("AJ-77", "AJ0004000000000000009"));

    // 0004: the freight of the invoice's line, in either period, raises the final cost; the history's purchase keeps
    // its payable document.
    atInstallation("0004");
    // The adjustment kind set above is cleared, or the sale checked below would not be in the
    // report.
    options.kind = {};
    const Report report = movementsReport(session, options);
    EXPECT_EQ(report.layout, "inremovpdr");
    // Filtering keeps the sale's line, and joining makes a second one fail the comparison. The
    // final cost of 3230 is (6400 + 60) / 2: the sale's cost and its freight of 60, over its two
    // units.
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "ctipodocum", "nmontoflte", "npreciodes", "cdocucompr"})
                    .filter("|VE|")
                    .join(""),
                "000000000000101|VE|60|3230|");
    EXPECT_EQ(report.values.text("vpbc_detcompra1"),
              "Movimiento del Inventario desde el  01/11/2026 hasta el 30/11/2026");
}

TEST_F(MovementsReport, ByServiceOnlyTheUsersWarehousesAndThePayablesSupplier) {
    atInstallation("E039");
    // Without access to warehouse 0002, the user sees of the transfer just the row that leaves the
    // shop.
    given("delete from fausuxbode where ccodbodega = '0002'");
    MovementsOptions options = november();
    options.kind = "IN";
    EXPECT_THAT(transfers(options), ElementsAre("0001|-5"));

    options = november();
    // The movement has no supplier of its own in what is checked here: the purchase is found
    // through its payable document, F-55, and movements without one drop out.
    options.supplier = Chosen{"0001", "Distribuidora La Cosecha S.A."};
    EXPECT_THAT(lines(movementsReport(session, options).rows, {"ctipodocum", "cnumdocume"}), ElementsAre("FA|F-55"));

    // A budget without a warehouse is refused with a message, and refusalOf gives back that
    // message as text.
    options.budget = Chosen{"01", "Presupuesto"};
    EXPECT_EQ(refusalOf([&] { movementsReport(session, options); }),
              "Para emitir el reporte por servicio debe seleccionar una bodega. Por favor verifique.");
    options.budget.reset();

    // By service: the requisitions made from a request of that service, with the request's numbers.
    given("insert into inrequisol (nconsresol, ccodiservi) values (40, 'S01'), (41, 'S02')");
    given("insert into inrequisic (nconsrequi, nconsresol, cconxbodeg) values (7, 40, 'S'), (8, 41, 'N')");
    // The two requisitions differ in the chain behind them: RE7 leads to requisition 7, request 40
    // and service S01, while RE8 leads to requisition 8, request 41 and S02. Choosing S01 must
    // leave RE7 alone, though product, warehouse and date are the same.
    given(
        "insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, "
        "ccodbodega, nconsrequi) values ('007441000000001', '0001', '0007', 'RE', 'RE7', '2026-11-20', 1, '0001', 7), "
        "('007441000000001', '0001', '0007', 'RE', 'RE8', '2026-11-20', 1, '0001', 8)");
    // The options start afresh because the supplier chosen above would still filter the rows. A
    // warehouse is set before the service, as the refusal's message asks.
    options = november();
    options.warehouse = {"0001", "Tienda"};
    options.service = Chosen{"S01", "Servicio uno"};
    const Report byService = movementsReport(session, options);
    EXPECT_THAT(lines(byService.rows, {"cllavedocu", "nconsresol", "cconxbodeg", "ccodiservi"}),
                ElementsAre("RE7|40|S|S01"));
    // The service's name, not its code, is added to the period's text.
    EXPECT_EQ(byService.values.text("vpbc_detcompra1"),
              "Movimiento en periodo desde el 01/11/2026 hasta el 30/11/2026. Servicio: Servicio uno");
    // The service is dropped but the warehouse stays, so the exits cover the whole shop, with the
    // requisitions of both requests and the sale.
    options.service.reset();
    options.type = MovementsType::Summary1;
    options.direction = MovementDirection::Exits;
    const Report exits = movementsReport(session, options);
    EXPECT_EQ(exits.layout, "inremovinc");

    // Its workbook of exits shows each requisition's request numbers; the sale counts against the costs.
    QTemporaryDir folder;
    options.path = folder.filePath("Salidas");
    ASSERT_TRUE(movementsWorkbook(session, exits, options));
    const Sheet sheet = readFirstSheet(folder.filePath("Salidas.xlsx"));
    EXPECT_GE(rowStarting(sheet, "Nº de Solicitud de Requisición por Bodega|N° de Solicitud de Requisición"), 0);
    EXPECT_GE(rowStarting(sheet, "|40|"), 0);
    // The list's contains asks for a whole cell equal to the text, so a total of -64000 would not
    // pass for -6400.
    EXPECT_TRUE(rowOf(sheet, rowStarting(sheet, "Total de Movimientos ")).contains("-6400"));
    // The detailed one by service, which no screen writes, one row per group with its observations.
    ASSERT_TRUE(detailedWorkbookByService(session, exits, options));
    const Sheet detailed = readFirstSheet(folder.filePath("Salidas.xlsx"));
    EXPECT_GE(rowStarting(detailed, "Usuario|Observaciones"), 0);
    EXPECT_TRUE(rowOf(detailed, rowStarting(detailed, "Total de Movimientos ")).contains("-6400"));
}

TEST_F(MovementsReport, ByWarehouseEachWarehouseOnceWithItsTotal) {
    MovementsOptions options = november();
    options.type = MovementsType::Summary2;
    const Report report = movementsReport(session, options);
    ASSERT_EQ(report.layout, "inremovin2");
    // The layout found below is an iterator into this vector, so the vector has to stay alive, and
    // unchanged, until the pages are made.
    const std::vector<Layout> layouts = movementsLayouts();
    const auto layout = std::ranges::find_if(layouts, [](const Layout& l) { return l.names.contains("inremovin2"); });
    ASSERT_NE(layout, layouts.end());
    // Product 1 moved in and out of both warehouses; each warehouse is a group of its own, once.
    const QString pages = photographLayout(*layout, report);
    // The pages are searched as text, so a count of 2 would mean that the warehouse's heading was
    // printed again, as when rows of the two warehouses come mixed.
    EXPECT_EQ(pages.count("Bodega 0001"), 1) << pages.toStdString();
    EXPECT_EQ(pages.count("Bodega 0002"), 1);
    EXPECT_EQ(pages.count("Total de la bodega"), 2);
}

TEST_F(MovementsReport, TheFirstSummaryPrintsEachProductsTotalsWithoutItsMovementsAndThePeriodOnce) {
    const std::vector<Layout> layouts = movementsLayouts();
    const auto layout = std::ranges::find_if(layouts, [](const Layout& l) { return l.names.contains("inremovinv"); });
    ASSERT_NE(layout, layouts.end());
    MovementsOptions options = november();
    // Both types use the same layout, so whether the movements are printed has to follow from the
    // report it is given. The headings and totals are expected once in either case.
    for (const MovementsType type : {MovementsType::Detailed, MovementsType::Summary1}) {
        SCOPED_TRACE(int(type));
        options.type = type;
        const Report report = movementsReport(session, options);
        ASSERT_EQ(report.layout, "inremovinv");
        const QString pages = photographLayout(*layout, report);
        EXPECT_EQ(pages.count("Movimiento en periodo desde el 01/11/2026"), 1) << pages.toStdString();
        EXPECT_EQ(pages.count("Producto 007441000000001"), 1);
        EXPECT_EQ(pages.count("Total general"), 1);
        // The transfer's two rows are movements of their own, printed by the detailed report alone.
        EXPECT_EQ(pages.count("Traslado entre bodegas"), type == MovementsType::Detailed ? 2 : 0);
    }
}

TEST_F(MovementsReport, EachRowReadPackedIsTheRowOfItsCells) {
    given("insert into inrequisol (nconsresol, ccodiservi) values (40, 'S01')");
    given("insert into inrequisic (nconsrequi, nconsresol, cconxbodeg) values (7, 40, 'S')");
    // This description has what packing could damage: quotes, a comma, a backslash and spaces at
    // the end. The time has milliseconds and the quantity a decimal part, which a careless
    // conversion to text and back would lose.
    given("insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, "
          "ccodbodega, nconsrequi, cdescripci) values ('007441000000001', '0001', '0007', 'RE', 'RE7', "
          "'2026-11-20 10:11:12.345', 1.5, '0001', 7, 'Con \"comillas\", coma y \\ barra  ')");
    // Every text as long as its column holds, and each quote and backslash doubled in the packed row.
    given("update inproducto set cnomproduc = left(repeat('Arroz \"grano\", ', 5), 60), cnumeserie = repeat('\"', "
          "30), clocalizac = repeat('\\', 20) where cnumproduc = '007441000000001'");
    // The description alone is 250 characters, 125 quotes and 125 backslashes, and takes 500 once
    // each is doubled. Together with the other full columns this makes one row far longer packed
    // than its columns suggest.
    given(
        "insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, "
        "ccodbodega, cdescripci, ccuentacon, ccodigousu, cidcliente, cnumasient) values ('007441000000001', '0001', "
        "'0007', 'AJ', repeat('\"', 50), '2026-11-20 11:00', 2, '0001', repeat('\"', 125) || repeat('\\', 125), repeat('\"', 35), "
        "repeat('\"', 20), repeat('\"', 20), repeat('\"', 10))");
    for (const QString installation : {"0001", "0004", "E039", "0045", "E048"}) {
        SCOPED_TRACE(installation.toStdString());
        atInstallation(installation);
        MovementsOptions options = november();
        // At this installation the service is chosen so that the request's columns are compared
        // with real values, from requisition 7 and request 40. The warehouse goes with it because
        // a report by service needs one.
        if (installation == "E039") {
            options.warehouse = {"0001", "Tienda"};
            options.service = Chosen{"S01", "Servicio uno"};
        }
        const Table packed = movementsReport(session, options).rows;
        const Table cells = session.db.query(movementsStatement(session, options));
        // Columns and sizes must agree before the loop, which uses the plain result's rows and
        // columns to index the packed one. The last of these checks keeps two empty results from
        // passing.
        ASSERT_EQ(packed.columns(), cells.columns());
        ASSERT_EQ(packed.size(), cells.size());
        ASSERT_GT(packed.size(), 0);
        for (qsizetype row = 0; row < cells.size(); ++row)
            for (const QString& column : cells.columns()) {
                SCOPED_TRACE(column.toStdString());
                // The type is compared apart from the value, so that a number that came back as a
                // text is caught by its type whatever the comparison of values makes of it.
                EXPECT_EQ(packed[row][column].type(), cells[row][column].type());
                EXPECT_EQ(packed[row][column], cells[row][column]);
            }
    }
    // In the report's moment, the long row read again is no failure of the moment's, which goes on.
    atInstallation("0001");
    const ReadingMoment moment(db);
    // In PostgreSQL this time stays the same for the whole of a transaction. The same answer after
    // the report means that the moment's transaction was neither rolled back nor begun again.
    const Value began = db.value("select transaction_timestamp()");
    EXPECT_EQ(movementsReport(session, november()).rows.size(),
              session.db.query(movementsStatement(session, november())).size());
    EXPECT_EQ(db.value("select transaction_timestamp()"), began);
}

TEST_F(MovementsReport, TheTransfersProbesInOneStatementWhateverTheRows) {
    MovementsOptions options = november();
    options.direction = MovementDirection::Transfers;
    options.warehouse = {"0002", "Bodega central"};
    const StatementsSeen seen(db);
    const Report report = movementsReport(session, options);
    // Two statements in all: the rows, and the probes together in one.
    EXPECT_EQ(seen.all().size(), 2);
    EXPECT_EQ(report.values.text("vlcc_sql1"), "S");
    EXPECT_EQ(report.values.text("vlcc_sql2"), "N");
    EXPECT_EQ(report.values.text("vlcc_codbodeg"), "A");

    atInstallation("0004");
    // The keys are VE and fifteen digits, the form that is looked up among the invoices, so forty
    // sales would show a lookup made row by row as extra statements.
    given("insert into inmovinven (cnumproduc, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega) "
          "select '000000000000001', '0002', 'VE', 'VE' || lpad(n::text, 15, '0'), '2026-11-20', 1, '0001' "
          "from generate_series(1, 40) n");
    // A new recorder starts after the inserts, so that they don't count. With no direction chosen,
    // the report is expected to take a single statement.
    const StatementsSeen again(db);
    movementsReport(session, november());
    EXPECT_EQ(again.all().size(), 1);
}

TEST_F(MovementsReport, EachProbeOfTheTransfersAnswersForItsOwnPartAndPeriod) {
    // A closed transfer of product 2 from the central warehouse to the shop, beside the current one the other way.
    given("insert into inhmovinve (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, "
          "ccodbodega, ccodbodego) values ('007441000000002', '0001', '0006', 'IN', 'IN0006000000000000002', "
          "'2026-11-15 09:00', 1, '0001', '0002'), ('007441000000002', '0001', '0006', 'IN', "
          "'IN0006000000000000002', '2026-11-15 09:00', -1, '0001', '0002')");
    const struct {
        MovementDirection direction;
        Chosen warehouse;
        bool destinationOnly;
        // For the shop, the destination's answers are N and S, since just the closed transfer
        // arrives there, and the origin's are S and N, since the current one leaves it:
        // "N|S|S|N|A". The central warehouse has the reverse. With all movements the first two
        // stay empty, which is not the same as "N".
        QString probes;
    } cases[] = {
        // vlcc_sql1 to vlcc_sql4: the destination's rows, current and closed, then the origin's; and vlcc_codbodeg.
        {MovementDirection::Transfers, {"0001", "Tienda"}, false, "N|S|S|N|A"},
        {MovementDirection::Transfers, {"0001", "Tienda"}, true, "N|S|S|N|A"},
        {MovementDirection::Transfers, {"0002", "Bodega central"}, false, "S|N|N|S|A"},
        {MovementDirection::Transfers, {"0002", "Bodega central"}, true, "S|N|N|S|A"},
        {MovementDirection::All, {}, false, "||S|S|O"},
        {MovementDirection::All, {}, true, "||S|S|O"},
    };
    for (const auto& [direction, warehouse, destinationOnly, probes] : cases) {
        SCOPED_TRACE(warehouse.code.toStdString() + (destinationOnly ? ", destination only" : ""));
        MovementsOptions options = november();
        options.direction = direction;
        options.warehouse = warehouse;
        // Each choice is run with and without this option and expects the same answers: it narrows
        // the rows, not the probes.
        options.destinationOnly = destinationOnly;
        const Row values = movementsReport(session, options).values;
        QStringList got;
        for (const char* name : {"vlcc_sql1", "vlcc_sql2", "vlcc_sql3", "vlcc_sql4", "vlcc_codbodeg"})
            got += values.text(name);
        EXPECT_EQ(got.join("|"), probes);
    }
}

TEST_F(MovementsReport, AProbeThatFailsInTheMomentCountsAsNothingAndTheReportReadsOn) {
    MovementsOptions options = november();
    options.direction = MovementDirection::Transfers;
    options.warehouse = {"0001", "Tienda"};
    options.destinationOnly = true;
    // The report read before anything fails is what the later one is compared with.
    const Report whole = movementsReport(session, options);
    // The origin's probe has to answer "S" here, or the "N" expected after the failure would prove
    // nothing.
    ASSERT_EQ(whole.values.text("vlcc_sql3"), "S");
    const ReadingMoment moment(db);
    const Value began = db.value("select transaction_timestamp()");
    // While this is set, a statement whose text contains the piece is made to fail; the piece
    // picks out the origin's probes and leaves the rows' own read alone.
    db.sabotage = [](const QString& text) { return text.contains("as desdecxp"); };
    const Report report = movementsReport(session, options);
    db.sabotage = nullptr;
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, wholly or to a savepoint. An unchanged time shows that the failure was contained and
    // the moment's transaction goes on.
    EXPECT_EQ(db.value("select transaction_timestamp()"), began);
    // The origin's probes say nothing found; the destination's answer by the rows, as before.
    for (const char* name : {"vlcc_sql3", "vlcc_sql4"})
        EXPECT_EQ(report.values.text(name), "N") << name;
    for (const char* name : {"vlcc_sql1", "vlcc_sql2"})
        EXPECT_EQ(report.values.text(name), whole.values.text(name)) << name;
    // The rows are compared in order and over all their columns, so the failed probe may not
    // change even their sequence.
    EXPECT_EQ(lines(report.rows, report.rows.columns()), lines(whole.rows, whole.rows.columns()));
}

TEST_F(MovementsReport, AKeyThatDiffersFromItsPayablesOnlyInCaseFindsItAtEitherEndOfTheirKeys) {
    // The payables' first and last keys, current and closed, and movements keyed by each in small letters.
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume) values ('FA0000000000000020001', '0001', "
          "'F-20'), ('FA0000000000000090001', '0001', 'F-90')");
    given("insert into cphdocumen (cllavedocu, ccodprovee, cnumdocume) values ('FA0000000000000030001', '0001', "
          "'F-30')");
    // The keys ending in 20001 and 90001 match the lowest and highest of the two added current
    // payables, 30001 matches a closed one, and 40001 lies between them without any, so it must
    // come out with an empty document.
    givenKeyed("FA", "0001",
               {"fa0000000000000020001", "fa0000000000000090001", "fa0000000000000030001", "fa0000000000000040001"});
    const MovementsOptions options = byKey("FA");
    for (const QString installation : {"0001", "0004"}) {
        SCOPED_TRACE(installation.toStdString());
        atInstallation(installation);
        // At 0004 the payable's document comes in another column, so the same expectation is read
        // from there.
        const QString document = installation == "0004" ? "cdocucompr" : "cnumdocume";
        EXPECT_THAT(lines(movementsReport(session, options).rows, {"cllavedocu", document}),
                    ElementsAre("FA0000000000000010001|F-55", "fa0000000000000020001|F-20",
                                "fa0000000000000030001|F-30", "fa0000000000000040001|", "fa0000000000000090001|F-90"));
    }
    // Without payables in either period no movement has one.
    atInstallation("0001");
    // Both tables are emptied, so there is no first or last key to compare with. The five
    // purchases must still be listed, with an empty document each.
    given("delete from cpdocument");
    given("delete from cphdocumen");
    EXPECT_THAT(lines(movementsReport(session, options).rows, {"cnumdocume"}), ElementsAre("", "", "", "", ""));
}

TEST_F(MovementsReport, OnlyASalesKeyOfVeAndFifteenDigitsFindsItsInvoice) {
    // Keys of sales that name invoice 9101 but for a small letter, a letter among the digits or a digit more.
    givenKeyed("VE", "0002", {"ve000000000009101", "VE00000000000910A", "VE0000000000091010", "VE 000000000009101"});
    const MovementsOptions options = byKey("VE");
    for (const QString installation : {"0001", "0004"}) {
        SCOPED_TRACE(installation.toStdString());
        atInstallation(installation);
        // Small letters, spaces and digits may sort differently by collation, so the rows are
        // matched in any order.
        EXPECT_THAT(lines(movementsReport(session, options).rows, {"cllavedocu", "cnumfactur"}),
                    UnorderedElementsAre("VE000000000009101|000000000000101", "ve000000000009101|",
                                         "VE00000000000910A|", "VE0000000000091010|", "VE 000000000009101|"));
    }
}

TEST_F(MovementsReport, TheSummariesAddUpSignedQuantitiesAndAbsoluteCosts) {
    QTemporaryDir folder;
    MovementsOptions options = toWorkbook(folder);
    options.type = MovementsType::Summary1;
    ASSERT_TRUE(movementsWorkbook(session, movementsReport(session, options), options));
    const Sheet first = readFirstSheet(folder.filePath("Movimientos.xlsx"));
    const QStringList totals = rowOf(first, rowStarting(first, "Total de Movimientos "));
    // Six movements; the sale counts against the quantity, and each cost counts whole.
    EXPECT_TRUE(totals.contains("6")) << totals.join("|").toStdString();
    // The quantity is 5 + 10 + 3 - 5 + 1 - 2 = 12: the sale's 2 is stored as a positive number and
    // taken away here, while the transfer's two rows cancel out.
    EXPECT_TRUE(totals.contains("12")) << totals.join("|").toStdString();
    EXPECT_TRUE(totals.contains("8750")) << totals.join("|").toStdString();

    // With freight the costs keep their signs, and the sale's freight of 60 counts with it.
    atInstallation("0004");
    // The report is built again for the new installation and saved over the same file, so each
    // sheet has to be read before the next one is written.
    ASSERT_TRUE(movementsWorkbook(session, movementsReport(session, options), options));
    const Sheet freight = readFirstSheet(folder.filePath("Movimientos.xlsx"));
    // The costs apart from the sale's come to 1350, so 1350 - 6400 - 60 gives -5110.
    EXPECT_TRUE(rowOf(freight, rowStarting(freight, "Total de Movimientos ")).contains("-5110"))
        << rowOf(freight, rowStarting(freight, "Total de Movimientos ")).join("|").toStdString();
    EXPECT_GE(rowStarting(freight, "Núcleo DE Inventarios"), 0);
    // Going back to 0001 keeps the freight out of the second summary's first figures.
    atInstallation("0001");

    options.type = MovementsType::Summary2;
    ASSERT_TRUE(movementsWorkbook(session, movementsReport(session, options), options));
    const Sheet second = readFirstSheet(folder.filePath("Movimientos.xlsx"));
    // Net of unit cost by signed quantity, debits and credits by quantity: the sale's 6,400 is the only credit.
    const int net = rowStarting(second, "Total Neto ");
    // The net row is followed by the debits and then the credits, which is why the next checks use
    // net + 1 and net + 2. The figures tie together: 1350 - 6400 = -5050.
    EXPECT_TRUE(rowOf(second, net).contains("-5050")) << rowOf(second, net).join("|").toStdString();
    EXPECT_TRUE(rowOf(second, net + 1).contains("1350")) << rowOf(second, net + 1).join("|").toStdString();
    EXPECT_TRUE(rowOf(second, net + 2).contains("6400")) << rowOf(second, net + 2).join("|").toStdString();

    // With freight, the sale's 60 stands against the net and with the credits.
    atInstallation("0004");
    ASSERT_TRUE(movementsWorkbook(session, movementsReport(session, options), options));
    const Sheet withFreight = readFirstSheet(folder.filePath("Movimientos.xlsx"));
    const int freightNet = rowStarting(withFreight, "Total Neto ");
    EXPECT_TRUE(rowOf(withFreight, freightNet).contains("-5110"))
        << rowOf(withFreight, freightNet).join("|").toStdString();
    // The credits rise to 6400 + 60 = 6460 and the net falls by the same 60, from -5050 to -5110.
    EXPECT_TRUE(rowOf(withFreight, freightNet + 2).contains("6460"));
    atInstallation("0001");

    options.analytic = true;
    ASSERT_TRUE(analyticWorkbook(session, movementsReport(session, options), options));
    const Sheet analytic = readFirstSheet(folder.filePath("Movimientos.xlsx"));
    EXPECT_TRUE(rowOf(analytic, rowStarting(analytic, "TOTAL GENERAL")).contains("1500"));
    EXPECT_GE(rowStarting(analytic, "1-01-04-001 Inventario de la tienda"), 0);
}

// A group's row shows the sum of its movements' previous costs, which the column's total adds up, in every workbook
// that groups them: the first summary, and the detailed ones, where each group takes two rows.
TEST_F(MovementsReport, EachGroupsRowShowsTheSumOfItsPreviousCostsThatItsTotalAddsUp) {
    // The sale's previous cost of 800, and an adjustment of two lines at 2,400 each.
    given("update inmovinven set nprecioant = 800 where ctipodocum = 'VE'");
    // The two lines share key, type and entry, so they form one group, whose previous cost must be
    // 4800 and not the 2400 of either line.
    for (int line = 0; line < 2; ++line)
        given("insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, "
              "ncantidad, ccodbodega, npreciouni, npreciotot, nprecioant, ctipasient, cnumasient) values "
              "('007441000000002', '0001', '0004', 'AJ', 'AJ0004000000000000011', '2026-11-20 10:00', 1, '0001', 50, "
              "50, 2400, 'INV', '11')");
    QTemporaryDir folder;
    MovementsOptions options = toWorkbook(folder);
    // Gives the column's costs, their sum and the printed total as one text, so that one
    // comparison shows all three when it fails. The step is how many sheet rows to move on at a
    // time.
    const auto rowsAndTotal = [&](const QString& heading, int step) {
        const Sheet sheet = readFirstSheet(folder.filePath("Movimientos.xlsx"));
        const int column = int(rowOf(sheet, 8).indexOf(heading));
        const int totals = rowStarting(sheet, "Total de Movimientos ");
        QStringList rows;
        Decimal sum;
        // Data starts at row 10 and ends above the totals. A heading that isn't found gives column
        // -1, so the loop reads nothing and the text can't match.
        for (int row = 10; column > 0 && row < totals; row += step) {
            // Zero costs are left out of the list, since most groups have none, but they still
            // pass through the sum.
            if (const Decimal cost = sheet.cell(row, column).number(); !cost.isZero())
                rows += cost.toString();
            sum += sheet.cell(row, column).number();
        }
        return rows.join(" ") + " = " + sum.toString() + " of " + sheet.cell(totals, column).number().toString();
    };
    // The report is built anew at each call, so a change of type or installation takes effect in
    // the workbook.
    const auto write = [&](MovementsType type) {
        options.type = type;
        return movementsWorkbook(session, movementsReport(session, options), options);
    };
    // The sale's 800 and the adjustment's 2 x 2400 = 4800 add up to 5600, which is also the total
    // printed.
    const QString sums = "800 4800 = 5600 of 5600";
    ASSERT_TRUE(write(MovementsType::Summary1));
    EXPECT_EQ(rowsAndTotal("Costo Anterior", 1), sums);
    ASSERT_TRUE(write(MovementsType::Detailed));
    // The same sums are expected under another heading in the detailed workbook, and with step 2
    // just the first of each group's two rows is read.
    EXPECT_EQ(rowsAndTotal("Costo Actual", 2), sums);
    ASSERT_TRUE(detailedWorkbookByService(session, movementsReport(session, options), options));
    EXPECT_EQ(rowsAndTotal("Costo Actual", 1), sums);
    atInstallation("0004");
    ASSERT_TRUE(write(MovementsType::Detailed));
    EXPECT_EQ(rowsAndTotal("Costo Anterior", 2), sums);
}

// The second summary's entry number is a text aligned right.
TEST_F(MovementsReport, TheSecondSummarysEntryIsTextAlignedRight) {
    QTemporaryDir folder;
    MovementsOptions options = toWorkbook(folder);
    options.type = MovementsType::Summary2;
    ASSERT_TRUE(movementsWorkbook(session, movementsReport(session, options), options));
    // The sheet reader's helpers here give a cell's number or text, so the format and the
    // alignment are read with Python's openpyxl instead.
    QProcess reader;
    // With -c, the first argument after the program is sys.argv[1], the workbook's path. The print
    // ends without a line break so that the output can be compared exactly.
    reader.start("/usr/bin/python3", {"-c",
                                      "import openpyxl, sys; s = openpyxl.load_workbook(sys.argv[1]).active;"
                                      " print(s['N8'].value, s['N10'].data_type, s['N10'].number_format,"
                                      " s['N10'].alignment.horizontal, end='')",
                                      folder.filePath("Movimientos.xlsx")});
    ASSERT_TRUE(reader.waitForFinished(60'000));
    // The cell has to be a string, s, with the number format @, which is the spreadsheet's text
    // format. A failure prints Python's error output, which tells a wrong cell from a script that
    // couldn't run.
    EXPECT_EQ(reader.readAllStandardOutput(), "Asiento s @ right") << reader.readAllStandardError().toStdString();
}

TEST_F(MovementsReport, EveryWorkbookHasItsHeadingsOnRowEightAndItsRowsFromRowTen) {
    QTemporaryDir folder;
    MovementsOptions options = toWorkbook(folder);
    for (const char* installation : {"0001", "0004"})
        for (const MovementsType type : {MovementsType::Detailed, MovementsType::Summary1, MovementsType::Summary2}) {
            SCOPED_TRACE(std::string(installation) + ", type " + std::to_string(int(type)));
            atInstallation(installation);
            options.type = type;
            ASSERT_TRUE(movementsWorkbook(session, movementsReport(session, options), options));
            const Sheet sheet = readFirstSheet(folder.filePath("Movimientos.xlsx"));
            // QStringList's value gives an empty text for an index past the end, so a row that is
            // too short fails the check instead of stopping the program.
            EXPECT_EQ(rowOf(sheet, 8).value(1), "Código");
            // The detailed workbook's second heading row, or an empty one.
            EXPECT_EQ(rowOf(sheet, 9).join("").isEmpty(), type != MovementsType::Detailed);
            EXPECT_FALSE(rowOf(sheet, 10).value(1).isEmpty());
        }
    // The journal lines' workbook too, its first account's row at row 10.
    atInstallation("0001");
    options.analytic = true;
    ASSERT_TRUE(analyticWorkbook(session, movementsReport(session, options), options));
    const Sheet analytic = readFirstSheet(folder.filePath("Movimientos.xlsx"));
    EXPECT_EQ(rowOf(analytic, 8).value(1), "Fecha");
    EXPECT_EQ(rowOf(analytic, 9).join(""), "");
    // The exact row is checked, not just that the account is there: one more heading row would
    // move it to 11.
    EXPECT_EQ(rowStarting(analytic, "Inventario de la tienda"), 10);
}

TEST_F(MovementsReport, TheAnalyticLinesOfTheMovementsEntriesByTypeAndNumber) {
    // Entry 5 has a line on each of two accounts and both are expected. The sequence is fixed as
    // well: by account, and within the first account entry 7 before entry 5.
    EXPECT_THAT(lines(analyticLines(session, QDate(2026, 11, 1), QDate(2026, 11, 30)),
                      {"ccuentacon", "ctipasient", "cnumasient", "nmontomovi"}),
                ElementsAre("1-01-04-001|INV|7|1000", "1-01-04-001|INV|5|500", "1-01-04-002|INV|5|500"));
    // A period without lines gives an empty table and no refusal.
    EXPECT_THAT(lines(analyticLines(session, QDate(2026, 12, 1), QDate(2026, 12, 31)), {"cnumasient"}), IsEmpty());
}

} // namespace
} // namespace nivar
