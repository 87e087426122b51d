/*
 * Posts requisitions to the sample books and reads them back through the loader, the lookup, the
 * print rows and the line query, then checks pending requests and the import from a sheet. The
 * fixture's helpers turn the results into texts joined with "|", so one matcher compares several
 * columns at once. Three of the tests read again after closeInventory, where the same calls must
 * still find the requisition. Quirks and installations are switched on midway through a test and
 * stay in force for the statements below them, so the order of the steps matters.
 */
#include "inventory/requisition_print.h"

#include "inventory/inventory_closing.h"
#include "inventory/requisition_import.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The sample's products 1 to 4 with 100 in the shop's warehouse 0001 and 50 in 0002, and request 1 pending with 5
/// of products 1 and 3 from 0002; requisitions are numbered from 2.
class RequisitionReading : public Scenario {
protected:
    // Gives the full code of 15 characters under which the product is stored: product(1) is
    // "007441000000001".
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // Builds a line out of warehouse 0001 that varies in product and quantity. The unit is read
    // from the product's own row, and nexistenci is left unset, so a stock read back later cannot
    // have come from here.
    RequisitionLine line(int number, Decimal quantity) {
        return {.cdesbodega = "Tienda",
                .cnomproduc = "Producto",
                .cdescgasto = "Suministros",
                .ncantidad = quantity,
                .npreciouni = 10,
                .ccodbodega = "0001",
                .cnumproduc = product(number),
                .cconcgasto = "0001",
                .cunimedida =
                    value("select cunimedida from inproducto where cnumproduc = :p", {{"p", product(number)}}).text(),
                .ccuentacon = "6-01-01-001",
                .ccuentabod = "1-01-04-001"};
    }
    // Posts to centre 0002 without the centre's consecutive. The tests count on the first call
    // getting number 2 and use that number directly instead of the result.
    PostedRequisition saved(std::vector<RequisitionLine> lines) {
        return saveRequisition(session, {.dfecharequ = QDateTime(session.workDate(), {}),
                                         .ccodcentro = "0002",
                                         .cdescentro = "Administración",
                                         .cnomretira = "JOSE ARIAS",
                                         .ctipasient = "INV",
                                         .cmovirequi = "0007",
                                         .lines = std::move(lines)});
    }
    // Runs the lookup with its own first search and joins columns 0, 1 and 3; column 2 is left out
    // of the comparison.
    QStringList listed(const Lookup& lookup) {
        QStringList texts;
        const LookupQuery query(session, lookup);
        for (const Row& row : query.run(query.firstSearch()))
            texts += row.at(0).text() + "|" + row.at(1).text() + "|" + row.at(3).text();
        return texts;
    }
    // The order is product, quantity, stock, expense and warehouse account, so 3 taken from 100 of
    // product 1 reads "…|3|97|Suministros|1-01-04-001".
    static QStringList shown(const std::vector<RequisitionLine>& lines) {
        QStringList texts;
        for (const RequisitionLine& each : lines)
            texts += each.cnumproduc + "|" + each.ncantidad.toString() + "|" + each.nexistenci.toString() + "|" +
                     each.cdescgasto + "|" + each.ccuentabod;
        return texts;
    }
};

TEST_F(RequisitionReading, ARequisitionIsFoundShownAndPrintedOpenAndAfterTheClosingAsHistory) {
    saved({line(1, 3), line(2, 4)});
    std::optional<LoadedRequisition> loaded = cargar_requisicion(session, 2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->header.cstatusreq, "N");
    EXPECT_EQ(loaded->header.cnomretira, "JOSE ARIAS");
    EXPECT_EQ(loaded->header.entry.cnumasient, "0000000001");
    // Each line with the stock that its movement left.
    EXPECT_THAT(shown(loaded->lines), ElementsAre(product(1) + "|3|97|Suministros|1-01-04-001",
                                                  product(2) + "|4|96|Suministros|1-01-04-001"));
    EXPECT_THAT(listed(requisitionLookup(session, false)), ElementsAre("2|Administración|JOSE ARIAS"));
    // The print has one row for each line, with the header's status repeated on both.
    EXPECT_THAT(requisitionPrintRows(session, 2, false).texts("cstatusreq"), ElementsAre("N", "N"));

    // The void comes before the closing on purpose: the status read afterwards is "H", and the two
    // original lines are still the lines of the requisition, whatever the void wrote.
    voidRequisition(session, 2, "INV", "0004");
    closeInventory(session);
    loaded = cargar_requisicion(session, 2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->header.cstatusreq, "H");
    EXPECT_EQ(loaded->lines.size(), 2U);
    EXPECT_THAT(listed(requisitionLookup(session, false)), ElementsAre("2|Administración|JOSE ARIAS"));
    const Table printed = requisitionPrintRows(session, 2, false);
    EXPECT_THAT(printed.texts("cstatusreq"), ElementsAre("H", "H"));
    // The name is looked up from the user's row, so the check holds whatever name the sample gives
    // to ADMIN.
    EXPECT_THAT(printed.texts("cnomusuari"), Contains(value("select cnomusuari from geadminusu where ccodigousu = "
                                                            "'ADMIN'")
                                                          .text()));

    // An unknown number yields an empty result and a message to the user, while printing number 0,
    // which counts as nothing selected, is refused.
    EXPECT_FALSE(cargar_requisicion(session, 99));
    EXPECT_THAT(user.told(), Contains("No ha sido posible cargar la requisición seleccionada"));
    EXPECT_EQ(refusalOf([&] { printRequisition(session, 0, false); }), "No ha seleccionado la requisición");
}

