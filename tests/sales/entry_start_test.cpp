/*
 * Checks how invoicing takes a register, holds it and gives it back. startInvoicing marks the
 * register's row in facajas "O", and the row reads "D" again once the form or the EntryStart that
 * holds it is gone. The tests therefore read cestadoact from the database after each success,
 * refusal or race, as a register left at "O" would turn away the next start.
 */
#include "entry_scenario.h"

#include <latch>

namespace nivar {
namespace {

class InvoicingStart : public EntryScenario {
protected:
    QString registerState() { return value("select cestadoact from facajas where ccodigocaj = '0001'").text(); }
};

TEST_F(InvoicingStart, TakesTheRegisterAndFreesItWhenItCloses) {
    InvoiceEntry& entry = signOn();
    EXPECT_EQ(registerState(), "O");
    EXPECT_EQ(entry.till().ccodigocaj, "0001");
    EXPECT_FALSE(entry.entering());
    EXPECT_TRUE(entry.mayClose());
    EXPECT_FALSE(entry.lists().bodegas.empty());
    closeForm();
    EXPECT_EQ(registerState(), "D");
}

TEST_F(InvoicingStart, TwoWorkstationsCannotTakeOneRegister) {
    // The one that takes the register holds it until the other has tried, however late the other comes to try.
    std::latch tried(2);
    // The winner waits at the latch with its EntryStart alive, so the loser always meets a taken
    // register. Without the wait, the winner could free it early and both would start.
    const int started = race(2, [&tried](Workstation& workstation, int) {
        try {
            const EntryStart start = startInvoicing(workstation.session, {"0001", "Caja principal"}, "Facturación");
            tried.arrive_and_wait();
        } catch (...) {
            // The loser counts down without waiting, which releases the winner, and rethrows so
            // that its start is not counted.
            tried.count_down();
            throw;
        }
    });
    EXPECT_EQ(started, 1);
    EXPECT_EQ(registerState(), "D");
    EXPECT_EQ(startInvoicing(session, {"0001", "Caja principal"}, "Facturación").formato.front().text("cconsforma"),
              "0001");
}

TEST_F(InvoicingStart, SharedRegistersAreTakenByMany) {
    withQuirk("sharedRegisters");
    // The register already reads "O", as if another workstation held it.
    given("update facajas set cestadoact = 'O' where ccodigocaj = '0001'");
    EXPECT_NO_THROW(startInvoicing(session, {"0001", "Caja principal"}, "Facturación"));
}

TEST_F(InvoicingStart, AStartThatStopsAfterTakingTheRegisterFreesIt) {
    // With no user marked as a seller, the start fails at a step that follows the taking of the
    // register.
    given("update geadminusu set cusuavende = 'N'");
    EXPECT_EQ(refusalOf([&] {
                  startInvoicing(session, {"0001", "Caja principal"}, "Facturación");
              }),
              "No fue posible traer los vendedores o no existen. Por favor verificar.");
    EXPECT_THAT(user.told(), Contains("No se han definido los vendedores."));
    EXPECT_EQ(registerState(), "D");
}

TEST_F(InvoicingStart, AMissingSettingStopsTheStartAndLeavesTheRegister) {
    const std::pair<const char*, const char*> cases[] = {
        {"delete from faparametr", "No fue posible cargar los parametros de facturación"},
        {"delete from inparametr", "No fue posible cargar los parametros de inventarios"},
        {"update faparacaja set cconsforma = '9999'",
         "No está definido el formato de impresión de la caja 0001.\nVerifique los parámetros de las cajas."},
    };
    for (const auto& [change, text] : cases) {
        // Each change is confined to its own transaction, so the next case finds the earlier
        // settings whole and meets its own refusal.
        Transaction scene(db);
        given(change);
        EXPECT_EQ(refusalOf([&] { startInvoicing(session, {"0001", "Caja principal"}, "Facturación"); }), text);
        EXPECT_EQ(registerState(), "D");
    }
}

TEST_F(InvoicingStart, ARegisterThatSellsWithoutStockOffersNoWarehouse) {
    given("update facajas set csinexiste = 'S'");
    const WarehouseChoices warehouses = cargar_bodegas(session, "0001");
    ASSERT_EQ(warehouses.size(), 3);
    EXPECT_EQ(warehouses[0].cdesbodega, "NO APLICA");
    EXPECT_EQ(warehouses[0].ccodbodega, "");
    EXPECT_EQ(cargar_bodegas(session, "0001", "0002").back().ccodbodega, "0002");
    const auto [preferred, initially] = cargar_preferidas(session, "0002");
    EXPECT_EQ(preferred.size(), 3);
    EXPECT_EQ(initially, "0000");
}

TEST_F(InvoicingStart, TheDateMovesOnWithTheServer) {
    const QDate nextDay = sampleDay().addDays(1);
    // Five seconds past midnight: starting the invoice, not the sign-on alone, must bring the new
    // day.
    session.serverClock = [nextDay] { return QDateTime(nextDay, QTime(0, 0, 5)); };
    signOn().pressNewOrSave();
    EXPECT_EQ(session.workDate(), nextDay);
}

} // namespace
} // namespace nivar
