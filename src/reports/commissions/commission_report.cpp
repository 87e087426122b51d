/*
 * Reads the commissions of cppagocomi for three listings and builds the Excel workbook of the one
 * by client. commissionReport takes the path by credit line or the standard one from the session,
 * and both turn the options into an SQL condition and, in step with it, the filter text returned
 * with the rows. Ranges are checked before rates are written or rows read. By credit line in local
 * currency, the rates are converted and committed first, because the statement multiplies by the
 * stored rate. clientCommissions builds its condition from the same helpers, and
 * clientCommissionsWorkbook splits its rows by currency.
 */
#include "reports/commissions/commission_report.h"

#include "core/currencies.h"
#include "core/installations.h"
#include "core/report_query.h"
#include "core/reports.h"
#include "core/session.h"
#include "registers/register_family.h"
#include "reports/kit/sheet_writer.h"

namespace nivar {
namespace {

/// The installation whose commission report goes by credit line and seller, with the sale's amounts, in local
/// currency where asked.
NIVAR_QUIRK(commissionReportByLine, "K001");

/// The local currency and the foreign one that the report by credit line converts.
const QString localCode = "001";
// Lines in a currency other than these two are left alone by convertCommissionRates, so the report
// in local currency multiplies them by whatever rate they already hold.
const QString foreignCode = "002";

const Message queryFailed = {"Error en la consulta.", Icon::Stop, "Pago de Comisiones"};
const Message conversionFailed = {"Inconsistencia presentada en la consulta.", Icon::Stop, "Pago de Comisiones"};

/// The standard columns, and those that only the report by credit line adds.
const QStringList standardColumns{"nidcomisio", "nconsdocum", "ccodprovee", "ccodigousu", "cnumproduc",
                                  "dfechapago", "dfechafact", "nporcentaj", "cestadocom", "ccodicajer",
                                  "ndiasatras", "dfechafina", "cnumdocume"};
// In both lists nmontotalp is absent on purpose: each grouped statement sums it, and naming it
// here would select the same name twice.
const QStringList byLineColumns{"nidcomisio", "nconsdocum", "ccodprovee", "ccvendedor", "cnumproduc", "dfechapago",
                                "dfechafact", "nporcentaj", "cestadocom", "ccodicajer", "ndiasatras", "dfechafina",
                                "cnumdocume", "cidlinea",   "npreciotot", "nabono",     "cnombempres"};

/// A number of the range's boxes, read as the box holds it; an empty box is 0.
Decimal invoiceNumber(const QString& box) {
    // Text that does not parse counts as 0 too, so no caller handles a failed parse. With an empty
    // first box and 0100 in the last, the range runs from 0 to 100.
    return Decimal::parse(box.trimmed()).value_or(Decimal());
}

/// The checks of both ranges, made whether or not their boxes are ticked; the invoice numbers compared as texts.
void checkRanges(const CommissionReportOptions& options) {
    // Text order equals number order while both boxes are padded to one width: 0099 sorts before
    // 0100. Two empty boxes pass, and so does an empty first box, but a filled first box with an
    // empty last one is refused.
    refuseIf(options.firstInvoice > options.lastInvoice, stop("El rango de facturas es incorrecto."));
    // With either day unset there is nothing to compare, and the check passes.
    refuseIf(options.from.isValid() && options.to.isValid() && options.from > options.to,
             stop("El rango de fechas es incorrecto."));
}

/// The invoice range, the payment days and the state, with the range's words of the filter text.
Sql rangesAndState(const CommissionReportOptions& options, QString& text) {
    // Without a range, a paid tick or a single state the list stays empty, so callers add the
    // result through both, which accepts an empty side.
    std::vector<Sql> conditions;
    if (options.invoices) {
        const Decimal first = invoiceNumber(options.firstInvoice);
        const Decimal last = invoiceNumber(options.lastInvoice);
        // The cast compares numbers instead of texts, so zero padding in the column does not
        // matter: 0000125 falls within 100 to 200.
        conditions.push_back(
            Sql("cast(c.cnumdocume as numeric) between :first and :last", {{"first", first}, {"last", last}}));
        // Each number takes 15 characters in the text: 125 becomes 125.00 with nine blanks before
        // it.
        text += "De la factura: " + first.toString(2).rightJustified(15) +
                " a la factura :" + last.toString(2).rightJustified(15);
    } else {
        text += ", Todos las facturas. ";
    }
    if (options.paid)
        conditions.push_back(withinDays("c.dfechapago", options.from, options.to));
    // CommissionState::All matches neither branch and adds no condition, so commissions with codes
    // other than P and A are listed too; byLineStatement words those as NO APLICA.
    if (options.state == CommissionState::Pending)
        conditions.push_back(equal({{"c.cestadocom", "P"}}));
    else if (options.state == CommissionState::Paid)
        conditions.push_back(equal({{"c.cestadocom", "A"}}));
    return joined(conditions, " and ");
}

/// A list's code as a condition on the column, with the words of the filter text: its caption and the chosen name,
/// or the words for all.
Sql chosenOrAll(const Chosen& chosen, const QString& column, const QString& caption, const QString& all,
                QString& text) {
    // The text gets its words in both cases, the condition only when something is chosen. Since
    // the words are appended, the order of the calls in each report is also the order of the words
    // in its filter.
    if (!chosen.chosen()) {
        text += all;
        return {};
    }
    text += caption + chosen.name.trimmed();
    return equal({{column, chosen.code.trimmed()}});
}

Sql both(const Sql& first, const Sql& second) {
    // The && below is reached only with two filled conditions; when both sides are empty, so is
    // the result.
    if (first.text().isEmpty())
        return second;
    if (second.text().isEmpty())
        return first;
    return first && second;
}

/// The client: the one typed, or every line that has one.
Sql clientCondition(const CommissionReportOptions& options) {
    // The trimmed client text decides, not the byClient tick. The result is never empty, so
    // clientCommissions can join to it with && directly.
    return options.client.trimmed().isEmpty() ? Sql("c.cidcliente <> ''")
                                              : equal({{"c.cidcliente", options.client.trimmed()}});
}

/// Empty texts under the columns that a grouped row does not fill.
QString emptyTexts(const QStringList& columns, const QStringList& filled) {
    // Columns a, b and c with b filled give '' as a, '' as c. A column that the statement selects
    // itself must be named in filled, or its name would appear twice in the row.
    QStringList pieces;
    for (const QString& column : columns)
        if (!filled.contains(column))
            pieces << "'' as " + column;
    return pieces.join(", ");
}

/// The statement of the standard report: the lines, or one row per group.
Sql standardStatement(CommissionGrouping grouping, const Sql& conditions) {
    if (grouping == CommissionGrouping::None)
        return Sql("select c.nidcomisio, c.nconsdocum, c.cnumdocume, c.cnumproduc, c.ccodigousu, c.ccvendedor, "
                   "c.ccodprovee, c.cidlinea, c.cidcliente, c.dfechafact, c.dfechafina, c.dfechapago, c.ndiasatras, "
                   "c.nporcentaj, c.nmontotalp, c.ccodmoneda, c.ntipocambi, c.ccodicajer, c.ctipasient, c.cnumasient, "
                   "c.cestadocom from cppagocomi c") +
               where(conditions) + Sql(" order by c.nidcomisio");
    // Any grouping not named here ends at the product, which covers ByCreditLine as well as
    // ByProduct.
    const QString group = grouping == CommissionGrouping::ByInvoice    ? "cnumdocume"
                          : grouping == CommissionGrouping::BySupplier ? "ccodprovee"
                          : grouping == CommissionGrouping::BySeller   ? "ccodigousu"
                                                                       : "cnumproduc";
    return Sql(QString("select c.%1, sum(c.nmontotalp) as nmontotalp, %2 from cppagocomi c")
                   .arg(group, emptyTexts(standardColumns, {group}))) +
           where(conditions) + Sql(QString(" group by c.%1 order by c.%1").arg(group));
}

/// The invoice lines of the commission's product on its invoice, over the open periods and the closings, summed; no
/// row when the invoice has none.
Sql saleLines() {
    // The sum stands outside overBothPeriods, so lines of 100 and 50 give one row of 150 and the
    // join never repeats a commission. A sum over no lines would still return one row; the having
    // clause removes it, and the cross join then drops that commission from the result.
    const HistoryTwins& lines = shopRegisters().documentLines;
    return Sql("cross join lateral (select sum(l.npreciotot) as npreciotot from (") +
           overBothPeriods([&lines](const PeriodTables& in) {
               // The alias c is the commission of the enclosing statement, visible here because
               // the join is lateral. A statement that uses this piece must name cppagocomi c
               // before it.
               return Sql("select d.npreciotot from " + in(lines) +
                          " d where d.nconsdocum = c.nconsdocum and d.cnumproduc = c.cnumproduc");
           }) +
           Sql(") l having count(*) > 0) l");
}

/// The statement of the report by credit line; R the line's rate in local currency, else 1.
Sql byLineStatement(CommissionGrouping grouping, const Sql& conditions, bool local) {
    // The rate enters the text as an SQL expression, a column or the literal 1, so one template
    // serves both cases. With a stored rate of 500, an amount of 20 is reported as 10000 in local
    // currency and as 20 otherwise.
    const QString rate = local ? "c.ntipocambi" : "1";
    // nabono is worked back from the commission and its percentage: 50 at 5 percent gives 50 /
    // 0.05 = 1000, or 500000 at a rate of 500. A percentage of 0 gives 0, which avoids a division
    // by zero. The left join keeps a commission whose client has no row in ccclientes.
    if (grouping == CommissionGrouping::None)
        return Sql(QString("select c.nidcomisio, c.nconsdocum, c.ccodprovee, c.ccodigousu, c.cnumproduc, "
                           "c.dfechapago, c.dfechafact, c.nmontotalp * %1 as nmontotalp, c.nporcentaj, "
                           "case c.cestadocom when 'P' then 'PENDIENTE' when 'A' then 'PAGADA' else 'NO APLICA' end "
                           "as cestadocom, c.ccodicajer, c.ndiasatras, c.dfechafina, c.cnumdocume, c.cidcliente, "
                           "c.ccodmoneda, c.ntipocambi, c.ctipasient, c.cnumasient, c.cidlinea, c.ccvendedor, "
                           "l.npreciotot * %1 as npreciotot, "
                           "case when c.nporcentaj = 0 then 0 "
                           "else round(c.nmontotalp / (c.nporcentaj / 100) * %1, 2) end as nabono, "
                           "coalesce(k.cnombempres, '') as cnombempres from cppagocomi c ")
                       .arg(rate)) +
               saleLines() + Sql(" left join ccclientes k on k.cidcliente = c.cidcliente") + where(conditions) +
               Sql(" order by c.nidcomisio");
    // npreciotot is a real sum in this grouping, so it is taken out of the empty texts together
    // with the group's own column.
    if (grouping == CommissionGrouping::ByCreditLine)
        return Sql(QString("select c.cidlinea, sum(c.nmontotalp * %1) as nmontotalp, "
                           "sum(l.npreciotot * %1) as npreciotot, %2 from cppagocomi c ")
                       .arg(rate, emptyTexts(byLineColumns, {"cidlinea", "npreciotot"}))) +
               saleLines() + where(conditions) + Sql(" group by c.cidlinea order by c.cidlinea");
    // These groupings read cppagocomi without the sale lines, so npreciotot stays an empty text
    // and commissions without sale lines still count. BySupplier has no branch here and ends at
    // the product.
    const QString group = grouping == CommissionGrouping::ByInvoice  ? "cnumdocume"
                          : grouping == CommissionGrouping::BySeller ? "ccvendedor"
                                                                     : "cnumproduc";
    return Sql(QString("select c.%1, sum(c.nmontotalp * %2) as nmontotalp, %3 from cppagocomi c")
                   .arg(group, rate, emptyTexts(byLineColumns, {group}))) +
           where(conditions) + Sql(QString(" group by c.%1 order by c.%1").arg(group));
}

// The supplier option is not read on this path, and the seller is matched on ccvendedor, where the
// other two listings use ccodigousu.
CommissionRows byLineReport(Session& session, const CommissionReportOptions& options) {
    QString text = " ";
    Sql conditions = clientCondition(options);
    text += options.client.trimmed().isEmpty() ? " Todos los clientes " : "Cliente :" + options.client;
    conditions =
        both(conditions, chosenOrAll(options.creditLine, "c.cidlinea", ",Línea :", ", Todos las líneas ", text));
    conditions =
        both(conditions, chosenOrAll(options.seller, "c.ccvendedor", ",Vendedor :", ", Todos los vendedores ", text));
    checkRanges(options);
    conditions = both(conditions, rangesAndState(options, text));
    // This stands after the range checks, so that a refused range changes no rates, and before the
    // query, which multiplies by the rates committed here.
    if (options.localCurrency)
        convertCommissionRates(session, options.right);
    // The conversion clears the notice when it ends, so the notice is set again for the read.
    session.user.notice("Resumiendo datos");
    Table rows =
        session.db.orSay(queryFailed).query(byLineStatement(options.grouping, conditions, options.localCurrency));
    session.user.notice({});
    return {std::move(rows), text};
}

} // namespace

bool commissionsReportByCreditLine(const Session& session) {
    return session.fnc_eselcliente(commissionReportByLine);
}

CommissionRows commissionReport(Session& session, const CommissionReportOptions& options) {
    if (commissionsReportByCreditLine(session))
        return byLineReport(session, options);
    // From here on the client, the credit line and localCurrency have no effect: amounts come out
    // as stored.
    QString text = " ";
    Sql conditions = chosenOrAll(options.supplier, "c.ccodprovee", ",Proveedor :", ", Todos los proveedores ", text);
    conditions =
        both(conditions, chosenOrAll(options.seller, "c.ccodigousu", ",Vendedor :", ", Todos los vendedores ", text));
    checkRanges(options);
    conditions = both(conditions, rangesAndState(options, text));
    session.user.notice("Resumiendo datos");
    Table rows = session.db.orSay(queryFailed).query(standardStatement(options.grouping, conditions));
    session.user.notice({});
    return {std::move(rows), text};
}

Table clientCommissions(Session& session, const CommissionReportOptions& options) {
    Sql conditions = clientCondition(options);
    if (options.seller.chosen())
        conditions = conditions && equal({{"c.ccodigousu", options.seller.code.trimmed()}});
    checkRanges(options);
    // rangesAndState writes filter words as well as conditions; this listing returns rows alone,
    // so the words are dropped.
    QString unused;
    conditions = both(conditions, rangesAndState(options, unused));
    if (options.byCurrency) {
        refuseIf(!options.currency.chosen(), stop("Debe seleccionar la moneda."));
        conditions = conditions && equal({{"c.ccodmoneda", options.currency.code.trimmed()}});
    }
    session.user.notice("Resumiendo datos");
    // The left joins keep a commission whose client or currency code has no row of its own, with
    // an empty name in its place. The order by client carries over into each currency section of
    // the workbook.
    Table rows = session.db.orSay(queryFailed)
                     .query(Sql("select c.nidcomisio, c.nconsdocum, c.ccodprovee, c.ccodigousu, c.cnumproduc, "
                                "c.dfechapago, c.dfechafact, c.nmontotalp, c.nporcentaj, c.cestadocom, c.ccodicajer, "
                                "c.ndiasatras, c.dfechafina, c.cnumdocume, c.cidcliente, "
                                "coalesce(k.cdecliente, '') as cdecliente, c.ccodmoneda, "
                                "coalesce(m.cdescmoned, '') as cdescmoned from cppagocomi c "
                                "left join ccclientes k on k.cidcliente = c.cidcliente "
                                "left join comoneda m on m.ccodmoneda = c.ccodmoneda") +
                            where(conditions) + Sql(" order by c.cidcliente, m.cdescmoned, c.nidcomisio"));
    session.user.notice({});
    return rows;
}

Workbook clientCommissionsWorkbook(Session& session, const Table& rows, bool oneCurrency) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.write(1, 1, session.values().vpbc_nomempresa);
    sheet.font({1, 1}, "Arial", 14, true);
    sheet.write(2, 1, "Análisis de Pago de Comisiones");
    sheet.font({2, 1}, "Arial", 12, true);
    sheet.write(2, 7, "Preparado por: " + session.vpbc_nomusuario);
    sheet.font({2, 7}, "Arial", 8, true);
    sheet.write(3, 1, "Núcleo de Facturación");
    sheet.font({3, 1}, "Arial", 12, true);

