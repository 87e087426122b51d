/*
 * Loads a stored order into an invoice and checks that its lines, customer and terms are carried
 * over, merged or refused as a whole. givenOrder() writes the order's header and lines straight to
 * the database, and enterOrder() then fills the draft from them. The tests read the draft, which
 * after a refusal must hold none of the order.
 */
#include "entry_scenario.h"

namespace nivar {
namespace {

// Order state "P" can be invoiced; the refusal test passes "F" to get an order that cannot.
class OrderLoading : public EntryScenario {
protected:
    /// Order 1 of client C001 for two lines of product 9 and one of product 1.
    void givenOrder(const QString& state = "P", const QString& customer = "C001") {
        given("insert into faencapedi (cnumpedido, cstatdocum, ccodtipcli, cnombrecli, cidasociad, ccodvendor, "
              "cnotadocum, ccodformpa, cproyecto, clineacred) values ('000000000000001', :state, '0002', "
              "'SODA LA ESQUINA S.A.', :customer, 'CAJERA', 'Entregar el lunes   ', '01', 'OBRA', '')",
              {{"state", state}, {"customer", customer}});
        // The amounts are written out and agree with each other: 3000 less 10 % is 2700, plus 13 %
        // tax of 351 is 3051; 3 x 3000 = 9000 plus 1170 is 10170; product 1 has no tax. A change
        // to one figure has to be followed through to the totals expected below.
        given("insert into fadetapedi (cnumpedido, cnumproduc, ccodbodega, cunimedida, npreciouni, ncantidad, "
              "ndescuento, nmontodesc, nmtoimpues, npreciotot, cmaneexist, cdescprodu, nmontocost, nidlinea) values "
              "('000000000000001', '" +
              product(9) +
              "', '0001', '0001', 3000, 1, 10, 300, 351, 3051, 'S', "
              "'CAFÉ \"MOLIDO\"', 2400, 1), "
              "('000000000000001', '" +
              product(9) +
              "', '0001', '0001', 3000, 3, 0, 0, 1170, 10170, 'S', "
              "'CAFÉ \"MOLIDO\"', 2400, 2), "
              "('000000000000001', '" +
              product(1) + "', '0001', '0001', 1000, 2, 0, 0, 0, 2000, 'S', 'ARROZ', 800, 3)");
    }
};

TEST_F(OrderLoading, AnOrderBecomesTheInvoiceAtItsPrices) {
    givenOrder();
    startManual();
    // The short number finds the order stored with leading zeros. On the way in, the note loses
    // its trailing spaces and the description its quotation marks, and the total is 3051 + 10170 +
    // 2000 = 15221.
    entry().enterOrder("1");
    const InvoiceDraft& draft = entry().draft();
    ASSERT_TRUE(draft.order);
    EXPECT_EQ(draft.order->cnumpedido, "000000000000001");
    EXPECT_EQ(draft.order->forma_pago, "01");
    EXPECT_EQ(draft.customer.cidasociad, "C001");
    EXPECT_EQ(draft.customer.ctipoclien, "C");
    EXPECT_EQ(draft.header.ccodtipcli, "0002");
    EXPECT_EQ(draft.header.ccodvendor, "CAJERA");
    EXPECT_EQ(draft.header.cnotadocum, "Entregar el lunes");
    EXPECT_THAT(lines(), ElementsAre("0009|1|3000|3051|0001", "0009|3|3000|10170|0001", "0001|2|1000|2000|0001"));
    EXPECT_EQ(draft.lines[0].cdescprodu, "CAFÉ MOLIDO");
    EXPECT_EQ(entry().totals().nmontotota, 15221);
    EXPECT_EQ(requests.size(), 0);
    // The order's form of payment is only remembered while loading; no payment is asked for until
    // this press, and the request then carries it.
    entry().pressPay();
    EXPECT_EQ(requests.back().forma_pago, "01");
}

TEST_F(OrderLoading, MergedLinesTakeTheirDiscountFromTheirAmounts) {
    withQuirk("mergesOrderLines");
    givenOrder();
    startManual();
    entry().enterOrder("000000000000001");
    // The two lines of product 9 become one: 1 + 3 = 4 and 3051 + 10170 = 13221. Its discount is
    // 300 on 12000, which is 2.5 %, not the 5 % that averaging 10 and 0 would give.
    EXPECT_THAT(lines(), ElementsAre("0009|4|3000|13221|0001", "0001|2|1000|2000|0001"));
    EXPECT_EQ(entry().draft().lines[0].ndescuento, Decimal::parse(u"2.5").value());
}

TEST_F(OrderLoading, RefusesAnOrderThatCannotBeInvoiced) {
    givenOrder("F");
    startManual();
    EXPECT_EQ(refusalOf([&] { entry().enterOrder("1"); }), "No existe el pedido seleccionado");
    // The order is put back to a state that can be invoiced, so the second attempt gets as far as
    // the customer and is refused for that reason instead.
    given("update faencapedi set cstatdocum = 'P'");
    given("update ccclientes set cestamoro = 'S' where cidcliente = 'C001'");
    EXPECT_EQ(refusalOf([&] { entry().enterOrder("1"); }),
              "No se podra facturar al cliente:'C001' porque está moroso.\nSi desea continuar debe ir a cambiar su "
              "estatus. \nGracias");
    EXPECT_THAT(entry().draft().lines, IsEmpty());
}

TEST_F(OrderLoading, AnOrderOfARefusedCustomerCannotBeSaved) {
    givenOrder();
    given("update ccclientes set cbloqueacl = 'S' where cidcliente = 'C001'");
    startManual();
    EXPECT_EQ(refusalOf([&] { entry().enterOrder("1"); }),
              "El cliente se encuentra Bloqueado, por lo que no es posible facturarle.");
    EXPECT_THAT(entry().draft().lines, IsEmpty());
    // The order must be gone along with its lines, or a later save could still be tied to it. The
    // form stays in entry, ready for something else.
    EXPECT_FALSE(entry().draft().order);
    EXPECT_TRUE(entry().entering());
}

TEST_F(OrderLoading, AnEmptiedOrderFieldClearsOnlyAnInvoiceFromAnOrder) {
    givenOrder();
    startManual();
    // A line typed by hand comes first, since emptying the order field must not cost the cashier
    // such lines.
    entry().pressNewLine();
    entry().enterCode(product(1));
    entry().pressNewLine();
    entry().enterOrder("");
    EXPECT_EQ(entry().draft().lines.size(), 1);
    entry().enterOrder("1");
    // Three lines, not four: the order replaces the line typed before it. Emptying the field now
    // clears everything, because the invoice came from an order.
    EXPECT_EQ(entry().draft().lines.size(), 3);
    entry().enterOrder("");
    EXPECT_THAT(entry().draft().lines, IsEmpty());
    EXPECT_FALSE(entry().draft().order);
}

} // namespace
} // namespace nivar
