#include "forms/key_held.h"

#include "forms/key_actions.h"
#include "forms/key_boxes.h"
#include "forms/key_dialogs.h"
#include "forms/key_kinds.h"
#include "forms/key_stamps.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

namespace nivar::keys {

bool sameBurst(ulong stamp, ulong before) {
    return stampsApart(stamp, before) <= (TypeAhead::burst + TypeAhead::jitter).count();
}

HeldKey heldFrom(const KeyEvent& key, QWindow* beneath, Instant typed) {
    return {.beneath = beneath,
            .typedFor = beneath != nullptr,
            .type = key.keyType,
            .key = key.key,
            .modifiers = key.modifiers,
            .text = key.unicode,
            .repeat = key.repeat,
            .count = key.repeatCount,
            .typed = typed,
            .stamp = key.timestamp};
}

Verdict HeldKeys::hold(const KeyEvent& key, QWindow* beneath, Instant typed, std::shared_ptr<Behind> behind) {
    HeldKey held = heldFrom(key, forTheHeldKeys(beneath), typed);
    // It waits for the action of the window that it was sent to, which may be the dialog's own.
    held.waitsFor = actions_.actionOf(beneath);
    held.behind = std::move(behind);
    held_.push_back(std::move(held));
    return Verdict::Held;
}

/// The window that a key held behind the keys held before it goes to: a key that the window system sends to a
/// dialog that one of those keys opened over their window, given back, was typed after them, for what they lead
/// to. It goes to their window, or to the dialog that stands over it when its turn comes, and not nowhere once
/// that dialog has closed.
QWindow* HeldKeys::forTheHeldKeys(QWindow* target) const {
    QWindow* window = held_.empty() ? nullptr : held_.back().beneath.data();
    QWindow* blocking = nullptr;
    if (target && window && window != target &&
        QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking) && blocking == target)
        return window;
    return target;
}

bool HeldKeys::behindHeldKeys(const QWindow* target) const {
    return !held_.empty() && (keysDue() || held_.front().beneath == target);
}

Verdict HeldKeys::holdForBeneath(StandingBox& top, const KeyEvent& key, Instant typed, bool scan) {
    return holdForBeneath(top, heldFrom(key, top.beneath, typed), scan);
}

Verdict HeldKeys::holdForBeneath(StandingBox& top, HeldKey key, bool scan) {
    if (key.type == QEvent::KeyPress)
        top.heldDown.push_back(key.key);
    else if (const auto down = std::ranges::find(top.heldDown, key.key); down != top.heldDown.end())
        top.heldDown.erase(down);
    key.beneath = top.beneath;
    key.waitsFor = actions_.actionOf(top.beneath);
    key.behind = top.behind;
    key.scan = scan;
    held_.push_back(std::move(key));
    return Verdict::Held;
}

void HeldKeys::itemsEntersGoWithTheBox() {
    // The Enters held behind a code given back that raised the box are its item's, and go with the box.
    for (HeldKey& key : held_) {
        if (key.type == QEvent::KeyPress && key.key != Qt::Key_Return && key.key != Qt::Key_Enter)
            break;
        key.scan = false;
    }
}

void HeldKeys::holdBehind(StandingBox& standing, const QWindow* beneath, const std::shared_ptr<Behind>& behind,
                          Raised by) {
    std::vector<int> answering;
    if (const std::uint64_t action = actions_.actionOf(beneath)) {
        for (HeldKey& key : held_) {
            if (key.beneath == beneath && (!actions_.running(key.waitsFor) || key.waitsFor == action)) {
                key.waitsFor = action;
                key.behind = behind;
                if (by == Raised::Dialog)
                    key.answersTheDialog = Boxes::answersFirst(standing, answering, key);
            }
        }
    }
}

