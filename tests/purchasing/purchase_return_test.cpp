/*
 * Checks what returning purchased goods does to stock, costs, purchase lines, document balances
 * and accounting entries, mostly by calling guardar_devolucion on an applied invoice and reading
 * the tables. The fixture's invoice has hand-checked figures, which the expected amounts build on.
 * Other tests go through loadReturnDocument, ReturnEntry and the voucher, which surround that
 * posting. Tests that race, sweep failures or change data between loading and posting check that a
 * return happens wholly, once, and against the figures stored at that moment.
 */
#include "purchasing/documents/purchase_application.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/returns/purchase_return.h"
#include "purchasing/returns/return_entry.h"
#include "purchasing/returns/return_voucher.h"

#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// Supplier 0001's invoice 6001 in colones, applied: ten of product 1 (average cost) at 100 with 10 % off into the
/// shop's warehouse 0001, and five of product 2 (last cost) at 200 into the central warehouse 0002, each with 13 %
/// tax; freight of 150 spread by quantity (100 and 50).
class PurchaseReturn : public Scenario {
protected:
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }
    const QString key = purchaseDocumentKey("6001", "0001");
    // A line's key is the document's key followed by the product code, the same form that line()
    // stores and that a return request uses to name its lines.
    QString lineKey(int number) const { return key + product(number); }

    // The order matters: lines and freight are stored first, the totals are computed from them,
    // and applying then posts those totals. Net 1900, tax 247 and freight 150 give the total and
    // balance of 2297; the discount of 100 is already out of the net.
    void SetUp() override {
        // The return's form is opened from the menu, whose right is the form's.
        session.menuGrants = [](Session&, const QString&) { return true; };
        given("update inproducto set nimpuestos = 13 where cnumproduc in (:a, :b)",
              {{"a", product(1)}, {"b", product(2)}});
        document(key, "6001", "0001");
        line(key, product(1), "0001", 10, 100, 10, 100, 900, 117);
        line(key, product(2), "0002", 5, 200, 0, 0, 1000, 130);
        db.insert("cpcargodoc", {{"cllavecarg", key + "0001"},
                                 {"cllavedocu", key},
                                 {"ccodicargo", "0001"},
                                 {"nmontocarg", 150},
                                 {"ccodmoneda", "001"},
                                 {"ctipodistr", "C"}});
        // Has to follow the charge's insert, or the freight would be missing from the total and
        // from the balance.
        writeDocumentTotals(session, key);
        applyPurchaseDocument(session, key);
    }

    void document(const QString& documentKey, const QString& number, const QString& supplier) {
        Row header({{"cnumdocume", number},
                    {"ccodprovee", supplier},
                    {"ccodmoneda", "001"},
                    {"dfechdocum", QDateTime(session.workDate(), {})},
                    {"dfechainic", QDateTime(session.workDate(), {})},
                    {"ntotaldias", 30},
                    {"nfrecupago", 30}});
        prepareNewPurchaseDocument(session, header);
        // Confirms that the preparation derives the key the caller will use for its lines. A
        // failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(header.text("cllavedocu"), documentKey);
        db.insert("cpdocument", header.values());
    }
    // Stores the amounts exactly as given and computes none, so the caller must keep them
    // consistent: 10 × 100 with 10 % off needs a discount of 100, a net of 900 and, at 13 %, a tax
    // of 117. The inventory account follows the warehouse.
    void line(const QString& documentKey, const QString& code, const QString& warehouse, Decimal q, Decimal p,
              Decimal d, Decimal discount, Decimal net, Decimal tax) {
        db.insert("cpdetadocu", {{"cllavedocu", documentKey},
                                 {"cllavedeta", documentKey + code},
                                 {"cnumproduc", code},
                                 {"ccodbodega", warehouse},
                                 {"cunimedida", "0001"},
                                 {"cmaneexist", "S"},
                                 {"ncantidad", q},
                                 {"npreciouni", p},
                                 {"ndescuento", d},
                                 {"nmontodesc", discount},
                                 {"npreciotot", net},
                                 {"nmtoimpues", tax},
                                 {"ccuentacon", warehouse == "0001" ? "1-01-04-001" : "1-01-04-002"},
                                 {"cdescprodu", "LINEA " + code}});
    }
    /// Supplier 0002's applied document 6100 in dollars: four of each product at $10 with $5.20 of tax, into
    /// warehouse 0001 for product 1 and 0002 for any other.
    QString dollarDocument(const QStringList& products) {
        const QString dollars = purchaseDocumentKey("6100", "0002");
        Row header({{"cnumdocume", "6100"}, {"ccodprovee", "0002"}, {"ccodmoneda", "002"}});
        prepareNewPurchaseDocument(session, header);
        db.insert("cpdocument", header.values());
        for (const QString& code : products)
            line(dollars, code, code == product(1) ? "0001" : "0002", 4, 10, 0, 0, 40, 5.2_d);
        // One product gives 40 + 5.20 = 45.20 dollars of balance; with two products it is 90.40.
        writeDocumentTotals(session, dollars);
        applyPurchaseDocument(session, dollars);
        return dollars;
    }
    /// A second applied document of the supplier, open with a balance of 565.
    QString otherPayable() {
        const QString other = purchaseDocumentKey("6002", "0001");
        document(other, "6002", "0001");
        line(other, product(3), "0001", 5, 100, 0, 0, 500, 65);
        writeDocumentTotals(session, other);
        applyPurchaseDocument(session, other);
        return other;
    }

    // Quantities are paired with line keys, and no payable is named, so the return lowers the
    // balance of the document itself. A test on a paid document adds the payable afterwards.
    ReturnRequest returning(std::vector<std::pair<QString, Decimal>> quantities) const {
        return {.cllavedocu = key, .quantities = std::move(quantities)};
    }
    // Rows come back as fields joined by bars. Sorting by side and account puts the credits before
    // the debits, which the expected lists rely on.
    QStringList entryLines(const EntryKey& entry) {
        return rows("select ctipomovim, ccuentacon, nmontomovi, ntipocambi, cdocurefer, cidasociad from codesgnoapli "
                    "where ctipasient = :type and cnumasient = :number order by ctipomovim, ccuentacon",
                    {{"type", entry.ctipasient}, {"number", entry.cnumasient}});
    }
    // The figures are, in order, net, tax, discount, charges, total, balance and state. An unknown
    // key would give an empty string instead of failing here.
    QString documentFigures() {
        return rows("select nmontoneto, nmontoimpu, nmontodesc, nmontocarg, nmontotota, nsaldodocu, cstatdocum "
                    "from cpdocument where cllavedocu = :key",
                    {{"key", key}})
            .value(0);
    }
};

