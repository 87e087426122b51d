/*
 * Feeds dotMatrixPage an invoice built in memory and checks the bytes it returns for a
 * row-and-column printer. formatWith makes the page and its fields, invoiceOn joins them to fixed
 * sale data, and linesOf strips the printer's commands so that the text can be compared line by
 * line. Checks on the commands themselves read the raw bytes instead. Neither a session nor a
 * database takes part.
 */
#include "printing/dot_matrix_page.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// A format of 20 lines whose fields stand where the test puts them; the others are not printed.
PrintFormat formatWith(const std::vector<std::tuple<QString, int, int, QString>>& placed, int detailLines = 10,
                       int height = 20) {
    // The height goes to ntotalines, from which the page length command is derived, and
    // detailLines caps the product lines printed.
    PrintFormat format;
    format.header = Row({{"cformacons", "M"}, {"ntotalines", height}, {"ndetalines", detailLines}, {"nlongprodu", 0}});
    Table fields({"cparametro", "cnombparam", "nrowparame", "ncolparame", "cusanegrit", "cusacompri"});
    for (const auto& [code, row, column, compressed] : placed)
        fields.add({code, "Campo " + code, row, column, "N", compressed});
    // The fields reach the page by row and then by column, whatever order the test lists them in.
    format.fields = fields.sorted({"nrowparame", "ncolparame"});
    return format;
}

DotMatrixInvoice invoiceOn(PrintFormat format) {
    // The amounts hang together: 2.5 x 1000 + 325 of tax is 2825, 800 + 104 is 904, and the two
    // make the header's total of 3729.
    Table lines({"cnumproduc", "cdescprodu", "cnombcorto", "ncantidad", "npreciouni", "npreciotot", "nmtoimpues"});
    lines.add({"000000000000001", "Queso fresco", "KG", 2.5_d, 1000, 2825, 325});
    // The second description carries an ESC @ pair, the reset command of ESC/P printers, for the
    // test that data cannot give commands.
    lines.add({"000000000000002", "Leche $BON$ entera\x1b@", "LT", 1, 800, 904, 104});
    return {.format = std::move(format),
            .header = Row({{"dfechacrea", QDateTime(QDate(2024, 3, 5), QTime(10, 30))},
                           {"cnumdocume", "000000000000123"},
                           {"cidasociad", "1001"},
                           {"cnombrecli", "ARAYA MONGE ANA"},
                           {"ccodvendor", "ADMIN"},
                           {"cnotadocum", QString(130, 'x')},
                           {"nmontoneto", 1800},
                           {"nmontodesc", 0},
                           {"nmontoimpu", 429},
                           {"nmontotota", 3729}}),
            .lines = lines,
            .payments = Table({"ccodformpa", "cdocumento", "ncuotapres", "nnumcuotas"}),
            .formCustomer = "1001",
            .address = "Cartago centro",
            .now = QDateTime(QDate(2024, 3, 5), QTime(10, 30))};
}

/// The page's lines without the printer's commands.
QStringList linesOf(const QByteArray& bytes) {
    // Latin-1 turns each byte into one character, so a position in the string is a column on the
    // paper. The page length removed here is the one of a 20-line format, octal 027 being 23; a
    // format of another height would leave its command in the text.
    QString text = QString::fromLatin1(bytes);
    for (const char* command : {"\033C\027", "\033G", "\033H", "\017", "\022", "\f"})
        text.remove(QString::fromLatin1(command));
    // Index 0 holds what precedes the first line break, so an ordinary field of format row n is
    // found at index n. Products, notes and addresses start one line lower, at n + 1.
    return text.split("\r\n");
}

TEST(DotMatrixPage, PlacesEachFieldAtItsRowAndColumnAfterThePageLength) {
    const QByteArray bytes = dotMatrixPage(invoiceOn(formatWith({{"04", 1, 10, "N"},
                                                                 {"01", 2, 5, "N"},
                                                                 {"02", 2, 8, "N"},
                                                                 {"03", 2, 11, "N"},
                                                                 {"06", 3, 2, "N"},
                                                                 {"07", 3, 4, "N"},
                                                                 {"18", 4, 20, "N"}})));
    EXPECT_TRUE(bytes.startsWith("\033C\027\033C\027")) << "20 lines and 3, before the job and the page";
    EXPECT_TRUE(bytes.endsWith('\f'));
    const QStringList lines = linesOf(bytes);
    EXPECT_EQ(lines.value(1), QString(10, ' ') + "000000000000123");
    // The date is three separate fields. The day fills columns 5 and 6, one blank leads to the
    // month at 8, and another to the year at 11.
    EXPECT_EQ(lines.value(2), "     05 03 2024");
    // The name runs past column 4: the seller follows after as many blanks as the overshoot.
    EXPECT_EQ(lines.value(3), "  ARAYA MONGE ANA" + QString(13, ' ') + "ADMIN");
    // The total is right-aligned in a width of 14, six blanks before the eight characters of
    // 3,729.00.
    EXPECT_EQ(lines.value(4), QString(20, ' ') + "      3,729.00");
}

