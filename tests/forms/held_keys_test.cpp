#include "forms/type_ahead.h"
#include "support/form_scenario.h"

#include "forms/key_repeats.h"
#include "forms/window_user.h"

#include <QInputDialog>
#include <QLineEdit>

namespace nivar {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::ElementsAre;

/// The key held down that long as a keyboard that waits `delay` before it repeats sends it, every 40 ms after that.
QString heldAt(milliseconds delay, const QString& key, milliseconds lasting) {
    QString strokes = "{" + key + " down}";
    for (milliseconds at = delay, after = delay; at <= lasting; at += 40ms, after = 40ms)
        strokes += QString("{+%1ms}{%2 repeat}").arg(after.count()).arg(key);
    return strokes + "{" + key + " up}";
}

/// The keyboard's delays before a key held down repeats: the X server's own, the one that the register reads at its
/// start, then those that a desktop or `xset r rate` may set once it runs, the shortest and the longest of them.
const std::vector<milliseconds> delays{660ms, 300ms, 200ms, 1000ms};

/// A register's next invoice, the cursor in "cliente", where Enter moves on to "code"; Enter in "code" keeps the
/// code, or refuses 9999 as a code that the register does not know (a refusal of a line). F2 prints: a plain dialog
/// takes the copies and the receipt's form follows it; F9 opens the payment, whose own F9 pays; F5 asks whether to
/// save, and then whether to print.
struct Register {
    Form form;
    QStringList done;
    WindowUser screen;

    explicit Register(Workspace& workspace) : form(workspace, "register", "Caja") {
        form.setBody(Fields{campo("cliente", "Cliente"), campo("code", "Código").staysOnEnterWhileEmpty()});
        takesScans(form, "code", done);
        form.onKey(Qt::Key_F2, [this](Form& window) {
            bool accepted = false;
            const QString copies =
                QInputDialog::getText(&window, "Impresión", "Copias", QLineEdit::Normal, {}, &accepted);
            if (!accepted)
                return;
            done += "printed " + copies;
            done += asked(window, "receipt") ? "receipt" : "no receipt";
        });
        form.onKey(Qt::Key_F9, [this](Form& window) { done += asked(window, "payment") ? "paid" : "not paid"; });
        form.onKey(Qt::Key_F5, [this](Form&) {
            if (screen.ask({{"¿Desea guardar?", Icon::Question}}) != Answer::Yes)
                return;
            done += "saved";
            done += screen.ask({{"¿Desea imprimir?", Icon::Question}}) == Answer::Yes ? "printed" : "not printed";
        });
        form.focus("cliente");
    }

    /// A form of its own over the register, which Enter and F9 accept.
    static bool asked(Form& window, const QString& name) {
        Form dialog(window.workspace, name, name);
        dialog.setBody(Fields{campo("note", "Nota")});
        dialog.bind({Qt::Key_Return, [](Form& asking) { asking.accept(); }});
        dialog.bind({Qt::Key_F9, [](Form& asking) { asking.accept(); }});
        dialog.focus("note");
        return dialog.showModal();
    }
};

class HeldKeys : public FormScenario {
protected:
    HeldKeys() { repeatsAsX = true; }
    ~HeldKeys() override { keys::repeatDelayChanged(keys::Repeats::defaultDelay); }

    /// The keyboard waits that long before it repeats from now on, as the X server tells of a change of its controls.
    /// The first delay is the one that the program found at its start.
    static void keyboardRepeatsAt(milliseconds delay) {
        if (delay != delays.front())
            keys::repeatDelayChanged(delay);
    }

    Register& atTheRegister() {
        register_.emplace(workspace);
        show(register_->form);
        register_->form.focus("cliente");
        return *register_;
    }

