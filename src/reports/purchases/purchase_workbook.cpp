/*
 * Turns a purchase report into a spreadsheet and delivers it. The report's layout name picks an
 * entry from a table of workbook descriptions. Its titles go in first, then the rows are filtered
 * and sorted, and a SheetWriter writes them in the shape the entry builds for that report. A shape
 * is mostly data plus small functions that run later, while rows are being written, and they place
 * headings and totals relative to the writer's current row. Groups and running comparisons look at
 * neighbouring rows, so the sorting has to bring the rows of a group together first. A layout
 * without an entry is written in a general shape instead.
 */
#include "reports/purchases/purchase_workbook.h"

#include "core/output_files.h"
#include "core/reports.h"
#include "core/session.h"
#include "reports/kit/layout_sheet.h"
#include "reports/kit/sheet_writer.h"
#include "reports/purchases/purchase_options.h"

namespace nivar {
namespace {

/// The blue of the supplier headings of the installations' own workbooks, a shade off the titles'.
constexpr unsigned supplierBlue = 0x0000FA;
// Laid over the usual amount format with formatted(), so 1234.5 shows as 1,234.5000.
const QString fourDecimals = "#,##0.0000";

/// A line of a sheet's title block.
struct TitleLine {
    // Rows and columns count from 1, as everywhere else in these sheets.
    int row;
    int column;
    // A function and not a string, because the table of sheets is built before there is a session
    // to take the company, the user or the work date from.
    std::function<QString(const Session&)> text;
    int size = 10;
    bool bold = true;
    bool blue = false;
};

/// A workbook of the report: the layouts it writes, its title block, the row of its headings, the columns by which
/// its rows are gathered first (each run then in the table's own order), and the shape of its rows.
struct PurchaseSheet {
    // Names compared exactly with the report's layout; the first entry holding the name is used.
    QStringList layouts;
    std::vector<TitleLine> titles;
    // Given to the SheetWriter as its starting row, so it has to lie below the last title and
    // below whatever `above` writes.
    int headingRow;
    // Has to cover the columns the shape groups by, or one group would come out in several pieces.
    // Left empty, the rows keep the report's order.
    QStringList gatheredBy;
    std::function<SheetShape(Session&, const Report&)> shape;
    /// Whether its headings are blue.
    bool blueHeadings = false;
    /// The rows it writes, where it leaves some out.
    std::function<bool(const Row&)> keeps;
    /// The title lines merged over that many columns, left and in the middle; none where 0.
    int titlesMerged = 0;
    /// What it writes above its rows besides the titles.
    std::function<void(Worksheet&, const Report&)> above;
};

/// The column's text as stored, untrimmed.
SheetColumn storedText(const QString& heading, const QString& column) {
    // Reads the cell itself, so padding at either end reaches the sheet; the other text helpers
    // here trim it away.
    return {heading, [column](const Row& row) { return Value(row[column].text()); }, CellFormat::Text};
}

/// A number in the general format, without sums of its own.
SheetColumn plainNumber(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return Value(row.number(column)); }, CellFormat::None};
}

/// The column's text trimmed and in capitals.
SheetColumn capitals(const QString& heading, const QString& column, CellFormat format) {
    return {heading, [column](const Row& row) { return Value(row.text(column).trimmed().toUpper()); }, format};
}

/// A row of a document without lines, whose line columns are empty.
bool lineless(const Row& row) {
    // Asks for the column first: a table that has no line key at all counts as having a line on
    // every row, and the missing column is not read.
    return row.has("cllavedeta") && row["cllavedeta"].isNull();
}

/// The column left empty on a row without a line.
SheetColumn ofLine(SheetColumn column) {
    // The old function is copied into the new one before the assignment replaces it, so the
    // wrapper calls the original and not itself. On a row without a line the original is not
    // called at all.
    column.value = [value = column.value](const Row& row) { return lineless(row) ? Value() : value(row); };
    return column;
}

/// The line's unit, padded on the left with zeros to four characters.
SheetColumn unitColumn(const QString& heading) {
    // Unit "7" becomes "0007" and "12" becomes "0012". A longer unit is kept whole, since
    // rightJustified does not cut, and an empty unit on a row with a line gives "0000".
    return ofLine({heading,
                   [](const Row& row) { return Value(row.text("cunimedida").trimmed().rightJustified(4, '0')); },
                   CellFormat::Text});
}

Decimal priceWithTax(const Row& row) {
    // Adds the line's own tax, nmtoimpues, which is a different column from the document's tax,
    // nmontoimpu, used in documentTaxes.
    return row.number("npreciotot") + row.number("nmtoimpues");
}

Decimal costOf(const Row& row) {
    // Shared by the cost columns and by the totals under them, so that both are worked out in the
    // same way.
    return row.number("npreciouni") * row.number("ncantidad");
}

QString company(const Session& session) {
    return session.values().vpbc_nomempresa.trimmed();
}

QString preparedBy(const Session& session) {
    return "Preparado por: " + session.vpbc_nomusuario;
}

std::function<Decimal(const Row&)> numberOf(const QString& column) {
    // The column name is captured by value, because the returned function is used after this call
    // has ended.
    return [column](const Row& row) { return row.number(column); };
}

