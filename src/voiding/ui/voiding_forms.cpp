#include "voiding/ui/voiding_forms.h"

namespace nivar {

FormList voidingForms() {
    return {{"fafpanulac", invoiceVoidForm}};
}

} // namespace nivar
