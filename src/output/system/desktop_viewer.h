#pragma once

#include "output/devices.h"

#include <chrono>

namespace nivar {

class DesktopViewer : public Viewer {
public:
    /// `command` is the program that opens a file; workbooks are saved in `folder`. A command that ends within
    /// `failsWithin` and fails found no way to open the file.
    DesktopViewer(QString command, QString folder, std::chrono::milliseconds failsWithin = std::chrono::seconds(2))
        : command_(std::move(command)), folder_(std::move(folder)), failsWithin_(failsWithin) {}

    QString show(const Workbook& workbook, const QString& name) override;
    /// False when the command cannot start or fails at once.
    bool open(const QString& path) override;

private:
    QString command_;
    QString folder_;
    std::chrono::milliseconds failsWithin_;
};

} // namespace nivar