    const std::vector<SheetColumn> columns{
        {"Id Comisión", [](const Row& row) { return Value(row.optional("nidcomisio").text()); }, CellFormat::Text},
        {"Número de Factura",
         [](const Row& row) {
             // The padding zeros are dropped and blanks take their place: 0000125 becomes 125
             // after 12 blanks.
             return Value(invoiceNumber(row.optional("cnumdocume").text()).toString(0).rightJustified(15));
         },
         CellFormat::None},
        {"Cliente", [](const Row& row) { return Value(row.optional("cidcliente").text().trimmed()); },
         CellFormat::Text},
        {"Nombre del Cliente", [](const Row& row) { return Value(row.optional("cdecliente").text().trimmed()); },
         CellFormat::Text},
        {"Vendedor", [](const Row& row) { return Value(row.optional("ccodigousu").text().trimmed()); },
         CellFormat::Text},
        {"No. Contrato", [](const Row& row) { return Value(row.optional("cnumproduc").text().trimmed()); },
         CellFormat::Text},
        {"Fecha de Pago Real", [](const Row& row) { return Value(row.optional("dfechapago").date()); },
         CellFormat::Date},
        {"Fecha de Emisión Factura", [](const Row& row) { return Value(row.optional("dfechafact").date()); },
         CellFormat::Date},
        {"Monto a Pagar", [](const Row& row) { return row.optional("nmontotalp"); }, CellFormat::Amount},
        {"Porcentaje Aplicado", [](const Row& row) { return row.optional("nporcentaj"); }, CellFormat::Amount},
        {"Estado del documento", [](const Row& row) { return row.optional("cestadocom"); }, CellFormat::None},
        {"Cajero", [](const Row& row) { return row.optional("ccodicajer"); }, CellFormat::Text},
        {"Moneda", [](const Row& row) { return row.optional("cdescmoned"); }, CellFormat::Text}};
    // The writer's own heading is off because the loop below puts the headings in row 7, under the
    // title block.
    SheetWriter writer(sheet, {.columns = columns, .heading = false});
    for (size_t column = 0; column < columns.size(); ++column)
        sheet.write(7, int(column) + 1, columns[column].heading);
    sheet.bold({7, 1, 7, int(columns.size())});

