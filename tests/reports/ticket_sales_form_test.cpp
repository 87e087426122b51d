/*
 * Drives the form fpfrventas by dates and button clicks, then checks the printed report, the
 * exported file and the messages to the user. The fixture stores one ticket and registers the form
 * and its layouts before a test opens it. Within a test the steps build on each other: the first
 * print changes how dates are read, and each export starts from the file the previous step left.
 */
#include "reports/tickets/ticket_reports.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace nivar {
namespace {

/// The ticket sales report's form over one ticket of Christmas Day.
class TicketSalesForm : public FormScenario {
protected:
    TicketSalesForm() {
        given("insert into fpdocument (cnumdocume, ccodigocaj, cidruta, cidempresa, ctipoclien, cidasociad, "
              "cnombrecli, dfechacrea, nmontotota, ncostotota, npreciouni) values ('0000000001', '0005', 'CARSJO', "
              "'TRANSVA', 'A', '1001', 'CLIENTE 1', '2026-12-25 10:00', 1300, 650, 650)");
        given("insert into fpdetadocu (cnumdocume, dfecha, cidhorario, centrada, csalida, dhoraentra) "
              "values ('0000000001', '2026-12-25', 'DIURNO', 'S', 'N', '2026-12-25 07:00')");
        workspace.add(reportForms());
        session.devices->layouts.add(ticketReportLayouts());
    }
};

TEST_F(TicketSalesForm, FromItsFirstRunTheFormReadsAndShowsDatesMonthFirst) {
    Form& form = open("fpfrventas");
    form["dfechainic"].enter(QDate(2026, 12, 25));
    form["dfechafina"].enter(QDate(2026, 12, 25));
    // 25 cannot be a month, so the text shows plainly which order is in use: day first until the
    // first print.
    EXPECT_EQ(form["dfechainic"].editor().property("text").toString(), "25/12/2026");
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_THAT(output.reports.back().values().text("vlcc_detfiltro"), Mentions("Desde: 12/25/2026 Hasta: 12/25/2026"));
    // The fields show and read the month first from then on.
    EXPECT_EQ(form["dfechainic"].editor().property("text").toString(), "12/25/2026");
    form.focus("dfechafina");
    // 26 is no month either, so this text gives 26 December only if the field reads the month
    // first.
    type("{Ctrl+A}12/26/2026{Tab}");
    EXPECT_EQ(form["dfechafina"].date(), QDate(2026, 12, 26));
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_THAT(output.reports.back().values().text("vlcc_detfiltro"), Mentions("Hasta: 12/26/2026"));
}

TEST_F(TicketSalesForm, TheWorkbookIsMadeBeforeItsNameIsAskedAndReplacesAFileThere) {
    Form& form = open("fpfrventas");
    form["dfechainic"].enter(QDate(2026, 12, 25));
    form["dfechafina"].enter(QDate(2026, 12, 25));
    const QTemporaryDir folder;
    output.chosenPath = folder.filePath("ventas.xlsx");
    {
        // Three bytes stand for an earlier workbook: a size still at 3 means it was left alone, a
        // larger one that it was replaced.
        QFile there(output.chosenPath);
        ASSERT_TRUE(there.open(QIODevice::WriteOnly));
        there.write("old");
    }
    const QByteArray temporary = qgetenv("TMPDIR");
    // A temporary folder that is a file: nothing can be made there.
    qputenv("TMPDIR", output.chosenPath.toUtf8());
    click("cmdExportar");
    // Put back at once, since the variable belongs to the whole process and the next export needs
    // a working folder.
    qputenv("TMPDIR", temporary);
    EXPECT_EQ(user.told(), QStringList{"No se puede crear la hoja de excel, por favor verifique"});
    EXPECT_EQ(QFileInfo(output.chosenPath).size(), 3);

    click("cmdExportar");
    EXPECT_EQ(user.told(),
              QStringList{"Archivo de Excel generado correctamente en la siguiente ruta: \n\n" + output.chosenPath});
    EXPECT_GT(QFileInfo(output.chosenPath).size(), 3);

    // The print right taken after the form opened stops the export too.
    given("insert into gesistemas (cformasist, menugener) values ('FPFRVENTAS', 'TIQ0901')");
    // The form is already open, so this right counts only if the click looks it up again.
    given("insert into gederechos (maestro, cidusuario, cimpredato) values ('TIQ0901', :user, 'N')",
          {{"user", session.vpbc_codusuario}});
    // Removed so that a file found afterwards could only come from the refused export.
    QFile::remove(output.chosenPath);
    click("cmdExportar");
    EXPECT_EQ(user.told().last(), "No posee derechos de imprimir Reporte de Ventas de Tiquetes");
    EXPECT_FALSE(QFileInfo::exists(output.chosenPath));
}

} // namespace
} // namespace nivar
