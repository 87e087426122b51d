/*
 * Turns the rows of a finished Report into Excel sheets: one line per document with its tax split
 * by rate, a summary by document type, or the fiscal listing with sums by type. `writeTaxWorkbook`
 * chooses between the fiscal and the per-document sheets, and both per-document entries run
 * through `documentWorkbook`, which first has the database fill in the taxes by rate. The builders
 * write their heading cells at fixed places, describe columns, groups and ending in a SheetShape,
 * and hand it to SheetWriter with the rows. The shapes' lambdas hold local totals and labels by
 * reference, so these must be complete before `write` and outlive it. Rows are told apart by the
 * text in `tipo`, and rows of one kind are taken to stand together.
 */
#include "reports/taxes/tax_workbooks.h"

#include "core/output_files.h"
#include "core/reports.h"
#include "core/session.h"
#include "db/dialect.h"
#include "reports/kit/sheet_writer.h"
#include "reports/taxes/tax_report.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace nivar {
namespace {

// These texts are matched against `tipo`. Notes and sales must equal theirs, while the purchases'
// text is tried only as a prefix, in the summary. In the per-document sheet whatever is neither a
// sale nor a note counts as a purchase, so a spelling that differs from the rows' moves them there
// without any error.
const QString purchasesKind = "Compras";
const QString notesKind = "NOTA DE CREDITO / DEBITO";
const QString salesKind = "Ventas";

/// The columns that the taxes at 1 % and at 13 % are added under.
const QString taxAt1 = "nimpues01";
const QString taxAt13 = "nimpues13";

// Trimmed because the kinds are compared for equality, which padding from the database would
// defeat.
QString kindOf(const Row& row) {
    return row.text("tipo").trimmed();
}
bool isNote(const Row& row) {
    return kindOf(row) == notesKind;
}
bool isSale(const Row& row) {
    return kindOf(row) == salesKind;
}

/// The heading block of the per-document workbooks: the company in blue, the report's lines, and at `column` the
/// option, the user and the day.
void documentHeading(Session& session, Worksheet& sheet, const Report& report, int column) {
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.write(2, 1, "Núcleo de Inventarios");
    sheet.write(3, 1, report.values.text("vpbc_detcompra1"));
    sheet.write(4, 1, report.values.text("lcdescripcion"));
    sheet.write(5, 1, report.values.text("vpbc_detcompra2"));
    sheet.write(2, column, "Código Opción: " + session.values().vpbc_codiopcion);
    sheet.write(3, column, "Preparado por: " + session.vpbc_nomusuario);
    sheet.write(4, column, "Fecha: " + QDate::currentDate().toString("dd/MM/yyyy"));
    // Ranges run first row, first column, last row, last column: with `column` 8 this is rows 1 to
    // 5 of columns 1 to 8.
    sheet.bold({1, 1, 5, column});
    sheet.restyle({1, 1}, [](CellStyle& style) {
        style.size = 20;
        style.colour = sheetBlue;
    });
}

/// Shown when it can be made, else the plain box.
bool shown(Session& session, const Workbook& workbook) {
    // A trial run in a scratch directory comes before the delivery. The directory belongs to this
    // `if` alone and is removed when the statement ends, so nothing delivered may refer to it.
    if (QTemporaryDir scratch; !workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return false;
    }
    return deliverWorkbook(session, workbook, "Diferencia_impuestos", std::nullopt);
}

/// The taxes at 1 % and at 13 % of every row, from the routines of its kind, in one statement: a later row of a rate
/// takes the place of an earlier one, and a note shows its own tax made positive. Nothing when they cannot be read.
std::optional<Table> withTaxesByRate(Session& session, const Table& rows) {
    // Three lists of equal length with one entry per row, so an entry's position identifies its
    // row. They travel as single texts joined by character 31, and the statement splits on the
    // same character; the two sides must change together.
    QStringList kinds, keys, notes;
    for (const Row& row : rows) {
        kinds += isSale(row) ? "V" : isNote(row) ? "N" : "C";
        keys += row.text("cllavedocu").trimmed();
        notes += row.number("nnumdocume").toString();
    }
    // Each row meets all three routines, but the `case` expressions pass null to those of the
    // other kinds. They also keep the casts to the rows they suit: a purchase's key is never cast
    // to integer, so it may hold letters. `n` carries the row's position through to the result.
    const Sql statement(
        "select k.n, t.nimpuestos, t.nmonto from " +
            dialect::sideBySide({dialect::textList(":tipos", QChar(31)), dialect::textList(":llaves", QChar(31)),
                                 dialect::textList(":notas", QChar(31))},
                                "k", {"tipo", "llave", "nota", "n"}) +
            " cross join lateral (select v.nimpuestos, v.nmonto from usp_sel_fact_obtenerimpuestosventas(case when k.tipo = 'V' then "
            "cast(k.llave as integer) end) v union all select c.nimpuestos, c.nmonto from "
            "usp_sel_fact_obtenerimpuestoscompras(case when k.tipo = 'C' then k.llave end) c union all select "
            "o.nimpuestos, o.nmonto from usp_sel_fact_obtenerimpuestosnotas(case when k.tipo = 'N' then k.llave end, case "
            "when k.tipo = 'N' then cast(k.nota as numeric) end) o) t order by k.n",
        {{"tipos", kinds.join(QChar(31))}, {"llaves", keys.join(QChar(31))}, {"notas", notes.join(QChar(31))}});
    Table found;
    try {
        found = session.db.orSay({"No hay impuestos para el documento", Icon::Stop}).query(statement);
    } catch (const Refusal& refusal) {
        session.user.tell(refusal.message);
        return std::nullopt;
    }
    // Works on a copy, so the report's own rows stay as they were. Both columns start at 0, which
    // leaves an amount in every row, even where no tax of that rate is found.
    Table taxed = rows;
    for (const QString& column : {taxAt1, taxAt13})
        taxed.compute(column, [](const Row&) { return Value(Decimal()); });
    for (const Row& tax : found) {
        // `n` counts from 1 and the table from 0: `n` = 3 belongs to index 2.
        const qsizetype index = tax.number("n").toInteger() - 1;
        const Decimal rate = tax.number("nimpuestos");
        // Only these two rates have a column. A tax at 4 % is passed over here and shows in
        // neither, though it is still part of the row's `nmontoimpu`.
        const QString column = rate == Decimal(1) ? taxAt1 : rate == Decimal(13) ? taxAt13 : QString();
        if (column.isEmpty())
            continue;
        const Row& row = taxed[index];
        // For a note the routine decides only which column is filled; the amount is the row's own
        // tax without its sign, so -130 shows as 130.
        taxed.set(index, column, isNote(row) ? row.number("nmontoimpu").abs() : tax.number("nmonto"));
    }
    return taxed;
}

/// The totals of one side: its tax and its exempt amount.
struct SideTotals {
    Decimal tax;
    Decimal exempt;
};

// Columns 5 and 7 are "Impuestos" and "Total Exento" of the per-document sheet, so a shift of its
// columns has to be followed here. The writer moves down one row afterwards, so the next cells do
// not overwrite the total.
void totalRow(SheetWriter& writer, const QString& label, const SideTotals& totals) {
    writer.cell(writer.row(), 1, label, CellFormat::None);
    writer.cell(writer.row(), 5, totals.tax, CellFormat::Amount);
    writer.cell(writer.row(), 7, totals.exempt, CellFormat::Amount);
    writer.skip(1);
}

/// The per-document workbook: purchases and notes, their total before the sales, the sales, the closing total and the
/// difference of the taxes.
bool documentWorkbook(Session& session, const Report& report, const TaxOptions& options, bool notes) {
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    // Asked for before the sheet is begun. On failure the user has already been told why, so the
    // export ends here without a second message.
    const std::optional<Table> rows = withTaxesByRate(session, report.rows);
    if (!rows)
        return false;
    qsizetype purchases = 0, noteRows = 0, sales = 0;
    SideTotals bought, sold;
    for (const Row& row : *rows) {
        (isSale(row) ? sales : isNote(row) ? noteRows : purchases) += 1;
        // Notes count on the purchases' side with the sign they carry: purchases with a tax of 500
        // and a note of -130 give 370, although the rate column shows that note as 130.
        SideTotals& side = isSale(row) ? sold : bought;
        side.tax += row.number("nmontoimpu");
        side.exempt += row.number("nmontoexce");
    }
    // The label follows what is really in the rows. With `notes` set, 3 purchases and 2 notes give
    // "Compras y Notas", and 2 notes alone give "Notas". Without note rows, or with `notes` unset,
    // it stays "Compras".
    const QString purchasesLabel = !notes || noteRows == 0 ? "Total de impuestos en Compras :  "
                                   : purchases > 0         ? "Total de impuestos en Compras y Notas :  "
                                                           : "Total de impuestos en Notas :  ";

    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    documentHeading(session, sheet, report, 8);
    // Written by hand because the shape below turns its own heading off. The order here must match
    // the order of the shape's columns.
    sheet.writeLabels(7, 1, "Documento|Total Sin Impuestos|1%|13%|Impuestos|Fecha|Total Exento|Total Gravado");
    sheet.bold({7, 1, 7, 8});
    sheet.numberFormat({1, 1, 7, 8}, textFormat);
    // The inner lambda takes its own copy of the column name, because it runs during `write`, when
    // the reference given to `amountOf` is long gone.
    const auto amountOf = [](const QString& column) {
        return [column](const Row& row) { return Value(row.number(column)); };
    };
    SheetShape shape{
        .columns = {textColumn("Documento", "cnumdocume"),
                    {.heading = "Total Sin Impuestos", .value = amountOf("nmontotota")},
                    {.heading = "1%", .value = amountOf(taxAt1)},
                    {.heading = "13%", .value = amountOf(taxAt13)},
                    {.heading = "Impuestos", .value = amountOf("nmontoimpu")},
                    {.heading = "Fecha",
                     .value = [](const Row& row) { return Value(row.date("fecha").toString("dd/MM/yyyy")); },
                     .format = CellFormat::Text},
                    {.heading = "Total Exento", .value = amountOf("nmontoexce")},
                    {.heading = "Total Gravado",
                     .value =
                         [](const Row& row) {
                             // Normally the sum of taxable amount, tax and exempt amount: 1000,
                             // 130 and 200 show 1330. A note without an exempt amount shows
                             // `nmontograb` alone, so 1000 with a tax of 130 stays 1000; a note
                             // with an exempt amount is summed like the rest.
                             const Decimal taxed = row.number("nmontograb");
                             if (isNote(row) && row.number("nmontoexce").isZero())
                                 return Value(taxed);
                             return Value(taxed + row.number("nmontoimpu") + row.number("nmontoexce"));
                         }}},
        .heading = false,
        .groups = {{.by = {"tipo"},
                    .titles =
                        [&](const Row& row) {
                            if (!isSale(row))
                                return QStringList{kindOf(row)};
                            // Under "Todo" without purchases the sales stand without their heading.
                            return purchases + noteRows > 0 || options.side == TaxSide::Sales ? QStringList{salesKind}
                                                                                              : QStringList{};
                        },
                    .closing =
                        [&](SheetWriter& writer, const SheetRows& group) {
                            // `end` is the index just past the group, so here there is no
                            // following group. The last group's total is left to `ending`, which
                            // would otherwise repeat it.
                            if (group.end >= group.rows.size())
                                return;
                            // An empty row before the notes' heading, and before the sales the purchases' total.
                            writer.skip(1);
                            // The purchases' total waits until the next group is the sales.
                            // Between purchases and notes there is only the empty row, as both
                            // belong to the same total.
                            if (isSale(group.rows[group.end]))
                                totalRow(writer, purchasesLabel, bought);
                        },
                    .boldTitles = false}},
        .ending = [&](SheetWriter& writer, const SheetRows&) {
            writer.skip(1);
            // Writes the total that the closings have not: the sales' when sales come last,
            // otherwise the purchases'. When both are present, the purchases' total already stands
            // above the sales. Under `All` with no rows, neither is written and only the
            // difference of 0 remains.
            if (options.side == TaxSide::Sales || (options.side == TaxSide::All && sales > 0))
                totalRow(writer, "Total de impuestos en Ventas :  ", sold);
            else if (options.side == TaxSide::Purchases || purchases + noteRows > 0)
                totalRow(writer, purchasesLabel, bought);
            writer.cell(writer.row(), 1, "Diferencia de impuestos :  ", CellFormat::None);
            // Sales less purchases and notes: 800 against 500 gives 300, and a negative figure
            // means the purchases carry more tax.
            writer.cell(writer.row(), 5, sold.tax - bought.tax, CellFormat::Amount);
            writer.skip(1);
        }};
    // Takes the rows with the added rate columns, not `report.rows`, which lack them. Starting at
    // row 9 leaves row 8 empty under the headings.
    const int end = SheetWriter(sheet, std::move(shape), 9).write(*rows);
    sheet.autoFit({1, 1, end, 7});
    return shown(session, workbook);
}

/// A document number's numeric value: its leading digits, without the zeros before them, or 0.
qint64 numericValue(const QString& number) {
    // The leading zeros go before the digits are cut to what a whole number holds: "00000000000000005001" is 5001.
    static const QRegularExpression digits("^\\s*0*(\\d+)");
    const QRegularExpressionMatch found = digits.match(number);
    // Eighteen digits always fit in 64 bits, while nineteen may not, so a longer number keeps its
    // first eighteen. "0042-7" gives 42, "000" gives 0 because the pattern leaves one zero to
    // capture, and "A12" gives 0 for want of a match.
    return found.hasMatch() ? found.captured(1).left(18).toLongLong() : 0;
}

/// A percentage in three characters, with as many decimals as fit.
QString threeWide(const Decimal& percentage) {
    // One decimal is tried first, then none: 5 becomes "5.0", while 12.3 would need four
    // characters and becomes " 12".
    for (int decimals = 1; decimals >= 0; --decimals)
        if (const QString text = percentage.toString(decimals); text.size() <= 3)
            return text.rightJustified(3, ' ');
    // Reached when even the whole number is too wide, as with 1000.
    return "***";
}

} // namespace

