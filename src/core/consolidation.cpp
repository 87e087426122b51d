#include "core/consolidation.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Installations that can keep stock, prices and rates in a consolidation database.
NIVAR_QUIRK(consolidating, "E002");

} // namespace

SourceDatabase SourceDatabase::consolidation(Session& session) {
    SourceDatabase source;
    if (!session.fnc_eselcliente(consolidating))
        return source;
    const auto parameters = session.db.row("select cconsolida, cbasedatos from faparametr");
    if (parameters && parameters->yes("cconsolida"))
        source.name_ = parameters->text("cbasedatos");
    return source;
}

QString SourceDatabase::table(Session& session, const QString& name) const {
    return name_ ? session.catalogue.tableIn(*name_, name) : name;
}

} // namespace nivar
