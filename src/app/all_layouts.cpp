#include "app/all_layouts.h"

#include "catalog/layouts/catalog_layouts.h"

namespace nivar {

void addAllLayouts(LayoutRegistry& layouts) {
    layouts.add(catalogLayouts());
}

} // namespace nivar
