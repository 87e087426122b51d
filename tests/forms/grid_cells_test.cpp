#include "forms/grid.h"
#include "support/form_scenario.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace nivar {
namespace {

const char* const unreadable =
    "El número no es válido: la coma solo separa los miles, de tres en tres, y el punto los decimales.";

/// A grid of a line's quantity and of a count of notes, as the register's and the cash breakdown's, beside a box.
class GridCells : public FormScenario {
protected:
    GridCells() {
        grid.onEdit = [this](qsizetype row, const QString& column) {
            edits += column + " " + grid.rows()[row].text(column);
        };
        form.onKey(Qt::Key_F2, [this] { ++saves; });
        show(form);
    }

    /// The editor of the cell being edited, while it holds the cursor.
    QLineEdit* editor() const {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return line && line->parentWidget() == grid.viewport() ? line : nullptr;
    }

    /// Leaves the cell being edited by a click on the box beside the grid, or on the grid's second row.
    void click(const QString& where) {
        QWidget& target = where == u"box" ? static_cast<QWidget&>(form.control<QLineEdit>("last")) : *grid.viewport();
        const QPoint at = where == u"box"
                              ? target.rect().center()
                              : grid.visualRect(grid.model()->index(1, grid.currentIndex().column())).center();
        QTest::mouseClick(&target, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    Form form{workspace, "test", "Test"};
    Grid& grid = [this]() -> Grid& {
        form.setBody(Down{
            cuadricula("grid", {{.column = "qty", .title = "Cantidad", .mask = "99,999,999.9999", .editable = true},
                                {.column = "count", .title = "Billetes", .mask = "999,999,999", .editable = true}}),
            Fields{numero("amount", "Cantidad", "99,999,999.9999"), numero("notes", "Billetes", "999,999,999"),
                   campo("last", "Last")}});
        return form.control<Grid>("grid");
    }();
    QStringList edits;
    int saves = 0;
};

// "1,5" typed into a line's quantity in the grid showed as typed or closed back to the old quantity, and nothing was
// said; a form's key saved the old one. A cell takes a number as a box does: what it cannot read as its number, or
// cannot hold, is refused aloud however the cell is left, the cell stays in edit with the text typed, and the cell
// keeps what it had, also where it stores each key.
TEST_F(GridCells, ANumberThatTheCellCannotReadIsRefusedAloudAndStaysInEdit) {
    const std::tuple<bool, const char*, const char*, const char*, const char*> refused[]{
        {false, "qty", "1,5", "{Enter}", unreadable},
        {false, "qty", "1,5", "{Tab}", unreadable},
        {false, "qty", "1,5", "{F2}", unreadable},
        {false, "qty", "1,5", "{Down}", unreadable},
        {false, "qty", "1,5", "box", unreadable},
        {false, "qty", "1,5", "row", unreadable},
        {true, "count", "1,5", "{Enter}", unreadable},
        {true, "count", "1,5", "{F2}", unreadable},
        {false, "count", "1,5", "box", unreadable},
        // A point where the picture takes no decimals is no number that the cell holds, never 15.
        {false, "count", "1.5", "{Enter}", "El monto máximo que admite el campo es 999,999,999"},
        {true, "count", "1.5", "{Tab}", "El monto máximo que admite el campo es 999,999,999"},
        {false, "qty", "1.23456", "row", "El monto máximo que admite el campo es 99,999,999.9999"},
    };
    for (const auto& [eachKey, column, typed, leaving, told] : refused) {
        SCOPED_TRACE(
            qPrintable(QString("%1 %2 left by %3%4").arg(column, typed, leaving, eachKey ? ", stored each key" : "")));
        grid.storesEachKey = eachKey;
        grid.setRows({{"qty", "count"}, {{8, 5}, {9, 6}}});
        form.focus(grid);
        grid.setCurrentIndex(grid.model()->index(0, column == QString("qty") ? 0 : 1));
        type(typed);
        edits.clear();
        user.told();
        if (leaving[0] == '{')
            type(leaving);
        else
            click(leaving);
        EXPECT_THAT(user.told(), ElementsAre(told));
        EXPECT_EQ(grid.rows(), Table({"qty", "count"}, {{8, 5}, {9, 6}})) << "nothing else is kept";
        EXPECT_THAT(edits, IsEmpty());
        EXPECT_EQ(saves, 0) << "the form's key stops at the refusal";
        EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, column == QString("qty") ? 0 : 1));
        ASSERT_TRUE(editor()) << "the cell stays in edit, with the cursor";
        EXPECT_EQ(editor()->text(), typed);
        // Esc drops the edit in silence.
        type("{Esc}");
        EXPECT_THAT(user.told(), IsEmpty());
        EXPECT_FALSE(editor());
        EXPECT_EQ(grid.rows(), Table({"qty", "count"}, {{8, 5}, {9, 6}}));
    }
    // A box refuses them with the same messages, and keeps them as typed.
    for (const auto& [box, typed, told] : {std::tuple{"amount", "1,5", unreadable},
                                           {"notes", "1.5", "El monto máximo que admite el campo es 999,999,999"}}) {
        SCOPED_TRACE(typed);
        form["amount"].set(8);
        form["notes"].set(8);
        form.focus(box);
        type(QString(typed) + "{Enter}");
        EXPECT_THAT(user.told(), ElementsAre(told));
        EXPECT_EQ(focused(), box);
        EXPECT_EQ(form.control<QLineEdit>(box).text(), typed);
    }
}

// What the cell reads is taken as a box takes it: a point before decimals, commas between thousands; letters are no
// keys of a number, and a cell left without digits holds zero, as a box does.
TEST_F(GridCells, ANumberThatTheCellReadsIsTakenAsABoxTakesIt) {
    const std::tuple<const char*, const char*, Decimal> taken[]{
        {"qty", "1.5{Enter}", *Decimal::parse(u"1.5")},
        {"qty", "1,500.25{Enter}", *Decimal::parse(u"1500.25")},
        {"qty", "abc{Enter}", 8},
        {"qty", "2x{Enter}", 2},
        {"qty", "-{Enter}", 0},
        {"qty", "{Backspace}{Enter}", 0},
        {"count", "1,500{Enter}", 1500},
    };
    for (const auto& [column, typed, stored] : taken) {
        SCOPED_TRACE(qPrintable(QString(column) + " " + typed));
        grid.setRows({{"qty", "count"}, {{8, 5}, {9, 6}}});
        form.focus(grid);
        grid.setCurrentIndex(grid.model()->index(0, column == QString("qty") ? 0 : 1));
        // An empty cell is one whose editor was opened and emptied.
        type(QString(typed).startsWith("{Backspace}") ? "{Enter}" + QString(typed) : QString(typed));
        EXPECT_THAT(user.told(), IsEmpty());
        EXPECT_FALSE(editor());
        EXPECT_EQ(grid.rows()[0].number(column), stored);
        if (column == QString("qty")) {
            form["amount"].set(8);
            form.focus("amount");
            type(typed);
            EXPECT_EQ(form["amount"].number(), stored) << "as the box takes it";
        }
    }
}

} // namespace
} // namespace nivar
