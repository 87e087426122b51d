#include "core/session.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "core/errors.h"

namespace nivar::receipt {
namespace {

/// The member as registered, and the department, for the invoice's associate; empty when there is none.
struct Member {
    QString name;
    QString department;
};

Member readMember(Session& session, const Row& header) {
    const QString associate = field(header, "cidasociad");
    if (associate.isEmpty())
        return {};
    const std::optional<Row> row =
        session.db.row("select a.cnombrecom, d.cnombdepto from asmaestras a join asdepartam d"
                       " on d.cinstdepto = a.cinstdepto where a.cidasociad = :associate",
                       {{"associate", associate}});
    return row ? Member{field(*row, "cnombrecom"), field(*row, "cnombdepto")} : Member{};
}

/// The legal id without its last hyphen.
QString withoutLastHyphen(QString id) {
    if (const qsizetype hyphen = id.lastIndexOf(u'-'); hyphen >= 0)
        id.remove(hyphen, 1);
    return id;
}

QString decimals2(Decimal amount) {
    return fixedWidth(amount, 24, 2).trimmed();
}

/// Whether the document is a ticket: by its stored type where it has one, else by the type within the key. A
/// failed read has been reported, and the key's type stands.
bool isTicket(Session& session, const ElectronicInvoice& electronic, qint64 identity) {
    QString type = electronic.key.mid(29, 2);
    tolerate(session, [&] {
        const QString stored = session.db
                                   .value("select ctiquefact from fadocument where nconsdocum = :invoice union"
                                          " select ctiquefact from fahdocumen where nconsdocum = :invoice",
                                          {{"invoice", identity}})
                                   .text()
                                   .trimmed();
        if (!stored.isEmpty())
            type = stored;
    });
    return type == "04";
}

void memberHeading(Session& session, Tape& tape, const StandardJob& job, const ReceiptCall& call,
                   const Member& member) {
    const Row& header = job.invoice.header;
    reprintBanner(tape, job.reprint, session.workDate());
    // Only the explicit void mark of the caller, never the "T" that the sale's callers pass.
    if (call.tlanula == 1)
        tape.line(QStringLiteral("*** F A C T U R A   A N U L A D A ***"));
    textLine(tape, blanked(session.values().vpbc_nomempresa));
    textLine(tape, "Ced. Juridica: " + withoutLastHyphen(job.company.legalId));
    textLine(tape, "Numero de Factura: " + documentNumber(header.text("cnumdocume")).left(10));
    if (job.electronic.accepted) {
        if (session.catalogue.fnc_existecampotabla("fadocument", "ctiquefact")) {
            ElectronicInvoice electronic = job.electronic;
            electronic.ticket = isTicket(session, electronic, header.integer("nconsdocum"));
            electronicBlock(tape, electronic, ElectronicCaption::WithConsecutive);
        } else {
            electronicBlock(tape, job.electronic, ElectronicCaption::KeyWithoutGap, 0);
        }
    }
    textLine(tape, "Fecha de Emision: " + date(header.date("dfechacrea")));
    if (!member.name.isEmpty()) {
        textLine(tape, "Cliente: " + member.name + " (" + field(header, "cidasociad") + ")");
        textLine(tape, "Departamento: " + member.department);
    }
}

/// Two lines per item: the quantity, the description and the unit price; the tax and the amount.
Decimal memberItems(Tape& tape, const Table& lines) {
    tape.line(QStringLiteral("CANT.         DESCRIPCION       PRECIO  "));
    tape.line(QStringLiteral("IMPUESTO                        IMPORTE "));
    tape.line(rule());
    Decimal count;
    for (const Row& line : lines) {
        const Decimal quantityOf = line.number("ncantidad");
        tape.line(padded(decimals2(quantityOf), 8) + rightIn(field(line, "cdescprodu").left(16).trimmed(), 16) +
                  rightIn(decimals2(line.number("npreciouni")), 12));
        tape.command(QByteArray("\x08"));
        tape.line(padded(decimals2(line.number("nmtoimpues")), 8) +
                  rightIn(fixedWidth(line.number("npreciouni") * quantityOf, 15, 2).trimmed(), 28));
        count += quantityOf;
    }
    return count;
}

/// "Condiciones de Pago: " over the payments' names in one column, and the change when there is one.
void paymentConditions(Tape& tape, const Table& payments) {
    Decimal change;
    bool first = true;
    for (const Row& payment : payments) {
        QString name = field(payment, "cdetacorto");
        if (name.startsWith(QStringLiteral("Crédito")))
            name = QStringLiteral("Credito");
        tape.line((first ? QStringLiteral("Condiciones de Pago: ") : QString(21, u' ')) + name.left(19).trimmed() +
                  " " + pictured(payment.number("nmontoreci"), "999,999.99"));
        first = false;
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
    }
    tape.line();
    if (change > Decimal())
        amountLine(tape, "**VUELTO**", change);
}

void memberFooter(Tape& tape, const Row& header, const ElectronicInvoice& electronic) {
    tape.emptyLines(2);
    tape.line(QStringLiteral("Observaciones"));
    textLine(tape, field(header, "cnotadocum"));
    receivedByClient(tape, field(header, "cnombrecli"));
    if (!electronic.accepted)
        return;
    if (electronic.contingency == "N") {
        tape.line();
        resolution2016Lines(tape);
    } else {
        tape.line(QStringLiteral("(*)Comprobante provisional Sin Internet"));
    }
}

bool frudelReceipt(Session& session, const ReceiptCall& call) {
    const JobSource both = JobSource::CurrentOrHistory;
    const StandardJob job =
        readStandardJob(session, call, {.document = both, .payments = both, .contingencyCountsAsElectronic = true});
    const SavedInvoice& invoice = job.invoice;
    const Member member = readMember(session, invoice.header);
    Tape tape;
    memberHeading(session, tape, job, call, member);
    const Decimal count = memberItems(tape, invoice.lines);
    tape.line(rule());
    tape.line(padded("Total Articulos", 16) + padded(wholeQuantity(count), 3));
    tape.line();
    totalsBlock(tape, invoice,
                {.rows = {{"Subtotal   ", 25, "", TotalSource::Net},
                          {"Descuento ", 24, " ", TotalSource::Discount},
                          {"Impuestos  ", 24, " ", TotalSource::Tax}}});
    paymentConditions(tape, invoice.payments);
    memberFooter(tape, invoice.header, job.electronic);
    // No cut, and no page length.
    const RegisterCommands commands = readRegisterCommands(session, job.registerCode);
    tape.blankLines(5);
    drawerBlock(tape, commands.drawer, session.fnc_eselcliente(builtInDrawer) ? Drawer::BuiltIn : Drawer::RegisterOnly);
    return printTape(session, tape, {.printer = job.printer});
}
// The member's receipt with the department, two lines per item and the void banner.
NIVAR_RECEIPT("COMPROFRUDEL", frudelReceipt);

} // namespace
} // namespace nivar::receipt
