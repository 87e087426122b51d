/*
 * Prints a saved invoice through the layout REMOTE9, with amounts and captions prepared here as
 * named values. `packagesReceipt` reads the invoice, lets `expandedLines` replace its lines with
 * rows by way of selling, then fills one `Row` from the header, the company, the electronic
 * invoice and, through `paymentValues`, the payments. The lines must be expanded before the sums,
 * because the subtotal and the article count are taken from the expanded rows. Where the format
 * asks for another form or layout, the routine returns true with nothing printed.
 */
#include "receipts/blocks.h"
#include "receipts/registry.h"

#include "base/picture.h"
#include "core/reports.h"
#include "output/devices.h"
#include "output/text_pieces.h"

namespace nivar::receipt {
namespace {

// The blanks around the pictured amount are trimmed, so it can follow a caption such as " Cuota "
// directly.
QString inPicture(Decimal amount, const QString& picture = "999,999,999.99") {
    return pictured(amount, picture).trimmed();
}

/// A line sold in whole packages and in loose units becomes a row for each, which says which it is.
Table expandedLines(const Table& lines) {
    Table rows(lines.columns());
    for (const Row& line : lines) {
        // Cut to 25 characters before the kind and the tax mark are added, so a long description
        // cannot push them off the row.
        const QString description = pageLeft(pageField(line, "cdescprodu"), 25);
        const QString mark = line.number("nmtoimpues") > Decimal() ? " *" : "";
        const Decimal packages = line.number("ncanunipaq");
        const Decimal units = line.number("ncanunisue");
        // Copies the whole line, then overwrites what differs. `taxes` says whether the row keeps
        // the line's tax and discount: when a line becomes two rows the package row alone keeps
        // them, so a sum over the rows counts them once.
        const auto add = [&](Decimal quantity, Decimal price, const QString& kind, bool taxes) {
            rows.append(line);
            const qsizetype at = rows.size() - 1;
            rows.set(at, "ncantidad", quantity);
            rows.set(at, "npreciouni", price);
            rows.set(at, "cdescprodu", description + kind + mark);
            if (!taxes) {
                rows.set(at, "nmtoimpues", Decimal());
                rows.set(at, "nmontodesc", Decimal());
                rows.set(at, "ncanunipaq", Decimal());
            } else if (kind == " (Paq.)" && units > Decimal()) {
                // The package row drops the loose units as the unit row drops the packages. The
                // test compares `kind` with the exact text passed below, so the two must change
                // together.
                rows.set(at, "ncanunisue", Decimal());
            }
        };
        // For example, 2 packages at 1,000 and 3 units at 110 give two rows worth 2,000 and 330.
        // When neither count is above zero, the last branch keeps the line's own quantity and
        // price.
        if (packages > Decimal() && units > Decimal()) {
            add(packages, line.number("npreciouni"), " (Paq.)", true);
            add(units, line.number("nprecioxun"), " (Uni.)", false);
        } else if (packages > Decimal()) {
            add(packages, line.number("npreciouni"), " (Paq.)", true);
        } else if (units > Decimal()) {
            add(units, line.number("nprecioxun"), " (Uni.)", true);
        } else {
            add(line.number("ncantidad"), line.number("npreciouni"), "", true);
        }
    }
    return rows;
}

void paymentValues(Row& values, const Table& payments) {
    // Blanked first so that the names exist without a credit payment, and because the choice of
    // operation 1 or 2 below tests whether `vlcc_operacion1` is still empty.
    for (const char* name : {"vlcc_detapacre1", "vlcc_detapacre2", "vlcc_operacion1", "vlcc_saldo1", "vlcc_cuota1",
                             "vlcc_plazo1", "vlcc_operacion2", "vlcc_saldo2", "vlcc_cuota2", "vlcc_plazo2"})
        values.set(name, "");
    // At least five slots are named however few payments there are; seven payments give seven.
    for (int slot = 1; slot <= std::max<qsizetype>(5, payments.size()); ++slot) {
        values.set("vlcc_detapa" + QString::number(slot), "");
        values.set("vlcc_mtopa" + QString::number(slot), "");
    }
    Decimal change;
    int slot = 0;
    for (const Row& payment : payments) {
        const QString number = QString::number(++slot);
        values.set("vlcc_detapa" + number, pageLeft(pageField(payment, "cdetacorto"), 15));
        values.set("vlcc_mtopa" + number, inPicture(payment.number("nmontoreci")));
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
        if (payment.text("ccodformpa") != "99")
            continue;
        const Decimal instalment = payment.number("ncuotapres");
        // An instalment that is null leaves these two texts alone, while a stored zero fills them.
        // With several such payments the last one stays. An instalment of 25,000 and 12 payments
        // show 300,000.00 as financed.
        if (!payment["ncuotapres"].isNull()) {
            values.set("vlcc_detapacre1", "  " + pageField(payment, "cdocumento") + " Cuota " + inPicture(instalment));
            values.set("vlcc_detapacre2",
                       "  Financ. " + inPicture(instalment * payment.number("nnumcuotas"), "999,999,999,999.99"));
        }
        // The first credit payment with an operation number takes the names ending in 1. Later
        // ones take those ending in 2, where a third overwrites the second.
        const QString operation = values.text("vlcc_operacion1").isEmpty() ? "1" : "2";
        values.set("vlcc_operacion" + operation, pageField(payment, "cnumoperac"));
        values.set("vlcc_saldo" + operation, inPicture(payment.number("nsaldocred"), "999,999,999,999.99"));
        values.set("vlcc_cuota" + operation,
                   payment["ncuotapres"].isNull() ? QString() : inPicture(instalment, "999,999,999,999.99"));
        values.set("vlcc_plazo" + operation, inPicture(payment.number("nnumcuotas"), "999"));
    }
    values.set("vpb_vuelto", inPicture(change, "999,999.99"));
}

bool packagesReceipt(Session& session, const ReceiptCall& call) {
    const Row company =
        session.db.row("select cdetalle, cnombrecom, ccedjurid, ctelefono1 from gecompania", {}).value_or(Row());
    const Format format = readFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj);
    // Leaving here, before the invoice is read, still counts as success: the caller gets true and
    // nothing is printed.
    if (!format.readsDocument() && format.text("cformacons") != "G")
        return true;
    const InvoiceSource source = call.tbreimpresion ? InvoiceSource::CurrentOrHistory : InvoiceSource::Current;
    SavedInvoice invoice = readInvoice(session, call.plcc_nconsdocum, source, source);
    if (format.text("creporte") != "REMOTE9")
        return true;
    // The header, and with it the discount, tax and total, stays as it was saved; the lines alone
    // are replaced.
    invoice.lines = expandedLines(invoice.lines);
    const Row& header = invoice.header;

