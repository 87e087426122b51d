/*
 * Sells through the posting scenario's draft invoice and checks the accounting entry that saving
 * it writes: the accounts, sides, amounts and exchange rates, and the supplier documents that go
 * with consignment goods. Each test arranges settings with SQL, fills the draft with lines and a
 * payment, calls save() and reads the tables back. The draft, the till and the session are shared
 * state of the fixture, so a second sale in a test begins with startNewInvoice(), and a changed
 * register setting reaches the save after the till is loaded again. Refusals are checked by their
 * text and, in places, by counting what was left in the tables.
 */
#include "posting_scenario.h"

namespace nivar {
namespace {

/// Product 18 is AGUA MINERAL: 600.00 and 13%, at a cost of 480.00.
class PostingEntry : public PostingScenario {
protected:
    /// The worked example: 2 units at a cost of 300.00, total 1,017.00 after a discount of 100.00 and a tax of 117.00.
    void sellTheExample() {
        // The line is overwritten after sell() has filled it, so the amounts below do not depend
        // on the product's own price and cost.
        InvoiceLine& line = sell(18, 2);
        // The expected income does not follow from this unit price: 2 x 550 would be 1,100, while
        // the entry credits 1,000, which is the total of 1,017 less the tax of 117 plus the
        // discount of 100.
        line.npreciouni = 550;
        line.nmontodesc = 100;
        line.nmtoimpues = 117;
        line.npreciotot = 1017;
        // Cost per unit, not per line: the entry carries 2 x 300 = 600 for both the cost and the
        // inventory.
        line.nmontocost = 300;
    }
    // Compares the whole entry in order, so an extra, missing or moved line fails. Both sides come
    // to 1,717: debits of 100 + 600 + 1,017 and credits of 600 + 1,000 + 117. It looks for invoice
    // No. 1, so it fits the first sale of a test.
    void expectTheExamplesLines() {
        // Taken from the draft because the entry's descriptions repeat the text of the invoice
        // line.
        const QString name = draft.lines[0].cdescprodu;
        EXPECT_THAT(entryLines(),
                    ElementsAre("4-01-02-001|DB|100|Descuento " + name,
                                "5-01-01-001|DB|600|Costo de Mercaderia " + name,
                                "1-01-04-001|CR|600|Inventarios " + name, "4-01-01-001|CR|1000|Ventas de " + name,
                                "2-01-02-001|CR|117|Impuesto de ventas sobre " + name,
                                "1-01-01-001|DB|1017|Efectivo. Factura No. 1"));
    }
    // Saves the draft expecting a refusal and gives back its text. The draft is not reset, so a
    // test that goes on to another sale starts a new invoice first.
    QString saleRefusal() {
        return refusalOf([&] { save(); });
    }
};

TEST_F(PostingEntry, TheWorkedExampleBalancesWithItsCashPayment) {
    sellTheExample();
    pay("01");
    save();
    expectTheExamplesLines();
    // A single row is expected, so this also shows that one sale gives one entry heading.
    EXPECT_THAT(rows("select cdescrip01, cdescrip02, cstatusasi, cmarcadoas, ccodsucurs from coasientos"),
                ElementsAre("Ventas. Factura No. 000000000000001 Caja #0001||N|S|001"));
    expectBooksBalance(db);
}

// The accounts come packed, a row a cell; a row longer than the width that the driver gives it (an account's long
// description, full of what a record quotes) is read again by itself, and the entry is the same.
TEST_F(PostingEntry, AccountsWithLongDescriptionsAreReadWhole) {
    // Each quote and backslash is doubled in the record: some 300 characters for the description alone.
    given("update cocatalogo set cdescripci = 'Cuenta (ventas), ñ ' || repeat('\"', 60) || repeat('\\', 60)");
    // Guards the premise of the test: were the packed row 255 characters or shorter, the entry
    // could come out right without the second read ever being needed.
    EXPECT_GT(value("select max(char_length(cast(row(ccuentacon, cdescripci, cauxiliarc) as varchar))) "
                    "from cocatalogo")
                  .integer(),
              255);
    sellTheExample();
    pay("01");
    save();
    expectTheExamplesLines();
    expectBooksBalance(db);
}

TEST_F(PostingEntry, ASummarisedEntryHasADebitAndACreditPerAccount) {
    given("update facajas set cresumeasi = 'S' where ccodigocaj = '0001'");
    // The till in the fixture was read before the update and would still ask for a detailed entry.
    till = loadSalesRegister(session, "0001");
    sellTheExample();
    sell(17, 1);
    // More cash than the total: 1,017 for the example and 1,582 for product 17 make 2,599, so
    // 5,000 leaves change of 2,401. Payment and change stay as two lines with their own text,
    // while the sale's lines are summed per account.
    pay("01", 5000);
    save();
    // Product 17 adds 1,120 of cost, 182 of tax and 1,400 of income to the example's 600, 117 and
    // 1,000. Both sides reach 6,820.
    EXPECT_THAT(rows("select ccuentacon, ctipomovim, nmontomovi, cdetalleli from codesgnoapli order by nidlinea"),
                ElementsAre("1-01-04-001|CR|1720|", "2-01-02-001|CR|299|", "4-01-01-001|CR|2400|",
                            "4-01-02-001|DB|100|", "5-01-01-001|DB|1720|",
                            "1-01-01-001|DB|5000|Efectivo. Factura No. 1",
                            "1-01-01-001|CR|2401|Vuelto Efectivo. Factura No. 1"));
    expectBooksBalance(db);

    // A consignment margin is summed apart from the standard income on the same account.
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0002' where cnumproduc = :p", {{"p", product(19)}});
    startNewInvoice();
    sell(17, 1);
    // Three units sold at 10 that cost 5 leave a margin of 3 x 5 = 15, the separate credit
    // expected below beside the 1,400 of product 17.
    sellAt(19, 3, 10, 3.9_d, 5);
    pay("01");
    save();
    EXPECT_THAT(rows("select ctipomovim, nmontomovi from codesgnoapli where cnumasient = '0000000002' and "
                     "ccuentacon = '4-01-01-001' order by nidlinea"),
                ElementsAre("CR|15", "CR|1400"));
}

TEST_F(PostingEntry, LinesWithoutStockDiscountOrTaxGiveNoSuchLines) {
    // Turned into a service by changing its product code and clearing the stock flag; the price
    // and tax of product 17 stay, which is why a tax line follows its income in the entry.
    InvoiceLine& service = sell(17, 1); // the description of a service, without stock
    service.cnumproduc = "000000000000002";
    service.cmaneexist = false;
    sell(5, 1).nmontocost = 0;     // a stock line without a cost
    sell(6, 1).ccodbodega.clear(); // nor a warehouse: it is looked up with an empty one
    given("insert into inexistenc (ccodbodega, cnumproduc, nexistenci) values ('', :p, 5)", {{"p", product(6)}});
    pay("01");
    save();
    // The cash account is left out to look at the sale's own lines. Neither a cost nor an
    // inventory line appears, and the one tax line belongs to the service.
    EXPECT_THAT(rows("select ccuentacon, ctipomovim from codesgnoapli where ccuentacon <> '1-01-01-001' "
                     "order by nidlinea"),
                ElementsAre("4-01-01-002|CR", "2-01-02-001|CR", "4-01-01-001|CR", "4-01-01-001|CR"));
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'VE'").integer(), 1);
    // The stock row without a warehouse came with no movement.
    expectBooksBalance(db, {BooksRule::Movements, BooksRule::ProductTotals});
}

TEST_F(PostingEntry, AnIncomeAccountThatCannotTakePostingsIsRefused) {
    given("update incateprod set ccuentauti = '4-00-00-000' where ccateprodu = '0001'");
    sell(5, 1);
    pay("01");
    EXPECT_EQ(saleRefusal(), "Debe definir la cuenta contable de ingresos por ventas para la categoría del artículo. "
                             "(generar_asiento)\n\nNo fue posible generar el asiento contable");
    // The refusal comes while the entry is being made, and the invoice must not outlive it.
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);

