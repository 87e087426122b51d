#pragma once

#include "forms/workspace.h"

namespace nivar {

/// The form `faderechos`, in which an administrator grants the bars of the menu.
FormEntry rightsForm();
/// The form `fashortcut`, in which shortcuts are added and given their pictures.
FormEntry shortcutsForm();
/// The version box `fafpversio`.
FormEntry versionBox();
/// The about box `about`. As a splash it has no button and closes by itself.
FormEntry aboutBox(bool splash = false);

} // namespace nivar
