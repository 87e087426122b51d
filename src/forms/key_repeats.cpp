#include "forms/key_repeats.h"

#include "forms/key_stamps.h"
#include "forms/type_ahead.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The keyboard extension's header names a field `explicit`, which C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace nivar::keys {

bool Repeats::downLongEnough(ulong stamp, ulong since) const {
    return stampsApart(stamp, since) >= (delay_ - TypeAhead::jitter).count();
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
    bool repeat = markedByQt;
    if (lastRelease_ && lastRelease_->key == key && stampsApart(stamp, lastRelease_->stamp) <= 0) {
        repeat = lastRelease_->repeat;
    } else if (lastPress_ && lastPress_->key == key) {
        const std::int64_t since = stampsApart(stamp, lastPress_->stamp);
        repeat = markedByQt || (lastPress_->repeat ? since <= interval.count()
                                                   : downLongEnough(stamp, lastPress_->stamp) &&
                                                         since <= (delay_ + firstWithin).count());
    }
    lastRelease_.reset();
    lastPress_ = Stroke{key, stamp, repeat};
    return repeat;
}

std::chrono::milliseconds serversRepeatDelay() {
    // Only on the X platform, whose connection this is.
    auto* x11 =
        QGuiApplication::platformName() == "xcb" ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return Repeats::defaultDelay;
    xcb_xkb_use_extension_reply_t* using_ = xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
    const bool supported = using_ && using_->supported;
    std::free(using_);
    if (!supported)
        return Repeats::defaultDelay;
    xcb_xkb_get_controls_reply_t* controls =
        xcb_xkb_get_controls_reply(connection, xcb_xkb_get_controls(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    const std::chrono::milliseconds delay = controls && controls->repeatDelay > 0
                                                ? std::chrono::milliseconds(controls->repeatDelay)
                                                : Repeats::defaultDelay;
    std::free(controls);
    return delay;
}

} // namespace nivar::keys
