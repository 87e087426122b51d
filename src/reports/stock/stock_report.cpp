#include "reports/stock/stock_report.h"

#include "core/report_query.h"
#include "core/session_core.h"
#include "db/db_error.h"
#include "db/packed_rows.h"

#include <QRegularExpression>

namespace nivar {
namespace {

/// The tables that the statement reads under these names: the source `s` (the stock rows or a closing's snapshot),
/// the warehouse `b`, the product `i`, its category `c`, its unit `u`, its batch's expiry `v`, the price list's row
/// `p` and the physical locations `pl` and `lf`.
QString sourceTable(const StockOptions& options) {
    return options.atClosing ? "inhexisten" : "inexistenc";
}

/// The refusal of a column list that cannot be had or is not one unit column and one cost column.
const Message columnListRefused{"Se produjo una inconsistencia al cargar los datos de la consulta.", Icon::Stop,
                                "Cargar sentencia"};

/// The unit and cost columns of the select list, each named as the result names it.
struct UnitAndCost {
    QString unit = "u.cnombcorto";
    QString cost;
};

/// A column of the list named "table.column": the table one that the statement reads, the column one it has.
QString listedColumn(Session& session, const StockOptions& options, const QString& item) {
    static const QRegularExpression shape("^([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)$");
    const QRegularExpressionMatch match = shape.match(item.trimmed());
    refuseIf(!match.hasMatch(), columnListRefused);
    const QString table = match.captured(1).toLower();
    const std::map<QString, QString> aliases{{"inunidades", "u"}, {"inproducto", "i"}, {sourceTable(options), "s"}};
    const auto alias = aliases.find(table);
    refuseIf(alias == aliases.end(), columnListRefused);
    try {
        return alias->second + "." + session.catalogue.columnOf(table, match.captured(2));
    } catch (const DbError&) {
        throw Refusal(columnListRefused);
    }
}

/// The installation by budget code takes its unit and cost columns from its procedure, which answers them as a list
/// ending in a comma: only one unit column and one cost column of the statement's tables are taken.
UnitAndCost unitAndCost(Session& session, const StockOptions& options) {
    if (!session.startsAs(stockByBudget))
        return {.cost = options.atClosing ? "s.npreciouni" : "i.npreciouni"};
    const std::optional<Row> answer =
        session.db.orSay({"{error}", Icon::Stop, "Cargar sentencia"})
            .row("select cadena from usp_sel_inventario_cadenarepexiste_filter(:cierre, :bodega, :tipo)",
                 {{"cierre", options.atClosing ? "S" : "N"},
                  {"bodega", options.warehouse.trimmed()},
                  {"tipo", options.kind == StockKind::Detailed ? "D" : "R"}});
    refuseIf(!answer, columnListRefused);
    QString list = answer->text("cadena").trimmed();
    if (list.endsWith(','))
        list.chop(1);
    const QStringList items = list.split(',');
    refuseIf(items.size() != 2, columnListRefused);
    return {.unit = listedColumn(session, options, items[0]), .cost = listedColumn(session, options, items[1])};
}

/// `ID`: the stock row's location, "0" when blank, a whole number at the installation of numbered locations.
QString locationKey(Session& session) {
    const QString key = "case when trim(s.clocalizac) = '' then '0' else s.clocalizac end";
    return session.startsAs(stockNumberedLocations) ? "cast(trim(" + key + ") as integer)" : key;
}

bool productLocationFilter(const StockOptions& options) {
    return options.productLocation != allLocations;
}

/// The closing and the date parts that the cost procedure of the installation by budget code receives: "   0",
/// " 0" and " 0" without a closing.
Bindings closingParts(const StockOptions& options) {
    const QDate day = options.atClosing ? options.closing.date() : QDate();
    const auto part = [](int number, int width) { return QString::number(number).rightJustified(width, ' '); };
    return {{"cierreconv", options.atClosing ? "S" : "N"},
            {"anio", part(day.isValid() ? day.year() : 0, 4)},
            {"mes", part(day.isValid() ? day.month() : 0, 2)},
            {"dia", part(day.isValid() ? day.day() : 0, 2)}};
}

/// From the source: its warehouse, product, the price list's row, the physical locations, category, the batch's
/// expiry and the unit.
QString fromAndJoins(Session& session, const StockOptions& options, bool physical) {
    QString text =
        " from " + sourceTable(options) +
        " s join inbodegas b on b.ccodbodega = s.ccodbodega join inproducto i on i.cnumproduc = s.cnumproduc";
    if (session.startsAs(stockPriceLists) && !options.priceList.trimmed().isEmpty())
        text += " join inutilprod p on p.cnumproduc = i.cnumproduc";
    if (physical)
        text += " left join inprolocbo pl on pl.cnumproduc = s.cnumproduc"
                " left join inlocafisi lf on lf.cidlocaliz = pl.cidlocaliz";
    return text + " join incateprod c on c.ccateprodu = i.ccateprodu"
                  " left join invencprod v on v.clote = s.clote and v.cnumproduc = s.cnumproduc"
                  " join inunidades u on u.cunimedida = i.cunimedida";
}

/// The conditions of the filters, in the order of the form, then the reorder point, the physical location and the
/// active products.
Sql conditions(Session& session, const StockOptions& options, bool physical) {
    ReportFilters filters;
    if (options.atClosing)
        filters.add(Sql("s.dfeccierre = :cierre", {{"cierre", options.closing}}));
    if (!options.warehouse.trimmed().isEmpty())
        filters.add(equal({{"s.ccodbodega", options.warehouse.trimmed()}}));
    if (!options.category.trimmed().isEmpty())
        filters.add(equal({{"i.ccateprodu", options.category.trimmed()}}));
    if (options.stockFilter) {
        static const std::map<StockComparison, QString> operators{
            {StockComparison::AtLeast, ">="}, {StockComparison::AtMost, "<="}, {StockComparison::Equal, "="}};
        filters.add(Sql("s.nexistenci " + operators.at(options.comparison) + " :monto",
                        {{"monto", options.amount.rounded(2)}}));
    }
    if (session.startsAs(stockPriceLists) && !options.priceList.trimmed().isEmpty())
        filters.add(equal({{"p.ccodtipcli", options.priceList.trimmed()}}));
    if (options.supplier)
        filters.add(equal({{"i.ccodprovee", options.supplier->code.trimmed()}}));
    if (options.expiredOnly)
        filters.add(Sql("v.dfechavenc < :hoy", {{"hoy", session.workDate()}}));
    if (options.location != allLocations)
        filters.add(equal({{"s.clocalizac", options.location}}));
    if (productLocationFilter(options))
        filters.add(equal({{"i.clocalizac", options.productLocation}}));
    if (session.startsAs(stockByBudget) && options.budgetFilter)
        filters.add(equal({{"i.ccodpresup", options.budget}}));
    if (session.startsAs(stockByBudget) && options.allBudgets)
        filters.add("i.ccodpresup in (select ccodpresup from incodpresu)");
    if (!options.atClosing && options.reorder == ReorderPoint::BelowMinimum)
        filters.add("s.nexistenci < s.nminexiste");
    if (!options.atClosing && options.reorder == ReorderPoint::InExcess)
        filters.add("s.nexistenci > s.nmaxexiste");
    if (physical && !options.physicalLocation.trimmed().isEmpty())
        filters.add(equal({{"lf.cidlocaliz", options.physicalLocation}}));
    if (session.startsAs(stockActiveOnly))
        filters.add("i.cprodinact = 'N'");
    return filters.condition();
}

/// A column of the result: what the statement selects, the name that the result gives it, and the kind that its
/// value has, as the driver hands it over; nothing where it is not known here.
struct StockColumn {
    QString expression;
    QString name;
    std::optional<Value::Type> kind;
};

/// The kind of a column of a table that the statement reads, by its alias, or of an expression of that kind.
std::optional<Value::Type> kindOfColumn(Session& session, const StockOptions& options, const QString& expression) {
    // The column's name may stand quoted, as the catalogue gives a column of E039's list.
    static const QRegularExpression shape(R"(^([a-z]+)\.("?)([a-z0-9_]+)\2$)");
    const QRegularExpressionMatch match = shape.match(expression);
    if (!match.hasMatch())
        return std::nullopt;
    const std::map<QString, QString> tables{{"s", sourceTable(options)}, {"b", "inbodegas"},  {"i", "inproducto"},
                                            {"c", "incateprod"},         {"u", "inunidades"}, {"p", "inutilprod"},
                                            {"v", "invencprod"},         {"lf", "inlocafisi"}};
    const auto table = tables.find(match.captured(1));
    if (table == tables.end())
        return std::nullopt;
    return packed::kindOf(session.db.connection().columnTypes(table->second).value(match.captured(3)));
}

/// The columns of the statement, in the order of the result.
std::vector<StockColumn> columnsOf(Session& session, const StockOptions& options, const UnitAndCost& unitAndCost,
                                   const QString& cost, bool physical) {
    const bool closing = options.atClosing;
    std::vector<StockColumn> columns;
    const auto add = [&](const QString& expression, const QString& name,
                         std::optional<Value::Type> kind = std::nullopt) {
        columns.push_back({expression, name, kind ? kind : kindOfColumn(session, options, expression)});
    };
    add(locationKey(session), "id",
        session.startsAs(stockNumberedLocations) ? Value::Type::Integer : Value::Type::Text);
    // The value of each row, counted once for a stock row listed under several physical locations.
    QString value = "s.nexistenci * " + cost;
    if (physical) {
        const QString first = "row_number() over (partition by s.ccodbodega, s.cnumproduc, s.clote order by "
                              "pl.cidlocaliz) = 1";
        add("coalesce(lf.cdescripci, '')", "cdescripci", Value::Type::Text);
        add("case when " + first + " then 1 else 0 end", "nprimera", Value::Type::Integer);
        value = "case when " + first + " then " + value + " else 0 end";
    }
    // The columns of the kind: warehouse and price of the detailed rows, the grouping of the summary.
    if (options.kind == StockKind::Summary) {
        const bool byCategory = options.order == StockOrder::ByCategory;
        add(byCategory ? "i.ccateprodu" : "s.ccodbodega", "ccodigo");
        add(byCategory ? "c.cdesccateg" : "b.cdesbodega", "cgrupo");
    } else {
        add("s.ccodbodega", "ccodbodega");
        add("b.cdesbodega", "cdesbodega");
        if (!session.startsAs(stockPriceLists))
            add("0", "nprecioven", Value::Type::Integer);
        else
            add(options.priceList.trimmed().isEmpty() ? "i.nprecioven" : "p.nprecioven", "nprecioven");
    }
    add("s.cnumproduc", "cnumproduc");
    add("i.cnomproduc", "cnomproduc");
    add("i.ccodpresup", "ccodpresup");
    add(unitAndCost.unit, "cnombcorto");
    add(cost, "npreciouni", cost == unitAndCost.cost ? std::nullopt : std::optional(Value::Type::Number));
    add("s.nexistenci", "nexistenci");
    add("i.nexistenci", "nexistotal");
    add(closing ? "s.dfeccierre" : "localtimestamp(0)", "dfeccierre", Value::Type::DateTime);
    add(closing ? "i.nminexiste" : "s.nminexiste", "reorder");
    add("s.clote", "clote");
    add("coalesce(cast(v.dfechavenc as timestamp), localtimestamp(0))", "dfechavenc", Value::Type::DateTime);
    add(!closing && productLocationFilter(options) ? "i.clocalizac" : "s.clocalizac", "clocalizac");
    add(options.allBudgets ? "coalesce((select k.cdescodpre from incodpresu k where k.ccodpresup = i.ccodpresup "
                             "limit 1), '')"
                           : "cast('' as varchar(100))",
        "cdescodpre", Value::Type::Text);
    add(value, "nmontotota", Value::Type::Number);
    if (session.startsAs(stockWithDates) && options.kind == StockKind::Detailed) {
        add("i.dfecultent", "dfecultent");
        add("i.dfecultsal", "dfecultsal");
    }
    return columns;
}

/// The order: the chosen key, after the warehouse name at the installation of numbered locations, or after the
/// budget code when every budget code is asked for; the last key descending when the user says so. The location
/// key stands for the result's first column.
QString orderOf(Session& session, const StockOptions& options) {
    const bool byBudget = session.startsAs(stockByBudget);
    const QString id = locationKey(session);
    QStringList keys;
    if (options.kind == StockKind::Summary) {
        keys += id;
    } else {
        const QString key = options.order == StockOrder::ProductCode ? "i.cnumproduc"
                            : options.order == StockOrder::Location  ? (byBudget ? "s.clocalizac" : id)
                                                                     : "i.cnomproduc";
        if (session.startsAs(stockNumberedLocations))
            keys += "b.cdesbodega";
        keys += key;
    }
    if (options.allBudgets && !session.startsAs(stockNumberedLocations))
        keys.prepend("i.ccodpresup");
    if (options.descending)
        keys.last() += " desc";
    return " order by " + keys.join(", ");
}

/// The statement over the stock source, its columns selected one by one or, given `packed`, each row as the text
/// of one record.
struct StockStatement {
    std::vector<StockColumn> columns;
    Sql rest;

