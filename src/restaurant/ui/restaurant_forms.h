#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

/// The restaurant's forms, for the application's registry.
FormList restaurantForms();

Maintenance recipeCategoriesForm(Session& session);
/// The menu types, under the older bar on the installations that keep a dish type.
FormEntry menuTypesForm();
FormEntry restaurantParametersForm();
FormEntry saleCodesForm();
FormEntry recipesForm();
FormEntry legacyImportForm();
/// The void of a restaurant bill, `fafpanusod`.
FormEntry restaurantVoidForm();
/// The prices of a recipe per price list, `INFPUTICL1`, in a modal form.
void editRecipeListPrices(Workspace& workspace, const QString& cidreceta, Decimal cost);

} // namespace nivar
