#include "forms/key_scans.h"

#include "forms/key_boxes.h"
#include "forms/key_kinds.h"
#include "forms/key_stamps.h"
#include "forms/keys_on_their_way.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <algorithm>
#include <ranges>
#include <utility>

namespace nivar::keys {
namespace {

/// How much later than its burst allows a stalled display may stamp a scan's next key.
constexpr auto stallsTail = TypeAhead::jitter + TypeAhead::lateTail;

/// A key typed on its own on a message box answers it where it is one of its answers, at once: a letter presses
/// its button, not after the box has shown its click, so that the keys typed meanwhile are for what comes after
/// the box. An Enter, a Tab or a space typed less than half a second after a character, straight after it, goes
/// with it, nowhere, as does any key that is no answer. Whether the key is to be given to the box, which it
/// answers.
bool answerOnItsOwn(StandingBox& standing, int key, Qt::KeyboardModifiers modifiers, ulong stamp,
                    std::optional<ulong> characterBefore) {
    const bool withACharacter =
        characterBefore && withoutCtrlOrAlt(modifiers) &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Space) &&
        stampsApart(stamp, *characterBefore) < TypeAhead::withACharacter.count();
    if (withACharacter || !answersTheBox(standing.box, key, modifiers))
        return false;
    if (QAbstractButton* button = buttonOfLetter(standing.box, key, modifiers)) {
        button->click();
        return false;
    }
    return true;
}

/// The last of the keys that wait to have been pressed.
const HeldKey& lastPress(const Pending& pending) {
    return *std::ranges::find_if(std::views::reverse(pending.keys),
                                 [](const HeldKey& held) { return held.type == QEvent::KeyPress; });
}

/// The characters of the longest burst among the keys that wait: they are one burst but where a stall split them.
qsizetype characters(const Pending& pending) {
    qsizetype longest = 0;
    qsizetype burst = 0;
    std::optional<ulong> before;
    for (const HeldKey& held : pending.keys) {
        if (held.type != QEvent::KeyPress)
            continue;
        burst = before && !sameBurst(held.stamp, *before) ? 0 : burst;
        burst += typesACharacter(held.text, held.modifiers) ? 1 : 0;
        longest = std::max(longest, burst);
        before = held.stamp;
    }
    return longest;
}

/// Whether the keys that waited to be judged may be the head of a scan: two keys of a scan or more, in their burst, a
/// character among them. A stray key on its own is none.
bool aScansHead(const Pending& pending) {
    const auto presses =
        std::ranges::count_if(pending.keys, [](const HeldKey& held) { return held.type == QEvent::KeyPress; });
    return presses >= 2 && std::ranges::any_of(pending.keys, [](const HeldKey& held) {
               return held.type == QEvent::KeyPress && typesACharacter(held.text, held.modifiers);
           });
}

/// Whether the character, pressed on a form's dialog that the program opened of its own later than the burst of the
/// characters that wait there allows, fewer than the shortest scan's in a burst, but by up to `TypeAhead::lateTail`,
/// as late as a stalled display stamps a scan's next key, goes on with them: they may be the head of a scan that the
/// stall cut, which the dialog cannot tell from keys typed on it by hand until the keys after the stall do.
bool afterAStall(const Pending& pending, const KeyEvent& key) {
    return pending.onADialog && !key.repeat && typesACharacter(key.unicode, key.modifiers) &&
           characters(pending) < TypeAhead::shortestScan &&
           stampsApart(key.timestamp, lastPress(pending).stamp) < (TypeAhead::burst + stallsTail).count();
}

/// Whether the Tab, pressed on a form's dialog that the program opened of its own as late after fewer characters than
/// the shortest scan's as `afterAStall` allows, goes on with them: they may be an item's quantity that a stall cut from
/// the Tab and the code behind it. It waits with them for that code.
bool aQuantitysTabAfterAStall(const Pending& pending, const KeyEvent& key) {
    return pending.onADialog && !key.repeat && isTab(key.key, key.modifiers) && characters(pending) > 0 &&
           characters(pending) < TypeAhead::shortestScan && !pending.tabAcrossAStall &&
           stampsApart(key.timestamp, lastPress(pending).stamp) < (TypeAhead::burst + stallsTail).count();
}

} // namespace

