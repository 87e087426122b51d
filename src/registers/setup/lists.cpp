#include "registers/setup/lists.h"

#include "core/account_mask.h"
#include "core/errors.h"

namespace nivar {

std::optional<Table> optionalList(Session& session, const Sql& select, const Message& failure) {
    std::optional<Table> rows;
    tolerate(session,
             [&] { rows = failure.text.isEmpty() ? session.db.query(select) : session.db.orSay(failure).query(select); });
    return rows;
}

Table requiredList(Session& session, const Sql& select) {
    return session.db.orSay({"{error}", Icon::Stop}).query(select);
}

Table cargar_cajas(Session& session) {
    const Table registers = requiredList(session, "select cnombrecaj, ccodigocaj from facajas order by ccodigocaj");
    refuseIf(registers.empty(), {"No están definidas las cajas", Icon::Stop});
    return registers;
}

std::optional<Table> cargar_tiposasientos(Session& session) {
    return optionalList(session, "select cdesasien, ctipasient from cotipasien where cutilconta = 'S' order by 1");
}

AccountAnswer buscar_cuenta(Session& session, const QString& account) {
    AccountAnswer answer;
    if (account.trimmed().isEmpty())
        return answer;
    tolerate(session, [&] {
        const Value description =
            session.db.value("select cdescripci from cocatalogo where ccuentacon = :account", {{"account", account}});
        answer = {description.text(), description.isNull()};
    });
    return answer;
}

AccountEntry accountingParameters(Session& session) {
    const std::optional<Row> parameters = session.db.find("coparametr");
    refuseIf(!parameters, "No están definidos los parámetros contables");
    return {parameters->yes("cmodctacon"), parameters->text("cmascaraco")};
}

AccountEntry habilita_cuenta(Session& session) {
    return session.onOlderSuite() ? AccountEntry{true, getmascara(session)} : accountingParameters(session);
}

} // namespace nivar
