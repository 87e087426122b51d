#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The wide invoice over the shared sales, printed by a known user.
class WideInvoice : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.vpbc_nomusuario = "Carla Jiménez";
        given("update fadetadocu set cnumproduc = case norden when 1 then 'B-7' when 2 then 'A-12' else 'C-1' end"
              " where nconsdocum = 9001");
        given("update fadocument set nmontodesc = 200 where nconsdocum = 9001");
    }
};

TEST_F(WideInvoice, LinesByCodeWithTheirOwnTotalsAndTheMarkInColumn83) {
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    ReceiptCall call = callFor(cashSale);
    call.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "VELTRA", call));
    // The work date on the reprint line and after the invoice's date.
    QByteArray job = printed();
    job.replace(session.workDate().toString("dd/MM/yyyy").toLatin1(), "<hoy>");
    EXPECT_TRUE(printsAsExpected(job, "veltra_reprint"));
}

TEST_F(WideInvoice, ALoanCountsOneLineAndAWideTotalPrintsWhole) {
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "VELTRA", callFor(loanSale)));
    const QString text = spelled(printed());
    // Ten, the line, the loan, the totals and the cut.
    EXPECT_THAT(text, BeginsWith("<27><67><" + QString::number(10 + 1 + 1 + 9 + 7) + ">|"));
    EXPECT_THAT(text, Mentions("|\nCondiciones de pago:|\nEfectivo             10,000.00|\nCondiciones de pago:|\n"
                               "Crédito             290,000.00|\nNo. Operacion: P-2026-77 Cuota 12,500.00|\n"
                               "Financiamiento 300,000.00|\n"));
    EXPECT_THAT(text, Mentions("Refrigeradora      1.0000         300,000.00             300,000|"));
}

} // namespace
} // namespace nivar
