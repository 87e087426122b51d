/*
 * Reads and prints the receipts headed by the register's name, in two stages. readTitledJob
 * collects the invoice, the cashier, the identity and the work centre; printRegisterTitled then
 * writes them line by line onto a Tape and prints it. Both stages take a RegisterTitled style and
 * need the same one, since the first reads the work centre only where the style asks for it and
 * the second prints what it finds in the job. The kind of sale, taken from the last payment,
 * decides both the document line and whether the drawer opens.
 */
#include "receipts/frames/register_titled.h"
#include "core/session.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "core/errors.h"
#include "core/server_time.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations whose client line shows the client's identity where the invoice names no associate.
NIVAR_QUIRK(clientIdentityWithoutAssociate, "0294");

const QString indent(10, u' ');

// The columns follow the heading in printRegisterTitled: 5 for the quantity, a blank, 14 for the
// description and 9 for the unit price, which makes 29 before the amount. A change of width here
// has to be made in that heading too.
void itemLines(Tape& tape, const Table& lines, TitledAmount amount) {
    for (const Row& line : lines) {
        const Decimal unit = line.number("npreciouni");
        // The description is cut to 14, trimmed and padded back to 14, so a short or a long name
        // leaves the price in its column.
        QString text = quantityIn5(line.number("ncantidad")) + " " +
                       padded(field(line, "cdescprodu").left(14).trimmed(), 14) + pictured(unit, "99,999.99");
        // For a line of total 1130 with tax 130, Net prints 1000 and Gross 1130. The marked form
        // ignores the stored total and multiplies; its blank in place of "*" keeps untaxed lines
        // equally long.
        if (amount == TitledAmount::Net)
            text += " " + pictured(line.number("npreciotot") - line.number("nmtoimpues"), "999,999.99");
        else if (amount == TitledAmount::Gross)
            text += " " + pictured(line.number("npreciotot"), "99,999.99");
        else
            text += pictured(unit * line.number("ncantidad"), "99,999.99") +
                    (line.number("nmtoimpues") > Decimal() ? "*" : " ");
        tape.line(text);
    }
    tape.line(indent + "*** ULTIMA LINEA ***");
    tape.line(rule());
}

void thanksLines(Tape& tape) {
    // Character 0xA1 is the inverted exclamation mark, three to match the closing ones.
    tape.line("     " + QString(3, QChar(0xa1)) + " GRACIAS POR SU COMPRA !!!");
    tape.line(QStringLiteral("         Le Esperamos Pronto..."));
}

void footer(Session& session, Tape& tape, const TitledJob& titled, const RegisterTitled& style) {
    const ElectronicInvoice& electronic = titled.job.electronic;
    tape.blankLines(1);
    receivedInGoodOrder(tape, 1, 21, 1);
    tape.blankLines(1);
    // The tax note takes the place of the electronic legend, so a style with taxNote prints
    // neither the resolution nor the provisional lines here.
    if (style.taxNote) {
        tape.line(QStringLiteral(" Nota: Los productos con * "));
        tape.line(QStringLiteral(" pagan I.V.A. "));
        tape.blankLines(1);
    } else {
        tape.line();
        if (electronic.accepted)
            resolution2016Lines(tape);
        else
            provisionalLegendLines(tape);
        if (style.blankBeforeThanks)
            tape.blankLines(1);
        else
            tape.line();
    }
    thanksLines(tape);
    if (style.standardElectronic)
        return;
    tape.blankLines(1);
    if (!session.values().vpbc_cutilfactuelec)
        return;
    // Acceptance is tested first: an accepted invoice shows its authorisation even where
    // electronicSwitchedOff is set, which only silences the provisional text.
    const QString text = electronic.accepted
                             ? QStringLiteral("Autorizado mediante resolución N° DGT-R-48-2016 del 07 de octubre 2016")
                         : titled.electronicSwitchedOff ? QString()
                                                        : QStringLiteral("(*)Comprobante provisional Sin Internet");
    for (const QString& piece : fnc_cadenatrozos(text, 40, "J"))
        tape.line(piece);
}

} // namespace

QString quantityIn5(Decimal quantity) {
    // Formatting wide and trimming first gives the bare number: 2.5 becomes "2.50" and then "
    // 2.50", while 123.45 is cut to "123.4", without rounding.
    const QString text = fixedWidth(quantity, 24, 2).trimmed();
    return text.size() > 5 ? text.left(5) : rightIn(text, 5);
}

QString saleKind(const Table& payments) {
    if (payments.empty())
        return {};
    // Only the last row counts, so cash followed by another form is "DE CREDITO".
    // printRegisterTitled compares against that exact text before opening the drawer.
    return payments.back().text("ccodformpa") == "01" ? QStringLiteral("VENTA DE CONTADO")
                                                      : QStringLiteral("DE CREDITO");
}

QString saleLine(const SavedInvoice& invoice) {
    return "FACTURA " + saleKind(invoice.payments) + " No." + documentNumber(invoice.header.text("cnumdocume"));
}

// Tests how the client's name begins, not the payments, so it is independent of saleKind although
// the words are the same.
bool cashBuyer(const Row& header) {
    return field(header, "cnombrecli").startsWith("VENTA DE CONTADO");
}

// A line counts as taxed only when its tax is above zero. Two units at 500 with tax 130 add 1000
// to taxed; three at 100 without tax add 300 to exempt.
SplitSums splitSums(const Table& lines) {
    SplitSums sums;
    for (const Row& line : lines)
        (line.number("nmtoimpues") > Decimal() ? sums.taxed : sums.exempt) +=
            line.number("npreciouni") * line.number("ncantidad");
    return sums;
}