TEST_F(PurchaseReturn, PartOfALineAndAWholeLineLeaveFromTheirOwnLayer) {
    EXPECT_EQ(documentFigures(), "1900|247|100|150|2297|2297|V");
    const QString stockBefore =
        rows("select nexistenci, npreciouni from inproducto where cnumproduc = :p", {{"p", product(1)}}).value(0);
    EXPECT_EQ(stockBefore, "160|756.88");
    // Covers two cases in one posting: product 1 goes back in part and is valued by average cost,
    // product 2 goes back whole and is valued by last cost.
    const PostedReturn posted = guardar_devolucion(session, returning({{lineKey(1), 2}, {lineKey(2), 5}}));
    EXPECT_LE(db.requestsUnderCounters(), 9);

    // Numbers: two movement consecutives and two entries, one each per line.
    const QString padded = "DE" + QString("6001").rightJustified(20, '0');
    EXPECT_EQ(posted.movementKeys, QStringList({padded + "1", padded + "2"}));
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0008'"), 3);
    // Product 1: gross 200, discount 20, net 180, tax 23.40 and the line's freight of 100: 300 leave its value of
    // 160 × 756.88. Product 2, its whole line back and bought no later, takes the cost it had before the purchase.
    EXPECT_THAT(rows("select cllavedocu, ctipodocum, ccodmovinv, cnumproduc, ccodbodega, ncantidad, npreciouni, "
                     "npreciotot, nexistante, nexistdesp, nprecioant, npreciodes, cdescripci, ccodigousu "
                     "from inmovinven where ctipodocum = 'DC' order by cllavedocu"),
                ElementsAre(padded + "1|DC|0008|" + product(1) +
                                "|0001|2|100|223.4|160|158|756.88|764.56|"
                                "Devolución factura de compra Nº 6001|" +
                                session.vpbc_nomusuario.left(20),
                            padded + "2|DC|0008|" + product(2) +
                                "|0002|5|200|1130|155|150|210|1200|Devolución factura de compra Nº 6001|" +
                                session.vpbc_nomusuario.left(20)));
    EXPECT_EQ(rows("select nexistenci, npreciouni, ncantsalid from inproducto where cnumproduc in (:a, :b) "
                   "order by cnumproduc",
                   {{"a", product(1)}, {"b", product(2)}}),
              QStringList({"158|764.56|2", "150|1200|5"}));
    // The layer that the purchase created for product 2 is emptied, since its five units all went
    // back.
    EXPECT_EQ(value("select nexistenci from invalprodu where cllavedocu = :key and cnumproduc = :p",
                    {{"key", key}, {"p", product(2)}}),
              0);

    // The lines keep what was not returned, with their tax, discount and net lowered.
    EXPECT_EQ(rows("select cnumproduc, ncantidad, ncantdevol, nmtoimpues, nmontodesc, npreciotot, ncargodevu "
                   "from cpdetadocu where cllavedocu = :key order by cnumproduc",
                   {{"key", key}}),
              QStringList({product(1) + "|8|2|93.6|80|720|100", product(2) + "|0|5|0|0|0|50"}));
    // The purchase lines as bought, which the reports of the purchase's period read, get back what each return took.
    EXPECT_EQ(rows("select cnumproduc, ncantidad, nmtoimpues, nmontodesc, npreciotot from vwdetallecompra "
                   "where cllavedocu = :key order by cnumproduc",
                   {{"key", key}}),
              QStringList({product(1) + "|10|117|100|900", product(2) + "|5|130|0|1000"}));
    // The totals follow the lines, the charges stay whole, and the balance drops by what goes back: 303.40 and
    // 1,180.
    EXPECT_EQ(posted.montodevolu, Decimal(148340) / 100);
    EXPECT_EQ(documentFigures(), "720|93.6|80|150|963.6|813.6|V");

    // Each line has its entry: tax and inventory out, the discount and the payable back.
    EXPECT_THAT(entryLines({"CXP", QString::number(posted.entry.cnumasient.toLongLong() - 1).rightJustified(10, '0')}),
                ElementsAre("CR|1-01-04-001|300|1|6001|0001", "CR|1-01-05-001|23.4|1|6001|0001",
                            "DB|2-01-01-001|303.4|1|6001|0001", "DB|4-02-01-004|20|1|6001|0001"));
    // Product 2 had no discount, so its entry has three lines: 1000 of goods with 50 of freight,
    // and 130 of tax, against 1180 of payable.
    EXPECT_THAT(entryLines(posted.entry),
                ElementsAre("CR|1-01-04-002|1050|1|6001|0001", "CR|1-01-05-001|130|1|6001|0001",
                            "DB|2-01-01-001|1180|1|6001|0001"));
    EXPECT_EQ(rows("select cdescrip01, cmarcadoas, cstatusasi from coasientos where ctipasient = :t and "
                   "cnumasient = :n",
                   {{"t", posted.entry.ctipasient}, {"n", posted.entry.cnumasient}}),
              QStringList{"Devolución compra a proveedor 0001-" +
                          value("select ccompania from cpprovedor where ccodprovee = '0001'").text() + "|N|N"});
    expectBooksBalance(db);
}

