#include "forms/type_ahead.h"

#include "forms/key_kinds.h"
#include "forms/key_repeats.h"
#include "forms/key_stamps.h"
#include "forms/keys_on_their_way.h"
#include "forms/orphan_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ranges>
#include <utility>

namespace nivar {
namespace {

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using KeyEvent = QWindowSystemInterfacePrivate::KeyEvent;
using Instant = std::chrono::steady_clock::time_point;
using Raised = TypeAhead::Raised;
using namespace keys;

/// Whether the key stamped then is of the burst of the one before: up to `burst` after it, with the sender's own
/// `jitter`, or stamped before it.
bool sameBurst(ulong stamp, ulong before) {
    return stampsApart(stamp, before) <= (TypeAhead::burst + TypeAhead::jitter).count();
}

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

HeldKey heldFrom(const KeyEvent& key, QWindow* beneath, Instant typed) {
    return {.beneath = beneath,
            .typedFor = beneath != nullptr,
            .type = key.keyType,
            .key = key.key,
            .modifiers = key.modifiers,
            .text = key.unicode,
            .repeat = key.repeat,
            .count = key.repeatCount,
            .typed = typed,
            .stamp = key.timestamp};
}

struct StandingBox {
    QWidget* box;
    QPointer<QWindow> beneath;
    std::shared_ptr<Behind> behind;
    std::optional<Instant> shown;
    /// The stamp of the last key of a burst typed before the box could be read, the one that raised the box or one
    /// begun before the half second had passed, while that burst goes on: its keys were typed before the box could be
    /// read, however late they are taken.
    std::optional<ulong> raisingBurst;
    /// The keys whose press was held, whose release goes with it.
    std::vector<int> heldDown;
    /// The stamp of the last key pressed on the box.
    std::optional<ulong> lastPress;
    /// The stamp of the last key pressed on the box, where it typed a character.
    std::optional<ulong> lastCharacter;
    /// A scan goes on in the burst: from its first character on, every key of the burst has been a scan's (a
    /// character, a Tab or an Enter). Its keys are the window's.
    bool scanning = false;
    /// The stamp of the last key pressed on the box of those judged typed on their own, or of their rest since: a key
    /// pressed on it within `TypeAhead::lateTail` of the key before is of the rest, up to the Enter or the Tab
    /// that ends it, and so are the keys of that one's burst that go with it. Whether the rest of a scan split by a
    /// late key or keys typed on after a stray one, it makes no scan and answers nothing.
    std::optional<ulong> rest;
    /// The Enter or the Tab that has ended the rest, if one has: only keys of its burst still go with it, after a Tab
    /// any (the code that a scanner sends after a quantity and its Tab), after an Enter the Enters and Tabs.
    std::optional<int> restEndedBy;
    /// Where the keys held of the scan that goes on begin.
    std::optional<std::size_t> scanFrom;
    /// Whether that scan began before the box could be read.
    bool scanUnread = false;
    /// Whether the last key pressed on the box was an Enter.
    bool lastEnter = false;
    /// The stamp of the last Enter of the item whose code's Enter raised the box, while more of them may come, and
    /// how many have come.
    std::optional<ulong> itemsEnter;
    int itemsEnters = 0;
    /// Whether a key other than a dialog's answer was typed for the window beneath before the box could be read: the
    /// answers after it are no longer the dialog's.
    bool othersTypedAhead = false;
    /// What hands the focus to the window beneath once the box is answered.
    QMetaObject::Connection handingOver;
};

/// The characters pressed on a message box once it could be read, or a Tab before them, each in the burst of the one
/// before, with their releases: the key after them tells whether they are a scan (an Enter or a Tab) or were typed on
/// their own (any other key, or none).
struct Pending {
    QWidget* box;
    std::vector<HeldKey> keys;
    /// The stamp of the key pressed on the box before them, where it typed a character.
    std::optional<ulong> characterBefore;
};

/// The last key pressed afresh, and where the press went: its repeats act there alone, as long as nothing has moved.
struct Down {
    int key;
    ulong stamp;
    /// The window that took the press and the control that had its focus then; none until the press is delivered.
    QPointer<QWindow> window;
    QPointer<QWidget> control;
    /// A window has opened or closed, or the focus has gone to another window, since the press was delivered.
    bool moved = false;
};

struct Running {
    QPointer<QWidget> window;
    std::uint64_t serial;
};

/// The moment that a key on its way to a window was typed, on the steady clock and on the window system's.
struct Typed {
    Instant at;
    ulong stamp;
    /// An Enter straight after a character: the end of a code.
    bool endsACode = false;
};

/// Stands between the window system's queue and the application, and sees each key before Qt hands it to a window.
/// Qt drops a key whose window a modal window blocks before any widget or filter could see it, which is why this
/// stands before Qt and not among the event filters.
class Keeper : public QObject, public QWindowSystemEventHandler {
public:
    explicit Keeper(QObject* parent) : QObject(parent) {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        alone_.setSingleShot(true);
        alone_.setTimerType(Qt::PreciseTimer);
        connect(&alone_, &QTimer::timeout, this, [this] { nothingFollowed(); });
        if (qGuiApp) {
            connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](const QWindow* focus) {
                if (down_ && focus != down_->window)
                    down_->moved = true;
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
        const bool given = std::exchange(giving_, false);
        const Instant typed = now();
        QWindow* target = towardsTheDialog(key);
        if (!given) {
            scale_.learn(key.timestamp, typed);
            markRepeat(key);
            if (const Verdict verdict = key.repeat ? asARepeat(target, key) : judge(target, key, typed);
                verdict != Verdict::Pass) {
                event->eventAccepted = true;
                return true;
            }
        }
        const bool fresh = key.keyType == QEvent::KeyPress && !key.repeat;
        if (fresh)
            pressDelivered(target, key);
        const bool endsACode = fresh && afterACharacter_ && (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) &&
                               withoutCtrlOrAlt(key.modifiers);
        if (fresh)
            afterACharacter_ = typesACharacter(key.unicode, key.modifiers);
        // A key that opens a dialog is delivered around the keys that the dialog takes.
        const std::optional<Typed> outer = std::exchange(delivering_, Typed{typed, key.timestamp, endsACode});
        const bool sent = QWindowSystemEventHandler::sendEvent(event);
        delivering_ = outer;
        return sent;
    }

    Instant typedAt() const { return delivering_ ? delivering_->at : now(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            for (StandingBox& standing : boxes_) {
                if (standing.box == watched && !standing.shown)
                    standing.shown = now();
            }
            giveBackLater();
        }
        return false;
    }

    void raised(QWidget& box, Raised by) {
        // The window beneath is the one whose action raised the box: a form is made over the program's main window,
        // and given its owner only as it shows.
        const auto raiser = std::find_if(acting_.rbegin(), acting_.rend(), [&box](const Running& running) {
            return running.window && running.window->isVisible() && running.window->window() != &box;
        });
        const QWidget* under = raiser != acting_.rend() ? raiser->window->window()
                               : box.parentWidget()     ? box.parentWidget()->window()
                                                        : QApplication::activeWindow();
        if (under == &box)
            under = nullptr;
        QWindow* beneath = under ? under->windowHandle() : nullptr;
        auto behind = std::make_shared<Behind>(Behind{.by = by});
        boxes_.push_back({.box = &box,
                          .beneath = beneath,
                          .behind = behind,
                          .shown = std::nullopt,
                          .raisingBurst = delivering_ ? std::optional(delivering_->stamp) : std::nullopt});
        box.installEventFilter(this);
        // Answered, a message box hands the window system's focus to the window beneath before it goes, so that no
        // key typed straight after goes to the desktop while the window manager moves the focus.
        if (auto* message = qobject_cast<QMessageBox*>(&box))
            boxes_.back().handingOver =
                connect(message, &QMessageBox::buttonClicked, this,
                        [message, to = QPointer<const QWidget>(under)] { OrphanKeys::handOver(*message, to); });
        windowsMoved();
        // The keys held for the window beneath while the action that raises the box ran, or since its last action,
        // are held behind the box: they wait now for that action, not for a dialog that it opens after the box.
        // Of those, the answers that come first go to a form's dialog that the program opened of its own.
        StandingBox& standing = boxes_.back();
        if (delivering_ && delivering_->endsACode) {
            standing.itemsEnter = delivering_->stamp, standing.itemsEnters = 1;
            // The Enters held behind a code given back that raised the box are its item's, and go with the box.
            for (HeldKey& key : held_) {
                if (key.type == QEvent::KeyPress && key.key != Qt::Key_Return && key.key != Qt::Key_Enter)
                    break;
                key.scan = false;
            }
        }
        std::vector<int> answering;
        if (const std::uint64_t action = actionOf(beneath)) {
            for (HeldKey& key : held_) {
                if (key.beneath == beneath && (!running(key.waitsFor) || key.waitsFor == action)) {
                    key.waitsFor = action;
                    key.behind = behind;
                    if (by == Raised::Dialog)
                        key.answersTheDialog = answersFirst(standing, answering, key);
                }
            }
        }
    }

    /// Whether the key, typed before the dialog could be read, is one of the answers that come first, or the release
    /// of one or of a key pressed before them; a press of any other key ends them.
    static bool answersFirst(StandingBox& dialog, std::vector<int>& answering, const HeldKey& key) {
        if (key.type == QEvent::KeyRelease) {
            const auto pressed = std::ranges::find(answering, key.key);
            return pressed != answering.end() ? (answering.erase(pressed), true) : !dialog.othersTypedAhead;
        }
        dialog.othersTypedAhead = dialog.othersTypedAhead || !answersADialog(key.key, key.modifiers);
        if (dialog.othersTypedAhead)
            return false;
        answering.push_back(key.key);
        return true;
    }

    void closed(QWidget& box) {
        box.removeEventFilter(this);
        const auto standing =
            std::ranges::find_if(boxes_, [&box](const StandingBox& each) { return each.box == &box; });
        if (standing != boxes_.end()) {
            disconnect(standing->handingOver);
            // A key still to be judged was typed on its own for the box: it goes with it.
            if (pending_ && pending_->box == &box) {
                pending_.reset();
                alone_.stop();
            }
            dropAnswers(box);
            boxes_.erase(standing);
        }
        windowsMoved();
        giveBackLater();
    }

    void began(QWidget& window) { acting_.push_back({&window, ++actions_}); }

    void ended(QWidget& window) {
        const auto last = std::find_if(acting_.rbegin(), acting_.rend(),
                                       [&window](const Running& running) { return running.window == &window; });
        if (last != acting_.rend())
            acting_.erase(std::next(last).base());
        // A window that its own action closed and deleted is gone from the list already.
        std::erase_if(acting_, [](const Running& running) { return !running.window; });
        giveBackLater();
    }

    bool holding() const { return !held_.empty() || pending_; }

    bool deciding() const { return pending_.has_value(); }

    std::optional<Instant> decidedAt() const { return pending_ ? std::optional(decideAt_) : std::nullopt; }

    bool keysDue() const { return !held_.empty() && due(held_.front()); }

    /// A dialog has opened: the keys held while the action that opened it ran may go to it.
    void dialogOpened() { giveBackLater(); }

    const QWidget* standingBox() const {
        return boxes_.empty() || boxes_.back().behind->by == Raised::Dialog ? nullptr : boxes_.back().box;
    }

    Instant now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }

