#include "inventory/ui/inventory_forms.h"

#include "inventory/ui/adjustment_form.h"
#include "inventory/ui/cost_note_form.h"

namespace nivar {

FormList inventoryForms() {
    return {
        formEntry<AdjustmentForm>("infpmovinv"),
        {"infpndbncr", costNoteForm},
    };
}

} // namespace nivar
