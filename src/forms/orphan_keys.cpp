#include "forms/orphan_keys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformwindow.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>

namespace nivar {
namespace {

/// The window of ours that has the window system's id, shown or not; none once it is destroyed.
QWindow* ours(WId id) {
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::ranges::find_if(windows, [id](const QWindow* window) {
        // winId() would create a window that has none.
        return window->handle() && window->handle()->winId() == id;
    });
    return found == windows.end() ? nullptr : *found;
}

bool takesKeys(const QWindow* window) {
    return window && window->handle() && window->isVisible();
}

/// How many of the windows that keys reached lately are remembered: a key arrives late only for the last few.
constexpr std::size_t remembered = 8;

/// One for the application, which goes with it.
QPointer<OrphanKeys> installed;

} // namespace

void OrphanKeys::watch() {
    if (installed || !QCoreApplication::instance())
        return;
    installed = new OrphanKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installNativeEventFilter(installed);
}

void OrphanKeys::remember(WId id) {
    const QWindow* window = ours(id);
    if (!takesKeys(window))
        return;
    std::erase_if(seen_, [id](const Seen& each) { return each.window == id; });
    if (seen_.size() == remembered)
        seen_.erase(seen_.begin());
    seen_.push_back({id, window->transientParent()});
}

void OrphanKeys::handOver(const QWidget& closing, const QWidget* to) {
    // Only on the X platform, whose connection this is: asked on the offscreen one, the question crashes.
    auto* x11 =
        QGuiApplication::platformName() == "xcb" ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QWidget* beneath = to ? to->window() : closing.parentWidget() ? closing.parentWidget()->window() : nullptr;
    // Only while the focus is ours to give.
    if (!x11 || !x11->connection() || QApplication::activeWindow() != &closing || !beneath ||
        !takesKeys(beneath->windowHandle()))
        return;
    // The server takes it before the dialog's unmap, which follows it on the same connection.
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT,
                        static_cast<xcb_window_t>(beneath->windowHandle()->winId()), XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
}

QWindow* OrphanKeys::destination(QWindow* addressed) {
    if (!addressed || takesKeys(addressed) || !installed)
        return addressed;
    return addressed->handle() ? installed->destination(addressed->handle()->winId()) : installed->taker(addressed, 0);
}

QWindow* OrphanKeys::destination(WId addressed) {
    QWindow* window = ours(addressed);
    if (takesKeys(window)) {
        remember(addressed);
        return window;
    }
    return taker(window, addressed);
}

QWindow* OrphanKeys::taker(const QWindow* window, WId addressed) const {
    const QWidget* active = QApplication::activeWindow();
    const auto was = std::ranges::find_if(
        seen_, [addressed](const Seen& each) { return addressed != 0 && each.window == addressed; });
    const std::array candidates{QGuiApplication::focusWindow(), QGuiApplication::modalWindow(),
                                active ? active->windowHandle() : nullptr, window ? window->transientParent() : nullptr,
                                was == seen_.end() ? nullptr : was->over.data()};
    const auto taker =
        std::ranges::find_if(candidates, [window](const QWindow* each) { return each != window && takesKeys(each); });
    return taker == candidates.end() ? nullptr : *taker;
}

bool OrphanKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* generic = static_cast<xcb_generic_event_t*>(message);
    const uint8_t type = generic->response_type & ~0x80;
    // The window server gives a window the focus before it sends it any key.
    if (type == XCB_FOCUS_IN)
        remember(static_cast<xcb_focus_in_event_t*>(message)->event);
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // A release has the press's layout.
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    if (const QWindow* window = destination(key->event); window && window->winId() != key->event)
        key->event = static_cast<xcb_window_t>(window->winId());
    return false;
}

} // namespace nivar
