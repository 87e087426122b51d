#include "support/form_scenario.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace nivar {
namespace {

using FieldFill = FormScenario;

/// The cursor reaches a field and the program fills it: the next key replaces what the program put there, as it would
/// had the value been there before the cursor came, whichever window the desktop has active at that moment. A window
/// stands over the form and takes the activation while the program fills the field, as a dialog that an action
/// opened and closed, or the desktop giving the activation back late, does; the keys typed ahead still reach the
/// form's field.
TEST_F(FieldFill, AKeyReplacesWhatTheProgramPutInTheFieldThatHoldsTheCursor) {
    struct Case {
        const char* what;
        bool formActive;
        QString field;
        Value filled;
        QString typed;
        Value expected;
    };
    const std::vector<Case> cases{
        {"a quantity, the form active", true, "ncantidad", 1, "3", 3},
        {"a quantity, another window active", false, "ncantidad", 1, "3", 3},
        {"a code, another window active", false, "cnumproduc", "7441", "9", "9"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Form form(workspace, "test", "Test");
        form.setBody(Fields{numero("ncantidad", "Cantidad", "99,999.9999"), campo("cnumproduc", "Producto"),
                            campo("cdescprodu", "Descripción")});
        show(form);
        form.focus("cdescprodu");
        // The cursor reaches the field by keys.
        type(each.field == "ncantidad" ? "{Shift+Tab}{Shift+Tab}" : "{Shift+Tab}");
        ASSERT_EQ(focused(), each.field);
        {
            QWidget other;
            if (!each.formActive) {
                other.show();
                QApplication::setActiveWindow(&other);
                ASSERT_FALSE(form.isActiveWindow());
            }
            form[each.field].set(each.filled);
        }
        type(each.typed + "{Tab}");
        EXPECT_EQ(form[each.field].value(), each.expected);
    }
}

/// The cursor moves by Tab or Shift+Tab while another window has the activation, as the keys typed ahead of a window
/// that the desktop has not activated again do: the field that it reaches takes the next key in place of its value,
/// as it does in an active window.
TEST_F(FieldFill, AFieldReachedByTabWhileItsWindowIsNotActiveTakesTheNextKeyInPlaceOfItsValue) {
    for (const QString& key : {QString("{Shift+Tab}"), QString("{Tab}")}) {
        SCOPED_TRACE(key.toStdString());
        Form form(workspace, "test", "Test");
        form.setBody(Fields{numero("first", "First", "99,999.9999"), numero("second", "Second", "99,999.9999"),
                            numero("third", "Third", "99,999.9999")});
        show(form);
        form["first"].set(1);
        form["third"].set(1);
        form.focus("second");
        {
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            QTest::sendKeyEvent(QTest::Click, form.focusWidget(), key == "{Tab}" ? Qt::Key_Tab : Qt::Key_Backtab, "",
                                Qt::NoModifier);
        }
        type("3{Enter}");
        EXPECT_EQ(form[key == "{Tab}" ? "third" : "first"].number(), 3);
    }
}

} // namespace
} // namespace nivar
