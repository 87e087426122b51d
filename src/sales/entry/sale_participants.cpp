#include "sales/entry/sale_participants.h"

#include "db/dialect.h"

namespace nivar {
namespace {

const Message unrecorded{"No fue posible actualizar los participantes de la venta.", Icon::Stop};

} // namespace

QStringList participantsOf(Session& session, const QString& cnumdocume) {
    QStringList sellers;
    for (const Row& row :
         session.db.orSay({"No se pueden verificar datos.", Icon::Stop})
             .query("select ccodvendor from fafpfavend where cnumdocume = :n order by ccodvendor", {{"n", cnumdocume}}))
        sellers += row.text("ccodvendor");
    return sellers;
}

void addParticipant(Session& session, const QString& cnumdocume, const QString& ccodvendor) {
    refuseIf(cnumdocume.trimmed().isEmpty(), unrecorded);
    session.db.orSay(unrecorded)
        .run(dialect::unlessPresent(
            insertion("fafpfavend", {{{"cnumdocume", cnumdocume}, {"ccodvendor", ccodvendor}}})));
}

void removeParticipant(Session& session, const QString& cnumdocume, const QString& ccodvendor) {
    session.db.orSay(unrecorded).remove("fafpfavend", {{"cnumdocume", cnumdocume}, {"ccodvendor", ccodvendor}});
}

} // namespace nivar
