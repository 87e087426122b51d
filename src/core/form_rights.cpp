#include "core/form_rights.h"

#include "core/errors.h"
#include "db/dialect.h"

namespace nivar {
namespace {

constexpr FormRights none{false, false, false, false};

std::optional<Row> rightsRow(Session& session, const QString& form) {
    const QString& option = session.vpbc_codiopcion;
    const QString& user = session.vpbc_codusuario;
    if (auto own = session.db.find("gederechos", {{"maestro", option}, {"cidusuario", user}}))
        return own;
    if (const QString routine = "USP_Sel_Gen_ValidaOpcionForm_Filter"; session.catalogue.fnc_existeusp(routine))
        return session.db.row(dialect::call(routine, {option, form, user}));
    return session.db.row(R"(select d.* from geuserxgro m
                             join geadminusu g on g.ccodigousu = m.ccodigousg
                             join gederechos d on d.cidusuario = m.ccodigousg and d.maestro = :option
                             where m.ccodigousu = :user order by m.nprioridad, g.nprioridad, m.ccodigousg)",
                          {{"option", option}, {"user", user}});
}

FormRights readRights(Session& session, const QString& form) {
    if (!session.mirvol) {
        const Value option = session.db.value("select menugener from gesistemas where " +
                                              dialect::startsWith("cformasist", form) + " order by cformasist");
        if (option.isNull())
            return {};
        session.vpbc_codiopcion = option.text().trimmed();
    }
    const std::optional<Row> row = rightsRow(session, form);
    if (!row)
        return none;
    return {row->yes("cingredato"), row->yes("cmodidatos"), row->yes("cborrdatos"), row->yes("cimpredato")};
}

} // namespace

FormRights derechos(Session& session, const QString& form) {
    FormRights rights = none;
    tolerate(session, [&] { explaining({"{error}", Icon::Stop}, [&] { rights = readRights(session, form); }); });
    return rights;
}

} // namespace nivar
