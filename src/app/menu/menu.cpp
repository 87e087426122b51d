/*
 * Answers which form a bar opens, whether the signed-on user may choose it, and which letter
 * chooses it. `MenuAccess` loads the user's rights once, when it is made, and checks bars and form
 * names of the `mainmenu` table against that set, while the conditions of pad and bar are
 * evaluated at each call. `holdsMenuRightOf` queries the rights anew each time and looks at
 * nothing but rights. `withAccessLetters` works on captions alone and needs no session.
 */
#include "app/menu/menu.h"

#include "base/texts.h"
#include "core/form_rights.h"
#include "core/session_core.h"

namespace nivar {

// A bar without a variant leaves `variantAt` null, so the pointer is tested before it is
// dereferenced.
QString MenuBar::formAt(const Session& session) const {
    return !variant.isEmpty() && variantAt && session.fnc_eselcliente(*variantAt) ? variant : form;
}

// Searches by number because a pad's place differs from it: menu 10 stands eighth, between 7 and
// 8. The reference points into the static table, so it stays valid.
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
    // The right is split and rebuilt: "0304" gives menu 3 and bar 4, which `opciones` joins into
    // "0304" again.
    const bool held = bar.right.isEmpty() || opciones(bar.right.left(2).toInt(), bar.right.right(2).toInt());
    // The administrator test comes last, so that the user's row is read only for a bar that passes
    // the other tests.
    return held && pad.isEnabled(session_) && (!bar.condition || bar.condition(session_)) &&
           (!bar.administrators || administrator());
}

bool MenuAccess::administrator() const {
    if (!administrator_)
        administrator_ = administratorNow(session_);
    return *administrator_;
}

bool MenuAccess::allowsForm(const QString& form) const {
    // Drops an extension: "fafpcajas.scx" becomes "fafpcajas", as the table writes it.
    const QString bare = form.trimmed().section('.', 0, 0);
    // Kept apart from `allowed`: a form that has bars, none of them allowed, is refused even to an
    // administrator.
    bool opened = false;
    bool allowed = false;
    const std::function<void(const MenuPad&, const std::vector<MenuBar>&)> walk =
        [&](const MenuPad& pad, const std::vector<MenuBar>& bars) {
            for (const MenuBar& bar : bars) {
                // A variant counts at every installation, whichever of the two forms `formAt`
                // would choose there.
                if (same(bar.form, bare) || (!bar.variant.isEmpty() && same(bar.variant, bare))) {
                    opened = true;
                    allowed = allowed || allows(pad, bar);
                }
                walk(pad, bar.bars);
            }
        };
    for (const MenuPad& pad : mainmenu())
        walk(pad, pad.bars);
    if (opened)
        return allowed;
    return openToAllByName().contains(bare.toLower()) || administrator();
}

namespace {

/// A letter as the keyboard types it: without its accent, in capitals; nothing for what no key types alone.
QChar keyLetter(QChar letter) {
    // Decomposing splits "Á" into "A" and its accent, and `front` keeps the "A"; "ñ" likewise
    // counts as N.
    const QChar plain = QString(letter).normalized(QString::NormalizationForm_D).front().toUpper();
    return plain.unicode() < 0x80 && plain.isLetterOrNumber() ? plain : QChar();
}

/// The caption's letter that an "&" marks, if any.
QChar markedLetter(const QString& caption) {
    // "&&" is a literal ampersand, so the search jumps over both characters.
    for (qsizetype at = caption.indexOf('&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf('&', at + 2)) {
        if (caption[at + 1] != '&')
            return keyLetter(caption[at + 1]);
    }
    return {};
}

/// Where each word of the caption begins, the words that only join others ("de", "y") left out.
QList<qsizetype> wordStarts(const QString& caption) {
    static const QStringList joining{"a",   "al", "de",  "del", "el",   "en",  "la",
                                     "las", "lo", "los", "o",   "para", "por", "y"};
    QList<qsizetype> starts;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (!caption[at].isLetterOrNumber() || (at > 0 && caption[at - 1].isLetterOrNumber()))
            continue;
        qsizetype end = at;
        while (end < caption.size() && caption[end].isLetterOrNumber())
            ++end;
        // The first word counts even if it is a joining one, so a caption with any word has a
        // start. The comparison is exact: "De" is not left out.
        if (starts.isEmpty() || !joining.contains(caption.mid(at, end - at)))
            starts += at;
    }
    return starts;
}

} // namespace

QStringList withAccessLetters(const QStringList& captions, const QList<bool>& keyed) {
    QStringList result = captions;
    QString taken;
    QList<bool> waiting;
    // Marked letters are gathered from all captions before any is handed out, so that none given
    // below clashes with a mark further down the menu.
    for (qsizetype index = 0; index < captions.size(); ++index) {
        const QChar marked = markedLetter(captions[index]);
        if (!marked.isNull())
            taken += marked;
        waiting += marked.isNull() && !captions[index].contains('&') && keyed.value(index, true);
    }
    // Every caption tries its first word first, then its other words, then any of its letters.
    const std::function<QList<qsizetype>(const QString&)> passes[] = {
        [](const QString& caption) { return wordStarts(caption).mid(0, 1); },
        [](const QString& caption) { return wordStarts(caption).mid(1); },
        [](const QString& caption) {
            QList<qsizetype> all;
            for (qsizetype at = 0; at < caption.size(); ++at)
                all += at;
            return all;
        }};
    // The passes are the outer loop, so every caption tries its first initial before any falls
    // back. With "Tipos de Contrato" and "Tipos de Menús", the first takes T; the second fails,
    // then takes M in the next pass.
    for (const auto& candidates : passes) {
        for (qsizetype index = 0; index < captions.size(); ++index) {
            if (!waiting[index])
                continue;
            for (const qsizetype at : candidates(captions[index])) {
                const QChar letter = keyLetter(captions[index][at]);
                if (letter.isNull() || taken.contains(letter))
                    continue;
                taken += letter;
                result[index] = QString(captions[index]).insert(at, '&');
                waiting[index] = false;
                break;
            }
        }
    }
    // A letter is never shared: a menu that has two bars on one letter only moves between them, and the bar that the
    // letter chose before would no longer open.
    return result;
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

// An empty form or variant never matches, which keeps separators and command bars out. A matching
// bar whose right is missing does not end the search, since another bar may open the same form.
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
