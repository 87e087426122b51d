/*
 * Appends tab-separated event lines to a register's log and reads them back as lists of fields.
 */
#include "day/day_log.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace nivar {

// Appending without truncating lets a restarted register continue its earlier log.
DayLog::DayLog(const QString& path)
    : file_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {
    if (file_ < 0)
        throw std::runtime_error("Cannot write " + path.toStdString());
}

DayLog::~DayLog() {
    ::close(file_);
}

// Fields must hold no tab or newline, since nothing escapes them.
void DayLog::write(const QStringList& fields) {
    const QByteArray line = fields.join('\t').toUtf8() + '\n';
    // One write per line, in append mode: lines never interleave or break.
    if (::write(file_, line.constData(), size_t(line.size())) != line.size())
        throw std::runtime_error("Cannot write the day's log");
}

// A log that cannot be opened reads as empty, so it can be polled before its register has created
// it.
std::vector<QStringList> DayLog::read(const QString& path) {
    std::vector<QStringList> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.push_back(QString::fromUtf8(line).split('\t'));
    }
    return lines;
}

} // namespace nivar