// A document of a hundred lines is applied, and then returned a unit of each line, each posting within its limit.
TEST_F(PurchaseReturn, AHundredLinesAreAppliedAndReturnedInAsManyRequestsAsTwo) {
    const QString big = purchaseDocumentKey("6200", "0001");
    document(big, "6200", "0001");
    std::vector<std::pair<QString, Decimal>> quantities;
    for (int n = 1; n <= 100; ++n) {
        // Two units a line, of which one is returned, so that 100 of the 200 units remain at the
        // end.
        line(big, product(n), "0001", 2, 100, 0, 0, 200, 26);
        quantities.emplace_back(big + product(n), 1);
    }
    writeDocumentTotals(session, big);
    applyPurchaseDocument(session, big);
    const PostedReturn posted = guardar_devolucion(session, {.cllavedocu = big, .quantities = quantities});
    EXPECT_EQ(posted.movementKeys.size(), 100);
    // Counts the entries described as belonging to document 6200 that also have detail lines, so a
    // bare entry header would not count. One hundred means one entry for each returned line.
    EXPECT_EQ(value("select count(*) from coasientos c where exists (select 1 from codesgnoapli l where "
                    "l.ctipasient = c.ctipasient and l.cnumasient = c.cnumasient) and c.cdescrip02 collate \"C\" like "
                    "'. Doc. de compra: 6200.%'"),
              100);
    EXPECT_EQ(value("select sum(ncantidad) from cpdetadocu where cllavedocu = :key", {{"key", big}}), 100);
    expectBooksBalance(db);
}

TEST_F(PurchaseReturn, ALinesChargeShareGoesBackOnceAndNoMoreThanWasBought) {
    guardar_devolucion(session, returning({{lineKey(1), 2}}));
    // Three units at a net of 90 are 270, and 13 % of that is 35.10: 305.10 in all. Had the
    // freight of 100 gone back again, the amount would be 405.10.
    const PostedReturn second = guardar_devolucion(session, returning({{lineKey(1), 3}}));
    // Net 270 and tax 35.10; the freight went back with the first return.
    EXPECT_EQ(second.montodevolu, Decimal(30510) / 100);
    EXPECT_EQ(rows("select ncantidad, ncargodevu from cpdetadocu where cllavedeta = :k", {{"k", lineKey(1)}}),
              QStringList{"5|100"});
    // After returns of 2 and 3, five units are left, so six are too many although ten were bought:
    // the limit is what the line still holds.
    EXPECT_EQ(refusalOf([&] {
                  guardar_devolucion(session, returning({{lineKey(1), 6}}));
              }),
              "El proceso de devolución no se realizó. No se puede devolver más de lo que se compró ");
    EXPECT_EQ(refusalOf([&] {
                  guardar_devolucion(session, returning({{lineKey(1), 0}}));
              }),
              "El proceso de devolución no se realizó. Debe digitar alguna cantidad a devolver ");
    expectBooksBalance(db);
}

