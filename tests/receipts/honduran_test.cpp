/*
 * Runs the Honduran receipt routines by name over the invoices of the receipt scenario and checks
 * the bytes they send to the printer. The fixtures stack: each SetUp runs its parent's first and
 * then adjusts the rows or session values that its receipts read, and a test changes a few more
 * before it calls runReceipt. The captured job then goes one of two ways: compared whole with a
 * named expectation, or spelled out as text and searched for fragments, in which "|" stands at the
 * end of a printed line. A test that prints more than once clears the captured jobs in between
 * when it looks at the next receipt's text.
 */
#include "core/session.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The Honduran fiscal receipts, printed with the register's authorisation.
class HonduranReceipts : public ReceiptScenario {
protected:
    // The parent's SetUp comes first because the updates below change rows that it has to have
    // written: an update that matches no row changes nothing and reports no error.
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update gecompania set cdireccion = 'Colonia Palmira, Tegucigalpa', cemail = 'ventas@ejemplo.hn'");
        given("update fadocument set cconselega = '000-001-01-00000123', cregistrtn = '08011985123456'"
              " where nconsdocum = 9001");
        // Both rows belong to register 0002 and differ in cestadofac, so a routine that chose by
        // register alone could print OLD-CAI and its range 1 to 50. The row in state 'A' has an
        // empty crazonsoci, and tests that update where cestadofac = 'A' leave the other row as it
        // is.
        given("insert into fainflegal (ccodigcaja, cregistcai, cestadofac, crazonsoci, ccrtnfactu, cfactuinic,"
              " cfactufina, dfechaemis) values"
              " ('0002', 'OLD-CAI', 'V', 'Cooperativa de Ahorro Hondureña Limitada', '08019000000001', '1', '50',"
              " '2025-06-30'),"
              " ('0002', '35A1B2-C3D4E5-F6A7B8-C9D0E1-F2A3B4-C5', 'A', '', '08019000000002', '00000101',"
              " '00001000', '2027-03-31')");
        given("insert into asdivision (cidivision, cnombdivis) values ('07', 'Planta Norte')");
        given("insert into asmaestras (cidasociad, cnombrecom, cidivision) values ('1-1111-1111', 'Ana Mora', '07')");
        namedCashier();
    }

    /// The job, with the server's time of printing as <hora>.
    QByteArray job() {
        // Latin-1 maps each byte to one character and back, so the printer's control bytes survive
        // the passage through QString. The pattern wants two blanks, two digits in each part and
        // AM or PM; a time printed in another form would stay in the job and make the comparison
        // differ from run to run.
        return QString::fromLatin1(printed())
            .replace(QRegularExpression(" Hora:  \\d\\d:\\d\\d:\\d\\d [AP]M"), " Hora:  <hora>")
            .toLatin1();
    }
};

