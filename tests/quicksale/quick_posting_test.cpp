/*
 * Enters quick sales through the shared fixture, saves them and reads the tables back to check
 * invoice, stock, payables, accounting entry and register balance. sell and pay fill the fixture's
 * draft, save posts it with the started sale, and entryLines reads one accounting entry by its
 * number, the first unless told otherwise. The sale starts at the first call of sale(), direct or
 * through sell, so a setting changed before or after that call can matter. Tests that make several
 * sales empty the draft or its lines in between, and keep the started sale unless they assign a
 * new one.
 */
#include "quick_scenario.h"

#include "base/texts.h"
#include "registers/period.h"
#include "support/statements_seen.h"
#include "treasury/closing.h"
#include "treasury/deposits.h"

namespace nivar {
namespace {

using QuickPosting = QuickScenario;

TEST_F(QuickPosting, ACashSaleWritesItsInvoiceStockEntryAndCash) {
    sell(5, 2);      // 2 × 400.00, no tax, at a cost of 320.00
    sell(17, 1, 10); // 1,400.00 less 140.00, and 13% of the rest: 1,423.80, at a cost of 1,120.00
    pay(3000);
    // Built between pay and save because the checks on it concern the save's statements, not the
    // queries that entered the lines.
    const StatementsSeen seen(db);
    const PostedQuickSale posted = save();
    // From the counters, which give the entry's number and the invoice's in one request, to the commit; the lines go
    // with the stock's writes.
    EXPECT_LE(db.requestsUnderCounters(), 8);
    EXPECT_THAT(seen.readingEveryColumn(), IsEmpty());
    EXPECT_TRUE(std::ranges::any_of(seen.all(), [](const QString& statement) {
        return statement.contains("update inproducto") && statement.contains("insert into fadetadocu");
    }));

    EXPECT_EQ(posted.cnumdocume, "000000000000001");
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    // The net amount is the gross of both lines, 800 + 1,400 = 2,200. Less the discount of 140 and
    // plus 13% on 1,260, which is 163.80, it gives the total of 2,223.80; product 5 adds nothing
    // to the tax.
    EXPECT_THAT(rows("select cnumdocume, ctipdocume, cnombrecli, coalesce(cidasociad, 'null'), cnotadocum, "
                     "nmontoneto, nmontodesc, nmontoimpu, nmontotota, ccodmoneda, ccodbodega from fadocument"),
                ElementsAre("000000000000001||VENTA DE CONTADO|null|VENTA DE CONTADO|2200|140|163.8|2223.8|001|"));
    // npreciotot is the line after its discount and with its tax, while nmontocost is the cost of
    // one unit: product 5 shows 320 for a quantity of 2.
    EXPECT_THAT(rows("select norden, cnumproduc, ncantidad, npreciotot, nmontocost, ccodbodega from fadetadocu "
                     "order by norden"),
                ElementsAre("1|" + product(5) + "|2|800|320|0001", "2|" + product(17) + "|1|1423.8|1120|0001"));
    // The stock before and after is the product's in all warehouses: 100 here and 50 in warehouse 0002.
    EXPECT_THAT(rows("select cllavedocu, ncantidad, nexistante, nexistdesp, cdescripci, cnumasient from inmovinven "
                     "where ctipodocum = 'VE' order by cnumproduc"),
                ElementsAre("VE" + zeroPadded(posted.nconsdocum, 15) + "|2|150|148|Venta|0000000001",
                            "VE" + zeroPadded(posted.nconsdocum, 15) + "|1|150|149|Venta|0000000001"));
    // The warehouse's own stock goes from 100 to 98, where the movement above counts the 150 of
    // all warehouses.
    EXPECT_THAT(
        rows("select nexistenci from inexistenc where ccodbodega = '0001' and cnumproduc = :p", {{"p", product(5)}}),
        ElementsAre("98"));
    // Both sides add up to 4,900: debits of 640 + 140 + 1,120 + 3,000 against credits of 640 + 800
    // + 1,120 + 1,400 + 163.80 + 776.20. Cash is debited with all that was received, and the
    // change, 3,000 less 2,223.80, is credited on a line of its own. ElementsAre also fixes the
    // order, which entryLines takes from nidlinea.
    EXPECT_THAT(
        entryLines(),
        ElementsAre(
            "5-01-01-001|DB|640|Costo de ventas " + name(5), "1-01-04-001|CR|640|Inventarios " + name(5),
            "4-01-01-001|CR|800|Ventas de " + name(5), "4-01-02-001|DB|140|Descuento " + name(17),
            "5-01-01-001|DB|1120|Costo de ventas " + name(17), "1-01-04-001|CR|1120|Inventarios " + name(17),
            "4-01-01-001|CR|1400|Ventas de " + name(17), "2-01-02-001|CR|163.8|Impuesto de ventas sobre " + name(17),
            "1-01-01-001|DB|3000|Efectivo. Factura No. 1", "1-01-01-001|CR|776.2|Vuelto Efectivo. Factura No. 1"));
    EXPECT_THAT(rows("select ccodformpa, nmontoreci, nmontoapli, ntipocambi, cestadoact from fapagodocu"),
                ElementsAre("01|3000|2223.8|0|N"));
    // The register's cash grows by the amount applied, not by the 3,000 received, since the change
    // has left the drawer.
    EXPECT_THAT(rows("select nsaldoefec, nsaldodocu from fasaldocaj where ccodigocaj = '0001' and ccodmoneda = '001'"),
                ElementsAre("2223.8|0"));
    expectBooksBalance(db);
}

TEST_F(QuickPosting, ASalePostsWhollyOrNotAtAllAndTheRetryTakesTheSameNumbers) {
    sell(5, 2);
    sell(17, 1, 10);
    pay(5000);
    // Declared outside the lambda so that the result of the run that succeeds can be read after
    // the sweep. Had a failed attempt used up a number, the saved sale would carry a later one
    // than 1.
    PostedQuickSale posted;
    sweepFailures([&] { posted = save(); });
    EXPECT_EQ(posted.cnumdocume, "000000000000001");
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    expectBooksBalance(db);
}

TEST_F(QuickPosting, ASaleWaitingForAProductHoldsNoCounterThatOtherRegistersShare) {
    sell(5, 2);
    sell(17, 1);
    pay(5000);
    // Product 5 is on the sale, so the save has to wait for it. If it took its numbers before that
    // wait, every register drawing on the same counters would wait behind it too; the products
    // have to come first.
    expectNoCounterHeldWhileWaitingFor(product(5), [&] { save(); });
    EXPECT_THAT(rows("select cnumdocume, cnumasient from fadocument"), ElementsAre("000000000000001|0000000001"));
}

TEST_F(QuickPosting, EachNumberingTakesItsOwnCounterAndAnUnknownOneIsRefused) {
    given("update faparametr set nnumdocume = 0");
    given("update facajas set nconsfactu = 41 where ccodigocaj = '0001'");
    given("update inbodegas set nconsfactu = 7 where ccodbodega = '0001'");
    // A counter holds the next number to give: the register's 41 goes to the sale and 42 is
    // stored. The general one, set to 0, gives 1 first, so its two sales leave it at 3. Of these
    // modes only B writes the warehouse in the invoice's header.
    const std::tuple<const char*, const char*, const char*> cases[]{
        {"G", "000000000000001", ""},
        {"G", "000000000000002", ""},
        {"C", "000000000000041", ""},
        {"B", "000000000000007", "0001"},
    };
    for (const auto& [mode, number, warehouse] : cases) {
        SCOPED_TRACE(mode);
        given("update faparacaja set cconsgener = :mode where ccodigocaj = '0001'", {{"mode", mode}});
        // sale() would hand back the sale started for the previous case, so a new one is assigned
        // after the change of cconsgener.
        sale() = startQuickSale(session, signOn);
        draft.lines.clear();
        sell(5, 1);
        pay(400);
        const PostedQuickSale posted = save();
        EXPECT_EQ(posted.cnumdocume, number);
        EXPECT_EQ(value("select ccodbodega from fadocument where nconsdocum = :id", {{"id", posted.nconsdocum}}).text(),
                  warehouse);
    }
    EXPECT_THAT(rows("select nnumdocume from faparametr"), ElementsAre("3"));
    EXPECT_THAT(rows("select nconsfactu from facajas where ccodigocaj = '0001'"), ElementsAre("42"));

    // The draft still has the last case's line and payment, so the numbering is what stops this
    // save. The count stays at the four invoices of the cases above.
    given("update faparacaja set cconsgener = 'X' where ccodigocaj = '0001'");
    sale() = startQuickSale(session, signOn);
    EXPECT_THAT(refusalOf([&] { save(); }), Mentions("No fue posible guardar el encabezado de la factura"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 4);
    expectBooksBalance(db);
}

// A quick sale of a hundred lines, two of them on consignment, within the quick sale's limit.
TEST_F(QuickPosting, AHundredLinesKeepTheLimit) {
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0001' where cnumproduc in (:a, :b)",
          {{"a", product(9)}, {"b", product(17)}});
    // Products 5 to 104 are a hundred different ones, so no line repeats another, and the two on
    // consignment, 9 and 17, are among them.
    for (int n = 5; n < 105; ++n)
        sell(n, 1);
    pay(5000000);
    const PostedQuickSale posted = save();
    EXPECT_EQ(value("select count(*) from fadetadocu where nconsdocum = :id", {{"id", posted.nconsdocum}}), 100);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'VE'"), 100);
    // Only the consignment lines reach the payables, one detail line for each of the two products.
    EXPECT_EQ(value("select count(*) from cpdetadocu").integer(), 2);
    expectBooksBalance(db);
}

TEST_F(QuickPosting, ConsignmentGoodsOweTheirSupplierAndTheEntryBalancesBelowCostToo) {
    // 0001 is the sample's supplier of products 9 and 17, each with a margin of 25.
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0001' where cnumproduc in (:a, :b)",
          {{"a", product(9)}, {"b", product(17)}});
    // A margin of 0 changes what the supplier is owed for product 9: the line's own price instead
    // of its cost.
    given("update inproducto set nmtoutilid = 0 where cnumproduc = :b", {{"b", product(9)}});
    sell(17, 2, 10); // margin: 2 × 1,120.00 at cost, and 13% on it
    sell(9, 1);      // no margin: the whole line and 13% on it
    pay(10000);
    const PostedQuickSale posted = save();
    // Here VE is part of the text that is padded to 15 characters, between FA and the supplier's
    // code; in the stock movement's key it stands before the padded number.
    const QString key = "FA" + zeroPadded("VE" + QString::number(posted.nconsdocum), 15) + "0001";
    // Read back from the saved line, because the test does not fix the price of product 9. Its tax
    // is rounded to cents before it is added, as the stored amounts are compared exactly.
    const Decimal line9 =
        value("select npreciotot from fadetadocu where cnumproduc = :p", {{"p", product(9)}}).number();
    const Decimal tax9 = (line9 * Decimal(13) / 100).rounded(2);
    // One payable document covers both products of the supplier. For product 17 it holds 2 × 1,120
    // = 2,240 and 13% of that, 291.20, so 2,531.20 in all; the buyer's discount of 10% does not
    // lower it.
    EXPECT_THAT(rows("select cllavedocu, cstatdocum, nmontotota, nmontoimpu from cpdocument where ccodprovee = '0001' "
                     "and cnumdocume like 'VE%' collate \"C\""),
                ElementsAre(key + "|V|" + (*Decimal::parse(u"2531.2") + line9 + tax9).toString() + "|" +
                            (*Decimal::parse(u"291.2") + tax9).toString()));
    EXPECT_EQ(value("select count(*) from cpdetadocu where cllavedocu = :key", {{"key", key}}).integer(), 2);
    EXPECT_THAT(entryLines(), Contains("2-01-01-001|CR|2531.2|Facturación de " + name(17)));
    // Income is the gross amount, whose discount is debited apart: 2,800.00 less the cost of 2,240.00.
    EXPECT_THAT(entryLines(), Contains("4-01-01-001|CR|560|Ventas de " + name(17)));
    expectBooksBalance(db);

