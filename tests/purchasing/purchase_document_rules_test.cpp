/*
 * Runs the purchase document rules against a database: typing a document, receiving an approved
 * order into it, then its lines, charges, attached invoices and payment plan. The fixture stores
 * one typed document and one approved order, and the tests call the rule functions through the
 * session, then compare refusal texts or rows read back with plain SQL. Several functions complete
 * or check a row without storing it, so tests insert the row themselves where a later step needs
 * it. Order totals, document totals and plan balances depend on each other, so many expected
 * figures are sums carried over from an earlier step of the same test.
 */
#include "purchasing/documents/document_charges.h"
#include "purchasing/documents/order_assignment.h"
#include "purchasing/documents/other_invoices.h"
#include "purchasing/documents/payment_plan.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/purchase_lines.h"

#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// A typed document 12 of supplier 0001 in colones, and an approved order 0000000077 of that supplier with two
/// lines: 4 of product 1 at 100 (tax 52) and 2 of product 2 at 50 with 10 off (tax 11.70).
class PurchaseDocumentRules : public Scenario {
protected:
    // The literal is too large for 32 bits, so the addition is done in a 64-bit type. product(1)
    // is "007441000000001", a text code whose leading zeros matter, because it is appended to the
    // document key to form a line key.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }
    // GoogleTest builds a new fixture object for each test, so the key is ready before SetUp runs
    // and is the same in every test.
    const QString key = purchaseDocumentKey("12", "0001");

    void SetUp() override {
        // The 45 days at a frequency of 30 do not divide evenly on purpose of the first test's
        // figures: they give one payment, since 45 / 30 is cut down to 1.
        Row header({{"cnumdocume", "12"},
                    {"ccodprovee", "0001"},
                    {"ccodmoneda", "001"},
                    {"ntotaldias", 45},
                    {"nfrecupago", 30},
                    {"dfechainic", QDateTime(session.workDate(), {})}});
        // Preparing comes before the insert because it completes the row with the key, status,
        // number of payments and user, which the header above does not give. It does not store the
        // row; the insert does.
        prepareNewPurchaseDocument(session, header);
        db.insert("cpdocument", header.values());
        // The header totals must agree with the two lines below: 400 + 90 = 490 net, 52 + 11.70 =
        // 63.70 tax, 553.70 in total. Tests that move the totals start from these numbers.
        given("insert into cpordenes (cnumeorden, ccodprovee, ccodmoneda, ccodigousu, cstatusord, dfechacrea, "
              "nmontoneto, nmontoimpu, nmontotota) values ('0000000077', '0001', '001', 'ADMIN', 'A', " +
              sampleDaySql(-3) + ", 490, 63.70, 553.70)");
        given("insert into cpdetaorde (cnumeorden, nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad, "
              "npreciouni, nmtodescue, npreciotot, nmtoimpues, ccodbodega, ccuentacon, ccodoperac) values "
              "('0000000077', 1, :a, 'UNO', '0001', 4, 100, 0, 400, 52, '0001', '1-01-04-001', '00'), "
              "('0000000077', 2, :b, 'DOS', '0001', 2, 50, 10, 90, 11.70, '0002', '1-01-04-002', '00')",
              {{"a", product(1)}, {"b", product(2)}});
    }
    // Gives net, tax, charges, total and balance as one text joined by "|", with trailing zeros
    // dropped, so 63.70 reads as 63.7. When no row matches, value(0) gives an empty string instead
    // of failing, and the comparison then shows the difference.
    QString document() {
        return rows("select nmontoneto, nmontoimpu, nmontocarg, nmontotota, nsaldodocu from cpdocument "
                    "where cllavedocu = :key",
                    {{"key", key}})
            .value(0);
    }
    // Takes the first row without filtering or sorting, so it is meaningful while the table holds
    // a single order. A test that adds a second order has to ask for it by number.
    QString order() { return rows("select cstatusord, nmontoneto, nmontoimpu, nmontotota from cpordenes").value(0); }
};

// Covers the completed header, the payment count and the duplicate check, which must recognise a
// document whatever form its stored key has.
TEST_F(PurchaseDocumentRules, ANewDocumentIsTypedUnderItsKeyAndOnlyOnce) {
    EXPECT_EQ(key, "FA000000000000000000120001");
    EXPECT_EQ(rows("select cstatdocum, corigmovim, nnumepagos, ccodigousu from cpdocument"),
              QStringList{"D|01|1|ADMIN"});
    // 90 days paid every 30 make three instalments.
    EXPECT_EQ(nnumepagos(90, 30), 3);
    // A frequency of zero gives zero payments, so the division by it must be avoided.
    EXPECT_EQ(nnumepagos(30, 0), 0);
    // The same number under the older key form is the same document.
    given("update cpdocument set cllavedocu = 'FA0000000000000120001'");
    // The stored key now has fewer padding zeros than the one built for this row, so comparing the
    // new key alone would miss the duplicate.
    Row again({{"cnumdocume", "12"}, {"ccodprovee", "0001"}});
    EXPECT_EQ(refusalOf([&] { prepareNewPurchaseDocument(session, again); }),
              "Ya existe el documento 12 del proveedor 0001");
}