/// The tax of each document once, its rows being adjacent.
Decimal documentTaxes(const SheetRows& rows) {
    Decimal tax;
    // A row counts only when its document number differs from the row before. Rows A, A, B with
    // taxes 13, 13 and 5 give 18. The first row of the range is taken without looking back, since
    // the row before it belongs to another supplier. Were a document's rows not adjacent, its tax
    // would be added once for each run.
    for (qsizetype index = rows.first; index < rows.end; ++index)
        if (index == rows.first || rows.rows[index].text("cnumdocume") != rows.rows[index - 1].text("cnumdocume"))
            tax += rows.rows[index].number("nmontoimpu");
    return tax;
}

/// A supplier's documents in blocks, each under its headings with two empty rows after it; the supplier's totals of
/// amount and balance, and of the documents' tax where asked, as values; three empty rows and the general totals.
SheetShape supplierBlocks(std::vector<SheetColumn> columns, unsigned colour, QStringList documents, bool taxTotal,
                          int fitTo) {
    // Two nested groups: the supplier outside, the documents inside. The sheet has no headings of
    // its own because the inner group repeats them over each block.
    return {.columns = std::move(columns),
            .heading = false,
            .groups = {{.by = {"ccodprovee", "ccompania"},
                        .opening =
                            [colour](SheetWriter& writer, const Row& row) {
                                // The row is kept in a variable so that both cells and the styling
                                // refer to the same one; the writer is moved on only at the end.
                                const int at = writer.row();
                                writer.cell(at, 1, Value("PROVEEDOR: " + row.text("ccodprovee").trimmed()),
                                            CellFormat::None, true);
                                writer.cell(at, 2, Value("COMPAÑÍA: " + row.text("ccompania").trimmed()),
                                            CellFormat::None, true);
                                styleText(writer.sheet(), {at, 1, at, 2}, 10, true, colour);
                                // Two rows on from the supplier's line leaves one empty row before
                                // the first block.
                                writer.skip(2);
                            },
                        .closing =
                            [taxTotal](SheetWriter& writer, const SheetRows& rows) {
                                std::vector<std::pair<QString, Decimal>> totals{
                                    {"Monto Total del Proveedor", sumOf(rows, numberOf("nmontotota"))},
                                    {"Saldo Total del Proveedor", sumOf(rows, numberOf("nsaldodocu"))}};
                                // Only asked for by the installation with the document tax; the
                                // other callers pass false and get two totals.
                                if (taxTotal)
                                    totals.emplace_back("Impuesto Total del Proveedor", documentTaxes(rows));
                                labelledAmounts(writer, totals);
                                // Leaves one empty row, which the general totals below count on.
                                writer.skip(1);
                            }},
                       {.by = std::move(documents),
                        .closing = [](SheetWriter& writer, const SheetRows&) { writer.skip(2); },
                        .headings = true}},
            .totalClosing =
                [](SheetWriter& writer, const SheetRows& rows) {
                    // The last supplier's closing has already left one empty row, so two more make
                    // the three.
                    writer.skip(2);
                    labelledAmounts(writer, {{"Total General", sumOf(rows, numberOf("nmontotota"))},
                                             {"Saldo General", sumOf(rows, numberOf("nsaldodocu"))}});
                },
            .fitFrom = 1,
            .fitTo = fitTo,
            .widths = {{1, 10}, {2, 8}, {9, 8}, {10, 8}}};
}

/// The document's columns of the detailed blocks, from its number to its journal entry.
std::vector<SheetColumn> documentColumns(bool documentDate) {
    // The first four columns are fixed in order; the optional date goes straight after the
    // balance, and the rest follow. That makes 10 columns, or 11 with the date.
    std::vector<SheetColumn> columns{textColumn("Documento", "cnumdocume"),
                                     capitals("Estado", "cstatdocum", CellFormat::Text),
                                     amountColumn("Monto", "nmontotota"), amountColumn("Saldo", "nsaldodocu")};
    if (documentDate)
        columns.push_back(dayColumn("Fecha documento", "dfechdocum", DayCell::Day));
    // The columns are gathered in a temporary vector, which lives until the loop ends, so each one
    // can be moved out of it. The product is the only one of them tied to a line and so is empty
    // on a document without lines.
    for (SheetColumn& column : std::vector{dayColumn("Inicio", "dfechainic", DayCell::Day),
                                           dayColumn("Cancelación", "dfechafina", DayCell::Day),
                                           dayColumn("Fec Último Pago", "dfechaulti", DayCell::Day),
                                           dayColumn("Fec Prox Pago", "dfechapago", DayCell::Day),
                                           entryColumn("Asiento #", EntryNumber::AsStored, CellFormat::Text),
                                           ofLine(textColumn("Producto", "cnumproduc"))})
        columns.push_back(std::move(column));
    return columns;
}

