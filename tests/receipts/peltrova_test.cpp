/*
 * Checks two related receipts, COMPPELTROVA and COMPROFREMVOLDI, as raw text and as filled
 * layouts. The fixtures share one set of products, loan dates and payroll rows: FremvoldiReceipt
 * runs PeltrovaReceipt's SetUp and adds the association's settings. Tests then alter single rows
 * or the installation, run the receipt and read the captured job or report. Several of them run
 * more than one receipt and clear the captures in between, while their database changes stay in
 * force.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

// Gives the sample sales real products, a loan with its dates, and instalments in transit, so that
// the schedule and the real financing have something to be worked out from.
class PeltrovaReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        // The phone field holds a second number, 999-9999, and the fax holds just that number. The
        // receipt is expected to show "Tel.:2222-3333  Fax:", with 999-9999 in neither place.
        given("update gecompania set cdireccion = 'Avenida Central 10', ctelefono1 = '2222-3333 999-9999',"
              " cnumerofax = '999-9999', cemail = 'tienda@asociacion.test'");
        given("insert into inproducto (cnumproduc, cnomproduc, nimpuestos) values ('REF-1', 'Refrigeradora', 13),"
              " ('ARZ', 'Arroz', 13), ('FRJ', 'Frijoles', 0)");
        given("update fadetadocu set cnumproduc = 'REF-1' where nconsdocum = 9002");
        // The third line points to "GONE", which is not among the products inserted above. That is
        // how the tests get a sale line without a product, and it is left out of the print.
        given("update fadetadocu set cnumproduc = case norden when 1 then 'ARZ' when 2 then 'FRJ' else 'GONE' end"
              " where nconsdocum = 9001");
        given("update crprestamo set dfeprimabo = '2027-01-15', dfechavenc = '2028-12-15'"
              " where cnumoperac = 'P-2026-77'");
        // Of the three rows only the one with status T and origin CR counts as in transit. Adding
        // the PL row would give 13,400 and adding all three 25,900, while the tests expect
        // 12,500.00.
        given("insert into plenvitran (cidasociad, cnumoperac, cstatuspla, corigdeduc, ncuotareal) values"
              " ('2-0222-0222', 'P-2026-77', 'T', 'CR', 12500), ('2-0222-0222', 'P-2026-77', 'T', 'PL', 900),"
              " ('2-0222-0222', 'P-2026-77', 'P', 'CR', 12500)");
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda sobre defectos de fábrica.'");
        given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    }
    /// The tax report's routine, which the tax report's schema brings: each rate's tax of the invoice's lines.
    void taxRoutine() {
        // Lines whose product is missing drop out through the join. The added row, rate 4 with an
        // amount of 1, must not reach the layout's total: the test expects 39,000, not 39,001.
        given("create function usp_sel_fact_obtenerimpuestosventas(invoice bigint)"
              " returns table (nimpuestos numeric, nmonto numeric) language sql as $$"
              " select p.nimpuestos, sum(d.nmtoimpues) from fadetadocu d join inproducto p using (cnumproduc)"
              " where d.nconsdocum = invoice group by p.nimpuestos union all select 4, 1 $$");
    }
};

TEST_F(PeltrovaReceipt, ACreditSaleOnTheDefaultPrinterWithItsScheduleRealFinancingAndWarranty) {
    // Both flags are switched on for this test alone; SetUp leaves them as the sample has them.
    given("update faencimpre set cidartimpu = 'S', cfirma = 'S' where cconsforma = '0002'");
    given("update geadminusu set cnomusuari = 'María Cajera' where ccodigousu = 'CAJERA'");
    EXPECT_TRUE(runReceipt(session, "COMPPELTROVA", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(output.printerQuestions, 0);
    EXPECT_EQ(output.jobs.back().printer, "Laser");
    // From 10: one item, the totals as 9, two payments and the loan's two lines, the warranty's two pieces and the
    // paper's end as 7.
    EXPECT_EQ(pageLength(printed()), 10 + 1 + 9 + 4 + 2 + 7);
    EXPECT_TRUE(printsAsExpected(printed(), "peltrova_credit", true));
}

TEST_F(PeltrovaReceipt, ACashSaleOfAGoneCashierAtTheInstallationsWithCodesAndTheirStore) {
    electronicInvoicing();
    // With the user's row gone the receipt must still print; it shows the cashier's code and an
    // empty name after the dash.
    given("delete from geadminusu where ccodigousu = 'CAJERA'");
    atInstallation("0336");
    EXPECT_TRUE(runReceipt(session, "COMPPELTROVA", callFor(cashSale)));
    QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\nFactura: 123 Factura  Contado|\nFactura electrónica No:|\n"));
    EXPECT_THAT(text, Mentions("|\nCajero : CAJERA - |\n"));
    // This installation prints the code before the name and the unit price on a line of its own.
    // The price includes the 13 % tax, 500 x 1.13 = 565.00, while the amount does not, 2 x 500 =
    // 1,000.00.
    EXPECT_THAT(text, Mentions("|\nARZ *Arroz blanco 2 kg p|\n565.00              2.0000     1,000.00|\n"));
    // "Pan" is the line whose product is missing.
    EXPECT_THAT(text, testing::Not(Mentions("Pan")));
    // A cash sale has no loan, so both amounts print as 0.00 instead of being left out.
    EXPECT_THAT(text, Mentions("|\n  Pl. Tránsito: 0.00|\n  Fin. Real: 0.00|\n"));
    EXPECT_THAT(text, Mentions("|\n |\n |\nAutorizado    mediante   resolución   N°|\n"));
    // SetUp stores a guarantee, so its absence here comes from the sale or the installation and
    // not from an empty text.
    EXPECT_THAT(text, testing::Not(Mentions("Garantía")));
    output.jobs.clear();
    // The second installation takes the store's name from the settings, so the name must be set
    // before the run. The cashier stays deleted and the electronic invoicing stays on from the
    // first half.
    atInstallation("0381");
    session.settings.set("receipts/store_name", "Tienda La Económica");
    EXPECT_TRUE(runReceipt(session, "COMPPELTROVA", callFor(cashSale)));
    text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\n            Tienda La Económica         |\nC. Jurídica: "));
    EXPECT_THAT(text, Mentions("|\nTel.:2222-3333  Fax:|\n"));
    EXPECT_THAT(text, Mentions("|\nGracias por su Visita |\nMENSAJE: |\n<9>Estimado cliente"));
}

TEST_F(PeltrovaReceipt, AFailedReadOfThePayrollInTransitPrintsNothing) {
    // The renamed column makes the read fail. An amount in transit that cannot be read must not
    // print as 0.00, because the real financing is worked out from it; the whole receipt stops
    // with a message instead.
    given("alter table plenvitran rename column ncuotareal to ncuotarealx");
    EXPECT_FALSE(runReceipt(session, "COMPPELTROVA", callFor(loanSale)));
    EXPECT_THAT(user.told(), ElementsAre(BeginsWith("Se produjo una inconsistencia al seleccionar los movimientos de "
                                                    "planilla en tránsito")));
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(PeltrovaReceipt, TheLayoutGetsTheTaxByRateTheExonerationAndTheRealFinancing) {
    // The routine has to exist before the run: with this layout the receipt reads the tax by rate
    // from it and prints nothing if that fails.
    taxRoutine();
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    given("update faencimpre set creporte = 'REMOTE23.FRX' where cconsforma = '0002'");
    // 39,000 is 13 % of the 300,000 sale, so the whole tax falls under the rate of 13 and the rate
    // of 1 stays at 0.
    given("update fadetadocu set nmtoimpues = 39000 where nconsdocum = 9002");
    // The exoneration needs both sides: the sale marked and tied to a client, and that client's
    // row with the document's number and percentage.
    given("update fadocument set cidcliente = 'CL-9', cexonfactu = 'S' where nconsdocum = 9002");
    given("insert into ccclientes (cidcliente, cdecliente, dfechaexon, cinstexone, cnumexoner, nporcexone)"
          " values ('CL-9', 'Cliente', '2026-03-01', 'Hacienda', 'EX-77', 50)");
    EXPECT_TRUE(runReceipt(session, "COMPPELTROVA", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(output.jobs.empty());
    ASSERT_EQ(output.reports.size(), 1u);
    const Row values = output.reports[0].values();
    EXPECT_EQ(output.reports[0].destination, "Recibos");
    EXPECT_EQ(values.number("vlcn_ivatrece"), Decimal(13));
    EXPECT_EQ(values.number("vlcn_ivatrecemonto"), Decimal(39000));
    EXPECT_EQ(values.number("vlcn_ivauno"), Decimal(0));
    EXPECT_EQ(values.number("vlcn_totalimpu"), Decimal(39000));
    EXPECT_TRUE(values["vlcb_mostrarexoneracion"].yes());
    EXPECT_EQ(values.text("vccnumexoner"), "EX-77");
    EXPECT_EQ(values.text("vcnporcexone"), "50.00");
    EXPECT_EQ(values.text("vpb_telefono"), "Tel.:2222-3333 ");
    // The date is the loan's dfechavenc, 2028-12-15, turned to day first, followed by its 24
    // payments.
    EXPECT_EQ(values.text("vlcc_vence"), "Vence P-2026-77 15/12/2028 No.pagos: 24");
    EXPECT_EQ(values.text("vlc_ptransito"), "  Pl. Tránsito: 12,500.00");
    // The real financing is the sale less the instalment in transit: 300,000 - 12,500 =
    // 287,500.00.
    EXPECT_EQ(values.text("vlc_financia"), "  Fin. Real: 287,500.00");
    EXPECT_EQ(values.text("vlc_netocobrar"), "* * * * * 300,000.00");
    photograph(output.reports[0].document);
    // The same name in other letters is the raw receipt.
    output.reports.clear();
    // This receipt compares the layout's name letter by letter, unlike COMPROFREMVOLDI, which
    // accepts it in small letters and with blanks around it.
    given("update faencimpre set creporte = 'remote23.frx' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPPELTROVA", callFor(loanSale)));
    EXPECT_TRUE(output.reports.empty());
    EXPECT_EQ(output.jobs.size(), 1u);
}

// Neither the tax routine nor the layouts are set up here. The format's name is enough to make the
// receipt ask for the breakdown, and the failed read stops it. Under the sample's own format the
// same sale prints without the routine.
TEST_F(PeltrovaReceipt, AFailedTaxBreakdownPrintsNothing) {
    given("update faencimpre set creporte = 'REMOTE23.FRX' where cconsforma = '0002'");
    EXPECT_FALSE(runReceipt(session, "COMPPELTROVA", callFor(loanSale)));
    EXPECT_THAT(user.told(), testing::Not(IsEmpty()));
    EXPECT_TRUE(output.reports.empty());
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// Keeps the products, loan and payroll rows of PeltrovaReceipt. The association's name is split
// over two settings, and the tax office's line is a third one.
class FremvoldiReceipt : public PeltrovaReceipt {
protected:
    void SetUp() override {
        PeltrovaReceipt::SetUp();
        session.settings.set("receipts/association_name_1", "Asociación Solidarista de Empleados de la");
        session.settings.set("receipts/association_name_2", "Industria Fremvoldi y Afines");
        session.settings.set("receipts/tax_office_line", "Autorizado mediante oficio 01-2003 del 12 de mayo de 2003");
    }
};

TEST_F(FremvoldiReceipt, ACreditSaleWithoutPaymentLinesWithTheAssociationAndTheTaxOfficesLegend) {
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROFREMVOLDI", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    // Unlike COMPPELTROVA, this receipt asks for the printer.
    EXPECT_EQ(output.printerQuestions, 1);
    // From 10: one item, the totals as 9 and the paper's end as 7.
    EXPECT_EQ(pageLength(printed()), 10 + 1 + 9 + 7);
    EXPECT_TRUE(printsAsExpected(printed(), "fremvoldi_credit", true));
}

TEST_F(FremvoldiReceipt, TheLabelAndTheChangeComeFromTheFirstPayment) {
    // Each payment is a form, the amount received and the amount applied. The change is the first
    // payment's difference: 5,000 - 4,000 = 1,000.00. Form 04 is labelled "Contado" when it stands
    // alone and "Credito" when a 99 follows it. A sale without payments counts as "Contado" with
    // 0.00.
    const struct {
        QString payments;
        QString label;
        QString change;
    } cases[] = {
        {"('01', 5000, 4000), ('99', 290000, 290000)", " Contado", "1,000.00"},
        {"('04', 300000, 300000)", " Contado", "0.00"},
        {"('04', 10000, 9000), ('99', 290000, 290000)", " Credito", "1,000.00"},
        {"", " Contado", "0.00"},
    };
    for (const auto& each : cases) {
        output.jobs.clear();
        given("delete from fapagodocu where nconsdocum = 9002");
        // With no payments the values list would be empty and the statement invalid, so the insert
        // is skipped.
        if (!each.payments.isEmpty())
            given("insert into fapagodocu (nconsdocum, cnumdocume, ccodformpa, nmontoreci, nmontoapli)"
                  " select 9002, '000000000000124', f, r, a from (values " +
                  each.payments + ") as p (f, r, a)");
        EXPECT_TRUE(runReceipt(session, "COMPROFREMVOLDI", callFor(loanSale)));
        const QString text = spelled(printed());
        EXPECT_THAT(text, Mentions("|\nFactura: 124 Factura " + each.label + "|\n")) << each.payments.toStdString();
        // The label's 10 characters are filled to 24 and the change is aligned to the right in 15.
        // For "1,000.00", of 8 characters, that makes 14 blanks and then 7 more.
        EXPECT_THAT(text, Mentions("|\n**VUELTO**" + QString(24 - 10, u' ') + QString(15 - each.change.size(), u' ') +
                                   each.change + "|\n"))
            << each.payments.toStdString();
    }
}

TEST_F(FremvoldiReceipt, AnElectronicInvoicesLegendAndTheLayoutInAnyLettersLeavesTheSessionsNameAlone) {
    electronicInvoicing();
    EXPECT_TRUE(runReceipt(session, "COMPROFREMVOLDI", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\nAutorizado    mediante   resolución   N°|\n"));
    // The mark and the name share 15 characters, so "Arroz blanco 2 kg" ends after the 2.
    EXPECT_THAT(spelled(printed()), Mentions("|\n*Arroz blanco 2     2.0000     1,000.00|\n"));
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    // The small letters and the blanks on both sides must not keep the layout from being found.
    given("update faencimpre set creporte = ' remote13.frx ' where cconsforma = '0002'");
    given("update gecompania set cnombrecom = ' Tienda Fremvoldi '");
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROFREMVOLDI", callFor(cashSale)));
    EXPECT_TRUE(output.jobs.empty());
    ASSERT_EQ(output.reports.size(), 1u);
    const Row values = output.reports[0].values();
    EXPECT_EQ(values.text("vpbc_nomempresa"), "ASOCIACIÓN SOLIDARISTA DE EMPLEADOS DEL VALLE CENTRAL");
    // The layout gets the name in capitals as its own value. Writing it back to the session would
    // change the name for whatever runs next in it.
    EXPECT_EQ(session.values().vpbc_nomempresa, "Asociación Solidarista de Empleados del Valle Central");
    EXPECT_EQ(values.text("vlcc_nomcompania"), "TIENDA FREMVOLDI");
    EXPECT_EQ(values.text("vlcc_factura"), "123 Factura Contado");
    // The change is 5,000 less the sale's total of 3,955, which gives 1,045.
    EXPECT_EQ(values.number("vlcn_vuelto"), Decimal(1045));
    photograph(output.reports[0].document);
}

} // namespace
} // namespace nivar
