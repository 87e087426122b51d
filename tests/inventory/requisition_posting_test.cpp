/*
 * Calls saveRequisition, voidRequisition and processRequest directly, without the form, and checks
 * their effects in the tables: stock by warehouse and product, cost layers, movements, the
 * accounting entry, the requisition and the counters. line and requestOf build a valid request, so
 * a test changes only the fields it is about. A void starts from the number the save returned and
 * must undo that save, while processing turns a pending request into a requisition of the same
 * number. The later tests repeat these operations under failures, from two workstations at once
 * and with more lines.
 */
#include "inventory/requisition_posting.h"

#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The sample's products 1 to 4 are valued "P", "C", "F" and "L", at costs 800, 1,200, 1,280 and 720, with 100 in
/// the shop's warehouse 0001 (account 1-01-04-001) and 50 in the central one, 0002 (1-01-04-002); each layered
/// product has one layer of 150. Requisitions leave by movement type 0007 and their voids enter by 0004, under the
/// entry type "INV"; request 1 is pending and the requisitions' counter stands at 2.
class RequisitionPosting : public Scenario {
protected:
    // The stored code in fifteen digits: product(1) is "007441000000001" and product(100)
    // "007441000000100".
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // Builds a line that passes the checks, with the product's current cost and unit read from the
    // tables. For line(3, "0001", 60) the total is 60 at 1,280, or 76,800. nexistenci is 100 for
    // warehouse 0002 too, which holds 50; that does no harm, because the movement records the
    // stock found in the warehouse and not the line's.
    RequisitionLine line(int number, const QString& warehouse, Decimal quantity) {
        const Decimal cost =
            value("select npreciouni from inproducto where cnumproduc = :p", {{"p", product(number)}}).number();
        return {.cdesbodega = warehouse == "0001" ? "Tienda" : "Bodega central",
                .cnomproduc = "Producto " + QString::number(number),
                .cdescgasto = "Suministros",
                .cnomunidad = "Unidad",
                .ncantidad = quantity,
                .npreciouni = cost,
                .npreciotot = (cost * quantity).rounded(2),
                .ccodbodega = warehouse,
                .cnumproduc = product(number),
                .cconcgasto = "0001",
                .cunimedida =
                    value("select cunimedida from inproducto where cnumproduc = :p", {{"p", product(number)}}).text(),
                .ccuentacon = "6-01-01-001",
                .nexistenci = 100,
                .ccuentabod = warehouse == "0001" ? "1-01-04-001" : "1-01-04-002"};
    }
    // Everything but the lines is fixed, and the texts reappear in the expected entries: the
    // centre's name opens each detail, and the expense description closes those of the warehouse
    // accounts.
    static RequisitionRequest requestOf(std::vector<RequisitionLine> lines) {
        return {.dfecharequ = QDateTime(QDate(2026, 3, 2), {}),
                .ccodcentro = "0002",
                .cdescentro = "Administración",
                .cnotarequi = "Para la oficina",
                .cnomretira = "MARIA SOLANO",
                .ctipasient = "INV",
                .cmovirequi = "0007",
                .cdescripci = "Gastos de operación",
                .cdescgasto = "Suministros",
                .lines = std::move(lines)};
    }

    /// The requisition of product 3 (first in, first out) from both warehouses, over two layers of 100 and 50.
    RequisitionRequest twoWarehouses() {
        // The sample's single layer of 150 is cut to 100 and the 50 are put in a second, newer
        // layer, so the layers still add up to the stock of 150.
        given("update invalprodu set ncantidad = 100, nexistenci = 100 where cnumproduc = :p", {{"p", product(3)}});
        given("insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, ncantidad, npreciocos, nexistenci) "
              "values (:p, " +
                  sampleDaySql(-10) + ", 'CO1', 50, 1300, 50)",
              {{"p", product(3)}});
        // Product 3 comes twice with another product in between, 60 from one warehouse and 50 from
        // the other. The 110 together exceed the older layer, so the issue has to go on into the
        // second.
        return requestOf({line(3, "0001", 110 - 50), line(1, "0002", 2), line(3, "0002", 50)});
    }

