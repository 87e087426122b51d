/*
 * Drives the count entry form through the calls behind its buttons and checks the form's state,
 * the stored rows of the sheet, and the workbooks and reports built from it. nuevo both starts a
 * sheet and saves it, so a test runs in the order start, choose, count, save, and only then
 * processes, prints or imports. The form reaches the import file and the printer through
 * CountServices, whose functions the fixture supplies. Answers to the form's questions are queued
 * with willAnswer before the call that asks them.
 */
#include "inventory/count_entry.h"
#include "inventory/count_print.h"

#include "support/books.h"
#include "support/scenario.h"

#include <QTemporaryDir>

namespace nivar {
namespace {

/// The sample's warehouse 0001 holds 100 of each product that keeps stock; product 1 (the cheese, counted with
/// decimals) is of category 0001.
class CountEntryTest : public Scenario {
protected:
    // Builds the 15-character stored code, so 1 gives 007441000000001. This is not the product
    // typed as "1" in the first test, whose code is padded to 000000000000001.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    CountEntry opened() { return CountEntry(session, services); }

    /// A new sheet of warehouse 0001 with product `number` counted at `counted`, saved.
    qint64 savedSheet(CountEntry& entry, int number, Decimal counted) {
        // The first nuevo opens the sheet and the second saves it, so the number is read only
        // after the second. The lines that are not counted here keep the count they started with.
        entry.nuevo();
        entry.chooseWarehouse("0001");
        entry.enterProduct(product(number));
        entry.enterQuantity(counted);
        entry.nuevo();
        return entry.header().nconfisico;
    }

    // Returned as text so that a test compares the exact decimal, such as "98.5".
    QString stockIn(const QString& code) {
        return value("select nexistenci from inexistenc where ccodbodega = '0001' and cnumproduc = :p", {{"p", code}})
            .text();
    }

