/*
 * Saves a quick sale under a chosen print format and then prints it with imprimir, checking what
 * reaches the recorded output. The format's number decides the path: 0003 fills a page by rows and
 * columns, 0002 runs a receipt routine, and both end as printer jobs, while 0001 ends as a report
 * with a layout. Printing comes after the save, so a print that fails returns false and tells the
 * user, and the invoice stays.
 */
#include "quick_scenario.h"

#include "printing/layouts/printing_layouts.h"
#include "quicksale/quick_print.h"

namespace nivar {
namespace {

class QuickPrint : public QuickScenario {
protected:
    QuickPrint() { session.devices->layouts.add(printingLayouts()); }

    /// Sells two lines at register 0001, printing by the format given.
    PostedQuickSale sellWith(const QString& format) {
        // Both settings are written before the first sell, which starts the sale. The N lets the
        // print go to the default printer without a choice.
        given("update faparacaja set cconsforma = :format where ccodigocaj = '0001'", {{"format", format}});
        given("update facajas set cselecimpr = 'N' where ccodigocaj = '0001'");
        sell(5, 2);
        sell(17, 1);
        pay(5000);
        return save();
    }
    // Returns an empty list when there is no job, so a failed print shows as a failed check and
    // not as a read past the end.
    QStringList pageLines() {
        EXPECT_EQ(output.jobs.size(), 1);
        return output.jobs.empty() ? QStringList() : output.jobs.back().text().split('\n');
    }
};

TEST_F(QuickPrint, ARowAndColumnFormatLaysTheSaleOutOnTheDefaultPrinter) {
    const PostedQuickSale posted = sellWith("0003");
    EXPECT_TRUE(imprimir(session, sale(), posted, "0001"));
    ASSERT_EQ(output.jobs.size(), 1);
    EXPECT_EQ(output.jobs[0].printer, "Laser");
    // ESC C with 36 is the ESC/P command that sets a page of 36 lines.
    EXPECT_TRUE(output.jobs[0].bytes.startsWith(QByteArray("\033C") + char(36)));
    const QStringList lines = pageLines();
    ASSERT_GT(lines.size(), 31);
    EXPECT_THAT(lines[2], Mentions("000000000000001"));
    EXPECT_THAT(lines[6], Mentions("VENTA DE CONTADO"));
    // The line block starts after its row, with the quantity rounded, the code, the name and the amount before tax.
    EXPECT_THAT(lines[12].simplified(), Mentions("2 " + product(5) + name(5)));
    EXPECT_THAT(lines[13], Mentions("1,400.00"));
    // The total with tax: 800 + 1,400 + 182, the last being 13% of product 17's price.
    EXPECT_THAT(lines[28], Mentions("2,382.00"));
    // The note prints on the line after its field, from the field's column.
    EXPECT_TRUE(lines[31].startsWith("  VENTA DE CONTADO")) << lines[31].toStdString();
    // A cash sale has no address, loan or terms to print.
    EXPECT_THAT(output.jobs[0].text(), testing::Not(Mentions("Dirección")));
}

TEST_F(QuickPrint, AReceiptFormatRunsItsRoutineAndAReportFormatItsLayout) {
    PostedQuickSale posted = sellWith("0002");
    EXPECT_TRUE(imprimir(session, sale(), posted, "0001"));
    ASSERT_EQ(output.jobs.size(), 1);
    EXPECT_THAT(output.jobs[0].text(), Mentions("VENTA DE CONTADO"));

    draft = {};
    // The started sale is kept, yet the new format takes effect: the same call now gives a report,
    // with one row for each line sold.
    posted = sellWith("0001");
    EXPECT_TRUE(imprimir(session, sale(), posted, "0001"));
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports[0].layout, "farefactur");
    EXPECT_EQ(output.reports[0].rows().size(), 2);
}

TEST_F(QuickPrint, OneInstallationRunsTheFirstOfTheRoutinesItsFormatNames) {
    given("update faencimpre set ccomproban = 'COMPROBANTE, OTRO' where cconsforma = '0002'");
    const PostedQuickSale posted = sellWith("0002");
    // Without the quirk the list of two names prints nothing. With it, the same saved sale prints
    // through the first name.
    EXPECT_FALSE(imprimir(session, sale(), posted, "0001"));
    EXPECT_TRUE(output.jobs.empty());
    withQuirk("quickSaleRoutineLists");
    EXPECT_TRUE(imprimir(session, sale(), posted, "0001"));
    EXPECT_EQ(output.jobs.size(), 1);
}

TEST_F(QuickPrint, APrintThatCannotStartLeavesTheSaleSaved) {
    const PostedQuickSale posted = sellWith("0003");
    // Two failures in turn: first the format has a header but no fields, then the header is gone
    // as well. Each has its own message, and back() reads the newer one.
    given("delete from fadetimpre where cconsforma = '0003'");
    EXPECT_FALSE(imprimir(session, sale(), posted, "0001"));
    EXPECT_THAT(user.told(), ElementsAre("No se han definido los parámetros para el formato de impresión"));
    EXPECT_TRUE(output.jobs.empty());
    given("delete from faencimpre where cconsforma = '0003'");
    EXPECT_FALSE(imprimir(session, sale(), posted, "0001"));
    EXPECT_THAT(user.told().back(), Mentions("No está definido el formato de impresión de la caja 0001"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 1);
}

TEST_F(QuickPrint, ThePrinterChoiceIsTheRegisters) {
    given("update facajas set cselecimpr = 'S' where ccodigocaj = '0001'");
    EXPECT_EQ(met_paraimprdir(session, "0001"), "S");
    // This test has not set register 0002 yet, so the value here is the one it starts with; the
    // change below then reaches it alone.
    EXPECT_EQ(met_paraimprdir(session, "0002"), "S");
    given("update facajas set cselecimpr = 'N' where ccodigocaj = '0002'");
    EXPECT_EQ(met_paraimprdir(session, "0002"), "N");
}

} // namespace
} // namespace nivar