    // The income account is put right first, so that the refusal met now is about the missing
    // discount account.
    given("update incateprod set ccuentauti = '4-01-01-001', ccuentades = '' where ccateprodu = '0001'");
    startNewInvoice();
    sell(5, 1, 10);
    pay("01");
    EXPECT_THAT(saleRefusal(), Mentions("Debe definir la cuenta contable de descuentos"));
}

TEST_F(PostingEntry, AForeignCurrencySaleConvertsAtEachAccountsRateAndBalances) {
    // The draft's amounts stay as they are and are now read in currency 002, so the example's
    // 1,017 becomes 508,500 at 500 on the cash account.
    draft.header.ccodmoneda = "002";
    sellTheExample();
    pay("01");
    save();
    // Income and tax at the sell rate, assets at the buy rate; the cost keeps its local amount.
    EXPECT_THAT(rows("select ccuentacon, ctipomovim, nmontomovi, ntipocambi from codesgnoapli order by nidlinea"),
                ElementsAre("4-01-02-001|DB|51000|510", "5-01-01-001|DB|600|510", "1-01-04-001|CR|600|510",
                            "4-01-01-001|CR|510000|510", "2-01-02-001|CR|59670|510", "1-01-01-002|DB|508500|500",
                            "6-01-01-002|DB|10170|1"));
    expectBooksBalance(db);
}

TEST_F(PostingEntry, UnderTheOlderSuiteNoEntryIsWritten) {
    session.interfase = "PM30";
    sell(5, 1);
    pay("01");
    const PostedInvoice posted = save();
    // Having no entry is not a refusal here: the invoice and its stock movement are still saved,
    // with the entry's type and number left blank on both.
    EXPECT_TRUE(posted.entry.isEmpty());
    EXPECT_EQ(value("select count(*) from coasientos").integer(), 0);
    EXPECT_THAT(rows("select ctipasient, cnumasient from fadocument"), ElementsAre("|"));
    EXPECT_THAT(rows("select ctipasient, cnumasient from inmovinven where ctipodocum = 'VE'"), ElementsAre("|"));
    expectBooksBalance(db);
}

TEST_F(PostingEntry, OneInstallationRefusesAnEntryThatDoesNotBalanceWhole) {
    // The first sale balances and is accepted, which shows that the setting does not simply refuse
    // everything.
    withQuirk("refusesUnbalancedEntries");
    sellTheExample();
    pay("01");
    save();
    startNewInvoice();
    sellTheExample();
    pay("01", 1017, 1000);
    // The payment now stands at 1,000 for an invoice of 1,017, so the debits of 1,700 fall 17
    // short of the credits of 1,717.
    draft.payments[0].nmontoreci = 1000;
    EXPECT_THAT(saleRefusal(), Mentions("asiento descuadrado"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 1);
}

TEST_F(PostingEntry, ConsignmentGoodsOweTheSupplierAndKeepTheMargin) {
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0002', nmtoutilid = 0 where cnumproduc = :p",
          {{"p", product(18)}});
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0002' where cnumproduc = :p", {{"p", product(19)}});
    // Without a margin: cost 80.00, taxed 13%, total 113.00.
    sellAt(18, 1, 100, 13, 80);
    // With a margin: 3 at a cost of 5.00.
    sellAt(19, 3, 10, 3.9_d, 5);
    // A second line of the same product: it gets its own postings but is added to the first in the
    // supplier document's detail, 3 + 1 = 4.
    sellAt(19, 1, 10, 1.3_d, 5);
    forAssociate();
    payOnCredit();
    const PostedInvoice posted = save();

    const QString document = "VE" + QString::number(posted.nconsdocum);
    // Type, document number padded with zeros to 15 places, then supplier. Number 7 would give VE7
    // and the key FA000000000000VE70002.
    const QString key = "FA" + document.rightJustified(15, '0') + "0002";
    // One document gathers the three lines at cost: 80 + 15 + 5 = 100, plus tax of 10.40 + 1.95 +
    // 0.65 = 13.
    EXPECT_THAT(rows("select cllavedocu, cnumdocume, nmontoimpu, nmontotota, nsaldodocu, cstatdocum from cpdocument"),
                ElementsAre(key + "|" + document + "|13|113|113|V"));
    EXPECT_THAT(rows("select cnumproduc, ncantidad from cpdetadocu order by cnumproduc"),
                ElementsAre(product(18) + "|1", product(19) + "|4"));
    // The first credit of 113 is the selling price of product 18 with its tax, 100 + 13; that it
    // equals the document's total is a coincidence of these numbers. The goods with a margin are
    // credited at cost plus tax, 15 + 1.95 and 5 + 0.65.
    EXPECT_THAT(rows("select ccuentacon, ctipomovim, nmontomovi from codesgnoapli where cdetalleli collate \"C\" "
                     "like 'Facturaci%' order by nidlinea"),
                ElementsAre("2-01-01-001|CR|113", "2-01-02-001|DB|10.4", "2-01-01-001|CR|16.95", "2-01-02-001|DB|1.95",
                            "2-01-01-001|CR|5.65", "2-01-02-001|DB|0.65"));
    EXPECT_THAT(rows("select ccuentacon, ctipomovim, nmontomovi from codesgnoapli where cdetalleli collate \"C\" "
                     "like 'Ventas%' order by nidlinea"),
                ElementsAre("4-01-01-001|CR|15", "4-01-01-001|CR|5"));
    EXPECT_THAT(rows("select ccodprovee, nmontodese from crdesprove order by nmontodese"),
                ElementsAre("0002|5.65", "0002|16.95", "0002|113"));
    expectBooksBalance(db);
}

TEST_F(PostingEntry, TheInstallationDecidesWhereTheCostAndIncomeAccountsComeFrom) {
    // The register and both sets of warehouse accounts are filled at once and stay so for all the
    // cases, so the account found in the entry tells which source the installation used.
    given("update facajas set cctacostos = '6-01-01-003', cctaingres = '4-01-01-002' where ccodigocaj = '0001'");
    given("update inbodegas set ccuentacos = '6-01-01-001', ccuentauti = '4-02-01-003', cusacucobo = 'S' "
          "where ccodbodega = '0001'");
    given("update inbodegas set cuticuenbo = 'S', ccuecospro = '6-01-01-004', ccuedevpro = '4-01-02-002', "
          "ccuedespro = '4-01-02-001', ccueutipro = '4-02-01-001', ccueimppro = '2-01-02-001' "
          "where ccodbodega = '0001'");
    // Installation, cost account, income account. 0001 uses neither register nor warehouse, 0294
    // the register, 0008 the warehouse for both, 0040 the warehouse for the cost alone, and 0446
    // the warehouse's second set.
    const std::tuple<const char*, const char*, const char*> cases[]{{"0001", "5-01-01-001", "4-01-01-001"},
                                                                    {"0294", "6-01-01-003", "4-01-01-002"},
                                                                    {"0008", "6-01-01-001", "4-02-01-003"},
                                                                    {"0040", "6-01-01-001", "4-01-01-001"},
                                                                    {"0446", "6-01-01-004", "4-02-01-001"}};
    int invoice = 0;
    for (const auto& [installation, cost, income] : cases) {
        SCOPED_TRACE(installation);
        atInstallation(installation);
        // The session outlives each pass, so what its catalogue holds is dropped before the next
        // installation posts.
        session.catalogue.forget();
        till = loadSalesRegister(session, "0001");
        startNewInvoice();
        sell(5, 1);
        pay("01");
        save();
        // Entries are numbered on across the passes, from 0000000001 to 0000000005, so each pass
        // must save exactly one for the counter to keep in step.
        const QStringList lines = entryLines(QString::number(++invoice).rightJustified(10, '0'));
        EXPECT_THAT(lines, Contains(Mentions(QString(cost) + "|DB|320|Costo")));
        EXPECT_THAT(lines, Contains(Mentions(QString(income) + "|CR|400|Ventas")));
    }
}

TEST_F(PostingEntry, InDollarsAConsignmentCostIsConvertedUnlessTheProductIsPricedAbroad) {
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0002' where cnumproduc in (:a, :b)",
          {{"a", product(18)}, {"b", product(19)}});
    // A different supplier as well, so the two products are owed on separate documents.
    given("update inproducto set ccalcpreci = 'S', ccodprovee = '0003' where cnumproduc = :p", {{"p", product(19)}});
    draft.header.ccodmoneda = "002";
    for (int n : {18, 19})
        sellAt(n, 3, 20, 7.8_d, 5100); // the cost in colones
    pay("01");
    save();
    // 15,300.00 colones are 30.00 dollars at the supplier account's 510; the product priced abroad keeps its cost.
    EXPECT_THAT(rows("select ccodmoneda, nmontoimpu, nmontotota from cpdocument order by ccodmoneda"),
                ElementsAre("001|1989|17289", "002|3.9|33.9"));
    // Both suppliers are credited the same local amount by different routes: 33.90 dollars x 510 =
    // 17,289, and 15,300 + 1,989 of tax = 17,289.
    EXPECT_THAT(rows("select ctipomovim, nmontomovi, ntipocambi from codesgnoapli where ccuentacon = '2-01-01-001' "
                     "order by nidlinea"),
                ElementsAre("CR|17289|510", "CR|17289|510"));
    expectBooksBalance(db);
}