    std::vector<CountPrintRequest> printed;
    QString importFile;
    // The lambda reads importFile when it is called, so a test can name a new file between two
    // imports of the same open form.
    CountServices services{.chooseImportFile = [this] { return importFile; },
                           .infpstante = [](const QStringList& shelves) { return shelves.mid(0, 1); },
                           .print = [this](Session&, const CountPrintRequest& request) { printed.push_back(request); }};
};

// Follows one sheet narrowed to a category from its first line to the stock it changes, and checks
// at each stage that the products outside the category stay out of it.
TEST_F(CountEntryTest, AFilteredSheetStoresShowsAndProcessesOnlyItsOwnProducts) {
    given("update inparametr set cinifiscero = 'S'");
    CountEntry entry = opened();
    entry.nuevo();
    entry.chooseWarehouse("0001");
    const qsizetype everything = qsizetype(entry.lines().size());
    entry.chooseCategory("0001");
    const qsizetype ofTheCategory = qsizetype(entry.shown().size());
    // The category has to leave some products out, or the later comparisons would hold even if the
    // filter did nothing.
    ASSERT_GT(everything, ofTheCategory);
    // Counted at zero from the start, as the parameter says; product 1 is found and counted at 98.5.
    EXPECT_EQ(entry.lines()[entry.shown().front()].nexistfisi, 0);
    // The typed code is padded to 15 characters, and the mask gains four decimals because this
    // product is counted with them.
    entry.enterProduct("1");
    EXPECT_EQ(entry.productField(), "000000000000001");
    EXPECT_EQ(entry.quantityMask(), "999,999,999.9999");
    entry.enterQuantity(98.5_d);
    entry.nuevo();

    EXPECT_THAT(user.told(), Contains("Inventario salvado satisfactoriamente"));
    EXPECT_EQ(entry.mode(), CountMode::Browse);
    const qint64 sheet = entry.header().nconfisico;
    // One stored line for each product shown, although the form had loaded the whole warehouse
    // before the category was chosen.
    EXPECT_EQ(value("select count(*) from indetfisic where nconfisico = :n", {{"n", sheet}}), ofTheCategory);
    // The screen shows what was stored, and only that, whatever the selection.
    entry.chooseCategory("");
    EXPECT_EQ(qsizetype(entry.lines().size()), ofTheCategory);

    // The stock of the warehouse's products outside the category, read before and after the
    // processing to show that it does not move.
    const QString others = "select e.cnumproduc, e.nexistenci from inexistenc e join inproducto p on p.cnumproduc = "
                           "e.cnumproduc where e.ccodbodega = '0001' and p.ccateprodu <> '0001' order by 1";
    const QStringList before = rows(others);
    // The right taken away once the sheet is shown: the processing reads it again.
    given("update gederechos set cprocdatos = 'N' where maestro = 'INV0311'");
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(refusalOf([&] { entry.procesar(); }), "No posee derechos para usar esta opción.");
    // The refusal came before any stock was changed; the same call goes through once the right is
    // back.
    EXPECT_NE(stockIn("000000000000001"), "98.5");
    given("update gederechos set cprocdatos = 'S' where maestro = 'INV0311'");
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.procesar());
    EXPECT_EQ(stockIn("000000000000001"), "98.5");
    EXPECT_EQ(rows(others), before);
    // Processing leaves the form without a sheet, which shows as number 0.
    EXPECT_EQ(entry.header().nconfisico, 0);
    expectBooksBalance(db);
}

TEST_F(CountEntryTest, TheButtonsFollowTheModeTheKindOfSheetAndTheUsersOwnRights) {
    const QStringList buttons{"cmdNuevo",    "cmdModificar", "cmdBorrar",   "cmdBuscar",
                              "cmdImprimir", "cmdProcesar",  "btnImportar", "cmdSalir"};
    // Keeps the order of `buttons`, so the comparisons below check both which buttons are enabled
    // and that no other one is.
    const auto enabledOf = [&](const CountEntry& entry) {
        QStringList on;
        for (const QString& button : buttons) {
            if (entry.enabled(button))
                on += button;
        }
        return on;
    };
    CountEntry entry = opened();
    EXPECT_EQ(enabledOf(entry), buttons);
    entry.nuevo();
    EXPECT_THAT(enabledOf(entry), ElementsAre("cmdNuevo", "cmdModificar"));
    EXPECT_TRUE(entry.enabled("ccodbodega"));
    entry.nuevo();
    entry.modificar();
    EXPECT_EQ(entry.mode(), CountMode::Modify);
    // The warehouse can be chosen on a new sheet but is fixed once the sheet is being modified;
    // the date stays open.
    EXPECT_FALSE(entry.enabled("ccodbodega"));
    EXPECT_TRUE(entry.enabled("dfechacrea"));
    entry.modificar();

    // A processed sheet, found among the historical ones, can be seen and printed only.
    const qint64 sheet = entry.header().nconfisico;
    user.willAnswer(Answer::Yes);
    entry.procesar();
    // The answer given to startSearch picks the sheets searched: Yes the historical ones, and No,
    // further down, the pending ones.
    user.willAnswer(Answer::Yes);
    entry.startSearch();
    entry.load(sheet);
    EXPECT_THAT(enabledOf(entry), ElementsAre("cmdBuscar", "cmdImprimir", "cmdSalir"));
    // Nothing was counted, so the lines still equal the stock, and a sheet without differences
    // takes no entry number. The date of application is what marks it as processed.
    EXPECT_TRUE(entry.header().cnumasient.isEmpty());
    EXPECT_TRUE(entry.header().dfechaapli.isValid());

    // No row of the user's own: none of the six, and no import, which writes into the sheet.
    given("update gederechos set cmodidatos = 'N' where maestro = 'INV0311'");
    // The same form shows the new rights after startSearch. Losing cmodidatos takes away two
    // buttons, cmdModificar and btnImportar.
    user.willAnswer(Answer::No);
    entry.startSearch();
    EXPECT_THAT(enabledOf(entry),
                ElementsAre("cmdNuevo", "cmdBorrar", "cmdBuscar", "cmdImprimir", "cmdProcesar", "cmdSalir"));
    given("delete from gederechos where maestro = 'INV0311'");
    EXPECT_THAT(enabledOf(opened()), ElementsAre("cmdSalir"));
}

// Walks the current line through a modification and then checks that saving leaves alone the lines
// the user did not touch.
TEST_F(CountEntryTest, CountingMovesFromLineToLineAndAModificationWritesOnlyWhatChanged) {
    CountEntry entry = opened();
    const qint64 sheet = savedSheet(entry, 1, 90);
    const qsizetype lines = qsizetype(entry.lines().size());
    entry.modificar();
    entry.enterProduct(product(2));
    EXPECT_EQ(entry.quantityMask(), "999,999,999");
    // A negative count is none; the next line becomes current.
    entry.enterQuantity(-5);
    // enterQuantity has moved on by one, so the line just counted is the one before the current:
    // product 2, where -5 was stored as 0.
    EXPECT_EQ(entry.lines()[*entry.current() - 1].nexistfisi, 0);
    EXPECT_EQ(entry.productField(), entry.lines()[*entry.current()].cnumproduc);
    // A count that the stock row cannot hold is refused and the line stays current.
    const qsizetype counting = *entry.current();
    // Twenty nines against a limit of eleven whole digits. A refused quantity must not move on, or
    // the user would type the correction into the next product's line.
    EXPECT_EQ(refusalOf([&] { entry.enterQuantity(Decimal::parse(u"99999999999999999999").value()); }),
              "La cantidad contada excede el máximo permitido (99999999999.9999).");
    EXPECT_EQ(*entry.current(), counting);
    // The last line has no next one to move to, so the product field ends up empty.
    entry.selectLine(lines - 1);
    entry.enterQuantity(7);
    EXPECT_EQ(entry.productField(), "");
    entry.enterProduct("");
    EXPECT_EQ(*entry.current(), 0);

    // Stands for another workstation counting product 4 while this form is open. The form still
    // holds the old count for it, and writing all its lines would put that back over the 55.
    given("update indetfisic set nexistfisi = 55 where cnumproduc = :p", {{"p", product(4)}});
    entry.nuevo();
    // Lists only the lines whose count differs from the stock: 90 from the first save, 0 and 7
    // from this one, and the 55 written from outside.
    EXPECT_THAT(
        rows("select cnumproduc, nexistfisi from indetfisic where nconfisico = :n and nexistfisi <> "
             "nexistenci order by cnumproduc",
             {{"n", sheet}}),
        ElementsAre(product(1) + "|90", product(2) + "|0", product(4) + "|55", entry.lines().back().cnumproduc + "|7"));

    // A sheet processed meanwhile takes no modification, and the screen stays in its mode.
    entry.modificar();
    // With its header row gone the sheet cannot be updated. Staying in Modify keeps the user's
    // counts on the screen.
    given("delete from inencfisic");
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "Error actualizando el encabezado de la toma física");
    EXPECT_EQ(entry.mode(), CountMode::Modify);
}