TEST_F(PurchaseReturn, RefusalsLeaveEverythingAsItWas) {
    const auto refused = [&](const QString& scene, const QString& text) {
        SCOPED_TRACE(scene.toStdString());
        // This transaction is not committed, so leaving the lambda undoes the scene. Each scene
        // thus starts from the fixture's data and shows its own refusal, not one caused by an
        // earlier scene.
        Transaction transaction(db, {.requestsUnderCounters = 4});
        given(scene);
        EXPECT_EQ(refusalOf([&] {
                      guardar_devolucion(session, returning({{lineKey(1), 2}}));
                  }),
                  "El proceso de devolución no se realizó. " + text + " ");
    };
    refused("update cpdocument set cstatdocum = 'N' where cllavedocu = '" + key + "'",
            "No se pueden devolver productos de facturas anuladas");
    refused("update cpdocument set cstatdocum = 'C' where cllavedocu = '" + key + "'",
            "El proceso no puede continuar, es necesario seleccionar una cuenta por pagar");
    refused("update inproducto set cgeneracxp = 'S' where cnumproduc = '" + product(1) + "'",
            "El producto " + product(1) + " es en consignación, por lo que no se puede devolver.");
    // Here the warehouse that received the goods has 1 unit for the 2 being returned. The next
    // scene lowers the product's overall stock instead and leaves the warehouse alone, which gets
    // a different message.
    refused("update inexistenc set nexistenci = 1 where cnumproduc = '" + product(1) + "' and ccodbodega = '0001'",
            "La existencia del producto en la bodega donde se envió la compra es menor a la compra.");
    refused("update inproducto set nexistenci = 1 where cnumproduc = '" + product(1) + "'",
            "La existencia del producto " + product(1) + " es menor a la compra realizada, no se puede devolver.");
    refused("delete from inexistenc where cnumproduc = '" + product(1) + "'", "No existe el producto " + product(1));
    // From here the scenes spoil configuration and accounts instead of stock: the entry type, the
    // movement type, the line's account and the supplier's account.
    refused("update cpparametr set ctipasifac = ''", "No se pudo consultar el tipo de asiento a usar");
    refused("update inparametr set ccodmovanu = ''",
            "Inconsistencia cargando consecutivo de tipo de movimiento de inventario");
    // A line without its account names the line.
    refused("update cpdetadocu set ccuentacon = '' where cllavedeta = '" + lineKey(1) + "'",
            "No existe la cuenta contable (vacía) de la línea del producto " + product(1) + " " +
                value("select cnomproduc from inproducto where cnumproduc = :p", {{"p", product(1)}}).text().trimmed());
    refused("update cpprovedor set ccuentacon = '9-9' where ccodprovee = '0001'",
            "Es incorrecta la cuenta contable del proveedor 0001.");
    // A product valued by its layers finds its purchase's layer emptied by a sale.
    refused("update inproducto set ctipvaluac = 'F' where cnumproduc = '" + product(1) +
                "'; insert into invalprodu (cnumproduc, cllavedocu, ncantidad, nexistenci, npreciocos, dfechacomp) "
                "values ('" +
                product(1) + "', '" + key + "', 10, 1, 10, current_timestamp)",
            "Existen salidas del producto " + product(1));
    // After all the scenes no return movement exists and the line still holds its ten units.
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'DC'"), 0);
    EXPECT_EQ(value("select ncantidad from cpdetadocu where cllavedeta = :k", {{"k", lineKey(1)}}), 10);
}

TEST_F(PurchaseReturn, CountersAtZeroGiveOneAndLeaveTwoAndAnEmptiedStockCostsNothingBelowZero) {
    // A counter at 0 is taken as if it stood at 1: the movement gets 1 and the counter moves on to
    // 2.
    given("update intipmovin set nconmovinv = 0 where ccodmovinv = '0008'");
    // A stock valued at less than what leaves keeps a cost of 0, not its absolute value.
    given("update inproducto set npreciouni = 1 where cnumproduc = :p", {{"p", product(1)}});
    const PostedReturn posted = guardar_devolucion(session, returning({{lineKey(1), 2}}));
    EXPECT_EQ(posted.movementKeys, QStringList{"DE" + QString("6001").rightJustified(20, '0') + "1"});
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0008'"), 2);
    EXPECT_EQ(value("select npreciouni from inproducto where cnumproduc = :p", {{"p", product(1)}}), 0);
}

