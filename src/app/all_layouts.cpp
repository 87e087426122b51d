#include "app/all_layouts.h"

#include "catalog/layouts/catalog_layouts.h"
#include "forms/layouts/cash_count_layout.h"
#include "inventory/layouts/inventory_layouts.h"
#include "orders/layouts/orders_layouts.h"
#include "printing/layouts/printing_layouts.h"
#include "purchasing/layouts/purchasing_layouts.h"
#include "receipts/layouts/receipt_layouts.h"
#include "registers/layouts/register_layouts.h"
#include "reports/layouts/report_layouts.h"
#include "restaurant/layouts/restaurant_layouts.h"
#include "stock/layouts/stock_layouts.h"
#include "tickets/layouts/ticket_layouts.h"
#include "treasury/layouts/treasury_layouts.h"
#include "voiding/layouts/voiding_layouts.h"

namespace nivar {

void addAllLayouts(LayoutRegistry& layouts) {
    layouts.add({cashCountLayout()});
    layouts.add(catalogLayouts());
    layouts.add(stockLayouts());
    layouts.add(inventoryLayouts());
    layouts.add(ordersLayouts());
    layouts.add(registerLayouts());
    layouts.add(treasuryLayouts());
    layouts.add(printingLayouts());
    layouts.add(receiptLayouts());
    layouts.add(voidingLayouts());
    layouts.add(restaurantLayouts());
    layouts.add(purchasingLayouts());
    layouts.add(ticketLayouts());
    layouts.add(reportLayouts());
}

} // namespace nivar
