#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

/// The catalogue's forms, for the application's registry.
FormList catalogForms();

Maintenance unitsForm(Session& session);
/// The product categories, under that form name.
FormEntry categoriesForm(const QString& name);
Maintenance taxTariffsForm(Session& session);
Maintenance priceListsForm(Session& session);
Maintenance unitConversionsForm(Session& session);

} // namespace nivar
