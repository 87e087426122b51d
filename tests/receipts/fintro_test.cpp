/*
 * Prints COMPROBANTEFINTRO for a mixed loan sale and for a closed cash sale, and checks the
 * client's address, the references, the register line and the legend. One test takes the same
 * closed sale through three states, from no electronic invoicing to contingency to normal issue,
 * by changing the database between prints.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The receipt with the cash-or-credit mark and the invoice's references.
class FintroReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update gecompania set cnombrecom = 'Asociación Solidarista de Empleados de Fintro y Afines"
              " del Valle'");
        session.settings.set("receipts/tax_office_line",
                             "Autorizado mediante oficio 02-1999 del 12/03/1999 de la Administración Tributaria");
    }
};

TEST_F(FintroReceipt, AtItsInstallationTheClientsAddressAndTheSubtotalsPrint) {
    withQuirk("fintroClientAddress");
    given("insert into asmaestras (cidasociad, cnombrecom, cdireccaso) values ('2-0222-0222', 'Luis Campos',"
          " 'Del parque central de Alajuela, doscientos metros al norte y cincuenta al este, casa verde')");
    given("update fadocument set cnumeorden = 'OR-55', cnombadmin = 'Ana Jefa', cnumeropo = 'PO-9'"
          " where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEFINTRO", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "fintro_0032_mixed_sale"));
}

TEST_F(FintroReceipt, ElsewhereTheRegisterIsNamedAndTheLegendFollowsTheElectronicState) {
    // Has to come first: the later updates of ccontigenc go to fahdocumen, where the closed sale
    // is kept.
    closeCashSale();
    given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEFINTRO", reprintOf(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "fintro_closed_cash_reprint"));

    // In contingency: no key, and the provisional line.
    electronicInvoicing();
    given("update fahdocumen set ccontigenc = 'S' where nconsdocum = 9001");
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEFINTRO", callFor(cashSale)));
    // Caja follows Contado at once, which shows that no key lines were printed between them.
    EXPECT_THAT(spelled(printed()), Mentions("Contado|\nCaja   : Caja rápida"));
    EXPECT_THAT(spelled(printed()), Mentions("VENCIMIENTO|\n|\n(*)Comprobante provisional Sin Internet|\n |"));

    // Issued normally: the key, and the resolution.
    given("update fahdocumen set ccontigenc = 'N' where nconsdocum = 9001");
    // Emptied so that the checks below cannot be met by the contingency print.
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEFINTRO", callFor(cashSale)));
    // The key takes the place right after Contado, forty digits to the line.
    EXPECT_THAT(spelled(printed()),
                Mentions("Contado|\nFactura electrónica No:|\n5062812260031010000010000101000000123123|"));
    EXPECT_THAT(spelled(printed()), Mentions("VENCIMIENTO|\n|\nAUTORIZADO MEDIANTE RESOLUCIÓN NO|"));
}

} // namespace
} // namespace nivar
