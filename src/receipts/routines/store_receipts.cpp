/*
 * Prints two store receipts, registered as "Tavorin1" and "PIRVON1", along the same path: read the
 * saved job, read the register, fill one Tape from heading to footer and hand it to finish. Both
 * reads come before the tape is created, so a failed register read leaves no half-built receipt.
 * Heading and footer sit in Uncounted scopes, which leaves the items, totals and payments to add
 * to the page length that starts at 10. The first receipt takes its item, totals and payment
 * styles from the installation's layout; the second fixes its own.
 */
#include "core/session_core.h"
#include "receipts/frames/register_titled.h"
#include "receipts/frames/standard_layout.h"
#include "receipts/registry.h"

#include "base/picture.h"

namespace nivar::receipt {
namespace {

/// Installations whose store receipt prints the customer's balance.
NIVAR_QUIRK(tavorinBalance, "0064", "0171", "0170");

/// The register that prints: its name, the address of its establishment and its telephones.
struct RegisterRow {
    QString name;
    QString address;
    QString phones;
};

/// Refused with the company's message when the register cannot be read, which ends the receipt quietly.
std::optional<RegisterRow> readRegisterRow(Session& session, const QString& registerCode) {
    try {
        const std::optional<Row> row =
            session.db.row("select cnombrecaj, cdireccion, ctelefonos from facajas where ccodigocaj = :register",
                           {{"register", registerCode}});
        // An unknown register is not a failure: the empty row still counts as a value, so the
        // receipt goes on without the register's details.
        if (!row)
            return RegisterRow{};
        return RegisterRow{field(*row, "cnombrecaj"), field(*row, "cdireccion"), field(*row, "ctelefonos")};
    } catch (const DbError&) {
        // Both callers answer true on the empty result, so this message is what tells the user why
        // no receipt came out.
        session.user.tell({"No fue posible obtener el código de la compañía", Icon::Warning});
        return std::nullopt;
    }
}

void centred36(Tape& tape, const QString& text) {
    tape.line(centredIn(text, 36, 40));
}

/// "FACTURA  No." with the number and the date.
QString invoiceAndDate(const Row& header) {
    // The date is the one saved at creation, so a reprint keeps it; the work date goes to the
    // reprint banner instead.
    return "FACTURA  No." + documentNumber(header.text("cnumdocume")) + " Fecha : " + date(header.date("dfechacrea"));
}

// Only the layout's items, totals and payments are used. The heading, date and customer lines are
// written out here, and the balance follows tavorinBalance rather than the layout's own switch.
bool tavorinReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withoutElectronic);
    const std::optional<RegisterRow> till = readRegisterRow(session, call.plcc_ccodigocaj);
    if (!till)
        return true;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const Company& company = job.company;
    const StandardLayout layout = standardLayout(session, company, job.format);

