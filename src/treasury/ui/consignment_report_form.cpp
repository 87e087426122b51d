#include "core/report_currency.h"
#include "forms/currency_selector.h"
#include "forms/report_form.h"
#include "treasury/consignment_report.h"
#include "treasury/ui/report_filters.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {
namespace {

OneOf oneSupplier() {
    return {.check = "chkProveedor",
            .caption = "Un proveedor",
            .code = "ccodprovee",
            .name = "ccompania",
            .lookup = {.title = "Buscar proveedor",
                       .source = Sql("cpprovedor"),
                       .columns = {{"ccodprovee", "Código del proveedor", 120},
                                   {"ccompania", "Descripción del proveedor", 350}}},
            .nameOf = nameIn("cpprovedor", "ccodprovee", "ccompania"),
            .unknown = {"El proveedor no esta definido", Icon::Warning}};
}

OneOf oneProduct() {
    return {.check = "chkProducto",
            .caption = "Un Producto",
            .code = "cnumproduc",
            .name = "cdescprodu",
            .digits = 15,
            .lookup = {.title = "Buscar producto",
                       .source = Sql("inproducto"),
                       .columns = {{"cnumproduc", "Código del producto", 140},
                                   {"cnomproduc", "Descripción del producto", 350}},
                       .filter = Sql("cpermventa = 'S'")},
            .nameOf = nameIn("inproducto", "cnumproduc", "cnomproduc", {"{error}", Icon::Stop, "Error"}),
            .unknown = {"No existe el producto seleccionado", Icon::Warning}};
}

Choices warehouses(Session& session) {
    const Table rows = session.db.query("select cdesbodega, ccodbodega from inbodegas");
    if (rows.empty()) {
        session.user.tell("No han sido definidas las bodegas");
        return {};
    }
    Choices choices{{"Todas", ""}};
    for (const Row& row : rows)
        choices.push_back({row.text("cdesbodega"), row["ccodbodega"]});
    return choices;
}

} // namespace

std::unique_ptr<Form> consignmentReportForm(Workspace& workspace, const RegisterFamily& family) {
    Session& session = workspace.session;
    ReportScreen screen{
        .name = "farevencon",
        .caption = "Reporte de Ventas por Consignación",
        .filters =
            Fields(joined({dateRange(), oneOf(oneRegister()), oneOf(oneSupplier()), oneOf(oneProduct()), invoiceRange(),
                           combos("ccodbodega", "Bodega", warehouses(session)).alwaysEditable().unbound().initially(""),
                           combos("cmonedafac", "Moneda Facturación", invoiceCurrencies(session))
                               .alwaysEditable()
                               .unbound()
                               .initially(""),
                           optgroup("opgTipo", "Tipo", {{"Detallado por factura", 1}, {"Resumido por producto", 2}})
                               .alwaysEditable()
                               .unbound()
                               .initially(1)},
                          reportCurrencyFields())),
        .report = [&family](Form& form) {
            const auto [from, to] = checkedDateRange(form);
            ConsignmentFilter filter{.from = from, .to = to};
            filter.ccodprovee = chosenCode(form, oneSupplier(), "Debe seleccionar el proveedor.");
            filter.ccodigocaj = chosenCode(form, oneRegister(), "Debe seleccionar la caja.");
            filter.cnumproduc = chosenCode(form, oneProduct(), "Debe seleccionar el producto.");
            filter.numbers = chosenInvoiceRange(form);
            filter.ccodbodega = form["ccodbodega"].text();
            filter.byProduct = form["opgTipo"].number() == 2;
            return consignmentSales(form.session, family, filter);
        }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
