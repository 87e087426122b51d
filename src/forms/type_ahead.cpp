#include "forms/type_ahead.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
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
};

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
        if (!given && holds(target)) {
            held_.push_back({.beneath = boxes_.empty() ? target : boxes_.back().beneath.data(),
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
        const QWidget* under = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        boxes_.push_back({&box, under ? under->windowHandle() : nullptr, std::nullopt});
        box.installEventFilter(this);
    }

    void closed(QWidget& box) {
        box.removeEventFilter(this);
        std::erase_if(boxes_, [&box](const StandingBox& standing) { return standing.box == &box; });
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

    /// A box takes only the keys pressed once it could be seen; while keys wait to be given back, those that follow
    /// wait behind them.
    bool holds(const QWindow* target) const {
        if (boxes_.empty())
            return !held_.empty() || busy(target);
        const StandingBox& top = boxes_.back();
        if (!target || target != top.box->windowHandle())
            return false;
        return !top.shown || now() - *top.shown < TypeAhead::unseen;
    }

    /// Whether an action of the window still runs, which its key would enter again midway.
    bool busy(const QWindow* target) const {
        return target && std::ranges::any_of(acting_, [target](const QPointer<QWidget>& window) {
                   return window && window->windowHandle() == target;
               });
    }

    /// The window that the key goes to when it is given back: the one it was typed for, or the dialog that now
    /// stands over it.
    static QWindow* destination(const HeldKey& key) {
        QWindow* window = key.beneath && key.beneath->isVisible() ? key.beneath.data() : QGuiApplication::focusWindow();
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
        activate(window);
        // The next key is due before this one is taken: a key that opens a dialog returns only once the dialog has
        // closed, and the keys after it were typed for the dialog.
        giveBackLater();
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
}

void TypeAhead::useClock(Clock clock) {
    theKeeper().clock = std::move(clock);
}

bool TypeAhead::holding() {
    return keeper && keeper->holding();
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
