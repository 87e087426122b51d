#include "xkeys/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <vector>

namespace nivar::xkeys {
namespace {

/// Starts a display and shows a window on it from a client of its own as soon as the display is ready; answers what
/// the window manager made of it once the window is in front, or once the wait gave up.
QString shownAtOnce() {
    XDisplay display;
    if (display.name().isEmpty())
        return "no display";
    Display* client = XOpenDisplay(display.name().toLatin1().constData());
    if (!client)
        return "no connection";
    const Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 300, 200, 0, 0, 0);
    XStoreName(client, window, "Primera ventana");
    XMapWindow(client, window);
    XFlush(client);
    const bool active = XDisplay::waitFor([&] { return display.active().title == "Primera ventana"; });
    QStringList shown;
    for (const TopWindow& top : display.windows())
        shown += top.title;
    XCloseDisplay(client);
    return active ? "in front" : "managed: " + shown.join(" | ");
}

// A program started on a display as soon as it is ready shows its first window at once, and nothing is typed before
// it shows: the window manager must manage it and give it the focus without any other event to wake it. Where "at
// once" falls in the manager's own start varies with the machine's load, so displays are started several at a time,
// as the tests of a loaded machine start them.
TEST(XServer, AWindowShownAsSoonAsTheDisplayIsReadyIsManagedAndGetsTheFocus) {
    constexpr int together = 8;
    for (int round = 1; round <= 5; ++round) {
        std::vector<std::future<QString>> starts;
        for (int display = 0; display < together; ++display)
            starts.push_back(std::async(std::launch::async, shownAtOnce));
        for (std::future<QString>& start : starts)
            EXPECT_EQ(start.get().toStdString(), "in front") << "round " << round;
    }
}

/// A window of a client of its own on the display, in front with the focus, that reads the keys typed.
class FocusedWindow {
public:
    explicit FocusedWindow(const QString& display) : client_(XOpenDisplay(display.toLatin1().constData())) {
        if (!client_)
            return;
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;
        window_ = XCreateWindow(client_, DefaultRootWindow(client_), 0, 0, 100, 100, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(client_, window_);
        XEvent event;
        do
            XWindowEvent(client_, window_, StructureNotifyMask, &event);
        while (event.type != MapNotify);
        XSetInputFocus(client_, window_, RevertToPointerRoot, CurrentTime);
        XSync(client_, False);
    }
    ~FocusedWindow() {
        if (client_)
            XCloseDisplay(client_);
    }
    FocusedWindow(const FocusedWindow&) = delete;
    FocusedWindow& operator=(const FocusedWindow&) = delete;

    bool shown() const { return window_ != 0; }

    /// The times of the presses and releases that the window has read since it last asked, of keys that no modifier
    /// is, in their order: each key is released before the next one's press.
    std::vector<KeyStamps> keysRead() {
        std::vector<KeyStamps> read;
        XSync(client_, False);
        XEvent event;
        while (XCheckWindowEvent(client_, window_, KeyPressMask | KeyReleaseMask, &event)) {
            if (IsModifierKey(XLookupKeysym(&event.xkey, 0)))
                continue;
            if (event.type == KeyPress)
                read.push_back({std::uint32_t(event.xkey.time), 0});
            else if (!read.empty())
                read.back().released = std::uint32_t(event.xkey.time);
        }
        return read;
    }

private:
    Display* client_ = nullptr;
    Window window_ = 0;
};

// The stamps that the gaps are read from are those of the keys themselves, as the window with the focus reads them:
// none moves where the server stops between a key and what follows it. A key held down before, whose repeats the
// server makes itself, and the modifiers pressed with keys, are none of the keys typed.
TEST(XServer, StampsEachKeyTypedAsTheWindowWithTheFocusReadsItsPressAndRelease) {
    XDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    FocusedWindow window(display.name());
    ASSERT_TRUE(window.shown());
    display.hold("x", 900ms);
    EXPECT_GT(window.keysRead().size(), 1u) << "the server repeated no key held";
    const std::size_t from = display.keysTyped();
    display.keys("x 7 A ctrl+s Return 0000000000 Tab", 8ms);
    display.keysAtOnce("44 Enter");
    display.type("x9", 0ms);
    const std::vector<KeyStamps> typed = display.stampsSince(from);
    const std::vector<milliseconds> gaps = display.gapsSince(from);
    const std::vector<KeyStamps> read = window.keysRead();
    EXPECT_EQ(display.keysTyped() - from, 21u);
    ASSERT_EQ(typed.size(), read.size());
    ASSERT_EQ(gaps.size() + 1, read.size());
    for (std::size_t each = 0; each < read.size(); ++each) {
        EXPECT_EQ(typed[each].pressed, read[each].pressed) << "key " << each + 1;
        EXPECT_EQ(typed[each].released, read[each].released) << "key " << each + 1;
        if (each > 0) {
            EXPECT_EQ(gaps[each - 1].count(), std::uint32_t(read[each].pressed - read[each - 1].pressed))
                << "key " << each + 1;
        }
    }
}

// The keyboard's repeat that a case sets, as a desktop sets it once the program runs, is the server's while the case
// holds it, and the one before comes back as it ends. Judged by how long the server stamped the key down, past the
// delay set and short of the one before: a key that a stall kept down longer or shorter by its stamps is held again.
TEST(XServer, RepeatsAtTheRepeatSetForACaseAndAsBeforeOnceTheCaseEnds) {
    XDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    const auto pressesHeldFrom400To650ms = [&display] {
        for (int time = 0; time < 3; ++time) {
            KeyStamps stamps;
            const int presses = display.pressesWhileHeld("Return", 500ms, &stamps);
            if (downFor(stamps) >= 400ms && downFor(stamps) < 650ms)
                return presses;
        }
        ADD_FAILURE() << "the server stamped the key down outside 400 to 650 ms in three tries";
        return 0;
    };
    {
        const RepeatSet desktops(display, 300ms, 30);
        EXPECT_EQ(display.repeat().delay, 300ms);
        EXPECT_EQ(display.repeat().perSecond, 30);
        EXPECT_GE(pressesHeldFrom400To650ms(), 3);
    }
    EXPECT_EQ(display.repeat().delay, 660ms);
    EXPECT_EQ(display.repeat().perSecond, 25);
    EXPECT_EQ(pressesHeldFrom400To650ms(), 1);
}

// A scan is split only by a gap before the Enter or Tab that ends it: one after that Enter or Tab leaves both sides
// whole, as a quantity's "1 Tab" and the scan behind it are.
TEST(KeysStamped, AGapWithinAScanSplitsItAndOneAfterTheEnterOrTabThatEndsItSplitsNone) {
    struct Case {
        const char* script;
        std::vector<milliseconds> gaps;
        milliseconds withinScans;
    };
    const std::vector<Case> cases{
        {"7441 Enter", {8ms, 8ms, 300ms, 8ms}, 300ms},   {"12 Enter", {8ms, 300ms}, 300ms},
        {"1 Tab 55 Enter", {8ms, 300ms, 8ms, 8ms}, 8ms}, {"Tab 55 Enter", {300ms, 8ms, 8ms}, 300ms},
        {"55 Enter Enter", {8ms, 8ms, 300ms}, 8ms},      {"F8 55 Enter", {300ms, 8ms, 8ms}, 8ms},
    };
    for (const Case& each : cases)
        EXPECT_EQ(XDisplay::widestWithinScans(XDisplay::spaced(each.script, 8ms), each.gaps), each.withinScans)
            << each.script;
}

} // namespace
} // namespace nivar::xkeys
