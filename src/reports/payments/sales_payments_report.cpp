/*
 * Lists how the invoices of a period were paid, and writes that list as a workbook. salesPayments
 * turns the filter into one statement for the chosen view, reads it, and names in the report the
 * layout that belongs to the view. The detailed view, except at the installation with its own
 * layout, then gains rows of totals by payment form, flagged by vlcl_resumenpa, and whatever shows
 * those rows must test the flag before it adds or labels them. salesPaymentsWorkbook gets no
 * filter: it picks the sheet from the layout's name and the rest from the report's values.
 */
#include "reports/payments/sales_payments_report.h"
#include "core/session.h"

#include "core/report_query.h"
#include "db/dialect.h"
#include "reports/kit/sheet_writer.h"

#include <numeric>

namespace nivar {
namespace {

using namespace banded;

/// Installations whose detailed report has its own layout, without the totals by payment form.
NIVAR_QUIRK(ownDetailedLayout, "0008");

// Fills tonmontoreci and tonmontoapli on the rows of single payments. Those columns hold a sum
// only where vlcl_resumenpa is true, so a reader must test the flag first, as periodTotalOr and
// detailedSheet do.
const Decimal unsummed = *Decimal::parse(u"999999999999.99");

QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

// For captions: 000120 reads as 120, and a number made only of zeros becomes empty.
QString withoutZeros(const QString& number) {
    QString text = number;
    while (text.startsWith('0'))
        text.remove(0, 1);
    return text;
}

// The invoice's currency decides the conversion, so a statement that converts a sum has to group
// by d.ccodmoneda too. The qualified call reaches the function of the outer namespace, not this
// one.
Sql converted(const QString& amount, const ReportCurrency& currency, const QString& name) {
    return nivar::converted(amount, "d.ccodmoneda", currency) + " as " + name;
}

/// The totals of each payment form, after every register's rows.
void addFormTotals(Session& session, Table& rows) {
    // The greatest register code seen, compared as text; the code of the totals' rows is made from
    // it.
    QString highest;
    // By payment form: its first row, which lends the form's code and short name, and the sums
    // received and applied. The map leaves the forms in order of code.
    std::map<QString, std::pair<Row, std::pair<Decimal, Decimal>>> forms;
    for (const Row& row : rows) {
        highest = std::max(highest, row.text("ccodigocaj"));
        // A form already present keeps its first row, and the reference to its sums lets both
        // additions below reach the map's own entry.
        auto& [first, sums] =
            forms.try_emplace(row.text("ccodformpa"), row, std::pair<Decimal, Decimal>{}).first->second;
        sums.first += row.number("nmontoreci");
        sums.second += row.number("nmontoapli");
    }
    for (const auto& [form, entry] : forms) {
        const auto& [sample, sums] = entry;
        std::vector<Value> values;
        // The values must follow the order of the table's columns, so each column is filled by its
        // name. The plain amounts stay at zero and the sums go to the ton columns, so adding
        // nmontoreci over all the rows does not count a payment twice.
        for (const QString& column : rows.columns()) {
            // With 03 as the highest register the totals get 039, which sorts after 03 as text
            // because a text comes after its own prefix.
            if (column == "ccodigocaj")
                values.push_back(highest + "9");
            else if (column == "dfechacrea")
                values.push_back(session.vpbdfechahoy);
            else if (column == "cdetacorto" || column == "ccodformpa")
                values.push_back(sample[column]);
            else if (column == "nmontoreci" || column == "nmontoapli")
                values.push_back(Decimal());
            else if (column == "vlcl_resumenpa")
                values.push_back(true);
            else if (column == "tonmontoreci")
                values.push_back(sums.first);
            else if (column == "tonmontoapli")
                values.push_back(sums.second);
            else
                values.push_back(Value());
        }
        rows.add(values);
    }
    // The statement ordered the rows by register name; from here on they follow the register code,
    // which is what paymentsInDetail groups by.
    rows = rows.sorted({"ccodigocaj"});
}

// The sheets of the workbook.

Decimal changeOf(const Row& row) {
    // 10000 received with 8500 applied to the invoice gives 1500 of change.
    return row.number("nmontoreci") - row.number("nmontoapli");
}

/// What a block of rows received, and what it gave back as change.
struct Money {
    Decimal received;
    Decimal change;