/// Whether the held key at that place is a letter of the box's that was typed on its own: no character follows
/// it in the same burst.
bool HeldKeys::letterOnItsOwn(const QWidget& box, std::size_t at) const {
    const HeldKey& letter = held_[at];
    if (letter.type != QEvent::KeyPress || !buttonOfLetter(&box, letter.key, letter.modifiers))
        return false;
    for (std::size_t next = at + 1; next < held_.size(); ++next) {
        if (held_[next].type == QEvent::KeyPress)
            return !typesACharacter(held_[next].text, held_[next].modifiers) ||
                   !sameBurst(held_[next].stamp, letter.stamp);
    }
    return true;
}

/// An Enter, Esc or space, or a letter of one of the box's buttons, that reached the box on its own, before any
/// other key, was typed to answer the box, by a user who knew that it would come or who held the key down: it
/// goes with the box, and the user presses it again once the box has been read. The keys that wait first to be
/// given back are those: held behind the box, held while the work that raised it ran, or behind a key given back
/// that raised it. The keys from the first other one on were typed for the window beneath: a scan, with the Enter
/// that ends it, or the keys that act there. A scan typed on the box once it could be read answers nothing.
void HeldKeys::dropAnswers(const QWidget& box) {
    while (!held_.empty() && !held_.front().scan &&
           (held_.front().type == QEvent::KeyRelease || answersABox(held_.front().key, held_.front().modifiers) ||
            letterOnItsOwn(box, 0)))
        held_.pop_front();
}

/// A form's key held for the window beneath a message box, typed before the box could be read, leads to what the
/// cashier typed it for, as F5 or the cash's Enter to the print that the save offers: an Enter or an Esc pressed on
/// the box straight after the keys held so, within `TypeAhead::lateTail` of the last, once it could be read, is one
/// typed ahead for that dialog, and waits behind them; it is never the box's, which stands for the cashier. One typed
/// later, or after a key that went elsewhere (what is left of a scan, a key on its own), answers it.
bool HeldKeys::answersWhatTheHeldKeysOpen(const StandingBox& top, int key, Qt::KeyboardModifiers modifiers, ulong stamp,
                                          ulong pressBefore) const {
    if (!answersADialog(key, modifiers))
        return false;
    const auto behindTheBox = [&top](const HeldKey& held) {
        return held.type == QEvent::KeyPress && held.behind == top.behind && !held.scan;
    };
    const auto last = std::ranges::find_if(std::views::reverse(held_),
                                           [](const HeldKey& held) { return held.type == QEvent::KeyPress; });
    if (last == held_.rend() || !behindTheBox(*last) || last->stamp != pressBefore ||
        stampsApart(stamp, last->stamp) >= TypeAhead::lateTail.count())
        return false;
    return std::any_of(last, held_.rend(), [&behindTheBox](const HeldKey& held) {
        return behindTheBox(held) && actsOnAForm(held.key, held.modifiers);
    });
}

/// The window that the key goes to when it is given back: the one it was typed for, or the dialog that now
/// stands over it; none where the window that it was typed for has gone.
QWindow* HeldKeys::destination(const HeldKey& key) {
    QWindow* window = !key.typedFor                             ? QGuiApplication::focusWindow()
                      : key.beneath && key.beneath->isVisible() ? key.beneath.data()
                                                                : nullptr;
    QWindow* blocking = nullptr;
    if (window && QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking) && blocking)
        return blocking;
    return window;
}

/// Whether the key may be given back now: once the action that it waits for has ended; or, held only because that
/// action ran there, behind no box, to a dialog that the action has opened over its window since, which takes the
/// keys typed ahead for what the action leads to, as it takes those that the window system hands it late.
bool HeldKeys::due(const HeldKey& key) const {
    if (toTheDialog(key) || !actions_.running(key.waitsFor))
        return true;
    const QWindow* to = destination(key);
    return !key.behind && key.typedFor && to && to != key.beneath.data();
}

/// Whether the key is an answer typed first for the form's dialog that stands on top, shown, which takes it.
bool HeldKeys::toTheDialog(const HeldKey& key) const {
    return key.answersTheDialog && !boxes_.empty() && boxes_.top().behind == key.behind &&
           boxes_.top().box->isVisible();
}

