/*
 * Checks the receipt that e002Receipt writes as raw bytes for a narrow printer, from an invoice
 * saved in the scenario database and read back with loadSavedInvoice. The first tests call it
 * directly with a fixed date and time, so the output can be compared to the byte. The last ones go
 * through imprimir and verifica_formato, where the register's format decides how, and whether, the
 * sale can be printed.
 */
#include "printing/e002_receipt.h"
#include "printing/invoice_print.h"
#include "printing/print_format.h"
#include "printing_scenario.h"
#include "sales/entry/entry_setup.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

class ReducedPrint : public PrintingScenario {};

TEST_F(ReducedPrint, TheOwnReceiptCountsItsLinesInThePageLength) {
    given("insert into crprestamo (cnumoperac, cidasociad, ncuotapres, nnumcuotas) values ('P-77', '1001', 500, 12)");
    const qint64 id = saved({.customer = "C", .lines = 3});
    given("insert into fapagodocu (nconsdocum, ccodformpa, cdocumento, nmontoreci, nmontoapli)"
          " values (:id, '99', 'P-77', 100, 100)",
          {{"id", id}});
    // The tab must come out as one blank, and the long description is cut so that the quantity
    // still ends at column 24.
    given("update fadetadocu set cdescprodu = 'Leche\tentera de la finca del valle' where norden = 1");
    const QByteArray bytes =
        e002Receipt(loadSavedInvoice(session, id).value(), "Comisariato", QDate(2024, 3, 5), " 10:30:00");
    // The character after ESC C is the page length as a byte, and '!' is 33. The document number
    // loses its leading zeros.
    EXPECT_TRUE(bytes.startsWith(
        "\033C!\r\n\r\n\017COMISARIATO\r\nFecha  : 05/03/2024 10:30:00\r\nFactura: 123\r\nCaja   : 0001\r\n"));
    // A line is 40 columns wide: the label takes 10, the blanks 24 and the amount 6.
    EXPECT_TRUE(bytes.endsWith("\r\n**VUELTO**" + QByteArray(24, ' ') + "500.00\r\n\r\n\f"));
    const QString text = QString::fromLatin1(bytes);
    // The financed amount is the loan's instalment times its count, 500 x 12 = 6,000.00.
    EXPECT_THAT(text,
                testing::AllOf(Mentions("\r\nID Clte: \r\n"), Mentions("\r\nLeche entera de la     1        1,000.00"),
                               Mentions("\r\n  P-77 Cuota 500.00\r\n  Financ. 6,000.00\r\n")));
}

// The upper control codes of a product's or a payment's name print as blanks, as the lower ones do: printers that
// have them read the bytes 128 to 159 as commands.
TEST_F(ReducedPrint, NoControlCodeOfANameReachesThePrinter) {
    const qint64 id = saved({.customer = "C", .lines = 1});
    given("insert into fapagodocu (nconsdocum, ccodformpa, nmontoreci, nmontoapli) values (:id, '01', 100, 100)",
          {{"id", id}});
    // Each of the three control characters turns into one blank, which gives the three blanks
    // expected between the words. The payment's name below has two of them and gets two.
    given("update fadetadocu set cdescprodu = 'Leche' || chr(133) || chr(155) || chr(27) || 'entera'");
    given("update faformapag set cdetacorto = 'Efec' || chr(144) || chr(127) || 'tivo' where ccodformpa = '01'");
    const QByteArray bytes =
        e002Receipt(loadSavedInvoice(session, id).value(), "Comisariato", QDate(2024, 3, 5), " 10:30:00");
    EXPECT_THAT(QString::fromLatin1(bytes), testing::AllOf(Mentions("\r\nLeche   entera"), Mentions("\r\nEfec  tivo")));
    // The cast matters because char may be signed, and a byte such as 133 would then compare as
    // negative.
    EXPECT_FALSE(std::ranges::any_of(bytes, [](char byte) { return uchar(byte) >= 128 && uchar(byte) < 160; }));
}

// A name takes the columns that it prints: typed with its accents apart, with an emoji and a right-to-left mark, it
// prints the bytes of the same name composed, and the amounts after it stay in their columns.
TEST_F(ReducedPrint, ANameTypedDecomposedPrintsAsItsComposedForm) {
    const qint64 id = saved({.customer = "C", .lines = 1});
    given("insert into fapagodocu (nconsdocum, ccodformpa, nmontoreci, nmontoapli) values (:id, '01', 100, 100)",
          {{"id", id}});
    // Each call overwrites the names of the same invoice and payment form, so the two receipts
    // differ in nothing but the spelling. The customer's name runs to 46 characters, more than the
    // 40 of a line, which brings the cutting into the comparison too.
    const auto receiptOf = [&](const QString& name) {
        given("update fadetadocu set cdescprodu = :name", {{"name", "Queso " + name}});
        given("update fadocument set cnombrecli = :name", {{"name", "ANA MARÍA " + name + QString(30, 'x')}});
        given("update faformapag set cdetacorto = :name where ccodformpa = '01'", {{"name", "E " + name}});
        return e002Receipt(loadSavedInvoice(session, id).value(), "Comisariato", QDate(2024, 3, 5), " 10:30:00");
    };
    const QByteArray composed = receiptOf("Núñez?");
    EXPECT_EQ(receiptOf("Nu\u0301n\u0303ez\U0001F600\u200F").toHex().toStdString(), composed.toHex().toStdString());
    EXPECT_THAT(QString::fromLatin1(composed),
                testing::AllOf(Mentions("\r\nQueso N\u00FA\u00F1ez?" + QString(11, ' ') + "1        1,000.00\r\n"),
                               Mentions("\r\nE N\u00FA\u00F1ez?" + QString(26, ' ') + "100.00\r\n")));
}

TEST_F(ReducedPrint, AReceiptFormatPrintsTheOwnReceiptOnThePrinterChosen) {
    registerPrintsWith("0002");
    const qint64 id = saved();
    // The variant set in the request selects this receipt. It arrives as a raw job for the chosen
    // printer and not as a graphical report.
    PrintRequest request = requestFor(id);
    request.variant = PrintVariant::E002;
    EXPECT_TRUE(imprimir(session, request));
    ASSERT_EQ(output.jobs.size(), 1);
    EXPECT_EQ(output.jobs[0].printer, "Recibos");
    EXPECT_THAT(output.jobs[0].text(), Mentions("**TOTAL"));
}

TEST_F(ReducedPrint, ARegisterWithoutFormatCannotInvoice) {
    // No format has the code 9999, so the register points at nothing. Register 0001 keeps its
    // format and must still pass, which shows that the check looks at the register it is given.
    given("update faparacaja set cconsforma = '9999' where ccodigocaj = '0002'");
    EXPECT_NO_THROW(verifica_formato(session, "0001"));
    EXPECT_THAT(refusalOf([&] { verifica_formato(session, "0002"); }),
                "No está definido el formato de impresión de la caja 0002.\nVerifique los parámetros de las cajas.");
}

} // namespace
} // namespace nivar