void splitTotals(Tape& tape, const SavedInvoice& invoice, const QString& indent) {
    const SplitSums sums = splitSums(invoice.lines);
    const Row& header = invoice.header;
    // The first two amounts are recomputed from the lines, the other four are the header's stored
    // figures. Each label is padded to 15 characters so that they end in the same column.
    amountLine(tape, indent + "Total Exento   ", sums.exempt);
    amountLine(tape, indent + "Total grabado  ", sums.taxed);
    amountLine(tape, indent + "Sub Total      ", header.number("nmontoneto"));
    amountLine(tape, indent + "Total Descuen  ", header.number("nmontodesc"));
    amountLine(tape, indent + "I.V.A.         ", header.number("nmontoimpu"));
    amountLine(tape, indent + "Total factura  ", header.number("nmontotota"));
}

void paidAndChange(Tape& tape, const SavedInvoice& invoice, const QString& indent) {
    paymentAndChange(tape, invoice,
                     {.summedLabel = indent + "Pago", .entryLine = false, .changeLabel = indent + "Vuelto"});
}

TitledJob readTitledJob(Session& session, const ReceiptCall& call, const RegisterTitled& style,
                        const QString& warrantyFailureTitle) {
    const JobSource both = JobSource::CurrentOrHistory;
    TitledJob titled{
        .job = readStandardJob(
            session, call,
            {.document = both, .payments = both, .companyProbe = true, .warrantyFailureTitle = warrantyFailureTitle})};
    const Row& header = titled.job.invoice.header;
    // The cashier is read on his own, so that an invoice whose user is gone still prints, without a name.
    titled.cashier = plain(readUserName(session, header["ccodigousu"]));
    titled.identity = field(header, "cidasociad");
    // The client's identity is only a fallback: an invoice that names an associate keeps the
    // associate's.
    if (style.installationIdentity && titled.identity.isEmpty() &&
        session.fnc_eselcliente(clientIdentityWithoutAssociate))
        titled.identity = field(header, "cidcliente");
    // The lookup uses the identity as settled above, so it has to stay after the fallback.
    if (style.workCentre)
        titled.workCentre = readWorkCentre(session, titled.identity);
    return titled;
}

QString readWorkCentre(Session& session, const QString& associate) {
    // The inner join yields no row for an associate whose division is not in asdivision.
    return plain(session.db
                     .value("select d.cnombdivis from asmaestras a join asdivision d"
                            " on d.cidivision = a.cidivision where a.cidasociad = :associate",
                            {{"associate", associate}})
                     .text());
}

QString clientLine(const TitledJob& titled) {
    const Row& header = titled.job.invoice.header;
    if (cashBuyer(header))
        return QStringLiteral("CLIENTE: VENTA DE CONTADO");
    return "SOCIO: " + titled.identity + " " + pageField(header, "cnombrecli");
}

// Drops the work centre for a cash buyer even if readTitledJob found one.
QString workCentreLine(const TitledJob& titled) {
    return cashBuyer(titled.job.invoice.header) ? QString() : "Centro de trabajo  : " + titled.workCentre;
}

bool printRegisterTitled(Session& session, const ReceiptCall& call, const TitledJob& titled,
                         const RegisterTitled& style) {
    const StandardJob& job = titled.job;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const ElectronicInvoice& electronic = job.electronic;
    Tape tape;
    if (style.standardElectronic)
        provisionalMark(tape, electronic);
    reprintBanner(tape, job.reprint, session.workDate());
    tape.line(centredIn(plain(call.plcc_ccaja).toUpper(), 36, 40));
    // Both the style and the installation must ask for the R.T.N.; otherwise the company's stored
    // legal id is printed.
    if (style.installationIdentity && session.fnc_eselcliente(taxRegistrationNumber))
        textLine(tape, "R.T.N. " + ownText(session, "tax_registration_number"));
    else
        textLine(tape, "Cedula juridica: " + blanked(job.company.storedLegalId));
    textLine(tape, "Direccion: " + blanked(job.company.address));
    textLine(tape, "Telefono:" + job.company.phone.trimmed());
    textLine(tape, "Cajero:" + titled.cashier);
    textLine(tape, saleLine(invoice));
    if (style.standardElectronic)
        electronicBlock(tape, electronic, ElectronicCaption::WithConsecutive);
    textLine(tape, "Fecha : " + date(header.date("dfechacrea")));
    textLine(tape, "Hora  : " + gethora(session));
    tape.line();
    // The counterpart of the call after the document line: one of the two runs, never both, so the
    // electronic block appears once, in the place its style wants.
    if (!style.standardElectronic)
        electronicBlock(tape, electronic, ElectronicCaption::KeyWithoutGap, 0);
    textLine(tape, clientLine(titled));
    if (style.workCentre)
        textLine(tape, workCentreLine(titled));
    tape.line();
    tape.line(rule());
    tape.line(QStringLiteral("Cant. Descripcion   Prec.Unit  Total Lin"));
    tape.line(rule());
    itemLines(tape, invoice.lines, style.amount);
    splitTotals(tape, invoice, indent);
    paidAndChange(tape, invoice, indent);
    footer(session, tape, titled, style);

    // The drawer opens for a cash sale only, by the last payment; no page length is sent.
    const RegisterCommands commands = readRegisterCommands(session, job.registerCode);
    paperEnd(tape, job.format.cuts(), commands.cut, {.beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0});
    // The test excludes credit rather than requiring cash, so an invoice without payments, whose
    // kind is empty, also gets the drawer block.
    if (saleKind(invoice.payments) != "DE CREDITO")
        drawerBlock(tape, commands.drawer, Drawer::RegisterOnly, 2);
    tape.emptyLines(2);
    return printTape(session, tape, {.printer = job.printer});
}

} // namespace nivar::receipt
