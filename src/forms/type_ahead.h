#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace nivar {

/// Keys typed ahead, as a scanner types them, reach what they were typed for, in the order typed.
///
/// A key that the window system still sends to a window that a modal dialog now blocks (the dialog has been shown,
/// but the window manager has not given it the focus yet) goes to that dialog. A box that the program raises between
/// keys is answered only by a key pressed on its own for it once it could be read. The keys that reach it before it
/// shows, or within half a second of its showing, are held and given back to the window beneath (the one whose action
/// raised the box), in order, once the box is answered, as what they were typed for there; so are the repeats of a key
/// held down since before the box. An Enter, Esc or space, or the letter of one of a message box's buttons (as the
/// language loaded names them: S and N for Sí and No), that reached the box on its own before any other key was typed
/// to answer it, and goes with it.
///
/// A message box takes no text: once it could be read, the characters typed on it and the Enter that ends them are a
/// scan for the window beneath, however long after the box showed. From a character to the Enter after it every key
/// is the scan's (a Tab among them, or a letter, which answers nothing): all are held and given back in order once the
/// box is answered, and the box stands until then, so that what it says is read. A scan begun before the box could be
/// read goes on past the half second while its keys come in a burst. What answers the box is an Enter, Esc or space
/// typed outside a scan, or a button's letter typed on its own. A letter is on its own when no character follows it in
/// the same burst (`burst`, measured on the times that the window system gives the keys): it is held until the next
/// key tells, or until the burst has passed with no key waiting in the window system's queue, and then it either
/// presses its button at once or is the first character of the scan that follows it. A letter still held when the box
/// closes otherwise was typed on its own for the box, and goes with it. Prompts and question forms take what is typed
/// on them once they could be seen. The keys typed straight after a box's answer, while the work that raised it has
/// not yet gone on, are held in the same way for the window beneath.
///
/// A held key waits for the action of its window that ran when it was held, or that raised the box that it was held
/// behind, and then reaches that window: not a dialog that the same action opens after the box; a dialog that a key
/// given back before it opened takes it. A held key whose window has closed goes nowhere. A key that reaches a window
/// while an action of that window still runs (the dialog that the action opened has just closed) waits for the
/// action's end, as the keys typed after it wait behind it.
class TypeAhead {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// How long after a box shows a key that reaches it still counts as typed before the box was seen.
    static constexpr std::chrono::milliseconds unseen{500};
    /// How close together a scanner's keys come: a key typed within this of the one before is of the same burst.
    static constexpr std::chrono::milliseconds burst{50};

    /// Keeps the keys of the window system from here on, for the life of the application. Every form calls it.
    static void watch();
    /// The clock that the half second is measured on; an empty one is the steady clock.
    static void useClock(Clock clock);
    /// Whether keys are held, for a box that stands or waiting to be given back.
    static bool holding();
    /// Whether a letter typed on a box waits to be told from the first character of a scan.
    static bool deciding();
    /// Whether keys are held that can be given back once no box stands: none waits for an action still running.
    static bool keysDue();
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
