#pragma once

#include "app/menu/menu.h"

#include <QPoint>

namespace nivar {

/// A bar of the menu that a shortcut can stand for.
struct ShortcutTarget {
    /// The menu number and the bar's running number in its pad.
    QString code;
    const MenuPad* pad = nullptr;
    const MenuBar* bar = nullptr;
};

/// The bar with that code. A shortcut is run by its code alone, never by the text stored with it.
std::optional<ShortcutTarget> shortcutTarget(const QString& code);
/// The pad's bars that the signed-on user can choose now, by caption.
std::vector<ShortcutTarget> offeredShortcuts(Session& session, const MenuPad& pad);

/// Name and code of those whose shortcuts the signed-on user may keep: everybody, for an administrator
/// that his row still says is one (`administratorNow`).
Table shortcutOwners(Session& session);
/// The user's rows of `fashortcut`, by name.
Table shortcutsOf(Session& session, const QString& user);

/// Where the icon of that rank lies when the icons are arranged in columns.
QPoint iconSlot(int rank);
QPoint iconPosition(const Row& shortcut);

/// Adds it at the user's first free position. Another user's shortcuts are written only for an administrator that his
/// row still says is one (`administratorNow`); so is a picture changed.
void addShortcut(Session& session, const QString& user, const ShortcutTarget& target, const QString& picture);
void setShortcutPicture(Session& session, const QString& user, const QString& code, const QString& picture);

// These act on the signed-on user's shortcuts.
void saveIconPositions(Session& session, const QMap<QString, QPoint>& positions);
void deleteShortcut(Session& session, const QString& code);
void deleteAllShortcuts(Session& session);

} // namespace nivar
