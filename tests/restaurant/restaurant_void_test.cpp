/*
 * Voids restaurant bills against a real schema and checks what each void gives back: cash,
 * documents, savings, loans, receivables, stock, payables and accounting entries. Most tests write
 * a bill with the builder, bend a few rows by SQL into the case they need, load the bill and void
 * it, then compare the tables with readings taken earlier. The moment of a reading matters: one
 * taken before the sale must be met again after the void, while one taken after the sale must move
 * by the bill's share. Later tests cover races, failures, printed vouchers and the subsidy
 * repository.
 */
#include "base/texts.h"
#include "core/server_time.h"
#include "core/session.h"
#include "receipts/layouts/receipt_layouts.h"
#include "registers/period.h"
#include "restaurant/bill_builder.h"
#include "restaurant/restaurant_void.h"
#include "support/books.h"
#include "support/scenario.h"

#include <atomic>

namespace nivar {
namespace {

/// Bills of the restaurant's register, written by the builder, then voided.
class RestaurantVoid : public Scenario {
protected:
    RestaurantVoid() {
        givenScript("schema/sample/restaurant_bills.sql");
        // The mode most tests run under. The voucher tests overwrite it, as the mode decides
        // whether a voucher is printed.
        given("update faparacaja set cconsgener = 'B' where ccodigocaj = '0090'");
    }

    /// A plate and a water for associate 1010: cash with change, the rest from the Christmas savings.
    WrittenBill lunch(std::vector<BillPayment> payments = {}) {
        RestaurantBill bill{.ccodigocaj = "0090",
                            .ccodbodega = "0002",
                            .cidasociad = "1010",
                            .cnombrecli = "ASOCIADO 1010",
                            .ctipoclien = "1",
                            .nidmenu = 1,
                            .items = {{"PL01", 1}, {"AGUA", 2}}};
        // The amount due is asked for before any payment is set, so that one payment line can be
        // sized to what is left.
        const Decimal due = restaurantBillDue(session, bill);
        if (payments.empty())
            payments = {{.ccodformpa = "01", .nmontoreci = 5000, .nmontoapli = 2000},
                        {.ccodformpa = "98", .cdocumento = "0004", .ccodigolin = "0002001"}};
        // A line with no applied amount takes the remainder. With 6,000 due and the default lines,
        // paid is 2,000, so the savings line receives and applies 4,000. The remainder isn't
        // shared: two lines left at zero would each take all of it, so pass one at most. A single
        // bare line pays the whole bill.
        Decimal paid;
        for (const BillPayment& payment : payments)
            paid += payment.nmontoapli;
        for (BillPayment& payment : payments)
            if (payment.nmontoapli.isZero())
                payment.nmontoapli = payment.nmontoreci = due - paid;
        bill.payments = payments;
        return writeRestaurantBill(session, bill);
    }

