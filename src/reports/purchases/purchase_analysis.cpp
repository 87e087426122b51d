/*
 * Builds one SQL statement with a row per product of inproducto and left-joins to it the sales,
 * stock, open orders and latest purchase, so a product without them still appears.
 * purchaseAnalysis checks the range, composes the filter's words and the product conditions, then
 * leaves the sums to the database. invoiceTerms feeds both the sales sums and the choice of
 * products, so the two agree on seller and client. purchaseAnalysisCopy works on finished rows and
 * finds the month columns by name, mes_0 onwards, so those names tie the two functions together.
 */
#include "reports/purchases/purchase_analysis.h"

#include "core/installations.h"
#include "core/report_query.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "registers/register_family.h"
#include "reports/other_movements.h"

namespace nivar {
namespace {

/// The installation whose rows carry the package quantities.
NIVAR_QUIRK(analysisWithPackages, "E002");

/// The invoice terms: the seller's and the client's, over the header `d`.
Sql invoiceTerms(const PurchaseAnalysisOptions& options) {
    // Stays empty when neither a seller nor a client is given; purchaseAnalysis tests for that
    // before it narrows the products.
    Sql terms;
    if (options.seller.chosen())
        terms = equal({{"d.ccodvendor", options.seller.code}});
    // One code is compared with both the associate and the client column, so it is bound twice,
    // under a name for each place.
    if (!options.client.trimmed().isEmpty())
        terms = terms && Sql("(d.cidasociad = :cliente or d.cidcliente = :cliente2)",
                             {{"cliente", options.client.trimmed()}, {"cliente2", options.client.trimmed()}});
    return terms;
}

/// Each sold line's net units, unit price and month index, counted back from the server's month, over both periods.
Sql soldLines(const PurchaseAnalysisOptions& options, QDate today) {
    // The month index ignores the day: with today in March 2026, an invoice of November 2025 gives
    // (2026 - 2025) * 12 + 3 - 11 = 4, and one of any day of March 2026 gives 0. Lines returned in
    // full are left out, so nneto is above zero in each row.
    const RegisterFamily& shop = shopRegisters();
    return overBothPeriods([&](const PeriodTables& in) {
        return Sql("select l.cnumproduc, l.ncantidad - l.ncantdevol as nneto, l.npreciouni, "
                   "cast((extract(year from cast(:hoy as date)) - extract(year from d.dfechacrea)) * 12 + "
                   "extract(month from cast(:hoy2 as date)) - extract(month from d.dfechacrea) as integer) as nmes from " +
                       in(shop.documents) + " d join " + in(shop.documentLines) + " l on l.nconsdocum = d.nconsdocum",
                   {{"hoy", today}, {"hoy2", today}}) +
               where(Sql("d.cstatdocum = 'N' and l.ncantidad > l.ncantdevol") && invoiceTerms(options));
    });
}

} // namespace

PurchaseAnalysis purchaseAnalysis(Session& session, const PurchaseAnalysisOptions& options) {
    // The codes are compared as text, so "9" comes after "10"; two equal codes pass and select a
    // single product.
    refuseIf(options.products && options.firstProduct > options.lastProduct,
             {"El rango de productos es incorrecto.", Icon::Stop, "Mensaje del sistema"});
    // The code below counts on this range: 0 becomes 1, which keeps the division by months valid
    // and the list of month sums filled, and 150 becomes 99.
    const int months = std::clamp(options.months, 1, 99);

    QString filter = " ";
    if (options.category.chosen())
        filter = "Tipo de producto :" + options.category.name.trimmed();
    else
        filter += " Todos los tipos de producto ";
    filter += options.supplier.chosen() ? ",Proveedor :" + options.supplier.name.trimmed()
                                        : QString(", Todos los proveedores ");
    filter +=
        options.seller.chosen() ? ",Vendedor :" + options.seller.name.trimmed() : QString(", Todos los vendedores ");
    filter += options.products ? "Del producto: " + options.firstProduct + " al producto :" + options.lastProduct
                               : QString(", Todos los códigos. ");
    filter += !options.client.trimmed().isEmpty() ? "Para el Cliente: " + options.client.trimmed() + " "
                                                  : QString(", Todos los clientes. ");
    filter += ",Meses solicitados: " + QString::number(months);

    Sql products;
    if (options.category.chosen())
        products = equal({{"i.ccateprodu", options.category.code}});
    if (options.supplier.chosen())
        products = products && equal({{"i.ccodprovee", options.supplier.code}});
    if (options.products)
        products = products && Sql("i.cnumproduc between :producto1 and :producto2",
                                   {{"producto1", options.firstProduct}, {"producto2", options.lastProduct}});
    // Given a seller or a client, only the products that they bought, of any date or state.
    const Sql terms = invoiceTerms(options);
    // The sales are left-joined and would keep unsold products with zeros, so the terms must also
    // narrow the product list itself.
    if (!terms.isEmpty()) {
        const RegisterFamily& shop = shopRegisters();
        const Sql bought = overBothPeriods([&](const PeriodTables& in) {
            return "select l.cnumproduc from " + in(shop.documents) + " d join " + in(shop.documentLines) +
                   " l on l.nconsdocum = d.nconsdocum" + where(terms);
        });
        products = products && "i.cnumproduc in (" + bought + ")";
    }

    // The server's date decides which month is number 0, so the result does not depend on the
    // clock of the workstation.
    const QDate today = serverNow(session).date();
    QStringList monthSums;
    QStringList monthColumns;
    // Each month needs two pieces: the sum inside the grouped sales and its outer copy, which
    // turns the null of a product without sales into 0. Month 2 gives a sum over nmes = 2 named
    // mes_2, then coalesce(v.mes_2, 0) under the same name.
    for (int month = 0; month < months; ++month) {
        const QString name = "mes_" + QString::number(month);
        monthSums += "sum(case when nmes = " + QString::number(month) + " then nneto else 0 end) as " + name;
        monthColumns += "coalesce(v." + name + ", 0) as " + name;
    }
    // One select per movement table, joined below with union all, so that the latest purchase is
    // sought across them together.
    QStringList purchases;
    for (const QString& movements : movementTables)
        purchases +=
            "select cnumproduc, npreciouni, ncantidad, dfechamovi from " + movements + " where ctipodocum = 'FA'";
    const bool packages = session.fnc_eselcliente(analysisWithPackages);
    // The average is weighted by units: 10 sold at 100 and 30 at 120 give 4600 / 40 = 115. A
    // product without sales gets 0, so its margin shows as minus its npreciouni.
    const QString average = "coalesce(v.nmonto / nullif(v.nunidades, 0), 0)";
    // Divides by the months asked, not by those with sales: 36 units over 12 months give 3, even
    // if they were sold in one.
    const QString units = "coalesce(v.nunidades, 0) / " + QString::number(months);
    // Stock, orders and sales are grouped by product before they are joined; ungrouped they would
    // repeat the product's row. Sales keep nmes below the months asked, so 3 months take indexes 0
    // to 2. The descending dfechamovi puts the newest purchase first for firstOfEach. Rotation is
    // the monthly units times 12 over the stock: 3 * 12 / 9 = 4. A stock of 0 is replaced by -1,
    // which gives -36 instead of a division by zero.
    const Sql statement =
        "select i.cnumproduc, i.cmodelopro, i.cnomproduc, i.cvaloreuno, i.cvaloredos, "
        "coalesce(c.npreciouni, i.npreciouni) as costo_suplidor, i.npreciouni, i.npreciorea, " +
        average + " as precio_promedio, " + average + " - i.npreciouni as margen_promedio, " + units +
        " as unidades_promedio, coalesce(e.nexistenci, 0) as existencia, coalesce(o.ncantidad, 0) as ordenes, "
        "i.nmaxexiste, i.nminexiste, coalesce(c.ncantidad, 0) as ultima_compra, " +
        monthColumns.join(", ") + ", " + units +
        " * 12 / case when coalesce(e.nexistenci, 0) = 0 then -1 else e.nexistenci end as rotacion_promedio, "
        "coalesce(i.ccodstatve, '') as cod_estatus_venta, coalesce(i.ccodstatco, '') as cod_estatus_compra, "
        "coalesce(i.ccodstatro, '') as cod_estatus_rotacion, coalesce(i.ccodcompra, '') as cod_comprador, "
        "i.nmtorotaci" +
        (packages ? ", i.ncantpinte, i.ncantpexte" : "") +
        " from inproducto i left join (select cnumproduc, sum(nneto) as nunidades, sum(npreciouni * nneto) as nmonto, " +
        monthSums.join(", ") + " from (" + soldLines(options, today) + ") s where nmes < " + QString::number(months) +
        " group by cnumproduc) v on v.cnumproduc = i.cnumproduc "
        "left join (select cnumproduc, sum(nexistenci) as nexistenci from inexistenc group by cnumproduc) e "
        "on e.cnumproduc = i.cnumproduc "
        "left join (select l.cnumproduc, sum(l.ncantidad) as ncantidad from cpdetaorde l join cpordenes o "
        "on o.cnumeorden = l.cnumeorden where o.cstatusord = 'A' and o.cimpresion = 'S' and not exists "
        "(select 1 from cpordedocu r where r.cnumeorden = o.cnumeorden) group by l.cnumproduc) o "
        "on o.cnumproduc = i.cnumproduc "
        "left join (select " +
        dialect::firstOfEach("cnumproduc") + " cnumproduc, npreciouni, ncantidad from (" +
        purchases.join(" union all ") + ") m order by cnumproduc, dfechamovi desc) c on c.cnumproduc = i.cnumproduc" +
        where(products);
    session.user.notice("Resumiendo datos");
    Table rows =
        session.db.orSay({"Error en la consulta.", Icon::Stop, "Análisis de Compras en Unidades."}).query(statement);
    session.user.notice({});
    return {std::move(rows), filter};
}

Workbook purchaseAnalysisCopy(Session& session, const Table& rows) {
    // The specifications joined, at most twelve months, and the package quantities where the rows carry them.
    QStringList columns{"cnumproduc", "cmodelopro", "cnomproduc",      "valores",         "costo_suplidor",
                        "npreciouni", "npreciorea", "precio_promedio", "margen_promedio", "unidades_promedio",
                        "existencia", "ordenes",    "nmaxexiste",      "nminexiste",      "ultima_compra"};
    // Stops at the first month the rows lack: an analysis of 3 months gives mes_0 to mes_2, one of
    // 24 ends at mes_11.
    for (int month = 0; month < 12 && rows.has("mes_" + QString::number(month)); ++month)
        columns += "mes_" + QString::number(month);
    columns += "rotacion_promedio";
    if (session.fnc_eselcliente(analysisWithPackages) && rows.has("ncantpinte"))
        columns += {"ncantpinte", "ncantpexte"};
    // The caller's rows are constant, so the joined column goes into a copy, and it must be there
    // before writeTable asks for it by name.
    Table copy = rows;
    copy.compute("valores", [](const Row& row) { return Value(row.text("cvaloreuno") + row.text("cvaloredos")); });
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    // The sheet counts from 1 and the list from 0. Headings take row 1 and the data starts in row
    // 2, both in the order of the same list.
    for (int column = 0; column < columns.size(); ++column)
        sheet.write(1, column + 1, columns[column]);
    // The lower bound of 1 below keeps the heading row in the fitted range when there are no rows.
    const int last = sheet.writeTable(2, 1, copy, columns);
    // Each column as wide as its heading and its rows.
    sheet.autoFit({1, 1, std::max(last - 1, 1), int(columns.size())});
    return workbook;
}

} // namespace nivar
