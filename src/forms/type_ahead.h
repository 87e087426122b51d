#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace nivar {

/// Keys typed ahead, as a scanner types them, reach what they were typed for, in the order typed.
///
/// A key that the window system still sends to a window that a modal dialog now blocks (the dialog has been shown,
/// but the window manager has not given it the focus yet) goes to that dialog. A box that the program raises between
/// keys is closed only by a key pressed once the box could be seen: the keys that reach it before it shows, or within
/// half a second of its showing, are held and given back to the window beneath, in order, once the box is closed by a
/// later key, as what they were typed for there; so are the repeats of a key held down since before the box. An
/// Enter, Esc or space that reached the box before any other key was typed to answer it, and goes with it; a held key
/// whose window has closed goes nowhere. A key that reaches a
/// window while an action of that window still runs (the dialog that the action opened has just closed) waits for the
/// action's end, as the keys typed after it wait behind it.
class TypeAhead {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// How long after a box shows a key that reaches it still counts as typed before the box was seen.
    static constexpr std::chrono::milliseconds unseen{500};

    /// Keeps the keys of the window system from here on, for the life of the application. Every form calls it.
    static void watch();
    /// The clock that the half second is measured on; an empty one is the steady clock.
    static void useClock(Clock clock);
    /// Whether keys are held, for a box that stands or waiting to be given back.
    static bool holding();
    /// The box that stands on top, if one does.
    static const QWidget* standingBox();
    /// The moment on that clock.
    static std::chrono::steady_clock::time_point now();
    /// When the key now on its way to a window was typed: a key given back keeps the moment that the window system
    /// gave it first. Outside a key of the window system's, the moment now.
    static std::chrono::steady_clock::time_point typedAt();

    /// While it lives, the window's action runs.
    class Acting {
    public:
        explicit Acting(QWidget& window);
        ~Acting();
        Acting(const Acting&) = delete;
        Acting& operator=(const Acting&) = delete;

    private:
        QWidget& window_;
    };

    /// While it lives, the message box, prompt or question form is one that the program raised between keys.
    class Box {
    public:
        explicit Box(QWidget& box);
        ~Box();
        Box(const Box&) = delete;
        Box& operator=(const Box&) = delete;

    private:
        QWidget& box_;
    };
};

} // namespace nivar
