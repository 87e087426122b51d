/*
 * Builds the parts shared by receipts that stay close to the standard one: an uncounted heading,
 * the item style, the totals rows and the warranty text. The heading is written straight to the
 * tape from a StandardJob, while the item and totals functions only return descriptions for the
 * standard blocks to print.
 */
#include "receipts/frames/series.h"
#include "core/session.h"

#include "core/server_time.h"

namespace nivar::receipt {

void seriesHeading(Session& session, Tape& tape, const StandardJob& job, const SeriesHeading& heading) {
    const Tape::Uncounted lines(tape);
    const Row& header = job.invoice.header;
    if (heading.plainName) {
        // The plain name goes ahead of the reprint banner; the other branch puts the banner first.
        textLine(tape, plain(session.values().vpbc_nomempresa));
        reprintBanner(tape, job.reprint, session.workDate());
    } else {
        reprintBanner(tape, job.reprint, session.workDate());
        companyLines(tape, {session.values().vpbc_nomempresa});
    }
    textLine(tape,
             heading.legalIdLabel + (heading.storedLegalId ? blanked(job.company.storedLegalId) : job.company.legalId));
    textLine(tape, "Fecha  : " + date(header.date("dfechacrea")) + (heading.serverTime ? gethora(session) : QString()));
    textLine(tape, heading.numberLabel + documentNumber(header.text("cnumdocume")));
    if (heading.electronic)
        electronicBlock(tape, *heading.electronic, ElectronicCaption::KeyOnly);
    registerLine(tape, header);
    textLine(tape, "Cliente: " + field(header, "cnombrecli"));
    for (const QString& line : heading.afterCustomer)
        textLine(tape, line);
    if (heading.customerId)
        textLine(tape, "ID Clte: " + field(header, "cidasociad"));
    for (const QString& line : heading.afterId)
        textLine(tape, line);
    textLine(tape, "Notas: " + field(header, "cnotadocum"));
    // These lines go through tape.line rather than textLine, so they are not cut.
    for (const QString& line : heading.afterNotes)
        tape.line(line);
    if (heading.emptyAfter)
        tape.line();
}

ItemStyle seriesItems(const Format& format, const SeriesItems& items) {
    const bool marked = format.marksTaxFree();
    ItemStyle style{.columns = itemColumns(marked, items.amount)};
    // Replaces the whole style, items.amount included, so the accented texts must be set after it
    // or they would be lost.
    if (marked && items.unmarkedExempt)
        style = {.columns = itemColumns(true, ItemSource::GrossAmount), .exemptMark = u' '};
    if (items.accented) {
        style.caption = QStringLiteral("Artículo               Q        Precio  ");
        style.totalLabel = QStringLiteral("Total Artículos");
    }
    return style;
}

Totals seriesTotals(std::vector<TotalRow> rows, bool blank) {
    return {.rows = blank ? blankTotalRows() : std::move(rows)};
}

std::vector<TotalRow> wideTaxTotalRows() {
    std::vector<TotalRow> rows = standardTotalRows();
    // Relies on the tax being the last standard row. Its sign now follows 25 columns instead of
    // 24, so 26 columns precede the amount, against 25 for the subtotal.
    rows.back().width = 25;
    return rows;
}

// The width must be above zero, since the loop advances by it. A text of 95 characters at width 39
// gives pieces of 39, 39 and 17; an empty text prints nothing.
void warrantyLines(Tape& tape, const QString& warranty, int width) {
    for (qsizetype at = 0; at < warranty.size(); at += width)
        tape.line(" " + warranty.mid(at, width));
}

} // namespace nivar::receipt