TEST_F(HonduranReceipts, FactusefrimPrintsTheAuthorisationAndItsRange) {
    EXPECT_TRUE(runReceipt(session, "FACTUSEFRIM", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(job(), "factusefrim_cash"));
}

TEST_F(HonduranReceipts, FactusefrimReprintsAClosedInvoiceWhoseCashierAndUnitAreGone) {
    // Closing comes before the two updates because they address fahdocumen and fahdetadoc, where
    // the closed invoice is read from.
    closeCashSale();
    given("update fahdocumen set ccodigousu = 'NADIE', cconselega = '000-001-01-00000123' where nconsdocum = 9001");
    given("update fahdetadoc set cunimedida = 'ZZZ', ncantidad = 2.75 where nconsdocum = 9001 and norden = 3");
    EXPECT_TRUE(runReceipt(session, "FACTUSEFRIM", reprintOf(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    const QString text = spelled(job());
    EXPECT_TRUE(text.contains("*****Reimpresion el: "));
    // An unknown user leaves the label with nothing after it; the receipt still prints and the
    // user is told nothing.
    EXPECT_TRUE(text.contains("\n       Cajero:|\n")) << text.toStdString();
    // The quantity 2.75 prints rounded to 3, while the line's amount stays 2,260.00. The exempt
    // total below uses the unrounded quantity: 2.75 x 2,000.00 = 5,500.00, where 3 would give
    // 6,000.00.
    EXPECT_TRUE(text.contains("\n    3 Pan            2,000.00  2,260.00|"));
    EXPECT_TRUE(text.contains("Total Exento           5,500.00|"));
}

TEST_F(HonduranReceipts, FactusefrimWithoutAnAuthorisationPrintsEmptyValues) {
    // A credit sale opens no drawer; register "9999" gives the shared authorisation at one installation.
    given("delete from fainflegal");
    EXPECT_TRUE(runReceipt(session, "FACTUSEFRIM", callFor(loanSale)));
    const QString text = spelled(job());
    EXPECT_TRUE(text.contains("Correlativo del:0 al 0"));
    // The blank line for the missing company name may be followed by the address or by an empty
    // line; both are accepted.
    EXPECT_TRUE(text.contains("\n            |\nAvenida") || text.contains("\n            |\n|")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nRTN:|\n"));
    EXPECT_TRUE(text.contains("\nCAI:|\n"));
    // The ESC byte is spelled <27>, and ESC p is the ESC/POS command that opens a cash drawer.
    EXPECT_FALSE(text.contains("<27>p"));

    // The first receipt is dropped so that job() below gives the second one.
    output.jobs.clear();
    atInstallation("0354");
    // The table was emptied above, so this is its one row and the values checked below can come
    // from nowhere else. It leaves cestadofac unset, and its range prints as stored, without
    // leading zeros.
    given("insert into fainflegal (ccodigcaja, cregistcai, crazonsoci, cfactuinic, cfactufina)"
          " values ('9999', 'CAI-TODAS', 'Empresa Compartida', '7', '9')");
    EXPECT_TRUE(runReceipt(session, "FACTUSEFRIM", callFor(loanSale)));
    const QString shared = spelled(job());
    EXPECT_TRUE(shared.contains("CAI:CAI-TODAS"));
    EXPECT_TRUE(shared.contains("Empresa Compartida"));
    EXPECT_TRUE(shared.contains("Correlativo del:7 al 9"));
}

// The total of 3,000 plus the sales tax of 390 gives 3,390, the amount that the payment applies
// out of the 4,000 received.
TEST_F(HonduranReceipts, RestasefrimPrintsABillWhoseUserIsGoneWithTheSalesTaxAddedToItsTotal) {
    // Every line counts as taxed at price times quantity; the discount and the service tax are not taken off.
    given("insert into fafactsoda (nconsfactu, nnumdocume, ccodigocaj, dfechacrea, ccodigousu, cidasociad, cnombrecli,"
          " nmontotota, ndescuento, nimpservic, nimpventas, cregistrtn, cconselega) values (501, 77, '0002',"
          " '2026-12-28 12:30:00', 'NADIE', '', 'Pedro Sosa', 3000, 500, 300, 390, '0801199900001',"
          " '000-002-01-00000501')");
    // The taxed amount is 1 x 2,020 + 2 x 565 = 3,150; taking off the discount of 500 would make
    // it 2,650.
    given("insert into fadetasoda (nconsfactu, norden, cdeproduct, ncantidad, npreciouni, npreciotot, nmtoimpues)"
          " values (501, 1, 'Casado con pollo', 1, 2020, 2020, 0), (501, 2, 'Refresco', 2, 565, 1130, 130)");
    given("insert into fapagosoda (nconsfactu, ccodigocaj, ccodformpa, nmontoreci, nmontoapli, cdocumento)"
          " values (501, '0002', '01', 4000, 3390, '')");
    // The bill is asked for by its nconsfactu, 501, and not by its nnumdocume, 77.
    EXPECT_TRUE(runReceipt(
        session, "RESTASEFRIM",
        {.plcc_ccaja = "0002", .plcc_nconsdocum = 501, .plcc_ccodigocaj = "0002", .plcc_ccodbodega = "0001"}));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(job(), "restasefrim_cash"));
}

TEST_F(HonduranReceipts, HemplurnPrintsTheTaxesByRateAndTheExoneratedShareAsAPercentage) {
    // Half of the first line's tax of 130 is exonerated: 65.00.
    given("update fadetadocu set nporcexone = 50 where nconsdocum = 9001 and norden = 1");
    given("update fainflegal set cregistrof = '000-001-01' where cestadofac = 'A'");
    // The row with the lower code has state 'N', so a lookup that took the first row without
    // regard to cestatusdo would title the receipt "Nota vieja".
    given("insert into famantdocu (ccoddocume, cdescdocum, cestatusdo) values ('01', 'Nota vieja', 'N'),"
          " ('02', 'Factura', 'S')");
    EXPECT_TRUE(runReceipt(session, "COMPROHEMPLURN", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(job(), "hemplurn_cash"));
}

TEST_F(HonduranReceipts, HemplurnNamesTheLoanAndItsEntryAndCountsCashOverEveryPayment) {
    // Cash with a loan: one cash line with what both received, the loan's instalment and its entry; no kind in
    // force titles it ": ".
    given("update fadocument set cnumasient = 'AS-124' where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "COMPROHEMPLURN", callFor(loanSale)));
    const QString text = spelled(job());
    EXPECT_TRUE(text.contains("\n: |\n"));
    // A line for each payment would make this count 2; the sum of both stands on the single line
    // checked next.
    EXPECT_EQ(text.count("EFECTIVO"), 1);
    EXPECT_TRUE(text.contains("         EFECTIVO             300,000.00|"));
    EXPECT_TRUE(text.contains("Credito: P-2026-77 Cuota: 12,500.00|\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("|\nAsiento: AS-124|\n"));
}

/// The invoice with two tax rates: products at 15 and 18 percent, on the session's printer.
class TwoRatesReceipts : public HonduranReceipts {
protected:
    void SetUp() override {
        HonduranReceipts::SetUp();
        given("update gecompania set cnombrecom = 'Cooperativa Mixta de Servicios Múltiples del Valle de Sula'");
        // The receipt takes a line's rate from its product's nimpuestos, so giving a line another
        // product moves it between rates without touching its stored amounts.
        given("insert into inproducto (cnumproduc, cnomproduc, nimpuestos) values ('A15', 'Arroz', 15),"
              " ('F18', 'Frijoles', 18), ('P12', 'Pan', 12)");
        given("update fadetadocu set cnumproduc = case norden when 1 then 'A15' when 2 then 'F18' else 'P12' end"
              " where nconsdocum = 9001");
        given("update fadocument set ccomexenta = 'OC-55', cregexoner = 'RE-9', cregistsag = 'SAG-3',"
              " cpermexone = 'S', cfacexoexe = 'EXO', cnotadocum = 'Entrega en la bodega del cliente antes del"
              " mediodía del lunes' where nconsdocum = 9001");
        // With a printer named in the session the routine does not ask for one; a test that wants
        // the question empties this value.
        session.values().vpbc_impresora = "Laser";
    }
};

TEST_F(TwoRatesReceipts, PrintsTheTaxByRateTheExonerationAndTheWordsOnTheSessionsPrinter) {
    atInstallation("0244");
    EXPECT_TRUE(runReceipt(session, "COMPROYUB2", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    // An ASSERT, since front() on an empty list of jobs would be undefined behaviour.
    ASSERT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(output.jobs.front().printer, "Laser");
    EXPECT_EQ(output.printerQuestions, 0);
    EXPECT_TRUE(printsAsExpected(job(), "yub2_exonerated"));
}

// The first case meets all three conditions, and each of the others breaks just one: the
// permission, the kind or the installation. Together they show that no condition can be left out.
TEST_F(TwoRatesReceipts, TheUntaxedAmountIsExoneratedOnlyWhereTheInvoiceSaysSo) {
    // Line 3 (2,260.00 exempt, 3,000.00 at price times quantity) is the untaxed amount.
    const struct {
        const char* installation;
        const char* permitted;
        const char* kind;
        bool exonerated;
    } cases[] = {{"0244", "S", "EXO", true},
                 {"0244", "N", "EXO", false},
                 {"0244", "S", "EXE", false},
                 {"0001", "S", "EXO", false}};
    for (const auto& sale : cases) {
        SCOPED_TRACE(std::string(sale.installation) + sale.permitted + sale.kind);
        // Without this, the receipts of earlier cases would still be among the captured jobs.
        output.jobs.clear();
        atInstallation(sale.installation);
        given(QString("update fadocument set cpermexone = '%1', cfacexoexe = '%2' where nconsdocum = 9001")
                  .arg(sale.permitted, sale.kind));
        EXPECT_TRUE(runReceipt(session, "COMPROYUB2", callFor(cashSale)));
        const QString text = spelled(job());
        // The same amount prints under one label or the other, so the next check is the exact
        // opposite of this one.
        EXPECT_EQ(text.contains("Importe Exonerado     L.        3,000.00|"), sale.exonerated) << text.toStdString();
        EXPECT_EQ(text.contains("Importe Exento        L.        3,000.00|"), !sale.exonerated);
        // The registers print their labels alone away from the installation that records them.
        const bool registers = QString(sale.installation) == "0244";
        // This depends on the installation alone: the second and third cases print OC-55 though
        // nothing is exonerated.
        EXPECT_EQ(text.contains("\nOrden de compra exenta: OC-55|\n"), registers);
        EXPECT_EQ(text.contains("\nOrden de compra exenta: |\nRegistro exonerado: |\nRegistro SAG: |\n"), !registers);
    }
}

TEST_F(TwoRatesReceipts, WordsInLempirasQuantitiesAndAnEmptyNote) {
    // Cents end the words with " LEMPIRAS" and no "EXACTOS"; the line of rate 12 counts at neither rate.
    given("update fadocument set nmontotota = 1234.50, cnotadocum = '' where nconsdocum = 9001");
    given("update fadetadocu set ncantidad = case norden when 1 then 1 when 2 then 12.5 else 150 end,"
          " cnumproduc = case norden when 2 then 'P12' else cnumproduc end where nconsdocum = 9001");
    session.values().vpbc_impresora = "";
    EXPECT_TRUE(runReceipt(session, "COMPROYUB2", callFor(cashSale)));
    EXPECT_EQ(output.printerQuestions, 1);
    const QString text = spelled(job());
    EXPECT_TRUE(text.contains("/100 LEMPIRAS|")) << text.toStdString();
    EXPECT_FALSE(text.contains("EXACTOS"));
    // An empty note takes its label away too, unlike the exoneration registers, whose labels stay.
    EXPECT_FALSE(text.contains("Observaciones"));
    EXPECT_TRUE(text.contains("|\n |\nRecibido conforme: _____________________ |\n |\n"));
    EXPECT_TRUE(text.contains("\n1.00 *Arroz blanco"));
    EXPECT_TRUE(text.contains("\n12.5 *Frijoles"));
    EXPECT_TRUE(text.contains("\n150  Pan"));
    // The base follows the new quantity, 1 at 500.00, but the tax is the 130.00 stored with the
    // line; 15% of 500.00 would be 75.00.
    EXPECT_TRUE(text.contains("Importe Gravado 15%   L.          500.00|"));
    EXPECT_TRUE(text.contains("Importe Gravado 18%   L.            0.00|"));
    EXPECT_TRUE(text.contains("ISV 18%               L.            0.00|"));
    EXPECT_TRUE(text.contains("ISV 15%               L.          130.00|"));

    output.jobs.clear();
    // A whole amount is the other branch of the wording: with no cents, the words end in
    // "EXACTOS".
    given("update fadocument set nmontotota = 1234 where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROYUB2", callFor(cashSale)));
    EXPECT_TRUE(spelled(job()).contains("LEMPIRAS EXACTOS|"));
}

/// The cafeteria's receipts, printed on the invoicing parameters' printer.
class CafeteriaReceipts : public HonduranReceipts {
protected:
    void SetUp() override {
        HonduranReceipts::SetUp();
        given("update faparametr set crutaimpre = 'Recibos'");
        // With its final hyphen this is exactly the beginning of the invoice's own number,
        // 000-001-01-00000123.
        given("update fainflegal set cregistrof = '000-001-01-' where cestadofac = 'A'");
        // These go to the open invoice; the consumer's name is found through the card number C-77
        // in faautocons.
        given("update fadocument set ccarnepers = 'C-77', ctipohorar = 'A' where nconsdocum = 9001");
        given("update fadetadocu set ncantidad = 125000 where nconsdocum = 9001 and norden = 2");
        given("insert into faautocons (cnumecarne, cnombreper) values ('C-77', 'Ana Lucía Mora Villalobos')");
        session.settings.set("receipts/cafeteria_heading_1", "ASOCIACION DE EMPLEADOS");
        session.settings.set("receipts/cafeteria_heading_2", "DE LA PLANTA NORTE");
        session.settings.set("receipts/cafeteria_heading_3", "CAFETERIA");
        session.settings.set("receipts/cafeteria_short_heading_1", "ASOCIACION DE EMPLEADOS DE LA PLANTA");
        session.settings.set("receipts/cafeteria_short_heading_2", "NORTE, CAFETERIA");
    }
};

TEST_F(CafeteriaReceipts, Vurk2PrintsTheRangeTheConsumerAndTheMealAtTheCafeteria) {
    // A quantity of 125,000 keeps its whole part and the line grows.
    atInstallation("0340");
    EXPECT_TRUE(runReceipt(session, "COMPRVURK2", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(output.jobs.front().printer, "Recibos");
    EXPECT_TRUE(printsAsExpected(job(), "vurk2_cafeteria", true));
}

TEST_F(CafeteriaReceipts, Vurk2OfAClosedInvoicePrintsTheConsumerLinesWithoutACard) {
    atInstallation("0340");
    closeCashSale();
    given("update fahdocumen set ctipohorar = 'D' where nconsdocum = 9001");
    // The call is the one used for an open invoice, yet the routine reads the closed one:
    // "Desayuno" comes from the 'D' just written to fahdocumen, not from the 'A' of SetUp. Without
    // a card both consumer lines remain, empty.
    EXPECT_TRUE(runReceipt(session, "COMPRVURK2", callFor(cashSale)));
    const QString text = spelled(job());
    EXPECT_TRUE(text.contains("\nConsumidor:  |\n|\nTipo de menú: Desayuno|\n")) << text.toStdString();
}

// No installation is chosen here, so the receipt prints under the scenario's own.
TEST_F(CafeteriaReceipts, VurkPrintsTheConsumerElsewhereAndTheFiscalAmounts) {
    EXPECT_TRUE(runReceipt(session, "COMPRVURK", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(job(), "vurk_elsewhere", true));
}

TEST_F(CafeteriaReceipts, WithoutTheParametersPrinterNothingIsPrintedAndTheUserIsTold) {
    given("update faparametr set crutaimpre = ''");
    for (const char* routine : {"COMPRVURK", "COMPRVURK2"}) {
        EXPECT_FALSE(runReceipt(session, routine, callFor(cashSale)));
        // Exactly one message is expected in both passes, so told() must hand over its messages
        // and forget them; otherwise the second pass would find two.
        EXPECT_THAT(user.told(),
                    ElementsAre("No está definida la impresora por defecto en los parámetros de facturación."));
    }
    // Nothing clears the jobs inside the loop, so this one check covers both routines.
    EXPECT_THAT(output.jobs, IsEmpty());
}

} // namespace
} // namespace nivar
