#include "forms/type_ahead.h"
#include "invoice_window.h"
#include "support/key_simulation.h"

#include <QKeyEvent>

namespace nivar {
namespace {

using namespace std::chrono_literals;
using namespace drawn;

/// The kinds of draw that the keeper still places where they were not typed for, each left out of the runs, and the
/// case of its finding skipped, until the finding that it names is mended.

const KeySimulation::StillFailing stillFailing{};

/// Whether an Esc reached a dialog or its field.
class EscWatch : public QObject {
public:
    EscWatch(QWidget& dialog, QWidget& field) {
        dialog.installEventFilter(this);
        field.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        reached =
            reached || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape);
        return false;
    }
    bool reached = false;
};

/// The register's window, its print a dialog whose first field takes text, opened of its own as the program's is, with
/// a cashier who types ahead as the simulation draws it, the X server's repeats as it sends them.
class RegisterSimulation : public InvoicingWindow {
protected:
    RegisterSimulation() {
        showBoxes();
        repeatsAsX = true;
        // The print, and any dialog left standing, the cashier leaves; a question that a key reaches keeps the sale.
        closesUnscriptedDialogs = true;
        user.standingAnswer = Answer::No;
    }

    InvoiceForm& openRegister() {
        inDialog("fafplogcaj", "{Enter}");
        form_.emplace(
            workspace,
            [this](const InvoiceDraft& draft) {
                saved.push_back(draft);
                return PostedInvoice{.nconsdocum = 1, .cnumdocume = draft.header.cnumdocume};
            },
            [this](const PostedInvoice& invoice, const PrintRun& run) {
                Form dialog(workspace, "Prints_Reportes", "Impresión de reportes");
                dialog.setBody(Fields{campo("ccopias", "Copias")});
                dialog.bind({Qt::Key_Return, [this](Form& asking) {
                                 printAnsweredBy = "{Enter}";
                                 asking.accept();
                             }});
                // Esc leaves it as it leaves the program's print, by the dialog's own rejection.
                const EscWatch esc(dialog, dialog["ccopias"].editor());
                ++printsOffered;
                dialog.focus("ccopias");
                const bool accepted = dialog.showModal(Form::Opened::OfItsOwn);
                if (!accepted && esc.reached && printAnsweredBy.isEmpty())
                    printAnsweredBy = "{Esc}";
                printField = dialog["ccopias"].text();
                if (accepted)
                    printed.push_back({invoice.cnumdocume, run});
            });
        show(*form_);
        return *form_;
    }

    static QStringList linesOf(const std::vector<InvoiceLine>& lines) {
        QStringList texts;
        for (const InvoiceLine& line : lines)
            texts += line.cnumproduc.right(13) + " x " + line.ncantidad.toString();
        return texts;
    }
    QStringList gridLines() {
        QStringList texts;
        for (const Row& row : gridRows())
            texts += row.text("cnumproduc").right(13) + " x " + row.number("ncantidad").toString();
        return texts;
    }

