/*
 * Runs a private X server with a window manager, types into it through the server's test extension
 * and reads back what the windows show. Every key goes through `fake`, which sends the event and
 * queues a note of it in `unstamped_`; `stampOf` later pairs the server's raw events with those
 * notes, in order, and writes the times to `stamps_`. The gaps between keys are therefore taken
 * from the server's clock and not from the sleeps asked for. Windows are found by the properties
 * that the manager keeps on the root window, polled through `waitFor`. Reading events takes them
 * off the one shared connection, so code that drains the queue has to hand the raw key events to
 * `stampOf`.
 */
#include "xkeys/x_display.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <thread>
#include <utility>

#include <sys/prctl.h>

namespace nivar::xkeys {
namespace {

Display* dpy(void* display) {
    return static_cast<Display*>(display);
}

/// A window that goes between our reading the manager's list and asking for its title is no fault of the test's.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib's own handler would end the process on the first such error. With this one the failed
    // call returns its failure status, which is what the callers test.
    return 0;
}

/// Where the program runs under the sanitizers, every wait may take several times as long.
bool underSanitizers() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Answers the empty string where the property is missing, is of another type or has no 8-bit
// items. The length asked for, 4096, counts 32-bit units, so the text is cut after 16384 bytes.
QString windowProperty(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, atom, 0, 4096, False, type, &actualType, &format, &items, &left, &data) !=
            Success ||
        !data)
        return {};
    const QString text = format == 8 ? QString::fromUtf8(reinterpret_cast<const char*>(data), int(items)) : QString();
    XFree(data);
    return text;
}

/// The items of a property of 32-bit items (windows, atoms, numbers), empty where the window has none.
std::vector<unsigned long> propertyItems(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> found;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actualType,
                           &format, &items, &left, &data) != Success ||
        !data)
        return found;
    if (format == 32) {
        // Xlib hands over 32-bit items as an array of longs, even where a long has 64 bits.
        // Reading them as 32-bit integers would give a zero for every other item there.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        found.assign(values, values + items);
    }
    XFree(data);
    return found;
}

std::vector<unsigned long> windowList(Display* display, Window window, const char* name) {
    return propertyItems(display, window, name, XA_WINDOW);
}

// The UTF-8 title is preferred; the older WM_NAME serves windows that set no _NET_WM_NAME, or an
// empty one.
QString titleOf(Display* display, Window window) {
    const QString title = windowProperty(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    return title.isEmpty() ? windowProperty(display, window, "WM_NAME", XA_STRING) : title;
}

// Turns the spellings used in scripts into the names that XStringToKeysym knows. Other keys, such
// as "Tab" or "F5", pass unchanged.
QString keyName(const QString& key) {
    if (key == "Enter")
        return "Return";
    if (key == "Esc")
        return "Escape";
    if (key == " ")
        return "space";
    return key;
}

} // namespace

// Has to be called before the process starts, since the modifier runs in the child between fork
// and exec. The setting outlives the exec, so the program gets SIGTERM even where the test dies
// without running a destructor. The kernel watches the thread that started the child: were that
// thread to end earlier, the child would end with it.
void endsWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// A wait ends as soon as its condition holds, so a long guard costs time only where the condition
// fails.
milliseconds XDisplay::defaultGuard() {
    return underSanitizers() ? 180s : 60s;
}

