/*
 * Prints layaways through five routines and checks their text. The fixture writes the same layaway
 * into two pairs of header and line tables, so that each routine finds it in the pair it reads.
 * The payments are not stored: they travel with the call through a pointer to the fixture's table,
 * which a test may replace before it prints. Expectations are either a whole named receipt or
 * pieces of its spelled text.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// Layaways of both pairs of tables, with the payment lines that their caller hands over.
class LayawayReceipts : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        namedCashier();
        given("update gecompania set cdetalle = 'Almacen del Valle', cnombrecom = 'Tienda Central'");
        // The amounts agree with the lines inserted below: 2 x 100 + 1 x 50 = 250 net, and with
        // the tax of 26 the total is 276.
        for (const char* headers : {"faencaapar", "faencapar1"})
            given(QString("insert into %1 (nconsdocum, cnumaparta, ccodigocaj, cnombrecli, cidcliente, cntelefono,"
                          " ccodigousu, dfechacrea, nmontoneto, nmontoimpu, nmontotota, cnumasient, nmontodesc)"
                          " values (301, '000123', '0002', 'Marta Solís', '3-0333-0333', '8888-1111', 'CAJERA',"
                          " '2026-12-20 10:00:00', 250, 26, 276, 'AS-9', 0)")
                      .arg(headers));
        given("update faencaapar set nmontosaldo = 150");
        // Only this header gets the seller. "V07" on the receipts of Tavorin3 and PIRVON therefore
        // also shows which pair of tables they read.
        given("update faencapar1 set ccodvendor = 'V07'");
        for (const char* lines : {"fadetaapar", "fadetapar1"})
            given(QString("insert into %1 (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad, npreciouni,"
                          " nmtoimpues) values (301, 1, 'LAV-200', 'Lavadora automatica', 2, 100, 26),"
                          " (301, 2, 'CAB-1', 'Cable', 1, 50, 0)")
                      .arg(lines));
        // Credit stands before and after the cash on purpose, so that a receipt that lists the
        // payments in the order given can be told from one that moves credit to the end.
        payments = Table({"ccodformpa", "cdetformpa", "nmontoapli"},
                         {{"99", "Credito planilla", 100_d}, {"01", "Efectivo", 50_d}, {"99", "Credito extra", 20_d}});
    }

    // A layaway is asked for by its number with a minus sign, so -301 finds the rows stored under
    // 301.
    ReceiptCall layaway(qint64 identity = -301) const {
        ReceiptCall call = callFor(identity);
        // The call holds the address of the member and no copy, so the fixture must outlive it,
        // and a table assigned to payments is what the next print reads.
        call.cur_detpago = &payments;
        return call;
    }

    Table payments;
};

TEST_F(LayawayReceipts, Tavorin2PrintsTheBannerTheRegisterAndEndsWithABareCut) {
    withQuirk("layawayBanner");
    EXPECT_TRUE(runReceipt(session, "Tavorin2", layaway()));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "tavorin2_sale"));
}

TEST_F(LayawayReceipts, Tavorin3AndPirvonPrintPricesWithTaxAndThePaymentsCreditLast) {
    // Both routines share every expectation but two: the title before the number and the "S/TOTAL"
    // line.
    for (const char* routine : {"Tavorin3", "PIRVON"}) {
        SCOPED_TRACE(routine);
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, layaway()));
        const QString text = spelled(printed());
        // The tax of the line is 26. The price column shows 100 + 26 = 126 and the amount column 2
        // x 100 + 26 = 226. The asterisk after the code marks the taxed item.
        EXPECT_TRUE(text.contains("\n 2 Lavadora au      126.00       226.00|\nLAV-200         *|\n"))
            << text.toStdString();
        // The second item has no tax, so its code is followed by blanks and no asterisk.
        EXPECT_TRUE(text.contains("\nCAB-1           |\n"));
        // Given as credit 100, cash 50, credit 20, and printed with the cash first; the two
        // credits keep their order between themselves.
        EXPECT_TRUE(text.contains("\nEfectivo                           50.00|\nCredito planilla"
                                  "                  100.00|\nCredito extra                      20.00|\n"));
        EXPECT_TRUE(text.contains("\nCod. Vendedor :V07|\n"));
        // One comparison checks both directions: the line must be there for PIRVON and must be
        // missing for Tavorin3.
        EXPECT_EQ(text.contains("S/TOTAL"), QString(routine) == "PIRVON");
        EXPECT_TRUE(text.contains(routine == QString("PIRVON") ? "\nRECIBO  No.123 Fecha : 20/12/2026|\n"
                                                               : "\nCOMPROBANTE  No.123 Fecha : 20/12/2026|\n"));
    }
}

TEST_F(LayawayReceipts, Pirvon2PrintsTheCodeFirstAndTheAuthorisation) {
    session.settings.set("receipts/layaway_authorisation_1", "Autorizado por la oficina tributaria");
    given("update fadetapar1 set ncantidad = 1000 where norden = 2");
    EXPECT_TRUE(runReceipt(session, "PIRVON2", layaway()));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "pirvon2_sale"));
}

TEST_F(LayawayReceipts, APaymentPrintsTheBalanceBeforeAndAfterAndOpensTheDrawerForCash) {
    payments = Table({"ccodformpa", "cdetformpa", "nmontoapli"}, {{"01", "Efectivo", 50_d}});
    EXPECT_TRUE(runReceipt(session, "COMPROFACAPATAVORIN", layaway()));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "layaway_payment"));

    // The last line on credit opens no drawer.
    output.jobs.clear();
    payments = Table({"ccodformpa", "cdetformpa", "nmontoapli"}, {{"01", "Efectivo", 30_d}, {"99", "Credito", 20_d}});
    EXPECT_TRUE(runReceipt(session, "COMPROFACAPATAVORIN", layaway()));
    // Characters 27 and "p" are the printer command that pulses the drawer. Cash of 30 is still
    // among the payments, yet the credit line that ends them decides.
    EXPECT_FALSE(spelled(printed()).contains("<27>p"));
}

TEST_F(LayawayReceipts, ALayawayWhoseUserIsGonePrintsWithoutACashierAndAMissingOneIsRefused) {
    // The layaway stays and only its user can't be found, so the name is left blank and the
    // receipt prints. In the second half the header itself is missing, which is refused with a
    // message.
    given("update faencapar1 set ccodigousu = 'NADIE'");
    EXPECT_TRUE(runReceipt(session, "PIRVON", layaway()));
    EXPECT_TRUE(spelled(printed()).contains("\nNombre Cajero :|\n"));
    EXPECT_FALSE(runReceipt(session, "Tavorin2", layaway(-999)));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
}

} // namespace
} // namespace nivar
