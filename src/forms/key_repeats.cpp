#include "forms/key_repeats.h"

#include "forms/key_stamps.h"
#include "forms/type_ahead.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The keyboard extension's header names a field `explicit`, which C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace nivar::keys {
namespace {

/// What the window system last told of the keyboard's delay.
std::optional<std::chrono::milliseconds> told;

bool onX() {
    return QGuiApplication::platformName() == "xcb";
}

/// The keyboard's controls as the X server's keyboard extension tells them, to the application's own connection: the
/// delay before a key held down repeats, read once and again at each change that the server tells of.
class KeyboardControls : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyboardControls(QGuiApplication& application) : QObject(&application) {
        if (!onX())
            return;
        auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return;
        xcb_xkb_use_extension_reply_t* using_ = xcb_xkb_use_extension_reply(
            connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
        const bool supported = using_ && using_->supported;
        std::free(using_);
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
        if (!supported || !extension || !extension->present)
            return;
        connection_ = connection;
        firstEvent_ = extension->first_event;
        // Only the controls' notices, with all their details: Qt's own choice of the extension's other events stays.
        const xcb_xkb_select_events_details_t none{};
        xcb_xkb_select_events_aux(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_CONTROLS_NOTIFY, 0,
                                  XCB_XKB_EVENT_TYPE_CONTROLS_NOTIFY, 0, 0, &none);
        read();
        application.installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (connection_ && (event->response_type & ~0x80) == firstEvent_ &&
            reinterpret_cast<const xcb_xkb_controls_notify_event_t*>(event)->xkbType == XCB_XKB_CONTROLS_NOTIFY)
            read();
        // Qt reads the extension's events of its own as ever.
        return false;
    }

private:
    /// The notice says which controls changed but not to what: the server tells the delay as it stands now.
    void read() {
        xcb_xkb_get_controls_reply_t* controls = xcb_xkb_get_controls_reply(
            connection_, xcb_xkb_get_controls(connection_, XCB_XKB_ID_USE_CORE_KBD), nullptr);
        if (controls && controls->repeatDelay > 0)
            repeatDelayChanged(std::chrono::milliseconds(controls->repeatDelay));
        std::free(controls);
    }

    xcb_connection_t* connection_ = nullptr;
    std::uint8_t firstEvent_ = 0;
};

/// One for the application, as its connection to the window system is; it goes with the application.
QPointer<KeyboardControls> controls;

void watchTheKeyboard() {
    if (!controls && qGuiApp)
        controls = new KeyboardControls(*qGuiApp);
}

} // namespace

std::chrono::milliseconds repeatDelay() {
    watchTheKeyboard();
    return told.value_or(Repeats::defaultDelay);
}

void repeatDelayChanged(std::chrono::milliseconds delay) {
    told = delay;
}

Repeats::Sent Repeats::sentByTheWindowSystem() {
    return qGuiApp && onX() ? Sent::AsX : Sent::AsMarked;
}

Repeats::Repeats(Sent sent) : sent_(sent) {
    watchTheKeyboard();
}

bool Repeats::downLongEnough(ulong stamp, ulong since) {
    return stampsApart(stamp, since) >= (repeatDelay() - TypeAhead::jitter).count();
}

bool Repeats::release(int key, ulong stamp, bool markedByQt) {
    lastRelease_.reset();
    if (!lastPress_ || lastPress_->key != key)
        return markedByQt;
    lastRelease_ = Stroke{key, stamp, lastPress_->repeat || downLongEnough(stamp, lastPress_->stamp)};
    lastPress_.reset();
    // Qt marks the release where the press of the pair has come: the pattern tells whether it is a repeat's.
    return markedByQt && lastRelease_->repeat;
}

bool Repeats::press(int key, ulong stamp, bool markedByQt) {
    bool repeat = sent_ == Sent::AsMarked && markedByQt;
    if (lastRelease_ && lastRelease_->key == key && stampsApart(stamp, lastRelease_->stamp) <= 0)
        repeat = lastRelease_->repeat;
    lastRelease_.reset();
    lastPress_ = Stroke{key, stamp, repeat};
    return repeat;
}

} // namespace nivar::keys
