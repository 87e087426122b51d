/*
 * Checks the ticket sales, distribution and payment reports, and the sales workbook, against three
 * tickets of one day whose totals can be added up by hand. The fixture writes them into the open
 * and the history tables, with one ticket partly in both, and the tests verify that it counts once
 * and that the voided one does not count. The workbook is built from the rows of the sales report,
 * so that report has to run first.
 */
#include "core/session.h"
#include "reports/tickets/ticket_reports.h"
#include "support/scenario.h"

#include <gmock/gmock.h>

namespace nivar {
namespace {

using testing::ElementsAre;

/// Tickets of Friday 25 December 2026: one open, one of a closed period, and one voided, on the carrier's two routes.
class TicketReports : public Scenario {
protected:
    TicketReports() {
        // Fixes the session's current moment, so the results do not depend on the day the tests
        // run.
        session.vpbdfechahoy = QDateTime(QDate(2026, 12, 25), QTime(17, 0));
        // Sold late on the day, on both schedules, both trips of the night shift ending on Saturday.
        ticket("fpdocument", "0000000001", "CARSJO", "A", "1001", "2026-12-25 23:30", 1300, 650);
        day("fpdetadocu", "0000000001", "DIURNO", "2026-12-25 07:00", "2026-12-25 16:00");
        day("fpdetadocu", "0000000001", "NOCHE", "2026-12-25 22:00", "2026-12-26 06:00");
        payment("fppagodocu", "0000000001", "01", 1300);
        // Archived by a closing: its day and payment both live and in history, as ticket lines stay.
        ticket("fphdocumen", "0000000002", "CARPAR", "C", "C-2001", "2026-12-25 09:00", 550, 550, 7);
        day("fphdetadoc", "0000000002", "DIURNO", "2026-12-25 07:00", "", 7);
        day("fpdetadocu", "0000000002", "DIURNO", "2026-12-25 07:00", "");
        payment("fphpagodoc", "0000000002", "01", 550, 7);
        payment("fppagodocu", "0000000002", "01", 550);
        ticket("fpdocument", "0000000003", "CARSJO", "A", "1001", "2026-12-25 10:00", 650, 650);
        day("fpdetadocu", "0000000003", "DIURNO", "2026-12-25 07:00", "");
        payment("fppagodocu", "0000000003", "01", 650);
        given("update fpdocument set cstatdocum = 'A' where cnumdocume = '0000000003'");
    }

    // Inserts a ticket into the open or the history table. A closing other than zero adds its
    // column and its placeholder together, as both lists must match. Type "A" stores the customer
    // as an associate and any other type as a client, leaving the other field empty. The cost is
    // half the total, which the workbook's profit relies on.
    void ticket(const QString& table, const QString& number, const QString& route, const QString& type,
                const QString& customer, const QString& moment, int total, int price, int closing = 0) {
        given("insert into " + table +
                  " (cnumdocume, ccodigocaj, cidruta, cidempresa, ctipoclien, cidasociad, cidcliente, cnombrecli, "
                  "dfechacrea, nmontotota, ncostotota, npreciouni" +
                  (closing ? ", nconscierr" : "") +
                  ") values (:n, '0005', :ruta, 'TRANSVA', :tipo, :aso, :cli, :nombre, :fecha, :total, :costo, "
                  ":precio" +
                  (closing ? ", :cierre" : "") + ")",
              {{"n", number},
               {"ruta", route},
               {"tipo", type},
               {"aso", type == "A" ? customer : ""},
               {"cli", type == "A" ? "" : customer},
               {"nombre", "CLIENTE " + number.right(1)},
               {"fecha", QDateTime::fromString(moment, "yyyy-MM-dd hh:mm")},
               {"total", total},
               {"costo", total / 2},
               {"precio", price},
               {"cierre", closing}});
    }