    void useClock(TypeAhead::Clock clock) {
        clock_ = std::move(clock);
        scale_.forget();
    }

private:
    enum class Verdict { Pass, Held, Taken };

    /// A key that the window system sends to a window that a modal dialog blocks was typed for the dialog, which
    /// opened while it was on its way: the window manager gives the new dialog the focus only some time after it shows.
    QWindow* towardsTheDialog(KeyEvent& key) const {
        QWindow* window = key.nullWindow() || !key.window ? QGuiApplication::focusWindow() : key.window.data();
        // A key that waited in Qt's queue behind the key that closed its window, a dialog, goes where the window
        // system would have sent it once the dialog had gone (`OrphanKeys`). An answered box that has not yet closed
        // keeps its keys, which go with it or to the window beneath by what it was.
        if (window && !window->isVisible() && !standsAsABox(window)) {
            window = OrphanKeys::destination(window);
            key.window = window;
            if (window)
                key.flags &= ~WindowSystemEvent::NullWindow;
        }
        QWindow* blocking = nullptr;
        if (!window || !QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking) || !blocking)
            return window;
        key.window = blocking;
        key.flags &= ~WindowSystemEvent::NullWindow;
        activate(blocking);
        return blocking;
    }

    bool standsAsABox(const QWindow* window) const {
        return std::ranges::any_of(boxes_,
                                   [window](const StandingBox& each) { return each.box->windowHandle() == window; });
    }

