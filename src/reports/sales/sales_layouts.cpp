/*
 * Describes the printed form of the sales reports as data: columns, groups, totals and paper, with
 * no queries. Small helpers build columns, `layout` supplies the frame they share, and one builder
 * per kind of report fills it in. `salesLayouts` calls the builders with the names each layout
 * answers to, adding the register group for the variants with subtotals. Columns that depend on
 * the rows decide at printing time, which lets one layout serve several variants.
 */
#include "reports/sales/sales_layouts.h"

namespace nivar {
namespace {

using namespace banded;

/// The column is printed when the report's rows carry it.
Column carried(Column column, const QString& name) {
    // The test runs when the report is printed, long after this function has returned, so the
    // lambda holds its own copy of `name`; a reference would dangle.
    return std::move(column).when([name](const Scope& scope) { return scope.report().rows.has(name); });
}

/// A shipping column, printed when its details were asked for.
Column shipping(Column column) {
    // Two conditions must hold: the rows carry `cfactenvia` and the report's flag is on. The guide
    // number column hangs on `cfactenvia` too, not on its own field.
    return std::move(column).when(
        [](const Scope& scope) { return scope.report().rows.has("cfactenvia") && scope.yes("vlcl_muestrinfo"); });
}

/// The six amounts of most types, with their totals.
std::vector<Column> amounts() {
    return {amount("nmontodesc", "Descuento").total(), amount("nmontoimpu", "Impuestos").total(),
            amount("nmontoexce", "Exento").total(),    amount("nmontograb", "Gravado").total(),
            amount("nmontotota", "Total").total(),     amount("nmontocost", "Costo").total()};
}

// Takes the first list by value and appends to it, so the order of the arguments is the order of
// the columns on paper.
std::vector<Column> joined(std::vector<Column> first, const std::vector<Column>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The outer group of the register variants. Builders with a group of their own add it after this
// one, so the register stays outermost.
const Group registers{.by = {"ccodigocaj"}, .title = "Caja {ccodigocaj} {cnombrecaj}", .total = "Total de la caja"};

// The frame shared by all the layouts here: the title comes from the report's `vlcc_initit` and
// the closing total has one wording. Paper is landscape unless a builder with few columns passes
// portrait.
Layout layout(QStringList names, std::vector<Column> columns, std::vector<Group> groups = {}, Paper paper = landscape) {
    return {.names = std::move(names),
            .title = "{vlcc_initit}",
            .paper = paper,
            .groups = std::move(groups),
            .columns = std::move(columns),
            .total = "Total del período"};
}

Layout byDate(QStringList names, std::vector<Group> groups = {}) {
    return layout(std::move(names),
                  joined({date("dfechacrea", "Fecha")},
                         joined(amounts(), {carried(amount("descuecompra", "Desc. compra").total(), "descuecompra")})),
                  std::move(groups), portrait);
}

// `bySeller` inserts into this list by position, so a column added or removed before "Cliente" has
// to be matched there.
Layout byInvoice(QStringList names, std::vector<Group> groups = {}) {
    return layout(std::move(names),
                  joined({column("cnumdocume", "Factura"), column("ccodigocaj", "Caja"),
                          shipping(column("cfactenvia", "Enviada")), shipping(column("cnumguia", "Guía")),
                          column("cnombrecli", "Cliente"), date("dfechacrea", "Fecha")},
                         joined(amounts(), {column("{ctipasient} {cnumasient}", "Asiento"),
                                            carried(column("ordenespo", "Número P.O."), "ordenespo")})),
                  std::move(groups));
}

/// The report by seller: each invoice's row per payment form, with its seller and the amount applied to the form;
/// under the rows, the totals by seller and by payment form.
Layout bySeller(QStringList names, std::vector<Group> groups = {}) {
    Layout seller = byInvoice(std::move(names), std::move(groups));
    // Position 4 is just before "Cliente", after Factura, Caja, Enviada and Guía. The two shipping
    // columns count even when they are not printed, because their condition hides them later
    // without taking them off the list.
    seller.columns.insert(seller.columns.begin() + 4,
                          {column("cnomusuari", "Vendedor"), column("cdetformpa", "Forma de pago"),
                           amount("nmontoapli", "Aplicado").total()});
    // The two tables are printed side by side and read their own row sets, `total_Vendedor` and
    // `curforpag`, so the report must supply both besides its main rows.
    seller.footer = {
        gap(), beside({sideTable("total_Vendedor", "Totales por vendedor",
                                 {column("ccodvendor", "Vendedor"), amount("nmontotota", "Total").total()}),
                       sideTable("curforpag", "Totales por forma de pago",
                                 {column("ccodformpa", "Forma de pago"), amount("nmontotota", "Total").total()})})};
    return seller;
}

Layout invoiceDetail(QStringList names, std::vector<Group> groups = {}) {
    // Added last, so each invoice sits inside its register when there is one. The key has three
    // fields: the same number at two registers stays two invoices, and a change of `npieza` starts
    // a new heading with the same words.
    groups.push_back({.by = {"cnumdocume", "ccodigocaj", "npieza"},
                      .title = "Factura {cnumdocume}  Caja {ccodigocaj}  {cnombrecli}  {dfechacrea:date}"});
    // The amounts are those of the line (`nmontodesc1`, `nmtoimpues`, `npreciotot`), which is why
    // `amounts()` is not used here.
    return layout(std::move(names),
                  {quantity("ncantidad", "Cantidad"), column("cnombcorto", "Unidad"), column("cnumproduc", "Código"),
                   column("cnomproduc", "Producto"), carried(column("cdescdesch", "Utilización"), "cdescdesch"),
                   amount("npreciouni", "Precio"), amount("nmontodesc1", "Descuento").total(),
                   amount("nmtoimpues", "Impuestos").total(), amount("npreciotot", "Total").total()},
                  std::move(groups));
}

// Use, unit, category and real stock depend on the rows, so one list covers plain and extended
// variants. The quantity sold is totalled but the stock is not.
Layout byProduct(QStringList names, std::vector<Group> groups = {}) {
    return layout(
        std::move(names),
        joined({column("cnumproduc", "Código"), column("cnomproduc", "Producto"),
                carried(column("cdescdesch", "Utilización"), "cdescdesch"),
                carried(column("cnombcorto", "Unidad"), "cnombcorto"),
                carried(column("cdesccateg", "Tipo"), "cdesccateg"), quantity("ncantidad", "Cantidad").total(),
                carried(quantity("ntotal", "Existencia real"), "ntotal")},
               amounts()),
        std::move(groups));
}

/// The product report in weight: kilograms gross and net of what was sold.
Layout byWeight(QStringList names) {
    // Makes the value function of a column from the name of a per-unit weight field. The division
    // by 1000 turns grams into kilograms, kept to three decimals: 12 units of 350 give 4200 / 1000
    // = 4.200. The name is captured by value because the function is called later, row by row.
    const auto kilograms = [](const QString& perUnit) {
        return [perUnit](const Scope& scope) {
            return Value((scope.number("ncantidad") * scope.number(perUnit) / Decimal(1000)).rounded(3));
        };
    };
    return layout(std::move(names),
                  {column("cnumproduc", "Código"), column("cnomproduc", "Producto"),
                   quantity("ncantidad", "Cantidad").total(), quantity(kilograms("nbrutoprod"), "Kg brutos").total(),
                   quantity(kilograms("npesoprodu"), "Kg netos").total(), amount("nmontotota", "Total").total()},
                  {}, portrait);
}

// Title of a month group. Months count from 1 and the list from 0, so 9 picks index 8,
// "Setiembre". A number outside 1 to 12 gives an empty name instead of reading past the list,
// leaving " de " and the year.
QString monthOf(const Scope& scope) {
    static const QStringList months{"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                    "Julio", "Agosto",  "Setiembre", "Octubre", "Noviembre", "Diciembre"};
    const int month = int(scope.number("nmes").toInteger());
    return (month >= 1 && month <= 12 ? months[month - 1] : QString()) + " de " + scope.text("nyear");
}

Layout monthly(QStringList names, std::vector<Group> groups = {}) {
    // The year is part of the key so that the same month of two years does not fall into one
    // group. Coming after the register, the months start again within each register.
    groups.push_back({.by = {"nyear", "nmes"}, .title = monthOf, .total = "Total del mes"});
    return layout(std::move(names), joined({date("dfechacrea", "Fecha")}, amounts()), std::move(groups), portrait);
}

/// The payments of each invoice, one row per payment line.
Layout paymentsOfInvoices() {
    return layout({"farevenpag"},
                  {column("cnumdocume", "Factura"), column("dfechacrea", "Fecha"),
                   column("cdetformpa", "Forma de pago"), amount("nmonto", "Monto").total()},
                  {}, portrait);
}

} // namespace

// Each name appears in a single entry, so a name leads to one layout; keep it so when adding a
// variant. Most builders are called twice, without and with `registers`; the weight and payment
// layouts have no register variant.
std::vector<Layout> salesLayouts() {
    return {
        byDate({"farevenfec"}),
        byDate({"farevenfe1"}, {registers}),
        byInvoice({"farevenfac", "farevenfa9", "farevenf11", "farevehora", "farevefaor", "farevenfa6", "farevenfa8"}),
        byInvoice({"farevenfa1"}, {registers}),
        bySeller({"farevenven"}),
        bySeller({"farevenve1"}, {registers}),
        invoiceDetail({"farevenfde", "farevenfd5", "farevenfho", "farevenf10", "farevenfd8"}),
        invoiceDetail({"farevenfd1", "farevenfd4", "farevenfd9"}, {registers}),
        byProduct({"farevenpro", "farevenpr4", "farevenpr6", "farevenp10", "farevenp11", "farevenpr9"}),
        byProduct({"farevenpr1", "farevenpr5", "farevenpr7"}, {registers}),
        byWeight({"farevenpr0"}),
        monthly({"farevenmes"}),
        monthly({"farevenme1"}, {registers}),
        paymentsOfInvoices()};
}

} // namespace nivar