PendingKeys::PendingKeys(HeldKeys& held, Boxes& boxes, const StampScale& scale, std::function<Instant()> now)
    : held_(held), boxes_(boxes), scale_(scale), now_(std::move(now)) {
    alone_.setSingleShot(true);
    alone_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&alone_, &QTimer::timeout, &alone_, [this] { nothingFollowed(); });
}

bool PendingKeys::takes(const StandingBox& top, const KeyEvent& key, Instant typed) {
    if (key.keyType == QEvent::KeyRelease && pendingPress(key.key)) {
        pending_->keys.push_back(heldFrom(key, top.beneath, typed));
        pending_->keys.back().behind = top.behind;
        return true;
    }
    if (key.keyType != QEvent::KeyPress)
        return false;
    // Stamped together after a stall, the keys before a form's key in its burst were typed for the window beneath,
    // as that key was: none reaches the dialog.
    if (pending_->endedByAnEnter) {
        if (actsOnAForm(key.key, key.modifiers) && sameBurst(key.timestamp, lastPendingPress().stamp))
            drop();
        else
            onItsOwn();
        return false;
    }
    // The Tab after a stall is a quantity's only where the code comes in its burst.
    if (pending_->tabAcrossAStall && isTab(lastPendingPress().key, lastPendingPress().modifiers)) {
        if (!goesOnWithThePending(key) || !typesACharacter(key.unicode, key.modifiers))
            onItsOwn();
        return false;
    }
    if (goesOnWithThePending(key))
        return false;
    if (afterAStall(*pending_, key))
        pending_->acrossAStall = true;
    else if (aQuantitysTabAfterAStall(*pending_, key))
        pending_->tabAcrossAStall = true;
    else
        onItsOwn(ofAScan(key.key, key.unicode, key.modifiers));
    return false;
}

void PendingKeys::add(const StandingBox& top, const KeyEvent& key, Instant typed) {
    pending_->keys.push_back(heldFrom(key, top.beneath, typed));
    pending_->keys.back().behind = top.behind;
    pending_->endedByAnEnter = isEnter(key.key, key.modifiers);
    awaitTheNextKey();
}

void PendingKeys::begin(const StandingBox& top, const KeyEvent& key, Instant typed,
                        std::optional<ulong> characterBefore) {
    // Keys left waiting on a box that another has covered since were typed on their own.
    if (pending_)
        onItsOwn();
    pending_ = Pending{.box = top.box,
                       .keys = {heldFrom(key, top.beneath, typed)},
                       .characterBefore = characterBefore,
                       .onADialog = top.behind->by == Raised::Dialog};
    pending_->keys.front().behind = top.behind;
    awaitTheNextKey();
}

Pending PendingKeys::takeAsAScan() {
    Pending scan = *std::exchange(pending_, std::nullopt);
    alone_.stop();
    return scan;
}

void PendingKeys::drop() {
    pending_.reset();
    alone_.stop();
}

/// Whether a key of the characters that wait to be judged was pressed so, whose release goes with it.
bool PendingKeys::pendingPress(int key) const {
    return std::ranges::any_of(pending_->keys,
                               [key](const HeldKey& held) { return held.type == QEvent::KeyPress && held.key == key; });
}

/// Whether the key goes on with the characters pressed on the box that wait to be judged, in the same burst: a
/// character, or the Enter or the Tab that ends their scan. Any other key, or one typed later, leaves them typed
/// on their own.
bool PendingKeys::goesOnWithThePending(const KeyEvent& key) const {
    return !key.repeat && sameBurst(key.timestamp, lastPendingPress().stamp) && ofThePendingsKind(key);
}

bool PendingKeys::waitsForItsTab(const KeyEvent& key) const {
    return pending_->tabAcrossAStall && isTab(key.key, key.modifiers) &&
           typesACharacter(lastPendingPress().text, lastPendingPress().modifiers) &&
           !sameBurst(key.timestamp, lastPendingPress().stamp);
}

