/*
 * Checks the tax documents made for suppliers, from purchase rows to the finished workbook, the
 * saved file and the mail. The fixture seeds the database and hands out one small table of
 * documents, which tests pass whole or altered to taxDocument, saveTaxDocument or
 * mailTaxDocuments. Results are read back from the sheet's lines and cells, the file on disk, the
 * loopback mail server and the messages and notices that the user object collects. The print
 * folder, sheet password and mail server come from the session and its database, so they must be
 * set before the call that reads them.
 */
#include "core/session_core.h"
#include "core/system_devices.h"
#include "output/files.h"
#include "output/sheet_reader.h"
#include "output/system/network_mail.h"
#include "reports/purchases/purchase_report.h"
#include "reports/purchases/tax_document.h"
#include "support/loopback_smtp.h"
#include "support/scenario.h"
#include "support/stored_workbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace nivar {
namespace {

using testing::ElementsAre;

// The constructor loads the purchases script before each test body. The tests that send through
// the loopback server also call mailThrough, which changes the server, user and supplier data and
// replaces the session's mail device.
class TaxDocument : public Scenario {
protected:
    TaxDocument() { givenScript("tests/reports/purchases_month.sql"); }
    /// The company's server is the loopback one, and the first two suppliers have addresses.
    void mailThrough(const LoopbackSmtp& server) {
        // The port is read from the running server, so the server must be created before
        // mailThrough is called.
        given("update geparamgen set cdireccip = '127.0.0.1', ntipopuert = :port, cusername = 'cuenta',"
              " cpassword = 'secreto'",
              {{"port", server.account.port}});
        given("update geadminusu set cnomusuari = 'Ana', cemailusua = 'Ana@Empresa.test' where ccodigousu = :user",
              {{"user", session.vpbc_codusuario}});
        // The blanks around the first address must not keep it from being mailed. Suppliers other
        // than 0001 and 0002 get an empty address and count as having none.
        given("update cpprovedor set cemail = case ccodprovee when '0001' then ' alfa@prov.test ' when '0002' then "
              "'beta@prov.test' else '' end");
        session.devices->mail = std::make_shared<NetworkMail>("", server.certificate());
    }

