#include "restaurant/bill_builder.h"
#include "restaurant/restaurant_void.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// Bills of the restaurant's register, written by the builder, then voided.
class RestaurantVoid : public Scenario {
protected:
    RestaurantVoid() { given("update faparacaja set cconsgener = 'B' where ccodigocaj = '0003'"); }

    /// A plate and a water for associate 1010: cash with change, the rest from the Christmas savings.
    WrittenBill lunch(std::vector<BillPayment> payments = {}) {
        RestaurantBill bill{.ccodigocaj = "0003",
                            .ccodbodega = "0002",
                            .cidasociad = "1010",
                            .cnombrecli = "ASOCIADO 1010",
                            .ctipoclien = "1",
                            .nidmenu = 1,
                            .items = {{"PL01", 1}, {"AGUA", 2}}};
        const Decimal due = restaurantBillDue(session, bill);
        if (payments.empty())
            payments = {{.ccodformpa = "01", .nmontoreci = 5000, .nmontoapli = 2000},
                        {.ccodformpa = "98", .cdocumento = "0004", .ccodigolin = "0002001"}};
        Decimal paid;
        for (const BillPayment& payment : payments)
            paid += payment.nmontoapli;
        for (BillPayment& payment : payments)
            if (payment.nmontoapli.isZero())
                payment.nmontoapli = payment.nmontoreci = due - paid;
        bill.payments = payments;
        return writeRestaurantBill(session, bill);
    }

    InvoiceToVoid loaded(const WrittenBill& bill, bool history = false) {
        std::optional<InvoiceToVoid> found =
            loadRestaurantBill(session, {.ccodigocaj = "0003", .nnumdocume = bill.nnumdocume, .history = history});
        if (!found)
            throw std::logic_error("The bill was not loaded.");
        return *found;
    }
    VoidedInvoice voidBill(const WrittenBill& bill, bool history = false) {
        return voidRestaurantBill(session, readRestaurantVoidSettings(session), loaded(bill, history),
                                  {.ccodigocaj = "0003"});
    }
    Decimal number(const QString& select, const Bindings& bindings = {}) { return value(select, bindings).number(); }
    Decimal cash() { return number("select nsaldoefec from fasaldocaj where ccodigocaj = '0003'"); }
    Decimal savings() {
        return number("select nmtoprinci from dededucaso where cidasociad = '1010' and ccoddeducc = '0002'");
    }
    Decimal water() {
        return number("select nexistenci from inexistenc where ccodbodega = '0002' and cnumproduc = '007441000000018'");
    }
    Decimal sold() { return number("select nvendido from fadetamenu where nidmenu = 1 and cidreceta = 'PLA001'"); }
};

TEST_F(RestaurantVoid, TheVoidGivesBackWhatTheBillTook) {
    const Decimal cash = this->cash(), savings = this->savings(), water = this->water(), sold = this->sold();
    const WrittenBill bill = lunch();
    const VoidedInvoice voided = voidBill(bill);

    EXPECT_EQ(this->cash(), cash);
    EXPECT_EQ(this->savings(), savings);
    EXPECT_EQ(this->water(), water);
    EXPECT_EQ(this->sold(), sold);
    const Bindings ofBill{{"bill", bill.nconsfactu}};
    EXPECT_EQ(value("select cestado from fafactsoda where nconsfactu = :bill", ofBill), "A");
    EXPECT_THAT(rows("select distinct cestadoact from fapagosoda where nconsfactu = :bill", ofBill), ElementsAre("A"));
    expectBooksBalance(db);
    EXPECT_EQ(refusalOf([&] { voidBill(bill); }), "La factura ya fue anulada");
    static_cast<void>(voided);
}

} // namespace
} // namespace nivar