    // Inserts one day of a ticket, with its entry always set. An empty exit is stored as "N" with
    // a null time, so that day counts one trip instead of two. The date stays the 25th even when
    // the exit falls on the 26th.
    void day(const QString& table, const QString& number, const QString& schedule, const QString& in,
             const QString& out, int closing = 0) {
        given("insert into " + table + " (cnumdocume, dfecha, cidhorario, centrada, csalida, dhoraentra, dhorasalid" +
                  (closing ? ", nconscierr" : "") + ") values (:n, '2026-12-25', :h, 'S', :sale, :entra, :salida" +
                  (closing ? ", :cierre" : "") + ")",
              {{"n", number},
               {"h", schedule},
               {"sale", out.isEmpty() ? "N" : "S"},
               {"entra", QDateTime::fromString(in, "yyyy-MM-dd hh:mm")},
               {"salida", out.isEmpty() ? Value() : Value(QDateTime::fromString(out, "yyyy-MM-dd hh:mm"))},
               {"cierre", closing}});
    }

    // Inserts a payment in full: the amount received and the amount applied share one value.
    void payment(const QString& table, const QString& number, const QString& form, int amount, int closing = 0) {
        given("insert into " + table + " (cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli" +
                  (closing ? ", nconscierr" : "") + ") values (:n, '0005', '001', :f, :a, :a" +
                  (closing ? ", :cierre" : "") + ")",
              {{"n", number}, {"f", form}, {"a", amount}, {"cierre", closing}});
    }