// The order matters: the server names its display, then the connection is opened on it, then the
// key events are selected, and the manager starts last, as a client of that server. A step that
// fails before the connection is open records a test failure and returns, with no manager started.
XDisplay::XDisplay() {
    endsWithTheTest(server_);
    server_.setProgram("Xvfb");
    // -displayfd takes the first free display and writes its number on the descriptor, once the server listens.
    server_.setArguments({"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp", "-noreset"});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    if (!server_.waitForStarted(30000)) {
        ADD_FAILURE() << "Xvfb did not start: " << server_.errorString().toStdString();
        return;
    }
    QByteArray number;
    // The number may arrive in pieces: "1" and then "2\n" is display 12, so nothing short of the
    // newline counts as the whole. The loop also ends when the server dies, which the check below
    // reports with its error output.
    while (!number.contains('\n') && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(1000);
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        ADD_FAILURE() << "Xvfb named no display: " << server_.readAllStandardError().toStdString();
        return;
    }
    name_ = ":" + QString::fromLatin1(number).trimmed();
    display_ = XOpenDisplay(name_.toLatin1().constData());
    if (!display_) {
        ADD_FAILURE() << "No connection to " << name_.toStdString();
        return;
    }
    // Xlib keeps one handler for the whole process, so this holds for any other connection the
    // test opens too.
    XSetErrorHandler(ignoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy(display_), &event, &error, &major, &minor))
        ADD_FAILURE() << "The X server has no test extension";
    // The server tells each key's time through the input extension's raw events, as it takes the key: the time that
    // the window with the focus reads on it. The master keyboard's give each key sent once, the devices' twice.
    major = 2;
    minor = 0;
    // `inputExtension_` receives the extension's opcode, by which `stampOf` recognises its events.
    // The version has to be announced before events of version 2 are selected.
    if (!XQueryExtension(dpy(display_), "XInputExtension", &inputExtension_, &event, &error) ||
        XIQueryVersion(dpy(display_), &major, &minor) != Success) {
        ADD_FAILURE() << "The X server has no input extension 2";
    } else {
        unsigned char bits[XIMaskLen(XI_RawKeyRelease)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
        // Raw events are selected on the root window and come whichever window has the focus. That
        // is how keys typed into another program can be timed from here.
        XISelectEvents(dpy(display_), DefaultRootWindow(dpy(display_)), &mask, 1);
    }
    // A client answers the window manager's ping to the root window, for those that watch its structure.
    XSelectInput(dpy(display_), DefaultRootWindow(dpy(display_)), StructureNotifyMask);
    // A keyboard's usual repeat: the first repeat 660 ms after the press, then 25 a second.
    setRepeat(660ms, 25);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY is set in the manager's environment alone; the test's own process keeps the one it
    // had.
    environment.insert("DISPLAY", name_);
    manager_.setProcessEnvironment(environment);
    endsWithTheTest(manager_);
    // openbox names itself on the root window early in its start, before it reads its settings and takes events. A
    // window mapped meanwhile stays in its queue, unmanaged and never shown, until some other event wakes it, and a
    // program that shows its first window waits for no key. The command of --startup runs once openbox takes events.
    const QTemporaryDir marks;
    const QString started = marks.filePath("managing");
    manager_.setProgram("openbox");
    manager_.setArguments({"--startup", "touch '" + started + "'"});
    manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager_.setStandardOutputFile(QProcess::nullDevice());
    manager_.start();
    // The wait has to end inside the constructor: `marks` deletes its directory on leaving it, and
    // the mark could not be made after that.
    if (!waitFor([&] { return QFile::exists(started); }))
        ADD_FAILURE() << "openbox did not start on " << name_.toStdString();
}

