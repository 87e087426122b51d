#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

/// Which presses and releases of the window system's are the repeats of a key held down, however the X server sends
/// them.
namespace nivar::keys {

/// The X server sends each repeat of a key held down as a release and a press with one and the same stamp, and Qt
/// marks both repeats where the press had come by the time it read the release. A press stamped as the release of the
/// same key just before it is a repeat by the repeat's own pattern alone, whatever Qt says, at a keyboard's pace: the
/// key had been down as long as the server waits before it repeats (`delay`), or the press before was a repeat. A
/// scanner's keys, down for a few milliseconds, are never repeats, even where it sends one character twice and the
/// server stamps the first's release and the second's press alike; nor is a key pressed again whose release a stalled
/// server took only as the next press came; nor is the release of such a pair. Elsewhere Qt's mark tells. A real
/// release is one that no such press follows. Where a client asks for its repeats to be told, the X server sends them
/// as presses alone; Qt does not ask for it on X, where a press alone follows a release that went to another window.
/// So a press of a key still down is a repeat only at a keyboard's pace too: the first no sooner than the server's
/// wait before it repeats and within `firstWithin` after it, and each later one within `interval` of the one before;
/// sooner or later it is a fresh press, whose release was lost.
class Repeats {
public:
    /// How long the X server waits, unless told otherwise, before a key held down repeats.
    static constexpr std::chrono::milliseconds defaultDelay{660};
    /// The longest that a keyboard leaves between two repeats, at ten a second, with the stamps' jitter.
    static constexpr std::chrono::milliseconds interval{110};
    /// How late after the server's wait the first repeat may be stamped that comes as a press alone.
    static constexpr std::chrono::milliseconds firstWithin{340};

    /// `delay`: how long the server that sends the keys waits before a key held down repeats.
    explicit Repeats(std::chrono::milliseconds delay = defaultDelay) : delay_(delay) {}

    /// Whether the press is a repeat; `markedByQt` is what Qt said of it. Every press and release of the window
    /// system's passes here, in order.
    bool press(int key, ulong stamp, bool markedByQt);
    /// Whether the release is a repeat's, one that a press with its stamp follows.
    bool release(int key, ulong stamp, bool markedByQt);

private:
    /// For the last key pressed while it is down, whether it was a repeat; for the key released since, whether a press
    /// stamped as it would be one.
    struct Stroke {
        int key;
        ulong stamp;
        bool repeat;
    };
    /// Whether a key down since that stamp repeats by now.
    bool downLongEnough(ulong stamp, ulong since) const;

    std::chrono::milliseconds delay_;
    std::optional<Stroke> lastPress_;
    std::optional<Stroke> lastRelease_;
};

/// How long the X server that the application's keys come from waits before a key held down repeats, as its keyboard
/// extension tells; `Repeats::defaultDelay` on any other window system, or where the server does not tell.
std::chrono::milliseconds serversRepeatDelay();

} // namespace nivar::keys
