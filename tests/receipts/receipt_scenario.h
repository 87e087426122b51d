#pragma once

#include "receipts/receipt_call.h"
#include "support/scenario.h"

#include <QFile>
#include <QRegularExpression>

namespace nivar {

/// The bytes of a job as a person reads them: one line per printed line, ended by "|" so that trailing blanks show;
/// the first line holds what goes before the first line break, every byte spelled. Control bytes are spelled as <27>.
inline QString spelled(const QByteArray& job) {
    QString text;
    bool first = true;
    for (const QByteArray& line : job.split('\n')) {
        QByteArray bytes = line;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // On a line of a printer command every byte above the letters is spelled too.
        const bool command = bytes.startsWith('\x1b') || bytes.startsWith('\x1d');
        for (const char byte : bytes) {
            const auto code = uchar(byte);
            if (first || code < 32 || (code >= 127 && (command || code < 160)))
                text += "<" + QString::number(code) + ">";
            else
                text += QChar(code);
        }
        text += "|\n";
        first = false;
    }
    return text;
}

/// The job's page-length byte, or -1 when it begins with none.
inline int pageLength(const QByteArray& job) {
    return job.startsWith("\x1b"
                          "C")
               ? uchar(job[2])
               : -1;
}

/// Invoices saved as the posting leaves them, and the call that prints them on the sample's second register.
class ReceiptScenario : public Scenario {
protected:
    /// Invoice 9001: three lines, paid in cash with change; its customer and notes hold control characters.
    static constexpr qint64 cashSale = 9001;
    /// Invoice 9002: one line without tax, paid by a loan and in cash.
    static constexpr qint64 loanSale = 9002;

    void SetUp() override;

    /// Compares the job with tests/receipts/expected/NAME.txt. With NIVAR_WRITE_RECEIPTS set it writes the file
    /// instead, to be read against the receipt's description before it is kept. The server's time of day, which a
    /// receipt may print after the date, is spelled <hora>; the day of a reprint, which is the work date, <hoy>.
    testing::AssertionResult printsAsExpected(const QByteArray& job, const QString& name,
                                              bool serverTime = false) const {
        QFile file("tests/receipts/expected/" + name + ".txt");
        QString actual = spelled(job);
        actual.replace("Reimpresion el: " + session.workDate().toString("dd/MM/yyyy"), "Reimpresion el: <hoy>");
        if (serverTime)
            actual.replace(QRegularExpression("^(Fecha {2,3}: \\d\\d/\\d\\d/\\d{4}) \\d\\d:\\d\\d:\\d\\d [AP]M",
                                              QRegularExpression::MultilineOption),
                           "\\1 <hora>");
        if (serverTime)
            actual.replace(
                QRegularExpression("^Hora  :  \\d\\d:\\d\\d:\\d\\d [AP]M", QRegularExpression::MultilineOption),
                "Hora  :  <hora>");
        if (qEnvironmentVariableIsSet("NIVAR_WRITE_RECEIPTS")) {
            if (!file.open(QFile::WriteOnly))
                return testing::AssertionFailure() << "cannot write " << file.fileName().toStdString();
            file.write(actual.toUtf8());
            return testing::AssertionSuccess();
        }
        if (!file.open(QFile::ReadOnly))
            return testing::AssertionFailure() << "no expected receipt " << file.fileName().toStdString() << ":\n"
                                               << actual.toStdString();
        const QString expected = QString::fromUtf8(file.readAll());
        if (expected == actual)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << name.toStdString() << " prints\n" << actual.toStdString();
    }

