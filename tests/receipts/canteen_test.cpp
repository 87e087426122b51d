#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The canteen's ticket over the cash sale, whose associate has an identity card and whose firm pays part.
class CanteenTicket : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.settings.set("receipts/canteen_heading", "Comedor de la Planta Norte");
        given("insert into asmaestras (cidasociad, ccedulasoc, cnombrecom) values ('1-1111-1111', '1-0111-0999',"
              " 'Ana Mora')");
        given("update fadocument set nsubsidio = 1500 where nconsdocum = 9001");
        // A format with a cutter that asks for the page length, which the ticket never sends.
        given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    }
};

TEST_F(CanteenTicket, PrintsTheConsumptionWithTheSubsidyAndTheDrawerFirst) {
    ReceiptCall call = callFor(cashSale);
    call.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "COMPROMOLDEVINSK", call));
    EXPECT_TRUE(printsAsExpected(printed(), "moldevinsk_reprint"));
}

TEST_F(CanteenTicket, AClientWithoutAssociateOrSubsidyPaysTheWholeTotal) {
    given("update fadocument set cidasociad = null, nsubsidio = 0 where nconsdocum = 9001");
    // A quantity of five digits keeps its first four; one and a half rounds to two.
    given("update fadetadocu set ncantidad = 12345 where nconsdocum = 9001 and norden = 1");
    given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROMOLDEVINSK", callFor(cashSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, BeginsWith("|\n|\n|\n|\n<15>"));
    EXPECT_THAT(text, Mentions("|\nCliente : |\n"));
    EXPECT_THAT(text, Mentions("|\n1234Arroz blanco 2 kg premium     500.00|\n"));
    EXPECT_THAT(text, Mentions("|\n2   Pan                         2,000.00|\n"));
    EXPECT_THAT(text, Mentions("|\nEmpleado        3,955.00|\n"));
}

} // namespace
} // namespace nivar
