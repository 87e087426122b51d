#include "tickets/layouts/ticket_layouts.h"

#include "tickets/master_data.h"

namespace nivar {

std::vector<Layout> ticketLayouts() {
    std::vector<Layout> layouts;
    for (std::vector<Layout> (*each)() : {tickets::masterDataLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}

} // namespace nivar
