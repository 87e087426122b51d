#include "forms/type_ahead.h"

#include "forms/key_actions.h"
#include "forms/key_boxes.h"
#include "forms/key_dialogs.h"
#include "forms/key_held.h"
#include "forms/key_kinds.h"
#include "forms/key_presses.h"
#include "forms/key_scans.h"
#include "forms/key_stamps.h"
#include "forms/orphan_keys.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <memory>
#include <optional>
#include <utility>

namespace nivar {
namespace {

using namespace keys;

/// Stands between the window system's queue and the application, and sees each key before Qt hands it to a window.
/// Qt drops a key whose window a modal window blocks before any widget or filter could see it, which is why this
/// stands before Qt and not among the event filters. It routes each key among the concerns that judge it: the boxes
/// that stand (`key_boxes`), the keys typed on one (`key_scans`), the keys held and given back (`key_held`), the
/// actions running (`key_actions`), the dialog that a key goes towards (`key_dialogs`) and where a key held down
/// repeats (`key_presses`).
class Keeper : public QObject, public QWindowSystemEventHandler {
public:
    explicit Keeper(QObject* parent) : QObject(parent) {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        if (qGuiApp) {
            connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
                presses_.focusMoved(focus);
                focus_.moved(focus);
            });
        }
    }
    ~Keeper() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    bool sendEvent(WindowSystemEvent* event) override {
        if (event->type != QWindowSystemInterfacePrivate::Key)
            return QWindowSystemEventHandler::sendEvent(event);
        auto& key = static_cast<KeyEvent&>(*event);
        if (key.keyType != QEvent::KeyPress && key.keyType != QEvent::KeyRelease)
            return QWindowSystemEventHandler::sendEvent(event);
        // A key given back is delivered past the judging. Qt may hand it to the window straight, without passing here:
        // only the key itself passes so, not one that the window system sends while it acts.
        const HeldKey* given = delivering_.giving;
        if (given && given->stamp == key.timestamp && given->key == key.key && given->type == key.keyType)
            return QWindowSystemEventHandler::sendEvent(event);
        const Instant typed = now();
        QWindow* target = towardsTheDialog(key, boxes_, focus_);
        scale_.learn(key.timestamp, typed);
        presses_.markRepeat(key);
        if (const Verdict verdict = key.repeat ? asARepeat(target, key) : judge(target, key, typed);
            verdict != Verdict::Pass) {
            event->eventAccepted = true;
            return true;
        }
        const bool fresh = key.keyType == QEvent::KeyPress && !key.repeat;
        if (fresh)
            presses_.pressDelivered(target, key);
        const bool endsACode = fresh && delivering_.afterACharacter &&
                               (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) &&
                               withoutCtrlOrAlt(key.modifiers);
        if (fresh)
            delivering_.afterACharacter = typesACharacter(key.unicode, key.modifiers);
        // A key that opens a dialog is delivered around the keys that the dialog takes.
        const std::optional<Typed> outer = std::exchange(delivering_.key, Typed{typed, key.timestamp, endsACode});
        const bool sent = QWindowSystemEventHandler::sendEvent(event);
        delivering_.key = outer;
        return sent;
    }

    Instant typedAt() const { return delivering_.key ? delivering_.key->at : now(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            boxes_.shown(*watched, [this] { return now(); });
            held_.giveBackLater();
        }
        return false;
    }

    void raised(QWidget& box, Raised by) {
        // The window beneath is the one whose action raised the box: a form is made over the program's main window,
        // and given its owner only as it shows.
        const QWidget* under = actions_.raiserOf(box);
        if (!under)
            under = box.parentWidget() ? box.parentWidget()->window() : QApplication::activeWindow();
        if (under == &box)
            under = nullptr;
        QWindow* beneath = under ? under->windowHandle() : nullptr;
        auto behind = std::make_shared<Behind>(Behind{.by = by});
        StandingBox& standing =
            boxes_.raise(box, beneath, behind, delivering_.key ? std::optional(delivering_.key->stamp) : std::nullopt);
        box.installEventFilter(this);
        // Answered, a message box hands the window system's focus to the window beneath before it goes, so that no
        // key typed straight after goes to the desktop while the window manager moves the focus.
        if (auto* message = qobject_cast<QMessageBox*>(&box))
            standing.handingOver =
                connect(message, &QMessageBox::buttonClicked, this,
                        [message, to = QPointer<const QWidget>(under)] { OrphanKeys::handOver(*message, to); });
        presses_.windowsMoved();
        // The keys held for the window beneath while the action that raises the box ran, or since its last action,
        // are held behind the box: they wait now for that action, not for a dialog that it opens after the box.
        // Of those, the answers that come first go to a form's dialog that the program opened of its own.
        if (delivering_.key && delivering_.key->endsACode) {
            standing.itemsEnter = delivering_.key->stamp, standing.itemsEnters = 1;
            standing.itemsEntersHeld = false;
            held_.itemsEntersGoWithTheBox();
        }
        held_.holdBehind(standing, beneath, behind, by);
        if (by == Raised::Dialog)
            Rests::scanHeldBehind(standing, held_.keys());
    }

    void closed(QWidget& box) {
        box.removeEventFilter(this);
        if (StandingBox* standing = boxes_.find(box)) {
            disconnect(standing->handingOver);
            // A key still to be judged was typed on its own for the box: it goes with it.
            if (pending_.on(&box))
                pending_.drop();
            held_.dropAnswers(box);
            boxes_.remove(box);
        }
        presses_.windowsMoved();
        held_.giveBackLater();
    }

