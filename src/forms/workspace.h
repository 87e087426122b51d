#pragma once

#include <QPointer>

class QRect;
class QWidget;

namespace nivar {

class Session;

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

/// A module's list of forms, registered beside it with `NIVAR_FORMS`, and the file that registers it.
using FormLists = FormList (*)();
struct FormListing {
    FormLists list;
    const char* file;
};
/// Every list registered in the program, in the order of the files that register them.
std::vector<FormLists> registeredFormLists();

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

/// Registers a module's list of forms beside its definition, `NIVAR_FORMS(catalogForms);`, so that the program takes
/// it without a list of modules. As `NIVAR_RECEIPT` does, a section of the executable collects one registration each,
/// with its file; the library that holds the list is linked whole into the program (`src/app/CMakeLists.txt`).
#define NIVAR_FORMS(list)                                                                                              \
    constexpr ::nivar::FormListing list##Listing{&list, __FILE__};                                                     \
    [[gnu::used, gnu::section("nivar_forms")]] constinit const ::nivar::FormListing* const list##Listed = &list##Listing
