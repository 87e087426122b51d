#pragma once

#include <QStringList>

namespace nivar {

/// A register's log: one line per event, its fields separated by tabs. Each line reaches the file as the event
/// happens, so a killed process loses none that it wrote.
class DayLog {
public:
    explicit DayLog(const QString& path);
    ~DayLog();
    DayLog(const DayLog&) = delete;
    DayLog& operator=(const DayLog&) = delete;

    void write(const QStringList& fields);

    /// The lines of a log, each split into its fields.
    static std::vector<QStringList> read(const QString& path);

private:
    int file_ = -1;
};

} // namespace nivar
