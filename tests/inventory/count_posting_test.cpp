/*
 * Checks what processing a count sheet does to the books. saveNewCount stores a pending sheet,
 * saveCountChanges and deleteCount alter it, and processCount turns each difference into a stock
 * movement, writes one balanced journal entry for their net cost and moves the sheet to the
 * history tables. A sheet can be processed once; after that, each of these calls on it is refused.
 * Most tests read the tables directly and finish with expectBooksBalance.
 */
#include "inventory/count_posting.h"

#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The sample's products 1 to 4 are valued "P", "C", "F" and "L", at costs 800, 1,200, 1,280 and 720, with 100 in
/// the shop's warehouse 0001 (inventory 1-01-04-001, surpluses 4-02-01-003, shortfalls 6-01-01-003). Surpluses
/// enter by movement type 0004 and shortfalls leave by 0005.
class CountPosting : public Scenario {
protected:
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // `book` is the stock written on the sheet and `counted` what was found; the difference
    // between the two is what processing moves.
    static CountLine line(int number, Decimal book, Decimal counted) {
        return {.cnumproduc = product(number), .nexistenci = book, .nexistfisi = counted};
    }
    // The blanks around the remark are there on purpose: the history is expected to hold it
    // trimmed. The date comes back in the text of the journal entry as 02/03/2026.
    static CountSheet sheetOf(std::vector<CountLine> lines) {
        return {.ccodbodega = "0001",
                .dfechacrea = QDateTime(QDate(2026, 3, 2), QTime(8, 30)),
                .cobservaci = "  CONTEO DE MARZO  ",
                .lines = std::move(lines)};
    }

    QString stockIn(int number) {
        return value("select nexistenci from inexistenc where ccodbodega = '0001' and cnumproduc = :p",
                     {{"p", product(number)}})
            .text();
    }
    // Movements are tied to their sheet by the document type "IF" and a key that repeats it before
    // the number, so sheet 1 has the key IF1.
    QStringList movements(qint64 sheet) {
        return rows("select cnumproduc, ccodmovinv, ncantidad, npreciouni, npreciotot, nexistante, nexistdesp, "
                    "ccuentacon, cdescripci, cnumasient from inmovinven where ctipodocum = 'IF' and cllavedocu = :k "
                    "order by cnumproduc",
                    {{"k", "IF" + QString::number(sheet)}});
    }
    // Sorting the side in descending order puts DB before CR, so the debit is the first line in
    // each expectation.
    QStringList entryLines(const EntryKey& key) {
        return rows("select ccuentacon, ctipomovim, nmontomovi, cdocurefer, cdetalleli from codesgnoapli "
                    "where ctipasient = :type and cnumasient = :number order by ctipomovim desc",
                    {{"type", key.ctipasient}, {"number", key.cnumasient}});
    }
};

// Covers a whole processing with one surplus, one equal line and one shortfall, down to each table
// it writes.
TEST_F(CountPosting, ASurplusAndAShortfallMoveStockAndLeaveABalancedEntryAndTheSheetInHistory) {
    EXPECT_EQ(proposedCountNumber(session), 1);
    const qint64 sheet = saveNewCount(session, sheetOf({line(1, 100, 110), line(2, 100, 100), line(3, 100, 95)}));
    EXPECT_EQ(sheet, 1);
    // The proposal moves on once a sheet is saved: 1 was proposed and taken, and 2 comes next.
    EXPECT_EQ(proposedCountNumber(session), 2);

    const ProcessedCount processed = processCount(session, sheet);
    EXPECT_LE(db.requestsUnderCounters(), 8);
    EXPECT_EQ(processed.entry.ctipasient, "INV");
    EXPECT_EQ(processed.entry.cnumasient, "0000000001");
    EXPECT_TRUE(processed.journalWritten);
    // Product 2 was counted at its stock and makes no movement, so two of the three lines moved.
    EXPECT_EQ(processed.moved, 2);
    // Ten enter at the average of 800; five leave the oldest layer, at 1,280.
    EXPECT_THAT(movements(sheet),
                ElementsAre(product(1) + "|0004|10|800|8000|100|110|4-02-01-003|Ajuste por inventario físico|"
                                         "0000000001",
                            product(3) + "|0005|5|1280|6400|100|95|6-01-01-003|Ajuste por inventario físico|"
                                         "0000000001"));
    EXPECT_EQ(stockIn(1), "110");
    EXPECT_EQ(stockIn(2), "100");
    EXPECT_EQ(stockIn(3), "95");
    // The entry carries the net of the movements: 8000 in and 6400 out leave 1600, debited to the
    // inventory and credited to surpluses. The shortfall account appears on the movement of
    // product 3 but not in the entry.
    EXPECT_THAT(entryLines(processed.entry),
                ElementsAre("1-01-04-001|DB|1600|1|Movimiento de inventario por toma física 1",
                            "4-02-01-003|CR|1600|1|Movimiento de inventario por toma física 1"));
    EXPECT_EQ(rows("select cdescrip01, cdescrip02, cmarcadoas, casieforan from coasientos where cnumasient = "
                   "'0000000001' and ctipasient = 'INV'"),
              QStringList("Toma de inventario físico Bodega 0001| Fecha 02/03/2026. Consecutivo Inventario 1|N|S"));
    // The pending rows are gone, and the history keeps all three lines, with the one that had no
    // difference among them.
    EXPECT_EQ(value("select count(*) from inencfisic"), 0);
    EXPECT_EQ(value("select count(*) from indetfisic"), 0);
    EXPECT_THAT(rows("select cobservaci, ctipasient, cnumasient, dfechaapli is not null from inhencfisi"),
                ElementsAre("CONTEO DE MARZO|INV|0000000001|S"));
    EXPECT_EQ(value("select count(*) from inhdetfisi where nconfisico = 1"), 3);
    expectBooksBalance(db);
}

