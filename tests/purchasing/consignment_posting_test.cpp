/*
 * Saves consignment purchases with saveConsignment, takes them back with voidConsignment and reads
 * the tables by SQL to see what was written. line() and requestOf() build the input, and the query
 * helpers return rows as text that the tests compare literally. The nconsecuti of a saved purchase
 * is what the void is called with and, padded to 20 digits after "CO", the key on its movements
 * and cost layers. Expected averages, stock figures and entry numbers build on each other, so the
 * order of saves and voids inside a test decides them.
 */
#include "purchasing/consignment/consignment_void.h"

#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// Supplier 0001 leaves goods on consignment, owed through 2-01-01-002. The sample's products 1 and 3 are valued "P"
/// at 800 and "F" at 1,280 (one layer of 150), with 100 in the shop's warehouse 0001 (account 1-01-04-001) and 50 in
/// the central one, 0002 (1-01-04-002). Purchases enter by movement type 0001, voids leave by 0008, and the entry type
/// "CXP" stands at 1. The dollar sells at 510 today.
class ConsignmentPosting : public Scenario {
protected:
    // Two zeros before a 13-digit number: product(1) is "007441000000001". The equal length makes
    // text order follow number order, which the "between" of the hundred-line test relies on.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // npreciotot is quantity times price, rounded to two decimals, plus the tax: 10 at 10 with a
    // tax of 13 gives 113, while npreciouni stays without tax. Any warehouse other than 0001 gets
    // the name and account of the central one, whatever its code.
    static ConsignmentLine line(int number, const QString& warehouse, Decimal quantity, Decimal price,
                                Decimal tax = {}) {
        const Decimal gross = (quantity * price).rounded(2);
        return {.ncantidad = quantity,
                .cnumproduc = product(number),
                .cdescprodu = "Producto " + QString::number(number),
                .cunimedida = "0001",
                .npreciouni = price,
                .npreciotot = gross + tax,
                .cdesbodega = warehouse == "0001" ? "Tienda" : "Bodega central",
                .nmtoimpues = tax,
                .ccodbodega = warehouse,
                .ccuentacon = warehouse == "0001" ? "1-01-04-001" : "1-01-04-002"};
    }
    static ConsignmentRequest requestOf(const QString& number, std::vector<ConsignmentLine> lines,
                                        const QString& currency = "001") {
        return {.cnumdocume = number,
                .ccodprovee = "0001",
                .ccompania = "Distribuidora La Cosecha S.A.",
                .cnotadocum = "Temporada",
                .dfechdocum = QDateTime(QDate(2026, 3, 2), {}),
                .ccodmoneda = currency,
                .ctipasient = "CXP",
                .ccodmovinv = "0001",
                .cctaconsig = "2-01-01-002",
                .selectedWarehouse = "0001",
                .lines = std::move(lines)};
    }

    QStringList entryLines(const EntryKey& key) {
        return rows("select ccuentacon, ctipomovim, nmontomovi, ntipocambi, cdocurefer, cdetalleli from codesgnoapli "
                    "where ctipasient = :type and cnumasient = :number order by nidlinea",
                    {{"type", key.ctipasient}, {"number", key.cnumasient}});
    }
    // A purchase writes its movements under "CO" and its void under "AO", both with the purchase's
    // own cllavedocu, so only the kind tells them apart. Sorting by product and warehouse keeps
    // the result independent of the order of writing.
    QStringList movements(const QString& kind) {
        return rows("select cnumproduc, ccodbodega, ccodmovinv, cllavedocu, ncantidad, npreciouni, npreciotot, "
                    "nexistante, nexistdesp, nprecioant, npreciodes, cnumasient, cdescripci from inmovinven "
                    "where ctipodocum = :kind order by cnumproduc, ccodbodega",
                    {{"kind", kind}});
    }
    QString productRow(int number) {
        return rows("select npreciouni, nexistenci, cdocuentra, ncantentra from inproducto where cnumproduc = :p",
                    {{"p", product(number)}})
            .join(',');
    }
    // Layers come oldest first, separated by commas, as key|quantity left|cost, and the text is ""
    // where the product has none.
    QString layersOf(int number) {
        return rows("select cllavedocu, nexistenci, npreciocos from invalprodu where cnumproduc = :p "
                    "order by dfechacomp, nidcapa",
                    {{"p", product(number)}})
            .join(',');
    }
};