// Receiving an order copies its lines into the document, closes the order, writes one follow-up
// row and recomputes the document's totals including charges already typed.
TEST_F(PurchaseDocumentRules, AnOrderIsReceivedWholeWithItsFollowUpAndTotals) {
    given("insert into cpcargodoc (cllavecarg, cllavedocu, ccodicargo, nmontocarg, ccodmoneda, ctipodistr) "
          "values (:key || '0001', :key, '0001', 2, '002', 'C')",
          {{"key", key}});
    // The offered orders must match both supplier and currency; the two calls after this one
    // change one of them at a time and get nothing.
    EXPECT_EQ(assignableOrders(session, "0001", "001").size(), 1);
    EXPECT_TRUE(assignableOrders(session, "0002", "001").empty());
    EXPECT_TRUE(assignableOrders(session, "0001", "002").empty());
    // The exact rows expected below, two lines and one follow-up, also show that whatever the
    // sweep tried before the successful reception left no extra rows behind.
    sweepFailures([&] { assignOrder(session, key, "0000000077"); });
    // Reception changes the status from A to C and leaves the order's amounts as they were.
    EXPECT_EQ(order(), "C|490|63.7|553.7");
    // A line's key is the document key followed by the product, which allows one row per product
    // in a document. The net price already has the discount taken off: 2 x 50 - 10 = 90, with the
    // 10 kept beside it.
    EXPECT_THAT(rows("select cllavedeta, ncantidad, npreciotot, nmtoimpues, nmontodesc, ccodbodega from cpdetadocu "
                     "order by cllavedeta"),
                ElementsAre(key + product(1) + "|4|400|52|0|0001", key + product(2) + "|2|90|11.7|10|0002"));
    // The freight of $2 at 510 counts in the total as the charges' close counts it.
    EXPECT_EQ(document(), "490|63.7|1020|1573.7|1573.7");
    // The follow-up has no earlier status to record, so that column is null, and the date of the
    // earlier state is the order's own creation day, three days back. True conditions read as S
    // here.
    EXPECT_EQ(rows("select cestadoant is null, cestadonue, dfecestant = cast(" + sampleDaySql(-3) +
                   " as timestamp) "
                   "from cpsegorden"),
              QStringList{"S|RECI|S"});
    // A received order is no longer offered, although supplier and currency still match.
    EXPECT_TRUE(assignableOrders(session, "0001", "001").empty());
}

// Tests both directions of the one-to-one link, first with two workstations competing for one
// order and then with a second order offered to the document that won.
TEST_F(PurchaseDocumentRules, AnOrderGoesIntoOneDocumentAndADocumentTakesOneOrder) {
    const QString other = purchaseDocumentKey("13", "0001");
    Row header({{"cnumdocume", "13"}, {"ccodprovee", "0001"}, {"ccodmoneda", "001"}});
    prepareNewPurchaseDocument(session, header);
    db.insert("cpdocument", header.values());
    // Both workstations try to put the same order into different documents at once. Exactly one
    // may succeed, and the loser must leave neither lines nor a follow-up row.
    const int received =
        race(2, [&](Workstation& at, int number) { assignOrder(at.session, number == 0 ? key : other, "0000000077"); });
    EXPECT_EQ(received, 1);
    EXPECT_EQ(value("select count(*) from cpdetadocu"), 2);
    EXPECT_EQ(value("select count(*) from cpsegorden"), 1);

    // Either workstation can win, so the receiving document is read from the link table and the
    // rest of the test is written in terms of it.
    const QString receiving = value("select cllavedocu from cpordedocu").text();
    given("insert into cpordenes (cnumeorden, ccodprovee, ccodmoneda, ccodigousu, cstatusord, nmontotota) "
          "values ('0000000078', '0001', '001', 'ADMIN', 'A', 5)");
    EXPECT_THAT(refusalOf([&] { assignOrder(session, receiving, "0000000078"); }),
                BeginsWith("No es posible asignar mas de una orden de compra por factura"));
    // The losing document has no order, so changing its status isolates the second rule: a
    // document that is no longer in its typed status takes no order. The winner would be refused
    // for the other reason.
    given("update cpdocument set cstatdocum = 'V' where cllavedocu <> :key", {{"key", receiving}});
    const QString applied = receiving == key ? other : key;
    EXPECT_THAT(refusalOf([&] { assignOrder(session, applied, "0000000078"); }), BeginsWith(notTyped));
    // Neither refusal may close the order it was asked to receive.
    EXPECT_EQ(value("select cstatusord from cpordenes where cnumeorden = '0000000078'"), "A");
}

