#include "sales/ui/sales_forms.h"

#include "forms/maintenance_form.h"
#include "sales/ui/entry_dialogs.h"
#include "sales/ui/invoice_form.h"

namespace nivar {

FormList salesForms() {
    return {formEntry<InvoiceForm>("fafpfactur"), maintenanceEntry("fafplabord", laboratoryOrdersForm)};
}

} // namespace nivar
