#include "app/all_layouts.h"

#include "forms/layouts/cash_count_layout.h"
#include "output/layout.h"

namespace nivar {

void addAllLayouts(LayoutRegistry& layouts) {
    layouts.add({cashCountLayout()});
    // Each module registers its list beside it (`NIVAR_LAYOUTS`).
    for (const LayoutList list : registeredLayoutLists())
        layouts.add(list());
}

} // namespace nivar