    Tape tape = Tape::countingFrom(10);
    {
        // The scope lasts until its closing brace, so a line moved across that brace changes the
        // page length.
        const Tape::Uncounted top(tape);
        tape.commandLine(condensed);
        reprintBanner(tape, job.reprint, session.workDate());
        centred36(tape, company.detail.trimmed().toUpper());
        centred36(tape, company.tradeName.trimmed().toUpper());
        centred36(tape, "Telefono:" + company.phone.trimmed());
        centred36(tape, "Cedula Juridica :" + company.legalId);
        textLine(tape, "Direccion: " + blanked(company.address));
        tape.line(rule());
        // Each detail is left out when empty; for an unknown register all three are, and the two
        // rules meet.
        if (!till->name.isEmpty())
            textLine(tape, till->name);
        if (!till->address.isEmpty())
            textLine(tape, "Direccion: " + till->address);
        if (!till->phones.isEmpty())
            textLine(tape, "Telefono: " + till->phones);
        tape.line(rule());
        const QString cashier = plain(readUserName(session, header["ccodigousu"], "Error"));
        tape.line(rule());
        textLine(tape, invoiceAndDate(header));
        textLine(tape, "No. Asiento   :" + field(header, "cnumasient"));
        textLine(tape, "Codigo Caja   :" + field(header, "ccodigocaj"));
        textLine(tape, "Nombre Cajero :" + cashier);
        tape.line(rule());
        textLine(tape, "Id Cliente    :" + field(header, "cidasociad"));
        textLine(tape, "Nombre Cliente:" + field(header, "cnombrecli"));
        tape.line(rule());
        tape.line(QStringLiteral("CT. DESCRIPCION        P/UNITAR. TOTAL"));
        tape.line(rule());
        tape.line(rule());
    }
    // A format that does not mark taxes prints the product's code under "TOTAL", and no amount.
    Decimal quantityTotal;
    // Both branches must leave the quantity in quantityTotal: itemLines returns it, while the loop
    // adds it up line by line. An invoice without lines gives zero.
    if (job.format.marksTaxFree()) {
        quantityTotal = itemLines(tape, invoice.lines, layout.items).quantity;
    } else {
        for (const Row& line : invoice.lines) {
            // Texts are cut before they are padded, so that a long one cannot push the columns
            // after it: a description of 20 characters loses its last six, and a short one is
            // filled up to 14.
            tape.line(quantityIn5(line.number("ncantidad")) + " " +
                      padded(field(line, "cdescprodu").left(14).trimmed(), 14) +
                      pictured(line.number("npreciouni"), "99,999.99") + " " +
                      padded(field(line, "cnumproduc").left(15).trimmed(), 15));
            quantityTotal += line.number("ncantidad");
        }
    }
    itemTotal(tape, quantityTotal);
    totalsBlock(tape, invoice, layout.totals);
    paymentAndChange(tape, invoice, layout.payments);
    {
        const Tape::Uncounted footer(tape);
        if (session.fnc_eselcliente(tavorinBalance))
            balanceLines(tape, call.nsaldoactu);
        if (job.reprint)
            tape.line(QStringLiteral("  Reimpresion"));
        tape.line();
        // The blank entries hold 33 blanks, as wide as the first legend line. Every entry has to
        // be a QString, since a braced list of mixed types does not compile in a range-based loop.
        for (const QString& line :
             {QStringLiteral("*LOS APARTADOS NO SE CAMBIAN     "), QStringLiteral("*PRESENTAR FACTURA PARA CUALQUIER"),
              QStringLiteral(" CAMBIO O RECLAMO DE GARANTIA "), QStringLiteral("*LA GARANTIA ES SOBRE DEFECTO DE"),
              QStringLiteral("FABRICA NO DE USO                "), QString(33, u' '),
              QStringLiteral("         I.V.A. INCLUIDO         "), QString(33, u' '), QString(33, u' ')})
            tape.line(line);
        if (job.format.signs())
            tape.line(QStringLiteral("  Firma: ______________"));
    }
    return finish(session, job, tape, {.drawer = Drawer::RegisterOnly});
}
// The store's receipt with the register's address and the store's legend.
NIVAR_RECEIPT("Tavorin1", tavorinReceipt);

/// The product's code with the whole quantity, the mark of an untaxed line and the unit price, then the description;
/// counted as one line.
void codeAndDescription(Tape& tape, const Row& line, bool marked) {
    // Zero and negative tax both count as exempt, and nothing is exempt when the format does not
    // mark. A line with tax 0 gets "*" and one with tax 13 a blank, which keeps the price in its
    // column.
    const bool exempt = marked && !(line.number("nmtoimpues") > Decimal());
    // The code takes columns 1 to 15, the quantity 18 to 20, the mark 21 and the price 22 to 33.
    // The quantity and the price keep these places only while they fit their widths.
    tape.line(padded(blanked(line.text("cnumproduc")).left(15), 15) + "  " +
              rightIn(wholeQuantity(line.number("ncantidad")), 3) + (exempt ? "*" : " ") +
              pictured(line.number("npreciouni"), "9,999,999.99") + " ");
    // Opened after the first line, so that only the description goes uncounted: five products
    // print ten lines and add five.
    const Tape::Uncounted description(tape);
    tape.line(blanked(line.text("cdescprodu")).left(36));
}

