/*
 * Writes restaurant bills to the database with writeRestaurantBill and compares rows and balances
 * before and after. The tests start from the bill of lunch() and change its items, payments or
 * associate where they need to. The fixture's faparasoda row sets the rates behind the expected
 * amounts. Old balances have to be read before the write, because the write changes them in place,
 * and expectBooksBalance then checks the books as a whole.
 */
#include "restaurant/bill_builder.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The restaurant charges a service of 10 % and a sales tax of 13 %.
class BillBuilder : public Scenario {
protected:
    BillBuilder() {
        // The restaurant's register, its associate's loan and its movement type of deductions.
        givenScript("schema/sample/restaurant_bills.sql");
        // Emptied first so that the row below is the only one and its 10 and 13 are the rates in
        // force.
        given("delete from faparasoda");
        given("insert into faparasoda (ctipasient, cservicios, nservicios, cimpuestos, nimpuestos, ccuentaser, "
              "ccuentaimp) values ('FAC', '3', 10, '3', 13, '4-01-01-002', '2-01-02-001')");
    }

    /// Two plates of the day's menu for the public and a water, paid in cash with change.
    RestaurantBill lunch() {
        // No payment is listed here, and a bill written this way raises the register's cash. Tests
        // that need a card, a deduction or a loan fill in payments themselves.
        return {.ccodigocaj = "0001",
                .ccodbodega = "0001",
                .cnombrecli = "CLIENTE DE CONTADO",
                .nidmenu = 1,
                .items = {{"PL01", 2}, {"AGUA", 1}}};
    }

    Decimal cash() { return value("select nsaldoefec from fasaldocaj where ccodigocaj = '0001'").number(); }
};

TEST_F(BillBuilder, ABillIsWrittenAsTheSaleWould) {
    const Decimal before = cash();
    const Decimal water = value("select nexistenci from inexistenc where ccodbodega = '0001' and "
                                "cnumproduc = '007441000000018'")
                              .number();
    const Value sold = value("select nvendido from fadetamenu where nidmenu = 1 and cidreceta = 'PLA001'");
    const WrittenBill bill = writeRestaurantBill(session, lunch());
    EXPECT_LE(db.requestsUnderCounters(), 12);

    // A plate costs 1,890 and sells at 1,890 × 1.5 × 1.1 to the public.
    const Decimal plates = Decimal::parse(u"6237").value();
    // One plate is 1,890 × 1.5 × 1.1 = 3,118.50, two are 6,237. The bill's nmontotota also holds
    // the water and excludes service and tax.
    const Decimal subtotal = bill.nmontotota;
    EXPECT_EQ(value("select sum(npreciotot) from fadetasoda where cidventa = 'PL01' and nconsfactu = :b",
                    {{"b", bill.nconsfactu}}),
              plates);
    // Both charges are taken on the same subtotal; the tax is not charged on the service. On 1,000
    // they would be 100 and 130.
    EXPECT_EQ(bill.nimpservic, (subtotal / 10).rounded(2));
    EXPECT_EQ(bill.nimpventas, (subtotal * 13 / 100).rounded(2));
    EXPECT_EQ(bill.nnumdocume, 1);
    EXPECT_THAT(rows("select norden || ' ' || ctipoprodu || ' ' || creferenci from fadetasoda where nconsfactu = :b "
                     "order by norden",
                     {{"b", bill.nconsfactu}}),
                ElementsAre("1 RE PLA001", "2 IN 007441000000018"));
    EXPECT_EQ(value("select nvendido from fadetamenu where nidmenu = 1 and cidreceta = 'PLA001'").number(),
              sold.number() + 2);
    EXPECT_EQ(value("select nexistenci from inexistenc where ccodbodega = '0001' and cnumproduc = '007441000000018'"),
              water - 1);
    EXPECT_EQ(cash(), before + subtotal + bill.nimpservic + bill.nimpventas);
    EXPECT_EQ(value("select ctipasient || cnumasient from fafactsoda where nconsfactu = :b", {{"b", bill.nconsfactu}}),
              bill.entry.ctipasient + bill.entry.cnumasient);

    // A card pays the next one; its number follows.
    RestaurantBill card = lunch();
    const Decimal due = subtotal + bill.nimpservic + bill.nimpventas;
    card.payments = {{.ccodformpa = "03",
                      .nmontoreci = due,
                      .nmontoapli = due,
                      .cdocumento = "4455",
                      .ccodibanca = "0001",
                      .ccodtarjet = "0001"}};
    EXPECT_EQ(writeRestaurantBill(session, card).nnumdocume, 2);
    EXPECT_EQ(value("select nsaldodocu from fasaldocaj where ccodigocaj = '0001'").number() > 0, true);
    expectBooksBalance(db);
}

