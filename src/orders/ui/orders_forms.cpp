#include "orders/ui/orders_forms.h"

#include "forms/form.h"
#include "orders/ui/cession_form.h"

namespace nivar {

FormList ordersForms() {
    return {
        {"fafpcedfac", cessionForm},
    };
}

} // namespace nivar