    // A section per currency, by its code; each ends with the total of its own lines.
    std::vector<QString> currencies;
    for (const Row& row : rows)
        if (std::ranges::find(currencies, row.text("ccodmoneda")) == currencies.end())
            currencies.push_back(row.text("ccodmoneda"));
    std::ranges::sort(currencies);
    // With two currencies of two lines and one, and names shown, the first has its name in row 8,
    // lines in 9 and 10 and total in 12. Then at goes from 11 to 14, where the second name stands,
    // with its line in 15 and its total in 17. Without rows there are no sections.
    int at = 8;
    for (const QString& currency : currencies) {
        const Row* first = nullptr;
        Decimal total;
        for (const Row& row : rows) {
            if (row.text("ccodmoneda") != currency)
                continue;
            if (!first) {
                // The pointer only marks that the section has begun, so the name is written once,
                // from the section's first line.
                first = &row;
                if (!oneCurrency) {
                    sheet.write(at, 1, "Moneda: " + row.text("cdescmoned"));
                    sheet.bold({at, 1});
                    ++at;
                }
            }
            for (size_t column = 0; column < columns.size(); ++column)
                writer.cell(at, int(column) + 1, columns[column].value(row), columns[column].format);
            total += row.number("nmontotalp");
            ++at;
        }
        sheet.write(at + 1, 2, "Totales");
        sheet.bold({at + 1, 2});
        // Column 9 is the place of "Monto a Pagar" in the list above; a column inserted before it
        // moves the amounts, and this number must follow.
        writer.cell(at + 1, 9, total, CellFormat::Amount);
        at += 3;
    }
    sheet.autoFit({7, 1, std::max(at, 8), 12});
    sheet.setWidth(1, 17);
    return workbook;
}