    // Three rows for two documents. The total is cost less discount plus tax: 100 - 0 + 13 = 113
    // for F-7 and 55 - 5 + 0 = 50 for F-9. The repeated F-9 row has a total of 0 but the same cost
    // and discount, so adding up all rows would double its cost to 110. Some codes and identity
    // numbers end in a blank, which the expected texts do not show.
    static Table documents() {
        const QDateTime day(QDate(2026, 11, 3), QTime(8, 0));
        // The second supplier first, as the date order gives them; one document twice, as by department.
        return Table({"ccodprovee", "ccompania", "cnumcedula", "cnumdocume", "dfechdocum", "nmontotota", "nmontoneto",
                      "nmontodesc", "nmontoimpu", "cnumasient"},
                     {{"0002", "Beta", "3-101 ", "F-7", day, Decimal(113), Decimal(100), Decimal(0), Decimal(13), "12"},
                      {"0001 ", "Alfa", "1-01", "F-9", day, Decimal(50), Decimal(55), Decimal(5), Decimal(0), "13"},
                      {"0001 ", "Alfa", "1-01", "F-9", day, Decimal(0), Decimal(55), Decimal(5), Decimal(0), "13"}});
    }
};

TEST_F(TaxDocument, AllSuppliersInSectionsWithTheirSubtotalsAndTotals) {
    // The repeated F-9 row is folded before the workbook is built. The sections are expected by
    // supplier code, 0001 before 0002, though the rows arrive the other way round.
    const Workbook workbook = taxDocument(session, eachDocumentOnce(documents()), TaxLayout::AllSuppliers, {});
    const Worksheet& sheet = workbook.sheet();
    const QString headings = "Documento|Fecha|Costo de Compra|Descuento|Impuesto|Total Compra|Asiento";
    EXPECT_THAT(sheet.lines().mid(2),
                ElementsAre("Proveedor: 0001 Alfa|||||Cédula Jurídica: 1-01", headings, "F-9|03/11/2026|55|5|0|50|13",
                            "Sub Totales:||55|5|0", "||||TOTAL DE COMPRAS:|50",
                            "Proveedor: 0002 Beta|||||Cédula Jurídica: 3-101", headings,
                            "F-7|03/11/2026|100|0|13|113|12", "Sub Totales:||100|0|13", "||||TOTAL DE COMPRAS:|113"));
    // lines() leaves out blank rows, so the spacing is checked by cell: subtotal and total are
    // neighbours in the list above but stand in rows 8 and 10 of the sheet.
    EXPECT_EQ(sheet.value(4, 1).text(), "Proveedor: 0001 Alfa");
    EXPECT_EQ(sheet.value(8, 1).text(), "Sub Totales:");
    EXPECT_EQ(sheet.value(10, 5).text(), "TOTAL DE COMPRAS:");
    EXPECT_EQ(sheet.value(12, 1).text(), "Proveedor: 0002 Beta");
    EXPECT_EQ(sheet.styleAt(8, 3).fill, paletteColour(15));
    EXPECT_EQ(sheet.styleAt(10, 5).fill, paletteColour(11));
    EXPECT_EQ(sheet.styleAt(10, 5).colour, 0xFFFFFFu);
    EXPECT_EQ(sheet.styleAt(6, 2).numberFormat, shortDateFormat);
    EXPECT_FALSE(sheet.protection);
    // Each row of a document of several departments would count its net, discount and tax again.
    EXPECT_EQ(eachDocumentOnce(documents()).size(), 2);
}

TEST_F(TaxDocument, TheAttachmentOfOneSupplierTotalsItsCost) {
    Table rows = documents();
    // Removed from the end, because taking out row 1 first would move the last row up and leave
    // index 2 out of range. Beta's F-7 remains.
    rows.remove(2);
    rows.remove(1);
    const Workbook workbook = taxDocument(session, rows, TaxLayout::OneSupplier, QString("s3creto"));
    // This layout has no total or entry column, and its closing total adds the cost alone: 100 for
    // F-7, not the 113 that includes the tax.
    EXPECT_THAT(workbook.sheet().lines().mid(2), ElementsAre("|||||Proveedor: 0002 Beta", "|||||Cédula Jurídica: 3-101",
                                                             "Documento|Fecha|Costo de Compra|Descuento|Impuesto",
                                                             "F-7|03/11/2026|100|0|13", "||||TOTAL DE COMPRAS:|100"));
    EXPECT_EQ(workbook.sheet().value(9, 5).text(), "TOTAL DE COMPRAS:");
    EXPECT_EQ(workbook.sheet().protection, "s3creto");
}

// Without a folder kept the document goes to the print folder, made if missing, not to the working folder.
TEST_F(TaxDocument, WithoutAFolderKeptItIsSavedInThePrintFolderAndSaidByItsWholePath) {
    given("update geparamgen set crutaimpre = ''");
    // The date in the name is the session's work date, not the system clock's.
    const QString name = "Documento Tributario_" + session.workDate().toString("ddMMyyyy") + ".xlsx";
    const QString file = QDir(outputFolder(session.settings)).absoluteFilePath(name);
    EXPECT_TRUE(saveTaxDocument(session, documents(), false));
    EXPECT_TRUE(QFile::exists(file));
    // A bare name is looked up in the working folder, so this proves that no copy landed there.
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_THAT(user.told(), ElementsAre("Archivo Creado Satisfactoriamente\n" + QDir::toNativeSeparators(file)));
}

TEST_F(TaxDocument, SavedInThePrintFolderLockedOnlyWithAnInstallationPassword) {
    given("update geparamgen set crutaimpre = :folder", {{"folder", company.folder().path() + "/"}});
    const QString file =
        company.folder().filePath("Documento Tributario_" + session.workDate().toString("ddMMyyyy") + ".xlsx");
    // Locked without a password of the installation: nothing is written.
    EXPECT_TRUE(refusalOf([&] {
                    saveTaxDocument(session, documents(), true);
                }).contains("contraseña para bloquear el archivo adjunto"));
    EXPECT_FALSE(QFile::exists(file));
    // The same locked call that was refused above goes through once this setting is filled.
    session.settings.set("supplier/sheet_password", "clave-1");
    // The rows go in unfolded, so Alfa has two and its progress runs 1/2 = 50 % and 2/2 = 100 %,
    // while Beta's single row is at 100 % at once. An empty notice ends the run.
    EXPECT_TRUE(saveTaxDocument(session, documents(), true));
    EXPECT_THAT(user.told(),
                ElementsAre(Mentions("Archivo Creado Satisfactoriamente\n" + QDir::toNativeSeparators(file))));
    // Each supplier, and the share of its rows as each is written.
    EXPECT_THAT(user.notices,
                ElementsAre("Exportando el reporte a Excel\nUn momento por favor...",
                            "Emitiendo Documento Tributario para Alfa.", "Creando archivo adjunto...50 %",
                            "Creando archivo adjunto...100 %", "Emitiendo Documento Tributario para Beta.",
                            "Creando archivo adjunto...100 %", ""));
    // ElementsAre compares the whole list, so the first run's notices have to go before the next
    // run.
    user.notices.clear();
    Table taxed = eachDocumentOnce(documents());
    // documents() lacks these two columns of the taxed layout. The tax amount serves as filler,
    // since only the notices of this run are checked.
    for (const QString column : {"total_venta_gravada", "total_venta_exenta"})
        taxed.compute(column, [](const Row& row) { return Value(row.number("nmontoimpu")); });
    EXPECT_TRUE(saveTaxDocument(session, taxed, false, taxDocumentTaxed));
    // Here the share counts suppliers instead of rows, 1 of 2 and then 2 of 2, and no supplier is
    // named.
    EXPECT_THAT(user.notices, ElementsAre("Exportando el reporte a Excel Especial\nUn momento por favor...",
                                          "Emitiendo Documento Tributario para proveedor 50 %",
                                          "Emitiendo Documento Tributario para proveedor 100 %", ""));
    // A later run replaces it; the file read back holds the supplier's section.
    EXPECT_TRUE(saveTaxDocument(session, eachDocumentOnce(documents()), false));
    const Sheet sheet = readFirstSheet(file);
    QStringList first;
    // Joining columns 0 and 1 and running up to rowCount() itself finds the texts whether the
    // reader counts from 0 or from 1.
    for (int row = 0; row <= sheet.rowCount(); ++row)
        first += sheet.cell(row, 0).text() + sheet.cell(row, 1).text();
    EXPECT_TRUE(first.contains("Proveedor: 0001 Alfa"));
    EXPECT_TRUE(first.contains("Sub Totales:"));
    // A document's date is saved with the built-in short date, by its number in the file's styles as stored, which
    // each reader shows in its region's order.
    QProcess reader;
    // Needs Python with openpyxl at this path. B6 is the date of F-9, the cell checked as row 6,
    // column 2 in the workbook test; end='' keeps a line break out of the compared output.
    reader.start("/usr/bin/python3", {"-c",
                                      "import openpyxl, sys; c = openpyxl.load_workbook(sys.argv[1]).active['B6'];"
                                      " print(c.value.date(), end='')",
                                      file});
    // Also false when the program could not be started, so the test stops before comparing output
    // that never came.
    ASSERT_TRUE(reader.waitForFinished(60'000)) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(reader.readAllStandardOutput(), "2026-11-03") << reader.readAllStandardError().toStdString();
    EXPECT_EQ(storedNumberFormat(file, "B6"), "14");
    // The sheet in memory carries shortDateFormat as its format text, but the file must refer to
    // the built-in format and not store that text as one of its own.
    EXPECT_FALSE(storedCustomFormats(file).contains(shortDateFormat)) << storedCustomFormats(file).toStdString();
}

TEST_F(TaxDocument, EachSupplierWithAnAddressGetsItsOwnAndTheClosingBoxNamesTheOthers) {
    const LoopbackSmtp server;
    mailThrough(server);
    Table rows = documents();
    // Gama has no address, which makes three suppliers of whom two can be mailed.
    rows.add({"0003", "Gama", "9-9", "F-1", QDateTime(QDate(2026, 11, 4), QTime()), Decimal(10), Decimal(10),
              Decimal(0), Decimal(0), "15"});
    const QString temporary = QDir::tempPath();
    // Taken before the run and compared after it, so attachments left behind in the temporary
    // folder would show, while entries already there do no harm.
    const QStringList before = QDir(temporary).entryList({"DT_CXP_*"}, QDir::Files | QDir::Dirs, QDir::Name);
    // The third argument chooses the way out: 2 is the network server, 1 the workstation's mail
    // program. The fourth asks for locked attachments.
    const std::vector<UnsentTaxDocument> unsent = mailTaxDocuments(session, rows, 2, false);
    ASSERT_EQ(unsent.size(), 1u) << user.told().join("\n").toStdString();
    EXPECT_EQ(unsent[0].ccodprovee, "0003");
    EXPECT_TRUE(unsent[0].noAddress);
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Se enviaron 2 de 3 documentos tributarios.\nNo se enviaron a:\n"
                                                  "0003 Gama (sin dirección de correo)")));
    // The last mail reached the server from the user's address, with its supplier's workbook.
    const QStringList received = server.received();
    // The entries are read by index below. Beta's mail is the last although its row comes first,
    // because suppliers are mailed in the order of their codes.
    ASSERT_GE(received.size(), 4);
    EXPECT_EQ(received[0], "beta@prov.test");
    EXPECT_EQ(received[1], "ana@empresa.test");
    EXPECT_EQ(received[2], "DOCUMENTO TRIBUTARIO");
    // 504b is "PK" in hexadecimal, the start of a zip archive and so of any xlsx file.
    EXPECT_TRUE(received.last().startsWith("DT_CXP_0002.xlsx 504b")) << received.last().left(40).toStdString();
    EXPECT_EQ(QDir(temporary).entryList({"DT_CXP_*"}, QDir::Files | QDir::Dirs, QDir::Name), before);
}