TEST_F(PostingEntry, InstallationsCreditTheSupplierTheirOwnWay) {
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0002', nmtoutilid = 0 where cnumproduc = :p",
          {{"p", product(18)}});
    // The store's share on the category's income; the supplier credited without the tax.
    const std::pair<const char*, QStringList> cases[]{
        {"0031", {"2-01-01-001|CR|90.4", "4-01-01-001|CR|20", "2-01-02-001|DB|10.4"}},
        {"0027", {"2-01-01-001|CR|102.6"}},
    };
    int invoice = 0;
    // In 0031 the supplier gets cost plus its tax, 80 + 10.40, and the store 100 - 80 = 20. In
    // 0027 the supplier's one line is the sale total less the tax on the cost, 113 - 10.40 =
    // 102.60.
    for (const auto& [installation, lines] : cases) {
        SCOPED_TRACE(installation);
        atInstallation(installation);
        startNewInvoice();
        sellAt(18, 1, 100, 13, 80);
        pay("01");
        save();
        EXPECT_EQ(rows("select ccuentacon, ctipomovim, nmontomovi from codesgnoapli where cnumasient = :n and "
                       "cdetalleli collate \"C\" like 'Facturaci%' order by nidlinea",
                       {{"n", QString::number(++invoice).rightJustified(10, '0')}}),
                  lines);
    }
    expectBooksBalance(db);
}