// A document has one row per product, so an order that repeats a product is added up into that
// row, provided the unit of measure is the same.
TEST_F(PurchaseDocumentRules, RepeatedProductsOfAnOrderMergeOrAreRefused) {
    given("insert into cpdetaorde (cnumeorden, nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad, "
          "npreciouni, npreciotot, nmtoimpues) values ('0000000077', 3, :a, 'UNO', '0001', 1, 100, 100, 13)",
          {{"a", product(1)}});
    assignOrder(session, key, "0000000077");
    // 4 + 1 units, 400 + 100 net and 52 + 13 tax. The values are joined inside the SQL, so they
    // keep the scale of their columns and are compared with their trailing zeros.
    EXPECT_EQ(value("select ncantidad || '|' || npreciotot || '|' || nmtoimpues from cpdetadocu where cnumproduc = :a",
                    {{"a", product(1)}}),
              "5.0000|500.00|65.00");
    expectBooksBalance(db);

    // Undoes the reception by hand, link and lines first and then the status, so that the same
    // order can be received again under different conditions.
    given("delete from cpordedocu");
    given("delete from cpdetadocu");
    given("update cpordenes set cstatusord = 'A'");
    // Quantities in two units cannot be added, so the load is refused as a whole, with no line
    // stored and the order still approved.
    given("update cpdetaorde set cunimedida = '0002' where nnumlinea = 3");
    EXPECT_THAT(refusalOf([&] { assignOrder(session, key, "0000000077"); }),
                BeginsWith("La orden tiene el producto " + product(1) + " en dos unidades de medida"));
    EXPECT_EQ(value("select count(*) from cpdetadocu"), 0);
    EXPECT_EQ(order(), "A|490|63.7|553.7");
}

// A line that arrives from an order must satisfy the same rules as one typed by hand, and the
// refusal adds the product, its description and the order so the user can find it.
TEST_F(PurchaseDocumentRules, AnOrdersLinesPassTheTypedLinesChecksAtTheLoad) {
    const auto refused = [&](const QString& scene, const QString& text) {
        SCOPED_TRACE(scene.toStdString());
        // The scene is set up inside a transaction that is not committed here, so its changes do
        // not reach the next scene. The successful load at the end of the test depends on that.
        Transaction transaction(db);
        given(scene);
        EXPECT_THAT(refusalOf([&] { assignOrder(session, key, "0000000077"); }),
                    BeginsWith(text + ": línea del producto " + product(2) + " DOS de la orden 0000000077"));
        EXPECT_EQ(value("select count(*) from cpdetadocu"), 0);
        EXPECT_EQ(order(), "A|490|63.7|553.7");
    };
    refused("update cpdetaorde set ccuentacon = '' where nnumlinea = 2", "La cuenta contable es incorrecta");
    refused("update cpdetaorde set ccuentacon = '9-99' where nnumlinea = 2", "La cuenta contable es incorrecta");
    refused("update cpdetaorde set cunimedida = '' where nnumlinea = 2",
            "Debe incluir la unidad de medida del producto");
    refused("update cpparametr set cpidetipop = 'S'; update cpdetaorde set ccodoperac = '01' where nnumlinea = 1",
            "Es necesario ingresar el tipo de operación.");
    assignOrder(session, key, "0000000077");
    EXPECT_EQ(value("select count(*) from cpdetadocu"), 2);
}

// The order follows later edits of the received lines by the difference between the new and the
// previous amounts, not by being summed again.
TEST_F(PurchaseDocumentRules, AChangedLineMovesTheOrderByItsDifference) {
    assignOrder(session, key, "0000000077");
    const Row before = *db.row("select * from cpdetadocu where cnumproduc = :a", {{"a", product(1)}});
    Row changed = before;
    changed.set("npreciotot", 300);
    changed.set("nmtoimpues", 39);
    // Net falls from 400 to 300 and tax from 52 to 39, so the order loses 100 and 13: 490 becomes
    // 390 and 63.7 becomes 50.7.
    purchaseLineSaved(session, key, changed, before, 13);
    EXPECT_EQ(order(), "C|390|50.7|440.7");
    // Deleting takes off the amounts of the row passed in, 300 and 39, so the caller must pass the
    // line as last saved; the original 400 would take off too much.
    purchaseLineDeleting(session, key, changed);
    EXPECT_EQ(order(), "C|90|11.7|101.7");
    Row added({{"cllavedeta", key + product(3)}, {"cnumproduc", product(3)}, {"npreciotot", 10}, {"nmtoimpues", 1}});
    // With no previous row the full amounts are added, here 10 and 1.
    purchaseLineSaved(session, key, added, std::nullopt, 10);
    EXPECT_EQ(order(), "C|100|12.7|112.7");
    // A document without an order moves none.
    modificar_orden(session, purchaseDocumentKey("112", "0001"), 5, 5);
    EXPECT_EQ(order(), "C|100|12.7|112.7");
}