// A code that no file may bear names the attachment as a file name may; an attachment that cannot be written leaves
// its supplier unsent, named in the closing box, and the others are still mailed.
TEST_F(TaxDocument, ACodeThatNoFileMayBearIsMailedAndAnAttachmentNotWrittenIsListed) {
    const LoopbackSmtp server;
    mailThrough(server);
    given("insert into cpprovedor (ccodprovee, ccompania, cemail) values ('02/9', 'Beta', 'beta@prov.test')");
    Table rows = documents();
    // Moves Beta's only row to the new code. The slash would split a file name into folders, so
    // the attachment is expected as 02-9.
    rows.set(0, "ccodprovee", "02/9");
    // The result lists the suppliers not mailed, so an empty one means that both mails went out.
    const std::vector<UnsentTaxDocument> sent = mailTaxDocuments(session, rows, 2, false);
    EXPECT_THAT(sent, IsEmpty()) << user.told().join("\n").toStdString();
    // The last mail was that supplier's.
    EXPECT_TRUE(server.received().last().startsWith("DT_CXP_02-9.xlsx 504b"));
    EXPECT_THAT(user.told(), ElementsAre("Mensaje Enviado Satisfactoriamente."));

    // A file where the folder of the attachments would be: each supplier fails on its own, and the box names them
    // all.
    const QByteArray temporary = qgetenv("TMPDIR");
    const QString notAFolder = company.folder().filePath("not-a-folder");
    writeFile(notAFolder, QByteArray("x"));
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    const std::vector<UnsentTaxDocument> unsent = mailTaxDocuments(session, rows, 2, false);
    qputenv("TMPDIR", temporary);
    QStringList codes;
    // The suffix would mark a supplier without an address. Both codes are expected bare, which
    // tells a failed sending from a missing address.
    for (const UnsentTaxDocument& supplier : unsent)
        codes << supplier.ccodprovee + (supplier.noAddress ? " sin dirección" : "");
    EXPECT_THAT(codes, ElementsAre("0001", "02/9"));
    // Only the last message counts, as the first run's success message is still in the list.
    EXPECT_THAT(user.told().last(), Mentions("Se enviaron 0 de 2 documentos tributarios.\nNo se enviaron a:\n"
                                             "0001 Alfa (el envío falló)\n02/9 Beta (el envío falló)"));
}