    // Reads the bill from the tables on each call, so it carries the state the test has just set.
    // With history it looks for a bill of a closed period. A bill that isn't found throws, instead
    // of handing an empty optional to the void.
    InvoiceToVoid loaded(const WrittenBill& bill, bool history = false) {
        std::optional<InvoiceToVoid> found =
            loadRestaurantBill(session, {.ccodigocaj = "0090", .nnumdocume = bill.nnumdocume, .history = history});
        if (!found)
            throw std::logic_error("The bill was not loaded.");
        return *found;
    }
    // Settings and bill are both read anew for each void, so parameters, installations and quirks
    // changed between two calls take effect. Tests that need a stale bill or fixed settings call
    // voidRestaurantBill themselves.
    VoidedInvoice voidBill(const WrittenBill& bill, bool history = false) {
        return voidRestaurantBill(session, readRestaurantVoidSettings(session), loaded(bill, history),
                                  {.ccodigocaj = "0090"});
    }
    Decimal number(const QString& select, const Bindings& bindings = {}) { return value(select, bindings).number(); }
    Decimal cash() { return number("select nsaldoefec from fasaldocaj where ccodigocaj = '0090'"); }
    Decimal savings() {
        return number("select nmtoprinci from dededucaso where cidasociad = '1010' and ccoddeducc = '0002'");
    }
    // Stock of the article that the bill sells as AGUA, in the warehouse the bills name. The lunch
    // takes two of them.
    Decimal water() {
        return number("select nexistenci from inexistenc where ccodbodega = '0002' and cnumproduc = '007441000000018'");
    }
    // Sums the layers of one unit cost. A cost without a layer gives a null sum, which coalesce
    // turns into zero so that the comparison still works.
    Decimal waterLayers(Decimal cost) {
        return number("select coalesce(sum(nexistenci), 0) from invalprodu where cnumproduc = '007441000000018' and "
                      "npreciocos = :cost",
                      {{"cost", cost}});
    }
    // Portions sold of the recipe behind PL01 on menu 1. The bill raises this count and the void
    // has to lower it again.
    Decimal sold() { return number("select nvendido from fadetamenu where nidmenu = 1 and cidreceta = 'PLA001'"); }
};

TEST_F(RestaurantVoid, TheVoidGivesBackWhatTheBillTook) {
    // Read before the sale, so finding the same values after the void proves that the sale and the
    // void cancel out.
    const Decimal cash = this->cash(), savings = this->savings(), water = this->water(), sold = this->sold();
    const WrittenBill bill = lunch();
    // The unit cost is the one the bill's own line recorded, not today's cost of the article,
    // because that is the cost at which the void returns the water.
    const Decimal cost = number("select ncostounit from fadetasoda where nconsfactu = :bill and cidventa = 'AGUA'",
                                {{"bill", bill.nconsfactu}});
    // Read between the sale and the void: from here the layers of this cost must grow by exactly
    // the two waters returned.
    const Decimal layered = waterLayers(cost);
    const VoidedInvoice voided = voidBill(bill);
    // Measured at 21 with a recipe, an article, cash and a deduction product.
    EXPECT_LE(db.requestsUnderCounters(), 24);

    // The change stays given: only what the bill applied leaves the register.
    EXPECT_EQ(this->cash(), cash);
    EXPECT_EQ(this->savings(), savings);
    EXPECT_EQ(this->water(), water);
    // The water is valued by layers: the two come back to the layer of their cost, or to one keyed by the ticket.
    EXPECT_EQ(waterLayers(cost), layered + 2);
    EXPECT_EQ(this->sold(), sold);
    const Bindings ofBill{{"bill", bill.nconsfactu}};
    EXPECT_EQ(value("select cestado from fafactsoda where nconsfactu = :bill", ofBill), "A");
    EXPECT_THAT(rows("select distinct cestadoact from fapagosoda where nconsfactu = :bill", ofBill), ElementsAre("A"));

    // The mirror entry, of the invoicing type, and the article's movement under the void's key.
    EXPECT_EQ(voided.entry.ctipasient, "FAC");
    const Bindings entries{{"sale", bill.entry.cnumasient}, {"void", voided.entry.cnumasient}};
    // Only the number of lines is compared: each line of the sale's RES entry needs one in the
    // void's FAC entry, and each of those must name the bill in its detail.
    EXPECT_EQ(rows("select ccuentacon || ctipomovim || nmontomovi from codesgnoapli where ctipasient = 'RES' and "
                   "cnumasient = :sale order by 1",
                   entries)
                  .size(),
              rows("select ccuentacon || ctipomovim from codesgnoapli where ctipasient = 'FAC' and cnumasient = :void "
                   "and cdetalleli = 'Anulacion de factura ' || :number",
                   {{"void", voided.entry.cnumasient}, {"number", QString::number(bill.nnumdocume)}})
                  .size());
    // The key joins the bill's number, padded to fifteen digits, with the void's own movement
    // number. A single row is expected: the two waters. The plate is a recipe, and its ingredients
    // don't move here.
    EXPECT_THAT(rows("select ctipodocum || ' ' || cdescripci || ' ' || ncantidad from inmovinven where cllavedocu = "
                     ":key",
                     {{"key", voidMovementKey(zeroPadded(QString::number(bill.nnumdocume), 15), voided.consmovi)}}),
                ElementsAre("AF Anulación 2.0000"));
    EXPECT_EQ(value("select cdescrip01 from coasientos where ctipasient = 'FAC' and cnumasient = :void", entries)
                  .text()
                  .trimmed(),
              "Anulación de Factura No. " + QString::number(bill.nnumdocume) + ".");
    expectBooksBalance(db);
    // voidBill loads the bill again, now in state A, and the second attempt is refused.
    EXPECT_EQ(refusalOf([&] { voidBill(bill); }), "La factura ya fue anulada");
}

// The right is checked again when the void is posted, not just when the form opens. The same
// request is tried without the right and then with it, so the right alone explains the different
// outcome.
TEST_F(RestaurantVoid, AVoidIsRefusedOnceTheFormsRightIsTakenAfterItOpened) {
    const WrittenBill bill = lunch();
    bool menuGrants = true;
    // The callback captures the flag by reference, so changing menuGrants later changes the answer
    // without installing a new callback.
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    const VoidRequest request{.ccodigocaj = "0090", .right = PostingRight{"fafpanusod", RightKind::Process}};
    ASSERT_TRUE(fun_validaopcn(session, request.right->form, request.right->kind));
    menuGrants = false;
    // Digests taken on both sides of the refused void show that the refusal came before any change
    // was kept.
    const Table before = businessDigest(db);
    EXPECT_EQ(
        refusalOf([&] { voidRestaurantBill(session, readRestaurantVoidSettings(session), loaded(bill), request); }),
        "No posee derechos para usar esta opción.");
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    menuGrants = true;
    voidRestaurantBill(session, readRestaurantVoidSettings(session), loaded(bill), request);
    EXPECT_EQ(value("select cestado from fafactsoda where nconsfactu = :bill", {{"bill", bill.nconsfactu}}), "A");
}

// The loan's balance goes from owed to owed plus charged with the sale, and back to owed with the
// void. The movement that the void writes carries the charged amount, so both figures have to
// agree.
TEST_F(RestaurantVoid, ALoanGetsItsNoteUnderItsLock) {
    const Decimal owed = number("select nsaldocred from crprestamo where cnumoperac = 'REST000001'");
    const WrittenBill bill = lunch({{.ccodformpa = "99", .cdocumento = "REST000001"}});
    const Decimal charged = number("select nsaldocred from crprestamo where cnumoperac = 'REST000001'") - owed;
    const VoidedInvoice voided = voidBill(bill);
    // With its sale's movement, the note gives back what that movement charged.
    EXPECT_EQ(number("select nsaldocred from crprestamo where cnumoperac = 'REST000001'"), owed);
    EXPECT_THAT(
        rows("select ccodtipabo, corigmovim, nmontotran, cobserva01 from crregitran where cnumasient = :void",
             {{"void", voided.entry.cnumasient}}),
        ElementsAre("0013|01|" + charged.toString() + "|Anulación de factura No. " + QString::number(bill.nnumdocume)));
    expectBooksBalance(db);
}

// Without the sale's movement, the void can't read what was charged to the loan. It works it out
// from the balance, less what the live bills still hold through their own movements.
TEST_F(RestaurantVoid, ALoanWithoutItsSalesMovementGivesBackWhatTheLiveSalesLeave) {
    // The loan holds 8,000: this bill of 3,000 and two live ones of 2,500 each, whose movements are there.
    given("delete from crregitran where cnumoperac = 'REST000001'");
    const WrittenBill live1 = lunch({{.ccodformpa = "99", .cdocumento = "REST000001"}});
    const WrittenBill live2 = lunch({{.ccodformpa = "99", .cdocumento = "REST000001"}});
    const WrittenBill bill = lunch({{.ccodformpa = "99", .cdocumento = "REST000001"}});
    // Makes the figures round: the two live bills hold 2,500 each.
    given("update crregitran set nmontotran = 2500, namorprinc = 2500 where cnumoperac = 'REST000001' and "
          "cnumasient in (:a, :b)",
          {{"a", live1.entry.cnumasient}, {"b", live2.entry.cnumasient}});
    // Just the movement of the bill to be voided goes. Those of the live bills must stay, since
    // they are what gets subtracted.
    given("delete from crregitran where cnumoperac = 'REST000001' and cnumasient = :c", {{"c", bill.entry.cnumasient}});
    given("update fapagosoda set nmontoapli = 3000 where nconsfactu = :bill and ccodformpa = '99'",
          {{"bill", bill.nconsfactu}});
    given("update crprestamo set nsaldocred = 8000, nmontoapro = 20000 where cnumoperac = 'REST000001'");
    // 8,000 less the live 5,000 leaves 3,000 to give back. The balance falls to 5,000, and the
    // approved amount falls by the same 3,000, from 20,000 to 17,000.
    const VoidedInvoice voided = voidBill(bill);
    EXPECT_THAT(rows("select nmontotran, nsaldoactu from crregitran where cnumasient = :void",
                     {{"void", voided.entry.cnumasient}}),
                ElementsAre("3000|5000"));
    EXPECT_EQ(value("select nsaldocred || ' ' || nmontoapro from crprestamo where cnumoperac = 'REST000001'"),
              "5000.00 17000.00");

    // Once payments bring the balance below the live sales, nothing is left to give back: refused, never negative.
    given("update crprestamo set nsaldocred = 5000 where cnumoperac = 'REST000001'");
    given("update fapagosoda set nmontoapli = 1000 where nconsfactu = :bill and ccodformpa = '99'",
          {{"bill", live2.nconsfactu}});
    given("delete from crregitran where cnumoperac = 'REST000001' and cnumasient = :b",
          {{"b", live2.entry.cnumasient}});
    // The first live bill still holds 2,500, so a balance of 2,500 leaves 0 for this one, which
    // applied 1,000. The refusal must leave the balance as it was.
    given("update crprestamo set nsaldocred = 2500 where cnumoperac = 'REST000001'");
    EXPECT_EQ(refusalOf([&] { voidBill(live2); }),
              "No se puede anular la factura ya que el saldo del crédito es menor al de la factura");
    EXPECT_EQ(value("select nsaldocred from crprestamo where cnumoperac = 'REST000001'").number(), 2500);
}

// A bill may be charged to several loans. The one that is short stands first in the payments and
// the other is in order, and the void must still be refused as a whole.
TEST_F(RestaurantVoid, EveryCreditLineIsCheckedAndCredited) {
    given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nmontoapro, nsaldocred, nprincapro, "
          "nfrecupago, nnumcuotas, ccoditaint) values ('REST000002', '1010', '01', 1000, 1000, 1000, 15, 10, '0001')");
    // The new loan takes a fixed 500, and the line without an amount puts the rest of the bill on
    // REST000001.
    const WrittenBill bill =
        lunch({{.ccodformpa = "99", .nmontoreci = 500, .nmontoapli = 500, .cdocumento = "REST000002"},
               {.ccodformpa = "99", .cdocumento = "REST000001"}});
    const RestaurantVoidSettings settings = readRestaurantVoidSettings(session);
    // A balance of 10 can't cover the 500 that this bill charged to the loan.
    given("update crprestamo set nsaldocred = 10 where cnumoperac = 'REST000002'");
    // The check is called here by itself, as a step before the void.
    EXPECT_EQ(refusalOf([&] { validar_creditos(session, settings.settings, loaded(bill)); }),
              "No se puede anular la factura ya que el saldo del crédito es menor al de la factura");
    // The check runs again under the loan's lock inside the transaction.
    EXPECT_EQ(refusalOf([&] { voidBill(bill); }),
              "No se puede anular la factura ya que el saldo del crédito es menor al de la factura");
    // With 1,500 the loan covers its 500 again, so the void goes through and leaves one movement
    // on each loan.
    given("update crprestamo set nsaldocred = 1500 where cnumoperac = 'REST000002'");
    const VoidedInvoice voided = voidBill(bill);
    EXPECT_THAT(rows("select cnumoperac from crregitran where cnumasient = :void and ctipasient = 'FAC' order by 1",
                     {{"void", voided.entry.cnumasient}}),
                ElementsAre("REST000001", "REST000002"));
}

/// Installation 0483 replicates the credit tables into a database of their own.
class ReplicatedRestaurantVoid : public RestaurantVoid {
protected:
    /// Copies the credit tables as they now are into the replica and switches replication on.
    void replicate() {
        given("create schema rpl");
        // The copy is taken once. Statements that a test runs later on the main tables don't reach
        // the replica, and those on rpl don't reach the main ones. Creating a table from a select
        // copies columns and rows, but no keys, indexes or defaults.
        for (const char* table : {"crprestamo", "crregitran", "plenviados", "plenvitran", "plcargospc", "crtipotasa",
                                  "crconcepto", "crcodlinea", "dededucaso", "dehistosoc"})
            given(QString("create table rpl.%1 as select * from %1").arg(table));
        // Replication needs all of these together: the flag with the schema's name, the account
        // for replicated credits, and the installation's quirk.
        given("update faparametr set cusdbrepcr = 'S', cdbreplcre = 'rpl'");
        given("update faparasoda set cctarepcre = '1-01-03-001'");
        withQuirk("replicatesRestaurantCredits");
    }
    // Gives the replica's row first and the main one second. With union all, both rows stay even
    // when they are equal; a plain union would merge them into one and hide that the copies agree.
    QStringList bothLoans(const QString& columns) {
        return rows("select " + columns + " from rpl.crprestamo where cnumoperac = 'REST000001' union all select " +
                    columns + " from crprestamo where cnumoperac = 'REST000001'");
    }
};

// The two databases are given different counters and different interest modes, so the result shows
// which of them the note follows.
TEST_F(ReplicatedRestaurantVoid, TheReplicasCounterAndLineGovernTheNote) {
    const WrittenBill bill = lunch({{.ccodformpa = "99", .cdocumento = "REST000001"}});
    replicate();
    // The replica numbers the notes and keeps the instalment's line: there it spreads the balance evenly.
    given("update rpl.crconcepto set nconsecnom = 40 where ccodconcep = 'FACT'");
    given("update crconcepto set nconsecnom = 7 where ccodconcep = 'FACT'");
    given("update rpl.crcodlinea set cmodcalcin = 'CD' where ccodigolin = '01'");
    // The note takes 40 from the replica, not 7 from the main table, and carries that number in
    // both. Both counters end at 41, so the main one is brought level instead of being raised by
    // one.
    const VoidedInvoice voided = voidBill(bill);
    EXPECT_THAT(rows("select cnumrecibo || ' ' || nnumconsec from rpl.crregitran where cnumasient = :void union all "
                     "select cnumrecibo || ' ' || nnumconsec from crregitran where cnumasient = :void",
                     {{"void", voided.entry.cnumasient}}),
                ElementsAre("FACT000040 40", "FACT000040 40"));
    EXPECT_THAT(rows("select nconsecnom from rpl.crconcepto where ccodconcep = 'FACT' union all select nconsecnom "
                     "from crconcepto where ccodconcep = 'FACT'"),
                ElementsAre("41", "41"));
    // In the replica's mode the 20,000 is spread over ten instalments, 2,000 each, and the main
    // loan gets the same figure although its own line wasn't changed.
    EXPECT_THAT(bothLoans("nsaldocred || ' ' || ncuotapres"), ElementsAre("20000.00 2000.00", "20000.00 2000.00"));
}

TEST_F(ReplicatedRestaurantVoid, WithoutItsSaleMovementEachDatabasesLoanTakesItsOwnRate) {
    // The loan holds 8,000: a live bill's 2,500 and this one, whose movement is gone.
    const WrittenBill live = lunch({{.ccodformpa = "99", .cdocumento = "REST000001"}});
    const WrittenBill bill = lunch({{.ccodformpa = "99", .cdocumento = "REST000001"}});
    given("update crregitran set nmontotran = 2500, namorprinc = 2500 where cnumoperac = 'REST000001' and "
          "cnumasient = :live",
          {{"live", live.entry.cnumasient}});
    // Deletes the loan's movements except the live bill's, so the amount to give back must come
    // from the balance: 8,000 less 2,500 is 5,500. That takes the approved amount from 20,000 to
    // 14,500.
    given("delete from crregitran where cnumoperac = 'REST000001' and cnumasient <> :live",
          {{"live", live.entry.cnumasient}});
    given("update crprestamo set nsaldocred = 8000, nmontoapro = 20000 where cnumoperac = 'REST000001'");
    replicate();
    // Runs after the copy, so the main database keeps its own rates.
    given("update rpl.crtipotasa set ntasarefer = 0, ntasamargi = 0");
    voidBill(bill);
    // The replica's loan is free of interest: 2,500 over ten instalments. The main one still bears 18%.
    EXPECT_THAT(bothLoans("nsaldocred || ' ' || nmontoapro"), ElementsAre("2500.00 14500.00", "2500.00 14500.00"));
    // The balances agree in both databases, but each works out its instalment with its own rate:
    // 2,500 over ten is 250 without interest, and more than that with it.
    EXPECT_EQ(number("select ncuotapres from rpl.crprestamo where cnumoperac = 'REST000001'"), 250);
    EXPECT_GT(number("select ncuotapres from crprestamo where cnumoperac = 'REST000001'"), 250);
}

// A prepayment from savings is returned to the main database alone, even while loans are
// replicated. The replica's savings and movement tables must stay as they were copied.
TEST_F(ReplicatedRestaurantVoid, ASavingsPrepaymentComesBackInTheMainDatabaseOnly) {
    const WrittenBill bill = lunch({{.ccodformpa = "01"}});
    // The bill is sold for cash and its payment line is then rewritten as a savings prepayment, so
    // the sale itself took nothing from the savings.
    given("update fapagosoda set ccodformpa = '96', ccodigolin = '0002' where nconsfactu = :bill",
          {{"bill", bill.nconsfactu}});
    const Decimal paid =
        number("select nmontoapli from fapagosoda where nconsfactu = :bill", {{"bill", bill.nconsfactu}});
    replicate();
    // Read after the sale, so the void must raise it by the full amount paid.
    const Decimal savings = this->savings();
    // The prepayment's movement is numbered by the credit concept of the void's movement type.
    EXPECT_EQ(refusalOf([&] { voidBill(bill); }),
              "No fue posible obtener el consecutivo del concepto de crédito 0003 para el movimiento del producto.");
    // The concept is added to the main table alone, after the copy was made. The movement takes
    // number 12 from there and leaves the counter at 13.
    given("insert into crconcepto (ccodconcep, cdetaconce, cnormaglob, nconsecnom) values ('0003', 'Anulación', "
          "'S', 12)");
    const VoidedInvoice voided = voidBill(bill);
    EXPECT_EQ(this->savings(), savings + paid);
    EXPECT_EQ(number("select nmtoprinci from rpl.dededucaso where cidasociad = '1010' and ccoddeducc = '0002'"),
              savings);
    // The movement records the balance after the deposit, savings plus paid, and is dated with the
    // session's working day, not the server's clock.
    EXPECT_THAT(rows("select ctipomovim || ' ' || nnumconsec || ' ' || nmontomovi || ' ' || nsaldprinc || ' ' || "
                     "cast(dfechacort as date) from dehistosoc where cnumasient = :void",
                     {{"void", voided.entry.cnumasient}}),
                ElementsAre(QString("0003 12 %1 %2 %3")
                                .arg(paid.toString(2), (savings + paid).toString(2),
                                     session.vpbdfechahoy.date().toString("yyyy-MM-dd"))));
    EXPECT_EQ(
        value("select count(*) from rpl.dehistosoc where cnumasient = :void", {{"void", voided.entry.cnumasient}}), 0);
    EXPECT_EQ(value("select nconsecnom from crconcepto where ccodconcep = '0003'"), 13);
}

// The same bill is refused at one installation and voided at another, with nothing but the
// installation changed in between.
TEST_F(RestaurantVoid, ABillWithoutPaymentLinesIsVoidedOnlyWhereBillsMayHaveNone) {
    const WrittenBill bill = lunch({{.ccodformpa = "01"}});
    given("delete from fapagosoda where nconsfactu = :bill", {{"bill", bill.nconsfactu}});
    EXPECT_EQ(refusalOf([&] { voidBill(bill); }), "No fue posible encontrar las formas de pago de esta factura");
    atInstallation("0143");
    // Read after the sale. With no payment lines there is nothing to take out of the cash, so it
    // stays, while the two waters still go back to stock.
    const Decimal cash = this->cash(), water = this->water();
    voidBill(bill);
    EXPECT_EQ(value("select cestado from fafactsoda where nconsfactu = :bill", {{"bill", bill.nconsfactu}}), "A");
    EXPECT_EQ(this->cash(), cash);
    EXPECT_EQ(this->water(), water + 2);

    // The same installation reads the associate's subsidy last, inside the void: its failure undoes the void.
    const WrittenBill next = lunch();
    // Replaces the subsidy routine with one that raises an error, to make the last step of the
    // void fail after the others have done their work.
    given("create or replace function usp_carga_subsidio(prmcidasociad varchar) returns table (nmtosubsid numeric) "
          "language plpgsql as $$ begin raise exception 'Subsidio no disponible'; end $$");
    EXPECT_ANY_THROW(voidBill(next));
    EXPECT_EQ(value("select cestado from fafactsoda where nconsfactu = :bill", {{"bill", next.nconsfactu}}), "N");
}

// Voids one bill twice, from the same starting stock, so the installation is the only difference
// between the two prices.
TEST_F(RestaurantVoid, AtTheInstallationThatWeighsNegativeStockByItsSizeThePriceStaysPositive) {
    const WrittenBill bill = lunch();
    const Decimal total = number("select ncostotota from fadetasoda where nconsfactu = :bill and cidventa = 'AGUA'",
                                 {{"bill", bill.nconsfactu}});
    // Puts the bill and its payments back in state N, as a voided bill would be refused, and sets
    // the stock again to -10 units at 100. Each void returns two waters, so the stock goes from
    // -10 to -8 in both scenes.
    const auto scene = [&](const char* installation) {
        given("update fafactsoda set cestado = 'N' where nconsfactu = :bill", {{"bill", bill.nconsfactu}});
        given("update fapagosoda set cestadoact = 'N' where nconsfactu = :bill", {{"bill", bill.nconsfactu}});
        given("update inproducto set ctipvaluac = 'P', nexistenci = -10, npreciouni = 100 where cnumproduc = "
              "'007441000000018'");
        atInstallation(installation);
        const VoidedInvoice voided = voidBill(bill);
        return rows("select nexistante || ' ' || nexistdesp || ' ' || npreciodes from inmovinven where cllavedocu = "
                    ":key",
                    {{"key", voidMovementKey(zeroPadded(QString::number(bill.nnumdocume), 15), voided.consmovi)}});
    };
    // Elsewhere the signed stock weighs the price: (-1,000 + total) / -8.
    EXPECT_THAT(scene("0001"), ElementsAre("-10.0000 -8.0000 " + ((Decimal(-1000) + total) / -8).toString(2) + "00"));
    // Here the size of the stock counts: 10 units at 100 make 1,000, and 10 plus 2 returned make
    // 12. With a total of 500 the price is 125.00, where the signed formula gives -500 over -8, or
    // 62.50. The price is rounded to two decimals and stored with four, hence the added zeros.
    EXPECT_THAT(scene("0143"), ElementsAre("-10.0000 -8.0000 " + ((Decimal(1000) + total) / 12).toString(2) + "00"));
}

// Payment form 99 can point to a client's receivable instead of an associate's loan. The document
// number on the payment line tells which: 77 exists among the receivables.
TEST_F(RestaurantVoid, AClientsReceivableIsCancelledWhole) {
    given("insert into ccclientes (cidcliente, cdecliente) values ('1010', 'ASOCIADO 1010 COMO CLIENTE')");
    given("insert into cccreditos (cctacobrar, cidcliente, nsaldoactu, cestadoact) values ('77', '1010', 9000, 'N')");
    RestaurantBill bill{
        .ccodigocaj = "0090", .ccodbodega = "0002", .cidasociad = "1010", .nidmenu = 1, .items = {{"PL01", 1}}};
    const WrittenBill written = writeRestaurantBill(session, bill);
    // The builder wrote an ordinary payment, which is turned here into a charge to the receivable.
    given("update fapagosoda set ccodformpa = '99', cdocumento = '77' where nconsfactu = :bill",
          {{"bill", written.nconsfactu}});
    given("update fasaldocaj set nsaldoefec = nsaldoefec + 10000 where ccodigocaj = '0090'");
    voidBill(written);
    // The receivable ends at zero and in state A although its 9,000 wasn't derived from the bill.
    // It is cancelled, not reduced by the bill's amount, and no loan movement is written for it.
    EXPECT_EQ(value("select cestadoact || ' ' || nsaldoactu from cccreditos where cctacobrar = '77'"), "A 0.00");
    EXPECT_EQ(value("select count(*) from crregitran where cnumoperac = '77'"), 0);
}

// A card still in the register would come out of the documents balance. Once deposited, in state
// T, it is no longer there, and the void pays it back from the cash.
TEST_F(RestaurantVoid, ADepositedCardComesOutOfTheCash) {
    const WrittenBill bill =
        lunch({{.ccodformpa = "03", .cdocumento = "4455", .ccodibanca = "0001", .ccodtarjet = "0001"}});
    const Decimal card =
        number("select nmontoapli from fapagosoda where nconsfactu = :bill", {{"bill", bill.nconsfactu}});
    // The deposit took the card out of the documents balance.
    given("update fapagosoda set cestadoact = 'T' where nconsfactu = :bill", {{"bill", bill.nconsfactu}});
    // Repeats what the deposit does to the balances and adds enough cash to cover the card, since
    // a void of deposited lines is refused when the cash falls short.
    given("update fasaldocaj set nsaldodocu = nsaldodocu - :card, nsaldoefec = nsaldoefec + 50000 where "
          "ccodigocaj = '0090'",
          {{"card", card}});
    // Both balances are read after the deposit has been set up, so the differences below belong to
    // the void alone.
    const Decimal cash = this->cash();
    const Decimal documents = number("select nsaldodocu from fasaldocaj where ccodigocaj = '0090'");
    voidBill(bill);
    EXPECT_EQ(this->cash(), cash - card);
    EXPECT_EQ(number("select nsaldodocu from fasaldocaj where ccodigocaj = '0090'"), documents);
}

TEST_F(RestaurantVoid, DepositedLinesNeedTheRegistersCash) {
    const WrittenBill bill =
        lunch({{.ccodformpa = "03", .cdocumento = "4455", .ccodibanca = "0001", .ccodtarjet = "0001"}});
    given("update fapagosoda set cestadoact = 'T' where nconsfactu = :bill", {{"bill", bill.nconsfactu}});
    // The card is deposited and the drawer is empty, so the cash can't cover the bill.
    given("update fasaldocaj set nsaldoefec = 0 where ccodigocaj = '0090'");
    EXPECT_EQ(refusalOf([&] { voidBill(bill); }),
              "No es posible anular la factura ya que el saldo del efectivo de la caja no cubre el monto de la "
              "factura.");
    // Without this routine the void has no cash balance to compare, and a deposited line is then
    // reason enough to refuse, with a different message.
    given("drop function usp_sel_restaurante_getsaldoefeccaj_filter");
    EXPECT_EQ(refusalOf([&] { voidBill(bill); }),
              "No es posible anular la factura ya que se realizaron depósitos de documentos de pago relacionados con "
              "esta.");
}

// A bill may be voided after its period was closed. Its rows are then in the history tables, which
// take the new state, while the money leaves the period that is open now.
TEST_F(RestaurantVoid, ABillOfAClosedPeriodChangesTheOpenPeriod) {
    // One bill voided before the closing, one after it from history.
    const WrittenBill early = lunch();
    voidBill(early);
    const WrittenBill bill = lunch();
    const Till till{"0090", "001", &restaurantRegisters()};
    // The closing moves the register's bills into history under its number, as the register's closing does.
    const auto close = [&] {
        // Closing the period and moving its rows share one transaction, so the bills can't end up
        // in neither place or in both.
        Transaction transaction(db);
        const qint64 closing = closePeriod(session, till, serverNow(session));
        for (const auto& [live, history] :
             {std::pair{"fafactsoda", "fahfacsoda"}, std::pair{"fadetasoda", "fahdetsoda"},
              std::pair{"fapagosoda", "fahpagsoda"}}) {
            // Copies only the columns that both tables have, as the live and history tables don't
            // match in full. The closing number exists just in history and is supplied apart.
            const QString columns = value("select string_agg(column_name, ', ') from information_schema.columns where "
                                          "table_name = :live and column_name in (select column_name from "
                                          "information_schema.columns where table_name = :history)",
                                          {{"live", live}, {"history", history}})
                                        .text();
            db.run(QString("insert into %1 (nconscierr, %2) select :closing, %2 from %3 where nconsfactu in (select "
                           "nconsfactu from fafactsoda where ccodigocaj = '0090')")
                       .arg(history, columns, live),
                   {{"closing", closing}});
        }
        // Payments and details go before the bills, because the register they belong to is known
        // only through fafactsoda. Deleting the bills first would leave these rows with no match,
        // and they would stay behind.
        for (const char* table : {"fapagosoda", "fadetasoda"})
            db.run(QString("delete from %1 where nconsfactu in (select nconsfactu from fafactsoda where ccodigocaj = "
                           "'0090')")
                       .arg(table));
        db.run("delete from fafactsoda where ccodigocaj = '0090'");
        transaction.commit();
    };
    // Read before the closing. The cash carries over into the new period, so after the void it
    // must be lower by the 2,000 that the bill applied, not by the 5,000 received.
    const Decimal closed = cash();
    close();
    voidBill(bill, true);
    const Bindings ofBill{{"bill", bill.nconsfactu}};
    EXPECT_EQ(value("select cestado from fahfacsoda where nconsfactu = :bill", ofBill), "A");
    EXPECT_THAT(rows("select distinct cestadoact from fahpagsoda where nconsfactu = :bill", ofBill), ElementsAre("A"));
    // The open period took the closing's cash over, and gave the bill's back.
    EXPECT_EQ(cash(), closed - 2000);
    expectBooksBalance(db);
    // A later closing carries the void with the rest.
    close();
    lunch();
    expectBooksBalance(db);
}

TEST_F(RestaurantVoid, TheFaultsOfTheVoidAreMended) {
    // A consignment article's payable is the bill's own: a store invoice's "VE" payable of the same number stays.
    given("insert into facodventa (cidventa, ctipoprodu, cnumproduc, nactivo, nindiccdve) "
          "values ('CANA', 'IN', '000000000000003', 1, 2)");
    // The warehouse stock and the article's total are raised by the same five, so the two agree
    // before the sale.
    given("insert into inexistenc (ccodbodega, cnumproduc, cunimedida, nexistenci) values ('0002', "
          "'000000000000003', '0001', 5)");
    given("update inproducto set nexistenci = nexistenci + 5 where cnumproduc = '000000000000003'");
    RestaurantBill basket{.ccodigocaj = "0090", .ccodbodega = "0002", .items = {{"CANA", 1}}};
    const WrittenBill bill = writeRestaurantBill(session, basket);
    // A payable of the same supplier whose number differs from the bill's own only in its prefix.
    // Searching by the bill's number alone would confuse the two.
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, cstatdocum, nsaldodocu) "
          "values ('STORE', '0002', :number, 'V', 700)",
          {{"number", "VE" + QString::number(bill.nconsfactu)}});
    voidBill(bill);
    // The bill's own payable drops to 0.00, while the store's keeps its state V and its 700.
    EXPECT_THAT(
        rows("select cnumdocume || ' ' || cstatdocum || ' ' || nsaldodocu from cpdocument where "
             "ccodprovee = '0002' and cnumdocume in (:store, :own) order by 1",
             {{"store", "VE" + QString::number(bill.nconsfactu)}, {"own", consignmentPayableNumber(bill.nconsfactu)}}),
        ElementsAre(consignmentPayableNumber(bill.nconsfactu) + " N 0.00",
                    "VE" + QString::number(bill.nconsfactu) + " V 700.00"));

    // One that is no longer open, paid meanwhile, refuses the void.
    const WrittenBill paid = writeRestaurantBill(session, basket);
    // State P is enough to refuse. The void doesn't go on with the rest of the bill when its
    // payable can't be updated.
    given("update cpdocument set cstatdocum = 'P' where cnumdocume = :number",
          {{"number", consignmentPayableNumber(paid.nconsfactu)}});
    EXPECT_EQ(refusalOf([&] { voidBill(paid); }), "No fue posible actualizar la cuenta por pagar.");

    // A void movement type without its row would number every void "1".
    const WrittenBill next = lunch();
    given("delete from intipmovin where ccodmovinv = '0003'");
    EXPECT_EQ(refusalOf([&] { voidBill(next); }),
              "Se produjo una inconsistencia cargando consecutivo de tipo de movimiento de inventario");
}