TEST_F(ConsignmentPosting, TheGoodsEnterAtTheirPriceAndTheEntryOwesThemToTheSupplier) {
    const PostedConsignment posted =
        saveConsignment(session, requestOf("000123", {line(1, "0001", 10, 900), line(3, "0002", 2, 1000)}));
    EXPECT_LE(db.requestsUnderCounters(), 9);
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    const QString key = "CO" + QString("%1").arg(posted.nconsecuti, 20, 10, QChar('0'));
    EXPECT_THAT(movements("CO"),
                ElementsAre(product(1) + "|0001|0001|" + key +
                                "|10|900|9000|150|160|900|900|0000000001|Compra en consignación a Distribuidora La "
                                "Cosecha S.A.",
                            product(3) + "|0002|0001|" + key +
                                "|2|1000|2000|150|152|1000|1000|0000000001|Compra en consignación a Distribuidora La "
                                "Cosecha S.A."));
    // (800 × 150 + 900 × 10) / 160, and (1,280 × 150 + 1,000 × 2) / 152.
    EXPECT_EQ(productRow(1), "806.25|160|000123|10");
    EXPECT_EQ(productRow(3), "1276.32|152|000123|2");
    // Product 1, valued "P", gets no layer. Product 3, valued "F", gets one at the price of its
    // line, beside the layer of 150 it already had.
    EXPECT_EQ(layersOf(1), "");
    EXPECT_THAT(layersOf(3), Mentions(key + "|2|1000"));
    // Each line debits its warehouse's account and credits the same amount to the consignment
    // account, in pairs and in line order. The reference drops the leading zeros, 123 for
    // "000123", while the header and the description keep the number whole.
    EXPECT_THAT(entryLines(posted.entry), ElementsAre("1-01-04-001|DB|9000|1|123|Compra Consignación Producto 1",
                                                      "2-01-01-002|CR|9000|1|123|Compra Consignación Producto 1",
                                                      "1-01-04-002|DB|2000|1|123|Compra Consignación Producto 3",
                                                      "2-01-01-002|CR|2000|1|123|Compra Consignación Producto 3"));
    EXPECT_THAT(rows("select cdescrip01, cdescrip02 from coasientos where ctipasient = 'CXP'"),
                ElementsAre("Compras en Consignación. Factura 000123| Proveedor 0001-Distribuidora La Cosecha S.A."));
    EXPECT_THAT(rows("select cnumdocume, cstatdocum, nmontoneto, nmontotota, ntotproduc, nsaldoprod, cllaveactu, "
                     "cnumasient from cpconsigna"),
                ElementsAre("000123|N|11000|11000|12|12|S|0000000001"));
    EXPECT_EQ(value("select count(*) from cpdeconsig where nconsecuti = :id", {{"id", posted.nconsecuti}}), 2);
    expectBooksBalance(db);
}

// A hundred lines in, and out again by the void, each within its limit.
TEST_F(ConsignmentPosting, AHundredLinesAreBookedAndVoidedWithinTheLimits) {
    std::vector<ConsignmentLine> lines;
    for (int number = 1; number <= 100; ++number)
        lines.push_back(line(number, number % 2 ? "0001" : "0002", 2, 500, 130));
    const PostedConsignment posted = saveConsignment(session, requestOf("000300", lines));
    EXPECT_EQ(movements("CO").size(), 100);
    voidConsignment(session, posted.nconsecuti, "0008");
    EXPECT_EQ(movements("AO").size(), 100);
    // 200 units came in and went out again, so 100 products at 150 units are back at 15,000. A
    // void that missed one line would leave 2 more.
    EXPECT_EQ(value("select sum(nexistenci) from inexistenc where cnumproduc between :a and :b",
                    {{"a", product(1)}, {"b", product(100)}}),
              15000);
    expectBooksBalance(db);
}