// Covers reading, checking, saving and clearing the split of a line's quantity among departments.
TEST_F(PurchaseDocumentRules, ALineDistributedByDepartmentsAddsUpToItsQuantity) {
    const QString line = key + product(1);
    Table departments = departmentQuantities(session, line, product(1));
    EXPECT_EQ(departments.size(), 3);
    // A missing distribution is refused with its own text, different from that of one that does
    // not add up.
    EXPECT_EQ(refusalOf([&] { checkDistribution(std::nullopt, 10); }), "Debe distribuir la cantidad por departamentos");
    departments.set(0, "ncantidad", 6);
    departments.set(1, "ncantidad", 3);
    // A negative quantity is ignored rather than subtracted: the sum is 6 + 3 = 9, not 8. That is
    // why 10 is refused and 9 accepted below, and why the third department gets no stored row.
    departments.set(2, "ncantidad", -1);
    EXPECT_EQ(refusalOf([&] { checkDistribution(departments, 10); }),
              "La cantidad está mal distribuida por departamentos, Por favor corrija la distribución.");
    checkDistribution(departments, 9);
    saveDistribution(session, line, product(1), departments);
    EXPECT_EQ(rows("select ccodigodep, ncantidad from cpdistrdep order by ccodigodep"),
              QStringList({"0001|6", "0002|3"}));
    EXPECT_EQ(departmentQuantities(session, line, product(1)).front().number("ncantidad"), 6);
    // Saving without a distribution deletes the rows stored earlier for the line.
    saveDistribution(session, line, product(1), std::nullopt);
    EXPECT_EQ(value("select count(*) from cpdistrdep"), 0);
}

// One row is altered step by step, and faults left in it on purpose show which check answers
// first.
TEST_F(PurchaseDocumentRules, LineChecksRefuseInTheirOrder) {
    PurchaseLineChecks checks = readLineChecks(session, key, false);
    Row line({{"cnumproduc", product(5)},
              {"cdescprodu", "CINCO"},
              {"cunimedida", "0001"},
              {"ccuentacon", "1-01-04-001"},
              {"clote", ""},
              {"ccodoperac", "00"},
              {"ncantidad", 1}});
    checkNewPurchaseLine(session, checks, line);
    line.set("ccuentacon", "9-99");
    EXPECT_EQ(refusalOf([&] { checkNewPurchaseLine(session, checks, line); }), "La cuenta contable es incorrecta");
    // The older suite takes any account on a new line, and still asks for the lot and the operation type.
    session.interfase = "PM30";
    // The account is still 9-99, so the lot refusal shows that the account was passed over under
    // this interface value.
    checks.lotProduct = true;
    EXPECT_EQ(refusalOf([&] { checkNewPurchaseLine(session, checks, line); }), "Debe incluir el número del lote.");
    line.set("clote", "L1");
    checks.operationTypeRequired = true;
    EXPECT_EQ(refusalOf([&] { checkNewPurchaseLine(session, checks, line); }),
              "Es necesario ingresar el tipo de operación.");
    session.interfase = "RT80";

    assignOrder(session, key, "0000000077");
    // The line still has the bad account 9-99, yet the repeated product is reported, so that check
    // comes before the account.
    line.set("cnumproduc", product(1));
    EXPECT_EQ(refusalOf([&] { checkNewPurchaseLine(session, checks, line); }),
              "No se puede agregar el producto porque ya se encuentra \nregistrado en el detalle de la compra, favor "
              "revisar.");
    checks.fromOrders = true;
    // The order approved 4 of this product. The quantity is refused ahead of the account, which is
    // still not a valid one.
    line.set("ncantidad", 5);
    EXPECT_EQ(refusalOf([&] { checkModifiedPurchaseLine(session, checks, line); }),
              "La cantidad excede la aprobada en la orden de compra");
}