TEST_F(TaxDocument, TheMailRefusesBeforeAnySupplierWithoutItsSenderOrPassword) {
    given("update geparamgen set cdireccip = ''");
    // The refusal has a general text; what exactly is missing is told to the user separately.
    EXPECT_EQ(refusalOf([&] { mailTaxDocuments(session, documents(), 2, false); }),
              "No se pudo cargar la información necesaria\npara el envío del correo");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No se ha definido la Dirección del Servidor de Correos.")));
    // The address is filled and only the name is blank, so the message that follows can only be
    // about the name.
    given("update geadminusu set cnomusuari = '', cemailusua = 'a@b.test' where ccodigousu = :user",
          {{"user", session.vpbc_codusuario}});
    // The workstation's mail program needs no server, but the user's name still.
    EXPECT_FALSE(refusalOf([&] { mailTaxDocuments(session, documents(), 1, false); }).isEmpty());
    EXPECT_TRUE(user.told().last().startsWith("No se ha definido el Nombre del Usuario"));
    // The name is still blank here, yet the refusal speaks of the password, so a locked run
    // without a password is stopped for that reason.
    EXPECT_TRUE(refusalOf([&] {
                    mailTaxDocuments(session, documents(), 1, true);
                }).contains("contraseña para bloquear el archivo adjunto"));
    EXPECT_TRUE(output.mails.empty());
}

