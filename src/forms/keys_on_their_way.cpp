#include "forms/keys_on_their_way.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace nivar::keys {
namespace {

/// The application's side of the question: a window of its own that nobody sees, and the message sent to it.
class Asker : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Asker(xcb_connection_t* connection) : QObject(QCoreApplication::instance()), connection_(connection) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        static constexpr char name[] = "_NIVAR_KEYS_READ";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        if (atom) {
            message_ = atom->atom;
            std::free(atom);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Asker() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    Asker(const Asker&) = delete;
    Asker& operator=(const Asker&) = delete;

    bool usable() const { return message_ != XCB_ATOM_NONE; }

    void ask(std::function<void()> answered) {
        waiting_ = std::move(answered);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = message_;
        event.data.data32[0] = ++asked_;
        // With no event named, the server sends it to the window's own client: this one, after every event before it.
        xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* generic = static_cast<xcb_generic_event_t*>(message);
        if ((generic->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* answer = static_cast<xcb_client_message_event_t*>(message);
        if (answer->window != window_ || answer->type != message_)
            return false;
        if (answer->data.data32[0] == asked_ && waiting_) {
            // Run once Qt has handed on the events read with it: those before it are queued or delivered by then.
            QMetaObject::invokeMethod(
                this, [answered = std::exchange(waiting_, {})] { answered(); }, Qt::QueuedConnection);
        }
        return true;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
    xcb_atom_t message_ = XCB_ATOM_NONE;
    std::uint32_t asked_ = 0;
    std::function<void()> waiting_;
};

/// One for the application, as its connection is; it goes with the application.
QPointer<Asker> asker;

} // namespace

bool askWhetherKeysAreOnTheirWay(std::function<void()> answered) {
    if (!asker) {
        // Only on the X platform, whose connection this is: asked on the offscreen one, the question crashes.
        auto* x11 = QGuiApplication::platformName() == "xcb"
                        ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                        : nullptr;
        if (!x11 || !x11->connection())
            return false;
        asker = new Asker(x11->connection());
    }
    if (!asker->usable())
        return false;
    asker->ask(std::move(answered));
    return true;
}

} // namespace nivar::keys