    // The stock of one warehouse as text; the product's total over the warehouses is kept apart,
    // in inproducto.
    QString stockIn(const QString& warehouse, int number) {
        return value("select nexistenci from inexistenc where ccodbodega = :w and cnumproduc = :p",
                     {{"w", warehouse}, {"p", product(number)}})
            .text();
    }
    // What remains in each layer, oldest first and joined by commas: "0,40" is an empty old layer
    // and 40 in the newer one.
    QString layersOf(int number) {
        return rows("select nexistenci from invalprodu where cnumproduc = :p order by dfechacomp, nidcapa",
                    {{"p", product(number)}})
            .join(',');
    }
    // The lines of an entry in their stored order, each joined by bars. The centre comes last, so
    // a line without one ends in a bar.
    QStringList entryLines(const EntryKey& key) {
        return rows("select ccuentacon, ctipomovim, nmontomovi, cdocurefer, cdetalleli, ccodcentro from codesgnoapli "
                    "where ctipasient = :type and cnumasient = :number order by nidlinea",
                    {{"type", key.ctipasient}, {"number", key.cnumasient}});
    }
    // Sorted by product and warehouse, so the expected rows need not follow the order of the lines
    // in the request.
    QStringList movements(const QString& kind) {
        return rows("select cnumproduc, ccodbodega, ccodmovinv, ncantidad, npreciouni, npreciotot, nexistante, "
                    "nexistdesp, cllavedocu, cnumasient, ccuentacon, cconcgasto, ccodcentro, nconsrequi, cdescripci "
                    "from inmovinven where ctipodocum = :kind order by cnumproduc, ccodbodega",
                    {{"kind", kind}});
    }
};

TEST_F(RequisitionPosting, ASaveIssuesEachLineChargesTheCentreAndLowersTheLayersOldestFirst) {
    const PostedRequisition posted = saveRequisition(session, twoWarehouses());
    // A ceiling on the database requests made while the counters are held, since other
    // workstations wait for them during that time.
    EXPECT_LE(db.requestsUnderCounters(), 11);
    EXPECT_EQ(posted.nconsrequi, 2);
    EXPECT_EQ(posted.entry.ctipasient, "INV");
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    // The requisition took the 2 that the counter held and left 3 for the next.
    EXPECT_EQ(value("select nconsrequi from inparametr"), 3);

    const QString key = "RE000000000000002";
    // The tail shared by the three movements: key, entry, expense account, expense type, centre,
    // number and description.
    const QString rest = "|" + key + "|0000000001|6-01-01-001|0001|0002|2|Requisición 000000000000002";
    // The stock before and after is that of the warehouse: product 3 goes from 100 to 40 in 0001
    // and from 50 to 0 in 0002.
    EXPECT_THAT(movements("RE"), ElementsAre(product(1) + "|0002|0007|2|800|1600|50|48" + rest,
                                             product(3) + "|0001|0007|60|1280|76800|100|40" + rest,
                                             product(3) + "|0002|0007|50|1280|64000|50|0" + rest));
    EXPECT_EQ(stockIn("0001", 3), "40");
    EXPECT_EQ(stockIn("0002", 3), "0");
    // The product's own stock is lowered by both lines: 150 less 110.
    EXPECT_EQ(value("select nexistenci from inproducto where cnumproduc = :p", {{"p", product(3)}}), 40);
    // 110 leave: the older layer of 100 and 10 of the newer.
    EXPECT_EQ(layersOf(3), "0,40");

    // Each line of the requisition gives a pair, a debit to the expense and a credit of the same
    // amount to the warehouse, in the order of the request and without adding up equal accounts:
    // 60 at 1,280 are 76,800, 2 at 800 are 1,600 and 50 at 1,280 are 64,000.
    EXPECT_THAT(entryLines(posted.entry), ElementsAre("6-01-01-001|DB|76800|REQ-2|Administración. Tienda|",
                                                      "1-01-04-001|CR|76800|REQ-2|Administración. Suministros|",
                                                      "6-01-01-001|DB|1600|REQ-2|Administración. Bodega central|",
                                                      "1-01-04-002|CR|1600|REQ-2|Administración. Suministros|",
                                                      "6-01-01-001|DB|64000|REQ-2|Administración. Bodega central|",
                                                      "1-01-04-002|CR|64000|REQ-2|Administración. Suministros|"));
    EXPECT_THAT(rows("select cdescrip01, cdescrip02, cmarcadoas, casieforan from coasientos where ctipasient = 'INV'"),
                ElementsAre("Requisicion No. 2|Centro de Costo Administración|S|S"));
    // The empty field is the centre's consecutive, which this request does not ask for, and the
    // final 0 shows that no request lies behind the requisition.
    EXPECT_THAT(rows("select nconsrequi, ccodcentro, cnotarequi, cnomretira, ccodigousu, cstatusreq, ctipasient, "
                     "cnumasient, cconsecuti, cdescripci, cdescgasto, nconsresol from inrequisic"),
                ElementsAre("2|0002|Para la oficina|MARIA SOLANO|ADMIN|N|INV|0000000001||Gastos de operación|"
                            "Suministros|0"));
    expectBooksBalance(db);
}