bool pirvonReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withoutElectronic);
    // The register's details are not printed here. The read serves only as a condition: a database
    // error ends the receipt, an unknown register does not.
    if (!readRegisterRow(session, call.plcc_ccodigocaj))
        return true;
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const Company& company = job.company;

    Tape tape = Tape::countingFrom(10);
    // Declared outside the heading's scope because the name is read there and printed in the
    // footer.
    QString cashier;
    {
        const Tape::Uncounted top(tape);
        tape.commandLine(condensed);
        reprintBanner(tape, job.reprint, session.workDate());
        centred36(tape, company.detail.trimmed().toUpper());
        centred36(tape, company.tradeName.trimmed().toUpper());
        // Takes the stored legal id, a different field from the one "Tavorin1" prints.
        centred36(tape, ("Cedula Juridica :" + company.storedLegalId).trimmed());
        centred36(tape, ("Telefono:" + company.phone).trimmed());
        cashier = plain(readUserName(session, header["ccodigousu"], "Error"));
        tape.line(rule());
        textLine(tape, invoiceAndDate(header));
        textLine(tape, "Id Cliente    :" + field(header, "cidasociad"));
        textLine(tape, "Nombre Cliente:" + field(header, "cnombrecli"));
        tape.line(rule());
        tape.line(QStringLiteral("ARTICULO        CANT.    PRECIO"));
        tape.line(rule());
    }
    Decimal quantityTotal;
    for (const Row& line : invoice.lines) {
        // The format decides only about the mark; codes, descriptions and prices print either way.
        codeAndDescription(tape, line, job.format.marksTaxFree());
        quantityTotal += line.number("ncantidad");
    }
    itemTotal(tape, quantityTotal);
    // The labels are 25 wide without a sign and 24 with one, so 24 + 1 = 25 and the three amounts
    // start in the same column.
    totalsBlock(tape, invoice,
                {.rows = {{"Subtotal   ", 25, "", TotalSource::Net},
                          {"Descuento ", 24, "-", TotalSource::Discount},
                          {"I.V.A.    ", 24, "+", TotalSource::Tax}}});
    paymentAndChange(tape, invoice, {.entryLine = false, .emptyBeforeChange = true});
    {
        const Tape::Uncounted footer(tape);
        tape.line();
        textLine(tape, "Vendedor      :" + field(header, "ccodvendor"));
        textLine(tape, "Codigo Caja   :" + field(header, "ccodigocaj"));
        textLine(tape, "Nombre Cajero :" + cashier);
        tape.line(rule());
        tape.line(centredIn(QStringLiteral("Autorizado mediante oficio No."), 40, 40));
        // The second of four lines that read as one sentence. It comes from the installation's own
        // texts, so another letter needs no change here.
        tape.line(centredIn(ownText(session, "tax_office_letter"), 40, 40));
        tape.line(centredIn(QStringLiteral("de la Direccion General"), 40, 40));
        tape.line(centredIn(QStringLiteral("de Tributacion Directa"), 40, 40));
        // A reprint is marked twice, by the banner at the top and by this line at the foot.
        if (job.reprint)
            tape.line(QStringLiteral("  Reimpresion"));
        if (job.format.signs())
            tape.line(QStringLiteral("  Firma: ______________"));
    }
    return finish(session, job, tape, {.drawer = Drawer::RegisterOnly});
}
// The association's receipt with the products' codes and the tax office's authorisation.
NIVAR_RECEIPT("PIRVON1", pirvonReceipt);

} // namespace
} // namespace nivar::receipt
