/*
 * Starts the program and turns its outcome into an exit code. A request for the list of quirks is
 * answered first, without any window; otherwise language and style are set, the settings loaded
 * and a session opened on the chosen data source. work() then either asks for one user's password
 * or registers forms and layouts, asks for the sign-on and runs the main window.
 */
#include "app/all_forms.h"
#include "app/all_layouts.h"
#include "app/main_window.h"
#include "app/menu/menu.h"
#include "app/sign_on_dialog.h"
#include "app/spanish.h"
#include "base/dates.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "core/system_devices.h"
#include "forms/printing/window_dialogs.h"
#include "forms/style.h"
#include "forms/window_user.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace nivar {
namespace {

bool work(Session& session, const QString& passwordFor) {
    session.loadCompany();
    session.menuGrants = holdsMenuRightOf;
    Workspace workspace(session);
    if (!passwordFor.isEmpty())
        return askPasswordFor(workspace, passwordFor);
    addAllForms(workspace);
    // The layouts below are registered with these devices, so the devices have to be made first.
    session.devices = systemDevices(session.settings, std::make_shared<WindowDialogs>(workspace));
    addAllLayouts(session.devices->layouts);
    // Giving up the sign-on is a normal end and counts as success.
    if (!askSignOn(workspace))
        return true;
    // Declared after the workspace and so destroyed before it, as the window's destructor still
    // writes to the workspace.
    MainWindow window(workspace);
    window.showMaximized();
    return QApplication::exec() == 0;
}

/// The installation of `--quirks CODE` or `--quirks=CODE`, read before any window, since the list needs no screen.
std::optional<QString> quirksAsked(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        const QString word = QString::fromLocal8Bit(argv[index]);
        if (word.startsWith("--quirks="))
            return word.mid(9);
        // With a word after it, that word is the code; as the last word it gives "*", which main()
        // turns into an empty code.
        if (word == "--quirks")
            return index + 1 < argc ? QString::fromLocal8Bit(argv[index + 1]) : QString("*");
    }
    return std::nullopt;
}

} // namespace
} // namespace nivar

int main(int argc, char** argv) {
    using namespace nivar;
    readTimeZoneOnce();
    if (const std::optional<QString> code = quirksAsked(argc, argv)) {
        std::fputs(quirkListing(*code == "*" ? QString() : *code).toUtf8().constData(), stdout);
        return 0;
    }
    spanishDates();
    const QApplication application(argc, argv);
    speakSpanish();
    applyStyle();
    QApplication::setWindowIcon(icon("shop"));

    QCommandLineParser arguments;
    arguments.setApplicationDescription(nombre_aplicacion);
    arguments.addHelpOption();
    arguments.addOption({"set-password", "Define la clave de un usuario.", "usuario"});
    // Already dealt with above; declared here so that the help lists it.
    arguments.addOption({"quirks", "Lista las particularidades de una instalación, o todas con \"*\".", "instalación"});
    arguments.addPositionalArgument("origen", "Nombre del origen de datos ODBC; si falta, rt80.", "[origen]");
    arguments.process(application);

    // Lives outside the try block because the handler below still shows its message through it,
    // when the session is gone.
    WindowUser user;
    try {
        const Settings settings = Settings::load();
        Session session(settings, settings.dataSource(arguments.positionalArguments().value(0, "rt80")), user);
        // Stays false if an error cuts work() short, so the exit code is then 1.
        bool succeeded = false;
        guarded(session, [&] { succeeded = work(session, arguments.value("set-password")); });
        return succeeded && !user.ended() ? 0 : 1;
    } catch (const Refusal& refusal) {
        user.tell(refusal.message);
        return 1;
    }
}
