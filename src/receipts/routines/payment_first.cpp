/*
 * Writes a receipt line by line on a `Tape`, with the payments ahead of the articles, and hands it
 * to `finish` with the drawer and paper settings. `pomderulReceipt` first reads the job, its
 * payments and the receiver, and refuses a document of another register before writing anything.
 * The tape also keeps a line count, which `CountedAs` scopes change for some blocks, so moving a
 * line in or out of such a scope changes the count. The change is added up while the payments
 * print and is used after the totals.
 */
#include "core/session.h"
#include "receipts/frames/series.h"
#include "receipts/job.h"
#include "receipts/registry.h"

#include "base/picture.h"
#include "output/text_pieces.h"

/// The receipt whose payments print before the articles, with the receiver's identity and e-mail after the client,
/// each article on two lines with its unit and its discount and tax marks, and the total in colones.
namespace nivar::receipt {
namespace {

// One name serves both the existence test and the call, so the two cannot drift apart.
const QString receiverRoutine = QStringLiteral("USP_SEL_Raziz_GetCorreoCedula_Filter");

// Two empty texts mean that the routine ran and found no row. The missing routine or column is
// told apart by an empty optional, and then the receipt leaves the receiver's lines out.
struct Receiver {
    QString identity;
    QString mail;
};

/// The receiver's identity and e-mail, where the database keeps them; nothing where it does not.
std::optional<Receiver> readReceiver(Session& session, qint64 invoice, const QString& registerCode, bool reprint) {
    // The column must exist in both tables and the routine must exist as well; otherwise the call
    // is not made.
    if (!session.catalogue.fnc_existecampotabla("fadocument", "ccorreoele") ||
        !session.catalogue.fnc_existecampotabla("fahdocumen", "ccorreoele") ||
        !session.catalogue.fnc_existeusp(receiverRoutine))
        return std::nullopt;
    const Table rows = session.db.call(receiverRoutine, {invoice, registerCode, reprint ? "S" : "N"});
    if (rows.empty())
        return Receiver{};
    return Receiver{field(rows.front(), "cedula"), field(rows.front(), "correo")};
}

// Runs one query for each article printed. The cut to 7 characters leaves at least two blanks in
// the column of 9 where the name goes.
QString unitName(Session& session, const Row& line) {
    return plain(session.db
                     .value("select cnomunidad from inunidades where cunimedida = :unit",
                            {{"unit", line.text("cunimedida")}})
                     .text())
        .left(7);
}

bool pomderulReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    const JobSource source = reprint ? JobSource::CurrentOrHistory : JobSource::Current;
    const StandardJob job =
        readStandardJob(session, call, withContingencyAsElectronic.from(source, source).probingCompany());
    const Row& header = job.invoice.header;
    // A document of another register is not this register's to print.
    if (field(header, "ccodigocaj") != job.registerCode.trimmed())
        throw Refusal("No existe la factura que desea imprimir.", Icon::Warning);
    // The payment lines and the change are taken from this routine's rows, not from the payments
    // in `job.invoice`.
    const Table payments = session.db.call("USP_SEL_Raziz_DetallePagRaziz_Filter",
                                           {call.plcc_nconsdocum, job.registerCode.trimmed(), reprint ? "S" : "N"});
    const std::optional<Receiver> receiver =
        readReceiver(session, call.plcc_nconsdocum, job.registerCode.trimmed(), reprint);
    const ElectronicInvoice& electronic = job.electronic;

