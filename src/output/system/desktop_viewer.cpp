#include "output/system/desktop_viewer.h"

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

bool DesktopViewer::open(const QString& path) {
    const QStringList words = QProcess::splitCommand(command_) << QFileInfo(path).absoluteFilePath();
    if (words.size() < 2)
        return false;
    // The desktop's opener fails at once when it finds no program for the file ("no method available"); one that
    // found a program may stay until the program closes, and is left to it.
    auto* opener = new QProcess;
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->start(words.front(), words.mid(1));
    if (!opener->waitForStarted() || opener->waitForFinished(int(failsWithin_.count()))) {
        const bool opened = opener->state() == QProcess::NotRunning && opener->error() != QProcess::FailedToStart &&
                            opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        return opened;
    }
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    return true;
}

} // namespace nivar
