#pragma once

#include "forms/form.h"

#include <QAbstractButton>

#include <utility>
#include <vector>

/// What the sweeps over every registered form share: the dialogs seen while a form is driven, and the buttons and keys
/// that it offers.
namespace nivar {

/// Names the modal dialogs that open while it stands, and closes what the scene would leave waiting: a popup menu, or
/// a registered form opened by its name as a modal dialog.
class DialogsSeen : public QObject {
public:
    explicit DialogsSeen(Workspace& workspace);
    ~DialogsSeen() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QStringList names;
    /// The dialogs shown larger than a 1366x768 screen allows, with their sizes.
    QStringList tooLarge;

private:
    Workspace& workspace_;
};

/// A window that no bar of the menu opens and that a registered form opens, with the form that opens it, whose rights
/// it grants.
struct SubForm {
    QString form;
    QString host;
};
/// Every such window: the sweep of the windows' rights under the menu's drives each, and the sweep of the registered
/// forms' dialogs finds none beside them.
const std::vector<SubForm>& subForms();

/// The keys that only move or close, and those that a bar answers, which the table of writes drives.
bool moveOrBarKey(const QKeySequence& key, bool hasBar);
/// Brings forward the tabs that hold the control, so that a button on a page behind another can be pressed.
void showTabsOf(QWidget& control, const Form& form);
/// The command buttons of a form, off its bar, and whether each may be pressed now.
std::vector<std::pair<QAbstractButton*, bool>> commandsOf(Form& form);
/// The keys that the form answers itself, off its bar.
QStringList ownKeysOf(const Form& form);

} // namespace nivar