// Takes a count sheet on a round trip: exported by location, filled in, imported again. It runs
// once for each of the two layouts, which differ by one column.
TEST_F(CountEntryTest, AnExportedCountSheetComesBackInWithOrWithoutTheCurrentStock) {
    // The two tables of locations are created here, before the form is opened. Product 1 gets two
    // locations and will therefore fill two rows.
    given("create table inlocaliza (ccodlocali varchar(4) primary key, cdeslocali varchar(40))");
    given("create table inlocxprod (ccodproduc varchar(15), ccodlocali varchar(4))");
    given("insert into inlocaliza values ('0001', 'PASILLO 1'), ('0002', 'BODEGA FRÍA')");
    given("insert into inlocxprod values (:p, '0001'), (:p, '0002')", {{"p", product(1)}});
    atInstallation("E045");
    CountEntry entry = opened();
    const qint64 sheet = savedSheet(entry, 3, 100);
    const QTemporaryDir folder;
    for (const bool currentStock : {false, true}) {
        SCOPED_TRACE(currentStock);
        CountPrintRequest request{.header = entry.header(), .cdesbodega = "Bodega principal", .lines = entry.lines()};
        const Table located = countByLocation(session, sheet, "0001", CountSource::Current);
        // One row per location of product 1, and one without any for the others.
        EXPECT_EQ(located.size(), qsizetype(entry.lines().size()) + 1);
        Workbook workbook = countSheetWorkbook(session, request, located, currentStock);
        Worksheet& sheetOf = workbook.sheet();
        // Headings stand in row 7 and products from row 8. The count is in column 7, or in column
        // 8 when the current stock takes up column 7.
        EXPECT_EQ(sheetOf.value(7, currentStock ? 8 : 7).text(), "Existencia Fisica");
        // Both locations of product 1 counted, 4 and 6; the third product left blank keeps its count.
        for (int row = 8; row < 8 + located.size(); ++row) {
            const QString code = sheetOf.value(row, 1).text();
            // Matches both rows of product 1, so its count is the sum of the two: 4 + 4 = 8 in the
            // first pass and 6 + 6 = 12 in the second.
            if (code == product(1))
                sheetOf.write(row, currentStock ? 8 : 7, currentStock ? 6_d : 4_d);
            if (code == product(2))
                sheetOf.write(row, currentStock ? 8 : 7, 12_d);
        }
        importFile = folder.filePath(QString("conteo%1.xlsx").arg(currentStock));
        workbook.save(importFile);
        entry.importar();
        // The second import replaces the first one's count: product 1 ends at 12 and not at 8 + 12
        // = 20.
        EXPECT_THAT(rows("select cnumproduc, nexistfisi from indetfisic where nconfisico = :n and cnumproduc in (:a, "
                         ":b, :c) order by cnumproduc",
                         {{"n", sheet}, {"a", product(1)}, {"b", product(2)}, {"c", product(3)}}),
                    ElementsAre(product(1) + (currentStock ? "|12" : "|8"), product(2) + "|12", product(3) + "|100"));
        // The open form shows the imported count too, without the sheet being loaded again by the
        // test.
        const auto second = std::ranges::find_if(
            entry.lines(), [&](const CountEntryLine& line) { return line.cnumproduc == product(2); });
        EXPECT_EQ(second->nexistfisi, 12);
    }
    EXPECT_THAT(user.notices, Contains("Ha terminado la importación."));
    EXPECT_TRUE(entry.importHelp().text.contains("G-) Existencia fisica"));

    // The right to modify the sheet taken while the form stands open: the import reads it again and writes nothing.
    given("update indetfisic set nexistfisi = 0 where nconfisico = :n", {{"n", sheet}});
    given("update gederechos set cmodidatos = 'N' where maestro = 'INV0311'");
    // Taken after the counts were set to 0 and the right removed. The last workbook is still the
    // chosen file, so an import that went through would write its counts and show up as a changed
    // table.
    const Table before = businessDigest(db);
    EXPECT_EQ(refusalOf([&] { entry.importar(); }), "No posee derechos para usar esta opción.");
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    // A sheet processed meanwhile takes nothing, and the screen shows it as stored.
    given("update gederechos set cmodidatos = 'S' where maestro = 'INV0311'");
    given("delete from inencfisic");
    EXPECT_EQ(refusalOf([&] { entry.importar(); }), "El inventario físico ya fue procesado o eliminado.");
}