    Sql cells() const {
        QStringList list;
        for (const StockColumn& column : columns)
            list += column.expression + " as " + column.name;
        return Sql("select " + list.join(", ")) + rest;
    }
    /// The shape of the packed rows; nothing when a column's kind is not known.
    std::optional<Connection::PackedShape> shape() const {
        Connection::PackedShape shape;
        QStringList names;
        for (const StockColumn& column : columns) {
            if (!column.kind)
                return std::nullopt;
            shape.kinds.push_back(*column.kind);
            names += column.name;
        }
        shape.columns = std::make_shared<const Columns>(names);
        return shape;
    }
    Sql packed() const {
        QStringList list;
        for (const StockColumn& column : columns)
            list += column.expression;
        // The widest row, of the widest texts each quoted, stays well within the cell that the driver reads whole.
        return Sql("select " + packed::boundedRecord("row(" + list.join(", ") + ")") + " as packed") + rest;
    }
};

StockStatement statement(Session& session, const StockOptions& options) {
    const UnitAndCost columns = unitAndCost(session, options);
    const bool physical = options.physical && physicalLocations(session);
    QString cost = columns.cost;
    Sql costLookup;
    if (session.startsAs(stockByBudget)) {
        // Each row's converted cost, where the procedure answers one, in the same statement.
        const QString warehouse = options.kind == StockKind::Summary && options.order == StockOrder::ByCategory
                                      ? "i.ccateprodu"
                                      : "s.ccodbodega";
        cost = "case when cc.valor = 'S' then cc.costo else " + cost + " end";
        costLookup = Sql(" left join lateral usp_sel_proveduria_validarpreciounidadmedidaconver_filter("
                         "trim(s.cnumproduc), " +
                             warehouse + ", :cierreconv, :anio, :mes, :dia) cc on true",
                         closingParts(options));
    }
    return {.columns = columnsOf(session, options, columns, cost, physical),
            .rest = Sql(fromAndJoins(session, options, physical)) + costLookup +
                    where(conditions(session, options, physical)) + orderOf(session, options)};
}

/// Whether the row counts in the totals: with physical locations, only the first of a stock row's locations.
bool counted(const Row& row) {
    return !row.has("nprimera") || row.integer("nprimera") == 1;
}

/// The last purchase and sale of each product, as texts, and the days since the sale: 9999999 without one.
void addSaleDates(Table& rows, QDate today) {
    const auto day = [](const Row& row, const QString& column) {
        return row[column].isNull() ? QString() : row.dateTime(column).date().toString("dd/MM/yyyy");
    };
    rows.compute("dfechacom", [&](const Row& row) { return Value(day(row, "dfecultent")); });
    rows.compute("dfechaven", [&](const Row& row) { return Value(day(row, "dfecultsal")); });
    rows.compute("difdias", [&](const Row& row) {
        if (day(row, "dfecultent").isEmpty() && day(row, "dfecultsal").isEmpty())
            return Value(qint64(0));
        if (row["dfecultsal"].isNull())
            return Value(qint64(9999999));
        return Value(qint64(row.dateTime("dfecultsal").date().daysTo(today)));
    });
}

/// One row per grouping key, in the key's order: a warehouse by its code, a category by its name. A group keeps the
/// cost, date and budget of its first row and adds up the quantities and values.
Table summaryOf(const Table& rows, bool byCategory) {
    Table groups({"ccodigo", "cgrupo", "nexistenci", "npreciouni", "dfeccierre", "cagrupacio", "nmontotota",
                  "ccodpresup", "cdescodpre"});
    std::map<QString, qsizetype> at;
    for (const Row& row : rows) {
        const QString key = row.text(byCategory ? "cgrupo" : "ccodigo");
        const Decimal quantity = counted(row) ? row.number("nexistenci") : Decimal();
        const auto found = at.find(key);
        if (found == at.end()) {
            at.emplace(key, groups.size());
            groups.add({row["ccodigo"], row["cgrupo"], quantity, row["npreciouni"],
                        Value(row.dateTime("dfeccierre").date()), key, row["nmontotota"], row["ccodpresup"],
                        row["cdescodpre"]});
            continue;
        }
        const Row& group = groups[found->second];
        groups.set(found->second, "nexistenci", group.number("nexistenci") + quantity);
        groups.set(found->second, "nmontotota", group.number("nmontotota") + row.number("nmontotota"));
    }
    return groups.sorted({"cagrupacio"});
}

/// The installation that sums by code and name: the quantity of each pair, and the value of every row of the code.
Table summaryByCode(const Table& rows) {
    Table groups({"ccodigo", "cgrupo", "nexistenci", "dfeccierre", "total"});
    const Table sorted = rows.sorted({"ccodigo", "cgrupo"});
    std::map<QString, Decimal> values;
    for (const Row& row : rows)
        values[row.text("ccodigo")] += row.number("nmontotota");
    for (qsizetype first = 0; first < sorted.size();) {
        qsizetype end = first;
        Decimal quantity;
        while (end < sorted.size() && sorted[end].text("ccodigo") == sorted[first].text("ccodigo") &&
               sorted[end].text("cgrupo") == sorted[first].text("cgrupo")) {
            if (counted(sorted[end]))
                quantity += sorted[end].number("nexistenci");
            ++end;
        }
        const Row& row = sorted[first];
        groups.add({row["ccodigo"], row["cgrupo"], quantity, row["dfeccierre"], values[row.text("ccodigo")]});
        first = end;
    }
    return groups;
}

QString layoutOf(Session& session, const StockOptions& options) {
    const bool detailed = options.kind == StockKind::Detailed;
    QString layout = detailed ? "inreexiste" : "inreexist2";
    if (options.allBudgets && session.startsAs(stockByBudget))
        layout = "inreexist1";
    if (detailed && session.startsAs(stockWithDates))
        layout = "inreexist4";
    if (!detailed && session.startsAs(stockSummaryByCode))
        layout = "inreexist3";
    if (!options.workbook && layout == "inreexiste" && session.startsAs(stockOwnLayout))
        layout = "inreexists";
    return layout;
}

} // namespace

