#include "quicksale/ui/quicksale_forms.h"
#include "forms/workspace.h"

#include "quicksale/ui/quick_sale_form.h"

namespace nivar {

FormList quicksaleForms() {
    return {formEntry<QuickSaleForm>("fafpfacrap")};
}
// The program takes it without a list of modules.
NIVAR_FORMS(quicksaleForms);

} // namespace nivar
