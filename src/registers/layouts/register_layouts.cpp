#include "registers/layouts/register_layouts.h"
#include "output/layout_registry.h"

#include "registers/setup/subsidies.h"

namespace nivar {

std::vector<Layout> registerLayouts() {
    return setup::subsidyLayouts();
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(registerLayouts);

} // namespace nivar
