#pragma once

#include "db/connection.h"
#include "forms/workspace.h"

namespace nivar {

/// The collection notice: shows what the customer owes before more credit is given, and waits.
void fafpmensge(Workspace& workspace, const QString& cidasociad, const QString& cnombrecli, const Table& debts);

} // namespace nivar
