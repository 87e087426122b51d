#include "tickets/layouts/ticket_layouts.h"
#include "output/layout_registry.h"

#include "tickets/master_data.h"
#include "tickets/ticket_sale_entry.h"
#include "tickets/ticket_void.h"

namespace nivar {

std::vector<Layout> ticketLayouts() {
    std::vector<Layout> layouts;
    for (std::vector<Layout> (*each)() :
         {tickets::masterDataLayouts, tickets::ticketLabelLayouts, tickets::voidLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(ticketLayouts);

} // namespace nivar
