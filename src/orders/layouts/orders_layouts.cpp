#include "orders/layouts/orders_layouts.h"

#include "orders/order_print.h"
#include "orders/ticket_authorisation.h"

namespace nivar {

std::vector<Layout> ordersLayouts() {
    std::vector<Layout> layouts = orderLayouts();
    std::ranges::move(authorisationLayouts(), std::back_inserter(layouts));
    return layouts;
}

} // namespace nivar