/// The detailed balances: each supplier's documents with their lines. The installation that shows each document's
/// associate first, the one whose statement carries the document's tax, and the one that gives each journal entry
/// of a document its own block change it.
SheetShape detailedBalanceShape(Session& session, const Report&) {
    // The two choices are independent of each other. The sheet has 15 columns with neither, 17
    // with the associate, 16 with the tax and 18 with both.
    const bool associate = session.fnc_eselcliente(purchasesDeductions);
    const bool tax = session.fnc_eselcliente(purchasesDocumentTax);
    std::vector<SheetColumn> columns;
    if (associate) {
        columns.push_back(textColumn("Id Asociado", "cidasociad"));
        columns.push_back(textColumn("Nombre Asociado", "cnombrecom"));
    }
    for (SheetColumn& column : documentColumns(false))
        columns.push_back(std::move(column));
    columns.push_back(ofLine(textColumn("Descripción", "cdescprodu")));
    columns.push_back(unitColumn("Medida"));
    columns.push_back(ofLine(amountColumn("Cantidad", "ncantidad")));
    columns.push_back(ofLine(amountColumn("Precio", priceWithTax)));
    // Goes between the price and the account, so the account moves one column to the right when
    // the tax is shown.
    if (tax)
        columns.push_back(
            ofLine({"Impuesto", [](const Row& row) { return Value(row.number("nmtoimpues")); }, CellFormat::Text}));
    columns.push_back(ofLine(textColumn("Cuenta Contable", "ccuentacon")));
    // A new block starts whenever one of these columns changes. Adding the entry works because the
    // rows are already sorted by supplier, document and then entry. The supplier's tax total is
    // not affected, as it looks at the document number alone.
    QStringList documents{"cnumdocume"};
    if (session.fnc_eselcliente(purchasesBlocksByEntry))
        documents += "cnumasient";
    return supplierBlocks(std::move(columns), sheetBlue, documents, tax, 9);
}

/// Installation 0040's special format: the document's origin, reference, user, store and associate first; a line
/// of a document that came from invoicing shows its own price as amount and balance, one from a loan its comment.
SheetShape specialDetailShape(Session&, const Report&) {
    // Decided by the start of the entry type, with capitals mattering: "FAC" and "FAC01" both
    // count as invoiced, "fac" does not.
    const auto invoiced = [](const Row& row) { return row.text("ctipasient").trimmed().startsWith("FAC"); };
    // Has 22 columns, and the last argument extends the fitted range to all of them. A column
    // added here needs that number raised too.
    return supplierBlocks({textColumn("Nombre del proveedor", "ccompania"),
                           textColumn("Origen de la transacción", "corigentra"),
                           textColumn("Documento origen", "cdocurefer"),
                           textColumn("Usuario que genera el movimiento", "ccodigousu"),
                           textColumn("Tienda", "ctiendafac"),
                           textColumn("Identificación asociado", "cidasociad"),
                           textColumn("Nombre asociado", "cnombrecom"),
                           textColumn("Documento", "cnumdocume"),
                           capitals("Estado", "cstatdocum", CellFormat::Text),
                           amountColumn("Monto",
                                        [invoiced](const Row& row) {
                                            // An invoiced line with price 100 and tax 13 shows 113
                                            // here and again in the balance column. The totals
                                            // under the supplier are taken from nmontotota and
                                            // nsaldodocu, not from what these two columns show.
                                            return invoiced(row) ? priceWithTax(row) : row.number("nmontotota");
                                        }),
                           amountColumn("Saldo",
                                        [invoiced](const Row& row) {
                                            return invoiced(row) ? priceWithTax(row) : row.number("nsaldodocu");
                                        }),
                           dayColumn("Inicio", "dfechainic", DayCell::Day),
                           dayColumn("Cancelación", "dfechafina", DayCell::Day),
                           dayColumn("Fec Último Pago", "dfechaulti", DayCell::Day),
                           dayColumn("Fec Prox Pago", "dfechapago", DayCell::Day),
                           entryColumn("Asiento #", EntryNumber::AsStored, CellFormat::Text),
                           ofLine(textColumn("Producto", "cnumproduc")),
                           ofLine({"Descripción",
                                   [](const Row& row) {
                                       // The origin has to be exactly "CREDITOS" once trimmed; any
                                       // other origin, an empty one included, shows the product's
                                       // description. Being wrapped in ofLine, the cell stays
                                       // empty for a document without lines, comment or not.
                                       return Value((row.text("corigentra").trimmed() == "CREDITOS"
                                                         ? row.text("ccomentari")
                                                         : row.text("cdescprodu"))
                                                        .trimmed());
                                   },
                                   CellFormat::Text}),
                           unitColumn("Medida"),
                           ofLine(amountColumn("Cantidad", "ncantidad")),
                           ofLine(amountColumn("Precio", priceWithTax)),
                           ofLine(textColumn("Cuenta Contable", "ccuentacon"))},
                          supplierBlue, {"cnumdocume"}, false, 22);
}

/// Installation 0226's: the document's date after its balance.
SheetShape datedDetailShape(Session&, const Report&) {
    // Passing true is what adds the date; the line columns after it are those of the detailed
    // balances without the tax.
    std::vector<SheetColumn> columns = documentColumns(true);
    columns.push_back(ofLine(textColumn("Descripción", "cdescprodu")));
    columns.push_back(unitColumn("Medida"));
    columns.push_back(ofLine(amountColumn("Cantidad", "ncantidad")));
    columns.push_back(ofLine(amountColumn("Precio", priceWithTax)));
    columns.push_back(ofLine(textColumn("Cuenta Contable", "ccuentacon")));
    return supplierBlocks(std::move(columns), supplierBlue, {"cnumdocume"}, false, 9);
}

