/*
 * Drives RequisitionEntry as a user would, through its panel, buttons and imported files, and then
 * reads the tables it wrote. nuevo begins a requisition and, called again, saves it; in between,
 * lines come from the panel or from a workbook. A pending request takes another path:
 * startRequestSearch, cargarSolicitud, then procesar. Parameters and the installation are set
 * before the form is built, because opening it applies them, and the user's answers are queued
 * before the call that asks.
 */
#include "inventory/requisition_entry.h"

#include "output/workbook.h"
#include "support/books.h"
#include "support/scenario.h"

#include <QProcess>

namespace nivar {
namespace {

/// The sample's centres 0001 and 0002, each with the expense type 0001 on account 6-01-01-001; warehouses 0001 and
/// 0002 with 100 and 50 of each product; request 1 pending.
class RequisitionEntryTest : public Scenario {
protected:
    // The stored code has fifteen digits: product(1) is "007441000000001".
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // Enters a line in the order of the panel. The product is typed without its two leading zeros,
    // which enterProduct adds, and the line joins lines() only when salvarLinea accepts it.
    void enterLine(RequisitionEntry& entry, const QString& warehouse, int number, Decimal quantity) {
        entry.nuevoItem();
        entry.pickWarehouse(warehouse);
        entry.enterProduct(QString::number(7441000000000 + number));
        entry.enterQuantity(quantity);
        entry.salvarLinea();
    }
};

TEST_F(RequisitionEntryTest, ARequisitionIsEnteredSavedVoidedAndFoundAgain) {
    RequisitionEntry entry(session);
    // Nothing is being entered yet, so there is nothing to revert.
    EXPECT_FALSE(entry.enabled("cmdRevertir"));
    entry.nuevo();
    EXPECT_TRUE(entry.adding());
    // The number shown is the value at which the requisitions' counter stands.
    EXPECT_EQ(entry.header().nconsrequi, 2);
    EXPECT_EQ(entry.header().ccodcentro, "0002") << "the first centre by name";
    EXPECT_FALSE(entry.enabled("cmdAnula"));
    entry.pickCentre("0001");
    // Typed with spaces around it and in lower case; the stored name checked below is trimmed and
    // in capitals.
    entry.enterPerson(" maria solano ");
    enterLine(entry, "0001", 1, 3);
    enterLine(entry, "0002", 3, 2);
    EXPECT_EQ(entry.lines().size(), 2U);
    // The two accounts have different sources: this one belongs to warehouse 0002, and the next to
    // the expense type of the centre picked.
    EXPECT_EQ(entry.lines().back().ccuentabod, "1-01-04-002");
    EXPECT_EQ(entry.lines().back().ccuentacon, "6-01-01-001");
    // 3 units at a cost of 800.
    EXPECT_EQ(entry.lines().front().npreciotot, 2400);

    // The same product twice is refused, in another warehouse too.
    entry.nuevoItem();
    entry.pickWarehouse("0002");
    entry.enterProduct(product(1));
    // The refused line stays out of the requisition: the one loaded again at the end has two
    // lines.
    EXPECT_EQ(refusalOf([&] { entry.salvarLinea(); }), "El producto seleccionado ya fue incluido en la requisición");

    // The second call saves. The refused line still open in the panel does not hold the save back.
    entry.nuevo();
    EXPECT_FALSE(entry.adding());
    EXPECT_THAT(user.told(), Contains("Requisición almacenada satisfactoriamente"));
    EXPECT_EQ(entry.header().entry.cnumasient, "0000000001");
    EXPECT_EQ(value("select cnomretira from inrequisic where nconsrequi = 2"), "MARIA SOLANO");

    // Voiding asks for confirmation, so the answer has to be queued first.
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.anular());
    EXPECT_EQ(entry.header().cstatusreq, "A");
    EXPECT_EQ(refusalOf([&] { entry.anular(); }), "La requisición ya está Anulada");

