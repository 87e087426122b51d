#include "reports/layouts/report_layouts.h"

#include "reports/sales/sales_layouts.h"

namespace nivar {

std::vector<Layout> reportLayouts() {
    return salesLayouts();
}

} // namespace nivar
