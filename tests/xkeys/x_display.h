#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace nivar::xkeys {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

/// Makes the process end with the test's: a test that its time limit kills leaves no server or program behind.
void endsWithTheTest(QProcess& process);

/// A key of a script, by its X name ("Return", "Tab", "F9", "Escape", "a", "7"), with the pause before its press.
/// "Enter" and "Esc" stand for Return and Escape.
struct Stroke {
    QString key;
    milliseconds before{0};
};

/// The server's times, in its milliseconds, of a key's press and release: the times that the window with the focus
/// reads on them.
struct KeyStamps {
    std::uint32_t pressed = 0;
    std::uint32_t released = 0;
};

/// How long the server stamped the key down, from its press to its release.
inline milliseconds downFor(const KeyStamps& stamps) {
    return milliseconds(std::int32_t(stamps.released - stamps.pressed));
}

/// What a window manager shows of a top-level window: its title and the window.
struct TopWindow {
    unsigned long id = 0;
    QString title;
};

/// A private X server (Xvfb on a free display, with a window manager), and this process's own connection to it,
/// through which keys are typed as the keyboard sends them: through the server's test extension, each key timed here.
/// The server repeats a key held down as a keyboard's controller does, at the rate set here.
class XDisplay {
public:
    /// Starts the server and openbox; the test fails where either does not start.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    /// ":N", for DISPLAY.
    QString name() const { return name_; }
    /// The server's autorepeat, as its keyboard extension's controls hold it: the first repeat that long after the
    /// press, then `perSecond` of them.
    struct Repeat {
        milliseconds delay;
        int perSecond;
    };
    void setRepeat(milliseconds delay, int perSecond);
    Repeat repeat();

    /// Presses and releases the key (a character or a key's name), shifted where its character needs it.
    void key(const QString& key);
    /// Presses the key and keeps it down. `typed`, it is one of the keys typed (`keysTyped`), stamped at its press and
    /// at the release that `release` or `keysAtOnce` gives it.
    void press(const QString& key, bool typed = false);
    void release(const QString& key);
    /// Releases the key while no window has the focus, as where the window that took its press was unmapped under it
    /// before the focus went on: no program gets the release. The focus then goes back where it was.
    void releaseUnseen(const QString& key);
    /// Presses the key, keeps it down that long, while the server repeats it, and releases it. Answers the server's
    /// times of its press and release: the key is one of those typed (`keysTyped`), its repeats none of them.
    KeyStamps hold(const QString& key, milliseconds down);
    /// Each character of the text as a key, a key every `apart` (the first at once).
    void type(const QString& text, milliseconds apart);
    /// Keys by name, separated by spaces, a key every `apart`: "9999 F9 F9 F5" types 9, 9, 9, 9, F9, F9, F5. A word
    /// that is no key's name is typed as its characters.
    void keys(const QString& script, milliseconds apart);
    /// Each stroke after its own pause, timed from the press before it.
    void strokes(const std::vector<Stroke>& script);
    /// The script's keys (as `keys` reads it), pressed and released, sent in one go: the server reads them at once,
    /// as a loaded server reads what waited for it, and stamps them alike, a key's release and the next one's press.
    /// `releasing`, a key held down since `press`, is released first, in the same go: the server stamps its release
    /// and the next press alike, as a server that stalled while the key was down stamps them.
    void keysAtOnce(const QString& script, const QString& releasing = {});
    /// How many keys `key` has typed on the display so far, those of `keys`, `type`, `strokes`, `keysAtOnce` and
    /// `hold` among them. A key pressed or released alone is none of them.
    std::size_t keysTyped() const { return stamps_.size(); }
    /// The server's times of the press and the release of each key that `key` typed from the key `from` on (as
    /// `keysTyped` counted them). A key's release stamped as the next one's press is what a stalled server that reads
    /// both at once gives.
    std::vector<KeyStamps> stampsSince(std::size_t from);
    /// The widest gap between two presses that `key` typed from the key `from` on (as `keysTyped` counted them), as
    /// the server stamped them: the stamps that the program reads, which a loaded machine moves from the script's
    /// timing.
    milliseconds widestGapSince(std::size_t from);
    /// The gaps between the presses that `key` typed from the key `from` on, as the server stamped them: the first is
    /// that between the key `from` and the next.
    std::vector<milliseconds> gapsSince(std::size_t from);
    /// The widest of the gaps between the script's keys (`gapsSince`) that falls within a scan: between characters
    /// (and a Tab just before the first) and up to the Enter or Tab that ends them. A gap after that Enter or Tab
    /// splits no scan, since each side of it is whole.
    static milliseconds widestWithinScans(const std::vector<Stroke>& script, const std::vector<milliseconds>& gaps);
    /// Types the keys as `keys` does and answers the widest gap that the server stamped between them.
    milliseconds keysStamped(const QString& script, milliseconds apart);
    /// Types the strokes as `strokes` does and answers the widest gap that the server stamped between them.
    milliseconds strokesStamped(const std::vector<Stroke>& script);
    /// Types the keys as `keys` does and answers the widest gap that the server stamped within one of their scans.
    milliseconds scansStamped(const QString& script, milliseconds apart);
    milliseconds scansStamped(const std::vector<Stroke>& script);
    /// A script's strokes, a key every `apart`: "1 Tab 7441000000005 Enter" as single keys.
    static std::vector<Stroke> spaced(const QString& script, milliseconds apart);

