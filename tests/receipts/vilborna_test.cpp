/*
 * Checks a receipt whose payment sections depend on how the sale was paid, and whose key, legend
 * and signature depend on the format and on the contingency flag. SetUp supplies the store's
 * address, an associate and a named cashier, and the tests alter the invoice before each run. Two
 * full printouts are compared with stored ones, and the remaining checks look for fragments in
 * which a bar ends each line and control bytes appear as numbers in angle brackets. Sales are
 * printed both open and closed, so the tables that a test edits depend on whether the sale has
 * been closed yet.
 */
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The association store's receipt, with an authorisation under each payment that is not cash.
class VilbornaReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.settings.set("receipts/store_address", "Calle 5, avenida central, Grecia");
        given("insert into asmaestras (cidasociad, cnombrecom, ccedulasoc) values ('2-0222-0222', 'Luis Campos',"
              " '2-0222-0222 CR')");
        namedCashier();
    }
};

TEST_F(VilbornaReceipt, ACashSalePrintsTheStoresHeadingTwoLineArticlesAndTheCallersKey) {
    given("update faencimpre set cidartimpu = 'S', cfirma = 'S' where cconsforma = '0002'");
    given("update fadetadocu set cnumproduc = 'A-' || norden where nconsdocum = 9001");
    ReceiptCall call = callFor(cashSale);
    // The key travels in the call, with a space at either end, and this test stores none on the
    // invoice.
    call.cur_clavedoc = DocumentKey{" 50628122600310100000100001010000001239999999999 ", "N"};
    EXPECT_TRUE(runReceipt(session, "VILBORNA", call));
    EXPECT_TRUE(printsAsExpected(printed(), "vilborna_cash_sale", true));
}

TEST_F(VilbornaReceipt, ACreditSaleAuthorisesTheDeductionUnderEachPaymentThatIsNotCash) {
    // Closed, its cashier gone, a weekly deduction; an unmarking format still prints its articles.
    given("update fadocument set nfrecupago = 7, ccodigousu = 'NADIE' where nconsdocum = 9002");
    given("update fadetadocu set cnumproduc = 'REF-01' where nconsdocum = 9002");
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    // The edits above go to the open invoice's tables, so they must come before closing. The later
    // ones in this test go to fahdocumen and fahpagodoc, where the closed invoice is read.
    closeLoanSale();
    const ReceiptCall call = reprintOf(loanSale);
    EXPECT_TRUE(runReceipt(session, "VILBORNA", call));
    EXPECT_TRUE(printsAsExpected(printed(), "vilborna_mixed_closed_reprint", true));

    // Paid only on credit, biweekly: the second heading, and one section with its authorisation.
    output.jobs.clear();
    // Removing the cash payment leaves credit alone, so the payment heading must appear exactly
    // once in the text.
    given("delete from fahpagodoc where nconsdocum = 9002 and ccodformpa = '01'");
    // A frequency of 14 gives "bisemanal" in the authorisation. The first printout used 7, for a
    // weekly deduction.
    given("update fahdocumen set nfrecupago = 14 where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "VILBORNA", call));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\nSuper Vilborna|\nC. Juridica: 3-002-045678|"));
    // The cashier's code was set to one without a user before the sale was closed, so the label
    // prints with nothing after it.
    EXPECT_THAT(text, Mentions("|\nCajero : |\nFactura: 124|"));
    EXPECT_THAT(text,
                Mentions("|\nAutorizo a VILBORNA para que me deduzca|\nde mi salario bisemanal el monto de esta|\n"
                         "factura que corresponde a mercaderia|\nsuministrada por la asociacion.|"));
    EXPECT_EQ(text.count("Forma de Pago: "), 1);
}

