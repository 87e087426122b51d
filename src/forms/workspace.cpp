#include "forms/workspace.h"
#include "core/session.h"

#include "base/texts.h"
#include "core/errors.h"
#include "forms/form.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

// The linker gives the bounds of the section that NIVAR_FORMS fills.
extern "C" const nivar::FormListing* const __start_nivar_forms[]; // NOLINT: the linker's name
extern "C" const nivar::FormListing* const __stop_nivar_forms[];  // NOLINT: the linker's name

namespace nivar {
namespace {

/// Keeps the section in every program that links this file, empty or not.
[[gnu::used, gnu::section("nivar_forms")]] constinit const FormListing* const keeper = nullptr;

} // namespace

std::vector<FormLists> registeredFormLists() {
    std::vector<const FormListing*> listings;
    for (const FormListing* const* each = __start_nivar_forms; each != __stop_nivar_forms; ++each)
        if (*each)
            listings.push_back(*each);
    // A name that two lists give opens the first: the order of the files keeps that the same from build to build.
    std::ranges::sort(listings, [](const FormListing* one, const FormListing* other) {
        return std::string_view(one->file) < std::string_view(other->file);
    });
    std::vector<FormLists> lists;
    for (const FormListing* listing : listings)
        lists.push_back(listing->list);
    return lists;
}

Workspace::~Workspace() {
    for (const QPointer<Form>& form : open_)
        delete form;
}

void Workspace::add(const FormList& forms) {
    forms_.insert(forms_.end(), forms.begin(), forms.end());
}

Form* Workspace::doform(const QString& name) {
    const FormEntry* entry = find(name);
    if (!entry) {
        sayNotAvailable();
        return nullptr;
    }
    QPointer<Form> form = open_.value(entry->name);
    if (!form || !form->isVisible()) {
        delete form;
        session.values().vpbcnomfor = entry->name;
        if (!guarded(session, [&] { form = entry->create(*this).release(); }))
            return nullptr;
        form->setAttribute(Qt::WA_DeleteOnClose);
        open_.insert(entry->name, form);
        // Opened from a dialog, a form would be blocked by it unless it is modal too.
        form->setModal(form->isModal() || QApplication::activeModalWidget());
        form->show();
    }
    form->raise();
    form->activateWindow();
    return form;
}

QRect Workspace::workArea(const QWidget& window) const {
    const QScreen* screen = window.screen();
    QRect area = screen ? screen->availableGeometry() : QRect();
    const auto* main = qobject_cast<const QMainWindow*>(desktop);
    if (main && main->isVisible() && main->menuWidget() && !area.isEmpty()) {
        const QWidget& menu = *main->menuWidget();
        // A main window moved down the screen leaves the forms at least half of it.
        const int belowMenu = menu.mapToGlobal(QPoint(0, menu.height())).y();
        area.setTop(std::max(area.top(), std::min(belowMenu, area.center().y())));
    }
    return area;
}

void Workspace::handOverTo(const QString& variant) {
    if (!has(variant))
        return;
    doform(variant);
    throw Refusal();
}

void Workspace::sayNotAvailable() {
    session.user.inform("Esta opción no está disponible en esta versión del sistema.");
}

QList<Form*> Workspace::openForms() const {
    QList<Form*> forms;
    for (const QPointer<Form>& form : open_) {
        if (form && form->isVisible())
            forms += form;
    }
    return forms;
}

bool Workspace::closeAll() {
    for (Form* form : openForms()) {
        if (!form->close()) {
            form->raise();
            form->activateWindow();
            return false;
        }
    }
    return true;
}

const FormEntry* Workspace::find(const QString& name) const {
    const QString bare = name.trimmed().section('.', 0, 0);
    const auto entry = std::ranges::find_if(forms_, [&](const FormEntry& form) { return same(form.name, bare); });
    return entry == forms_.end() ? nullptr : &*entry;
}

} // namespace nivar