    /// The windows that the window manager manages, mapped.
    std::vector<TopWindow> windows();
    /// The window that has the focus, as the window manager says.
    TopWindow active();
    /// Waits until the condition holds, asking again every few milliseconds; false once `guard` has passed without
    /// it. The guard only ends a wait that would never end: it is no verdict.
    static bool waitFor(const std::function<bool()>& condition, milliseconds guard = defaultGuard());
    /// Waits until the active window's title begins with the text, and answers it.
    TopWindow awaitActive(const QString& titleBeginning, milliseconds guard = defaultGuard());
    /// Waits until no managed window's title begins with the text.
    bool awaitGone(const QString& titleBeginning, milliseconds guard = defaultGuard());
    /// How many managed windows' titles begin with the text.
    int countTitled(const QString& titleBeginning);
    /// Whether the program that owns the window has read every event that the server sent it before now: it answers
    /// the window manager's ping only once its own queue has reached it. False at once where the window closes first.
    bool awaitPing(unsigned long window, milliseconds guard = defaultGuard());

    /// How many presses of the key reach a window of this process while the key is held that long: the server's own
    /// autorepeat, as a client that has not asked for detectable repeats sees it. `stamped`, where given, takes the
    /// server's times of the key's press and release.
    int pressesWhileHeld(const QString& key, milliseconds down, KeyStamps* stamped = nullptr);

    /// The screen's own rectangle, at the origin.
    QRect screen();
    /// Where the window's client area stands on the screen.
    QRect placeOf(unsigned long window);
    /// Where the window stands on the screen with the frame that the window manager gives it, its title bar included.
    QRect frameOf(unsigned long window);
    /// The window's type, as the program tells the window manager ("_NET_WM_WINDOW_TYPE_UTILITY").
    QString typeOf(unsigned long window);
    /// The windows that the server shows on their own, outside the window manager: menus' popups, tips.
    std::vector<unsigned long> popups();
    /// Moves the pointer to that point of the screen and clicks its first button there.
    void click(QPoint at);
    /// What the screen shows in that rectangle.
    QImage image(const QRect& part);
    /// What the screen shows, as a PNG file at that path.
    void saveScreen(const QString& path);

    /// The guard of a wait: a minute, longer under the sanitizers.
    static milliseconds defaultGuard();

private:
    /// A key sent to the server, and the key typed (as `keysTyped` counts them) whose press or release it is, where
    /// it is one's: a modifier pressed with it, or a key pressed alone, is untyped.
    struct Sent {
        unsigned keycode = 0;
        bool down = false;
        std::size_t typed = 0;
    };
    static constexpr std::size_t untyped = ~std::size_t{0};

    unsigned keycodeOf(const QString& key, bool& shifted);
    /// Sends a key's press or release, without a flush where more follow it. Every key goes through here: the
    /// server's records of the keys are matched with those sent, in their order.
    void fake(unsigned keycode, bool down, std::size_t typed = untyped, bool flush = true);
    void pressParts(const QString& key, std::size_t typed);
    void releaseParts(const QString& key, std::size_t typed);
    /// The key typed next, for `keysTyped`.
    std::size_t typeOne();
    /// Reads the stamps of every key that the server has taken by now.
    void readStamps();
    /// Takes the event's stamp where it is the server's own record of a key sent: true where it is.
    bool stampOf(void* event);

    QProcess server_, manager_;
    QString name_;
    void* display_ = nullptr;
    /// The input extension's, whose raw events carry the server's time of each key as it takes it.
    int inputExtension_ = 0;
    /// The keys sent whose stamps the server has not told yet, in the order sent.
    std::deque<Sent> unstamped_;
    /// The server's times of each key typed, as far as it has told them.
    std::vector<KeyStamps> stamps_;
    /// The key typed that `press` keeps down, whose release is stamped with it.
    std::size_t typedDown_ = untyped;
};

/// The server's autorepeat set otherwise for as long as it lives, through its keyboard extension's controls, as a
/// desktop sets it once the user has logged in (`xset r rate 300 30`); the repeat that it found is set back as it goes,
/// whatever the case's outcome.
class RepeatSet {
public:
    RepeatSet(XDisplay& display, milliseconds delay, int perSecond);
    ~RepeatSet();
    RepeatSet(const RepeatSet&) = delete;
    RepeatSet& operator=(const RepeatSet&) = delete;

private:
    XDisplay& display_;
    const XDisplay::Repeat before_;
};

} // namespace nivar::xkeys
