#include "core/desktop_tools.h"

#include "base/texts.h"

#include <QDir>
#include <QProcess>

namespace nivar {
namespace {

bool start(const QString& commandLine, const QStringList& further = {}) {
    QStringList words = QProcess::splitCommand(commandLine) + further;
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words, QDir::tempPath());
}

} // namespace

QStringList adicionales(Session& session) {
    const auto line = [&](const QString& title, const QString& label) {
        return title + ": " + session.user.input({label, title}).value_or("");
    };
    while (true) {
        const QStringList lines{line("Modelo", "Digite el modelo del producto: "),
                                line("Serie", "Digite la serie del producto: "), line("Daño", "Descripción daño: ")};
        if (session.user.confirm("¿Son correctos los siguientes datos?\n" + lines.join('\n'), "Validar"))
            return lines;
    }
}

bool shellexec(Session& session, const QString& target, const QString& verb, const QString& parameters) {
    if (!parameters.isEmpty())
        return start({}, QStringList{target} + QProcess::splitCommand(parameters));
    const QString notAnOption = target.startsWith('-') ? "./" + target : target;
    if (same(verb, "Print"))
        return start(session.settings.text("desktop/print", "lp"), {notAnOption});
    return (verb.isEmpty() || same(verb, "Open")) &&
           start(session.settings.text("desktop/open", "xdg-open"), {notAnOption});
}

void shellset(Session& session, const QString& option) {
    static const QHash<QString, QString> dialogs{
        {"T", "date_and_time"}, {"B", "file_search"}, {"A", "shut_down"}, {"E", "run"}, {"R", "network"}};
    if (!dialogs.contains(option))
        return;
    const QString key = "desktop/" + dialogs[option];
    refuseIf(!start(session.settings.text(key)), "No fue posible abrir el programa indicado en " + key + ".");
}

} // namespace nivar
