// Each output is checked by a program that is not ours.

#include "output/files.h"
#include "output/layout.h"
#include "output/raw_printer.h"
#include "output/system/cups_spooler.h"
#include "output/system/network_mail.h"
#include "support/scenario.h"
#include "support/stored_workbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <netinet/in.h>
#include <sys/resource.h>
#include <unistd.h>

namespace nivar {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;

// Waits up to two minutes. A program that cannot start, hangs or exits with an error records a
// failure with its error output but does not stop the test, and whatever it printed is still
// returned, decoded as UTF-8.
QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120'000) && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that cannot be opened reads as empty, so a comparison fails with a message instead of the
// test crashing. A caller cannot tell an absent file from an empty one.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

/// A loopback port that takes connections and says nothing.
class Listener {
public:
    // The port is left at zero, so the system picks a free one and getsockname writes it back into
    // the same address. Nothing calls accept: the kernel completes connections in the backlog,
    // which is why a client connects and then waits for a greeting that never comes.
    Listener() {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        EXPECT_TRUE(bind(socket_, generic, size) == 0 && listen(socket_, 4) == 0 &&
                    getsockname(socket_, generic, &size) == 0);
        port = ntohs(address.sin_port);
    }
    // A temporary, as in `Listener().port`, is destroyed at the end of its declaration, which
    // frees the number for a server that the test starts next. A test that wants the silence
    // itself must keep a named object.
    ~Listener() { close(socket_); }

