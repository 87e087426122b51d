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
    // The Enter that ends a code of the rest begins the Enters of its item, which go with it however late, and each
    // Enter of the rest after it is one of them: the next may come as long after it as after the Enter before.
    if (enter && top.lastCharacter)
        top.itemsEnter = key.timestamp, top.itemsEnters = 1, top.itemsEntersHeld = false;
    else if (enter && top.itemsEnter && !top.itemsEntersHeld)
        top.itemsEnter = key.timestamp, ++top.itemsEnters;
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
std::size_t Rests::scanBegins(ulong stamp, std::optional<std::size_t> character) const {
    const std::deque<HeldKey>& held = held_.keys();
    const std::size_t at = character.value_or(held.size());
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

} // namespace nivar::keys