    // Reads the requisition back from the tables, which shows that the voided status was stored
    // and not just set on the screen.
    EXPECT_TRUE(entry.cargar(2));
    EXPECT_EQ(entry.header().cstatusreq, "A");
    EXPECT_EQ(entry.lines().size(), 2U);
    expectBooksBalance(db);
}

TEST_F(RequisitionEntryTest, TheLineChecksAndAFailedCostRefuseTheLine) {
    RequisitionEntry entry(session);
    entry.nuevo();
    entry.nuevoItem();
    entry.pickWarehouse("0001");
    EXPECT_EQ(refusalOf([&] { entry.enterProduct("999"); }), "El producto seleccionado no existe");
    // A product that is not found is cleared from the panel, so saving the line then complains of
    // a missing product and not of an unknown one.
    EXPECT_TRUE(entry.panel().cnumproduc.isEmpty());
    EXPECT_EQ(refusalOf([&] { entry.salvarLinea(); }), "Debe incluir el producto");
    // Typed with thirteen digits, held in the panel with fifteen.
    entry.enterProduct(QString::number(7441000000001));
    EXPECT_EQ(entry.panel().cnumproduc, product(1));
    // A quantity out of range is not refused like a product: the user is told, and the panel
    // corrects it to the nearest end of the range. Here 0 becomes 1, and below 150 becomes the 100
    // in stock.
    entry.enterQuantity(0);
    EXPECT_THAT(user.told(), Contains("La cantidad solicitada debe ser mayor a cero"));
    EXPECT_EQ(entry.panel().ncantidad, 1);
    entry.enterQuantity(150);
    EXPECT_THAT(user.told(), Contains("La cantidad solicitada debe ser menor o igual a la existencia"));
    EXPECT_EQ(entry.panel().ncantidad, 100);

    // A product valued first in, first out whose layers are gone cannot be costed: no negative cost is taken.
    given("delete from invalprodu where cnumproduc = :p", {{"p", product(3)}});
    // The line of product 1 is still open, so it is dropped before another one is begun.
    entry.cancelLine();
    entry.nuevoItem();
    entry.pickWarehouse("0001");
    // The cost is looked up when the product is entered, so the refusal comes before any quantity
    // is typed.
    EXPECT_EQ(refusalOf([&] { entry.enterProduct(product(3)); }), "No fue posible obtener el precio de costo.");
    EXPECT_TRUE(entry.panel().npreciouni.isZero());
}

TEST_F(RequisitionEntryTest, ARequestIsLoadedAndProcessed) {
    RequisitionEntry entry(session);
    // While a request is being searched for, neither a new requisition nor a void can be started.
    entry.startRequestSearch();
    EXPECT_FALSE(entry.enabled("cmdNuevo"));
    EXPECT_FALSE(entry.enabled("cmdAnula"));
    entry.cargarSolicitud(1);
    EXPECT_TRUE(entry.enabled("Botonprocesa1"));
    // The form takes the number of the request, not the counter's 2, and the movements below are
    // stored under that number.
    EXPECT_EQ(entry.header().nconsrequi, 1);
    EXPECT_EQ(entry.lines().size(), 2U);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.procesar());
    // Once processed, the request cannot be processed again from this screen, and what it became
    // can be voided.
    EXPECT_FALSE(entry.enabled("Botonprocesa1"));
    EXPECT_TRUE(entry.enabled("cmdAnula"));
    EXPECT_EQ(value("select cstatussol from inrequisol where nconsresol = 1"), "N");
    // The key is "RE" and the number in fifteen digits; there is one movement for each of the two
    // lines.
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = 'RE000000000000001'"), 2);
    expectBooksBalance(db);
}

/// An installation whose rights check leaves the process button alone, and a right taken from the user once a request
/// is chosen.
struct ProcessRightCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Chooses which right the processing reads: the row of rights at 0143, the menu's at E014.
    const char* installation;
    /// What takes the right; none takes every right.
    const char* taking;
    // Whether processing still goes through. It does where what was taken is not the right that
    // the installation reads: at 0143 a 'N' in cprocdatos leaves the row in place, and at E014
    // deleting the row leaves the menu's right.
    bool processes;
};

// 0143 keeps the button's state where the user has a row of rights on the form, and E014 never lets the rights enable
// it: each reads its own right as the request is processed.
const ProcessRightCase processRights[] = {
    {"RowOfRightsTakenAt0143", "0143", nullptr, false},
    {"RightToProcessTakenAt0143", "0143", "update gederechos set cprocdatos = 'N' where maestro = 'INV0739'", true},
    {"EveryRightTakenAtE014", "E014", nullptr, false},
    {"RowOfRightsTakenAtE014", "E014", "delete from gederechos where maestro = 'INV0739'", true},
};

// Adds the parameter to the same fixture, so these cases run on the same sample data and helpers.
class RequisitionProcessRight : public RequisitionEntryTest, public testing::WithParamInterface<ProcessRightCase> {};

