#include "forms/type_ahead.h"

#include "forms/orphan_keys.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <utility>

namespace nivar {
namespace {

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using KeyEvent = QWindowSystemInterfacePrivate::KeyEvent;
using Instant = std::chrono::steady_clock::time_point;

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
};

struct StandingBox {
    QWidget* box;
    QPointer<QWindow> beneath;
    std::optional<Instant> shown;
    /// The keys pressed on the box once it could be seen, whose repeats, held down, are the user's own for it.
    std::vector<int> pressedOnceSeen;
};

/// Whether the key is one that answers a box: Enter, Esc or the space bar, with no Ctrl or Alt.
bool answersABox(const HeldKey& key) {
    static const std::array answers{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space};
    return std::ranges::find(answers, key.key) != answers.end() &&
           !(key.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

/// Stands between the window system's queue and the application, and sees each key before Qt hands it to a window.
/// Qt drops a key whose window a modal window blocks before any widget or filter could see it, which is why this
/// stands before Qt and not among the event filters.
class Keeper : public QObject, public QWindowSystemEventHandler {
public:
    explicit Keeper(QObject* parent) : QObject(parent) {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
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
        if (!given && holds(target, key)) {
            QWindow* beneath = boxes_.empty() ? target : boxes_.back().beneath.data();
            held_.push_back({.beneath = beneath,
                             .typedFor = beneath != nullptr,
                             .type = key.keyType,
                             .key = key.key,
                             .modifiers = key.modifiers,
                             .text = key.unicode,
                             .repeat = key.repeat,
                             .count = key.repeatCount,
                             .typed = typed});
            event->eventAccepted = true;
            return true;
        }
        // A key that opens a dialog is delivered around the keys that the dialog takes.
        const std::optional<Instant> outer = std::exchange(delivering_, typed);
        const bool sent = QWindowSystemEventHandler::sendEvent(event);
        delivering_ = outer;
        return sent;
    }

    Instant typedAt() const { return delivering_.value_or(now()); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            for (StandingBox& standing : boxes_) {
                if (standing.box == watched && !standing.shown)
                    standing.shown = now();
            }
        }
        return false;
    }

    void raised(QWidget& box) {
        const QWidget* under = box.parentWidget() ? box.parentWidget()->window() : QApplication::activeWindow();
        if (under == &box)
            under = nullptr;
        boxes_.push_back({.box = &box,
                          .beneath = under ? under->windowHandle() : nullptr,
                          .shown = std::nullopt,
                          .pressedOnceSeen = {}});
        box.installEventFilter(this);
    }

    void closed(QWidget& box) {
        box.removeEventFilter(this);
        const auto standing =
            std::ranges::find_if(boxes_, [&box](const StandingBox& each) { return each.box == &box; });
        if (standing != boxes_.end()) {
            dropAnswers();
            boxes_.erase(standing);
        }
        giveBackLater();
    }

    void began(QWidget& window) { acting_.push_back(&window); }

    void ended(QWidget& window) {
        if (const auto last = std::find(acting_.rbegin(), acting_.rend(), &window); last != acting_.rend())
            acting_.erase(std::next(last).base());
        // A window that its own action closed and deleted is gone from the list already.
        std::erase_if(acting_, [](const QPointer<QWidget>& acting) { return !acting; });
        giveBackLater();
    }

    bool holding() const { return !held_.empty(); }

    const QWidget* standingBox() const { return boxes_.empty() ? nullptr : boxes_.back().box; }

    Instant now() const { return clock ? clock() : std::chrono::steady_clock::now(); }

    TypeAhead::Clock clock;

private:
    /// A key that the window system sends to a window that a modal dialog blocks was typed for the dialog, which
    /// opened while it was on its way: the window manager gives the new dialog the focus only some time after it shows.
    static QWindow* towardsTheDialog(KeyEvent& key) {
        QWindow* window = key.nullWindow() || !key.window ? QGuiApplication::focusWindow() : key.window.data();
        QWindow* blocking = nullptr;
        if (!window || !QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking) || !blocking)
            return window;
        key.window = blocking;
        key.flags &= ~WindowSystemEvent::NullWindow;
        activate(blocking);
        return blocking;
    }

    /// The dialog takes the key where its focus will stand once it is active, as it is about to be.
    static void activate(const QWindow* dialogWindow) {
        for (QWidget* dialog : QApplication::topLevelWidgets()) {
            if (dialog->windowHandle() == dialogWindow && QApplication::activeWindow() != dialog)
                QApplication::setActiveWindow(dialog);
        }
    }

    /// A box takes only the keys pressed once it could be seen, and no repeat of a key held down, which the user
    /// pressed before; while keys wait to be given back, those that follow wait behind them.
    bool holds(const QWindow* target, const KeyEvent& key) {
        if (boxes_.empty())
            return !held_.empty() || busy(target);
        StandingBox& top = boxes_.back();
        if (!target || target != top.box->windowHandle())
            return false;
        if (key.repeat)
            return std::ranges::find(top.pressedOnceSeen, key.key) == top.pressedOnceSeen.end();
        const bool unseen = !top.shown || now() - *top.shown < TypeAhead::unseen;
        if (!unseen && key.keyType == QEvent::KeyPress)
            top.pressedOnceSeen.push_back(key.key);
        return unseen;
    }

    /// Whether an action of the window still runs, which its key would enter again midway.
    bool busy(const QWindow* target) const {
        return target && std::ranges::any_of(acting_, [target](const QPointer<QWidget>& window) {
                   return window && window->windowHandle() == target;
               });
    }

    /// An Enter, Esc or space that reached the box on its own, before any other key, was typed to answer the box, by a
    /// user who knew that it would come or who held the key down: it goes with the box, and the user presses it again
    /// once the box has been read. The keys that wait first to be given back are those: held behind the box, held
    /// while the work that raised it ran, or behind a key given back that raised it. The keys from the first other
    /// one on were typed for the window beneath: a scan, with the Enter that ends it, or the keys that act there.
    void dropAnswers() {
        while (!held_.empty() && (held_.front().type == QEvent::KeyRelease || answersABox(held_.front())))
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

    void giveBackLater() {
        if (scheduled_ || held_.empty() || !boxes_.empty())
            return;
        scheduled_ = true;
        QMetaObject::invokeMethod(
            this, [this] { giveBackNext(); }, Qt::QueuedConnection);
    }

    /// One key at a time, each after the work of the one before, which may raise another box that the keys after it
    /// then wait for.
    void giveBackNext() {
        scheduled_ = false;
        if (held_.empty() || !boxes_.empty() || busy(destination(held_.front())))
            return;
        const HeldKey key = held_.front();
        held_.pop_front();
        // To the dialog that now stands over the key's window, if one does: Qt drops a key given to a blocked window.
        QWindow* window = destination(key);
        // The next key is due before this one is taken: a key that opens a dialog returns only once the dialog has
        // closed, and the keys after it were typed for the dialog.
        giveBackLater();
        // A key typed for a window that has closed since means nothing to the one that has the focus now.
        if (key.typedFor && !window)
            return;
        activate(window);
        giving_ = true;
        const std::optional<Instant> outer = std::exchange(delivering_, key.typed);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, key.type, key.key, key.modifiers, key.text, key.repeat, key.count);
        delivering_ = outer;
        giving_ = false;
    }

    std::vector<StandingBox> boxes_;
    std::vector<QPointer<QWidget>> acting_;
    std::deque<HeldKey> held_;
    bool scheduled_ = false;
    bool giving_ = false;
    std::optional<Instant> delivering_;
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
    theKeeper().clock = std::move(clock);
}

bool TypeAhead::holding() {
    return keeper && keeper->holding();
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

TypeAhead::Box::Box(QWidget& box) : box_(box) {
    theKeeper().raised(box_);
}

TypeAhead::Box::~Box() {
    if (keeper)
        keeper->closed(box_);
}

} // namespace nivar
