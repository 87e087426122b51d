/*
 * Builds the screen for the report of consignment sales and turns its answers into a
 * ConsignmentFilter. The fields are read from the form by name when the report is run, so the
 * names used in the filter list and in the report function must match. The date range is read
 * first, then the supplier, register, product and invoice range, and consignmentSales produces the
 * report.
 */
#include "core/report_currency.h"
#include "forms/currency_selector.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "treasury/consignment_report.h"
#include "treasury/ui/treasury_forms.h"

namespace nivar {

std::unique_ptr<Form> consignmentReportForm(Workspace& workspace, const RegisterFamily& family) {
    Session& session = workspace.session;
    ReportScreen screen{
        .name = "farevencon",
        .caption = "Reporte de Ventas por Consignación",
        .filters = Fields(
            joined({dateRange(), oneOf(oneRegister()), oneOf(oneSupplier()), oneOf(oneProduct()), invoiceRange(),
                    combos("ccodbodega", "Bodega", warehouseChoices(session)).alwaysEditable().unbound().initially(""),
                    // Both currency choices are the report's screen as its users know it; neither changes
                    // what it reads, and the layout prints amounts as the invoices hold them.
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
            // The warehouse starts as an empty code and is handed over as it stands, with no check
            // here.
            filter.ccodbodega = form["ccodbodega"].text();
            // Choice 2, the summary by product, gives true; choice 1, the detail by invoice, gives
            // false.
            filter.byProduct = form["opgTipo"].number() == 2;
            return consignmentSales(form.session, family, filter);
        }};
    // The report function captures only the family, by reference; the form and its session reach
    // it as an argument.
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