// Local amounts come from today's rate of 510: the price of 2 dollars becomes 1,020 in the layer
// and the averages, and the line of 3 units becomes 3,060 in the entry. The consignment's header
// keeps its 6 dollars.
TEST_F(ConsignmentPosting, ADollarConsignmentIsBookedAndVoidedInLocalAmounts) {
    const PostedConsignment posted = saveConsignment(session, requestOf("77", {line(3, "0002", 3, 2)}, "002"));
    const QString key = "CO" + QString("%1").arg(posted.nconsecuti, 20, 10, QChar('0'));
    EXPECT_THAT(layersOf(3), Mentions(key + "|3|1020"));
    EXPECT_EQ(productRow(3), "1274.9|153|77|3");
    EXPECT_THAT(entryLines(posted.entry), ElementsAre("1-01-04-002|DB|3060|510|77|Compra Consignación Producto 3",
                                                      "2-01-01-002|CR|3060|510|77|Compra Consignación Producto 3"));
    EXPECT_THAT(rows("select nmontoneto, nmontotota from cpconsigna"), ElementsAre("6|6"));
    expectBooksBalance(db);

    const VoidedConsignment voided = voidConsignment(session, posted.nconsecuti, "0008");
    EXPECT_LE(db.requestsUnderCounters(), 7);
    EXPECT_EQ(voided.entry.cnumasient, "0000000002");
    // Its own local cost leaves the stock's value: (1,274.90 × 153 − 3 × 1,020) / 150.
    EXPECT_THAT(movements("AO"), ElementsAre(product(3) + "|0002|0008|" + key +
                                             "|3|1020|3060|153|150|1274.9|1280|0000000002|Anulación de Compra en "
                                             "consignación a proveedor 0001"));
    // 1,274.90 × 153 − 3,060 is 191,999.70, and a 150th of that, 1,279.998, rounds back to 1,280.
    // Document 77 and its 3 units stay on the product as its latest purchase, because the void
    // does not restore what stood there before.
    EXPECT_EQ(productRow(3), "1280|150|77|3");
    // The layer is emptied but not deleted, and it keeps its cost, so layers with quantity 0 are a
    // normal sight after a void.
    EXPECT_THAT(layersOf(3), Mentions(key + "|0|1020"));
    // The void repeats the accounts, amounts and rate of the purchase's entry in the same order
    // and swaps debit and credit, so the two entries cancel out.
    EXPECT_THAT(entryLines(voided.entry),
                ElementsAre("1-01-04-002|CR|3060|510|77|Anulación Compra Consignación Producto 3",
                            "2-01-01-002|DB|3060|510|77|Anulación Compra Consignación Producto 3"));
    EXPECT_THAT(
        rows("select cdescrip01, cdescrip02 from coasientos where cnumasient = '0000000002'"),
        ElementsAre("Anular Compras en Consignación. Factura 77| Proveedor 0001-Distribuidora La Cosecha S.A."));
    EXPECT_EQ(value("select cstatdocum from cpconsigna"), "A");
    EXPECT_EQ(refusalOf([&] { voidConsignment(session, posted.nconsecuti, "0008"); }),
              "La factura seleccionada ya fue anulada.");
    EXPECT_EQ(refusalOf([&] { cargar_compra(session, "0001", "77"); }), "La factura seleccionada ya fue anulada.");
    expectBooksBalance(db);
}

