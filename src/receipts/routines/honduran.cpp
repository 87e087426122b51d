#include "core/session.h"
#include "receipts/registry.h"
#include "receipts/routines/register_titled.h"

#include "base/picture.h"
#include "core/errors.h"
#include "core/server_time.h"

namespace nivar::receipt {
namespace {

/// Installations whose registers share the one authorisation of register "9999".
NIVAR_QUIRK(sharedAuthorisation, "0354");

const QString indent(9, u' ');

/// The authorisation in force for the register, its register's name and the issuer's legal name; empty where none.
struct Authorisation {
    QString registerCode;
    QString taxNumber;
    QString code;
    QString first;
    QString last;
    QDate deadline;
    QString registerName;
    QString legalName;
};

Authorisation readAuthorisation(Session& session, const QString& registerCode) {
    const QString code = session.fnc_eselcliente(sharedAuthorisation) ? QStringLiteral("9999") : registerCode;
    Authorisation read;
    const Table inForce =
        session.db.query("select ccodigcaja, ccrtnfactu, cregistcai, cfactuinic, cfactufina, dfechaemis from fainflegal"
                         " where ccodigcaja = :register and cestadofac = 'A'",
                         {{"register", code}});
    if (!inForce.empty()) {
        const Row& row = inForce.front();
        read.registerCode = field(row, "ccodigcaja");
        read.taxNumber = field(row, "ccrtnfactu");
        read.code = field(row, "cregistcai");
        read.first = field(row, "cfactuinic");
        read.last = field(row, "cfactufina");
        read.deadline = row.date("dfechaemis");
    }
    read.registerName = plain(
        session.db
            .value("select cnombrecaj from facajas where ccodigocaj = :register", {{"register", read.registerCode}})
            .text());
    read.legalName = plain(session.db
                               .value("select crazonsoci from fainflegal where ccodigcaja = :register limit 1",
                                      {{"register", read.registerCode}})
                               .text());
    return read;
}

/// The leading digits of a range's number as a whole number, 0 without any.
QString rangeNumber(const QString& stored) {
    qsizetype digits = 0;
    while (digits < stored.size() && stored[digits].isDigit())
        ++digits;
    const QString number = stored.left(digits);
    qsizetype zeros = 0;
    while (zeros < number.size() - 1 && number[zeros] == u'0')
        ++zeros;
    return number.isEmpty() ? QStringLiteral("0") : number.mid(zeros);
}

QString cut(const QString& text, int width) {
    return text.left(width);
}

QString registerLine(const Authorisation& authorisation) {
    if (authorisation.registerCode == "0001")
        return QString(7, u' ') + authorisation.registerName.left(15);
    if (authorisation.registerCode == "0006")
        return QString(7, u' ') + authorisation.registerName.left(12);
    return QString(12, u' ') + cut(authorisation.registerName, 60);
}

/// The quantity rounded to a whole number in 5, the description with "*" where taxed, the unit price and the total.
void itemLines(Tape& tape, const Table& lines) {
    for (const Row& line : lines) {
        const QString description = field(line, "cdescprodu").left(13).trimmed();
        const QString marked = line.number("nmtoimpues") > Decimal() ? "*" + description : description;
        tape.line(fixedWidth(line.number("ncantidad"), 5) + " " + padded(marked, 14) +
                  pictured(line.number("npreciouni"), "99,999.99") + " " +
                  pictured(line.number("npreciotot"), "99,999.99"));
    }
}

bool factusefrimReceipt(Session& session, const ReceiptCall& call) {
    const RegisterTitled style{.installationIdentity = true, .workCentre = true};
    const TitledJob titled = readTitledJob(session, call, style, "Error");
    const StandardJob& job = titled.job;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const Authorisation authorisation = readAuthorisation(session, job.registerCode);

    Tape tape;
    if (job.reprint)
        textLine(tape, "*****Reimpresion el: " + date(session.workDate()) + "*****");
    tape.line();
    tape.line(cut(authorisation.legalName, 100));
    tape.line();
    tape.line(registerLine(authorisation));
    tape.line();
    tape.line(cut(plain(job.company.address), 100));
    textLine(tape, "Correo:" + plain(job.company.email));
    textLine(tape, "Telefono:" + plain(job.company.phone));
    textLine(tape, "RTN:" + authorisation.taxNumber, 30);
    tape.line();
    tape.line(QString(7, u' ') + "Cajero:" + titled.cashier);
    tape.line(QString(7, u' ') + "Factura No." + field(header, "cconselega"));
    tape.line("Fecha : " + date(header.date("dfechacrea")) + " Hora: " + gethora(session));
    if (!titled.identity.isEmpty()) {
        tape.line(cut("Socio:" + titled.identity + " " + field(header, "cnombrecli"), 50));
        textLine(tape, "Centro de trabajo: " + titled.workCentre);
    } else {
        tape.line(cut("Cliente:" + field(header, "cnombrecli"), 50));
    }
    tape.line(cut("RTN: " + field(header, "cregistrtn"), 50));
    tape.line();
    tape.line(rule());
    tape.line(QStringLiteral("Cant. Descripcion   Prec.Unit  Total Lps"));
    tape.line(rule());
    itemLines(tape, invoice.lines);
    tape.line(QString(10, u' ') + "*** ULTIMA LINEA ***");
    tape.line(rule());
    const SplitSums sums = splitSums(invoice.lines);
    amountLine(tape, indent + "Total Exento", sums.exempt);
    amountLine(tape, indent + "Total Gravado", sums.taxed);
    amountLine(tape, indent + "Sub Total", header.number("nmontoneto"));
    amountLine(tape, indent + "I.V.A.", header.number("nmontoimpu"));
    amountLine(tape, indent + "Total factura", header.number("nmontotota"));
    paidAndChange(tape, invoice, indent);
    tape.blankLines(1);
    tape.line(QStringLiteral("Recibi Conforme: _____________________ "));
    tape.blankLines(1);
    tape.line(rule());
    tape.line(cut("CAI:" + authorisation.code, 50));
    tape.line(
        cut("Correlativo del:" + rangeNumber(authorisation.first) + " al " + rangeNumber(authorisation.last), 60));
    tape.line(cut("Fecha limite:" + date(authorisation.deadline), 26));
    tape.line(rule());
    tape.line(QChar(0xa1) + QStringLiteral("La factura es beneficio de todos,EXIJALA!"));
    tape.line(QStringLiteral("Original: Cliente      Copia: Contabilidad"));

    // The drawer opens unless the last payment in form order is not cash.
    const RegisterCommands commands = readRegisterCommands(session, job.registerCode);
    paperEnd(tape, job.format.cuts(), commands.cut,
             {.beforeCommand = 2, .beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0});
    if (saleKind(invoice.payments) != "DE CREDITO")
        drawerBlock(tape, commands.drawer, Drawer::RegisterOnly, 2);
    tape.emptyLines(2);
    return printTape(session, tape, {.printer = job.printer});
}
// The Honduran fiscal invoice: the authorisation, its range of numbers and its last date of issue.
NIVAR_RECEIPT("FACTUSEFRIM", factusefrimReceipt);

} // namespace
} // namespace nivar::receipt
