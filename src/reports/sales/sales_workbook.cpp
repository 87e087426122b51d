#include "reports/sales/sales_workbook.h"
#include "core/session.h"

#include "base/texts.h"
#include "core/output_files.h"
#include "core/reports.h"
#include "reports/sales/sales_quirks.h"

#include <set>

namespace nivar {
namespace {

/// Installation whose dates are date cells, whose percentages are fractions of the amount without taxes, and whose
/// monthly workbook has no grand total.
NIVAR_QUIRK(fractionsOfAmount, "E002");
/// Installations whose invoices paid from the payable balance are marked in the workbook.
NIVAR_QUIRK(payableInvoicesMarked, "0017", "0345");
/// Installations with workbooks of their own.
NIVAR_QUIRK(workbooksOf0049, "0049");
NIVAR_QUIRK(detailWorkbookOf0010, "0010");
NIVAR_QUIRK(detailWorkbookOf0307, "0307");
NIVAR_QUIRK(productWorkbookOf0229, "0229");
NIVAR_QUIRK(sellerWorkbooks, "0244");
NIVAR_QUIRK(orderWorkbooksOf0379, "0379");
/// Installation whose workbook by invoice has no register column with subtotals.
NIVAR_QUIRK(invoicesWithoutRegister, "0244");
/// Installation whose client workbook names the client by its code and name.
NIVAR_QUIRK(clientCodeWithName, "0489");
/// Installation whose detail workbook may show the client's code.
NIVAR_QUIRK(clientCodeInDetail, "0336");

const QString textFormat = "@";
const QString amountFormat = "#,##0.00";
const QString dateFormat = "dd/mm/yyyy;@";

enum class Format { None, Text, Amount, Date };

/// What a layout of the workbook knows while it writes.
struct Context {
    Session& session;
    const SalesOptions& options;
    bool fractions;
    /// The report's rows and its values.
    const Report& report;

    bool at(const Quirk& quirk) const { return session.fnc_eselcliente(quirk); }
    /// The register's report of the installation with its own routine, whose rows count each client's vouchers.
    bool vouchers() const { return report.rows.has("ncantidadv"); }
    bool hours() const { return options.hours && at(salesHourRange); }
};

/// A column of a layout: its heading, the value of a row, its format, whether its totals are kept.
struct SheetColumn {
    QString heading;
    std::function<Value(const Row&, const Context&)> value;
    Format format = Format::Amount;
    bool summed = false;
    std::function<bool(const Context&)> shown;
    bool bold = false;
    /// What its totals add up, where that is not the value written.
    std::function<Decimal(const Row&)> totalled;

