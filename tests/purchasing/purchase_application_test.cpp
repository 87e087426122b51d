/*
 * Applies one purchase document and checks what it moves: stock, product costs, cost layers, the
 * accounting entry and the suppliers' payables. The fixture stores a draft (state D) with its
 * lines, charges and other suppliers' invoices, and has the totals computed last because they are
 * summed from those rows. The tests then apply the draft, some after changing it, and read the
 * tables back. Others cover refusals, failures midway, two workstations at once and the number of
 * requests, since an application must post wholly or leave the draft as it was.
 */
#include "purchasing/documents/purchase_application.h"
#include "purchasing/documents/purchase_documents.h"

#include "support/books.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

namespace nivar {
namespace {

/// Supplier 0001's invoice 5001 in colones: ten of product 1 ("P", 800, 100 in the shop's warehouse 0001) at 100
/// with 10 % off that does not lower cost, five of product 2 ("C") into the central warehouse 0002, and a service to
/// expense; freight of $10 (510 today) spread by quantity, customs of 1,000 to expense, supplier 0003's customs
/// invoice adding 2,000 to cost and supplier 0002's invoice of 300 taken off what 0001 is owed.
class PurchaseApplication : public Scenario {
protected:
    // Gives the 15 digits under which the sample products are stored: product(1) is
    // 007441000000001.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }
    // Lines, charges and invoices hang from the document by this key, so it has to equal the one
    // that prepareNewPurchaseDocument puts in the header.
    const QString key = purchaseDocumentKey("5001", "0001");

    void SetUp() override {
        Row header({{"cnumdocume", "5001"},
                    {"ccodprovee", "0001"},
                    {"ccodmoneda", "001"},
                    {"cnotadocum", "COMPRA DE PRUEBA"},
                    {"dfechdocum", QDateTime(session.workDate(), {})},
                    {"dfechainic", QDateTime(session.workDate(), {})},
                    {"ntotaldias", 60},
                    {"nfrecupago", 30}});
        // Completes the header, key included, so it runs before the header's values are inserted.
        prepareNewPurchaseDocument(session, header);
        db.insert("cpdocument", header.values());
        line(product(1), "0001", 10, 100, 10, 100, 900, 117, "N");
        line(product(2), "0002", 5, 200, 0, 0, 1000, 130, "S");
        line("000000000000002", "", 1, 500, 0, 0, 500, 65, "N", "6-01-01-001");
        // Kind C spreads by quantity and kind G goes to expense. The 10 are in currency 002, so at
        // 510 they count as 5,100.
        charge("0001", 10, "002", "C");
        charge("0004", 1000, "001", "G", "0002", "6-01-01-001");
        invoice("0003", "77-1", 2000, "S");
        invoice("0002", "9", 300, "N");
        // Sums the rows above, so it comes after them: net 900 + 1,000 + 500 = 2,400, tax 117 +
        // 130 + 65 = 312 and charges 5,100 + 1,000 = 6,100, in all 8,812.
        writeDocumentTotals(session, key);
    }

