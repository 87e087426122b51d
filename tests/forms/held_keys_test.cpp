#include "forms/type_ahead.h"
#include "support/form_scenario.h"

#include "forms/window_user.h"

#include <QInputDialog>
#include <QLineEdit>

namespace nivar {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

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
// payment, paid it and opened it again. A key held down acts once: its press, where it was pressed.
TEST_F(HeldKeys, AKeyHeldOnADialogActsOnceAndItsRepeatsReachNothingOnceItHasActed) {
    keysInRealTime = true;
    struct Case {
        QString keys, dialog;
        QStringList done;
    };
    const std::vector<Case> cases{
        {"{F2}2{Enter held 1.5s}", "receipt", {"printed 2", "no receipt"}},
        {"{F9 held 0.9s}", "payment", {"not paid"}},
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

// What a keyboard's repeat is for goes on: a character, Backspace or an arrow held down in a field acts again and
// again there, as the keyboard repeats it (at 660 ms, and then every 40 ms).
TEST_F(HeldKeys, ACharacterBackspaceOrArrowHeldDownRepeatsInTheFieldThatTookIt) {
    struct Case {
        QString keys, text;
    };
    const std::vector<Case> cases{
        {"{a held 0.8s}", "aaaaa"},
        {"abcdefghijklmnop{Backspace held 1s}", "abcdef"},
        {"abcdef{Left held 0.7s}X", "abcXdef"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.keys.toStdString());
        Register& at = atTheRegister();
        // A second after the case before, whose last key's release a press stamped as it would follow as a repeat.
        typeAhead("{+1s}" + each.keys);
        EXPECT_EQ(at.form["cliente"].text(), each.text);
        EXPECT_EQ(focused(), "cliente");
    }
}

// Where the release of the Enter that answered a question never came (the box unmapped under it), its next press,
// 0.6 s later, was taken for a repeat, within the second that a keyboard takes to start repeating, and the question
// that followed waited for another answer.
TEST_F(HeldKeys, AFreshPressAfterALostReleaseAnswersTheNextQuestion) {
    showQuestions();
    spanishButtons();
    // Sí is the default; were the Enter swallowed, the user would read the box again and answer No.
    boxKeys = {"{Enter down}{+600ms}{Enter}", "N"};
    const Register& at = atTheRegister();
    typeAhead("{F5}");
    EXPECT_THAT(at.done, ElementsAre("saved", "printed"));
    EXPECT_EQ(boxesRead.size(), 1);
}

// F9 pressed again as a stalled server takes the first one's release: it stamps that release and the next press
// alike, as a repeat's, and the second F9 was dropped as one, though the first had been down far less than a keyboard
// waits before it repeats.
TEST_F(HeldKeys, AKeyPressedAgainAsItsLateReleaseIsNoRepeat) {
    const Register& at = atTheRegister();
    typeAhead("{F9 down}{+250ms}{F9 repeat}{F9 up}");
    EXPECT_THAT(at.done, ElementsAre("paid"));
    EXPECT_FALSE(TypeAhead::holding());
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

} // namespace
} // namespace nivar
