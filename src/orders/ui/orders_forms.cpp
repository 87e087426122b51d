#include "orders/ui/orders_forms.h"
#include "forms/workspace.h"

#include "forms/form.h"
#include "orders/ui/authorisation_form.h"
#include "orders/ui/cession_form.h"
#include "orders/ui/order_form.h"

namespace nivar {

FormList ordersForms() {
    return {
        {"fafpautori", authorisationForm},
        {"fafpcedfac", cessionForm},
        formEntry<OrderForm>("fafppedido"),
    };
}
// The program takes it without a list of modules.
NIVAR_FORMS(ordersForms);

} // namespace nivar
