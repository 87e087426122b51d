/*
 * Reads the rows behind the set-up forms' choice lists, either tolerating a failed read or letting
 * it end the caller's work.
 */
#include "registers/setup/lists.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar::setup {

std::optional<Table> optionalList(Session& session, const Sql& select, const Message& failure) {
    // Stays empty when the query fails inside `tolerate`, so a caller can tell a failed read from
    // one without rows.
    std::optional<Table> rows;
    tolerate(session, [&] {
        rows = failure.text.isEmpty() ? session.db.query(select) : session.db.orSay(failure).query(select);
    });
    return rows;
}

Table requiredList(Session& session, const Sql& select) {
    return session.db.orSay({"{error}", Icon::Stop}).query(select);
}

Table cargar_cajas(Session& session, const RegisterFamily& family) {
    const Table registers =
        requiredList(session, "select cnombrecaj, ccodigocaj from " + family.registers + " order by ccodigocaj");
    // Only an empty table arrives here; a failed read has already thrown.
    refuseIf(registers.empty(), {"No están definidas las cajas", Icon::Stop});
    return registers;
}

std::optional<Table> cargar_tiposasientos(Session& session) {
    return optionalList(session, "select cdesasien, ctipasient from cotipasien where cutilconta = 'S' order by 1");
}

} // namespace nivar::setup