TEST_F(RequisitionPosting, LastInFirstOutLowersTheNewestLayersAndAShortfallIsDropped) {
    const QString p4 = product(4);
    // Two layers as for product 3, 100 older and 50 newer, but this product is valued last in,
    // first out.
    given("update invalprodu set ncantidad = 100, nexistenci = 100 where cnumproduc = :p", {{"p", p4}});
    given("insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, ncantidad, npreciocos, nexistenci) "
          "values (:p, " +
              sampleDaySql(-10) + ", 'CO1', 50, 700, 50)",
          {{"p", p4}});
    saveRequisition(session, requestOf({line(4, "0001", 60)}));
    // The 60 take all 50 of the newer layer and then 10 of the older, which keeps 90.
    EXPECT_EQ(layersOf(4), "90,0");
    expectBooksBalance(db);

    // Layers that hold less than the stock give what they hold, and the rest of the issue is not in them.
    given("update invalprodu set nexistenci = 10 where cnumproduc = :p and nexistenci > 0", {{"p", p4}});
    saveRequisition(session, requestOf({line(4, "0001", 30)}));
    // Of the 30 issued the layers can give only 10. They stop at zero instead of going negative,
    // while the warehouse's stock falls by the full 30, from 40 to 10.
    EXPECT_EQ(layersOf(4), "0,0");
    EXPECT_EQ(stockIn("0001", 4), "10");
}

