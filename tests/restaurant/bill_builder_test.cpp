#include "restaurant/bill_builder.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The restaurant charges a service of 10 % and a sales tax of 13 %.
class BillBuilder : public Scenario {
protected:
    BillBuilder() {
        given("delete from faparasoda");
        given("insert into faparasoda (ctipasient, cservicios, nservicios, cimpuestos, nimpuestos, ccuentaser, "
              "ccuentaimp) values ('FAC', '3', 10, '3', 13, '4-01-01-002', '2-01-02-001')");
    }

    /// Two plates of the day's menu for the public and a water, paid in cash with change.
    RestaurantBill lunch() {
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
    const WrittenBill bill = writeRestaurantBill(session, lunch());
    EXPECT_LE(db.requestsUnderCounters(), 12);

    // A plate costs 1,890 and sells at 1,890 × 1.5 × 1.1 to the public.
    const Decimal plates = Decimal::parse(u"6237").value();
    const Decimal subtotal = bill.nmontotota;
    EXPECT_EQ(value("select sum(npreciotot) from fadetasoda where cidventa = 'PL01' and nconsfactu = :b",
                    {{"b", bill.nconsfactu}}),
              plates);
    EXPECT_EQ(bill.nimpservic, (subtotal / 10).rounded(2));
    EXPECT_EQ(bill.nimpventas, (subtotal * 13 / 100).rounded(2));
    EXPECT_EQ(bill.nnumdocume, 1);
    EXPECT_THAT(rows("select norden || ' ' || ctipoprodu || ' ' || creferenci from fadetasoda where nconsfactu = :b "
                     "order by norden",
                     {{"b", bill.nconsfactu}}),
                ElementsAre("1 RE PLA001", "2 IN 007441000000018"));
    EXPECT_EQ(value("select nvendido from fadetamenu where nidmenu = 1 and cidreceta = 'PLA001'"), 2);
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

TEST_F(BillBuilder, WhatTheBillCannotTakeIsRefused) {
    RestaurantBill short_ = lunch();
    short_.payments = {{.nmontoreci = 1, .nmontoapli = 1}};
    EXPECT_EQ(refusalOf([&] { writeRestaurantBill(session, short_); }), "Los pagos no cubren el total de la factura");
    RestaurantBill unknown = lunch();
    unknown.items = {{"ZZZZ", 1}};
    EXPECT_EQ(refusalOf([&] { writeRestaurantBill(session, unknown); }), "El código de venta ZZZZ no existe");
    given("update faparasoda set ctipasient = ''");
    EXPECT_THAT(refusalOf([&] { writeRestaurantBill(session, lunch()); }), Mentions("tipo de asiento"));
    EXPECT_EQ(value("select count(*) from fafactsoda"), 0);
}

TEST_F(BillBuilder, AFailedBillLeavesNothing) {
    sweepFailures([&] { writeRestaurantBill(session, lunch()); });
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
