/*
 * Ties each process name to the way its window is made, so that the application's registry can
 * open a window knowing only the name.
 */
#include "inventory/ui/inventory_forms.h"
#include "forms/workspace.h"

#include "forms/form.h"
#include "inventory/ui/adjustment_form.h"
#include "inventory/ui/closing_form.h"
#include "inventory/ui/cost_note_form.h"
#include "inventory/ui/count_form.h"
#include "inventory/ui/layer_view_form.h"
#include "inventory/ui/requisition_form.h"
#include "inventory/ui/transfer_form.h"

namespace nivar {

// Windows with a class in reach go through formEntry; the others are paired with a function.
FormList inventoryForms() {
    return {
        formEntry<AdjustmentForm>("infpmovinv"),
        {"infpinterb", transferForm},
        {"infpvaluac", layerViewForm},
        {"infpcierre", closingForm},
        {"infpndbncr", costNoteForm},
        formEntry<CountForm>("infpfisico"),
        formEntry<RequisitionForm>("infprequis"),
    };
}
// The program takes it without a list of modules.
NIVAR_FORMS(inventoryForms);

} // namespace nivar