// Compares the number of database requests for 4 lines and for 100. Equal numbers mean that lines
// are handled in sets; one request per line would make them differ by about a hundred.
TEST_F(CountPosting, TheStatementsOfTheProcessingDoNotGrowWithTheLines) {
    const auto requestsFor = [&](std::vector<CountLine> lines) {
        const qint64 sheet = saveNewCount(session, sheetOf(std::move(lines)));
        // Read after the save, so that only the processing is measured.
        const qint64 before = db.requests();
        processCount(session, sheet);
        return db.requests() - before;
    };
    // Each valuation once, then a hundred lines, each saved and processed within its limit.
    std::vector<CountLine> few, many;
    // Odd products get a surplus and even ones a shortfall, in the short sheet as in the long one,
    // so both need the same kinds of statement.
    for (int number = 1; number <= 4; ++number)
        few.push_back(line(number, 100, number % 2 ? 101 : 98));
    for (int number = 13; number < 113; ++number)
        many.push_back(line(number, 100, number % 2 ? 102 : 97));
    // The first reads the tables' columns and the catalogue, which the session keeps.
    requestsFor({line(5, 100, 101)});
    // The sheet processed just before is left out of the comparison because it alone pays for what
    // the session then keeps.
    EXPECT_EQ(requestsFor(few), requestsFor(many));
    expectBooksBalance(db);
}

TEST_F(CountPosting, AShortfallOnlyCreditsTheInventoryAgainstTheExpenseAccount) {
    const ProcessedCount processed = processCount(session, saveNewCount(session, sheetOf({line(1, 100, 98)})));
    // Two units at 800 give 1600. With no surplus in the sheet, the warehouse's shortfall account
    // takes the debit and the inventory the credit.
    EXPECT_THAT(entryLines(processed.entry),
                ElementsAre("6-01-01-003|DB|1600|1|Movimiento de inventario por toma física 1",
                            "1-01-04-001|CR|1600|1|Movimiento de inventario por toma física 1"));
    EXPECT_EQ(stockIn(1), "98");
    expectBooksBalance(db);
}

// The sheet reaches the history with the entry type but without a number, so no number is used up
// for an entry that would have no lines.
TEST_F(CountPosting, ASheetWithoutDifferencesTakesNoEntryNumberAndStillMovesToHistory) {
    const ProcessedCount processed = processCount(session, saveNewCount(session, sheetOf({line(1, 100, 100)})));
    EXPECT_TRUE(processed.entry.isEmpty());
    EXPECT_FALSE(processed.journalWritten);
    EXPECT_THAT(rows("select ctipasient, cnumasient from inhencfisi"), ElementsAre("INV|"));
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'IF'"), 0);
}

