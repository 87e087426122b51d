#include "orders/ui/orders_forms.h"

#include "forms/form.h"
#include "orders/ui/cession_form.h"
#include "orders/ui/order_form.h"

namespace nivar {

FormList ordersForms() {
    return {
        {"fafpcedfac", cessionForm},
        formEntry<OrderForm>("fafppedido"),
    };
}

} // namespace nivar