TEST_F(PurchaseReturn, InstallationsShowTheUnitTaxKeepTheCostOrSetItByTheirRoutine) {
    // Posts one return as the given installation and reads the movement's unit tax, its ccodentreg
    // and the product's resulting cost. The uncommitted transaction undoes the posting on the way
    // out, so the installations are compared from the same stock; the figures are read before that
    // happens.
    const auto returned = [&](const QString& installation, Decimal q) {
        SCOPED_TRACE(installation.toStdString());
        Transaction transaction(db, {.requestsUnderCounters = 8});
        atInstallation(installation);
        const PostedReturn posted = guardar_devolucion(session, returning({{lineKey(1), q}}));
        return rows("select m.nmtoimpues, m.ccodentreg, p.npreciouni from inmovinven m join inproducto p on "
                    "p.cnumproduc = m.cnumproduc where m.cllavedocu = :key",
                    {{"key", posted.movementKeys.value(0)}})
            .value(0);
    };
    // 100 × 13 % of one unit; the product's cost as the standard return leaves it.
    EXPECT_EQ(returned("0118", 2), "13||764.56");
    EXPECT_EQ(returned("0001", 2), "0||764.56");
    // The routine sets the cost after the stock's write.
    EXPECT_EQ(returned("E039", 2), "0|--|764.56");
    // This installation keeps the cost of 756.88 that the product had before the return, where the
    // others recompute it to 764.56.
    EXPECT_EQ(returned("E048", 2), "0||756.88");
    // All of the product's stock leaves: 0, or the cost it had where the installation keeps it.
    given("update inexistenc set nexistenci = 0 where cnumproduc = :p and ccodbodega <> '0001'", {{"p", product(1)}});
    given("update inexistenc set nexistenci = 10 where cnumproduc = :p and ccodbodega = '0001'", {{"p", product(1)}});
    given("update inproducto set nexistenci = 10 where cnumproduc = :p", {{"p", product(1)}});
    EXPECT_EQ(returned("0001", 10), "0||0");
    EXPECT_EQ(returned("0336", 10), "0||756.88");
}

TEST_F(PurchaseReturn, UnderTheOlderSuiteTheReturnWritesNoEntry) {
    // The setting is changed after the fixture applied the purchase, so it affects the return
    // alone.
    session.interfase = "PM30";
    const qint64 entries = value("select count(*) from coasientos").integer();
    const PostedReturn posted = guardar_devolucion(session, returning({{lineKey(1), 2}}));
    EXPECT_TRUE(posted.entry.isEmpty());
    EXPECT_EQ(value("select count(*) from coasientos").integer(), entries);
    // Stock and balance still move without an entry: 2297 less 303.40 is 1993.60.
    EXPECT_EQ(value("select nsaldodocu from cpdocument where cllavedocu = :key", {{"key", key}}),
              Decimal(199360) / 100);
}

TEST_F(PurchaseReturn, ADollarDocumentGoesBackAtItsRatesWithItsExchangeDifference) {
    // Warehouse and currency come from the helper; four units at 10 dollars with 5.20 of tax make
    // a quarter of each, 10 and 1.30, go back with one unit.
    const QString dollars = dollarDocument({product(1)});
    const PostedReturn posted =
        guardar_devolucion(session, {.cllavedocu = dollars, .quantities = {{dollars + product(1), 1}}});
    // At the buying rate of 500: the movement's 11.30 is 5,650.
    EXPECT_EQ(value("select npreciotot from inmovinven where cllavedocu = :k", {{"k", posted.movementKeys.value(0)}}),
              5650);
    // The balance stays in the document's own currency: 45.20 less 11.30 is 33.90 dollars.
    EXPECT_EQ(value("select nsaldodocu from cpdocument where cllavedocu = :k", {{"k", dollars}}), Decimal(3390) / 100);
    expectBooksBalance(db);
}

TEST_F(PurchaseReturn, AmountsBeyondTheirColumnsInTheLocalCurrencyAreRefusedBeforeAnythingIsWritten) {
    const QString dollars = dollarDocument({product(1), product(2)});
    const QString movements = "select count(*) from inmovinven where ctipodocum = 'DC'";
    // The count is compared rather than expected to be 0, so the test shows that a refused return
    // adds no movement whatever was stored before.
    const Decimal before = value(movements).number();
    // At the buying rate of 500 a price that its own column holds may not fit the movement's.
    const struct {
        const char* price;
        std::vector<std::pair<QString, Decimal>> quantities;
        QString refusal;
    } cases[] = {
        {"30000000000",
         {{dollars + product(1), 1}},
         "El total del producto " + product(1) + " en moneda local excede el máximo permitido (9999999999999.99)."},
        {"10000000000",
         {{dollars + product(1), 1}, {dollars + product(2), 1}},
         "El total de la devolución en moneda local excede el máximo permitido (9999999999999.99)."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.price);
        // The price is changed on both lines of the dollar document; the quantities of each case
        // decide which lines count.
        given(QString("update cpdetadocu set npreciouni = %1 where cllavedocu = :k").arg(test.price), {{"k", dollars}});
        EXPECT_EQ(
            refusalOf([&] { guardar_devolucion(session, {.cllavedocu = dollars, .quantities = test.quantities}); }),
            "El proceso de devolución no se realizó. " + test.refusal + " ");
        EXPECT_EQ(value(movements), before);
    }
    // Both lines keep their four units, so neither refusal lowered a quantity.
    EXPECT_EQ(value("select sum(ncantidad) from cpdetadocu where cllavedocu = :k", {{"k", dollars}}), 8);
}