    SheetColumn when(std::function<bool(const Context&)> condition) && {
        shown = std::move(condition);
        return std::move(*this);
    }
};

/// How the rows of a layout stand: one each, by invoice (a row and its lines), or by month.
enum class Blocks { Rows, Invoices, Months };

struct SheetShape {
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

Decimal amountWithoutTaxes(const Row& row) {
    return row.number("nmontotota") - row.number("nmontoimpu");
}

Decimal utility(const Row& row) {
    return row.number("nmontotota") - row.number("nmontocost") - row.number("nmontoimpu");
}

/// The margin in percent of the divisor, rounded; an empty cell over a divisor of zero.
Value percentage(const Decimal& margin, const Decimal& over, bool fraction) {
    if (over.isZero())
        return {};
    return (fraction ? margin / over : margin * Decimal(100) / over).rounded(2);
}

QString withoutZeros(const QString& number) {
    return QuitaCero(number.trimmed());
}

QString entryOf(const Row& row) {
    return row.text("ctipasient").trimmed() + "-" + withoutZeros(row.text("cnumasient"));
}

Value dayOf(const Row& row, const Context& context) {
    if (context.fractions)
        return row["dfechacrea"].date();
    return row["dfechacrea"].date().toString("dd/MM/yyyy");
}

Format dayFormat(const Context& context) {
    return context.fractions ? Format::Date : Format::Text;
}

SheetColumn text(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row, const Context&) { return Value(row.text(column).trimmed()); },
            Format::Text};
}

SheetColumn amountOf(const QString& heading, std::function<Decimal(const Row&)> value) {
    return {heading, [value](const Row& row, const Context&) { return Value(value(row)); }, Format::Amount, true};
}

SheetColumn amountOf(const QString& heading, const QString& column) {
    return amountOf(heading, [column](const Row& row) { return row.number(column); });
}

/// The electronic invoice's number, where the installation shows it.
SheetColumn electronicNumber(const QString& heading, bool of0101) {
    return text(heading, "numfactelec").when([of0101](const Context& context) {
        return of0101 ? context.at(invoiceLayoutOf0101)
                      : context.at(electronicNumberInWorkbook) && context.options.workbook;
    });
}

/// How many invoices a client had had at the register, in the register's report of its own routine.
SheetColumn voucherCount() {
    return text("Cantidad", "ncantidadv").when([](const Context& context) { return context.vouchers(); });
}

SheetColumn hourColumn() {
    return text("Hora", "hora").when([](const Context& context) { return context.hours(); });
}

SheetColumn shippedMark() {
    return {"Enviado",
            [](const Row& row, const Context&) { return Value(row.text("cfactenvia") == "S" ? "x" : " "); },
            Format::None,
            false,
            [](const Context& context) { return context.options.shippingDetails; },
            true};
}

/// The columns of the reports by day: date, currency, cost, discount, taxes, amounts, utility and percentage.
std::vector<SheetColumn> dayColumns(bool percentOfTotal) {
    SheetColumn day{"Fecha", dayOf, Format::Text};
    return {day,
            text("Moneda", "ccodmoneda"),
            amountOf("Costo", "nmontocost"),
            amountOf("Descuento", "nmontodesc"),
            amountOf("Impuestos", "nmontoimpu"),
            amountOf("Total sin imp.", amountWithoutTaxes),
            amountOf("Total", "nmontotota"),
            amountOf("Utilidad", utility),
            {"%", [percentOfTotal](const Row& row, const Context& context) {
                 if (context.fractions)
                     return percentage(utility(row), amountWithoutTaxes(row), true);
                 return percentage(utility(row), row.number(percentOfTotal ? "nmontotota" : "nmontocost"), false);
             }}};
}

/// The columns of the reports by invoice.
std::vector<SheetColumn> invoiceColumns(bool byClient, bool byRegister, bool shipping) {
    // The installations' columns belong to the workbooks without subtotals.
    const auto without = [byRegister](SheetColumn column) {
        if (byRegister)
            column.shown = [](const Context&) { return false; };
        return column;
    };
    std::vector<SheetColumn> columns{shippedMark()};
    columns.push_back({"Documento",
                       [](const Row& row, const Context& context) {
                           QString number = withoutZeros(row.text("cnumdocume"));
                           if (context.at(payableInvoicesMarked) && row.text("ccodformpa") == "50")
                               number += " CXP";
                           return Value(number);
                       },
                       Format::Text});
    if (!byClient) {
        columns.push_back(without(electronicNumber("Factura Electrónica", true)));
        SheetColumn caja = text("Caja", "ccodigocaj");
        if (byRegister)
            caja.shown = [](const Context& context) { return !context.at(invoicesWithoutRegister); };
        columns.push_back(caja);
        SheetColumn code = text("Cód.", "cidcliente");
        code.shown = [](const Context& context) { return context.options.clientCode; };
        columns.push_back(code);
        columns.push_back(text("Cliente", "cnombrecli"));
    } else {
        if (!byRegister)
            columns.push_back(text("Caja", "ccodigocaj"));
        columns.push_back({"Cliente",
                           [byRegister](const Row& row, const Context& context) {
                               const QString name = row.text("cnombrecli").trimmed();
                               const QString code = row.text("cidcliente").trimmed();
                               if (!byRegister && context.at(clientCodeWithName) && !row["cidcliente"].isNull())
                                   return Value(code + " - " + name);
                               if (!byRegister || code.isEmpty())
                                   return Value(name);
                               return Value(code + "  -  " + name);
                           },
                           Format::Text});
    }
    columns.push_back({"Fecha", dayOf, Format::Text});
    if (byClient)
        columns.push_back(without(hourColumn()));
    const QString credit = byClient && byRegister                 ? "No Crédito"
                           : !byClient && !byRegister && shipping ? "No. Guía"
                                                                  : "No. Crédito";
    columns.push_back({credit,
                       [](const Row& row, const Context& context) {
                           return Value(row.text(context.options.shippingDetails ? "cnumguia" : "cnumoperac"));
                       },
                       Format::Text});
    columns.push_back(without(voucherCount()));
    columns.push_back(amountOf(byClient && byRegister ? "Costo Mercadería" : "Costo Merc.", "nmontocost"));
    columns.push_back(amountOf("Descuento", "nmontodesc"));
    columns.push_back(amountOf("Impuestos", "nmontoimpu"));
    SheetColumn untaxed =
        amountOf(byClient && byRegister ? "Total sin Imp." : "Total sin Impuestos", amountWithoutTaxes);
    if (!byClient && !byRegister) {
        // The installation writes the exempt and taxed amounts, and totals the amounts without taxes all the same.
        untaxed.value = [](const Row& row, const Context& context) {
            return Value(context.at(invoiceLayoutOf0101) ? row.number("nmontoexce") + row.number("nmontograb")
                                                         : amountWithoutTaxes(row));
        };
        untaxed.totalled = amountWithoutTaxes;
    }
    columns.push_back(untaxed);
    columns.push_back(amountOf("Total Factura", "nmontotota"));
    if (!(byClient && byRegister))
        columns.push_back(
            {"Asiento", [](const Row& row, const Context&) { return Value(entryOf(row)); }, Format::Text});
    columns.push_back(without(electronicNumber("Factura electrónica", false)));
    if (!byClient) {
        const auto of0101 = [](const Context& context) { return context.at(invoiceLayoutOf0101); };
        columns.push_back(without(text("Aprobador", "cnombreper").when(of0101)));
        columns.push_back(without(text("Observación", "cnotadocum").when(of0101)));
    }
    return columns;
}

/// The columns of the invoice row of the detail; its lines stand at fixed columns.
std::vector<SheetColumn> detailColumns() {
    const SheetColumn day{"Fecha",
                          [](const Row& row, const Context& context) {
                              // The installation with the hour range writes the date as text, whatever else.
                              if (context.at(salesHourRange))
                                  return Value(row["dfechacrea"].date().toString("dd/MM/yyyy"));
                              return dayOf(row, context);
                          },
                          Format::Text};
    return {text("Documento", "cnumdocume"),
            text("Cajas", "ccodigocaj"),
            text("Cód", "cidcliente").when([](const Context& context) {
                return context.at(clientCodeInDetail) && context.options.clientCode;
            }),
            text("Cliente", "cnombrecli"),
            text("No. Crédito", "cnumoperac"),
            amountOf("Descuento", "nmontodesc"),
            amountOf("Impuestos", "nmontoimpu"),
            amountOf("Monto Total", "nmontotota"),
            day,
            hourColumn(),
            text("Factura electrónica", "numfactelec").when([](const Context& context) {
                return (context.at(electronicNumberInWorkbook) || context.at(invoiceLayoutOf0101)) &&
                       context.options.workbook;
            })};
}

std::vector<SheetColumn> productColumns(bool byRegister) {
    const auto category = [](const Context& context) { return context.options.categoryTicked; };
    SheetColumn type = text("Tipo Prod.", "cdesccateg");
    type.shown = [category](const Context& context) {
        return category(context) && context.session.fnc_eselcliente(productCategoryColumn);
    };
    std::vector<SheetColumn> columns;
    if (byRegister)
        columns.push_back({"Producto",
                           [](const Row& row, const Context&) {
                               return Value(row.text("cnomproduc").trimmed() + " " + row.text("cnumproduc").trimmed());
                           },
                           Format::Text});
    else
        columns = {text("Producto", "cnomproduc"), text("Código", "cnumproduc")};
    for (SheetColumn column : {amountOf("Cantidad", "ncantidad"), amountOf("Costo Total", "nmontocost"),
                               amountOf("Descuento", "nmontodesc"), amountOf("Impuestos", "nmontoimpu"),
                               amountOf("Monto sin Imp", amountWithoutTaxes), amountOf("Monto Total", "nmontotota")})
        columns.push_back(column);
    columns.push_back(type);
    return columns;
}

SheetShape shapeOf(const SalesOptions& options) {
    const bool registers = options.grouping == SalesGrouping::ByRegister;
    const int e = options.shippingDetails ? 1 : 0;
    switch (options.type) {
    case SalesType::ByDate:
        if (registers)
            return {.columns = dayColumns(true), .exemptAndTaxed = true, .exemptGap = 3, .lastFitted = 8};
        return {.columns = dayColumns(false), .total = "Total", .totalColumn = 2, .exemptAndTaxed = true};
    case SalesType::ByInvoice:
    case SalesType::BySeller:
        return {.columns = invoiceColumns(false, registers, options.shippingDetails),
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
        return {.columns = invoiceColumns(true, registers, options.shippingDetails),
                .subtotalColumn = 3 + e,
                .total = registers ? "Total General" : "Totales",
                .totalColumn = registers ? 3 + e : 4 + e,
                .countColumn = 1 + e,
                .exemptAndTaxed = true,
                .exemptColumn = 4 + e,
                .voucherCounts = !registers,
                .lastFitted = 12};
    case SalesType::InvoiceDetail:
        return {.columns = detailColumns(),
                .blocks = Blocks::Invoices,
                .subtotalColumn = 4,
                .total = "Totales",
                .totalColumn = 4,
                .lastFitted = 8};
    case SalesType::ByProduct:
        return {.columns = productColumns(registers),
                .subtotal = "Total de la caja",
                .total = "Total del período",
                .lastFitted = registers ? 8 : 9,
                .firstWidth = registers ? 17.0 : 50.0};
    case SalesType::Monthly:
        if (registers)
            return {.columns = dayColumns(false),
                    .blocks = Blocks::Months,
                    .subtotal = "Sub Totales Caja",
                    .monthTotal = "Sub Totales Mes",
                    .exemptAndTaxed = true,
                    .exemptGap = 3,
                    .lastFitted = 8};
        return {.columns = dayColumns(false),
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
    return {};
}

const QStringList months{"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                         "Julio", "Agosto",  "Setiembre", "Octubre", "Noviembre", "Diciembre"};

/// Writes one layout, row by row, keeping the sums of its blocks and of the whole report.
class SheetWriter {
public:
    SheetWriter(Worksheet& sheet, const Context& context, SheetShape shape, int firstRow)
        : sheet_(sheet), context_(context), shape_(std::move(shape)), row_(firstRow) {
        for (const SheetColumn& column : shape_.columns)
            if (!column.shown || column.shown(context_))
                columns_.push_back(column);
    }

    void write(const Table& rows, bool byRegister) {
        heading();
        std::vector<Decimal> grand(columns_.size());
        qsizetype index = 0;
        bool subtotalLast = false;
        while (index < rows.size()) {
            const qsizetype end = byRegister ? runOf(rows, index, {"ccodigocaj"}) : rows.size();
            if (byRegister) {
                progress(index, rows.size());
                cell(row_++, 1, rows[index].text("ccodigocaj") + "-" + rows[index].text("cnombrecaj").trimmed(),
                     Format::Text);
            }
            const std::vector<Decimal> block = body(rows, index, end);
            if (byRegister)
                sumsRow(shape_.subtotal, shape_.subtotalColumn, block, true);
            for (size_t column = 0; column < grand.size(); ++column)
                grand[column] += block[column];
            index = end;
            subtotalLast = byRegister;
        }
        bool grandWritten = false;
        if (!shape_.total.isEmpty() && !(shape_.blocks == Blocks::Months && context_.fractions)) {
            grandRow(grand, rows);
            grandWritten = true;
        }
        if (shape_.exemptAndTaxed) {
            row_ += shape_.exemptGap - (grandWritten && shape_.exemptGap == 3 && !subtotalLast ? 1 : 0);
            const int column = shape_.exemptColumn;
            cell(row_, column, shape_.exempt, Format::None, true);
            cell(row_++, column + 1, rows.sum("nmontoexce"), Format::Amount);
            cell(row_, column, shape_.taxed, Format::None, true);
            cell(row_++, column + 1, rows.sum("nmontograb"), Format::Amount);
            if (shape_.paymentForms && context_.options.paymentFormTable && context_.at(paymentFormTable))
                paymentForms(row_ - 2, column + 4);
            else if (shape_.voucherCounts && context_.vouchers())
                voucherCounts(rows, column);
        }
        sheet_.autoFit({1, 2, row_, shape_.lastFitted});
        sheet_.setWidth(1, shape_.firstWidth);
    }

private:
    /// The applied amounts of each payment form beside the exempt and taxed totals, from their first row.
    void paymentForms(int row, int column) {
        const Row& values = context_.report.values;
        cell(row, column, "Forma de Pago", Format::None, true);
        cell(row, column + 1, "Monto", Format::None, true);
        Decimal all;
        const std::pair<const char*, const char*> forms[] = {{"Total Efectivo", "vlcn_ntotefec"},
                                                             {"Total Crédito", "vlcn_ntotcred"},
                                                             {"Total Ahorros Voluntarios", "vlcn_totahorr"},
                                                             {"Tarjetas de Crédito y Débito", "vlcn_tottarje"}};
        for (const auto& [label, name] : forms) {
            cell(++row, column, label, Format::None, true);
            cell(row, column + 1, values.number(name), Format::Amount);
            all += values.number(name);
        }
        cell(++row, column, "Gran Total", Format::None, true);
        cell(row, column + 1, all, Format::Amount);
        row_ = std::max(row_, row + 1);
    }

    /// The vouchers of clients at their first and at a later one, as texts.
    void voucherCounts(const Table& rows, int column) {
        const qsizetype first =
            rows.filtered([](const Row& row) { return row.number("ncantidadv") == Decimal(1); }).size();
        cell(row_, column, "Total de comprobantes primera vez:", Format::None, true);
        cell(row_++, column + 1, QString::number(first), Format::Text);
        cell(row_, column, "Total de comprobantes subsecuentes:", Format::None, true);
        cell(row_++, column + 1, QString::number(rows.size() - first), Format::Text);
    }

    static qsizetype runOf(const Table& rows, qsizetype first, const QStringList& columns) {
        qsizetype end = first + 1;
        while (end < rows.size() && std::ranges::all_of(columns, [&](const QString& column) {
                   return compare(rows[end][column], rows[first][column]) == 0;
               }))
            ++end;
        return end;
    }

    void progress(qsizetype index, qsizetype total) {
        context_.session.user.notice("Exportando a Excel..." +
                                     QString::number(qRound(double(index + 1) * 100 / double(total))) + " %");
    }

    void cell(int row, int column, const Value& value, Format format, bool bold = false) {
        if (format == Format::Text)
            sheet_.numberFormat({row, column}, textFormat);
        else if (format == Format::Amount)
            sheet_.numberFormat({row, column}, amountFormat);
        else if (format == Format::Date)
            sheet_.numberFormat({row, column}, dateFormat);
        sheet_.write(row, column, value);
        if (bold)
            sheet_.bold({row, column});
    }

    void heading() {
        for (size_t column = 0; column < columns_.size(); ++column)
            cell(row_, int(column) + 1, columns_[column].heading, Format::None, true);
        ++row_;
        if (shape_.blocks == Blocks::Invoices) {
            for (const auto& [column, heading] : lineHeadings)
                cell(row_, column, heading, Format::None, true);
            ++row_;
        }
    }

    /// Writes the rows from `first` to `end`, by the layout's blocks; answers their sums.
    std::vector<Decimal> body(const Table& rows, qsizetype first, qsizetype end) {
        std::vector<Decimal> sums(columns_.size());
        qsizetype index = first;
        while (index < end) {
            if (shape_.blocks == Blocks::Invoices) {
                const qsizetype last = std::min(end, runOf(rows, index, {"cnumdocume", "ccodigocaj", "npieza"}));
                progress(index, rows.size());
                detail(rows[index], sums);
                for (qsizetype line = index; line < last; ++line)
                    lineRow(rows[line]);
                index = last;
            } else if (shape_.blocks == Blocks::Months) {
                // A month is the same year and month: March of two years stands apart.
                const qsizetype last = std::min(end, runOf(rows, index, {"nyear", "nmes"}));
                cell(row_++, 1, "Año " + QString::number(rows[index].number("nyear").toInteger()), Format::Text);
                const int month = int(rows[index].number("nmes").toInteger());
                cell(row_++, 1, "Mes " + (month >= 1 && month <= 12 ? months[month - 1] : QString("Mes no definido")),
                     Format::Text);
                std::vector<Decimal> month_(columns_.size());
                Decimal percentages;
                int counted = 0;
                for (qsizetype day = index; day < last; ++day) {
                    if (context_.options.summarised)
                        add(rows[day], month_);
                    else
                        detail(rows[day], month_);
                    if (const Value percent = columns_.back().value(rows[day], context_); !percent.isNull())
                        percentages += percent.number();
                    ++counted;
                }
                sumsRow(shape_.monthTotal, shape_.monthColumn, month_, false);
                if (shape_.monthAverage && counted > 0)
                    cell(row_ - 1, int(columns_.size()), (percentages / Decimal(counted)).rounded(2), Format::Amount);
                for (size_t column = 0; column < sums.size(); ++column)
                    sums[column] += month_[column];
                index = last;
            } else {
                progress(index, rows.size());
                detail(rows[index], sums);
                ++index;
            }
        }
        return sums;
    }

    void add(const Row& row, std::vector<Decimal>& sums) const {
        for (size_t column = 0; column < columns_.size(); ++column)
            if (columns_[column].summed)
                sums[column] += columns_[column].totalled ? columns_[column].totalled(row)
                                                          : columns_[column].value(row, context_).number();
        // An invoice that stands in a row per payment form counts once.
        if (!row.has("nconsdocum") || !row.has("npieza") ||
            invoicesCounted_.insert(row.text("nconsdocum") + "|" + row.text("npieza")).second)
            ++rowsWritten_;
    }

    void detail(const Row& row, std::vector<Decimal>& sums) {
        for (size_t column = 0; column < columns_.size(); ++column) {
            const SheetColumn& spec = columns_[column];
            Format format = spec.format;
            if (spec.heading == "Fecha")
                format = dayFormat(context_);
            cell(row_, int(column) + 1, spec.value(row, context_), format, spec.bold);
        }
        ++row_;
        add(row, sums);
    }

    void lineRow(const Row& row) {
        cell(row_, 2, row.number("ncantidad"), Format::Amount);
        cell(row_, 3, row.text("cnumproduc").trimmed() + " " + row.text("cnomproduc").trimmed(), Format::Text);
        cell(row_, 5, row.text("cnombcorto"), Format::Text);
        cell(row_, 6, row.number("nmontodesc1"), Format::Amount);
        cell(row_, 7, row.number("npreciotot"), Format::Amount);
        ++row_;
        lineSums_[0] += row.number("nmontodesc1");
        lineSums_[1] += row.number("nmtoimpues");
        lineSums_[2] += row.number("npreciotot");
    }

    int columnOf(const QString& heading) const {
        for (size_t column = 0; column < columns_.size(); ++column)
            if (columns_[column].heading == heading)
                return int(column) + 1;
        return 1;
    }

    /// A row of sums: its label, and each kept sum under its column. The detail by register sums its lines.
    void sumsRow(const QString& label, int labelColumn, const std::vector<Decimal>& sums, bool ofRegister) {
        cell(row_, labelColumn, label, Format::None, true);
        if (shape_.blocks == Blocks::Invoices && context_.options.grouping == SalesGrouping::ByRegister) {
            const auto& lines = ofRegister ? lineSums_ : lineTotals_;
            for (int column = 0; column < 3; ++column)
                cell(row_, 5 + column, lines[column], Format::Amount);
            if (ofRegister)
                for (int column = 0; column < 3; ++column) {
                    lineTotals_[column] += lineSums_[column];
                    lineSums_[column] = {};
                }
        } else {
            for (size_t column = 0; column < columns_.size(); ++column)
                if (columns_[column].summed)
                    cell(row_, int(column) + 1, sums[column], Format::Amount);
        }
        ++row_;
    }

    /// The grand total row: the count of rows where the layout counts them, the sums, and the total's percentage.
    void grandRow(const std::vector<Decimal>& sums, const Table& rows) {
        if (shape_.countColumn) {
            cell(row_, *shape_.countColumn, "No. Facturas", Format::None, true);
            cell(row_, *shape_.countColumn + 1, Decimal(rowsWritten_), Format::Amount);
        }
        const int row = row_;
        sumsRow(shape_.total, shape_.totalColumn, sums, false);
        if (columns_.back().heading != "%")
            return;
        const Decimal cost = rows.sum("nmontocost");
        const Decimal total = rows.sum("nmontotota");
        const Decimal taxes = rows.sum("nmontoimpu");
        cell(row, int(columns_.size()),
             context_.fractions ? percentage(total - cost - taxes, total - taxes, true)
                                : percentage(total - cost - taxes, cost, false),
             shape_.blocks == Blocks::Months ? Format::Amount : Format::None);
    }

    inline static const std::vector<std::pair<int, QString>> lineHeadings{
        {2, "Cantidad"}, {3, "Producto"}, {5, "Unidad"}, {6, "Descuento"}, {7, "Monto total"}};

    Worksheet& sheet_;
    const Context& context_;
    SheetShape shape_;
    std::vector<SheetColumn> columns_;
    int row_;
    mutable qsizetype rowsWritten_ = 0;
    mutable std::set<QString> invoicesCounted_;
    std::array<Decimal, 3> lineSums_{};
    std::array<Decimal, 3> lineTotals_{};
};

} // namespace

Workbook salesWorkbook(Session& session, const Report& report, const SalesOptions& options) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    int first = 1;
    if (options.workbookHeading) {
        sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
        sheet.restyle({1, 1}, [](CellStyle& style) {
            style.colour = 0x0000FF;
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
    const Context context{session, options, session.fnc_eselcliente(fractionsOfAmount), report};
    SheetWriter writer(sheet, context, shapeOf(options), first);
    writer.write(report.rows, options.grouping == SalesGrouping::ByRegister);
    return workbook;
}

QString salesWorkbookVariant(Session& session, const SalesOptions& options) {
    const bool registers = options.grouping == SalesGrouping::ByRegister;
    const auto at = [&](const Quirk& quirk) { return session.fnc_eselcliente(quirk); };
    switch (options.type) {
    case SalesType::ByInvoice:
        if (registers)
            return {};
        return at(workbooksOf0049)                                ? "xlsfacturzimpar"
               : at(orderWorkbooksOf0379) && options.orderNumbers ? "xlsfactura1_po"
                                                                  : QString();
    case SalesType::InvoiceDetail:
        if (at(detailWorkbookOf0010))
            return "met_exceldetallezomblar";
        if (!registers && at(workbooksOf0049))
            return "xlsdetallezimpar";
        return at(detailWorkbookOf0307) ? "xlsdetallegaspur" : QString();
    case SalesType::ByProduct:
        if (registers)
            return {};
        if (at(productWorkbookOf0229) && options.realStock)
            return "xlsproducesp";
        return options.supplierFormat ? "xlsprodprove" : QString();
    case SalesType::ByClient:
        if (registers)
            return {};
        return at(workbooksOf0049)                                ? "xlsclientezimpar"
               : at(orderWorkbooksOf0379) && options.orderNumbers ? "xlscliente1_po"
                                                                  : QString();
    case SalesType::BySeller:
        return at(sellerWorkbooks) ? (registers ? "xlsvendedor2" : "xlsvendedor1") : QString();
    case SalesType::ByDate:
    case SalesType::Monthly:
        return {};
    }
    return {};
}

/// Where a cloud installation saves its workbooks: the path typed; elsewhere nothing, and the workbook is shown.
std::optional<QString> cloudPath(Session& session, const SalesOptions& options) {
    if (!session.db.value("select ceslanubec from geparamgen order by ceslanubec desc").yes())
        return std::nullopt;
    return options.workbookPath;
}

bool enviaraexcelpesos(Session& session, const Report& report, const SalesOptions& options) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.bold({1, 1});
    sheet.write(2, 1, "Ventas por Unidades de Peso");
    sheet.write(3, 1, report.values.text("vlcc_detfiltro").trimmed());
    sheet.writeLabels(5, 1, "Producto|Código|Cantidad|Peso bruto (kg)|Peso neto (kg)|Monto Total");
    sheet.bold({5, 1, 5, 6});
    int row = 5;
    Decimal quantity, gross, net, total;
    for (const Row& product : report.rows) {
        const Decimal sold = product.number("ncantidad");
        const Decimal kilograms = (sold * product.number("nbrutoprod") / Decimal(1000)).rounded(3);
        const Decimal netKilograms = (sold * product.number("npesoprodu") / Decimal(1000)).rounded(3);
        sheet.writeRow(++row, 1,
                       {product.text("cnomproduc").trimmed(), product.text("cnumproduc").trimmed(), sold, kilograms,
                        netKilograms, product.number("nmontotota")});
        quantity += sold;
        gross += kilograms;
        net += netKilograms;
        total += product.number("nmontotota");
    }
    sheet.numberFormat({6, 2, row, 2}, textFormat);
    sheet.writeRow(++row, 1, {"Total del período", Value(), quantity, gross, net, total});
    sheet.bold({row, 1});
    sheet.numberFormat({6, 3, row, 6}, amountFormat);
    sheet.autoFit({5, 2, row, 6});
    sheet.setWidth(1, 50);
    if (QTemporaryDir scratch; !workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return false;
    }
    return deliverWorkbook(session, workbook, "VentasPeso", cloudPath(session, options));
}

bool enviaraexcel(Session& session, const Report& report, const SalesOptions& options) {
    if (const QString variant = salesWorkbookVariant(session, options); !variant.isEmpty())
        if (const auto own = salesWorkbookVariants().find(variant); own != salesWorkbookVariants().end())
            return own->second(session, report, options);
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    const Workbook workbook = [&] {
        try {
            return salesWorkbook(session, report, options);
        } catch (...) {
            session.user.notice({});
            throw;
        }
    }();
    session.user.notice({});
    // A workbook that cannot be made is said before it is shown or saved, and nothing is written.
    if (QTemporaryDir scratch; !workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return false;
    }
    const std::optional<QString> cloud = cloudPath(session, options);
    if (!cloud && options.type == SalesType::ByInvoice && options.grouping == SalesGrouping::None) {
        QString folder = session.db.value("select crutaimpre from geparamgen order by crutaimpre").text().trimmed();
        if (folder.isEmpty())
            folder = "c:\\didori\\";
        return saveWorkbookAs(session, workbook, folder + "Ventas_por_factura");
    }
    return deliverWorkbook(session, workbook, "Ventas", cloud);
}

} // namespace nivar
