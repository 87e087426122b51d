/*
 * Runs the receipt routines COMPROBANTEHOBRA and COMPROBANTECLINICA against a sample database and
 * compares what reaches the printer with the expected text. Each test first changes rows through
 * given, builds a call with parked or callFor, runs the receipt and then reads the result from the
 * captured output. A run ends either as raw text in output.jobs or as a filled layout in
 * output.reports, depending on the format's creporte and the layouts added. Captures and database
 * changes stay for the rest of a test, so the order of its steps matters and jobs are cleared
 * between receipts.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

/// The sample's vehicle "BCD-123" stayed yesterday and is inside since this morning.
class ParkingReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.settings.set("receipts/registered_computer_serial", "PC-4471");
        given("update gecompania set cdireccion = 'Avenida Segunda, calle 5'");
        // The text has 62 characters, long enough to be cut in two pieces, which the page length
        // in the first test counts.
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda sobre defectos de fábrica.'");
        given("update faencimpre set ccortar = 'N', cidartimpu = 'S' where cconsforma = '0002'");
        // 9001 is the cash sale and 9002 the loan sale; their document types have to differ for
        // the condition to print as credit on the second.
        given("update fadocument set ccodvendor = 'V07', ctipdocume = 'CO' where nconsdocum = 9001");
        given("update fadocument set ctipdocume = 'CR' where nconsdocum = 9002");
        given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    }
    // Without a ticket the call still prints the parking block; the clinic's receipt then shows
    // the ticket number as 0.
    ReceiptCall parked(qint64 invoice, const QString& plate, std::optional<qint64> ticket = {}) const {
        ReceiptCall call = callFor(invoice);
        call.plate = plate;
        call.ticket = ticket;
        return call;
    }
    // Writes the sample's day as the receipt prints dates, so that a test can find it in the text
    // and put a marker in its place.
    static QString today(int days = 0) { return sampleDay().addDays(days).toString("dd/MM/yyyy"); }
};

TEST_F(ParkingReceipt, TheStoresReceiptPrintsTheLatestStayOfThePlateOnTheDefaultPrinter) {
    // The same plate gets a finished stay on 20 December and a later one, on the 28th, with no
    // exit yet. Two rows are needed to show that the latest is chosen.
    given("insert into faentparqu (cnumplacas, dfecingres, choringres, dfecsalida, chorsalida) values"
          " ('KLM-456', '2026-12-20 08:00', '08:00 AM', '2026-12-20 10:30', '10:30 AM'),"
          " ('KLM-456', '2026-12-28 14:20', '02:20 PM', null, '')");
    // The plate is passed with blanks around it although the stored one has none, so the lookup
    // must not compare it as it comes.
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHOBRA", parked(cashSale, " KLM-456 ", 4471)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(output.printerQuestions, 0);
    EXPECT_EQ(output.jobs.back().printer, "Laser");
    // From 10: the address's one piece, three items, the totals as 9, the payment, the guarantee's two pieces and
    // the paper's end as 7; the stay adds nothing.
    EXPECT_EQ(pageLength(printed()), 10 + 1 + 3 + 9 + 1 + 2 + 7);
    EXPECT_TRUE(printsAsExpected(printed(), "hobra_parked"));
}

TEST_F(ParkingReceipt, WithoutAStayOfThePlateThereIsNoParkingBlock) {
    // A stay is stored under the plate "T" on purpose: were the trailing argument taken for a
    // plate, the last receipt without one would find this row and print the block.
    given("insert into faentparqu (cnumplacas, dfecingres, choringres) values ('T', now(), '09:00 AM')");
    for (const QString plate : {"", "ZZZ-999"}) {
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROBANTEHOBRA", parked(cashSale, plate)));
        EXPECT_THAT(spelled(printed()), testing::Not(Mentions("Tiq..")));
        EXPECT_THAT(spelled(printed()), testing::Not(Mentions("Condición")));
    }
    // The trailing "T" that some callers pass is the register's argument, never a plate.
    output.jobs.clear();
    ReceiptCall trailing = callFor(cashSale);
    trailing.extra = "T";
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHOBRA", trailing));
    EXPECT_THAT(spelled(printed()), testing::Not(Mentions("Tiq..")));
    output.jobs.clear();
    // Renaming the column makes the read of the stay fail. The receipt must still print, without
    // the block and without a message. This comes last because the table stays broken for the rest
    // of the test.
    given("alter table faentparqu rename column choringres to choringrex");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHOBRA", parked(cashSale, "BCD-123")));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_THAT(spelled(printed()), testing::Not(Mentions("Tiq..")));
}

TEST_F(ParkingReceipt, TheClinicsReceiptHasItsTitleArticlesAtUnitPriceAndACreditCondition) {
    // Closes the stay that is still open. The exit's hour is a text column of its own, so it is
    // set along with the date; the receipt then shows 07:55 AM and 09:55 AM.
    given("update faentparqu set dfecsalida = dfecingres + interval '2 hours', chorsalida = '09:55 AM'"
          " where dfecsalida is null");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTECLINICA", parked(loanSale, "BCD-123")));
    QString receipt = spelled(printed());
    receipt.replace(today(), "<hoy>");
    EXPECT_THAT(receipt, Mentions("|\n  CLINICA DENTAL|\n<15>"));
    EXPECT_THAT(receipt, Mentions("Número Tiq..: 0|\n |\nIngreso.: <hoy> Hora.: 07:55 AM|\n |\n"
                                  "Salida..: <hoy> Hora.: 09:55 AM|\n"));
    EXPECT_THAT(receipt, Mentions("|\nCondición de factura: Crédito |\n"));
    output.jobs.clear();
    // A line whose total is not its price times its quantity shows the latter.
    given("update fadetadocu set npreciotot = 999 where nconsdocum = 9001 and norden = 3");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTECLINICA", callFor(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "clinica_cash"));
}

TEST_F(ParkingReceipt, TheClinicsLayoutGetsTheLastPaymentTheLoanAndTheStay) {
    // The layouts are added, the session's printer named and the format's creporte set before the
    // run. The receipt then goes to "Recibos" as a report, and no raw job is made.
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    given("update faencimpre set creporte = 'REMOTE16.FRX' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTECLINICA", parked(loanSale, "BCD-123", 12)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(output.jobs.empty());
    ASSERT_EQ(output.reports.size(), 1u);
    const CapturedOutput::Printed& receipt = output.reports[0];
    EXPECT_EQ(receipt.destination, "Recibos");
    const Row values = receipt.values();
    // Payments come by their form's code: the cash row is the first, the credit the last.
    EXPECT_EQ(values.text("vpb_detapago1"), QString("Crédito").leftJustified(25));
    // The sale of 300,000 has 10,000 in cash, so the credit is 290,000.00, here aligned to the
    // right in 12 characters.
    EXPECT_EQ(values.text("vpb_montorec"), "  290,000.00");
    EXPECT_EQ(values.text("vpb_detapago2"), "P-2026-77");
    EXPECT_EQ(values.text("vpb_cuot"), " Cuota 12,500.00");
    EXPECT_EQ(values.text("vpb_vuelto"), "**VUELTO**   0.00");
    EXPECT_EQ(values.text("vlcn_numconsec"), "12");
    EXPECT_EQ(values.text("vlcc_numplacas"), "BCD-123");
    EXPECT_EQ(values.text("vlcc_horingres"), "07:55 AM");
    // The stay has no exit yet, and the layout gets an empty text for its date.
    EXPECT_EQ(values.text("vlcd_fecsalid0"), "");
    photograph(receipt.document);
}

TEST_F(ParkingReceipt, TheStoresLayoutHasTheElectronicInvoiceAndOtherFormatsTheText) {
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    electronicInvoicing();
    given("update fadocument set ccontigenc = 'S' where nconsdocum = 9001");
    // The name comes without ".FRX" here, and the layout is still found.
    given("update faencimpre set creporte = 'REMOTE15' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEHOBRA", callFor(cashSale)));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].values().text("vlcc_contigencia"), "S");
    EXPECT_TRUE(output.reports[0].values()["vlcl_factelect"].yes());
    // The clinic's receipt takes only its own layout.
    output.reports.clear();
    // The format still names REMOTE15, which the clinic's receipt does not take, so the same
    // settings now give one raw job.
    EXPECT_TRUE(runReceipt(session, "COMPROBANTECLINICA", callFor(cashSale)));
    EXPECT_TRUE(output.reports.empty());
    EXPECT_EQ(output.jobs.size(), 1u);
}

} // namespace
} // namespace nivar
