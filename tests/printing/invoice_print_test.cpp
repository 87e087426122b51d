/*
 * Drives the printing of saved invoices from the first print after a sale to the reprint. imprimir
 * prints one request, as a graphical report, a raw job or a receipt, by the format of the
 * register; printAfterSave and reprintInvoice decide how many such requests there are and how they
 * are marked. Tests of that decision pass a lambda in place of the print and record the requests,
 * the others read the captured reports and jobs. Answers to the user's questions must be queued
 * before the call that asks them.
 */
#include "printing/invoice_print.h"
#include "printing_scenario.h"

namespace nivar {
namespace {

class InvoicePrint : public PrintingScenario {
protected:
    QString salesBooks() {
        // Both queries are ordered, so that two snapshots of unchanged books give the same string
        // and can be compared directly.
        return rows("select nconsdocum, cnumdocume, nmontotota, cstatdocum from fadocument order by 1").join(";") +
               rows("select nconsdocum, ccodformpa, nmontoapli from fapagodocu order by 1").join(";");
    }
};

TEST_F(InvoicePrint, AFirstSaleOnTheSampleRegisterOffersItsInvoiceToPrintPreviewOrSave) {
    const qint64 id = saved();
    EXPECT_TRUE(imprimir(session, requestFor(id)));
    ASSERT_EQ(output.reports.size(), 1);
    const auto& printed = output.reports[0];
    EXPECT_EQ(printed.layout, "farefactur");
    EXPECT_EQ(printed.output, ReportOutput::Printer);
    ASSERT_EQ(printed.rows().size(), 2);
    EXPECT_EQ(printed.rows()[0].text("j"), "1");
    // The payment covers the total and the change: 2,760.00 less 500.00 is the 2,260.00 printed as
    // the total. The parts of this value are separated by a bare carriage return.
    EXPECT_EQ(printed.values().text("vlcc_pagos"), "Condiciones de Pago: Efectivo Monto 2,760.00\rVuelto: 500.00");
    EXPECT_EQ(printed.values().text("vlcc_nombyced"), "ARAYA MONGE ANA LUCÍA (304120731)");
    EXPECT_THAT(printed.text(), testing::AllOf(Mentions("Artículo 2"), Mentions("2,260.00"), Mentions("Vuelto")));
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(InvoicePrint, ARowAndColumnFormatGoesRawToThePrinterChosenAndReprints) {
    // This format sends the bytes of the row-and-column page to output.jobs, and no graphical
    // report is made.
    registerPrintsWith("0003");
    const qint64 id = saved();
    EXPECT_TRUE(imprimir(session, requestFor(id)));
    user.willAnswer(Answer::Yes);
    reprintInvoice(session, requestFor(id));
    ASSERT_EQ(output.jobs.size(), 2);
    EXPECT_EQ(output.jobs[0].printer, "Recibos");
    // The page length is sent as one byte, and '$' is 36.
    EXPECT_TRUE(output.jobs[0].bytes.startsWith("\033C$"));
    EXPECT_THAT(output.jobs[0].text(), testing::AllOf(Mentions("000000000000123"), Mentions("Artículo 1"),
                                                      Mentions("(Dirección: Cartago centro)")));
    // Equal bytes mean that the reprint carries no mark that tells it from the first print.
    EXPECT_EQ(output.jobs[1].bytes, output.jobs[0].bytes);

    // An empty choice stands for a cancelled dialog. The call still returns true, because
    // cancelling is not a failure.
    output.chosenPrinter.clear();
    EXPECT_TRUE(imprimir(session, requestFor(id))) << "A cancelled printer dialog prints nothing";
    EXPECT_EQ(output.jobs.size(), 2);
}

TEST_F(InvoicePrint, AFailureSaysWhatFailedAndLeavesTheSaleAsSaved) {
    const qint64 id = saved();
    const QString books = salesBooks();
    // The scenes are not undone between cases: each one runs on the register as the previous ones
    // left it, so their order matters. The first changes nothing and keeps the graphical format.
    const std::vector<std::tuple<QString, qint64, QString>> cases{
        {"select 1", id + 100, "No existe la factura que desea imprimir."},
        {"update faparacaja set cconsforma = '0003'", id + 100, "No existe la factura que desea imprimir."},
        {"update faparacaja set cconsforma = '9999'", id, "No está definido el formato de impresión de la caja 0001"},
        {"update faparacaja set cconsforma = '0003'", id,
         "No fue posible imprimir la factura en la impresora Recibos."},
    };
    // The printer refuses from the start, but the first three cases must fail before they reach
    // it.
    output.printersRefuseData = true;
    for (const auto& [scene, invoice, message] : cases) {
        given(scene);
        EXPECT_FALSE(imprimir(session, requestFor(invoice)));
        EXPECT_THAT(user.told(), ElementsAre(message));
    }
    EXPECT_TRUE(output.reports.empty());
    EXPECT_EQ(salesBooks(), books);
}

TEST_F(InvoicePrint, EveryFailedStatementIsTold) {
    // With this parameter and a loan on the invoice the promissory note is printed as well, so the
    // sweep also reaches the statements that gather its data.
    given("update faparametr set cemitepaga = 'S'");
    given("insert into crprestamo (cnumoperac, cidasociad, nsaldocred) values ('P-77', '1001', 5000)");
    const qint64 id = saved({.loan = "P-77"});
    sweepFailures([&] { imprimir(session, requestFor(id, {.loan = "P-77"})); });
    // The second sweep repeats the failures for the row-and-column format, which takes another
    // path to the printer.
    registerPrintsWith("0003");
    sweepFailures([&] { imprimir(session, requestFor(id, {.loan = "P-77"})); });
}

TEST_F(InvoicePrint, AGraphicalInvoiceOfTwoHundredLinesBreaksAcrossPages) {
    const qint64 id = saved({.lines = 200});
    EXPECT_TRUE(imprimir(session, requestFor(id, {.lines = 200})));
    ASSERT_EQ(output.reports.size(), 1);
    const Document& document = output.reports[0].document;
    EXPECT_GE(document.pageCount(), 5);
    const QString text = document.text();
    // A line costs 1,000 plus 130 of tax, so 200 lines come to 226,000.00. The blank after the 1
    // keeps the search from matching Artículo 10 or Artículo 100.
    EXPECT_THAT(text, testing::AllOf(Mentions("Artículo 1 "), Mentions("Artículo 200"), Mentions("226,000.00")));
    // A line from the middle must appear exactly once, neither lost nor repeated where the pages
    // break.
    EXPECT_EQ(text.count("Artículo 137 "), 1);
    EXPECT_EQ(text.count("Subtotal"), 1) << "The totals close the last page";
}

TEST_F(InvoicePrint, TheNoteIsForTheLoanOfThePrintedInvoiceWithItsWholeBalance) {
    given("update faparametr set cemitepaga = 'S', creppagare = 'FAPAGARE.FRX'");
    given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nsaldocred, ntasainter, ncuotapres, nnumcuotas)"
          " values ('P-77', '1001', '01', 150000.50, 18.5, 6500, 24)");
    // No country has this code, so the nationality must come out empty while the note still gets
    // its row.
    given("update asmaestras set cnacionaso = 'XX' where cidasociad = '1001'");
    const qint64 id = saved({.loan = "P-77"});
    PrintRequest request = requestFor(id, {.loan = "P-77"});
    // The operation in the request belongs to no payment of this invoice. The note must take the
    // loan from the saved payments and ignore this one.
    request.cnumoperac = "P-OTRO";
    EXPECT_TRUE(imprimir(session, request));
    ASSERT_EQ(output.reports.size(), 2);
    const auto& note = output.reports[1];
    EXPECT_EQ(note.layout, "fapagare");
    ASSERT_EQ(note.rows().size(), 1);
    const Row& row = note.rows()[0];
    EXPECT_EQ(row.text("cnumoperac") + "|" + row.text("cnombrecom") + "|" + row.text("cnombnacio") + "|" +
                  row.text("calidades") + "|" + row.text("meses"),
              "P-77|araya monge ana lucía||soltero|Marzo");
    // The amount is the balance of the loan, 150,000.50, and not the 2,760.00 that this sale
    // charged to it. The words below carry the cents as a fraction of 100.
    EXPECT_EQ(row.number("cmontoform"), 150000.50_d);
    EXPECT_EQ(row.text("montolet"), "CIENTO CINCUENTA MIL CON 50/100");
    EXPECT_THAT(note.text(), Mentions("18.50 %"));
    // Financing is the instalment times the number of instalments, 6,500 x 24 = 156,000.00.
    EXPECT_THAT(output.reports[0].values().text("vlcc_pagos"),
                Mentions("Crédito Monto 2,760.00 No. Operación P-77 Cuota 6,500.00 Financiamiento: 156,000.00 Tasa: "
                         "18.50"));

