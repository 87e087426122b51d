/*
 * Checks the text printed by the COMPROBURNIVETTA routine, which turns the receipt into an order
 * when the list holds the pair of register and associate. The fixture gives the cash sale an
 * amount with cents and settings under which the subtotal is rounded, and works at one
 * installation. Tests then change rows or call flags between prints, so within a test each print
 * sees the changes made before it.
 */
#include "core/session.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The receipt that prints as an order for the associates of the register's list.
class OrderReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update faparametr set cgarantia = '" + QString(35, u'g') + "h'");
        given("update inparametr set cdecimales = '4', credoprecu = 'N'");
        // An amount with cents makes the rounding visible: when prices count as already rounded,
        // the receipt shows 3,499.56 unchanged.
        given("update fadocument set nmontoneto = 3499.56 where nconsdocum = 9001");
        atInstallation("0258");
    }

    // Clears the earlier jobs, so a test can print several times and still read only the last
    // receipt.
    QString printedText(const ReceiptCall& call) {
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROBURNIVETTA", call));
        return spelled(printed());
    }
};

TEST_F(OrderReceipt, AListedAssociatePrintsAnOrderWithTheSubtotalRounded) {
    // Register and associate must both match the sale for it to print as an order.
    given("insert into falistinter (ccodigocaj, cidasociad) values ('0002', '1-1111-1111')");
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBURNIVETTA", callFor(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "burnivetta_order"));

    // Another associate, another register, or prices already rounded.
    given("update inparametr set credoprecu = 'S'");
    // The associate stays listed but at another register, which is enough to bring back the
    // invoice heading.
    given("update falistinter set ccodigocaj = '0001'");
    const QString text = printedText(callFor(cashSale));
    EXPECT_THAT(text, Mentions("|\nFactura: 123|\n"));
    EXPECT_THAT(text, Mentions("|\nSubtotal                        3,499.56|\n"));
}

TEST_F(OrderReceipt, AContingencyDocumentPrintsItsKeyAndTheProvisionalLine) {
    session.values().vpbc_cutilfactuelec = true;
    given("update faparametr set cconecthac = 'S'");
    // With an empty key the label of the electronic number is still printed, with nothing after
    // it.
    given("update fadocument set ccontigenc = 'S', cclavenume = '' where nconsdocum = 9001");
    const QString text = printedText(callFor(cashSale));
    EXPECT_THAT(text, Mentions("|\nFactura: 123|\nFactura electrónica No:|\n|\n|\n|\nCaja   : 0002|\n"));
    EXPECT_THAT(text, Mentions("|\n(*)Comprobante provisional Sin Internet|\n |\n"));
    // Accepted, the newer resolution; at one installation always the older lines.
    given("update fadocument set ccontigenc = 'N', cclavenume = '" + QString(50, u'5') + "' where nconsdocum = 9001");
    EXPECT_THAT(printedText(callFor(cashSale)), Mentions("|\n|\nAUTORIZADO MEDIANTE RESOLUCIÓN NO|\n"));
    atInstallation("0008");
    EXPECT_THAT(
        printedText(callFor(cashSale)),
        Mentions(" |\nDe acuerdo a resolución N 11-97 D.G.T.D|\npublicada en la Gaceta 171 del 05/09/1997|\n |\n"));
}

TEST_F(OrderReceipt, TheOpenPeriodAloneIsReadWithItsFlagOrOutsideAReprint) {
    // Takes the sale out of the open period, so the refusals below mean that the closed one was
    // not searched.
    closeCashSale();
    ReceiptCall call = callFor(cashSale);
    call.tbreimpresion = true;
    EXPECT_FALSE(runReceipt(session, "COMPROBURNIVETTA", call));
    // The same sale without the reprint mark, also refused. The two messages checked next belong
    // to these two calls, one each.
    EXPECT_FALSE(runReceipt(session, "COMPROBURNIVETTA", callFor(cashSale)));
    EXPECT_THAT(user.told(),
                ElementsAre("No existe la factura que desea imprimir.", "No existe la factura que desea imprimir."));
    // The reprint mark alone was not enough above; with this flag lowered as well the closed sale
    // is found and its payment is printed.
    call.plcc_raziz = false;
    EXPECT_THAT(printedText(call), Mentions("Efectivo                        5,000.00|"));
}

} // namespace
} // namespace nivar
