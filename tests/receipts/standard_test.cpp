/*
 * Runs the standard receipt, its variants and the drawer and cutter routines over the scenario's
 * sample invoices. Each test first changes rows, session values or the installation, then runs a
 * routine by name and checks the captured bytes or the messages told to the user. Captured jobs
 * pile up within a test, so one that prints several times clears them, takes the last or counts
 * them all. The return value tells a stop from a normal end, but a normal end does not prove that
 * something was printed.
 */
#include "core/session.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

// Adds nothing to the scenario; it gives these tests a suite name of their own.
class StandardReceipt : public ReceiptScenario {};

TEST_F(StandardReceipt, TheQuickRegisterPrintsFortyColumnsWithItsCutAndDrawerPulse) {
    // The routine's name goes in lower case here and in capitals in the tests below; both reach
    // the same receipt.
    EXPECT_TRUE(runReceipt(session, "comprobante", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(output.jobs.back().printer, "Recibos");
    EXPECT_TRUE(printsAsExpected(printed(), "standard_first_print"));
    // Forty columns: the condensed-print byte stands before the company's line.
    for (const QByteArray& line : printed().split('\n'))
        EXPECT_LE(line.size(), line.startsWith('\x0f') ? 42 : 41) << line.toStdString();
}

TEST_F(StandardReceipt, AReprintOfAClosedElectronicTicketWithoutCutterStartsWithItsPageLength) {
    // The invoice moves from the open period's three tables to the closed ones. The open rows are
    // deleted first, so the reprint can only come from the closed tables, and the second run,
    // limited to the open period, has nothing left to find.
    given("delete from fadocument where nconsdocum = 9001");
    given("delete from fadetadocu where nconsdocum = 9001");
    given("delete from fapagodocu where nconsdocum = 9001");
    saveCashSale("fahdocumen", "fahdetadoc", "fahpagodoc");
    given("update faparametr set cconecthac = 'S'");
    given("update faencimpre set ccortar = 'N', cidartimpu = 'S', cfirma = 'S' where cconsforma = '0002'");
    session.values().vpbc_cutilfactuelec = true;
    ReceiptCall reprint = callFor(cashSale);
    reprint.tbreimpresion = true;
    reprint.plcc_raziz = false;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE", reprint));
    EXPECT_TRUE(printsAsExpected(printed(), "standard_reprint_electronic"));

    // With "T" a reprint reads the open period only, where the closed invoice no longer is.
    reprint.plcc_raziz = true;
    EXPECT_FALSE(runReceipt(session, "COMPROBANTE", reprint));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
}

TEST_F(StandardReceipt, EachVariantsPageLengthIsTheCountItsLayoutGives) {
    // A cash sale of three products and one payment, not electronic, on a format without cutter: 10, the three
    // products, 9 for the totals, the payment, then the legal footer's 2 (standard only), the warranty's two
    // pieces (supplier only) and the paper end's 7, or 6 in the general receipt.
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda.'");
    // Every case starts from 10 + 3 + 9 + 1 = 23. COMPROBANTE adds 2 and 7 for 32, COMPROGENERAL 6
    // for 29, COMPROBANTE7 7 for 30, and COMPROBANTE2 2 and 7 for 32. A change to the number of
    // lines in a layout must be carried into its count here.
    const struct {
        const char* routine;
        int count;
    } cases[] = {{"COMPROBANTE", 32}, {"COMPROGENERAL", 29}, {"COMPROBANTE7", 30}, {"COMPROBANTE2", 32}};
    for (const auto& routine : cases) {
        EXPECT_TRUE(runReceipt(session, routine.routine, callFor(cashSale))) << routine.routine;
        const QByteArray job = output.jobs.back().bytes;
        // The literal is split after the escape byte because C is a hexadecimal digit and would be
        // read as part of the escape. The length travels as one byte, not as digits: 32 is the
        // byte 0x20.
        EXPECT_EQ(job.left(3), QByteArray("\x1b"
                                          "C") +
                                   char(routine.count))
            << routine.routine << " " << int(job[2]);
    }
}

TEST_F(StandardReceipt, ALoanPaymentPrintsItsInstalmentAndWhatItFinances) {
    atInstallation("0229");
    // The update serves a cashier who already has a row and the insert one who has none, so the
    // name is set either way and no second row appears.
    given("update geadminusu set cnomusuari = 'María Cajera' where ccodigousu = 'CAJERA'");
    given("insert into geadminusu (ccodigousu, cnomusuari) select 'CAJERA', 'María Cajera'"
          " where not exists (select 1 from geadminusu where ccodigousu = 'CAJERA')");
    ReceiptCall call = callFor(loanSale);
    call.nsaldoactu = 45250.5_d;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE", call));
    EXPECT_TRUE(printsAsExpected(printed(), "standard_loan_cashier"));
}

TEST_F(StandardReceipt, AReprintOfAVoidedInvoiceIsTheCopyTakenBeforeTheVoid) {
    // The invoice is voided before it is copied, so the copies start out voided too, and the later
    // updates give them a total and a description of their own. The text "Como se emitió" then
    // exists only in the copy, and finding it on the receipt shows which table supplied the lines.
    given("update fadocument set cstatdocum = 'A', nmontotota = 0 where nconsdocum = 9001");
    given("update fadetadocu set cdescprodu = 'Anulada' where nconsdocum = 9001");
    given("insert into fadocumori select * from fadocument where nconsdocum = 9001");
    given("update fadocumori set nmontotota = 3955");
    given("insert into fadetadori select * from fadetadocu where nconsdocum = 9001");
    given("update fadetadori set cdescprodu = 'Como se emitió'");
    ReceiptCall reprint = callFor(cashSale);
    reprint.tbreimpresion = true;
    reprint.plcc_raziz = false;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE", reprint));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("Como se emiti"));
    EXPECT_THAT(text, Mentions("3,955.00"));
    // The copy has no payments of its own: those of the invoice print.
    EXPECT_THAT(text, Mentions("Efectivo"));
}

TEST_F(StandardReceipt, StopsAreToldAndPrintNothing) {
    struct Case {
        const char* scene;
        ReceiptCall call;
        const char* message;
    };
    // With "B" the print format is taken from the warehouse, and the first scene leaves that
    // warehouse without one.
    ReceiptCall byWarehouse = callFor(cashSale);
    byWarehouse.plcc_usaglobal = "B";
    byWarehouse.plcc_ccodbodega = "0002";
    ReceiptCall missing = callFor(4242);
    const std::vector<Case> cases{
        {"update inbodegas set cconsforma = '' where ccodbodega = '0002'", byWarehouse,
         "No está definido el formato de impresión de la caja 0002"},
        {"select 1", missing, "No existe la factura que desea imprimir."},
        {"update facajas set cabrircaja = 'CHR(27) + shell(rm)' where ccodigocaj = '0002'", callFor(cashSale),
         "El comando de impresora no es válido"},
    };
    // The scenes add up, since nothing is undone between them; the later calls still get past the
    // format and stop at their own message. An unreadable drawer command stops the whole receipt,
    // not just the pulse. As no job is cleared, the check after the loop covers all three cases.
    for (const Case& scene : cases) {
        given(scene.scene);
        EXPECT_FALSE(runReceipt(session, "COMPROBANTE", scene.call)) << scene.message;
        EXPECT_THAT(user.told(), ElementsAre(Mentions(scene.message)));
    }
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(StandardReceipt, APrinterThatCannotBeOpenedOrWrittenIsTold) {
    // An empty choice is a cancelled one: the routine returns true and prints nothing. The next
    // check expects exactly one message, so it also shows that the cancellation told the user
    // nothing.
    output.chosenPrinter = "";
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE", callFor(cashSale)));
    EXPECT_TRUE(output.jobs.empty());

    output.chosenPrinter = "Apagada";
    EXPECT_FALSE(runReceipt(session, "COMPROBANTE", callFor(cashSale)));
    EXPECT_THAT(user.told(), ElementsAre("No fue posible imprimir el comprobante en la impresora Apagada."));

    // This printer is found but does not take the bytes; the user reads the same wording as for
    // one that cannot be opened.
    output.chosenPrinter = "Recibos";
    output.printersRefuseData = true;
    EXPECT_FALSE(runReceipt(session, "COMPROBANTE", callFor(cashSale)));
    EXPECT_THAT(user.told(), ElementsAre("No fue posible imprimir el comprobante en la impresora Recibos."));
}

TEST_F(StandardReceipt, RoutinesAreKnownWhateverTheirCase) {
    EXPECT_TRUE(receiptRoutineExists("Comprobante"));
    // Blanks around the name are ignored as well as its case, and the drawer routine is among the
    // known names.
    EXPECT_TRUE(receiptRoutineExists(" proc_abrircaja "));
    // The name has to match as a whole; starting with a known one is not enough.
    EXPECT_FALSE(receiptRoutineExists("COMPROBANTE; drop table fadocument"));
    EXPECT_FALSE(runReceipt(session, "NOEXISTE", callFor(cashSale)));
    EXPECT_THAT(user.told(), ElementsAre("No existe la rutina de impresión NOEXISTE."));
}

TEST_F(StandardReceipt, AnInstallationNamesItsPrinterAfterTheRegisterCode) {
    output.installedPrinters += "Caja dos";
    // If the user were asked, this empty answer would cancel the print, so the single job below
    // proves that the printer came from the call.
    output.chosenPrinter = "";
    ReceiptCall call = callFor(cashSale);
    call.plcc_ccodigocaj = "0002*Caja dos";
    atInstallation("0360");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE", call));
    ASSERT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(output.jobs[0].printer, "Caja dos");

    // Elsewhere the asterisk has no meaning: the whole string is taken as the register's code, no
    // format is found for it, and the message quotes it entire.
    atInstallation("0001");
    EXPECT_FALSE(runReceipt(session, "COMPROBANTE", call));
    EXPECT_THAT(user.told(), ElementsAre("No está definido el formato de impresión de la caja 0002*Caja dos"));
}

TEST_F(StandardReceipt, TheDrawerAndTheCutterPrintTheRegistersCommandsOrTheBuiltInOnes) {
    // With the printer named in the session nobody is asked, which the final count of zero
    // questions confirms.
    session.values().vpbc_impresora = "Recibos";
    given("update faencimpre set ccortar = 'N' where cconsforma = '0001'");
    EXPECT_TRUE(runReceipt(session, "PROC_ABRIRCAJA", callFor(cashSale)));
    EXPECT_TRUE(runReceipt(session, "PROC_CORTARPAPEL", callFor(cashSale)));
    ReceiptCall main = callFor(cashSale);
    main.plcc_ccodigocaj = "0001";
    EXPECT_TRUE(runReceipt(session, "PROC_ABRIRCAJA", main));
    EXPECT_TRUE(runReceipt(session, "PROC_CORTARPAPEL", main));
    ASSERT_EQ(output.jobs.size(), 4u);
    // Register 0002 sends its own commands. Register 0001 gets the built-in pulse, ending in 0,
    // 200 and 255, and the built-in cut, ESC i; its two jobs also open with a page length of one
    // line, because its format has no cutter.
    EXPECT_EQ(output.jobs[0].bytes, QByteArray("\r\n\x1bp\x00\x19\xfa", 7));
    EXPECT_EQ(output.jobs[1].bytes, QByteArray("\r\n\x1dV\x42\x00", 6));
    EXPECT_EQ(output.jobs[2].bytes, QByteArray("\x1b"
                                               "C\x01\r\n\x1bp\x00\xc8\xff",
                                               10));
    EXPECT_EQ(output.jobs[3].bytes, QByteArray("\x1b"
                                               "C\x01\r\n\x1bi",
                                               7));
    EXPECT_EQ(output.printerQuestions, 0);
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

class StandardSwitches : public ReceiptScenario {};

TEST_F(StandardSwitches, EachInstallationChangesItsOwnLines) {
    // In the spelled text a bar closes each line and command bytes stand as decimals in angle
    // brackets, so a fragment can pin down line ends and blank lines as well as words.
    struct Case {
        const char* installation;
        qint64 invoice;
        std::vector<const char*> mentioned;
        std::vector<const char*> absent;
    };
    session.settings.set("receipts/firm_name", "Almacén del Valle");
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    // Installation 0450 expects "Registro:R-778" with the line's end right after it, so the blanks
    // stored here must be trimmed on both sides.
    given("update fadocument set cnumgestio = ' R-778 ' where nconsdocum = 9001");
    // The description column is 16 wide. Installation 0115 cuts the rice's name there, at "Arroz
    // blanco 2 k"; 0171 breaks it between words and widens the gaps, so the 14 characters of
    // "Arroz blanco 2" get one more blank in each of two gaps and "kg premium" goes below. At 0013
    // the fixed pulse replaces the register's own, and at 0025 the cut is sent without a pulse.
    const std::vector<Case> cases{
        {"0115",
         cashSale,
         {"|\nAlmacén del Valle|\nTelefono: 2222-3333|\nC. Juridica", "Arroz blanco 2 k         2      1,000.00|",
          "Total Articulos          5|"},
         {}},
        {"0171", cashSale, {"Arroz  blanco  2    2.0000      1,000.00|\nkg premium      |\nFrijoles"}, {}},
        {"0341",
         loanSale,
         {"Subtotal                      300,000.00|\nDescuento", "Subsidio                       10,000.00|\n|\n",
          "  Financ. 300,000.00"},
         {"Efectivo", "Crédito  "}},
        {"E006", cashSale, {"Total Articulos     4.5000|\n|\n|\n|\n|\n|\n**TOTAL"}, {"Subtotal"}},
        {"0385", cashSale, {"Cliente: Ana p Mora|\nNotas:"}, {"ID Clte"}},
        {"0450", cashSale, {"Factura: 123|\nRegistro:R-778|\nCaja"}, {}},
        {"0013", cashSale, {" |\n<27>p<0><200><255>|"}, {"<25><250>"}},
        {"0025", cashSale, {"<29>VB<0>|\n |\n |\n |\n"}, {"<27>p"}},
    };
    for (const Case& scene : cases) {
        atInstallation(scene.installation);
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROBANTE", callFor(scene.invoice))) << scene.installation;
        const QString text = spelled(printed());
        for (const char* mentioned : scene.mentioned)
            EXPECT_THAT(text, Mentions(mentioned)) << scene.installation;
        for (const char* absent : scene.absent)
            EXPECT_THAT(text, testing::Not(Mentions(absent))) << scene.installation;
    }
}

} // namespace
} // namespace nivar
