#pragma once

#include "forms/maintenance_form.h"
#include "registers/sign_on.h"

namespace nivar {

/// The forms of bus tickets, for the application's registry.
FormList ticketForms();

namespace tickets {

Maintenance ticketParametersForm(Session& session);
Maintenance ticketRegistersForm(Session& session);
Maintenance ticketRegisterParametersForm(Session& session);
FormList masterDataEntries();
FormEntry ticketSaleEntry();
/// The grid of a ticket's travel days, `grdDetalle`, as the sale and the void show it.
Item ticketDaysGrid(int visibleRows);
/// The register chosen at a sign-on; a silent Refusal when the cashier left.
OfferedRegister chosenOrStop(const std::optional<OfferedRegister>& chosen);
FormEntry ticketVoidEntry();

} // namespace tickets
} // namespace nivar
