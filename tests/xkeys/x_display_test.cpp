#include "xkeys/x_display.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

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