TEST_F(RequisitionPosting, ALineThatCannotBePostedStopsTheWholeSaveAndNamesItsProduct) {
    // Spoils only the last of two lines. The first could be posted by itself, so a save that wrote
    // line by line without undoing would leave traces of it.
    const auto refused = [&](const std::function<void(RequisitionLine&)>& spoil) {
        RequisitionRequest request = requestOf({line(1, "0001", 1), line(2, "0001", 1)});
        spoil(request.lines.back());
        return refusalOf([&] { saveRequisition(session, request); });
    };
    // One digest serves for the refusals that follow; it is compared after the last of them.
    const Table before = businessDigest(db);
    EXPECT_THAT(refused([](RequisitionLine& l) { l.ncantidad = 0; }),
                Mentions("La cantidad solicitada debe ser mayor a cero\n\nProducto " + product(2)));
    EXPECT_THAT(refused([](RequisitionLine& l) { l.cnumproduc = "999"; }),
                Mentions("El producto seleccionado no existe"));
    EXPECT_THAT(refused([](RequisitionLine& l) { l.ccodbodega = "0009"; }),
                Mentions("El producto seleccionado no existe en la bodega seleccionada\n\nProducto " + product(2)));
    // One ten-thousandth above the 100 in stock: the comparison is exact, with no rounding in
    // favour of the issue.
    EXPECT_THAT(refused([](RequisitionLine& l) { l.ncantidad = 100.0001_d; }),
                Mentions("La cantidad excede la existencia.\n\nProducto " + product(2)));
    EXPECT_THAT(refused([](RequisitionLine& l) { l.ccuentacon = ""; }),
                Mentions("La cuenta contable del tipo de gasto es incorrecta"));
    EXPECT_THAT(refused([](RequisitionLine& l) { l.ccuentabod = "1-01"; }),
                Mentions("La cuenta contable de la bodega es incorrecta"));
    EXPECT_THAT(refusalOf([&] { saveRequisition(session, requestOf({})); }),
                Mentions("No ha incluido el detalle de los productos de la requisición"));
    RequisitionRequest nobody = requestOf({line(1, "0001", 1)});
    // A name made only of spaces counts as no name.
    nobody.cnomretira = " ";
    EXPECT_THAT(refusalOf([&] { saveRequisition(session, nobody); }),
                Mentions("No ha seleccionado la persona que retira la mercadería"));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    // One installation may take out more than the warehouse holds.
    withQuirk("requisitionsBeyondStock");
    saveRequisition(session, requestOf({line(1, "0001", 120)}));
    // The warehouse held 100 and gave 120. With this quirk the stock may go below zero, where the
    // same excess was refused before.
    EXPECT_EQ(stockIn("0001", 1), "-20");
}

TEST_F(RequisitionPosting, TheCentresConsecutiveIsTakenFromItsRowAndSomeInstallationsChargeTheCentre) {
    // The parameter turns the consecutive on for the company and centreConsecutive asks for it in
    // this request.
    given("update inparametr set cusaconsec = 'S'");
    // Stored without leading zeros. The requisition takes the value itself, widened to fifteen
    // digits, and the row of the centre is left with the next one, 125, in the same width.
    given("update cocentcost set cconsecuti = '124' where ccodcentro = '0002'");
    withQuirk("requisitionCentreOnExpenses");
    RequisitionRequest request = requestOf({line(2, "0001", 1)});
    request.centreConsecutive = true;
    const PostedRequisition posted = saveRequisition(session, request);
    EXPECT_EQ(posted.cconsecuti, "000000000000124");
    EXPECT_EQ(value("select cconsecuti from inrequisic"), "000000000000124");
    EXPECT_EQ(value("select cconsecuti from cocentcost where ccodcentro = '0002'"), "000000000000125");
    EXPECT_THAT(entryLines(posted.entry), ElementsAre(BeginsWith("6-01-01-001|DB|1200|REQ-2|"),
                                                      "1-01-04-001|CR|1200|REQ-2|Administración. Suministros|"));
    // The last field of an entry line is its centre. Only the expense line carries it; the
    // warehouse's line above still ends in a bar.
    EXPECT_TRUE(entryLines(posted.entry).front().endsWith("|0002"));
}

