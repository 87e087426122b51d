#include "sales/ui/sales_forms.h"

#include "sales/ui/invoice_form.h"

namespace nivar {

FormList salesForms() {
    return {formEntry<InvoiceForm>("fafpfactur")};
}

} // namespace nivar
