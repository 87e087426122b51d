/*
 * Checks the credit workbooks cell by cell: charges, indicators, credit summary, placements and
 * the liquidity reserve. Each test fills a Table by hand, has a layout function turn it into a
 * SpreadsheetLayout, and passes both to spreadsheetReport with the fixture's session. Expected
 * cells are counted from the number of input rows, so adding a row to a table moves the totals,
 * signatures and lists below it. The placement and reserve layouts also take an options struct,
 * and the placement layout depends on the session's quirks and database functions, which must be
 * set up before it is built.
 */
#include "reports/credit/credit_workbooks.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using CreditWorkbooks = Scenario;

TEST_F(CreditWorkbooks, TheChargesAtMidnightWithTheirCountAndTotal) {
    std::vector<std::vector<Value>> charges;
    // The amounts run from 10 to 34, so the total is 25 × 10 + (0 + 1 + ... + 24) = 250 + 300 =
    // 550. The time of 14:30 is there to be cut off.
    for (int charge = 0; charge < 25; ++charge)
        charges.push_back({"OP-" + QString::number(charge), QDateTime(QDate(2026, 12, 3), QTime(14, 30)), "R1", "C01",
                           "Timbres", "1001", "Ana Arias", "S", "S", "+", "M", "N", "N", "N", Decimal(10 + charge)});
    // Not const, because chargesLayout changes the rows that it is given.
    Table rows({"cnumoperac", "dfetransac", "cnumrecibo", "ccodigocar", "cdetacargo", "cidasociad", "cnombreaso",
                "caplisobre", "ccuotsobre", "ctipoperad", "caplicable", "cmodicargo", "ccalsobpri", "ccapitaliz",
                "nmontocarg"},
               charges);
    // The layout comes before the workbook: this call sets the transaction times in rows to
    // midnight, and spreadsheetReport then writes the changed rows.
    const SpreadsheetLayout layout = chargesLayout(rows);
    EXPECT_EQ(rows.front()["dfetransac"].dateTime(), QDateTime(QDate(2026, 12, 3), QTime(0, 0)));
    const Workbook workbook = spreadsheetReport(session, rows, layout);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(3, 2).text(), "Reporte de Cargos Aplicados por Operación. ");
    EXPECT_EQ(sheet.value(10, 7).text(), "Asociado");
    // One cell joins the member's code and name, which are two columns in the table.
    EXPECT_EQ(sheet.value(11, 7).text(), "1001 Ana Arias");
    // The headings are in row 10, so the charge with index 24 is in row 11 + 24 = 35. The count
    // follows two rows below it and the total three.
    EXPECT_EQ(sheet.value(35, 2).text(), "OP-24");
    EXPECT_EQ(sheet.value(37, 2).text(), "Registros: ");
    // The count is text padded on the left to ten characters, so it is compared as text and not as
    // a number.
    EXPECT_EQ(sheet.value(37, 3).text(), QString("25").rightJustified(10));
    EXPECT_EQ(sheet.value(38, 2).text(), "Total Cargos: ");
    EXPECT_EQ(sheet.value(38, 3).number(), Decimal(25 * 10 + 300));
    EXPECT_EQ(sheet.styleAt(38, 3).numberFormat, amountFormat);
    EXPECT_EQ(sheet.styleAt(10, 2).fill, paletteColour(8));
}

TEST_F(CreditWorkbooks, TheIndicatorsAverageTheirFirstTwoPeriodsAndTheSummaryKeepsItsOrientation) {
    // The period headings are derived from the column names: p_01_2026 becomes \" Enero 2026\",
    // with a leading space.
    const Table rows({"relacion", "p_01_2026", "p_02_2026", "p_03_2026", "p_04_2026"},
                     {{"Liquidez", Decimal(10), Decimal(20), Decimal(30), Decimal(40)}});
    const Workbook workbook = spreadsheetReport(session, rows, indicatorsLayout(rows, "Indicadores"));
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(3, 3).text(), QString(10, ' ') + "Indicadores");
    EXPECT_EQ(sheet.value(10, 3).text(), " Enero 2026");
    // The average is put in after the first two periods and pushes the later ones one column to
    // the right: March goes to column 6 and April to 7. Its value is (10 + 20) / 2 = 15; the 30
    // and 40 take no part.
    EXPECT_EQ(sheet.value(10, 5).text(), "Promedio");
    EXPECT_EQ(sheet.value(10, 6).text(), " Marzo 2026");
    EXPECT_EQ(sheet.value(11, 5).number(), Decimal(15));
    EXPECT_EQ(sheet.value(11, 7).number(), Decimal(40));
    EXPECT_EQ(sheet.styleAt(11, 6).numberFormat, amountFormat);

    // Two columns are enough for this layout, and the heading in column 19 is written although the
    // table has no data for it.
    const Table credits({"cnombrecom", "nmontoapro"}, {{"Ana Arias", Decimal(500000)}});
    const Workbook summary = spreadsheetReport(session, credits, creditSummaryLayout());
    EXPECT_FALSE(summary.sheet().landscape);
    EXPECT_EQ(summary.sheet().value(7, 19).text(), "Tipo");
    EXPECT_EQ(summary.sheet().value(8, 3).number(), Decimal(500000));
}

