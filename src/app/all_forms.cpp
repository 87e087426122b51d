#include "app/all_forms.h"

#include "app/shell_forms.h"
#include "app/sign_on_dialog.h"
#include "catalog/ui/catalog_forms.h"
#include "credit/ui/credit_forms.h"
#include "inventory/ui/inventory_forms.h"
#include "orders/ui/orders_forms.h"
#include "purchasing/ui/purchasing_forms.h"
#include "quicksale/ui/quicksale_forms.h"
#include "registers/ui/register_forms.h"
#include "reports/ui/report_forms.h"
#include "restaurant/ui/restaurant_forms.h"
#include "sales/ui/sales_forms.h"
#include "stock/ui/stock_forms.h"
#include "tickets/ui/ticket_forms.h"
#include "treasury/ui/treasury_forms.h"
#include "voiding/ui/voiding_forms.h"

namespace nivar {

void addAllForms(Workspace& workspace) {
    workspace.add({rightsForm(), shortcutsForm(), passwordChangeForm(), aboutBox(), versionBox()});
    workspace.add(catalogForms());
    workspace.add(creditForms());
    workspace.add(stockForms());
    workspace.add(inventoryForms());
    workspace.add(ordersForms());
    workspace.add(registerForms());
    workspace.add(treasuryForms());
    workspace.add(salesForms());
    workspace.add(voidingForms());
    workspace.add(quicksaleForms());
    workspace.add(restaurantForms());
    workspace.add(purchasingForms());
    workspace.add(ticketForms());
    workspace.add(reportForms());
}

} // namespace nivar