Sql stockStatement(Session& session, const StockOptions& options) {
    return statement(session, options).cells();
}

bool physicalLocations(Session& session) {
    return session.fnc_eselcliente(stockWithDates) &&
           session.catalogue.fnc_existecampotabla("inlocafisi", "cidlocaliz") &&
           session.catalogue.fnc_existecampotabla("inprolocbo", "cidlocaliz");
}

void checkStockOptions(Session& session, const StockOptions& options) {
    refuseIf(options.stockFilter && options.comparison == StockComparison::AtMost && options.amount.isZero(),
             {"La existencia debe ser mayor a cero", Icon::Warning}, "nmontotota");
    refuseIf(options.atClosing && !options.closing.isValid(),
             {"Debe seleccionar la fecha de cierre para continuar", Icon::Stop}, "dfeccierre");
    refuseIf(session.startsAs(stockByBudget) && options.budgetFilter && options.warehouse.trimmed().isEmpty(),
             {"Para emitir el filtro de código presupuestario debe seleccionar un código de bodega. Por favor "
              "verifique.",
              Icon::Warning},
             "ccodbodega");
}

Report stockReport(Session& session, const StockOptions& options) {
    checkStockOptions(session, options);
    Report report{.layout = layoutOf(session, options)};
    const StockStatement read = statement(session, options);
    // A hundred thousand products give hundreds of thousands of rows: each comes as one text, which the driver hands
    // over far faster than its cells one by one.
    const Message failed{"{error}", Icon::Warning};
    {
        // Planned with the costs of a company held in memory, in the report's moment: with the server's own, each
        // small table that a row names (its warehouse, unit, batch) is joined after the rows are gathered, by one
        // process, which then also writes every row's text.
        const PlannedInMemory planned(session.db.connection());
        if (const std::optional<Connection::PackedShape> shape = read.shape())
            report.rows = session.db.connection().queryPacked(read.packed(), failed, *shape);
        else
            report.rows = session.db.orSay(failed).query(read.cells());
    }
    if (session.startsAs(stockWithDates) && options.kind == StockKind::Detailed)
        addSaleDates(report.rows, session.clock().date());
    report.values.set("vpbl_muestcost", options.showCost);
    report.values.set("vlcc_prov", options.supplier && options.supplier->chosen() ? options.supplier->name : "");
    report.values.set("vlcc_muestre017", session.startsAs(stockActiveOnly) ? "S" : "N");
    report.values.set("vlcc_zimpar", session.startsAs(stockLayoutMark) ? "S" : "N");
    report.values.set("vlcc_dfeccierre", options.atClosing ? Value(options.closing) : Value(""));
    // The summary is printed; a workbook is always of the detailed rows.
    if (options.kind == StockKind::Summary && !options.workbook)
        report.rows = session.startsAs(stockSummaryByCode)
                          ? summaryByCode(report.rows)
                          : summaryOf(report.rows, options.order == StockOrder::ByCategory);
    return report;
}

} // namespace nivar