/// Credit lines of the placement report, with every column of its three layouts.
Table placementLines(int count) {
    // Amounts grow with the line number, so a column's sum is its base times 1 + 2 + ... + count:
    // ten times the base for 4 lines, three times for 2. The spaces around the work centre show
    // which layouts trim it.
    std::vector<std::vector<Value>> lines;
    for (int line = 1; line <= count; ++line)
        lines.push_back({"Línea " + QString::number(line), Decimal(12), line, Decimal(1000 * line), Decimal(900 * line),
                         Decimal(800 * line), Decimal(100 * line), Decimal(50 * line), Decimal(700 * line),
                         Decimal(20 * line), Decimal(30 * line), Decimal(750 * line), "  Central  "});
    return Table({"cdetalleli", "ntasainter", "Operaciones", "nprincapro", "nmontoapro", "nDesembols", "deseterce",
                  "nmontrefun", "MontoColocacion", "MontoNota", "MontoNotaGeneral", "TotalColocacion", "cnombdivis"},
                 lines);
}

TEST_F(CreditWorkbooks, ThePlacementSumsItsLinesAndEachKindOfDisbursementOnce) {
    // An unknown kind between two known ones.
    const CreditPlacement placement{
        .disbursements = Table({"ctipotrans", "numop", "solicitado", "monto_aprobado", "desembolso", "refundido"},
                               {{"CKS", 1, Decimal(100), Decimal(90), Decimal(80), Decimal(5)},
                                {"ZZZ", 50, Decimal(5000), Decimal(5000), Decimal(5000), Decimal(500)},
                                {"PRO", 2, Decimal(200), Decimal(180), Decimal(160), Decimal(10)},
                                {"   ", 3, Decimal(300), Decimal(270), Decimal(240), Decimal(15)}})};
    // Four lines fill rows 11 to 14 and put the total in row 15. The blocks below hang from that
    // row: the count at +2, the signatures at +5 and +6, the disbursements' title at +8 and their
    // headings at +9.
    const Table lines = placementLines(4);
    const Workbook workbook = spreadsheetReport(session, lines, placementLayout(session, lines, placement));
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(3, 2).text(), "INFORME DE COLOCACIONES DE CREDITO");
    EXPECT_EQ(sheet.value(10, 8).text(), "Monto Refundido");
    EXPECT_EQ(sheet.styleAt(10, 8).fill, paletteColour(8));
    EXPECT_EQ(sheet.value(14, 2).text(), "Línea 4");
    EXPECT_EQ(sheet.value(15, 2).text(), QString(15, ' ') + "Total General");
    // The total is a formula over exactly the data rows, and the sheet also gives its value: for
    // the refunded amount 50 × (1 + 2 + 3 + 4) = 500.
    EXPECT_EQ(sheet.formulaAt(15, 4), "SUM(D11:D14)");
    EXPECT_EQ(sheet.value(15, 8).number(), Decimal(500));
    EXPECT_TRUE(sheet.value(15, 9).isNull());
    EXPECT_EQ(sheet.styleAt(12, 6).numberFormat, amountFormat);
    EXPECT_EQ(sheet.value(17, 2).text(), "Registros: ");
    EXPECT_EQ(sheet.value(17, 3).text(), QString("4").rightJustified(10));
    EXPECT_EQ(sheet.value(20, 7).text(), "________________ ");
    EXPECT_EQ(sheet.value(21, 5).text(), "    Hecho Por  ");
    EXPECT_EQ(sheet.value(23, 2).text(), "Detalle del Desembolso");
    EXPECT_EQ(sheet.value(24, 8).text(), "Monto Refundido");
    EXPECT_EQ(sheet.value(25, 2).text(), "Cheques:");
    // The unknown kind takes no row: the next kind follows, and one total sums the three.
    EXPECT_EQ(sheet.value(26, 2).text(), "Productos:");
    // The kind made of blanks is the one listed as \"Otros:\".
    EXPECT_EQ(sheet.value(27, 2).text(), "Otros:");
    EXPECT_EQ(sheet.value(28, 2).text(), "Total:");
    EXPECT_EQ(sheet.formulaAt(28, 4), "SUM(D25:D27)");
    // 1 + 2 + 3 = 6 operations and 5 + 10 + 15 = 30 refunded. With the unknown kind they would be
    // 56 and 530, so its large figures would show at once if it slipped in.
    EXPECT_EQ(sheet.value(28, 4).number(), Decimal(6));
    EXPECT_EQ(sheet.value(28, 8).number(), Decimal(30));
    EXPECT_EQ(sheet.styleAt(27, 8).numberFormat, amountFormat);
    EXPECT_TRUE(sheet.value(29, 2).isNull());
}