TEST_F(PurchaseReturn, APaidDocumentLowersThePayableChosenBeforeThePosting) {
    const QString other = otherPayable();
    // A document that is paid has no balance to lower, so its return needs another payable of the
    // supplier. The state is set before loading, because the loaded document carries it into the
    // checks.
    given("update cpdocument set cstatdocum = 'C', nsaldodocu = 0 where cllavedocu = :key", {{"key", key}});
    std::optional<ReturnDocument> document = loadReturnDocument(session, key);
    ASSERT_TRUE(document);
    EXPECT_EQ(payableCandidates(session, *document).size(), 1);
    // The check runs on the quantities set in the loaded document, before anything is posted. It
    // uses the gross price with tax and leaves out discount and freight, and a balance exactly
    // equal to the amount passes.
    document->lines[0].ndevolver = 5;
    // 5 × 100 × 1.13 against a balance of 565 passes; a line more does not.
    checkChosenPayable(*document, {other, 565, "6002"});
    // One unit of product 2 adds 200 × 1.13 = 226, and 565 + 226 is the 791.00 in the message.
    document->lines[1].ndevolver = 1;
    EXPECT_EQ(refusalOf([&] {
                  checkChosenPayable(*document, {other, 565, "6002"});
              }),
              "El saldo de la factura seleccionada No.6002 Saldo:565.00 es inferior al monto de la factura que se "
              "quiere devolver 791.00");

    ReturnRequest request = returning({{lineKey(1), 1}});
    request.payable = ChosenPayable{other, 565, "6002"};
    const PostedReturn posted = guardar_devolucion(session, request);
    EXPECT_EQ(posted.prp_facturaapli, other);
    // Net 90, tax 11.70 and the freight of 100; the paid document's header and balance stay.
    EXPECT_EQ(value("select nsaldodocu from cpdocument where cllavedocu = :k", {{"k", other}}), Decimal(36330) / 100);
    EXPECT_EQ(documentFigures(), "1900|247|100|150|2297|0|C");

    // A payment made meanwhile leaves too little: the posting finds it under the lock.
    given("update cpdocument set nsaldodocu = 50 where cllavedocu = :k", {{"k", other}});
    // The request still says 565, yet the posting goes by the stored 50. The second unit would
    // take 101.70, since the line's freight already went back.
    EXPECT_EQ(refusalOf([&] { guardar_devolucion(session, request); }),
              "El proceso de devolución no se realizó. No se puede continuar el proceso, ya que la factura "
              "seleccionada es menor al monto de la devolución ");
    EXPECT_EQ(value("select nsaldodocu from cpdocument where cllavedocu = :k", {{"k", other}}), 50);
    expectBooksBalance(db);
}

TEST_F(PurchaseReturn, APaymentRecordedMeanwhileStaysInTheBalance) {
    // Stands for a payment of 2000 recorded after the purchase was applied.
    given("update cpdocument set nsaldodocu = 297, cstatdocum = 'P' where cllavedocu = :key", {{"key", key}});
    // A single unit of five takes the line's whole freight along: 200 + 26 + 50 = 276, and 297 -
    // 276 = 21. A balance recomputed from the new total of 2071 would lose the payment.
    guardar_devolucion(session, returning({{lineKey(2), 1}}));
    // 200 and 26 of tax go back, with the line's freight of 50: the balance may go below what the document owes.
    EXPECT_EQ(documentFigures(), "1700|221|100|150|2071|21|P");
}

TEST_F(PurchaseReturn, AReturnPostsWhollyOrNotAtAll) {
    // Two movements after the sweep, one for each returned line, mean that the failed attempts
    // left nothing behind and the successful one posted once.
    sweepFailures([&] { guardar_devolucion(session, returning({{lineKey(1), 2}, {lineKey(2), 1}})); });
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'DC'"), 2);
    expectBooksBalance(db);
}

TEST_F(PurchaseReturn, OfTwoWorkstationsReturningOneLineOneReturnsIt) {
    // Seven units fit the line's ten once but not twice. Whichever workstation comes second finds
    // three left and is refused, so the line ends at 3 with a single movement.
    const int posted = race(2, [&](Workstation& at, int) {
        guardar_devolucion(at.session, returning({{lineKey(1), 7}}));
    });
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(value("select ncantidad from cpdetadocu where cllavedeta = :k", {{"k", lineKey(1)}}), 3);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'DC'"), 1);
    expectBooksBalance(db);
}

