#pragma once

#include <QtGlobal>

#include <optional>

/// Which presses of the window system's are the repeats of a key held down, however the X server sends them.
namespace nivar::keys {

/// The X server sends each repeat of a key held down as a release and a press with one and the same stamp, and Qt
/// marks them repeats only where the press had come by the time it read the release. A press of the key just released,
/// stamped as the release, is a repeat, however the two were delivered, where it keeps the repeat's own pattern: the
/// key had been down longer than a burst's keys are, as the keyboard waits before it repeats, or it ends a repeat. A
/// scanner's keys, down for a few milliseconds, are never repeats, even where it sends one character twice within a
/// millisecond. A real release is one that no such press follows. Where the client asks for its repeats to be told,
/// the X server sends them as presses alone: a press of a key still down is a repeat, where it comes within the second
/// in which a keyboard starts repeating; later, the release went to another program.
class Repeats {
public:
    /// Whether the press is a repeat; `markedByQt` is what Qt said of it. Every press and release of the window
    /// system's passes here, in order.
    bool press(int key, ulong stamp, bool markedByQt);
    void release(int key, ulong stamp);

private:
    /// For the last key pressed while it is down, whether it was a repeat; for the key released since, whether a press
    /// stamped as it would be one.
    struct Stroke {
        int key;
        ulong stamp;
        bool repeat;
    };
    std::optional<Stroke> lastPress_;
    std::optional<Stroke> lastRelease_;
};

} // namespace nivar::keys
