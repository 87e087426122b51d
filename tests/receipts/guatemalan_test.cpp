#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

/// The Guatemalan electronic invoice and the void's credit note, with what the certifier returned.
class GuatemalanReceipts : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update gecompania set cnombrecom = 'Cooperativa Integral del Altiplano',"
              " cdireccion = '6a Avenida 12-34 Zona 1'");
        given("update faparametr set cleyendatr = 'Sujeto a retencion definitiva del ISR'");
        given("insert into fadoinfile (nconinfile, ctipofactu, cseriefact, cnumerofac, cuuidfactu, dfechaemis) values"
              " (77, 'FAC', 'A1B2C3D4', '1234567890', 'A1B2C3D4-4996-1234-B0A1-0123456789AB', '2026-12-28 15:08:30'),"
              " (88, 'ANU', 'NC-SERIE', '987654', 'NC-UUID-0001', '2026-12-29 08:00:00')");
        given("update facajas set cusawebser = 'S' where ccodigocaj = '0002'");
        given(
            "insert into fabitwebse (cnumdocume, ccodigocaj, cnumrespue) values ('000000000000123', '0002', 'R-555')");
        given("insert into ccclientes (cidcliente, cdireccion, cnumcedula) values"
              " ('1-1111-1111', 'Calle Real 5, Antigua', '1234567-8')");
        namedCashier();
    }

    ReceiptCall certified(qint64 invoice, const QString& extra) const {
        ReceiptCall call = callFor(invoice);
        call.extra = extra;
        return call;
    }

    QByteArray job() {
        return QString::fromLatin1(printed())
            .replace(QRegularExpression(" \\d\\d:\\d\\d:\\d\\d [AP]M"), " <hora>")
            .toLatin1();
    }
};

TEST_F(GuatemalanReceipts, PrintsTheCertifiedInvoiceWithTheServicesAnswerAndTheClientsNit) {
    EXPECT_TRUE(runReceipt(session, "POLDRU2", certified(cashSale, "|77")));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(job(), "poldru2_invoice"));
}

TEST_F(GuatemalanReceipts, TheVoidVoucherOfAClosedInvoiceIsACreditNote) {
    closeCashSale();
    EXPECT_TRUE(runReceipt(session, "POLDRU2", certified(cashSale, "ANU|88")));
    EXPECT_THAT(user.told(), IsEmpty());
    const QString text = spelled(job());
    EXPECT_TRUE(text.startsWith("|\n***** ANULACION DE FACTURA *****|\n<15>")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nNOTA DE CREDITO EN LINEA|\nAutorizacion|\nNC-UUID-0001|\n"
                              "Fec.Cert: 29/12/2026 08:00:00|\nSerie FEL:NC-SERIE|\nNumero de DTE:987654|\n"));
    EXPECT_TRUE(text.contains("|\n***** FINAL DE ANULACION DE FACTURA ****|\n"));
    EXPECT_FALSE(text.contains("Reimpresion"));
    // The certifier's answer to the void alone: the invoice's own certification does not print.
    EXPECT_FALSE(text.contains("A1B2C3D4"));
}

TEST_F(GuatemalanReceipts, WithoutACertificationOrAClientsNitTheValuesAreEmptyAndTheNitIsCF) {
    given("update ccclientes set cnumcedula = ''");
    given("update facajas set cusawebser = 'N' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "POLDRU2", callFor(cashSale)));
    const QString text = spelled(job());
    EXPECT_TRUE(text.contains("\nFACTURA ELECTRONICA EN LINEA|\nAutorizacion|\n|\nFec.Cert: |\nSerie FEL:|\n"
                              "Numero de DTE:|\nCons.Int.: 000000000000123|\nFecha   : 28/12/2026  <hora>|\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nNIT: CF|\n"));
    EXPECT_TRUE(text.contains("\nFORMA DE PAGO: CONTADO|\n"));

    // A customer found in neither table; cash and a loan.
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "POLDRU2", callFor(loanSale)));
    const QString loan = spelled(job());
    EXPECT_TRUE(loan.contains("\nDireccion: |\nNIT: CF|\n"));
    EXPECT_TRUE(loan.contains("\nFORMA DE PAGO: CONTADO / CREDITO|\n"));
}