TEST_F(PurchaseReturn, OfTwoReturnsAgainstOnePaidDocumentOnlyWhatItsBalanceHoldsPosts) {
    // Both returns below are charged to this payable, though they come from different documents,
    // so the conflict is over its balance and not over a purchase line.
    const QString other = otherPayable();
    const QString second = purchaseDocumentKey("6003", "0001");
    document(second, "6003", "0001");
    line(second, product(1), "0001", 5, 100, 0, 0, 500, 65);
    writeDocumentTotals(session, second);
    applyPurchaseDocument(session, second);
    given("update cpdocument set cstatdocum = 'C', nsaldodocu = 0 where cllavedocu in (:a, :b)",
          {{"a", key}, {"b", second}});
    // Each return takes 339 of a payable that holds 565.
    const int posted = race(2, [&](Workstation& at, int number) {
        // Worker 0 returns one unit of product 2, which is 200 + 26 of tax + 50 of freight = 276.
        // Worker 1 returns three of product 1, which is 300 + 39 = 339. Either fits in 565, but
        // together they are 615.
        const QString from = number == 0 ? key : second;
        const QString lineOf = from + (number == 0 ? product(2) : product(1));
        guardar_devolucion(at.session, {.cllavedocu = from,
                                        .quantities = {{lineOf, number == 0 ? Decimal(1) : Decimal(3)}},
                                        .payable = ChosenPayable{other, 565, "6002"}});
    });
    EXPECT_EQ(posted, 1);
    // Which return wins is not fixed, so the test asks just that the balance has not gone below
    // zero.
    EXPECT_GE(value("select nsaldodocu from cpdocument where cllavedocu = :k", {{"k", other}}).number(), Decimal());
    expectBooksBalance(db);
}

TEST_F(PurchaseReturn, TheDatabasesBalanceBackupIsKeptAroundEachPostingAndRestoredAfterAFailure) {
    // The table stands in for the backup: the routine below writes one row for each call with the
    // action it was given, and the serial column keeps their order.
    given("create table cprecsaldc (cllavedocu varchar(50), caccion varchar(1), nfila serial)");
    given("create function usp_gen_cxp_recsaldcomprpro_filter(prmcllavedocu varchar, prmcaccion varchar) "
          "returns table (nresultado integer) language sql as $$ insert into cprecsaldc (cllavedocu, caccion) "
          "values (prmcllavedocu, prmcaccion) returning 1 $$");
    // The session remembers which database routines exist, so it must look again after one is
    // created; otherwise the new routine would not be called.
    session.catalogue.forget();
    const auto actions = [&] { return rows("select caccion from cprecsaldc order by nfila").join(""); };
    {
        ReturnEntry entry(session, key);
        entry.enterQuantity(0, 2);
        // The stock is lowered after the entry was loaded and its quantity accepted, so the
        // failure comes from the posting itself and not from the typing.
        given("update inexistenc set nexistenci = 1 where cnumproduc = :p and ccodbodega = '0001'",
              {{"p", product(1)}});
        user.willAnswer(Answer::Yes);
        // The callback answers a lookup with no row chosen. The refusal reaches the caller, and
        // the entry remembers the failure until it is closed.
        EXPECT_THAT(refusalOf([&] { entry.procesar([](const Lookup&) { return std::optional<Row>(); }); }),
                    BeginsWith("El proceso de devolución no se realizó."));
        EXPECT_TRUE(entry.failedLastPosting());
        // The lines are read again, with nothing left to return.
        EXPECT_EQ(entry.document().lines[0].ndevolver, 0);
        entry.cerrar();
    }
    EXPECT_EQ(actions(), "IR");
    // A new entry is opened once there is stock again, and it reads the document afresh.
    given("update inexistenc set nexistenci = 100 where cnumproduc = :p and ccodbodega = '0001'", {{"p", product(1)}});
    ReturnEntry entry(session, key);
    entry.enterQuantity(0, 2);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.procesar([](const Lookup&) { return std::optional<Row>(); }));
    entry.cerrar();
    // A voucher that cannot be shown stops neither the discard nor the logs.
    EXPECT_THAT(user.told(), Contains(Mentions("cpredevolu")));
    EXPECT_EQ(actions(), "IRID");
    EXPECT_EQ(value("select count(*) from cpfacdevol"), 1);
    EXPECT_EQ(value("select count(distinct cllavedocu) from cprecsaldc where cllavedocu = :key", {{"key", key}}), 1);
}

TEST_F(PurchaseReturn, TheDatabasesBalanceComparisonMayObjectToADocumentFound) {
    // A database without the comparison routine raises no objection, so the answer is true.
    EXPECT_TRUE(met_compara_saldos_factura(session, "6001", "0001", 2297));
    given("create function usp_sel_cuentas_por_pagar_comparasaldosfactura_filter(prmnumero varchar, "
          "prmproveedor varchar) returns table (monto numeric) language sql as $$ select 1234.5 $$");
    // Needed for the routine just created to be found by the next call.
    session.catalogue.forget();
    EXPECT_FALSE(met_compara_saldos_factura(session, "6001", "0001", 2297));
    EXPECT_THAT(user.told(), Contains("El saldo de la factura seleccionada No.6001 Saldo:1,234.50 es inferior a la "
                                      "factura que se quiere devolver"));
    // The routine reports 1234.50: 2297 is above it and was refused with a message, while 1000 is
    // below it and passes.
    EXPECT_TRUE(met_compara_saldos_factura(session, "6001", "0001", 1000));
}

