#include "output/system/desktop_viewer.h"

#include "base/refusal.h"
#include "output/files.h"
#include "output/workbook.h"

#include <QFileInfo>
#include <QProcess>

namespace nivar {

QString DesktopViewer::show(const Workbook& workbook, const QString& name) {
    const QString path = unusedPath(folder_, name, "xlsx");
    workbook.save(path);
    open(path);
    return path;
}

void DesktopViewer::open(const QString& path) {
    const QStringList words = QProcess::splitCommand(command_) << QFileInfo(path).absoluteFilePath();
    refuseIf(words.size() < 2 || !QProcess::startDetached(words.front(), words.mid(1)),
             "El archivo quedó guardado en " + path + ", pero no se pudo abrir.");
}

} // namespace nivar