TEST_F(BillBuilder, AHundredLinesTakeAsManyRequestsAsTen) {
    const auto requestsFor = [&](int lines) {
        RestaurantBill bill = lunch();
        bill.items.clear();
        // Lines cycle through three sale codes, so ten lines hold 4 of PL01 (0, 3, 6, 9) and a
        // hundred hold 34.
        for (int line = 0; line < lines; ++line)
            bill.items.push_back({QStringList{"PL01", "BE01", "AGUA"}[line % 3], 1});
        const qint64 before = db.requests();
        writeRestaurantBill(session, bill);
        return db.requests() - before;
    };
    // The first bill of a workstation also learns what it keeps for the next.
    requestsFor(3);
    // Read after the warm-up bill, whose three lines already sold one plate; reading it earlier
    // would make the rise 39.
    const Value sold = value("select nvendido from fadetamenu where nidmenu = 1 and cidreceta = 'PLA001'");
    const qint64 ten = requestsFor(10);
    // Equal counts show that the requests do not grow with the lines; one query per line would add
    // ninety here.
    EXPECT_EQ(requestsFor(100), ten);
    EXPECT_LE(ten, 25);
    // Four and thirty-four plates of the day's menu sold, each line counted.
    EXPECT_EQ(value("select nvendido from fadetamenu where nidmenu = 1 and cidreceta = 'PLA001'").number(),
              sold.number() + 38);
    expectBooksBalance(db);
}

TEST_F(BillBuilder, AnAssociatePaysFromADeductionProductAndOnALoan) {
    RestaurantBill payroll = lunch();
    payroll.cidasociad = "1010";
    const Decimal due = restaurantBillDue(session, payroll);
    // The second payment takes the rest instead of another rounded half, so the two add up to due
    // even with an odd number of cents.
    const Decimal half = (due / 2).rounded(2);
    // For 98 the cdocumento is the movement type and ccodigolin points to the associate's product;
    // for 99 the cdocumento is the loan's number.
    payroll.payments = {
        {.ccodformpa = "98", .nmontoreci = half, .nmontoapli = half, .cdocumento = "0004", .ccodigolin = "0002001"},
        {.ccodformpa = "99", .nmontoreci = due - half, .nmontoapli = due - half, .cdocumento = "REST000001"}};
    // this-> is needed because the local variable hides the method of the same name.
    const Decimal cash = this->cash();
    const Decimal savings =
        value("select nmtoprinci from dededucaso where cidasociad = '1010' and ccoddeducc = '0002'").number();
    const Decimal owed = value("select nsaldocred from crprestamo where cnumoperac = 'REST000001'").number();
    // The counter holds the number that the next movement will take; the write uses it and then
    // moves it up by one.
    const qint64 movement = value("select nnumconsec from detipmovim where ccodmovimi = '0004'").integer();
    const WrittenBill bill = writeRestaurantBill(session, payroll);

    // Neither goes into the register.
    EXPECT_EQ(this->cash(), cash);
    EXPECT_EQ(value("select nmtoprinci from dededucaso where cidasociad = '1010' and ccoddeducc = '0002'").number(),
              savings - half);
    const QString entry = bill.entry.ctipasient + bill.entry.cnumasient;
    EXPECT_THAT(
        rows("select ctipomovim, nnumconsec, nmontomovi from dehistosoc where ctipasient || cnumasient = :entry",
             {{"entry", entry}}),
        ElementsAre("0004|" + QString::number(movement) + "|" + half.toString()));
    EXPECT_EQ(value("select nnumconsec from detipmovim where ccodmovimi = '0004'").integer(), movement + 1);
    // The loan grows by its part of the bill: what is owed goes up, while the savings above went
    // down.
    EXPECT_EQ(value("select nsaldocred from crprestamo where cnumoperac = 'REST000001'").number(), owed + due - half);
    // The loan's movement is the one that a void finds by the bill's entry.
    EXPECT_THAT(rows("select corigmovim, ccodtipabo, nmontotran, nsaldoactu from crregitran where cnumoperac = "
                     "'REST000001' and ctipasient || cnumasient = :entry",
                     {{"entry", entry}}),
                ElementsAre("14|0012|" + (due - half).toString() + "|" + (owed + due - half).toString()));
    EXPECT_THAT(rows("select ccodformpa, ccodigolin, cdocumento from fapagosoda where nconsfactu = :b order by 1",
                     {{"b", bill.nconsfactu}}),
                ElementsAre("98|0002001|0004", "99||REST000001"));
    expectBooksBalance(db);

    // A product that no longer covers the amount refuses the bill, and a loan that is not the associate's.
    given("update dededucaso set nmtoprinci = 1 where cidasociad = '1010' and ccoddeducc = '0002'");
    // The associate's product now holds 1, less than its half of the bill, so the payment by
    // deduction cannot be met.
    EXPECT_THAT(refusalOf([&] { writeRestaurantBill(session, payroll); }), Mentions("no cubre"));
    given("update dededucaso set nmtoprinci = 60000 where cidasociad = '1010' and ccoddeducc = '0002'");
    // The payments still name REST000001, which was lent to 1010, so the refusal must name that
    // loan.
    payroll.cidasociad = "1011";
    EXPECT_THAT(refusalOf([&] { writeRestaurantBill(session, payroll); }), Mentions("REST000001"));
}

