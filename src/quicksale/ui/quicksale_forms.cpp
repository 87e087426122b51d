#include "quicksale/ui/quicksale_forms.h"

#include "quicksale/ui/quick_sale_form.h"

namespace nivar {

FormList quicksaleForms() {
    return {formEntry<QuickSaleForm>("fafpfacrap")};
}

} // namespace nivar
