#include "reports/ui/stock_filters.h"

#include "core/report_query.h"
#include "core/session_core.h"
#include "reports/stock/stock_options.h"

namespace nivar {

Choices locationList(Session& session, const QString& table) {
    Choices choices;
    // Walked in the table's index of locations: the stock's rows grow with every product and warehouse.
    for (const Row& row : session.db.orSay({"{error}", Icon::Stop, "Cargar_Localizaciones"})
                              .query(distinctInIndex("clocalizac", table, {}, "clocalizac")))
        choices.push_back({row.text("clocalizac"), row.text("clocalizac")});
    choices.push_back({allLocations, allLocations});
    return choices;
}

} // namespace nivar