TEST_F(RequisitionPosting, AVoidGivesBackExactlyWhatTheSaveTookAndReversesTheStoredEntry) {
    const PostedRequisition posted = saveRequisition(session, twoWarehouses());

    // The entry type and the movement type of the void are given by the caller: the stock comes
    // back under 0004, having left under 0007.
    const VoidedRequisition voided = voidRequisition(session, posted.nconsrequi, "INV", "0004");
    EXPECT_LE(db.requestsUnderCounters(), 6);
    // The void has an entry of its own, the next of its type; the entry of the save is kept.
    EXPECT_EQ(voided.entry.cnumasient, "0000000002");
    EXPECT_EQ(stockIn("0001", 3), "100");
    EXPECT_EQ(stockIn("0002", 3), "50");
    EXPECT_EQ(stockIn("0002", 1), "50");
    // The 110 go back to the layers they were taken from, 100 to the older and 10 to the newer,
    // not into a new layer.
    EXPECT_EQ(layersOf(3), "100,50");
    // The movements of the void have their own kind and key prefix, AR, and start from the stock
    // the save had left: product 3 in 0001 goes from 40 back to 100.
    EXPECT_THAT(rows("select cnumproduc, ccodbodega, ccodmovinv, ncantidad, nexistante, nexistdesp, cllavedocu, "
                     "cnumasient, ccuentacon, nconsrequi, cdescripci, ccodcentro from inmovinven "
                     "where ctipodocum = 'AR' order by cnumproduc, ccodbodega"),
                ElementsAre(product(1) + "|0002|0004|2|48|50|AR000000000000002|0000000002|6-01-01-001|2||",
                            product(3) + "|0001|0004|60|40|100|AR000000000000002|0000000002|6-01-01-001|2||",
                            product(3) + "|0002|0004|50|0|50|AR000000000000002|0000000002|6-01-01-001|2||"));
    // The movements of the save stay as they were; a void adds rows and deletes none.
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'RE'"), 3);
    // The same accounts, amounts and order as the entry of the save, with debit and credit
    // exchanged and the details marked as a void. The reference remains REQ-2, which ties both
    // entries to the requisition.
    EXPECT_THAT(entryLines(voided.entry),
                ElementsAre("6-01-01-001|CR|76800|REQ-2|Anulación Administración. Tienda|",
                            "1-01-04-001|DB|76800|REQ-2|Anulación Administración. Suministros|",
                            "6-01-01-001|CR|1600|REQ-2|Anulación Administración. Bodega central|",
                            "1-01-04-002|DB|1600|REQ-2|Anulación Administración. Suministros|",
                            "6-01-01-001|CR|64000|REQ-2|Anulación Administración. Bodega central|",
                            "1-01-04-002|DB|64000|REQ-2|Anulación Administración. Suministros|"));
    EXPECT_EQ(value("select cdescrip01 from coasientos where cnumasient = '0000000002'"),
              "Anulación de Requisicion No. 2");
    EXPECT_THAT(rows("select cstatusreq, cusuaanula from inrequisic"), ElementsAre("A|ADMIN"));
    expectBooksBalance(db);

    // A second void, from a screen that still shows it normal, is told that it is voided and changes nothing.
    const Table voidedOnce = businessDigest(db);
    // The status is read from the table at the time of the void, so a stale screen cannot return
    // the stock twice.
    EXPECT_EQ(refusalOf([&] { voidRequisition(session, posted.nconsrequi, "INV", "0004"); }),
              "La requisición ya está Anulada");
    EXPECT_THAT(changedTables(voidedOnce, businessDigest(db)), IsEmpty());
}

TEST_F(RequisitionPosting, AVoidNeedsTheUnpostedEntryAndMarksTheRequestOfItsNumber) {
    // Sets the counter back so that the requisition takes number 1, which is also the number of
    // the pending request.
    given("update inparametr set nconsrequi = 1");
    const PostedRequisition posted = saveRequisition(session, requestOf({line(1, "0001", 3)}));
    EXPECT_EQ(posted.nconsrequi, 1);
    // The save was not asked to process anything, yet the request that shares its number is marked
    // as done.
    EXPECT_EQ(value("select cstatussol from inrequisol where nconsresol = 1"), "N");

    // These three statements imitate an entry that has been posted: its status changes and its
    // lines move from codesgnoapli to codesgaplic.
    given("update coasientos set cstatusasi = 'A' where cnumasient = :n", {{"n", posted.entry.cnumasient}});
    given("insert into codesgaplic select * from codesgnoapli where cnumasient = :n", {{"n", posted.entry.cnumasient}});
    given("delete from codesgnoapli where cnumasient = :n", {{"n", posted.entry.cnumasient}});
    const Table before = businessDigest(db);
    // A void reverses the stored lines of the entry. When they are not among the unposted ones
    // there is nothing to reverse, and the whole void is refused with the reason first.
    EXPECT_THAT(refusalOf([&] { voidRequisition(session, 1, "INV", "0004"); }),
                Mentions("No existe el detalle del asiento contable de la requisición\n\n"
                         "No fue posible anular la requisición seleccionada"));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    // Only the lines are put back and the status of the entry stays 'A', so it is the presence of
    // the lines that lets the void through.
    given("insert into codesgnoapli select * from codesgaplic where cnumasient = :n", {{"n", posted.entry.cnumasient}});
    voidRequisition(session, 1, "INV", "0004");
    // The request follows the requisition of its number into the void.
    EXPECT_EQ(value("select cstatussol from inrequisol where nconsresol = 1"), "A");
    EXPECT_EQ(stockIn("0001", 1), "100");
    // Zero stands for no requisition chosen and gets a message of its own.
    EXPECT_EQ(refusalOf([&] { voidRequisition(session, 0, "INV", "0004"); }), "No ha seleccionado la requisición");
}

