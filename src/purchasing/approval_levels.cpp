/*
 * Supplies what the approval level form needs: the list of users an approver covers, the check and
 * display of a user's name, and two search definitions. The definitions only describe tables,
 * columns and filters, while the two name functions query the database directly.
 */
#include "purchasing/approval_levels.h"

#include "core/session_core.h"
#include "db/connection.h"

namespace nivar {
namespace {

// Shared by the covered users' list and the candidates' search, so a change here alters both.
const QString activePeople = "cesungrupo <> 'S' and cstatususu = 'A'";

} // namespace

// Built on the first call and then kept, so the reference stays valid for the life of the program.
const setup::AssignmentList& coveredUsers() {
    static const setup::AssignmentList list{.form = "cpfpaprsol",
                                            .caption = "Niveles de Aprobación de Órdenes",
                                            .table = "cpaprosoli",
                                            .item = "ccodigous1",
                                            .source = "geadminusu",
                                            .description = "cnomusuari",
                                            .filter = activePeople,
                                            .headings = {"Nombre del usuario", "ID del usuario", "Sel"},
                                            .failureTitle = "Mensaje del sistema",
                                            .owner = "ccodigousu",
                                            .ownerTable = "cpaprorden",
                                            .secondTick = "cmodiorden",
                                            .sourceKey = "ccodigousu",
                                            .excludesOwner = true};
    return list;
}

// A blank code gives a null name without a query, and so meets the same refusal as a code that
// finds nobody active. A user whose name is null is refused too.
QString checkedApprover(Session& session, const QString& ccodigousu) {
    const QString code = ccodigousu.trimmed();
    const Value name = code.isEmpty() ? Value()
                                      : session.db.value("select cnomusuari from geadminusu where ccodigousu = :code "
                                                         "and cstatususu = 'A'",
                                                         {{"code", code}});
    refuseIf(name.isNull(), {"No está definido el usuario seleccionado", Icon::Warning, "Mensaje del sistema"});
    return name.text();
}

// Has no test of the user's state, so the name of an inactive user still appears beside records
// that refer to him.
QString userName(Session& session, const QString& ccodigousu) {
    return session.db.value("select u.cnomusuari from geadminusu u where u.ccodigousu = :code", {{"code", ccodigousu}})
        .text();
}

Lookup approverCandidates() {
    return {.title = "Buscar usuarios",
            .source = "geadminusu",
            .columns = {{"ccodigousu", "ID del Usuario", 150}, {"cnomusuari", "Nombre del usuario", 250}},
            .filter = Sql(activePeople)};
}

// The left join keeps a level in the results even when its user no longer exists; the name is then
// empty.
Lookup approverLookup() {
    return {.title = "Buscar niveles de aprobación",
            .source = Sql("cpaprorden a left join geadminusu u on u.ccodigousu = a.ccodigousu"),
            .columns = {{"a.ccodigousu as ccodigousu", "ID Del Usuario", 120},
                        {"u.cnomusuari as cnomusuari", "Nombre del usuario", 350}}};
}

} // namespace nivar