    std::optional<Register> register_;
};

// The repeats of an Enter held on a dialog that is no message box went on as fresh Enters: they accepted the
// receipt that followed the print and moved the next customer's cursor from Cliente to Código; F9 held opened the
// payment, paid it and opened it again. A key held down acts once: its press, where it was pressed. So it does at the
// keyboard's delay as it is at the key: one that a desktop set after the program had started (300 ms, as `xset r rate
// 300 30`) made the keyboard's repeats fresh presses again, the pace that the program read at its start (660 ms)
// being too slow for them.
TEST_F(HeldKeys, AKeyHeldOnADialogActsOnceAndItsRepeatsReachNothingOnceItHasActed) {
    keysInRealTime = true;
    struct Case {
        QString keys, dialog;
        QStringList done;
    };
    for (const milliseconds delay : delays) {
        SCOPED_TRACE(delay.count());
        keyboardRepeatsAt(delay);
        const std::vector<Case> cases{
            {"{F2}2" + heldAt(delay, "Enter", delay + 840ms), "receipt", {"printed 2", "no receipt"}},
            {heldAt(delay, "F9", delay + 240ms), "payment", {"not paid"}},
        };
        for (const Case& each : cases) {
            SCOPED_TRACE(each.keys.toStdString());
            // The dialog that the repeats would have answered stands for the user, who leaves it.
            inDialog(each.dialog, "{Esc}");
            const Register& at = atTheRegister();
            typeAhead(each.keys);
            EXPECT_EQ(at.done, each.done);
            EXPECT_EQ(focused(), "cliente");
            EXPECT_FALSE(TypeAhead::holding());
        }
    }
}

// What a keyboard's repeat is for goes on: a character, Backspace or an arrow held down in a field acts again and
// again there, as the keyboard repeats it (after its delay, and then every 40 ms), whatever its delay.
TEST_F(HeldKeys, ACharacterBackspaceOrArrowHeldDownRepeatsInTheFieldThatTookIt) {
    struct Case {
        QString before, key;
        milliseconds beyondTheDelay;
        QString after, text;
    };
    const std::vector<Case> cases{
        {"", "a", 120ms, "", "aaaaa"},
        {"abcdefghijklmnop", "Backspace", 320ms, "", "abcdef"},
        {"abcdef", "Left", 40ms, "X", "abcXdef"},
    };
    for (const milliseconds delay : delays) {
        keyboardRepeatsAt(delay);
        for (const Case& each : cases) {
            SCOPED_TRACE(QString("%1 ms: %2").arg(delay.count()).arg(each.key).toStdString());
            Register& at = atTheRegister();
            // A second after the case before, whose last key's release a press stamped as it would follow as a
            // repeat.
            typeAhead("{+1s}" + each.before + heldAt(delay, each.key, delay + each.beyondTheDelay) + each.after);
            EXPECT_EQ(at.form["cliente"].text(), each.text);
            EXPECT_EQ(focused(), "cliente");
        }
    }
}

// Where the release of the Enter that answered a question never came (the box unmapped under it), its next press,
// 0.6 s later, was taken for a repeat, within the second that a keyboard takes to start repeating, and the question
// that followed waited for another answer; so were Esc and Esc typed 0.7 s or 0.9 s apart to leave a report's preview
// and then the report. The X server sends each repeat as a release and a press: a press alone is a fresh one, however
// soon or late after the press whose release went elsewhere.
TEST_F(HeldKeys, AFreshPressAfterALostReleaseAnswersTheNextQuestion) {
    showQuestions();
    spanishButtons();
    for (const milliseconds apart : {600ms, 700ms, 900ms, 1000ms}) {
        SCOPED_TRACE(apart.count());
        // Sí is the default; were the Enter swallowed, the user would read the box again and answer No.
        boxKeys = {QString("{Enter down}{+%1ms}{Enter}").arg(apart.count()), "N"};
        boxesRead.clear();
        const Register& at = atTheRegister();
        typeAhead("{+1s}{F5}");
        EXPECT_THAT(at.done, ElementsAre("saved", "printed"));
        EXPECT_EQ(boxesRead.size(), 1);
    }
}

// F9 pressed again as a stalled server takes the first one's release: it stamps that release and the next press
// alike, as a repeat's, and the second F9 was dropped as one, though the first had been down far less than a keyboard
// waits before it repeats; and so it was where the keyboard waits a second, the program still reading the 660 ms that
// it found at its start.
TEST_F(HeldKeys, AKeyPressedAgainAsItsLateReleaseIsNoRepeat) {
    for (const milliseconds delay : delays) {
        SCOPED_TRACE(delay.count());
        keyboardRepeatsAt(delay);
        const Register& at = atTheRegister();
        typeAhead(QString("{+1s}{F9 down}{+%1ms}{F9 repeat}{F9 up}").arg((delay - 100ms).count()));
        EXPECT_THAT(at.done, ElementsAre("paid"));
        EXPECT_FALSE(TypeAhead::holding());
    }
}

// A scanner that sends one character twice, its reports read by the server at once: the first key's release and
// the second's press share a stamp, and Qt marks both a repeat. The repeat was dropped, the keys before it judged on
// their own, and the rest given to the line as a scan of its own ("02").
TEST_F(HeldKeys, ADoubledCharacterOfAScanIsNoRepeatAndTheScanStaysWhole) {
    showBoxes();
    boxKeys = {"{+500ms}" + keyByKey("1{0 doubled}2{Enter}", 8ms)};
    Register& at = atTheRegister();
    at.form.focus("code");
    typeAhead("9999{Enter}");
    EXPECT_THAT(at.done, ElementsAre("1002"));
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe", "El producto no existe"));
    EXPECT_EQ(at.form["code"].text(), "");
}

// The X server sends a repeat as a release and a press with one stamp, and Qt marks a press that comes alone a repeat
// where the last release that it read was a repeat's: the fresh press of a key that had repeated, whose real release
// went to a window unmapped under it, was taken for one. On X a press alone is a fresh one, whatever Qt says; where a
// window system sends its repeats as presses alone, Qt's mark tells.
TEST(KeyRepeats, APressAloneIsAFreshOneWhereTheWindowSystemSendsRepeatsAsTheXServerDoes) {
    struct Stroke {
        bool press;
        ulong stamp;
        bool markedByQt;
    };
    // Esc held, repeating twice at 660 ms and 40 ms, its release lost; pressed again 0.7 s later and let go.
    const std::vector<Stroke> strokes{{true, 1000, false}, {false, 1660, true}, {true, 1660, true},
                                      {false, 1700, true}, {true, 1700, true},  {true, 2400, true},
                                      {false, 2480, false}};
    struct Case {
        keys::Repeats::Sent sent;
        std::vector<bool> repeats;
    };
    const std::vector<Case> cases{
        {keys::Repeats::Sent::AsX, {false, true, true, true, true, false, false}},
        {keys::Repeats::Sent::AsMarked, {false, true, true, true, true, true, false}},
    };
    for (const Case& each : cases) {
        keys::Repeats repeats(each.sent);
        std::vector<bool> judged;
        for (const Stroke& stroke : strokes)
            judged.push_back(stroke.press ? repeats.press(Qt::Key_Escape, stroke.stamp, stroke.markedByQt)
                                          : repeats.release(Qt::Key_Escape, stroke.stamp, stroke.markedByQt));
        EXPECT_EQ(judged, each.repeats) << (each.sent == keys::Repeats::Sent::AsX ? "X" : "marked");
    }
}

} // namespace
} // namespace nivar
