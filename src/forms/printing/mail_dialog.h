#pragma once

#include "forms/workspace.h"
#include "output/devices.h"

namespace nivar {

/// Shows the e-mail dialog and waits. Rules and forms open it through enviarcorreo.
void showMailDialog(Workspace& workspace, const MailDraft& draft);

} // namespace nivar
