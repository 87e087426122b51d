/*
 * Prints a saved invoice through a report layout instead of building the receipt line by line. The
 * receipt format and the invoice are read first, then the invoice's lines are replaced by a priced
 * and regrouped copy, whose subtotal feeds the discount. The header's columns and the ready-made
 * texts go into one row of values, which is handed to the receipt printer with the lines, the
 * payments and the format's fields.
 */
#include "receipts/blocks.h"
#include "receipts/registry.h"

#include "base/picture.h"
#include "core/reports.h"
#include "core/server_time.h"

namespace nivar::receipt {
namespace {

/// Rounded to four decimals, then cut to two.
Decimal cents(Decimal amount) {
    // The first rounding lifts 2.99996 to 3.0000, which a cut alone would turn into 2.99; 2.996
    // still ends as 2.99.
    return amount.rounded(4).truncated(2);
}

/// The lines with their product, cafeteria products first, at prices with tax; their totals are added to `subtotal`.
Table pricedLines(Session& session, const Table& lines, Decimal& subtotal) {
    Table cafeteria(lines.columns());
    Table others(lines.columns());
    for (const Row& line : lines) {
        const std::optional<Row> product =
            session.db.row("select ccafeteria, nimpuestos from inproducto where cnumproduc = :product",
                           {{"product", line.text("cnumproduc")}});
        // A line whose product has no row in inproducto is left out of both the table and the
        // subtotal.
        if (!product)
            continue;
        Table& group = product->text("ccafeteria") == "S" ? cafeteria : others;
        const Decimal unit = line.number("npreciouni");
        // The unit price is cut before it is multiplied, so the printed price and total agree:
        // 1234.50 at 13 % gives 1394.98, and three of them 4184.94, not 4184.95.
        const Decimal withTax = cents(unit + unit * product->number("nimpuestos") / Decimal(100));
        const Decimal total = cents(line.number("ncantidad") * withTax);
        group.append(line);
        // The index is that of the row just appended, so the append must come first.
        group.set(group.size() - 1, "npreciouni", withTax);
        group.set(group.size() - 1, "npreciotot", total);
        subtotal += total;
    }
    cafeteria.append(others);
    return cafeteria;
}

// The key is bound under the name "key", so a select passed here must use :key.
QString valueOf(Session& session, const QString& select, const QString& key) {
    return session.db.value(select, {{"key", key}}).text().trimmed();
}

bool ticketReceipt(Session& session, const ReceiptCall& call) {
    const Format format = readReceiptFormat(session, call, call.plcc_ccodigocaj);
    const bool reprint = call.tbreimpresion;
    const InvoiceSource both = InvoiceSource::CurrentOrHistory;
    SavedInvoice invoice =
        readInvoice(session, call.plcc_nconsdocum, reprint && !call.plcc_raziz ? both : InvoiceSource::Current,
                    reprint ? both : InvoiceSource::Current);
    // A reference into the invoice; replacing its lines below leaves the header untouched.
    const Row& header = invoice.header;
    Decimal subtotal;
    invoice.lines = pricedLines(session, invoice.lines, subtotal);

    Row values;
    for (const QString& column : header.columns())
        values.set(column, header[column]);
    values.set("vlcc_formapago",
               invoice.payments.empty() ? QString() : invoice.payments.front().text("ccodformpa").trimmed());
    values.set("vlcc_reimpresio", reprint ? "**Reimpresión el: " + date(session.workDate()) + "**" : QString());
    values.set("vlcc_cnombrecaj",
               valueOf(session, "select cnombrecaj from facajas where ccodigocaj = :key", header.text("ccodigocaj")));
    values.set("vlcc_cnumdocume", "Ticket No. " + documentNumber(header.text("cnumdocume")));
    values.set("vlcc_fechayhora", date(session.workDate()) + " " + hora(session));
    values.set("vlcc_nombcajero",
               "Cajero: " + valueOf(session, "select cnomusuari from geadminusu where ccodigousu = :key",
                                    header.text("ccodigousu")));
    const QString associate = header.text("cidasociad").trimmed();
    values.set("vlcc_codigoasoc",
               associate.isEmpty()
                   ? QString()
                   : "Código Asociado: " +
                         valueOf(session, "select ccarneaso from asmaestras where cidasociad = :key", associate));
    values.set("vlcc_nombreasoc",
               pageField(header, "cnombrecli").isEmpty() ? QString() : "Nombre: " + pageField(header, "cnombrecli"));
    values.set("vlcc_escafeteria", "");
    values.set("vlcc_subtotal", pictured(subtotal, "999,999.99"));
    // The header's discount only decides whether one is shown. The amount is the taxed subtotal
    // less the total: 1130.00 less 1017.00 prints 113.00.
    const Decimal discount =
        header.number("nmontodesc") > Decimal() ? subtotal - header.number("nmontotota") : Decimal();
    values.set("vlcc_descuento", pictured(discount, "999,999.99"));
    values.set("vlcc_total", pictured(header.number("nmontotota"), "999,999.99"));

    printOnReceiptPrinter(session, {.layout = format.text("creporte"),
                                    .rows = invoice.lines,
                                    .values = values,
                                    .tables = {{"cur_detpago", invoice.payments}, {"cur_formato", format.fields}}});
    return true;
}
// A ticket through the format's report layout, at prices with tax.
NIVAR_RECEIPT("COMPROBREMOTULKO", ticketReceipt);

} // namespace
} // namespace nivar::receipt