TEST_F(RestaurantVoid, AtTheInstallationThatAsksForItTheIngredientsGoBackToo) {
    withQuirk("ingredientsBackToStock");
    // The quirk is not the only switch: the parameter's column is also registered as in use, and
    // its value set to S.
    given("insert into geopccampo (ctablacamp, cnombcampo, cenusocamp) values ('faparasoda', 'cexivtarec', 'S')");
    given("update faparasoda set cexivtarec = 'S'");
    const WrittenBill bill = lunch();
    // Asks for the ingredients of one portion of the plate in the bill's warehouse, which is the
    // portion the lunch sells. ncantifact is the quantity that each ingredient must get back.
    const Table ingredients =
        session.db.call("Usp_Sel_Restaurante_GetCostProRecet_Filter", {"PLA001", 1, "0002", "0090"});
    ASSERT_EQ(ingredients.size(), 3);
    // Stock per ingredient after the sale. The void has to add exactly the quantity of the recipe
    // to each.
    std::map<QString, Decimal> before;
    for (const Row& ingredient : ingredients)
        before[ingredient.text("cnumproduc")] =
            number("select nexistenci from inexistenc where ccodbodega = '0002' and cnumproduc = :p",
                   {{"p", ingredient.text("cnumproduc")}});
    const VoidedInvoice voided = voidBill(bill);
    const QString key = voidMovementKey(zeroPadded(QString::number(bill.nnumdocume), 15), voided.consmovi);
    for (const Row& ingredient : ingredients) {
        const QString code = ingredient.text("cnumproduc");
        EXPECT_EQ(
            number("select nexistenci from inexistenc where ccodbodega = '0002' and cnumproduc = :p", {{"p", code}}),
            before[code] + ingredient.number("ncantifact"))
            << code.toStdString();
        // The ingredient's movement and the article's share the void's key.
        EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :key and cnumproduc = :p",
                        {{"key", key}, {"p", code}}),
                  1);
    }
    // Three ingredients and the water make four movements under one key.
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :key", {{"key", key}}), 4);
    expectBooksBalance(db);

    // An ingredient without its stock row in the bill's warehouse refuses the void, naming it.
    const WrittenBill next = lunch();
    // The row is removed after the sale, so the bill could be written but its ingredient has
    // nowhere to return to.
    given("delete from inexistenc where ccodbodega = '0002' and cnumproduc = '000000000000102'");
    EXPECT_THAT(refusalOf([&] { voidBill(next); }),
                BeginsWith("No se encontró el producto en el catalogo, o no posee existencia en la bodega 0002 - "
                           "Bodega central. Producto 000000000000102"));
}