// A hundred lines saved and voided, and a hundred lines of the pending request processed, each within its limit.
TEST_F(RequisitionPosting, AHundredLinesAreSavedProcessedAndVoidedWithinTheLimits) {
    // One unit of each of a hundred products, so each line touches different stock.
    std::vector<RequisitionLine> lines;
    for (int number = 1; number <= 100; ++number)
        lines.push_back(line(number, "0001", 1));
    const PostedRequisition posted = saveRequisition(session, requestOf(lines));
    EXPECT_EQ(stockIn("0001", 100), "99");
    voidRequisition(session, posted.nconsrequi, "INV", "0004");
    EXPECT_EQ(stockIn("0001", 100), "100");
    // The same lines leave from the other warehouse, so the 49 expected below, 50 less 1, is the
    // work of the processing alone.
    for (RequisitionLine& each : lines)
        each.ccodbodega = "0002";
    EXPECT_TRUE(processRequest(session, requestOf(lines), 1, false).written);
    EXPECT_EQ(stockIn("0002", 100), "49");
    expectBooksBalance(db);
}

TEST_F(RequisitionPosting, AProcessedRequestBecomesARequisitionOfItsNumberAndTheCounterNeverMovesBack) {
    RequisitionRequest request = requestOf({line(1, "0002", 5), line(3, "0002", 5)});
    // The number of the request is passed apart from its contents, and false leaves the newer
    // routines out.
    ProcessedRequest processed = processRequest(session, request, 1, false);
    EXPECT_LE(db.requestsUnderCounters(), 13);
    EXPECT_TRUE(processed.written);
    EXPECT_TRUE(processed.closed);
    // The requisition is stored under the number of its request, 1, although the counter stands at
    // 2.
    EXPECT_EQ(processed.requisition.nconsrequi, 1);
    EXPECT_THAT(rows("select nconsrequi, nconsresol, cstatusreq from inrequisic"), ElementsAre("1|1|N"));
    EXPECT_EQ(value("select cstatussol from inrequisol where nconsresol = 1"), "N");
    // The number plus one is also 2, so the counter does not move here.
    EXPECT_EQ(value("select nconsrequi from inparametr"), 2) << "the highest of the stored value and the number + 1";
    EXPECT_EQ(stockIn("0002", 3), "45");
    expectBooksBalance(db);

    // Again, from another screen: nothing of it is written again, and the counter stays where it is.
    given("update inparametr set nconsrequi = 9");
    // A request already processed is not an error: it is reported as closed, with nothing written.
    processed = processRequest(session, request, 1, false);
    EXPECT_FALSE(processed.written);
    EXPECT_TRUE(processed.closed);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'RE'"), 2);
    // Taking the number plus one would have brought the counter back to 2 and given numbers out
    // again; the higher value is kept.
    EXPECT_EQ(value("select nconsrequi from inparametr"), 9);
    withQuirk("requestsCheckedBeforeProcessing");
    // With this quirk a repeated processing is refused with a message, where it passed quietly
    // before.
    EXPECT_EQ(refusalOf([&] { processRequest(session, request, 1, false); }), "La requisición ya fue ingresada.");
}

