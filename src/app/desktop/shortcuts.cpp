/*
 * Links menu bars to the codes under which shortcuts are stored, and reads and writes the table
 * fashortcut. targetsOf works the codes out from the menu on each call, and both the lookup by
 * code and the list on offer use it, so a bar has the same code in both. Icon places follow one
 * grid, used for arranging icons and for finding room for a new one. Writes that take a user check
 * the rights first; the others act on the session's own user.
 */
#include "app/desktop/shortcuts.h"

#include "core/form_rights.h"
#include "core/session_core.h"
#include "db/batch.h"

namespace nivar {
namespace {

constexpr int rowPitch = 38;
constexpr int columnPitch = 320;
constexpr int iconsPerColumn = 12;

// Numbers the bars from 1, counting only those kept: with a bar, a separator and another bar, the
// two bars get 1 and 2. A bar inserted before others shifts their codes, and stored shortcuts
// would then open something else. The targets point into the pad, so they are valid only as long
// as it is.
std::vector<ShortcutTarget> targetsOf(const MenuPad& pad) {
    std::vector<ShortcutTarget> targets;
    for (const MenuBar& bar : pad.bars) {
        // The bar that opens a form by its name came later than the codes of the bars after it.
        if (!bar.isSeparator() && bar.bars.empty() && bar.command != MenuCommand::OpenByName)
            targets.push_back({optionCode(pad.number, int(targets.size()) + 1), &pad, &bar});
    }
    return targets;
}

// Commands without an entry in the map are written as the opening of the bar's form, for instance
// aplicacion.doform('fashortcut').
QString actionText(const MenuBar& bar) {
    static const QMap<MenuCommand, QString> commands{{MenuCommand::ChangeUser, "aplicacion.cambiauser()"},
                                                     {MenuCommand::SetUpPrinter, "aplicacion.impresora()"},
                                                     {MenuCommand::Leave, "aplicacion.salir"}};
    return commands.value(bar.command, "aplicacion.doform('" + bar.form + "')");
}

// Tries the slots in order and takes the first that no icon overlaps. An icon dragged to (100, 20)
// overlaps ranks 0 and 1, at y 0 and 38, so the answer is rank 2 at (0, 76). The loop ends because
// a finite number of icons can cover only a finite number of slots.
QPoint firstFreeSlot(const Table& shortcuts) {
    for (int rank = 0;; ++rank) {
        const auto covers = [slot = iconSlot(rank)](const Row& shortcut) {
            const QPoint apart = iconPosition(shortcut) - slot;
            return std::abs(apart.x()) < columnPitch && std::abs(apart.y()) < rowPitch;
        };
        if (std::ranges::none_of(shortcuts, covers))
            return iconSlot(rank);
    }
}

Values keyOf(const QString& user, const QString& code) {
    return {{"ccodigousu", user}, {"cidopcion", code}};
}

/// Another user's shortcuts are kept only by an administrator, as the user's row says as they are written.
void refuseOthersUnlessAdministrator(Session& session, const QString& user) {
    refuseIf(user != session.vpbc_codusuario && !administratorNow(session),
             {"No posee derechos para usar esta opción.", Icon::Stop});
}

} // namespace

std::optional<ShortcutTarget> shortcutTarget(const QString& code) {
    for (const MenuPad& pad : mainmenu()) {
        const std::vector<ShortcutTarget> targets = targetsOf(pad);
        if (const auto found = std::ranges::find(targets, code, &ShortcutTarget::code); found != targets.end())
            return *found;
    }
    return std::nullopt;
}

std::vector<ShortcutTarget> offeredShortcuts(Session& session, const MenuPad& pad) {
    const MenuAccess access(session);
    std::vector<ShortcutTarget> targets = targetsOf(pad);
    // The bars are dropped after they have been numbered. Numbering only the permitted ones would
    // give a bar different codes for users with different rights.
    std::erase_if(targets, [&](const ShortcutTarget& target) { return !access.allows(pad, *target.bar); });
    // Stable, so bars with equal captions keep the order of the menu.
    std::ranges::stable_sort(targets, [](const ShortcutTarget& a, const ShortcutTarget& b) {
        return compare(a.bar->plainCaption(), b.bar->plainCaption()) < 0;
    });
    return targets;
}

Table shortcutOwners(Session& session) {
    // An administrator's list gets no condition; everyone else is held to his own row.
    const Sql own = administratorNow(session) ? Sql() : equal({{"ccodigousu", session.vpbc_codusuario}});
    return session.db.query("select cnomusuari, ccodigousu from geadminusu" + where(own) + " order by ccodigousu");
}

Table shortcutsOf(Session& session, const QString& user) {
    return session.db.query("select * from fashortcut where ccodigousu = :user order by cdescripci, cidopcion",
                            {{"user", user}});
}

QPoint iconSlot(int rank) {
    // The integer division comes first and gives the column. Ranks 0 to 11 fill the first one
    // downwards; rank 13 is column 1, row 1, at (320, 38).
    return {rank / iconsPerColumn * columnPitch, rank % iconsPerColumn * rowPitch};
}

QPoint iconPosition(const Row& shortcut) {
    return {int(shortcut.integer("nposicionx")), int(shortcut.integer("nposiciony"))};
}

void addShortcut(Session& session, const QString& user, const ShortcutTarget& target, const QString& picture) {
    refuseOthersUnlessAdministrator(session, user);
    // Holds the user's shortcuts of all menus, because they share one desktop: the new icon must
    // avoid those of other menus too.
    const Table existing = shortcutsOf(session, user);
    refuseIf(existing.find("cidopcion", target.code), "Ya existe un acceso directo de la opción seleccionada");
    const QPoint position = firstFreeSlot(existing);
    // The menu column takes the first two characters of the code; the shortcuts form compares it
    // as a number with the pad's number.
    session.db.insert("fashortcut", {{"ccodigousu", user},
                                     {"cidopcion", target.code},
                                     {"cmenu", target.code.left(2)},
                                     {"cdescripci", target.bar->plainCaption()},
                                     {"cpathimage", picture},
                                     {"cnomprogra", actionText(*target.bar)},
                                     {"nposicionx", position.x()},
                                     {"nposiciony", position.y()}});
}

void setShortcutPicture(Session& session, const QString& user, const QString& code, const QString& picture) {
    refuseOthersUnlessAdministrator(session, user);
    session.db.update("fashortcut", {{"cpathimage", picture}}, keyOf(user, code));
}

void saveIconPositions(Session& session, const QMap<QString, QPoint>& positions) {
    std::vector<RowChange> changes;
    for (const auto [code, position] : positions.asKeyValueRange()) {
        // Only the two coordinates are set, so the name and picture in the row stay as they are.
        changes.push_back(RowChange{keyOf(session.vpbc_codusuario, code)}.set(
            Values{{"nposicionx", position.x()}, {"nposiciony", position.y()}}));
    }
    updateEach(session.db, "fashortcut", changes);
}

void deleteShortcut(Session& session, const QString& code) {
    // A code belongs to a menu bar and is the same for every user, so the user has to be part of
    // the key.
    session.db.remove("fashortcut", keyOf(session.vpbc_codusuario, code));
}

void deleteAllShortcuts(Session& session) {
    session.db.remove("fashortcut", {{"ccodigousu", session.vpbc_codusuario}});
}

} // namespace nivar
