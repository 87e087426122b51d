/*
 * Prints bus tickets through the routine "tiquetes" and checks the vouchers, the printer used and
 * the messages for a number that is zero or unknown.
 */
#include "receipt_scenario.h"
#include "receipts/receipt_call.h"

namespace nivar {
namespace {

class BusTickets : public ReceiptScenario {
protected:
    /// A ticket of three travel days: two with both trips, and one with neither.
    BusTickets() {
        // Stored from the constructor, which GoogleTest runs before SetUp, so these rows cannot
        // build on anything ReceiptScenario::SetUp adds.
        given("insert into fpdocument (cnumdocume, ccodigocaj, cidruta, cidempresa, cnombrecli, cidasociad, "
              "ccodigousu, nmontotota, dfechacrea) values ('0000000042', '0005', 'CARSJO', 'TRANSVA', "
              "'ARAYA MONGE ANA LUCÍA', '1001', 'ADMIN', 2600, '2026-12-28')");
        // The days go in as 30, 29, 31, so the vouchers come out by date only if the routine sorts
        // them.
        given("insert into fpdetadocu (cnumdocume, dfecha, cidhorario, centrada, csalida, npreciotot) values "
              "('0000000042', '2026-12-30', 'DIURNO', 'S', 'S', 1300), "
              "('0000000042', '2026-12-29', 'DIURNO', 'S', 'S', 1300), "
              "('0000000042', '2026-12-31', 'DIURNO', 'N', 'N', 0)");
    }

    static ReceiptCall ticket(qint64 number) {
        return {.plcc_nconsdocum = number, .extra = " Ana Araya ", .vlcc_cidasociad = "1001 "};
    }
};

TEST_F(BusTickets, PrintOneVoucherPerTripInTravelDateOrder) {
    ASSERT_TRUE(runReceipt(session, "tiquetes", ticket(42)));
    EXPECT_TRUE(printsAsExpected(printed(), "bus-tickets"));
    EXPECT_EQ(output.jobs.back().printer, "Recibos");
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(BusTickets, SayWhenThereIsNothingToPrint) {
    EXPECT_TRUE(runReceipt(session, "TIQUETES", ticket(0)));
    EXPECT_TRUE(runReceipt(session, "TIQUETES", ticket(77)));
    EXPECT_THAT(user.told(),
                ElementsAre("Debe seleccionar el pasaje que desea imprimir.", "No existen datos para imprimir."));
    // The two calls above printed nothing, so an empty job list here also covers them; a print
    // without a printer still returns true.
    output.chosenPrinter.clear();
    EXPECT_TRUE(runReceipt(session, "TIQUETES", ticket(42)));
    EXPECT_THAT(output.jobs, IsEmpty()) << "without a printer nothing is printed";
}

} // namespace
} // namespace nivar