    const QDate friday{2026, 12, 25};
};

TEST_F(TicketReports, TheTicketsOfADayAddUpToItsSalesInEveryReport) {
    // Each ticket once, its schedule the lowest of its days', sold up to the end date's last minute.
    const Report sales = ticketSalesReport(session, {.from = friday, .to = friday});
    EXPECT_EQ(sales.layout, "fpreventas");
    EXPECT_THAT(sales.rows.texts("cnumdocume"), ElementsAre("0000000002", "0000000001"));
    EXPECT_EQ(sales.rows.find("cnumdocume", QString("0000000001"))->text("cidhorario"), "DIURNO");
    // 1300 + 550 = 1850. The voided 650 is left out, and ticket 2 counts once although its day is
    // in both tables.
    EXPECT_EQ(sales.rows.sum("nmontotota"), 1850);
    // Two for ticket 1, with its two schedules, and one for ticket 2.
    EXPECT_EQ(sales.rows.sum("viajes"), 3);
    const Report payments =
        ticketPaymentsReport(session, {.from = friday, .to = friday, .view = TicketPaymentsView::ByForm});
    // Payments must match sales: the 550 stored both live and in history may not be added twice.
    EXPECT_EQ(payments.rows.sum("nmontoreci"), sales.rows.sum("nmontotota"));
    // Summed apart in the open period and in history.
    EXPECT_EQ(payments.rows.size(), 2);

    // A schedule chosen lists its tickets once, under it.
    const Report night = ticketSalesReport(session, {.from = friday, .to = friday, .cidhorario = "NOCHE"});
    EXPECT_THAT(night.rows.texts("cidhorario"), ElementsAre("NOCHE"));
    EXPECT_THAT(night.values.text("vlcc_detfiltro"), Mentions("Desde: 25/12/2026"));
    const Report again = ticketSalesReport(session, {.from = friday, .to = friday, .monthFirst = true});
    EXPECT_THAT(again.values.text("vlcc_detfiltro"), Mentions("Desde: 12/25/2026"));
    // A start date after the end date is refused with a message instead of giving an empty report.
    EXPECT_EQ(refusalOf([&] { ticketSalesReport(session, {.from = friday.addDays(1), .to = friday}); }),
              "El rango de fechas es incorrecto.");
}

TEST_F(TicketReports, TheDistributionCountsEachTripOnTheDayItRuns) {
    const Report bySchedule = distributionReport(session, {.from = friday, .to = friday, .cidempresa = "TRANSVA"});
    EXPECT_EQ(bySchedule.layout, "fpredistr1");
    EXPECT_EQ(bySchedule.rows.size(), 2);
    // Entry and exit are separate trips: two for ticket 1, and one for ticket 2, which has no
    // exit.
    EXPECT_EQ(bySchedule.rows.find("cdehorario", QString("Turno diurno"))->integer("totviajes"), 3);
    const Row* night = bySchedule.rows.find("cdehorario", QString("Turno de noche"));
    EXPECT_EQ(night->integer("totviajes"), 2);
    // The night entry at 22:00 is on Friday and the exit at 06:00 on Saturday, so one of the two
    // trips counts there although the period asked for is Friday alone.
    EXPECT_EQ(night->integer("sabados"), 1);

    const Report byMoment =
        distributionReport(session, {.from = friday, .to = friday, .cidempresa = "TRANSVA", .type = 2});
    EXPECT_EQ(byMoment.layout, "fpredistr2");
    // The same five trips as by schedule, 3 + 2, now grouped by moment.
    EXPECT_EQ(byMoment.rows.sum("totviajes"), 5);
    // The only exit on Friday is that of 16:00. The day's name comes padded to nine characters,
    // and the comparison includes the padding.
    EXPECT_EQ(byMoment.rows.find("tipo", QString("SALIDAS"))->text("dia"), "VIERNES  ");
    EXPECT_EQ(refusalOf([&] { distributionReport(session, {.from = friday, .to = friday}); }),
              "Debe seleccionar la empresa transportista.");
}

TEST_F(TicketReports, PaymentsFollowTheirFilters) {
    // The ends of the range are given without leading zeros but must match numbers of ten digits.
    // Compared as plain text, "0000000002" would sort before "2" and be lost. Ticket 3 is in the
    // range but voided.
    const Report detailed = ticketPaymentsReport(session, {.from = friday, .to = friday, .tickets = {{"2", "10"}}});
    EXPECT_THAT(detailed.rows.texts("cnumdocume"), ElementsAre("0000000002"));
    EXPECT_THAT(detailed.values.text("vlcc_detfiltro"), Mentions("Tiquetes desde 2 hasta 10. "));
    // A register filter that is present but empty is refused; leaving the option out, as above,
    // means no filter.
    EXPECT_EQ(refusalOf([&] { ticketPaymentsReport(session, {.from = friday, .to = friday, .register_ = Chosen{}}); }),
              "Debe seleccionar la caja.");
    EXPECT_EQ(
        ticketPaymentsReport(session, {.from = friday, .to = friday, .view = TicketPaymentsView::ByRegisterAndForm})
            .layout,
        "fprepagos2");
    EXPECT_THAT(ticketPaymentsReport(session, {.from = friday, .to = friday, .customer = "NADIE"}).rows, IsEmpty());
}

TEST_F(TicketReports, TheSalesWorkbookHoldsEachRouteWithItsSubtotal) {
    // The heading takes both names from the session, so they are set before the workbook is built.
    session.values().vpbc_nomempresa = "Asociación de Ejemplo";
    session.vpbc_nomusuario = "Ana Mora";
    const Report sales = ticketSalesReport(session, {.from = friday, .to = friday});
    const Workbook workbook = ticketSalesWorkbook(session, sales.rows);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.name, "Venta de tiquetes");
    EXPECT_EQ(sheet.value(3, 3).text(), "Compañia: Asociación de Ejemplo");
    EXPECT_EQ(sheet.value(5, 3).text(), "Preparado por: Ana Mora");
    EXPECT_TRUE(sheet.styleAt(10, 1).bold);
    // Rows and columns count from one. The subtotal stands at row 15, after a blank row 14.
    EXPECT_EQ(sheet.value(13, 1).text(), "0000000002");
    EXPECT_EQ(sheet.value(15, 6).text(), "SubTotal por ruta");
    // Empty rows are not written: each group's rows, its subtotal after a blank row, then the totals.
    EXPECT_THAT(sheet.lines(),
                ElementsAre("||Compañia: Asociación de Ejemplo", "||Reporte de Venta de Tiquetes",
                            "||Preparado por: Ana Mora", "Tiquete|Identificación|Nombre|Tipo|Fecha|Viajes|Monto",
                            "Empresa|Transportes del Valle S.A.", "Ruta|CARTAGO - PARAÍSO",
                            "0000000002|C-2001|CLIENTE 2|No Asociado|25/12/2026|1|550", "|||||SubTotal por ruta|550",
                            "Empresa|Transportes del Valle S.A.", "Ruta|CARTAGO - SAN JOSÉ",
                            "0000000001|1001|CLIENTE 1|Asociado|25/12/2026|2|1300", "|||||SubTotal por ruta|1300",
                            "|||||Total General|1850", "Cant. Socios|1||Tiquetes|2||Monto|1300",
                            "Cant. No Socios|1||Tiquetes|1||Monto|550", "Total a Pagar|925", "Ganancias|925"));
}

} // namespace
} // namespace nivar
