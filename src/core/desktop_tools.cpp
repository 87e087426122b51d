/*
 * Asks for a product's model, serial number and damage and asks again until the user confirms the
 * answers.
 */
#include "core/desktop_tools.h"

#include "base/texts.h"
#include "core/session_core.h"

namespace nivar {
QStringList adicionales(Session& session) {
    const auto line = [&](const QString& title, const QString& label) {
        return title + ": " + session.user.input({label, title}).value_or("");
    };
    while (true) {
        // Braces evaluate left to right, which keeps the questions in this order.
        const QStringList lines{line("Modelo", "Digite el modelo del producto: "),
                                line("Serie", "Digite la serie del producto: "), line("Daño", "Descripción daño: ")};
        if (session.user.confirm("¿Son correctos los siguientes datos?\n" + lines.join('\n'), "Validar"))
            return lines;
    }
}

} // namespace nivar
