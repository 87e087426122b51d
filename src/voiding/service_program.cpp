/*
 * Runs a child process and blocks the calling thread until it ends or is killed, about 71 seconds
 * at worst (10 + 60 + 1).
 */
#include "voiding/service_program.h"

#include <QProcess>

namespace nivar {

std::optional<QString> runServiceProgram(const QString& program, const QStringList& arguments, const QString& input,
                                         QString* failure) {
    QProcess service;
    service.start(program, arguments);
    if (service.waitForStarted(10000)) {
        service.write(input.toUtf8());
        // A program that reads its input to the end would otherwise wait until the timeout.
        service.closeWriteChannel();
        if (service.waitForFinished(60000) && service.exitStatus() == QProcess::NormalExit && service.exitCode() == 0)
            return QString::fromUtf8(service.readAllStandardOutput()).trimmed();
        service.kill();
        service.waitForFinished(1000);
    }
    if (failure)
        *failure = service.errorString();
    return std::nullopt;
}

} // namespace nivar
