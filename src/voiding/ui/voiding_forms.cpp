#include "voiding/ui/voiding_forms.h"
#include "forms/workspace.h"

namespace nivar {

FormList voidingForms() {
    return {{"fafpanulac", invoiceVoidForm}};
}
// The program takes it without a list of modules.
NIVAR_FORMS(voidingForms);

} // namespace nivar
