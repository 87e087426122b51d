#pragma once

#include "core/lookup.h"
#include "forms/form.h"

namespace nivar {

/// Shows the lookup dialog `busquedas` and answers the row that the user picks, with all its columns.
std::optional<Row> lookUp(Workspace& workspace, const Lookup& lookup);

/// For a field's search(): enters the first column of the picked row into that field.
Action lookUpInto(const QString& field, const Lookup& lookup);

} // namespace nivar