TEST_F(TaxDocument, BelowTheMinimumASupplierIsLeftOutAndOneChosenAloneEndsTheWorkbook) {
    // Alfa bought 55 - 5 + 0 = 50, at the minimum; Beta 113. Beta's documents are all taxed.
    const Table rows = eachDocumentOnce(documents());
    // No single supplier is chosen, so Alfa is dropped silently: its 50 equals the minimum, and a
    // supplier has to exceed it. Beta's section keeps the untaxed part with headings and zeros
    // although it has no such documents.
    const Workbook workbook =
        taxDocument(session, rows, TaxLayout::WithMinimum, {}, MinimumAmount{Decimal(50), std::nullopt});
    EXPECT_THAT(workbook.sheet().lines().mid(2),
                ElementsAre("Proveedor: 0002 Beta|||||Cédula Jurídica: 3-101", "COMPRAS CON IMPUESTO",
                            "Documento|Fecha|Costo de Compra|Descuento|Impuesto|Total Compra|Asiento",
                            "F-7|03/11/2026|100|0|13|113|12", "Sub Totales:||100|0|13|113", "COMPRAS SIN IMPUESTO",
                            "Documento|Fecha|Costo de Compra|Descuento|Impuesto|Total Compra|Asiento",
                            "Sub Totales:||0|0|0|0", "||||TOTAL DE COMPRAS:|113"));
    // Without a minimum the same layout keeps Alfa, so the amount and not the layout left it out.
    EXPECT_EQ(taxDocument(session, rows, TaxLayout::WithMinimum, {}).sheet().value(4, 1).text(),
              "Proveedor: 0001 Alfa");
    // With the supplier named, falling short refuses the whole workbook. The name is given with a
    // trailing blank, and the message shows it trimmed.
    EXPECT_EQ(refusalOf([&] {
                  taxDocument(session, rows, TaxLayout::WithMinimum, {}, MinimumAmount{Decimal(50), QString("Alfa ")});
              }),
              "El monto total de las compras para el proveedor Alfa es menor al monto parametrizado.\nFavor revisar "
              "los parámetros generales en el mantenimiento de las cuentas por pagar.");
}

TEST_F(TaxDocument, TheTaxedLayoutWithItsClosingSummary) {
    Table rows = eachDocumentOnce(documents());
    // F-7 is taxed for 100 and F-9 exempt for 50, so each closing total below can be traced to one
    // document.
    rows.compute("total_venta_gravada",
                 [](const Row& row) { return Value(Decimal(row.text("cnumdocume") == "F-7" ? 100 : 0)); });
    rows.compute("total_venta_exenta",
                 [](const Row& row) { return Value(Decimal(row.text("cnumdocume") == "F-9" ? 50 : 0)); });
    const Workbook workbook = taxDocument(session, rows, TaxLayout::Taxed, {});
    const QStringList lines = workbook.sheet().lines();
    EXPECT_THAT(lines.mid(2, 6),
                ElementsAre("Proveedor: 0001 Alfa|||||Cédula Jurídica: 1-01",
                            "Documento|Fecha|Costo de Compra|Descuento|Impuesto|Total Compra|Asiento|Monto "
                            "Gravado|Imp. Venta|Monto Total Gravado|Descuento",
                            "F-9|03/11/2026|55|5|0|50|13|0|0|0|5", "Sub Totales:||55|5|0", "||||TOTAL DE COMPRAS:|50",
                            "||||TOTAL DE IMPUESTOS:|0"));
    // The next supplier directly below, and the summary after one blank row.
    EXPECT_EQ(workbook.sheet().value(12, 1).text(), "Proveedor: 0002 Beta");
    // The summary adds over both suppliers: tax 13 + 0 = 13 and discount 0 + 5 = 5.
    EXPECT_THAT(lines.mid(lines.size() - 5),
                ElementsAre("|Detalle de compras:", "|Total Compras Gravadas:||100", "|Total Compras Exentas:||50",
                            "|Total Impuestos:||13", "|Total Descuento:||5"));
    // Turns a count of lines into a row. There are 2 + 6 + 6 + 5 = 19 lines; Alfa fills rows 4 to
    // 11, Beta 12 to 19, and row 20 is blank, so the summary starts in row 21 = 19 + 2.
    EXPECT_EQ(workbook.sheet().styleAt(int(lines.size()) + 2, 1).fill, paletteColour(51));
}

TEST_F(TaxDocument, ARunAsksForAllSuppliersEachDocumentOnce) {
    PurchaseOptions options{.currency = "001"};
    options.taxDocument = 1;
    options.workbook = true;
    std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].report.layout, taxDocumentSheet);
    EXPECT_TRUE(outputs[0].workbook);
    // Asking for departments could bring a document back once per department. Folding the rows
    // again must then change nothing, which shows that they were already single.
    options.departmentsAndSources = true;
    outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].report.rows.size(), eachDocumentOnce(outputs[0].report.rows).size());
}

} // namespace
} // namespace nivar
