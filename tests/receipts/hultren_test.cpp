/*
 * Prints through the COMPROBANTEHULTREN routine against a prepared database and checks what the
 * captured output received. The fixture lets the scenario build its data first and then adjusts
 * the company, the parameters and format '0002', so that the tests start from one known form and
 * change further rows before they print. What was printed is checked in two ways: as a whole
 * against a named expectation, or by fragments of its spelled text and by its page length.
 */
#include "core/session.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

class HultrenReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        // 35 + 35 + 1 = 71 characters, so the single "C" takes a line of its own. That is the
        // third address line in the page length that the E006 test adds up.
        given(
            "update gecompania set cdireccion = :address, cnumerofax = '2222-4444', cemail = 'tienda@asociacion.test'",
            {{"address", QString(35, u'A') + QString(35, u'B') + "C"}});
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda sobre defectos de fábrica.'");
        given("update faencimpre set cidartimpu = 'S', ccortar = 'N' where cconsforma = '0002'");
    }
    void electronic() {
        given("update faparametr set cconecthac = 'S'");
        session.values().vpbc_cutilfactuelec = true;
        // Both invoices become electronic here, so a test that wants one in contingency has to set
        // 'S' after calling electronic(); before it, the mark would be overwritten with 'N'.
        given("update fadocument set cclavenume = '50628122600310100000100001010000001231234567890',"
              " ccontigenc = 'N' where nconsdocum in (9001, 9002)");
    }
};

TEST_F(HultrenReceipt, AnElectronicInvoiceIsChosenInTheDialogWithItsPageLengthAndTheResolution) {
    electronic();
    given("update facajas set cabrircaja = '', cdescautor = 'Sin resolución' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHULTREN", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(output.printerQuestions, 1);
    EXPECT_EQ(output.jobs.back().printer, "Recibos");
    EXPECT_TRUE(printsAsExpected(printed(), "hultren_electronic"));
}

TEST_F(HultrenReceipt, ACuttingFormatSendsNoPageLengthAndAContingencyIsNotElectronic) {
    electronic();
    given("update fadocument set ccontigenc = 'S' where nconsdocum = 9001");
    given("update faencimpre set ccortar = 'S' where cconsforma = '0002'");
    given("update facajas set ccortarpap = '' where ccodigocaj = '0002'");
    ReceiptCall reprint = callFor(cashSale);
    reprint.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHULTREN", reprint));
    // A job that carries no page length is answered with -1, which no counted length can equal.
    EXPECT_EQ(pageLength(printed()), -1);
    EXPECT_TRUE(printsAsExpected(printed(), "hultren_reprint"));
}

TEST_F(HultrenReceipt, InstallationsE006And0108HaveTheirOwnLinesAndCount) {
    atInstallation("E006");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHULTREN", callFor(cashSale)));
    // From 10: the address's three lines, each item as two, the totals as nine, the payment, the guarantee's two
    // lines and the paper's end as seven.
    EXPECT_EQ(pageLength(printed()), 10 + 3 + 3 * 2 + 9 + 1 + 2 + 7);
    EXPECT_THAT(spelled(printed()), Mentions(" Artículo               Q        Precio |"));
    EXPECT_THAT(spelled(printed()), Mentions("Total Artículos     4.5000|\n|\n|\n|\n|\n|\n**TOTAL"));
    // Drops the E006 print, so that the fragments checked next can only come from the print at
    // 0108.
    output.jobs.clear();
    atInstallation("0108");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHULTREN", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\nOrden de Financiamiento: 123  Caja   : 0|\n"));
    EXPECT_THAT(spelled(printed()), Mentions("|\nNotas: Entrega  en caja|\nSr.: "));
}

TEST_F(HultrenReceipt, ACancelledDialogPrintsNothingAndAnswersTrue) {
    // An empty choice stands for the dialog closed without a printer. The routine still answers
    // true, so the caller can't take the cancellation for a failure.
    output.chosenPrinter.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHULTREN", callFor(cashSale)));
    EXPECT_TRUE(output.jobs.empty());
}

} // namespace
} // namespace nivar
