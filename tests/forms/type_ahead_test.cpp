#include "forms/type_ahead.h"
#include "support/form_scenario.h"

#include "core/passwords.h"
#include "forms/credentials_dialog.h"
#include "forms/window_user.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace nivar {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

/// A window that takes scans in "code", as a register's next-scan line: Enter keeps the code, or refuses 9999 as a
/// register refuses a code it does not know, a refusal of a line that leaves the empty code to wait for the next scan;
/// F9 is refused as a register refuses a line without the customer's name, leaving the cursor on "other", and F7 as a
/// register refuses an unpaid sale, leaving the cursor where it stands; F2 opens a dialog that asks for a text, F3 a
/// question built as a form, F4 a prompt for a value, F6 one that the user asks for; F5 asks whether to
/// discard; F8 saves as a register does, with a print dialog that Esc closes, work after it, and then a box; F10 asks
/// whether to process and then offers to print, as an adjustment does; F12 saves as a register does, its work then
/// offering of its own a print whose first field takes text, and going on once the print is done; Esc closes the
/// window.
struct ScanWindow {
    Form form;
    QStringList scanned;
    WindowUser screen;

    explicit ScanWindow(Workspace& workspace) : form(workspace, "test", "Test") {
        form.setBody(Fields{campo("code", "Código").staysOnEnterWhileEmpty(), campo("other", "Otro")});
        takesScans(form, "code", scanned);
        form.onKey(Qt::Key_F2, [this](Form&) {
            QDialog dialog(&form);
            auto* text = new QLineEdit(&dialog);
            auto* accept = new QPushButton("Aceptar", &dialog);
            accept->setDefault(true);
            QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
            auto* column = new QVBoxLayout(&dialog);
            column->addWidget(text);
            column->addWidget(accept);
            if (dialog.exec() == QDialog::Accepted)
                scanned += "asked " + text->text();
        });
        form.onKey(Qt::Key_F3, [this](Form& window) {
            Form question(window.workspace, "question", "Pregunta");
            question.setBody(Down{Fields{campo("answer", "Respuesta")},
                                  Buttons{comando("cmdAceptar", "&Aceptar", [](Form& asked) { asked.accept(); })}});
            question.bind({Qt::Key_Return, [](Form& asked) { asked.accept(); }});
            question.focus("answer");
            const TypeAhead::Box asking(question);
            if (question.showModal())
                scanned += "answered " + question["answer"].text();
        });
        form.onKey(Qt::Key_F8, [](Form& window) {
            QDialog print(&window);
            print.exec();
            // The print's work, during which the keys typed after the print's Esc arrive.
            QApplication::processEvents();
            window.session.user.tell({"Operación -> CRED000001", Icon::Information});
        });
        form.onKey(Qt::Key_F4, [this](Form&) {
            if (const std::optional<QString> value = screen.input({"Cantidad"}))
                scanned += "asked " + *value;
        });
        form.onKey(Qt::Key_F5, [this](Form&) {
            scanned += screen.ask({{"¿Desea descartar?", Icon::Question}}) == Answer::Yes ? "discarded" : "kept";
        });
        form.onKey(Qt::Key_F10, [this](Form& window) {
            if (screen.ask({{"¿Desea procesar?", Icon::Question}}) != Answer::Yes)
                return;
            Form print(window.workspace, "print", "Imprimir");
            print.setBody(Fields{campo("copies", "Copias")});
            print.bind({Qt::Key_Return, [](Form& asked) { asked.accept(); }});
            print.focus("copies");
            scanned += print.showModal() ? "printed " + print["copies"].text() : "not printed";
        });
        form.onKey(Qt::Key_F12, [this](Form& window) {
            // The save's work, during which the keys typed after F12 arrive.
            QApplication::processEvents();
            Form print(window.workspace, "print", "Imprimir");
            print.setBody(Fields{campo("copies", "Copias")});
            print.bind({Qt::Key_Return, [](Form& asked) { asked.accept(); }});
            print.focus("copies");
            scanned += print.showModal(Form::Opened::OfItsOwn) ? "printed " + print["copies"].text() : "not printed";
            QApplication::processEvents();
        });
        form.onKey(Qt::Key_F9, [](Form&) { refuseIf(true, "Debe incluir el nombre del cliente", "other"); });
        form.onKey(Qt::Key_F7, [](Form&) { refuseIf(true, stop("No se ha incluído el pago de la factura")); });
        form.onKey(Qt::Key_F6, [this](Form&) {
            if (const std::optional<QString> value = screen.input({.label = "Nombre", .requested = true}))
                scanned += "named " + *value;
        });
    }
};

class TypeAheadKeys : public FormScenario {
protected:
    /// The scan window, shown with the focus on its code.
    ScanWindow& scanning() {
        scan_.emplace(workspace);
        show(scan_->form);
        scan_->form.focus("code");
        return *scan_;
    }

    /// The scan window, after the keys that raise a box and those typed on it each time it is read.
    ScanWindow& typedOnABox(const QString& raising, const QStringList& typedOnTheBox) {
        boxesRead.clear();
        boxKeys = typedOnTheBox;
        ScanWindow& window = scanning();
        typeAhead(raising);
        EXPECT_FALSE(TypeAhead::holding());
        return window;
    }

    std::optional<ScanWindow> scan_;
};

