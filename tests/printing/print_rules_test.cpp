/*
 * Prints invoices through the whole printing path and checks the layouts, copies, texts and mails
 * that come out. A test stores a sale with saved(), describes it again with requestFor(), and
 * hands the request to imprimir(), printAfterSave() or reprintInvoice(). Installation, quirks and
 * parameter tables are set before the call, because they decide what is printed. Results gather in
 * output.reports and output.mails and keep growing until a test clears them, so later indexes also
 * count the earlier prints.
 */
#include "core/session.h"
#include "printing/graphical_invoice.h"
#include "printing/invoice_print.h"
#include "printing_scenario.h"

namespace nivar {
namespace {

class PrintRules : public PrintingScenario {
protected:
    // Gives each report as layout:mark in the order of printing. The mark is read as optional, so
    // a report without one ends in a bare colon, as in "fapagare:".
    QStringList printedCopies() {
        QStringList copies;
        for (const auto& printed : output.reports)
            copies += printed.layout + ":" + printed.values().optional("vlcc_copia").text();
        return copies;
    }
};

TEST_F(PrintRules, CopiesAndTheCopyMarkHoldForThisPrintOnly) {
    const qint64 id = saved({.customer = "C"});
    atInstallation("K001");
    PrintRequest request = requestFor(id, {.customer = "C"});
    EXPECT_TRUE(imprimir(session, request));
    EXPECT_EQ(output.reports.size(), 3);
    // Only cenvfactur changes before the second print. The total goes from 3 to 5, so this print
    // makes two reports, and index 4 is the last of them.
    request.cenvfactur = "S";
    EXPECT_TRUE(imprimir(session, request));
    ASSERT_EQ(output.reports.size(), 5);
    EXPECT_EQ(output.reports[4].values().text("vpbc_marca"), "TRAMITE VIA E-MAIL");

    // The request still carries cenvfactur "S", yet this installation adds a single report (5 + 1
    // = 6) whose mark is one blank.
    atInstallation("0001");
    EXPECT_TRUE(imprimir(session, request));
    EXPECT_EQ(output.reports.size(), 6);
    EXPECT_EQ(output.reports[5].values()["vpbc_marca"].text(), " ");

    atInstallation("E002");
    session.values().vpbc_impresora = "Laser";
    // Kept to compare after the print: the report goes to "Laser", but the device's current
    // printer must not change with it.
    const QString current = session.devices->currentPrinter;
    EXPECT_TRUE(imprimir(session, request));
    EXPECT_EQ(output.reports.back().destination, "Laser");
    EXPECT_EQ(session.devices->currentPrinter, current) << "The printer of later prints stays as it was";
}

TEST_F(PrintRules, ThePayrollAuthorisationIsForThePrintedInvoicesOwnLoanInWholeFigures) {
    // The figures lie on both sides of the half: 6500.50 becomes 6501 and 6499.49 becomes 6499,
    // 18.50 becomes 19 and 1.49 becomes 1. Rounding to even would give 6500 and 18 instead. An
    // nfrecupago of 15 is worded as Quincenas, 30 as Meses. P-OTRO belongs to another associate,
    // and its figures would show in the text if the wrong loan were read.
    given("insert into crprestamo (cnumoperac, cidasociad, ncuotapres, nnumcuotas, nfrecupago, ntasainter, nintermora)"
          " values ('P-77', '1001', 6500.50, 24, 15, 1.5, 2.25), ('P-78', '1001', 6499.49, 12, 30, 18.50, 1.49),"
          " ('P-OTRO', '1002', 1, 1, 30, 9, 9)");
    withQuirk("payrollAuthorisation");
    // The instalment, the number of instalments and both rates are whole numbers, half away from zero.
    const struct {
        const char* loan;
        const char* number;
        const char* instalments;
        const char* rates;
    } cases[] = {
        {"P-77", "000000000000123", "6501 colones durante 24 Quincenas", "2 % mensual y moratorios del 2 % mensual."},
        {"P-78", "000000000000124", "6499 colones durante 12 Meses", "19 % mensual y moratorios del 1 % mensual."},
    };
    for (const auto& [loan, number, instalments, rates] : cases) {
        // Emptied for each loan, so that at(0) below is this loan's report and not the one before.
        output.reports.clear();
        PrintRequest request = requestFor(saved({.loan = loan, .number = number}), {.loan = loan});
        // The request names the other associate's loan on purpose. The text must still come from
        // the loan stored with the invoice.
        request.cnumoperac = "P-OTRO";
        EXPECT_TRUE(imprimir(session, request));
        const Row& values = output.reports.at(0).values();
        EXPECT_EQ(values.text("vlcc_texto"),
                  QString("Yo ARAYA MONGE ANA LUCÍA Cédula 1001 autorizo a BRUTEM para que a través de integra se "
                          "deduzca de mi salario consecutivamente la suma de %1 por concepto de cancelación de esta "
                          "factura la cual devenga intereses corrientes de %2"
                          "Esta autorización no representa un compromiso de cobro por parte de BRUTEM.")
                      .arg(instalments, rates))
            << loan;
        EXPECT_EQ(values.text("vlcc_numoperac") + "|" + values.text("vlcc_recibe"),
                  QString(loan) + "|Recibe Conforme:");
    }
    // The payment conditions keep the rate with its decimals, here and at every other installation.
    EXPECT_THAT(output.reports.at(0).values().text("vlcc_pagos"), Mentions("Tasa: 18.50"));
    // With the quirk gone the authorisation must be missing or empty, which is why vlcc_texto is
    // read as optional below. The rate in vlcc_pagos still shows 18.50 and not the rounded 19.
    session.quirks = {};
    atInstallation("0001");
    output.reports.clear();
    EXPECT_TRUE(imprimir(session, requestFor(saved({.loan = "P-78", .number = "000000000000125"}), {.loan = "P-78"})));
    const Row& elsewhere = output.reports.at(0).values();
    EXPECT_THAT(elsewhere.text("vlcc_pagos"), Mentions("Tasa: 18.50"));
    EXPECT_TRUE(elsewhere.optional("vlcc_texto").text().isEmpty());
}

TEST_F(PrintRules, LabelledCopiesFollowTheAnswersAfterTheSaveAndOnReprints) {
    withQuirk("labelledCopies");
    const qint64 id = saved();
    // The two Yes answers yield the original and copy 1, and the No ends the copies.
    for (Answer answer : {Answer::Yes, Answer::Yes, Answer::No})
        user.willAnswer(answer);
    printAfterSave(session, requestFor(id));
    EXPECT_EQ(printedCopies(), QStringList({"farefactur:ORIGINAL", "farefactur:1"}));
    EXPECT_EQ(output.reports[0].values().text("vlcc_nombre"), "ARAYA MONGE ANA LUCÍA");

    output.reports.clear();
    // A reprint first asks whether to print the selected invoice at all. The Yes goes to that
    // question, so the No falls on the original.
    for (Answer answer : {Answer::Yes, Answer::No})
        user.willAnswer(answer);
    reprintInvoice(session, requestFor(id));
    EXPECT_THAT(user.questions, Contains("¿Realmente desea imprimir la factura seleccionada?"));
    EXPECT_TRUE(output.reports.empty()) << "A No to the original prints nothing";
}

TEST_F(PrintRules, ARequestedInvoiceIsMailedInEveryPageAndPrintedWithItsRequesterRecorded) {
    atInstallation("0101");
    given("insert into famantfirm (nidpersona, cnombreper, cpuestoper, cemailpers)"
          " values (5, 'Rosa Vargas', 'Proveeduría', 'rosa@cliente.example')");
    // saved() numbers its products from 001 upwards, so this flag lands on the first line of the
    // sale.
    given("update inproducto set cvalidsoli = 'S' where cnumproduc = '000000000000001'");
    // At six lines a page, 61 lines fill ten pages and leave one line for an eleventh.
    const SaleToPrint sale{.customer = "C", .lines = 61};
    const qint64 id = saved(sale);
    PrintRequest request = requestFor(id, sale);
    request.cmbsolicitante = "5";
    request.prp_imprimefactura = "N";
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(imprimir(session, request));
    ASSERT_EQ(output.mails.size(), 1);
    EXPECT_EQ(output.mails[0].to, "rosa@cliente.example");
    EXPECT_EQ(output.mails[0].files.size(), 11) << "Eleven pages of six, each in its own file";
    // The columns of a record are joined with a bar. This one print is expected to leave two equal
    // records of the requester.
    EXPECT_EQ(rows("select cnombsolic, cpuestosol from fasolicfac where cnumdocume = '000000000000123'"),
              QStringList({"Rosa Vargas|Proveeduría", "Rosa Vargas|Proveeduría"}));
    EXPECT_EQ(output.reports.back().values().text("vlcc_nombresol"), "Rosa Vargas");

    // The same request is sent again with the mail failing: imprimir() must answer false and the
    // user must get one message about it.
    output.mailFails = true;
    user.willAnswer(Answer::Yes);
    EXPECT_FALSE(imprimir(session, request));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No se pudo enviar el Correo.")));
}

TEST_F(PrintRules, TheGeneralInvoiceNamesTheCompanyAndSixBanks) {
    given("update faencimpre set creporte = 'FACTURA_GENERAL.FRX' where cconsforma = '0001'");
    given("update gecompania set cnombrecom = 'COMISARIATO valle azul s.a.'");
    // Seven banks are stored so that the limit shows: the report's table must stop at six.
    given("insert into facuenbanc (cnombancos, ccuentcorr, ccuentclie) select 'Banco ' || n, 'CC-' || n, 'CL-' || n"
          " from generate_series(1, 7) n");
    const qint64 id = saved();
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(imprimir(session, requestFor(id)));
    ASSERT_EQ(output.reports.size(), 2);
    // The second report is the copy, which vlcc_muestracopia "S" confirms.
    const auto& copy = output.reports[1];
    EXPECT_EQ(copy.layout, "factura_general");
    // Words get a capital initial whatever their case in the table, while S.A. is all capitals.
    // The comparison is exact, so the two blanks before S.A. count.
    EXPECT_EQ(copy.values().text("vlcc_anombrede"), "Comisariato Valle Azul  S.A.");
    EXPECT_EQ(copy.values().text("vlcc_muestracopia"), "S");
    EXPECT_EQ(copy.document.report().tables["arregbancos"].size(), 6);
    EXPECT_THAT(copy.text(), Mentions("Banco 6"));
}

TEST_F(PrintRules, TheWasteLayoutPrintsOnceAndThePrintEndsWithItsNote) {
    atInstallation("0044");
    // With this parameter at 'S', the sale on loan P-77 is followed by its note, the fapagare
    // report.
    given("update faparametr set cemitepaga = 'S'");
    given("insert into crprestamo (cnumoperac, cidasociad, nsaldocred) values ('P-77', '1001', 5000)");
    const qint64 id = saved({.loan = "P-77"});
    PrintRequest request = requestFor(id, {.loan = "P-77"});
    request.chkdesechos = true;
    EXPECT_TRUE(imprimir(session, request));
    // The whole list is compared, so a second factura_asa2 or a note printed ahead of the invoice
    // would fail here.
    EXPECT_EQ(printedCopies(), QStringList({"factura_asa2:", "fapagare:"}));
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(PrintRules, TheMailedLayoutsGoAsPdfToTheClientWithTheFirmInCopy) {
    given("update faencimpre set creporte = 'FACT_DORNE.FRX' where cconsforma = '0001'");
    given("update ccclientes set cemailcon2 = 'pagos@laesquina.example', cemailcocc = 'conta@laesquina.example'"
          " where cidcliente = 'C001'");
    given("update faparametr set cdircorcon = 'facturas@valleazul.example'");
    const qint64 id = saved({.customer = "C"});
    PrintRequest request = requestFor(id, {.customer = "C"});
    request.chkcenvfacpdf = true;
    EXPECT_TRUE(imprimir(session, request));
    ASSERT_EQ(output.mails.size(), 1);
    const auto& mail = output.mails[0];
    // The recipient is the client's cemailcon2. Among the copies the firm's cdircorcon comes
    // first, then the client's cemailcocc, parted by a semicolon.
    EXPECT_EQ(mail.to + "|" + mail.copies,
              "pagos@laesquina.example|facturas@valleazul.example;conta@laesquina.example");
    EXPECT_EQ(mail.subject, "Trámite Electrónico de Factura - Cliente: SODA LA ESQUINA S.A.");
    // The attachment is named after the document number, and its content must open with the PDF
    // signature.
    EXPECT_TRUE(mail.files.value("Fact_000000000000123.PDF").startsWith("%PDF"));
    EXPECT_THAT(mail.body, Mentions("Gracias.\n\rDepartamento de Crédito y Cobro"));

    // Without the tick the same layout goes to the printer again, so the layout alone does not
    // cause the mail.
    request.chkcenvfacpdf = false;
    EXPECT_TRUE(imprimir(session, request));
    EXPECT_EQ(output.reports.back().output, ReportOutput::Printer);

    // With the tick back on but no address, the print must fail with a message. The mail count
    // stays at 1, from the first print.
    given("update ccclientes set cemailcon2 = '' where cidcliente = 'C001'");
    request.chkcenvfacpdf = true;
    EXPECT_FALSE(imprimir(session, request));
    EXPECT_THAT(user.told(), ElementsAre("La dirección electrónica no puede estar vacía, favor verificar"));
    EXPECT_EQ(output.mails.size(), 1);
}

TEST_F(PrintRules, FourLabelledCopiesAndAnInstallationsOwnLayout) {
    atInstallation("E017");
    given("update facajas set cselecimpr = 'N' where ccodigocaj = '0001'");
    const qint64 id = saved();
    EXPECT_TRUE(imprimir(session, requestFor(id)));
    EXPECT_EQ(printedCopies(), QStringList({"farefactur:ORIGINAL - CLIENTE", "farefactur:COPIA - CONTABILIDAD",
                                            "farefactur:COPIA - ARCHIVO", "farefactur:COPIA - EXPEDIENTE"}));
    EXPECT_EQ(output.reports[0].destination, "Laser");

    output.reports.clear();
    atInstallation("0183");
    given("update asmaestras set czonageogr = '101020304099' where cidasociad = '1001'");
    // The three codes are the first 7, the first 10 and all 12 digits of the associate's zone
    // 101020304099. The address joins their names from the widest to the narrowest, without the
    // leading numbers: "01 San José" becomes "San José".
    given("insert into geografia (codigo, detalle) values ('1010203', '01 San José'), ('1010203040', '02 Central'),"
          " ('101020304099', '03 Hospital')");
    PrintRequest request = requestFor(id);
    request.chkfactu = true;
    EXPECT_TRUE(imprimir(session, request));
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports[0].layout, "fact_pemdrilo");
    EXPECT_EQ(output.reports[0].values().text("lcc_direccionex"), "San José,Central,Hospital");
}

} // namespace
} // namespace nivar
