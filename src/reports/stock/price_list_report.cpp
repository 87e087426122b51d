/*
 * Builds a product price list as a report and, in a second step, writes its rows to a workbook.
 * priceListReport checks the options, settles the effective format, maps it to a PriceVariant and
 * runs the single statement that statementOf composes for it. Three workbook variants then gain
 * the ticked lists' prices as columns, read by a second query. The rows are sorted in memory and
 * returned with the heading values. priceListWorkbook needs that same report, because it takes the
 * format and the heading from the report's values and not from the options.
 */
#include "reports/stock/price_list_report.h"

#include "core/report_query.h"
#include "core/session_core.h"
#include "reports/kit/spreadsheet_report.h"
#include "reports/stock/product_ranges.h"
#include "reports/stock/stock_spreadsheets.h"

namespace nivar {
namespace {

/// Which statement the format and the output read.
enum class PriceVariant { PrintedLists, FirstFormat, ThirdFormat, CostWithTax, FourthFormat };

// Formats 2 and 0 use one statement for paper and workbook alike, so they are tested before the
// output. After that, paper gives PrintedLists whatever the format: format 3 is PrintedLists when
// printed and ThirdFormat as a workbook.
PriceVariant variantOf(const PriceListOptions& options) {
    if (options.format == 2 || options.format == 0)
        return PriceVariant::CostWithTax;
    if (!options.workbook)
        return PriceVariant::PrintedLists;
    return options.format == 1   ? PriceVariant::FirstFormat
           : options.format == 3 ? PriceVariant::ThirdFormat
                                 : PriceVariant::FourthFormat;
}

QStringList tickedCodes(const PriceListOptions& options) {
    QStringList codes;
    for (const TickedPriceList& list : options.lists)
        if (list.ticked)
            codes += list.code;
    return codes;
}

/// The product columns of the installation of specifications, for each box ticked.
QString specificationColumns(Session& session, const PriceListOptions& options) {
    // The text starts with its own separator, so it can be appended to a finished select list, and
    // is empty when nothing applies. priceListReport recovers the column names by removing "i."
    // and splitting on ", ", so that form must be kept.
    if (!session.startsAs(priceListsWithSpecifications))
        return {};
    QString columns;
    for (const auto& [ticked, column] :
         {std::pair{options.specification1, "cespeciuno"}, std::pair{options.specification2, "cespecidos"},
          std::pair{options.specification3, "cespectres"}})
        if (ticked)
            columns += QString(", i.") + column;
    return columns;
}

/// The column is one of the codes, each bound.
Sql oneOfCodes(const QString& column, const QStringList& codes) {
    // The column enters the statement as plain text, so it must be a name fixed in the code. An
    // empty list would produce "in ()"; both callers rule that out first.
    Sql in(column + " in (");
    for (qsizetype index = 0; index < codes.size(); ++index)
        in += (index ? Sql(", ") : Sql()) + Sql::of(codes[index]);
    return in + ")";
}

/// The conditions of the filters; those on a stock or list row drop the products without one.
Sql filterOf(Session& session, const PriceListOptions& options, PriceVariant variant) {
    ReportFilters filters;
    addProductRanges(filters, options);
    if (options.category.chosen())
        filters.add(equal({{"i.ccateprodu", options.category.code}}));
    // Every variant joins inexistenc as e, so this condition and the stock condition below fit all
    // of them.
    if (options.warehouse.chosen())
        filters.add(equal({{"e.ccodbodega", options.warehouse.code}}));
    if (options.supplier.chosen())
        filters.add(equal({{"i.ccodprovee", options.supplier.code}}));
    // An exists test adds no rows and needs no join, since only the fourth format joins
    // inestatupr. The s inside it hides that format's own s.
    if (options.saleAllowed && session.startsAs(priceListsByStatus))
        filters.add("exists (select 1 from inestatupr s where s.cestatuspr = i.cestatuspr and s.cpermventa = 'S')");
    const QStringList codes = tickedCodes(options);
    // These two variants carry the list as row data, so the ticked codes narrow their rows. The
    // first and fourth formats have no u to filter, and the third leaves its rows alone; all three
    // get the ticked lists in addListColumns. With nothing ticked the condition is left off.
    if ((variant == PriceVariant::PrintedLists || variant == PriceVariant::CostWithTax) && !codes.isEmpty())
        filters.add(oneOfCodes("u.ccodtipcli", codes));
    if (options.stockFilter) {
        static const std::map<StockComparison, QString> operators{
            {StockComparison::AtLeast, ">="}, {StockComparison::AtMost, "<="}, {StockComparison::Equal, "="}};
        // The amount is compared with single stock rows, not with the sum stockColumn shows. A
        // product with 3 and 8 in two warehouses passes "at least 5" through the 8, and its
        // existencia is still 11. A comparison absent from the map makes at() throw.
        filters.add(Sql("e.nexistenci " + operators.at(options.comparison) + " :monto", {{"monto", options.amount}}));
    }
    return filters.condition();
}

/// The product's stock over its stock rows, or over the chosen warehouse's at the installation that asks it; a blank
/// when not asked for.
Sql stockColumn(Session& session, const PriceListOptions& options) {
    // The constant keeps existencia among the columns, so the row shape does not depend on the
    // switch.
    if (!options.stockFilter)
        return "cast(' ' as varchar(1)) as existencia";
    if (session.startsAs(priceListsWarehouseStock) && options.warehouse.chosen())
        return Sql("coalesce((select sum(x.nexistenci) from inexistenc x where x.cnumproduc = i.cnumproduc and "
                   "x.ccodbodega = :bodegastock), 0) as existencia",
                   {{"bodegastock", options.warehouse.code}});
    // The subquery sums on its own, so neither the joined stock rows nor the warehouse filter
    // changes the total. Without stock rows the sum is null and becomes 0.
    return "coalesce((select sum(x.nexistenci) from inexistenc x where x.cnumproduc = i.cnumproduc), 0) as existencia";
}

/// The shown price with its tax.
QString withTax(const QString& price) {
    // The price is inserted twice without parentheses, so it must hold together as an operand, as
    // a column or a case expression does. A price of 1000 with nimpuestos at 13 gives 1130; a tax
    // of zero or null leaves the price as it is.
    return "case when i.nimpuestos > 0 then " + price + " * (1 + i.nimpuestos / 100) else " + price + " end";
}

Sql statementOf(Session& session, const PriceListOptions& options, PriceVariant variant) {
    const QString specifications = specificationColumns(session, options);
    // One arg() call replaces all three %1. A product with cvariaprec 'N' ignores its lists;
    // another takes the list's figure and falls back to its own when the list has none.
    const QString ownOrList = "case when i.cvariaprec = 'N' then i.%1 else coalesce(u.%1, i.%1) end";
    const QString lists = " left join inutilprod u on u.cnumproduc = i.cnumproduc left join intipclien t on "
                          "t.ccodtipcli = u.ccodtipcli";
    // This join repeats a product for each of its stock rows. Variants that select nothing from e
    // rely on distinct to fold the repeats.
    const QString stock = " left join inexistenc e on e.cnumproduc = i.cnumproduc";
    Sql select;
    QString from = " from inproducto i";
    // The product's own prices, with which the first and third workbooks begin.
    const QString ownPrices = "select distinct i.cnumproduc, i.cnomproduc, i.ccateprodu, i.npreciouni, i.npreciorea, "
                              "i.nprecioven, i.nimpuestos, i.cvariaprec, ";
    switch (variant) {
    case PriceVariant::PrintedLists:
        // For cvariaprec 'N' the price, list name and list code no longer depend on the joined
        // list, so distinct leaves one 'No lista' row even if the product is on three lists.
        select = Sql("select distinct i.cnumproduc, i.cnomproduc, i.ccateprodu, i.npreciouni, i.npreciorea, " +
                     ownOrList.arg("nprecioven") + " as nprecioven, " + ownOrList.arg("nmtoutilid") +
                     " as nmtoutilid, i.nimpuestos, i.cvariaprec, i.cpermventa, cast(' ' as varchar(1)) as "
                     "clocalizac, i.cmaneexist, i.ctipvaluac, i.ccalcpreci, case when i.cvariaprec = 'S' then "
                     "coalesce(t.cnomtipcli, '') else 'No lista' end as cnomtipcli, case when i.cvariaprec = 'S' "
                     "then coalesce(u.ccodtipcli, '') else 'No lista' end as ccodtipcli, " +
                     withTax(ownOrList.arg("nprecioven")) + " as conimpuesto, ") +
                 stockColumn(session, options) + specifications;
        from += lists + stock;
        break;
    case PriceVariant::FirstFormat:
        select = Sql(ownPrices) + stockColumn(session, options) + specifications;
        from += stock;
        break;
    case PriceVariant::ThirdFormat:
        select = Sql(ownPrices + ownOrList.arg("nmtoutilid") +
                     " as nmtoutilid, coalesce(t.cnomtipcli, 'Sin Lista') as "
                     "cnomtipcli, " +
                     withTax(ownOrList.arg("nprecioven")) + " as conimpuesto, ") +
                 stockColumn(session, options) + specifications;
        from += stock + lists;
        break;
    case PriceVariant::CostWithTax:
        // Without distinct, a product comes once for each pair of list and stock row. A cost of
        // 200 with nimpuestos at 13 gives a precioimp of 226.
        select = Sql("select i.cnumproduc, i.cnomproduc, i.npreciouni, i.nimpuestos, i.npreciouni * (1 + "
                     "i.nimpuestos / 100) as precioimp, coalesce(t.cnomtipcli, 'Sin Lista') as cnomtipcli, "
                     "e.nexistenci, coalesce(u.ccodtipcli, '') as ccodtipcli" +
                     specifications);
        // The inner join drops products that have no stock row, even with no stock filter set.
        from += lists + " join inexistenc e on e.cnumproduc = i.cnumproduc";
        break;
    case PriceVariant::FourthFormat: {
        const bool cabys = options.cabys && !options.warehouse.chosen() && session.startsAs(priceListsByStatus);
        const bool extra = session.startsAs(priceListsByStatus) && optionSwitchOn(session, options);
        // With a warehouse chosen the quantity is that warehouse's row; otherwise it is the
        // product's ntotal, which is equal on all its stock rows and so lets distinct fold them.
        select = Sql(QString("select distinct i.cnumproduc, i.cnomproduc, s.cnombresta, ") +
                     (options.warehouse.chosen() ? "e.nexistenci" : "i.ntotal") +
                     ", i.nminexiste, i.npreciouni, i.nprecioven, i.cvariaprec" +
                     (cabys ? ", c.ccodihacie, c.cnombservi" : "") +
                     (extra ? ", i.cespeciuno, i.cvaloreuno, i.cespecidos, i.cvaloredos, i.cespectres, "
                              "i.cvalortres, i.cmarcaprod, i.cmodelopro"
                            : ""));
        // Both inner joins also filter: a product without a matching status is left out, and with
        // cabys on, so is one without a matching code.
        from += stock + " join inestatupr s on s.cestatuspr = i.cestatuspr";
        if (cabys)
            from += " join incodcabys c on c.ccodihacie = i.ccodprohac";
        break;
    }
    }
    return select + from + where(filterOf(session, options, variant));
}

/// A list's column name: its name without blanks, with its code where two names would be one.
QStringList columnNames(const std::vector<TickedPriceList>& lists) {
    QStringList names;
    for (const TickedPriceList& list : lists) {
        QString name = list.name.simplified().remove(' ');
        // Case is ignored: after "Lista A" has become "ListaA", a list "LISTA A" with code 02
        // becomes "LISTAA02".
        if (names.contains(name, Qt::CaseInsensitive))
            name += list.code.trimmed();
        names += name;
    }
    return names;
}

/// The prices of the ticked lists, read as rows and put in columns: a price, -1 without one; or in format 4 a price
/// with its margins over the cost, each 0 without one.
void addListColumns(Session& session, Table& rows, const PriceListOptions& options, bool margins) {
    std::vector<TickedPriceList> ticked;
    for (const TickedPriceList& list : options.lists)
        if (list.ticked)
            ticked.push_back(list);
    // Returning here also keeps oneOfCodes from receiving an empty list.
    if (ticked.empty())
        return;
    // One query reads all the ticked lists, and the columns look their prices up by product and
    // list code. If a pair occurs twice, the last row read wins.
    std::map<std::pair<QString, QString>, Decimal> prices;
    for (const Row& row : session.db.orSay({"{error}", Icon::Stop})
                              .query(Sql("select cnumproduc, ccodtipcli, nprecioven from inutilprod where ") +
                                     oneOfCodes("ccodtipcli", tickedCodes(options))))
        prices[{row.text("cnumproduc"), row.text("ccodtipcli")}] = row.number("nprecioven");
    const QStringList names = columnNames(ticked);
    for (size_t list = 0; list < ticked.size(); ++list) {
        const QString code = ticked[list].code;
        // The lookup copies the code, which changes with each turn of the loop, but only refers to
        // the map, so it must not be used after this method returns.
        const auto price = [&prices, code](const Row& row) -> std::optional<Decimal> {
            const auto found = prices.find({row.text("cnumproduc"), code});
            return found == prices.end() ? std::nullopt : std::optional(found->second);
        };
        if (!margins) {
            // The -1 tells a product missing from the list apart from one listed at 0.
            rows.compute(names[list], [price](const Row& row) { return Value(price(row).value_or(Decimal(-1))); });
            continue;
        }
        rows.compute(names[list], [price](const Row& row) { return Value(price(row).value_or(Decimal())); });
        rows.compute("MargenAbsoluto_" + code.trimmed(), [price](const Row& row) {
            const std::optional<Decimal> listed = price(row);
            return Value(listed ? *listed - row.number("npreciouni") : Decimal());
        });
        // Every list's percentage is over the cost.
        rows.compute("MargenPorcentual_" + code.trimmed(), [price](const Row& row) {
            // A listed price of 1000 over a cost of 800 gives 200 / 800 * 100 = 25. A zero cost
            // yields 0 instead of a division by zero.
            const std::optional<Decimal> listed = price(row);
            const Decimal cost = row.number("npreciouni");
            return Value(listed && !cost.isZero() ? ((*listed - cost) / cost * Decimal(100)).rounded(2) : Decimal());
        });
    }
}

/// "LISTA" sorts by the list code where the rows carry one, and by the list's name, or the product code where a row
/// has none, elsewhere.
QStringList orderOf(const Table& rows, const PriceListOptions& options, PriceVariant variant) {
    QStringList keys;
    if (options.order == PriceOrder::ProductName)
        keys = {"cnomproduc"};
    else if (options.order == PriceOrder::ProductCode)
        keys = {"cnumproduc"};
    else
        keys = rows.has("ccodtipcli") && variant == PriceVariant::PrintedLists ? QStringList{"ccodtipcli"}
               : rows.has("cnomtipcli")                                        ? QStringList{"cnomtipcli", "cnumproduc"}
                                                                               : QStringList{"cnumproduc"};
    // A printed product can appear once per list, so the list code settles the order among rows
    // with the same name or product code.
    if (!options.workbook && options.order != PriceOrder::List && rows.has("ccodtipcli"))
        keys += "ccodtipcli";
    return keys;
}

QString layoutOf(Session& session, const PriceListOptions& options) {
    // An option switch outranks the format: format 1 with the brand ticked gives inrepreci3, not
    // inreprecio.
    if (optionSwitchOn(session, options))
        return "inrepreci3";
    return options.format == 1 || options.format == 3 ? "inreprecio" : "inrepreci2";
}

} // namespace

bool optionSwitchOn(Session& session, const PriceListOptions& options) {
    // The model counts at one installation only; the other four switches count everywhere.
    return options.specification1 || options.specification2 || options.specification3 || options.brand ||
           (options.model && session.startsAs(priceListsByStatus));
}

Report priceListReport(Session& session, const PriceListOptions& options) {
    checkProductRanges(options);
    const Value rounding = session.db.orSay({"No fue posible cargar los parametros de inventarios", Icon::Warning})
                               .value("select cdecimales from inparametr");
    refuseIf(rounding.isNull(), {"No fue posible cargar los parametros de inventarios", Icon::Warning});
    const QString caption = "Listas de precios";
    refuseIf(options.lists.empty(), {"Debe seleccionar al menos una lista de precios.", Icon::Information, caption});
    const bool byStatus = session.startsAs(priceListsByStatus);
    refuseIf(!options.workbook && (options.format == 4 || (byStatus && optionSwitchOn(session, options))),
             {"Este formato solamente emite el reporte en Excel.", Icon::Warning, caption});
    // The change goes into a copy and must come before variantOf: a format 0 left as it is would
    // select CostWithTax instead of the fourth format.
    PriceListOptions effective = options;
    if (byStatus && options.workbook && optionSwitchOn(session, options))
        effective.format = 4;
    const PriceVariant variant = variantOf(effective);
    Report report{.layout = layoutOf(session, options)};
    report.rows = session.db.orSay({"{error}", Icon::Stop}).query(statementOf(session, effective, variant));
    refuseIf(report.rows.empty(), {"No existen datos con los criterios seleccionados", Icon::Warning, caption});
    // The other two variants already hold each list's price or name in their rows, so they get no
    // list columns.
    if (variant == PriceVariant::FirstFormat || variant == PriceVariant::ThirdFormat ||
        variant == PriceVariant::FourthFormat)
        addListColumns(session, report.rows, effective, variant == PriceVariant::FourthFormat);
    // The specifications come after the lists.
    if (const QStringList specified =
            QString(specificationColumns(session, effective)).remove("i.").split(", ", Qt::SkipEmptyParts);
        !specified.isEmpty()) {
        // Each specification is taken from its place in the select and appended again, which puts
        // it behind the list columns just computed.
        QStringList columns = report.rows.columns();
        for (const QString& column : specified) {
            columns.removeAll(column);
            columns += column;
        }
        report.rows = report.rows.selected(columns);
    }
    report.rows = report.rows.sorted(orderOf(report.rows, effective, variant));

    QStringList names;
    for (const TickedPriceList& list : options.lists)
        if (list.ticked)
            names += list.name.trimmed();
    report.values.set("vpbc_detprecio1", "Lista de precios: " + names.join(" , "));
    report.values.set("vpbc_detprecio2", options.category.chosen() ? "Tipo de producto " + options.category.name
                                                                   : QString("Todos tipos de Producto"));
    report.values.set("vpbc_detprecio3",
                      options.products && !options.firstProduct.trimmed().isEmpty()
                          ? "Id producto " + options.firstProduct.trimmed() + "-" + options.lastProduct.trimmed()
                          : QString("Todos los Id de Producto"));
    report.values.set("vpbc_detprecio4",
                      options.warehouse.chosen() ? "Bodega " + options.warehouse.name : QString("Todas las bodegas"));
    report.values.set("vpbc_detprecio5", options.supplier.chosen() ? "Proveedor " + options.supplier.name
                                                                   : QString("Todos los proveedores"));
    report.values.set("vpbc_existencia", options.warehouse.code);
    report.values.set("vlcc_credondeo", rounding.text());
    report.values.set("vlcc_emitcostu", options.costAndProfit ? "S" : "N");
    // This is the effective format, possibly raised to 4, and priceListWorkbook reads it back from
    // here.
    report.values.set("vlcc_formato", effective.format);
    return report;
}

void priceListWorkbook(Session& session, Report report, const PriceListOptions& options) {
    const int format = report.values["vlcc_formato"].integer();
    if (format == 0)
        return;
    QStringList heading;
    for (const QString name :
         {"vpbc_detprecio1", "vpbc_detprecio2", "vpbc_detprecio3", "vpbc_detprecio4", "vpbc_detprecio5"})
        heading += report.values.text(name);
    std::optional<QString> specifications;
    // The three letters keep the order of the switches: the first and third ticked give "SNS". At
    // other installations the value stays unset, which differs from "NNN".
    if (session.startsAs(priceListsWithSpecifications))
        specifications = QString(options.specification1 ? "S" : "N") + (options.specification2 ? "S" : "N") +
                         (options.specification3 ? "S" : "N");
    const SpreadsheetLayout layout = priceListLayout(session, report.rows,
                                                     {.format = format,
                                                      .heading = heading,
                                                      .specifications = specifications,
                                                      .warehouseChosen = options.warehouse.chosen()});
    runSpreadsheetReport(session, report.rows, layout, "ListaPrecios");
}

} // namespace nivar
