#include "output/sheet_reader.h"
#include "reports/commissions/commission_report.h"
#include "support/books.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

namespace nivar {
namespace {

const QDate today(2026, 12, 15);

/// Commissions of their own: two sellers, two suppliers, two currencies, paid on three days; the last paid a second
/// after the range's last minute.
class CommissionReport : public Scenario {
protected:
    CommissionReport() {
        session.vpbdfechahoy = QDateTime(today, QTime(9, 0));
        given("delete from cppagocomi");
        given(
            "insert into cppagocomi (nidcomisio, nconsdocum, cnumdocume, cnumproduc, ccodigousu, ccvendedor, "
            "ccodprovee, cidlinea, cidcliente, dfechapago, nporcentaj, nmontotalp, ccodmoneda, ntipocambi, "
            "cestadocom) values "
            "(1, 0, '000000000000101', 'P1', 'ANA', '', '0001', '', 'C001', '2026-12-10 10:00', 5, 100, '001', 1, 'P'),"
            "(2, 0, '000000000000102', 'P2', 'ANA', '', '0002', '', 'C001', '2026-12-11 23:59:30', 5, 40, '002', 1, "
            "'P'),"
            "(3, 0, '000000000000103', 'P1', 'LUIS', '', '0001', '', '', '2026-12-12 00:00', 5, 7, '001', 1, 'A'),"
            "(4, 0, '000000000000104', 'P3', 'LUIS', '', '0002', '', 'C002', '2026-12-12 00:00:01', 5, 3, '001', 1, "
            "'N')");
    }

