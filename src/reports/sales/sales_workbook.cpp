/*
 * Builds the sales workbook from a report's rows and hands it to the user. A table of layouts
 * chosen by report type and grouping gives columns, labels and positions; a second step turns the
 * chosen layout into the shape the sheet writer follows, with groups, totals and an ending. An
 * installation's own variant, when one applies, replaces both steps. The callbacks put into a
 * shape keep references to the session and the report, so these must live until the writer is
 * done. The workbook by weight takes a separate route with a fixed shape and shares just the
 * column builders and the delivery.
 */
#include "reports/sales/sales_workbook.h"
#include "core/session.h"

#include "base/texts.h"
#include "core/output_files.h"
#include "core/reports.h"
#include "reports/kit/sheet_writer.h"
#include "reports/sales/sales_quirks.h"
#include "reports/sales/sales_workbook_parts.h"

namespace nivar {

// Derived from the total, not from the exempt and taxed amounts: a total of 113 with taxes of 13
// gives 100.
Decimal amountWithoutTaxes(const Row& row) {
    return row.number("nmontotota") - row.number("nmontoimpu");
}

SheetColumn documentColumn(const QString& heading) {
    return {heading, [](const Row& row) { return Value(QuitaCero(row.text("cnumdocume").trimmed())); },
            CellFormat::Text};
}

SheetColumn entryColumn() {
    return entryColumn("Asiento", EntryNumber::WithoutZeros);
}

// The comparison is exact, so any value but "S" leaves a blank in the cell. When shown, this
// column takes the first place in the invoice layouts and moves the others one to the right, which
// shapeOf makes up for in its label columns.
SheetColumn shippedMark(bool shown) {
    return SheetColumn{"Enviado",
                       [](const Row& row) { return Value(row.optional("cfactenvia").text() == "S" ? "x" : " "); },
                       CellFormat::None}
        .when(shown)
        .boldened();
}

SheetColumn saleDay(bool asDate) {
    return dayColumn("Fecha", "dfechacrea", asDate ? DayCell::Date : DayCell::Text);
}

// The flag is captured by value because the writer calls the function after this one has returned.
// Code "12" and name "Arroz" give "12 Arroz" with the code first, "Arroz 12" otherwise.
SheetColumn productColumn(const QString& heading, bool codeFirst) {
    return {heading,
            [codeFirst](const Row& row) {
                const QString code = row.text("cnumproduc").trimmed();
                const QString name = row.text("cnomproduc").trimmed();
                return Value(codeFirst ? code + " " + name : name + " " + code);
            },
            CellFormat::Text};
}

// Rows are grouped by the register's code alone; its name appears in the title and does not split
// a group.
SheetGroup registerGroup(const QString& subtotal, int column) {
    return {
        .by = {"ccodigocaj"},
        .titles =
            [](const Row& row) { return QStringList{row.text("ccodigocaj") + "-" + row.text("cnombrecaj").trimmed()}; },
        .subtotal = subtotal,
        .subtotalColumn = column};
}

// The index counts from zero, hence the added one: index 49 of 200 reports 25 %. The total must be
// above zero, as it is the divisor. The session is held by reference and has to outlive the
// returned function.
std::function<void(qsizetype, qsizetype)> exportProgress(Session& session) {
    return [&session](qsizetype index, qsizetype total) {
        session.user.notice("Exportando a Excel..." + QString::number(qRound(double(index + 1) * 100 / double(total))) +
                            " %");
    };
}

// The sums run over the whole table given, whatever groups it was written in. The writer ends on
// the row after the taxed total, so the exempt total stands two rows above it; the payment forms'
// table is placed by that distance.
void exemptAndTaxed(SheetWriter& writer, const Table& rows, int column, int gap, const QString& exempt,
                    const QString& taxed) {
    writer.skip(gap);
    writer.cell(writer.row(), column, exempt, CellFormat::None, true);
    writer.cell(writer.row(), column + 1, rows.sum("nmontoexce"), CellFormat::Amount);
    writer.skip(1);
    writer.cell(writer.row(), column, taxed, CellFormat::None, true);
    writer.cell(writer.row(), column + 1, rows.sum("nmontograb"), CellFormat::Amount);
    writer.skip(1);
}

// The places are fixed, so the lines stay put whichever columns of the invoice row are shown.
// Place 4 is left out between the product and its unit.
std::vector<SheetColumn> detailLines() {
    return {
        SheetColumn{"Cantidad", [](const Row& row) { return Value(row.number("ncantidad")); }}.placed(2),
        SheetColumn{"Producto",
                    [](const Row& row) {
                        return Value(row.text("cnumproduc").trimmed() + " " + row.text("cnomproduc").trimmed());
                    },
                    CellFormat::Text}
            .placed(3),
        SheetColumn{"Unidad", [](const Row& row) { return Value(row.text("cnombcorto")); }, CellFormat::Text}.placed(5),
        SheetColumn{"Descuento", [](const Row& row) { return Value(row.number("nmontodesc1")); }}.placed(6),
        SheetColumn{"Monto total", [](const Row& row) { return Value(row.number("npreciotot")); }}.placed(7)};
}

namespace {

/// Installation whose dates are date cells, whose percentages are fractions of the amount without taxes, and whose
/// monthly workbook has no grand total.
NIVAR_QUIRK(fractionsOfAmount, "E002");
/// Installations whose invoices paid from the payable balance are marked in the workbook.
NIVAR_QUIRK(payableInvoicesMarked, "0017", "0345");
/// Installation whose workbook by invoice has no register column with subtotals.
NIVAR_QUIRK(invoicesWithoutRegister, "0244");
/// Installation whose client workbook names the client by its code and name.
NIVAR_QUIRK(clientCodeWithName, "0489");
/// Installation whose detail workbook may show the client's code.
NIVAR_QUIRK(clientCodeInDetail, "0336");

/// What a layout of the workbook knows while it writes.
struct Context {
    // References, not copies: the total and ending callbacks made in sheetOf refer to this object,
    // and through it to these, so all of them must stay alive until the writer has finished.
    Session& session;
    const SalesOptions& options;
    // Looked up once in salesWorkbook. It chooses date cells, the divisor of the percentages and
    // whether the months get a grand total, which must agree with each other.
    bool fractions;
    /// The report's rows and its values.
    const Report& report;

