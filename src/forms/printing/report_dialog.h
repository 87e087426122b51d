#pragma once

#include "forms/workspace.h"
#include "output/devices.h"

namespace nivar {

/// Shows the report dialog `Prints_Reportes` and waits. Rules and forms open it through param_impresion.
void showReportDialog(Workspace& workspace, const Layout& layout, Report report, ReportOutput preselected);

} // namespace nivar
