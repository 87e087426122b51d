/*
 * Runs four receipt routines, COMPROKURVEN, COMPROMELGUND, COMPROYUB and COMPRODROMFELDI, over the
 * same two invoices. Tests vary the installation, the state of the invoice, its payments and its
 * customer through SQL and settings, then print. Most results are text jobs, read whole against a
 * kept text or by fragments; the last test gets a report with named values instead. Captured jobs
 * and reports pile up in the shared output, so a test that prints again clears them in between.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

/// The receipts titled by the register's name.
class RegisterTitledReceipts : public ReceiptScenario {
protected:
    // The base class must run first, because the updates here change rows that it inserts. Invoice
    // 9002 ends with one line of 3 x 1,000 plus 390 tax, 3,390 in all, while its header keeps the
    // total of 300,000.
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update gecompania set cdireccion = 'Avenida 2, San José'");
        // A taxed line whose prices fit the narrow columns.
        given("update fadetadocu set ncantidad = 3, npreciouni = 1000, nmtoimpues = 390, npreciotot = 3390"
              " where nconsdocum = 9002");
        // The id is the one invoice 9002 carries, which ties the sale to this member. A test that
        // clears the id on the invoice gets an empty work centre.
        given(
            "insert into asmaestras (cidasociad, cnombrecom, cidivision) values ('2-0222-0222', 'Luis Campos', '02')");
        namedCashier();
    }

    void acceptedLoanSale() {
        electronicInvoicing();
        given("update fadocument set cclavenume = '50628122600310100000100001010000001241234567890',"
              " ccontigenc = 'N', ctiquefact = '01' where nconsdocum = 9002");
    }

    /// The job as read, without the time of printing.
    QString job() {
        // Only the time on the Hora line is masked; a time printed after the date stays, so
        // fragments should avoid it. Reading the job also checks that exactly one was printed.
        QString text = spelled(printed());
        text.replace(QRegularExpression("Hora  :  \\d\\d:\\d\\d:\\d\\d [AP]M"), "Hora  :  <hora>");
        return text;
    }
};

TEST_F(RegisterTitledReceipts, KurvenPrintsAnAcceptedInvoiceAtAnyInstallation) {
    // A card after the cash makes it a sale on credit: no drawer.
    acceptedLoanSale();
    EXPECT_TRUE(runReceipt(session, "COMPROKURVEN", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "kurven_accepted_credit", true));
}

TEST_F(RegisterTitledReceipts, KurvenReprintsAClosedCashSaleWhoseCashierIsGone) {
    closeCashSale();
    // NADIE replaces the cashier CAJERA that closeCashSale has just written, so the update must
    // follow it. The receipt must still print, and without a message to the user.
    given("update fahdocumen set ccodigousu = 'NADIE', cnombrecli = 'VENTA DE CONTADO 3' where nconsdocum = 9001");
    given("update fahdetadoc set ncantidad = 125 where nconsdocum = 9001 and norden = 3");
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROKURVEN", reprintOf(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "kurven_closed_cash_reprint", true));
}

TEST_F(RegisterTitledReceipts, MelgundMarksTaxedItemsAndNamesTheWorkCentre) {
    acceptedLoanSale();
    EXPECT_TRUE(runReceipt(session, "COMPROMELGUND", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "melgund_accepted_credit", true));

    // Not accepted, the provisional text closes it; a register that switched its logic off, nothing.
    output.jobs.clear();
    atInstallation("0294");
    // The key stays on the invoice, so the provisional text must appear even though a key is
    // present.
    given("update fadocument set ccontigenc = 'S' where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "COMPROMELGUND", callFor(loanSale)));
    EXPECT_THAT(job(), Mentions("Pronto...|\n |\n(*)Comprobante provisional Sin Internet|\n |"));
    output.jobs.clear();
    // The invoice is still in contingency; the register's switch alone removes the provisional
    // text. The blank lines remain, and the paper cut, GS V B 0, follows them.
    given("update facajas set cdesalogic = 'S' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROMELGUND", callFor(loanSale)));
    EXPECT_THAT(job(), Mentions("Pronto...|\n |\n |\n |\n<29>VB<0>|"));
}

TEST_F(RegisterTitledReceipts, AClosedCashSaleWhoseCashierIsGonePrintsOnEveryReceiptOfTheFamily) {
    closeCashSale();
    given("update fahdocumen set ccodigousu = 'NADIE' where nconsdocum = 9001");
    for (const char* routine : {"COMPROKURVEN", "COMPROMELGUND", "COMPROYUB"}) {
        SCOPED_TRACE(routine);
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, callFor(cashSale)));
        // The cashier's label is printed with nothing after it when the user is not found.
        EXPECT_THAT(job(), Mentions("|\nCajero:|\nFACTURA VENTA DE CONTADO No.123|"));
        // A cash sale opens the drawer.
        EXPECT_THAT(job(), Mentions("|\n<27>p<0><25><250>|\n|\n|\n|\n|\n"));
    }
    // Nothing clears the messages inside the loop, so this one check covers all three prints.
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(RegisterTitledReceipts, InstallationsNameTheirOwnIdentities) {
    session.settings.set("receipts/tax_registration_number", "08019995123456");
    // Without an associate the invoice has only its client code. Installation 0294 prints C-77
    // before the name, 0244 leaves the code out, and neither finds a work centre.
    given("update fadocument set cidasociad = null, cidcliente = 'C-77' where nconsdocum = 9002");
    for (const char* routine : {"COMPROMELGUND", "COMPROYUB"}) {
        SCOPED_TRACE(routine);
        // Set again on each pass, since the previous routine ended at 0294.
        atInstallation("0244");
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, callFor(loanSale)));
        EXPECT_THAT(job(), Mentions("|\nR.T.N. 08019995123456|\nDireccion: "));
        EXPECT_THAT(job(), Mentions("|\nSOCIO:  Luis Campos|\nCentro de trabajo  : |"));
        atInstallation("0294");
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, callFor(loanSale)));
        // The scenario stores this number with a blank on each side; the one at the end must not
        // reach the paper. The R.T.N. setting is still present but belongs to the other
        // installation's heading.
        EXPECT_THAT(job(), Mentions("|\nCedula juridica:  3-002-045678|"));
        EXPECT_THAT(job(), Mentions("|\nSOCIO: C-77 Luis Campos|\nCentro de trabajo  : |"));
    }
}

TEST_F(RegisterTitledReceipts, DromfeldiPrintsTheMembersAddressAndAWideTable) {
    given("update asmaestras set cdireccaso = 'Barrio Escalante, casa 12' where cidasociad = '2-0222-0222'");
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPRODROMFELDI", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "dromfeldi_mixed_sale", true));
    // 10, one article, 9, two payments and 7.
    EXPECT_EQ(pageLength(printed()), 29);

    // A closed cash sale to the counter's buyer, without associate: no address.
    output.jobs.clear();
    closeCashSale();
    given("update fahdocumen set cnombrecli = 'VENTA DE CONTADO', cidasociad = null where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPRODROMFELDI", reprintOf(cashSale)));
    // The counter's generic buyer name is replaced by the thanks, and the address leaves an empty
    // line before the rule.
    EXPECT_THAT(job(), Mentions("|\nCLIENTE: Gracias por su compra|\n|\n-----"));
    EXPECT_THAT(job(), Mentions("|\nFACTURA VENTA DE CONTADO No.123|"));
}

TEST_F(RegisterTitledReceipts, YubPrintsTheGrossLineTotalsWithTheStandardLegends) {
    // The rows are copied from the open tables, so the taxed line from SetUp goes along.
    // closeCashSale differs: it writes its original values again and loses earlier changes. The
    // payment must therefore be deleted from fahpagodoc, after the move.
    closeLoanSale();
    given("delete from fahpagodoc where nconsdocum = 9002 and ccodformpa = '99'");
    EXPECT_TRUE(runReceipt(session, "COMPROYUB", reprintOf(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "yub_closed_cash_reprint", true));
}

TEST_F(RegisterTitledReceipts, YubsReportLayoutGetsTheSaleAndItsLoan) {
    acceptedLoanSale();
    atInstallation("0027");
    // The function gives one row of 1,500.00 for invoice 9002 and no row for another invoice.
    given("create function USP_Sel_Raziz_GetCargosFactur_Filter(invoice integer) returns table (ntotcargos numeric)"
          " language sql as $$ select 1500.00::numeric where invoice = 9002 $$");
    given("update facajas set cdescautor = 'Autorizada mediante resolución dgt-R-033-2019' where ccodigocaj = '0002'");
    // The layouts must be registered before the print, because the form's creporte value picks
    // REMOTE19 by name. With it the sale goes out as a report and no text job is made.
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    given("update faencimpre set creporte = 'REMOTE19' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROYUB", callFor(loanSale)));
    EXPECT_TRUE(output.jobs.empty());
    EXPECT_EQ(output.printerQuestions, 0);
    // An ASSERT rather than an EXPECT, because the next line indexes the list and would read past
    // its end if no report had come.
    ASSERT_EQ(output.reports.size(), 1u);
    // This reference points into the list and dies when the reports are cleared below; the later
    // checks index the list again.
    const CapturedOutput::Printed& invoice = output.reports[0];
    EXPECT_EQ(invoice.destination, "Recibos");
    const Row values = invoice.values();
    EXPECT_EQ(values.text("vlcc_detalle"), "DE CREDITO");
    EXPECT_EQ(values.text("vlcc_cajero"), "María Cajera");
    EXPECT_EQ(values.text("vlcc_cliente"), "SOCIO: 2-0222-0222 Luis Campos");
    EXPECT_EQ(values.text("vlcc_centro"), "Centro de trabajo  : Administración");
    // Payments are taken by code, not by insertion: cash, 01, comes first although the loan's row,
    // 99, was inserted before it. The cash is split into a label and an amount, while the second
    // payment has both in one value.
    EXPECT_EQ(values.text("vlcc_detalpag"), "EFECTIVO                 ");
    EXPECT_EQ(values.text("vpb_detapago1"), "   10,000.00");
    EXPECT_EQ(values.text("vpb_detapago2"), "Crédito                    290,000.00");
    EXPECT_EQ(values.text("vlcc_cnumop"), "P-2026-77");
    EXPECT_EQ(values.text("vlcc_cuota"), "12,500.00");
    // The loan's 24 instalments of 12,500 and the invoice's total both come to 300,000, so this
    // check alone does not tell which one is shown.
    EXPECT_EQ(values.text("vlcc_finan"), "300,000.00");
    EXPECT_EQ(values.text("vlcc_rebaj"), "Autorizo a que se rebaje de mi salario");
    EXPECT_EQ(values.text("vlcc_nmtocargos"), "       1,500.00");
    // These are the 20 digits of the key from its 22nd to its 41st character.
    EXPECT_EQ(values.text("vlcc_cnumfacte"), "Factura electrónica No: 00001010000001241234");
    EXPECT_EQ(values.text("vlcc_autorizo"), "Autorizada mediante resolución dgt-R-033-2019");
    // The taxed amount is 3 x 1,000, without the 390 of tax.
    EXPECT_EQ(values.number("vlcngrabada"), Decimal(3000));
    photograph(invoice.document);

    // A cash sale has no loan, and no charges.
    output.reports.clear();
    // The loan's own row stays, and the function would still answer 1,500.00 for this invoice.
    // Removing the payment that names the loan is enough to make it a cash sale.
    given("delete from fapagodocu where nconsdocum = 9002 and ccodformpa = '99'");
    EXPECT_TRUE(runReceipt(session, "COMPROYUB", callFor(loanSale)));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].values().text("vlcc_detalle"), "VENTA DE CONTADO");
    EXPECT_EQ(output.reports[0].values().text("vlcc_cnumop"), "");
    EXPECT_EQ(output.reports[0].values().text("vlcc_nmtocargos"), "");
}

} // namespace
} // namespace nivar