TEST_F(RequisitionPosting, TheNewerRoutinesNumberAndConfirmTheProcessing) {
    // A routine with a result that is easy to recognise: it adds 10 to the number proposed to it.
    given("create function usp_sel_inventario_getconsrequisic_filter(proposed integer) "
          "returns table (nconsrequi integer) language sql as $$ select proposed + 10 $$");
    // Requests of other numbers have to be created as pending, since the sample has only request
    // 1.
    given("insert into inrequisol (nconsresol, codcentsol, cstatussol) values (5, '0002', 'S')");
    ProcessedRequest processed = processRequest(session, requestOf({line(1, "0001", 1)}), 5, true);
    EXPECT_TRUE(processed.closed);
    // Request 5 proposes 6 and the routine answers 16, so the counter follows the routine and not
    // the plain number plus one.
    EXPECT_EQ(value("select nconsrequi from inparametr"), 16);
    EXPECT_EQ(value("select cstatussol from inrequisol where nconsresol = 5"), "N");

    // A validation that answers nothing keeps the request pending and the counter, the requisition saved.
    given(
        "create or replace function usp_sel_inventario_valconsrequisic_filter(requisition integer, entry varchar, entrytype varchar) "
        "returns table (ncantrequi bigint) language sql as $$ select 0::bigint $$");
    given("insert into inrequisol (nconsresol, codcentsol, cstatussol) values (6, '0002', 'S')");
    processed = processRequest(session, requestOf({line(1, "0001", 1)}), 6, true);
    // Not closed, though the requisition was written: the two results are separate, and a caller
    // that looks at only one of them would misjudge the outcome.
    EXPECT_FALSE(processed.closed);
    EXPECT_FALSE(processed.notice);
    EXPECT_EQ(value("select cstatussol from inrequisol where nconsresol = 6"), "S");
    EXPECT_EQ(value("select count(*) from inrequisic where nconsrequi = 6"), 1);

    // One that cannot run says so, and still leaves the requisition saved.
    given("drop function usp_sel_inventario_valconsrequisic_filter");
    given("insert into inrequisol (nconsresol, codcentsol, cstatussol) values (7, '0002', 'S')");
    processed = processRequest(session, requestOf({line(1, "0001", 1)}), 7, true);
    // ASSERT, because the next line reads through the notice and must not run without one.
    ASSERT_TRUE(processed.notice);
    EXPECT_EQ(processed.notice->text, "Se produjo una inconsistencia al validar la requisición procesada.");
    EXPECT_EQ(value("select count(*) from inrequisic where nconsrequi = 7"), 1);
    // Still the value left by request 5. Requests 6 and 7 would have set 17 and 18 had their
    // processing been confirmed.
    EXPECT_EQ(value("select nconsrequi from inparametr"), 16);
    expectBooksBalance(db);
}

TEST_F(RequisitionPosting, SavesAndVoidsPostWhollyOrNotAtAll) {
    PostedRequisition posted;
    // Built before the sweep, because building it also changes and adds layers, which must happen
    // only once.
    const RequisitionRequest request = twoWarehouses();
    sweepFailures([&] { posted = saveRequisition(session, request); });
    // Still the first number of the counter, so the attempts that failed used none up.
    EXPECT_EQ(posted.nconsrequi, 2);
    expectBooksBalance(db);
    // Lines as a spreadsheet gives them: their own costs, and a stock that is not the warehouse's.
    RequisitionLine imported = line(2, "0001", 4);
    // The total of the line is left at 4,800, 4 at 1,200, so it no longer agrees with its cost.
    imported.npreciouni = 1000.5_d;
    imported.nexistenci = 7;
    sweepFailures([&] { saveRequisition(session, requestOf({imported})); });
    // The total is worked out again from the line's own unit cost, 4 at 1,000.5 making 4,002, and
    // the stock recorded is the warehouse's 100 and not the 7 of the line.
    EXPECT_THAT(rows("select npreciotot, nexistante from inmovinven where cllavedocu = 'RE000000000000003'"),
                ElementsAre("4002|100"));
    sweepFailures([&] { processRequest(session, requestOf({line(1, "0002", 5)}), 1, false); });
    // Voids the first requisition after others have been saved, and the layers of product 3 must
    // still return to 100 and 50.
    sweepFailures([&] { voidRequisition(session, posted.nconsrequi, "INV", "0004"); });
    EXPECT_EQ(layersOf(3), "100,50");
    expectBooksBalance(db);
}

