#include "app/all_forms.h"

#include "app/shell_forms.h"
#include "app/sign_on_dialog.h"

namespace nivar {

void addAllForms(Workspace& workspace) {
    workspace.add({rightsForm(), shortcutsForm(), passwordChangeForm(), aboutBox(), versionBox()});
    // Each module registers its list beside it (`NIVAR_FORMS`).
    for (const FormLists list : registeredFormLists())
        workspace.add(list());
}

} // namespace nivar