/// Whether the key waits for the box on top to be answered. Over a form's dialog that the program opened of its
/// own, only the keys held behind it wait: one held for a window that the dialog opened since (the preview from
/// the print) or for the dialog's own action goes as where no box stands.
bool HeldKeys::waitsForTheBox(const HeldKey& key) const {
    if (boxes_.empty() || toTheDialog(key))
        return false;
    return boxes_.top().behind->by != Raised::Dialog || key.behind == boxes_.top().behind;
}

bool HeldKeys::answersWaiting() const {
    return std::ranges::any_of(held_, [this](const HeldKey& key) { return toTheDialog(key); });
}

/// Whether the last press held of the key, whose release is held now, goes to that dialog: its release goes too.
bool HeldKeys::pressedForTheDialog(int key) const {
    for (auto each = std::next(held_.rbegin()); each != held_.rend(); ++each) {
        if (each->type == QEvent::KeyPress && each->key == key)
            return each->answersTheDialog;
    }
    return false;
}

/// Whether the key reaches its window, by what raised the box that it was held behind. Behind a refusal, the keys
/// were typed for what the refused work would have led to, and reach nothing, wherever the cursor stands; behind
/// a refusal of a line they are the next item's.
bool HeldKeys::reaches(const HeldKey& key) {
    return !key.behind || key.behind->by != Raised::Refusal;
}

void HeldKeys::giveBackLater() {
    if (scheduled_ || held_.empty() || waitsForTheBox(held_.front()))
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { giveBackNext(); }, Qt::QueuedConnection);
}

/// One key at a time, each after the work of the one before, which may raise another box that the keys after it
/// then wait for. A key waits for the action of its window that it was held in, and then reaches that window;
/// a dialog that stands over the window then was opened by a key given back before it, and takes it.
void HeldKeys::giveBackNext() {
    scheduled_ = false;
    if (held_.empty() || waitsForTheBox(held_.front()) || !due(held_.front()) ||
        actions_.busy(destination(held_.front())))
        return;
    const HeldKey key = held_.front();
    held_.pop_front();
    // To the dialog that now stands over the key's window, if one does: Qt drops a key given to a blocked window.
    QWindow* window = destination(key);
    // The next key is due before this one is taken: a key that opens a dialog returns only once the dialog has
    // closed, and the keys after it were typed for the dialog.
    giveBackLater();
    // A key typed for a window that has closed since means nothing to the one that has the focus now.
    if ((key.typedFor && !window) || !reaches(key))
        return;
    activate(window);
    deliver(window, key);
}

void HeldKeys::dropFrom(StandingBox& top, std::size_t from) {
    const auto first = held_.begin() + std::ptrdiff_t(std::min(from, held_.size()));
    for (auto each = first; each != held_.end(); ++each) {
        if (each->type == QEvent::KeyPress)
            if (const auto down = std::ranges::find(top.heldDown, each->key); down != top.heldDown.end())
                top.heldDown.erase(down);
    }
    held_.erase(first, held_.end());
}

/// Gives the key to the window as the window system gave it first, past the judging here.
void HeldKeys::deliver(QWindow* window, const HeldKey& key) {
    // An Enter given back straight after a character given back ends a code, as one that the window system sends.
    const bool fresh = key.type == QEvent::KeyPress && !key.repeat;
    const bool endsACode = fresh && delivering_.afterACharacter &&
                           (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && withoutCtrlOrAlt(key.modifiers);
    if (fresh) {
        delivering_.afterACharacter = typesACharacter(key.text, key.modifiers);
        delivering_.lastPress = key.stamp;
        delivering_.lastPressTo = window;
    }
    const HeldKey* outerGiving = std::exchange(delivering_.giving, &key);
    const std::optional<Typed> outer = std::exchange(delivering_.key, Typed{key.typed, key.stamp, endsACode});
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, key.stamp, key.type, key.key, key.modifiers, key.text, key.repeat, key.count);
    delivering_.key = outer;
    delivering_.giving = outerGiving;
}

} // namespace nivar::keys