TEST_F(VilbornaReceipt, TheStoredKeyPrintsWhenTheCallerHoldsNone) {
    electronicInvoicing();
    given("update faencimpre set cfirma = 'S' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "VILBORNA", callFor(cashSale)));
    const QString text = spelled(printed());
    // The key has 47 characters and the line holds 40, so it breaks into 40 and 7. The resolution
    // text below also breaks at 40, in the middle of its number.
    EXPECT_THAT(text, Mentions("|\nFactura electronica No: |\n5062812260031010000010000101000000123123|\n4567890|\n"));
    EXPECT_THAT(text, Mentions("|\nAutorizado mediante resolución No DGT-R-|\n48-2016 del 07 de octubre 2016|"));

    // In contingency the key is not shown, and the signature carries the provisional legend.
    output.jobs.clear();
    given("update fadocument set ccontigenc = 'S' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "VILBORNA", callFor(cashSale)));
    // The label stays when the key is withheld, and the register's line follows it directly.
    EXPECT_THAT(spelled(printed()), Mentions("|\nFactura electronica No: |\nCaja : 0002|"));
    EXPECT_THAT(spelled(printed()), Mentions("|\n(*)Comprobante provisional Sin Internet|\n|\n"));

    // Without a signature a cash section ends after the identity card.
    output.jobs.clear();
    given("update faencimpre set cfirma = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "VILBORNA", callFor(cashSale)));
    // The label takes 8 characters and the blanks 32, which fills the 40 of the line.
    EXPECT_THAT(spelled(printed()), Mentions("|\nCedula: " + QString(32, u' ') + "|\n |\n |\n<29>"));
    EXPECT_THAT(spelled(printed()), testing::Not(Mentions("Firma y Cedula")));
}

TEST_F(VilbornaReceipt, InstallationsChangeTheirOwnLines) {
    struct Case {
        const char* installation;
        qint64 invoice;
        std::vector<QString> mentioned;
    };
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    session.settings.set("receipts/firm_name", "Almacén del Valle");
    // Installation 0170 prints these two names in capitals, centred on 40 characters with the odd
    // space on the right. The first has 23 characters, leaving 8 spaces before it and 9 after, and
    // the second has 17, leaving 11 and 12.
    session.settings.set("receipts/association_name_1", "Asociación de empleados");
    session.settings.set("receipts/association_name_2", "del Valle Central");
    // The same two sales serve all the cases, so differences between fragments come from the
    // installation. Under 0115 the 1.5 of bread prints as 2 and the count of 4.5 as 5, while E006
    // keeps four decimals. Under 0229 the subtotals are 3,955.00 and 3,500.00, and their
    // difference of 455.00 is 13% of the second. Under 0341 the 10,000.00 that 0374 shows as cash
    // appears as a subsidy above the total.
    const std::vector<Case> cases{
        {"0115",
         cashSale,
         {"<15>  ASOCIACIÓN SOLIDARISTA DE EMPLEADOS   |\nAlmacén del Valle|\nTelefono: 2222-3333|\nC. Juridica",
          "Arroz blanco 2 k         2      1,000.00|\nFrijoles                 1        500.00|\n"
          "Pan                      2*     2,260.00|",
          "Total Articulos          5|"}},
        {"0170",
         cashSale,
         {"<15>        ASOCIACIÓN DE EMPLEADOS         |\n<15>           DEL VALLE CENTRAL            |\n"
          "C. Juridica: 3-002-045678|\nTelefono: 2222-3333|\n",
          "Caja : 0002|\nNombre del Cliente: |\nAna p Mora|\nCedula: 1-1111-1111|\nCodigo"}},
        {"0385", cashSale, {"Caja : 0002|\nCliente: Ana p Mora|\nCodigo"}},
        {"E006",
         cashSale,
         {"Pan                 1.5000      2,260.00|", "Total Articulos     4.5000|\n|\n|\n|\n|\n**Total a Pagar"}},
        {"0229",
         cashSale,
         {"Arroz blanco 2 k         2     1,130.00*|",
          "Subtotal                        3,955.00|\nDescuento               -           0.00|\n"
          "Impuestos                          I.V.A.|\nSubtotal                        3,500.00|"}},
        {"0341",
         loanSale,
         {"Subsidio                       10,000.00|\n|\n**TOTAL                       300,000.00|\n|\n"
          "  P-2026-77 Cuota 12,500.00|\n  Financ. 300,000.00|\n**VUELTO**"}},
        {"0374", loanSale, {"Efectivo                       10,000.00|\nCrédito                       290,000.00|"}},
        {"0454",
         loanSale,
         {"                    1.00      300000.00<8>|\nRefrigeradora              300,000.00 E|",
          "Subtotal                      300,000.00|\n"
          "Descuento               -           0.00|\n|\n**Total a Pagar",
          "Total de Deudas:            0.00|", "I.V.A. LEY:            0.00|"}},
        {"0013", cashSale, {"|\n<27>p<0><200><255>|"}},
        {"0064", cashSale, {"|\n|\nSaldo Cliente:                  4,321.00|\n|\n"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.installation);
        // The installation is set before the receipt runs, and the jobs are emptied so that the
        // fragments are looked for in this case's printout alone.
        atInstallation(test.installation);
        output.jobs.clear();
        ReceiptCall call = callFor(test.invoice);
        // Every case passes this balance, but only the fragment for 0064 expects it, as 4,321.00
        // on the customer's balance line.
        call.nsaldoactu = Decimal(4321);
        EXPECT_TRUE(runReceipt(session, "VILBORNA", call));
        for (const QString& text : test.mentioned)
            EXPECT_THAT(spelled(printed()), Mentions(text));
    }
}

} // namespace
} // namespace nivar
