#include "forms/key_rests.h"

#include "forms/key_boxes.h"
#include "forms/key_kinds.h"
#include "forms/key_stamps.h"
#include "forms/type_ahead.h"

#include <algorithm>

namespace nivar::keys {

/// Whether the key pressed on the box is of the rest of keys judged typed on their own there: within
/// `TypeAhead::lateTail` of the key before, or of a scan's kind however late where the rest is a scan cut within its
/// characters, up to the Enter or the Tab that ends it, and in the burst of the key before from there on, as the
/// code that a scanner sends after a quantity and its Tab, up to its Enter, or the Enters that follow a scan's. The
/// rest of a scan that a late key split cannot be told from keys typed on after a stray one; neither makes a scan nor
/// answers the box, and a key of it goes nowhere, however the window system marks it, and so do its repeats. A key of
/// any other kind after an Enter that ended it, a Tab, a scan or a form's key, is not of it.
bool Rests::ofTheRest(StandingBox& top, const KeyEvent& key) {
    const bool enter = (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && withoutCtrlOrAlt(key.modifiers);
    const bool withTheEnd = !top.restEndedBy || *top.restEndedBy == Qt::Key_Tab || enter;
    // A scan cut within its characters, the rest's own or the code after the Tab that ended it, goes on however
    // late: the keys of a scan's kind that follow are its tail, up to the Enter or the Tab that ends them.
    const bool cut =
        !top.restEndedBy ? top.restOfACutScan : *top.restEndedBy == Qt::Key_Tab && top.lastCharacter.has_value();
    const bool goesOn = top.rest && withTheEnd &&
                        ((cut && ofAScan(key.key, key.unicode, key.modifiers)) ||
                         (top.restEndedBy ? sameBurst(key.timestamp, *top.rest)
                                          : stampsApart(key.timestamp, *top.rest) < TypeAhead::lateTail.count()));
    if (!goesOn) {
        top.rest.reset();
        return false;
    }
    // Characters of the rest in one burst, before its end, are what is left of a scan: cut again, its tail still
    // comes however late.
    const bool character = typesACharacter(key.unicode, key.modifiers);
    if (!top.restEndedBy && character && sameBurst(key.timestamp, *top.rest))
        top.restOfACutScan = true;
    top.lastPress = key.timestamp;
    // The Enter that ends a code of the rest begins the Enters of its item, which go with it however late.
    if (enter && top.lastCharacter)
        top.itemsEnter = key.timestamp, top.itemsEnters = 1, top.itemsEntersHeld = false;
    top.lastCharacter = character ? std::optional(key.timestamp) : std::nullopt;
    // After a Tab, the Enter that ends the code sent after it ends the rest anew: a Tab after it begins the next item.
    if (enter || (!top.restEndedBy && endsAScan(key.key, key.modifiers)))
        top.restEndedBy = enter ? Qt::Key_Return : Qt::Key_Tab;
    if (stampsApart(key.timestamp, *top.rest) > 0)
        top.rest = key.timestamp;
    return true;
}

/// Where in the keys held a scan whose first character is stamped so begins: at that character, or at the Tab
/// pressed and released just before it in its burst.
std::size_t Rests::scanBegins(ulong stamp) const {
    const std::deque<HeldKey>& held = held_.keys();
    const std::size_t at = held.size();
    const bool tabBefore = at >= 2 && held[at - 2].type == QEvent::KeyPress && held[at - 2].key == Qt::Key_Tab &&
                           held[at - 1].type == QEvent::KeyRelease && held[at - 1].key == Qt::Key_Tab &&
                           withoutCtrlOrAlt(held[at - 2].modifiers) && sameBurst(stamp, held[at - 2].stamp);
    return tabBefore ? at - 2 : at;
}

/// A scan split within its characters by a key stamped late, typed on the box once it could be read or before: the
/// keys held of it are dropped, their releases go to the box, and the late key begins its rest.
Verdict Rests::splitScan(StandingBox& top, const KeyEvent& key) {
    // The quantity before a code, held, goes with it.
    held_.dropFrom(top, std::min(*top.scanFrom, top.quantityFrom.value_or(*top.scanFrom)));
    top.quantityFrom.reset();
    top.scanning = false;
    top.scanFrom.reset();
    top.rest = *top.lastPress;
    top.restEndedBy.reset();
    top.restOfACutScan = true;
    ofTheRest(top, key);
    return Verdict::Taken;
}

/// The keys held behind the dialog end with characters, each in the burst of the one before, a Tab just before the
/// first among them: a scan typed before the dialog could be read, whose tail may still come, and which a key of it
/// typed once the dialog could be read splits (`Scans::lateTailOnADialog`), all of it, from its first character on.
void Rests::scanHeldBehind(StandingBox& top, const std::deque<HeldKey>& held) {
    std::optional<std::size_t> from;
    std::optional<std::size_t> last;
    for (std::size_t at = 0; at < held.size(); ++at) {
        const HeldKey& key = held[at];
        if (key.behind != top.behind || key.type != QEvent::KeyPress)
            continue;
        const bool burst = last && sameBurst(key.stamp, held[*last].stamp);
        const bool tabBefore = burst && held[*last].key == Qt::Key_Tab && withoutCtrlOrAlt(held[*last].modifiers);
        if (!typesACharacter(key.text, key.modifiers))
            from.reset();
        else if (!from || !burst)
            from = tabBefore ? *last : at;
        last = at;
    }
    if (!from)
        return;
    top.scanning = true;
    top.scanUnread = true;
    // The keys at the front that go on while the dialog stands, to it or to a window of their own, leave before it.
    std::size_t leaving = 0;
    while (leaving < *from && (held[leaving].answersTheDialog || held[leaving].behind != top.behind))
        ++leaving;
    top.scanFrom = *from - leaving;
    top.lastPress = top.lastCharacter = held[*last].stamp;
}

} // namespace nivar::keys
