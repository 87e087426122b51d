/*
 * Turns exceptions into boxes, log entries and, in some cases, the end of the program. guarded and
 * tolerate pass what they catch to erroress, which sorts it into refusal, failed statement or
 * other exception. A failed statement goes to reportStatement, which deals with a lost connection
 * first; otherwise the box depends on tipoacceso and on the transaction noted in the error, and
 * the error's own explanation and follow-up come last. recordedRefusal, toldFailure and sqlqry
 * serve callers that word the failure themselves.
 */
#include "core/errors.h"
#include "core/session.h"

#include "base/texts.h"
#include "core/logs.h"

namespace nivar {
namespace {

constexpr int failedStatement = 100;
constexpr int programmingError = 200;

QString routineName(const std::source_location& origin) {
    const QString signature = origin.function_name();
    // "bool nivar::guarded(nivar::Session&, ...)" is cut at the parenthesis, then at the last
    // space, and loses its namespace: "guarded".
    return signature.section('(', 0, 0).section(' ', -1).remove("nivar::").remove("{anonymous}::");
}

LoggedError describe(const DbError& error) {
    return {failedStatement, error.description, routineName(error.origin), int(error.origin.line())};
}

/// A value outside its column's range: a number too large, a text too long, a date or an interval past what the
/// type holds. The server's words for it name types, in English, and tell the user no more than the meaning does,
/// so the boxes say the meaning and the words go to the error log alone.
bool outOfRange(const DbError& error) {
    // Whole codes are compared, so another state of class 22, such as 22012 for a division by
    // zero, keeps the server's words.
    return isOneOf(error.state, {"22003", "22001", "22008", "22015"});
}

/// What the boxes say of the failure: the server's words, or the meaning where those go to the log alone.
QString toldDescription(const DbError& error) {
    return outOfRange(error) ? fun_errorsql(error.state) : error.description;
}

/// Whether a box after the central handler's says the server's words, which the handler's own then leaves out.
bool toldAfter(const DbError& error) {
    const auto tells = [](const std::optional<Message>& message) {
        return message && message->text.contains("{error}");
    };
    // explained puts the meaning in place of {error} for a range error, so its boxes never carry
    // the server's words.
    return !outOfRange(error) && (tells(error.explanation) || tells(error.followUp));
}

/// The description, and the lines that tell support where it happened.
QString details(const Session& session, const LoggedError& error, bool withLine) {
    return error.description + "\nError No. " + QString::number(error.number) +
           (withLine ? ". En la línea " + QString::number(error.line) : QString()) + "\nPrograma 0: " + error.routine +
           "\nPrograma 1: " + session.values().vpbcnomfor + '\n';
}

void record(Session& session, const LoggedError& error) {
    // The error log gets the full failure; the pro_bitacora entry only points to it.
    logError(session, error);
    pro_bitacora(session, "Error de Programacion, ver bítacora de errores", AuditAction::Error,
                 session.values().vpbcnomfor);
}

Message lostConnection(const Session& session, const DbError& error) {
    const QString connectionNotOpen = "08003";
    if (error.state == connectionNotOpen)
        return {details(session, describe(error), false), Icon::Stop, "Error"};
    // An empty transaction never equals Continue, so a failure outside a transaction gets the last
    // box.
    if (error.transaction == AfterFailure::Continue) {
        return {"Se ha perdido la conexión con el servidor, el sistema saldrá, "
                "verifique la conexión con la base de datos e ingrese nuevamente.",
                Icon::None};
    }
    return {"\nSe ha perdido la conexión con el servidor. \n\n"
            "Posibles problemas de red pueden ser los responsables de esta situación, Mirvol Plenum se cerrará!! ",
            Icon::Stop, "Control de Conectividad"};
}

QString failureText(const Session& session, const DbError& error) {
    const QString meaning = fun_errorsql(error.state);
    // Outside a transaction, state 23505 reads: a record with that key exists, the server's words
    // on the next line, then that the data were not processed.
    if (!error.transaction) {
        const QString said = outOfRange(error) || toldAfter(error) ? QString() : '\n' + error.description;
        return meaning + said + "\n\nLos datos no fueron procesados.";
    }
    LoggedError shown = describe(error);
    // Only this copy is reworded; the log is written from a fresh describe and keeps the server's
    // words.
    shown.description = toldDescription(error);
    if (error.transaction == AfterFailure::Continue)
        return details(session, shown, true);
    // For a range error the description already is the meaning, so it is not put in front a second
    // time.
    return (outOfRange(error) ? QString() : meaning + '\n') + details(session, shown, false) + "\n\n" +
           (session.db.lastRollbackFailed()
                ? "Se presentaron errores en la transacción, contacte al proveedor del Sistema"
                : "El proceso no fue realizado.");
}

Message explained(Message message, const DbError& error) {
    // The message is a copy, so the text held by the error keeps its mark. A text without the mark
    // passes unchanged.
    message.text.replace("{error}", toldDescription(error));
    return message;
}

void reportStatement(Session& session, const DbError& error) {
    // Copied before the connection is tested, so the statement is on the clipboard even when the
    // program is about to end.
    session.user.copyToClipboard(error.statement);
    if (!session.db.isAlive()) {
        session.user.tell(lostConnection(session, error));
        return session.user.endProgram();
    }
    if (session.values().tipoacceso != "1") {
        if (!toldAfter(error))
            session.user.tell({toldDescription(error), Icon::Stop});
    } else {
        // Recorded before the box opens, and with the server's words even where the box gives only
        // the meaning.
        record(session, describe(error));
        session.user.tell({failureText(session, error), Icon::Stop, "Mensaje"});
        // On a development workstation the program goes on, and the explanation and follow-up
        // below are still shown; otherwise the return skips them.
        if (error.transaction == AfterFailure::EndProgram && !session.settings.flag("workstation/development")) {
            session.user.notice({});
            session.user.tell({"Es necesario salir del sistema para proteger la integridad de los datos.\n"
                               "Favor reportar el error y reingresar.",
                               Icon::Stop, "Atención:"});
            return session.user.endProgram();
        }
    }
    if (error.explanation)
        session.user.tell(explained(*error.explanation, error));
    if (error.followUp)
        session.user.tell(explained(*error.followUp, error));
}

} // namespace

bool guarded(Session& session, const std::function<void()>& action) {
    try {
        action();
        // Refusal and DbError arrive here as std::exception and erroress tells them apart.
        // Anything not derived from it passes through.
        return true;
    } catch (const std::exception& error) {
        erroress(session, error);
        return false;
    }
}

bool tolerate(Session& session, const std::function<void()>& step) {
    // attempt hands the failed statement back as a value, so the caller carries on after the
    // report and must look at the answer.
    const std::optional<DbError> error = session.db.attempt(step);
    if (error)
        erroress(session, *error);
    return !error;
}

void erroress(Session& session, const std::exception& error) {
    if (const auto* refusal = dynamic_cast<const Refusal*>(&error)) {
        // A refusal without text, as LineModes throws, stops the action without a box.
        if (!refusal->message.text.isEmpty())
            session.user.tell(refusal->message);
    } else if (const auto* statement = dynamic_cast<const DbError*>(&error)) {
        reportStatement(session, *statement);
    } else {
        // A plain exception carries no origin: vpbcnomfor fills the routine, and the box leaves
        // the line out.
        const LoggedError logged{programmingError, QString::fromUtf8(error.what()), session.values().vpbcnomfor};
        record(session, logged);
        session.user.tell({details(session, logged, false), Icon::Stop, "Mensaje"});
    }
}

Refusal recordedRefusal(Session& session, const DbError& error, const Message& message) {
    // A lost connection is not turned into a refusal: the DbError itself goes on, so that erroress
    // can end the program.
    if (!session.db.isAlive())
        throw error;
    session.user.copyToClipboard(error.statement);
    logError(session, describe(error));
    // Returned, not thrown; the caller has to throw it.
    return Refusal(explained(message, error));
}

QString toldFailure(Session& session, const DbError& error) {
    // Other failures are not logged here, since the text returned already holds the server's
    // words.
    if (outOfRange(error))
        logError(session, describe(error));
    return toldDescription(error);
}

QString fun_errorsql(const QString& state) {
    // The first prefix that fits wins, so whole codes must stand before their class: 23505 finds
    // the duplicate key, 23502 falls to "23", and 08006 fits none and gets the general sentence.
    // With "23" first, its whole codes would never be reached.
    static const QList<std::pair<QString, QString>> meanings{
        {"23505", "Ya existe un registro con esa llave."},
        {"23503", "El registro está relacionado con otros datos."},
        {"23", "Los datos no cumplen una regla de la base de datos."},
        {"22001", "Un texto es más largo de lo que admite su campo."},
        {"22003", "Un número es más grande de lo que admite su campo."},
        {"22", "Un dato no es válido."},
        {"40", "Otra estación de trabajo está usando los mismos datos. Intente de nuevo."},
        {"42501", "El usuario de la base de datos no tiene permiso para esta operación."},
        {"42", "La base de datos no tiene la estructura que el sistema espera."},
        {"53", "El servidor se ha quedado sin espacio o sin memoria."},
    };
    for (const auto& [prefix, meaning] : meanings) {
        if (state.startsWith(prefix))
            return meaning;
    }
    return "La base de datos no pudo realizar la operación.";
}

QueryOutcome sqlqry(Session& session, const Sql& statement, Table* result) {
    Table rows;
    // An empty statement fails without being sent. On failure `result` keeps what it held.
    if (statement.isEmpty() || session.db.attempt([&] { rows = session.db.query(statement); }))
        return QueryOutcome::Failed;
    if (result)
        *result = rows;
    // NoRows needs columns: a select that finds nothing gives NoRows, while a statement that
    // returns no columns, such as a plain update, gives Done even if it changed no row.
    return rows.empty() && !rows.columns().isEmpty() ? QueryOutcome::NoRows : QueryOutcome::Done;
}

} // namespace nivar