// Moves a bill's accounting entry out of the main tables into a second pair. The bill must load
// from there at an installation that uses them, and not be found at one that doesn't.
TEST_F(RestaurantVoid, AnEntryOfTheSecondTablesIsFoundThereAndMirrored) {
    const WrittenBill bill = lunch();
    const Bindings entry{{"type", bill.entry.ctipasient}, {"number", bill.entry.cnumasient}};
    const QString lines = "ctipasient = :type and cnumasient = :number";
    // Counted before the lines are moved, to compare with what is loaded at the end.
    const int count = int(value("select count(*) from codesgnoapli where " + lines, entry).integer());
    // Elsewhere the second tables are not looked at: an entry only there is no entry.
    given("create table coasiento2 as select * from coasientos where " + lines, entry);
    given("create table codesgnoapl2 as select * from codesgnoapli where " + lines, entry);
    // The lines are removed before the entry's head, so no line is left without its entry at any
    // point.
    given("delete from codesgnoapli where " + lines, entry);
    given("delete from coasientos where " + lines, entry);
    // An entry that isn't found makes the whole bill count as not found: the result is an empty
    // optional, not an error.
    EXPECT_FALSE(loadRestaurantBill(session, {.ccodigocaj = "0090", .nnumdocume = bill.nnumdocume}));
    withQuirk("secondEntryTables");
    const std::optional<InvoiceToVoid> found =
        loadRestaurantBill(session, {.ccodigocaj = "0090", .nnumdocume = bill.nnumdocume});
    ASSERT_TRUE(found);
    EXPECT_EQ(int(found->entryLines.size()), count);
}

