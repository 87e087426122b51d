#include "output/dot_matrix.h"
#include "output/files.h"
#include "output/printer_command.h"
#include "output/raw_printer.h"
#include "output/text_pieces.h"
#include "support/scenario.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace nivar {
namespace {

const QDateTime now({2024, 3, 9}, {15, 4, 5});

TEST(RawPrinter, AJobSpansOneOpeningAndReportsWhatWasRefused) {
    CapturedOutput output;
    const QTemporaryDir folder;
    printdev device(output, {}, "Rec");
    EXPECT_FALSE(device.oprintmem("early"));
    ASSERT_TRUE(device.oopen());

    device.cfilename = folder.filePath("job");
    writeFile(device.cfilename, QByteArray());
    EXPECT_FALSE(device.oprintfile());
    writeFile(device.cfilename, QByteArray(150'000, 'x'));
    EXPECT_TRUE(device.oprintmem("\033C%"));
    EXPECT_TRUE(device.oprintfile());
    output.printersRefuseData = true;
    EXPECT_FALSE(device.oprintfile());

    device.cprintername = "Ninguna";
    EXPECT_FALSE(device.oopen());
    EXPECT_FALSE(device.oisopen());
    ASSERT_EQ(output.jobs.size(), 1);
    EXPECT_EQ(output.jobs[0].printer, "Recibos");
    EXPECT_TRUE(output.jobs[0].bytes == "\033C%" + QByteArray(150'000, 'x'));
}

TEST(DotMatrix, PagesHaveMarginsHeaderAndFooter) {
    cdosprint document(now);
    document.paperlenght = 5;
    document.topmargin = document.leftmargin = document.footerlenght = 1;
    document.headerstring =
        DotText::commands("$BON$") + "Año" + DotText::commands("$BOFF$") + " " + DotText::commands("$DATETIME$");
    document.footerstring = "p" + DotText::commands("$PAGENO$");
    for (const char* line : {"a", "b", "c", "d"})
        document.writeln(line);
    document.write("!");
    document.eject(false);
    const QByteArray top = "\r\n\r\n \033GA\xf1o\033H 09/03/2024 03:04:05 PM";
    EXPECT_EQ(document.bytes(), top + "\r\n a\r\n b\r\n c\r\n p1\f" + top + "\r\n d!\r\n\r\n\r\n p2");
    EXPECT_EQ(document.pageno, 3);
}

TEST(DotMatrix, MacrosAreNamedLooselyAndPrintingTellsTheTruth) {
    cdosprint document(now);
    document.setmacro("tab", "_");
    document.addmacro("$caja", "01");
    document.addmacro("caja", "02");
    document.startconfstring = "\033C!";
    document.clear();
    document.write(DotText::commands("$TAB$$CAJA$$CRLF$"));
    EXPECT_EQ(document.lineno(), 1);
    EXPECT_EQ(document.getmacro("otro"), "");

    CapturedOutput output;
    EXPECT_TRUE(document.print(output));
    EXPECT_EQ(output.jobs.at(0).bytes, "\033C!\033C!_01\r\n");
    EXPECT_EQ(output.jobs.at(0).text(), "_01\n");
    EXPECT_FALSE(document.print(output, "Ninguna"));
    output.printersRefuseData = true;
    EXPECT_FALSE(document.print(output));
}

// A description that holds macro words, line breaks and control bytes, the upper ones too, prints as it stands with
// blanks for the controls: it neither changes the type nor adds lines to the page.
TEST(DotMatrix, TextIsNeverReadForMacrosAndItsControlsPrintAsBlanks) {
    cdosprint document(now);
    document.paperlenght = 3;
    const QString description =
        QString("ARROZ $H1ON$ GRANDE $CRLF$$CRLF$ FIN\x0e\x1b@\r\n") + QChar(0x85) + QChar(0x9b) + "$PAGENO$$";
    document.writeln(DotText::commands("$CON$") + description + DotText::commands("$COFF$"));
    EXPECT_EQ(document.bytes(), "\r\n\x0f"
                                "ARROZ $H1ON$ GRANDE $CRLF$$CRLF$ FIN  @    $PAGENO$$\x12");
    EXPECT_EQ(document.lineno(), 1);
    document.write(description);
    EXPECT_EQ(document.lineno(), 1);
    // The program's own line breaks count, and end the page.
    document.writeln(DotText::commands("$CRLF$"));
    EXPECT_EQ(document.lineno(), 3);
    document.writeln("x");
    EXPECT_EQ(document.pageno, 2);
    EXPECT_EQ(document.lineno(), 0);
    EXPECT_EQ(blankedControls(QString("a\tb") + QChar(0x7f) + QChar(0x80) + QChar(0x9f) + QChar(0xa0) + "ñ"),
              QString("a b   ") + QChar(0xa0) + "ñ");
}

// The typographic characters that code page 1252 writes as the upper control codes print in text as ASCII
// look-alikes, one for one, so that no text byte falls in 128 to 159; a command still writes those bytes.
TEST(RawText, TypographicCharactersPrintAsLookAlikes) {
    EXPECT_EQ(windows1252(blankedControls("Leche ›@ Œ Š Ž „ “ ” FIN")), "Leche >@ O S Z \" \" \" FIN");
    EXPECT_EQ(windows1252(blankedControls("‘a’ – b — c… 5€ • ƒ ‰ ™ š œ ž Ÿ † ‡ ˆ ˜ ‹")),
              "'a' - b - c. 5E * f % ? s o z Y + + ^ ~ <");
    // Every one of them, as the text of a receipt: as it was typed and as a job that printed it reads back.
    const QByteArray upper = windows1252("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    ASSERT_EQ(upper.size(), 27);
    ASSERT_TRUE(std::ranges::all_of(upper, [](char byte) { return uchar(byte) >= 128 && uchar(byte) < 160; }));
    const QByteArray text = windows1252(blankedControls(readableText(upper)));
    EXPECT_EQ(text.size(), upper.size());
    EXPECT_TRUE(std::ranges::none_of(text, [](char byte) { return uchar(byte) >= 128 && uchar(byte) < 160; }))
        << text.toHex().toStdString();
    EXPECT_EQ(printerCommand("CHR(27) + \"›\""), QByteArray("\x1b\x9b"));
}

// A text prints one column for each character that it shows: composed, without the marks that only steer its
// layout, and with one "?" for a character that the code page lacks, however many units or code points spell it.
TEST(RawText, EachCharacterPrintsInOneColumn) {
    const std::vector<std::pair<QString, QString>> cases{
        {QString("Jose\u0301 Nu\u0301n\u0303ez"), QString("José Núñez")},
        {QString("Pago \U0001F600 fin"), QString("Pago ? fin")},
        {QString("\u200FAna\u200E \uFEFFRosa\u00AD\u2060\U000E0001"), QString("Ana Rosa")},
        {QString("\U0001F469\u200D\U0001F4BB \U0001F44D\U0001F3FD \U0001F1E8\U0001F1F7 \u2764\uFE0F"),
         QString("? ? ? ?")},
        {QString("q\u0301 \u03A9 \u0410 \u20A1 5 \U00012013"), QString("? ? ? \u20A1 5 ?")},
        {QString("A\u030A\u0323 \u212B"), QString("? Å")},
        {QString("a") + QChar(0xd83d) + "b" + QChar(0xde00), QString("a?b?")},
        {QString("Leche\u0301 \u201Cx\u201D\t\u0085"), QString("Lech\u00E9 \"x\"  ")},
    };
    for (const auto& [typed, printed] : cases) {
        const QString blanked = blankedControls(typed);
        EXPECT_EQ(blanked, printed) << typed.toStdString();
        EXPECT_EQ(blankedControls(blanked), blanked) << typed.toStdString();
        EXPECT_EQ(windows1252(blanked).size(), blanked.size()) << typed.toStdString();
    }
    EXPECT_EQ(windows1252(QString("Jos\u00E9 \U0001F600\u20A1")), QByteArray("Jos\xe9 ?\xa2"));
    EXPECT_EQ(windows1252(QString(QChar(0xdc00)) + "x"), QByteArray("?x"));
}

// A file named from data stays in its folder, whatever the name holds; a name left empty gets a word of its own. Its
// format characters are dropped: a right-to-left override would show "fdp.exe.pdf" as "fdp.exe" reversed, a file of
// another kind.
TEST(Files, ANameFromDataNamesAnUnusedFileInsideItsFolder) {
    const QTemporaryDir parent;
    const QString folder = parent.filePath("salida");
    const std::vector<std::pair<QString, QString>> cases{
        {"Ventas", "Ventas.pdf"},
        {" ../../etc/x:y ", "-..-etc-x-y.pdf"},
        {"", "Documento.pdf"},
        {"   ", "Documento (2).pdf"},
        {QString(QChar(9)), "Documento (3).pdf"},
        {QString(QChar(0x202e)) + "fdp.exe", "fdp.exe.pdf"},
        {QString("Ana") + QChar(0x200d) + QChar(0x2066) + " Ruiz" + QChar(0xad) + QChar(0xfeff), "Ana Ruiz.pdf"},
        {QString(QChar(0x200b)), "Documento (4).pdf"},
        // Every control, separator and noncharacter is a "-", as the C0 ones are.
        {QString("a") + QChar(0x7f) + "b" + QChar(0x85) + QChar(0x9b) + "c" + QChar(0x2028) + "d" + QChar(0x2029) +
             "e" + QChar(0xfdd0) + QChar(0xfffe) + QString::fromUcs4(U"\U0001FFFF") + "f",
         "a-b--c-d-e---f.pdf"},
        {"Ana\nRuiz\r\tSoto", "Ana-Ruiz--Soto.pdf"},
        // A name is cut by its bytes, between characters, so that it and its extension fit in 255.
        {QString(130, u'ñ'), QString(125, u'ñ') + ".pdf"},
        {QString(130, u'ñ'), QString(123, u'ñ') + " (2).pdf"},
        {QString(90, u'a') + QString(60, QChar(0x20ac)), QString(90, u'a') + QString(53, QChar(0x20ac)) + ".pdf"},
        {QString::fromUcs4(U"\U0001F600").repeated(70), QString::fromUcs4(U"\U0001F600").repeated(62) + ".pdf"},
        // No name is hidden: its leading dots go, and a stem left empty, or cut to nothing because its one
        // character is longer than a name may be, is the document's kind.
        {".", "Documento (5).pdf"},
        {"...", "Documento (6).pdf"},
        {" . .oculto", "oculto.pdf"},
        {"a" + QString(130, QChar(0x301)), "Documento (7).pdf"},
        {"a" + QString(130, QChar(0x301)), "Documento (8).pdf"},
        // Half a surrogate pair is no character: a "-", as a control is.
        {QString("Ana") + QChar(0xd800) + "Ruiz" + QChar(0xdc00), "Ana-Ruiz-.pdf"}};
    for (const auto& [name, file] : cases) {
        const QString path = unusedPath(folder, name, "pdf");
        EXPECT_EQ(path, folder + "/" + file) << name.toStdString();
        EXPECT_LE(QFileInfo(path).fileName().toUtf8().size(), 255);
        writeFile(path, QByteArray("x"));
    }
    // Where the program stamps the name, the stamp alone names a file whose name is empty.
    EXPECT_EQ(unusedPath(folder, "..", "pdf", " 2027-01-02 03.04.05"), folder + "/2027-01-02 03.04.05.pdf");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(QRegularExpression("^\\.")),
              QStringList());
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::Files), QStringList());
}

TEST(TextPieces, BreakBetweenWordsAndAlign) {
    EXPECT_THAT(fnc_cadenatrozos("uno dos tres cuatro", 10), ElementsAre("uno dos", "tres", "cuatro"));
    EXPECT_THAT(fnc_cadenatrozos("a b c largas y fin", 10, "J"), ElementsAre("a    b   c", "largas   y", "fin"));
    EXPECT_THAT(fnc_cadenatrozos("ab\r\nindivisible", 6, "C"), ElementsAre("  ab", "indivi", "sible"));
    EXPECT_THAT(fnc_cadenatrozos(" ", 10), IsEmpty());
}

} // namespace
} // namespace nivar
