#pragma once

#include "db/connection.h"

#include "core/installations.h"

#include <QSet>

/// The main menu as data. The menu bar, the rights form and the shortcuts all read this one table.
namespace nivar {

class Session;

/// What a pad or a bar needs besides a right. An empty one always holds.
using MenuCondition = std::function<bool(const Session&)>;

enum class MenuCommand {
    OpenForm,
    ChangeUser,
    SetUpPrinter,
    Leave,
    /// Asks for a form's name and opens it: the way to the forms that no bar opens. No shortcut stands for it.
    OpenByName
};

struct MenuBar {
    /// "&" marks the access letter. A separator has no caption.
    QString caption;
    /// Menu number and bar number, two digits each; empty when the bar asks for no right.
    QString right;
    QString form;
    MenuCondition condition;
    /// The form that the installations of `variantAt` open in its place.
    QString variant;
    const Quirk* variantAt = nullptr;
    MenuCommand command = MenuCommand::OpenForm;
    /// For the status bar.
    QString message;
    /// Its sub-popup.
    std::vector<MenuBar> bars;
    /// Only for an administrator, as the user's row says when the bar is offered or chosen (`administratorNow`).
    bool administrators = false;

    bool isSeparator() const { return caption.isEmpty(); }
    QString plainCaption() const { return QString(caption).remove('&'); }
    QString formAt(const Session& session) const;
};

/// The captions of one menu, each with an access letter unique among them, so that Alt and a letter opens every pad and
/// a letter chooses every bar: a caption's own "&" stays; the others take, of the letters not yet taken, their first
/// word's initial, or else another word's, or else the first one in the caption. Only those that `keyed` marks take one
/// (all, without it); in a menu longer than the letters, one whose every letter is taken stays without.
QStringList withAccessLetters(const QStringList& captions, const QList<bool>& keyed = {});

struct MenuPad {
    /// The menu number, which is not the pad's place on the bar.
    int number = 0;
    QString caption;
    /// The popup's name.
    QString popup;
    /// The icon of its shortcuts.
    QString icon;
    MenuCondition condition;
    std::vector<MenuBar> bars;

    bool isEnabled(const Session& session) const { return !condition || condition(session); }
};

/// The main menu's pads, in their order on the bar.
const std::vector<MenuPad>& mainmenu();
/// The forms that no bar opens and that every user may open by name: those that only show, and those that read
/// rights of their own. Any other form that no bar opens is an administrator's.
const QSet<QString>& openToAllByName();
/// The pad with that menu number.
const MenuPad& menuPad(int number);

/// What the signed-on user may choose, by the rights held when it was made. Administrators too need their rights.
/// Whether the user is still an administrator is read once, the first time that a bar or a form asks for one.
class MenuAccess {
public:
    explicit MenuAccess(Session& session);

    /// Whether the user holds the right of that menu and bar number.
    bool opciones(int menu, int bar) const;
    bool allows(const MenuPad& pad, const MenuBar& bar) const;
    /// Whether the user may open the form by its name: a form that bars open needs one of them allowed; one that no
    /// bar opens needs an administrator, unless it is open to all (`openToAllByName`).
    bool allowsForm(const QString& form) const;

private:
    bool administrator() const;

    Session& session_;
    QSet<QString> held_;
    mutable std::optional<bool> administrator_;
};

/// The action that does nothing.
inline bool nada() {
    return true;
}

/// The code made of a menu number and a number within it.
QString optionCode(int menu, int bar);
QSet<QString> rightsOf(const Statements& db, const QString& user);
/// `Session::menuGrants`: whether the signed-on user now holds the right of a bar that opens the form, or the form's
/// bar asks for none. False for a form that no bar opens.
bool holdsMenuRightOf(Session& session, const QString& form);

} // namespace nivar