TEST(DotMatrixPage, WritesProductsNotesAndAddressOnLinesOfTheirOwn) {
    DotMatrixInvoice invoice = invoiceOn(formatWith({{"09", 2, 1, "N"},
                                                     {"11", 2, 5, "N"},
                                                     {"10", 2, 10, "N"},
                                                     {"14", 2, 30, "N"},
                                                     {"08", 5, 3, "N"},
                                                     {"23", 9, 1, "S"}},
                                                    1));
    const QStringList lines = linesOf(dotMatrixPage(invoice));
    // QStringList::value gives an empty string beyond the end, so without this check the empty
    // line expected below would also pass on a page that is too short.
    ASSERT_GE(lines.size(), 11);
    // One product line at most; the quantity is whole, and the code runs into the description.
    EXPECT_EQ(lines.value(3), " 3   000000000000001Queso fresco      2,500.00");
    // The format allows one detail line, so the second product is left out and its line stays
    // empty.
    EXPECT_EQ(lines.value(4), "");
    // The note of 130 characters is cut into pieces of 64, 64 and 2, and each piece starts again
    // at the note's column 3.
    EXPECT_EQ(lines.value(6), "   " + QString(64, 'x'));
    EXPECT_EQ(lines.value(7), "   " + QString(64, 'x'));
    EXPECT_EQ(lines.value(8), "   xx");
    EXPECT_EQ(lines.value(10), " (Dirección: Cartago centro) ");
}

TEST(DotMatrixPage, TheNoteEndsWithItsTextInItsOwnPrintAndAnEmptyOneTakesNoRoom) {
    DotMatrixInvoice invoice = invoiceOn(formatWith({{"04", 2, 1, "N"}, {"08", 2, 20, "S"}, {"24", 5, 3, "N"}}));
    invoice.telephone = "2222-3333";
    const QByteArray bytes = dotMatrixPage(invoice);
    // The compressed pieces of 104 and 26 follow the note's codes; the telephone stands on the line after them.
    EXPECT_TRUE(bytes.contains("000000000000123\033H\017\r\n" + QByteArray(20, ' ') + QByteArray(104, 'x') + "\r\n"));
    EXPECT_EQ(linesOf(bytes).mid(2, 3), QStringList({" 000000000000123", QString(20, ' ') + QString(104, 'x'),
                                                     QString(20, ' ') + QString(26, 'x')}));
    EXPECT_EQ(linesOf(bytes).value(5), "   2222-3333");

    // Without a note its row ends with the field before it, and the next field stands at its own column.
    const std::pair<PrintFormat, QString> emptyNotes[]{
        {formatWith({{"04", 2, 1, "N"}, {"08", 2, 30, "N"}}), " 000000000000123"},
        {formatWith({{"04", 2, 1, "N"}, {"08", 2, 10, "N"}, {"24", 2, 30, "N"}}),
         " 000000000000123" + QString(14, ' ') + "2222-3333"}};
    for (const auto& [format, line] : emptyNotes) {
        invoice = invoiceOn(format);
        invoice.header.set("cnotadocum", "");
        invoice.telephone = "2222-3333";
        EXPECT_EQ(linesOf(dotMatrixPage(invoice)).value(2), line);
    }
}

TEST(DotMatrixPage, DataCannotCommandThePrinter) {
    const QByteArray bytes = dotMatrixPage(invoiceOn(formatWith({{"09", 1, 1, "N"}, {"10", 1, 5, "N"}})));
    // The ESC byte becomes one blank, so the text keeps its width and the @ after it prints as an
    // ordinary character. The $BON$ mark inside the data comes out as typed.
    EXPECT_TRUE(bytes.contains(" 1   Leche $BON$ entera @"));
    EXPECT_FALSE(bytes.contains("\033@"));
}

