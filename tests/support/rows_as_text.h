#pragma once

#include "db/connection.h"

#include <QStringList>

namespace nivar {

/// The rows of the select, each as one text, its values separated by "|".
QStringList rowsAsText(Connection& db, const QString& select, const Bindings& bindings = {});

} // namespace nivar