void showClientCommissions(Session& session, const Table& rows, bool oneCurrency) {
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    const Workbook workbook = clientCommissionsWorkbook(session, rows, oneCurrency);
    session.user.notice({});
    // The scratch folder lives only as long as this if statement: QTemporaryDir removes it before
    // the workbook is shown.
    if (QTemporaryDir scratch; !workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return;
    }
    showWorkbook(session, workbook, "Comisiones");
}

void convertCommissionRates(Session& session, const std::optional<PostingRight>& right) {
    session.user.notice("Resumiendo datos");
    // The day's rate first: without it nothing is written, where it once stamped 0 and reported amounts of 0.
    const RateResult rate = getcambio(session, foreignCode, session.workDate(), RateSide::Buy);
    refuseIf(!rate.lok, {rate.cmensaje, Icon::Stop, "Pago de Comisiones"});
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    const Statements writes = session.db.orSay(conversionFailed);
    // The test on the rate limits the write to lines that do not hold 1.00 yet, so a repeated run
    // finds nothing to change here.
    writes.run("update cppagocomi set ntipocambi = 1.00 where ccodmoneda = :local and ntipocambi <> 1.00",
               {{"local", localCode}});
    // Only lines at 0 are filled, so a line keeps the rate of its first conversion and a report
    // run on a later day does not restate it. A rate of 523.456 is stored as 523.46.
    writes.run("update cppagocomi set ntipocambi = round(:rate, 2) where ccodmoneda = :foreign and ntipocambi = 0",
               {{"rate", rate.ncambio}, {"foreign", foreignCode}});
    transaction.commit();
    session.user.notice({});
}

} // namespace nivar
