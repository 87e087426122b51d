/*
 * Runs one receipt routine through the report layouts and checks the ticket's rows and heading
 * values. SetUp adds the layouts to the session's devices and points register format 0002 at the
 * cafeteria layout, then gives cash sale 9001 known products and prices. Each test runs the sale
 * and reads the captured report, so the amounts can be followed by hand from the data set here.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

class CafeteriaTicket : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.devices->layouts.add(receiptLayouts());
        given("update faencimpre set ccomproban = 'COMPROBREMOTULKO', cformacons = 'C', creporte = 'TIQUETECAFE'"
              " where cconsforma = '0002'");
        given("insert into inproducto (cnumproduc, cnomproduc, nimpuestos, ccafeteria) values"
              " ('CAF', 'Café', 13, 'S'), ('JAB', 'Jabón', 0, 'N')");
        given("update fadetadocu set cnumproduc = case norden when 1 then 'JAB' when 2 then 'CAF' else 'GONE' end,"
              " npreciouni = case norden when 1 then 10.999 else 10.99 end, ncantidad = 3 where nconsdocum = 9001");
        given("update asmaestras set ccarneaso = 'A-77' where cidasociad = '1-1111-1111'");
        // The update above changes nothing when the associate has no row, and this insert then
        // supplies one.
        given("insert into asmaestras (cidasociad, ccarneaso) select '1-1111-1111', 'A-77'"
              " where not exists (select 1 from asmaestras where cidasociad = '1-1111-1111')");
    }
};

TEST_F(CafeteriaTicket, CafeteriaLinesComeFirstAtPricesWithTaxCutToTheCent) {
    session.values().vpbc_impresora = "Recibos";
    given("update fadocument set nmontodesc = 5, nmontotota = 60 where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "comprobremotulko", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 1u);
    const CapturedOutput::Printed& ticket = output.reports[0];
    EXPECT_EQ(ticket.layout, "tiquetecafe");
    EXPECT_EQ(ticket.destination, "Recibos");
    ASSERT_EQ(ticket.rows().size(), 2);
    // 10.99 at 13% is 12.4187, cut to 12.41; three of them 37.23.
    EXPECT_EQ(ticket.rows()[0].text("cnumproduc"), "CAF");
    EXPECT_EQ(ticket.rows()[0].number("npreciouni"), 12.41_d);
    EXPECT_EQ(ticket.rows()[0].number("npreciotot"), 37.23_d);
    // Without tax the price is only cut: 10.999 gives 10.99, and three of them 32.97.
    EXPECT_EQ(ticket.rows()[1].number("npreciouni"), 10.99_d);
    EXPECT_EQ(ticket.rows()[1].number("npreciotot"), 32.97_d);
    EXPECT_EQ(ticket.values().text("vlcc_subtotal"), "     70.20");
    // The rows add up to 37.23 + 32.97 = 70.20, and 70.20 less the total of 60 leaves 10.20. The
    // stored discount of 5 is not the amount printed.
    EXPECT_EQ(ticket.values().text("vlcc_descuento"), "     10.20");
    EXPECT_EQ(ticket.values().text("vlcc_cnumdocume"), "Ticket No. 123");
    EXPECT_EQ(ticket.values().text("vlcc_codigoasoc"), "Código Asociado: A-77");
    EXPECT_EQ(ticket.values().text("vlcc_nombcajero"), "Cajero: Lucía Brenes Mora");
    EXPECT_EQ(ticket.values().text("vlcc_cnombrecaj"), "Caja rápida");
    photograph(ticket.document);
}

TEST_F(CafeteriaTicket, WithoutDiscountTheDifferenceOfCentsIsNoDiscount) {
    EXPECT_TRUE(runReceipt(session, "COMPROBREMOTULKO", callFor(cashSale)));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].values().text("vlcc_descuento").trimmed(), "0.00");
    EXPECT_EQ(output.reports[0].values().text("vlcc_reimpresio"), "");
}

} // namespace
} // namespace nivar
