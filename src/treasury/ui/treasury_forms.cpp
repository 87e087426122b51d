#include "treasury/ui/treasury_forms.h"

namespace nivar {

FormList treasuryForms() {
    const RegisterFamily& shop = shopRegisters();
    return {
        {"fafpmovcaj", [&shop](Workspace& workspace) { return cashMovementsForm(workspace, shop); }},
    };
}

} // namespace nivar
