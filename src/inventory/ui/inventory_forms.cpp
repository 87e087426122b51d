#include "inventory/ui/inventory_forms.h"

namespace nivar {

FormList inventoryForms() {
    return {};
}

} // namespace nivar