    // Stores the amounts as given, without recomputing them, so a caller must pass a net and a tax
    // that agree with the rest: 10 at 100 less 100 is 900, and 13 % of that is 117. The row's key
    // is the document's key plus the product, so two lines of one product would share a key.
    void line(const QString& code, const QString& warehouse, Decimal q, Decimal p, Decimal d, Decimal discount,
              Decimal net, Decimal tax, const QString& lowersCost, const QString& account = "1-01-04-001") {
        db.insert("cpdetadocu", {{"cllavedocu", key},
                                 {"cllavedeta", key + code},
                                 {"cnumproduc", code},
                                 {"ccodbodega", warehouse},
                                 {"cunimedida", "0001"},
                                 {"ncantidad", q},
                                 {"npreciouni", p},
                                 {"ndescuento", d},
                                 {"nmontodesc", discount},
                                 {"npreciotot", net},
                                 {"nmtoimpues", tax},
                                 {"cdescafepr", lowersCost},
                                 {"ccuentacon", account},
                                 {"ccodcentro", "0001"},
                                 {"cdescprodu", "LINEA " + code}});
    }
    // The amount is stored in the charge's own currency; it is converted when the totals are
    // written or the document is applied, which is why both need the day's rate.
    void charge(const QString& code, Decimal amount, const QString& currency, const QString& kind,
                const QString& centre = " ", const QString& account = "") {
        db.insert("cpcargodoc", {{"cllavecarg", key + code},
                                 {"cllavedocu", key},
                                 {"ccodicargo", code},
                                 {"nmontocarg", amount},
                                 {"ccodmoneda", currency},
                                 {"ctipodistr", kind},
                                 {"ccodcentro", centre},
                                 {"ccuentacon", account}});
    }
    // Zeros pad the number to 15 places in the key only; cnumdocume keeps it as typed, hyphen
    // included. With toCost S the amount is added to the cost of the goods, with N it is taken off
    // what the document's own supplier is owed.
    void invoice(const QString& supplier, const QString& number, Decimal amount, const QString& toCost) {
        db.insert("cpdetprove", {{"cllavefact", key + number.rightJustified(15, '0') + supplier},
                                 {"cllavedocu", key},
                                 {"ccodprovee", supplier},
                                 {"cnumdocume", number},
                                 {"nmontotota", amount},
                                 {"ccodmoneda", "001"},
                                 {"ntipocambi", 1},
                                 {"cafectacos", toCost}});
    }
    // Ordered by account, side and amount, so that several lines on one account come back in a
    // fixed order and can be compared one by one.
    QStringList entryLines(const EntryKey& entry) {
        return rows("select ccuentacon, ctipomovim, nmontomovi, ccodcentro from codesgnoapli "
                    "where ctipasient = :type and cnumasient = :number order by ccuentacon, ctipomovim, nmontomovi",
                    {{"type", entry.ctipasient}, {"number", entry.cnumasient}});
    }
};

// Each line's cost is its value before the discount that does not lower cost, plus its shares.
// Product 1: 1,000 + 3,187.50 of freight + 794.45 of customs = 4,981.95. Product 2: 1,000 +
// 1,593.75 + 803.70 = 3,397.45. The service takes what is left, 500 + 318.75 + 401.85 = 1,220.60,
// so the rounded shares still add up to the 5,100 and the 2,000.
TEST_F(PurchaseApplication, StockCostsLayersEntryAndPayablesFollowTheDocument) {
    // While the document is a draft its balance is the whole total; supplier 0002's 300 comes off
    // only on applying, which leaves 8,512.
    EXPECT_EQ(rows("select nmontoneto, nmontoimpu, nmontocarg, nmontotota, nsaldodocu, cstatdocum, nnumepagos, "
                   "corigmovim from cpdocument where cllavedocu = :key",
                   {{"key", key}}),
              QStringList{"2400|312|6100|8812|8812|D|2|01"});
    // Has to exist before the application in order to see its statements. The loop below then
    // expects none that reads every column of the document's four tables.
    const StatementsSeen seen(db);
    const AppliedPurchase applied = applyPurchaseDocument(session, key);
    EXPECT_LE(db.requestsUnderCounters(), 7);
    for (const char* table : {"cpdocument", "cpdetadocu", "cpcargodoc", "cpdetprove"})
        EXPECT_THAT(seen.readingEveryColumn(table), IsEmpty());
    EXPECT_EQ(applied.nsaldodocu, 8512);
    EXPECT_EQ(rows("select cstatdocum, nsaldodocu, nmontotota, ctipasient, cnumasient from cpdocument "
                   "where cllavedocu = :key",
                   {{"key", key}}),
              QStringList{"V|8512|8812|CXP|" + applied.entry.cnumasient});

    // Freight of 5,100 by quantity (10, 5, 1 of 16) and customs of 2,000 by value (1,117, 1,130, 565 of 2,812).
    EXPECT_THAT(rows("select cnumproduc, ccodbodega, ncantidad, npreciouni, npreciotot, nexistante, nexistdesp, "
                     "nprecioant, npreciodes from inmovinven where cllavedocu = :key order by cnumproduc",
                     {{"key", key}}),
                ElementsAre(product(1) + "|0001|10|498.2|4981.95|100|110|800|781.14",
                            product(2) + "|0002|5|679.49|3397.45|50|55|1200|679.49"));
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :key and ctipodocum = 'FA'", {{"key", key}}),
              2);
    // Each movement carries the document's entry.
    EXPECT_EQ(
        rows("select distinct ctipasient || '-' || cnumasient from inmovinven where cllavedocu = :key", {{"key", key}}),
        QStringList{"CXP-" + applied.entry.cnumasient});
    // Product 1's average weighs the whole 150 in stock, not just the 100 of warehouse 0001: (150
    // × 800 + 4,981.95) / 160 = 781.14. Product 2 takes its last cost, 3,397.45 / 5 = 679.49,
    // whatever its 1,200 was before.
    EXPECT_EQ(rows("select npreciouni, nexistenci from inproducto where cnumproduc in (:a, :b) order by cnumproduc",
                   {{"a", product(1)}, {"b", product(2)}}),
              QStringList({"781.14|160", "679.49|155"}));
    // Product 2, valued by last cost, gets a layer of its own; product 1's average none.
    EXPECT_EQ(rows("select cnumproduc, ncantidad, nexistenci, npreciocos from invalprodu where cllavedocu = :key",
                   {{"key", key}}),
              QStringList{product(2) + "|5|5|679.49"});