TEST_F(CountPosting, CostsThatCancelOutTakeANumberAndWriteNoEntry) {
    // One unit of product 1 more in lot A and one less in lot B, both at its average of 800.
    given("update inexistenc set clote = 'A' where ccodbodega = '0001' and cnumproduc = :p", {{"p", product(1)}});
    given("insert into inexistenc (ccodbodega, cnumproduc, cunimedida, nexistenci, clote) "
          "select ccodbodega, cnumproduc, cunimedida, 1, 'B' from inexistenc where ccodbodega = '0001' and "
          "cnumproduc = :p",
          {{"p", product(1)}});
    // The stock row is split by lot, and each line names its own: A goes from 100 to 101 and B
    // from 1 to 0. The costs are +800 and -800.
    CountLine up = line(1, 100, 101);
    up.clote = "A";
    CountLine down = line(1, 1, 0);
    down.clote = "B";
    const ProcessedCount processed = processCount(session, saveNewCount(session, sheetOf({up, down})));
    // Unlike a sheet without differences, this one has movements and takes a number, which the
    // history keeps. The net is zero, so no entry is written under it.
    EXPECT_EQ(processed.entry.cnumasient, "0000000001");
    EXPECT_FALSE(processed.journalWritten);
    EXPECT_THAT(rows("select cnumasient from inhencfisi"), ElementsAre("0000000001"));
}

// Stock changes by the difference and is not set to the count: a new row at 0 less 60 gives -60.
// The movement still shows 100 and 40, the figures of the sheet.
TEST_F(CountPosting, ALineWhoseStockRowIsGoneGetsOneAtZero) {
    const qint64 sheet = saveNewCount(session, sheetOf({line(2, 100, 40)}));
    given("delete from inexistenc where ccodbodega = '0001' and cnumproduc = :p", {{"p", product(2)}});
    processCount(session, sheet);
    EXPECT_EQ(stockIn(2), "-60");
    EXPECT_THAT(movements(sheet), ElementsAre(BeginsWith(product(2) + "|0005|60|1200|72000|100|40|")));
}

// A surplus without a cost cannot be valued, so the whole processing stops and the sheet stays
// pending with the stock as it was.
TEST_F(CountPosting, CostsThatCannotBeFoundStopTheProcessing) {
    given("update inproducto set npreciouni = 0 where cnumproduc = :p", {{"p", product(1)}});
    const qint64 sheet = saveNewCount(session, sheetOf({line(1, 100, 110)}));
    EXPECT_EQ(refusalOf([&] { processCount(session, sheet); }),
              "No fue posible obtener el precio de costo.\n\nNo se pudo procesar el inventario físico");
    EXPECT_EQ(value("select count(*) from inencfisic"), 1);
    EXPECT_EQ(stockIn(1), "100");

    // Where zero is accepted for an exempt product, the movement carries no cost and no entry is written.
    withQuirk("countsExemptAtZeroCost");
    EXPECT_THAT(refusalOf([&] { processCount(session, sheet); }), BeginsWith("No fue posible obtener el precio"));
    // Both conditions are needed. With the quirk alone the product was still refused; marked as
    // exempt as well, it enters 10 units at a cost of 0.
    given("update inproducto set cexoinvfis = 'S' where cnumproduc = :p", {{"p", product(1)}});
    const ProcessedCount processed = processCount(session, sheet);
    EXPECT_FALSE(processed.journalWritten);
    EXPECT_THAT(movements(sheet), ElementsAre(BeginsWith(product(1) + "|0004|10|0|0|100|110|")));
    expectBooksBalance(db);
}

TEST_F(CountPosting, AnUnknownProductIsNotTakenForWrongStock) {
    const qint64 sheet = saveNewCount(session, sheetOf({{.cnumproduc = "NOEXISTE", .nexistenci = 0, .nexistfisi = 1}}));
    // A product without a master row is reported as a missing cost, the same message as for a
    // product priced at zero.
    EXPECT_EQ(refusalOf([&] { processCount(session, sheet); }),
              "No fue posible obtener el precio de costo.\n\nNo se pudo procesar el inventario físico");
}

TEST_F(CountPosting, MissingParametersStopBeforeAnythingIsWritten) {
    const qint64 sheet = saveNewCount(session, sheetOf({line(1, 100, 110)}));
    for (const auto& [column, text] : std::vector<std::pair<QString, QString>>{
             {"ctipasintb", "No está definido el tipo de asiento para inventarios"},
             {"centrafisi", "No está definido el tipo de movimiento para entrada por toma física"},
             {"csalidfisi", "No está definido el tipo de movimiento para salida por toma física"}}) {
        // Ends with each turn of the loop and takes the emptied parameter back with it. Otherwise
        // the first one would still be missing in the second turn, and its message would come up
        // again.
        Transaction transaction(db);
        given("update inparametr set " + column + " = ''");
        EXPECT_THAT(refusalOf([&] { processCount(session, sheet); }), BeginsWith(text));
    }
    EXPECT_EQ(value("select count(*) from inencfisic"), 1);
}