// A box that refuses a scan was closed by the next scan's Enter, a tenth of a second later: the cashier saw neither
// the box nor that the next scan was lost.
TEST_F(TypeAheadKeys, ABoxBetweenScansIsSeenAndTheScansTypedBeforeItWasSeenReachTheWindowBeneath) {
    showBoxes();
    ScanWindow window(workspace);
    show(window.form);
    window.form.focus("code");
    typeAhead("0043{Enter}9999{Enter}0044{Enter}0045{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe"));
    EXPECT_THAT(window.scanned, ElementsAre("0043", "0044", "0045"));
    EXPECT_EQ(focused(), "code");
    // A key pressed once the box could be seen closes it, and nothing waits behind it.
    typeAhead("9999{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe", "El producto no existe"));
    EXPECT_FALSE(TypeAhead::holding());
    typeAhead("0046{Enter}");
    EXPECT_THAT(window.scanned, ElementsAre("0043", "0044", "0045", "0046"));
}

// The keys typed while a dialog opens, before the window manager gives it the focus, were dropped; and those typed
// after the dialog were taken while the action that opened it still ran.
TEST_F(TypeAheadKeys, KeysTypedWhileADialogOpensGoToTheDialogAndThoseAfterItToTheWindowOnceItsActionEnds) {
    ScanWindow window(workspace);
    show(window.form);
    window.form.focus("code");
    typeAhead("{F2}abc{Enter}0047{Enter}");
    EXPECT_THAT(window.scanned, ElementsAre("asked abc", "0047"));
    EXPECT_THAT(boxesRead, ElementsAre());
}

// Keys held behind a box are given back one at a time; one that opened a dialog kept the rest held until the dialog
// closed, so the keys typed for the dialog never reached it.
TEST_F(TypeAheadKeys, AHeldKeyThatOpensADialogLeavesTheKeysAfterItToTheDialog) {
    showBoxes();
    const ScanWindow& window = scanning();
    typeAhead("9999{Enter}{F2}abc{Enter}0048{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe"));
    EXPECT_THAT(window.scanned, ElementsAre("asked abc", "0048"));
}

// A trained cashier types the Enter that a box will want before the box shows, and a cashier who holds Esc down sends
// it again and again: those keys were given back to the window beneath once the user had closed the box, where an
// Enter moved the cursor on and an Esc closed the window. A key that answers a box, reaching it before any other, is
// dropped as the box closes; what follows it goes back as typed.
TEST_F(TypeAheadKeys, AnEnterEscOrSpaceTypedToAnswerABoxIsDroppedAsTheBoxCloses) {
    showBoxes();
    const std::vector<std::pair<QString, QStringList>> cases{
        {"{Enter}", {}},
        {"{Enter}{Enter}", {}},
        {"{Esc}{Esc}{Esc}", {}},
        {"{Space}{Enter}", {}},
        {"{Enter}0044{Enter}", {"0044"}},
        {"{Esc}{Enter}{F2}abc{Enter}", {"asked abc"}},
        // The scan's own Enter, and the keys after it, were typed for the window.
        {"0044{Enter}{Enter}", {"0044", ""}},
    };
    for (const auto& [ahead, kept] : cases) {
        SCOPED_TRACE(ahead.toStdString());
        boxesRead.clear();
        ScanWindow& window = scanning();
        typeAhead("9999{Enter}" + ahead);
        EXPECT_THAT(boxesRead, ElementsAre("El producto no existe"));
        EXPECT_EQ(window.scanned, kept);
        EXPECT_TRUE(window.form.isVisible());
        EXPECT_FALSE(TypeAhead::holding());
    }
    // Esc held down since before a question, where Esc is No: the keyboard's repeats, however late, come from a press
    // made before the question could be seen, and answer nothing; the user's Enter answers Sí.
    boxesRead.clear();
    boxKeys = {"{Esc held}{Esc held}{Enter}"};
    const ScanWindow& window = scanning();
    typeAhead("{F5}{Esc}");
    EXPECT_THAT(boxesRead, ElementsAre("¿Desea descartar?"));
    EXPECT_THAT(window.scanned, ElementsAre("discarded"));
    EXPECT_TRUE(window.form.isVisible());
    EXPECT_FALSE(TypeAhead::holding());
}

// The Enter for "Operación -> CRED000001", typed with the print's Esc, reached the register while the save still ran,
// before the box was raised: held for the register, it was given back there once the box had closed.
TEST_F(TypeAheadKeys, AnEnterHeldWhileTheWorkRanThatThenRaisesABoxAnswersThatBox) {
    showBoxes();
    const ScanWindow& window = scanning();
    typeAhead("{F8}{Esc}{Enter}0044{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("Operación -> CRED000001"));
    EXPECT_THAT(window.scanned, ElementsAre("0044"));
    EXPECT_TRUE(window.form.isVisible());
}

// A second box, raised by a key given back, is answered by the lone Enter that followed that key; the scan after it
// goes on to the window.
TEST_F(TypeAheadKeys, AKeyGivenBackThatRaisesABoxLeavesTheEnterAfterItToThatBox) {
    showBoxes();
    const ScanWindow& window = scanning();
    typeAhead("9999{Enter}{Enter}9999{Enter}{Enter}0044{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe", "El producto no existe"));
    EXPECT_THAT(window.scanned, ElementsAre("0044"));
}