// The manager is stopped before the server that it is a client of. Each process gets ten seconds
// to end on SIGTERM before it is killed.
XDisplay::~XDisplay() {
    if (display_)
        XCloseDisplay(dpy(display_));
    for (QProcess* process : {&manager_, &server_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
}

// XKB wants the interval between repeats, not their rate: 25 a second becomes 1000 / 25 = 40 ms.
// `perSecond` has to lie between 1 and 1000, as zero would divide by zero and more would round the
// interval down to 0. The final XSync puts the rate in force before the next key is sent.
void XDisplay::setRepeat(milliseconds delay, int perSecond) {
    if (!display_)
        return;
    XkbSetAutoRepeatRate(dpy(display_), XkbUseCoreKbd, unsigned(delay.count()), unsigned(1000 / perSecond));
    XAutoRepeatOn(dpy(display_));
    XSync(dpy(display_), False);
}

// The inverse of `setRepeat`, in whole numbers: 60 a second is set as 16 ms and read back as 62,
// which gives 16 ms again when it is restored. An interval of zero is answered as no repeat at
// all, since it cannot be divided by.
XDisplay::Repeat XDisplay::repeat() {
    unsigned delay = 0, interval = 0;
    if (!display_ || !XkbGetAutoRepeatRate(dpy(display_), XkbUseCoreKbd, &delay, &interval) || interval == 0)
        return {};
    return {milliseconds(delay), int(1000 / interval)};
}

// The former rate is read before the new one is set, and the destructor puts it back. The display
// has to outlive this object.
RepeatSet::RepeatSet(XDisplay& display, milliseconds delay, int perSecond)
    : display_(display), before_(display.repeat()) {
    display_.setRepeat(delay, perSecond);
}

// A rate of zero means that none could be read at the start, and `setRepeat` could not divide by
// it.
RepeatSet::~RepeatSet() {
    if (before_.perSecond > 0)
        display_.setRepeat(before_.delay, before_.perSecond);
}

unsigned XDisplay::keycodeOf(const QString& key, bool& shifted) {
    const QString name = keyName(key);
    KeySym symbol = XStringToKeysym(name.toLatin1().constData());
    // Many characters have a keysym whose name is a word: "-" is called "minus", so looking up "-"
    // finds nothing. For Latin-1 characters the keysym equals the character's code, here 0x2d,
    // which is used instead.
    if (symbol == NoSymbol && name.size() == 1)
        symbol = KeySym(name.at(0).unicode());
    const KeyCode code = XKeysymToKeycode(dpy(display_), symbol);
    EXPECT_NE(code, 0) << "No key for " << key.toStdString();
    // Shift is needed where the symbol is not on the key's plain level but is on its second. For
    // "A" the plain level gives "a" and the second "A", so `shifted` is true; for "a" it is false.
    shifted = code && XkbKeycodeToKeysym(dpy(display_), code, 0, 0) != symbol &&
              XkbKeycodeToKeysym(dpy(display_), code, 0, 1) == symbol;
    return code;
}

// `typed` is the index in `stamps_` that the event's time goes to, or `untyped` for events whose
// time nobody asks for. Those are queued as well, because the server records them too and the
// pairing goes by order. With `flush` false the event may stay in Xlib's buffer until a later
// flush or sync.
void XDisplay::fake(unsigned keycode, bool down, std::size_t typed, bool flush) {
    if (!display_)
        return;
    XTestFakeKeyEvent(dpy(display_), keycode, down ? True : False, CurrentTime);
    unstamped_.push_back({keycode, down, typed});
    if (flush)
        XFlush(dpy(display_));
}

// Opens an empty entry for one key and answers its index. An index stays valid as `stamps_` grows,
// where a pointer or reference might not.
std::size_t XDisplay::typeOne() {
    stamps_.emplace_back();
    return stamps_.size() - 1;
}

// Leaves the key down and remembers its entry, so that `release` can write its time beside the
// press. One entry is remembered at a time: a second press before the release replaces it.
void XDisplay::press(const QString& key, bool typed) {
    typedDown_ = typed ? typeOne() : untyped;
    pressParts(key, typedDown_);
}

void XDisplay::release(const QString& key) {
    // The exchange forgets the entry as it is used, so a further release cannot overwrite the time
    // of this one.
    releaseParts(key, std::exchange(typedDown_, untyped));
}

// A key typed with others held ("ctrl+s") is stamped as its last part is: the one that the others modify.
void XDisplay::pressParts(const QString& key, std::size_t typed) {
    // A single character is not split, which lets "+" itself be typed. "ctrl+s" becomes Control
    // and then s, pressed in that order.
    const QStringList parts = key.size() > 1 ? key.split('+') : QStringList{key};
    for (qsizetype each = 0; each < parts.size(); ++each) {
        const QString& part = parts.at(each);
        bool shifted = false;
        const unsigned code = keycodeOf(part == "alt" ? "Alt_L" : part == "ctrl" ? "Control_L" : part, shifted);
        if (shifted)
            fake(XKeysymToKeycode(dpy(display_), XK_Shift_L), true);
        fake(code, true, each == parts.size() - 1 ? typed : untyped);
    }
}

void XDisplay::releaseParts(const QString& key, std::size_t typed) {
    QStringList parts = key.size() > 1 ? key.split('+') : QStringList{key};
    // The parts go up in the reverse order, so for "ctrl+s" the s is released while Control is
    // still down. The key that carries the stamp is thus the first here, where it was the last in
    // `pressParts`.
    std::reverse(parts.begin(), parts.end());
    for (qsizetype each = 0; each < parts.size(); ++each) {
        const QString& part = parts.at(each);
        bool shifted = false;
        const unsigned code = keycodeOf(part == "alt" ? "Alt_L" : part == "ctrl" ? "Control_L" : part, shifted);
        fake(code, false, each == 0 ? typed : untyped);
        if (shifted)
            fake(XKeysymToKeycode(dpy(display_), XK_Shift_L), false);
    }
    if (display_)
        XSync(dpy(display_), False);
}

void XDisplay::releaseUnseen(const QString& key) {
    Display* display = dpy(display_);
    Window focus = None;
    int revert = RevertToNone;
    XGetInputFocus(display, &focus, &revert);
    // With the focus on no window, the release is delivered to none. The server takes one
    // connection's requests in order, so the release falls between the two changes of focus. It is
    // still stamped, as raw events do not depend on the focus.
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    release(key);
    XSetInputFocus(display, focus, revert, CurrentTime);
    XSync(display, False);
}

void XDisplay::key(const QString& key) {
    const std::size_t typed = typeOne();
    pressParts(key, typed);
    releaseParts(key, typed);
}

// Queues the whole script without waiting for the server between keys and flushes at the end, so
// the keys arrive as close together as they can. Each stroke has to be a single key, since "alt+n"
// is not taken apart here. `releasing` names a key left down by `press`; its release goes ahead of
// the script and completes that key's stamps.
void XDisplay::keysAtOnce(const QString& script, const QString& releasing) {
    if (!display_)
        return;
    Display* display = dpy(display_);
    const unsigned shift = XKeysymToKeycode(display, XK_Shift_L);
    if (!releasing.isEmpty()) {
        bool shifted = false;
        fake(keycodeOf(releasing, shifted), false, std::exchange(typedDown_, untyped), false);
    }
    for (const Stroke& stroke : spaced(script, 0ms)) {
        bool shifted = false;
        const unsigned code = keycodeOf(stroke.key, shifted);
        const std::size_t typed = typeOne();
        if (shifted)
            fake(shift, true, untyped, false);
        fake(code, true, typed, false);
        fake(code, false, typed, false);
        if (shifted)
            fake(shift, false, untyped, false);
    }
    XFlush(display);
}

// Answers true where the event was a raw key event, whether or not it matched a key sent, and the
// caller then has no more to do with it. The event's data is fetched last in the condition, so the
// early return leaves nothing to free.
bool XDisplay::stampOf(void* event) {
    Display* display = dpy(display_);
    XGenericEventCookie& cookie = static_cast<XEvent*>(event)->xcookie;
    if (cookie.type != GenericEvent || cookie.extension != inputExtension_ ||
        (cookie.evtype != XI_RawKeyPress && cookie.evtype != XI_RawKeyRelease) || !XGetEventData(display, &cookie))
        return false;
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    const bool down = raw->evtype == XI_RawKeyPress;
    // The server records the keys in the order sent, and none of its own repeats. A key that it took without a record
    // (a modifier pressed again while down) is passed over.
    const auto sent = std::find_if(unstamped_.begin(), unstamped_.end(), [&](const Sent& each) {
        return each.keycode == unsigned(raw->detail) && each.down == down;
    });
    if (sent != unstamped_.end()) {
        if (sent->typed < stamps_.size())
            (down ? stamps_[sent->typed].pressed : stamps_[sent->typed].released) = std::uint32_t(raw->time);
        // Notes ahead of the match go as well, since later records can no longer belong to them.
        // With a second press of Shift and then "a" waiting, the record of "a" removes both.
        unstamped_.erase(unstamped_.begin(), sent + 1);
    }
    XFreeEventData(display, &cookie);
    return true;
}

void XDisplay::readStamps() {
    if (!display_)
        return;
    Display* display = dpy(display_);
    // Once the server has answered, it has taken every key sent before and queued its stamp for this connection.
    XSync(display, False);
    XEvent event;
    // Only generic events are taken off the queue; a ping's answer or a window's key events stay
    // there for the code that waits for them.
    while (XCheckTypedEvent(display, GenericEvent, &event))
        stampOf(&event);
    for (const Sent& sent : unstamped_) {
        if (sent.typed != untyped)
            ADD_FAILURE() << "The server stamped no " << (sent.down ? "press" : "release") << " of key "
                          << sent.typed + 1 << " typed";
    }
    // Cleared after the report, so that a key without a stamp fails the test once and is not
    // matched with a later press of the same key.
    unstamped_.clear();
}

std::vector<KeyStamps> XDisplay::stampsSince(std::size_t from) {
    readStamps();
    // An index beyond the last key answers an empty list.
    return {stamps_.begin() + std::ptrdiff_t(std::min(from, stamps_.size())), stamps_.end()};
}

// Measures from press to press, so n keys give n - 1 gaps and a single key gives none.
std::vector<milliseconds> XDisplay::gapsSince(std::size_t from) {
    const std::vector<KeyStamps> stamps = stampsSince(from);
    std::vector<milliseconds> gaps;
    for (std::size_t each = 1; each < stamps.size(); ++each)
        gaps.emplace_back(static_cast<std::uint32_t>(stamps[each].pressed - stamps[each - 1].pressed));
    return gaps;
}

milliseconds XDisplay::widestGapSince(std::size_t from) {
    const std::vector<milliseconds> gaps = gapsSince(from);
    return gaps.empty() ? 0ms : *std::max_element(gaps.begin(), gaps.end());
}

// `gaps[i]` lies between strokes i and i + 1. For "1001 Tab Tab 5 Enter" with gaps of 8, 8, 8, 8,
// 500, 9 and 7 ms the answer is 9: the first Tab ends the scan, so the 500 ms after it are left
// out, while the second Tab comes before any character and the 9 ms after it count.
milliseconds XDisplay::widestWithinScans(const std::vector<Stroke>& script, const std::vector<milliseconds>& gaps) {
    milliseconds widest{0};
    // Characters wait for the Enter or Tab that ends their scan; a Tab typed before any waits for the first.
    bool characters = false, tabBefore = false;
    for (std::size_t each = 0; each < script.size(); ++each) {
        if (each > 0 && each - 1 < gaps.size() && (characters || tabBefore))
            widest = std::max(widest, gaps[each - 1]);
        const QString key = keyName(script[each].key);
        // This has to come before `characters` is updated, because it asks whether characters were
        // waiting when the Tab was typed.
        tabBefore = key == "Tab" && !characters;
        characters = key.size() == 1;
    }
    return widest;
}

milliseconds XDisplay::keysStamped(const QString& script, milliseconds apart) {
    return strokesStamped(spaced(script, apart));
}

// Answers the widest gap that the server recorded, which can exceed the one asked for when the
// machine is busy. A test can use it to tell whether its keys were really typed as fast as it
// meant.
milliseconds XDisplay::strokesStamped(const std::vector<Stroke>& script) {
    const std::size_t from = keysTyped();
    strokes(script);
    return widestGapSince(from);
}

milliseconds XDisplay::scansStamped(const QString& script, milliseconds apart) {
    return scansStamped(spaced(script, apart));
}

milliseconds XDisplay::scansStamped(const std::vector<Stroke>& script) {
    const std::size_t from = keysTyped();
    strokes(script);
    return widestWithinScans(script, gapsSince(from));
}

KeyStamps XDisplay::hold(const QString& key, milliseconds down) {
    const std::size_t typed = typeOne();
    pressParts(key, typed);
    // The server has the press before the sleep begins, so the key is down for at least about the
    // time asked. The repeats in between are the server's own and get no entry in `stamps_`.
    if (display_)
        XSync(dpy(display_), False);
    std::this_thread::sleep_for(down);
    releaseParts(key, typed);
    const std::vector<KeyStamps> stamps = stampsSince(typed);
    return stamps.empty() ? KeyStamps{} : stamps.front();
}

// "1001 Tab" at 8 ms becomes 1, 0, 0, 1 and Tab, with waits of 0, 8, 8, 8 and 8 ms. A word of
// several characters is one key where it is a keysym's name or contains "+"; any other is typed
// out. Text that may spell such a name, like "minus", or that has spaces to keep, belongs in
// `type`.
std::vector<Stroke> XDisplay::spaced(const QString& script, milliseconds apart) {
    std::vector<Stroke> strokes;
    for (const QString& word : script.split(' ', Qt::SkipEmptyParts)) {
        const bool named = word.size() > 1 &&
                           (XStringToKeysym(keyName(word).toLatin1().constData()) != NoSymbol || word.contains('+'));
        if (named) {
            strokes.push_back({word, strokes.empty() ? 0ms : apart});
            continue;
        }
        for (const QChar character : word)
            strokes.push_back({QString(character), strokes.empty() ? 0ms : apart});
    }
    return strokes;
}

void XDisplay::type(const QString& text, milliseconds apart) {
    std::vector<Stroke> script;
    for (const QChar character : text)
        script.push_back({QString(character), script.empty() ? 0ms : apart});
    strokes(script);
}

void XDisplay::keys(const QString& script, milliseconds apart) {
    strokes(spaced(script, apart));
}

void XDisplay::strokes(const std::vector<Stroke>& script) {
    auto next = std::chrono::steady_clock::now();
    for (const Stroke& stroke : script) {
        // Each stroke is due at a time counted from the start, not from the end of the one before,
        // so delays do not add up. With strokes due at 0, 8 and 16 ms, a first key that takes 10
        // ms puts the second at 10, and the third is still due at 16.
        next += stroke.before;
        std::this_thread::sleep_until(next);
        key(stroke.key);
    }
}

// Lists the windows that the manager manages and that are on view. Menus and other windows that
// bypass the manager are found by `popups` instead. A window that closes during the loop fails the
// attributes call and is left out.
std::vector<TopWindow> XDisplay::windows() {
    std::vector<TopWindow> found;
    if (!display_)
        return found;
    Display* display = dpy(display_);
    for (const unsigned long window : windowList(display, DefaultRootWindow(display), "_NET_CLIENT_LIST")) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
            found.push_back({window, titleOf(display, window)});
    }
    return found;
}

TopWindow XDisplay::active() {
    if (!display_)
        return {};
    Display* display = dpy(display_);
    const std::vector<unsigned long> active = windowList(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
    // The manager may publish window 0 to say that none is active.
    if (active.empty() || !active.front())
        return {};
    return {active.front(), titleOf(display, active.front())};
}

// The condition is tried before the guard is looked at, so it runs at least once, even with a
// guard of zero. The guard is checked between tries and does not interrupt a condition that takes
// long.
bool XDisplay::waitFor(const std::function<bool()>& condition, milliseconds guard) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > guard.count())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The title need only begin with the text given. The guard applies to the appearance and then
// again to the ping, so the call may take about twice as long. An unanswered ping does not fail
// the test: the window is returned all the same.
TopWindow XDisplay::awaitActive(const QString& titleBeginning, milliseconds guard) {
    TopWindow found;
    const bool shown = waitFor(
        [&] {
            found = active();
            return found.id && found.title.startsWith(titleBeginning);
        },
        guard);
    if (shown) {
        // In front is not yet ready for keys: the program has read the events of its showing once it answers.
        awaitPing(found.id, guard);
    } else {
        QStringList titles;
        for (const TopWindow& window : windows())
            titles += window.title;
        ADD_FAILURE() << "No active window \"" << titleBeginning.toStdString() << "\"; active: \""
                      << active().title.toStdString() << "\"; shown: " << titles.join(" | ").toStdString();
        return {};
    }
    return found;
}

int XDisplay::countTitled(const QString& titleBeginning) {
    int count = 0;
    for (const TopWindow& window : windows())
        count += window.title.startsWith(titleBeginning) ? 1 : 0;
    return count;
}

// Answers false when the guard runs out and records no failure itself, so the caller has to check
// the result.
bool XDisplay::awaitGone(const QString& titleBeginning, milliseconds guard) {
    return waitFor([&] { return countTitled(titleBeginning) == 0; }, guard);
}

bool XDisplay::awaitPing(unsigned long window, milliseconds guard) {
    Display* display = dpy(display_);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // Kept to 31 bits because the stamp travels as a signed 32-bit item: a larger one could come
    // back negative in a 64-bit long and not compare equal. It also tells this ping's answer from
    // a late one to an earlier ping.
    const auto stamp = long(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    bool answered = false;
    waitFor(
        [&] {
            // XNextEvent removes whatever comes next, so a key's stamp read here and not passed to
            // `stampOf` would be lost, and `readStamps` would later report that key as unstamped.
            // Events of other kinds are dropped.
            while (XPending(display)) {
                XEvent answer;
                XNextEvent(display, &answer);
                // The server's time as a key was typed, which the keys' gaps are read from.
                if (stampOf(&answer))
                    continue;
                if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                    Atom(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == stamp)
                    return answered = true;
            }
            // A window that closes before the program reads the ping never answers it.
            XWindowAttributes attributes;
            // True here ends the wait without an answer; `answered` stays false, which is how the
            // caller tells the two endings apart.
            return !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable;
        },
        guard);
    return answered;
}

QRect XDisplay::screen() {
    Display* display = dpy(display_);
    return {0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

// XGetGeometry gives the position within the parent, which is the manager's frame for a framed
// window. The window's own corner is therefore translated to the root. A window that has gone
// answers a null rectangle.
QRect XDisplay::placeOf(unsigned long window) {
    Display* display = dpy(display_);
    Window root = 0, child = 0;
    int x = 0, y = 0, left = 0, top = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child))
        return {};
    return {left, top, int(width), int(height)};
}

QRect XDisplay::frameOf(unsigned long window) {
    const QRect client = placeOf(window);
    // Left, right, top and bottom: what the frame adds on each side of the client area.
    const std::vector<unsigned long> extents = propertyItems(dpy(display_), window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (client.isNull() || extents.size() != 4)
        return client;
    // A client area at 100,100 of 200x50 with extents 1, 1, 20 and 4 gives a frame at 99,80 of
    // 202x74. The indexes are out of sequence because `adjusted` takes left, top, right and
    // bottom.
    return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

// A window may list several types in order of preference; the first is answered, by its atom's
// name.
QString XDisplay::typeOf(unsigned long window) {
    Display* display = dpy(display_);
    const std::vector<unsigned long> types = propertyItems(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    if (types.empty())
        return {};
    char* name = XGetAtomName(display, Atom(types.front()));
    const QString type = QString::fromLatin1(name);
    XFree(name);
    return type;
}

// Menus, drop-down lists and the like ask the manager to leave them alone, so they are direct
// children of the root and appear in no client list. The server lists children from the bottom up,
// so the last one answered is the topmost.
std::vector<unsigned long> XDisplay::popups() {
    Display* display = dpy(display_);
    std::vector<unsigned long> shown;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable)
            shown.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return shown;
}

void XDisplay::click(QPoint at) {
    Display* display = dpy(display_);
    // The pointer is moved first, as the button events carry no position and go to wherever the
    // pointer is. `at` is in screen coordinates.
    XTestFakeMotionEvent(display, DefaultScreen(display), at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

QImage XDisplay::image(const QRect& part) {
    Display* display = dpy(display_);
    // The server refuses a rectangle that reaches outside the screen, so the part is clipped
    // first. The picture has the clipped size: a part that begins at x = -10 and is 50 wide gives
    // 40 columns, the first of them the screen's column 0.
    const QRect shown = part.intersected(screen());
    XImage* image = shown.isEmpty() ? nullptr
                                    : XGetImage(display, DefaultRootWindow(display), shown.x(), shown.y(),
                                                unsigned(shown.width()), unsigned(shown.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage picture(shown.size(), QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            picture.setPixel(x, y, QRgb(XGetPixel(image, x, y)));
    }
    XDestroyImage(image);
    return picture;
}

void XDisplay::saveScreen(const QString& path) {
    if (display_)
        image(screen()).save(path);
}

// Counts the presses that a focused window receives, the first and the server's repeats. At a
// delay of 660 ms and 25 a second, a key held for 1000 ms gives about ten: the first, and repeats
// from 660 to 980 ms.
int XDisplay::pressesWhileHeld(const QString& key, milliseconds down, KeyStamps* stamped) {
    Display* display = dpy(display_);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(display, window);
    XEvent event;
    XWindowEvent(display, window, StructureNotifyMask, &event);
    // The focus can be given only to a window on view; asked for earlier, the request would fail,
    // `ignoreErrors` would hide it and the key would go elsewhere.
    while (event.type != MapNotify)
        XWindowEvent(display, window, StructureNotifyMask, &event);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    bool shifted = false;
    const unsigned code = keycodeOf(key, shifted);
    // `hold` reads the stamps off this same connection, but takes generic events alone, so the
    // window's key events are still queued for the count below.
    const KeyStamps stamps = hold(key, down);
    if (stamped)
        *stamped = stamps;
    // The release was synchronised with the server: every event of the key is in this connection's queue now.
    int presses = 0;
    while (XCheckWindowEvent(display, window, KeyPressMask | KeyReleaseMask, &event))
        presses += event.type == KeyPress && event.xkey.keycode == code ? 1 : 0;
    XDestroyWindow(display, window);
    XSync(display, False);
    return presses;
}

} // namespace nivar::xkeys