/// The first date range filtered on, in row 4: the from-date with the month first, the to-date with the day first.
void filteredRange(Worksheet& sheet, const Report& report) {
    // Only the from-date is asked for; where it is present, the to-date is read as well. Without
    // it row 4 stays empty. The row is free because this sheet's titles put "Detalle de Saldos" in
    // row 5.
    if (!report.values.has("dfechadesde"))
        return;
    sheet.write(4, 1, Value(QString("En un rango de fechas del:")));
    sheet.bold({4, 1});
    sheet.numberFormat({4, 2}, "mm/dd/yyyy");
    sheet.write(4, 2, Value(report.values.date("dfechadesde")));
    sheet.write(4, 3, Value(QString("hasta:")));
    sheet.bold({4, 3});
    sheet.numberFormat({4, 4}, dayFormat);
    sheet.write(4, 4, Value(report.values.date("dfechahasta")));
}

/// The lines with their expense type or cost centre: each supplier, by name, its documents and under each its lines
/// with an empty row after each; a subtotal of the amounts by formula, the general totals as values.
/// After the rows, a bold row of the label, the documents' total and their balance.
std::function<void(SheetWriter&, const SheetRows&)> amountAndBalance(const QString& label) {
    // The label is copied into the function, which runs long after this call. Amount and balance
    // go to columns 3 and 4, so this fits only shapes with their "Monto" and "Saldo" there, as the
    // two that use it have.
    return [label](SheetWriter& writer, const SheetRows& rows) {
        writer.skip(1);
        const int at = writer.row();
        writer.cell(at, 1, Value(label), CellFormat::None, true);
        writer.cell(at, 3, Value(sumOf(rows, numberOf("nmontotota"))), CellFormat::Amount, true);
        writer.cell(at, 4, Value(sumOf(rows, numberOf("nsaldodocu"))), CellFormat::Amount, true);
        writer.skip(1);
    };
}

// Writes a document row once and its lines under it, in their own five columns, from the same
// table. `expense` changes only the spelling of two headings, the heading of the type column and
// that column's format; the data columns are the same in both cases.
SheetShape describedShape(bool expense) {
    // The opening and closing functions are separate objects that get copied, so a plain captured
    // number would not be shared. Through the pointer, the closing reads the row the opening of
    // the same supplier stored. Each call makes its own, so two workbooks do not mix.
    auto first = std::make_shared<int>(0);
    return {.columns = {textColumn(" Documento ", "cnumdocume"), capitals(" Estado ", "cstatdocum", CellFormat::Text),
                        amountColumn(" Monto        ", "nmontotota").formatted(fourDecimals),
                        amountColumn("    Saldo     ", "nsaldodocu").formatted(fourDecimals),
                        dayColumn("Inicio", "dfechainic", DayCell::Day),
                        dayColumn(expense ? "Cancelacion" : "Cancelación", "dfechafina", DayCell::Day),
                        dayColumn(expense ? "Fec Ultimo Pago" : "Fec Último Pago", "dfechaulti", DayCell::Day),
                        dayColumn("Fec Prox Pago", "dfechapago", DayCell::Day)},
            .groups = {{.by = {"ccodprovee", "ccompania"},
                        .opening =
                            [first](SheetWriter& writer, const Row& row) {
                                const int at = writer.row();
                                writer.cell(at, 1, Value(row.text("ccodprovee").trimmed()), CellFormat::Text, true);
                                writer.cell(at, 2, Value(row.text("ccompania").trimmed()), CellFormat::None, true);
                                styleText(writer.sheet(), {at, 1, at, 2}, 10, true, sheetBlue);
                                // The row reached after this is stored as the start of the
                                // subtotal's range. It can't be worked out afterwards from the
                                // number of rows, because documents, lines and gaps each take up
                                // rows of their own.
                                writer.skip(2);
                                *first = writer.row();
                            },
                        // In the empty row after the last line, or after the last document where it has none.
                        .closing =
                            [first](SheetWriter& writer, const SheetRows& rows) {
                                // With the last line in row 20, the gap after it has moved the
                                // writer to row 22, so the total goes in row 21. If the last
                                // document has no lines and stands in row 20, the writer is at row
                                // 21 and the total goes there as well.
                                const int at = lineless(rows.rows[rows.end - 1]) ? writer.row() : writer.row() - 1;
                                writer.cell(at, 1, Value(QString("Total Proveedor")), CellFormat::None, true);
                                writer.sheet().numberFormat({at, 3}, amountFormat);
                                // Sums from the supplier's first row down to the one above the
                                // total. Only the amount gets a subtotal: in column 4 the lines
                                // have their quantities, which a formula over that column would
                                // add to the balances.
                                writer.sheet().writeSum(at, 3, {*first, 3, at - 1, 3});
                                writer.sheet().bold({at, 3});
                                // Brings the writer to two rows below the total whichever case
                                // applied. With the total in row 21 it moves on by 1 from row 22
                                // or by 2 from row 21, and reaches row 23 both times.
                                writer.skip(at + 2 - writer.row());
                            }}},
            .blocks = {"ccodprovee", "cnumdocume"},
            .lines = {{" Producto ",
                       [](const Row& row) {
                           // The code is filled with spaces to 15 characters so the dashes stand
                           // in the same position: "A12" gets 12 spaces and then the dash. A
                           // longer code is not cut and pushes its dash to the right.
                           return Value(row.text("cnumproduc").leftJustified(15) + "-" +
                                        row.text("cdescprodu").trimmed());
                       },
                       CellFormat::Text},
                      {expense ? " Tipo de Gasto" : " Tipo de Centro de Costo",
                       [](const Row& row) { return Value(row.text("cdescgasto").trimmed()); },
                       expense ? CellFormat::Text : CellFormat::None},
                      textColumn(" Medida", "cunimedida"),
                      amountColumn(" Cantidad", "ncantidad").formatted(fourDecimals),
                      amountColumn("Precio", priceWithTax)},
            .hasLine = [](const Row& row) { return !lineless(row); },
            .lineGap = 1,
            .totalClosing = amountAndBalance("Monto General"),
            // The lines' headings are not bold.
            .ending =
                [](SheetWriter& writer, const SheetRows&) {
                    // Row 8 holds the lines' headings, one under the documents' headings in row 7.
                    // The row is fixed here, so it has to change together with headingRow in the
                    // two entries that use this shape.
                    writer.sheet().restyle({8, 1, 8, 5}, [](CellStyle& cell) { cell.bold = false; });
                },
            .fitFrom = 1,
            .fitTo = 9,
            .widths = {{1, 10}, {2, 8}, {9, 8}, {10, 8}}};
}