// The next customer's keys, typed while a save ran or as its print opened, before the print could be read, went into
// the print: "1001" into its first field and the Enter printed with it, while the print never stood for the cashier.
// A dialog that the program opens of its own takes, of the keys typed before it could be read, only the answers that
// come first; the rest wait for the window beneath. An answer typed with the one that closed it, for a box that does
// not come, answers nothing there: it moved the cursor on.
TEST_F(TypeAheadKeys, ADialogThatTheProgramOpensOfItsOwnTakesOnlyTheAnswersTypedFirstBeforeItCouldBeRead) {
    struct Case {
        QString typed, inThePrint;
        QStringList scanned;
    };
    const std::vector<Case> cases{
        {"{F12}1001{Enter}0044{Enter}", "7{Enter}", {"printed 7", "1001", "0044"}},
        {"{F12}{+150ms}1001{Enter}0044{Enter}", "{Esc}", {"not printed", "1001", "0044"}},
        {"{F12}{+450ms}" + keyByKey("1001{Enter}", 8ms), "{Esc}", {"not printed", "1001"}},
        // The answer typed first acts on the print, and the keys after it wait for the window.
        {"{F12}{Enter}1001{Enter}", "", {"printed ", "1001"}},
        {"{F12}{Esc}{Enter}{+1s}1003{Enter}", "", {"not printed", "1003"}},
        {"{F12}{Esc}{Esc}{Enter}1003{Enter}", "", {"not printed", "1003"}},
        // Typed once the print could be read, the keys are the print's.
        {"{F12}{+1s}3{Enter}", "", {"printed 3"}},
        {"{F12}{+1s}1{+300ms}2{+600ms}{Enter}", "", {"printed 12"}},
        // So are those stamped together after a stall, the Enter among them...
        {"{F12}{+1s}1{+485ms}" + keyByKey("001{Enter}", 8ms), "", {"printed 1001"}},
        {"{F12}{+1s}1{+485ms}" + keyByKey("001{Enter}", 8ms) + "{+250ms}{F11}", "", {"printed 1001"}},
        // ...but where a form's key comes in their burst: that was typed for the window beneath, as the keys of its
        // burst before it were, and none of them reaches the print, which stands for the user.
        {"{F12}{+1s}1{+485ms}" + keyByKey("001{Enter}{F11}", 8ms), "{Esc}", {"not printed"}},
        {"{F12}{+1s}" + keyByKey("10", 8ms) + "{+700ms}" + keyByKey("01{Enter}{F11}", 8ms), "{Esc}", {"not printed"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed.toStdString());
        ScanWindow& window = scanning();
        if (!each.inThePrint.isEmpty())
            inDialog("print", each.inThePrint);
        typeAhead(each.typed);
        EXPECT_EQ(window.scanned, each.scanned);
        EXPECT_TRUE(window.form.isVisible());
        EXPECT_FALSE(TypeAhead::holding());
    }
}

// The keys held for a window that closed behind its box went to whatever window had the focus then.
TEST_F(TypeAheadKeys, AHeldKeyWhoseWindowHasGoneIsDropped) {
    showBoxes();
    const ScanWindow& beneath = scanning();
    ScanWindow closing(workspace);
    closing.form.onKey(Qt::Key_F7, [&](Form& form) {
        form.session.user.tell({"La ventana se cierra"});
        form.hide();
        QApplication::setActiveWindow(&scan_->form);
        scan_->form.focus("code");
    });
    show(closing.form);
    closing.form.focus("code");
    typeAhead("{F7}0049{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("La ventana se cierra"));
    EXPECT_THAT(beneath.scanned, IsEmpty());
    EXPECT_THAT(closing.scanned, IsEmpty());
    EXPECT_FALSE(TypeAhead::holding());
}

// Only the message boxes kept the keys typed before they could be seen: the prompt for a value and a question built as
// a form took the next scan as their answer.
TEST_F(TypeAheadKeys, APromptAndAQuestionFormTakeOnlyTheKeysTypedOnceTheyCouldBeSeen) {
    for (const QString key : {"{F4}", "{F3}"}) {
        SCOPED_TRACE(key.toStdString());
        boxesRead.clear();
        // Backspace held down on the prompt repeats as the user's own key.
        boxKeys = {key == "{F4}" ? "789{Backspace}{Backspace held}{Enter}" : "7{Enter}"};
        const ScanWindow& window = scanning();
        typeAhead(key + "{Enter}0050{Enter}");
        EXPECT_EQ(boxesRead.size(), 1);
        EXPECT_THAT(window.scanned, ElementsAre(key == "{F4}" ? "asked 7" : "answered 7", "0050"));
        EXPECT_FALSE(TypeAhead::holding());
    }
    // A prompt that the user's own key opens, as "Abrir formulario por nombre", takes what is typed straight after it.
    boxesRead.clear();
    boxKeys.clear();
    const ScanWindow& window = scanning();
    typeAhead("{F6}fafpfactur{Enter}0051{Enter}");
    EXPECT_THAT(boxesRead, IsEmpty());
    EXPECT_THAT(window.scanned, ElementsAre("named fafpfactur", "0051"));
}

// The digits of a scan typed on a box once it could be read went into the box, which takes no text, and its Enter
// closed the box: the scan was lost, and the box stood too briefly to be read. A Tab inside such a scan moved from
// one of the box's buttons to the next.
TEST_F(TypeAheadKeys, AScanTypedOnABoxOnceItCouldBeReadIsHeldForTheWindowBeneathAndTheBoxStandsUntilAnswered) {
    showBoxes();
    struct Case {
        QString ahead;
        QStringList typedOnTheBox, scanned;
        QString other;
    };
    const std::vector<Case> cases{
        // 0044 reaches the box within the half second, 0045 after it; the box is read again and answered.
        {"0044{Enter}", {"0045{Enter}"}, {"0044", "0045"}, ""},
        {"", {"0046{Enter}0047{Enter}"}, {"0046", "0047"}, ""},
        // From its first character to its Enter every key is the scan's.
        {"", {"0048{Tab}x{Enter}"}, {"0048"}, "x"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typedOnTheBox.join(' ').toStdString());
        boxesRead.clear();
        boxKeys = each.typedOnTheBox;
        ScanWindow& window = scanning();
        typeAhead("9999{Enter}" + each.ahead);
        EXPECT_THAT(boxesRead, ElementsAre("El producto no existe", "El producto no existe"));
        EXPECT_EQ(window.scanned, each.scanned);
        EXPECT_EQ(window.form["other"].text(), each.other);
        EXPECT_FALSE(TypeAhead::holding());
    }
}

// Qt's Spanish buttons take S for Sí and N for No, and a question took the S or the N inside a product code as its
// answer, whenever the code came. A letter that no character follows in the same burst answers the question at once.
TEST_F(TypeAheadKeys, ALetterInsideAScanAnswersNoQuestion) {
    showQuestions();
    spanishButtons();
    const std::vector<std::tuple<QStringList, QStringList>> cases{
        {{"0S49{Enter}", "N"}, {"kept", "0S49"}},
        {{"S050{Enter}", "N"}, {"kept", "S050"}},
        {{"N051{Enter}", "S"}, {"discarded", "N051"}},
        // A letter and an Enter in one burst, too short to be a code, may be a scan's tail: it answers nothing.
        {{"S{Enter}", "N"}, {"kept"}},
        {{"n"}, {"kept"}},
    };
    for (const auto& [typedOnTheBox, scanned] : cases) {
        SCOPED_TRACE(typedOnTheBox.join(' ').toStdString());
        boxesRead.clear();
        boxKeys = typedOnTheBox;
        ScanWindow& window = scanning();
        typeAhead("{F5}");
        EXPECT_EQ(window.scanned, scanned);
        EXPECT_EQ(boxesRead.size(), typedOnTheBox.size());
        EXPECT_FALSE(TypeAhead::holding());
        EXPECT_EQ(window.form["code"].text(), "");
    }
}

// A cashier who knows the question will come types its letter with the key that raises it: the letter was held
// behind the question and given back to the window once the user had answered, where it began the next code.
TEST_F(TypeAheadKeys, AButtonsLetterTypedBeforeTheBoxCouldBeReadGoesWithIt) {
    showQuestions();
    spanishButtons();
    const std::vector<std::tuple<QString, QString, QStringList>> cases{
        {"{F5}S", "S", {"discarded"}},
        {"{F5}N", "S", {"discarded"}},
        {"{F5}s{Enter}", "N", {"kept"}},
        // A letter followed by characters in the same burst begins a scan.
        {"{F5}S052{Enter}", "N", {"kept", "S052"}},
    };
    for (const auto& [ahead, answer, scanned] : cases) {
        SCOPED_TRACE(ahead.toStdString());
        boxesRead.clear();
        boxKeys = {answer};
        ScanWindow& window = scanning();
        typeAhead(ahead);
        EXPECT_THAT(boxesRead, ElementsAre("¿Desea descartar?"));
        EXPECT_EQ(window.scanned, scanned);
        EXPECT_EQ(window.form["code"].text(), "");
        typeAhead("0053{Enter}");
        EXPECT_EQ(window.scanned.last(), "0053");
    }
}

// "F9 0044 Enter" at once where F9 asks and then offers to print: the scan, held behind the question, was given back
// while F9's action still ran, to the print dialog that now stood over its window.
TEST_F(TypeAheadKeys, AKeyHeldBehindABoxWaitsForTheActionThatRaisedItAndNotForTheDialogThatTheActionOpensNext) {
    showQuestions();
    const ScanWindow& window = scanning();
    QString copies;
    inDialog("print", [&](Form& print) {
        copies = print["copies"].text();
        type("1{Enter}");
    });
    typeAhead("{F10}0054{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("¿Desea procesar?"));
    EXPECT_EQ(copies, "");
    EXPECT_THAT(window.scanned, ElementsAre("printed 1", "0054"));
    // So with F9 held behind a refusal and given back: the keys after it wait behind the question that it raised.
    boxesRead.clear();
    inDialog("print", "2{Enter}");
    typeAhead("9999{Enter}{F10}0055{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El producto no existe", "¿Desea procesar?"));
    EXPECT_THAT(window.scanned, ElementsAre("printed 1", "0054", "printed 2", "0055"));
}

// The supervisor's dialogs took the keys typed before they could be seen: the next scan went into Supervisor. Made
// over the program's main window, as every form is, a dialog given its owner only as it shows had the keys held
// behind it given back to the main window, where they were lost.
TEST_F(TypeAheadKeys, TheSupervisorsDialogsTakeOnlyTheKeysTypedOnceTheyCouldBeSeen) {
    QWidget desktop;
    show(desktop);
    workspace.desktop = &desktop;
    // The windows made over it go before it.
    const auto apart = qScopeGuard([this] {
        scan_.reset();
        workspace.desktop = nullptr;
    });
    given("insert into geadminusu (ccodigousu, cstatususu) values ('JEFE', 'A')");
    given("update facajas set cusuasuper = 'JEFE'");
    setPassword(session, "JEFE", "secreto");
    const Supervision asked{.ccodigocaj = "0001", .invoice = "000000000000007", .what = "modificar un producto"};
    const std::vector<std::pair<QString, std::function<bool()>>> dialogs{
        {"fafpclaves", [&] { return FaFpClaves(workspace, asked); }},
        {"fafplogper", [&] { return fafplogper(workspace, asked); }},
        {"fafpususup", [&] { return fafpususup(workspace, "JEFE", asked); }},
    };
    for (const auto& [name, ask] : dialogs) {
        SCOPED_TRACE(name.toStdString());
        ScanWindow& window = scanning();
        window.form.onKey(Qt::Key_F11, [&](Form&) { window.scanned += ask() ? "authorised" : "refused"; });
        inDialog(name, name == "fafpususup" ? "secreto{Enter}" : "JEFE{Enter}secreto{Enter}");
        typeAhead("{F11}0056{Enter}");
        EXPECT_THAT(window.scanned, ElementsAre("authorised", "0056"));
        EXPECT_THAT(user.told(), IsEmpty());
    }
}

// The keys typed for the next customer behind a refused save, held behind the refusal, were given back to the refused
// sale once it was answered, and finished it; and where the refusal named no field, the cursor stayed on the empty code
// that waits for the next scan, which took the refusal for one of a line. Behind any refusal but one of a line, nothing
// typed reaches the window, wherever the cursor stands: neither what was typed before the refusal could be read nor a
// scan typed on it.
TEST_F(TypeAheadKeys, TheKeysHeldBehindARefusalOfAnythingButALineReachNothing) {
    showBoxes();
    struct Case {
        QString ahead;
        QStringList typedOnTheBox;
        QString told, cursor;
    };
    const QString name = "Debe incluir el nombre del cliente";
    const QString payment = "No se ha incluído el pago de la factura";
    const std::vector<Case> cases{
        {"{F9}0044{Enter}0045{Enter}", {}, name, "other"},
        {"{F9}", {"0046{Enter}"}, name, "other"},
        {"{F9}{Enter}0047{Enter}", {"0048{Enter}0049{Enter}"}, name, "other"},
        {"{F7}0044{Enter}0045{Enter}", {}, payment, "code"},
        {"{F7}{Enter}0047{Enter}", {"0048{Enter}"}, payment, "code"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.ahead.toStdString());
        boxesRead.clear();
        boxKeys = each.typedOnTheBox;
        ScanWindow& window = scanning();
        typeAhead(each.ahead);
        EXPECT_EQ(boxesRead.size(), each.typedOnTheBox.size() + 1);
        EXPECT_THAT(boxesRead, testing::Each(each.told));
        EXPECT_THAT(window.scanned, IsEmpty());
        EXPECT_EQ(window.form["other"].text(), "");
        EXPECT_EQ(focused(), each.cursor);
        EXPECT_FALSE(TypeAhead::holding());
        // Nothing waits for the next key.
        typeAhead("0050{Enter}");
        EXPECT_EQ(each.cursor == "code" ? window.scanned.join(' ') : window.form["other"].text(), "0050");
    }
}

// A key struck by mistake on a box began a "scan": every key up to the next Enter was held for the window beneath,
// Esc included, and that Enter answered the box. A key on its own answers the box where it is one of its answers;
// a character on its own goes nowhere, since a box takes no text.
TEST_F(TypeAheadKeys, AKeyOnItsOwnOnABoxAnswersItOrGoesNowhere) {
    showQuestions();
    spanishButtons();
    struct Case {
        QString raising, typedOnTheBox;
        QStringList scanned;
    };
    const std::vector<Case> cases{
        // Esc is No: the sale is kept, and the window stays.
        {"{F5}", "x{+1s}{Esc}", {"kept"}},
        {"{F5}", "1{+1s}{Esc}", {"kept"}},
        {"{F5}", "x{+1s}N", {"kept"}},
        {"{F5}", "{Enter}", {"discarded"}},
        // Tab moves from Sí to No, and Enter presses it.
        {"{F5}", "{Tab}{+1s}{Enter}", {"kept"}},
        // Nothing is added by a digit typed on a refusal.
        {"9999{Enter}", "3{+1s}{Enter}", {}},
        {"9999{Enter}", "3{+1s}{Space}", {}},
        // A Tab on a box of one button moves to nothing.
        {"9999{Enter}", "{Tab}{+1s}{Enter}", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE((each.raising + each.typedOnTheBox).toStdString());
        boxesRead.clear();
        boxKeys = {each.typedOnTheBox};
        ScanWindow& window = scanning();
        typeAhead(each.raising);
        EXPECT_EQ(boxesRead.size(), 1);
        EXPECT_EQ(window.scanned, each.scanned);
        EXPECT_TRUE(window.form.isVisible());
        EXPECT_EQ(window.form["code"].text(), "");
        EXPECT_FALSE(TypeAhead::holding());
    }
}

// "Could be read" was judged by when a key was taken, not when it was typed: "F5 Enter" typed at once, taken 0.6 s
// after the question showed on a busy machine, answered Sí. And the window system's stamps wrap every 49.7 days:
// "S052" typed across the wrap was taken as keys typed ages apart, its S answered the question and 052 was a scan.
TEST_F(TypeAheadKeys, AKeyIsJudgedByWhenItWasTyped) {
    showQuestions();
    spanishButtons();
    struct Case {
        std::uint32_t stampedFrom;
        std::chrono::milliseconds late;
        QString ahead;
        QStringList typedOnTheBox, scanned;
    };
    // The question is read a second after it shows: the S is typed 4 ms before the wrap.
    const std::uint32_t nearTheWrap = std::uint32_t(-1004);
    const std::vector<Case> cases{
        {0, std::chrono::milliseconds(600), "{F5}{Enter}", {"N"}, {"kept"}},
        {0, std::chrono::milliseconds(600), "{F5}{Enter}0051{Enter}", {"N"}, {"kept", "0051"}},
        {0, std::chrono::milliseconds(600), "{F5}0052{Enter}", {"S"}, {"discarded", "0052"}},
        {nearTheWrap, {}, "{F5}", {"S{+8ms}0{+8ms}5{+8ms}2{+8ms}{Enter}", "N"}, {"kept", "S052"}},
        {nearTheWrap, {}, "{F5}", {"S{+1s}0053{Enter}"}, {"discarded", "0053"}},
        // Typed at the wrap, the keys that raise the box and those after it are one burst.
        {std::uint32_t(-2), {}, "{F5}{+8ms}{Enter}{+8ms}S", {"N"}, {"kept"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE((each.ahead + ' ' + each.typedOnTheBox.join(' ')).toStdString());
        boxesRead.clear();
        boxKeys = each.typedOnTheBox;
        stampKeysFrom(each.stampedFrom);
        keysTakenLate = each.late;
        ScanWindow& window = scanning();
        typeAhead(each.ahead);
        EXPECT_EQ(window.scanned, each.scanned);
        EXPECT_TRUE(window.form.isVisible());
        EXPECT_FALSE(TypeAhead::holding());
    }
}

// A scan was told by timing alone: a letter and an F-key typed at once on a question were taken for one, which the
// question held for the window until a second answer; a scanner whose keys come 60 ms apart, or that sends its Enter
// 60 ms after the digits, had each key judged on its own, its digits lost and its Enter taken as the answer; and an
// Enter typed 0.3 s after a stray digit answered the refusal that the cashier had not read. A scan is characters (a
// Tab before the first) ended by an Enter or a Tab, its keys up to 100 ms apart: a burst that holds another key is
// none, and no key of a scan answers the box.
TEST_F(TypeAheadKeys, AScanIsWhatAScannerSendsAndNoKeyOfItAnswersTheBox) {
    showQuestions();
    spanishButtons();
    struct Case {
        QString raising;
        QStringList typedOnTheBox, scanned;
        qsizetype reads;
    };
    const std::vector<Case> cases{
        // The answer and the key after it: F2 opens its dialog once the question's work is done.
        {"{F5}", {"S{F2}abc{Enter}"}, {"discarded", "asked abc"}, 1},
        {"{F5}", {"N{F2}abc{Enter}"}, {"kept", "asked abc"}, 1},
        {"{F5}", {keyByKey("0053", 8ms) + "{+60ms}{Enter}", "N"}, {"kept", "0053"}, 2},
        {"9999{Enter}", {keyByKey("0054{Enter}", 60ms)}, {"0054"}, 2},
        {"9999{Enter}", {keyByKey("0055{Enter}", 100ms)}, {"0055"}, 2},
        // A stray digit, and the Enter typed after it to go on: the box stands to be read again.
        {"9999{Enter}", {"3{+300ms}{Enter}"}, {}, 2},
        {"{F5}", {"3{+300ms}{Space}", "N"}, {"kept"}, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE((each.raising + ' ' + each.typedOnTheBox.join(' ')).toStdString());
        boxesRead.clear();
        boxKeys = each.typedOnTheBox;
        ScanWindow& window = scanning();
        typeAhead(each.raising);
        EXPECT_EQ(window.scanned, each.scanned);
        EXPECT_EQ(boxesRead.size(), each.reads);
        EXPECT_EQ(window.form["code"].text(), "");
        EXPECT_FALSE(TypeAhead::holding());
    }
}

// A touch screen's or a mouse's events, queued while a box stood, kept the key typed on the box waiting to be judged
// for as long as they came: the cashier's answer was never taken.
TEST_F(TypeAheadKeys, AKeyOnABoxIsJudgedByTheKeysQueuedAfterItWhateverElseIsQueued) {
    showQuestions();
    spanishButtons();
    ScanWindow& window = scanning();
    const EventStream stream(window.form);
    boxKeys = {"x", "N"};
    typeAhead("{F5}");
    EXPECT_FALSE(stream.ranOut());
    EXPECT_THAT(window.scanned, ElementsAre("kept"));
    EXPECT_EQ(boxesRead.size(), 2);
}

// Where the window system's clock runs slower than the workstation's, as a remote display's may, the moment that a
// box showed was put on the stamps by a key of hours before: a key typed a second after the box showed counted as
// typed before it could be read, and the question stood.
TEST_F(TypeAheadKeys, TheStampsArePlacedByTheRecentKeysWhereTheWindowSystemsClockRunsSlower) {
    showQuestions();
    spanishButtons();
    // 3.6 s behind at each hour.
    stampClockRate = 0.999;
    stampKeysFrom(0);
    ScanWindow& window = scanning();
    boxKeys = {"N"};
    typeAhead("0041{Enter}{+3h}{F5}");
    EXPECT_THAT(window.scanned, ElementsAre("0041", "kept"));
    EXPECT_THAT(boxesRead, ElementsAre("¿Desea descartar?"));
    EXPECT_EQ(window.form["code"].text(), "");
}

// The X server sends each repeat of a key held down as a release and a press with one stamp, neither marked a repeat
// where Qt read the release before the press had come. The release made the key answering a box count as let go, and
// the press after it as a new one: the repeats of an Enter held on a read question reached the window and accepted the
// print that the answer led to; an Esc held since before the question, repeating once the question could be read,
// answered it.
TEST_F(TypeAheadKeys, AKeyHeldDownAsTheXServerSendsItIsOnePressAndAnswersABoxOnce) {
    showQuestions();
    spanishButtons();
    repeatsAsX = true;
    struct Case {
        QString raising, typedOnTheBox;
        QStringList scanned;
    };
    const std::vector<Case> cases{
        {"{F5}", "{Enter held 1.5s}", {"discarded"}},
        {"{F10}", "{Enter held 1.5s}", {"printed 2"}},
        // Held since the key that raised it, Esc answers nothing; the user's Enter answers Sí.
        {"{F5}{Esc held 2s}", "{Enter}", {"discarded"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE((each.raising + ' ' + each.typedOnTheBox).toStdString());
        if (each.raising == "{F10}")
            inDialog("print", "2{Enter}");
        const ScanWindow& window = typedOnABox(each.raising, {each.typedOnTheBox});
        EXPECT_EQ(boxesRead.size(), 1);
        EXPECT_EQ(window.scanned, each.scanned);
        EXPECT_TRUE(window.form.isVisible());
    }
}

// A scan delivered key by key in real time, some keys later than their stamps, was split where a key came more than
// 100 ms after the one before was taken: the keys before the gap went nowhere and the rest reached the window as a
// scan of its own. A scanner at 100 ms a key, stamped 101 ms apart by the X server's test extension, was split at
// every key, and the scan went nowhere. Keys on a box are judged by their stamps; what is left of a burst that came
// too late to be one is no scan. Stamped a little later than a burst allows, its rest was a scan of its own; and so it
// was stamped later than a key's delivery moves it, under half a second: a scan at 60 ms a key with one key 300 ms late
// gave "03" to the line, or "05" once the question was answered. What follows keys typed on their own is their rest.
TEST_F(TypeAheadKeys, AScanDeliveredKeyByKeyIsJudgedByItsStamps) {
    showQuestions();
    spanishButtons();
    keysInRealTime = true;
    struct Case {
        QString raising;
        QStringList typedOnTheBox, scanned;
        qsizetype reads;
    };
    const QString afterTheRead = "{+500ms}";
    const std::vector<Case> cases{
        {"9999{Enter}", {afterTheRead + "0{+60ms}0{+60ms}{late 50ms}4{+60ms}4{+60ms}{Enter}"}, {"0044"}, 2},
        {"9999{Enter}", {afterTheRead + "0{+90ms}0{+90ms}{late 20ms}4{+90ms}4{+90ms}{Enter}"}, {"0044"}, 2},
        {"9999{Enter}", {afterTheRead + keyByKey("0045{Enter}", 101ms)}, {"0045"}, 2},
        {"{F5}", {afterTheRead + keyByKey("0053{Enter}", 101ms), "N"}, {"kept", "0053"}, 2},
        // Delivered later than any workstation delays a key: the keys before it were typed on their own, and what is
        // left of their burst is nothing.
        {"9999{Enter}", {afterTheRead + "0{+60ms}0{+60ms}{late 400ms}4{+60ms}4{+60ms}{Enter}"}, {}, 2},
        // Stamped later than a burst allows, by no more than delivery moves a key: the rest of a scan or another
        // burst, which cannot be told; neither half is a scan.
        {"9999{Enter}", {afterTheRead + "0{+60ms}0{+135ms}4{+60ms}4{+60ms}{Enter}"}, {}, 2},
        {"{F5}", {afterTheRead + "0{+60ms}0{+200ms}4{+60ms}4{+60ms}{Enter}", "N"}, {"kept"}, 2},
        // Stamped later still, under half a second: what follows the keys typed on their own, up to its Enter, is
        // their rest, which goes nowhere with them, and its Enter answers nothing.
        {"9999{Enter}", {afterTheRead + "0{+60ms}0{+300ms}0{+60ms}3{+60ms}{Enter}"}, {}, 2},
        {"9999{Enter}", {afterTheRead + "0{+60ms}0{+450ms}0{+60ms}3{+60ms}{Enter}"}, {}, 2},
        {"{F5}", {afterTheRead + "0{+60ms}0{+300ms}0{+60ms}5{+60ms}{Enter}", "N"}, {"kept"}, 2},
        {"{F5}", {afterTheRead + "0{+60ms}0{+450ms}0{+60ms}5{+60ms}{Enter}", "N"}, {"kept"}, 2},
        // Late twice, and delivered late after its split: each key comes within half a second of the one before.
        {"9999{Enter}", {afterTheRead + "0{+60ms}0{+400ms}0{+400ms}0{+60ms}{late 300ms}6{+60ms}{Enter}"}, {}, 2},
        // A press of the rest that the window system marks a repeat goes nowhere with it, the first one's included.
        {"9999{Enter}", {afterTheRead + "7{+60ms}4{+300ms}0{+60ms}{0 repeat}{+60ms}8{+60ms}{Enter}"}, {}, 2},
        {"9999{Enter}", {afterTheRead + "7{+60ms}4{+300ms}{4 repeat}{+60ms}1{+60ms}{Enter}"}, {}, 2},
        // Split after the Tab that begins it, a scan is none.
        {"9999{Enter}", {afterTheRead + "{Tab}{+300ms}" + keyByKey("0049{Enter}", 60ms)}, {}, 2},
        // The rest ends with its Enter or its Tab, but not its burst: a quantity, split from its Tab, and the code
        // typed with it.
        {"9999{Enter}", {afterTheRead + "1{+300ms}" + keyByKey("{Tab}0049{Enter}", 8ms)}, {}, 2},
        // Typed before the box could be read, and its Enter stamped late: the Enter went with the scan's characters,
        // the next Enter of its burst answered the box, and the code reached the line without its Enter.
        {"9999{Enter}{+250ms}" + keyByKey("0049", 8ms) + "{+260ms}" + keyByKey("{Enter}{Enter}{Enter}", 8ms),
         {afterTheRead + keyByKey("0050{Enter}", 8ms)},
         {"0050"},
         2},
        {"9999{Enter}{+250ms}" + keyByKey("{Tab}0049", 8ms) + "{+260ms}" + keyByKey("{Enter}{Enter}{Enter}", 8ms),
         {afterTheRead + keyByKey("0050{Enter}", 8ms)},
         {"0050"},
         2},
        // Two scans in one burst, the second split by a key stamped late: the first, ended by its Enter, is whole,
        // typed before the box could be read or once it could. Both went nowhere.
        {"9999{Enter}{+250ms}" + keyByKey("0049{Enter}0052", 8ms) + "{+260ms}" + keyByKey("3{Enter}", 8ms),
         {afterTheRead + "{Enter}"},
         {"0049"},
         1},
        {"9999{Enter}",
         {afterTheRead + keyByKey("0049{Enter}0052", 8ms) + "{+260ms}" + keyByKey("3{Enter}", 8ms)},
         {"0049"},
         2},
        // Split by a key stamped late, but all of it before the box could be read: the window's, whole.
        {"9999{Enter}{+50ms}" + keyByKey("0049", 8ms) + "{+150ms}{Enter}", {afterTheRead + "{Enter}"}, {"0049"}, 1},
        // After the Enter that ends the rest, the Enters of its burst go with it, but a scan typed on in it is one of
        // its own: it went nowhere with the rest.
        {"9999{Enter}",
         {afterTheRead + "0{+60ms}0{+300ms}0{+60ms}3{+60ms}{Enter}{+8ms}{Enter}{+8ms}" + keyByKey("0051{Enter}", 8ms)},
         {"0051"},
         2},
        // A scanner at 100 ms a key whose last key, or last two, came more than half a second late: what came late
        // is too short a burst to be a code, and reaches nothing; it made product 2 of the scan's tail.
        {"9999{Enter}", {afterTheRead + keyByKey("744100000000", 101ms) + "{+650ms}2{+101ms}{Enter}"}, {}, 2},
        {"9999{Enter}", {afterTheRead + keyByKey("74410000000", 101ms) + "{+650ms}0{+101ms}2{+101ms}{Enter}"}, {}, 2},
        {"{F5}", {afterTheRead + keyByKey("744100000000", 101ms) + "{+650ms}2{+101ms}{Enter}", "N"}, {"kept"}, 2},
        // Split by a stall of more than half a second after its fifth key: the keys before were typed on their own,
        // and the tail, a code's length, was a scan of its own.
        {"9999{Enter}", {afterTheRead + keyByKey("74410", 8ms) + "{+575ms}" + keyByKey("00000002{Enter}", 8ms)}, {}, 2},
        // Typed before the box could be read, a key stamped late moved the scan's start to itself, and the Enter
        // stamped later, once the box could be read, dropped only the keys from there on: "7441" reached the line.
        {"9999{Enter}{+250ms}" + keyByKey("7441", 8ms) + "{+130ms}" + keyByKey("000000003", 8ms) + "{+250ms}{Enter}",
         {afterTheRead + "{Enter}"},
         {},
         1},
        {"9999{Enter}{+250ms}" + keyByKey("7441", 8ms) + "{+130ms}" + keyByKey("000000003", 8ms) + "{+450ms}{Enter}",
         {afterTheRead + "{Enter}"},
         {},
         1},
        // The rest over, a scan half a second after its Enter is the window's.
        {"9999{Enter}",
         {afterTheRead + "0{+60ms}0{+300ms}0{+60ms}7{+60ms}{Enter}{+600ms}" + keyByKey("0048{Enter}", 60ms)},
         {"0048"},
         2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE((each.raising + ' ' + each.typedOnTheBox.join(' ')).toStdString());
        ScanWindow& window = typedOnABox(each.raising, each.typedOnTheBox);
        EXPECT_EQ(window.scanned, each.scanned);
        EXPECT_EQ(boxesRead.size(), each.reads);
        EXPECT_EQ(window.form["code"].text(), "");
    }
}

} // namespace
} // namespace nivar