TEST_F(RestaurantVoid, ACounterAtZeroStartsAtOne) {
    given("update intipmovin set nconmovinv = 0 where ccodmovinv = '0003'");
    // A stored 0 is not used as a number. The void takes 1 and leaves 2 for the next one.
    const VoidedInvoice voided = voidBill(lunch());
    EXPECT_EQ(voided.consmovi, "1");
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0003'"), 2);
}

// Both workstations hold the same copy of the bill, loaded while it was still in state N. That
// copy can't stop the second void, so the void must look at the bill's state again in the
// database.
TEST_F(RestaurantVoid, OfTwoWorkstationsOneVoids) {
    const WrittenBill bill = lunch();
    const RestaurantVoidSettings settings = readRestaurantVoidSettings(session);
    const InvoiceToVoid loadedBill = loaded(bill);
    std::atomic<int> voided = 0;
    race(2, [&](Workstation& workstation, int) {
        // A refused void throws, so the line below counts only the voids that succeeded. The
        // counter is atomic because both workstations may reach it at once.
        voidRestaurantBill(workstation.session, settings, loadedBill, {.ccodigocaj = "0090"});
        ++voided;
    });
    EXPECT_EQ(voided, 1);
    expectBooksBalance(db);
}

TEST_F(RestaurantVoid, AFailedVoidLeavesNothing) {
    const WrittenBill bill = lunch();
    // The bill is loaded again on each attempt. If a failed one had left it in state A, the next
    // would be refused instead of voided.
    sweepFailures([&] { voidBill(bill); });
    expectBooksBalance(db);
}