    void add(const Row& row) {
        received += row.number("nmontoreci");
        change += changeOf(row);
    }
    void add(const Money& other) {
        received += other.received;
        change += other.change;
    }
};

// A cursor over the worksheet. The sheet functions take it by value, so each moves its own row
// while all write to the same cells, and the table and the progress must outlive it.
struct Sheet {
    Worksheet& cells;
    const Table& rows;
    const Progress& progress;
    // The last row used, not the next free one: writers move it on with ++row before they write.
    int row;

    void amounts(int first, int last) { cells.numberFormat({row, first, row, last}, amountFormat); }
    // Writes on the current row without moving it, so the row's label or details must have
    // advanced it already.
    void money(int column, const Money& money) {
        cells.write(row, column, money.received);
        cells.write(row, column + 1, money.change);
        amounts(column, column + 1);
    }
    /// A new row with a label and, in the two columns after it, the money.
    void total(int column, const QString& label, const Money& sums, bool bold = true) {
        // The row moves on first, since the bold and the amounts below are placed by it.
        cells.write(++row, column, label);
        if (bold)
            cells.bold({row, column});
        money(column + 1, sums);
    }
    // Also sets the cursor, so whatever row the sheet was made with gives way to atRow and the
    // first line lands just under the heading.
    void heading(int atRow, const std::vector<Value>& labels) {
        cells.writeRow(atRow, 1, labels);
        cells.bold({atRow, 1, atRow, int(labels.size())});
        row = atRow;
    }
    // The index is the row's place in the table, counted from 0 and told from 1. Blocks can take
    // rows out of the table's order, so the count told may step back.
    void reading(qsizetype index) const {
        if (progress)
            progress(index + 1, rows.size());
    }
};

/// The blocks of rows that share a value, each in the order of its first row.
std::vector<std::vector<qsizetype>> blocksBy(const Table& rows, const std::vector<qsizetype>& within,
                                             const QString& column) {
    std::vector<std::vector<qsizetype>> blocks;
    // Holds the position of each value's block, not a reference to it, because blocks may move its
    // elements as it grows.
    std::map<QString, std::size_t> seen;
    for (const qsizetype index : within) {
        // For the values A, B, A on rows 0, 1, 2 the blocks are {0, 2} and {1}. A block is made
        // only when it has a row to receive, so callers can read its front without testing for
        // empty.
        const auto [place, added] = seen.try_emplace(rows[index].text(column), blocks.size());
        if (added)
            blocks.emplace_back();
        blocks[place->second].push_back(index);
    }
    return blocks;
}

std::vector<qsizetype> everyRow(const Table& rows) {
    std::vector<qsizetype> indexes(rows.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    return indexes;
}

// Goes by the register's name, not its code. The totals' rows have no name, so they fall together
// in one block.
std::vector<std::vector<qsizetype>> registerBlocks(const Table& rows) {
    return blocksBy(rows, everyRow(rows), "cnombrecaj");
}

// With the associate 15 the text is the name followed by -15; without one it is the name alone.
QString customerOf(const Row& row) {
    const QString associate = row.text("cidasociad").trimmed();
    return row.text("cnombrecli").trimmed() + (associate.isEmpty() ? QString() : "-" + associate);
}

void detailedSheet(Sheet sheet, bool groupByForm) {
    Worksheet& cells = sheet.cells;
    sheet.heading(6, {"Fecha", "Factura", "Nombre y código de Cliente", "Forma Pago", "Documento",
                      "Institución Emisora", "Recibido", "Vuelto"});
    // Gathers the registers' money only; the totals by form repeat the same payments and are kept
    // out of it.
    Money period;
    bool totalsHeading = false;
    for (const auto& block : registerBlocks(sheet.rows)) {
        // The first row speaks for its whole block, since the flagged rows share a block of their
        // own.
        const bool summary = sheet.rows[block.front()]["vlcl_resumenpa"].yes();
        // A register's name goes on this row; before the totals it stays blank as a separator.
        ++sheet.row;
        if (!summary)
            cells.write(sheet.row, 1, sheet.rows[block.front()].text("cnombrecaj"));
        Money ofRegister;
        // Rows are gathered by form even when groupByForm is off; the option only adds the form's
        // heading and its total.
        for (const auto& group : blocksBy(sheet.rows, block, "cdetacorto")) {
            const QString form = sheet.rows[group.front()].text("cdetacorto");
            if (groupByForm && !summary) {
                cells.write(++sheet.row, 1, form);
                cells.bold({sheet.row, 1});
            }
            Money ofForm;
            for (const qsizetype index : group) {
                sheet.reading(index);
                const Row& line = sheet.rows[index];
                if (summary) {
                    // The exchange returns the old value and leaves true, so the heading is
                    // written for the first total alone, although each form is a group of its own.
                    if (!std::exchange(totalsHeading, true)) {
                        cells.write(++sheet.row, 5, "Totales por tipo de pago");
                        cells.font({sheet.row, 5}, "Arial", 13, true);
                    }
                    sheet.total(
                        6, line.text("cdetacorto"),
                        {line.number("tonmontoreci"), line.number("tonmontoreci") - line.number("tonmontoapli")});
                    // Skips the payment's columns and leaves ofForm at zero, so a total by form
                    // reaches neither the register nor the period.
                    continue;
                }
                // As a number, 000123 is written as 123; a text that is not a number would be
                // written as 0.
                cells.writeRow(++sheet.row, 1,
                               {line["dfechacrea"], line.text("cnumdocume").toLongLong(), customerOf(line),
                                line.text("cdetacorto"), line.text("cdocumento"), line.text("cnombbanca")});
                sheet.money(7, {line.number("nmontoreci"), changeOf(line)});
                ofForm.add(line);
            }
            if (groupByForm && !summary)
                sheet.total(6, "Total " + form.trimmed(), ofForm, false);
            ofRegister.add(ofForm);
        }
        if (!summary) {
            sheet.total(6, "Total de la caja", ofRegister);
            period.add(ofRegister);
        }
    }
    // Comes after all blocks, so it stands below the totals by form. With no rows it is still
    // written, with zeros.
    sheet.total(6, "TOTAL DEL PERIODO", period);
}

void detailedSheetOf0008(Sheet sheet) {
    Worksheet& cells = sheet.cells;
    sheet.heading(
        6, {"Fecha", "Factura", "Nombre y Código de cliente", "Forma de pago", "Documento", "Recibido", "Vuelto"});
    Money period;
    for (const auto& block : registerBlocks(sheet.rows)) {
        cells.write(++sheet.row, 1, sheet.rows[block.front()].text("cnombrecaj"));
        Money ofRegister;
        for (const qsizetype index : block) {
            sheet.reading(index);
            const Row& line = sheet.rows[index];
            const QString associate = line.text("cidasociad").trimmed();
            // An invoice without an associate shows the fixed text instead of the customer's name;
            // with one, the associate comes before the name, the reverse of customerOf.
            cells.writeRow(++sheet.row, 1,
                           {line["dfechacrea"], line.text("cnumdocume").toLongLong(),
                            associate.isEmpty() ? QString("VENTA DE CONTADO")
                                                : associate + "-" + line.text("cnombrecli").trimmed(),
                            line.text("cdetacorto"), line.text("cdocumento")});
            sheet.money(6, {line.number("nmontoreci"), changeOf(line)});
            ofRegister.add(line);
        }
        sheet.total(5, "Total de la caja", ofRegister, false);
        period.add(ofRegister);
    }
    sheet.total(5, "TOTAL DEL PERIODO", period);
    cells.write(++sheet.row, 5, "TOTAL");
    cells.bold({sheet.row, 5});
    // What stayed in the registers: 10000 received less 1500 of change leaves 8500, which is also
    // the sum applied.
    cells.write(sheet.row, 6, period.received - period.change);
    sheet.amounts(6, 6);
}

void summarySheet(Sheet sheet, bool byRegister) {
    Worksheet& cells = sheet.cells;
    sheet.heading(5, {"Forma Pago", "Recibido", "Vuelto"});
    Money period;
    // Writes one line for each index and returns their sums. It captures by reference, so the
    // cursor it moves is the one that the totals after it go on from.
    const auto lines = [&](const std::vector<qsizetype>& indexes) {
        Money sums;
        for (const qsizetype index : indexes) {
            sheet.reading(index);
            const Row& line = sheet.rows[index];
            cells.write(++sheet.row, 1, line.text("cdetacorto"));
            sheet.money(2, {line.number("nmontoreci"), changeOf(line)});
            sums.add(line);
        }
        return sums;
    };
    if (!byRegister)
        period = lines(everyRow(sheet.rows));
    // Without registers the loop gets an empty list and does nothing, as period was already filled
    // above; with them, period grows block by block.
    for (const auto& block : byRegister ? registerBlocks(sheet.rows) : std::vector<std::vector<qsizetype>>{}) {
        cells.write(++sheet.row, 1, sheet.rows[block.front()].text("cnombrecaj"));
        const Money ofRegister = lines(block);
        sheet.total(1, "Total de la caja", ofRegister);
        period.add(ofRegister);
    }
    sheet.total(1, byRegister ? "TOTAL PERCIBIDO" : "Total del periodo", period);
}

/// A payment's amount, or on a row of the period's totals by payment form that total.
Source periodTotalOr(const QString& amount, const QString& total) {
    // The two names are captured by value because the returned function is used after this call
    // has ended.
    return [amount, total](const Scope& row) { return Value(row.number(row.yes("vlcl_resumenpa") ? total : amount)); };
}
/// Every payment of the period by register, each register's total and the period's, then the period's totals by
/// payment form, which add up to nothing more. The listing's heading already says the filter, as every listing's
/// does; the totals' block is named as the workbook names it, and its rows carry no date.
Layout paymentsInDetail() {
    // The outer group splits the payments from the totals by form. Its label carries the period's
    // total, so the layout has no total of its own.
    const auto summary = [](const Scope& row) { return row.yes("vlcl_resumenpa"); };
    const auto unlessSummary = [summary](const QString& label) {
        // The label is decided when a block's rows are at hand, so the same group has a label for
        // the payments and an empty one for the totals by form.
        return [summary, label](const Scope& rows) { return summary(rows) ? QString() : label; };
    };
    return {
        .names = {"farepagos1"},
        .title = "Pagos de ventas",
        .paper = landscape,
        .groups = {{.by = {"vlcl_resumenpa"}, .total = unlessSummary("TOTAL DEL PERIODO")},
                   {.by = {"ccodigocaj"},
                    .title =
                        [summary](const Scope& row) {
                            return summary(row) ? QString("Totales por tipo de pago") : row.text("cnombrecaj");
                        },
                    .total = unlessSummary("Total de la caja")}},
        .columns = {date([summary](const Scope& row) { return summary(row) ? Value() : row["dfechacrea"]; }, "Fecha"),
                    column("cnumdocume", "Factura"), column("cnombrecli", "Cliente"),
                    column("cdetacorto", "Forma de pago"), column("cdocumento", "Documento"),
                    column("cnombbanca", "Institución emisora"),
                    amount(periodTotalOr("nmontoreci", "tonmontoreci"), "Recibido").total(),
                    amount(periodTotalOr("nmontoapli", "tonmontoapli"), "Aplicado").total()},
        .emphasised = summary,
        .total = {}};
}
// Groups by register name, the first column its statement orders by; the rows here never include
// totals by payment form.
Layout paymentsOf0008() {
    return {.names = {"farepagos4"},
            .title = "Pagos de ventas",
            .paper = landscape,
            .groups = {{.by = {"cnombrecaj"}, .title = "{cnombrecaj}", .total = "Total de la caja"}},
            .columns = {date("dfechacrea", "Fecha"), column("cnumdocume", "Factura"), column("cnombrecli", "Cliente"),
                        column("cdetacorto", "Forma de pago"), column("cdocumento", "Documento"),
                        amount("nmontoreci", "Recibido").total(), amount("nmontoapli", "Aplicado").total()},
            .total = "Total del periodo"};
}
Layout paymentsByRegister() {
    return {.names = {"farepagos2"},
            .title = "Pagos de ventas por caja y forma de pago",
            .groups = {{.by = {"cnombrecaj"}, .title = "{cnombrecaj}", .total = "Total de la caja"}},
            .columns = {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido").total(),
                        amount("nmontoapli", "Aplicado").total()},
            .total = "Total percibido"};
}
// Has no groups, since its statement selects no register.
Layout paymentsByForm() {
    return {.names = {"farepagos3"},
            .title = "Pagos de ventas por forma de pago",
            .columns = {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido").total(),
                        amount("nmontoapli", "Aplicado").total()},
            .total = "Total del periodo"};
}
} // namespace

Report salesPayments(Session& session, const RegisterFamily& family, const PaymentsFilter& filter) {
    // Gathers conditions and their captions together, so that the heading says what the statement
    // filters.
    ReportFilters filters;
    // The day tested is the invoice's creation, and only documents in state N count.
    filters.add(withinDays("d.dfechacrea", filter.from, filter.to) && "d.cstatdocum = 'N'",
                "Pagos recibidos en el periodo desde el " + dayText(filter.from) + " hasta el " + dayText(filter.to) +
                    ". ");
    if (!filter.customerText.isEmpty())
        filters.add(dialect::contains("d.cnombrecli", filter.customerText),
                    "Solo facturas que el nombre de cliente contenga " + filter.customerText + ". ");
    // Both ends are included. The condition keeps the numbers with their zeros, and only the
    // caption drops them.
    if (filter.numbers)
        filters.add(Sql("d.cnumdocume between :primera and :ultima",
                        {{"primera", filter.numbers->first}, {"ultima", filter.numbers->second}}),
                    "Facturas desde " + withoutZeros(filter.numbers->first) + " hasta " +
                        withoutZeros(filter.numbers->second) + ". ");
    if (!filter.ccodigocaj.isEmpty())
        filters.add(equal({{"d.ccodigocaj", filter.ccodigocaj}}),
                    "Pagos recibidos en la caja " + filter.ccodigocaj + "-" + filter.cnombrecaj + ". ");
    // The one filter that adds no caption.
    if (!filter.ccodformpa.isEmpty())
        filters.add(equal({{"p.ccodformpa", filter.ccodformpa}}));
    if (!filter.ccodmoneda.isEmpty())
        filters.add(equal({{"d.ccodmoneda", filter.ccodmoneda}}), "Pagos recibidos en " + filter.cdescmoned + ". ");

    const ReportCurrency& currency = filter.currency;
    // Builds the joins for the tables of one period. The bank is a left join because a payment
    // without one must still be listed, and only the detailed view asks for it.
    const auto from = [&](const PeriodTables& in, bool bank) {
        return " from " + in(family.payments) + " p join " + in(family.documents) +
               " d on d.nconsdocum = p.nconsdocum join " + family.registers +
               " c on c.ccodigocaj = d.ccodigocaj join faformapag f on f.ccodformpa = p.ccodformpa" +
               (bank ? " left join cainstbanc b on b.ccodibanca = p.ccodibanca" : "");
    };
    Sql select;
    QString layout;
    switch (filter.view) {
    case PaymentsView::Detailed:
        select = overBothPeriods(
            [&](const PeriodTables& in) {
                return Sql("select p.ccodigocaj, c.cnombrecaj, d.cnumdocume, d.dfechacrea, f.cdetacorto, d.cidasociad, "
                           "d.cidcliente, d.cnombrecli, p.ccodformpa, p.cdocumento, p.ccodibanca, "
                           "coalesce(b.cnombbanca, '') as cnombbanca, ") +
                       converted("p.nmontoreci", currency, "nmontoreci") + ", " +
                       converted("p.nmontoapli", currency, "nmontoapli") + Sql(", p.ccodigolin" + from(in, true)) +
                       where(filters.condition());
            },
            "cnombrecaj, cdetacorto, cnumdocume, dfechacrea");
        // The installation is asked again after the query to decide on the totals by form; both
        // places must agree, as farepagos4 has no columns for them.
        layout = session.fnc_eselcliente(ownDetailedLayout) ? "farepagos4" : "farepagos1";
        break;
    case PaymentsView::ByRegisterAndForm:
        select = overBothPeriods(
            [&](const PeriodTables& in) {
                // The sum is converted after grouping, so d.ccodmoneda must be grouped although it
                // is not selected. A form paid in two currencies gives a row for each.
                return Sql("select p.ccodigocaj, c.cnombrecaj, f.cdetacorto, ") +
                       converted("sum(p.nmontoreci)", currency, "nmontoreci") + ", " +
                       converted("sum(p.nmontoapli)", currency, "nmontoapli") + Sql(from(in, false)) +
                       where(filters.condition()) + " group by p.ccodigocaj, c.cnombrecaj, f.cdetacorto, d.ccodmoneda";
            },
            "cnombrecaj, cdetacorto");
        layout = "farepagos2";
        break;
    case PaymentsView::ByForm:
        select = overBothPeriods(
            [&](const PeriodTables& in) {
                return Sql("select f.cdetacorto, ") + converted("sum(p.nmontoreci)", currency, "nmontoreci") + ", " +
                       converted("sum(p.nmontoapli)", currency, "nmontoapli") + Sql(from(in, false)) +
                       where(filters.condition()) + " group by f.cdetacorto, d.ccodmoneda";
            },
            "cdetacorto");
        layout = "farepagos3";
        break;
    }
    Table rows = session.db.orSay({"{error}", Icon::Stop}).query(select);
    // These columns must exist before addFormTotals, which fills only the columns that the table
    // already has. Computing them afterwards would overwrite the totals.
    rows.compute("vlcl_resumenpa", [](const Row&) { return Value(false); });
    rows.compute("tonmontoreci", [](const Row&) { return unsummed; });
    rows.compute("tonmontoapli", [](const Row&) { return unsummed; });
    // An empty result stays empty: with no payments there are no forms to total.
    if (!rows.empty() && filter.view == PaymentsView::Detailed && !session.fnc_eselcliente(ownDetailedLayout))
        addFormTotals(session, rows);
    return {.layout = layout,
            .rows = rows,
            .values = Row({{"vlcc_detfiltro", filters.caption()}, {"vlcc_agrforpag", filter.groupByForm}}),
            .filter = filters.caption()};
}

Workbook salesPaymentsWorkbook(Session& session, const Report& report, const Progress& progress) {
    Workbook workbook;
    Worksheet& cells = workbook.sheet();
    cells.name = "Pagos";
    cells.write(1, 1, session.values().vpbc_nomempresa);
    cells.restyle({1, 1}, [](CellStyle& style) {
        style.bold = true;
        style.colour = sheetBlue;
        style.size = 20;
    });
    cells.write(2, 1, "Nucleo de Facturación");
    cells.font({2, 1}, "Arial", 16, true);
    cells.writeRow(2, 4, {"Preparado por", session.vpbc_nomusuario});
    cells.writeRow(3, 4, {"Fecha", dayText(session.workDate())});
    cells.write(4, 1, report.values.text("vlcc_detfiltro"));
    const Sheet sheet{cells, report.rows, progress, 5};
    // The layout's name is the only sign of the view here. Names other than the two detailed ones
    // go to the summary, by register only for farepagos2.
    const QString layout = report.layout.toLower();
    if (layout == "farepagos1")
        detailedSheet(sheet, report.values["vlcc_agrforpag"].yes());
    else if (layout == "farepagos4")
        detailedSheetOf0008(sheet);
    else
        summarySheet(sheet, layout == "farepagos2");
    // The whole columns, so that the title block's "Preparado por" and "Fecha" fit as well as the rows: the summaries'
    // amounts in B, the listing's change in H.
    cells.autoFit({1, 2, int(cells.lines().size()), 8});
    // Set after the fit, so that these two widths are the ones that stay.
    cells.setWidth(1, 17);
    cells.setWidth(5, 17);
    return workbook;
}

// The names here must match those that salesPayments puts in its reports.
std::vector<Layout> salesPaymentsLayouts() {
    return {paymentsInDetail(), paymentsOf0008(), paymentsByRegister(), paymentsByForm()};
}

} // namespace nivar