    void began(QWidget& window) { actions_.began(window); }

    void ended(QWidget& window) {
        actions_.ended(window);
        held_.giveBackLater();
    }

    bool holding() const { return !held_.empty() || pending_.active(); }

    bool deciding() const { return pending_.active(); }

    std::optional<Instant> decidedAt() const { return pending_.decidedAt(); }

    bool keysDue() const { return held_.keysDue(); }

    bool givingBack() const { return held_.givingBack(); }

    /// A dialog has opened: the keys held while the action that opened it ran may go to it.
    void dialogOpened() { held_.giveBackLater(); }

    const QWidget* standingBox() const { return boxes_.standingBox(); }

    Instant now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }

    void useClock(TypeAhead::Clock clock) {
        clock_ = std::move(clock);
        scale_.forget();
    }

private:
    /// Where the key goes: on to its window, held to be given back, or taken here. A key that reached the box on
    /// top is judged there (`Scans::judge`), unless it is the release of a press held for the window beneath.
    Verdict judge(QWindow* target, const KeyEvent& key, Instant typed) {
        const bool onTheBox = boxes_.onTheTop(target);
        if (onTheBox && pending_.on(boxes_.top().box) && pending_.takes(boxes_.top(), key, typed))
            return Verdict::Taken;
        if (boxes_.empty())
            return held_.behindHeldKeys(target) || actions_.busy(target) ? held_.hold(key, target, typed)
                                                                         : Verdict::Pass;
        StandingBox& top = boxes_.top();
        const bool press = key.keyType == QEvent::KeyPress;
        const auto down = press ? top.heldDown.end() : std::ranges::find(top.heldDown, key.key);
        const bool heldDown = down != top.heldDown.end();
        if (heldDown)
            top.heldDown.erase(down);
        // Answered, the box has gone from the screen, but the work that raised it has not yet gone on: the keys typed
        // straight after the answer, which the window system sends to the box or to the window beneath, were typed for
        // that window once the work is done. An Enter typed with the answer answered the box as well, and goes with it.
        if (!top.box->isVisible())
            return press || heldDown ? held_.holdForBeneath(top, key, typed) : Verdict::Taken;
        if (!onTheBox)
            return held_.behindHeldKeys(target) || actions_.busy(target) ? held_.hold(key, target, typed)
                                                                         : Verdict::Pass;
        if (heldDown) {
            held_.hold(key, top.beneath, typed, top.behind);
            held_.keys().back().answersTheDialog = held_.pressedForTheDialog(key.key);
            held_.giveBackLater();
            return Verdict::Held;
        }
        return scans_.judge(top, key, typed);
    }

    /// A repeat goes where the key was pressed (`Presses::asARepeat`), on the box on top where one stands, while no
    /// action runs there and no keys wait for it.
    Verdict asARepeat(QWindow* target, const KeyEvent& key) const {
        const bool stillOnTop = boxes_.empty() || target == boxes_.top().box->windowHandle();
        return presses_.asARepeat(target, key, stillOnTop && !actions_.busy(target) && !held_.behindHeldKeys(target));
    }

    TypeAhead::Clock clock_;
    /// Where the window system's stamps stand on the steady clock.
    StampScale scale_;
    Delivering delivering_;
    Actions actions_;
    Boxes boxes_{scale_};
    HeldKeys held_{*this, boxes_, actions_, delivering_};
    PendingKeys pending_{held_, boxes_, scale_, [this] { return now(); }};
    Scans scans_{held_, boxes_, pending_};
    Presses presses_;
    Focus focus_;
};

/// One for the application, as its window system's queue is; it goes with the application.
QPointer<Keeper> keeper;

Keeper& theKeeper() {
    TypeAhead::watch();
    return *keeper;
}

} // namespace

void TypeAhead::watch() {
    if (!keeper)
        keeper = new Keeper(QCoreApplication::instance());
    OrphanKeys::watch();
}

void TypeAhead::useClock(Clock clock) {
    theKeeper().useClock(std::move(clock));
}

bool TypeAhead::holding() {
    return keeper && keeper->holding();
}

bool TypeAhead::deciding() {
    return keeper && keeper->deciding();
}

std::optional<std::chrono::steady_clock::time_point> TypeAhead::decidedAt() {
    return keeper ? keeper->decidedAt() : std::nullopt;
}

bool TypeAhead::keysDue() {
    return keeper && keeper->keysDue();
}

bool TypeAhead::givingBack() {
    return keeper && keeper->givingBack();
}

void TypeAhead::dialogOpened() {
    if (keeper)
        keeper->dialogOpened();
}

const QWidget* TypeAhead::standingBox() {
    return keeper ? keeper->standingBox() : nullptr;
}

std::chrono::steady_clock::time_point TypeAhead::now() {
    return theKeeper().now();
}

std::chrono::steady_clock::time_point TypeAhead::typedAt() {
    return theKeeper().typedAt();
}

TypeAhead::Acting::Acting(QWidget& window) : window_(window) {
    theKeeper().began(window_);
}

TypeAhead::Acting::~Acting() {
    if (keeper)
        keeper->ended(window_);
}

TypeAhead::Box::Box(QWidget& box, Raised by) : box_(box) {
    theKeeper().raised(box_, by);
}

TypeAhead::Box::~Box() {
    if (keeper)
        keeper->closed(box_);
}

} // namespace nivar
