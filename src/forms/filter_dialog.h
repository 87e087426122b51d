#pragma once

#include "db/connection.h"
#include "forms/workspace.h"

namespace nivar {

/// Shows the filter dialog `frmbuscar` over those columns of a table. Answers the condition that the user built,
/// an empty one for all rows, or nothing when the user cancelled.
std::optional<Sql> askFilter(Workspace& workspace, const QString& table, const QStringList& columns,
                             const QStringList& titles);

} // namespace nivar