// The flag affects only the label of the purchases' total. The rows written are those of the
// report in either case, so the choice must agree with how the report was filled.
bool met_exportdetallado(Session& session, const Report& report, const TaxOptions& options) {
    return documentWorkbook(session, report, options, false);
}

bool met_exportdetalladov2(Session& session, const Report& report, const TaxOptions& options) {
    return documentWorkbook(session, report, options, true);
}

bool met_exportresumido(Session& session, const Report& report) {
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    documentHeading(session, sheet, report, 5);
    sheet.writeLabels(7, 1, "Tipo de Documento|Total Sin Impuestos|Impuestos|Total Excento|Total Gravado");
    sheet.bold({7, 1, 7, 5});
    // Set from the rows, not added up, so the difference rests on one row for each side. A `tipo`
    // beginning with "Compras" is the purchases' and any other the sales'.
    Decimal purchasesTax, salesTax;
    for (const Row& row : report.rows)
        (kindOf(row).startsWith(purchasesKind) ? purchasesTax : salesTax) = row.number("impuestos");
    const auto amountOf = [](const QString& column) {
        return [column](const Row& row) { return Value(row.number(column)); };
    };
    SheetShape shape{.columns = {textColumn("Tipo de Documento", "tipo"),
                                 {.heading = "Total Sin Impuestos", .value = amountOf("total")},
                                 {.heading = "Impuestos", .value = amountOf("impuestos")},
                                 {.heading = "Total Excento", .value = amountOf("nmontoexce")},
                                 {.heading = "Total Gravado", .value = amountOf("nmontograb")}},
                     .heading = false,
                     .ending = [&](SheetWriter& writer, const SheetRows&) {
                         writer.skip(1);
                         writer.cell(writer.row(), 1, "Diferencia de impuestos :  ", CellFormat::None);
                         writer.cell(writer.row(), 3, purchasesTax - salesTax, CellFormat::Amount);
                         writer.skip(1);
                     }};
    const int end = SheetWriter(sheet, std::move(shape), 8).write(report.rows);
    // Comes after `write`, since only then is the last row known. Column 1 holds the type's text
    // and is left out.
    sheet.numberFormat({8, 2, end, 5}, "##,###,###,###.00");
    sheet.autoFit({1, 1, end, 7});
    session.user.notice({});
    shown(session, workbook);
    return true;
}

