#include "forms/key_dialogs.h"

#include "forms/key_boxes.h"
#include "forms/key_kinds.h"
#include "forms/key_stamps.h"
#include "forms/orphan_keys.h"

#include <QApplication>
#include <QWidget>
#include <private/qguiapplication_p.h>

#include <algorithm>

namespace nivar::keys {

void Focus::moved(QWindow* focus) {
    last_ = focus;
    over_ = focus ? focus->transientParent() : nullptr;
}

QWindow* Focus::window() const {
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    return last_ ? last_.data() : over_.data();
}

void AnsweredDialog::closed(std::optional<ulong> shown, ulong by) {
    shown_ = shown;
    last_ = by;
}

bool AnsweredDialog::goesWithIt(const KeyEvent& key) {
    if (key.keyType == QEvent::KeyRelease) {
        const auto pressed = std::ranges::find(down_, key.key);
        return pressed != down_.end() && (down_.erase(pressed), true);
    }
    if (!last_ || key.repeat)
        return false;
    const bool unread = shown_ && stampsApart(key.timestamp, *shown_) < TypeAhead::unseen.count();
    if (!answersADialog(key.key, key.modifiers) || (!sameBurst(key.timestamp, *last_) && !unread)) {
        last_.reset();
        return false;
    }
    last_ = key.timestamp;
    down_.push_back(key.key);
    return true;
}

QWindow* towardsTheDialog(KeyEvent& key, const Boxes& boxes, const Focus& focus) {
    QWindow* window = key.nullWindow() || !key.window ? focus.window() : key.window.data();
    // A key that waited in Qt's queue behind the key that closed its window, a dialog, goes where the window
    // system would have sent it once the dialog had gone (`OrphanKeys`). An answered box that has not yet closed
    // keeps its keys, which go with it or to the window beneath by what it was.
    if (window && !window->isVisible() && !boxes.standsAsABox(window)) {
        window = OrphanKeys::destination(window);
        key.window = window;
        if (window)
            key.flags &= ~WindowSystemEvent::NullWindow;
    }
    QWindow* blocking = nullptr;
    if (!window || !QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking) || !blocking)
        return window;
    key.window = blocking;
    key.flags &= ~WindowSystemEvent::NullWindow;
    activate(blocking);
    return blocking;
}

void activate(const QWindow* dialogWindow) {
    for (QWidget* dialog : QApplication::topLevelWidgets()) {
        if (dialog->windowHandle() == dialogWindow && QApplication::activeWindow() != dialog)
            QApplication::setActiveWindow(dialog);
    }
}

} // namespace nivar::keys
