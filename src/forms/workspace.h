#pragma once

#include "core/session_core.h"

#include <QPointer>

class QRect;
class QWidget;

namespace nivar {

class Form;
class Workspace;

/// A form that can be opened by its name. Its factory refuses to open it by throwing.
struct FormEntry {
    QString name;
    std::function<std::unique_ptr<Form>(Workspace&)> create;
};

using FormList = std::vector<FormEntry>;

/// The entry of a form class whose constructor takes the workspace and then those arguments.
template <typename FormClass, typename... Arguments>
FormEntry formEntry(QString name, Arguments... arguments) {
    return {std::move(name),
            [=](Workspace& workspace) { return std::make_unique<FormClass>(workspace, arguments...); }};
}

/// Where a session's forms live: the registry of forms, and those that are open.
class Workspace {
public:
    explicit Workspace(Session& session) : session(session) {}
    ~Workspace();

    void add(const FormList& forms);
    const FormList& forms() const { return forms_; }
    /// Case and a file extension are ignored, here and below.
    bool has(const QString& name) const { return find(name) != nullptr; }

    /// Opens the form, or brings it to the front. Null when it refused or is not available; the user has been told.
    Form* doform(const QString& name);
    /// For a constructor: when the variant is registered, opens it and gives up the form being built.
    void handOverTo(const QString& variant);
    /// The one notice for a form that this program does not have.
    void sayNotAvailable();

    QList<Form*> openForms() const;
    /// False when a form will not close.
    bool closeAll();

    /// Where forms open: the screen's room below the main window's menu, or the whole room without a main window.
    QRect workArea(const QWidget& window) const;

    Session& session;
    /// The main window, over which the forms open.
    QWidget* desktop = nullptr;

private:
    const FormEntry* find(const QString& name) const;

    FormList forms_;
    QMap<QString, QPointer<Form>> open_;
};

} // namespace nivar