TEST_F(RequisitionReading, SixMonthsOfClosedLinesAtOneInstallationAndTheCentresConsecutiveInThePrint) {
    // Both settings must stand before the save: the switch that turns on consecutives by centre,
    // and the centre's counter, whose stored value is the one that this requisition gets.
    given("update inparametr set cusaconsec = 'S'");
    given("update cocentcost set cconsecuti = '000000000000124' where ccodcentro = '0002'");
    saveRequisition(session, {.dfecharequ = QDateTime(session.workDate(), {}),
                              .ccodcentro = "0002",
                              .cdescentro = "Administración",
                              .cnomretira = "JOSE ARIAS",
                              .ctipasient = "INV",
                              .cmovirequi = "0007",
                              .centreConsecutive = true,
                              .lines = {line(1, 1)}});
    // The requisition is still asked for by its own number 2; the last argument chooses which
    // number is shown. The print gives the consecutive in 10 digits, the lookup in the 15 of the
    // counter.
    EXPECT_THAT(requisitionPrintRows(session, 2, true).texts("nconsrequi"), ElementsAre("0000000124"));
    EXPECT_THAT(listed(requisitionLookup(session, true)), ElementsAre("000000000000124|Administración|JOSE ARIAS"));
    closeInventory(session);
    // Dated back after the closing, so that there are closed lines to change. Seven months before
    // the first of the month is beyond six months on whatever day the sample stands.
    given("update inhmovinve set dfechamovi = date_trunc('month', " + sampleDaySql() + ") - interval '7 months'");
    // Without the quirk the age of a closed line does not matter; the same call with it finds
    // nothing.
    EXPECT_EQ(requisitionLines(session, 2).size(), 1U);
    withQuirk("requisitionHistoryOfSixMonths");
    EXPECT_TRUE(requisitionLines(session, 2).empty());
}

TEST_F(RequisitionReading, TheSuitesVariantPrintsTheCentresOfTheDistributionByDepartmentInBothPeriods) {
    saved({line(1, 3)});
    // Just the name in cocentcdep changes, so the printed text tells whether that table was read.
    given("update cocentcdep set cdescentro = 'Administración por departamento' where ccodcentro = '0002'");
    EXPECT_THAT(requisitionPrintRows(session, 2, false).texts("cdescentro"), ElementsAre("Administración"));
    withQuirk("requisitionLinesByHeader");
    EXPECT_THAT(requisitionPrintRows(session, 2, false).texts("cdescentro"),
                ElementsAre("Administración por departamento"));
    // The quirk is still on, so this repeats the check on closed lines.
    closeInventory(session);
    EXPECT_THAT(requisitionPrintRows(session, 2, false).texts("cdescentro"),
                ElementsAre("Administración por departamento"));
}