TEST_P(RequisitionProcessRight, WhereTheRightsLeaveTheProcessButtonAloneTheProcessingReadsTheInstallationsRight) {
    const ProcessRightCase& each = GetParam();
    // The menu grants from the start, so that E014 has its right until the case takes it.
    session.menuGrants = [](Session&, const QString&) { return true; };
    atInstallation(each.installation);
    RequisitionEntry entry(session);
    entry.startRequestSearch();
    entry.cargarSolicitud(1);
    // The button has to be enabled while the right is held; the case is about what happens between
    // choosing the request and processing it.
    ASSERT_TRUE(entry.enabled("Botonprocesa1"));
    // A null pointer stands for taking every right.
    if (each.taking)
        given(each.taking);
    else
        takeEveryRight();
    user.willAnswer(Answer::Yes);
    if (each.processes) {
        EXPECT_TRUE(entry.procesar());
        EXPECT_EQ(value("select cstatussol from inrequisol where nconsresol = 1"), "N");
    } else {
        // Taken after the rights are gone, so the comparison covers the refused processing alone.
        const Table before = businessDigest(db);
        EXPECT_EQ(refusalOf([&] { entry.procesar(); }), "No posee derechos para usar esta opción.");
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(, RequisitionProcessRight, testing::ValuesIn(processRights),
                         [](const testing::TestParamInfo<ProcessRightCase>& info) {
                             // Names each case after its first field in place of a running number,
                             // so a failure can be read without counting rows.
                             return std::string(info.param.name);
                         });

TEST_F(RequisitionEntryTest, AtTheInstallationThatKeepsTheProcessButtonThroughTheRightsAUserWithoutARowCannotProcess) {
    atInstallation("0143");
    given("delete from gederechos where maestro = 'INV0739'");
    RequisitionEntry entry(session);
    entry.startRequestSearch();
    entry.cargarSolicitud(1);
    // Keeping the state of the button depends on having a row of rights; with the row gone before
    // opening, the button stays disabled.
    EXPECT_FALSE(entry.enabled("Botonprocesa1"));
    user.willAnswer(Answer::Yes);
    // procesar is called although its button is disabled: the check sits in the processing too and
    // does not rely on the button.
    EXPECT_EQ(refusalOf([&] { entry.procesar(); }), "No posee derechos para usar esta opción.");
    EXPECT_EQ(value("select cstatussol from inrequisol where nconsresol = 1"), "S");
}

TEST_F(RequisitionEntryTest, LinesImportedFromXlsAndXlsxAreSavedAsTheyStand) {
    // A Python list of two tuples, pasted into both scripts so that the two files hold the same
    // rows. Quantity, unit cost and total agree: 2 at 800 make 1,600 and 3 at 1,200 make 3,600.
    const QString rows = "[('Tienda', 'Arroz', 'Suministros', 'Unidad', 2, 800, 1600, '0001', '" + product(1) +
                         "', '0001', '0001', '6-01-01-001', 100, '1-01-04-001'), ('Bodega central', 'Aceite', "
                         "'Suministros', 'Unidad', 3, 1200, 3600, '0002', '" +
                         product(2) + "', '0001', '0001', '6-01-01-001', 50, '1-01-04-002')]";
    // Runs a script that writes the file at the path given as its first argument. A non-zero exit
    // code prints Python's own error, which tells a failed script from a failed import.
    const auto written = [&](const QString& name, const QString& script) {
        const QString path = company.folder().filePath(name);
        QProcess python;
        python.start("/usr/bin/python3", {"-c", script, path});
        python.waitForFinished(30'000);
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return path;
    };
    // The two formats need different libraries: xlwt writes the old binary one, cell by cell from
    // row 0, and openpyxl the newer one, by appending rows.
    const QString xls = written("requisicion.xls", "import sys, xlwt\nbook = xlwt.Workbook()\nsheet = "
                                                   "book.add_sheet('H')\nfor r, row in enumerate(" +
                                                       rows +
                                                       "):\n    for c, v in enumerate(row): sheet.write(r, c, v)\n"
                                                       "book.save(sys.argv[1])\n");
    const QString xlsx = written("requisicion.xlsx", "import sys, openpyxl\nbook = openpyxl.Workbook()\nfor row in " +
                                                         rows + ": book.active.append(row)\nbook.save(sys.argv[1])\n");
    // Set before the form is built, since the import button is shown at this installation.
    atInstallation("0294");
    RequisitionEntry entry(session);
    EXPECT_TRUE(entry.shown("cmdimportar"));
    entry.nuevo();
    entry.enterPerson("JOSE ARIAS");
    // A line typed by hand, of a product that is in neither file, so that its disappearance shows
    // the import replacing the lines.
    enterLine(entry, "0001", 5, 1);
    entry.importar(xls);
    ASSERT_EQ(entry.lines().size(), 2U) << "the import replaces the lines entered";
    EXPECT_EQ(entry.lines().back().ccodbodega, "0002");
    EXPECT_EQ(entry.lines().back().npreciotot, 3600);
    // Importing without a file is refused before the lines are touched: the two already there
    // remain.
    EXPECT_EQ(refusalOf([&] { entry.importar({}); }), "ARCHIVOS ENTRANTES NO ENCONTRADOS");
    EXPECT_EQ(entry.lines().size(), 2U);
    // Kept for comparison, because the next import replaces the lines of the form.
    const std::vector<RequisitionLine> fromXls = entry.lines();
    entry.importar(xlsx);
    ASSERT_EQ(entry.lines().size(), 2U);
    EXPECT_EQ(entry.lines().front().cnumproduc, fromXls.front().cnumproduc);
    EXPECT_EQ(entry.lines().front().ncantidad, fromXls.front().ncantidad);
    // The stored rows checked next come from the second file, since its import was the last.
    entry.nuevo();
    EXPECT_THAT(
        Scenario::rows("select cnumproduc, ccodbodega, ncantidad, npreciouni from inmovinven where ctipodocum = 'RE' "
                       "order by cnumproduc"),
        ElementsAre(product(1) + "|0001|2|800", product(2) + "|0002|3|1200"));
    expectBooksBalance(db);
}

TEST_F(RequisitionEntryTest, AnImportedLineIsCostedAndItsAccountsCheckedAsATypedLineIs) {
    // The sheet's cost, total and warehouse account are not the books': 1 a unit, and an expense account.
    const auto sheetWith = [&](const QString& expenseAccount) {
        // Fourteen cells in the order of the import's columns. The unit cost of 1, the total of 2
        // and the warehouse account in the last column are wrong on purpose; the expense account,
        // in column 12, is the part that varies.
        Sheet sheet;
        const std::vector<Value> cells{"Tienda",   "Arroz",        "Suministros", "Unidad",     Decimal(2),
                                       Decimal(1), Decimal(2),     "0001",        product(1),   "0001",
                                       "0001",     expenseAccount, Decimal(100),  "6-01-01-001"};
        // Columns of a sheet count from 1 and the vector from 0.
        for (int column = 1; column <= int(cells.size()); ++column)
            sheet.set(1, column, cells[size_t(column - 1)]);
        return sheet;
    };
    const auto imported = [&](const Sheet& sheet) {
        // The same path serves each time, so the second sheet takes the place of the first.
        const QString path = company.folder().filePath("requisicion.xlsx");
        Workbook workbook;
        for (int column = 1; column <= sheet.columnCount(); ++column)
            workbook.sheet().write(1, column, sheet.cell(1, column));
        workbook.save(path);
        return path;
    };
    atInstallation("0294");
    RequisitionEntry entry(session);
    entry.nuevo();
    entry.pickCentre("0001");
    entry.enterPerson("JOSE ARIAS");
    // The account given belongs to a warehouse. The import itself accepts it, and the refusal
    // comes when the requisition is saved, naming the product.
    entry.importar(imported(sheetWith("1-01-04-001")));
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }),
              "La cuenta contable del tipo de gasto es incorrecta\n\nProducto " + product(1) + " Arroz");
    EXPECT_EQ(value("select count(*) from inrequisic"), 0) << "nothing saved";
    // The refused save leaves the requisition open, so it can be mended by importing again. An
    // empty expense account is filled with that of the centre's expense type, as the entry below
    // shows.
    entry.importar(imported(sheetWith("")));
    entry.nuevo();
    EXPECT_THAT(user.told(), Contains("Requisición almacenada satisfactoriamente"));
    // The books' cost of 800 has replaced the 1 of the sheet, and the total follows: 2 at 800 make
    // 1,600.
    EXPECT_THAT(Scenario::rows("select ncantidad, npreciouni, npreciotot from inmovinven where ctipodocum = 'RE'"),
                ElementsAre("2|800|1600"));
    // The credit goes to the real account of warehouse 0001, not to the one in the sheet's last
    // column.
    EXPECT_THAT(Scenario::rows("select ccuentacon, ctipomovim, nmontomovi from codesgnoapli order by nidlinea"),
                ElementsAre("6-01-01-001|DB|1600", "1-01-04-001|CR|1600"));
    expectBooksBalance(db);
}

