#pragma once

#include "forms/form.h"
#include "support/scenario.h"

#include <deque>

namespace nivar {

/// The base of tests that drive windows as a user does, by keys.
class FormScenario : public Scenario {
protected:
    FormScenario();
    ~FormScenario() override;

    /// Opens a form that has been added to the workspace. Throws when it does not open.
    Form& open(const QString& name);
    /// Shows a form that the test has built itself.
    void show(QWidget& window);

    /// Types into whatever has the focus in the front window. Keys go in braces: "12{Enter}Caja{F2}{Ctrl+P}".
    void type(const QString& keys);
    /// Presses a button or ticks a box of the front window, by its name.
    void click(const QString& name);
    /// The name of the control that has the focus.
    QString focused() const;

    /// What the user will do in the next modal dialog, which must have that name and be closed by the script.
    /// Scripts run in the order given. A dialog without one fails the test.
    void inDialog(const QString& name, std::function<void(Form&)> script);
    void inDialog(const QString& name, const QString& keys);
    /// Whether a modal dialog without a script is closed quietly, for tests that press keys at random.
    bool closesUnscriptedDialogs = false;

    /// Saves the window as build/screens/<name>.png, and its further tabs as <name>-2.png and so on.
    /// Fails when it is larger than a 1366x768 screen allows. The name defaults to the window's.
    void photograph(QWidget& window, const QString& name = {});

    Workspace workspace{session};

private:
    class Watcher;
    QWidget* frontWindow() const;
    void dialogShown(QDialog& dialog);

    std::unique_ptr<Watcher> watcher_;
    std::vector<QPointer<QWidget>> windows_;
    std::deque<std::pair<QString, std::function<void(Form&)>>> scripts_;
};

} // namespace nivar