TEST_F(RequisitionReading, ARequestIsListedWhilePendingAndShowsTheStockWhereTheDatabaseCanTellIt) {
    EXPECT_THAT(listed(requestLookup()), ElementsAre("1|Administración|MARIA SOLANO"));
    std::optional<LoadedRequisition> request = cargar_solicitud(session, 1);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header.nconsrequi, 1);
    EXPECT_EQ(request->header.cstatusreq, "S");
    EXPECT_EQ(request->header.ccodcentro, "0002");
    // The stock reads 0 although warehouse 0002 holds 50: the database has no function yet that
    // could tell it, and the request loads all the same.
    EXPECT_THAT(shown(request->lines),
                ElementsAre(product(1) + "|5|0|Suministros|1-01-04-002", product(3) + "|5|0|Suministros|1-01-04-002"));

    given("create function fun_sel_inventario_existactual_filter(product varchar, warehouse varchar) returns numeric "
          "language sql as $$ select nexistenci from inexistenc where cnumproduc = product and ccodbodega = warehouse "
          "and clote = '' $$");
    // The session remembers what it has learnt about the database, so it must forget that before
    // the next load can notice the new function.
    session.catalogue.forget();
    request = cargar_solicitud(session, 1);
    EXPECT_THAT(shown(request->lines),
                ElementsAre(BeginsWith(product(1) + "|5|50|"), BeginsWith(product(3) + "|5|50|")));

    // A request that is no longer "S" leaves the list.
    given("update inrequisol set cstatussol = 'N'");
    EXPECT_THAT(listed(requestLookup()), IsEmpty());
    EXPECT_FALSE(cargar_solicitud(session, 8));
    EXPECT_THAT(user.told(), Contains("No ha sido posible cargar la solicitud de requisición"));
}

TEST_F(RequisitionReading, AnImportTakesEveryRowByPositionAndOneInstallationDropsRowsWithoutQuantity) {
    Sheet sheet;
    // Fourteen columns, A to N: quantity is E, cost F, product code I, stock M and warehouse
    // account N. The last row has quantity 0.
    const std::vector<std::vector<Value>> cells{{"Bodega", "Producto", "Gasto", "Unidad", "Cantidad", "Costo", "Total",
                                                 "Cod", "Prod", "Con", "Uni", "Cuenta", "Exist", "CtaBod"},
                                                {"Tienda", "Arroz", "Suministros", "Unidad", 2, 800, 1600, "0001",
                                                 product(1), "0001", "0001", "6-01-01-001", 100, "1-01-04-001"},
                                                {"Tienda", "Aceite", "Suministros", "Unidad", 0, 1200, 0, "0001",
                                                 product(2), "0001", "0001", "6-01-01-001", 100, "1-01-04-001"}};
    // The sheet counts rows and columns from 1 and the vectors from 0.
    for (int row = 0; row < int(cells.size()); ++row)
        for (int column = 0; column < int(cells[row].size()); ++column)
            sheet.set(row + 1, column + 1, cells[row][column]);
    atInstallation("0294");
    // The heading row is a line too, and its texts are no quantities.
    EXPECT_EQ(refusalOf([&] { importedLines(session, sheet); }),
              "La fila 1, columna E, no se puede importar: \"Cantidad\" no es un número.");
    // With the headings overwritten by the first product's row, all three rows can be read, and
    // the one with quantity 0 counts as a line here.
    Sheet lines294 = sheet;
    for (int column = 1; column <= 14; ++column)
        lines294.set(1, column, cells[1][size_t(column - 1)]);
    EXPECT_EQ(importedLines(session, lines294).size(), 3U);
    // Column, bad value and the end of the message. The last three go just past a limit: five
    // decimals where 4 fit, 16 characters where 15 fit and 12 whole digits where 11 fit.
    const std::vector<std::pair<std::pair<int, Value>, QString>> refused{
        {{5, QString("dos")}, "E, no se puede importar: \"dos\" no es un número."},
        {{6, QString("1.234,5")}, "F, no se puede importar: \"1.234,5\" no es un número."},
        {{5, QString("1.23456")}, "E, no se puede importar: \"1.23456\" tiene más de 4 decimales."},
        {{9, QString(16, '7')}, "I, no se puede importar: \"" + QString(16, '7') + "\" tiene más de 15 caracteres."},
        {{5, Decimal::parse(u"999999999999").value()},
         "E, no se puede importar: 999999999999 tiene más de 11 cifras enteras."},
    };
    // A fresh copy for each case keeps a single bad cell in the sheet. Row 3 has quantity 0 at
    // first, and its other cells are checked even so.
    for (const auto& [cell, why] : refused) {
        Sheet wrong = lines294;
        wrong.set(3, cell.first, cell.second);
        EXPECT_EQ(refusalOf([&] { importedLines(session, wrong); }), "La fila 3, columna " + why);
    }
    // This takes the original sheet, headings included: the heading row is now dropped instead of
    // refused, and so is the row with quantity 0, which leaves one line.
    atInstallation("0053");
    const std::vector<RequisitionLine> lines = importedLines(session, sheet);
    EXPECT_THAT(shown(lines), ElementsAre(product(1) + "|2|100|Suministros|1-01-04-001"));
    EXPECT_EQ(lines.front().ccuentacon, "6-01-01-001");
    // The total agrees with 2 at 800.
    EXPECT_EQ(lines.front().npreciotot, 1600);
}

} // namespace
} // namespace nivar
