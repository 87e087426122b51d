/*
 * Drives the cash count dialog by its keys and checks the breakdown of an amount into notes and
 * coins. A dialog test hands its steps to inDialog before it calls frmdesgmoneda, since that call
 * opens the dialog and returns when it closes. The returned total and the printed report are read
 * afterwards.
 */
#include "core/cash_count.h"
#include "forms/cash_count_dialog.h"
#include "forms/grid.h"
#include "forms/layouts/cash_count_layout.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class CashCounting : public FormScenario {
protected:
    CashCounting() { session.devices->layouts.add({cashCountLayout()}); }

    // The balance expected in each currency. The dialog's difference is the counted total less
    // this, so 002 with nothing counted gives 0 - 40 = -40.
    const CashCountRequest request{"0001", Table({"ccodmoneda", "nsaldoefec"}, {{"001", 71000}, {"002", 40}})};
};

TEST_F(CashCounting, WhatIsLeftOfABreakdownRoundsToTheSmallestCoin) {
    const Table colones = denominations(session, "001");
    // Amounts go to the nearest multiple of 5, so 2347 falls to 2345 and 2348 rises to 2350; a
    // negative amount gives no coins.
    for (const auto& [amount, total] : {std::pair{2347, 2345}, {2348, 2350}, {0, 0}, {-50, 0}})
        EXPECT_EQ(countedTotal(distribuir_monedas(amount, colones)), total);
    EXPECT_EQ(distribuir_monedas(2347, colones).texts("cantidad").join(' '), "0 0 0 1 0 0 3 0 1 2 0");
}

TEST_F(CashCounting, TheTotalFollowsTheTypingAndIsHandedBack) {
    inDialog("frmdesgmoneda", [&](Form& dialog) {
        type("3{Enter}12");
        // The 12 is still being typed and counts already: 3 x 20,000 + 12 x 10,000 = 180,000.
        EXPECT_EQ(dialog["txtdiferencia"].number(), 180000 - 71000);
        // Backspace turns the 12 into 1, so the total becomes 60,000 + 10,000 = 70,000, which is
        // 1,000 under the balance.
        type("{Backspace}{Enter}");
        photograph(dialog);
        type("{Ctrl+P}{F2}");
    });
    EXPECT_EQ(frmdesgmoneda(workspace, request), Decimal(70000));
    EXPECT_THAT(output.reports.at(0).text(), Mentions("Diferencia -1,000.00"));
    nivar::photograph(output.reports.at(0).document);
}

// A scan typed into a count was cut to 744,100,000 notes of 20,000, and the dialog showed and printed a count of
// 14,882,000,000,000. The count is refused as the picture cannot hold it; the total never follows a cut number.
TEST_F(CashCounting, ACountThatTheGridCannotHoldIsRefusedAndNeitherShownNorPrinted) {
    inDialog("frmdesgmoneda", [&](Form& dialog) {
        type("7441000000003");
        EXPECT_EQ(dialog["txtmontototal"].number(), 0) << "the total follows no cut count";
        type("{Enter}");
        EXPECT_THAT(user.told(), ElementsAre("El monto máximo que admite el campo es 999,999,999"));
        EXPECT_EQ(dialog.control<Grid>("Grid1").rows()[0].number("cantidad"), 0);
        EXPECT_EQ(dialog.control<Grid>("Grid1").currentRow(), 0);
        // The 3 replaces the refused digits instead of joining them: three notes of 20,000 give
        // the 60,000 returned.
        type("3{Enter}{Ctrl+P}{F2}");
    });
    EXPECT_EQ(frmdesgmoneda(workspace, request), Decimal(60000));
    // Four of the thirteen keys go past nine digits, yet the notice is given once; told() above
    // held the refusal on leaving.
    EXPECT_THAT(user.notices, ElementsAre("El monto máximo que admite el campo es 999,999,999"));
    const QString printed = output.reports.at(0).text();
    EXPECT_THAT(printed, Mentions("Saldo según arqueo 60,000.00"));
    EXPECT_FALSE(printed.contains("744,100,000") || printed.contains("14,882,000,000,000")) << printed.toStdString();
}

// "1,5" typed into a count became a count of 1, silently, and the total followed it. A count that the grid cannot
// read as its number is refused as a box refuses it, the total never follows it, and the count mended is applied.
TEST_F(CashCounting, ACountThatTheGridCannotReadIsRefusedAndTheTotalNeverFollowsIt) {
    inDialog("frmdesgmoneda", [&](Form& dialog) {
        const Grid& grid = dialog.control<Grid>("Grid1");
        // 1,5 cannot be read as a number, while 1.5 can but has a decimal that the picture lacks,
        // hence the other message.
        const std::pair<const char*, const char*> refused[]{
            {"1,5{Enter}", "El número no es válido: la coma solo separa los miles, de tres en tres, y el punto los "
                           "decimales."},
            {"1,5{F2}", "El número no es válido: la coma solo separa los miles, de tres en tres, y el punto los "
                        "decimales."},
            {"1.5{Enter}", "El monto máximo que admite el campo es 999,999,999"},
        };
        for (const auto& [typed, told] : refused) {
            SCOPED_TRACE(typed);
            type(typed);
            EXPECT_THAT(user.told(), ElementsAre(told));
            EXPECT_EQ(dialog["txtmontototal"].number(), 0) << "the total follows no count that is refused";
            EXPECT_EQ(grid.rows()[0].number("cantidad"), 0);
            EXPECT_EQ(grid.currentRow(), 0);
        }
        photograph(dialog, "frmdesgmoneda-refused");
        type("2{Enter}{F2}");
    });
    EXPECT_EQ(frmdesgmoneda(workspace, request), Decimal(40000));
}

TEST_F(CashCounting, AUserWithoutTheRightNeitherSeesNorPrintsTheBalance) {
    session.vpbc_codusuario = "BODEGA";
    inDialog("frmdesgmoneda", [&](Form& dialog) {
        EXPECT_FALSE(dialog["txtsaldo"].isShown() || dialog["txtdiferencia"].isShown());
        dialog["opgTipo_calculo"].enter(2);
        type("2348{Enter}");
        EXPECT_EQ(dialog["txtmontototal"].number(), 2350);
        type("{Ctrl+P}");
        // The new currency starts with nothing counted, and the difference is still worked out
        // though this user does not see it.
        dialog["Combomoneda1"].enter("002");
        EXPECT_EQ(dialog["txtdiferencia"].number(), -40);
        type("{Esc}");
    });
    // Esc gives the count up, so no total comes back. The report was printed earlier, before the
    // currency changed.
    EXPECT_FALSE(frmdesgmoneda(workspace, request));
    const QString printed = output.reports.at(0).text();
    EXPECT_THAT(printed, Mentions("Saldo según arqueo 2,350.00"));
    EXPECT_FALSE(printed.contains("71,000") || printed.contains("Diferencia"));
}

} // namespace
} // namespace nivar
