#pragma once

#include "forms/workspace.h"
#include "output/document.h"

namespace nivar {

/// Shows the pages in the preview window `wpreview` and waits.
void showPreview(Workspace& workspace, const Document& document);

} // namespace nivar
