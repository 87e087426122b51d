/*
 * Builds and prints a text receipt that marks the sale as cash or credit and ends with the
 * invoice's references and a late-interest notice. `fintroReceipt` reads the job, the register's
 * commands and its name, then fills one `Tape` from top to bottom: drawer, heading, items, totals,
 * footer and form feed. Nothing reaches the printer until `printTape` at the end, so the order of
 * the calls is the order on paper. One installation switch changes both the heading and the
 * totals.
 */
#include "core/session.h"
#include "receipts/job.h"
#include "receipts/registry.h"

#include "base/picture.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations that print the commercial name in pieces, the client with the address, and the subtotal and tax.
NIVAR_QUIRK(fintroClientAddress, "0032");

/// The address of the invoice's client, or else of its associate; empty with neither.
QString addressOf(Session& session, const Row& header) {
    // The id decides, not the address: a client whose stored address is empty does not fall back
    // to the associate.
    if (!header["cidcliente"].isNull())
        return plain(session.db
                         .value("select cdireccion from ccclientes where cidcliente = :client",
                                {{"client", header.text("cidcliente")}})
                         .text());
    if (!header["cidasociad"].isNull())
        return plain(session.db
                         .value("select cdireccaso from asmaestras where cidasociad = :associate",
                                {{"associate", header.text("cidasociad")}})
                         .text());
    return {};
}

QString registerName(Session& session, const QString& registerCode) {
    return plain(
        session.db.value("select cnombrecaj from facajas where ccodigocaj = :register", {{"register", registerCode}})
            .text());
}

void fintroHeading(Session& session, Tape& tape, const StandardJob& job, const QString& registerName) {
    const Row& header = job.invoice.header;
    const bool ownClient = session.fnc_eselcliente(fintroClientAddress);
    reprintBanner(tape, job.reprint, session.workDate());
    // The same switch later chooses between the client's lines and the register's caption, so a
    // receipt shows one or the other.
    if (ownClient) {
        for (const QString& piece : fnc_cadenatrozos(job.company.tradeName.trimmed(), 40, "C"))
            tape.line(piece.toUpper());
    } else {
        companyLines(tape, {session.values().vpbc_nomempresa});
    }
    textLine(tape, "Fecha: " + date(header.date("dfechacrea")));
    textLine(tape, "C. Juridica: " + blanked(job.company.storedLegalId));
    textLine(tape, "Telefono: " + job.company.phone.trimmed());
    // Only the first payment is looked at. Code "01" first and credit second still prints
    // "Contado", while an invoice without payments prints "Credito".
    const bool cash = !job.invoice.payments.empty() && job.invoice.payments.front().text("ccodformpa") == "01";
    tape.line(padded("Factura: " + documentNumber(header.text("cnumdocume")), 30) + " " +
              (cash ? QStringLiteral("Contado") : QStringLiteral("Credito")));
    // Only a document issued normally shows its key; one in contingency shows none.
    ElectronicInvoice normal = job.electronic;
    // The job is read with contingency counted as electronic, so `accepted` alone does not tell
    // the two apart. The change is made on a copy because the footer still needs the job's
    // unchanged state.
    normal.accepted = normal.accepted && normal.contingency == "N";
    electronicBlock(tape, normal, ElectronicCaption::KeyOnly);
    if (ownClient) {
        tape.line(padded("Cliente   : " + field(header, "cnombrecli"), 75));
        // With neither id there is no address to look up, and both address lines are left out.
        if (!header["cidasociad"].isNull() || !header["cidcliente"].isNull()) {
            const QString address = addressOf(session, header);
            // The address takes two lines, 33 characters and then up to 45. One of 60 characters
            // splits into 33 and 27, anything past 78 is lost, and a short one still prints its
            // second line, blank.
            tape.line("Direccion : " + padded(address.left(33), 65));
            tape.line(padded(address.mid(33, 45), 45));
        }
    } else {
        tape.line(padded(registerCaption(registerName), 40));
    }
    tape.line();
    tape.line(rule());
    tape.line(QStringLiteral("Cantidad       Producto          Precio "));
    tape.line(rule());
}

void fintroFooter(Session& session, Tape& tape, const Row& header, const ElectronicInvoice& electronic) {
    tape.line(padded("ADMIN: " + field(header, "cnombadmin"), 40));
    // Only the order number is dropped when empty; the other references keep their captions
    // without a value.
    if (!field(header, "cnumeorden").isEmpty())
        tape.line(padded("#ORDEN: " + field(header, "cnumeorden"), 40));
    tape.line(padded("#PO: " + field(header, "cnumeropo"), 40));
    tape.line(padded("#GR: " + field(header, "cnumerogr"), 40));
    tape.line();
    tape.line("HECHO POR: " + field(header, "ccodigousu"));
    tape.line();
    // The notice does not depend on the payment, so it also stands on receipts marked "Contado".
    tape.line(QStringLiteral("SE COBRARA INTERESES MORATORIOS"));
    tape.line(QStringLiteral("DEL 3.5%MENSUAL"));
    tape.line(QStringLiteral("SOBRE EL TOTAL DE LA FACTURA A PARTIR"));
    tape.line(QStringLiteral("DE LA FECHA VENCIMIENTO"));
    // This receives the job's electronic state as read, contingency included, unlike the heading.
    electronicFooter(tape, electronic, fnc_cadenatrozos(ownText(session, "tax_office_line"), 40),
                     {.blankBeforeProvisional = true});
}

bool fintroReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withContingencyAsElectronic.probingCompany());
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const RegisterCommands commands = readRegisterCommands(session, job.registerCode);
    // Read for each receipt, although the heading prints it only where the client's lines are not
    // shown.
    const QString till = registerName(session, job.registerCode);

    // The drawer opens first; no cut and no page length.
    Tape tape;
    drawerBlock(tape, commands.drawer, Drawer::RegisterOnly, 2);
    fintroHeading(session, tape, job, till);
    // The quantity takes 12 columns and the description 13, which leaves 15 of the 40 under the
    // heading for the price. A quantity of 2 prints as "2.0000", and the price is per unit, not
    // multiplied by it.
    for (const Row& line : invoice.lines)
        tape.line(padded(fixedWidth(line.number("ncantidad"), 8, 4).trimmed(), 12) +
                  padded(field(line, "cdescprodu"), 13) + amount15(line.number("npreciouni")));
    tape.line(rule());
    // Elsewhere the total stands alone, without its net amount and tax.
    if (session.fnc_eselcliente(fintroClientAddress)) {
        amountLine(tape, "*Sub Total", header.number("nmontoneto"));
        amountLine(tape, "**IMPUESTO", header.number("nmontoimpu"));
    }
    amountLine(tape, "**TOTAL", header.number("nmontotota"));
    tape.line(rule());
    tape.emptyLines(2);
    fintroFooter(session, tape, header, job.electronic);
    tape.blankLines(3);
    // The form feed is sent as a command once all the text is on the tape, so the footer must be
    // complete before it.
    tape.commandLine(formFeed);
    tape.emptyLines(2);
    return printTape(session, tape, {.printer = job.printer});
}
// With the cash-or-credit mark, the invoice's references and the late-interest notice.
NIVAR_RECEIPT("COMPROBANTEFINTRO", fintroReceipt);

} // namespace
} // namespace nivar::receipt