TEST_F(GuatemalanReceipts, TheLegendsMiddlePrintsOnItsOwnLineAndAQuantityOfZeroKeepsItsPrice) {
    // Without a cutter the page length comes first: 22 lines, 3 items and the legend's middle.
    given("update faencimpre set ccortar = 'N'");
    given("update faparametr set cleyendatr = '" + QString(40, u'A') + QString(35, u'B') + QString(20, u'C') + "'");
    given("update fadetadocu set ncantidad = 0 where nconsdocum = 9001 and norden = 2");
    given("update fadetadocu set ncantidad = 2.6 where nconsdocum = 9001 and norden = 3");
    EXPECT_TRUE(runReceipt(session, "POLDRU2", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    const QByteArray bytes = printed();
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b"
                                            "C") +
                                 char(26)))
        << bytes.left(3).toHex().toStdString();
    const QString text = spelled(bytes);
    EXPECT_TRUE(text.contains("\n" + QString(40, u'A') + "|\n" + QString(35, u'B') + "|\n" + QString(20, u'C') + "|\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\n0   Frijoles      500.0000       565.00|\n"));
    EXPECT_TRUE(text.contains("\n3        Pan      869.2308     2,260.00|\n"));
    // No cutter: two blanks and a form feed, three blanks, the drawer and four empty lines, and nothing after.
    EXPECT_TRUE(text.endsWith("\n |\n |\n<12>|\n |\n |\n |\n<27>p<0><25><250>|\n|\n|\n|\n|\n"));
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

/// The pre-printed forms of 33 condensed lines, sent to the workstation's default printer.
class GuatemalanForms : public GuatemalanReceipts {
protected:
    void SetUp() override {
        GuatemalanReceipts::SetUp();
        given("update fadocument set ctipdocume = 'CO' where nconsdocum = 9001");
        given("update fadetadocu set cnumproduc = '000000000000042' where nconsdocum = 9001");
    }

    /// The job's lines after the start strings, margins included.
    QStringList formLines() {
        const QByteArray bytes = printed();
        EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b"
                                                "C!\x1b"
                                                "C!")));
        return QString::fromLatin1(bytes.mid(6)).split("\r\n").mid(1);
    }

    void invoiceLines(int count) {
        given("delete from fadetadocu where nconsdocum = 9001");
        for (int line = 1; line <= count; ++line)
            given(QString("insert into fadetadocu (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad, npreciouni,"
                          " nmtoimpues, npreciotot) values (9001, %1, 'P%1', 'Articulo %1', 1, 10, 0, 10)")
                      .arg(line));
    }
};

