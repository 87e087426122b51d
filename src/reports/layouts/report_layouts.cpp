/*
 * Gathers the layouts of the report modules into one list, the sales ones first and the rest in
 * the order named below, and registers the function that builds it. A new module's layouts join
 * the program's through this list.
 */
#include "reports/layouts/report_layouts.h"
#include "output/layout_registry.h"

#include "reports/consignment/consignment_report.h"
#include "reports/discounts/discounts_report.h"
#include "reports/inventory/movements_report.h"
#include "reports/payments/sales_payments_report.h"
#include "reports/profitability/profitability_report.h"
#include "reports/purchases/purchase_report.h"
#include "reports/purchases/purchases_by_product.h"
#include "reports/sales/sales_layouts.h"
#include "reports/stock/stock_report.h"
#include "reports/taxes/tax_report.h"
#include "reports/tickets/ticket_reports.h"

namespace nivar {

std::vector<Layout> reportLayouts() {
    std::vector<Layout> layouts = salesLayouts();
    // Each entry must be a function without arguments that answers a vector of layouts; its result
    // is temporary, so the layouts are moved out.
    for (std::vector<Layout> (*each)() :
         {ticketReportLayouts, consignmentLayouts, salesPaymentsLayouts, movementsLayouts, stockReportLayouts,
          profitabilityLayouts, purchasesByProductLayouts, discountsLayouts, purchaseLayouts, taxLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(reportLayouts);

} // namespace nivar