    /// The dialog takes the key where its focus will stand once it is active, as it is about to be.
    static void activate(const QWindow* dialogWindow) {
        for (QWidget* dialog : QApplication::topLevelWidgets()) {
            if (dialog->windowHandle() == dialogWindow && QApplication::activeWindow() != dialog)
                QApplication::setActiveWindow(dialog);
        }
    }

    /// Whether the key pressed on the box was typed once the box could be read: stamped at least `unseen` after the
    /// box showed, and not of a burst typed before, the one that raised the box or one begun before the half second
    /// had passed, which no one typed as an answer to what the box says.
    bool couldBeRead(StandingBox& top, ulong stamp) {
        if (top.raisingBurst) {
            if (sameBurst(stamp, *top.raisingBurst)) {
                if (stampsApart(stamp, *top.raisingBurst) > 0)
                    top.raisingBurst = stamp;
                return false;
            }
            top.raisingBurst.reset();
        }
        if (shownLongEnough(top, stamp))
            return true;
        top.raisingBurst = stamp;
        return false;
    }

    /// Whether the box had shown for `TypeAhead::unseen` when the key was stamped.
    bool shownLongEnough(const StandingBox& top, ulong stamp) const {
        return top.shown && scale_.known() &&
               stampsApart(stamp, scale_.stampAt(*top.shown)) >= TypeAhead::unseen.count();
    }

    Verdict hold(const KeyEvent& key, QWindow* beneath, Instant typed, std::shared_ptr<Behind> behind = {}) {
        HeldKey held = heldFrom(key, forTheHeldKeys(beneath), typed);
        // It waits for the action of the window that it was sent to, which may be the dialog's own.
        held.waitsFor = actionOf(beneath);
        held.behind = std::move(behind);
        held_.push_back(std::move(held));
        return Verdict::Held;
    }

    /// The window that a key held behind the keys held before it goes to: a key that the window system sends to a
    /// dialog that one of those keys opened over their window, given back, was typed after them, for what they lead
    /// to. It goes to their window, or to the dialog that stands over it when its turn comes, and not nowhere once
    /// that dialog has closed.
    QWindow* forTheHeldKeys(QWindow* target) const {
        QWindow* window = held_.empty() ? nullptr : held_.back().beneath.data();
        QWindow* blocking = nullptr;
        if (target && window && window != target &&
            QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking) && blocking == target)
            return window;
        return target;
    }

    /// Whether the key waits behind the keys held before it: those that can go, or those held for its own window.
    bool behindHeldKeys(const QWindow* target) const {
        return !held_.empty() && (keysDue() || held_.front().beneath == target);
    }