    /// Types the sequence on a register opened anew; what went where it was not typed for, or nothing.
    QStringList run(const KeySequence& sequence, bool anew = true) {
        saved.clear();
        printed.clear();
        printField.clear();
        printAnsweredBy.clear();
        printsOffered = 0;
        boxesRead.clear();
        boxKeys.clear();
        if (anew || !form_) {
            form_.reset();
            openRegister();
        } else if (form_->entry().entering()) {
            // The register that the sequence before left, its invoice dropped.
            user.willAnswer(Answer::Yes);
            form_->entry().revertir();
            form_->refresh();
        }
        InvoiceForm& form = *form_;
        user.questions.clear();
        user.told();
        FieldWatch producto(form["cnumproduc"].editor(), "Producto");
        FieldWatch cliente(form["cidasociad"].editor(), "Cliente");
        stampKeysFrom(sequence.firstStamp);
        typeAhead("{+3s}" + sequence.typed());

        QStringList wrong;
        std::vector<SimulatedItem> sale = sequence.itemsFor(false);
        const std::vector<SimulatedItem> next = sequence.itemsFor(true);
        const bool meantSaved = sequence.savesTheSale();
        if (saved.size() > 1 || (!meantSaved && !saved.empty()))
            wrong += QString("%1 sales saved").arg(saved.size());
        // A save refused, where the items that it needed were whole or nothing, leaves the next customer's keys to the
        // sale, as the cashier typed them after the refusal.
        const bool mustSave = sequence.saveAssured && std::ranges::any_of(sale, [](const SimulatedItem& item) {
                                  return !item.unknown && item.fate == Fate::Kept;
                              });
        if (meantSaved && saved.empty() && !mustSave)
            sale.insert(sale.end(), next.begin(), next.end());
        if (meantSaved && saved.empty() && mustSave)
            wrong += "the sale was not saved";
        const QStringList saleLines = saved.empty() ? gridLines() : linesOf(saved[0].lines);
        if (const QString held = KeySimulation::judge(sale, saleLines); !held.isEmpty())
            wrong += held + " (" + saleLines.join(", ") + ")";
        if (!user.questions.isEmpty())
            wrong += "asked \"" + user.questions.join("\", \"") + "\"";
        if (printAnsweredBy != sequence.printAnswer && printsOffered > 0 &&
            (!printAnsweredBy.isEmpty() || sequence.nextCustomer.isEmpty()))
            wrong += "the print answered by " + (printAnsweredBy.isEmpty() ? "none" : printAnsweredBy) +
                     ", the answer typed for it " + (sequence.printAnswer.isEmpty() ? "none" : sequence.printAnswer);
        if (!printField.isEmpty())
            wrong += "the print's Copias took \"" + printField + "\"";
        if (!saved.empty()) {
            // The next invoice holds the next customer's keys whole, or none of them.
            const QStringList nextLines = gridLines();
            const QString customer = form["cidasociad"].text();
            const QString name = form["cnombrecli"].text();
            const QString meantCustomer = sequence.nextCustomerInNombre ? "" : sequence.nextCustomer;
            if (const QString held = KeySimulation::judge(next, nextLines); !held.isEmpty())
                wrong += "the next invoice: " + held;
            if (customer != meantCustomer && (!customer.isEmpty() || !nextLines.isEmpty()))
                wrong += "the next invoice's Cliente is \"" + customer + "\", its lines " + nextLines.join(", ");
            if (sequence.nextCustomerInNombre ? name != "1001" && !nextLines.isEmpty() : name.contains("1001"))
                wrong += "the next invoice's Nombre is \"" + name + "\"";
        }
        const QStringList codes = sequence.codes();
        for (const QString& seen : producto.noneOf(codes))
            wrong += seen + ", a part of a scan";
        for (const QString& seen : cliente.seen)
            if (!seen.endsWith(": 1001"))
                wrong += seen + ", which nobody typed there";
        return wrong;
    }

    /// Types the `part`th of four parts of a run, side by side with the others.
    void simulate(int part) {
        KeySimulation::simulatePart(
            KeySimulation::Till::Register, products(), 20270103, 1600, part, stillFailing,
            [this](const KeySequence& sequence, bool anew) { return run(sequence, anew); },
            [this] { return "The boxes read: " + boxesRead.join("; "); });
    }

    /// A cash sale of 006, paid and saved by F9 F9 F5 at once, the print's answers that follow, and after that pause
    /// the next customer's "1001 Enter F6" and a scan of 005.
    static KeySequence nextCustomerAfter(const QString& answers, const QString& pause) {
        KeySequence sequence = KeySequence::typedAs(
            "{F5}{F6}" + keyByKey(code(6) + "{Enter}", 28ms) + "{+844ms}{F9}{F9}{F5}" + answers + pause +
                keyByKey("1001{Enter}{F6}", 8ms) + "{+250ms}" + keyByKey(code(5) + "{Enter}", 28ms),
            {{code(6)}, {code(5), 1, false, true, Fate::WholeOrNothing}});
        sequence.saveAssured = true;
        sequence.printAnswer = answers.contains("{Esc}") ? "{Esc}" : "";
        sequence.nextCustomer = "1001";
        return sequence;
    }

    static QStringList products() {
        QStringList codes;
        for (const int place : {1, 2, 3, 4, 5, 6})
            codes += code(place);
        return codes;
    }

