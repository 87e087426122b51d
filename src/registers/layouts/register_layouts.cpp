#include "registers/layouts/register_layouts.h"

#include "registers/setup/subsidies.h"

namespace nivar {

std::vector<Layout> registerLayouts() {
    return setup::subsidyLayouts();
}

} // namespace nivar