    /// Where the key goes: on to its window, held to be given back, or taken here.
    Verdict judge(QWindow* target, const KeyEvent& key, Instant typed) {
        const bool onTheBox = !boxes_.empty() && target && target == boxes_.back().box->windowHandle();
        if (pending_ && onTheBox && pending_->box == boxes_.back().box) {
            if (key.keyType == QEvent::KeyRelease && pendingPress(key.key)) {
                pending_->keys.push_back(heldFrom(key, boxes_.back().beneath, typed));
                pending_->keys.back().behind = boxes_.back().behind;
                return Verdict::Taken;
            }
            if (key.keyType == QEvent::KeyPress && !goesOnWithThePending(key))
                onItsOwn();
        }
        if (boxes_.empty())
            return behindHeldKeys(target) || busy(target) ? hold(key, target, typed) : Verdict::Pass;
        StandingBox& top = boxes_.back();
        const bool press = key.keyType == QEvent::KeyPress;
        const auto down = press ? top.heldDown.end() : std::ranges::find(top.heldDown, key.key);
        const bool heldDown = down != top.heldDown.end();
        if (heldDown)
            top.heldDown.erase(down);
        // Answered, the box has gone from the screen, but the work that raised it has not yet gone on: the keys typed
        // straight after the answer, which the window system sends to the box or to the window beneath, were typed for
        // that window once the work is done. An Enter typed with the answer answered the box as well, and goes with it.
        if (!top.box->isVisible())
            return press || heldDown ? holdForBeneath(top, key, typed) : Verdict::Taken;
        if (!onTheBox)
            return behindHeldKeys(target) || busy(target) ? hold(key, target, typed) : Verdict::Pass;
        if (heldDown) {
            hold(key, top.beneath, typed, top.behind);
            held_.back().answersTheDialog = pressedForTheDialog(key.key);
            giveBackLater();
            return Verdict::Held;
        }
        if (press && ofTheRest(top, key))
            return Verdict::Taken;
        if (!press)
            return Verdict::Pass;
        const bool burstGoesOn = top.lastPress && sameBurst(key.timestamp, *top.lastPress);
        // A key of a scan's kind stamped later than its burst allows, but within half a second of the scan's last key,
        // cannot be told from a key of that scan that the window system took late.
        const bool lateForTheScan = top.scanning && !burstGoesOn && top.lastPress &&
                                    stampsApart(key.timestamp, *top.lastPress) < TypeAhead::withACharacter.count() &&
                                    ofAScan(key.key, key.unicode, key.modifiers);
        // Within its characters, the scan is split: nothing of it reaches the window, and what follows is its rest.
        // A scan typed before the box could be read is split only by a key that comes once it could: up to then, all
        // of it is the window's.
        if (lateForTheScan && top.lastCharacter && top.scanFrom &&
            (!top.scanUnread || shownLongEnough(top, key.timestamp)))
            return splitScan(top, key);
        // After the Enter or the Tab that ended its characters, an Enter or a Tab goes with it, as one typed so after
        // a character goes with it: never an answer to the box. A Tab after an Enter begins the next item, as the Tab
        // that a scanner sends before a code.
        const bool enter = (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && withoutCtrlOrAlt(key.modifiers);
        const bool endsTheScanLate =
            lateForTheScan && !top.lastCharacter && endsAScan(key.key, key.modifiers) && (enter || !top.lastEnter);
        const bool character = typesACharacter(key.unicode, key.modifiers);
        // Before the box could be read, a character so late within a scan goes on with it: all of the scan is the
        // window's, or nothing of it once a key comes so late after the box could be read.
        const bool lateWithinTheScan = lateForTheScan && character && top.lastCharacter && top.scanUnread;
        top.lastPress = key.timestamp;
        const bool afterAnEnter = std::exchange(top.lastEnter, enter);
        top.scanning = endsTheScanLate || lateWithinTheScan ||
                       (top.scanning && burstGoesOn && ofAScan(key.key, key.unicode, key.modifiers));
        if (!top.scanning)
            top.scanFrom.reset();
        // The Enters of the item whose code raised the box: each one within `TypeAhead::itemsEnter` of the one before,
        // up to `TypeAhead::itemsEnters` in all, however late, answers nothing.
        const bool ofTheItem = enter && top.itemsEnter && top.itemsEnters < TypeAhead::itemsEnters &&
                               stampsApart(key.timestamp, *top.itemsEnter) < TypeAhead::itemsEnter.count();
        if (ofTheItem)
            top.itemsEnter = key.timestamp, ++top.itemsEnters;
        else
            top.itemsEnter.reset();
        const std::optional<ulong> characterBefore =
            std::exchange(top.lastCharacter, character ? std::optional(key.timestamp) : std::nullopt);
        // A character or a Tab after the Enter that ended a scan, in its burst, begins the next, as an item without a
        // quantity does: a key stamped late within that one leaves the scan before it whole.
        const bool nextScan =
            top.scanning && afterAnEnter && (character || (key.key == Qt::Key_Tab && withoutCtrlOrAlt(key.modifiers)));
        if (!couldBeRead(top, key.timestamp)) {
            // The answers typed first go to a form's dialog that the program opened of its own.
            if (top.behind->by == Raised::Dialog) {
                top.othersTypedAhead = top.othersTypedAhead || !answersADialog(key.key, key.modifiers);
                if (!top.othersTypedAhead && !answersWaiting())
                    return Verdict::Pass;
                // After those typed before it that wait to be given to it.
                if (!top.othersTypedAhead) {
                    holdForBeneath(top, key, typed);
                    held_.back().answersTheDialog = true;
                    return Verdict::Held;
                }
            }
            // A scan typed before the box could be read is the window's, as a whole: a key stamped late within it
            // leaves nothing of it (`splitScan`).
            if ((character && !top.scanning) || nextScan) {
                top.scanFrom = scanBegins(key.timestamp);
                top.scanUnread = true;
            }
            top.scanning = top.scanning || character;
            return holdForBeneath(top, key, typed);
        }
        // Prompts and question forms take what is typed on them once they could be seen.
        if (!qobject_cast<const QMessageBox*>(top.box))
            return Verdict::Pass;
        // A scan goes on: its keys are the window's.
        if (top.scanning) {
            if (nextScan) {
                top.scanFrom = held_.size();
                top.scanUnread = false;
            }
            return holdForBeneath(top, key, typed, true);
        }
        if (pending_ && pending_->box == top.box) {
            if (character) {
                pending_->keys.push_back(heldFrom(key, top.beneath, typed));
                pending_->keys.back().behind = top.behind;
                awaitTheNextKey();
                return Verdict::Taken;
            }
            // Ended by an Enter, too few characters to be a code are no scan: the late tail of one, or keys typed on
            // their own, which cannot be told. They reach nothing and answer nothing, a button's letter among them, and
            // the Enter, with the Enters of its burst, goes with them, as the rest of keys on their own.
            if (enter && charactersPending() < TypeAhead::shortestScan) {
                pending_.reset();
                alone_.stop();
                top.rest = key.timestamp;
                top.restEndedBy = Qt::Key_Return;
                return Verdict::Taken;
            }
            // The Enter or the Tab after the characters ends a scan, every key of which is the window's.
            top.scanning = true;
            top.scanFrom = held_.size();
            top.scanUnread = false;
            const Pending scan = *std::exchange(pending_, std::nullopt);
            alone_.stop();
            for (const HeldKey& held : scan.keys)
                holdForBeneath(top, held, true);
            return holdForBeneath(top, key, typed, true);
        }
        // A character, or a Tab before one, may begin a scan: the keys after it tell.
        if (character || (key.key == Qt::Key_Tab && withoutCtrlOrAlt(key.modifiers))) {
            // Keys left waiting on a box that another has covered since were typed on their own.
            if (pending_)
                onItsOwn();
            pending_ = Pending{
                .box = top.box, .keys = {heldFrom(key, top.beneath, typed)}, .characterBefore = characterBefore};
            pending_->keys.front().behind = top.behind;
            awaitTheNextKey();
            return Verdict::Taken;
        }
        if (ofTheItem)
            return Verdict::Taken;
        if (top.behind->by == Raised::Notice && !answersTheBox(top.box, key.key, key.modifiers) &&
            actsOnAForm(key.key, key.modifiers))
            return pastTheNotice(top, key, typed);
        // A form's key that a box takes nowhere leaves what was typed after it for what it would have opened (the
        // amount after F8): the keys that follow it are its rest, and no scan.
        if (actsOnAForm(key.key, key.modifiers)) {
            top.rest = key.timestamp;
            top.restEndedBy.reset();
            return Verdict::Taken;
        }
        return answer(top, key.key, key.modifiers, key.timestamp, characterBefore) ? Verdict::Pass : Verdict::Taken;
    }

    /// Whether the key is one of the form's own keys, which act on it wherever its cursor stands: F2 to F12, with no
    /// Ctrl or Alt.
    static bool actsOnAForm(int key, Qt::KeyboardModifiers modifiers) {
        return key >= Qt::Key_F2 && key <= Qt::Key_F12 && withoutCtrlOrAlt(modifiers);
    }

    /// A notice asks nothing: a form's key pressed on it on its own once it could be read is the next step of a user
    /// who has read it, in the window beneath. It takes the notice away, as the notice's button does, and waits for
    /// that window behind the keys held for it, as a key typed straight after an answer does.
    Verdict pastTheNotice(StandingBox& top, const KeyEvent& key, Instant typed) {
        auto* notice = qobject_cast<QMessageBox*>(top.box);
        const Verdict held = holdForBeneath(top, key, typed);
        if (QAbstractButton* button = notice->defaultButton() ? notice->defaultButton() : notice->escapeButton())
            button->click();
        return held;
    }

    /// Whether the key pressed on the box is of the rest of keys judged typed on their own there: within
    /// `TypeAhead::lateTail` of the key before, up to the Enter or the Tab that ends it, and in the burst of the
    /// key before from there on, as the code that a scanner sends after a quantity and its Tab, or the Enters that
    /// follow a scan's. The rest of a scan that a late key split cannot be told from keys typed on after a stray one;
    /// neither makes a scan nor answers the box, and a key of it goes nowhere, however the window system marks it, and
    /// so do its repeats. A key of any other kind after an Enter that ended it, a scan or a form's key, is not of it.
    bool ofTheRest(StandingBox& top, const KeyEvent& key) {
        const bool withTheEnd =
            !top.restEndedBy || *top.restEndedBy == Qt::Key_Tab || endsAScan(key.key, key.modifiers);
        const bool goesOn = top.rest && withTheEnd &&
                            (top.restEndedBy ? sameBurst(key.timestamp, *top.rest)
                                             : stampsApart(key.timestamp, *top.rest) < TypeAhead::lateTail.count());
        if (!goesOn) {
            top.rest.reset();
            return false;
        }
        top.lastPress = key.timestamp;
        // The Enter that ends a code of the rest begins the Enters of its item, which go with it however late.
        const bool enter = (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && withoutCtrlOrAlt(key.modifiers);
        if (enter && top.lastCharacter)
            top.itemsEnter = key.timestamp, top.itemsEnters = 1;
        top.lastCharacter = typesACharacter(key.unicode, key.modifiers) ? std::optional(key.timestamp) : std::nullopt;
        if (!top.restEndedBy && endsAScan(key.key, key.modifiers))
            top.restEndedBy = key.key == Qt::Key_Tab ? Qt::Key_Tab : Qt::Key_Return;
        if (stampsApart(key.timestamp, *top.rest) > 0)
            top.rest = key.timestamp;
        return true;
    }

    /// Where in the keys held a scan whose first character is stamped so begins: at that character, or at the Tab
    /// pressed and released just before it in its burst.
    std::size_t scanBegins(ulong stamp) const {
        const std::size_t at = held_.size();
        const bool tabBefore = at >= 2 && held_[at - 2].type == QEvent::KeyPress && held_[at - 2].key == Qt::Key_Tab &&
                               held_[at - 1].type == QEvent::KeyRelease && held_[at - 1].key == Qt::Key_Tab &&
                               withoutCtrlOrAlt(held_[at - 2].modifiers) && sameBurst(stamp, held_[at - 2].stamp);
        return tabBefore ? at - 2 : at;
    }

    /// A scan split within its characters by a key stamped late, typed on the box once it could be read or before: the
    /// keys held of it are dropped, their releases go to the box, and the late key begins its rest.
    Verdict splitScan(StandingBox& top, const KeyEvent& key) {
        const auto from = held_.begin() + std::ptrdiff_t(std::min(*top.scanFrom, held_.size()));
        for (auto each = from; each != held_.end(); ++each) {
            if (each->type == QEvent::KeyPress)
                if (const auto down = std::ranges::find(top.heldDown, each->key); down != top.heldDown.end())
                    top.heldDown.erase(down);
        }
        held_.erase(from, held_.end());
        top.scanning = false;
        top.scanFrom.reset();
        top.rest = *top.lastPress;
        top.restEndedBy.reset();
        ofTheRest(top, key);
        return Verdict::Taken;
    }

    /// Holds a key that reached the box for the window beneath; its release goes with it.
    Verdict holdForBeneath(StandingBox& top, const KeyEvent& key, Instant typed, bool scan = false) {
        return holdForBeneath(top, heldFrom(key, top.beneath, typed), scan);
    }

    Verdict holdForBeneath(StandingBox& top, HeldKey key, bool scan = false) {
        if (key.type == QEvent::KeyPress)
            top.heldDown.push_back(key.key);
        else if (const auto down = std::ranges::find(top.heldDown, key.key); down != top.heldDown.end())
            top.heldDown.erase(down);
        key.beneath = top.beneath;
        key.waitsFor = actionOf(top.beneath);
        key.behind = top.behind;
        key.scan = scan;
        held_.push_back(std::move(key));
        return Verdict::Held;
    }

    /// Whether a key of the characters that wait to be judged was pressed so, whose release goes with it.
    bool pendingPress(int key) const {
        return std::ranges::any_of(
            pending_->keys, [key](const HeldKey& held) { return held.type == QEvent::KeyPress && held.key == key; });
    }

    /// Whether the key goes on with the characters pressed on the box that wait to be judged, in the same burst: a
    /// character, or the Enter or the Tab that ends their scan. Any other key, or one typed later, leaves them typed
    /// on their own.
    bool goesOnWithThePending(const KeyEvent& key) const {
        return !key.repeat && sameBurst(key.timestamp, lastPendingPress().stamp) && ofThePendingsKind(key);
    }

    /// How many characters wait to be judged.
    qsizetype charactersPending() const {
        return std::ranges::count_if(pending_->keys, [](const HeldKey& held) {
            return held.type == QEvent::KeyPress && typesACharacter(held.text, held.modifiers);
        });
    }

    bool ofThePendingsKind(const KeyEvent& key) const {
        const bool characters = std::ranges::any_of(pending_->keys, [](const HeldKey& held) {
            return held.type == QEvent::KeyPress && typesACharacter(held.text, held.modifiers);
        });
        return typesACharacter(key.unicode, key.modifiers) || (characters && endsAScan(key.key, key.modifiers));
    }

    const HeldKey& lastPendingPress() const { return lastPress(*pending_); }

    static const HeldKey& lastPress(const Pending& pending) {
        return *std::ranges::find_if(std::views::reverse(pending.keys),
                                     [](const HeldKey& held) { return held.type == QEvent::KeyPress; });
    }

    /// The keys pressed on the box wait for the key after them until the workstation's clock is past the last one's
    /// stamp and the burst, with the margin that delivery takes: never by when a key was taken, since the window
    /// system may deliver a scan key by key, some keys later than their stamps.
    void awaitTheNextKey() {
        const auto margin = std::clamp(scale_.lateness(), std::chrono::milliseconds(TypeAhead::delivery),
                                       std::chrono::milliseconds(TypeAhead::unseen));
        decideAt_ = scale_.momentOf(lastPendingPress().stamp) + TypeAhead::burst + TypeAhead::jitter + margin;
        allRead_ = false;
        waitUntilDecided();
    }

    void waitUntilDecided() {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(decideAt_ - now());
        alone_.start(std::clamp(left, std::chrono::milliseconds(1), std::chrono::milliseconds(TypeAhead::unseen)));
    }

    /// No key has come in time after the keys pressed on the box: they were typed on their own. A key still on its way
    /// in the window system's queue tells, whatever else waits there; no other event does, since a touch screen's or
    /// a mouse's may come on and on. Nor is the deadline's passing enough: an application that the workstation did
    /// not run for a while finds the keys sent meanwhile still in its connection, so they are judged once the window
    /// system has told that every key sent before the deadline has been read. What is left of their burst, should it
    /// come still, is their rest.
    void nothingFollowed() {
        if (!pending_)
            return;
        if (QWindowSystemInterfacePrivate::peekWindowSystemEvent(QWindowSystemInterfacePrivate::Key) ||
            now() < decideAt_) {
            waitUntilDecided();
            return;
        }
        if (!allRead_ && askWhetherKeysAreOnTheirWay([this, deadline = decideAt_] {
                if (pending_ && decideAt_ == deadline) {
                    allRead_ = true;
                    nothingFollowed();
                }
            }))
            return;
        onItsOwn();
    }

    /// The keys pressed on a message box that made no scan were typed on their own: each answers the box where it is
    /// one of its answers, and goes nowhere otherwise, since a box takes no text; those after the answer were typed
    /// for the window beneath once the box's work is done, as keys typed straight after an answer are. What follows
    /// them on the box is their rest.
    void onItsOwn() {
        const Pending pending = *std::exchange(pending_, std::nullopt);
        alone_.stop();
        const auto standing =
            std::ranges::find_if(boxes_, [&pending](const StandingBox& each) { return each.box == pending.box; });
        // A box already answered otherwise keeps that answer.
        if (standing == boxes_.end() || !pending.box->isVisible())
            return;
        standing->rest = lastPress(pending).stamp;
        standing->restEndedBy.reset();
        std::optional<ulong> characterBefore = pending.characterBefore;
        // The keys whose presses were given to the box, and those held for the window: their releases go with them.
        std::vector<int> given;
        std::vector<int> held;
        const auto take = [](std::vector<int>& keys, int key) {
            const auto found = std::ranges::find(keys, key);
            return found != keys.end() && (keys.erase(found), true);
        };
        for (const HeldKey& key : pending.keys) {
            if (key.type == QEvent::KeyRelease) {
                if (take(given, key.key))
                    deliver(pending.box->windowHandle(), key);
                else if (take(held, key.key))
                    holdForBeneath(*standing, key);
            } else if (!pending.box->isVisible()) {
                held.push_back(key.key);
                holdForBeneath(*standing, key);
            } else {
                if (answer(*standing, key.key, key.modifiers, key.stamp, characterBefore)) {
                    given.push_back(key.key);
                    deliver(pending.box->windowHandle(), key);
                }
                characterBefore = typesACharacter(key.text, key.modifiers) ? std::optional(key.stamp) : std::nullopt;
            }
        }
    }

    /// A key typed on its own on a message box answers it where it is one of its answers, at once: a letter presses
    /// its button, not after the box has shown its click, so that the keys typed meanwhile are for what comes after
    /// the box. An Enter, a Tab or a space typed less than half a second after a character, straight after it, goes
    /// with it, nowhere, as does any key that is no answer. Whether the key is to be given to the box, which it
    /// answers.
    bool answer(StandingBox& standing, int key, Qt::KeyboardModifiers modifiers, ulong stamp,
                std::optional<ulong> characterBefore) {
        const bool withACharacter =
            characterBefore && withoutCtrlOrAlt(modifiers) &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Space) &&
            stampsApart(stamp, *characterBefore) < TypeAhead::withACharacter.count();
        if (withACharacter || !answersTheBox(standing.box, key, modifiers))
            return false;
        if (QAbstractButton* button = buttonOfLetter(standing.box, key, modifiers)) {
            button->click();
            return false;
        }
        return true;
    }

    /// Judges whether the key is a repeat of a key held down (`keys::Repeats`), and keeps where a fresh press goes.
    void markRepeat(KeyEvent& key) {
        if (key.keyType == QEvent::KeyRelease) {
            key.repeat = repeats_.release(key.key, key.timestamp, key.repeat);
            return;
        }
        key.repeat = repeats_.press(key.key, key.timestamp, key.repeat);
        if (!key.repeat)
            down_ = Down{.key = key.key, .stamp = key.timestamp};
    }

    /// The fresh press goes to the window, to the control that has its focus: its repeats may follow it there. Kept
    /// before the key acts, which may open a window or move the focus.
    void pressDelivered(QWindow* window, const KeyEvent& key) {
        if (down_ && down_->key == key.key && down_->stamp == key.timestamp && !down_->window)
            down_->window = window, down_->control = focusIn(window), down_->moved = false;
    }

    /// A window has opened or closed: no repeat of the key pressed before reaches anything until it is pressed again.
    void windowsMoved() {
        if (down_)
            down_->moved = true;
    }

    /// A key held down is one press wherever it was pressed: its repeats, and the releases that go with them, act
    /// only where a keyboard's repeat is meant to (`keys::repeatsAsTyped`), in the control of the window that took the
    /// press, while no window has opened or closed, no action runs there and no keys wait for it. Anywhere else, or
    /// where the press itself reached nothing or still waits to be given back, they reach nothing, until the key is
    /// pressed again. A key pressed where this program did not see it, in another program's window, repeats where
    /// the focus stands, as in any program.
    Verdict asARepeat(QWindow* target, const KeyEvent& key) const {
        const bool unseen = !down_ || down_->key != key.key;
        const bool where =
            unseen || (down_->window && down_->window == target && !down_->moved && focusIn(target) == down_->control);
        const bool stillOnTop = boxes_.empty() || target == boxes_.back().box->windowHandle();
        return where && stillOnTop && repeatsAsTyped(key.key, key.unicode, key.modifiers) && !busy(target) &&
                       !behindHeldKeys(target)
                   ? Verdict::Pass
                   : Verdict::Taken;
    }

    /// The control that has the focus of the window, or would have it once the window is active.
    static QWidget* focusIn(const QWindow* window) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (window && top->windowHandle() == window)
                return top->focusWidget();
        }
        return nullptr;
    }

    /// The first action of the window that still runs; 0 where none does.
    std::uint64_t actionOf(const QWindow* window) const {
        if (!window)
            return 0;
        const auto first = std::ranges::find_if(acting_, [window](const Running& running) {
            return running.window && running.window->windowHandle() == window;
        });
        return first == acting_.end() ? 0 : first->serial;
    }

    bool running(std::uint64_t action) const {
        return action != 0 &&
               std::ranges::any_of(acting_, [action](const Running& running) { return running.serial == action; });
    }

    /// Whether an action of the window still runs, which its key would enter again midway.
    bool busy(const QWindow* target) const { return actionOf(target) != 0; }

    /// Whether the held key at that place is a letter of the box's that was typed on its own: no character follows
    /// it in the same burst.
    bool letterOnItsOwn(const QWidget& box, std::size_t at) const {
        const HeldKey& letter = held_[at];
        if (letter.type != QEvent::KeyPress || !buttonOfLetter(&box, letter.key, letter.modifiers))
            return false;
        for (std::size_t next = at + 1; next < held_.size(); ++next) {
            if (held_[next].type == QEvent::KeyPress)
                return !typesACharacter(held_[next].text, held_[next].modifiers) ||
                       !sameBurst(held_[next].stamp, letter.stamp);
        }
        return true;
    }

    /// An Enter, Esc or space, or a letter of one of the box's buttons, that reached the box on its own, before any
    /// other key, was typed to answer the box, by a user who knew that it would come or who held the key down: it
    /// goes with the box, and the user presses it again once the box has been read. The keys that wait first to be
    /// given back are those: held behind the box, held while the work that raised it ran, or behind a key given back
    /// that raised it. The keys from the first other one on were typed for the window beneath: a scan, with the Enter
    /// that ends it, or the keys that act there. A scan typed on the box once it could be read answers nothing.
    void dropAnswers(const QWidget& box) {
        while (!held_.empty() && !held_.front().scan &&
               (held_.front().type == QEvent::KeyRelease || answersABox(held_.front().key, held_.front().modifiers) ||
                letterOnItsOwn(box, 0)))
            held_.pop_front();
    }

    /// The window that the key goes to when it is given back: the one it was typed for, or the dialog that now
    /// stands over it; none where the window that it was typed for has gone.
    static QWindow* destination(const HeldKey& key) {
        QWindow* window = !key.typedFor                             ? QGuiApplication::focusWindow()
                          : key.beneath && key.beneath->isVisible() ? key.beneath.data()
                                                                    : nullptr;
        QWindow* blocking = nullptr;
        if (window && QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking) && blocking)
            return blocking;
        return window;
    }

    /// Whether the key may be given back now: once the action that it waits for has ended; or, held only because that
    /// action ran there, behind no box, to a dialog that the action has opened over its window since, which takes the
    /// keys typed ahead for what the action leads to, as it takes those that the window system hands it late.
    bool due(const HeldKey& key) const {
        if (toTheDialog(key) || !running(key.waitsFor))
            return true;
        const QWindow* to = destination(key);
        return !key.behind && key.typedFor && to && to != key.beneath.data();
    }

    /// Whether the key is an answer typed first for the form's dialog that stands on top, shown, which takes it.
    bool toTheDialog(const HeldKey& key) const {
        return key.answersTheDialog && !boxes_.empty() && boxes_.back().behind == key.behind &&
               boxes_.back().box->isVisible();
    }

    /// Whether keys typed first for the form's dialog that stands on top wait to be given to it.
    bool answersWaiting() const {
        return std::ranges::any_of(held_, [this](const HeldKey& key) { return toTheDialog(key); });
    }

    /// Whether the last press held of the key, whose release is held now, goes to that dialog: its release goes too.
    bool pressedForTheDialog(int key) const {
        for (auto each = std::next(held_.rbegin()); each != held_.rend(); ++each) {
            if (each->type == QEvent::KeyPress && each->key == key)
                return each->answersTheDialog;
        }
        return false;
    }

    /// Whether the key reaches its window, by what raised the box that it was held behind. Behind a refusal, the keys
    /// were typed for what the refused work would have led to, and reach nothing, wherever the cursor stands; behind
    /// a refusal of a line they are the next item's.
    static bool reaches(const HeldKey& key) { return !key.behind || key.behind->by != Raised::Refusal; }

    void giveBackLater() {
        if (scheduled_ || held_.empty() || (!boxes_.empty() && !toTheDialog(held_.front())))
            return;
        scheduled_ = true;
        QMetaObject::invokeMethod(
            this, [this] { giveBackNext(); }, Qt::QueuedConnection);
    }

    /// One key at a time, each after the work of the one before, which may raise another box that the keys after it
    /// then wait for. A key waits for the action of its window that it was held in, and then reaches that window;
    /// a dialog that stands over the window then was opened by a key given back before it, and takes it.
    void giveBackNext() {
        scheduled_ = false;
        if (held_.empty() || (!boxes_.empty() && !toTheDialog(held_.front())) || !due(held_.front()) ||
            busy(destination(held_.front())))
            return;
        const HeldKey key = held_.front();
        held_.pop_front();
        // To the dialog that now stands over the key's window, if one does: Qt drops a key given to a blocked window.
        QWindow* window = destination(key);
        // The next key is due before this one is taken: a key that opens a dialog returns only once the dialog has
        // closed, and the keys after it were typed for the dialog.
        giveBackLater();
        // A key typed for a window that has closed since means nothing to the one that has the focus now.
        if ((key.typedFor && !window) || !reaches(key))
            return;
        activate(window);
        deliver(window, key);
    }

    /// Gives the key to the window as the window system gave it first, past the judging here.
    void deliver(QWindow* window, const HeldKey& key) {
        giving_ = true;
        const std::optional<Typed> outer = std::exchange(delivering_, Typed{key.typed, key.stamp});
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, key.stamp, key.type, key.key, key.modifiers, key.text, key.repeat, key.count);
        delivering_ = outer;
        giving_ = false;
    }

    std::vector<StandingBox> boxes_;
    std::vector<Running> acting_;
    std::uint64_t actions_ = 0;
    std::deque<HeldKey> held_;
    std::optional<Pending> pending_;
    std::optional<Down> down_;
    Repeats repeats_;
    QTimer alone_;
    /// When the keys that wait on a box are judged typed on their own if no key has come.
    Instant decideAt_{};
    /// Whether the window system has told, since that deadline passed, that every key it sent before has been read.
    bool allRead_ = false;
    bool scheduled_ = false;
    bool giving_ = false;
    /// Whether the last fresh press delivered typed a character.
    bool afterACharacter_ = false;
    std::optional<Typed> delivering_;
    TypeAhead::Clock clock_;
    /// Where the window system's stamps stand on the steady clock.
    StampScale scale_;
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