// The difference is 3 - 2.3456 = 0.6544, shown as 0.65. Its value is worked out before rounding:
// 0.6544 x 3200 = 2094.08, where 0.65 x 3200 would give 2080.
TEST_F(CountEntryTest, TheBooksAgainstCountWorkbookKeepsTwoDecimalsOfEachValue) {
    CountEntryLine line{.cnumproduc = "  000000000000001",
                        .cnomproduc = "QUESO FRESCO POR KILO ",
                        .nexistenci = 2.3456_d,
                        .nexistfisi = 3,
                        .npreciouni = 3200};
    const Workbook workbook = booksAgainstCount(session, countLineTable({line}));
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(3, 1).text(), "Reporte de Libros vrs Físico");
    EXPECT_EQ(sheet.value(5, 7).text(), "Diferencia monetaria");
    EXPECT_THAT(sheet.lines(), Contains("000000000000001|QUESO FRESCO POR KILO|3200|2.35|3|0.65|2094.08"));
    // The stock column keeps a format of four decimals although the value written has two.
    EXPECT_EQ(sheet.styleAt(6, 4).numberFormat, "###0.0000");
}

// Option, installation and the user's answer together decide the layout of a report; the sheet's
// differences decide whether some of them have rows at all.
TEST_F(CountEntryTest, TheListingsChooseTheirRowsAndLayouts) {
    CountEntry entry = opened();
    savedSheet(entry, 1, 90.25_d);
    // Builds the request from the form at each call, so a report asked for after a modification
    // sees the new counts.
    const auto reportFor = [&](int option, const QString& installation = {}) {
        atInstallation(installation);
        CountPrintRequest request{.header = entry.header(), .lines = entry.lines(), .choice = {.opgImp = option}};
        return countReport(session, request);
    };
    const std::optional<Report> second = reportFor(2), third = reportFor(3);
    ASSERT_TRUE(second && third);
    EXPECT_EQ(second->layout, "inrefisic1");
    EXPECT_EQ(second->rows, third->rows);
    // Product 1 is the one line with a difference: 90.25 counted against 100 gives -9.75.
    EXPECT_EQ(second->rows.size(), 1);
    EXPECT_EQ(second->rows.front().number("ndiferenci"), -9.75_d);

    // Option 1 asks a question first. Yes gives the full listing with the stock column, and No
    // gives a shorter layout that depends on the installation.
    user.willAnswer(Answer::Yes);
    const std::optional<Report> listing = reportFor(1);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->layout, "inrefisico");
    EXPECT_EQ(listing->values["lc_ncolumnaexistencia"], 6);
    EXPECT_EQ(listing->rows.size(), qsizetype(entry.lines().size()));
    EXPECT_TRUE(listing->values.text("vlcc_filtro").startsWith("Inventario físico Bodega: 0001 - "));
    EXPECT_EQ(reportFor(4, "0008")->layout, "inrefisic6");
    // One installation prints a listing of its own, and another inside the suite's shell.
    user.willAnswer(Answer::No);
    EXPECT_EQ(reportFor(1, "0014")->layout, "inrefisic3");
    session.mirvol = Host{.pcodigocliente = "0014"};
    user.willAnswer(Answer::No);
    EXPECT_EQ(reportFor(1)->layout, "inrefisic1");
    // Taken away again so that the reports below are made outside the shell.
    session.mirvol.reset();

    // The listing of costs says when there is nothing to list.
    entry.modificar();
    // Counting product 1 at its stock of 100 removes the only difference, which leaves option 4
    // with no rows: it returns no report and tells the user why.
    entry.enterProduct(product(1));
    entry.enterQuantity(100);
    entry.nuevo();
    EXPECT_FALSE(reportFor(4));
    EXPECT_THAT(user.told(), Contains("Según los criterios seleccionados no hay información para imprimir."));
    // A request whose header has no sheet number is refused, while an empty result is only told.
    EXPECT_EQ(refusalOf([&] { countReport(session, {}); }), "Debe seleccionar el inventario a imprimir");
}

} // namespace
} // namespace nivar
