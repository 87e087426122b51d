/*
 * Gives code that works through the OutputDialogs interface real windows: its calls are answered
 * over the workspace passed to the constructor.
 */
#pragma once

#include "forms/workspace.h"
#include "output/devices.h"

namespace nivar {

/// The output dialogs as windows of a workspace.
class WindowDialogs : public OutputDialogs {
public:
    explicit WindowDialogs(Workspace& workspace) : workspace_(workspace) {}

    void offerReport(const Layout& layout, Report report, ReportOutput preselected) override;
    std::optional<PrinterChoice> choosePrinter(const QString& proposed, bool askCopies) override;
    void composeMail(const MailDraft& draft) override;
    QString chooseSavePath(const QString& proposedName, const QString& extension, const QString& title) override;
    QString chooseFolder(const QString& start, const QString& title) override;

private:
    // Not owned: the workspace must outlive this object.
    Workspace& workspace_;
};

} // namespace nivar