TEST_F(RestaurantVoid, TheVoucherPrintsAsTheVoidedBillItIs) {
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    // One register setup: its numbering mode, the voucher routine, the number of reports expected,
    // and the messages in the order they must appear.
    struct Case {
        const char* numbering;
        const char* routine;
        size_t printed;
        QStringList told;
    };
    const std::vector<Case> cases{
        {"C", "SODAREMOTO", 1, {"Factura anulada satisfactoriamente."}},
        // A register numbered by warehouse prints no voucher, and says nothing of it.
        {"B", "SODAREMOTO", 0, {"Factura anulada satisfactoriamente."}},
        {"G",
         "",
         0,
         {"El formato de impresión no está definido o es incorrecto.", "No fue posible imprimir el comprobante.",
          "Factura anulada satisfactoriamente."}},
    };
    // Read once for all cases. The numbering mode and the routine change afterwards, and each case
    // must still follow the new values, so they aren't taken from these settings.
    const RestaurantVoidSettings settings = readRestaurantVoidSettings(session);
    for (const Case& scene : cases) {
        given("update faparacaja set cconsgener = :mode where ccodigocaj = '0090'", {{"mode", scene.numbering}});
        given("update faencimpre set ccomproban = :routine where cconsforma = '0004'", {{"routine", scene.routine}});
        output.reports.clear();
        // Drops the messages left by the previous case, since the comparison below is with the
        // full list.
        static_cast<void>(user.told());
        const WrittenBill bill = lunch();
        user.willAnswer(Answer::Yes);
        // The answer is true in all three cases: a voucher that can't be printed is reported, but
        // doesn't make the void fail.
        EXPECT_TRUE(anularFacturaSoda(session, settings, loaded(bill), {.ccodigocaj = "0090"}));
        EXPECT_EQ(user.told(), scene.told) << scene.numbering;
        ASSERT_EQ(output.reports.size(), scene.printed) << scene.numbering;
        if (scene.printed > 0) {
            // The voucher is printed from the bill in its voided state, so the report must carry
            // the void mark.
            EXPECT_EQ(output.reports.back().values().integer("tlanula"), 1);
            EXPECT_EQ(output.reports.back().values().text("vlcc_cliente"), "Cliente: ASOCIADO 1010");
        }
    }
}

