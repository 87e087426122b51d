#include "core/report_currency.h"
#include "forms/currency_selector.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/consignment/consignment_report.h"
#include "reports/ui/report_forms.h"

namespace nivar {
namespace {

/// What the form asks; the report's filter is made of it.
struct ConsignmentChoices {
    QDate from;
    QDate to;
    std::optional<Chosen> register_;
    std::optional<Chosen> supplier;
    std::optional<Chosen> product;
    InvoiceNumbers numbers;
    QString ccodbodega;
    /// "Tipo": 1 detailed by invoice, 2 summed by product.
    int type = 1;
};

} // namespace

std::unique_ptr<Form> consignmentReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    const RegisterFamily& family = shopRegisters();
    using Options = ConsignmentChoices;
    ReportScreen<Options> screen{
        .name = "farevencon",
        .caption = "Reporte de Ventas por Consignación",
        .filters = Fields(
            joined({dateRange(&Options::from, &Options::to), oneOf(&Options::register_, oneRegister()),
                    oneOf(&Options::supplier, oneSupplier()), oneOf(&Options::product, oneProduct()),
                    invoiceRange(&Options::numbers), warehouse(&Options::ccodbodega, session),
                    // Both currency choices are the report's screen as its users know it; neither changes what it
                    // reads, and the layout prints amounts as the invoices hold them.
                    pick("cmonedafac", "Moneda Facturación", invoiceCurrencies(session)).initially(""),
                    filter(&Options::type,
                           option("opgTipo", "Tipo", {{"Detallado por factura", 1}, {"Resumido por producto", 2}}))},
                   reportCurrencyFields())),
        .report = [&family](Session& session, const Options& options) {
            checkDateRange(options.from, options.to);
            return consignmentSales(
                session, family,
                {.from = options.from,
                 .to = options.to,
                 .ccodprovee = chosenCode(options.supplier, oneSupplier(), "Debe seleccionar el proveedor."),
                 .ccodigocaj = chosenCode(options.register_, oneRegister(), "Debe seleccionar la caja."),
                 .cnumproduc = chosenCode(options.product, oneProduct(), "Debe seleccionar el producto."),
                 .numbers = options.numbers,
                 .ccodbodega = options.ccodbodega,
                 .byProduct = options.type == 2});
        }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