TEST_F(PurchaseReturn, TheVoucherShowsTheReturnsMovementsUnderTheChosenLayout) {
    const PostedReturn posted = guardar_devolucion(session, returning({{lineKey(1), 2}, {lineKey(2), 1}}));
    // The movement keys pick the rows to print, and the blanks around the company name are there
    // to show that it is trimmed for the heading.
    ReturnVoucherRequest request{
        .ccodprovee = "0001", .ccompania = " PROVEEDOR ", .entry = posted.entry, .movementKeys = posted.movementKeys};
    Report report = returnVoucher(session, request);
    EXPECT_EQ(report.layout, "cpredevolu");
    EXPECT_EQ(report.rows.size(), 2);
    EXPECT_EQ(report.rows[0].text("cdesmovimi"), "Devolución de compra");
    EXPECT_EQ(report.values.text("lcproveedor"), "0001 PROVEEDOR");
    // The keys are joined as a quoted list, ready to go between the parentheses of an SQL
    // condition.
    EXPECT_EQ(report.values.text("lcdocumentos"), "'" + posted.movementKeys.join("','") + "'");
    request.format = ReturnVoucherFormat::Second;
    EXPECT_EQ(returnVoucher(session, request).layout, "cpredevol2");
    // The installation changes the first format alone: Second still gives cpredevol2, while First
    // gives cpredevol1 instead of cpredevolu.
    atInstallation("0118");
    EXPECT_EQ(returnVoucher(session, request).layout, "cpredevol2");
    request.format = ReturnVoucherFormat::First;
    EXPECT_EQ(returnVoucher(session, request).layout, "cpredevol1");

    // Without keys there are no rows. The print step tells the user so and still returns true, so
    // having nothing to print does not count as a failure.
    request.movementKeys.clear();
    EXPECT_TRUE(imprimir(session, request));
    EXPECT_THAT(user.told(), Contains("No existen datos para imprimir"));
}

TEST_F(PurchaseReturn, TheFormsLoadSpreadsTheChargesAndBoundsTheQuantities) {
    const std::optional<ReturnDocument> document = loadReturnDocument(session, key);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->lines.size(), 2);
    // The freight of 150 over 15 units is 10 a unit: 100 for the line of ten and 50 for the line
    // of five.
    EXPECT_EQ(document->lines[0].nmontocarg, 100);
    EXPECT_EQ(document->lines[1].nmontocarg, 50);
    EXPECT_EQ(document->charges[0].distrib, "DISTRIBUIR POR CANTIDAD");
    EXPECT_EQ(document->keyWidth(), 20);

    // Spreads a charge of 100 over lines built from quantities alone, each with a net of ten times
    // its quantity, and joins the shares into one string for comparison.
    const auto shares = [](const QString& kind, std::vector<Decimal> quantities) {
        std::vector<ReturnLine> lines;
        for (Decimal quantity : quantities)
            lines.push_back({.ncantidad = quantity, .npreciotot = quantity * 10});
        distribuir_cargos(lines, {{.ctipodistr = kind, .nmontomone = 100}});
        QStringList parts;
        for (const ReturnLine& line : lines)
            parts += line.nmontocarg.toString();
        return parts.join(" ");
    };
    // Thirds of 100 round to 33.33, and the last line takes the remaining cent so that the shares
    // add up to the charge.
    EXPECT_EQ(shares("M", {1, 1, 1}), "33.33 33.33 33.34");
    EXPECT_EQ(shares("C", {1, 1, 2}), "25 25 50");
    EXPECT_EQ(shares("X", {1, 3}), "25 75");
    // This kind is not spread, so the lines get no share at all.
    EXPECT_EQ(shares("G", {1, 3}), "0 0");

    ReturnLine line{.ncantidad = 4};
    // The sign is dropped before the limit is applied: -3 is accepted as 3, and 9 is cut to the
    // line's 4 with a notice.
    EXPECT_EQ(quantityToReturn(session, line, -3), 3);
    EXPECT_EQ(quantityToReturn(session, line, 9), 4);
    EXPECT_THAT(user.notices, Contains(moreThanBought));
    // A line with nothing left gives 0 without the notice. The earlier notices are cleared first,
    // or the old one would hide the difference.
    line.ncantidad = 0;
    user.notices.clear();
    EXPECT_EQ(quantityToReturn(session, line, 2), 0);
    EXPECT_THAT(user.notices, IsEmpty());
}

} // namespace
} // namespace nivar
