#include "inventory/ui/inventory_forms.h"

#include "inventory/ui/adjustment_form.h"

namespace nivar {

FormList inventoryForms() {
    return {formEntry<AdjustmentForm>("infpmovinv")};
}

} // namespace nivar
