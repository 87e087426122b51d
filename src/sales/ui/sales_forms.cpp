#include "sales/ui/sales_forms.h"
#include "forms/workspace.h"

#include "forms/maintenance_form.h"
#include "sales/ui/entry_dialogs.h"
#include "sales/ui/invoice_form.h"

namespace nivar {

FormList salesForms() {
    return {formEntry<InvoiceForm>("fafpfactur"), maintenanceEntry("fafplabord", laboratoryOrdersForm)};
}
// The program takes it without a list of modules.
NIVAR_FORMS(salesForms);

} // namespace nivar