// Amounts are tested against the limit of their own column first, and then against the sums they
// enter: the document's net, its total, and the totals of the order.
TEST_F(PurchaseDocumentRules, AmountsBeyondTheirColumnsOrTheTotalsTheyFeedAreRefusedBeforeAnythingIsWritten) {
    const PurchaseLineChecks checks = readLineChecks(session, key, false);
    given("insert into cpdetadocu (cllavedocu, cllavedeta, cnumproduc, cdescprodu, cunimedida, ncantidad, npreciouni, "
          "npreciotot, nmtoimpues) values (:key, :key || :product, :product, 'SEIS', '0001', 1, 9000000000000, "
          "9000000000000, 0)",
          {{"key", key}, {"product", product(6)}});
    // This row passes unchanged, so each case below can be refused only for the single column it
    // replaces.
    const Row typed({{"cllavedeta", key + product(5)},
                     {"cnumproduc", product(5)},
                     {"cdescprodu", "CINCO"},
                     {"cunimedida", "0001"},
                     {"ccuentacon", "1-01-04-001"},
                     {"clote", ""},
                     {"ccodoperac", "00"},
                     {"ncantidad", 1},
                     {"npreciouni", 100},
                     {"nmontodesc", 0},
                     {"npreciotot", 100},
                     {"nmtoimpues", 13}});
    checkNewPurchaseLine(session, checks, typed);
    const struct {
        const char* column;
        qint64 value;
        QString refusal;
    } cases[] = {
        {"ncantidad", 100000000000000, "La cantidad excede el máximo permitido (99999999999999.9999)."},
        {"npreciouni", 10000000000000, "El precio unitario excede el máximo permitido (9999999999999.99999)."},
        {"nmontodesc", 10000000000000, "El monto del descuento excede el máximo permitido (9999999999999.99)."},
        {"npreciotot", 10000000000000, "El precio neto de la línea excede el máximo permitido (9999999999999.99)."},
        {"nmtoimpues", 10000000000000,
         "El monto de impuestos de la línea excede el máximo permitido (9999999999999.99)."},
        // Beside the stored line of 9,000,000,000,000.
        {"npreciotot", 1000000000000, "El precio neto de la factura excede el máximo permitido (9999999999999.99)."},
        {"nmtoimpues", 9000000000000, "El total de la factura excede el máximo permitido (9999999999999.99)."},
    };
    // The order of the checks shows in the net price: 10,000,000,000,000 breaks both the column
    // and the document's sum and is reported for the column. With 1,000,000,000,000 the column
    // holds it, but 9,000,000,000,000 more reaches 10,000,000,000,000. A tax of 9,000,000,000,000
    // leaves the net alone and breaks the total.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.column);
        Row line = typed;
        line.set(test.column, test.value);
        EXPECT_EQ(refusalOf([&] { checkNewPurchaseLine(session, checks, line); }), test.refusal);
    }

    // A line loaded from an order is named; the document's lines typed already count in its totals.
    given("insert into cpdetaorde (cnumeorden, nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad, npreciouni, "
          "npreciotot, nmtoimpues, ccuentacon, ccodoperac) values ('0000000077', 3, :a, 'UNO', '0001', 1, "
          "9999999999900, 9999999999900, 0, '1-01-04-001', '00')",
          {{"a", product(1)}});
    EXPECT_THAT(refusalOf([&] { assignOrder(session, key, "0000000077"); }),
                BeginsWith("El precio neto de la línea excede el máximo permitido (9999999999999.99).: línea del "
                           "producto " +
                           product(1) + " UNO de la orden 0000000077"));
    given("delete from cpdetaorde where nnumlinea = 3");
    // The stored line is now at 9,999,999,999,999, which leaves less than 1 of room, so the
    // order's 490 cannot enter the document's net.
    given("update cpdetadocu set npreciotot = 9999999999999 where cnumproduc = :product", {{"product", product(6)}});
    EXPECT_THAT(refusalOf([&] { assignOrder(session, key, "0000000077"); }),
                BeginsWith("El precio neto de la factura excede el máximo permitido (9999999999999.99)."));
    EXPECT_EQ(value("select count(*) from cpdetadocu"), 1);
    EXPECT_EQ(order(), "A|490|63.7|553.7");

    // A changed line of a document received from an order moves the order's totals, which must hold it.
    given("delete from cpdetadocu");
    assignOrder(session, key, "0000000077");
    // Raises the order's total to 100 below 10,000,000,000,000. Changing the line from 400 to 500
    // adds exactly 100 and goes over, while putting it back to 400 adds nothing and is accepted.
    given("update cpordenes set nmontotota = 9999999999900");
    Row changed = *db.row("select * from cpdetadocu where cnumproduc = :a", {{"a", product(1)}});
    changed.set("npreciotot", 500);
    EXPECT_EQ(refusalOf([&] { checkModifiedPurchaseLine(session, readLineChecks(session, key, true), changed); }),
              "El total de la orden de compra excede el máximo permitido (9999999999999.99).");
    changed.set("npreciotot", 400);
    checkModifiedPurchaseLine(session, readLineChecks(session, key, true), changed);
}