/// Balances by supplier: the supplier's heading, its documents, a subtotal summing them by formula; the general total
/// as values. The installation that merges them has the heading in one cell and the state as a text.
SheetShape balancesShape(bool merged) {
    // Each row of the table gives one row in the sheet, with no lines or gaps between; the closing
    // depends on that to find its range.
    return {.columns = {textColumn(" Documento ", "cnumdocume"),
                        capitals(" Estado ", "cstatdocum", merged ? CellFormat::Text : CellFormat::None),
                        plainNumber(" Monto        ", "nmontotota"), plainNumber("    Saldo     ", "nsaldodocu"),
                        dayColumn("Inicio", "dfechainic", DayCell::Day),
                        dayColumn("Cancelacion", "dfechafina", DayCell::Day),
                        dayColumn("Fec Ultimo Pago", "dfechaulti", DayCell::Day),
                        dayColumn("Fec Prox Pago", "dfechapago", DayCell::Day),
                        entryColumn("Asiento #", EntryNumber::AsStored, CellFormat::None)},
            .groups = {{.by = {"ccodprovee", "ccompania"},
                        .opening =
                            [merged](SheetWriter& writer, const Row& row) {
                                const int at = writer.row();
                                if (merged) {
                                    // Code, name and identity number are joined with single spaces
                                    // in column 1, and the cell is then merged over columns 1 to
                                    // 3. Where one of them is empty, its space remains.
                                    writer.cell(at, 1,
                                                Value(row.text("ccodprovee").trimmed() + " " +
                                                      row.text("ccompania").trimmed() + " " +
                                                      row.text("cnumcedula").trimmed()),
                                                CellFormat::Text, true);
                                    mergedText(writer.sheet(), {at, 1, at, 3});
                                    styleText(writer.sheet(), {at, 1, at, 3}, 10, true, supplierBlue);
                                } else {
                                    // Not merged, the three parts go to separate cells in columns
                                    // 1 to 3, in this order.
                                    for (const auto& [column, name] :
                                         {std::pair{1, "ccodprovee"}, {2, "ccompania"}, {3, "cnumcedula"}}) {
                                        writer.sheet().write(at, column, Value(row.text(name).trimmed()));
                                        styleText(writer.sheet(), {at, column}, 10, true, sheetBlue);
                                    }
                                }
                                writer.skip(2);
                            },
                        .closing =
                            [](SheetWriter& writer, const SheetRows& rows) {
                                Worksheet& sheet = writer.sheet();
                                const int at = writer.row();
                                // Counts back from the current row by the number of rows in the
                                // group: three documents in rows 10 to 12 leave the writer at 13,
                                // and 13 - 3 gives 10. An extra or skipped row inside the group
                                // would shift the range.
                                const int first = at - int(rows.end - rows.first);
                                writer.cell(at, 1, Value(QString("Saldo del Cliente")), CellFormat::None, true);
                                for (const int column : {3, 4}) {
                                    sheet.numberFormat({at, column}, amountFormat);
                                    sheet.writeSum(at, column, {first, column, at - 1, column});
                                    sheet.bold({at, column});
                                }
                                writer.skip(2);
                            }}},
            .totalClosing = amountAndBalance("Total General"),
            .fitFrom = 1,
            .fitTo = 9};
}

