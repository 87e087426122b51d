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
FormEntry productForm();
FormEntry listPricesUpdateForm();
/// The product form, opened on that product when it exists.
Form* openProductForm(Workspace& workspace, const QString& cnumproduc);

/// The product whose list prices `infputicli` keeps, with the costs that its form shows.
struct ListPricesFor {
    QString cnumproduc, cnomproduc;
    bool pcpreciorea = false;
    Decimal pnpreciorea, pnpreciouni;
};
/// Keeps the product's prices per price list, in a modal form.
void editListPrices(Workspace& workspace, const ListPricesFor& product);

} // namespace nivar