TEST_F(CreditWorkbooks, ThePlacementsLayoutFollowsTheCallerTheInstallationAndTheProcedures) {
    const Table lines = placementLines(2);
    // Paying third parties adds a column at 8. Two lines put the total in row 13, and the sums
    // reach column I.
    const Workbook payees =
        spreadsheetReport(session, lines, placementLayout(session, lines, {.toPayees = true, .workCentre = true}));
    const Worksheet& payee = payees.sheet();
    EXPECT_EQ(payee.value(10, 8).text(), "Desembolso a terceros");
    EXPECT_EQ(payee.formulaAt(13, 9), "SUM(I11:I12)");
    // The work centre stands outside the band, untrimmed.
    EXPECT_EQ(payee.value(10, 10).text(), "Centro de Trabajo");
    EXPECT_EQ(payee.value(11, 10).text(), "  Central  ");
    EXPECT_FALSE(payee.styleAt(10, 10).fill.has_value());

    // The quirk alone does not bring the extended layout. It also takes an applied filter and all
    // three functions in the database, and the steps below add these one at a time.
    withQuirk("extendedPlacement");
    const CreditPlacement filtered{.workCentre = true, .filterApplied = true};
    EXPECT_EQ(placementLayoutOf(session, filtered), PlacementLayout::Standard);
    // Two of the three functions are created first, to show that a partial set still gives the
    // standard layout.
    for (const QString procedure :
         {"usp_sel_credito_montocolocacionesperiodo_filter", "usp_sel_credito_montonotasdebito_filter"})
        given("create function " + procedure + "() returns integer language sql as $$ select 1 $$");
    // The catalogue is told to forget after functions are created, so that the next question looks
    // at the database afresh and not at an earlier answer.
    session.catalogue.forget();
    EXPECT_EQ(placementLayoutOf(session, filtered), PlacementLayout::Standard);
    given("create function usp_sel_credito_montonotasdebitogeneral_filter() returns integer language sql as "
          "$$ select 1 $$");
    session.catalogue.forget();
    // All the functions exist by now; what is lacking here is filterApplied, and that is enough to
    // stay with the standard layout.
    EXPECT_EQ(placementLayoutOf(session, {.workCentre = true}), PlacementLayout::Standard);
    const Workbook extended = spreadsheetReport(session, lines, placementLayout(session, lines, filtered));
    const Worksheet& sheet = extended.sheet();
    EXPECT_EQ(sheet.value(10, 4).text(), "#Op Colocadas");
    EXPECT_EQ(sheet.value(10, 11).text(), "Total Colocación");
    EXPECT_EQ(sheet.value(10, 12).text(), "Centro de Trabajo");
    // The extended layout trims the work centre, unlike the one for payees, and leaves its cell in
    // the total row null.
    EXPECT_EQ(sheet.value(11, 12).text(), "Central");
    EXPECT_EQ(sheet.formulaAt(13, 11), "SUM(K11:K12)");
    EXPECT_TRUE(sheet.value(13, 12).isNull());
    // The disbursements' headings are again nine rows below the total, 13 + 9 = 22, but the
    // refunded amount is in column 9 instead of 8.
    EXPECT_EQ(sheet.value(22, 9).text(), "Monto Refundido");
}

