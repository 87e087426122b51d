#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/blocks.h"

namespace nivar {
namespace {

/// The installation receipts nearest the standard one, over the shared invoices.
using SeriesReceipts = ReceiptScenario;

TEST_F(SeriesReceipts, DrovintPrintsCurrentInvoicesWithItsOwnEndingBytes) {
    // A line whose unit is unknown still prints and counts.
    given("update fadetadocu set cunimedida = 'ZZZZ' where nconsdocum = 9001 and norden = 2");
    given("update faencimpre set cidartimpu = 'S', cfirma = 'S' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPRODROVINT", reprintOf(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "drovint_reprint"));

    // Without a cutter: the page length, and the two-line ending.
    output.jobs.clear();
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPRODROVINT", callFor(cashSale)));
    EXPECT_EQ(pageLength(printed()), 10 + 3 + 9 + 1 + 7);
    EXPECT_THAT(spelled(printed()), Mentions("|\n |\n |\n',0|\n<12>|"));

    // Once the period is closed the invoice is not found, on a reprint too.
    closeCashSale();
    EXPECT_FALSE(runReceipt(session, "COMPRODROVINT", reprintOf(cashSale)));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
}

TEST_F(SeriesReceipts, HaskerlSubtractsWhatPayrollIsDeductingOfEachLoan) {
    // Two instalments of the loan in transit; one already deducted, one of another origin and one of another
    // associate are not.
    given("insert into plenvitran (cidasociad, cnumoperac, ncuotareal, cstatuspla, corigdeduc) values"
          " ('2-0222-0222', 'P-2026-77', 5000, 'T', 'CR'), ('2-0222-0222', 'P-2026-77', 5000, 'T', 'CR'),"
          " ('2-0222-0222', 'P-2026-77', 5000, 'A', 'CR'), ('2-0222-0222', 'P-2026-77', 5000, 'T', 'AH'),"
          " ('9-9999-9999', 'P-2026-77', 5000, 'T', 'CR')");
    EXPECT_TRUE(runReceipt(session, "COMPROHASKERL", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "haskerl_loan_in_transit", true));

    // A second loan of the same invoice: both finance, and what is in transit of each is subtracted.
    output.jobs.clear();
    given("insert into crprestamo (cnumoperac, ncuotapres, nnumcuotas) values ('P-2026-78', 1000, 10)");
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodformpa, cdocumento, nmontoreci, nmontoapli)"
          " values (9002, '000000000000124', '99', 'P-2026-78', 10000, 10000)");
    given("insert into plenvitran (cidasociad, cnumoperac, ncuotareal, cstatuspla, corigdeduc)"
          " values ('2-0222-0222', 'P-2026-78', 1000, 'T', 'CR')");
    EXPECT_TRUE(runReceipt(session, "COMPROHASKERL", callFor(loanSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("  Pl. Tránsito: 11,000.00|\n  Fin. Real: 299,000.00|"));

    // A cash sale prints both lines at zero.
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROHASKERL", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("  Pl. Tránsito: 0.00|\n  Fin. Real: 0.00|\n**VUELTO**"));
}

TEST_F(SeriesReceipts, TolpiPrintsEachArticlesDetailsWithoutCountingThem) {
    given("update fadetadocu set cmodelodes = 'Modelo X-200', cseriesdes = 'S/N 778812',"
          " cgarantias = repeat('g', 40) || 'diez meses',"
          " cdanosdess = repeat('d', 40) || repeat('e', 40) || 'fin 5' where nconsdocum = 9001 and norden = 1");
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTETOLPI", reprintOf(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "tolpi_article_details"));
    EXPECT_EQ(pageLength(printed()), 30);

    // The fixed pulse counts one more line.
    output.jobs.clear();
    atInstallation("0013");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTETOLPI", callFor(cashSale)));
    EXPECT_EQ(pageLength(printed()), 31);
}

TEST_F(SeriesReceipts, GendrupoPrintsTheGuaranteeOfACreditSaleWhenItsFlagSaysSo) {
    const QString warranty = QString("Garantía de seis meses contra defectos de fábrica. ").repeated(2).left(100);
    given("update faparametr set cgarantia = '" + warranty + "'");
    given("update fadocument set cidentidad = 'Municipalidad del Valle', ccedulajur = '' where nconsdocum = 9002");
    given("update faencimpre set cidartimpu = 'S', cfirma = 'S' where cconsforma = '0002'");
    given("update fadetadocu set npreciouni = 310000, nmontodesc = 10000 where nconsdocum = 9002");
    ReceiptCall call = reprintOf(loanSale);
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEGENDRUPO", call));
    EXPECT_TRUE(printsAsExpected(printed(), "gendrupo_credit_guarantee"));

    // A cash sale prints the two blank lines and no guarantee; the quick sale's flag, neither.
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEGENDRUPO", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("  Firma: ______________|\n |\n |\n |\n |\n<29>VB<0>|"));
    output.jobs.clear();
    call.plcc_bandera = 0;
    call.tbreimpresion = false;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEGENDRUPO", call));
    EXPECT_THAT(spelled(printed()), Mentions("  Firma: ______________|\n |\n |\n<29>VB<0>|"));
    EXPECT_THAT(spelled(printed()), testing::Not(Mentions("Garant")));
}

TEST_F(SeriesReceipts, NarpoPrintsAllOfTheGuaranteeWhenTheFirstPaymentIsACredit) {
    // Leading blanks do not cost the guarantee its tail.
    given("update faparametr set cgarantia = '   ' || repeat('Sin garantía en golpes. ', 4) || 'Fin.'");
    given("delete from fapagodocu where nconsdocum = 9002 and ccodformpa = '01'");
    given("update faencimpre set cfirma = 'S', ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROB_NARPO", reprintOf(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "narpo_credit_guarantee"));
    // The guarantee's lines are not counted: 10, one item, 9, the payment and its two loan lines, and 7.
    EXPECT_EQ(pageLength(printed()), 30);

    // Paid first in cash, the sale prints no guarantee; an empty drawer command gets the pulse.
    output.jobs.clear();
    given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROB_NARPO", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), testing::Not(Mentions("golpes")));
    EXPECT_THAT(spelled(printed()), Mentions("**VUELTO**                      1,045.00|\n  |\n  Firma: ____"));
    EXPECT_THAT(spelled(printed()), Mentions("|\n<27>p<0><200><255>|\n|\n|\n|\n|"));
}

TEST_F(SeriesReceipts, DunkarPrintsTwoIdenticalCopiesOnThePrinterChosenOnce) {
    closeCashSale();
    EXPECT_TRUE(runReceipt(session, "COMPRODUNKAR", reprintOf(cashSale)));
    ASSERT_EQ(output.jobs.size(), 2u);
    EXPECT_EQ(output.printerQuestions, 1);
    EXPECT_EQ(output.jobs[0].printer, "Recibos");
    EXPECT_EQ(output.jobs[1].printer, "Recibos");
    EXPECT_EQ(output.jobs[0].bytes, output.jobs[1].bytes);
    EXPECT_TRUE(printsAsExpected(output.jobs[0].bytes, "dunkar_closed_reprint"));

    // A cancelled choice prints no copy at all.
    output.jobs.clear();
    output.chosenPrinter = "";
    EXPECT_TRUE(runReceipt(session, "COMPRODUNKAR", callFor(loanSale)));
    EXPECT_TRUE(output.jobs.empty());
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(SeriesReceipts, DunkarTwoPrintsTheCompanyAsStoredAndAShorterEnd) {
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPRODUNKAR", callFor(cashSale)));
    const int bothCopies = pageLength(output.jobs.back().bytes);
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPRODUNKAR2", reprintOf(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "dunkar2_reprint"));
    EXPECT_EQ(pageLength(printed()), bothCopies - 7);
}

TEST_F(SeriesReceipts, AClosedInvoicePrintsAsItDidWhileItsPeriodWasOpen) {
    const char* routines[] = {"COMPROHASKERL", "COMPROBANTETOLPI", "COMPROBANTEGENDRUPO", "COMPROB_NARPO",
                              "COMPRODUNKAR",  "COMPRODUNKAR2",    "COMPROBANTEFORVEL"};
    std::map<QString, QString> open;
    ReceiptCall call = reprintOf(cashSale);
    // The server's time, which one of them prints, is the moment of printing.
    const auto withoutTime = [](const QByteArray& job) {
        return spelled(job).replace(QRegularExpression(" \\d\\d:\\d\\d:\\d\\d [AP]M"), "");
    };
    for (const char* routine : routines) {
        EXPECT_TRUE(runReceipt(session, routine, call)) << routine;
        open[routine] = withoutTime(output.jobs.back().bytes);
    }
    closeCashSale();
    for (const char* routine : routines) {
        EXPECT_TRUE(runReceipt(session, routine, call)) << routine;
        EXPECT_EQ(withoutTime(output.jobs.back().bytes), open[routine]) << routine;
    }
}

TEST_F(SeriesReceipts, AtE006TheLinesShowTheirAmountWithTaxAndTheTotalsNoSubtotals) {
    atInstallation("E006");
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    for (const char* routine : {"COMPRODROVINT", "COMPROHASKERL", "COMPROBANTETOLPI", "COMPROBANTEGENDRUPO",
                                "COMPROB_NARPO", "COMPRODUNKAR2"}) {
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, callFor(cashSale))) << routine;
        const QString text = spelled(printed());
        EXPECT_THAT(text, Mentions("Frijoles            1.0000        565.00|")) << routine;
        EXPECT_THAT(text, Mentions("     4.5000|\n|\n|\n|\n|\n|\n**TOTAL ")) << routine;
        EXPECT_THAT(text, testing::Not(Mentions("Subtotal"))) << routine;
    }
}

TEST_F(SeriesReceipts, ElectronicInvoicingChangesNothingInTheseReceipts) {
    given("update faparametr set cconecthac = 'S'");
    for (const char* routine : {"COMPRODROVINT", "COMPRODUNKAR2", "COMPROB_NARPO"}) {
        session.values().vpbc_cutilfactuelec = false;
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, callFor(cashSale))) << routine;
        const QByteArray off = printed();
        session.values().vpbc_cutilfactuelec = true;
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, callFor(cashSale))) << routine;
        EXPECT_EQ(printed(), off) << routine;
        EXPECT_THAT(spelled(off), testing::Not(Mentions("lectr"))) << routine;
    }
}

