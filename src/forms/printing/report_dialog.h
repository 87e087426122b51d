#pragma once

#include "forms/form.h"
#include "forms/workspace.h"
#include "output/devices.h"

namespace nivar {

/// Shows the report dialog `Prints_Reportes` and waits. Rules and forms open it through param_impresion, as what
/// their work leads to.
void showReportDialog(Workspace& workspace, const Layout& layout, Report report, ReportOutput preselected,
                      Form::Opened opened = Form::Opened::ByTheUsersKey);

} // namespace nivar
