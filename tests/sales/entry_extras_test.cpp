/*
 * Drives an invoice entry through its optional steps: a general discount at the save, operation
 * types, stock claimed by transfers, contract types and rentals. Tests of an option set it in the
 * tables with given() before the register starts. Answers and typed texts are queued on user ahead
 * of the step that asks for them, so their order has to match that of the questions. refusalOf
 * turns a refusal into its text, and the line stays open afterwards, so a code can be entered
 * again without another pressNewLine.
 */
#include "entry_scenario.h"
#include "sales/entry/invoice_extras.h"

namespace nivar {
namespace {

class InvoiceExtras : public EntryScenario {
protected:
    // The first press opens the line and the second stores it, which the tests with cautosave =
    // 'N' need because reading the code does not store it there.
    void addLine(int place) {
        entry().pressNewLine();
        entry().enterCode(product(place));
        entry().pressNewLine();
    }
};

TEST_F(InvoiceExtras, AGeneralDiscountIsAskedAtTheSave) {
    given("update facajas set cdescgener = 'S', cautosave = 'N'");
    signOn().pressNewOrSave();
    addLine(9);
    // Even with a line stored, payment stays closed until the save has asked about the discount.
    EXPECT_FALSE(entry().mayPay());
    // No discount: the lines stay, and the payment and the question follow.
    user.willAnswer(Answer::No);
    // Pays exactly what is requested, so the same function serves the second save, where the total
    // is lower.
    payment = [](const PaymentRequest& request) {
        return PaymentLine{.ccodformpa = "01", .nmontoreci = request.nmontotota, .nmontoapli = request.nmontotota};
    };
    // This second No goes to the save's own question, after the payment, so nothing is saved.
    user.willAnswer(Answer::No);
    entry().pressNewOrSave();
    EXPECT_THAT(saved, IsEmpty());
    EXPECT_THAT(lines(), ElementsAre("0009|1|3000|3390|0001"));
    // Answers the question that revertir asks before it drops an invoice with lines.
    user.willAnswer(Answer::Yes);
    entry().revertir();
    entry().pressNewOrSave();
    addLine(9);

    // Wrong percentages are asked again; 10 is confirmed, and the payment is of the discounted total.
    user.willAnswer(Answer::Yes);
    user.willType("100");
    user.willType("abc");
    // Sends a typed percentage back to be typed again; the two Yes that follow confirm 10 and then
    // the save.
    user.willAnswer(Answer::No);
    user.willType("10");
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::Yes);
    entry().pressNewOrSave();
    EXPECT_THAT(user.notices, Contains("¡El porcentaje digitado es incorrecto!"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].header.nporcedesc, 10);
    EXPECT_EQ(saved[0].lines[0].nmontodesc, 300);
    // 3000 less 10 % is 2700, and 13 % tax on that gives 3051: the tax is worked out after the
    // discount.
    EXPECT_EQ(saved[0].lines[0].npreciotot, 3051);
}

TEST_F(InvoiceExtras, AGeneralDiscountKeepsTheExemption) {
    given("update facajas set cdescgener = 'S', cautosave = 'N'");
    signOn().pressNewOrSave();
    entry().enterCustomer("C002");
    addLine(9);
    // A copy, so the discount is applied to these lines and not to the draft.
    std::vector<InvoiceLine> lines = entry().draft().lines;
    user.willAnswer(Answer::Yes);
    // Zero is accepted as a percentage. It leaves the price alone, so a tax of 390 coming back for
    // this exempt customer would show in the total.
    user.willType("0");
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(aplicar_descuento(session, entry().till(), entry().terms(), lines), 0);
    EXPECT_EQ(lines[0].nmtoimpues, 0);
    EXPECT_EQ(lines[0].npreciotot, 3000);
    EXPECT_EQ(lines[0].nmontodesc, 0);
}

TEST_F(InvoiceExtras, OperationTypesAreThoseOfTheProduct) {
    // The sample company's types: "99" holds for every product, "01" and "02" only where assigned; purchasing's "00"
    // would hold for every product too, and is left out here.
    given("delete from trtipopera where ccodoperac = '00'");
    given("delete from intipopera where cnumproduc = '" + product(1) + "'");
    given("update faparametr set cpidetipop = 'S'");
    startManual();
    entry().pressNewLine();
    // "99" still holds for the product here, but it is not enough without a type assigned to the
    // product itself.
    EXPECT_EQ(refusalOf([&] { entry().enterCode(product(1)); }),
              "Este producto no tiene definido tipos de operación, por lo que no puede ser incluido en el pedido.");
    given("insert into intipopera (cnumproduc, ccodoperac) values ('" + product(1) + "', '02')");
    entry().enterCode(product(1));
    EXPECT_THAT(entry().line().operations, ElementsAre("02", "99"));
    // The assigned type comes first and becomes the line's own.
    EXPECT_EQ(entry().line().ccodoperac, "02");
}

TEST_F(InvoiceExtras, PendingTransfersTakeTheirShareOfTheStock) {
    withQuirk("checksTransferRequests");
    given("update inexistenc set nexistenci = 10 where cnumproduc = '" + product(1) + "' and ccodbodega = '0001'");
    given("insert into inaumovint (cnumproduc, ncantidad) values ('" + product(1) + "', 10)");
    startManual();
    entry().pressNewLine();
    entry().enterCode(product(1));
    // The code is accepted; the refusal comes when the line is stored. Of 10 in stock, 10 are
    // requested, leaving 0 for a quantity of 1.
    EXPECT_EQ(refusalOf([&] { entry().pressNewLine(); }),
              "La cantidad de existencia es menor el total de producto solicitado en movimientos interbodega");
    // Now 10 - 9 leaves 1, just enough for the line.
    given("update inaumovint set ncantidad = 9");
    entry().enterCode(product(1));
    entry().pressNewLine();
    EXPECT_EQ(entry().draft().lines.size(), 1);
}

TEST_F(InvoiceExtras, ContractTypesBeginWithNone) {
    const Table types = cargar_contratos(session, "Facturación");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front().text("ccaption"), "NO APLICA");
    EXPECT_EQ(types.front().text("codcontrat"), "");
}

TEST_F(InvoiceExtras, ARentedProductNeedsACustomerAndItsTerms) {
    given("update inproducto set cutilalqui = 'S', cmaneexist = 'N' where cnumproduc = '" + product(33) + "'");
    startManual();
    entry().pressNewLine();
    EXPECT_EQ(refusalOf([&] { entry().enterCode(product(33)); }),
              "Este producto utiliza alquiler, por lo que es necesario definir el Cliente para continuar");
    entry().enterCustomer("1001");
    // An empty text means that nothing was refused: the code passes, but without rents no rental
    // is recorded.
    EXPECT_EQ(refusalOf([&] { entry().enterCode(product(33)); }), "");
    EXPECT_THAT(entry().draft().rentals, IsEmpty());
    rents = true;
    entry().enterCode(product(33));
    ASSERT_EQ(entry().draft().rentals.size(), 1);
    EXPECT_EQ(entry().draft().rentals[0].cidcliente, "1001");
    entry().pressNewLine();
    // Deleting the line drops its rental.
    user.willAnswer(Answer::Yes);
    entry().pressDeleteLine(0);
    EXPECT_THAT(entry().draft().rentals, IsEmpty());
}

} // namespace
} // namespace nivar