    // Debits and credits both add up to 10,912. The goods were debited before discount, so the 100
    // of discount needs its own credit in 4-02-01-004. Tax stays out of cost, with one debit for
    // each line. Product 2's debit falls on 1-01-04-002 although its line was stored with
    // 1-01-04-001.
    EXPECT_THAT(entryLines(applied.entry),
                ElementsAre("1-01-04-001|DB|4981.95|0001", "1-01-04-002|DB|3397.45|0001", "1-01-05-001|DB|65|",
                            "1-01-05-001|DB|117|", "1-01-05-001|DB|130|", "2-01-01-001|CR|300|", "2-01-01-001|CR|2000|",
                            "2-01-01-001|CR|8512|", "4-02-01-004|CR|100|", "6-01-01-001|DB|1000|0002",
                            "6-01-01-001|DB|1220.6|0001"));
    // Each other supplier's invoice becomes a payable of its own, in force at once and under the
    // same entry. Number 77-1 is filed as 77, without the hyphen and what follows it.
    EXPECT_EQ(rows("select cllavedocu, ccodprovee, cnumdocume, cstatdocum, nsaldodocu, ccodmoneda, cnumasient "
                   "from cpdocument where cllavedocu <> :key and corigmovim = '01' order by cllavedocu",
                   {{"key", key}}),
              QStringList({purchaseDocumentKey("9", "0002") + "|0002|9|V|300|001|" + applied.entry.cnumasient,
                           purchaseDocumentKey("77", "0003") + "|0003|77|V|2000|001|" + applied.entry.cnumasient}));
    expectBooksBalance(db);

