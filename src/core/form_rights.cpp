#include "core/form_rights.h"
#include "core/session.h"

#include "core/errors.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// In the order of RightKind.
const QStringList rightColumns{"cingredato", "cborrdatos", "cmodidatos", "cconsdatos", "cimpredato", "cprocdatos"};

Row everyRight() {
    Row rights;
    for (const QString& column : rightColumns)
        rights.set(column, true);
    return rights;
}

/// A form without an option of its own: whoever may open it from the menu may do everything on it, nobody else.
Row byMenuRight(Session& session, const QString& form) {
    return session.menuGrants && session.menuGrants(session, form) ? everyRight() : Row();
}

std::optional<Row> rightsRow(Session& session, const QString& form, RightsPolicy policy) {
    const QString& option = session.values().vpbc_codiopcion;
    const QString& user = session.vpbc_codusuario;
    if (auto own = session.db.find("gederechos", {{"maestro", option}, {"cidusuario", user}}))
        return own;
    if (policy.rows == RightsPolicy::Rows::OwnOnly)
        return std::nullopt;
    if (const QString routine = "USP_Sel_Gen_ValidaOpcionForm_Filter"; session.catalogue.fnc_existeusp(routine))
        return session.db.row(dialect::call(routine, {option, form, user}));
    return session.db.row(R"(select d.* from geuserxgro m
                             join geadminusu g on g.ccodigousu = m.ccodigousg
                             join gederechos d on d.cidusuario = m.ccodigousg and d.maestro = :option
                             where m.ccodigousu = :user order by m.nprioridad, g.nprioridad, m.ccodigousg)",
                          {{"option", option}, {"user", user}});
}

Row readRights(Session& session, const QString& form, RightsPolicy policy) {
    if (!session.mirvol) {
        const Value option = session.db.value("select menugener from gesistemas where " +
                                              dialect::startsWith("cformasist", form) + " order by cformasist");
        if (option.isNull())
            return policy.unknownForm == RightsPolicy::UnknownForm::MenuDecides ? byMenuRight(session, form) : Row();
        session.values().vpbc_codiopcion = option.text().trimmed();
    }
    return rightsRow(session, form, policy).value_or(Row());
}

Row rightsOrNone(Session& session, const QString& form, RightsPolicy policy) {
    Row rights;
    tolerate(session, [&] {
        explaining({"{error}", Icon::Stop}, [&] { rights = readRights(session, form, policy); });
    });
    return rights;
}

bool grants(const Row& rights, RightKind kind) {
    return rights.optional(rightColumns[int(kind) - 1]).yes();
}

} // namespace

FormRights derechos(Session& session, const QString& form, RightsPolicy policy) {
    const Row rights = rightsOrNone(session, form, policy);
    return {grants(rights, RightKind::Insert), grants(rights, RightKind::Modify),  grants(rights, RightKind::Delete),
            grants(rights, RightKind::Print),  grants(rights, RightKind::Consult), grants(rights, RightKind::Process)};
}

bool fun_validaopcn(Session& session, const QString& form, RightKind kind, RightsPolicy policy) {
    return grants(rightsOrNone(session, form, policy), kind);
}

bool confirmsBeforeClosing(Session& session) {
    const Sql select("select cconfirmas from geadminusu where ccodigousu = :user", {{"user", session.vpbc_codusuario}});
    Table user;
    return sqlqry(session, select, &user) == QueryOutcome::Done && user.front().yes("cconfirmas");
}

} // namespace nivar