TEST_F(PostingEntry, AClientsCostCentreAndActivityGiveTheCostAndIncomeAccounts) {
    // Makes the category take its cost account by the client's expense settings and its income
    // account by the client's activity, in place of the category's own accounts.
    given("update incateprod set ctipoctaco = 'G', ctipoctain = 'I' where ccateprodu = '0001'");
    given("update faparametr set ccuentclie = 'S'");
    // The save takes the parameters as the window read them when it opened.
    till = loadSalesRegister(session, "0001");
    // The pair of activity and income codes leads to the account; the client below carries the
    // same pair, so its sale is credited to 4-01-01-002.
    given("insert into coingxacti (cidactivid, cidingreso, ccuentacon) values ('A1', 'I1', '4-01-01-002')");
    given("update ccclientes set ccodcentro = '0002', cconcgasto = '0001', cidactivid = 'A1', cidingreso = 'I1' "
          "where cidcliente = 'C001'");
    forClient();
    sell(5, 1);
    pay("01");
    save();
    EXPECT_THAT(entryLines(),
                testing::IsSupersetOf({Mentions("6-01-01-001|DB|320|Costo"), Mentions("4-01-01-002|CR|400|Ventas")}));

    // A service sold with the client's accounts needs an account for services.
    startNewInvoice();
    // This draft has no client set by the test after startNewInvoice(), and the category of the
    // line still asks for accounts chosen the client's way.
    InvoiceLine& service = sell(17, 1);
    service.cnumproduc = "000000000000002";
    pay("01");
    EXPECT_THAT(refusalOf([&] { save(); }), Mentions("Debe definir la cuenta contable de ingresos por servicios"));
}

TEST_F(PostingEntry, TheSampleCraftsAreSoldOnTheirSuppliersAccount) {
    // Sold as product 1 and then given another code and name, so the amounts are the ones passed
    // here: tax of 2,080 is 13% of 2 x 8,000.
    InvoiceLine& line = sellAt(1, 2, 8000, 2080, 6000);
    line.cnumproduc = "000000000000003";
    line.cdescprodu = db.find("inproducto", {{"cnumproduc", line.cnumproduc}})->text("cnomproduc");
    pay("01");
    save();
    // The document is at cost, 2 x 6,000 = 12,000 plus 13% or 1,560, while the entry below credits
    // the supplier's account with the whole sale, 16,000 + 2,080 = 18,080.
    EXPECT_THAT(rows("select ccodprovee, nmontoimpu, nmontotota from cpdocument"), ElementsAre("0002|1560|13560"));
    EXPECT_THAT(rows("select ccuentacon, ctipomovim, nmontomovi from codesgnoapli where ccuentacon like '2-%' "
                     "collate \"C\" order by nidlinea"),
                ElementsAre("2-01-01-001|CR|18080", "2-01-02-001|DB|1560", "2-01-02-001|CR|1560"));
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
