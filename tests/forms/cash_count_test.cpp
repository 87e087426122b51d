#include "core/cash_count.h"
#include "forms/cash_count_dialog.h"
#include "forms/layouts/cash_count_layout.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class CashCounting : public FormScenario {
protected:
    CashCounting() { session.devices->layouts.add({cashCountLayout()}); }

    const CashCountRequest request{"0001", Table({"ccodmoneda", "nsaldoefec"}, {{"001", 71000}, {"002", 40}})};
};

TEST_F(CashCounting, WhatIsLeftOfABreakdownRoundsToTheSmallestCoin) {
    const Table colones = denominations(session, "001");
    for (const auto& [amount, total] : {std::pair{2347, 2345}, {2348, 2350}, {0, 0}, {-50, 0}})
        EXPECT_EQ(countedTotal(distribuir_monedas(amount, colones)), total);
    EXPECT_EQ(distribuir_monedas(2347, colones).texts("cantidad").join(' '), "0 0 0 1 0 0 3 0 1 2 0");
}

TEST_F(CashCounting, TheTotalFollowsTheTypingAndIsHandedBack) {
    inDialog("frmdesgmoneda", [&](Form& dialog) {
        type("3{Enter}12");
        EXPECT_EQ(dialog["txtdiferencia"].number(), 180000 - 71000);
        type("{Backspace}{Enter}");
        photograph(dialog);
        type("{Ctrl+P}{F2}");
    });
    EXPECT_EQ(frmdesgmoneda(workspace, request), Decimal(70000));
    EXPECT_THAT(output.reports.at(0).text(), Mentions("Diferencia -1,000.00"));
    nivar::photograph(output.reports.at(0).document);
}

TEST_F(CashCounting, AUserWithoutTheRightNeitherSeesNorPrintsTheBalance) {
    session.vpbc_codusuario = "BODEGA";
    inDialog("frmdesgmoneda", [&](Form& dialog) {
        EXPECT_FALSE(dialog["txtsaldo"].isShown() || dialog["txtdiferencia"].isShown());
        dialog["opgTipo_calculo"].enter(2);
        type("2348{Enter}");
        EXPECT_EQ(dialog["txtmontototal"].number(), 2350);
        type("{Ctrl+P}");
        dialog["Combomoneda1"].enter("002");
        EXPECT_EQ(dialog["txtdiferencia"].number(), -40);
        type("{Esc}");
    });
    EXPECT_FALSE(frmdesgmoneda(workspace, request));
    const QString printed = output.reports.at(0).text();
    EXPECT_THAT(printed, Mentions("Saldo según arqueo 2,350.00"));
    EXPECT_FALSE(printed.contains("71,000") || printed.contains("Diferencia"));
}

} // namespace
} // namespace nivar
