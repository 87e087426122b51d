#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

/// The inventory set-up forms, for the application's registry.
FormList stockForms();

Maintenance warehousesForm(Session& session);
Maintenance movementTypesForm(Session& session);
Maintenance inventoryParametersForm(Session& session);
std::unique_ptr<Form> assortmentForm(Workspace& workspace);
/// The dialog `fafpboxusu`: the users who may work with a warehouse. Each change is written at once, and only under
/// `right`, read again as it is written.
void editWarehouseUsers(Workspace& workspace, const QString& warehouse, const QString& name, const PostingRight& right);

} // namespace nivar