TEST_F(RequisitionEntryTest, RightsAreAppliedAtEveryOpeningAndAndedWithTheStates) {
    // Deletes the whole row of rights before opening, so each button that depends on it must start
    // disabled.
    given("delete from gederechos where maestro = 'INV0739'");
    RequisitionEntry entry(session);
    EXPECT_FALSE(entry.enabled("cmdNuevo"));
    EXPECT_FALSE(entry.enabled("cmdbuscar"));
    EXPECT_FALSE(entry.enabled("cmdImprimir"));
    EXPECT_TRUE(entry.enabled("cmdAnula")) << "no right guards the void";
    // Reverting sets the buttons from the state of the form again; the buttons without a right
    // must stay disabled through it.
    entry.revertir();
    EXPECT_FALSE(entry.enabled("cmdModificar"));
    EXPECT_FALSE(entry.enabled("cmdBorrar"));
}

TEST_F(RequisitionEntryTest, TheCentresComeFromTheirSourceAndOneInstallationListsTheUsersOwn) {
    // A new form is opened for each list, because the source of the centres depends on parameters
    // that change between the checks.
    EXPECT_THAT(RequisitionEntry(session).list("centres").texts("ccodcentro"), ElementsAre("0002", "0001"));
    given("update inparametr set cvalutcenc = 'S'");
    // Two rows of one centre, for two warehouses, give that centre twice in the list.
    given("insert into incentxgas (ccodcentro, cconcgasto, ccodbodega, ccuentacon) values "
          "('0001', '0001', '0001', '6-01-01-001'), ('0001', '0001', '0002', '6-01-01-001')");
    EXPECT_THAT(RequisitionEntry(session).list("centres").texts("ccodcentro"), ElementsAre("0001", "0001"))
        << "once per row of its concepts";
    given("update inparametr set cvalutcenc = 'N'");
    given("update codistcdep1 set cmodifinv = 'S'");
    // Centres are listed by name, so the new 0009 falls between the two others and not at the end.
    given("insert into cocentcdep (ccodcentro, cdescentro) values ('0009', 'Bodega de la planta')");
    EXPECT_THAT(RequisitionEntry(session).list("centres").texts("ccodcentro"), ElementsAre("0002", "0009", "0001"));

    // The user's own centres, where the database has the routine that lists them.
    atInstallation("0044");
    // The routine created below filters by user, so the table needs a user column before the
    // function can be defined.
    given("alter table cocentxusu add column ccodigousu varchar(20) not null default ''");
    given("insert into cocentxusu (ccodcentro, ccodigousu) values ('0009', 'ADMIN')");
    given("create function usp_sel_centrosxusuario_filter(usuario varchar) returns table (cdescentro varchar, "
          "ccodcentro varchar) language sql as $$ select d.cdescentro, d.ccodcentro from cocentxusu u join cocentcdep "
          "d on d.ccodcentro = u.ccodcentro where u.ccodigousu = usuario $$");
    // The session keeps what it has read of the catalogue; unless it is forgotten, the routine
    // just created would go unnoticed.
    session.catalogue.forget();
    RequisitionEntry entry(session);
    EXPECT_THAT(entry.list("centres").texts("ccodcentro"), ElementsAre("0009"));
}

TEST_F(RequisitionEntryTest, BothCentreAndWarehouseParametersKeepTheFormFromOpening) {
    given("update inparametr set cvalutcenc = 'S', cbodegacos = 'S'");
    given("insert into incentxgas (ccodcentro, cconcgasto, ccodbodega, ccuentacon) "
          "values ('0001', '0001', '0001', '6-01-01-001')");
    // The refusal comes out of the constructor, so no form exists afterwards. Only the start of
    // the message is compared, as it goes on.
    EXPECT_THAT(refusalOf([&] { RequisitionEntry entry(session); }),
                BeginsWith("No puede marcar en los Parámetros las opciones"));
    // With both options off, the opening gets as far as the next check, the movement type for
    // voids, left empty here.
    given("update inparametr set cvalutcenc = 'N', cbodegacos = 'N', cmovimanul = ''");
    EXPECT_EQ(refusalOf([&] { RequisitionEntry entry(session); }),
              "No se ha definido el tipo de movimiento para anulacion de requisiciones");
}

} // namespace
} // namespace nivar