    int port;

private:
    // Initialised before the constructor's body, which binds it. Close-on-exec keeps the programs
    // that tests start from inheriting the socket and holding the port after the destructor.
    int socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
};

// The column names must match those of the table in `salesOf`. Rows are grouped by day, and the
// only column that is summed, for the day and for the whole report, is `ntotal`.
Layout sales() {
    using namespace banded;
    return {.names = {"sales"},
            .title = "Ventas por día",
            .groups = {{.by = {"dfecha"}, .title = "{dfecha}", .total = "Total del día"}},
            .columns = {column("cnumdocume", "Factura"), column("cnombrecli", "Cliente"),
                        column("cnomproduc", "Producto"), quantity("ncantidad", "Cantidad"),
                        amount("nprecio", "Precio"), amount("ntotal", "Total").total()}};
}

// Puts 500 rows on a day and numbers the invoices from 1,000,000. With 600 rows, row 599 is
// invoice 1000599 of 2 January, with product "Café molido 599 g"; the first day has 500 rows and
// the second 100.
Report salesOf(int count) {
    Table rows({"dfecha", "cnumdocume", "cnombrecli", "cnomproduc", "ncantidad", "nprecio", "ntotal"});
    for (int row = 0; row < count; ++row) {
        rows.add({QDate(2024, 1, 1).addDays(row / 500), QString::number(1'000'000 + row), "Núñez Vega María José",
                  "Café molido " + QString::number(row % 900) + " g", 2, 617.28_d, 1234.56_d});
    }
    return {"sales", rows};
}

// Gives each test its own folder and at most one server process, which writes its files into that
// folder. Tests learn that a server is up, or that a job is done, by waiting for a file to appear
// there.
class Outside : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the server has been asked to stop and
    // waited for while its folder still exists. In a test that started no server both calls do
    // nothing.
    ~Outside() override {
        server.terminate();
        server.waitForFinished();
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    // Polls for up to 15 seconds and returns as soon as the name exists. It says nothing of
    // whether the contents are complete, so a writer whose file is read next should create it
    // under another name and rename it, as the printer's backend does.
    bool appears(const QString& name) const {
        return QTest::qWaitFor([&] { return QFile::exists(path(name)); }, 15'000);
    }

    // Declared before the process, so it is destroyed, and the folder deleted, after it.
    const QTemporaryDir folder;
    QProcess server;
};

// Runs a private cupsd, whose files all lie in the test's folder, with a queue that stores jobs.
// The order matters: jobs are numbered from one in the order sent, and the queue is closed to new
// jobs at the end because nothing opens it again.
TEST_F(Outside, CupsDeliversARawJobByteForByteAndPagesAsPdf) {
    // The printer is a backend that leaves each job in a file.
    for (const char* name : {"backend", "spool/tmp"})
        QDir(folder.path()).mkpath(name);
    // The server looks for its helper programs and its backends under one ServerBin, which here is
    // the test's folder, so the system's helpers are linked in beside the backend written below.
    QFile::link("/usr/lib/cups/daemon", path("daemon"));
    // CUPS passes a backend the job's number as its first argument and the file as its sixth. The
    // copy goes to `part` and is renamed when whole, so `job1` never shows half written. QString
    // fills in each %1; $1 and $6 are left to the shell.
    writeFile(path("backend/paper"),
              QString("#!/bin/sh\ncat \"$6\" >%1/part && mv %1/part %1/job$1\n").arg(folder.path()).toUtf8());
    // Without the execute permission cupsd could not run the script. The owner's write permission
    // goes too, so this has to follow the writing.
    QFile::setPermissions(path("backend/paper"), QFile::ReadOwner | QFile::ExeOwner);
    // Listening on a socket file in the folder keeps this server apart from one that the machine
    // may already run. The policy asks for no authentication, so lpadmin can add the printer
    // without a password.
    writeFile(path("cupsd.conf"),
              "Listen " + path("socket").toUtf8() +
                  "\nBrowsing No\n<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
    writeFile(path("cups-files.conf"),
              QString("ServerRoot %1\nServerBin %1\nStateDir %1\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                      "TempDir %1/spool/tmp\nErrorLog %1/log\nAccessLog %1/log\nPageLog %1/log\n"
                      "Printcap %1/printcap\n")
                  .arg(folder.path())
                  .toUtf8());
    // With -f the server stays in the foreground, so the process held by the fixture is cupsd
    // itself and terminating it stops the server.
    server.start("/usr/sbin/cupsd", {"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
    ASSERT_TRUE(appears("socket")) << contentsOf(path("log")).toStdString();
    // Set before the first CUPS call here and before lpadmin starts, which inherits it; both then
    // talk to the private server and not to the system's.
    qputenv("CUPS_SERVER", path("socket").toUtf8());
    // The scheme of `paper:/` picks the backend by its file name. After -p, -E enables the queue
    // and lets it accept jobs; before -p it would ask for encryption instead.
    outputOf("/usr/sbin/lpadmin", {"-p", "Caja1", "-E", "-v", "paper:/"});
    outputOf("/usr/sbin/lpadmin", {"-d", "Caja1"});

    CupsSpooler spooler(folder.path(), nullptr);
    EXPECT_THAT(spooler.printers(), ElementsAre("Caja1"));
    EXPECT_EQ(spooler.defaultPrinter(), "Caja1");
    QByteArray job;
    // The cast wraps at 256, so the job runs through all byte values some 585 times, nulls, line
    // ends and escapes among them. Any filter or text conversion on the way would change it.
    for (int byte = 0; byte < 150'000; ++byte)
        job += char(byte);
    ASSERT_TRUE(printRaw(spooler, "Caja1", job));
    ASSERT_TRUE(appears("job1") && contentsOf(path("job1")) == job) << contentsOf(path("log")).toStdString();

    const Document document(sales(), salesOf(3));
    // The second job on this server, hence `job2`. Its bytes are not known beforehand, so the test
    // looks at the header that a PDF starts with.
    spooler.print(document, {"Caja1"}, {});
    EXPECT_TRUE(appears("job2") && contentsOf(path("job2")).startsWith("%PDF"));

    // The two ways of printing report failure differently: raw printing returns false, and
    // printing a document throws a Refusal. Both are tried on a printer that does not exist and
    // then on one that does but rejects jobs.
    EXPECT_FALSE(printRaw(spooler, "Ninguna", job));
    EXPECT_THROW(spooler.print(document, {"Ninguna"}, {}), Refusal);
    outputOf("/usr/sbin/cupsreject", {"Caja1"});
    EXPECT_FALSE(printRaw(spooler, "Caja1", job));
    EXPECT_THROW(spooler.print(document, {"Caja1"}, {}), Refusal);
}

TEST_F(Outside, TheFilePrinterLeavesAReadableReceipt) {
    const auto viewer = std::make_shared<CapturedOutput>();
    CupsSpooler spooler(path("new"), viewer);
    // The '%' after ESC C and the '0' after ESC p are arguments of those commands. They are
    // printable characters, so dropping just the escape and its letter would leave them in the
    // readable text. The byte 0xe9 has to come back as "é" in UTF-8, and the carriage return and
    // line feed as one break.
    EXPECT_TRUE(printRaw(spooler, Spooler::filePrinter(), "\033C%\017Caf\xe9\r\n\033p0\xc8\xff"));
    // With nothing opened, value(0) gives an empty name instead of failing on the index, and the
    // comparison then fails.
    EXPECT_EQ(contentsOf(viewer->openedFiles.value(0)), "Café\n");
    EXPECT_EQ(spooler.savedRawJob().readable, viewer->openedFiles.value(0));
    // Both files share a name and differ in the three letters of the extension, which chopped(3)
    // takes off.
    EXPECT_EQ(spooler.savedRawJob().printable, viewer->openedFiles.value(0).chopped(3) + "prn");
    // Nobody can create a folder under /proc, root included, so the failure does not depend on who
    // runs the tests.
    CupsSpooler unwritable("/proc/none", viewer);
    EXPECT_FALSE(printRaw(unwritable, Spooler::filePrinter(), "x"));
}

TEST_F(Outside, AnSmtpServerReceivesAccentsAndAttachments) {
    // The client connects to an address and not to a name, so the certificate must carry that
    // address as a subject alternative name for the host check to pass. The key has no passphrase,
    // as nobody is there to type one.
    outputOf("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=test", "-addext",
                         "subjectAltName=IP:127.0.0.1", "-keyout", path("key.pem"), "-out", path("cert.pem")});
    SmtpServer account{"127.0.0.1", Listener().port, "cuenta", "secreto"};
    // The script's path is relative, so the tests have to run from the directory that holds
    // `tests`.
    server.start("/usr/bin/python3", {"tests/output/smtp_server.py", QString::number(account.port), folder.path()});
    ASSERT_TRUE(appears("ready")) << server.readAllStandardError().toStdString();
    // The length is given because the data starts with a null byte. Within it a dot stands alone
    // on its line, which ends a message in SMTP if sent as it is; the hexadecimal text expected
    // below shows all seven bytes arriving.
    writeFile(path("año 1.pdf"), QByteArray("\0\r\n.\r\n\xff", 7));
    writeFile(path("b.xml"), "<a/>");
    // Awkward input on purpose: a line break after the address, one inside the subject, a lone
    // carriage return in the body, an empty attachment name, and a trailing semicolon after the
    // copies. The expected lines show the subject's break removed, so that "Bcc:" stays part of
    // the subject and adds no recipient, and the empty attachment skipped.
    Mail mail{.to = "ana@valle.example\r\n",
              .subject = "Trámite electrónico\r\nBcc: espia@otro.example",
              .body = "Señora:\r.\nAdjunto ₡",
              .attachments = {path("año 1.pdf"), "", path("b.xml")},
              .copies = "uno@valle.example; Dos <dos@valle.example>;",
              .from = "caja@valle.example",
              .fromName = "Lucía Brenes Mora"};

    NetworkMail transport({}, path("cert.pem"));
    transport.sendBySmtp(account, mail);
    EXPECT_THAT(QString(contentsOf(path("received"))).split('\n'),
                ElementsAre("ana@valle.example uno@valle.example dos@valle.example",
                            "Lucía Brenes Mora <caja@valle.example>", "Trámite electrónicoBcc: espia@otro.example",
                            "None", "Señora:", ".", "Adjunto ₡", "año 1.pdf 000d0a2e0d0aff", "b.xml 3c612f3e"));

    // The same server and account as above, but without the certificate's path: the mail is
    // refused.
    EXPECT_THROW(NetworkMail("").sendBySmtp(account, mail), MailError) << "An unknown certificate";
    EXPECT_THROW(transport.sendBySmtp(account, {"nadie@valle.example"}), MailError);
    // Breaks at the end of an address are dropped, as the first mail shows, but text after a break
    // makes the whole address an error.
    EXPECT_THROW(transport.sendBySmtp(account, {"ana@valle.example\r\nBcc: espia@otro.example"}), MailError);
    account.password = "otra";
    EXPECT_THROW(transport.sendBySmtp(account, mail), MailError);
}

TEST_F(Outside, AServerWithoutTlsGetsNeitherPasswordNorMailUnlessItIsLocal) {
    SmtpServer account{"127.0.0.1", Listener().port, "cuenta", "secreto"};
    server.start("/usr/bin/python3",
                 {"tests/output/smtp_server.py", QString::number(account.port), folder.path(), "plain"});
    ASSERT_TRUE(appears("ready")) << server.readAllStandardError().toStdString();
    const Mail mail{.to = "ana@valle.example", .subject = "Hola", .from = "caja@valle.example"};

    // Written out instead of EXPECT_THROW because the text shown to the user matters too: it has
    // to name the lack of encryption and not some general failure.
    try {
        NetworkMail("").sendBySmtp(account, mail);
        ADD_FAILURE() << "Sent without TLS";
    } catch (const MailError& error) {
        EXPECT_THAT(error.text, Mentions("no ofrece una conexión cifrada"));
    }
    // Has to come before the next sending, which creates this very file. Its absence shows that
    // the refusal came before any mail was delivered.
    EXPECT_FALSE(QFile::exists(path("received")));

    // Same server, account and mail; the third argument is what lets it through. The loopback
    // address alone did not, as the call above shows.
    NetworkMail("", {}, true).sendBySmtp(account, mail);
    EXPECT_THAT(QString(contentsOf(path("received"))), Mentions("Hola"));
}

TEST_F(Outside, ASilentServerAndAFailingMailProgramAreErrors) {
    // Named, so that it goes on listening until the test ends. The connection succeeds and the
    // greeting never comes, so the one-second timeout has to end the wait.
    const Listener silent;
    const Mail mail{"ana@valle.example", "Hola"};
    EXPECT_THROW(NetworkMail("").sendBySmtp({.host = "127.0.0.1", .port = silent.port, .timeout = 1s}, mail),
                 MailError);
    // One program runs and exits with an error, the other cannot be started; both must surface as
    // the same kind of error.
    EXPECT_THROW(NetworkMail("false").sendByProgram(mail), MailError);
    EXPECT_THROW(NetworkMail("/no/such/program").sendByProgram(mail), MailError);
    // `tee` copies its standard input to the file, which shows that the setting may hold arguments
    // and that the message is piped in. The file is read straight away, so the call has to return
    // after the program has finished.
    NetworkMail("tee " + path("message")).sendByProgram(mail);
    EXPECT_THAT(QString(contentsOf(path("message"))), Mentions("\nTo: ana@valle.example\n"));
}

TEST_F(Outside, APdfReaderFindsTheTotals) {
    Layout layout = sales();
    layout.paper = banded::landscape;
    Document(layout, salesOf(600)).savePdf(path("sales.pdf"));
    // A letter sheet on its side: 11 by 8.5 inches at 72 points each.
    EXPECT_THAT(outputOf("pdfinfo", {path("sales.pdf")}), Mentions("792 x 612 pts"));
    // simplified() turns runs of blanks and line ends into one blank, so the reader's spacing does
    // not matter. The first day's total is 500 × 1,234.56 = 617,280.00, and the 100 rows of the
    // second day add 123,456.00 to give 740,736.00.
    EXPECT_THAT(outputOf("pdftotext", {"-layout", path("sales.pdf"), "-"}).simplified(),
                AllOf(Mentions("1000599 Núñez Vega María José Café molido 599 g 2.00 617.28 1,234.56"),
                      Mentions("Total del día 617,280.00"), Mentions("Total general 740,736.00"),
                      Mentions("Página 2 de")));
}

// A line break in a client's name leaves the row whole as a reader reads it back, and a title of 80 characters of
// three bytes each names a file that fits in 255 bytes with its stamp.
TEST_F(Outside, ABreakInANameKeepsItsRowWholeAndALongTitleNamesAFileThatFits) {
    Layout layout = sales();
    layout.title = QString(80, QChar(0x20ac));
    layout.paper = banded::landscape;
    Report report = salesOf(2);
    // Four kinds of line break, the pair of carriage return and line feed among them, each
    // expected to read back as a blank.
    report.rows.set(0, "cnombrecli", QString("Ana\nRuiz") + QChar(0x2028) + "Soto\r\nVega" + QChar(0x85) + "Mora");
    const Document document(layout, report);
    document.savePdf(path("sales.pdf"));
    const QStringList lines = outputOf("pdftotext", {"-layout", path("sales.pdf"), "-"}).split('\n');
    const auto row = std::ranges::find_if(lines, [](const QString& line) { return line.contains("1000000"); });
    // Stops the test here, since the iterator is dereferenced next.
    ASSERT_NE(row, lines.end());
    EXPECT_THAT(row->simplified(), Mentions("1000000 Ana Ruiz Soto Vega Mora Café molido 0 g 2.00 617.28 1,234.56"));

    CupsSpooler spooler(path("new"), std::make_shared<CapturedOutput>());
    const QString name = QFileInfo(spooler.print(document, {Spooler::filePrinter()}, {})).fileName();
    EXPECT_LE(name.toUtf8().size(), 255);
    // The stamp and extension take 24 bytes: a blank, ten for the date, a blank, eight for the
    // time and four for ".pdf". That leaves 231 of the 255, or 77 whole characters of three bytes,
    // so three of the title's 80 go and none is split.
    EXPECT_THAT(name.toStdString(),
                testing::MatchesRegex(QString(77, QChar(0x20ac)).toStdString() +
                                      " [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\.pdf"));
}

// A value from data prints on one line wherever it stands, in a group's title, a fact, a paragraph or the filter,
// and whatever a layout's own function reads of it; only the layout's own text, and a value that the layout prints
// as lines, break where they say.
TEST_F(Outside, OnlyALayoutsOwnTextBreaksItsLines) {
    using namespace banded;
    // Mixes both cases in one text: the breaks inside the client's name must become blanks, while
    // the break that the function adds itself must put "Fin" on a line of its own.
    const Text read = [](const Scope& scope) { return Value("Leído: " + scope.text("cnombrecli") + "\nFin"); };
    const Layout layout{.names = {"detail"},
                        .title = "Detalle por factura",
                        .header = {facts({{"Nombre", "{cnombrecli}"}}), paragraph("Primera parte\nSegunda parte"),
                                   paragraph(read), paragraph("{vlcc_pagos:lines}")},
                        .groups = {{.by = {"cnumdocume"},
                                    .title = "Factura {cnumdocume} Caja {ccodigocaj} {cnombrecli} {dfecha:date}"}},
                        .columns = {column("cnomproduc", "Producto"), amount("ntotal", "Total").total()}};
    const QString name = QString("Ana\nBC") + QChar(0x2028) + "D\r\nE";
    Report report{"detail", Table({"cnumdocume", "ccodigocaj", "cnombrecli", "dfecha", "cnomproduc", "ntotal"},
                                  {{"104", "0001", name, QDate(2026, 12, 5), "Café", 1500_d}})};
    // Printed through `{vlcc_pagos:lines}`, the one place in this layout where a value may break.
    // A lone carriage return counts as a break there.
    report.values.set("vlcc_pagos", "Contado\rVuelto: 10.00");
    report.filter = "Cliente: " + name;
    Document(layout, report).savePdf(path("detail.pdf"));
    QStringList lines = outputOf("pdftotext", {"-layout", path("detail.pdf"), "-"}).split('\n');
    // Blanks are collapsed line by line, not over the whole text, because where the lines break is
    // what is being tested.
    for (QString& line : lines)
        line = line.simplified();
    // Compares whole lines, so a value that broke, or shared its line with other text, would not
    // be found.
    const auto has = [&](const QString& line) { return lines.contains(line); };
    EXPECT_TRUE(has("Factura 104 Caja 0001 Ana BC D E 05/12/2026")) << lines.join('\n').toStdString();
    EXPECT_TRUE(has("Nombre Ana BC D E") && has("Cliente: Ana BC D E") && has("Leído: Ana BC D E"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(has("Primera parte") && has("Segunda parte") && has("Fin") && has("Contado") && has("Vuelto: 10.00"))
        << lines.join('\n').toStdString();
}

// Products of 35 to 45 letters with six emoji, with skin tones, with accents typed apart or in Chinese, on a sheet
// where the customers' long names leave them little room and on a roll where they break: neither the PDF, as a
// reader draws it, nor the screen shows anything of them where the quantities' column begins.
TEST_F(Outside, AProductWithEmojiStaysClearOfItsQuantity) {
    const QStringList names{
        "Arroz blanco de grano largo, bolsa de dos kilos",
        "Cafe\u0301 molido, pin\u0303a y azu\u0301car de can\u0303a, te\u0301 verde",
        QString::fromUcs4(U"Pastel de cumplea\u00f1os para veinte personas \U0001F600\U0001F601\U0001F602\U0001F603"
                          U"\U0001F604\U0001F605"),
        QString::fromUcs4(U"Guantes de cuero para jardiner\u00eda, talla M \U0001F44D\U0001F3FD\U0001F44B\U0001F3FF"
                          U"\U0001F44D\U0001F3FB\U0001F44B\U0001F3FE\U0001F44D\U0001F3FC\U0001F44B\U0001F3FD"),
        QString::fromUcs4(
            U"Helado \U0001F600\U0001F601 de fresa \U0001F602\U0001F603 con chocolate \U0001F604\U0001F605"),
        "T\u00e9 verde \u7eff\u8336\u4e0e\u4e4c\u9f99\u8336\u793c\u76d2 en caja de madera",
    };
    // All six rows fall on the same day, so the page has one group and its total comes right under
    // the last product.
    Report report = salesOf(int(names.size()));
    for (qsizetype row = 0; row < names.size(); ++row) {
        report.rows.set(row, "cnomproduc", names[row]);
        report.rows.set(row, "cnombrecli", "Núñez Vega María José de los Ángeles, Sucursal Central");
    }
    for (const banded::Paper& paper : {banded::portrait, banded::roll}) {
        Layout layout = sales();
        layout.paper = paper;
        const Document document(layout, report);
        photograph(document, paper.kind == banded::Paper::Kind::Roll ? "-roll" : "");
        document.savePdf(path("sales.pdf"));
        // Where the first page puts the quantities' heading, the first row and the total under the last.
        const QString boxes = outputOf("pdftotext", {"-bbox", "-l", "1", path("sales.pdf"), "-"});
        // Captures the left and top edges, in points from the page's top left corner, and the text
        // of a word.
        static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)<)re");
        QHash<QString, QPointF> where;
        // A repeated word keeps its last place on the page, as insert replaces the earlier one.
        for (const QRegularExpressionMatch& match : word.globalMatch(boxes))
            where.insert(match.captured(3), {match.captured(1).toDouble(), match.captured(2).toDouble()});
        // Indexing a QHash with an unknown key would quietly give the point (0, 0) and a
        // meaningless strip, so the three words must be there first.
        ASSERT_TRUE(where.contains("Cantidad") && where.contains("1000000") && where.contains("del"))
            << boxes.toStdString();
        // Just left of the heading, where the quantities' column begins, nothing is drawn on the rows' lines.
        const QRectF clear(where["Cantidad"].x() - 1.5, where["1000000"].y(), 1.5,
                           where["del"].y() - where["1000000"].y());
        // 144 dots an inch make two pixels a point. With -singlefile the name gets no page number,
        // so the picture is `page.png`.
        outputOf("pdftoppm", {"-r", "144", "-l", "1", "-png", "-singlefile", path("sales.pdf"), path("page")});
        // Scales points to pixels. With the heading at x = 400, the strip runs from 398.5 to 400
        // points, which is the pixel columns 797 to 799.
        const QRect strip = QTransform::fromScale(2, 2).mapRect(clear).toRect();
        // Lists the heights, in points, at which the strip holds a dark pixel, each once, so that
        // a failure tells which row runs over. The bounds are inclusive because QRect's right and
        // bottom are its last pixels. Pixels lighter than mid-grey do not count.
        const auto inked = [&](const QImage& page) {
            QList<int> lines;
            for (int y = strip.top(); y <= strip.bottom(); ++y) {
                for (int x = strip.left(); x <= strip.right(); ++x) {
                    if (qGray(page.pixel(x, y)) < 128 && !lines.contains(y / 2))
                        lines += y / 2;
                }
            }
            return lines;
        };
        EXPECT_THAT(inked(QImage(path("page.png"))), IsEmpty()) << "the PDF on " << paper.width << " mm";
        // Rendered at the same resolution as the PDF's picture, so the same strip applies.
        EXPECT_THAT(inked(document.image(0, 144)), IsEmpty()) << "the screen on " << paper.width << " mm";
    }
}

TEST_F(Outside, ACancelledPdfLeavesTheOldFile) {
    writeFile(path("sales.pdf"), "old");
    // Lets the steps 0, 1 and 2 go on and stops at the third, when work has begun but is not
    // finished.
    const Progress cancelsMidway = [](qsizetype done, qsizetype) { return done < 3; };
    // Here the document is built in full and the saving is cancelled; in the next line it is the
    // building itself that stops.
    EXPECT_THROW(Document(sales(), salesOf(600)).savePdf(path("sales.pdf"), cancelsMidway), Refusal);
    EXPECT_THROW(Document(sales(), salesOf(2000), cancelsMidway), Refusal);
    EXPECT_EQ(contentsOf(path("sales.pdf")), "old");
    // The old file alone is left, so a cancelled save leaves no partial or temporary file beside
    // it.
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), ElementsAre("sales.pdf"));
}

TEST_F(Outside, ASpreadsheetReaderFindsValuesAndFormats) {
    QImage(8, 8, QImage::Format_Mono).save(path("logo.bmp"));
    Workbook book;
    Worksheet& sheet = book.sheet();
    sheet.write(1, 1, "Ventas del año");
    sheet.merge({1, 1, 1, 3});
    // The bars separate the cells, so the labels fill A2 to C2. The outline drawn round them later
    // is expected on A2's left side and not on B2's.
    const CellRange band = sheet.writeLabels(2, 1, "Producto|Fecha|Monto");
    sheet.fill(band);
    sheet.outline(band);
    sheet.font(band, "Arial", 14, true);
    sheet.autoFit(band);
    // Text that looks like something else: "=1+1" must stay a string and not become a formula, and
    // "0012" must keep its zeros.
    const Table rows({"name", "day", "amount"}, {{"=1+1", QDate(2024, 2, 29), 1234567.5_d}, {"0012", Value(), 0.25_d}});
    // Returns the first row below the table: two rows from row 3 give 5. The sum therefore goes to
    // C5 and the average to C6, both over C3:C4.
    const int end = sheet.writeTable(3, 1, rows, rows.columns());
    sheet.writeSum(end, 3, {3, 3, end - 1, 3});
    sheet.writeAverage(end + 1, 3, {3, 3, end - 1, 3});
    sheet.numberFormat({3, 3, end, 3}, "#,##0.00");
    sheet.insertPicture(1, 5, path("logo.bmp"));
    sheet.landscape = true;
    sheet.protection = "clave";
    book.save(path("book.xlsx"));

    // openpyxl does not calculate. With data_only it returns the result stored beside the formula,
    // so 1234567.75, the sum of 1234567.5 and 0.25, has to be in the file already. The last print
    // adds no line end, which would give the split an extra empty item.
    const char* script = R"(
import openpyxl, sys, zipfile
s = openpyxl.load_workbook(sys.argv[1]).active
print(s['A1'].value, s.merged_cells.ranges[0], s.page_setup.orientation, s.protection.sheet)
print(s['A2'].fill.fgColor.rgb, s['A2'].font.b, s['A2'].font.sz, s['A2'].border.left.style, s['B2'].border.left.style)
print(s['A3'].value, s['A3'].data_type, repr(s['A4'].value), s['B3'].value, s['B3'].number_format)
print(s['C3'].value, s['C3'].number_format, s['C5'].value, s['C6'].value, s.column_dimensions['C'].width > 13)
print(openpyxl.load_workbook(sys.argv[1], data_only=True).active['C5'].value)
print([name for name in zipfile.ZipFile(sys.argv[1]).namelist() if 'media' in name], end='')
)";
    // Forces Python to write UTF-8 whatever the locale, since `outputOf` decodes it as such.
    EXPECT_THAT(outputOf("/usr/bin/python3", {"-X", "utf8", "-c", script, path("book.xlsx")}).split('\n'),
                ElementsAre("Ventas del año A1:C1 landscape True", "FFFFFF00 True 14.0 medium None",
                            "=1+1 s '0012' 2024-02-29 00:00:00 dd/mm/yyyy",
                            "1234567.5 #,##0.00 =SUM(C3:C4) =AVERAGE(C3:C4) True", "1234567.75",
                            "['xl/media/image1.png']"));
    EXPECT_THROW(book.save("/proc/book.xlsx"), Refusal);
}

// A name that holds control characters is saved with them as blanks, C0 and C1 alike, the tab and the line break of a
// wrapped cell kept, so that no escape such as "_x0001_" reaches the file for a spreadsheet to give the byte back; a
// text that holds such an escape itself comes back as typed. The built-in short date is saved as the built-in format,
// by its number, which each reader shows in the order of its region.
TEST_F(Outside, TextCellsReadBackAsWrittenAndTheShortDateIsBuiltIn) {
    Workbook book;
    Worksheet& sheet = book.sheet();
    // Takes characters from both ends of the control ranges. The no-break space, 0xa0, comes right
    // after the last C1 control and must survive.
    sheet.write(1, 1,
                QString("a") + QChar(1) + "b" + QChar(0x0b) + "c" + QChar(7) + "d\te\nf" + QChar(0x1f) + QChar(0x7f) +
                    "g" + QChar(0x80) + "h" + QChar(0x85) + "i" + QChar(0x9f) + QChar(0xa0) + "ñ");
    sheet.write(2, 1, QDate(2026, 11, 3));
    sheet.numberFormat({2, 1}, shortDateFormat);
    // The same date with no format set, to compare with the cell above: it gets the custom
    // dd/mm/yyyy.
    sheet.write(3, 1, QDate(2026, 11, 3));
    // Real escapes, one with a capital X, one that itself escapes an underscore, and near misses
    // with too few digits or letters that are not hexadecimal. All must read back as typed.
    const QStringList typed{"Nota _x000D_ fin", "_X00a9__x005F_x000D_", "_x0041 _xZZZZ_ __x0041__", "_x00410_"};
    for (int row = 0; row < typed.size(); ++row)
        sheet.write(4 + row, 1, typed[row]);
    // The longest text that a cell holds, whose escape would take it past: it is cut before the escape.
    sheet.write(8, 1, QString(32760, u'a') + "_x000D_");
    book.save(path("book.xlsx"));
    // Each text as openpyxl gives it, and as stored, decoded by the format's rule (`unescape`), as LibreOffice and
    // other spreadsheets read a text.
    const char* script = R"(
import json, openpyxl, sys, zipfile, xml.etree.ElementTree as tree
from openpyxl.utils.escape import unescape
s = openpyxl.load_workbook(sys.argv[1]).active
print(repr(s['A1'].value), s['A2'].value.date(), s['A3'].value.date())
space = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
package = zipfile.ZipFile(sys.argv[1])
stored = [''.join(t.text or '' for t in si.iter('{%s}t' % space['m']))
          for si in tree.fromstring(package.read('xl/sharedStrings.xml')).findall('m:si', space)]
cells = {c.get('r'): stored[int(c.find('m:v', space).text)]
         for c in tree.fromstring(package.read('xl/worksheets/sheet1.xml')).iter('{%s}c' % space['m'])
         if c.get('t') == 's'}
print(repr(unescape(cells['A1'])))
print(json.dumps([unescape(cells['A%d' % row]) for row in range(4, 8)], ensure_ascii=False))
print(len(unescape(cells['A8'])), set(unescape(cells['A8'])), end='')
)";
    // As Python's repr prints it, hence the doubled backslashes. The two blanks before "g" stand
    // for 0x1f and 0x7f: each control character gives its own blank.
    const QString blanked = "'a b c d\\te\\nf  g h i \\xa0ñ'";
    // Python puts a blank after the commas of a JSON list and Qt's compact form does not, so the
    // replacement brings them into line.
    EXPECT_THAT(outputOf("/usr/bin/python3", {"-X", "utf8", "-c", script, path("book.xlsx")}).split('\n'),
                ElementsAre(blanked + " 2026-11-03 2026-11-03", blanked,
                            QString(QJsonDocument(QJsonArray::fromStringList(typed)).toJson(QJsonDocument::Compact))
                                .replace("\",\"", "\", \""),
                            "32760 {'a'}"));
    // The date's style names the built-in format 14, and no custom format holds its text.
    EXPECT_EQ(storedNumberFormat(path("book.xlsx"), "A2"), "14");
    EXPECT_TRUE(storedNumberFormat(path("book.xlsx"), "A3").endsWith(" dd/mm/yyyy"));
    EXPECT_FALSE(storedCustomFormats(path("book.xlsx")).contains(shortDateFormat))
        << storedCustomFormats(path("book.xlsx")).toStdString();
}

// A text that XML cannot hold (the noncharacters U+FFFE and U+FFFF, a half of a surrogate pair alone), in a cell or
// in a sheet's name, is a blank, and the workbook opens. A long text is cut where a spreadsheet counts 32,767
// characters read back, a character outside the basic plane as two, or where the library's 32,767 characters written
// end, where an escape typed takes its seven and six more.
TEST_F(Outside, TextsThatXmlCannotHoldAreBlankedAndALongTextIsCutAsItReadsBack) {
    Workbook book;
    Worksheet& sheet = book.sheet();
    // The expected title, 'Clientes de', shows three outcomes: the direction mark U+202E vanishes,
    // the noncharacter between the words becomes a blank, and the one at the end leaves nothing
    // behind.
    sheet.name = QString("Clien") + QChar(0x202e) + "tes" + QChar(0xffff) + "de" + QChar(0xfffe);
    // Both halves of a surrogate pair appear alone and become blanks, while the emoji, a proper
    // pair, must stay whole.
    sheet.write(1, 1,
                QString("Ana") + QChar(0xfffe) + "María" + QChar(0xffff) + QChar(0xd800) + "z" + QChar(0xdc00) + "€" +
                    QString::fromUcs4(U"😀") + QChar(0x2028) + "x" + QChar(0x85) + QChar(0xfdd0));
    const QString smile = QString::fromUcs4(U"😀");
    // Two limits compete here. Read back, the smiles count 20,000 and 1,751 escapes of seven add
    // 12,257, well short of 32,767. Written, a smile counts one and an escape thirteen: 10,000 +
    // 22,763 = 32,763, and one more escape would pass the limit.
    sheet.write(2, 1, smile.repeated(10'000) + QString("_x0041_").repeated(2'000));
    // Cut at 40,000 characters, so the last escape is incomplete. It lies far beyond the limit:
    // 2,520 escapes take 32,760 characters written and read back as 17,640.
    sheet.write(3, 1, QString("_x0041_").repeated(5'715).left(40'000));
    sheet.write(4, 1, QString(40'000, u'b'));
    book.save(path("book.xlsx"));
    // Half the length in UTF-16 bytes is the count that a spreadsheet makes, with an emoji as two.
    // These prints all end their lines, hence the empty last item expected below.
    const char* script = R"(
import openpyxl, sys, zipfile, xml.etree.ElementTree as tree
from openpyxl.utils.escape import unescape
s = openpyxl.load_workbook(sys.argv[1]).active
print(repr(s.title), repr(s['A1'].value))
space = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
package = zipfile.ZipFile(sys.argv[1])
stored = [unescape(''.join(t.text or '' for t in si.iter('{%s}t' % space['m'])))
          for si in tree.fromstring(package.read('xl/sharedStrings.xml')).findall('m:si', space)]
cells = {c.get('r'): stored[int(c.find('m:v', space).text)]
         for c in tree.fromstring(package.read('xl/worksheets/sheet1.xml')).iter('{%s}c' % space['m'])
         if c.get('t') == 's'}
for row in (2, 3, 4):
    text = cells['A%d' % row]
    print(len(text.encode('utf-16-le')) // 2, text.count('\U0001F600'), text.count('_x0041_'), text.count('b'))
)";
    EXPECT_THAT(outputOf("/usr/bin/python3", {"-X", "utf8", "-c", script, path("book.xlsx")}).split('\n'),
                ElementsAre("'Clientes de' 'Ana María  z €😀 x  '",
                            // 20,000 of the smiles, and the escapes up to the 32,767 characters written.
                            "32257 10000 1751 0",
                            // Every escape takes thirteen characters written: 2,520 fit.
                            "17640 0 2520 0", "32767 0 0 32767", ""));
}

// A measurement: run it with --gtest_also_run_disabled_tests.
TEST_F(Outside, DISABLED_LongListings) {
    // Goes from small to large because the peak memory is that of the whole process and never
    // falls; after a large listing, a smaller one would show the larger one's figure.
    for (const int count : {10'000, 50'000, 100'000}) {
        Report report = salesOf(count);
        QElapsedTimer timer;
        timer.start();
        // Moved, so that the rows are not held twice and counted twice in the peak.
        const Document document(sales(), std::move(report));
        document.image(0, 96);
        // Returns the time so far and starts again from zero, so the PDF's figure excludes
        // building the document and drawing its first page.
        const qint64 preview = timer.restart();
        document.savePdf(path("sales.pdf"));
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::cout << count << " rows, " << document.pageCount() << " pages: preview " << preview << " ms, PDF "
                  << timer.elapsed() << " ms, peak " << usage.ru_maxrss / 1024 << " MB\n";
        // Linux gives the peak in kilobytes, so this is a limit of 500 MB.
        EXPECT_LT(usage.ru_maxrss / 1024, 500);
    }
}

} // namespace
} // namespace nivar