    // It cannot be applied twice, nor its totals changed after.
    EXPECT_EQ(refusalOf([&] { applyPurchaseDocument(session, key); }),
              notTyped + "\n\nNo fue posible aplicar el documento de compra");
    // Returns false and leaves the stored totals alone, because the document is no longer a draft.
    EXPECT_FALSE(writeDocumentTotals(session, key));
    EXPECT_EQ(value("select nsaldodocu from cpdocument where cllavedocu = :key", {{"key", key}}), 8512);
}

// Compares an application of 3 lines with one of 50: the 47 more may cost at most 2 more requests,
// a limit that a single query per line would pass at once.
TEST_F(PurchaseApplication, ItsRequestsDoNotGrowWithTheLines) {
    int first = 20;
    // Stores, totals and applies a document, and returns the requests of the application alone,
    // since the count starts after the totals. The counter of products runs on between calls, so
    // no document buys what an earlier one did: product 20, then 21 to 23, then 24 to 73.
    const auto requestsOf = [&](const QString& number, int lines) {
        Row header({{"cnumdocume", number}, {"ccodprovee", "0002"}, {"ccodmoneda", "001"}});
        prepareNewPurchaseDocument(session, header);
        const QString document = header.text("cllavedocu");
        db.insert("cpdocument", header.values());
        for (int line = 1; line <= lines; ++line, ++first)
            db.insert("cpdetadocu", {{"cllavedocu", document},
                                     {"cllavedeta", document + product(first)},
                                     {"cnumproduc", product(first)},
                                     {"ccodbodega", "0002"},
                                     {"cunimedida", "0001"},
                                     {"ncantidad", 1},
                                     {"npreciotot", 10},
                                     {"ccuentacon", "1-01-04-002"}});
        db.insert("cpcargodoc", {{"cllavecarg", document + "0001"},
                                 {"cllavedocu", document},
                                 {"ccodicargo", "0001"},
                                 {"nmontocarg", 3},
                                 {"ccodmoneda", "002"},
                                 {"ctipodistr", "C"}});
        writeDocumentTotals(session, document);
        const qint64 before = db.requests();
        applyPurchaseDocument(session, document);
        return db.requests() - before;
    };
    // The first application also asks the catalogue once; the stock's updates go in batches of some forty rows.
    requestsOf("1", 1);
    const qint64 few = requestsOf("2", 3);
    const qint64 many = requestsOf("3", 50);
    EXPECT_LE(many, 30);
    EXPECT_LE(many - few, 2);
    expectBooksBalance(db);
}

// Whatever failed along the way, what remains must be the result of one application: the same
// balance of 8,512, the document in force and books that balance.
TEST_F(PurchaseApplication, AnApplicationPostsWhollyOrNotAtAll) {
    AppliedPurchase applied;
    sweepFailures([&] { applied = applyPurchaseDocument(session, key); });
    EXPECT_EQ(applied.nsaldodocu, 8512);
    EXPECT_EQ(value("select cstatdocum from cpdocument where cllavedocu = :key", {{"key", key}}), "V");
    expectBooksBalance(db);
}

// In the first scene 99,999,999,995 in stock plus the 10 bought passes the stock's maximum. In the
// second a net of 9,999,999,999,000 plus the other lines' 1,400 already passes the amount's.
TEST_F(PurchaseApplication, StockAndAmountsBeyondTheirColumnsAreRefusedBeforeAnythingIsWritten) {
    const struct {
        QString scene;
        QString refusal;
    } cases[] = {
        {"update inexistenc set nexistenci = 99999999995 where cnumproduc = '" + product(1) +
             "' and ccodbodega = '0001'",
         "La existencia que resulta del producto " + product(1) +
             " en la bodega 0001 excede el máximo permitido (99999999999.9999)."},
        {"update cpdetadocu set npreciotot = 9999999999000 where cnumproduc = '" + product(2) + "'",
         "El total de la factura en moneda local excede el máximo permitido (9999999999999.99)."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.scene.toStdString());
        // Nothing commits it, so a scene's change lasts for its own turn. If the first scene's
        // stock stayed, the second could be refused for that instead of for its own total.
        Transaction transaction(db, {.requestsUnderCounters = 9});
        given(test.scene);
        // Compares the start only, because applyPurchaseDocument adds a closing sentence of its
        // own to a refusal.
        EXPECT_THAT(refusalOf([&] { applyPurchaseDocument(session, key); }), BeginsWith(test.refusal));
        EXPECT_EQ(value("select cstatdocum from cpdocument where cllavedocu = :key", {{"key", key}}), "D");
        EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :key", {{"key", key}}), 0);
    }
}

// The extra 250 in local currency takes the charges from 6,100 to 6,350 and the total from 8,812
// to 9,062.
TEST_F(PurchaseApplication, ClosingTheChargesWritesTheTotalsWhollyOrNotAtAll) {
    charge("0002", 250, "001", "M");
    sweepFailures([&] { refreshDocumentTotals(session, key); });
    EXPECT_EQ(rows("select nmontocarg, nmontotota, nsaldodocu from cpdocument where cllavedocu = :key", {{"key", key}}),
              QStringList{"6350|9062|9062"});
    // Once applied, the close writes nothing.
    applyPurchaseDocument(session, key);
    // Cuts the stored charges so that a recompute would show: the total must still read 9,062
    // after the close.
    given("update cpcargodoc set nmontocarg = 1 where cllavedocu = :key", {{"key", key}});
    refreshDocumentTotals(session, key);
    EXPECT_EQ(value("select nmontotota from cpdocument where cllavedocu = :key", {{"key", key}}), 9062);
    expectBooksBalance(db);
}

// A second posting would show as 4 movements and 170 in stock. The 3 documents are the purchase
// itself and the payables of its two other suppliers.
TEST_F(PurchaseApplication, OfTwoWorkstationsApplyingOneDocumentOneApplies) {
    const int applied = race(2, [&](Workstation& at, int) { applyPurchaseDocument(at.session, key); });
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :key", {{"key", key}}), 2);
    EXPECT_EQ(value("select nexistenci from inproducto where cnumproduc = :p", {{"p", product(1)}}), 160);
    EXPECT_EQ(value("select count(*) from cpdocument where corigmovim = '01'"), 3);
    expectBooksBalance(db);
}

TEST_F(PurchaseApplication, ChargesThatCannotBeConvertedOrSpreadAreRefused) {
    // Without the day's rate the freight in currency 002 has no local amount, so neither applying
    // nor totalling can go on and the document stays a draft.
    given("delete from cotipocambio where ccodmoneda = '002' and dfechatipo = " + sampleDaySql());
    EXPECT_THAT(refusalOf([&] { applyPurchaseDocument(session, key); }),
                BeginsWith("No está definido el tipo de cambio para la moneda 002"));
    EXPECT_THAT(refusalOf([&] { writeDocumentTotals(session, key); }),
                BeginsWith("No está definido el tipo de cambio para la moneda 002"));
    EXPECT_EQ(value("select cstatdocum from cpdocument where cllavedocu = :key", {{"key", key}}), "D");

    // The day gets its rate back, so that the next refusal can come only from the spreading.
    given("update cotipocambio set ntipocamve = 510 where ccodmoneda = '002'");
    given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) values ('002', " + sampleDaySql() +
          ", 500, 510)");
    // With every quantity at 0 the freight, which is spread by quantity, has nothing to be divided
    // by.
    given("update cpdetadocu set ncantidad = 0");
    EXPECT_EQ(refusalOf([&] { applyPurchaseDocument(session, key); }),
              "No es posible distribuir el cargo 0001\n\nNo fue posible aplicar el documento de compra");
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :key", {{"key", key}}), 0);
}

