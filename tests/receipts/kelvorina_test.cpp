/*
 * Prints through the COMPROBANTEKELVORINA routine and checks both forms its receipt can take. A
 * text receipt arrives as bytes in output.jobs, while a format whose report name is recognised
 * arrives in output.reports as named values. The tests choose the form and the variant by updating
 * format '0002', the installation and the invoice rows before they call runReceipt. The fixture
 * supplies a tax office line, product codes and a note, which the expectations rely on. Much of
 * the file consists of case tables that are run in one database, so a change made for one case
 * lasts into the next unless it is set again or undone.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

class KelvorinaReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.settings.set("receipts/tax_office_line",
                             "Autorizado mediante oficio 01-0233-97 de la Dirección General de Tributación Directa");
        // All the lines of both invoices get the same code, so a "COD." line doesn't tell the
        // items apart; the description beneath it does.
        given("update fadetadocu set cnumproduc = '7441000000001' where nconsdocum in (9001, 9002)");
        given("update fadocument set cnotadocum = 'Retira en bodega' where nconsdocum = 9002");
    }

    /// The first print of the invoice form, marked as a copy where asked.
    ReceiptCall firstPrint(qint64 invoice, bool copy) const {
        ReceiptCall call = callFor(invoice);
        call.extra = copy ? "S" : "N";
        return call;
    }

    // Earlier jobs are cleared first, so the text returned belongs to this call even inside a loop
    // over many cases.
    QString textOf(qint64 invoice, const ReceiptCall& call) {
        output.jobs.clear();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't stand
        // in a function that returns a QString.
        EXPECT_TRUE(runReceipt(session, "COMPROBANTEKELVORINA", call)) << invoice;
        return spelled(printed());
    }
};

TEST_F(KelvorinaReceipt, TheCopyOfACashSalePrintsEachItemAsABlockAndTheOlderAuthorisation) {
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKELVORINA", firstPrint(cashSale, true)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "kelvorina_cash_copy"));
}

TEST_F(KelvorinaReceipt, AClosedElectronicCreditReprintedAtTheBuiltInDrawerAuthorisesTheDeduction) {
    atInstallation("0013");
    electronicInvoicing();
    closeLoanSale();
    // The invoice has to be closed before this runs: the update is aimed at fahdocumen, where the
    // closed sale is kept, and would match nothing there while the sale was still open.
    given("update fahdocumen set cclavenume = '50628122600310100000100001010000001241234567890', ccontigenc = 'N',"
          " cnotadocum = 'Retira en bodega' where nconsdocum = 9002");
    given("update faencimpre set ccortar = 'N', cfirma = 'S' where cconsforma = '0002'");
    ReceiptCall reprint = reprintOf(loanSale);
    reprint.extra = "S";
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKELVORINA", reprint));
    // 10, the two payments, the loan's 2, the totals' 9, the electronic block's 4 and resolution's 3, the paper
    // end's 7 and the drawer pulse: the item's block counts nothing.
    EXPECT_EQ(pageLength(printed()), 38);
    EXPECT_TRUE(printsAsExpected(printed(), "kelvorina_closed_credit_reprint"));

    // With "T" the reprint reads the open period only, where the closed invoice no longer is.
    output.jobs.clear();
    // Only this field differs from the call that has just succeeded, so the refusal comes from the
    // period that is read and not from the invoice or its data.
    reprint.plcc_raziz = true;
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEKELVORINA", reprint));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(KelvorinaReceipt, DescriptionsOfTheBlockFollowTheTaxMarkAndTheLength) {
    // The text has 58 characters. Where it is cut, the 32 that remain end in the blank after "de",
    // and the expected line keeps that blank.
    const QString longOne = "Aceite de oliva extra virgen de primera prensa en frio 1 l";
    given("update fadetadocu set cdescprodu = :text where nconsdocum = 9001 and norden = 1", {{"text", longOne}});
    const struct {
        const char* installation;
        const char* marks;
        QString first;
    } cases[] = {{"0001", "S", longOne.left(32)}, {"0001", "N", longOne}, {"0115", "N", longOne}};
    // The three cases show that the cut depends on the mark: with 'S' installation 0001 prints 32
    // characters, with 'N' it prints all 58, and so does 0115.
    for (const auto& each : cases) {
        atInstallation(each.installation);
        given("update faencimpre set cidartimpu = :marks where cconsforma = '0002'", {{"marks", each.marks}});
        const QString text = textOf(cashSale, firstPrint(cashSale, false));
        // The line ends on both sides make this a match of the whole line. Without them, the first
        // 32 characters would also be found in a receipt that prints the full description.
        EXPECT_THAT(text, Mentions("|\n" + each.first + "|\nPrecio|\n")) << each.installation << each.marks;
        // A short description prints whole either way.
        EXPECT_THAT(text, Mentions("|\nFrijoles|\nPrecio|\n"));
    }
}

TEST_F(KelvorinaReceipt, TheInstallationsChangeTheHeadingTheItemsTheTotalsAndThePayments) {
    // The firm's name is looked for at 0115 and the association's two names at 0170. There they
    // come out in capitals and centred in 40 columns: 8 blanks, 23 letters and 9 blanks for the
    // first, so an odd blank falls to the right.
    session.settings.set("receipts/firm_name", "Distribuidora del Valle");
    session.settings.set("receipts/association_name_1", "Asociación de Empleados");
    session.settings.set("receipts/association_name_2", "del Valle Central");
    namedCashier();
    // Of the total of 300,000.00 the credit takes 290,000.00, which leaves 10,000.00 in cash. With
    // these 250 added, installation 0374 is expected to print 10,250.00.
    given("update fapagodocu set nmontcomre = 250 where nconsdocum = 9002 and ccodformpa = '01'");
    // A fragment that spans several lines checks their order and that nothing stands between them,
    // and the absent texts show which blocks an installation leaves out. Widths and rounding are
    // pinned as well: at 0001 the association's name fills 32 columns, 5 blanks and 27 letters,
    // while at 0115 the 4.5 articles sold are printed as 5.
    const struct {
        const char* installation;
        qint64 invoice;
        std::vector<QString> mentioned;
        std::vector<QString> absent;
    } cases[] = {
        {"0001",
         loanSale,
         {"|\n     ASOCIACIÓN SOLIDARISTA DE E|\nCedula Juridica: 3-002-045678|\n",
          "|\nCliente: Luis Campos|\nID Clte: 2-0222-0222|\nNotas: Retira en bodega|\n",
          "|\nSUBTOTAL<0><0>|\n     300,000.00|\nIMPUESTOS|\n           0.00|\nTOTAL|\n     300,000.00|\n|\n",
          "|\nCRÉDITO|\n     290,000.00|\nP-2026-77|\n|\nCUOTA |\n     12,500.00|\n|\nFINANC. |\n"
          "        300,000.00|\n",
          "|\nAutorizo a que se|\nrebaje de mi salario|\n  |\n  |\n  |\n________________________________|\n"},
         {"Recibo Conforme", "Registro:", "Total Articulos", "COPIA"}},
        {"0115",
         cashSale,
         {"<15>  ASOCIACIÓN SOLIDARISTA DE EMPLEADOS   |\nDistribuidora del Valle|\nTelefono: 2222-3333|\nCedula",
          "|\nTotal Articulos          5|\n"},
         {"     ASOCIACIÓN"}},
        {"0170",
         cashSale,
         {"|\n        ASOCIACIÓN DE EMPLEADOS         |\n<15>           DEL VALLE CENTRAL            |\n",
          "|\nCedula Juridica: 3-002-045678|\nTelefono: 2222-3333|\n", "|\nNombre del Cliente: |\n"},
         {}},
        {"0229",
         cashSale,
         {"|\nCaja   : 0002 Cajero : María Cajera|\n", "|\nImpuestos                          I.V.A.|\nSUBTOTAL"},
         {}},
        {"0341",
         loanSale,
         {"|\nSubsidio                            10,000.00|\n|\nTOTAL                              300,000.00|\n",
          "|\n  P-2026-77 Cuota 12,500.00|\n  Financ. 300,000.00|\n", "Recibo Conforme: _______________"},
         {"Autorizo a que se"}},
        {"0374",
         loanSale,
         {"|\nEfectivo                       10,250.00|\n", "Recibo Conforme"},
         {"Autorizo a que se"}},
        {"0385", cashSale, {"|\nCliente: Ana p Mora|\nNotas: "}, {"ID Clte"}},
        {"0450", cashSale, {"|\nRegistro:|\nCaja   : 0002|\n"}, {}},
        {"0008", cashSale, {"|\nFecha  : 28/12/2026"}, {}},
        {"E006", cashSale, {"|\n|\n|\n|\nTOTAL|\n       3,955.00|\n"}, {"SUBTOTAL"}},
    };
    // The cases share the settings, the cashier and the 250 set above and differ only in
    // installation and invoice, so a new case must not count on a fresh database.
    for (const auto& each : cases) {
        atInstallation(each.installation);
        const QString text = textOf(each.invoice, firstPrint(each.invoice, false));
        for (const QString& mentioned : each.mentioned)
            EXPECT_THAT(text, Mentions(mentioned)) << each.installation;
        for (const QString& absent : each.absent)
            EXPECT_THAT(text, testing::Not(Mentions(absent))) << each.installation;
    }
}

TEST_F(KelvorinaReceipt, TheMarkingFormatsOfThreeInstallationsKeepOneLinePerItemAndCountIt) {
    given("update faencimpre set cidartimpu = 'S', ccortar = 'N' where cconsforma = '0002'");
    namedCashier();
    // The length tells whether the items are counted: 10 + 3 + 9 + 1 + 2 + 7 = 32 where each of
    // the three takes one line, and 32 - 3 = 29 where they print as blocks. The lines pin the
    // columns too: E006 shows the quantity with four decimals, and 0229 puts an asterisk after the
    // amount.
    const struct {
        const char* installation;
        QString line;
        int length;
    } cases[] = {
        // 10, three items, 9 for the totals, the payment, the provisional legend's 2 and the paper end's 7.
        {"E006", "|\nArroz blanco 2 k    2.0000      1,130.00|\n", 32},
        {"0229", "|\nArroz blanco 2 k         2     1,130.00*|\n", 32},
        {"0115", "|\nArroz blanco 2 k         2      1,000.00|\n", 32},
        // Elsewhere the items' blocks count nothing.
        {"0001",
         "|\nCOD. 7441000000001|\nArroz blanco 2 kg premium|\nPrecio|\n      1,000.00|\nCantidad|\n"
         "     2.00|\n--------------------------------|\n",
         29},
    };
    for (const auto& each : cases) {
        atInstallation(each.installation);
        const QString text = textOf(cashSale, firstPrint(cashSale, false));
        EXPECT_THAT(text, Mentions(each.line)) << each.installation;
        EXPECT_EQ(pageLength(output.jobs.back().bytes), each.length) << each.installation;
    }
}

TEST_F(KelvorinaReceipt, AFailedReadOfTheGuaranteeOrOfTheCashierStopsTheReceiptUnderTheTitleError) {
    // Each table is paired with an installation whose receipt reads it. 0229 is used for the
    // cashier because its heading prints the cashier's name.
    const struct {
        const char* installation;
        const char* table;
        const char* column;
    } cases[] = {{"0001", "faparametr", "cgarantia"}, {"0229", "geadminusu", "cnomusuari"}};
    for (const auto& each : cases) {
        atInstallation(each.installation);
        // Made into QString because the statements are joined with +, which doesn't work between
        // two plain character pointers.
        const QString table = each.table;
        const QString column = each.column;
        // Renaming the column makes the query itself fail. Emptying the value would only test a
        // receipt with nothing to print in that place.
        given("alter table " + table + " rename column " + column + " to " + column + "x");
        // Leaves only this case's messages, so that back() can't return the title of the previous
        // failure.
        user.messages.clear();
        EXPECT_FALSE(runReceipt(session, "COMPROBANTEKELVORINA", firstPrint(cashSale, false))) << each.installation;
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back().title, "Error") << each.installation;
        // The name has to be restored before the next case, or the receipt at 0229 could fail on
        // the guarantee and the cashier's read would never be tested.
        given("alter table " + table + " rename column " + column + "x to " + column);
    }
    // No job is cleared in this test, so one check covers both cases: the failure comes before
    // anything is sent, and no half receipt leaves the printer.
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(KelvorinaReceipt, AnInvoiceWithoutPaymentsHasNoPaymentLinesNorPaymentValues) {
    given("delete from fapagodocu where nconsdocum = 9001");
    const QString text = textOf(cashSale, firstPrint(cashSale, false));
    // The empty line stands directly before the entry number, so a payment line printed in between
    // would break the match.
    EXPECT_THAT(text, Mentions("|\n|\nASIENTO |\n123|\n"));
    EXPECT_THAT(text, Mentions("Recibo Conforme: _______________"));
    EXPECT_THAT(text, testing::Not(Mentions("EFECTIVO")));

    // The same sale without payments is now sent to the layout, which takes named values in place
    // of lines.
    session.devices->layouts.add(receiptLayouts());
    given("update faencimpre set creporte = 'REMOTE17.FRX' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKELVORINA", firstPrint(cashSale, false)));
    ASSERT_EQ(output.reports.size(), 1u);
    const Row values = output.reports[0].values();
    for (const char* name : {"vlcc_detalpag", "vpb_detapago1", "vpb_detapago2", "vlcc_cnumop", "vlcc_rebaj"})
        EXPECT_EQ(values.text(name), "") << name;
    // The change is an amount and is still given as a formatted zero, unlike the payment texts
    // above, which are empty.
    EXPECT_EQ(values.text("vpb_vuelto"), "0.00");
}

TEST_F(KelvorinaReceipt, TheLayoutREMOTE17GetsTheSaleItsLoanAndChargesOnTheReceiptPrinterWithoutADialog) {
    session.devices->layouts.add(receiptLayouts());
    // With the receipt printer already named in the session the report goes straight to it, which
    // is why no printer question is expected below.
    session.values().vpbc_impresora = "Recibos";
    electronicInvoicing();
    given("update fadocument set cclavenume = '50628122600310100000100001010000001241234567890', ccontigenc = 'N',"
          " nmontcargo = 1500 where nconsdocum = 9002");
    given("update facajas set cdescautor = 'Autorizada mediante resolución DGT-R-033-2019' where ccodigocaj = '0002'");
    // The blanks after the name are deliberate: the layout must be found in spite of them.
    // Capitals do matter, as the end of this test shows.
    given("update faencimpre set creporte = 'REMOTE17.FRX  ' where cconsforma = '0002'");
    ReceiptCall call = reprintOf(loanSale);
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKELVORINA", call));
    EXPECT_TRUE(output.jobs.empty());
    EXPECT_EQ(output.printerQuestions, 0);
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].destination, "Recibos");
    const Row values = output.reports[0].values();
    EXPECT_EQ(values.text("vpb_cnumdocume"), "124");
    // Only the beginning is compared, since what follows the colon is not fixed by the data set
    // here.
    EXPECT_TRUE(values.text("vlcc_reimpresion").startsWith("**Reimpresión el: "));
    EXPECT_EQ(values.text("vlcc_cedjurid"), "3-002-045678");
    EXPECT_EQ(values.text("vlcc_detalpag"), "EFECTIVO                 ");
    EXPECT_EQ(values.text("vpb_detapago2").trimmed(), "Crédito                    290,000.00");
    EXPECT_EQ(values.text("vlcc_cnumop"), "P-2026-77");
    EXPECT_EQ(values.text("vlcc_finan"), "300,000.00");
    EXPECT_EQ(values.text("vlcc_rebaj"), "Autorizo a que se rebaje de mi salario");
    EXPECT_EQ(values.text("vlcc_nmtocargos"), "       1,500.00");
    EXPECT_EQ(values.text("vpb_subtotal"), "300,000.00");
    EXPECT_EQ(values.text("vpb_totalarticulos"), "1.0000");
    // These are the twenty characters of the key set above that start at its 22nd, without the
    // digits before and after them.
    EXPECT_EQ(values.text("vlcc_cnumfacte"), "Factura electrónica No: 00001010000001241234");
    EXPECT_EQ(values.text("vlcc_autorizo"), "Autorizada mediante resolución DGT-R-033-2019");
    photograph(output.reports[0].document);

    // A format that names the layout otherwise gets the text receipt.
    output.reports.clear();
    given("update faencimpre set creporte = 'remote17.frx' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKELVORINA", call));
    EXPECT_TRUE(output.reports.empty());
    // The first print sent no text job, so the one counted here belongs to the second call.
    EXPECT_EQ(output.jobs.size(), 1u);
}

} // namespace
} // namespace nivar
