#include "reports/sales/sales_report.h"
#include "core/session.h"

#include "base/texts.h"
#include "reports/sales/sales_statements.h"

namespace nivar {
namespace {

/// Installation whose rows stand once when they repeat.
NIVAR_QUIRK(distinctSalesRows, "K001");

} // namespace

Report salesReport(Session& session, const SalesOptions& options) {
    const SalesFilters filters(session, options);
    session.user.notice("Recopilando Información");
    const SalesStatement statement = salesStatement(session, filters);
    Table rows;
    try {
        rows = session.db.orSay({"Se produjo una inconsistencia al ejecutar consulta.", Icon::Stop})
                   .query(statement.select);
    } catch (...) {
        session.user.notice({});
        throw;
    }
    session.user.notice({});
    if (session.fnc_eselcliente(distinctSalesRows))
        rows = rows.distinct();
    if (statement.plainNumbers)
        rows.compute("cnumdocume", [](const Row& row) { return Value(QuitaCero(row.text("cnumdocume"))); });
    refuseIf(rows.empty(), "No existen datos para imprimir");
    const QString heading = statement.title + filters.caption() +
                            (options.grouping == SalesGrouping::ByRegister ? "Agrupado por cajas. " : "");
    return {.layout = statement.layout,
            .rows = rows,
            .values = Row({{"vlcc_detfiltro", heading},
                           {"vlcc_initit", statement.title},
                           {"lbresumen", options.summarised},
                           {"vlcl_muestrinfo", options.shippingDetails},
                           {"vpbl_nomuestra", options.extraData}}),
            .filter = heading};
}

} // namespace nivar
