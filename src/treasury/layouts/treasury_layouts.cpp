#include "treasury/layouts/treasury_layouts.h"

#include "treasury/bank_application.h"
#include "treasury/cash_movements.h"
#include "treasury/closing_summary.h"
#include "treasury/consignment_report.h"
#include "treasury/deposits.h"
#include "treasury/sales_payments_report.h"

namespace nivar {

std::vector<Layout> treasuryLayouts() {
    std::vector<Layout> layouts;
    for (std::vector<Layout> (*each)() : {cashMovementLayouts, depositLayouts, bankApplicationLayouts,
                                          closingSummaryLayouts, consignmentLayouts, salesPaymentsLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}

} // namespace nivar