TEST_F(RequisitionPosting, TwoWorkstationsTakeTheirOwnNumbersAndOnlyOneVoids) {
    const RequisitionRequest request = requestOf({line(1, "0001", 1)});
    // race gives the number of workstations that finished without a refusal. Both saves must
    // succeed, each with its own requisition and entry number and with no gap between them.
    EXPECT_EQ(race(2, [&](Workstation& at, int) { saveRequisition(at.session, request); }), 2);
    EXPECT_THAT(rows("select nconsrequi, cnumasient from inrequisic order by nconsrequi"),
                ElementsAre("2|0000000001", "3|0000000002"));
    // Both try to void requisition 2. One succeeds and the other is refused, so the stock comes
    // back once.
    EXPECT_EQ(race(2, [&](Workstation& at, int) { voidRequisition(at.session, 2, "INV", "0004"); }), 1);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'AR'"), 1);
    // 100 less the two units saved, plus the one given back.
    EXPECT_EQ(stockIn("0001", 1), "99");
    expectBooksBalance(db);
}

TEST_F(RequisitionPosting, TheStatementsOfTheSaveAndTheVoidDoNotGrowWithTheLines) {
    // Gives the number of database requests made by a save and by its void, for products from
    // first onwards. Building the lines also queries the database, so the counter is read only
    // after they are ready.
    const auto requestsFor = [&](int first, int count) {
        std::vector<RequisitionLine> lines;
        for (int number = first; number < first + count; ++number)
            lines.push_back(line(number, "0001", 1));
        qint64 before = db.requests();
        const PostedRequisition posted = saveRequisition(session, requestOf(lines));
        const qint64 save = db.requests() - before;
        before = db.requests();
        voidRequisition(session, posted.nconsrequi, "INV", "0004");
        return std::pair(save, db.requests() - before);
    };
    // The first reads the tables' columns and the catalogue, which the session keeps.
    requestsFor(1, 1);
    // Four lines against twenty, on products 2 to 5 and 6 to 25, so that neither run meets a
    // product already moved by another.
    const auto [fewSave, fewVoid] = requestsFor(2, 4);
    const auto [manySave, manyVoid] = requestsFor(6, 20);
    // Equal, not merely close: a query made once per line would separate the two figures by
    // sixteen.
    EXPECT_EQ(fewSave, manySave);
    EXPECT_EQ(fewVoid, manyVoid);
    EXPECT_LE(manySave, 25);
    expectBooksBalance(db);
}

TEST_F(RequisitionPosting, TwoWorkstationsProcessingOneRequestWriteItOnce) {
    const RequisitionRequest request = requestOf({line(1, "0002", 5), line(3, "0002", 5)});
    // Atomic, because both workstations may add to it at the same time.
    std::atomic<int> written = 0;
    // Both calls finish normally, since the one that comes second finds the request done and
    // returns without writing. Only written tells them apart.
    EXPECT_EQ(race(2,
                   [&](Workstation& at, int) {
                       if (processRequest(at.session, request, 1, false).written)
                           ++written;
                   }),
              2);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'RE'"), 2);
    // 50 less a single issue of 5.
    EXPECT_EQ(stockIn("0002", 1), "45");
    expectBooksBalance(db);
}

TEST_F(RequisitionPosting, ARequisitionWaitingForAProductHoldsNoCounter) {
    // The save must have its products before it takes a number. With the counter taken first, one
    // busy product would stop the other workstations from numbering their requisitions.
    expectNoCounterHeldWhileWaitingFor(product(1), [&] { saveRequisition(session, requestOf({line(1, "0001", 1)})); });
}

} // namespace
} // namespace nivar