/// The suppliers' totals with their kind, the share of them written told meanwhile.
SheetShape supplierTypesShape(Session& session) {
    // Keeps a reference to the session for the progress message, so the shape must not be used
    // after the session has gone.
    return {.columns = {textColumn("Código de Proveedor", "ccodprovee"),
                        textColumn("Nombre del Proveedor", "ccompania"),
                        {"Tipo de Proveedor",
                         [](const Row& row) {
                             // Compared without trimming: only exactly "N" is national, and
                             // everything else, an empty value too, comes out as "Extranjero".
                             return Value(QString(row.text("cchkextran") == "N" ? "Nacional" : "Extranjero"));
                         },
                         CellFormat::Text},
                        amountColumn("Saldo a la fecha de generación", "nmontotota")},
            .progress =
                [&session](qsizetype index, qsizetype total) {
                    // The index starts at 0, so one is added to reach 100 % on the last row. Three
                    // rows give 33, 67 and 100.
                    session.user.notice("Creando archivo adjunto..." +
                                        QString::number(qRound(double(index + 1) * 100 / double(total))) + " %");
                },
            .fitFrom = 2,
            .fitTo = 10,
            .widths = {{1, 13.30}}};
}

/// The purchased product lines and their cost, totalled.
SheetShape productLinesShape() {
    // The sum and its label are placed by number: costOf under column 12, which shows the same
    // product, and "Total" beside it in column 11. A column added before them moves both, and the
    // numbers have to follow.
    return {.columns = {storedText("Factura", "cnumdocume"), dayColumn("Fecha", "dfechdocum", DayCell::Text),
                        storedText("Asiento", "cnumasient"), storedText("Cod Producto", "cnumproduc"),
                        storedText("Localizacion", "cnomproduc"), storedText("Familia", "cdesccateg"),
                        storedText("Fuente", "cdescfuent"), storedText("Depto", "cdescdepto"),
                        storedText("Unid Medida", "cnombcorto"), amountColumn("Unidades", "ncantidad"),
                        amountColumn("Costo/Unit", "npreciouni"), amountColumn("Costo/Total", costOf)},
            .sums = {{12, costOf}},
            .total = "Total",
            .totalColumn = 11,
            .totalGap = 2,
            .fitFrom = 1,
            .fitTo = 12,
            .widths = {{1, 17}}};
}

/// The products of each department, under its heading, with an unlabelled total of its quantities and cost.
SheetShape departmentsShape() {
    // The total row puts the quantity in column 4 and the cost in column 6, under the columns that
    // show them, so the order of these columns is tied to the closing function.
    return {.columns = {storedText("Código", "cnumproduc"), storedText("Productos", "cnomproduc"),
                        storedText("Familia", "cdesccateg"), amountColumn("Cantidad", "ncantidad"),
                        amountColumn("Precio de Costo", "npreciouni"), amountColumn("Costo Total", costOf),
                        storedText("Unidad de Medida", "cnombcorto")},
            .heading = false,
            .groups = {{.by = {"ccodigodep"},
                        .opening =
                            [](SheetWriter& writer, const Row& row) {
                                // No separator is added between the code and the description; both
                                // are written untrimmed.
                                writer.cell(writer.row(), 1,
                                            Value("Departamento:" + row.text("ccodigodep") + row.text("cdescdepto")),
                                            CellFormat::Text, true);
                                writer.skip(2);
                            },
                        .closing =
                            [](SheetWriter& writer, const SheetRows& rows) {
                                Decimal quantity, cost;
                                // Goes over this department's rows only. Quantities 2 and 3 at
                                // prices 5 and 4 give a quantity of 5 and a cost of 22.
                                for (qsizetype index = rows.first; index < rows.end; ++index) {
                                    quantity += rows.rows[index].number("ncantidad");
                                    cost += costOf(rows.rows[index]);
                                }
                                writer.cell(writer.row(), 4, Value(quantity), CellFormat::Amount);
                                writer.cell(writer.row(), 6, Value(cost), CellFormat::Amount);
                                writer.skip(1);
                            },
                        .headings = true}},
            .fitFrom = 1,
            .fitTo = 12,
            .widths = {{1, 17}}};
}

/// The balances to pay in the bank's format: no thousands separator, the dates as eight digits, no total.
SheetShape paganetShape() {
    // Unlike storedText, this trims the value and leaves the cell in the general format.
    const auto stored = [](const QString& heading, const QString& column) {
        return SheetColumn{heading, [column](const Row& row) { return Value(row.text(column).trimmed()); },
                           CellFormat::None};
    };
    return {.columns = {stored(" Código del Beneficiario ", "ccodprovee"),
                        stored(" Compañía ", "ccompania"),
                        stored(" Número de Factura ", "cnumdocume"),
                        amountColumn(" Monto        ", "nsaldodocu"),
                        {"    Moneda     ",
                         [](const Row& row) {
                             // Only currency "001" becomes "COL"; any other code, or none, becomes
                             // "USD".
                             return Value(QString(row.text("ccodmoneda").trimmed() == "001" ? "COL" : "USD"));
                         },
                         CellFormat::None},
                        dateColumn("Fecha de Pago", "dfechapago"),
                        dateColumn("Fecha de Factura", "dfechainic"),
                        {"Referencia", [](const Row&) { return Value(QString()); }, CellFormat::None}},
            // The row under the headings stays empty.
            .groups = {{.by = {}, .opening = [](SheetWriter& writer, const Row&) { writer.skip(1); }}},
            .ending =
                [](SheetWriter& writer, const SheetRows& rows) {
                    // Without rows the range below would begin one row after its own end.
                    if (rows.end == rows.first)
                        return;
                    // The writer stands one row past the data. With the headings in row 7 and row
                    // 8 empty, three rows fill 9 to 11 and the writer is at 12, so last is 11 and
                    // first is 11 - 3 + 1 = 9.
                    const int last = writer.row() - 1;
                    const int first = last - int(rows.end - rows.first) + 1;
                    // Done once the rows are written, so that it replaces the format the amount
                    // column gave its cells.
                    writer.sheet().numberFormat({first, 4, last, 4}, "0.00");
                    // Columns 6 and 7 are the payment and invoice dates. The cells keep their
                    // values and only show them as digits, so a 5 March appears as the year
                    // followed by 0305.
                    writer.sheet().numberFormat({first, 6, last, 7}, "yyyymmdd;@");
                },
            .fitFrom = 1,
            .fitTo = 9,
            .widths = {{1, 10}, {2, 8}, {9, 8}, {10, 8}}};
}

