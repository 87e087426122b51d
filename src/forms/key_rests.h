#pragma once

#include "forms/key_held.h"

#include <cstddef>

/// What is left of a scan that a key stamped late split, and of keys typed on a box on their own: it cannot be told
/// from keys typed on after a stray one, makes no scan and answers no box.
namespace nivar::keys {

struct StandingBox;

class Rests {
public:
    explicit Rests(HeldKeys& held) : held_(held) {}

    /// Whether the key pressed on the box is of the rest of keys judged typed on their own there, which it then
    /// goes on with.
    bool ofTheRest(StandingBox& top, const KeyEvent& key);
    /// Where in the keys held a scan whose first character is stamped so begins.
    std::size_t scanBegins(ulong stamp) const;
    /// The scan on the box split by the key: nothing of it reaches the window, and the key begins its rest.
    Verdict splitScan(StandingBox& top, const KeyEvent& key);
    /// Characters held behind a form's dialog that the program opened of its own, typed while the action that opened
    /// it ran, that no other key has ended, are a scan typed before it could be read, which goes on on the dialog.
    static void scanHeldBehind(StandingBox& top, const std::deque<HeldKey>& held);

private:
    HeldKeys& held_;
};

} // namespace nivar::keys
