#include "forms/orphan_keys.h"

#include <QDialog>
#include <QTest>
#include <QWidget>

#include <gmock/gmock.h>
#include <xcb/xcb.h>

#include <memory>

namespace nivar {
namespace {

/// The register's window, and its payment dialog over it, which the register destroys after each use.
class OrphanKeysTest : public testing::Test {
protected:
    OrphanKeysTest() {
        ticket.resize(400, 300);
        ticket.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ticket));
    }

    /// The payment dialog shown over the ticket, and its window's id.
    WId pay() {
        payment = std::make_unique<QDialog>(&ticket);
        payment->setModal(true);
        payment->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(payment.get()));
        return payment->windowHandle()->winId();
    }

    /// A key as the window server addresses it to the window.
    static xcb_key_press_event_t keyTo(WId window, uint8_t type = XCB_KEY_PRESS) {
        xcb_key_press_event_t key{};
        key.response_type = type;
        key.detail = 71; // F5
        key.event = static_cast<xcb_window_t>(window);
        return key;
    }

    WId ticketWindow() const { return ticket.windowHandle()->winId(); }

    OrphanKeys keys;
    QWidget ticket;
    std::unique_ptr<QDialog> payment;
};

// F5 typed just after the payment's F9 was still addressed to the dialog's window when the program read it, the
// dialog being gone by then: Qt dropped it, and the Esc after it reverted the ticket.
TEST_F(OrphanKeysTest, AKeyForADialogThatHasClosedGoesToTheWindowThatItStoodOver) {
    struct Closing {
        const char* how;
        bool keyOnTheDialog;
        bool destroyed;
    };
    for (const Closing closing : {Closing{"hidden after a key", true, false}, Closing{"hidden", false, false},
                                  Closing{"destroyed after a key", true, true}}) {
        SCOPED_TRACE(closing.how);
        const WId dialog = pay();
        if (closing.keyOnTheDialog) {
            xcb_key_press_event_t f9 = keyTo(dialog);
            EXPECT_FALSE(keys.nativeEventFilter("xcb_generic_event_t", &f9, nullptr));
            EXPECT_EQ(f9.event, dialog);
        }
        payment->hide();
        if (closing.destroyed)
            payment.reset();
        EXPECT_EQ(keys.destination(dialog), ticket.windowHandle());
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            xcb_key_press_event_t f5 = keyTo(dialog, type);
            EXPECT_FALSE(keys.nativeEventFilter("xcb_generic_event_t", &f5, nullptr));
            EXPECT_EQ(f5.event, ticketWindow());
        }
        payment.reset();
    }
}

// A dialog destroyed before any key reached it had its window's focus: the server gave it before the first key.
TEST_F(OrphanKeysTest, ADialogThatOnlyHadTheFocusPassesItsKeysToTheWindowBeneath) {
    const WId dialog = pay();
    xcb_focus_in_event_t focus{};
    focus.response_type = XCB_FOCUS_IN;
    focus.event = static_cast<xcb_window_t>(dialog);
    EXPECT_FALSE(keys.nativeEventFilter("xcb_generic_event_t", &focus, nullptr));
    payment.reset();
    xcb_key_press_event_t f5 = keyTo(dialog);
    EXPECT_FALSE(keys.nativeEventFilter("xcb_generic_event_t", &f5, nullptr));
    EXPECT_EQ(f5.event, ticketWindow());
}

// Keys to a window that stands, other events, and a key when no window of ours is shown are left as they come.
TEST_F(OrphanKeysTest, OnlyAKeyForAClosedWindowIsReaddressed) {
    xcb_key_press_event_t toTheTicket = keyTo(ticketWindow());
    EXPECT_FALSE(keys.nativeEventFilter("xcb_generic_event_t", &toTheTicket, nullptr));
    EXPECT_EQ(toTheTicket.event, ticketWindow());
    EXPECT_EQ(keys.destination(ticketWindow()), ticket.windowHandle());

    const WId dialog = pay();
    payment.reset();
    xcb_expose_event_t expose{};
    expose.response_type = XCB_EXPOSE;
    expose.window = static_cast<xcb_window_t>(dialog);
    EXPECT_FALSE(keys.nativeEventFilter("xcb_generic_event_t", &expose, nullptr));
    EXPECT_EQ(expose.window, dialog);
    xcb_key_press_event_t elsewhere = keyTo(dialog);
    EXPECT_FALSE(keys.nativeEventFilter("windows_generic_MSG", &elsewhere, nullptr));
    EXPECT_EQ(elsewhere.event, dialog);

    ticket.hide();
    EXPECT_EQ(keys.destination(dialog), nullptr);
    xcb_key_press_event_t nowhere = keyTo(dialog);
    EXPECT_FALSE(keys.nativeEventFilter("xcb_generic_event_t", &nowhere, nullptr));
    EXPECT_EQ(nowhere.event, dialog);
}

} // namespace
} // namespace nivar