// The sheet has a shortfall, so the account looked for is that of expenses, and the message names
// it. The stock stays at 100 although the difference itself was valid.
TEST_F(CountPosting, AMissingDifferenceAccountNamesTheSideToCheck) {
    given("update inbodegas set ccuentagas = '' where ccodbodega = '0001'");
    const qint64 sheet = saveNewCount(session, sheetOf({line(1, 100, 90)}));
    EXPECT_THAT(refusalOf([&] { processCount(session, sheet); }),
                BeginsWith("La cuenta contable de la bodega para toma física es incorrecta. Verifique la cuenta de "
                           "gastos por diferencia en toma física."));
    EXPECT_EQ(stockIn(1), "100");
}

TEST_F(CountPosting, ASheetProcessedOrDeletedElsewhereIsRefused) {
    const qint64 sheet = saveNewCount(session, sheetOf({line(1, 100, 110)}));
    processCount(session, sheet);
    const QString gone =
        "El inventario físico ya fue procesado o eliminado.\n\nNo se pudo procesar el inventario físico";
    EXPECT_EQ(refusalOf([&] { processCount(session, sheet); }), gone);
    // A late save has a message of its own, and its count of 120 must reach neither the stock nor
    // the pending lines, as checked below.
    EXPECT_EQ(refusalOf([&] { saveCountChanges(session, sheet, sheetOf({line(1, 100, 120)})); }),
              "Error actualizando el encabezado de la toma física");
    EXPECT_EQ(refusalOf([&] { deleteCount(session, sheet); }), "El inventario físico ya fue procesado o eliminado.");
    EXPECT_EQ(value("select count(*) from indetfisic"), 0);
    EXPECT_EQ(stockIn(1), "110");
    // Number 0 means that no sheet was chosen, which is told apart from a sheet that is gone.
    EXPECT_EQ(refusalOf([&] { processCount(session, 0); }), "Debe seleccionar el inventario que desea procesar");
}

TEST_F(CountPosting, AModifiedSheetIsProcessedWithItsStoredLines) {
    const qint64 sheet = saveNewCount(session, sheetOf({line(1, 100, 110), line(2, 100, 90)}));
    // The changed lines alone are given: the one the screen did not show stays as stored, and a new one joins.
    saveCountChanges(session, sheet, sheetOf({line(1, 100, 105), line(3, 100, 101)}));
    EXPECT_THAT(rows("select cnumproduc, nexistfisi from indetfisic order by cnumproduc"),
                ElementsAre(product(1) + "|105", product(2) + "|90", product(3) + "|101"));
    // Processing takes only the sheet's number and reads the lines from the database, so product 2
    // is adjusted to 90 although the last save did not mention it.
    processCount(session, sheet);
    EXPECT_EQ(stockIn(1), "105");
    EXPECT_EQ(stockIn(2), "90");
    EXPECT_EQ(stockIn(3), "101");

    const qint64 other = saveNewCount(session, sheetOf({line(2, 100, 90)}));
    // Deleting a pending sheet removes both its header and its lines; the lines would otherwise
    // stay without a sheet.
    deleteCount(session, other);
    EXPECT_EQ(value("select count(*) from inencfisic"), 0);
    EXPECT_EQ(value("select count(*) from indetfisic"), 0);
}

TEST_F(CountPosting, ShelfCountsAndTheCostCentreJoinTheProcessing) {
    withQuirk("countsByShelf");
    // The function gives the centre with blanks around it, and the entry is expected to carry it
    // trimmed, as 0009.
    given("create function Usp_SEL_Inventario_ValidarLogicaCentroCosto(bodega text) "
          "returns table (aplica text, ccodcentro text) language sql as $$ select 'S'::text, ' 0009 '::text $$");
    // The session keeps what it has read of the database's catalogue. The function was created
    // after the session began, so the catalogue is dropped to have it read again.
    session.catalogue.forget();
    const qint64 sheet = saveNewCount(session, sheetOf({line(1, 100, 98)}));
    const ProcessedCount processed = processCount(session, sheet);
    EXPECT_EQ(value("select count(*) from inencaxest where cestadofis = 'P'"), 0);
    EXPECT_THAT(rows("select distinct ccodcentro from codesgnoapli where cnumasient = :n and ctipasient = 'INV'",
                     {{"n", processed.entry.cnumasient}}),
                ElementsAre("0009"));
}