    QString printField;
    /// The key that answered the print, empty where the cashier left it standing.
    QString printAnsweredBy;
    int printsOffered = 0;
};

// The cases that the simulation found, each shrunk to the fewest keys that still went wrong.

const QString unknown = "7441000009999";

SimulatedItem item(const QString& code, Fate fate = Fate::Kept, bool nextSale = false) {
    return {code, 1, code == unknown, nextSale, fate};
}

// F9 F9 F5 and, 83 ms or just under half a second later, the next customer's "1001 Enter F6" and a scan: "1001" went
// into the print's Copias, its Enter printed, and the scan began a cash sale with no associate. (The print shows here
// at F5's own moment: half a second after F5 it could be read.)
TEST_F(RegisterSimulation, TheNextCustomersKeysTypedWithTheSaveAnswerNoneOfThePrint) {
    for (const char* pause : {"{+83ms}", "{+490ms}"})
        EXPECT_THAT(run(nextCustomerAfter("", pause)), IsEmpty()) << pause;
}

// The Esc for the print and the Enter for the operation's number that only a credit sale raises, typed at once after
// F9 F9 F5, then the next customer's keys: the Enter moved the next invoice's cursor from Cliente to Nombre, and
// "1001" replaced the name. So too where the server stamped the Enter apart from the Esc's burst but before the print
// could be read (the print shows here at F5's own moment), or took it late.
TEST_F(RegisterSimulation, AnEnterTypedForABoxThatDoesNotComeMovesNoCursor) {
    for (const char* answers : {"{+83ms}{Esc}{Enter}", "{+83ms}{Esc}{+8ms}{late 600ms}{Enter}",
                                "{+61ms}{Esc}{+300ms}{Enter}", "{+83ms}{Esc}{+400ms}{Enter}"})
        for (const char* pause : {"{+47ms}", "{+500ms}", "{+1s}"})
            EXPECT_THAT(run(nextCustomerAfter(answers, pause)), IsEmpty()) << answers << pause;
}

// Stamped once the print could be read, 619 ms after the Esc that left it before it could be read, the Enter is by
// every stamp one typed on the next invoice, as the cashier's keys typed ahead for it: it moves its cursor to Nombre,
// which takes the next customer's "1001".
TEST_F(RegisterSimulation, AnEnterStampedOnceThePrintCouldBeReadIsTheNextInvoices) {
    KeySequence sequence = nextCustomerAfter("{+61ms}{Esc}{+619ms}{Enter}", "{+1346ms}");
    sequence.nextCustomerInNombre = true;
    EXPECT_THAT(run(sequence), IsEmpty());
}

// A scan typed on the refusal of an unknown code a second after it showed, the server stalled after its fifth key:
// its tail "00000002" was a code of its own, and product 2 went on the sale.
TEST_F(RegisterSimulation, AScanSplitByAStallOnTheRefusalLeavesNoCodeOfItsTail) {
    const KeySequence sequence =
        KeySequence::typedAs("{F5}{F6}{+785ms}" + keyByKey(unknown + "{Enter}", 8ms) + "{+958ms}" +
                                 keyByKey("74410", 8ms) + "{+575ms}" + keyByKey("00000002{Enter}", 8ms),
                             {item(unknown), item(code(2), Fate::WholeOrNothing)});
    EXPECT_THAT(run(sequence), IsEmpty());
}

// A scan on the read refusal of an unknown code, scanned or typed by hand, the server stalled a second or more within
// it: the tail went on the sale as product 1 or 3. And a scan whose second key came late, so that its first was judged
// on its own, its rest split again by a second's stall: the tail went on as product 2.
TEST_F(RegisterSimulation, AScanSplitByAStallOfASecondOnTheRefusalLeavesNoCodeOfItsTail) {
    WAITS_FOR_ITS_FINDING(stillFailing, splitBehindUnknown);
    const KeySequence cases[]{
        KeySequence::typedAs("{F5}{+208ms}{F6}{+243ms}" + keyByKey(unknown + "{Enter}", 48ms) +
                                 "{+400ms}{Enter}{+718ms}" + keyByKey("7441", 47ms) + "{+1010ms}" +
                                 keyByKey("000000001{Enter}", 48ms),
                             {item(unknown), item(code(1), Fate::WholeOrNothing)}),
        KeySequence::typedAs("{F5}{+103ms}{F6}{+102ms}" + keyByKey("9999{Enter}", 101ms) + "{+530ms}" +
                                 keyByKey(code(5) + "{Enter}", 89ms) + "{+185ms}" + keyByKey("74410", 90ms) +
                                 "{+1069ms}" + keyByKey("00000003{Enter}", 90ms),
                             {{"9999", 1, true}, item(code(5)), item(code(3), Fate::WholeOrNothing)}),
        KeySequence::typedAs("{F5}{+158ms}{F6}{+233ms}" + keyByKey("9999{Enter}", 101ms) +
                                 "{+177ms}{Enter}{+468ms}7{+36ms}{late 373ms}4{+37ms}{late 0ms}" +
                                 keyByKey("4100000", 37ms) + "{+1028ms}" + keyByKey("00002{Enter}", 36ms),
                             {{"9999", 1, true}, item(code(2), Fate::WholeOrNothing)}),
    };
    for (const KeySequence& sequence : cases)
        EXPECT_THAT(run(sequence), IsEmpty()) << sequence.typed().toStdString();
}

// F9, then the F9 that pays and F5 at a cashier's pace, or at once with the second F9 delivered late: the F5, sent as
// the F9 before it closed the payment, while Qt knew no window with the focus, reached nothing and the sale was not
// saved; the print's Enter or Esc typed after it reached the register, the Enter saving the sale, the Esc asking
// whether to discard it.
TEST_F(RegisterSimulation, TheSaveAndThePrintTypedAsThePaymentClosesReachTheRegister) {
    // The scan, and its Enter pressed again, as the simulation drew them.
    const std::pair<QString, QString> cases[]{
        {keyByKey(code(5) + "{Enter}", 68ms) + "{+213ms}{Enter}{+196ms}", "{F9}{+106ms}{F9}{+63ms}{F5}"},
        {keyByKey(code(5) + "{Enter}", 44ms) + "{+123ms}{Enter}{+647ms}",
         "{F9}{+15ms}{late 370ms}{F9}{+23ms}{late 0ms}{F5}"},
        {keyByKey(code(5) + "{Enter}", 8ms) + "{+845ms}", "{F9}{+119ms}{F9}{+11ms}{F5}{+111ms}{Enter}"},
        {keyByKey(code(5) + "{Enter}", 8ms) + "{+845ms}", "{F9}{+220ms}{F9}{+19ms}{F5}{+947ms}{Esc}"},
    };
    for (const auto& [scan, pay] : cases) {
        SCOPED_TRACE(pay.toStdString());
        KeySequence sequence = KeySequence::typedAs("{F5}{+200ms}{F6}{+150ms}" + scan + pay, {item(code(5))});
        sequence.saveAssured = true;
        sequence.printAnswer = pay.endsWith("{Enter}") ? "{Enter}" : pay.endsWith("{Esc}") ? "{Esc}" : "";
        EXPECT_THAT(run(sequence), IsEmpty());
    }
}

// The print's Esc typed in the save's burst, or once the print could be read, and the next customer's keys after it:
// the Esc answered nothing, "1001" went into the print's Copias and its Enter printed.
TEST_F(RegisterSimulation, ThePrintsEscTypedAheadOrOnceReadLeavesThePrint) {
    for (const char* esc : {"{+132ms}{Esc}{+1456ms}", "{+1413ms}{Esc}{+584ms}"}) {
        SCOPED_TRACE(esc);
        KeySequence sequence =
            KeySequence::typedAs("{F5}{F6}" + keyByKey(code(5) + "{Enter}", 8ms) +
                                     "{+800ms}{F9}{+13ms}{F9}{+28ms}{F5}" + esc + keyByKey("1001{Enter}{F6}", 8ms),
                                 {item(code(5))});
        sequence.saveAssured = true;
        sequence.printAnswer = "{Esc}";
        sequence.nextCustomer = "1001";
        EXPECT_THAT(run(sequence), IsEmpty());
    }
}

// The next customer's keys in the save's burst, the scan after F6 split by a stall of half a second before its last
// two keys: the print, standing for the cashier, took the scan's tail "01" into its Copias, and its Enter printed. And
// the same scan a second later, once the print could be read: its head went into Copias and its tail "01" with the
// Enter onto the next sale as a product of its own.
TEST_F(RegisterSimulation, TheTailOfTheNextCustomersSplitScanReachesNothingOfThePrint) {
    for (const char* pause : {"{+185ms}", "{+1s}"}) {
        KeySequence sequence =
            KeySequence::typedAs("{F5}{F6}" + keyByKey(code(6) + "{Enter}", 28ms) +
                                     "{+844ms}{F9}{+9ms}{F9}{+17ms}{F5}{+83ms}" + keyByKey("1001{Enter}{F6}", 8ms) +
                                     pause + keyByKey("74410000000", 29ms) + "{+509ms}" + keyByKey("01{Enter}", 29ms),
                                 {item(code(6)), {code(1), 1, false, true, Fate::WholeOrNothing}});
        sequence.saveAssured = true;
        sequence.nextCustomer = "1001";
        EXPECT_THAT(run(sequence), IsEmpty()) << pause;
    }
}

// A second unknown code scanned behind the refusal of another, or typed by hand behind a scan on it, then the refusal
// answered and F9 F9 F5 with the print's Enter or Esc, typed before the second code's refusal could be read: the
// print's answer, 140 ms after F5 and half a second or more after the refusal showed, answered the refusal, and once
// the cashier had read the refusal and answered it, the save offered the print, which stood.
TEST_F(RegisterSimulation, ThePrintsAnswerTypedWithTheSaveBehindASecondUnknownCodesRefusalWaitsForThePrint) {
    const std::pair<KeySequence, const char*> cases[]{
        {KeySequence::typedAs("{F5}{+229ms}1{+146ms}0{+237ms}0{+218ms}1{+246ms}{Enter}{+249ms}{F6}{+205ms}" +
                                  keyByKey(code(6) + "{Enter}", 68ms) + "{+42ms}{Enter}{+683ms}" +
                                  keyByKey(unknown + "{Enter}", 68ms) + "{+96ms}" +
                                  keyByKey(unknown + "{Enter}", 68ms) +
                                  "{+397ms}{Enter}{+1351ms}{Enter}{+362ms}{F9}{+22ms}{F9}{+9ms}{F5}{+144ms}{Enter}",
                              {item(code(6)), item(unknown), item(unknown)}),
         "{Enter}"},
        {KeySequence::typedAs("{F5}{+143ms}{F6}{+130ms}" + keyByKey(unknown + "{Enter}", 8ms) + "{+1114ms}" +
                                  keyByKey(code(5) + "{Enter}", 8ms) + "{+311ms}" + keyByKey("9999{Enter}", 101ms) +
                                  "{+1297ms}{Enter}{+489ms}{F9}{+49ms}{F9}{+91ms}{F5}{+140ms}{Esc}",
                              {item(unknown), item(code(5)), {"9999", 1, true}}),
         "{Esc}"},
        // The print's Esc stamped late, 766 ms after F5.
        {KeySequence::typedAs("{F5}{+178ms}{F6}{+200ms}" + keyByKey(code(3) + "{Enter}", 70ms) + "{+648ms}" +
                                  keyByKey(unknown + "{Enter}", 70ms) + "{+1020ms}" + keyByKey("9999{Enter}", 101ms) +
                                  "{+1276ms}{Enter}{+219ms}{F9}{+25ms}{F9}{+13ms}{F5}{+766ms}{Esc}",
                              {item(code(3)), item(unknown), {"9999", 1, true}}),
         "{Esc}"},
    };
    for (auto [sequence, answer] : cases) {
        SCOPED_TRACE(answer);
        sequence.saveAssured = true;
        sequence.printAnswer = answer;
        EXPECT_THAT(run(sequence), IsEmpty());
    }
}

// F9 F9 typed before a second unknown code's refusal could be read and F5 200 ms after them, once it could, then the
// print read and left and the next customer's keys: F5 reached nothing, the Esc answered the refusal, F9 F9 paid, and
// the next customer's scan went on the next invoice with no associate.
TEST_F(RegisterSimulation, TheSaveTypedOnFromThePaymentBehindASecondUnknownCodesRefusalWaitsWithIt) {
    KeySequence sequence = KeySequence::typedAs(
        "{F5}{+196ms}{F6}{+94ms}" + keyByKey("9999{Enter}", 101ms) + "{+308ms}{Enter}{+92ms}" +
            keyByKey(unknown + "{Enter}", 28ms) + "{+374ms}{Enter}{+631ms}" + keyByKey(code(4) + "{Enter}", 28ms) +
            "{+1367ms}{Enter}{+491ms}{F9}{+23ms}{F9}{+200ms}{F5}{+1093ms}{Esc}{+258ms}" +
            keyByKey("1001{Enter}{F6}", 8ms) + "{+270ms}" + keyByKey(code(6) + "{Enter}", 28ms),
        {{"9999", 1, true}, item(unknown), item(code(4)), item(code(6), Fate::WholeOrNothing, true)});
    sequence.saveAssured = true;
    sequence.printAnswer = "{Esc}";
    sequence.nextCustomer = "1001";
    EXPECT_THAT(run(sequence), IsEmpty());
}

// F9 F9 F5 typed behind the refusal of an unknown code before it could be read, and the print's Enter or Esc after
// them once it could be: the answer typed for the print answered the refusal, and the print stood. The refusal stands
// for the cashier, and the keys behind it go once it is answered.
TEST_F(RegisterSimulation, ThePrintsAnswerTypedAfterASaveOnARefusalIsThePrints) {
    for (const char* answer : {"{+420ms}{Esc}", "{+650ms}{Enter}", "{+300ms}{Esc}{+8ms}{Enter}"}) {
        SCOPED_TRACE(answer);
        KeySequence sequence =
            KeySequence::typedAs("{F5}{F6}" + keyByKey(code(5) + "{Enter}", 8ms) + "{+600ms}" +
                                     keyByKey(unknown + "{Enter}", 8ms) + "{+250ms}{F9}{+9ms}{F9}{+17ms}{F5}" + answer,
                                 {item(code(5)), item(unknown)});
        sequence.saveAssured = true;
        sequence.printAnswer = QString(answer).contains("{Esc}") ? "{Esc}" : "{Enter}";
        EXPECT_THAT(run(sequence), IsEmpty());
        // The refusal stood for the cashier, who read it and answered it.
        EXPECT_EQ(boxesRead.size(), 1);
    }
}

// The next customer's keys begun in the save's burst, split by a stall once the print could be read: "1001" cut
// within its characters, or its Enter stamped half a second late, reached nothing, the F6 typed straight after
// it reached the print, and the scan then went into Cliente. And "1001 Enter" in the save's burst whole, F6 and
// the scan after a stall: F6 reached the print and the scan's first key, alone before a stall of its own, its
// Copias. And "100" typed while the save ran, before the print opened, its last digit stamped once the print
// could be read: "100" reached Cliente, the "1" Copias, and its Enter printed. And a scan's key stamped a
// second later than its burst allows, after its first character typed once the print could be read, or within a
// scan typed before: Copias took the "7", or the tail "006", and the Enter printed.
TEST_F(RegisterSimulation, TheNextCustomersKeysSplitByAStallOnceThePrintCouldBeReadReachNothingOfIt) {
    const QString save = "{+174ms}{F9}{+12ms}{F9}{+17ms}{F5}";
    const std::pair<QString, QString> cases[]{
        {"{+490ms}" + keyByKey("10", 8ms) + "{+809ms}" + keyByKey("01{Enter}{F6}", 8ms) + "{+145ms}", code(6)},
        {"{+490ms}" + keyByKey("1001", 8ms) + "{+545ms}" + keyByKey("{Enter}{F6}", 8ms) + "{+223ms}", code(6)},
        {"{+490ms}" + keyByKey("1001{Enter}", 8ms) + "{+463ms}{F6}{+93ms}7{+715ms}", code(6).mid(1)},
        {"{+15ms}1{+497ms}" + keyByKey("001{Enter}{F6}", 8ms) + "{+273ms}7{+656ms}", code(6).mid(1)},
        {"{+21ms}" + keyByKey("100", 8ms) + "{+631ms}" + keyByKey("1{Enter}{F6}", 8ms) + "{+145ms}", code(6)},
        {"{+490ms}" + keyByKey("1001{Enter}{F6}", 8ms) + "{+186ms}7{+1066ms}", code(6).mid(1)},
        {"{+75ms}" + keyByKey("1001{Enter}{F6}", 8ms) + "{+209ms}" + keyByKey(code(6).left(10), 49ms) + "{+1006ms}",
         code(6).mid(10)},
    };
    for (const auto& [customer, scan] : cases) {
        KeySequence sequence = KeySequence::typedAs("{F5}{+104ms}{F6}{+250ms}" + keyByKey(code(2) + "{Enter}", 49ms) +
                                                        save + customer + keyByKey(scan + "{Enter}", 49ms),
                                                    {item(code(2)), {code(6), 1, false, true, Fate::WholeOrNothing}});
        sequence.saveAssured = true;
        sequence.nextCustomer = "1001";
        EXPECT_THAT(run(sequence), IsEmpty()) << customer.toStdString();
    }
}

// The same behind the refusal of an unknown code: F9 F9 F5 and the next customer's first digit typed before the
// refusal could be read, the rest of "1001" stamped once it could, after a stall, or its first character typed once
// it could be read and its next a stall later: the digit held reached Cliente ("1"), the rest nothing.
TEST_F(RegisterSimulation, TheNextCustomersKeysSplitByAStallOnARefusalReachNothingOfIt) {
    const std::pair<QString, QString> cases[]{{"{+52ms}1{+571ms}", "001"},
                                              {"{+52ms}1{+860ms}", "001"},
                                              {"{+52ms}" + keyByKey("10", 8ms) + "{+1000ms}", "01"}};
    for (const auto& [head, tail] : cases) {
        KeySequence sequence =
            KeySequence::typedAs("{F5}{+156ms}{F6}{+172ms}" + keyByKey(code(6) + "{Enter}", 9ms) + "{+1174ms}" +
                                     keyByKey(unknown + "{Enter}", 9ms) + "{+177ms}{F9}{+30ms}{F9}{+29ms}{F5}" + head +
                                     keyByKey(tail + "{Enter}{F6}", 8ms),
                                 {item(code(6)), item(unknown)});
        sequence.acts.front().told = "paid and saved";
        sequence.nextCustomer = "1001";
        EXPECT_THAT(run(sequence), IsEmpty()) << head.toStdString();
    }
}

// F9 F9 F5 typed behind the refusal of an unknown code as it could be read, the print's Esc over a second after
// them, which answers the refusal: the print opens as it goes. The next customer's first digit typed just once that
// print could be read and the rest of "1001 Enter F6" stamped together after a stall: Copias took "1001" and the
// Enter printed. The F6 in their burst was typed for the next invoice, as the keys before it were: the print stands.
TEST_F(RegisterSimulation, TheNextCustomersKeysStampedTogetherWithAFormsKeyOnThePrintReachNothingOfIt) {
    for (const char* customer : {"{+506ms}1{+485ms}0{+1ms}0{+8ms}1{+8ms}{Enter}{+8ms}{F6}",
                                 "{+520ms}1{+8ms}0{+640ms}0{+8ms}1{+8ms}{Enter}{+8ms}{F6}"}) {
        KeySequence sequence = KeySequence::typedAs(
            "{F5}{+167ms}" + keyByKey("1001{Enter}{F6}", 140ms) + "{+205ms}" + keyByKey(code(6) + "{Enter}", 88ms) +
                "{+1006ms}" + keyByKey(unknown + "{Enter}", 88ms) + "{+495ms}{F9}{+141ms}{F9}{+32ms}{F5}" +
                "{+1129ms}{Esc}" + customer + "{+248ms}" + keyByKey(code(5) + "{Enter}", 88ms),
            {item(code(6)), item(unknown), item(code(5), Fate::WholeOrNothing, true)});
        sequence.acts.front().told = "paid and saved";
        sequence.nextCustomer = "1001";
        EXPECT_THAT(run(sequence), IsEmpty()) << customer;
    }
}

TEST_F(RegisterSimulation, EveryKeyReachesWhatItWasTypedForFirstPart) {
    simulate(0);
}

TEST_F(RegisterSimulation, EveryKeyReachesWhatItWasTypedForSecondPart) {
    simulate(1);
}

TEST_F(RegisterSimulation, EveryKeyReachesWhatItWasTypedForThirdPart) {
    simulate(2);
}

TEST_F(RegisterSimulation, EveryKeyReachesWhatItWasTypedForFourthPart) {
    simulate(3);
}

} // namespace
} // namespace nivar