TEST_F(SeriesReceipts, AFailedReadOfTheGuaranteeStopsUnderItsOwnTitleAndPrintsNothing) {
    given("alter table faparametr rename column cgarantia to cgarantiax");
    for (const char* routine : {"COMPRODROVINT", "COMPROHASKERL", "COMPROBANTEGENDRUPO", "COMPROB_NARPO",
                                "COMPRODUNKAR", "COMPRODUNKAR2", "COMPROBANTEFORVEL"}) {
        user.messages.clear();
        EXPECT_FALSE(runReceipt(session, routine, callFor(cashSale))) << routine;
        ASSERT_FALSE(user.messages.empty()) << routine;
        EXPECT_EQ(user.messages.back().title, "Error") << routine;
    }
    // The receipt with the articles' details does not read it.
    EXPECT_TRUE(runReceipt(session, "COMPROBANTETOLPI", callFor(cashSale)));
    EXPECT_EQ(output.jobs.size(), 1u);
}

TEST_F(SeriesReceipts, ThePrinterComesFromTheRulesSourceAndIsChosenOnceForEveryCopy) {
    Tape tape;
    tape.line("Recibo");
    using receipt::PrinterSource;
    // The default printer, without asking; a workstation without one is told so.
    EXPECT_TRUE(receipt::printTape(session, tape, {.source = PrinterSource::DefaultPrinter}));
    EXPECT_EQ(output.jobs.back().printer, "Laser");
    // The register's switch: "S" asks, anything else takes the default printer.
    given("update facajas set cselecimpr = case ccodigocaj when '0002' then 'S' else 'N' end");
    EXPECT_TRUE(receipt::printTape(session, tape, {.source = PrinterSource::Register, .registerCode = "0002"}));
    EXPECT_EQ(output.jobs.back().printer, "Recibos");
    EXPECT_TRUE(receipt::printTape(session, tape, {.source = PrinterSource::Register, .registerCode = "0001"}));
    EXPECT_EQ(output.jobs.back().printer, "Laser");
    EXPECT_EQ(output.printerQuestions, 1);
    // The caller's printer goes first, whatever the source.
    EXPECT_TRUE(receipt::printTape(session, tape, {.printer = "Recibos", .source = PrinterSource::DefaultPrinter}));
    EXPECT_EQ(output.jobs.back().printer, "Recibos");
    EXPECT_EQ(output.jobs.size(), 4u);

    output.installedPrinters = {};
    EXPECT_FALSE(receipt::printTape(session, tape, {.source = PrinterSource::DefaultPrinter}));
    EXPECT_THAT(user.told(), ElementsAre("No hay una impresora predeterminada para imprimir el comprobante."));

    // A printer that does not take the first copy gets no second one.
    output.installedPrinters = {"Laser", "Recibos"};
    output.jobs.clear();
    output.printersRefuseData = true;
    EXPECT_FALSE(receipt::printTape(session, tape, {.printer = "Recibos", .copies = 2}));
    EXPECT_THAT(user.told(), ElementsAre("No fue posible imprimir el comprobante en la impresora Recibos."));
}

} // namespace
} // namespace nivar