/// A month of 30 days that begins on a Saturday (November 2025), without Saturdays and Sundays, and two accounts.
class LiquidityReserveWorkbook : public Scenario {
protected:
    LiquidityReserveWorkbook() {
        QStringList columns{"ccuentacon", "cnomcuenta"};
        std::vector<Value> percentages{"2-01", "Porcentaje"};
        // The columns run to 31 whatever the month; for November the last one belongs to no day.
        // The 4th alone has 20 %, so a percentage taken from the wrong day changes the figures.
        for (int day = 1; day <= 31; ++day) {
            columns << "p" + QString::number(day);
            percentages.push_back(day == 4 ? "20%" : "15%");
        }
        reserve.percentages = Table(columns, {percentages})[0];
        QStringList balanceColumns{"ccuentacon", "cnomcuenta"};
        for (int day = 1; day <= 31; ++day)
            balanceColumns << "d" + QString::number(day);
        // Builds one row per account with the same amount on each day, so a month's total is the
        // amount times the number of reserve days and the average is the amount itself.
        const auto accounts = [&](const std::vector<std::pair<QString, int>>& each) {
            std::vector<std::vector<Value>> rows;
            for (const auto& [account, amount] : each) {
                std::vector<Value> row{account, "Cuenta " + account};
                for (int day = 1; day <= 31; ++day)
                    row.push_back(Decimal(amount));
                rows.push_back(row);
            }
            return Table(balanceColumns, rows);
        };
        // Together 1,000 a day, which makes the required reserve easy to read: 150 at 15 % and 200
        // at 20 %.
        balances = accounts({{"2-01-01", 600}, {"2-01-02", 400}});
        reserve.books = accounts({{"1-01", 180}});
        // A day in the middle of the month, to show that the reserve days are those of the whole
        // month and do not start at this date.
        reserve.month = QDate(2025, 11, 20);
        reserve.filter = "Noviembre 2025";
        several = accounts({{"1-01", 100}, {"1-02", 60}, {"1-03", 40}});
    }

    LiquidityReserve reserve;
    Table balances;
    Table several;
};

TEST_F(LiquidityReserveWorkbook, TheReserveDaysFollowTheWeekAndTheHolidays) {
    // Thirty days less five Saturdays and five Sundays leave 20, and the first of them is Monday
    // the 3rd.
    const std::vector<QDate> weekdays = reserveDays(reserve);
    ASSERT_EQ(weekdays.size(), 20u);
    EXPECT_EQ(weekdays.front(), QDate(2025, 11, 3));
    // A holiday on a Wednesday is out, unless holidays count; one on a Saturday is out even where Saturdays count.
    reserve.holidays = {QDate(2025, 11, 5), QDate(2025, 11, 8)};
    EXPECT_EQ(reserveDays(reserve).size(), 19u);
    reserve.saturdays = true;
    // 20 weekdays and 5 Saturdays, less the two holidays, are 23. When holidays count, both come
    // back and make 25.
    EXPECT_EQ(reserveDays(reserve).size(), 23u);
    reserve.holidaysCount = true;
    EXPECT_EQ(reserveDays(reserve).size(), 25u);
    // Assigning a new struct also drops the holidays set above. February 2024 checks the end of
    // the month in a leap year.
    reserve = {.month = QDate(2024, 2, 1), .saturdays = true, .sundays = true};
    EXPECT_EQ(reserveDays(reserve).back(), QDate(2024, 2, 29));
}

TEST_F(LiquidityReserveWorkbook, OneBookRowGivesTheExcessOverTheRequiredReserve) {
    // The 20 days take columns 4 to 23, D to W, with the total in 24 and the average in 25.
    // Changing the number of days moves these last two.
    const Workbook workbook = spreadsheetReport(session, balances, reserveLayout(session, reserve, ReserveBooks::One));
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(4, 3).text(), QString(11, ' ') + "RESERVA DE LIQUIDEZ.");
    EXPECT_EQ(sheet.value(6, 3).text(), "Noviembre 2025");
    EXPECT_EQ(sheet.value(9, 4).text(), " " + QString("3").rightJustified(10) + " ");
    EXPECT_EQ(sheet.value(9, 24).text(), "TOTALES");
    EXPECT_EQ(sheet.value(9, 25).text(), "PROMEDIO");
    // Column 5 is Tuesday the 4th, the second reserve day, and carries its own percentage.
    EXPECT_EQ(sheet.value(10, 5).text(), "20%");
    EXPECT_EQ(sheet.styleAt(10, 5).fill, paletteColour(6));
    EXPECT_EQ(sheet.value(11, 4).number(), Decimal(600));
    EXPECT_EQ(sheet.formulaAt(11, 24), "SUM(D11:W11)");
    EXPECT_EQ(sheet.value(11, 25).number(), Decimal(600));
    // E is 13: each day 1,000, the month 20,000.
    EXPECT_EQ(sheet.value(13, 3).text(), "   TOTAL  ");
    EXPECT_EQ(sheet.formulaAt(13, 4), "SUM(D11:D12)");
    EXPECT_EQ(sheet.value(13, 24).number(), Decimal(20000));
    // The required reserve at each day's own percentage: 150, and 200 on the 4th.
    for (int row : {16, 17}) {
        EXPECT_EQ(sheet.value(row, 4).number(), Decimal(150));
        EXPECT_EQ(sheet.value(row, 5).number(), Decimal(200));
        EXPECT_EQ(sheet.value(row, 24).number(), Decimal(150 * 19 + 200));
    }
    // The excess is the books less the required reserve: 180 - 150 = 30 on an ordinary day and 180
    // - 200 = -20 on the 4th. Over the month that is 30 × 19 - 20 = 550.
    EXPECT_EQ(sheet.value(19, 4).number(), Decimal(180));
    EXPECT_EQ(sheet.value(19, 3).text(), "      entidad según libros.");
    EXPECT_EQ(sheet.value(20, 4).number(), Decimal(30));
    EXPECT_EQ(sheet.value(20, 5).number(), Decimal(-20));
    EXPECT_EQ(sheet.value(20, 24).number(), Decimal(30 * 19 - 20));
    EXPECT_EQ(sheet.value(20, 3).text(), "   (4)Exceso o insuficiencia Reserva Liquidez.");
    EXPECT_TRUE(sheet.styleAt(20, 4).bold);
    EXPECT_EQ(sheet.styleAt(20, 4).numberFormat, amountFormat);
}