    // Every line counts, the address lines twice.
    Tape tape;
    reprintBanner(tape, reprint, session.workDate());
    companyLines(tape, {session.values().vpbc_nomempresa});
    textLine(tape, "C. Jurídica: " + blanked(job.company.storedLegalId));
    const QString place = job.company.address + " ," + job.company.phone;
    // Cuts of 35 characters. The `CountedAs` object lives for one turn of the loop, so each piece
    // counts as two: a text of 80 characters prints three lines and counts six.
    for (qsizetype at = 0; at == 0 || at < place.size(); at += 35) {
        const Tape::CountedAs line(tape, 2);
        tape.line(place.mid(at, 35));
    }
    const QDateTime created = header.dateTime("dfechacrea");
    textLine(tape, "Fecha   : " + date(created.date()) + " " + timeOfDay(created));
    textLine(tape,
             "Factura: " + documentNumber(header.text("cnumdocume")) + "  Caja   : " + field(header, "ccodigocaj"));
    electronicBlock(tape, electronic, ElectronicCaption::KeyOnly);
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    textLine(tape, "ID Clte: " + field(header, "cidasociad"));
    // Printed even when both texts are empty, since an empty `Receiver` is still a receiver. A
    // long address is wrapped at 40.
    if (receiver) {
        tape.line("Cédula: " + receiver->identity);
        for (const QString& piece : fnc_cadenatrozos("Correo: " + receiver->mail, 40, "L"))
            tape.line(piece);
    }
    Decimal change;
    for (const Row& payment : payments) {
        tape.line("Pago:  " + field(payment, "cdetacorto"));
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        // The term is the number of instalments times their frequency, so 12 instalments with a
        // frequency of 30 print 360. A credit payment without an instalment gets no such line.
        if (payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull())
            tape.line("Plazo: " +
                      pictured(payment.number("nnumcuotas") * payment.number("nfrecupago"), "999,999").trimmed());
    }
    tape.line();
    tape.line(QStringLiteral(" Cod             Artículo"));
    tape.line(QStringLiteral(" Q      UNI      Precio           D   I"));
    tape.line(rule());
    for (const Row& line : job.invoice.lines) {
        tape.line(field(line, "cnumproduc") + "  " + field(line, "cdescprodu").left(23).trimmed());
        // The quantity keeps at most 6 characters of its column of 8, so it stays apart from the
        // unit.
        const QString quantity = pictured(line.number("ncantidad"), "999.99").trimmed().left(6);
        // The amount is net of tax: a total of 11,300 with 1,300 of tax prints 10,000.00.
        const QString amount =
            pictured(line.number("npreciotot") - line.number("nmtoimpues"), "999,999,999.99").trimmed();
        tape.line(padded(quantity, 8) + padded(unitName(session, line), 9) + padded(amount, 17) +
                  (line.number("nmontodesc") > Decimal() ? "*" : " ") + "   " +
                  (line.number("nmtoimpues") > Decimal() ? "*" : " "));
    }
    tape.line(rule());
    tape.line();
    amountLine(tape, "Subtotal   ", header.number("nmontoneto"));
    signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
    signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
    tape.line();
    // 17 and 23 characters fill a line of 40, with the amount against the right edge.
    tape.line(padded("**TOTAL", 17) + rightIn("CRC " + amount15(header.number("nmontotota")).trimmed(), 23));
    tape.line();
    textLine(tape, "  Asiento: " + field(header, "cnumasient"));
    amountLine(tape, "**VUELTO**", change);
    tape.blankLines(1);
    {
        // Two lines that count as three, for this block alone.
        const Tape::CountedAs legend(tape, 3);
        tape.line(QStringLiteral(" D: Descuento incluido"));
        tape.line(QStringLiteral(" I: Impuesto incluido"));
    }
    warrantyLines(tape, job.warranty, 35);
    tape.blankLines(2);
    receivedInGoodOrder(tape, 1, 16);
    tape.blankLines(2);
    tape.line(QStringLiteral(" Cédula No: ______________________"));
    electronicFooter(tape, electronic, {});
    // The paper end counts its lines, and the drawer's 8 whatever it prints.
    const RegisterCommands commands = readRegisterCommands(session, job.registerCode);
    // The register's own cut command matters only when the format cuts. With the drawer's 8 the
    // count grows by 12 without a cut, by 17 when the format cuts but the register has no command,
    // and by 11 when it has one.
    const int paperLines = !job.format.cuts() ? 4 : commands.cut.isEmpty() ? 9 : 3;
    return finish(
        session, job, tape,
        {.drawer = Drawer::RegisterOnly,
         .paper = {
             .beforeCommand = 2, .beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0, .counts = paperLines + 8}});
}
// With the payments first and the receiver's e-mail.
NIVAR_RECEIPT("COMPROBPOMDERUL", pomderulReceipt);

} // namespace
} // namespace nivar::receipt