    static QStringList column(const Table& rows, const QString& name) {
        QStringList values;
        for (const Row& row : rows)
            values << row.text(name);
        return values;
    }
};

TEST_F(CommissionReport, TheStandardReportFiltersGroupsAndTellsItsFilter) {
    CommissionReportOptions options{.state = CommissionState::All};
    CommissionRows all = commissionReport(session, options);
    EXPECT_EQ(column(all.rows, "nidcomisio"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(all.filter, " , Todos los proveedores , Todos los vendedores , Todos las facturas. ");
    // The state: pending alone, paid alone; "N" only among all states.
    options.state = CommissionState::Pending;
    EXPECT_EQ(column(commissionReport(session, options).rows, "nidcomisio"), (QStringList{"1", "2"}));
    options.state = CommissionState::Paid;
    EXPECT_EQ(column(commissionReport(session, options).rows, "nidcomisio"), (QStringList{"3"}));

    // By seller: the code, the amounts of both currencies added as stored, the other columns empty.
    options = {.state = CommissionState::All, .grouping = CommissionGrouping::BySeller};
    const Table bySeller = commissionReport(session, options).rows;
    EXPECT_EQ(column(bySeller, "ccodigousu"), (QStringList{"ANA", "LUIS"}));
    EXPECT_EQ(column(bySeller, "nmontotalp"), (QStringList{"140", "10"}));
    EXPECT_EQ(bySeller[0].text("nidcomisio"), "");
    options.grouping = CommissionGrouping::BySupplier;
    EXPECT_EQ(column(commissionReport(session, options).rows, "nmontotalp"), (QStringList{"107", "43"}));

    // A supplier and a seller, an invoice range and whole days of payment.
    options = {.supplier = {"0002", "Distribuidora Central  "},
               .seller = {"ANA", "Ana Mora"},
               .invoices = true,
               .firstInvoice = "000000000000000",
               .lastInvoice = "000000000000102",
               .paid = true,
               .from = QDate(2026, 12, 11),
               .to = QDate(2026, 12, 11),
               .state = CommissionState::All};
    const CommissionRows chosen = commissionReport(session, options);
    EXPECT_EQ(column(chosen.rows, "nidcomisio"), (QStringList{"2"}));
    EXPECT_EQ(chosen.filter, " ,Proveedor :Distribuidora Central,Vendedor :Ana MoraDe la factura:            0.00 a la "
                             "factura :         102.00");
    // The day ends at its last instant: the payment a second after 00:00 of the next day is out.
    options = {.paid = true, .from = QDate(2026, 12, 12), .to = QDate(2026, 12, 12), .state = CommissionState::All};
    EXPECT_EQ(column(commissionReport(session, options).rows, "nidcomisio"), (QStringList{"3", "4"}));
    options.to = QDate(2026, 12, 11);
    options.from = QDate(2026, 12, 11);
    EXPECT_EQ(column(commissionReport(session, options).rows, "nidcomisio"), (QStringList{"2"}));
}

TEST_F(CommissionReport, RangesOutOfOrderAreRefusedTickedOrNot) {
    const std::vector<std::tuple<CommissionReportOptions, QString>> cases{
        // Only the first box filled: the padded number is greater than the empty text.
        {{.firstInvoice = "000000000000009"}, "El rango de facturas es incorrecto."},
        {{.invoices = true, .firstInvoice = "000000000000009", .lastInvoice = "000000000000001"},
         "El rango de facturas es incorrecto."},
        {{.from = QDate(2026, 12, 2), .to = QDate(2026, 12, 1)}, "El rango de fechas es incorrecto."},
        {{.byClient = true, .byCurrency = true}, "Debe seleccionar la moneda."}};
    for (const auto& [options, refusal] : cases) {
        const auto run = [&] {
            options.byClient ? void(clientCommissions(session, options)) : void(commissionReport(session, options));
        };
        EXPECT_EQ(refusalOf(run), refusal);
    }
    // Only the second box filled: from 0 to that number.
    const CommissionReportOptions upTo{.invoices = true, .lastInvoice = "000000000000101"};
    EXPECT_EQ(column(commissionReport(session, upTo).rows, "nidcomisio"), (QStringList{"1"}));
}

TEST_F(CommissionReport, TheListingByClientEndsEachCurrencyWithItsOwnTotal) {
    CommissionReportOptions options{.byClient = true, .state = CommissionState::All};
    const Table rows = clientCommissions(session, options);
    // Every line that has a client, by client and currency.
    EXPECT_EQ(column(rows, "nidcomisio"), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(column(rows, "cdescmoned"), (QStringList{"Colones", "Dólares", "Colones"}));

    const Workbook workbook = clientCommissionsWorkbook(session, rows, false);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(2, 1).text(), "Análisis de Pago de Comisiones");
    EXPECT_EQ(sheet.value(7, 13).text(), "Moneda");
    EXPECT_EQ(sheet.value(8, 1).text(), "Moneda: Colones");
    EXPECT_EQ(sheet.value(9, 1).text(), "1");
    EXPECT_EQ(sheet.value(9, 2).text(), "            101");
    EXPECT_EQ(sheet.value(10, 1).text(), "4");
    // Each section's total adds its own currency's lines only, where one total once added both currencies.
    EXPECT_EQ(sheet.value(12, 2).text(), "Totales");
    EXPECT_EQ(sheet.value(12, 9).number(), Decimal(103));
    EXPECT_EQ(sheet.value(14, 1).text(), "Moneda: Dólares");
    EXPECT_EQ(sheet.value(15, 9).number(), Decimal(40));
    EXPECT_EQ(sheet.value(17, 9).number(), Decimal(40));
    EXPECT_EQ(sheet.styleAt(17, 9).numberFormat, "#,##0.00");

    // One currency: no section title.
    options.byCurrency = true;
    options.currency = {"002", "Dólares"};
    const Table dollars = clientCommissions(session, options);
    EXPECT_EQ(column(dollars, "nidcomisio"), (QStringList{"2"}));
    const Workbook one = clientCommissionsWorkbook(session, dollars, true);
    EXPECT_EQ(one.sheet().value(8, 1).text(), "2");
    EXPECT_EQ(one.sheet().value(10, 9).number(), Decimal(40));
    // The client typed.
    options = {.byClient = true, .client = "C002", .state = CommissionState::All};
    EXPECT_EQ(column(clientCommissions(session, options), "nidcomisio"), (QStringList{"4"}));
}

/// The installation whose commissions go by credit line, with invoice lines in the open period and in a closing.
class CommissionsByLine : public CommissionReport {
protected:
    CommissionsByLine() {
        atInstallation("K001");
        given("delete from cppagocomi");
        given("delete from cotipocambio where dfechatipo >= '2026-12-15'");
        // 11: two lines of its product on its invoice; 12: its invoice closed; 13: 0 percent; 14: a third currency;
        // 15: no invoice line.
        given("insert into cppagocomi (nidcomisio, nconsdocum, cnumdocume, cnumproduc, ccvendedor, cidlinea, "
              "cidcliente, dfechapago, nporcentaj, nmontotalp, ccodmoneda, ntipocambi, cestadocom) values "
              "(11, 900001, '000000000000201', 'P1', 'V1', '01', 'C001', '2026-12-10', 4, 2, '002', 0, 'P'),"
              "(12, 900002, '000000000000202', 'P1', 'V1', '02', 'C001', '2026-12-10', 5, 10, '001', 0, 'P'),"
              "(13, 900003, '000000000000203', 'P2', 'V2', '01', 'NADIE', '2026-12-10', 0, 6, '001', 1, 'A'),"
              "(14, 900004, '000000000000204', 'P2', 'V2', '02', 'C001', '2026-12-10', 10, 1, '003', 7, 'P'),"
              "(15, 900005, '000000000000205', 'P3', 'V2', '02', 'C001', '2026-12-10', 10, 1, '001', 1, 'P')");
        given("insert into fadetadocu (nconsdocum, norden, cnumproduc, npreciotot) values "
              "(900001, 1, 'P1', 30), (900001, 2, 'P1', 20), (900001, 3, 'P9', 1000), (900003, 1, 'P2', 600), "
              "(900004, 1, 'P2', 10)");
        given("update ccclientes set cnombempres = 'Servicios Bruno S.A.' where cidcliente = 'C001'");
        given("insert into fahdetadoc (nconsdocum, norden, cnumproduc, npreciotot) values (900002, 1, 'P1', 200)");
    }

    void rateOfTheDay(QDate day, const QString& rate) {
        given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) values ('002', :day, :rate, "
              ":rate)",
              {{"day", day}, {"rate", Decimal::parse(rate).value()}});
    }
};

TEST_F(CommissionsByLine, WithoutTheDaysRateNothingIsConvertedAndTheReportIsRefused) {
    const CommissionReportOptions options{.state = CommissionState::All, .localCurrency = true};
    EXPECT_EQ(refusalOf([&] { commissionReport(session, options); }),
              "No está definido el tipo de cambio para la moneda 002 al día 15/12/2026.");
    // Where it once stamped the local lines and reported the foreign ones at 0, nothing is written.
    EXPECT_EQ(rows("select nidcomisio, ntipocambi from cppagocomi where nidcomisio <= 12 order by 1"),
              (QStringList{"11|0", "12|0"}));
}

TEST_F(CommissionsByLine, TheListingTakesEachCommissionOnceOverBothPeriodsInLocalCurrency) {
    rateOfTheDay(today, "5.4321");
    CommissionReportOptions options{
        .creditLine = {"01", "Crédito a 30 días"}, .state = CommissionState::All, .localCurrency = true};
    const CommissionRows listed = commissionReport(session, options);
    EXPECT_EQ(listed.filter, "  Todos los clientes ,Línea :Crédito a 30 días, Todos los vendedores , Todos las "
                             "facturas. ");
    // The line filter still converts the lines of every credit line.
    EXPECT_EQ(rows("select nidcomisio, ntipocambi from cppagocomi order by 1"),
              (QStringList{"11|5.43", "12|1", "13|1", "14|7", "15|1"}));
    ASSERT_EQ(column(listed.rows, "nidcomisio"), (QStringList{"11", "13"}));
    const Row& dollar = listed.rows[0];
    // Two lines of the product: one row, with the sum of both lines.
    EXPECT_EQ(dollar.number("nmontotalp"), Decimal::parse(u"10.86").value());
    EXPECT_EQ(dollar.number("npreciotot"), Decimal::parse(u"271.50").value());
    EXPECT_EQ(dollar.number("nabono"), Decimal::parse(u"271.50").value());
    EXPECT_EQ(dollar.text("cestadocom"), "PENDIENTE");
    EXPECT_FALSE(dollar.text("cnombempres").isEmpty());
    // A 0 percent commission: no amount paid, where the division once failed the statement.
    EXPECT_EQ(listed.rows[1].number("nabono"), Decimal());
    EXPECT_EQ(listed.rows[1].text("cestadocom"), "PAGADA");
    EXPECT_EQ(listed.rows[1].text("cnombempres"), "");

    // Every line: the closed invoice's commission is listed; the one without an invoice line is not; the third
    // currency's amounts at the rate it holds.
    options.creditLine = {" ", "Todos"};
    const Table all = commissionReport(session, options).rows;
    EXPECT_EQ(column(all, "nidcomisio"), (QStringList{"11", "12", "13", "14"}));
    EXPECT_EQ(all[1].number("npreciotot"), Decimal(200));
    EXPECT_EQ(all[3].number("nmontotalp"), Decimal(7));

    // By credit line, over the same lines; by seller, every commission.
    options.grouping = CommissionGrouping::ByCreditLine;
    const Table byLine = commissionReport(session, options).rows;
    EXPECT_EQ(column(byLine, "cidlinea"), (QStringList{"01", "02"}));
    EXPECT_EQ(column(byLine, "nmontotalp"), (QStringList{"16.86", "17"}));
    EXPECT_EQ(column(byLine, "npreciotot"), (QStringList{"871.5", "270"}));
    options.grouping = CommissionGrouping::BySeller;
    EXPECT_EQ(column(commissionReport(session, options).rows, "nmontotalp"), (QStringList{"20.86", "14"}));

    // Unconverted: the amounts as stored, the currencies added together.
    options = {.state = CommissionState::All, .grouping = CommissionGrouping::BySeller};
    EXPECT_EQ(column(commissionReport(session, options).rows, "nmontotalp"), (QStringList{"12", "8"}));
    options.grouping = CommissionGrouping::None;
    options.client = "C001";
    EXPECT_EQ(commissionReport(session, options).filter.left(14), " Cliente :C001");
}

TEST_F(CommissionsByLine, ALineKeepsTheRateOfTheDayItWasFirstConverted) {
    rateOfTheDay(today, "5.4321");
    convertCommissionRates(session);
    given("insert into cppagocomi (nidcomisio, ccodmoneda, ntipocambi) values (16, '002', 0)");
    session.vpbdfechahoy = QDateTime(today.addDays(1), QTime(9, 0));
    rateOfTheDay(today.addDays(1), "6");
    convertCommissionRates(session);
    EXPECT_EQ(rows("select nidcomisio, ntipocambi from cppagocomi where ccodmoneda = '002' order by 1"),
              (QStringList{"11|5.43", "16|6"}));
}

// The conversion writes under the report's process right, read again inside its transaction.
TEST_F(CommissionsByLine, AProcessRightTakenAfterTheFormOpenedStopsTheConversion) {
    rateOfTheDay(today, "5.4321");
    given("insert into gesistemas (cformasist, menugener) values ('INRECOMISI', 'CXP0901')");
    given("insert into gederechos (maestro, cidusuario, cingredato, cborrdatos, cmodidatos, cconsdatos, cimpredato,"
          " cprocdatos) values ('CXP0901', :user, 'S', 'S', 'S', 'S', 'S', 'N')",
          {{"user", session.vpbc_codusuario}});
    const CommissionReportOptions options{
        .state = CommissionState::All, .localCurrency = true, .right = PostingRight{"inrecomisi", RightKind::Process}};
    EXPECT_EQ(refusalOf([&] { commissionReport(session, options); }), "No posee derechos para usar esta opción.");
    EXPECT_EQ(rows("select ntipocambi from cppagocomi where nidcomisio <= 12 order by nidcomisio"),
              (QStringList{"0", "0"}));
    given("update gederechos set cprocdatos = 'S' where maestro = 'CXP0901'");
    commissionReport(session, options);
    EXPECT_EQ(rows("select ntipocambi from cppagocomi where nidcomisio <= 12 order by nidcomisio"),
              (QStringList{"5.43", "1"}));
}

TEST_F(CommissionsByLine, TheConversionIsWholeOrNothingAndTwoWorkstationsWriteTheSame) {
    rateOfTheDay(today, "5.4321");
    sweepFailures([&] { convertCommissionRates(session); });
    EXPECT_EQ(rows("select ntipocambi from cppagocomi where nidcomisio <= 12 order by nidcomisio"),
              (QStringList{"5.43", "1"}));
    given("update cppagocomi set ntipocambi = 0 where nidcomisio <= 12");
    EXPECT_EQ(race(2,
                   [](Workstation& workstation, int) {
                       workstation.session.vpbc_codiclient = "K001";
                       workstation.session.vpbdfechahoy = QDateTime(today, QTime(9, 0));
                       convertCommissionRates(workstation.session);
                   }),
              2);
    EXPECT_EQ(rows("select ntipocambi from cppagocomi where nidcomisio <= 12 order by nidcomisio"),
              (QStringList{"5.43", "1"}));
    expectBooksBalance(db);
}

TEST_F(CommissionsByLine, TheStatementsDoNotGrowWithTheRows) {
    rateOfTheDay(today, "5.4321");
    const CommissionReportOptions options{.state = CommissionState::All, .localCurrency = true};
    const auto statementsOf = [&] {
        const StatementsSeen seen(db);
        commissionReport(session, options);
        return seen.all().size();
    };
    const qsizetype few = statementsOf();
    given("insert into cppagocomi (nidcomisio, nconsdocum, cnumproduc, ccodmoneda, ntipocambi, cestadocom, cidcliente) "
          "select n, 900001, 'P1', '002', 0, 'P', 'C001' from generate_series(100, 300) as n");
    EXPECT_EQ(statementsOf(), few);
    EXPECT_TRUE(StatementsSeen(db).readingEveryColumn().isEmpty());
}

} // namespace
} // namespace nivar