/// A fixed text of a title line.
std::function<QString(const Session&)> fixed(const char* text) {
    // Only the pointer is kept, and the text is read when the title is written. It has to stay
    // valid until then, as string literals do. It is read as UTF-8 because of the accents.
    return [text](const Session&) { return QString::fromUtf8(text); };
}

/// The company, "Núcleo de Cuentas por Pagar" and "Saldos Actuales de Provedores", and "Detalle de Saldos" in that
/// row.
std::vector<TitleLine> balanceTitles(int detailRow) {
    // Only the company is large and blue; the others take the defaults of size 10, bold and no
    // colour. Passing 5 as the row leaves row 4 empty.
    return {{1, 1, company, 20, true, true},
            {2, 1, fixed("Núcleo de Cuentas por Pagar")},
            {3, 1, fixed("Saldos Actuales de Provedores")},
            {detailRow, 1, fixed("Detalle de Saldos")}};
}

/// The titles of the lines by expense type or by cost centre.
std::vector<TitleLine> describedTitles(const char* title) {
    std::vector<TitleLine> titles = balanceTitles(4);
    // Replaces the text of the fourth title, "Detalle de Saldos", and keeps its position and
    // style. It depends on the order of the list in balanceTitles.
    titles[3].text = fixed(title);
    return titles;
}

// Gives a shape function without arguments the signature the table expects, for sheets that depend
// neither on the session nor on the report.
template <SheetShape (*make)()>
SheetShape plain(Session&, const Report&) {
    return make();
}

// Stands before the table because that copies it while being built, and objects in one source file
// are initialised in the order they are defined. The order also puts a document's entries next to
// each other.
const QStringList byDocument{"ccodprovee", "ccompania", "cnumdocume", "cnumasient"};

// In each entry that groups by supplier, gatheredBy begins with the supplier's code and name, in
// either order. Both orders keep a supplier's rows together; the first column decides whether the
// sheet runs by code or by name.
const PurchaseSheet sheets[] = {
    {.layouts = {"cpredocumE", "cpredocumS"},
     .titles = balanceTitles(4),
     .headingRow = 7,
     .gatheredBy = {"ccodprovee", "ccompania", "cnumcedula"},
     .shape = [](Session&, const Report&) { return balancesShape(false); }},
    {.layouts = {mergedBalancesSheet},
     .titles = balanceTitles(4),
     .headingRow = 7,
     .gatheredBy = {"ccompania", "ccodprovee", "cnumcedula"},
     .shape = [](Session&, const Report&) { return balancesShape(true); },
     .titlesMerged = 5},
    {.layouts = {"cpredocum6"},
     .titles = {{1, 3, company, 14, true, true},
                {2, 4, fixed("Núcleo de Cuentas por Pagar"), 10, true, true},
                {3, 4, [](const Session& s) { return s.workDate().toString("dd/MM/yyyy"); }, 10, true, true},
                {5, 1, fixed("Saldos Actuales de Provedores"), 10, true, true},
                {6, 1, fixed("Detalle de Saldos"), 10, true, true}},
     .headingRow = 8,
     .shape = [](Session& session, const Report&) { return supplierTypesShape(session); },
     .blueHeadings = true},
    {.layouts = {"inredepfuen"},
     .titles = {{1, 1, company, 14, true, true}, {2, 5, preparedBy, 8}, {4, 3, fixed("Reporte de Inventarios"), 14}},
     .headingRow = 7,
     .shape = plain<productLinesShape>},
    {.layouts = {"inredepfue1", "inredepfue2"},
     .titles = {{1, 1, company, 14, true, true}, {2, 5, preparedBy, 8}, {4, 3, fixed("Reporte de Compras"), 12}},
     .headingRow = 5,
     .gatheredBy = {"ccodigodep", "cdescdepto"},
     .shape = plain<departmentsShape>},
    {.layouts = {paganetSheet},
     .titles = balanceTitles(4),
     .headingRow = 7,
     .gatheredBy = {"ccodprovee", "ccompania"},
     .shape = plain<paganetShape>,
     // Only what is still to pay goes to the bank: neither a voided document nor one paid in full.
     .keeps =
         [](const Row& row) {
             // The state is compared trimmed and in capitals, so " n " is left out too. The
             // balance must be above zero, which drops negative balances along with those fully
             // paid.
             return row.text("cstatdocum").trimmed().toUpper() != "N" && row.number("nsaldodocu") > Decimal();
         }},
    {.layouts = {detailedBalanceSheet},
     .titles = balanceTitles(5),
     .headingRow = 7,
     .gatheredBy = byDocument,
     .shape = detailedBalanceShape},
    {.layouts = {specialDetailSheet},
     .titles = balanceTitles(5),
     .headingRow = 7,
     .gatheredBy = byDocument,
     .shape = specialDetailShape},
    {.layouts = {datedDetailSheet},
     .titles = balanceTitles(5),
     .headingRow = 7,
     .gatheredBy = byDocument,
     .shape = datedDetailShape,
     .above = filteredRange},
    {.layouts = {expenseTypeSheet},
     .titles = describedTitles("Tipo de Gasto"),
     .headingRow = 7,
     .gatheredBy = {"ccompania", "ccodprovee", "cnumdocume"},
     .shape = [](Session&, const Report&) { return describedShape(true); }},
    {.layouts = {costCentreSheet},
     .titles = describedTitles("Tipo de Centro de Costo"),
     .headingRow = 7,
     .gatheredBy = {"ccompania", "ccodprovee", "cnumdocume"},
     .shape = [](Session&, const Report&) { return describedShape(false); }},
};