const HeldKey& PendingKeys::lastPendingPress() const {
    return lastPress(*pending_);
}

qsizetype PendingKeys::charactersPending() const {
    return characters(*pending_);
}

bool PendingKeys::ofThePendingsKind(const KeyEvent& key) const {
    const bool characters = std::ranges::any_of(pending_->keys, [](const HeldKey& held) {
        return held.type == QEvent::KeyPress && typesACharacter(held.text, held.modifiers);
    });
    return typesACharacter(key.unicode, key.modifiers) || (characters && endsAScan(key.key, key.modifiers));
}

/// The keys pressed on the box wait for the key after them until the workstation's clock is past the last one's
/// stamp and the burst, with the margin that delivery takes: never by when a key was taken, since the window
/// system may deliver a scan key by key, some keys later than their stamps.
void PendingKeys::awaitTheNextKey() {
    const auto margin = std::clamp(scale_.lateness(), std::chrono::milliseconds(TypeAhead::delivery),
                                   std::chrono::milliseconds(TypeAhead::unseen));
    // Fewer than the shortest scan's characters on a form's dialog wait as long as a stall may hold a scan's tail.
    const bool mayBeCut = pending_->onADialog &&
                          typesACharacter(lastPendingPress().text, lastPendingPress().modifiers) &&
                          charactersPending() < TypeAhead::shortestScan;
    decideAt_ = scale_.momentOf(lastPendingPress().stamp) + TypeAhead::burst +
                (mayBeCut ? stallsTail : TypeAhead::jitter) + margin;
    allRead_ = false;
    waitUntilDecided();
}

void PendingKeys::waitUntilDecided() {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(decideAt_ - now_());
    alone_.start(std::clamp(left, std::chrono::milliseconds(1), std::chrono::milliseconds(TypeAhead::unseen)));
}

/// No key has come in time after the keys pressed on the box: they were typed on their own. A key still on its way
/// in the window system's queue tells, whatever else waits there; no other event does, since a touch screen's or
/// a mouse's may come on and on. Nor is the deadline's passing enough: an application that the workstation did
/// not run for a while finds the keys sent meanwhile still in its connection, so they are judged once the window
/// system has told that every key sent before the deadline has been read. What is left of their burst, should it
/// come still, is their rest.
void PendingKeys::nothingFollowed() {
    if (!pending_)
        return;
    if (QWindowSystemInterfacePrivate::peekWindowSystemEvent(QWindowSystemInterfacePrivate::Key) ||
        now_() < decideAt_) {
        waitUntilDecided();
        return;
    }
    if (!allRead_ && askWhetherKeysAreOnTheirWay([this, deadline = decideAt_] {
            if (pending_ && decideAt_ == deadline) {
                allRead_ = true;
                nothingFollowed();
            }
        }))
        return;
    onItsOwn(true);
}