// Runs saving, modifying and processing through sweepFailures in turn, each working on the sheet
// that the one before it left.
TEST_F(CountPosting, FailuresOfTheSaveAndTheProcessingLeaveNothingBehind) {
    // Puts shelf counts in state P first, so that the check for none at the end shows that the
    // processing closed them.
    given("update inencaxest set cestadofis = 'P'");
    withQuirk("countsByShelf");
    qint64 sheet = 0;
    sweepFailures([&] { sheet = saveNewCount(session, sheetOf({line(1, 100, 110), line(3, 100, 95)})); });
    sweepFailures([&] { saveCountChanges(session, sheet, sheetOf({line(1, 100, 112), line(3, 100, 95)})); });
    sweepFailures([&] { processCount(session, sheet); });
    // 112 is the count of the modification and not the 110 first saved, and it was applied once: a
    // second pass would have added another 12.
    EXPECT_EQ(stockIn(1), "112");
    EXPECT_EQ(value("select count(*) from inencaxest where cestadofis = 'P'"), 0);
    expectBooksBalance(db);
}

// Both workstations start with the same pending sheet. Two movements, one for each line, and a
// stock of 110 show that the one that lost left nothing; had both gone through, there would be
// four.
TEST_F(CountPosting, OfTwoWorkstationsProcessingOneSheetOneProcesses) {
    const qint64 sheet = saveNewCount(session, sheetOf({line(1, 100, 110), line(3, 100, 95)}));
    const int processed = race(2, [&](Workstation& at, int) { processCount(at.session, sheet); });
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(stockIn(1), "110");
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'IF'"), 2);
    expectBooksBalance(db);
}

TEST_F(CountPosting, ASheetOfTenThousandProductsIsProcessed) {
    // Copies of product 1 with its stock and movements: 100 on hand in the shop's warehouse.
    const auto copy = [&](const QString& table) {
        // Generated columns are left out because PostgreSQL does not accept values for them in an
        // insert. The same list names the target and the selected columns, so each value lands in
        // its own.
        const QString columns = db.query("select column_name from information_schema.columns where table_name = :t "
                                         "and table_schema = current_schema() and is_generated = 'NEVER' "
                                         "order by ordinal_position",
                                         {{"t", table}})
                                    .texts("column_name")
                                    .join(", ");
        // Each copy is the row of product 1 turned to JSON, given a new code and turned back into
        // a row of the table. Codes run from 009000000000001 to 009000000010000.
        given(QString("insert into %1 (%2) select %2 from (select x.* from %1 r cross join generate_series(1, 10000) "
                      "as n(n) cross join lateral jsonb_populate_record(null::%1, to_jsonb(r) || "
                      "jsonb_build_object('cnumproduc', lpad(cast(9000000000000 + n.n as text), 15, '0'))) as x "
                      "where r.cnumproduc = :p) as y")
                  .arg(table, columns),
              {{"p", product(1)}});
    };
    // The sheet below counts these same codes, so each needs its product, stock and movement rows
    // before it is processed.
    copy("inproducto");
    copy("inexistenc");
    copy("inmovinven");
    std::vector<CountLine> lines;
    // Odd lines have two units too many and even ones one too few, so all ten thousand differ and
    // each gives a movement.
    for (int n = 1; n <= 10000; ++n)
        lines.push_back({.cnumproduc = QString::number(9000000000000 + n).rightJustified(15, '0'),
                         .nexistenci = 100,
                         .nexistfisi = n % 2 ? 102 : 99});
    const qint64 sheet = saveNewCount(session, sheetOf(std::move(lines)));
    // The products go to the server as one value: bound one by one, they were more than the driver could describe.
    processCount(session, sheet);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'IF'"), 10000);
    // 5,000 products at 102 and 5,000 at 99 make 510,000 + 495,000 = 1,005,000. Codes have a fixed
    // width, so the range compares them correctly as text.
    EXPECT_EQ(value("select sum(nexistenci) from inexistenc where ccodbodega = '0001' and cnumproduc between "
                    "'009000000000001' and '009000000010000'"),
              1005000);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
