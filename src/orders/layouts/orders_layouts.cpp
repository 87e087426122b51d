#include "orders/layouts/orders_layouts.h"
#include "output/layout_registry.h"

#include "orders/order_print.h"
#include "orders/ticket_authorisation.h"

namespace nivar {

std::vector<Layout> ordersLayouts() {
    std::vector<Layout> layouts = orderLayouts();
    std::ranges::move(authorisationLayouts(), std::back_inserter(layouts));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(ordersLayouts);

} // namespace nivar