// The printed text is checked for two bills voided with the same settings: one in the live tables
// and one moved by hand to history.
TEST_F(RestaurantVoid, TheStandardVoucherOfAVoidCarriesTheBannerAlsoForAClosedPeriodsBill) {
    given("update faencimpre set ccomproban = 'COMPROSODA' where cconsforma = '0004'");
    given("update faparacaja set cconsgener = 'C' where ccodigocaj = '0090'");
    const RestaurantVoidSettings settings = readRestaurantVoidSettings(session);
    const WrittenBill open = lunch();
    const WrittenBill closed = lunch();
    // Puts 9 as closing number in front of the live columns. This relies on these two history
    // tables having the closing number first and then the same columns in the same order.
    for (const auto& [live, history] : {std::pair{"fafactsoda", "fahfacsoda"}, std::pair{"fapagosoda", "fahpagsoda"}})
        given(QString("insert into %1 select 9, * from %2 where nconsfactu = :bill").arg(history, live),
              {{"bill", closed.nconsfactu}});
    // The details can't be copied that way: history calls the tax column mntoimpues and the live
    // table nmtoimpues, so the columns are named one by one.
    given("insert into fahdetsoda (nconscierr, nconsfactu, norden, cidventa, cdeproduct, ctipoprodu, creferenci,"
          " ncantidad, npreciouni, npreciotot, ncostounit, ncostotota, mntoimpues, nmtosubven) select 9, nconsfactu,"
          " norden, cidventa, cdeproduct, ctipoprodu, creferenci, ncantidad, npreciouni, npreciotot, ncostounit,"
          " ncostotota, nmtoimpues, nmtosubven from fadetasoda where nconsfactu = :bill",
          {{"bill", closed.nconsfactu}});
    // The live rows must go, so that the closed bill can be read from history only.
    for (const char* table : {"fapagosoda", "fadetasoda", "fafactsoda"})
        given(QString("delete from %1 where nconsfactu = :bill").arg(table), {{"bill", closed.nconsfactu}});
    for (const auto& [bill, history] : {std::pair{open, false}, std::pair{closed, true}}) {
        output.jobs.clear();
        static_cast<void>(user.told());
        user.willAnswer(Answer::Yes);
        EXPECT_TRUE(anularFacturaSoda(session, settings, loaded(bill, history), {.ccodigocaj = "0090"}));
        EXPECT_THAT(user.told(), ElementsAre("Factura anulada satisfactoriamente.")) << history;
        ASSERT_EQ(output.jobs.size(), 1u) << history;
        // The job holds the raw bytes sent to the printer, read here as Latin-1 to search them as
        // text.
        const QString voucher = QString::fromLatin1(output.jobs.back().bytes);
        EXPECT_EQ(voucher.count("*** F A C T U R A   A N U L A D A ***"), 2) << history;
        EXPECT_TRUE(voucher.contains("TIQUETE CAJA: " + QString::number(bill.nnumdocume) + " ")) << history;
    }
    // A register without its parameters prints nothing, and says why.
    given("delete from faparacaja where ccodigocaj = '0090'");
    output.jobs.clear();
    // Calls the printing alone, on the bill voided above. A register without its row gives false
    // and a message, and no job is sent.
    EXPECT_FALSE(imprimirAnulacionSoda(session, loaded(open), "0090"));
    EXPECT_THAT(user.told(), ElementsAre("No se han definido los parámetros de la caja."));
    EXPECT_THAT(output.jobs, IsEmpty());
}

