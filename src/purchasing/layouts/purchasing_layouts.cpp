/*
 * Gathers the layouts of supplier types, suppliers, purchase orders, consignment purchases and
 * returns into one list, in that order, and registers the function that builds it.
 */
#include "purchasing/layouts/purchasing_layouts.h"
#include "output/layout_registry.h"

#include "purchasing/consignment/consignment_print.h"
#include "purchasing/order_printing.h"
#include "purchasing/returns/return_voucher.h"
#include "purchasing/setup/supplier_types.h"
#include "purchasing/setup/suppliers.h"

namespace nivar {

std::vector<Layout> purchasingLayouts() {
    std::vector<Layout> layouts = supplierTypeLayouts();
    // Layouts are moved out of the vector that the call returns, so it is spent after the loop.
    for (Layout& layout : supplierLayouts())
        layouts.push_back(std::move(layout));
    for (Layout& layout : purchaseOrderLayouts())
        layouts.push_back(std::move(layout));
    for (Layout& layout : consignmentPurchaseLayouts())
        layouts.push_back(std::move(layout));
    for (Layout& layout : purchaseReturnLayouts())
        layouts.push_back(std::move(layout));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(purchasingLayouts);

} // namespace nivar