    output.reports.clear();
    const qint64 client = saved({.customer = "C", .loan = "P-77", .number = "000000000000124"});
    EXPECT_TRUE(imprimir(session, requestFor(client, {.customer = "C"})));
    EXPECT_EQ(output.reports.size(), 1) << "A client's invoice has no note";
}

/// What each print of a sequence was asked to be: "copy label|copy flag|original mark|printer|reprint flag".
QString runOf(const PrintRequest& request) {
    // An unmarked first print therefore reads as four bare separators, and a trailing R tells a
    // reprint.
    return QStringList{request.vlcc_copia, request.vlcc_imprimcopia ? "copia" : "", request.prp_original,
                       request.prp_nomimpre, request.tbreimpresion ? "R" : ""}
        .join('|');
}

TEST_F(InvoicePrint, EachInstallationPrintsANewInvoiceAsItsCopiesAsk) {
    struct Case {
        const char* installation;
        std::vector<Answer> answers;
        QStringList runs;
        QString customer = "1001";
    };
    // At 0200 a Yes prints the original, the next Yes the copy labelled 1, and a No ends the
    // series; a No at the start prints nothing. At 0101 the question is whether to add a copy, and
    // customer 9999999 gets a single print without being asked. At 0143 the two prints are told
    // apart by the marks 1 and 2.
    const std::vector<Case> cases{
        {"0001", {}, {"||||"}},
        {"1619", {}, {"||||", "||||"}},
        {"0143", {}, {"||1|Recibos|", "||2|Recibos|"}},
        {"0200", {Answer::Yes, Answer::Yes, Answer::No}, {"ORIGINAL||||", "1||||"}},
        {"0200", {Answer::No}, {}},
        {"0101", {Answer::Yes}, {"||||", "|copia|||"}},
        {"0101", {Answer::No}, {"||||"}},
        {"0101", {}, {"||||"}, "9999999"},
    };
    const qint64 id = saved();
    for (const Case& test : cases) {
        atInstallation(test.installation);
        for (Answer answer : test.answers)
            user.willAnswer(answer);
        QStringList runs;
        PrintRequest request = requestFor(id);
        request.cidasociad = test.customer;
        // The lambda takes the place of the print and reports success, so the requests are
        // recorded without output.
        printAfterSave(session, request, [&](Session&, const PrintRequest& run) {
            runs += runOf(run);
            return true;
        });
        // A case with no answers queued also shows that its installation prints without asking the
        // user.
        EXPECT_EQ(runs, test.runs) << test.installation;
    }
    EXPECT_EQ(output.printerQuestions, 1) << "Only the installation that prints original and copy asks the printer";
}

TEST_F(InvoicePrint, AReprintAsksFirstAndPrintsOnceOrTheLabelledCopiesWithTheirPaymentForm) {
    const qint64 id = saved();
    const auto reprint = [&](const QString& installation, const std::vector<Answer>& answers) {
        atInstallation(installation);
        for (Answer answer : answers)
            user.willAnswer(answer);
        std::vector<PrintRequest> runs;
        PrintRequest request = requestFor(id);
        // What the save of another invoice left in the form goes no further than its own prints.
        request.prp_original = "2";
        request.prp_nomimpre = "Recibos";
        reprintInvoice(session, request, [&](Session&, const PrintRequest& run) {
            runs.push_back(run);
            return true;
        });
        return runs;
    };
    EXPECT_THAT(reprint("0001", {Answer::No}), IsEmpty());
    // The same installation prints an original and a copy after a save, yet a reprint runs once.
    const std::vector<PrintRequest> again = reprint("0143", {Answer::Yes});
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(runOf(again[0]), "||||R") << "A reprint is neither original nor copy, on the usual printer";
    EXPECT_EQ(output.printerQuestions, 0);
    // The first Yes confirms the reprint and the other three ask for a copy each, so the third run
    // carries the label 2.
    const std::vector<PrintRequest> labelled = reprint("0200", {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
    ASSERT_EQ(labelled.size(), 3);
    EXPECT_EQ(runOf(labelled[2]), "2||||R");
    EXPECT_EQ(labelled[2].vlcc_codpago, "01");
    const std::vector<PrintRequest> byCustomer = reprint("0101", {Answer::Yes});
    ASSERT_EQ(byCustomer.size(), 1);
    EXPECT_EQ(byCustomer[0].prp_imprimefactura, "S");
    EXPECT_EQ(byCustomer[0].variant, PrintVariant::Standard);
    // One confirmation for each of the four reprints, including the one that was declined.
    EXPECT_EQ(user.questions.count("¿Realmente desea imprimir la factura seleccionada?"), 4);
}

TEST_F(InvoicePrint, OriginalAndCopyGoToOnePrinterChosenOnceAndACancelPrintsNeither) {
    // The quirk is switched on by its name, so the behaviour is tested apart from the installation
    // that has it.
    withQuirk("originalAndCopy");
    const qint64 id = saved();
    printAfterSave(session, requestFor(id));
    EXPECT_EQ(output.printerQuestions, 1);
    // One printer question serves two reports, since the choice made for the original is carried
    // on to the copy.
    EXPECT_EQ(std::ranges::count(output.reports, QString("farefactur"), &CapturedOutput::Printed::layout), 2);

    output.reports.clear();
    output.chosenPrinter.clear();
    printAfterSave(session, requestFor(id));
    // The count goes from 1 to 2: the cancelled choice is asked once and not again for the copy.
    EXPECT_EQ(output.printerQuestions, 2);
    EXPECT_TRUE(output.reports.empty()) << "A cancelled printer choice prints nothing";
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(InvoicePrint, TheStoresCreditReceiptIsSavedAsItsOriginalAndItsCopyOnOnePrinter) {
    atInstallation("0143");
    // The routine named in the format decides which receipt is written, so it must be set before
    // the register is pointed at that format and the sale is printed.
    given("update faencimpre set ccomproban = 'COMPROTROVIMELCACXC' where cconsforma = '0002'");
    registerPrintsWith("0002");
    const qint64 id = saved({.loan = "P-77"});
    printAfterSave(session, requestFor(id));
    EXPECT_EQ(output.printerQuestions, 1);
    // Both prints arrive as raw jobs, one after the other, with the original first.
    ASSERT_EQ(output.jobs.size(), 2u);
    EXPECT_EQ(output.jobs[0].printer, "Recibos");
    EXPECT_EQ(output.jobs[1].printer, "Recibos");
    const QString original = QString::fromLatin1(output.jobs[0].bytes);
    const QString copy = QString::fromLatin1(output.jobs[1].bytes);
    EXPECT_THAT(original, Mentions("Factura de: CREDITO (ORIGINAL)"));
    EXPECT_THAT(copy, Mentions("Factura de: CREDITO (COPIA)"));
    // The two differ in their mark alone.
    EXPECT_EQ(QString(original).replace("(ORIGINAL)", "(COPIA)"), copy);
}

TEST_F(InvoicePrint, OneInstallationPrintsByCustomerWhateverTheFormat) {
    withQuirk("customerChoice");
    // The register is given the receipt format for the client and, further down, the graphical one
    // for the associate. Each time it is the opposite of what the customer calls for, so a print
    // that followed the register would fail.
    registerPrintsWith("0002");
    const qint64 client = saved({.customer = "C"});
    printAfterSave(session, requestFor(client, {.customer = "C"}));
    ASSERT_EQ(output.reports.size(), 1) << "A client's invoice is graphical, and no copy is offered";
    EXPECT_THAT(user.questions, IsEmpty());

    registerPrintsWith("0001");
    const qint64 associate = saved({.number = "000000000000124"});
    // Declines the copy that is offered for the associate's receipt.
    user.willAnswer(Answer::No);
    printAfterSave(session, requestFor(associate, {.number = "000000000000124"}));
    // The reports are not cleared between the two sales, so the one counted here is the client's;
    // the associate's receipt added none.
    EXPECT_EQ(std::ranges::count(output.reports, QString("farefactur"), &CapturedOutput::Printed::layout), 1)
        << "An associate's invoice is a receipt";
    EXPECT_THAT(user.questions, Contains("¿Desea imprimir una copia del comprobante?"));
}

TEST_F(InvoicePrint, ARoutineWhoseRegistrationAsksForTheMarkerReadsTheInvoiceFromTheOpenPeriodAlone) {
    registerPrintsWith("0002");
    const qint64 closed = saved({.header = "fahdocumen"});
    // Sets the routine, reprints the same closed invoice and returns how many jobs came out. The
    // jobs are cleared first so that the count belongs to this reprint, and the queued Yes answers
    // its confirmation.
    const auto reprinted = [&](const QString& routine) {
        given("update faencimpre set ccomproban = :routine where cconsforma = '0002'", {{"routine", routine}});
        output.jobs.clear();
        user.willAnswer(Answer::Yes);
        reprintInvoice(session, requestFor(closed));
        return output.jobs.size();
    };
    // The standard receipt is marked: the invoice of a closed period is not found.
    EXPECT_EQ(reprinted("COMPROBANTE"), 0u);
    EXPECT_TRUE(user.told().join(";").contains("No existe la factura")) << user.told().join(";").toStdString();
    // A routine without the marker reprints from either period.
    EXPECT_EQ(reprinted("COMPROBANTEZIMPAR"), 1u);
}

} // namespace
} // namespace nivar