// Completing a charge trims its code, builds its key and clears what its distribution type does
// not use.
TEST_F(PurchaseDocumentRules, ChargesAreCheckedAndKeyedByTheirKind) {
    Row charge({{"ccodicargo", "0001 "},
                {"nmontocarg", 50},
                {"ccodmoneda", "001"},
                {"ctipodistr", "C"},
                {"ccodcentro", "0001"},
                {"cconcgasto", "0001"},
                {"ccuentacon", "6-01-01-001"}});
    completeCharge(session, key, charge, true);
    EXPECT_EQ(charge.text("cllavecarg"), key + "0001");
    // Type C carries no cost centre or expense type, so the values typed for them are dropped; the
    // centre becomes a single blank, not an empty text.
    EXPECT_EQ(charge.text("ccodcentro") + "|" + charge.text("cconcgasto") + "|" + charge.text("cadicional"), " ||N");
    db.insert("cpcargodoc", charge.values());
    // The key is the document key plus the charge code, so the same code cannot be entered twice
    // in a document.
    EXPECT_EQ(refusalOf([&] { completeCharge(session, key, charge, true); }), "Ya fue incluido el cargo seleccionado");
    // Type G does need an expense type. Both that and the amount are lacking here, and the expense
    // type is reported first.
    Row expense({{"ccodicargo", "0002"},
                 {"nmontocarg", 0},
                 {"ccodmoneda", "001"},
                 {"ctipodistr", "G"},
                 {"ccodcentro", "0001"},
                 {"cconcgasto", ""},
                 {"ccuentacon", "6-01-01-001"}});
    EXPECT_EQ(refusalOf([&] { completeCharge(session, key, expense, true); }), "Debe seleccionar el tipo de gasto");
    expense.set("cconcgasto", "0001");
    EXPECT_EQ(refusalOf([&] { completeCharge(session, key, expense, true); }), "El monto del cargo es incorrecto");
    expense.set("nmontocarg", 5);
    expense.set("ccuentacon", "6-00-00-000");
    EXPECT_EQ(refusalOf([&] { completeCharge(session, key, expense, true); }), "La cuenta contable es incorrecta");
}

// Limits apply to amounts as typed and also after conversion to local currency, since a foreign
// amount may fit its column while its equivalent does not.
TEST_F(PurchaseDocumentRules, ChargesAndAttachedInvoicesBeyondTheirColumnsOrTheDocumentsTotalAreRefused) {
    given("insert into cpdetadocu (cllavedocu, cllavedeta, cnumproduc, cdescprodu, cunimedida, ncantidad, npreciouni, "
          "npreciotot, nmtoimpues) values (:key, :key || :product, :product, 'UNO', '0001', 1, 9000000000000, "
          "9000000000000, 0)",
          {{"key", key}, {"product", product(1)}});
    const auto charged = [&](qint64 amount, const QString& currency) {
        return Row({{"ccodicargo", "0001"},
                    {"nmontocarg", amount},
                    {"ccodmoneda", currency},
                    {"ctipodistr", "C"},
                    {"ccodcentro", " "},
                    {"cconcgasto", ""},
                    {"ccuentacon", ""}});
    };
    const OtherInvoiceContext context{.cllavedocu = key, .localCurrency = "001"};
    const auto attached = [&](qint64 amount, qint64 rate) {
        return Row({{"ccodprovee", "7"},
                    {"cnumdocume", "12"},
                    {"nmontotota", amount},
                    {"nmtoimpues", 0},
                    {"ccodmoneda", "002"},
                    {"ntipocambi", rate},
                    {"cpagaimpue", "N"},
                    {"cafectacos", "S"},
                    {"cpartidaar", ""}});
    };
    // The cases keep functions that capture locals by reference, so they must run inside this
    // test, while the context and the two row builders still exist.
    const struct {
        std::function<void()> typed;
        QString refusal;
    } cases[] = {
        {[&] {
             Row charge = charged(10000000000000, "001");
             completeCharge(session, key, charge, true);
         },
         "El monto del cargo excede el máximo permitido (9999999999999.99)."},
        // Beside the line of 9,000,000,000,000; a charge of $2,000,000,000 is 1,020,000,000,000 at 510.
        {[&] {
             Row charge = charged(2000000000, "002");
             completeCharge(session, key, charge, true);
         },
         "El total de la factura excede el máximo permitido (9999999999999.99)."},
        {[&] {
             Row invoice = attached(10000000000000, 1);
             completeOtherInvoice(session, context, invoice, std::nullopt);
         },
         "El monto de la factura excede el máximo permitido (9999999999999.99)."},
        {[&] {
             Row invoice = attached(1, 100000000000000);
             completeOtherInvoice(session, context, invoice, std::nullopt);
         },
         "El tipo de cambio excede el máximo permitido (99999999999999.9999)."},
        {[&] {
             // The amount of 100,000,000,000 and the rate of 500 are each within limits; their
             // product, 50,000,000,000,000, is not.
             Row invoice = attached(100000000000, 500);
             completeOtherInvoice(session, context, invoice, std::nullopt);
         },
         "El monto de la factura en moneda local excede el máximo permitido (9999999999999.99)."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.refusal.toStdString());
        EXPECT_EQ(refusalOf(test.typed), test.refusal);
    }
    // Half the refused charge is accepted: 1,000,000,000 x 510 = 510,000,000,000, which brings the
    // document to 9,510,000,000,000.
    Row charge = charged(1000000000, "002");
    completeCharge(session, key, charge, true);
}

