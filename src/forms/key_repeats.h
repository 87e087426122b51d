#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

/// Which presses and releases of the window system's are the repeats of a key held down, however the X server sends
/// them, at the pace that the keyboard has as each key comes.
namespace nivar::keys {

/// The X server sends each repeat of a key held down as a release and a press with one and the same stamp, and Qt
/// marks both repeats where the press had come by the time it read the release. A press stamped as the release of the
/// same key just before it is a repeat by the repeat's own pattern alone, whatever Qt says, at the keyboard's pace:
/// the key had been down as long as the keyboard waits before it repeats (`repeatDelay`, as it is at the key), or the
/// press before was a repeat. A scanner's keys, down for a few milliseconds, are never repeats, even where it sends one
/// character twice and the server stamps the first's release and the second's press alike; nor is a key pressed
/// again, sooner than the keyboard repeats, whose release a stalled server took only as the next press came; nor is
/// the release of such a pair. A real release is one that no such press follows. Qt does not ask the X server to tell
/// its repeats as presses alone, as a client may: on X a press that no such release comes before is a fresh one, whose
/// release went elsewhere (to a window unmapped under it), however soon after the press before it comes, even where Qt
/// marks it a repeat, as it does where the last release that it read was a repeat's. A window system that sends its
/// repeats as presses alone marks them, and there Qt's mark tells.
class Repeats {
public:
    /// How long the X server waits, unless told otherwise, before a key held down repeats.
    static constexpr std::chrono::milliseconds defaultDelay{660};

    /// How the window system sends the repeats of a key held down.
    enum class Sent {
        /// As the X server does: each a release and a press with one stamp, whatever Qt marks.
        AsX,
        /// Each a press that Qt marks a repeat, with or without a release before it.
        AsMarked,
    };
    /// As the application's window system sends them.
    static Sent sentByTheWindowSystem();

    explicit Repeats(Sent sent = sentByTheWindowSystem());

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
    static bool downLongEnough(ulong stamp, ulong since);

    Sent sent_;
    std::optional<Stroke> lastPress_;
    std::optional<Stroke> lastRelease_;
};

/// How long the keyboard waits now before a key held down repeats. On X it is what the server's keyboard extension
/// tells: read as the application's first keys are judged, and again each time the server tells that the keyboard's
/// controls changed, as a desktop changes them once the user has logged in, or `xset r rate`. `Repeats::defaultDelay`
/// on a window system that tells none.
std::chrono::milliseconds repeatDelay();
/// The window system has told that the keyboard now waits that long before a key held down repeats.
void repeatDelayChanged(std::chrono::milliseconds delay);

} // namespace nivar::keys
