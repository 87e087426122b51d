#include "forms/bound.h"
#include "forms/document_commands.h"
#include "support/form_scenario.h"

#include <QComboBox>

namespace nivar {
namespace {

using BoundFields = FormScenario;

/// A line under entry, as a process form's controller keeps it.
struct LineUnderEntry {
    Decimal quantity = 1;
    QString code;
    QString warehouse = "01";

    void enterQuantity(Decimal typed) {
        refuseIf(typed <= 0, "Cantidad incorrecta", "quantity");
        quantity = typed;
    }
    void enterCode(const QString& typed) {
        code = typed.trimmed().rightJustified(5, '0');
        if (code == "00009")
            quantity = 12;
    }
};

class LineForm : public Form {
public:
    explicit LineForm(Workspace& workspace) : Form(workspace, "line", "Line") {
        setBody(Down{Fields{bound(
                                numero("quantity", "Quantity", "9,999.99"), [this] { return Value(line.quantity); },
                                [this](const Value& typed) { line.enterQuantity(typed.number()); }),
                            bound(
                                campo("code", "Code"), [this] { return Value(line.code); },
                                [this](const Value& typed) { line.enterCode(typed.text()); }),
                            bound(
                                combos("warehouse", "Warehouse",
                                       {{"Central", "01"}, {"North", "02"}, {"Central (old code)", "01"}}),
                                [this] { return Value(line.warehouse); },
                                [this](const Value& chosen) { line.warehouse = chosen.text(); }),
                            bound(campo("shown", "Shown").readOnly(), [this] { return Value(line.code + "!"); })},
                     Buttons{comando("twice", "Twice", [this] { line.quantity = line.quantity * 2; }),
                             // A revert that finds the controller as it was: the command itself says that the change
                             // is left.
                             DocumentCommands()(Command::Revert, {"revert", [] {}, "Revertir", Qt::Key_F10})}});
        onKey(Qt::Key_F5, [this] { line.quantity = 100; });
        bind({.key = Qt::Key_F6, .action = [this] { line.code = "77"; }, .commitsField = false});
        bind({.key = Qt::Key_F7, .action = [this] { line.quantity = 7; }, .commitsField = false});
        // The line dropped, as a cancel or a reload leaves it: the controller's values need not change for it.
        bind({.key = Qt::Key_F8, .action = [this] { showStored(); }, .commitsField = false});
        // The next line: the controller says so by the document that it names.
        bind({.key = Qt::Key_F9, .action = [this] { ++number; }, .commitsField = false});
        followDocument([this] { return QString::number(number); });
        // The edit ended: the mode back to browsing.
        bind({.key = Qt::Key_F11, .action = [this] { setMode(Mode::Browse); }, .commitsField = false});
    }
    LineUnderEntry line;
    int number = 1;
};

TEST_F(BoundFields, ARefusedValueStaysForTheUserAndTheControllerKeepsItsOwn) {
    LineForm form(workspace);
    show(form);
    form.focus("quantity");
    type("0{Enter}");
    EXPECT_THAT(user.told(), ElementsAre("Cantidad incorrecta"));
    EXPECT_EQ(focused(), "quantity");
    EXPECT_EQ(form.line.quantity, 1);
    EXPECT_EQ(form["quantity"].number(), 0);
    // Another action leaves the value to mend where it is.
    form.act([&] { form.line.code = "00001"; });
    EXPECT_EQ(form["quantity"].number(), 0);
    EXPECT_EQ(form["code"].text(), "00001");
    type("3{Enter}");
    EXPECT_EQ(form.line.quantity, 3);
    EXPECT_EQ(focused(), "code");
}

TEST_F(BoundFields, WhatTheControllerChangesShowsAfterTheAction) {
    LineForm form(workspace);
    show(form);
    EXPECT_EQ(form["quantity"].number(), 1);
    form.focus("code");
    // The rule that takes the code also changes the quantity, and shows the code as it keeps it.
    type("9{Enter}");
    EXPECT_EQ(form["code"].text(), "00009");
    EXPECT_EQ(form["quantity"].number(), 12);
    EXPECT_EQ(form["shown"].text(), "00009!");
    click("twice");
    EXPECT_EQ(form["quantity"].number(), 24);
    form.focus("warehouse");
    type("{Down}");
    EXPECT_EQ(form.line.warehouse, "02");
    form.line.warehouse = "01";
    type("{F5}");
    EXPECT_EQ(form["warehouse"].value(), "01");
    EXPECT_EQ(form["quantity"].number(), 100);
}

TEST_F(BoundFields, TheFieldBeingTypedInKeepsItsTextUntilTheControllerChangesIt) {
    LineForm form(workspace);
    show(form);
    form.focus("code");
    type("45");
    // A key that leaves the half-typed field alone changes the controller beside it.
    type("{F7}");
    EXPECT_EQ(form["code"].text(), "45");
    EXPECT_EQ(form["quantity"].number(), 7);
    type("{Enter}");
    EXPECT_EQ(form.line.code, "00045");
    EXPECT_EQ(form["code"].text(), "00045");
    // A search that fills the field itself replaces what was typed, which is then no longer waiting to be taken.
    form.focus("code");
    type("8{F6}");
    EXPECT_EQ(form["code"].text(), "77");
    form.commitField();
    EXPECT_EQ(form.line.code, "77");
}

// A line dropped, cancelled or loaded again left what was typed or refused in its field, since the controller's value
// had not changed; the next key that took the field read it again.
TEST_F(BoundFields, OnceAChangeIsLeftEveryFieldShowsWhatTheControllerHolds) {
    struct LeftBehind {
        const char* what;
        QString field;
        std::function<void(LineForm&)> done;
        QString shown;
    };
    const auto combo = [](LineForm& form) { return &dynamic_cast<QComboBox&>(form["warehouse"].editor()); };
    const std::vector<LeftBehind> cases{{"a refused quantity", "quantity", [&](LineForm&) { type("0{Enter}"); }, "1"},
                                        {"a code half typed", "code", [&](LineForm&) { type("45"); }, ""},
                                        {"the second choice of a list's value", "warehouse",
                                         [&](LineForm& form) { combo(form)->setCurrentIndex(2); }, "Central"}};
    for (const char* leaving : {"{F8}", "{F9}", "{F10}", "{F11}"}) {
        for (const LeftBehind& left : cases) {
            SCOPED_TRACE(std::string(left.what) + " " + leaving);
            LineForm form(workspace);
            show(form);
            form.focus(left.field);
            left.done(form);
            const auto shown = [&] {
                return left.field == u"warehouse" ? combo(form)->currentText() : form[left.field].text();
            };
            ASSERT_NE(shown(), left.shown);
            user.told();
            type(leaving);
            EXPECT_EQ(shown(), left.shown);
            // Nothing is read again.
            click("twice");
            EXPECT_THAT(user.told(), IsEmpty());
            EXPECT_EQ(form.line.quantity, 2);
            EXPECT_EQ(form.line.code, "");
            EXPECT_EQ(form.line.warehouse, "01");
        }
    }
}

} // namespace
} // namespace nivar
