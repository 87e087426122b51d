#include "inventory/ui/inventory_forms.h"

#include "inventory/ui/cost_note_form.h"

namespace nivar {

FormList inventoryForms() {
    return {
        {"infpndbncr", costNoteForm},
    };
}

} // namespace nivar