// The key of an attached invoice joins the parent key, the padded number and the padded supplier,
// so changing either of the last two gives a new key that must be tested for duplicates.
TEST_F(PurchaseDocumentRules, AnAttachedInvoiceIsKeyedAnewWhenItsNumberOrSupplierChanges) {
    const OtherInvoiceContext context{.cllavedocu = key, .localCurrency = "001"};
    Row invoice({{"ccodprovee", "7"},
                 {"cnumdocume", "12"},
                 {"nmontotota", 10},
                 {"nmtoimpues", 0},
                 {"ccodmoneda", "001"},
                 {"ntipocambi", 5},
                 {"cpagaimpue", "N"},
                 {"cafectacos", "N"},
                 {"cpartidaar", " 09 "},
                 {"dfechainic", QDateTime(session.workDate(), {})},
                 {"ntotaldias", 3},
                 {"nfrecupago", 1}});
    completeOtherInvoice(session, context, invoice, std::nullopt);
    // Supplier 7 is padded to 0007 before it enters the key.
    EXPECT_EQ(invoice.text("cllavefact"), key + "0000000000000120007");
    // An invoice in the local currency has its rate set to 1, whatever was typed, here 5.
    EXPECT_EQ(invoice.number("ntipocambi"), 1);
    // This context does not allow payment terms, so the 3 days typed are cleared to null.
    EXPECT_TRUE(invoice["ntotaldias"].isNull());
    db.insert("cpdetprove", invoice.values());
    Row second = invoice;
    second.set("cnumdocume", "1-2");
    completeOtherInvoice(session, context, second, std::nullopt);
    EXPECT_EQ(second.text("cllavefact"), key + "0000000000001-20007");
    db.insert("cpdetprove", second.values());

    // The second one renumbered as the first is a duplicate; keeping its own number is not.
    Row renumbered = second;
    renumbered.set("cnumdocume", "12");
    EXPECT_EQ(refusalOf([&] { completeOtherInvoice(session, context, renumbered, second); }),
              "Ya fue incluido el la factura seleccionada");
    // The row is already stored under this same key, so the previous version has to be passed in;
    // without it the invoice would look like a duplicate of itself.
    Row unchanged = second;
    unchanged.set("nmontotota", 20);
    completeOtherInvoice(session, context, unchanged, second);
    Row resupplied = second;
    resupplied.set("ccodprovee", "0002");
    completeOtherInvoice(session, context, resupplied, second);
    EXPECT_EQ(resupplied.text("cllavefact"), key + "0000000000001-20002");

    Row tax = invoice;
    tax.set("cnumdocume", "99");
    tax.set("cpagaimpue", "S");
    EXPECT_EQ(refusalOf([&] { completeOtherInvoice(session, context, tax, std::nullopt); }),
              "El monto del impuesto no puede ser 0");
    // Passing a previous version selects the wording for a changed invoice, which ends in a full
    // stop and a blank. The comparison is exact, so the two texts are not interchangeable.
    EXPECT_EQ(refusalOf([&] { completeOtherInvoice(session, context, tax, invoice); }),
              "El monto del impuesto no puede ser 0. ");
    // The parent starts tomorrow and the attached invoice today, so with terms allowed the start
    // date is refused.
    const OtherInvoiceContext terms{
        .cllavedocu = key, .dfechainic = session.workDate().addDays(1), .termsAllowed = true, .localCurrency = "001"};
    Row early = invoice;
    early.set("cnumdocume", "55");
    early.set("ntotaldias", 30);
    early.set("nfrecupago", 30);
    early.set("dfechainic", QDateTime(session.workDate(), {}));
    EXPECT_EQ(refusalOf([&] { completeOtherInvoice(session, terms, early, std::nullopt); }),
              "La fecha de Inicio no puede ser menor a la Fecha de Inicio de la Factura Padre.");
    EXPECT_EQ(busca_prov(session, "2")->ccompania, "Lácteos del Volcán S.A.");
    EXPECT_EQ(busca_prov(session, "2")->days, 30);
    // An unknown supplier gives an empty result rather than a refusal, so callers must test it
    // before reading its fields.
    EXPECT_FALSE(busca_prov(session, "0999"));
}

