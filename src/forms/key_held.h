#pragma once

#include "forms/type_ahead.h"

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

/// The keys held to be given back to the window that they were typed for, once the action that they wait for has
/// ended and no box stands that they wait for.
namespace nivar::keys {

class Actions;
class Boxes;
struct StandingBox;

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using KeyEvent = QWindowSystemInterfacePrivate::KeyEvent;
using Instant = std::chrono::steady_clock::time_point;
using Raised = TypeAhead::Raised;

/// Where a key goes: on to its window, held to be given back, or taken here.
enum class Verdict { Pass, Held, Taken };

/// Whether the key stamped then is of the burst of the one before: up to `burst` after it, with the sender's own
/// `jitter`, or stamped before it.
bool sameBurst(ulong stamp, ulong before);

/// The box that keys were held behind: what raised it says whether they reach the window once it has been answered.
struct Behind {
    Raised by;
};

/// A key as the window system gave it, to be given again to the window it was typed for.
struct HeldKey {
    QPointer<QWindow> beneath;
    /// Whether it was typed for a window of its own: one that has gone by the time the key is given back takes it
    /// nowhere else.
    bool typedFor;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool repeat;
    ushort count;
    Instant typed;
    /// When the window system says that it was typed, in milliseconds: what tells a burst from keys typed apart.
    ulong stamp;
    /// The action of its window that it waits for, which ran when the key was held or raised the box that it was
    /// held behind; none where 0.
    std::uint64_t waitsFor = 0;
    /// The box that it was held behind, if any.
    std::shared_ptr<Behind> behind;
    /// Typed on that box once it could be read, as a scan: it answers nothing.
    bool scan = false;
    /// One of the answers that came first among the keys typed before a form's dialog that the program opened of its
    /// own could be read: it goes to that dialog while it stands.
    bool answersTheDialog = false;
};

HeldKey heldFrom(const KeyEvent& key, QWindow* beneath, Instant typed);

/// The moment that a key on its way to a window was typed, on the steady clock and on the window system's.
struct Typed {
    Instant at;
    ulong stamp;
    /// An Enter straight after a character: the end of a code.
    bool endsACode = false;
};

/// The key that the keeper is delivering, past its judging or not.
struct Delivering {
    /// The key given back, which passes the judging, while it is given.
    const HeldKey* giving = nullptr;
    /// A key that opens a dialog is delivered around the keys that the dialog takes.
    std::optional<Typed> key;
    /// Whether the last fresh press delivered, given back or not, typed a character.
    bool afterACharacter = false;
    /// The stamp of the last fresh press delivered, given back or not, and the window that it was given to.
    std::optional<ulong> lastPress;
    QPointer<QWindow> lastPressTo;
};

/// The keys held, in the order typed, and their giving back one at a time.
class HeldKeys {
public:
    HeldKeys(QObject& context, const Boxes& boxes, const Actions& actions, Delivering& delivering)
        : context_(context), boxes_(boxes), actions_(actions), delivering_(delivering) {}

    std::deque<HeldKey>& keys() { return held_; }
    const std::deque<HeldKey>& keys() const { return held_; }
    bool empty() const { return held_.empty(); }

    Verdict hold(const KeyEvent& key, QWindow* beneath, Instant typed, std::shared_ptr<Behind> behind = {});
    /// Holds a key that reached the box for the window beneath; its release goes with it.
    Verdict holdForBeneath(StandingBox& top, const KeyEvent& key, Instant typed, bool scan = false);
    Verdict holdForBeneath(StandingBox& top, HeldKey key, bool scan = false);
    /// Drops the keys held for the window beneath the box from that place on: their releases go to the box.
    void dropFrom(StandingBox& top, std::size_t from);

    /// Whether the key waits behind the keys held before it: those that can go, or those held for its own window.
    bool behindHeldKeys(const QWindow* target) const;
    bool keysDue() const { return !held_.empty() && due(held_.front()); }
    /// Whether the next key is to be given back as the event loop next turns.
    bool givingBack() const { return scheduled_; }

    /// The keys held when a box is raised over the window beneath (`Keeper::raised`).
    void itemsEntersGoWithTheBox();
    void holdBehind(StandingBox& standing, const QWindow* beneath, const std::shared_ptr<Behind>& behind, Raised by);

    void dropAnswers(const QWidget& box);
    /// Whether the Enter or the Esc pressed then on the message box on top, once it could be read, straight after the
    /// key pressed on it then, was typed for the dialog that the keys held behind the box open, as the print after a
    /// save.
    bool answersWhatTheHeldKeysOpen(const StandingBox& top, int key, Qt::KeyboardModifiers modifiers, ulong stamp,
                                    ulong pressBefore) const;
    /// Whether keys typed first for the form's dialog that stands on top wait to be given to it.
    bool answersWaiting() const;
    bool pressedForTheDialog(int key) const;

    void giveBackLater();
    void deliver(QWindow* window, const HeldKey& key);

private:
    QWindow* forTheHeldKeys(QWindow* target) const;
    bool letterOnItsOwn(const QWidget& box, std::size_t at) const;
    static QWindow* destination(const HeldKey& key);
    bool due(const HeldKey& key) const;
    bool toTheDialog(const HeldKey& key) const;
    bool waitsForTheBox(const HeldKey& key) const;
    static bool reaches(const HeldKey& key);
    void giveBackNext();

    QObject& context_;
    const Boxes& boxes_;
    const Actions& actions_;
    Delivering& delivering_;
    std::deque<HeldKey> held_;
    bool scheduled_ = false;
};

} // namespace nivar::keys