bool met_excel_tributario(Session& session, const Report& report, const TaxOptions& options) {
    const QString folder = keptFolder(session, Message{"{error}", Icon::Stop}).orDefault();
    // No separator is put in between, so `folder` has to end with its own.
    const QString name = folder + "Reporte_tributario";
    // Asked before any work on the sheet, so a refusal ends the export with nothing built.
    if (workbookRefused(session, name))
        return false;
    session.user.notice("Exportando el reporte a Excel.\nUn momento por favor...");

    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.write(2, 1, "Núcleo de inventarios");
    sheet.write(3, 1,
                "Período desde el " + options.from.toString("dd/MM/yyyy") + " hasta el " +
                    options.to.toString("dd/MM/yyyy"));
    // Sizes step down from 20 to 12 over the three heading rows, and only the first two are
    // coloured.
    for (const auto& [row, size] : {std::pair{1, 20}, {2, 18}, {3, 12}})
        sheet.restyle({row, 1}, [row, size](CellStyle& style) {
            style.bold = true;
            style.size = size;
            if (row < 3)
                style.colour = paletteColour(5);
        });
    const auto amountOf = [](const QString& column) {
        return [column](const Row& row) { return Value(row.number(column)); };
    };
    // Pairs a column's heading with its field. The headings must match those in the shape below
    // letter for letter, because the closing finds the column to write under by its heading.
    const std::vector<std::pair<QString, QString>> summed{{"Costo mercadería", "costomercaderia"},
                                                          {"Venta bruta", "ventabruta"},
                                                          {"Descuento", "descuento"},
                                                          {"Venta gravada", "ventagravada"},
                                                          {"Venta exenta", "ventaexcenta"},
                                                          {"Venta con descuento", "ventadescuento"},
                                                          {"Impuesto de venta", "impuestoventas"},
                                                          {"Total", "total"}};
    SheetShape shape{
        .columns = {{.heading = "Documento",
                     .value = [](const Row& row) { return Value(numericValue(row.text("documento"))); },
                     .format = CellFormat::Text},
                    textColumn("Cliente", "cliente"),
                    {.heading = "Fecha",
                     .value =
                         [](const Row& row) { return Value(row.dateTime("fecha").toString("dd/MM/yyyy hh:mm:ss AP")); },
                     .format = CellFormat::Text},
                    {.heading = "Costo mercadería", .value = amountOf("costomercaderia")},
                    {.heading = "Venta bruta", .value = amountOf("ventabruta")},
                    {.heading = "% Descuento",
                     .value = [](const Row& row) { return Value(threeWide(row.number("porcdescuento"))); }},
                    {.heading = "Descuento", .value = amountOf("descuento")},
                    {.heading = "Venta gravada", .value = amountOf("ventagravada")},
                    {.heading = "Venta exenta", .value = amountOf("ventaexcenta")},
                    {.heading = "Venta con descuento", .value = amountOf("ventadescuento")},
                    {.heading = "Impuesto de venta", .value = amountOf("impuestoventas")},
                    {.heading = "Total", .value = amountOf("total")}},
        .groups = {{.by = {"tipo"},
                    .titles = [](const Row& row) { return QStringList{kindOf(row)}; },
                    .closing =
                        [&](SheetWriter& writer, const SheetRows& group) {
                            // The sums under every amount but the percentage.
                            for (const auto& [heading, column] : summed) {
                                // Adds the group's rows from `first` up to but not including
                                // `end`: 4 and 7 take rows 4, 5 and 6.
                                Decimal sum;
                                for (qsizetype index = group.first; index < group.end; ++index)
                                    sum += group.rows[index].number(column);
                                writer.cell(writer.row(), writer.columnOf(heading), sum, CellFormat::Amount, true);
                            }
                            // After the loop, not inside it, so that all the sums share one row.
                            writer.skip(1);
                        },
                    .boldTitles = true}},
        .ending =
            [&](SheetWriter& writer, const SheetRows&) {
                // These totals come ready from the report's values and are not added up from the
                // rows, so a change to the rows alone does not reach them.
                const Decimal sales = report.values.number("lntotventas");
                const Decimal salesReturns = report.values.number("lntotventasdevo");
                const Decimal purchases = report.values.number("lntotcompras");
                const Decimal purchaseReturns = report.values.number("lntotcomprasdevo");
                writer.skip(1);
                // The returns are stored positive or negative as the report has them and only
                // turned round for display: 40 shows as -40. The last line is the report's own
                // total, not a sum of the four above.
                for (const auto& [label, amount] : std::vector<std::pair<QString, Decimal>>{
                         {"Impuesto por ventas:", sales},
                         {"(-)Impuesto por devoluciones de ventas:", -salesReturns},
                         {"Impuesto por compras:", purchases},
                         {"(-)Impuesto por devoluciones de compras:", -purchaseReturns},
                         {"Total de impuestos:", report.values.number("lntotimpuestos")}}) {
                    writer.cell(writer.row(), 3, label, CellFormat::None, true);
                    writer.cell(writer.row(), 4, amount, CellFormat::Amount, true);
                    writer.skip(1);
                }
            },
        .progress =
            [&](qsizetype index, qsizetype) {
                // The share done of the rows of the row's kind.
                const Table& rows = report.rows;
                const QString kind = kindOf(rows[index]);
                // Walks back to the first row of this kind, which relies on rows of one kind being
                // adjacent; a kind split in two would start again from a low percentage.
                qsizetype first = index;
                while (first > 0 && kindOf(rows[first - 1]) == kind)
                    --first;
                // `end` lies just past the run. With the kind in rows 10 to 29, index 14 is the
                // fifth of 20 and shows 25 %.
                const qsizetype end = runOf(rows, first, {"tipo"});
                session.user.notice("Exportando el reporte a Excel\nUn momento por favor... " +
                                    QString::number(qRound(double(index - first + 1) * 100 / double(end - first))) +
                                    " %");
            },
        .fitTo = 12,
        .widths = {{1, 18}}};
    // The headings land in row 5, which is why the borders and font that follow cover that row
    // across the 12 columns.
    SheetWriter(sheet, std::move(shape), 5).write(report.rows);
    sheet.borders({5, 1, 5, 12});
    sheet.font({5, 1, 5, 12}, "Arial", 11, true);
    session.user.notice({});
    if (QTemporaryDir scratch; !workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return false;
    }
    // Passes the same `name` that `workbookRefused` was asked about, where `shown` passes none;
    // the two uses must keep meaning one file.
    return deliverWorkbook(session, workbook, "Reporte_tributario", name,
                           {.saying =
                                [](const QString& saved) {
                                    return Message("El archivo fue guardado en " + saved + " exitosamente.",
                                                   Icon::Information, " Mensaje del sistema");
                                },
                            .opened = true});
}

// The fiscal choice is tested first, so the question about supplier notes arises only for the
// other documents. The exporters' answers are dropped here, as they tell the user themselves when
// the taxes cannot be read or the workbook cannot be made.
void writeTaxWorkbook(Session& session, const Report& report, const TaxOptions& options) {
    if (options.document == TaxDocument::Fiscal)
        met_excel_tributario(session, report, options);
    else if (withSupplierNotes(session, options))
        met_exportdetalladov2(session, report, options);
    else
        met_exportdetallado(session, report, options);
}

} // namespace nivar
