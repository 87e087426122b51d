#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The association's cash ticket.
class PekmurReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        employer();
        session.vpbc_nomusuario = "María Cajera";
        onDay(3);
    }

    void onDay(int day) {
        session.clock = [day] { return QDateTime(QDate(2026, 12, day), QTime(10, 0)); };
    }
};

TEST_F(PekmurReceipt, AClosedSalePrintsTheTicketWithEveryLineWhateverItsUnit) {
    // A line whose unit is unknown still prints, as the totals count it.
    closeCashSale();
    given("update fahdetadoc set cunimedida = 'ZZZZ' where nconsdocum = 9001 and norden = 2");
    given("update fahdocumen set ccodtipcli = '0001' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROPEKMUR", reprintOf(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "pekmur_closed_reprint"));
    EXPECT_EQ(output.printerQuestions, 1);
}

TEST_F(PekmurReceipt, TheColourFollowsTheDaysParityAndEveryPaymentPrints) {
    onDay(4);
    EXPECT_TRUE(runReceipt(session, "COMPROPEKMUR", callFor(loanSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\n<27>p0t1|\n<27>r0|\n<27>K9|\n<27>K9|\n|\n"));
    // The lower-coded form heads the ticket; both pay, and a sale without tax marks nothing.
    EXPECT_THAT(text, Mentions("|\nEfectivo                       10,000.00|\nTIQUETE CAJA: 124 Efectivo|"));
    EXPECT_THAT(text, Mentions("|\n    1.00 Refrigeradora        300,000.00|"));
    EXPECT_THAT(text, Mentions("|\n             I.V.A.    :           0.00|"));
    EXPECT_THAT(text, Mentions("|\n             PAGO      :      10,000.00|\n             PAGO      :     290,000.00|\n"
                               "             CAMBIO    :           0.00|\n|\nTipo Cliente: |\nCAJERO: María Cajera|"));

    // Without payments: an empty form, 0.00, and no "PAGO".
    output.jobs.clear();
    given("delete from fapagodocu where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "COMPROPEKMUR", callFor(loanSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\n" + QString(25, u' ') + "           0.00|\nTIQUETE CAJA: 124 |"));
    EXPECT_THAT(spelled(printed()), testing::Not(Mentions("PAGO")));

    // A cancelled choice prints nothing.
    output.jobs.clear();
    output.chosenPrinter.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROPEKMUR", callFor(loanSale)));
    EXPECT_TRUE(output.jobs.empty());
}

} // namespace
} // namespace nivar
