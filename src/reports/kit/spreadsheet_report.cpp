/*
 * Builds a workbook from a layout and a table of rows, and saves it under a name the user picks.
 * The sheet is made from the top down: heading, band of labels, rows through SheetWriter, then the
 * totals row, notes and extra cells. The row the writer answers, `end`, fixes where the totals,
 * notes and cells stand, so the table has to be written before them. runSpreadsheetReport settles
 * the file name first and builds the workbook after that.
 */
#include "reports/kit/spreadsheet_report.h"

#include "core/reports.h"
#include "core/session.h"

#include <QDir>
#include <QFileInfo>

namespace nivar {
namespace {

/// The heading block: the company, the title, the module line, the filter, who prepared it and when.
void headingBlock(Session& session, Worksheet& sheet, const SpreadsheetLayout& layout) {
    sheet.write(2, 4, session.values().vpbc_nomempresa);
    sheet.write(3, 3, layout.title);
    sheet.font({3, 3}, "Arial", 14, true);
    sheet.write(4, 3, layout.module);
    // Filter lines take rows 5, 6 and so on, so the default band on row 7 leaves room for two; a
    // longer filter needs a larger `bandRow`.
    for (int line = 0; line < layout.filter.size(); ++line)
        sheet.write(5 + line, 3, layout.filter[line]);
    sheet.write(2, 9, "Preparado por:" + session.vpbc_nomusuario);
    sheet.write(3, 9, "Fecha:" + session.clock().date().toString("dd/MM/yyyy"));
}

} // namespace

Workbook spreadsheetReport(Session& session, const Table& rows, const SpreadsheetLayout& layout) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.landscape = layout.landscape;
    for (const auto& [range, format] : layout.formatsFirst)
        sheet.numberFormat(range, format);
    if (layout.heading)
        layout.heading(session, sheet);
    else
        headingBlock(session, sheet, layout);
    const int first = layout.firstColumn;
    // With firstColumn 2, five columns and a bandReach of -1, `last` is 2 + 5 - 1 - 1 = 5, so the
    // fifth label, in column 6, stays outside the fill and the outline.
    const int last = first + int(layout.columns.size()) - 1 + layout.bandReach;
    const int band = layout.bandRow;
    for (int column = 0; column < int(layout.columns.size()); ++column)
        sheet.write(band, first + column, layout.columns[column].heading);
    const CellRange labels{band, first, band, last};
    sheet.outline(labels);
    sheet.fill(labels, paletteColour(layout.fill));
    sheet.font(labels, "Arial", 10, true);
    sheet.autoFit(labels);

    std::vector<SheetColumn> columns = layout.columns;
    for (int column = 0; column < int(columns.size()); ++column) {
        // Pinning each column to `first` plus its index keeps its values under the label written
        // above.
        columns[column] = std::move(columns[column]).placed(first + column);
        // Calling an empty std::function throws, so a column without a value function gets one
        // that answers an empty Value.
        if (!columns[column].value)
            columns[column].value = [](const Row&) { return Value(); };
    }
    // The band already holds the headings, so the writer starts below it without its own. With the
    // band on row 7 and three plain rows it fills rows 8 to 10 and answers 11. When nothing is
    // written, the `end > band + 1` checks keep the ranges below from ending above their first
    // row.
    SheetWriter writer(sheet, {.columns = std::move(columns), .heading = false}, band + 1);
    const int end = writer.write(rows);
    if (end > band + 1 && layout.outlineRows)
        sheet.outline({band + 1, first, end - 1, last});
    for (const auto& [column, format] : layout.formats)
        if (end > band + 1)
            sheet.numberFormat({band + 1, first + column, end - 1, first + column}, format);

    // Worked out even without a label, since the notes and the cells are placed from this row too.
    const int totalsRow = end + layout.totalsBelow;
    if (!layout.totalsLabel.isEmpty()) {
        // A width of 6 writes 42 rows as four spaces and "42"; a count longer than the width is
        // kept whole.
        const QString count =
            layout.countWidth > 0 ? QString::number(rows.size()).rightJustified(layout.countWidth) : QString();
        sheet.write(totalsRow, first, layout.totalsLabel + count);
        for (const SpreadsheetTotal& total : layout.totals) {
            const int column = first + total.column;
            // A live sum is finished here, so its `format` and `fontSize` are not applied. A total
            // that is not a formula needs `of` set, as it is called for each row.
            if (total.formula) {
                sheet.writeSum(totalsRow, column, {band + 1, column, std::max(band + 1, end - 1), column});
                continue;
            }
            Decimal sum;
            for (const Row& row : rows)
                sum += total.of(row);
            sheet.write(totalsRow, column, sum);
            if (!total.format.isEmpty())
                sheet.numberFormat({totalsRow, column}, total.format);
            if (total.fontSize > 0)
                sheet.font({totalsRow, column}, "Arial", total.fontSize, true);
        }
        if (layout.totalsBelow == 0)
            sheet.outline({totalsRow, first, totalsRow, last});
    }
    for (int note = 0; note < layout.notes.size(); ++note)
        sheet.write(totalsRow + layout.notesBelow + note, first, layout.notes[note]);
    // `column` is a sheet column as it stands here, while a total's is counted from the band's
    // first column.
    for (const SpreadsheetCell& cell : layout.cells) {
        sheet.write(totalsRow + cell.below, cell.column, cell.text);
        if (cell.fontSize > 0)
            sheet.font({totalsRow + cell.below, cell.column}, "Arial", cell.fontSize, true);
    }
    // Runs after the notes and cells, so it can still restyle them; `end` is the table's end, not
    // the totals row.
    if (layout.finish)
        layout.finish(sheet, band + 1, end);
    sheet.insertPicture(layout.logoRow, layout.logoColumn, session.values().vpbc_rutalogo);
    return workbook;
}

bool runSpreadsheetReport(Session& session, const Table& rows, const SpreadsheetLayout& layout,
                          const QString& proposedName) {
    const QString chosen = chooseSavePath(session, proposedName, "xlsx");
    if (chosen.trimmed().isEmpty()) {
        session.user.tell({"De el nombre del archivo ", Icon::Warning});
        return false;
    }
    const QFileInfo typed(chosen.trimmed());
    // What follows the last dot is dropped: "ventas", "ventas.xls" and "ventas.enero" all become
    // "ventas.xlsx". The existence check has to use this final path, or a workbook already there
    // under the completed name would go unnoticed.
    const QString path = typed.dir().filePath(typed.completeBaseName() + ".xlsx");
    if (QFileInfo::exists(path)) {
        session.user.tell({"El archivo ya existe. Defina uno Nuevo", Icon::Stop, "Mensaje del Sistema"});
        return false;
    }
    session.user.notice("Exportando a Excel\nUn momento por favor...");
    const Workbook workbook = spreadsheetReport(session, rows, layout);
    workbook.save(path);
    session.user.notice({});
    session.user.tell({"Exportacion completa.\n" + path, Icon::Warning, "Mensaje del Sistema"});
    return true;
}

} // namespace nivar