    bool at(const Quirk& quirk) const { return session.fnc_eselcliente(quirk); }
    /// The register's report of the installation with its own routine, whose rows count each client's vouchers.
    bool vouchers() const { return report.rows.has("ncantidadv"); }
    // Needs both the user's option and the installation; the option alone shows nothing.
    bool hours() const { return options.hours && at(salesHourRange); }
    bool byRegister() const { return options.grouping == SalesGrouping::ByRegister; }
};

/// How the rows of a layout stand: one each, by invoice (a row and its lines), or by month.
enum class Blocks { Rows, Invoices, Months };

/// A layout of the sales workbook, which `sheetOf` turns into the writer's shape.
struct SalesSheet {
    // shapeOf fills this type with designated initializers, which must follow the order of
    // declaration, so moving a field breaks them. Fields it leaves out keep the defaults given
    // here.
    std::vector<SheetColumn> columns;
    Blocks blocks = Blocks::Rows;
    /// The register's subtotal row, with subtotals by register: its label and the label's column.
    QString subtotal = "Sub Totales";
    int subtotalColumn = 1;
    /// The month's total row: its label and column, and whether it averages the day's percentages.
    QString monthTotal;
    int monthColumn = 1;
    bool monthAverage = false;
    /// The grand total row; none without a label. Where it is counted, "No. Facturas" and the count come first.
    QString total;
    int totalColumn = 1;
    std::optional<int> countColumn;
    /// The exempt and taxed totals: their labels' column, and how many rows after the last written one they start.
    bool exemptAndTaxed = false;
    int exemptColumn = 4;
    int exemptGap = 2;
    QString exempt = "Total Exento";
    QString taxed = "Total Gravado";
    /// Beside them, the payment forms' totals where the report has them; under them, the vouchers' counts.
    bool paymentForms = false;
    bool voucherCounts = false;
    /// Auto-fitted columns, from B; column A's width.
    int lastFitted = 9;
    double firstWidth = 17;
};

// A total of 113 with a cost of 70 and taxes of 13 leaves 30.
Decimal utility(const Row& row) {
    return row.number("nmontotota") - row.number("nmontocost") - row.number("nmontoimpu");
}

/// The margin in percent of the divisor, rounded; an empty cell over a divisor of zero.
Value percentage(const Decimal& margin, const Decimal& over, bool fraction) {
    // Checked before dividing; a day without cost, for one, gets an empty cell instead of a
    // division by zero.
    if (over.isZero())
        return {};
    // Rounding comes last and to two places in both forms, so a fraction keeps whole percents
    // only: 1 over 3 gives 0.33 as a fraction and 33.33 as a percentage.
    return (fraction ? margin / over : margin * Decimal(100) / over).rounded(2);
}

QString withoutZeros(const QString& number) {
    return QuitaCero(number.trimmed());
}

/// The electronic invoice's number, where the installation shows it.
SheetColumn electronicNumber(const Context& context, const QString& heading, bool of0101) {
    // invoiceColumns calls this twice, for two places in the row, and the flag tells which
    // installation check governs the place. The workbook option counts for the second check and
    // not for the first.
    return textColumn(heading, "numfactelec")
        .when(of0101 ? context.at(invoiceLayoutOf0101)
                     : context.at(electronicNumberInWorkbook) && context.options.workbook);
}

/// How many invoices a client had had at the register, in the register's report of its own routine.
SheetColumn voucherCount(const Context& context) {
    // The rows themselves decide: the column appears when the report brings the count, with no
    // check of the installation.
    return textColumn("Cantidad", "ncantidadv").when(context.vouchers());
}

SheetColumn hourColumn(const Context& context) {
    return textColumn("Hora", "hora").when(context.hours());
}

/// The columns of the reports by day: date, currency, cost, discount, taxes, amounts, utility and percentage.
std::vector<SheetColumn> dayColumns(const Context& context, bool percentOfTotal) {
    // The percentage must stay last and keep the heading "%": the month's average and the grand
    // total find its cell as the last column, and the latter does nothing under another heading.
    return {saleDay(context.fractions),
            textColumn("Moneda", "ccodmoneda"),
            amountColumn("Costo", "nmontocost"),
            amountColumn("Descuento", "nmontodesc"),
            amountColumn("Impuestos", "nmontoimpu"),
            amountColumn("Total sin imp.", amountWithoutTaxes),
            amountColumn("Total", "nmontotota"),
            amountColumn("Utilidad", utility),
            {"%", [percentOfTotal, fractions = context.fractions](const Row& row) {
                 // With fractions the divisor is the amount without taxes and percentOfTotal has
                 // no effect. For a total of 113, taxes of 13 and a cost of 70 the utility is 30,
                 // which gives 0.3 here, and below 26.55 over the total or 42.86 over the cost.
                 if (fractions)
                     return percentage(utility(row), amountWithoutTaxes(row), true);
                 return percentage(utility(row), row.number(percentOfTotal ? "nmontotota" : "nmontocost"), false);
             }}};
}

/// The columns of the reports by invoice.
std::vector<SheetColumn> invoiceColumns(const Context& context, bool byClient) {
    // The order of the pushes is the order on the sheet, and the label columns in shapeOf are
    // counted from it. A column added near the front therefore calls for a look at those numbers.
    const bool byRegister = context.byRegister();
    const bool shipping = context.options.shippingDetails;
    // The installations' columns belong to the workbooks without subtotals.
    const auto without = [byRegister](SheetColumn column) {
        // This can only hide a column. Without subtotals by register, whatever the column's own
        // condition decided still stands.
        if (byRegister)
            column.shown = false;
        return column;
    };
    std::vector<SheetColumn> columns{shippedMark(shipping)};
    columns.push_back({"Documento",
                       [marked = context.at(payableInvoicesMarked)](const Row& row) {
                           QString number = withoutZeros(row.text("cnumdocume"));
                           // The mark is added after the zeros are removed, so QuitaCero sees the
                           // bare number. It needs the installation and a payment form of exactly
                           // "50".
                           if (marked && row.text("ccodformpa") == "50")
                               number += " CXP";
                           return Value(number);
                       },
                       CellFormat::Text});
    if (!byClient) {
        columns.push_back(without(electronicNumber(context, "Factura Electrónica", true)));
        SheetColumn caja = textColumn("Caja", "ccodigocaj");
        // Only the workbook with subtotals can lose this column, since there the group's title
        // already names the register.
        if (byRegister)
            caja.shown = !context.at(invoicesWithoutRegister);
        columns.push_back(caja);
        columns.push_back(textColumn("Cód.", "cidcliente").when(context.options.clientCode));
        columns.push_back(textColumn("Cliente", "cnombrecli"));
    } else {
        // Left out by register, not just hidden, so the client and the date stand one column
        // further left there. The label columns of the client layout allow for it.
        if (!byRegister)
            columns.push_back(textColumn("Caja", "ccodigocaj"));
        columns.push_back({"Cliente",
                           [byRegister, withCode = context.at(clientCodeWithName)](const Row& row) {
                               const QString name = row.text("cnombrecli").trimmed();
                               const QString code = row.text("cidcliente").trimmed();
                               // A null client keeps the bare name. For code "15" and name
                               // "Cliente A" this gives "15 - Cliente A".
                               if (!byRegister && withCode && !row["cidcliente"].isNull())
                                   return Value(code + " - " + name);
                               // Reached by rows the installation's rule did not take. With
                               // subtotals, a row that has a code goes on to the wider separator
                               // below; the rest show the name alone.
                               if (!byRegister || code.isEmpty())
                                   return Value(name);
                               return Value(code + "  -  " + name);
                           },
                           CellFormat::Text});
    }
    // "Por Factura" and "Cliente Factura" without subtotals give the date a date cell; the others its text, as
    // everywhere but at one installation.
    const SalesType type = context.options.type;
    // The report by seller uses these columns too and is not among the exceptions, so its date is
    // text unless percentages are fractions.
    columns.push_back(
        saleDay(context.fractions || (!byRegister && (type == SalesType::ByInvoice || type == SalesType::ByClient))));
    if (byClient)
        columns.push_back(without(hourColumn(context)));
    const QString credit = byClient && byRegister                 ? "No Crédito"
                           : !byClient && !byRegister && shipping ? "No. Guía"
                                                                  : "No. Crédito";
    columns.push_back({credit,
                       [shipping](const Row& row) { return Value(row.text(shipping ? "cnumguia" : "cnumoperac")); },
                       CellFormat::Text});
    columns.push_back(without(voucherCount(context)));
    columns.push_back(amountColumn(byClient && byRegister ? "Costo Mercadería" : "Costo Merc.", "nmontocost"));
    columns.push_back(amountColumn("Descuento", "nmontodesc"));
    columns.push_back(amountColumn("Impuestos", "nmontoimpu"));
    SheetColumn untaxed =
        amountColumn(byClient && byRegister ? "Total sin Imp." : "Total sin Impuestos", amountWithoutTaxes);
    if (!byClient && !byRegister && context.at(invoiceLayoutOf0101)) {
        // The installation writes the exempt and taxed amounts, and totals the amounts without taxes all the same.
        untaxed.value = [](const Row& row) { return Value(row.number("nmontoexce") + row.number("nmontograb")); };
        // The cells and the totals come from different amounts, so the total equals the sum of the
        // column only where exempt plus taxed matches the total less taxes in each row.
        untaxed.totalled = amountWithoutTaxes;
    }
    columns.push_back(untaxed);
    columns.push_back(amountColumn("Total Factura", "nmontotota"));
    // The client workbook with subtotals by register is the one invoice layout without the entry
    // number.
    if (!(byClient && byRegister))
        columns.push_back(entryColumn());
    columns.push_back(without(electronicNumber(context, "Factura electrónica", false)));
    if (!byClient) {
        const bool of0101 = context.at(invoiceLayoutOf0101);
        columns.push_back(without(textColumn("Aprobador", "cnombreper").when(of0101)));
        columns.push_back(without(textColumn("Observación", "cnotadocum").when(of0101)));
    }
    return columns;
}

/// The columns of the invoice row of the detail.
std::vector<SheetColumn> detailColumns(const Context& context) {
    // The installation with the hour range writes the date as text, whatever else.
    const SheetColumn day = saleDay(context.fractions && !context.at(salesHourRange));
    // sheetOf names the discount, the taxes and the total by the numbers 5, 6 and 7 when it sums
    // the lines by register. Adding or moving a column ahead of them means changing those numbers
    // as well.
    return {textColumn("Documento", "cnumdocume"),
            textColumn("Cajas", "ccodigocaj"),
            textColumn("Cód", "cidcliente").when(context.at(clientCodeInDetail) && context.options.clientCode),
            textColumn("Cliente", "cnombrecli"),
            textColumn("No. Crédito", "cnumoperac"),
            amountColumn("Descuento", "nmontodesc"),
            amountColumn("Impuestos", "nmontoimpu"),
            amountColumn("Monto Total", "nmontotota"),
            day,
            hourColumn(context),
            textColumn("Factura electrónica", "numfactelec")
                .when((context.at(electronicNumberInWorkbook) || context.at(invoiceLayoutOf0101)) &&
                      context.options.workbook)};
}

// By register, name and code share one column; otherwise they take two. With the six amounts and
// the category that makes 8 or 9 columns, the same figures shapeOf gives as the last fitted
// column.
std::vector<SheetColumn> productColumns(const Context& context) {
    std::vector<SheetColumn> columns;
    if (context.byRegister())
        columns.push_back(productColumn("Producto", false));
    else
        columns = {textColumn("Producto", "cnomproduc"), textColumn("Código", "cnumproduc")};
    for (SheetColumn column :
         {amountColumn("Cantidad", "ncantidad"), amountColumn("Costo Total", "nmontocost"),
          amountColumn("Descuento", "nmontodesc"), amountColumn("Impuestos", "nmontoimpu"),
          amountColumn("Monto sin Imp", amountWithoutTaxes), amountColumn("Monto Total", "nmontotota")})
        columns.push_back(column);
    // The ticked category and the installation are both required; otherwise the column stays
    // hidden at the end of the row.
    columns.push_back(textColumn("Tipo Prod.", "cdesccateg")
                          .when(context.options.categoryTicked && context.at(productCategoryColumn)));
    return columns;
}

// Chooses everything that depends on the type and grouping, and writes nothing. A layout that
// leaves out the total's label gets no grand total, which is how the reports by date and by month
// end when they have subtotals by register.
SalesSheet shapeOf(const Context& context) {
    const SalesOptions& options = context.options;
    const bool registers = context.byRegister();
    // One when the "Enviado" column is shown, to move the labels along with the columns: a label
    // in column 4 goes to 5.
    const int e = options.shippingDetails ? 1 : 0;
    switch (options.type) {
    case SalesType::ByDate:
        // This is the layout that takes its percentages over the total; the others by day take
        // them over the cost, unless the installation uses fractions.
        if (registers)
            return {.columns = dayColumns(context, true), .exemptAndTaxed = true, .exemptGap = 3, .lastFitted = 8};
        return {.columns = dayColumns(context, false), .total = "Total", .totalColumn = 2, .exemptAndTaxed = true};
    case SalesType::ByInvoice:
    case SalesType::BySeller:
        // Reports by invoice and by seller share this layout in full. The payment forms and the
        // voucher counts are asked for only without subtotals by register.
        return {.columns = invoiceColumns(context, false),
                .subtotalColumn = 3,
                .total = "Totales",
                .totalColumn = 4 + e,
                .countColumn = 1 + e,
                .exemptAndTaxed = true,
                .exemptColumn = 4 + e,
                .paymentForms = !registers,
                .voucherCounts = !registers,
                .lastFitted = registers ? 12 : 15};
    case SalesType::ByClient:
        // The total's label stands under the date in both groupings. Without registers the row
        // begins with document, register, client and date, so the date is in column 4; with them
        // the register's column is missing and it is in 3.
        return {.columns = invoiceColumns(context, true),
                .subtotalColumn = 3 + e,
                .total = registers ? "Total General" : "Totales",
                .totalColumn = registers ? 3 + e : 4 + e,
                .countColumn = 1 + e,
                .exemptAndTaxed = true,
                .exemptColumn = 4 + e,
                .voucherCounts = !registers,
                .lastFitted = 12};
    case SalesType::InvoiceDetail:
        // No exempt and taxed totals are asked for here, so the sheet ends with the grand total.
        return {.columns = detailColumns(context),
                .blocks = Blocks::Invoices,
                .subtotalColumn = 4,
                .total = "Totales",
                .totalColumn = 4,
                .lastFitted = 8};
    case SalesType::ByProduct:
        // Without registers the first column holds the product's name alone and is given a width
        // of 50 instead of 17.
        return {.columns = productColumns(context),
                .subtotal = "Total de la caja",
                .total = "Total del período",
                .lastFitted = registers ? 8 : 9,
                .firstWidth = registers ? 17.0 : 50.0};
    case SalesType::Monthly:
        if (registers)
            return {.columns = dayColumns(context, false),
                    .blocks = Blocks::Months,
                    .subtotal = "Sub Totales Caja",
                    .monthTotal = "Sub Totales Mes",
                    .exemptAndTaxed = true,
                    .exemptGap = 3,
                    .lastFitted = 8};
        // Here each month's total row gets the average of its days' percentages, which the layout
        // by register does not ask for.
        return {.columns = dayColumns(context, false),
                .blocks = Blocks::Months,
                .monthTotal = "total mes",
                .monthColumn = 2,
                .monthAverage = true,
                .total = "total",
                .totalColumn = 2,
                .exemptAndTaxed = true,
                .exemptGap = 3,
                .exempt = "total Exento",
                .taxed = "total Gravado",
                .lastFitted = 8};
    }
    // Reached just for a type that matches no case: a layout without columns or total.
    return {};
}

const QStringList months{"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                         "Julio", "Agosto",  "Setiembre", "Octubre", "Noviembre", "Diciembre"};

/// The applied amounts of each payment form beside the exempt and taxed totals, from their first row.
void paymentForms(SheetWriter& writer, const Row& values, int row, int column) {
    // The table keeps its own row number, because it stands beside rows the writer has already
    // passed.
    writer.cell(row, column, "Forma de Pago", CellFormat::None, true);
    writer.cell(row, column + 1, "Monto", CellFormat::None, true);
    // The grand total of the table is added up from the four values shown, so a form added to the
    // list enters it by itself.
    Decimal all;
    const std::pair<const char*, const char*> forms[] = {{"Total Efectivo", "vlcn_ntotefec"},
                                                         {"Total Crédito", "vlcn_ntotcred"},
                                                         {"Total Ahorros Voluntarios", "vlcn_totahorr"},
                                                         {"Tarjetas de Crédito y Débito", "vlcn_tottarje"}};
    for (const auto& [label, name] : forms) {
        writer.cell(++row, column, label, CellFormat::None, true);
        writer.cell(row, column + 1, values.number(name), CellFormat::Amount);
        all += values.number(name);
    }
    writer.cell(++row, column, "Gran Total", CellFormat::None, true);
    writer.cell(row, column + 1, all, CellFormat::Amount);
    // Moves the writer below the table without ever moving it back. If the table starts at row 20,
    // its total is at 25; a writer standing at 22 skips 4 rows to 26.
    writer.skip(std::max(0, row + 1 - writer.row()));
}

/// The vouchers of clients at their first and at a later one, as texts.
void voucherCounts(SheetWriter& writer, const Table& rows, int column) {
    // Rows are counted, not distinct clients. A count of exactly one is a first voucher, and any
    // other value, zero included, falls to the later ones: of 10 rows with 4 ones, the texts are
    // "4" and "6".
    const qsizetype first = rows.filtered([](const Row& row) { return row.number("ncantidadv") == Decimal(1); }).size();
    writer.cell(writer.row(), column, "Total de comprobantes primera vez:", CellFormat::None, true);
    writer.cell(writer.row(), column + 1, QString::number(first), CellFormat::Text);
    writer.skip(1);
    writer.cell(writer.row(), column, "Total de comprobantes subsecuentes:", CellFormat::None, true);
    writer.cell(writer.row(), column + 1, QString::number(rows.size() - first), CellFormat::Text);
    writer.skip(1);
}

/// The writer's shape of a layout: its register and month groups, the invoices' blocks, the totals and the ending.
SheetShape sheetOf(const Context& context, SalesSheet layout) {
    const bool registers = context.byRegister();
    // The columns are moved out of the layout here. The rest of the function, and the copy kept by
    // the ending, may use its labels and numbers but no longer its columns.
    SheetShape shape{.columns = std::move(layout.columns),
                     .detailed = !(layout.blocks == Blocks::Months && context.options.summarised),
                     .countLabel = layout.countColumn ? "No. Facturas" : QString(),
                     .countColumn = layout.countColumn.value_or(1),
                     .countKey = {"nconsdocum", "npieza"},
                     .progress = exportProgress(context.session),
                     .fitTo = layout.lastFitted,
                     .widths = {{1, layout.firstWidth}}};
    // The register's group goes in ahead of the month's, which sets the order of the groups where
    // a workbook has both.
    if (registers)
        shape.groups.push_back(registerGroup(layout.subtotal, layout.subtotalColumn));
    if (layout.blocks == Blocks::Invoices) {
        shape.blocks = {"cnumdocume", "ccodigocaj", "npieza"};
        shape.lines = detailLines();
        // By register the subtotals and totals are those of the lines.
        if (registers)
            shape.sums = {{5, [](const Row& row) { return row.number("nmontodesc1"); }},
                          {6, [](const Row& row) { return row.number("nmtoimpues"); }},
                          {7, [](const Row& row) { return row.number("npreciotot"); }}};
    }
    if (layout.blocks == Blocks::Months) {
        // A month is the same year and month: March of two years stands apart.
        SheetGroup month{.by = {"nyear", "nmes"},
                         .titles =
                             [](const Row& row) {
                                 // The range is checked before the list is indexed from zero: 3
                                 // gives "Mes Marzo", while 0 or 13 gives "Mes Mes no definido"
                                 // instead of reading outside the list.
                                 const int month = int(row.number("nmes").toInteger());
                                 return QStringList{"Año " + QString::number(row.number("nyear").toInteger()),
                                                    "Mes " + (month >= 1 && month <= 12 ? months[month - 1]
                                                                                        : QString("Mes no definido"))};
                             },
                         .subtotal = layout.monthTotal,
                         .subtotalColumn = layout.monthColumn};
        if (layout.monthAverage)
            month.closing = [](SheetWriter& writer, const SheetRows& days) {
                // The same function that fills the day's cell is called again, so the average is
                // made of the rounded percentages as shown.
                const SheetColumn& percent = writer.columns().back();
                Decimal percentages;
                int counted = 0;
                for (qsizetype day = days.first; day < days.end; ++day) {
                    if (const Value value = percent.value(days.rows[day]); !value.isNull())
                        percentages += value.number();
                    // Days with an empty percentage still count in the divisor: 40, empty and 20
                    // average 20, not 30.
                    ++counted;
                }
                // The month's total row has been written by now and is the row just above the
                // writer's. A month without days is left alone, which also avoids dividing by
                // zero.
                if (counted > 0)
                    writer.cell(writer.row() - 1, writer.columnAt(writer.columns().size() - 1),
                                (percentages / Decimal(counted)).rounded(2), CellFormat::Amount);
            };
        shape.groups.push_back(std::move(month));
    }
    // Months at the installation whose percentages are fractions have no grand total.
    const bool grand = !layout.total.isEmpty() && !(layout.blocks == Blocks::Months && context.fractions);
    if (grand) {
        shape.total = layout.total;
        shape.totalColumn = layout.totalColumn;
        // The context is captured by reference and must outlive the write; the months flag is
        // copied, since the layout is local to this function.
        shape.totalClosing = [&context, months = layout.blocks == Blocks::Months](SheetWriter& writer,
                                                                                  const SheetRows& all) {
            if (writer.columns().back().heading != "%")
                return;
            // The percentage is worked out anew from the sums, since averaging the days would give
            // small ones too much weight. Utilities of 30 on a cost of 70 and 10 on 130 make 40
            // over 200, or 20 %, where the average would be about 25.3.
            const Decimal cost = all.rows.sum("nmontocost");
            const Decimal total = all.rows.sum("nmontotota");
            const Decimal taxes = all.rows.sum("nmontoimpu");
            writer.cell(writer.row() - 1, writer.columnAt(writer.columns().size() - 1),
                        context.fractions ? percentage(total - cost - taxes, total - taxes, true)
                                          : percentage(total - cost - taxes, cost, false),
                        months ? CellFormat::Amount : CellFormat::None);
        };
    }
    if (layout.exemptAndTaxed)
        shape.ending = [&context, layout, grand, registers](SheetWriter& writer, const SheetRows& all) {
            // With registers and at least one row, the sheet's last row before the ending belongs
            // to a subtotal.
            const bool subtotalLast = registers && !all.rows.empty();
            const int column = layout.exemptColumn;
            // A gap of 3 loses one row when a grand total was written and no subtotal comes last.
            // The monthly report without registers thus uses 2, and 3 at the installation that has
            // no monthly grand total; a gap of 2 is left as it is.
            exemptAndTaxed(writer, all.rows, column,
                           layout.exemptGap - (grand && layout.exemptGap == 3 && !subtotalLast ? 1 : 0), layout.exempt,
                           layout.taxed);
            // The payment table needs the layout, the user's option and the installation, and it
            // wins over the voucher counts, so the two never share a sheet. It starts level with
            // the exempt total, four columns to the right of its label.
            if (layout.paymentForms && context.options.paymentFormTable && context.at(paymentFormTable))
                paymentForms(writer, context.report.values, writer.row() - 2, column + 4);
            else if (layout.voucherCounts && context.vouchers())
                voucherCounts(writer, all.rows, column);
        };
    return shape;
}

/// The first of the installations' workbooks that replaces the standard one.
const SalesWorkbookVariant* variantOf(Session& session, const Report& report, const SalesOptions& options) {
    // The first variant that applies wins, so the order of the list is its priority. The result
    // points into that list, whose elements must outlive the call.
    for (const SalesWorkbookVariant& variant : salesWorkbookVariants())
        if (variant.applies(session, report, options))
            return &variant;
    return nullptr;
}

} // namespace

Workbook salesWorkbook(Session& session, const Report& report, const SalesOptions& options) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    // The heading fills rows 1 to 3, so with it the rows start at 4.
    int first = 1;
    if (options.workbookHeading) {
        sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
        sheet.restyle({1, 1}, [](CellStyle& style) {
            style.colour = sheetBlue;
            style.size = 20;
            style.bold = true;
        });
        sheet.write(2, 1, "Núcleo de Facturación");
        sheet.restyle({2, 1}, [](CellStyle& style) {
            style.size = 12;
            style.bold = true;
        });
        sheet.write(3, 1, report.values.text("vlcc_detfiltro").trimmed());
        sheet.bold({3, 1});
        first = 4;
    }
    if (const SalesWorkbookVariant* own = variantOf(session, report, options)) {
        // The report passed in is constant, so the variant's order is applied to a copy. The
        // variant receives that same copy, whose rows are the ones written, and it stays alive
        // until the write returns.
        Report ordered = report;
        if (!own->order.isEmpty())
            ordered.rows = report.rows.sorted(own->order);
        SheetWriter(sheet, own->shape(session, ordered, options), first).write(ordered.rows);
        return workbook;
    }
    // A named object on purpose of lifetime: the shape's callbacks refer to it while the writer
    // runs on the next line.
    const Context context{session, options, session.fnc_eselcliente(fractionsOfAmount), report};
    SheetWriter(sheet, sheetOf(context, shapeOf(context)), first).write(report.rows);
    return workbook;
}

// Makes the same choice as salesWorkbook without building anything, and gives an empty name when
// no variant applies.
QString salesWorkbookVariant(Session& session, const Report& report, const SalesOptions& options) {
    const SalesWorkbookVariant* own = variantOf(session, report, options);
    return own ? own->name : QString();
}

/// Where a cloud installation saves its workbooks: the path typed; elsewhere nothing, and the workbook is shown.
std::optional<QString> cloudPath(Session& session, const SalesOptions& options) {
    // An empty optional means the installation is not a cloud one. A cloud installation gets a
    // value even if no path was typed, so callers must test the optional and not the text.
    if (!keptFolder(session).cloud)
        return std::nullopt;
    return options.workbookPath;
}

bool enviaraexcelpesos(Session& session, const Report& report, const SalesOptions& options) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    // Every heading cell of this workbook is written and styled together here. The heading is
    // written whatever the workbook options say, and its three rows leave the fourth free before
    // the table at row 5.
    const auto heading = [&](int row, int column, const Value& value, int size) {
        sheet.write(row, column, value);
        sheet.restyle({row, column}, [size](CellStyle& style) {
            style.colour = sheetBlue;
            style.bold = true;
            style.size = size;
        });
    };
    heading(1, 1, session.values().vpbc_nomempresa.trimmed(), 14);
    heading(1, 6, "Fecha Reporte", 10);
    heading(2, 6, session.workDate().toString("dd/MM/yyyy"), 10);
    heading(2, 1, "Núcleo de Facturación", 12);
    heading(3, 1, report.values.text("vlcc_detfiltro").trimmed(), 12);
    // The grams of the quantity sold, from the product's grams a unit.
    const auto grams = [](const QString& perUnit) {
        // The field's name is copied into the returned function, which runs long after the
        // parameter is gone. With 250 g a unit, a quantity of 3 gives 750.
        return [perUnit](const Row& product) { return product.number("ncantidad") * product.number(perUnit); };
    };
    SheetShape shape{
        .columns = {productColumn("Producto", false), amountColumn("Cantidad", "ncantidad"),
                    amountColumn("Peso Bruto(g)", grams("nbrutoprod")),
                    amountColumn("Peso Neto(g)", grams("npesoprodu")), amountColumn("Monto Total", "nmontotota")},
        .total = "Total del período:",
        .totalGap = 2,
        .progress =
            [&session](qsizetype index, qsizetype total) {
                session.user.notice("Creando archivo adjunto..." +
                                    QString::number(qRound(double(index + 1) * 100 / double(total))) + " %");
            },
        .fitTo = 10,
        .widths = {{1, 13.30}}};
    const int end = SheetWriter(sheet, std::move(shape), 5).write(report.rows);
    sheet.restyle({5, 1, 5, 5}, [](CellStyle& style) { style.colour = sheetBlue; });
    // The value returned by the write is one past the total row, hence the subtraction: the label
    // is coloured here and the other four cells are made bold next.
    sheet.restyle({end - 1, 1}, [](CellStyle& style) { style.colour = sheetBlue; });
    sheet.bold({end - 1, 2, end - 1, 5});
    // Clears the last progress text before the outcome is known, so it does not linger when the
    // workbook fails either.
    session.user.notice({});
    // The temporary folder lives for this statement alone and is removed with it. The trial comes
    // before delivery, so a workbook that cannot be made ends in a message and a false result.
    if (QTemporaryDir scratch; !workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return false;
    }
    return deliverWorkbook(session, workbook, "VentasPeso", cloudPath(session, options));
}

bool enviaraexcel(Session& session, const Report& report, const SalesOptions& options) {
    // The workbook is built inside the callback, which uses its captured references during this
    // call. An empty result ends the export with false and nothing is delivered.
    const std::optional<Workbook> made =
        exportedWorkbook(session, [&] { return salesWorkbook(session, report, options); });
    if (!made)
        return false;
    const Workbook& workbook = *made;
    const std::optional<QString> cloud = cloudPath(session, options);
    // The cloud is ruled out first. Outside it, the plain report by invoice is saved under its own
    // name in the kept folder; the other types and groupings, and any cloud installation, go
    // through the common delivery.
    if (!cloud && options.type == SalesType::ByInvoice && options.grouping == SalesGrouping::None) {
        return saveWorkbookAs(session, workbook, keptFolder(session).orDefault() + "Ventas_por_factura");
    }
    return deliverWorkbook(session, workbook, "Ventas", cloud);
}

} // namespace nivar
