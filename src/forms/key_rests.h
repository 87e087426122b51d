#pragma once

#include "forms/key_held.h"

#include <cstddef>
#include <optional>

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
    /// Where in the keys held a scan whose first character is stamped so begins, the character held at `at` or, by
    /// default, the next to be held.
    std::size_t scanBegins(ulong stamp, std::optional<std::size_t> at = std::nullopt) const;
    /// The scan on the box split by the key: nothing of it reaches the window, and the key begins its rest.
    Verdict splitScan(StandingBox& top, const KeyEvent& key);

private:
    HeldKeys& held_;
};

} // namespace nivar::keys
