/*
 * Prints a receipt in one of two ways, chosen by the report name in the format: as text lines on a
 * tape, or as named values handed to a page layout. The job and the association's texts are read
 * once, before that choice, so both ways start from the same data. The tape keeps its page length
 * count through the blocks that enclose its lines, so moving a line from one block to another
 * changes the count. In both ways the change comes out of going through the payments, and can be
 * written only after them.
 */
#include "core/session_core.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/financing.h"
#include "receipts/routines/shared_switches.h"

#include "base/picture.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

/// Installations whose quantities are whole numbers.
NIVAR_QUIRK(wholeItemQuantities, "0115");

/// The installation's association: its name in two lines and its acronym, in capitals, and the tax office's
/// authorisation in two lines.
struct Association {
    QString name1;
    QString name2;
    QString acronym;
    QString authorisation1;
    QString authorisation2;
};

// The capitals are set here so that the tape and the layout get the same text. The authorisation
// is one stored text divided by 40, the width in which the tape sets its lines to the right. A
// piece that does not exist becomes an empty string through value(), and pieces after the second
// are dropped.
Association readAssociation(Session& session) {
    const QStringList authorisation = fnc_cadenatrozos(ownText(session, "tax_office_line"), 40);
    return {.name1 = ownText(session, "association_name_1").toUpper(),
            .name2 = ownText(session, "association_name_2").toUpper(),
            .acronym = ownText(session, "association_short_name").toUpper(),
            .authorisation1 = authorisation.value(0).trimmed(),
            .authorisation2 = authorisation.value(1).trimmed()};
}

/// The associate, else the client, else nothing.
QString clientId(const Row& header) {
    // Only a null cidasociad gives way to cidcliente; one that is empty but not null is kept and
    // prints as nothing.
    return plain(header["cidasociad"].isNull() ? header.text("cidcliente") : header.text("cidasociad"));
}

// Writes an item in 40 columns: 16 of description, 10 of quantity, one for the mark and 13 of
// amount. A format without marks leaves that one column out, so its line has 39. A quantity wider
// than 10 stands whole and pushes the amount to the right.
void wirboltItem(Session& session, Tape& tape, const Row& line, const Format& format) {
    const Decimal quantityOf = line.number("ncantidad");
    QString text =
        padded(field(line, "cdescprodu").left(16).trimmed(), 16) +
        rightIn(session.fnc_eselcliente(wholeItemQuantities) ? wholeQuantity(quantityOf) : quantity(quantityOf), 10);
    const Decimal net = line.number("npreciotot") - line.number("nmtoimpues");
    // This case has to be tested first, because the next condition also holds whenever this one
    // does. For an npreciotot of 1130 with an nmtoimpues of 130, it prints 1,130.00 after a blank,
    // while the other two cases print 1,000.00.
    if (format.marksTaxFree() && session.fnc_eselcliente(unmarkedExemptItems))
        text += " " + amount13(line.number("npreciotot"));
    else if (format.marksTaxFree())
        text += (line.number("nmtoimpues") > Decimal() ? " " : "*") + amount13(net);
    else
        text += amount13(net);
    tape.line(text);
}

bool wirboltText(Session& session, const StandardJob& job, const Association& association) {
    const Row& header = job.invoice.header;
    // Counted from 10: the items, the totals as 9, the payments and loans, and the foot as 7.
    Tape tape = Tape::countingFrom(10);
    {
        // These lines are printed but leave the count at its base of 10.
        const Tape::Uncounted top(tape);
        reprintBanner(tape, job.reprint, session.workDate());
        tape.commandLine(condensed, centredIn(association.name1, 36, 40));
        tape.commandLine(condensed, centredIn(association.name2, 36, 40));
        tape.commandLine(condensed, centredIn(association.acronym, 36, 35));
        textLine(tape, "C. Juridica: " + plain(job.company.storedLegalId));
        textLine(tape, "Telefono: " + plain(job.company.phone));
        textLine(tape, "Fecha  : " + date(header.date("dfechacrea")));
        textLine(tape, "Factura: " + documentNumber(header.text("cnumdocume")));
        registerLine(tape, header);
        textLine(tape, "Cliente: " + field(header, "cnombrecli"));
        textLine(tape, "ID Clte: " + clientId(header));
        textLine(tape, "Notas: " + field(header, "cnotadocum"));
        tape.line(QStringLiteral("Articulo               Q        Precio  "));
        tape.line(rule());
    }
    for (const Row& line : job.invoice.lines) {
        const Tape::CountedAs item(tape, 1);
        wirboltItem(session, tape, line, job.format);
    }
    {
        // The 9 is added when this block closes, however many lines it wrote: after three items
        // the count goes from 13 to 22.
        const Tape::CountedAs totals(tape, 9);
        const Decimal items = job.invoice.lines.sum("ncantidad");
        tape.line(rule());
        tape.line(padded("Total Articulos", 16) +
                  rightIn(session.fnc_eselcliente(wholeItemQuantities) ? wholeQuantity(items) : quantity(items), 10));
        amountLine(tape, "Subtotal   ", header.number("nmontoneto"));
        signedAmountLine(tape, "Descuento ", "-", header.number("nmontodesc"));
        signedAmountLine(tape, "Impuestos  ", "+", header.number("nmontoimpu"));
        amountLine(tape, "**TOTAL", header.number("nmontotota"));
    }
    // No block encloses this call, so a line written by it counts as one unless it opens a block
    // of its own. Its result is the change printed in the closing lines, so it must run before
    // them.
    const Decimal change = paymentLines(tape, job.invoice.payments, {});
    {
        const Tape::Uncounted closing(tape);
        textLine(tape, "  Asiento: " + field(header, "cnumasient"));
        amountLine(tape, "**VUELTO**", change);
        // An empty authorisation still prints, as a line of 40 blanks, so the lines after it keep
        // their place.
        tape.line(rightIn(association.authorisation1, 40));
        tape.line(rightIn(association.authorisation2, 40));
        if (job.reprint)
            tape.line(QString(10, u' ') + "Reimpresion");
        if (job.format.signs())
            tape.line(QStringLiteral("  Firma: ______________"));
    }
    {
        // Three lines are written and 7 are counted. The block must end before printTape gets the
        // tape, because the 7 is added only when it closes.
        const Tape::CountedAs foot(tape, 7);
        tape.blankLines(3);
    }
    // No cut and no drawer: the tape ends with its blank lines.
    return printTape(session, tape, {.printer = job.printer, .pageLength = job.format.wantsPageLength()});
}

