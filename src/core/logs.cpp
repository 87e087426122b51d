/*
 * Writes audit, error and statement rows through the session's log connection without letting a
 * database failure stop the caller's work. Each writer runs inside failureOf, which turns a
 * DbError or a Refusal into a value, and passes its row through insertFitted. Only the audit looks
 * at that value and tells the user; the other two drop it.
 */
#include "core/logs.h"
#include "core/session.h"

#include "base/texts.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// The statement that failed, or an empty text when the second connection could not even be opened.
std::optional<QString> failureOf(const std::function<void()>& write) {
    // Other exceptions are not caught here and reach the caller.
    try {
        write();
        return std::nullopt;
    } catch (const DbError& error) {
        return error.statement;
    } catch (const Refusal&) {
        return QString();
    }
}

void insertFitted(Session& session, const QString& table, const Values& row) {
    session.logDb().insert(table, session.logCatalogue().fitted(table, row));
}

QString auditText(Session& session, const QString& given) {
    QString text = given.trimmed();
    // While the current table is asmaestras, the entry starts with the name of the associate whose
    // key is in vpbc_valorllave.
    if (same(session.values().vpbcnobtab, "asmaestras")) {
        const Value name = session.logDb().value("select cnombreaso from asmaestras where cidasociad = :id",
                                                 {{"id", session.values().vpbc_valorllave}});
        text = (name.isNull() ? QString() : associateName(name.text())) + ' ' + text;
    }
    // The cut to 499 characters comes after the name is put in front, so a long entry loses its
    // end and not the name.
    return text.replace('\'', ' ').left(499);
}

} // namespace

bool pro_bitacora(Session& session, const QString& text, AuditAction action, const QString& form,
                  const QString& associate) {
    const bool unnamed = session.values().pbasedato.isEmpty() && session.values().vpbc_aplication != "MIRVOL";
    const auto failed = failureOf([&] {
        // Read inside the guarded block, so that a failure to find the history database counts as
        // a failed audit too.
        const QString history = session.logDb().value("select cbasehisto from gecompania").text();
        insertFitted(session, session.logCatalogue().tableIn(history, "gebitacora"),
                     {{"ccodusuari", session.vpbc_codusuario.trimmed()},
                      {"cdetallesi", session.values().vpbc_detaaplica.trimmed()},
                      {"cllaveactu", auditText(session, text)},
                      {"cformasist", form.trimmed().remove('\'')},
                      {"caccioneje", QString::number(int(action))},
                      {"ccodaplica", session.values().vpbccodmod},
                      {"cnombtabla", session.values().vpbcnobtab},
                      {"cidasociad", associate},
                      {"aplication", session.values().vpbc_aplication},
                      {"cbasedatos", unnamed ? "belo001" : session.values().pbasedato.trimmed()}});
    });
    // This tests whether there is a failure, not whether its text is empty: a connection that
    // could not be opened gives an empty text and is still told.
    if (failed) {
        session.user.tell({"Existe un problema para guardar los datos de auditoría.\n"
                           "Puede seguir trabajando normalmente, esto no representa ningún problema \n"
                           "para la operación normal de Mirvol Plenum, se recomienda que reporte esta alerta.",
                           Icon::Information, "Control"});
        session.user.copyToClipboard(*failed);
    }
    return !failed;
}

void logError(Session& session, const LoggedError& error) {
    failureOf([&] {
        // The hour comes from the database while the date is the session's working date, so the
        // two may belong to different days. logStatement takes its hour from the session's clock
        // instead.
        const QTime time = session.logDb().value("select " + dialect::now()).dateTime().time();
        insertFitted(session, "gecerrores",
                     {{"nerrorcode", error.number},
                      {"cmethodoer", error.routine},
                      {"nnumelinea", error.line},
                      {"cformulari", session.values().vpbcnomfor},
                      {"codusuario", session.vpbc_codusuario},
                      {"cdetallerr", error.description},
                      {"ceterminal", session.workstation()},
                      {"dfechaerro", QDateTime(session.workDate(), time)}});
    });
}

void logStatement(Session& session, const QString& statement) {
    // Nothing is written while the switch is off or no user code is set.
    if (!session.values().vpbc_logsqlgef || session.vpbc_codusuario.isEmpty())
        return;
    failureOf([&] {
        insertFitted(session, "gelogsqlse",
                     {{"dfecregistro", QDateTime(session.workDate(), session.clock().time())},
                      {"cnomaplica", "NIVAR"},
                      {"cnommaquin", session.workstation().section('#', 0, 0).trimmed()},
                      {"cnomusuari", session.vpbc_codusuario},
                      {"csentenreg", statement}});
    });
}

} // namespace nivar
