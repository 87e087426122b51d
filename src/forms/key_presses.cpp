#include "forms/key_presses.h"

#include "forms/key_kinds.h"

#include <QApplication>

namespace nivar::keys {

void Presses::markRepeat(KeyEvent& key) {
    if (key.keyType == QEvent::KeyRelease) {
        key.repeat = repeats_.release(key.key, key.timestamp, key.repeat);
        return;
    }
    key.repeat = repeats_.press(key.key, key.timestamp, key.repeat);
    if (!key.repeat)
        down_ = Down{.key = key.key, .stamp = key.timestamp};
}

void Presses::pressDelivered(QWindow* window, const KeyEvent& key) {
    if (down_ && down_->key == key.key && down_->stamp == key.timestamp && !down_->window)
        down_->window = window, down_->control = focusIn(window), down_->moved = false;
}

void Presses::windowsMoved() {
    if (down_)
        down_->moved = true;
}

void Presses::focusMoved(const QWindow* focus) {
    if (down_ && focus != down_->window)
        down_->moved = true;
}

/// A key held down is one press wherever it was pressed: its repeats, and the releases that go with them, act
/// only where a keyboard's repeat is meant to (`keys::repeatsAsTyped`), in the control of the window that took the
/// press, while no window has opened or closed, no action runs there and no keys wait for it. Anywhere else, or
/// where the press itself reached nothing or still waits to be given back, they reach nothing, until the key is
/// pressed again. A key pressed where this program did not see it, in another program's window, repeats where
/// the focus stands, as in any program.
Verdict Presses::asARepeat(QWindow* target, const KeyEvent& key, bool free) const {
    const bool unseen = !down_ || down_->key != key.key;
    const bool where =
        unseen || (down_->window && down_->window == target && !down_->moved && focusIn(target) == down_->control);
    return where && free && repeatsAsTyped(key.key, key.unicode, key.modifiers) ? Verdict::Pass : Verdict::Taken;
}

/// The control that has the focus of the window, or would have it once the window is active.
QWidget* Presses::focusIn(const QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (window && top->windowHandle() == window)
            return top->focusWidget();
    }
    return nullptr;
}

} // namespace nivar::keys