    Row values;
    // The header's columns go in first, so that the values set below win where a name is the same,
    // as `cidasociad` does.
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    const QString customer =
        header["cidasociad"].isNull() ? pageField(header, "cidcliente") : pageField(header, "cidasociad");
    values.set("cidasociad", customer);
    const ElectronicInvoice electronic = readElectronicInvoice(session, call.plcc_nconsdocum, true);
    values.set("vlcc_clavenume", electronic.key);
    values.set("vlcc_contigencia", electronic.contingency);
    values.set("vlcl_factelect", electronic.accepted);
    values.set("vlcc_cencafacel", electronic.accepted ? QStringLiteral("Factura Electrónica No.:") : QString());
    const QString number = documentNumber(header.text("cnumdocume"));
    values.set("vpb_cnumdocume", number);
    values.set("vlcc_factura", number);
    // A trade name in more than two pieces loses the rest; with a single piece, `value(1)` gives
    // an empty second line.
    const QStringList name = fnc_cadenatrozos(company.text("cnombrecom").trimmed(), 35);
    values.set("vlcc_nombre1", name.value(0).trimmed().toUpper());
    values.set("vlcc_nombre2", name.value(1).trimmed().toUpper());
    values.set("vlcc_sigla", company.text("cdetalle").trimmed().toUpper());
    values.set("vlcc_cedjurid", pageLeft(pageField(company, "ccedjurid"), 18));
    values.set("vlcc_telefono", company.text("ctelefono1").trimmed());
    const QDateTime created = header.dateTime("dfechacrea");
    // The C locale keeps AM and PM the same whatever the machine's language: 14:05 prints as 02:05
    // PM.
    values.set("vlcc_fecha", date(created.date()) + " " + QLocale::c().toString(created.time(), "hh:mm AP"));
    values.set("vlcc_caja", pageField(header, "ccodigocaj"));
    values.set("vlcc_cliente", pageField(header, "cnombrecli"));
    values.set("vlcc_idclien", customer);
    values.set("vlcc_notas", pageField(header, "cnotadocum"));
    values.set("vlcc_reimpresion",
               call.tbreimpresion ? "**Reimpresión el: " + date(session.workDate()) + "**" : QString());
    values.set("vlcc_piereimp", call.tbreimpresion ? QStringLiteral("**Reimpresión**") : QString());
    // Price times quantity over the expanded rows, so packages and loose units each count at their
    // own price. The discount, tax and total below come from the header instead.
    Decimal subtotal;
    for (const Row& row : invoice.lines)
        subtotal += row.number("npreciouni") * row.number("ncantidad");
    values.set("vpb_totalarticulos", inPicture(invoice.lines.sum("ncantidad"), "9,999.9999"));
    values.set("vpb_subtotal", inPicture(subtotal));
    values.set("vpb_descuento", inPicture(header.number("nmontodesc")));
    values.set("vpb_impuestos", inPicture(header.number("nmontoimpu")));
    values.set("vpb_total", inPicture(header.number("nmontotota")));
    values.set("vpb_asiento", "Asiento: " + pageField(header, "cnumasient"));
    paymentValues(values, invoice.payments);
    // The register's authorisation is the text for an invoice without an accepted electronic
    // document; an accepted one replaces it, by its contingency mark.
    QString legend = pageText(readAuthorisation(session, header.text("ccodigocaj")).text());
    if (electronic.accepted)
        legend = electronic.contingency == "N"
                     ? QStringLiteral("Autorizado mediante resolución No. DGT-R-48-2016 del 07 de octubre 2016")
                     : QStringLiteral("(*)Comprobante provisional Sin Internet");
    // Two cuts of 40 characters, so a legend loses what lies beyond the 80th.
    for (int piece = 0; piece < 2; ++piece)
        values.set("vlcc_autoriz" + QString::number(piece + 1), pageMid(legend, piece * 40, 40).trimmed());

    printOnReceiptPrinter(
        session,
        {.layout = "REMOTE9", .rows = invoice.lines, .values = values, .tables = {{"cur_detpago", invoice.payments}}});
    return true;
}
// Through its layout, with lines sold in packages and loose units shown apart.
NIVAR_RECEIPT("COMPROBANTEREMOT3", packagesReceipt);

} // namespace
} // namespace nivar::receipt
