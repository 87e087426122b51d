#include "core/session.h"
#include "receipt_scenario.h"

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
