#include "orders/layouts/orders_layouts.h"

#include "orders/order_print.h"

namespace nivar {

std::vector<Layout> ordersLayouts() {
    return orderLayouts();
}

} // namespace nivar
