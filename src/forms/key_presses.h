#pragma once

#include "forms/key_held.h"
#include "forms/key_repeats.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>

/// Where each fresh press went, so that the repeats of a key held down act there alone.
namespace nivar::keys {

class Presses {
public:
    /// Judges whether the key is a repeat of a key held down (`keys::Repeats`), and keeps where a fresh press goes.
    void markRepeat(KeyEvent& key);
    /// The fresh press goes to the window, to the control that has its focus: its repeats may follow it there. Kept
    /// before the key acts, which may open a window or move the focus.
    void pressDelivered(QWindow* window, const KeyEvent& key);
    /// A window has opened or closed: no repeat of the key pressed before reaches anything until it is pressed again.
    void windowsMoved();
    /// The focus has gone to that window.
    void focusMoved(const QWindow* focus);
    /// Where a repeat goes; `free` where the key's window is the box on top, or no box stands, and neither an action
    /// of its own nor keys held before it are there for it to wait behind.
    Verdict asARepeat(QWindow* target, const KeyEvent& key, bool free) const;

private:
    /// The last key pressed afresh, and where the press went: its repeats act there alone, as long as nothing has
    /// moved.
    struct Down {
        int key;
        ulong stamp;
        /// The window that took the press and the control that had its focus then; none until the press is delivered.
        QPointer<QWindow> window;
        QPointer<QWidget> control;
        /// A window has opened or closed, or the focus has gone to another window, since the press was delivered.
        bool moved = false;
    };
    static QWidget* focusIn(const QWindow* window);

    std::optional<Down> down_;
    Repeats repeats_;
};

} // namespace nivar::keys
