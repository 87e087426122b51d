#pragma once

#include "output/devices.h"

namespace nivar {

class DesktopViewer : public Viewer {
public:
    /// `command` is the program that opens a file; workbooks are saved in `folder`.
    DesktopViewer(QString command, QString folder) : command_(std::move(command)), folder_(std::move(folder)) {}

    QString show(const Workbook& workbook, const QString& name) override;
    void open(const QString& path) override;

private:
    QString command_;
    QString folder_;
};

} // namespace nivar