TEST_F(BillBuilder, ConsignmentArticlesOweTheirSupplierUnderTheBillsOwnNumber) {
    given("insert into facodventa (cidventa, ctipoprodu, cnumproduc, nactivo, nindiccdve) "
          "values ('CANA', 'IN', '000000000000003', 1, 2)");
    RestaurantBill basket = lunch();
    basket.items = {{"CANA", 2}};
    const WrittenBill bill = writeRestaurantBill(session, basket);
    EXPECT_THAT(
        rows("select ccodprovee, cnumdocume, cstatdocum, nsaldodocu from cpdocument where left(cnumdocume, 2) = 'SO'"),
        ElementsAre("0002|" + consignmentPayableNumber(bill.nconsfactu) + "|V|12000"));
    // A nconsfactu of 7 must not give VE7; the payable's number starts with SO instead.
    EXPECT_NE(consignmentPayableNumber(bill.nconsfactu), "VE" + QString::number(bill.nconsfactu));
    expectBooksBalance(db);
}

TEST_F(BillBuilder, WhatTheBillCannotTakeIsRefused) {
    RestaurantBill short_ = lunch();
    short_.payments = {{.nmontoreci = 1, .nmontoapli = 1}};
    EXPECT_EQ(refusalOf([&] { writeRestaurantBill(session, short_); }), "Los pagos no cubren el total de la factura");
    RestaurantBill unknown = lunch();
    unknown.items = {{"ZZZZ", 1}};
    EXPECT_EQ(refusalOf([&] { writeRestaurantBill(session, unknown); }), "El código de venta ZZZZ no existe");
    // This empties the setting for the rest of the test, so the cases that need a usable one come
    // first.
    given("update faparasoda set ctipasient = ''");
    EXPECT_THAT(refusalOf([&] { writeRestaurantBill(session, lunch()); }), Mentions("tipo de asiento"));
    // None of the three refusals may leave a bill behind, whatever step they were refused at.
    EXPECT_EQ(value("select count(*) from fafactsoda where ccodigocaj = '0001'"), 0);
}

TEST_F(BillBuilder, AFailedBillLeavesNothing) {
    sweepFailures([&] { writeRestaurantBill(session, lunch()); });
    // A bill left half written would show up here as books out of balance.
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