TEST_F(GuatemalanForms, PoldrunPrintsTheInvoiceOnItsFormWithTheDateOfIssue) {
    // A reprint prints the invoice's own date; a quantity of 125,000 keeps its whole part.
    given("update fadetadocu set ncantidad = 125000 where nconsdocum = 9001 and norden = 2");
    given("update fadetadocu set cdescprodu = '" + QString(62, u'D') + "E' where nconsdocum = 9001 and norden = 3");
    EXPECT_TRUE(runReceipt(session, "POLDRUN", reprintOf(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(output.jobs.front().printer, "Laser");
    const QStringList lines = formLines();
    EXPECT_EQ(lines.size(), 33);
    EXPECT_TRUE(printsAsExpected(printed(), "poldrun_form"));
}

TEST_F(GuatemalanForms, TheDetailAreaAndTheClosingFillTheForm) {
    // Detail lines, then the lines of the whole job and where the words stand (POLDRUN) or the totals end (ROVILK).
    const struct {
        const char* routine;
        int details;
        int lines;
        bool formFeed;
    } cases[] = {{"POLDRUN", 17, 33, false}, {"POLDRUN", 20, 33, false}, {"POLDRUN", 24, 34, true},
                 {"ROVILK", 0, 33, false},   {"ROVILK", 17, 33, false},  {"ROVILK", 18, 33, false},
                 {"ROVILK", 19, 34, true}};
    for (const auto& form : cases) {
        SCOPED_TRACE(std::string(form.routine) + " " + std::to_string(form.details));
        output.jobs.clear();
        invoiceLines(form.details);
        EXPECT_TRUE(runReceipt(session, form.routine, callFor(cashSale)));
        const QStringList lines = formLines();
        EXPECT_EQ(lines.size(), form.lines);
        EXPECT_EQ(printed().contains('\f'), form.formFeed);
    }
}

// A description's macro words print as words: they neither widen the type nor add lines that push the totals and the
// next forms out of their boxes.
TEST_F(GuatemalanForms, ADescriptionsMacroWordsPrintAsTheyStand) {
    const QString description = "ARROZ $H1ON$ GRANDE $CRLF$$CRLF$$CRLF$ FIN";
    given("update fadetadocu set cdescprodu = :text where nconsdocum = 9001 and norden = 1", {{"text", description}});
    for (const char* routine : {"POLDRUN", "ROVILK"}) {
        SCOPED_TRACE(routine);
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, routine, callFor(cashSale)));
        EXPECT_EQ(formLines().size(), 33);
        EXPECT_TRUE(printed().contains(description.toLatin1()));
        EXPECT_FALSE(printed().contains('\x0e'));
    }
}

TEST_F(GuatemalanForms, WithoutAnyPrinterTheUserIsToldAndNothingPrints) {
    output.installedPrinters.clear();
    for (const char* routine : {"POLDRUN", "ROVILK"}) {
        EXPECT_TRUE(runReceipt(session, routine, callFor(cashSale)));
        EXPECT_THAT(output.jobs, IsEmpty());
    }
    EXPECT_THAT(user.told(),
                ElementsAre("No existen impresoras definidas en el sistema, no se puede imprimir el recibo",
                            "No existen impresoras definidas en el sistema, no se puede imprimir el recibo"));
}

TEST_F(GuatemalanForms, RovilkNamesTheAssociateAndPrintsWhatTheClosedInvoiceRecorded) {
    // The associate's name comes from the shared database, its double blanks reduced; the tax number and address
    // are those of the invoice, now closed; a price of 10.35 for 1.50 is worth 15.52, and a line of no quantity prints.
    given("insert into asmaestras (cidasociad, cnombrecom) values ('1-1111-1111', 'Ana  Lucía  Mora')");
    closeCashSale();
    given("update fahdocumen set ccedulasoc = '5544332-1', cdireccaso = 'Zona 10, Guatemala'"
          " where nconsdocum = 9001");
    given("update fahdetadoc set npreciouni = 10.35, nmtoimpues = 0, ncantidad = 1.5 where norden = 1");
    given("update fahdetadoc set ncantidad = 0 where norden = 2");
    EXPECT_TRUE(runReceipt(session, "ROVILK", reprintOf(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "rovilk_form"));
}

TEST_F(GuatemalanForms, PoldrunsLayoutTakesTheCertifiedValuesAndKeepsThePrinterChosen) {
    // A name followed by blanks takes the layout; the register lets the user choose once for the session.
    session.devices->layouts.add(receiptLayouts());
    given("update faencimpre set creporte = 'FACPOLDRUN.FRX   '");
    given("update facajas set cselecimpr = 'S' where ccodigocaj = '0002'");
    given("insert into facorrefac (cllaveprim, cestaresol, cnumecorre, cautorizac) values"
          " ('0002-01', 'A', '1', 'Resolucion vieja'), ('0002-02', 'A', '2', 'Resolucion 2026-1')");
    given("update fabitwebse set cipcaenume = 'CAE-9', dfechacrea = '2026-12-29'");
    // The layout is a page, which keeps what the form's printer would print as its look-alikes.
    given("update ccclientes set cdireccion = 'Calle Real 5 – Antigua' where cidcliente = '1-1111-1111'");
    EXPECT_TRUE(runReceipt(session, "POLDRUN", certified(loanSale, "|77")));
    EXPECT_TRUE(runReceipt(session, "POLDRUN", certified(cashSale, "|77")));
    EXPECT_EQ(output.printerQuestions, 1);
    EXPECT_EQ(session.values().vpbc_impresora, "Recibos");
    ASSERT_EQ(output.reports.size(), 2u);
    const Row loan = output.reports[0].values();
    EXPECT_EQ(loan.text("vlcc_detapa1"), "Efectivo");
    EXPECT_EQ(loan.text("vlcc_detapacre1"), "  P-2026-77 Cuota 12,500.00");
    EXPECT_EQ(loan.text("vlcc_detapacre2"), "  Financ. 300,000.00");
    EXPECT_EQ(loan.text("vlcc_nidcliente"), "CF");
    const Row cash = output.reports[1].values();
    EXPECT_EQ(cash.text("vlcc_uuid"), "Número de Autorización:A1B2C3D4-4996-1234-B0A1-0123456789AB");
    EXPECT_EQ(cash.text("vlcc_fechae"), "Fecha Certificación:28/12/2026 15:08:30");
    EXPECT_EQ(cash.text("vpb_cnumdocume"), "R-555");
    EXPECT_EQ(cash.text("vpb_cipcaenume"), "CAE-9");
    EXPECT_EQ(cash.text("vlcc_autoriz1"), " Resolucion 2026-1");
    EXPECT_EQ(cash.text("vlcc_autoriz2"), "Sujeto a retencion definitiva del ISR");
    EXPECT_EQ(cash.text("vlcc_nidcliente"), "1234567-8");
    EXPECT_EQ(cash.text("vlcc_direccion"), "Calle Real 5 – Antigua");
    EXPECT_EQ(cash.text("vlcc_hora"), "03:07 PM");
    EXPECT_TRUE(cash.text("vlcc_fecha").startsWith("29/12/2026  "));
    EXPECT_EQ(cash.text("vlcc_dia") + cash.text("vlcc_mes") + cash.text("vlcc_anno"), "28DIC2026");
    EXPECT_EQ(cash.text("vlcc_mtopa1"), "5,000.00");
    photograph(output.reports[1].document);

    // In small letters the name is another report's: the form path.
    output.reports.clear();
    given("update faencimpre set creporte = 'facpoldrun.frx'");
    EXPECT_TRUE(runReceipt(session, "POLDRUN", callFor(cashSale)));
    EXPECT_THAT(output.reports, IsEmpty());
    EXPECT_EQ(output.jobs.size(), 1u);
}

} // namespace
} // namespace nivar