    // Sold below its cost of 1,600.00, the store's loss is debited to income.
    given("update inproducto set npreciouni = 1600 where cnumproduc = :p", {{"p", product(17)}});
    // Empties lines and payment, so the second sale holds product 17 alone and its entry takes
    // number 0000000002.
    draft = {};
    sell(17, 1);
    pay(2000);
    save();
    // 1,400 less 1,600 is -200, which is posted as a positive amount on the debit side instead of
    // a negative credit.
    EXPECT_THAT(entryLines("0000000002"), Contains("4-01-01-001|DB|200|Ventas de " + name(17)));
    expectBooksBalance(db);
}

TEST_F(QuickPosting, TwoLinesOfOneConsignmentProductAddUpInOnePayableLine) {
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0001' where cnumproduc = :p", {{"p", product(17)}});
    sell(17, 1);
    sell(17, 1, 10);
    // The different discounts keep the two lines apart in the draft. Were they merged there, the
    // payable's single line of 2 would prove nothing about the adding up.
    ASSERT_EQ(draft.lines.size(), 2);
    pay(5000);
    save();
    EXPECT_THAT(rows("select ncantidad from cpdetadocu"), ElementsAre("2"));
    expectBooksBalance(db);
}

TEST_F(QuickPosting, StockThatWentMeanwhileStopsTheSale) {
    const std::tuple<const char*, int, const char*> cases[]{
        // Another register sold most of it since the line was entered.
        {"sold elsewhere", 17, "update inexistenc set nexistenci = 1 where cnumproduc = :p"},
        // A first-in first-out product whose layers are gone.
        {"no layer", 7, "delete from invalprodu where cnumproduc = :p"},
    };
    for (const auto& [kind, n, change] : cases) {
        SCOPED_TRACE(kind);
        draft = {};
        sell(n, 2);
        pay(10000);
        // The change comes after sell and pay, so the line was entered while the stock was still
        // there and the save itself has to find it gone. In the first case 1 unit is left for a
        // line of 2.
        given(change, {{"p", product(n)}});
        EXPECT_EQ(refusalOf([&] { save(); }),
                  "Error actualizando la existencia\n\nNo fue posible guardar el detalle de la factura");
    }
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
}

TEST_F(QuickPosting, ASupplierWithoutAPostingAccountStopsTheSale) {
    given("update inproducto set cgeneracxp = 'S', ccodprovee = '0002' where cnumproduc = :p", {{"p", product(17)}});
    given("update cpprovedor set ccuentacon = '9-99' where ccodprovee = '0002'");
    sell(17, 1);
    pay(2000);
    // The line is accepted and the refusal comes from the save, with the cause first and then the
    // step it stopped. The count below shows that no invoice stays behind without its entry.
    EXPECT_THAT(refusalOf([&] { save(); }),
                Mentions("No está definida la cuenta contable del proveedor 0002, o es incorrecta.\n\n"
                         "No fue posible generar el asiento contable"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
}

TEST_F(QuickPosting, UnderTheOlderSuiteTheSaleHasNoEntryAtAll) {
    // Set before the first sell, which starts the sale, so the whole sale runs under this value.
    session.interfase = "PM30";
    sell(5, 1);
    pay(500);
    const PostedQuickSale posted = save();
    EXPECT_TRUE(posted.entry.isEmpty());
    EXPECT_EQ(value("select count(*) from codesgnoapli").integer(), 0);
    EXPECT_THAT(rows("select ctipasient, cnumasient from fadocument"), ElementsAre("|"));
    // The payment is kept even without an entry, with 400 applied of the 500 received.
    EXPECT_THAT(rows("select nmontoapli from fapagodocu"), ElementsAre("400"));
}

TEST_F(QuickPosting, ASaleAfterAClosingOpensTheNextPeriod) {
    // Started before the closing on purpose: the save below then works with a sale whose period
    // was closed after it started. Its 400 must be the only cash in the balance read at the end.
    sale();
    {
        Transaction transaction(db);
        closePeriod(session, sale().till(), session.clock());
        // Committed inside the block, so the closing is complete before the sale's line is
        // entered.
        transaction.commit();
    }
    sell(5, 1);
    pay(400);
    save();
    EXPECT_THAT(rows("select nsaldoefec from fasaldocaj where ccodigocaj = '0001' and ccodmoneda = '001'"),
                ElementsAre("400"));
}

TEST_F(QuickPosting, TwoRegistersSellingAtOnceTakeDifferentNumbers) {
    // With no condition on the register, both registers draw on the one general counter, which is
    // what they compete for.
    given("update faparacaja set cconsgener = 'G'");
    const int done = race(2, [&](Workstation& station, int number) {
        // Each contestant builds its own sale, line and draft from its station's session; the
        // fixture's session and draft would be shared between the two.
        const QuickSale other = startQuickSale(
            station.session, {.ccodigocaj = number == 0 ? "0001" : "0002", .ccodbodega = "0001", .ccodtipcli = "0001"});
        QuickLines entry(station.session, other);
        InvoiceDraft mine;
        QuickLineEntry line;
        entry.enterQuantity(line, 1);
        entry.enterCode(line, QString::number(7441000000005));
        entry.salvar_item(line, mine.lines, entry.validar_item(line, mine.lines));
        mine.payments = {PaymentLine{.nmontoreci = 400, .nmontoapli = 400}};
        salvar(station.session, other, mine);
    });
    EXPECT_EQ(done, 2);
    EXPECT_THAT(rows("select cnumdocume from fadocument order by cnumdocume"),
                ElementsAre("000000000000001", "000000000000002"));
    expectBooksBalance(db);
}

TEST_F(QuickPosting, InstallationsBalanceTheEntryAndTakeTheRegistersAccounts) {
    atInstallation("0087");
    given("update faparametr set cajusteasi = 'S', ccuentacon = '6-01-01-005'");
    sell(5, 1);
    // Applied 0.05 short of the lines, as a cash rounding would leave it.
    draft.payments = {PaymentLine{.nmontoreci = 400, .nmontoapli = *Decimal::parse(u"399.95")}};
    save();
    EXPECT_THAT(entryLines(), Contains("6-01-01-005|DB|0.05|AJUSTE DE DIFERENCIA EN ASIENTO"));
    expectBooksBalance(db);

    // The sale started above is still in use, so the register's accounts have to reach the entry
    // without a new start. They replace 5-01-01-001 for cost and 4-01-01-001 for income.
    atInstallation("0294");
    given("update facajas set cctacostos = '5-01-01-009', cctaingres = '4-01-01-009' where ccodigocaj = '0001'");
    draft = {};
    sell(5, 1);
    pay(400);
    save();
    EXPECT_THAT(entryLines("0000000002"), Contains("5-01-01-009|DB|320|Costo de ventas " + name(5)));
    EXPECT_THAT(entryLines("0000000002"), Contains("4-01-01-009|CR|400|Ventas de " + name(5)));
}

TEST_F(QuickPosting, AtTheInstallationWithADailyFundTheDaysFirstSaleStartsFromIt) {
    withQuirk("dailyCashFund");
    given("insert into fahsaldoca (nconscierr, ccodigocaj, ccodmoneda, dfeccierre, nfondocaj) "
          "values (1, '0001', '001', " +
          sampleDaySql(-1) + ", 250)");
    // No sale is saved here: loading the balance is enough to carry the fund of the previous day's
    // closing into both the fund and the cash.
    const RegisterPeriod period = cargar_saldo(session, sale());
    EXPECT_EQ(period.fund, 250);
    EXPECT_EQ(period.balances.cash, 250);
}

TEST_F(QuickPosting, TheDaysFundAndItsCashAreWrittenTogetherOrNotAtAll) {
    // Started before the sweep, so the failures fall on the loading of the balance and not on the
    // start of the sale.
    const QuickSale& signedOn = sale();
    withQuirk("dailyCashFund");
    given("insert into fahsaldoca (nconscierr, ccodigocaj, ccodmoneda, dfeccierre, nfondocaj) "
          "values (1, '0001', '001', " +
          sampleDaySql(-1) + ", 250)");
    sweepFailures([&] { cargar_saldo(session, signedOn); });
    // Joined in SQL into one text, so a fund written without its cash, or a second row left by a
    // repeated attempt, would show as a difference.
    EXPECT_EQ(rows("select nfondocaj || ' ' || nsaldoefec from fasaldocaj where ccodigocaj = '0001'"),
              QStringList{"250.00 250.00"});
}

TEST_F(QuickPosting, AQuickSaleIsDepositedAndClosedLikeAnyOther) {
    sell(17, 1);
    pay(2000);
    const PostedQuickSale posted = save();

    const RegisterFamily& shop = shopRegisters();
    const DepositModes modes = depositModes(session);
    Deposit deposit{.ccodigocaj = "0001",
                    .cnombrecaj = "Caja principal",
                    .cnumdeposi = "1",
                    .ccodmoneda = "001",
                    .ctipodepos = cashAndCheques};
    deposit.documents = offeredDocuments(session, shop, modes, "0001", cashAndCheques, "001");
    ASSERT_EQ(deposit.documents.size(), 1);
    // Only the offered document is marked for the deposit. Saving it turns the payment's state
    // from N to T and takes the register's cash down to 0.
    deposit.documents.set(0, "seleccion", true);
    saveDeposit(session, shop, modes, deposit);
    EXPECT_THAT(rows("select cestadoact from fapagodocu"), ElementsAre("T"));
    EXPECT_THAT(rows("select nsaldoefec from fasaldocaj where ccodigocaj = '0001'"), ElementsAre("0"));

    // Closing moves the invoice from fadocument to fahdocumen under the same nconsdocum, which is
    // why it is looked up there by the posted id.
    closeRegister(session, shop, closingSettings(session), "0001");
    EXPECT_THAT(rows("select cnumdocume, ccodmoneda, cnotadocum from fahdocumen where nconsdocum = :id",
                     {{"id", posted.nconsdocum}}),
                ElementsAre("000000000000001|001|VENTA DE CONTADO"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
