#pragma once

#include "forms/layout.h"

namespace nivar {

/// What the buttons of add_delete do. The checks and the writers answer whether they succeeded.
struct RowCommands {
    /// Starts a new row.
    Action agregar_nuevo;
    /// Checks it, and stores it.
    FormCallback<bool> valid_salvar, salvar;
    /// Drops it.
    Action revertir;
    /// Checks that the selected row may go, and deletes it.
    FormCallback<bool> valid_borrar, borrar;
};

/// The buttons "add" and "delete", which turn into "save" and "cancel" while a row is being entered.
Item add_delete(const RowCommands& commands);

} // namespace nivar