// The layer key comes from the document alone, so two lines of one product share it. Code that
// looks up layers by key must expect more than one row, and the void has to empty both, the 4
// units and the 2.
TEST_F(ConsignmentPosting, OneProductInTwoWarehousesLeavesItsTwoLayersUnderOneKey) {
    const PostedConsignment posted =
        saveConsignment(session, requestOf("5", {line(3, "0001", 4, 1000), line(3, "0002", 2, 1000)}));
    const Bindings key{{"key", "CO" + QString("%1").arg(posted.nconsecuti, 20, 10, QChar('0'))}};
    EXPECT_EQ(value("select count(*) from invalprodu where cllavedocu = :key", key), 2);
    voidConsignment(session, posted.nconsecuti, "0008");
    EXPECT_EQ(value("select sum(nexistenci) from invalprodu where cllavedocu = :key", key), 0);
    // These stock figures are the product's total over all warehouses, not that of the line's
    // warehouse: 150 + 6 = 156, less 4 from 0001 gives 152, less 2 from 0002 gives 150. Each
    // movement starts where the one before it ended.
    EXPECT_THAT(rows("select nexistante, nexistdesp from inmovinven where ctipodocum = 'AO' order by ccodbodega"),
                ElementsAre("156|152", "152|150"));
    expectBooksBalance(db);
}

TEST_F(ConsignmentPosting, AVoidIsRefusedWithNothingChangedWhereTheGoodsOrTheEntryHaveMoved) {
    // Saves a purchase, lets the scene disturb it and returns the words that refuse the void. The
    // number is the count of consignments plus one: the purchases stay in the table after their
    // refused voids, and a number repeated for the supplier would already fail at the save.
    const auto refusedAfter = [&](const QString& scene, const std::vector<ConsignmentLine>& lines) {
        const qint64 id = saveConsignment(session, requestOf(QString::number(value("select count(*) + 1 from "
                                                                                   "cpconsigna")
                                                                                 .integer()),
                                                             lines))
                              .nconsecuti;
        given(scene, {{"id", id}});
        // Taken after the scene has run, so the comparison sees only what the void itself changed.
        const Table before = businessDigest(db);
        const QString refusal = refusalOf([&] { voidConsignment(session, id, "0008"); });
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty()) << refusal.toStdString();
        return refusal;
    };
    // One of the 2 units in this purchase's own layer is gone. That alone refuses the void,
    // although the older layer still holds plenty of product 3.
    EXPECT_THAT(refusedAfter("update invalprodu set nexistenci = 1 where cllavedocu = 'CO' || lpad(:id::text, 20, "
                             "'0')",
                             {line(3, "0002", 2, 1000)}),
                Mentions("Existen salidas del producto " + product(3)));
    // Only the warehouse is short here, with 1 unit against 5 bought, while the product's total in
    // inproducto stays at 155. Product 1 has no layers, so the refusal cannot come from them.
    EXPECT_THAT(refusedAfter("update inexistenc set nexistenci = 1 where ccodbodega = '0002' and cnumproduc = '" +
                                 product(1) + "' and :id > 0",
                             {line(1, "0002", 5, 1000)}),
                Mentions("La existe del producto en la bodega donde se envió la compra es menor a la compra."));
    EXPECT_THAT(refusedAfter("update inexistenc set nexistenci = 0 where cnumproduc = '" + product(1) +
                                 "' and :id > 0; update inproducto set nexistenci = 0 where cnumproduc = '" +
                                 product(1) + "'",
                             {line(1, "0001", 5, 1000)}),
                Mentions("La existencia es menor a la compra realizada, no se puede anular la compra."));
    // The ledger has taken the entry over.
    EXPECT_THAT(refusedAfter("delete from codesgnoapli where cnumasient = (select cnumasient from cpconsigna where "
                             "nconsecuti = :id)",
                             {line(1, "0001", 1, 1000)}),
                Mentions("no pertenece al mes contable actual, la misma se ha trasladado a un histórico"));
    // A line whose warehouse is gone is shown without its name and voided with the others, as the mirror entry
    // reverses all of them.
    given("insert into inbodegas (ccodbodega, cdesbodega, ccuentacon) values ('0009', 'Temporal', '1-01-04-002')");
    ConsignmentLine elsewhere = line(1, "0009", 1, 900);
    const qint64 id = saveConsignment(session, requestOf("90", {line(1, "0001", 1, 900), elsewhere})).nconsecuti;
    given("delete from inbodegas where ccodbodega = '0009'");
    const LoadedConsignment loaded = cargar_compra(session, "0001", "90");
    ASSERT_EQ(loaded.lines.size(), 2u);
    EXPECT_EQ(loaded.lines[1].cdesbodega, "");
    voidConsignment(session, id, "0008");
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'AO' and cllavedocu = :key",
                    {{"key", "CO" + QString::number(id).rightJustified(20, '0')}}),
              2);
}

