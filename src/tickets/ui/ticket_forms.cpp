#include "tickets/ui/ticket_forms.h"

namespace nivar {

FormList ticketForms() {
    using namespace tickets;
    FormList forms{
        maintenanceEntry("fpfpparame", ticketParametersForm),
        maintenanceEntry("fpfpcajas", ticketRegistersForm),
        maintenanceEntry("fpfpparcaj", ticketRegisterParametersForm),
        ticketSaleEntry(),
        ticketVoidEntry(),
    };
    std::ranges::copy(masterDataEntries(), std::back_inserter(forms));
    return forms;
}

} // namespace nivar
