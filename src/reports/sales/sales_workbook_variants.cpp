/*
 * Describes the workbooks that replace the standard sales report at particular installations, each
 * as a `SheetShape` of columns, groups, totals and closing callbacks. `salesWorkbookVariants`
 * holds the table that ties them together: an entry pairs a test on the session, report and
 * options with the builder of its shape, and its place in the table counts where two tests hold at
 * once. The builders write no cells themselves; they return shapes whose callbacks run later,
 * during the writing. What those callbacks capture by reference, the session and in one case the
 * report, must therefore stay alive until the workbook is done.
 */
#include "core/session_core.h"
#include "reports/sales/sales_quirks.h"
#include "reports/sales/sales_workbook_parts.h"

#include <memory>
#include <set>

namespace nivar {
namespace {

// The session is asked again on every call and no answer is kept, so the shared table below can
// serve different sessions.
bool at(Session& session, const Quirk& quirk) {
    return session.fnc_eselcliente(quirk);
}

// Both must match exactly: the same type grouped by register fails here, and the entries built on
// this test leave it alone.
bool withoutSubtotals(const SalesOptions& options, SalesType type) {
    return options.type == type && options.grouping == SalesGrouping::None;
}

/// Where the purchase orders were asked and found: the report carries them.
bool withOrders(Session& session, const Report& report, const SalesOptions& options) {
    // Wanting the orders is not enough. The rows must also carry `ordenespo`, since the workbooks
    // chosen by this test give it a column of its own.
    return at(session, purchaseOrderOfInvoice) && options.orderNumbers && report.rows.has("ordenespo");
}

/// The client, after its identification where the invoice has one, even an empty one.
SheetColumn clientWithIdentification() {
    return {"Cliente",
            [](const Row& row) {
                const QString name = row.text("cnombrecli").trimmed();
                // Null and empty differ here. With the name "Ana", a null identification gives
                // "Ana", an empty one gives "  -  Ana" and " 123 " gives "123  -  Ana".
                if (row["cidcliente"].isNull())
                    return Value(name);
                return Value(row.text("cidcliente").trimmed() + "  -  " + name);
            },
            CellFormat::Text};
}

/// The credit operation, or the shipping observation where the shipping details are asked.
SheetColumn creditOrGuide(const QString& heading, bool shipping) {
    // One position in the sheet serves both fields. The caller supplies the heading, so a caller
    // that wants it to follow the flag has to choose it the same way.
    return textColumn(heading, shipping ? "cnumguia" : "cnumoperac");
}

/// The invoice workbooks' amounts, from the cost to the total, with the gross sale where it is shown.
std::vector<SheetColumn> invoiceAmounts(bool grossSale) {
    return {amountColumn("Costo Merc.", "nmontocost"),
            amountColumn("Venta Bruta", "nventabrut").when(grossSale),
            amountColumn("Descuento", "nmontodesc"),
            amountColumn("Impuestos", "nmontoimpu"),
            amountColumn("Total sin Impuestos", amountWithoutTaxes),
            amountColumn("Total Factura", "nmontotota")};
}

/// The amounts, the entry and then the seller and city, or the purchase orders.
void closeInvoiceColumns(std::vector<SheetColumn>& columns, bool orders) {
    // With purchase orders the gross sale drops out too, not just the seller and city. The vector
    // returned here is a temporary that lives until the loop ends, so moving its columns out is
    // sound.
    for (SheetColumn& amount : invoiceAmounts(!orders))
        columns.push_back(std::move(amount));
    columns.push_back(entryColumn());
    columns.push_back(textColumn("Vendedor", "cnomusuari").when(!orders));
    columns.push_back(textColumn("Ciudad", "cciudad").when(!orders));
    columns.push_back(textColumn("Número P.O.", "ordenespo").when(orders));
}

/// A workbook of a row per invoice: "No. Facturas" with the count and "Totales" with the sums under their own
/// columns, then the exempt and taxed totals two empty rows lower.
SheetShape invoiceRows(Session& session, std::vector<SheetColumn> columns, const SalesOptions& options,
                       int lastFitted) {
    // The offset for the shipped mark, which takes the first column when shipping details are
    // asked: "Totales" moves from column 4 to 5 and the count from 1 to 2. The columns passed in
    // must therefore begin with `shippedMark` under the same option, or the labels land one column
    // off.
    const int e = options.shippingDetails ? 1 : 0;
    // The closing callback runs after this function has returned, so it takes `e` by value. The
    // exempt and taxed totals use the same column as "Totales" and stay aligned with it.
    return {.columns = std::move(columns),
            .total = "Totales",
            .totalColumn = 4 + e,
            .countLabel = "No. Facturas",
            .countColumn = 1 + e,
            .countKey = {"nconsdocum", "npieza"},
            .ending = [e](SheetWriter& writer, const SheetRows& all) { exemptAndTaxed(writer, all.rows, 4 + e, 2); },
            .progress = exportProgress(session),
            .fitTo = lastFitted,
            .widths = {{1, 17}}};
}

/// `xlsfacturzimpar` and `xlsfactura1_po`.
SheetShape invoiceWorkbook(Session& session, const SalesOptions& options, bool orders) {
    const bool shipping = options.shippingDetails;
    // The client code is not part of the offset that places "Totales". Without shipping details,
    // column 4 is "Fecha" when the code is absent and "Cliente" when it is present. Either way the
    // label stays to the left of the first amount, which is in column 5 or later; another optional
    // column here must keep that true.
    std::vector<SheetColumn> columns{shippedMark(shipping),
                                     documentColumn(),
                                     textColumn("Caja", "ccodigocaj"),
                                     textColumn("Cód.", "cidcliente").when(options.clientCode),
                                     textColumn("Cliente", "cnombrecli"),
                                     saleDay(false),
                                     creditOrGuide(shipping ? "No. Guía" : "No. Crédito", shipping).when(orders)};
    closeInvoiceColumns(columns, orders);
    return invoiceRows(session, std::move(columns), options, orders ? 16 : 14);
}

/// `xlsclientezimpar` and `xlscliente1_po`.
SheetShape clientWorkbook(Session& session, const SalesOptions& options, bool orders) {
    // The identification is inside the client's cell, so `clientCode` is not consulted and the
    // date stays in column 4, or 5 after the shipped mark, right where "Totales" goes.
    std::vector<SheetColumn> columns{shippedMark(options.shippingDetails),
                                     documentColumn(),
                                     textColumn("Caja", "ccodigocaj"),
                                     clientWithIdentification(),
                                     saleDay(false),
                                     creditOrGuide("No. Crédito", options.shippingDetails).when(orders)};
    closeInvoiceColumns(columns, orders);
    return invoiceRows(session, std::move(columns), options, orders ? 13 : 14);
}

/// `xlsdetallezimpar`: each invoice's row and its lines, an invoice being its number at its register.
SheetShape detailWorkbook(Session& session) {
    // There is no shipped mark or other optional column, so the positions are fixed: "Totales"
    // sits under "Cliente" in column 3, just before the first amount in column 4. The lines under
    // an invoice have columns of their own and do not follow these headings.
    return {.columns = {documentColumn(), textColumn("Cajas", "ccodigocaj"), textColumn("Cliente", "cnombrecli"),
                        amountColumn("Venta bruta", "nventabrut"), amountColumn("Descuento", "nmontodesc"),
                        amountColumn("Impuestos", "nmontoimpu"), amountColumn("Monto Total", "nmontotota"),
                        saleDay(false), textColumn("Vendedor", "cnomusuari"), textColumn("Ciudad", "cciudad")},
            .blocks = {"cnumdocume", "ccodigocaj", "npieza"},
            .lines = detailLines(),
            .total = "Totales",
            .totalColumn = 3,
            .progress = exportProgress(session),
            .fitTo = 10,
            .widths = {{1, 17}}};
}

/// `met_exceldetallezomblar` and `xlsdetallegaspur`: a row per line with its supplier and associate.
SheetShape flatDetailWorkbook(Session& session, bool country) {
    // Each row carries its invoice's taxes, which the total counts once per invoice.
    const auto counted = std::make_shared<std::set<QString>>();
    // Built apart from the list because its `totalled` function has to be replaced before it is
    // copied in.
    SheetColumn taxes = amountColumn("Impuestos", "nmontoimpu");
    // The cell still shows the tax on each line; only what is added to the total changes. An
    // invoice of three lines with a tax of 13 adds 13, 0 and 0, so the total is 13 and not 39. The
    // set is held by a shared pointer so that copies of the column keep one memory of the invoices
    // seen. It is not emptied, so a shape serves one writing, with one call per row.
    taxes.totalled = [counted](const Row& row) {
        // The separator keeps neighbouring fields from running together: number "12" at register
        // "3" must not equal number "1" at register "23".
        const QString invoice =
            row.text("cnumdocume") + "|" + row.text("ccodigocaj") + "|" + row.optional("npieza").text();
        // `insert` reports true in `second` just for a key not yet in the set, so the first line
        // met of an invoice carries its tax.
        return counted->insert(invoice).second ? row.number("nmontoimpu") : Decimal();
    };
    // The country column shifts what follows it. With it "Unidad" is column 14 of 19, without it
    // 13 of 18, so "Totales" sits under "Unidad", directly before the discount, the first summed
    // column. Adding or removing a column means changing `totalColumn` and `fitTo` as well. In
    // "Estado", a status other than exactly "N", even an empty one, reads "Anulada".
    return {.columns = {documentColumn(country ? "Documento" : "Documento de formalización de pago"),
                        textColumn("Cajas", "ccodigocaj"),
                        amountColumn("Cantidad", "ncantidad").unsummed(),
                        productColumn("Producto", true),
                        textColumn("Descripción del producto", "cdescprodu"),
                        textColumn("Nombre del asociado", "cnombreaso"),
                        textColumn("Cédula", "ccedulasoc"),
                        textColumn("Correo  electrónico", "cemailasoc"),
                        textColumn("Teléfono", "ctelecelul"),
                        textColumn("Dirección", "cdireccaso"),
                        textColumn("Proveedor", "ccompania"),
                        textColumn("País", "cpais").when(country),
                        {"No. Crédito",
                         [](const Row& row) {
                             // The blank test is on the trimmed text but the cell gets the text as
                             // stored, so a number made of spaces reads "CONTADO" and a real one
                             // keeps its spaces.
                             const QString credit = row.text("cnumoperac");
                             return Value(credit.trimmed().isEmpty() ? QString("CONTADO") : credit);
                         },
                         CellFormat::Text},
                        textColumn("Unidad", "cnombcorto"),
                        amountColumn("Descuento", "nmontodesc1"),
                        taxes,
                        amountColumn("Monto Total", "npreciotot"),
                        saleDay(false),
                        {"Estado",
                         [](const Row& row) { return Value(row.text("cstatdocum") == "N" ? "Procesada" : "Anulada"); },
                         CellFormat::Text}},
            .total = "Totales",
            .totalColumn = country ? 14 : 13,
            .progress = exportProgress(session),
            .fitTo = country ? 19 : 18,
            .widths = {{1, 20}}};
}

/// `xlsproducesp`: the products with their stock when the report runs, which has no total.
SheetShape stockWorkbook(Session& session) {
    // The stock is a level at one moment, not a movement of the period, so it is kept out of the
    // sums while the other amounts are added.
    return {.columns = {productColumn("Producto", false), amountColumn("Cantidad", "ncantidad"),
                        amountColumn("Costo Total", "nmontocost"), amountColumn("Existencia Real", "ntotal").unsummed(),
                        amountColumn("Descuento", "nmontodesc"), amountColumn("Impuestos", "nmontoimpu"),
                        amountColumn("Monto sin Imp", amountWithoutTaxes), amountColumn("Monto Total", "nmontotota")},
            .total = "Total del período",
            .progress = exportProgress(session),
            .fitTo = 8,
            .widths = {{1, 17}}};
}

/// `xlsprodprove`: a block per supplier, its title, headings, lines and totals, one empty row before each.
SheetShape supplierWorkbook(Session& session, const Report& report) {
    const Table& rows = report.rows;
    // The sheet's own heading is off because the group repeats the headings in each supplier's
    // block. The blocks depend on the row order given with this workbook in the table: supplier
    // first, so that one supplier's rows stand together. Both total labels use column 4,
    // "Producto", next to the summed quantity. The progress callback captures `rows` by value and
    // so holds its own `Table`.
    return {.columns = {textColumn("Documento", "cnumdocume"), textColumn("Caja", "ccodigocaj"),
                        textColumn("Código", "cnumproduc"), textColumn("Producto", "cnomproduc"),
                        amountColumn("Cantidad", "ncantidad"), textColumn("Unidad", "cnombcorto"),
                        amountColumn("Descuento", "nmontodesc"), amountColumn("Monto Total", "npreciotot"),
                        dateColumn("Fecha", "dfechacrea")},
            .heading = false,
            .groups = {{.by = {"ccodprovee"},
                        .titles =
                            [](const Row& row) {
                                return QStringList{row.text("ccodprovee").trimmed() + " - " +
                                                   row.text("ccompania").trimmed()};
                            },
                        .subtotal = "Totales",
                        .subtotalColumn = 4,
                        .gap = 1,
                        .boldTitles = true,
                        .headings = true}},
            .total = "Total General",
            .totalColumn = 4,
            .totalGap = 1,
            .progress =
                [&session, rows](qsizetype index, qsizetype total) {
                    // The index counts from zero: 49 of 200 rows gives 50 * 100 / 200, or 25 %.
                    // The `min` keeps the supplier lookup on the last row when the index reaches
                    // the total. It needs a total of at least one, both for that lookup and for
                    // the division.
                    session.user.notice("Exportando a Excel. Proveedor: " +
                                        rows[std::min(index, total - 1)].text("ccodprovee").trimmed() + " " +
                                        QString::number(qRound(double(index + 1) * 100 / double(total))) + " %");
                },
            .fitTo = 9,
            .widths = {{1, 17}}};
}

/// `xlsvendedor1` and `xlsvendedor2`: the invoices with their payment form and seller, each register apart in the
/// second; then the totals by seller and, beside them, by the payment forms "01", "99" and "98".
SheetShape sellerWorkbook(Session& session, const Report& report, const SalesOptions& options) {
    const bool registers = options.grouping == SalesGrouping::ByRegister;
    const int e = options.shippingDetails ? 1 : 0;
    // The closing callback keeps a reference to the report, from which it reads the summaries, so
    // the report must outlive the writing. With the shipped mark and the client code both shown
    // there are twelve columns, the number given in `fitTo`.
    SheetShape shape{
        .columns = {shippedMark(options.shippingDetails), documentColumn(), textColumn("Caja", "ccodigocaj"),
                    SheetColumn{"Nombre Caja", [](const Row& row) { return Value(row.text("cnombrecaj")); },
                                CellFormat::Text},
                    textColumn("Cód.", "cidcliente").when(options.clientCode), textColumn("Cliente", "cnombrecli"),
                    saleDay(false), amountColumn("Total Factura", "nmontotota"),
                    textColumn("Forma de pago", "cdetformpa"), textColumn("Estado", "estado"),
                    textColumn("Código Usuario", "ccodvendor"),
                    SheetColumn{"Nombre Usuario", [](const Row& row) { return Value(row.text("cnomusuari")); },
                                CellFormat::Text}},
        .total = "Totales",
        .totalColumn = 4 + e,
        .countLabel = "No. Facturas",
        .countColumn = 1 + e,
        .countKey = {"nconsdocum", "npieza"},
        .ending =
            [&report, e](SheetWriter& writer, const SheetRows&) {
                // Taken once, before either summary is written, so that both start on the same
                // row.
                const int top = writer.row() + 2;
                SheetSummary sellers{.title = "Total por vendedor", .total = "Total", .textLabels = true};
                // A report without this table still gets the block with its title and total, just
                // with no seller lines.
                if (const auto found = report.tables.find("total_Vendedor"); found != report.tables.end())
                    for (const Row& seller : *found)
                        sellers.lines.emplace_back(seller.text("ccodvendor"), seller.number("nmontotota"));
                const int below = writer.summary(top, 4 + e, sellers);
                const Row& values = report.values;
                writer.summary(top, 8 + e,
                               {.title = "Total por forma de pago",
                                .lines = {{"Contado", values.number("vlcn_ntotefec")},
                                          {"Crédito", values.number("vlcn_ntotcred")},
                                          {"Ahorros", values.number("vlcn_totahorr")}},
                                .total = "Total"});
                // Leaves the writer below the longer block. The payment block has a title, three
                // lines and a total, hence the 5, which must change if a payment form is added.
                // From row 20, `top` is 22 and `top + 5` is 27, so the writer moves at least 7
                // rows, and more when the sellers reach further down.
                writer.skip(std::max(below, top + 5) - writer.row());
            },
        .progress = exportProgress(session),
        .fitTo = 12,
        .widths = {{1, 17}}};
    // The group is the one difference between the two seller workbooks; columns, totals and
    // summaries are shared.
    if (registers)
        shape.groups.push_back(registerGroup("Sub Totales", 3));
    return shape;
}

} // namespace

const std::vector<SalesWorkbookVariant>& salesWorkbookVariants() {
    using Options = const SalesOptions&;
    using Applies = std::function<bool(Session&, const Report&, const SalesOptions&)>;
    // The type without subtotals at the installation that has its own workbooks of invoices, or where the purchase
    // orders were asked for and found.
    const auto of0049 = [](SalesType type) -> Applies {
        // The type is captured by value because the returned function outlives this call. The
        // options are tested first, so the installation is not asked about reports of another type
        // or grouping.
        return [type](Session& session, const Report&, Options options) {
            return withoutSubtotals(options, type) && at(session, invoiceLayoutsOf0049);
        };
    };
    const auto withOrdersOf = [](SalesType type) -> Applies {
        // Unlike the other tests, this one needs the report itself, to see whether the orders were
        // found. It can hold together with `of0049` for the same type, and the table puts that one
        // first.
        return [type](Session& session, const Report& report, Options options) {
            return withoutSubtotals(options, type) && withOrders(session, report, options);
        };
    };
    // The flag is fixed when the table is built; session and options arrive with each call.
    const auto invoices = [](bool orders) {
        return [orders](Session& session, const Report&, Options options) {
            return invoiceWorkbook(session, options, orders);
        };
    };
    const auto clients = [](bool orders) {
        return [orders](Session& session, const Report&, Options options) {
            return clientWorkbook(session, options, orders);
        };
    };
    const auto flat = [](bool country) {
        return [country](Session& session, const Report&, Options) { return flatDetailWorkbook(session, country); };
    };
    // Built once, on the first call, and shared by all later ones. Entries must therefore capture
    // nothing that belongs to a session or a report; both reach them as arguments.
    static const std::vector<SalesWorkbookVariant> variants{
        {"xlsproducesp",
         [](Session& session, const Report&, Options options) {
             return withoutSubtotals(options, SalesType::ByProduct) && at(session, realStockColumn) &&
                    options.realStock;
         },
         [](Session& session, const Report&, Options) { return stockWorkbook(session); }},
        {"xlsprodprove",
         [](Session& session, const Report&, Options options) {
             // Only the presence of a supplier format counts here, not its value. When real stock
             // is asked as well and both quirks hold, the stock workbook stands earlier in the
             // table.
             return withoutSubtotals(options, SalesType::ByProduct) && at(session, supplierSalesFormat) &&
                    options.supplierFormat.has_value();
         },
         [](Session& session, const Report& report, Options) { return supplierWorkbook(session, report); },
         {"ccodprovee", "dfechacrea", "cnumproduc"}},
        // Whatever the grouping.
        {"met_exceldetallezomblar",
         [](Session& session, const Report&, Options options) {
             // The negation keeps the two flat workbooks apart: an installation with both quirks
             // gets the one with the country.
             return options.type == SalesType::InvoiceDetail && at(session, flatDetailWorkbooks) &&
                    !at(session, supplierCountryInDetail);
         },
         flat(false)},
        {"xlsdetallegaspur",
         [](Session& session, const Report&, Options options) {
             // The country quirk is enough by itself; `flatDetailWorkbooks` need not be set.
             return options.type == SalesType::InvoiceDetail && at(session, supplierCountryInDetail);
         },
         flat(true)},
        {"xlsdetallezimpar", of0049(SalesType::InvoiceDetail),
         [](Session& session, const Report&, Options) { return detailWorkbook(session); }},
        {"xlsfacturzimpar", of0049(SalesType::ByInvoice), invoices(false)},
        {"xlsfactura1_po", withOrdersOf(SalesType::ByInvoice), invoices(true)},
        {"xlsclientezimpar", of0049(SalesType::ByClient), clients(false)},
        {"xlscliente1_po", withOrdersOf(SalesType::ByClient), clients(true)},
        // The report by seller is offered at one installation only, with its workbooks.
        {"xlsvendedor1",
         [](Session&, const Report&, Options options) { return withoutSubtotals(options, SalesType::BySeller); },
         sellerWorkbook},
        {"xlsvendedor2",
         [](Session&, const Report&, Options options) {
             // The two seller entries cover no grouping and grouping by register; another grouping
             // would match neither.
             return options.type == SalesType::BySeller && options.grouping == SalesGrouping::ByRegister;
         },
         sellerWorkbook},
    };
    return variants;
}

} // namespace nivar