TEST_F(ConsignmentPosting, ASaveIsRefusedWholeForARepeatedNumberAnAppliedRequestOrAWrongAccount) {
    saveConsignment(session, requestOf("55", {line(1, "0001", 1, 900)}));
    const Table before = businessDigest(db);
    EXPECT_THAT(refusalOf([&] { saveConsignment(session, requestOf("55", {line(1, "0001", 1, 900)})); }),
                Mentions("Ya existe una factura de compra con el número seleccionado para este proveedor."));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    given("insert into cpsolicitu (cnumsolici, cstatusord, ctiposolic) values ('0000000009', 'A', 'C')");
    // The document number doubles as the number of the request. At status "A" the request counts
    // as used and the save is refused; once it is set to "P" the same object goes through, and the
    // save itself moves the request to "A".
    ConsignmentRequest fromRequest = requestOf("0000000009", {line(1, "0001", 1, 900)});
    fromRequest.fromRequest = true;
    EXPECT_THAT(refusalOf([&] { saveConsignment(session, fromRequest); }), Mentions("La solicitud ya fue aplicada."));
    given("update cpsolicitu set cstatusord = 'P'");
    saveConsignment(session, fromRequest);
    EXPECT_EQ(value("select cstatusord from cpsolicitu"), "A");

    given("update inbodegas set ccuentacon = '1-00-00-000' where ccodbodega = '0002'");
    // The line still names the account 1-01-04-002, so this refusal shows that the save looks at
    // the warehouse's row and not just at the account in the line.
    EXPECT_THAT(refusalOf([&] { saveConsignment(session, requestOf("56", {line(1, "0002", 1, 900)})); }),
                Mentions("La cuenta contable del inventario de la bodega 'Bodega central' es incorrecta.\n\nNo fue "
                         "posible guardar el detalle de la factura"));
    EXPECT_THAT(refusalOf([&] {
                    ConsignmentRequest wrong = requestOf("57", {line(1, "0001", 1, 900)});
                    wrong.cctaconsig = "2-00-00-000";
                    saveConsignment(session, wrong);
                }),
                Mentions("La cuenta contable del proveedor para compras en consignación es incorrecta."));
    // Of the saves above, "55" and "0000000009" got through; the four refused ones left no header.
    EXPECT_EQ(value("select count(*) from cpconsigna"), 2);
}

// The counter holds the next number to give, and 0 is taken as 1. It must therefore end at 2,
// because leaving it at 1 would hand the number just used to the next entry.
TEST_F(ConsignmentPosting, AnEntryCounterAtZeroGivesTheFirstNumberAndMovesOnToTwo) {
    given("update cotipasien set nconsecuti = 0 where ctipasient = 'CXP'");
    EXPECT_EQ(saveConsignment(session, requestOf("1", {line(1, "0001", 1, 900)})).entry.cnumasient, "0000000001");
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'CXP'"), 2);
}

