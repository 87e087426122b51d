#pragma once

#include "forms/form.h"
#include "support/scenario.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <cstdint>
#include <deque>

namespace nivar {

/// The field takes scans as a register's line for the next scan does: Enter keeps its code in `kept` and leaves it
/// empty, the cursor in it, for the next scan; 9999 it refuses as a code that no product has, a refusal of a line.
void takesScans(Form& form, const QString& field, QStringList& kept);

/// The base of tests that drive windows as a user does, by keys.
class FormScenario : public Scenario {
protected:
    FormScenario();
    ~FormScenario() override;

    /// Opens a form that has been added to the workspace. Throws when it does not open.
    Form& open(const QString& name);
    /// Opens a registered form on the sample company, with what it needs before it opens: the register's sign-on, the
    /// rows that it offers.
    Form& openOnTheSample(const QString& name);
    /// Shows a form that the test has built itself.
    void show(QWidget& window);

    /// Types into whatever has the focus in the front window. Keys go in braces: "12{Enter}Caja{F2}{Ctrl+P}"; "{Esc
    /// held}" is the keyboard's repeat of a key held down.
    void type(const QString& keys);
    /// Types keys ahead, as a scanner does: all queued at once to the window system, each taken in its turn, through
    /// the keyboard's own path, by whatever holds the focus then. Returns once every key is taken. A dialog that stands
    /// then is the user's: a message box is read and closed by Enter a second after it showed; a form runs its
    /// script (`inDialog`). The keys are stamped with the test's clock, as one burst; "{+200ms}", "{+1s}" or "{+3h}"
    /// types the keys after it that much later, as a scanner with a delay or a hand does: within `TypeAhead::burst`
    /// they are queued with the rest, and later once the keys before them have been taken, with no box read meanwhile.
    /// "{Enter held 1.5s}" holds the key down that long, as the keyboard repeats it; "{0 doubled}" is a character sent
    /// twice, the second's press stamped as the first's release and both marked a repeat, as Qt's X platform marks them
    /// where the server read the two at once. "{late 50ms}" delivers the keys
    /// after it, up to the next pause, that long after their stamps, as a loaded workstation or a remote display does;
    /// keys come in the order typed, so those after a late one come no sooner than it.
    void typeAhead(const QString& keys);
    /// The keys come as the window system delivers them, one group at a time in real time: each is queued once the real
    /// time since the one before has passed, where it would otherwise be queued with its burst at once. The test's
    /// clock is then at the moment that the key comes.
    bool keysInRealTime = false;
    /// The keyboard's repeats of a key held down come as the X server sends them: each a release and a press with one
    /// stamp, neither marked a repeat, as Qt leaves them where the press had not come by the time it read the
    /// release. Otherwise each repeat is one press marked a repeat.
    bool repeatsAsX = false;
    /// Sets the window system's clock of the keys, in milliseconds, to that stamp now: near 2^32 the stamps wrap, as
    /// they do every 49.7 days.
    void stampKeysFrom(std::uint32_t stamp);
    /// The keys, each typed that long after the one before, as a scanner set with a delay between keys sends them.
    static QString keyByKey(const QString& keys, std::chrono::milliseconds apart);
    /// How fast the window system's clock of the keys runs against the test's: a remote display's runs slower, below
    /// 1. Set before the keys are typed, or followed by `stampKeysFrom`.
    double stampClockRate = 1;
    /// How long a busy machine takes, once a box has shown, to take the keys that wait for it.
    std::chrono::milliseconds keysTakenLate{0};
    /// While it lives, the mouse moves over the window each time the event loop turns while a box stands, as a touch
    /// screen's or a mouse's events come on and on. It ends by itself after ten seconds, far above what a key waits to
    /// be judged, where a key would otherwise never be: `ranOut` then says so.
    class EventStream {
    public:
        explicit EventStream(QWidget& window);
        bool ranOut() const { return ranOut_; }