/// The keys pressed on a message box that made no scan were typed on their own: each answers the box where it is
/// one of its answers, and goes nowhere otherwise, since a box takes no text; those after the answer were typed
/// for the window beneath once the box's work is done, as keys typed straight after an answer are. What follows
/// them on the box is their rest.
void PendingKeys::onItsOwn(bool cut) {
    const Pending pending = *std::exchange(pending_, std::nullopt);
    alone_.stop();
    StandingBox* standing = boxes_.find(*pending.box);
    // A box already answered otherwise keeps that answer.
    if (!standing || !pending.box->isVisible())
        return;
    // A form's dialog takes what is typed on it by hand, but for the head of a scan that a late key cut, as many
    // characters in a burst as the shortest scan: that reaches nothing, nor does the quantity held before it, and
    // what follows, however late, is its rest.
    if (standing->behind->by == Raised::Dialog) {
        if (!cut || characters(pending) < TypeAhead::shortestScan) {
            for (const HeldKey& key : pending.keys)
                held_.deliver(pending.box->windowHandle(), key);
            return;
        }
        standing->rest = lastPress(pending).stamp;
        standing->restEndedBy.reset();
        standing->restOfACutScan = true;
        if (standing->quantityFrom)
            held_.dropFrom(*standing, *std::exchange(standing->quantityFrom, std::nullopt));
        return;
    }
    standing->rest = lastPress(pending).stamp;
    standing->restEndedBy.reset();
    standing->restOfACutScan = cut && aScansHead(pending);
    // The code typed after an item's quantity and its Tab makes no scan: nothing of the item reaches the window.
    if (standing->quantityFrom)
        held_.dropFrom(*standing, *std::exchange(standing->quantityFrom, std::nullopt));
    std::optional<ulong> characterBefore = pending.characterBefore;
    // The keys whose presses were given to the box, and those held for the window: their releases go with them.
    std::vector<int> given;
    std::vector<int> held;
    const auto take = [](std::vector<int>& keys, int key) {
        const auto found = std::ranges::find(keys, key);
        return found != keys.end() && (keys.erase(found), true);
    };
    for (const HeldKey& key : pending.keys) {
        if (key.type == QEvent::KeyRelease) {
            if (take(given, key.key))
                held_.deliver(pending.box->windowHandle(), key);
            else if (take(held, key.key))
                held_.holdForBeneath(*standing, key);
        } else if (!pending.box->isVisible()) {
            held.push_back(key.key);
            held_.holdForBeneath(*standing, key);
        } else {
            if (answerOnItsOwn(*standing, key.key, key.modifiers, key.stamp, characterBefore)) {
                given.push_back(key.key);
                held_.deliver(pending.box->windowHandle(), key);
            }
            characterBefore = typesACharacter(key.text, key.modifiers) ? std::optional(key.stamp) : std::nullopt;
        }
    }
}

namespace {

/// Whether the key is of a scan's kind stamped later than its burst allows, but within half a second of the scan's last
/// key: it cannot be told from a key of that scan that the window system took late.
bool stampedLateForTheScan(const StandingBox& top, const KeyEvent& key, bool burstGoesOn) {
    return top.scanning && !burstGoesOn && top.lastPress &&
           stampsApart(key.timestamp, *top.lastPress) < TypeAhead::withACharacter.count() &&
           ofAScan(key.key, key.unicode, key.modifiers);
}

/// How long after the Enter before an item's Enter may come. On a form's dialog that the program opened of its own,
/// over a scan held for the window or the rest of one split, it may come stamped as late as a stalled display stamps a
/// key: the dialog stands for the cashier, and an Enter that may be the item's answers nothing of it.
std::chrono::milliseconds itemsEnterWithin(const StandingBox& top) {
    if (top.behind->by == Raised::Dialog)
        return TypeAhead::itemsEnter + TypeAhead::lateTail;
    return TypeAhead::itemsEnter;
}

/// The Enter that ends a scan held for the window, stamped so, is the first of its item's Enters: each one after it
/// within `itemsEnterWithin` of the one before, up to `TypeAhead::itemsEnters` in all, however late, is held with
/// it and answers nothing, as the quick sale's Enters behind a code.
void itemsEntersOfAScan(StandingBox& top, ulong stamp) {
    top.itemsEnter = stamp, top.itemsEnters = 1;
    top.itemsEntersHeld = true;
}

/// Whether the key, pressed on a box once it could be read, may be the late tail of a scan held for the window that no
/// Enter or Tab has ended, typed before the box could be read or once it could: a key of a scan's kind stamped up to
/// `TypeAhead::lateTail` later than the burst of its last key allows, as late as a stalled display stamps it, which on
/// a message box is none of its answers. Neither the box nor the window can tell such a key from one typed on its own:
/// the scan goes nowhere, and the key begins its rest.
bool lateTailOfAnUnendedScan(const StandingBox& top, const KeyEvent& key, bool burstGoesOn) {
    return top.scanning && !burstGoesOn && top.lastPress &&
           stampsApart(key.timestamp, *top.lastPress) < (TypeAhead::burst + stallsTail).count() &&
           ofAScan(key.key, key.unicode, key.modifiers) &&
           (top.behind->by == Raised::Dialog || !answersTheBox(top.box, key.key, key.modifiers));
}

/// Whether the key, pressed on a message box once it could be read, came within `TypeAhead::lateTail` of a form's key
/// typed before the box could be read and held for the window beneath: typed on from that one, as late as a stalled
/// display stamps it, for what that key leads to (F5 after F9 F9, the print's answer after F5), it is typed before
/// the box could be read as well.
bool afterAFormsKeyAhead(StandingBox& top, const KeyEvent& key) {
    const std::optional<ulong> formsKey = std::exchange(top.formsKeyAhead, std::nullopt);
    return formsKey && qobject_cast<const QMessageBox*>(top.box) &&
           stampsApart(key.timestamp, *formsKey) < TypeAhead::lateTail.count();
}

/// A form's key that the box takes nowhere: the keys that follow it are its rest, and no scan.
Verdict restAfterAFormsKey(StandingBox& top, const KeyEvent& key) {
    top.rest = key.timestamp;
    top.restEndedBy.reset();
    top.restOfACutScan = false;
    return Verdict::Taken;
}

} // namespace

