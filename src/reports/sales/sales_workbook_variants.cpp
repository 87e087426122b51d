#include "reports/sales/sales_workbook.h"

namespace nivar {

const std::map<QString, SalesWorkbookVariant>& salesWorkbookVariants() {
    // The installations' workbooks join this list as they are built.
    static const std::map<QString, SalesWorkbookVariant> variants;
    return variants;
}

} // namespace nivar