// A value takes the columns that it prints: a name typed with its accents apart, an emoji and a right-to-left mark
// place the fields after it, and cut the pieces of the address, as the same name composed does.
TEST(DotMatrixPage, AValueTypedDecomposedTakesTheColumnsOfItsComposedForm) {
    const PrintFormat format = formatWith({{"06", 1, 2, "N"},
                                           {"07", 1, 4, "N"},
                                           {"09", 2, 1, "N"},
                                           {"10", 2, 5, "N"},
                                           {"14", 2, 20, "N"},
                                           {"23", 9, 1, "N"}});
    const auto pageOf = [&](const QString& name) {
        DotMatrixInvoice invoice = invoiceOn(format);
        invoice.header.set("cnombrecli", "ANA " + name);
        invoice.lines.set(0, "cdescprodu", "Queso " + name);
        // In its composed form the address has 40 + 6 + 20 = 66 characters, long enough to be cut
        // into pieces.
        invoice.address = QString(40, 'a') + name + QString(20, 'b');
        return dotMatrixPage(invoice);
    };
    const QByteArray composed = pageOf("Núñez?");
    // The typed form takes ten UTF-16 units and the composed one six: the two accents join their
    // letters, the emoji prints as a single question mark and the direction mark as nothing.
    // Comparing hexadecimal text makes a differing byte readable when the test fails.
    EXPECT_EQ(pageOf("Nu\u0301n\u0303ez\U0001F600\u200F").toHex().toStdString(), composed.toHex().toStdString());
    // The name ends at column 2 + 10 = 12, eight past the seller's column 4, hence the eight
    // blanks.
    EXPECT_EQ(linesOf(composed).value(1), "  ANA N\u00FA\u00F1ez?" + QString(8, ' ') + "ADMIN");
}

TEST(DotMatrixPage, RefusesAPageThatCannotBePrintedAsItsFormatSays) {
    const std::vector<std::pair<PrintFormat, QString>> cases{
        {formatWith({}), "No se han definido los parámetros para el formato de impresión"},
        {formatWith({{"04", 21, 1, "N"}}), "fuera de la página de 20 líneas"},
        {formatWith({{"08", 3, 1, "N"}, {"18", 4, 1, "N"}}), "\"Campo 18\" del formato de impresión está en la fila 4"},
        {formatWith({{"04", 1, 1, "N"}}, 10, 253), "253 líneas"}};
    for (const auto& [format, message] : cases) {
        try {
            dotMatrixPage(invoiceOn(format));
            // Reached when no refusal is thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << message.toStdString();
        } catch (const Refusal& refusal) {
            EXPECT_THAT(refusal.message.text, Mentions(message));
        }
    }
}

TEST(DotMatrixPage, CreditFieldsComeFromTheFirstLoan) {
    DotMatrixInvoice invoice = invoiceOn(
        formatWith({{"19", 1, 1, "N"}, {"20", 2, 1, "N"}, {"21", 3, 1, "N"}, {"22", 4, 1, "N"}, {"25", 5, 1, "N"}}));
    // A cash payment without instalments stands first, so code that took the first payment instead
    // of the first loan would find nothing to print.
    invoice.payments.add({"01", "", Value(), Value()});
    invoice.payments.add({"99", "P-77", 2500.5_d, 12});
    invoice.ntasamorep = 2.5_d;
    QStringList lines = linesOf(dotMatrixPage(invoice));
    // The financed price is the instalment times the number of instalments, 2,500.50 x 12 =
    // 30,006.00. It is not read from a stored total.
    EXPECT_EQ(lines.value(1), " PRECIO FINANCIADO: " + QString(9, ' ') + "30,006.00");
    EXPECT_EQ(lines.value(2), " 12 PAGOS");
    EXPECT_EQ(lines.value(3), " CUOTA :       2,500.50");
    EXPECT_EQ(lines.value(4), " NÚMERO DE OPERACIÓN : P-77");
    EXPECT_THAT(lines.value(5), Mentions("devenga interes moratorio del 2.50 % mensual"));

    invoice.blankedFields = invoice.companyNames = true;
    lines = linesOf(dotMatrixPage(invoice));
    // With both flags set the labels vanish along with the values. Three of the fields leave one
    // blank after their column's blank, and the operation number leaves nothing.
    EXPECT_EQ(lines.mid(1, 4), QStringList({"  ", "  ", "  ", " "}));
}

} // namespace
} // namespace nivar