Verdict Scans::judge(StandingBox& top, const KeyEvent& key, Instant typed) {
    const bool press = key.keyType == QEvent::KeyPress;
    if (press && rests_.ofTheRest(top, key))
        return Verdict::Taken;
    if (!press)
        return Verdict::Pass;
    const bool burstGoesOn = top.lastPress && sameBurst(key.timestamp, *top.lastPress);
    const bool lateForTheScan = stampedLateForTheScan(top, key, burstGoesOn);
    // Within its characters, the scan is split: nothing of it reaches the window, and what follows is its rest.
    // A scan typed before the box could be read is split only by a key that comes once it could: up to then, all
    // of it is the window's.
    if ((lateForTheScan || lateTailOfAnUnendedScan(top, key, burstGoesOn)) && top.lastCharacter && top.scanFrom &&
        (!top.scanUnread || boxes_.shownLongEnough(top, key.timestamp)))
        return rests_.splitScan(top, key);
    const Press step = follow(top, key, burstGoesOn, lateForTheScan);
    // The Tab straight after the characters of a scan too short to be a code ends an item's quantity, whose code is
    // still to come; its Enter, or a key of no scan, ends the item.
    const bool tabAfterACharacter = key.key == Qt::Key_Tab && withoutCtrlOrAlt(key.modifiers) && step.characterBefore;
    if (step.enter || !ofAScan(key.key, key.unicode, key.modifiers))
        top.quantityFrom.reset();
    const auto endsAQuantity = [&](Verdict verdict) {
        if (tabAfterACharacter && top.scanning && top.scanFrom && aQuantity(top))
            top.quantityFrom = top.scanFrom;
        return verdict;
    };
    if (!boxes_.couldBeRead(top, key.timestamp) || afterAFormsKeyAhead(top, key))
        return endsAQuantity(beforeItCouldBeRead(top, key, typed, step));
    // Prompts and question forms take what is typed on them once they could be seen. So does a form's dialog that
    // the program opened of its own, but for a scan, which is the window's as on a message box: what such a dialog
    // asks for (the copies, a printer) is typed by hand.
    const bool dialog = top.behind->by == Raised::Dialog;
    if (!qobject_cast<const QMessageBox*>(top.box) && !dialog)
        return Verdict::Pass;
    // A scan goes on: its keys are the window's.
    if (top.scanning) {
        if (step.nextScan) {
            top.scanFrom = held_.keys().size();
            top.scanUnread = false;
        }
        return endsAQuantity(held_.holdForBeneath(top, key, typed, true));
    }
    if (pending_.on(top.box))
        return endsAQuantity(withThePending(top, key, typed, step));
    return dialog ? onItsOwnOnADialog(top, key, typed, step) : onItsOwnOnTheBox(top, key, typed, step);
}

bool Scans::aQuantity(const StandingBox& top) const {
    const std::deque<HeldKey>& held = held_.keys();
    const auto from = held.begin() + std::ptrdiff_t(std::min(*top.scanFrom, held.size()));
    return std::count_if(from, held.end(), [](const HeldKey& each) {
               return each.type == QEvent::KeyPress && typesACharacter(each.text, each.modifiers);
           }) < TypeAhead::shortestScan;
}