TEST_F(ConsignmentPosting, TaxedLinesPostTheirTaxAndTheCreditIsTheSumOfTheDebits) {
    withQuirk("consignmentTax");
    given("update cpprovedor set cctaimpues = '1-01-05-001' where ccodprovee = '0001'");
    // In local currency the tax is 13 × 510 = 6,630 and the goods are 100 × 510 = 51,000, which
    // add up to the credit of 57,630. Summing the debits instead of converting the total again
    // keeps both sides equal even where a conversion rounds.
    ConsignmentRequest request = requestOf("300", {line(1, "0001", 10, 10, 13)}, "002");
    // Has to be cleared for the tax to be posted: requestOf leaves noTax at its default, and the
    // second half of the test shows that the lines then lose their tax.
    request.noTax = false;
    const PostedConsignment posted = saveConsignment(session, request);
    EXPECT_THAT(entryLines(posted.entry),
                ElementsAre("1-01-05-001|DB|6630|510|300|Impuestos en compra de Producto 1 - Tienda",
                            "1-01-04-001|DB|51000|510|300|Compra Consignación Producto 1",
                            "2-01-01-002|CR|57630|510|300|Compra Consignación Producto 1"));
    // This runs before the next save because the query has no condition and expects a single row.
    // The stored line stays in dollars, 100 + 13.
    EXPECT_THAT(rows("select nmtoimpues, npreciotot from cpdeconsig"), ElementsAre("13|113"));

    // With the box ticked the lines lose their tax, and the entry has no tax line.
    ConsignmentRequest untaxed = requestOf("301", {line(1, "0001", 10, 10, 13)});
    const PostedConsignment plain = saveConsignment(session, untaxed);
    EXPECT_EQ(entryLines(plain.entry).size(), 2);
    EXPECT_THAT(rows("select nmontoimpu, nmontotota from cpconsigna where cnumdocume = '301'"), ElementsAre("0|100"));
    expectBooksBalance(db);
}

TEST_F(ConsignmentPosting, TheCommissionSchemeLogsEachLine) {
    ConsignmentRequest request = requestOf("400", {line(1, "0001", 2, 900), line(3, "0001", 1, 1000)});
    request.commissionScheme = true;
    request.nporcomisi = 12.5_d;
    saveConsignment(session, request);
    EXPECT_THAT(rows("select cnumdocume, cnumproduc, ncantidad, npreciotot, nporcomisi, ccodbodega from crbitconsi "
                     "order by nidlinea"),
                ElementsAre("400|" + product(1) + "|2|1800|12.5|0001", "400|" + product(3) + "|1|1000|12.5|0001"));
}

TEST_F(ConsignmentPosting, FailuresLeaveNothingBehind) {
    // Dollars, one product of each valuation, two warehouses and the commission log bring many
    // different writes into one save. A header left behind by a failed try would make the next
    // save of number 600 fail as a repeat.
    ConsignmentRequest request = requestOf("600", {line(1, "0001", 2, 900), line(3, "0002", 1, 2)}, "002");
    request.commissionScheme = true;
    // Declared outside the lambda because the void below needs the id of the save that went
    // through.
    PostedConsignment posted;
    sweepFailures([&] { posted = saveConsignment(session, request); });
    expectBooksBalance(db);
    sweepFailures([&] { voidConsignment(session, posted.nconsecuti, "0008"); });
    EXPECT_EQ(value("select cstatdocum from cpconsigna"), "A");
    expectBooksBalance(db);
}

TEST_F(ConsignmentPosting, TwoWorkstationsSaveOneNumberOnceAndVoidItOnce) {
    const ConsignmentRequest request = requestOf("700", {line(1, "0001", 1, 900)});
    EXPECT_EQ(race(2, [&](Workstation& at, int) { saveConsignment(at.session, request); }), 1);
    const qint64 id = value("select nconsecuti from cpconsigna").integer();
    EXPECT_EQ(race(2, [&](Workstation& at, int) { voidConsignment(at.session, id, "0008"); }), 1);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'AO'"), 1);
    // 100 + 1 − 1. A second void slipping through would leave 99.
    EXPECT_EQ(
        value("select nexistenci from inexistenc where ccodbodega = '0001' and cnumproduc = :p", {{"p", product(1)}}),
        100);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