// With the charges deleted, supplier 0003's 2,000 is all there is to spread, and its heading 0901
// matches product 2's line alone. That line costs 1,000 + 2,000 = 3,000, while product 1 keeps its
// 1,000 before discount.
TEST_F(PurchaseApplication, HyphenatedInvoicesGatherAndAHeadingLimitsTheCost) {
    given("delete from cpcargodoc");
    given("update cpdetadocu set cpartidaar = '0901' where cnumproduc = :p", {{"p", product(2)}});
    // Runs before 9-2 is added, so that invoice has no heading; being N, it adds nothing to cost
    // either way.
    given("update cpdetprove set cpartidaar = '0901'");
    invoice("0002", "9-2", 200, "N");
    // A line of quantity 0 moves no stock.
    line(product(3), "0001", 0, 0, 0, 0, 0, 0, "N");
    writeDocumentTotals(session, key);
    const AppliedPurchase applied = applyPurchaseDocument(session, key);
    // Net 2,400 plus tax 312 is 2,712. Supplier 0002's invoices 9 and 9-2 take off 300 + 200, and
    // gather in one payable of 500 numbered 9.
    EXPECT_EQ(applied.nsaldodocu, 2712 - 500);
    EXPECT_EQ(
        value("select nsaldodocu from cpdocument where cllavedocu = :k", {{"k", purchaseDocumentKey("9", "0002")}}),
        500);
    EXPECT_THAT(rows("select cnumproduc, npreciotot from inmovinven where cllavedocu = :key order by cnumproduc",
                     {{"key", key}}),
                ElementsAre(product(1) + "|1000", product(2) + "|3000"));
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