/// The press on the box goes on with the scan, or not, and with the Enters of the item whose code raised the box.
Scans::Press Scans::follow(StandingBox& top, const KeyEvent& key, bool burstGoesOn, bool lateForTheScan) {
    // After the Enter or the Tab that ended its characters, an Enter or a Tab goes with it, as one typed so after
    // a character goes with it: never an answer to the box. A Tab after an Enter begins the next item, as the Tab
    // that a scanner sends before a code.
    const bool enter = (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && withoutCtrlOrAlt(key.modifiers);
    const bool endsTheScanLate =
        lateForTheScan && !top.lastCharacter && endsAScan(key.key, key.modifiers) && (enter || !top.lastEnter);
    const bool character = typesACharacter(key.unicode, key.modifiers);
    // Before the box could be read, a character or a Tab so late within a scan goes on with it, as the Tab after an
    // item's quantity: all of the scan is the window's, or nothing of it once a key comes so late after the box could
    // be read.
    const bool tab = key.key == Qt::Key_Tab && withoutCtrlOrAlt(key.modifiers);
    const bool lateWithinTheScan = lateForTheScan && (character || tab) && top.lastCharacter && top.scanUnread;
    const std::optional<ulong> pressBefore = std::exchange(top.lastPress, key.timestamp);
    const bool afterAnEnter = std::exchange(top.lastEnter, enter);
    const bool wasScanning = top.scanning;
    top.scanning = endsTheScanLate || lateWithinTheScan ||
                   (top.scanning && burstGoesOn && ofAScan(key.key, key.unicode, key.modifiers));
    if (!top.scanning)
        top.scanFrom.reset();
    // The Enters of the item whose code raised the box: each one within `TypeAhead::itemsEnter` of the one before, or
    // as late as `itemsEnterWithin` allows, up to `TypeAhead::itemsEnters` in all, however late, answers nothing.
    const bool ofTheItem = enter && top.itemsEnter && top.itemsEnters < TypeAhead::itemsEnters &&
                           stampsApart(key.timestamp, *top.itemsEnter) < itemsEnterWithin(top).count();
    if (ofTheItem)
        top.itemsEnter = key.timestamp, ++top.itemsEnters;
    else
        top.itemsEnter.reset();
    const std::optional<ulong> characterBefore =
        std::exchange(top.lastCharacter, character ? std::optional(key.timestamp) : std::nullopt);
    // The Enter that ends the characters of a scan held for the window begins its item's Enters, which go with it.
    if (enter && wasScanning && characterBefore)
        itemsEntersOfAScan(top, key.timestamp);
    // A character or a Tab after the Enter that ended a scan, in its burst, begins the next, as an item without a
    // quantity does: a key stamped late within that one leaves the scan before it whole.
    const bool nextScan =
        top.scanning && afterAnEnter && (character || (key.key == Qt::Key_Tab && withoutCtrlOrAlt(key.modifiers)));
    return {.enter = enter,
            .character = character,
            .ofTheItem = ofTheItem,
            .characterBefore = characterBefore,
            .nextScan = nextScan,
            .pressBefore = pressBefore};
}

/// A key pressed on the box before it could be read.
Verdict Scans::beforeItCouldBeRead(StandingBox& top, const KeyEvent& key, Instant typed, const Press& press) {
    // The answers typed first go to a form's dialog that the program opened of its own.
    if (top.behind->by == Raised::Dialog) {
        top.othersTypedAhead = top.othersTypedAhead || !answersADialog(key.key, key.modifiers);
        if (!top.othersTypedAhead && !held_.answersWaiting())
            return Verdict::Pass;
        // After those typed before it that wait to be given to it.
        if (!top.othersTypedAhead) {
            held_.holdForBeneath(top, key, typed);
            held_.keys().back().answersTheDialog = true;
            return Verdict::Held;
        }
    }
    unread(top, key.timestamp, held_.keys().size(), press);
    top.formsKeyAhead = actsOnAForm(key.key, key.modifiers) ? std::optional(key.timestamp) : std::nullopt;
    return held_.holdForBeneath(top, key, typed);
}

/// A press typed before the box could be read, held at `at`: a scan typed so is the window's, as a whole, and a key
/// stamped late within it once the box could be read leaves nothing of it (`Rests::splitScan`).
void Scans::unread(StandingBox& top, ulong stamp, std::size_t at, const Press& press) {
    if ((press.character && !top.scanning) || press.nextScan) {
        top.scanFrom = rests_.scanBegins(stamp, at);
        top.scanUnread = true;
    }
    top.scanning = top.scanning || press.character;
    if (top.behind->by == Raised::Dialog && press.enter && top.scanning && !top.itemsEnter)
        itemsEntersOfAScan(top, stamp);
}

/// The keys held for the window beneath while the action that opened a form's dialog of its own ran, held behind it
/// now, were typed before it could be read: the dialog goes on from them as from keys typed on it so, a scan among
/// them and its item's Enters, which a key stamped late once it could be read splits or follows.
void Scans::typedBeforeItShowed(StandingBox& top) {
    const std::deque<HeldKey>& held = held_.keys();
    for (std::size_t at = 0; at < held.size(); ++at) {
        const HeldKey& each = held[at];
        if (each.type != QEvent::KeyPress || each.behind != top.behind)
            continue;
        const KeyEvent key(nullptr, each.stamp, each.type, each.key, each.modifiers, each.text);
        boxes_.couldBeRead(top, each.stamp);
        const bool burstGoesOn = top.lastPress && sameBurst(each.stamp, *top.lastPress);
        const Press step = follow(top, key, burstGoesOn, stampedLateForTheScan(top, key, burstGoesOn));
        if (step.enter || !ofAScan(each.key, each.text, each.modifiers))
            top.quantityFrom.reset();
        unread(top, each.stamp, at, step);
        // The Tab straight after an item's quantity, as on the dialog: the code after it goes with the quantity.
        if (isTab(each.key, each.modifiers) && step.characterBefore && top.scanning && top.scanFrom &&
            std::count_if(held.begin() + std::ptrdiff_t(*top.scanFrom), held.begin() + std::ptrdiff_t(at),
                          [](const HeldKey& key) {
                              return key.type == QEvent::KeyPress && typesACharacter(key.text, key.modifiers);
                          }) < TypeAhead::shortestScan)
            top.quantityFrom = top.scanFrom;
    }
    // The keys at the front that go on while the dialog stands, to it or to a window of their own, leave before it:
    // where the scan and its quantity begin counts from the keys that stay.
    std::size_t leaving = 0;
    while (leaving < held.size() && (held[leaving].answersTheDialog || held[leaving].behind != top.behind))
        ++leaving;
    for (std::optional<std::size_t>* from : {&top.scanFrom, &top.quantityFrom})
        if (*from)
            **from -= std::min(leaving, **from);
}

/// A key pressed on the message box on which characters wait to be judged, in their burst.
Verdict Scans::withThePending(StandingBox& top, const KeyEvent& key, Instant typed, const Press& press) {
    if (press.character || pending_.waitsForItsTab(key)) {
        pending_.add(top, key, typed);
        return Verdict::Taken;
    }
    // Ended by an Enter, too few characters to be a code are no scan: on a form's dialog, they were typed for it, and
    // the Enter with them. Across a stall, the Enter waits with them for the key in its burst, which tells.
    if (press.enter && pending_.charactersPending() < TypeAhead::shortestScan && top.behind->by == Raised::Dialog) {
        if (pending_.acrossAStall()) {
            pending_.add(top, key, typed);
            return Verdict::Taken;
        }
        pending_.onItsOwn();
        return Verdict::Pass;
    }
    // On a message box, they are the late tail of a scan, or keys typed on their own, which cannot be told; on a
    // form's dialog, as many characters in a burst as a scan's after a stall, a scan that the stall cut. They reach
    // nothing and answer nothing, a button's letter among them, and the Enter or the Tab, with the keys of its burst,
    // goes with them, as the rest of keys on their own.
    if (pending_.charactersPending() < TypeAhead::shortestScan ? press.enter : pending_.acrossAStall()) {
        // The Enter that ends a scan that the stall cut begins the Enters of its item, which go with it however late.
        if (press.enter && pending_.charactersPending() >= TypeAhead::shortestScan)
            top.itemsEnter = key.timestamp, top.itemsEnters = 1, top.itemsEntersHeld = false;
        pending_.drop();
        top.rest = key.timestamp;
        top.restEndedBy = press.enter ? Qt::Key_Return : Qt::Key_Tab;
        top.restOfACutScan = false;
        return Verdict::Taken;
    }
    // The Enter or the Tab after the characters ends a scan, every key of which is the window's.
    top.scanning = true;
    top.scanFrom = held_.keys().size();
    top.scanUnread = false;
    const Pending scan = pending_.takeAsAScan();
    for (const HeldKey& held : scan.keys)
        held_.holdForBeneath(top, held, true);
    if (press.enter)
        itemsEntersOfAScan(top, key.timestamp);
    return held_.holdForBeneath(top, key, typed, true);
}

/// A key pressed on a form's dialog that the program opened of its own once it could be read, in no scan: the
/// dialog's, but for an Enter of the item of a scan held for the window beneath, and a form's key, which such a dialog
/// takes nowhere, as a message box: it was typed for the window beneath, whose keys before it a stall may have cut,
/// and what follows it is its rest. A character, or a Tab before one, waits for the keys after it to tell whether it
/// begins a scan.
Verdict Scans::onItsOwnOnADialog(StandingBox& top, const KeyEvent& key, Instant typed, const Press& press) {
    if (press.character || (key.key == Qt::Key_Tab && withoutCtrlOrAlt(key.modifiers))) {
        pending_.begin(top, key, typed, press.characterBefore);
        return Verdict::Taken;
    }
    if (press.ofTheItem)
        return top.itemsEntersHeld ? held_.holdForBeneath(top, key, typed, true) : Verdict::Taken;
    if (actsOnAForm(key.key, key.modifiers))
        return restAfterAFormsKey(top, key);
    return Verdict::Pass;
}

/// A key pressed on the message box once it could be read, in no scan.
Verdict Scans::onItsOwnOnTheBox(StandingBox& top, const KeyEvent& key, Instant typed, const Press& press) {
    // A character, or a Tab before one, may begin a scan: the keys after it tell.
    if (press.character || (key.key == Qt::Key_Tab && withoutCtrlOrAlt(key.modifiers))) {
        pending_.begin(top, key, typed, press.characterBefore);
        return Verdict::Taken;
    }
    // An item's Enter stamped late goes with its item: held with its scan, or nowhere with the code that raised the
    // box.
    if (press.ofTheItem)
        return top.itemsEntersHeld ? held_.holdForBeneath(top, key, typed, true) : Verdict::Taken;
    if (press.pressBefore &&
        held_.answersWhatTheHeldKeysOpen(top, key.key, key.modifiers, key.timestamp, *press.pressBefore))
        return held_.holdForBeneath(top, key, typed);
    if (top.behind->by == Raised::Notice && !answersTheBox(top.box, key.key, key.modifiers) &&
        actsOnAForm(key.key, key.modifiers))
        return pastTheNotice(top, key, typed);
    // A form's key that a box takes nowhere leaves what was typed after it for what it would have opened (the
    // amount after F8): the keys that follow it are its rest, and no scan.
    if (actsOnAForm(key.key, key.modifiers))
        return restAfterAFormsKey(top, key);
    return answerOnItsOwn(top, key.key, key.modifiers, key.timestamp, press.characterBefore) ? Verdict::Pass
                                                                                             : Verdict::Taken;
}

/// A notice asks nothing: a form's key pressed on it on its own once it could be read is the next step of a user
/// who has read it, in the window beneath. It takes the notice away, as the notice's button does, and waits for
/// that window behind the keys held for it, as a key typed straight after an answer does.
Verdict Scans::pastTheNotice(StandingBox& top, const KeyEvent& key, Instant typed) {
    auto* notice = qobject_cast<QMessageBox*>(top.box);
    const Verdict held = held_.holdForBeneath(top, key, typed);
    if (QAbstractButton* button = notice->defaultButton() ? notice->defaultButton() : notice->escapeButton())
        button->click();
    return held;
}

} // namespace nivar::keys
