#pragma once

#include "forms/key_held.h"

#include <QPointer>
#include <QWindow>

#include <optional>
#include <vector>

/// The dialog that a key on its way goes towards, which opened while it was on its way.
namespace nivar::keys {

/// The window that the window system's focus stands on: Qt's focus window, or, where Qt has let go of it without the
/// focus moving (a dialog's window destroyed as it closes, before the window beneath takes the focus back), the window
/// of ours that had it last, or the one that that window stood over once it has gone.
class Focus {
public:
    /// Qt's focus has gone to that window; to none where it has left the program.
    void moved(QWindow* focus);
    QWindow* window() const;

private:
    QPointer<QWindow> last_;
    QPointer<QWindow> over_;
};

/// A form's dialog that the program opened of its own, closed by a key: the answers pressed after that key, before any
/// other, in its burst or before the dialog could be read (a burst begun less than `TypeAhead::unseen` after it showed,
/// while that burst goes on), were typed ahead for it, or for a box that does not come, which no one saw: they go with
/// it, nowhere, and so do their releases. A box raised since takes them as typed for it.
class AnsweredDialog {
public:
    /// The dialog, shown at that stamp if it was seen to show, has closed, the last key given to it so stamped.
    void closed(std::optional<ulong> shown, ulong by);
    void forget() { last_.reset(); }
    /// Whether the key goes with the dialog answered before it.
    bool goesWithIt(const KeyEvent& key);

private:
    std::optional<ulong> shown_;
    /// The stamp of the key that closed the dialog, or of the last answer that went with it since.
    std::optional<ulong> last_;
    std::vector<int> down_;
};

/// A key that the window system sends to a window that a modal dialog blocks was typed for the dialog, which
/// opened while it was on its way: the window manager gives the new dialog the focus only some time after it shows.
/// A key sent to a window that has gone, other than a box that still stands, goes where the window system would
/// have sent it (`OrphanKeys`). A key sent to no window was typed for the one that the focus stands on, as the window
/// system addresses a key.
QWindow* towardsTheDialog(KeyEvent& key, const Boxes& boxes, const Focus& focus);

/// The dialog takes the key where its focus will stand once it is active, as it is about to be.
void activate(const QWindow* dialogWindow);

} // namespace nivar::keys
