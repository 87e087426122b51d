#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

/// The forms of bus tickets, for the application's registry.
FormList ticketForms();

namespace tickets {

Maintenance ticketParametersForm(Session& session);
Maintenance ticketRegistersForm(Session& session);
Maintenance ticketRegisterParametersForm(Session& session);
FormList masterDataEntries();
FormEntry ticketSaleEntry();
FormEntry ticketVoidEntry();

} // namespace tickets
} // namespace nivar