/// The rows gathered by those columns in ascending order, each gathering's rows in the table's order.
Table gathered(const Table& rows, const QStringList& by) {
    if (by.isEmpty())
        return rows;
    // Row numbers are sorted instead of the rows, so each row is copied just once, at the end.
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps rows with equal keys as they were: suppliers B, A, B give the order 1,
    // 0, 2, with the two B rows still in sequence.
    std::ranges::stable_sort(order, [&](qsizetype a, qsizetype b) {
        // The first column that differs decides. When none differs the answer is false, as a sort
        // requires for equal elements.
        for (const QString& column : by)
            if (const auto c = compare(rows[a][column], rows[b][column]); c != 0)
                return c < 0;
        return false;
    });
    Table result(rows.columns());
    for (const qsizetype index : order)
        result.append(rows[index]);
    return result;
}

} // namespace

// Returns false for a layout that has no entry, before anything is written, so the caller can
// still fill the same workbook in another way.
bool writePurchaseWorkbook(Session& session, const Report& report, Workbook& workbook) {
    const auto sheet =
        std::ranges::find_if(sheets, [&](const PurchaseSheet& s) { return s.layouts.contains(report.layout); });
    if (sheet == std::end(sheets))
        return false;
    Worksheet& worksheet = workbook.sheet();
    for (const TitleLine& line : sheet->titles) {
        worksheet.write(line.row, line.column, Value(line.text(session)));
        // The colour is optional: a title that is not blue is passed none, not black.
        styleText(worksheet, {line.row, line.column}, line.size, line.bold,
                  line.blue ? std::optional(sheetBlue) : std::nullopt);
        // The merge runs from the title's own column to the column with this number, so 5 with a
        // title in column 1 covers columns 1 to 5.
        if (sheet->titlesMerged > 0)
            mergedText(worksheet, {line.row, line.column, line.row, sheet->titlesMerged});
    }
    if (sheet->above)
        sheet->above(worksheet, report);
    // A copy, because the report is constant and the filter below removes rows.
    Table rows = report.rows;
    if (sheet->keeps)
        for (qsizetype index = rows.size() - 1; index >= 0; --index)
            if (!sheet->keeps(rows[index]))
                rows.remove(index);
    // The shape is built only now, since it may depend on the session's installation. The same
    // rows are then sorted, after the filter, so groups and totals never see a row that was left
    // out.
    SheetWriter writer(worksheet, sheet->shape(session, report), sheet->headingRow);
    writer.write(gathered(rows, sheet->gatheredBy));
    // Applied after writing, so the blue goes over the headings the writer has placed. The width
    // comes from the writer's columns and needs no number of its own here.
    if (sheet->blueHeadings)
        styleText(worksheet, {sheet->headingRow, 1, sheet->headingRow, int(writer.columns().size())}, 10, true,
                  sheetBlue);
    return true;
}

bool deliverPurchaseWorkbook(Session& session, const Report& report, bool cloud, const QString& path) {
    // The workbook is made inside the function handed over, which captures by reference and so
    // relies on session and report still being there when it runs.
    const std::optional<Workbook> workbook = exportedWorkbook(session, [&] {
        Workbook made;
        if (!writePurchaseWorkbook(session, report, made)) {
            // The general shape is built from the layout's stored definition under the same name.
            // It starts at the writer's default row, as no titles were written above it.
            LayoutSheet sheet = layoutSheet(session.devices->layouts[report.layout], report);
            SheetWriter(made.sheet(), std::move(sheet.shape)).write(sheet.rows);
        }
        return made;
    });
    // No workbook came back, so nothing is delivered and the caller gets false.
    if (!workbook)
        return false;
    std::optional<QString> target;
    // The path matters only here; otherwise it is ignored and the target stays unset. A path of
    // spaces counts as empty and falls back to "SaldosExcel" in the kept folder, the name being
    // joined on without adding a separator.
    if (cloud) {
        target = path.trimmed();
        if (target->isEmpty())
            target = keptFolder(session).orDefault() + "SaldosExcel";
    }
    return deliverWorkbook(session, *workbook, "Compras", target);
}

} // namespace nivar