// Fills the values that the layout looks up by name, so a name changed here must change in the
// layout too. The item lines go along as its rows.
bool wirboltLayout(Session& session, const StandardJob& job, const Association& association) {
    const Row& header = job.invoice.header;
    // The picture pads on the left; trimming leaves the bare figure, such as 1,000.00, and the
    // layout places it.
    const auto inPicture = [](Decimal amount, const QString& picture = "999,999,999.99") {
        return pictured(amount, picture).trimmed();
    };
    Row values;
    values.set("vpb_totalarticulos", inPicture(job.invoice.lines.sum("ncantidad"), "999.9999"));
    values.set("vpb_subtotal", inPicture(header.number("nmontoneto")));
    values.set("vpb_descuento", inPicture(header.number("nmontodesc")));
    values.set("vpb_impuestos", inPicture(header.number("nmontoimpu")));
    values.set("vpb_total", inPicture(header.number("nmontotota")));
    values.set("vpb_efectivo", "");
    values.set("vpb_cgarantia", "");
    values.set("vpb_asiento", "Asiento: " + pageField(header, "cnumasient"));
    values.set("vpb_cnumdocume", documentNumber(header.text("cnumdocume")));
    values.set("vlcc_reimpresion", job.reprint ? "**Reimpresión el: " + date(session.workDate()) + "**" : QString());
    values.set("vlcc_nombre1", association.name1);
    values.set("vlcc_nombre2", association.name2);
    values.set("vlcc_sigla", association.acronym);
    values.set("vlcc_cedjurid", pageLeft(pageText(job.company.storedLegalId), 18));
    values.set("vlcc_telefono", pageText(job.company.phone));
    values.set("vlcc_fecha", date(header.date("dfechacrea")));
    values.set("vlcc_factura", documentNumber(header.text("cnumdocume")));
    values.set("vlcc_caja", pageField(header, "ccodigocaj"));
    values.set("vlcc_cliente", pageLeft(pageField(header, "cnombrecli"), 31));
    values.set("vlcc_idclien", clientId(header));
    values.set("vlcc_notas", pageLeft(pageField(header, "cnotadocum"), 24));
    // The payments by their form's code, whatever order the first print read them in.
    const Table payments = job.invoice.payments.sorted({"ccodformpa"});
    // The same sorted table serves this call and cur_detpago below, so the values and the detail
    // rows follow one order.
    values.set("vpb_vuelto", inPicture(paymentValues(values, payments), "999,999.99"));
    values.set("vlcc_autoriz1", association.authorisation1);
    values.set("vlcc_autoriz2", association.authorisation2);
    values.set("vlcc_piereimp", job.reprint ? QStringLiteral("**Reimpresión**") : QString());
    values.set("vlcc_clavenume", job.electronic.key);
    values.set("vlcc_contigencia", job.electronic.contingency);
    values.set("vlcl_factelect", job.electronic.accepted);
    printOnReceiptPrinter(
        session,
        {.layout = "REMOTE8", .rows = job.invoice.lines, .values = values, .tables = {{"cur_detpago", payments}}});
    // The print call gives no result here, so this way answers true whenever that call returns,
    // while the tape's way passes on the answer of printTape.
    return true;
}

bool wirboltReceipt(Session& session, const ReceiptCall& call) {
    // Only a reprint may find its document in the history; a first print looks among the current
    // ones alone.
    const JobSource source = call.tbreimpresion ? JobSource::CurrentOrHistory : JobSource::Current;
    const StandardJob job = readStandardJob(session, call,
                                            {.document = source,
                                             .payments = source,
                                             .kinds = {"C", "M", "G"},
                                             .contingencyCountsAsElectronic = true,
                                             .warranty = false});
    const Association association = readAssociation(session);
    const QString layout = job.format.text("creporte");
    // The comparison minds capitals. "REMOTE8.FRX" may have more text after it, but the bare name
    // must match whole, so "REMOTE80" goes to the tape.
    if (layout.startsWith("REMOTE8.FRX") || layout == "REMOTE8")
        return wirboltLayout(session, job, association);
    return wirboltText(session, job, association);
}
// The association's receipt with its name, acronym and the tax office's authorisation, without cut or drawer; the
// layout "REMOTE8" where the format names it.
NIVAR_RECEIPT("COMPROWIRBOLT", wirboltReceipt);

} // namespace
} // namespace nivar::receipt
