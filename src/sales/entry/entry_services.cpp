/*
 * Takes a journal entry number and reads a register's print setting; the two functions share only
 * the session and fail differently, the first with a refusal, the second with a default.
 */
#include "sales/entry/entry_services.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {

EntryKey getasiento(Session& session, const QString& ctipasient) {
    if (session.onOlderSuite())
        return {};
    const Message failure{"No se pudo actualizar el consecutivo de asientos\n\nNo fue posible obtener el número de "
                          "asiento",
                          Icon::Stop};
    return takeEntryNumberOr(session.db.orSay(failure), ctipasient,
                             {"No fue posible obtener el número de asiento", Icon::Stop});
}

QString met_parametroimpresion(Session& session, const QString& ccodigocaj) {
    QString choice;
    const bool read = tolerate(session, [&] {
        choice =
            session.db
                .orSay({"Se produjo una inconsistencia al cargar el parametro de impresión de la caja", Icon::Stop})
                .value("select cselecimpr from facajas where ccodigocaj = :register", {{"register", ccodigocaj}})
                .text()
                .trimmed();
    });
    // Besides a failed read, any value other than "S" after trimming gives "N", an empty one
    // included, so callers get one of two answers.
    return read && choice == "S" ? choice : QStringLiteral("N");
}

} // namespace nivar