// A plan is edited as an object and written by process, which demands that its pending amount
// equal the document's balance.
TEST_F(PurchaseDocumentRules, APlanCoversTheBalanceAndRefusesAStaleOne) {
    given("update cpdocument set nmontotota = 1000, nsaldodocu = 1000, nnumepagos = 3, nfrecupago = 30");
    const PlanDocument document{.cllavedocu = key,
                                .dfechainic = session.workDate(),
                                .nnumepagos = 3,
                                .nfrecupago = 30,
                                .nsaldodocu = 1000,
                                .nmontotota = 1000};
    PaymentPlan plan(session, document);
    // With no instalments there is no day to count from, so the proposed date is invalid and the
    // amount is the full balance.
    const Instalment first = plan.proposeNew();
    EXPECT_FALSE(first.dfechaproj.isValid());
    EXPECT_EQ(first.nmontoproj, 1000);
    plan.saveNew({.dfechaproj = session.workDate().addDays(10), .nmontoproj = 250});
    // The proposal is the last day plus the frequency, 10 + 30 = 40, and the amount still
    // uncovered, 1000 - 250 = 750. Proposing adds nothing to the plan, so it can be repeated.
    EXPECT_EQ(plan.proposeNew().dfechaproj, session.workDate().addDays(40));
    EXPECT_EQ(plan.proposeNew().nmontoproj, 750);
    EXPECT_EQ(refusalOf([&] { plan.saveNew({.dfechaproj = session.workDate().addDays(10), .nmontoproj = 1}); }),
              "Ya existe una cuota para la fecha selecionada");
    EXPECT_EQ(refusalOf([&] {
                  plan.saveNew({.dfechaproj = session.workDate().addDays(20), .nmontoproj = qint64(10000000000000)});
              }),
              "El monto de la cuota excede el máximo permitido (9999999999999.99).");
    // The plan covers 250 of 1000 at this point, so it cannot be processed yet.
    EXPECT_EQ(refusalOf([&] { plan.process(); }), "No coincide el saldo del documento con el del plan de pagos");
    plan.saveNew({.dfechaproj = session.workDate().addDays(40), .nmontoproj = 750});
    plan.process();
    EXPECT_EQ(rows("select nmontoproj, nmontofalt, nmontoreal from cpprojpago order by dfechaproj"),
              QStringList({"250|250|0", "750|750|0"}));

    // A payment recorded on an instalment meanwhile is not written over.
    given("update cpprojpago set nmontoreal = 250, nmontofalt = 0, dfechareal = " + sampleDaySql() +
          " "
          "where nmontoproj = 250");
    given("update cpdocument set nsaldodocu = 750");
    PaymentPlan stale(session, document);
    // The plan object still holds the state from before the payment, and its 1000 agrees with the
    // document it was built from. Processing has to compare it with the balance now stored, 750,
    // to refuse it.
    EXPECT_EQ(plan.nsaldoplan(), 1000);
    EXPECT_EQ(refusalOf([&] { plan.process(); }), "No coincide el saldo del documento con el del plan de pagos");
    PlanDocument paid = document;
    paid.nsaldodocu = 750;
    PaymentPlan current(session, paid);
    // The balance of a plan is what remains to be paid, not what was projected: nothing on the
    // paid instalment plus 750 on the other.
    EXPECT_EQ(current.nsaldoplan(), 750);
    EXPECT_EQ(refusalOf([&] { current.remove(0); }), "No se puede eliminar la cuota, puès ya tiene pagos");
    // A paid instalment keeps its day, and its amount cannot fall below what was paid.
    EXPECT_FALSE(current.dayMayChange(0));
    EXPECT_TRUE(current.dayMayChange(1));
    EXPECT_EQ(refusalOf([&] { current.saveChanged(0, session.workDate().addDays(20), 300); }),
              "No se puede cambiar la fecha de la cuota, puès ya tiene pagos");
    // Raising the paid instalment to 300 leaves 50 pending on it, so the plan stands at 800 until
    // the second instalment is lowered.
    current.saveChanged(0, session.workDate().addDays(10), 300);
    EXPECT_EQ(current.instalments().front().dfechaproj, session.workDate().addDays(10));
    EXPECT_EQ(refusalOf([&] { current.saveChanged(0, session.workDate().addDays(10), 200); }),
              "El monto de la cuota es menor al real pagado");
    // 50 + 700 = 750 matches the stored balance again, so the plan can be processed, and the 250
    // already paid is kept in the row.
    current.saveChanged(1, session.workDate().addDays(40), 700);
    current.process();
    EXPECT_EQ(rows("select nmontoproj, nmontofalt, nmontoreal from cpprojpago order by dfechaproj"),
              QStringList({"300|50|250", "700|700|0"}));
}

} // namespace
} // namespace nivar
