#include "app/menu/menu.h"

#include "base/texts.h"

namespace nivar {

QString MenuBar::formAt(const Session& session) const {
    return !variant.isEmpty() && variantAt && session.fnc_eselcliente(*variantAt) ? variant : form;
}

const MenuPad& menuPad(int number) {
    const auto pad = std::ranges::find(mainmenu(), number, &MenuPad::number);
    if (pad == mainmenu().end())
        throw std::out_of_range("No existe el menú " + std::to_string(number) + ".");
    return *pad;
}

MenuAccess::MenuAccess(Session& session) : session_(session), held_(rightsOf(session.db, session.vpbc_codusuario)) {}

bool MenuAccess::opciones(int menu, int bar) const {
    return held_.contains(optionCode(menu, bar));
}

bool MenuAccess::allows(const MenuPad& pad, const MenuBar& bar) const {
    const bool held = bar.right.isEmpty() || opciones(bar.right.left(2).toInt(), bar.right.right(2).toInt());
    return held && pad.isEnabled(session_) && (!bar.condition || bar.condition(session_));
}

bool MenuAccess::allowsForm(const QString& form) const {
    const QString bare = form.trimmed().section('.', 0, 0);
    bool opened = false;
    bool allowed = false;
    const std::function<void(const MenuPad&, const std::vector<MenuBar>&)> walk =
        [&](const MenuPad& pad, const std::vector<MenuBar>& bars) {
            for (const MenuBar& bar : bars) {
                if (same(bar.form, bare) || (!bar.variant.isEmpty() && same(bar.variant, bare))) {
                    opened = true;
                    allowed = allowed || allows(pad, bar);
                }
                walk(pad, bar.bars);
            }
        };
    for (const MenuPad& pad : mainmenu())
        walk(pad, pad.bars);
    return !opened || allowed;
}

QString optionCode(int menu, int bar) {
    return zeroPadded(menu, 2) + zeroPadded(bar, 2);
}

QSet<QString> rightsOf(const Statements& db, const QString& user) {
    const QStringList codes =
        db.query("select cidopcion from gederefact where ccodigousu = :user", {{"user", user}}).texts("cidopcion");
    return {codes.begin(), codes.end()};
}

namespace {

bool opensIn(const std::vector<MenuBar>& bars, const QString& form, const QSet<QString>& held) {
    return std::ranges::any_of(bars, [&](const MenuBar& bar) {
        const bool opens =
            (!bar.form.isEmpty() && same(bar.form, form)) || (!bar.variant.isEmpty() && same(bar.variant, form));
        return (opens && (bar.right.isEmpty() || held.contains(bar.right))) || opensIn(bar.bars, form, held);
    });
}

} // namespace

bool holdsMenuRightOf(Session& session, const QString& form) {
    const QSet<QString> held = rightsOf(session.db, session.vpbc_codusuario);
    const QString bare = form.trimmed().section('.', 0, 0);
    return std::ranges::any_of(mainmenu(), [&](const MenuPad& pad) { return opensIn(pad.bars, bare, held); });
}

} // namespace nivar