// The bill's data in the repository are removed in a step of its own after the void is committed,
// so a failed removal can't take the void back.
TEST_F(RestaurantVoid, AtTheInstallationOfTheRepositoryTheBillsDataGoAfterTheVoidUnlessTheRemovalFails) {
    withQuirk("subsidyRepository");
    given("create table faenfarest (nconsfactu numeric(18))");
    given("create table fadefarest (nconsfactu numeric(18))");
    given("create function usp_del_raziz_borradatrepofac_filter(bill numeric) returns table (status varchar, "
          "mensaje varchar) language sql as $$ delete from fadefarest where nconsfactu = bill; select "
          "cast(case when exists (select 1 from faenfarest where nconsfactu = bill) then '1' else '0' end as "
          "varchar), cast('La factura no está en el repositorio' as varchar) $$");
    const RestaurantVoidSettings settings = readRestaurantVoidSettings(session);
    // The settings have to be read after the quirk is set, or the removal wouldn't run and the
    // test would prove nothing.
    ASSERT_TRUE(settings.prp_combossubs);
    struct Case {
        bool inRepository;
        QStringList told;
        int rowsLeft;
    };
    // A status other than "1" is a failure: what the routine removed before answering it is not kept.
    for (const Case& scene : {Case{true, {"Factura anulada satisfactoriamente."}, 0},
                              Case{false, {"La factura no está en el repositorio"}, 1}}) {
        const WrittenBill bill = lunch();
        given("insert into fadefarest values (:bill)", {{"bill", bill.nconsfactu}});
        if (scene.inRepository)
            given("insert into faenfarest values (:bill)", {{"bill", bill.nconsfactu}});
        // The voucher is asked for; without it nothing is printed.
        user.willAnswer(Answer::Yes);
        // The void goes ahead with the Yes, and the No declines the voucher.
        user.willAnswer(Answer::No);
        // True even where the removal fails, because the bill has been voided by then. The user
        // sees the failure only in the messages, where it takes the place of the success text.
        EXPECT_TRUE(anularFacturaSoda(session, settings, loaded(bill), {.ccodigocaj = "0090"}));
        EXPECT_EQ(user.told(), scene.told);
        // The void stands either way; the procedure ran after its commit.
        EXPECT_EQ(value("select cestado from fafactsoda where nconsfactu = :bill", {{"bill", bill.nconsfactu}}), "A");
        EXPECT_EQ(value("select count(*) from fadefarest where nconsfactu = :bill", {{"bill", bill.nconsfactu}}),
                  scene.rowsLeft)
            << scene.inRepository;
    }
    // The routine now raises an error instead of answering with a status, the other way in which
    // the removal can fail.
    given("create or replace function usp_del_raziz_borradatrepofac_filter(bill numeric) returns table (status "
          "varchar, mensaje varchar) language plpgsql as $$ begin raise exception 'sin repositorio'; end $$");
    const WrittenBill bill = lunch();
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::No);
    EXPECT_TRUE(anularFacturaSoda(session, settings, loaded(bill), {.ccodigocaj = "0090"}));
    // The database's words come first, as for any failed statement, then the void's; never the success message.
    const QStringList told = user.told();
    // Stops the test here if there are no messages, as taking the last of an empty list is not
    // allowed.
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.back(), "Inconsistencia la eliminar datos de repositorio de facturas.");
    EXPECT_FALSE(told.contains("Factura anulada satisfactoriamente."));
}

TEST_F(RestaurantVoid, TheRepositorysRemovalReadsTheVoidsRightSoThatOneTakenDuringTheQuestionKeepsTheData) {
    withQuirk("subsidyRepository");
    given("create table faenfarest (nconsfactu numeric(18))");
    given("create table fadefarest (nconsfactu numeric(18))");
    // This routine reports success whatever it finds, so data that remain can only be due to the
    // missing right.
    given("create function usp_del_raziz_borradatrepofac_filter(bill numeric) returns table (status varchar, "
          "mensaje varchar) language sql as $$ delete from fadefarest where nconsfactu = bill; select "
          "cast('1' as varchar), cast('' as varchar) $$");
    const RestaurantVoidSettings settings = readRestaurantVoidSettings(session);
    const WrittenBill bill = lunch();
    const Bindings ofBill{{"bill", bill.nconsfactu}};
    given("insert into faenfarest values (:bill)", ofBill);
    given("insert into fadefarest values (:bill)", ofBill);
    session.menuGrants = [](Session&, const QString&) { return true; };
    const VoidRequest request{.ccodigocaj = "0090", .right = PostingRight{"fafpanusod", RightKind::Process}};
    // Every right is taken while the voucher's question stands, after the void's commit.
    user.whenAsked = [&](const Question& question) {
        // Matches the voucher's question by its text. Taking the rights at an earlier question
        // would stop the void itself, and the removal would never be reached.
        if (question.message.text == u"¿Desea imprimir el comprobante de anulación?")
            takeEveryRight();
    };
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::No);
    EXPECT_TRUE(anularFacturaSoda(session, settings, loaded(bill), request));
    // The refusal is the only message: with the removal refused, the success text isn't shown.
    EXPECT_THAT(user.told(), ElementsAre("No posee derechos para usar esta opción."));
    // The void stands; the repository keeps the bill's data.
    EXPECT_EQ(value("select cestado from fafactsoda where nconsfactu = :bill", ofBill), "A");
    EXPECT_EQ(value("select count(*) from fadefarest where nconsfactu = :bill", ofBill), 1);

    // With the right, the removal fails whole at each of its statements, and then removes the bill's data.
    user.whenAsked = nullptr;
    session.menuGrants = [](Session&, const QString&) { return true; };
    // Loaded again now that the bill is voided, which shows that a voided bill still loads. Its
    // document number is what the removal works with.
    const qint64 voided = loaded(bill).nconsdocum();
    // The removal is called directly, because the bill can't be voided a second time to get there.
    sweepFailures([&] { met_borradatsubsid(session, voided, request.right); });
    EXPECT_EQ(value("select count(*) from fadefarest where nconsfactu = :bill", ofBill), 0);
    expectBooksBalance(db);
}

// Faulty parameters are reported when the settings are read, before any bill is chosen. The schema
// named here was not created.
TEST_F(RestaurantVoid, TheOpeningRefusesWhatIsMissing) {
    withQuirk("replicatesRestaurantCredits");
    given("update faparametr set cusdbrepcr = 'S', cdbreplcre = 'nohay'");
    EXPECT_EQ(refusalOf([&] { readRestaurantVoidSettings(session); }),
              "No está definida la base de datos para replicar la anulación de los créditos en facturación");
    // The missing schema is still in place, so this message also shows that the movement type is
    // checked before the replica.
    given("update faparametr set cmovidevol = ''");
    EXPECT_EQ(refusalOf([&] { readRestaurantVoidSettings(session); }),
              "No ha sido definido el tipo de movimiento para anulaciones");
}

} // namespace
} // namespace nivar
