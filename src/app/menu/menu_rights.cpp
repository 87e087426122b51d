/*
 * Reads and writes the rights of one pad for one user as a table of marks. `padRights` makes the
 * table, its `seleccion` column is changed, and `savePadRights` takes it back, replacing exactly
 * the codes that it lists.
 */
#include "app/menu/menu_rights.h"

#include "core/form_rights.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {

Table activeUsers(Session& session) {
    return session.db.query("select cnomusuari, ccodigousu from geadminusu where cstatususu = 'A' order by ccodigousu");
}

Table padRights(Session& session, const QString& user, const MenuPad& pad) {
    const QSet<QString> held = rightsOf(session.db, user);
    Table marks({"seleccion", "opcion", "cidopcion"});
    // Bars that share a right get a row each, as the two with "0211" do.
    for (const MenuBar& bar : pad.bars) {
        if (!bar.right.isEmpty())
            marks.add({held.contains(bar.right), bar.plainCaption(), bar.right});
    }
    return marks.sorted({"cidopcion"});
}

void savePadRights(Session& session, const QString& user, const Table& marks) {
    // Asked at the moment of saving, before anything is written.
    refuseIf(!administratorNow(session), "Solo un administrador puede cambiar los derechos.");
    if (marks.empty())
        return;
    std::vector<Values> granted;
    for (const Row& mark : marks) {
        if (mark.yes("seleccion"))
            granted.push_back({{"ccodigousu", user}, {"cidopcion", mark["cidopcion"]}});
    }
    Transaction transaction(session.db);
    // Two administrators who save the same user take turns.
    session.db.query(dialect::locked("select 1 from geadminusu" + where(equal({{"ccodigousu", user}}))));
    // Marked and unmarked codes are both deleted, then the marked ones inserted: with "0201"
    // marked and "0202" not, only "0201" remains of the two.
    session.db.run("delete from gederefact where ccodigousu = :user and cidopcion in (:codes)",
                   {{"user", user}, {"codes", marks.texts("cidopcion")}});
    // Two bars can share a right.
    if (!granted.empty())
        session.db.run(dialect::unlessPresent(insertion("gederefact", granted)));
    transaction.commit();
}

} // namespace nivar