TEST_F(LiquidityReserveWorkbook, SeveralBookRowsAreTotalledAndTheSelectedTitlesListed) {
    // Three book rows add up to 100 + 60 + 40 = 200 in a total row of their own, and the excess in
    // the row below is taken from that sum: 50 on an ordinary day and 0 on the 4th.
    reserve.books = several;
    reserve.titlesWanted = true;
    reserve.titles = Table({"sel", "cidoperaci", "cidinstrum", "dfechacrea", "dfechafina", "nmtofacial"},
                           {{1, "T-1", "BONO", QDate(2025, 1, 1), QDate(2026, 1, 1), Decimal(500)},
                            {0, "T-2", "BONO", QDate(2025, 1, 1), QDate(2026, 1, 1), Decimal(900)},
                            {1, "T-3", "CDP", QDate(2025, 2, 1), QDate(2026, 2, 1), Decimal(250)}});
    const Workbook workbook =
        spreadsheetReport(session, balances, reserveLayout(session, reserve, ReserveBooks::Several));
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(15, 3).text(), " (2) RESERVA DE LIQUIDEZ REQUERIDA ");
    EXPECT_EQ(sheet.value(15, 4).number(), Decimal(150));
    EXPECT_EQ(sheet.value(17, 3).text(), " (3) Reserva de liquidez según libros");
    EXPECT_EQ(sheet.value(21, 3).text(), " Total Libros ");
    EXPECT_EQ(sheet.value(21, 4).number(), Decimal(200));
    EXPECT_EQ(sheet.value(22, 4).number(), Decimal(50));
    EXPECT_EQ(sheet.value(22, 5).number(), Decimal(0));
    EXPECT_EQ(sheet.formulaAt(22, 24), "SUM(D22:W22)");
    // The average divides by all 20 days, also the one with no excess: 950 / 20 = 47.5.
    EXPECT_EQ(sheet.value(22, 25).number(), Decimal(50 * 19) / Decimal(20));
    EXPECT_EQ(sheet.value(27, 2).text(), "Número de Título");
    EXPECT_EQ(sheet.value(28, 2).text(), "T-1");
    // T-2 has 0 in sel and takes no row, so T-3 follows T-1 directly. The total is 500 + 250 =
    // 750, without the 900 of T-2.
    EXPECT_EQ(sheet.value(29, 2).text(), "T-3");
    EXPECT_EQ(sheet.value(30, 3).text(), "   TOTAL  ");
    EXPECT_EQ(sheet.value(30, 6).number(), Decimal(750));

    // Titles wanted and none selected: told, and the workbook is written without them.
    reserve.titles = Table({"sel", "cidoperaci"}, {{0, "T-2"}});
    const Workbook without =
        spreadsheetReport(session, balances, reserveLayout(session, reserve, ReserveBooks::Several));
    EXPECT_EQ(user.told().last(), "No se mostraron los títulos debido a que no se encontró ninguno seleccionado");
    EXPECT_TRUE(without.sheet().value(27, 2).isNull());
}

} // namespace
} // namespace nivar
