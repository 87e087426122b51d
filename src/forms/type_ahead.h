#pragma once

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace nivar {

/// Keys typed ahead, as a scanner types them, reach what they were typed for, in the order typed. Where each key goes
/// is the table of the keys in docs/architecture.md ("A cashier types ahead of the windows"); this follows it.
///
/// Every key of the window system passes here before Qt hands it to a window. A key that still goes to a window that a
/// modal dialog now blocks goes to that dialog. A key that reaches a window while an action of that window runs is
/// held until the action ends. A box that the program raises between keys stands under a `Box`, which says what raised
/// it: the keys that reach it are judged by what they are and by their time stamps (a scan, or a key on its own; typed
/// before the box could be read, or after), and those held for the window beneath are given back, once the box is
/// answered and the action that raised it has ended, only where what raised the box lets them. A key held down is one
/// press wherever it is pressed: its repeats act only where a keyboard's repeat is meant to, in the control that took
/// the press, and nowhere once the press has opened or closed a window or moved the focus, until it is pressed again.
class TypeAhead {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// How long after a box shows a key stamped then still counts as typed before the box could be read.
    static constexpr std::chrono::milliseconds unseen{500};
    /// How far apart a scanner's keys come, a slow one's included: a key stamped within this of the one before is of
    /// the same burst.
    static constexpr std::chrono::milliseconds burst{100};
    /// How much further apart than the delay it is set to a sender's own timing stamps its keys: a scanner set to
    /// 100 ms a key is stamped 101 ms apart through the X server's test extension, and a USB poll moves a key by a few
    /// milliseconds.
    static constexpr std::chrono::milliseconds jitter{10};
    /// The least margin that delivery takes: a key of a burst may come that much later than its stamp says, beyond
    /// the least late of the recent keys, on a loaded workstation or a remote display. Keys that came later lately
    /// widen it, up to `unseen`.
    static constexpr std::chrono::milliseconds delivery{100};
    /// How long after a character typed on a box an Enter, a Tab or a space still goes with it, and answers nothing.
    static constexpr std::chrono::milliseconds withACharacter{500};
    /// How long after the key before a key pressed on a box is of the rest of keys typed on their own there, up to
    /// the Enter or the Tab that ends them: as late as a stalled display stamps the next key of a scan, whose tail
    /// cannot be told from keys typed on after a stray one. A key a second later, as the Enter after a stray digit,
    /// is one of its own.
    static constexpr std::chrono::milliseconds lateTail{1000};
    /// The fewest characters of a scan: ended by an Enter, fewer typed on a box are none, but the late tail of one or
    /// keys typed on their own, which cannot be told.
    static constexpr int shortestScan = 4;
    /// How long after the Enter before it an Enter of the item whose code raised a box may come, as late as a loaded
    /// display stamps it, and how many Enters an item has in all (the quick sale's three behind its code's): such an
    /// Enter answers no box.
    static constexpr std::chrono::milliseconds itemsEnter{750};
    static constexpr int itemsEnters = 4;

    /// What raised a box, which decides where the keys held behind it go once it is answered.
    enum class Raised {
        /// A refusal or a failure (a message with the stop or the warning icon): the keys held behind it reach nothing.
        Refusal,
        /// A refusal of the line that the next scan fills (`Refusal::ofALine`): the keys held behind it are the next
        /// item's, and reach the window.
        RefusalOfALine,
        /// A question, a prompt or a question form: the keys held behind it reach the window.
        Question,
        /// A notice that refuses nothing (the information icon): as a question.
        Notice,
        /// A form's dialog that the program opened of its own, as what an action leads to (the print after a save):
        /// of the keys typed before it could be read, the answers that come first (Enter, Esc) go to it, and those
        /// after them reach the window beneath, as behind a question.
        Dialog,
    };

    /// Keeps the keys of the window system from here on, for the life of the application. Every form calls it.
    static void watch();
    /// The clock that the half second is measured on; an empty one is the steady clock.
    static void useClock(Clock clock);
    /// Whether keys are held, for a box that stands or waiting to be given back.
    static bool holding();
    /// Whether a key typed on a box waits for the key after it to tell whether it is on its own.
    static bool deciding();
    /// The moment on that clock at which the keys typed on a box that wait for the key after them are judged typed on
    /// their own, if no key has come by then: the last one's stamp and the burst, placed on the workstation's clock,
    /// with the margin that delivery takes. None where no key waits.
    static std::optional<std::chrono::steady_clock::time_point> decidedAt();
    /// Whether keys are held that can be given back once no box stands: none waits for an action still running,
    /// unless a dialog that the action opened takes it.
    static bool keysDue();
    /// Whether a held key is on its way back to its window, given as the event loop next turns: until then it has not
    /// been taken.
    static bool givingBack();
    /// A form's dialog that the user's own key opened to be typed into opens: the keys held for its window while the
    /// action that opens it ran go to it.
    static void dialogOpened();
    /// The message box, prompt or question form that stands on top, if one does; none where a form's dialog that the
    /// program opened of its own stands over it.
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

    /// While it lives, the message box, prompt, question form or form's dialog is one that the program raised between
    /// keys.
    class Box {
    public:
        explicit Box(QWidget& box, Raised by = Raised::Question);
        ~Box();
        Box(const Box&) = delete;
        Box& operator=(const Box&) = delete;

    private:
        QWidget& box_;
    };
};

} // namespace nivar
