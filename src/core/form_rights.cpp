/*
 * Works out what the user may do on a form, as a row of yes or no columns in which an empty row
 * means no right. readRights picks the source by policy: administrator status, the menu grant, or
 * gederechos through the form's option. derechos and fun_validaopcn read through rightsOrNone,
 * which reports a failed statement and goes on without rights. requirePostingRight reads directly,
 * so there the failure reaches its caller.
 */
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
    // With no menuGrants set, nobody gets a right this way.
    return session.menuGrants && session.menuGrants(session, form) ? everyRight() : Row();
}

/// The user's row of rights on the option, or his group's; `column` reads that right alone, else every one.
std::optional<Row> rightsRow(Session& session, const QString& option, const QString& form, RightsPolicy policy,
                             const QString& column) {
    const QString& user = session.vpbc_codusuario;
    const Bindings key{{"option", option}, {"user", user}};
    // The user's own row decides alone, even where it denies what a group grants. `column` becomes
    // part of the statement's text, so it must come from rightColumns.
    if (auto own = column.isEmpty() ? session.db.find("gederechos", {{"maestro", option}, {"cidusuario", user}})
                                    : session.db.row("select " + column +
                                                         " from gederechos where maestro = :option and "
                                                         "cidusuario = :user",
                                                     key))
        return own;
    if (policy.rows == RightsPolicy::Rows::OwnOnly)
        return std::nullopt;
    // Where the database has this routine, it decides in place of the query below.
    if (const QString routine = "USP_Sel_Gen_ValidaOpcionForm_Filter"; session.catalogue.fnc_existeusp(routine))
        return session.db.row(dialect::call(routine, {option, form, user}));
    // Groups are not merged: the order puts the membership with the lowest nprioridad first, so 1
    // comes before 2, and ties go by the group's own priority, then its code.
    return session.db.row("select " + (column.isEmpty() ? "d.*" : "d." + column) + R"( from geuserxgro m
                             join geadminusu g on g.ccodigousu = m.ccodigousg
                             join gederechos d on d.cidusuario = m.ccodigousg and d.maestro = :option
                             where m.ccodigousu = :user order by m.nprioridad, g.nprioridad, m.ccodigousg)",
                          key);
}

/// The form's menu option, or nothing for a form that the suite does not know.
std::optional<QString> optionOf(Session& session, const QString& form) {
    // Here the option is the one the session already holds, and `form` is not looked up.
    if (session.mirvol)
        return session.values().vpbc_codiopcion;
    // A prefix can fit several forms; the order keeps the choice the same each time.
    const Value option = session.db.value("select menugener from gesistemas where " +
                                          dialect::startsWith("cformasist", form) + " order by cformasist");
    if (option.isNull())
        return std::nullopt;
    return option.text().trimmed();
}

} // namespace

bool administratorNow(Session& session) {
    // The session's flag is not enough: the table must still show an active administrator. Without
    // the flag no query runs.
    return session.administrador &&
           session.db.has("geadminusu",
                          {{"ccodigousu", session.vpbc_codusuario}, {"ctipusario", "A"}, {"cstatususu", "A"}});
}

namespace {

Row readRights(Session& session, const QString& form, RightsPolicy policy, const QString& column = {}) {
    if (policy.rows == RightsPolicy::Rows::Administrator)
        return administratorNow(session) ? everyRight() : Row();
    if (policy.rows == RightsPolicy::Rows::Menu)
        return byMenuRight(session, form);
    const std::optional<QString> option = optionOf(session, form);
    if (!option)
        return policy.unknownForm == RightsPolicy::UnknownForm::MenuDecides ? byMenuRight(session, form) : Row();
    // Only a full read changes the session's option; the check of a single right before a posting
    // leaves it alone.
    if (column.isEmpty())
        session.values().vpbc_codiopcion = *option;
    return rightsRow(session, *option, form, policy, column).value_or(Row());
}

Row rightsOrNone(Session& session, const QString& form, RightsPolicy policy) {
    Row rights;
    // `rights` is assigned only after a successful read, so a failed statement denies everything.
    tolerate(session, [&] {
        explaining({"{error}", Icon::Stop}, [&] { rights = readRights(session, form, policy); });
    });
    return rights;
}

bool grants(const Row& rights, RightKind kind) {
    // Kinds count from 1 and the list from 0: kind 1 reads cingredato. The row may be empty, which
    // must answer no.
    return rights.optional(rightColumns[int(kind) - 1]).yes();
}

} // namespace

FormRights derechos(Session& session, const QString& form, RightsPolicy policy) {
    const Row rights = rightsOrNone(session, form, policy);
    // Filled by position, so the order must follow the fields of FormRights. The last one tells
    // that a row was found, even one that denies everything.
    return {grants(rights, RightKind::Insert), grants(rights, RightKind::Modify),  grants(rights, RightKind::Delete),
            grants(rights, RightKind::Print),  grants(rights, RightKind::Consult), grants(rights, RightKind::Process),
            !rights.columns().isEmpty()};
}

bool fun_validaopcn(Session& session, const QString& form, RightKind kind, RightsPolicy policy) {
    return grants(rightsOrNone(session, form, policy), kind);
}

void requirePostingRight(Session& session, const std::optional<PostingRight>& right) {
    if (!right)
        return;
    const QString column = rightColumns[int(right->kind) - 1];
    const Row rights = readRights(session, right->form, right->policy, column);
    // With rowAlone the row's existence is enough: a row whose column says no passes, but is
    // refused without rowAlone.
    refuseIf(right->rowAlone ? rights.columns().isEmpty() : !grants(rights, right->kind), right->refusal);
}

PostingRight printRight(const QString& form, const QString& caption, RightsPolicy policy) {
    return {form,
            RightKind::Print,
            policy,
            {"No posee derechos de imprimir " + caption, Icon::Stop, "Mensaje de Derechos de Usuario"}};
}

bool confirmsBeforeClosing(Session& session) {
    const Sql select("select cconfirmas from geadminusu where ccodigousu = :user", {{"user", session.vpbc_codusuario}});
    Table user;
    // Done is tested first because front() needs a row. A failed read or an unknown user answers
    // false, without a box.
    return sqlqry(session, select, &user) == QueryOutcome::Done && user.front().yes("cconfirmas");
}

} // namespace nivar
