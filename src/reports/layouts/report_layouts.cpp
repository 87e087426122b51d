#include "reports/layouts/report_layouts.h"

#include "reports/sales/sales_layouts.h"
#include "reports/tickets/ticket_reports.h"

namespace nivar {

std::vector<Layout> reportLayouts() {
    std::vector<Layout> layouts = salesLayouts();
    std::ranges::move(ticketReportLayouts(), std::back_inserter(layouts));
    return layouts;
}

} // namespace nivar