    /// Invoice 9001 in the tables of one kind of copy.
    void saveCashSale(const QString& header, const QString& lines, const QString& payments) {
        given("insert into " + header +
              " (nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cidasociad, cnotadocum, nmontoneto, nmontodesc,"
              " nmontoimpu, nmontotota, dfechacrea, cnumasient, ccodigousu, ccodbodega, cclavenume, ccontigenc,"
              " ctiquefact) values (9001, '000000000000123', '0002', 'Ana' || chr(27) || 'p Mora', '1-1111-1111',"
              " 'Entrega' || chr(7) || ' en caja', 3500, 0, 455, 3955, '2026-12-28 15:07:09', '123', 'CAJERA',"
              " '0001', '50628122600310100000100001010000001231234567890', 'N', '04')");
        given("insert into " + lines +
              " (nconsdocum, cnumdocume, ccodigocaj, norden, cdescprodu, ncantidad, npreciouni, nmtoimpues,"
              " npreciotot) values (9001, '000000000000123', '0002', 1, 'Arroz blanco 2 kg premium', 2, 500, 130,"
              " 1130), (9001, '000000000000123', '0002', 2, 'Frijoles', 1, 500, 65, 565),"
              " (9001, '000000000000123', '0002', 3, 'Pan', 1.5, 2000, 0, 2260)");
        given("insert into " + payments +
              " (nconsdocum, cnumdocume, ccodigocaj, ccodformpa, nmontoreci, nmontoapli) values"
              " (9001, '000000000000123', '0002', '01', 5000, 3955)");
    }

    /// Electronic invoicing in use and connected.
    void electronicInvoicing();

    /// The invoices' user, with a name.
    void namedCashier() {
        given("update geadminusu set cnomusuari = 'María Cajera' where ccodigousu = 'CAJERA'");
        given("insert into geadminusu (ccodigousu, cnomusuari) select 'CAJERA', 'María Cajera'"
              " where not exists (select 1 from geadminusu where ccodigousu = 'CAJERA')");
    }

    /// The employer whose payroll deducts the invoices on credit.
    void employer() {
        session.settings.set("receipts/employer_name_1", "Compañía Industrial");
        session.settings.set("receipts/employer_name_2", "del Valle S.A.");
    }

    /// The closed period's tables hold invoice 9001 instead of the open ones.
    void closeCashSale() {
        given("delete from fadocument where nconsdocum = 9001");
        given("delete from fadetadocu where nconsdocum = 9001");
        given("delete from fapagodocu where nconsdocum = 9001");
        saveCashSale("fahdocumen", "fahdetadoc", "fahpagodoc");
    }

    /// Invoice 9002 moved to the closed period's tables.
    void closeLoanSale() {
        const auto move = [&](const QString& from, const QString& to, const QString& columns) {
            given("insert into " + to + " (" + columns + ") select " + columns + " from " + from +
                  " where nconsdocum = 9002");
            given("delete from " + from + " where nconsdocum = 9002");
        };
        move("fapagodocu", "fahpagodoc", "nconsdocum, cnumdocume, ccodformpa, cdocumento, nmontoreci, nmontoapli");
        move("fadetadocu", "fahdetadoc",
             "nconsdocum, norden, cnumproduc, cdescprodu, ncantidad, npreciouni, nmtoimpues, npreciotot");
        move("fadocument", "fahdocumen",
             "nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cidasociad, nmontoneto, nmontoimpu, nmontotota,"
             " dfechacrea, cnumasient, ccodigousu, ccodbodega, nfrecupago, cdesglofac");
    }

    ReceiptCall reprintOf(qint64 invoice) const {
        ReceiptCall call = callFor(invoice);
        call.tbreimpresion = true;
        call.plcc_raziz = false;
        return call;
    }

    ReceiptCall callFor(qint64 invoice) const {
        return {.plcc_ccaja = "Caja rápida",
                .plcc_nconsdocum = invoice,
                .plcc_ccodigocaj = "0002",
                .plcc_usaglobal = "G",
                .plcc_ccodbodega = "0001",
                .plcc_raziz = true};
    }

    /// The one job printed.
    QByteArray printed() {
        EXPECT_EQ(output.jobs.size(), 1u);
        return output.jobs.empty() ? QByteArray() : output.jobs.back().bytes;
    }
};

} // namespace nivar
