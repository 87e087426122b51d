#pragma once

#include "forms/key_held.h"

#include <QWindow>

/// The dialog that a key on its way goes towards, which opened while it was on its way.
namespace nivar::keys {

/// A key that the window system sends to a window that a modal dialog blocks was typed for the dialog, which
/// opened while it was on its way: the window manager gives the new dialog the focus only some time after it shows.
/// A key sent to a window that has gone, other than a box that still stands, goes where the window system would
/// have sent it (`OrphanKeys`).
QWindow* towardsTheDialog(KeyEvent& key, const Boxes& boxes);

/// The dialog takes the key where its focus will stand once it is active, as it is about to be.
void activate(const QWindow* dialogWindow);

} // namespace nivar::keys
