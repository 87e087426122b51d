/*
 * Builds the set of output devices from the workstation's settings. The spooler and the viewer
 * both work on the one output folder, and the dialogs are the caller's, passed on as they come.
 */
#include "core/system_devices.h"

#include "output/system/cups_spooler.h"
#include "output/system/desktop_viewer.h"
#include "output/system/network_mail.h"

#include <QStandardPaths>

namespace nivar {

QString outputFolder(const Settings& settings) {
    return settings.text("output/folder",
                         QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/nivar");
}

std::shared_ptr<Devices> systemDevices(const Settings& settings, std::shared_ptr<OutputDialogs> dialogs) {
    const QString folder = outputFolder(settings);
    // One viewer object serves both the spooler and the set's own viewer entry, so the two cannot
    // differ in command or folder.
    const auto viewer = std::make_shared<DesktopViewer>(settings.text("desktop/open", "xdg-open"), folder);
    return std::make_shared<Devices>(Devices{
        .spooler = std::make_shared<CupsSpooler>(folder, viewer),
        .mail = std::make_shared<NetworkMail>(settings.text("mail/program", "/usr/sbin/sendmail -i -t"),
                                              settings.text("mail/authorities"), settings.flag("mail/local_server")),
        .viewer = viewer,
        .dialogs = std::move(dialogs)});
}

} // namespace nivar