    private:
        QElapsedTimer streaming_;
        QTimer timer_;
        bool ranOut_ = false;
    };
    /// Shows what the program tells as its message boxes on the screen, where the keys typed ahead reach them.
    void showBoxes();
    /// Asks the program's questions in boxes on the screen as well, each answered by the keys that `boxKeys` gives.
    void showQuestions();
    /// The texts of the boxes, the prompts and the question forms that stood until the user read them, in the order
    /// read.
    QStringList boxesRead;
    /// What the user types, in turn, once a box, a prompt or a question form has been read; Enter where none is left.
    /// A box that still stands once the keys typed on it have been taken (a scan typed on a message box is held for
    /// the window beneath) is read again, and the next entry is typed.
    QStringList boxKeys;
    /// The buttons of Qt's own boxes in Spanish, as the program loads them (Sí, No), for the rest of the test.
    void spanishButtons();

    /// Presses a button or ticks a box of the front window, by its name.
    void click(const QString& name);
    /// The name of the control that has the focus.
    QString focused() const;

    /// What the user will do in the next modal dialog, which must have that name and be closed by the script.
    /// Scripts run in the order given. A dialog without one fails the test.
    void inDialog(const QString& name, std::function<void(Form&)> script);
    void inDialog(const QString& name, const QString& keys);
    /// Whether a modal dialog without a script is closed quietly, for tests that press keys at random.
    bool closesUnscriptedDialogs = false;

    /// Saves the window as build/screens/<name>.png, and its further tabs as <name>-2.png and so on.
    /// Fails when it is larger than a 1366x768 screen allows. The name defaults to the window's.
    void photograph(QWidget& window, const QString& name = {});
    /// Fails when the window, laid out as it stands, is larger than a 1366x768 screen allows, and then leaves its
    /// picture as photograph() does, without its further tabs. True when it fits.
    bool fitsTheScreen(QWidget& window, const QString& name);

    Workspace workspace{session};

private:
    class Watcher;
    QWidget* frontWindow() const;
    void dialogShown(QDialog& dialog);
    void queueKeys(const QString& keys);
    /// The window system's milliseconds from the start of the test's clock to that moment.
    std::uint32_t stampsSince(std::chrono::steady_clock::time_point moment) const;
    /// Whether keys wait in the window system's queue, whatever else waits there.
    static bool keysQueued();
    /// Types the keys, those after a pause once their time has come.
    void typeLater(const QString& keys);
    /// Queues the next keys that wait for their time, and those of the same burst.
    void typeTheNextKeys();
    void dealWithWhatStands();

    std::unique_ptr<Watcher> watcher_;
    std::vector<QPointer<QWidget>> windows_;
    std::deque<std::pair<QString, std::function<void(Form&)>>> scripts_;
    /// The moment that the keys typed ahead are measured on, which moves only when the user reads a box.
    std::chrono::steady_clock::time_point now_{};
    bool typingAhead_ = false;
    /// The window system's stamp at the start of the test's clock.
    std::uint32_t stampOrigin_ = 0;
    /// Keys still to be typed, that long after the group before, and coming that long after their stamps.
    struct Later {
        std::chrono::milliseconds gap;
        std::chrono::milliseconds late;
        QString keys;
    };
    std::deque<Later> later_;
    /// The moment that the keys last typed are stamped with, which is `now_` but where they came late.
    std::chrono::steady_clock::time_point typedAt_{};
    /// The moment that the keys were last queued, and the real time since then.
    std::chrono::steady_clock::time_point queuedAt_{};
    QElapsedTimer sinceQueued_;
    QPointer<QWidget> dealtWith_;
    int waits_ = 0;
    /// How often the user has read again the box that stands.
    int rereads_ = 0;
    QElapsedTimer waitingSince_;
    std::unique_ptr<UserInterface> screen_;
    std::unique_ptr<QTranslator> spanish_;
};

} // namespace nivar
