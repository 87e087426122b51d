#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

QString programVersion();
/// A line for each thing that is known about this build.
QString versionText();
/// The row of `faversione`: where updates come from, and the date of the last one.
Row versionRecord(Session& session);
QString databaseServer(Session& session);

} // namespace nivar
