/*
 * Builds the list of form entries for bus tickets, with the maintenance forms first, then the
 * sale, the void and the master data. It also gives the sale and the void the grid of travel days
 * they share and the test that ends their opening without a register.
 */
#include "tickets/ui/ticket_forms.h"
#include "forms/workspace.h"

#include "forms/grid.h"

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
// The program takes it without a list of modules.
NIVAR_FORMS(ticketForms);

namespace tickets {

Item ticketDaysGrid(int visibleRows) {
    return cuadricula("grdDetalle",
                      {{"dfecha", "Fecha", 110},
                       {"cdehorario", "Horario", 260},
                       {"centrada", "Entrada", 70},
                       {"csalida", "Salida", 70},
                       {"npreciotot", "Precio", 120, "999,999,999.99"}},
                      visibleRows);
}

// The throw leaves the calling constructor, so nothing after the sign-on runs without a register.
OfferedRegister chosenOrStop(const std::optional<OfferedRegister>& chosen) {
    if (!chosen)
        throw Refusal();
    return *chosen;
}

} // namespace tickets
} // namespace nivar
