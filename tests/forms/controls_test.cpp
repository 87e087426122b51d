#include "forms/bound.h"
#include "forms/document_commands.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "support/form_scenario.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace nivar {
namespace {

using Controls = FormScenario;

TEST_F(Controls, AFieldTellsTheUserFromTheProgram) {
    QStringList events;
    Form form(workspace, "test", "Test");
    form.setBody(Fields{campo("account", "Account")
                            .mask("9-99-999")
                            .onLeave([&] { events += "leave " + form["account"].text(); })
                            .onSet([&] { events += "set"; })
                            .search([&] { events += "search"; }),
                        optgroup("kind", "Kind", {{"One", 1}, {"Two", 2}}), campo("last", "Last")});
    form.onKey(Qt::Key_F2, [&] { events += "save"; });
    show(form);
    form["account"].set("");
    type("1x01{F3}0029{F2}{F2}{Enter}{Right}{Enter}");
    EXPECT_THAT(events, ElementsAre("set", "search", "leave 1-01-002", "save", "save", "leave 1-01-002"));
    EXPECT_EQ(form["kind"].value(), 2);
    EXPECT_EQ(focused(), "last");
}

TEST_F(Controls, AFieldIsEnteredByTheKeyboardAndTheProgramButNotByABoxClosing) {
    QStringList events;
    Form form(workspace, "test", "Test");
    form.setBody(Fields{campo("first", "First"), campo("product", "Product").onEnter([&] {
                            events += "enter";
                            form.session.user.tell(Message("Producto en promoción"));
                        }),
                        campo("last", "Last")});
    show(form);
    form.focus("first");
    type("{Enter}");
    QTest::qWait(20);
    EXPECT_THAT(events, ElementsAre("enter"));
    EXPECT_THAT(user.told(), ElementsAre("Producto en promoción"));
    // Another window that takes the focus and gives it back, as a message box does, is no entering.
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QTest::qWait(20);
    }
    form.activateWindow();
    QTest::qWait(20);
    EXPECT_THAT(events, ElementsAre("enter"));
    type("{Enter}");
    form.focus("product");
    QTest::qWait(20);
    EXPECT_THAT(events, ElementsAre("enter", "enter"));
}

TEST_F(Controls, TheDialogsOfAnActionBelongToItsFormWhicheverWindowIsActive) {
    // After one dialog closes the desktop may activate another window before the next dialog opens: the next is
    // still the form's, so that closing it gives the form the keys again.
    Form form(workspace, "test", "Test");
    form.setBody(Fields{campo("first", "First")});
    show(form);
    QWidget other;
    QWidget* owner = nullptr;
    form.act([&](Form&) {
        other.show();
        other.activateWindow();
        QTest::qWait(20);
        owner = dialogOwner();
    });
    EXPECT_EQ(owner, &form);
    // Outside an action, the active window.
    other.activateWindow();
    QTest::qWait(20);
    EXPECT_EQ(dialogOwner(), QApplication::activeWindow());
}

TEST_F(Controls, PastedControlBytesDoNotReachTheValue) {
    Form form(workspace, "test", "Test");
    form.setBody(Fields{campo("name", "Name").maxLength(12), descripcion("note", "Note"),
                        descripcion("letter", "Letter").verbatim()});
    show(form);
    const QString pasted = QString("a\tb\r\nc") + QChar(0) +
                           "d\x1b\x07"
                           "e\x7f";
    for (const char* name : {"name", "note", "letter"}) {
        form.focus(name);
        QGuiApplication::clipboard()->setText(pasted);
        type("{Ctrl+V}");
    }
    EXPECT_EQ(form["name"].text(), "a b cde");
    EXPECT_EQ(form["note"].text(), "a b cde");
    EXPECT_EQ(form["letter"].text(), "a b\ncde");
}

TEST_F(Controls, ABoxOfSeveralLinesTakesEnterAsALineBreakAndEachKeepsItsRule) {
    Form form(workspace, "test", "Test");
    form.setBody(Fields{descripcion("note", "Note"), descripcion("joined", "Joined").runsTogether(),
                        descripcion("letter", "Letter").verbatim(), descripcion("one", "One").lines(1),
                        campo("last", "Last")});
    show(form);
    form.focus("note");
    type("a \"b\"{Enter}c{Ctrl+Enter}");
    EXPECT_EQ(focused(), "joined");
    type("d{Enter}e{Tab}");
    EXPECT_EQ(focused(), "letter");
    type("f{Enter}'g'{Ctrl+Enter}h{Enter}");
    EXPECT_EQ(focused(), "last");
    EXPECT_EQ(form["note"].text(), "a b c");
    EXPECT_EQ(form["joined"].text(), "de");
    EXPECT_EQ(form["letter"].text(), "f\n'g'");
    EXPECT_EQ(form["one"].text(), "h");
    // What the program puts in has its line breaks made blanks, in the box whose typed lines run together too.
    form["joined"].set("x\r\ny\nz");
    EXPECT_EQ(form["joined"].text(), "x y z");

    // The key line says how to move on, under the boxes of several lines, while they can be typed in.
    const auto keyLine = [&](const QString& name) { return form.findChild<QLabel*>(name + "_teclas"); };
    ASSERT_NE(keyLine("note"), nullptr);
    EXPECT_EQ(keyLine("note")->text(), "Enter: nueva línea · Ctrl+Enter o Tab: campo siguiente");
    EXPECT_TRUE(keyLine("note")->isVisible());
    EXPECT_EQ(keyLine("one"), nullptr);
    form["note"].setEnabled(false);
    EXPECT_FALSE(keyLine("note")->isVisible());
}

TEST_F(Controls, ANumberWithACommaOutOfPlaceIsRefusedNeverReadOtherwise) {
    Form form(workspace, "test", "Test");
    form.setBody(Fields{numero("amount", "Amount", "999,999.99"), campo("last", "Last")});
    show(form);
    form.focus("amount");
    type("{Ctrl+A}1,5{Enter}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("la coma solo separa los miles")));
    EXPECT_EQ(focused(), "amount");
    type("{Ctrl+A}1.5{Enter}");
    EXPECT_EQ(form["amount"].number(), 1.5_d);
    form.focus("amount");
    type("{Ctrl+A}1,500.25{Enter}");
    EXPECT_EQ(form["amount"].number(), 1500.25_d);
    EXPECT_EQ(focused(), "last");
    EXPECT_THAT(user.told(), IsEmpty());

    // In a grid's cell it is refused the same way, and the cell keeps what it had.
    Form cells(workspace, "cells", "Cells");
    cells.setBody(cuadricula("grid", {{.column = "n", .title = "N", .mask = "9,999.9", .editable = true}}));
    Grid& grid = cells.control<Grid>("grid");
    grid.setRows({{"n"}, {{8}}});
    show(cells);
    type("1,5{Enter}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("la coma solo separa los miles")));
    EXPECT_EQ(grid.rows(), Table({"n"}, {{8}}));
    type("{Ctrl+A}1,500.5{Enter}");
    EXPECT_EQ(grid.rows(), Table({"n"}, {{1500.5_d}}));
}

TEST_F(Controls, ACheckBoxOverAMarkTicksItAsOneAndClearsItAsZero) {
    Form form(workspace, "test", "Test");
    form.setBody(cuadricula("grid", {{.column = "mark", .title = "Mark", .editable = true, .check = true}}));
    Grid& grid = form.control<Grid>("grid");
    grid.setRows({{"mark"}, {{qint64(0)}, {qint64(1)}}});
    show(form);
    type("{Space}{Down}{Space}");
    EXPECT_EQ(grid.rows(), Table({"mark"}, {{qint64(1)}, {qint64(0)}}));
}

TEST_F(Controls, ARefusedCellGetsItsValueBack) {
    Form form(workspace, "test", "Test");
    form.setBody(cuadricula("grid", {{.column = "on", .title = "On", .editable = true, .check = true},
                                     {.column = "n", .title = "N", .mask = "99.9", .editable = true}}));
    Grid& grid = form.control<Grid>("grid");
    grid.setRows({{"on", "n"}, {{"N", 1}}});
    grid.onEdit = [&](qsizetype row, const QString&) { refuseIf(grid.rows()[row].number("n") > 10, "Too many"); };
    int saves = 0;
    form.onKey(Qt::Key_F2, [&] { ++saves; });
    show(form);
    type("{Space}{Right}2.5{Enter}11{F2}");
    EXPECT_EQ(grid.rows(), Table({"on", "n"}, {{"S", 2.5_d}}));
    EXPECT_EQ(saves, 0);
    type("7{F2}");
    EXPECT_EQ(grid.rows().sum("n"), 7);
    EXPECT_EQ(saves, 1);
}

TEST_F(Controls, ALongListIsReadAPageAtATimeAsTheUserScrolls) {
    Form form(workspace, "test", "Test");
    form.setBody(cuadricula("grid", {{.column = "n", .title = "N"}}, 5));
    Grid& grid = form.control<Grid>("grid");
    int pages = 0;
    int failAt = 0;
    const RowPager numbers = [&](const Row* after, qsizetype count) {
        ++pages;
        refuseIf(pages == failAt, "The server is gone");
        Table rows({"n"});
        for (int n = after ? after->integer("n") + 1 : 1; n <= 25 && rows.size() < count; ++n)
            rows.add({n});
        return rows;
    };
    show(form);
    form.focus(grid);
    grid.setPagedRows(numbers, 10);
    EXPECT_EQ(grid.rows().size(), 10);
    EXPECT_FALSE(grid.complete());
    type("{Ctrl+End}{Ctrl+End}{Ctrl+End}");
    EXPECT_EQ(grid.rows().size(), 25);
    EXPECT_EQ(grid.rows().back().integer("n"), 25);
    EXPECT_TRUE(grid.complete());
    EXPECT_EQ(pages, 3);

    // Read again, it stays on the row the user was on.
    grid.setCurrentRow(21);
    grid.setPagedRows(numbers, 10);
    EXPECT_EQ(grid.currentRow(), 21);
    EXPECT_EQ(grid.current()->integer("n"), 22);

    // A page that fails is told once and ends the list.
    pages = 0;
    failAt = 2;
    grid.setCurrentRow(0);
    grid.setPagedRows(numbers, 10);
    type("{Ctrl+End}{Ctrl+End}{Ctrl+End}");
    EXPECT_EQ(grid.rows().size(), 10);
    EXPECT_TRUE(grid.complete());
    EXPECT_THAT(user.told(), ElementsAre(Mentions("The server is gone")));
}

TEST_F(Controls, AClickOnTheBoxInTheMiddleOfACheckCellTicksIt) {
    Form form(workspace, "test", "Test");
    form.setBody(cuadricula("grid", {{.column = "name", .title = "Name", .width = 200},
                                     {.column = "on", .title = "On", .width = 120, .editable = true, .check = true}}));
    Grid& grid = form.control<Grid>("grid");
    grid.setRows({{"name", "on"}, {{"a", "N"}}});
    show(form);
    const QRect cell = grid.visualRect(grid.model()->index(0, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(6, cell.height() / 2));
    EXPECT_EQ(grid.rows()[0].text("on"), "N");
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.rows()[0].text("on"), "S");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

TEST_F(Controls, CaptionsShowTheirKeysShortAndDatesTheirWholeHint) {
    Form form(workspace, "test", "Test");
    form.setBody(Down{Fields{fecha("day", "Day")},
                      Buttons{comando("print", "Imprimir", [] {}).key(Qt::CTRL | Qt::Key_P), cancelar("Salir")}});
    show(form);
    EXPECT_EQ(form.control<QPushButton>("print").text(), "Imprimir (Ctrl+P)");
    EXPECT_EQ(form.control<QPushButton>("cmdCancelar").text(), "Salir (Esc)");
    const auto& day = form.control<QLineEdit>("day");
    // The frame, the margins and the calendar's button take 42 pixels of the box.
    EXPECT_GE(day.width(), day.fontMetrics().horizontalAdvance(day.placeholderText()) + 42);
}

TEST_F(Controls, ADisabledButtonsKeysDoNothingAndAnAccentedLetterAnswersWithoutItsAccent) {
    QStringList pressed;
    bool open = false;
    Form form(workspace, "test", "Test");
    form.setBody(
        Down{Fields{campo("product", "Producto")},
             Buttons{comando("save", "&Guardar", [&] { pressed += "save"; }).key(Qt::Key_F2).enabledIf([&](Form&) {
                         return open;
                     }),
                     comando("orders", "&Órdenes", [&] { pressed += "orders"; }),
                     comando("none", "&Ninguno", [&] { pressed += "none"; }).shownIf([](Form&) { return false; })}});
    show(form);
    form.focus("product");
    type("{Alt+G}{F2}{Alt+N}{Alt+O}");
    EXPECT_EQ(form["product"].text(), "");
    EXPECT_THAT(pressed, ElementsAre("orders"));
    open = true;
    form.refresh();
    type("{Alt+G}{F2}x");
    // A letter that Qt's own shortcut takes presses its button after the button's short animation: waited for, as
    // long as a loaded machine takes to end it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.size() >= 3; }, 30000));
    EXPECT_THAT(pressed, ElementsAre("orders", "save", "save"));
    EXPECT_EQ(form["product"].text(), "x");
}

// A box for scans: a code refused is emptied, not kept to be mended, and an Enter while it is empty keeps the cursor
// there for the next scan.
TEST_F(Controls, ABoxForScansIsEmptiedWhenRefusedAndKeepsTheCursorAtAnEnterWhileEmpty) {
    QStringList left;
    Form form(workspace, "test", "Test");
    form.setBody(Fields{campo("code", "Código").emptiedWhenRefused().staysOnEnterWhileEmpty().onLeave([&] {
                            left += form["code"].text();
                            refuseIf(form["code"].text() == "9", "No existe");
                        }),
                        campo("next", "Siguiente")});
    show(form);
    form.focus("code");
    type("9{Enter}");
    EXPECT_THAT(user.told(), ElementsAre("No existe"));
    EXPECT_EQ(form["code"].text(), "");
    type("{Enter}12{Backspace}{Backspace}{Enter}");
    EXPECT_EQ(focused(), "code");
    // What was typed and wiped is left as empty; the empty box before it was never left.
    EXPECT_THAT(left, ElementsAre("9", ""));
    type("{Tab}");
    EXPECT_EQ(focused(), "next");
    form.focus("code");
    type("1{Enter}");
    EXPECT_EQ(focused(), "next");
    EXPECT_THAT(user.told(), IsEmpty());
}

// Alt+S, where no button carries an S, typed "s" into the box.
TEST_F(Controls, AltAndALetterThatNoButtonCarriesTypesNothing) {
    QStringList pressed;
    Form form(workspace, "test", "Test");
    form.setBody(Down{Fields{campo("name", "Nombre"), descripcion("notes", "Notas").lines(2),
                             combos("kind", "Tipo", {{"Sur", "S"}, {"Zona", "Z"}, {"Norte", "N"}})},
                      cuadricula("grid", {{.column = "n", .title = "N", .editable = true}}, 3),
                      Buttons{comando("new", "&Nuevo", [&] { pressed += "new"; })}});
    form.control<Grid>("grid").setEditable(true);
    form.control<Grid>("grid").setRows(Table({"n"}, {{"1"}}));
    // A form's own key of Alt and a letter is still its own.
    form.onKey(QKeySequence(Qt::ALT | Qt::Key_X), [&] { pressed += "own"; });
    show(form);
    for (const char* name : {"name", "notes"}) {
        SCOPED_TRACE(name);
        form.focus(name);
        type("a{Alt+S}{Alt+Q}{Alt+Z}{Alt+7}b");
        EXPECT_EQ(form[name].text(), "ab");
    }
    form.focus("kind");
    type("{Alt+Z}{Alt+S}");
    EXPECT_EQ(form["kind"].text(), "S");
    form.focus("grid");
    type("{Alt+S}");
    EXPECT_EQ(form.control<Grid>("grid").rows()[0].text("n"), "1");
    EXPECT_EQ(QApplication::focusWidget(), &form.control<Grid>("grid"));
    type("{Alt+X}{Alt+N}");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.size() >= 2; }, 30000));
    EXPECT_THAT(pressed, ElementsAre("own", "new"));
}

// At "Importación de datos" Ctrl+PgDown turned no page, only Ctrl+Tab did: the folder's box and the pages' grids
// are no place that passes the key on to the pages.
TEST_F(Controls, CtrlPgDownAndCtrlPgUpTurnThePagesFromAnywhereInTheWindow) {
    Form form(workspace, "test", "Test");
    form.setBody(Down{
        Fields{campo("folder", "Carpeta")},
        Tabs{{"Uno", Down{Fields{campo("first", "Primero")}, cuadricula("grid", {{.column = "n", .title = "N"}}, 3)}},
             {"Dos", Fields{descripcion("notes", "Notas").lines(2)}},
             {"Oculta", Fields{campo("hidden", "Oculto")}, [](Form&) { return false; }},
             {"Tres", Fields{combos("kind", "Tipo", {{"Uno", 1}, {"Dos", 2}})}}},
        Buttons{cancelar("Salir")}});
    show(form);
    form.control<Grid>("grid").setRows(Table({"n"}, {{1}, {2}, {3}, {4}, {5}}));
    auto& tabs = form.control<QTabWidget>("paginas");
    struct Case {
        const char* focus;
        int page;
        const char* keys;
        int turnedTo;
    };
    const Case cases[] = {
        {"folder", 0, "{Ctrl+PgDown}", 1},        {"folder", 1, "{Ctrl+PgDown}", 3},
        {"folder", 0, "{Ctrl+PgUp}", 3},          {"first", 0, "{Ctrl+PgDown}", 1},
        {"grid", 0, "{Ctrl+PgDown}", 1},          {"grid", 0, "{Ctrl+PgUp}", 3},
        {"notes", 1, "{Ctrl+PgUp}", 0},           {"kind", 3, "{Ctrl+PgDown}", 0},
        {"kind", 3, "{Ctrl+PgUp}{Ctrl+PgUp}", 0}, {"cmdCancelar", 0, "{Ctrl+PgDown}{Ctrl+Tab}", 3},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.focus) + " " + each.keys);
        tabs.setCurrentIndex(each.page);
        ASSERT_TRUE(form.focus(each.focus));
        type(each.keys);
        EXPECT_EQ(tabs.currentIndex(), each.turnedTo);
    }
    // The grid's row stays where it was: the key turned the page and did not page the grid.
    tabs.setCurrentIndex(0);
    form.control<Grid>("grid").setCurrentRow(1);
    form.focus("grid");
    type("{Ctrl+PgDown}");
    EXPECT_EQ(form.control<Grid>("grid").currentRow(), 1);
}

TEST_F(Controls, ACommandsKeysFollowTheDocumentsStateAndTheFocus) {
    enum State { Idle, Header, Lines };
    State state = Idle;
    bool deletable = true;
    QStringList pressed;
    const auto in = [&state](State wanted) {
        return std::function<bool()>([&state, wanted] { return state == wanted; });
    };
    Form form(workspace, "test", "Test");
    const DocumentCommands bar([&](const QString& name) { return name != "cmdBorrar" || deletable; });
    form.setBody(
        Down{Fields{campo("product", "Producto")}, cuadricula("grid", {{.column = "n", .title = "N"}}, 4),
             Buttons{bar.following(Command::New,
                                   {.name = "cmdNuevo",
                                    .action = [&] { pressed += "new"; },
                                    .tip = "Nuevo",
                                    .keys = {{Qt::Key_Insert, in(Idle)}, {Qt::Key_F2, in(Header)}}},
                                   {.editing = in(Header),
                                    .tip = [&] { return QString(state == Header ? "Guardar" : "Nuevo"); }}),
                     bar.following(Command::Delete, {.name = "cmdBorrar",
                                                     .action = [&] { pressed += "delete"; },
                                                     .tip = "Borrar",
                                                     .key = Qt::Key_F8,
                                                     .keys = {{.key = Qt::Key_Delete, .focus = "grid"}}}),
                     bar(Command::Search, {"cmdbuscar", [&] { pressed += "search"; }, "Buscar", Qt::Key_F5})}});
    show(form);
    form.control<Grid>("grid").setRows(Table({"n"}, {{1}}));
    struct Case {
        State state;
        const char* focus;
        const char* keys;
        QStringList pressed;
        /// The tooltip of `cmdNuevo` in that state.
        const char* tip;
        /// What the product's box holds after the keys, where they are typed into it.
        const char* product = "";
    };
    const Case cases[] = {
        {Idle, "product", "{Ins}", {"new"}, "Nuevo (Ins)"},
        {Idle, "product", "x{F2}", {}, "Nuevo (Ins)", "x"},
        {Header, "product", "{F2}", {"new"}, "Guardar (F2)"},
        {Header, "product", "{Ins}", {}, "Guardar (F2)"},
        {Lines, "product", "{Ins}{F2}", {}, "Nuevo"},
        // Supr deletes the line only from the grid; in a box it deletes a letter.
        {Idle, "grid", "{Del}", {"delete"}, "Nuevo (Ins)"},
        {Idle, "product", "xy{Left}{Del}", {}, "Nuevo (Ins)", "x"},
        {Lines, "product", "{F8}{F5}", {"delete", "search"}, "Nuevo"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.keys);
        state = each.state;
        pressed.clear();
        form["product"].set("");
        form.refresh();
        form.focus(each.focus);
        type(each.keys);
        EXPECT_EQ(pressed, each.pressed);
        EXPECT_EQ(form.control("cmdNuevo").toolTip(), each.tip);
        EXPECT_EQ(form["product"].text(), each.product);
    }
    EXPECT_EQ(form.control("cmdBorrar").toolTip(), "Borrar (F8, Supr)");
    // A disabled command's keys do nothing, in the grid as anywhere.
    deletable = false;
    pressed.clear();
    form.refresh();
    form.focus("grid");
    type("{Del}{F8}");
    EXPECT_THAT(pressed, IsEmpty());
    EXPECT_THROW(bar(Command::New, {.name = "cmdNuevo", .keys = {{Qt::Key_Insert, in(Idle)}}}), std::logic_error);
}

TEST_F(Controls, AnEmptyGridShowsThatItHasTheFocus) {
    Form form(workspace, "test", "Test");
    form.setBody(Down{Fields{campo("name", "Name")}, cuadricula("grid", {{.column = "n", .title = "N"}}, 4)});
    show(form);
    Grid& grid = form.control<Grid>("grid");
    const auto frame = [&] { return grid.grab().toImage().pixelColor(grid.width() / 2, grid.height() - 1); };
    const QColor unfocused = frame();
    type("{Tab}");
    ASSERT_TRUE(grid.hasFocus());
    EXPECT_NE(frame(), unfocused);
    EXPECT_EQ(frame(), QColor(0x1d5c96));
}

TEST_F(Controls, AFormPolishedBeforeItsBodyStillOpensAtItsFullSize) {
    Form form(workspace, "test", "Test");
    form.ensurePolished();
    form.setBody(Down{Fields{campo("name", "Name")}, cuadricula("grid", {{.column = "n", .title = "N"}}, 24)});
    show(form);
    const Grid& grid = form.control<Grid>("grid");
    EXPECT_GE(grid.height(), grid.sizeHint().height());
}

TEST_F(Controls, ALookupSearchesByTheTypeOfItsColumn) {
    const Lookup products{.source = "inproducto p",
                          .columns = {{"p.cnumproduc", "Código"},
                                      {"cnomproduc", "Nombre"},
                                      {"nprecioven * 2 as doble", "Doble"},
                                      {"ccateprodu"}},
                          .filter = Sql("cmarcaprod = :brand", {{"brand", "EL VALLE"}})};
    inDialog("busquedas", "'arroz p{Enter}{Enter}");
    EXPECT_EQ(lookUp(workspace, products)->text("cnomproduc"), "ARROZ PRECOCIDO 1 KG EL VALLE");
    inDialog("busquedas", "{F6}{Down}{F8}44000{Enter}{F3}{F10}");
    EXPECT_EQ(lookUp(workspace, products)->number("doble"), 50000);
    inDialog("busquedas", "'; drop table inproducto; --{F10}");
    EXPECT_FALSE(lookUp(workspace, products));
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(Controls, ABoxRefusesWhatItsColumnCannotHoldAndSaysSo) {
    Form form(workspace, "test", "Test");
    form.setBody(Fields{campo("code", "Code").maxLength(4), descripcion("notes", "Notes").maxLength(10).lines(2),
                        campo("invoice", "Factura").digits(20), campo("account", "Cuenta").mask("9-99"),
                        numero("percent", "% Descuento", "99.9999"),
                        numero("change", "Vuelto", "999,999,999.99").readOnly().large(22).width(9)});
    show(form);
    form.focus("code");
    type("12345");
    EXPECT_EQ(form["code"].text(), "1234");
    form.focus("notes");
    type("abc");
    form.control<QPlainTextEdit>("notes").insertPlainText(QString(5000, 'x'));
    EXPECT_EQ(form["notes"].text(), "abc") << "A paste that does not fit is not cut to fit";
    form.focus("percent");
    type("150");
    EXPECT_EQ(form.control<QLineEdit>("percent").text(), "150") << "held whole, and refused on leaving";
    type("{Backspace}");
    // A key that the mask does not take is told at once, not dropped unseen.
    form.focus("invoice");
    type("FA-5001");
    EXPECT_EQ(form["invoice"].text(), "5001");
    form.focus("account");
    type("1x01");
    EXPECT_EQ(form["account"].text(), "1-01");
    EXPECT_THAT(user.notices,
                ElementsAre("El campo admite hasta 4 caracteres", "El campo admite hasta 10 caracteres",
                            "El monto máximo que admite el campo es 99.9999", "El campo admite solo dígitos, hasta 20",
                            "El campo admite solo dígitos, hasta 20", "El campo admite solo dígitos, hasta 20",
                            "El campo admite solo el formato 9-99"));

    // The largest amount shows whole, in smaller type; a small one in the box's own.
    const auto& change = form.control<QLineEdit>("change");
    form["change"].set(Decimal(5));
    const int points = change.font().pointSize();
    form["change"].set(Decimal(999998999));
    EXPECT_LE(change.fontMetrics().horizontalAdvance(change.text()), change.width() - 20);
    EXPECT_LT(change.font().pointSize(), points);
    form["change"].set(Decimal(5));
    EXPECT_EQ(change.font().pointSize(), points);
}

// A scan typed into "% Descuento" was cut to its first two digits, 74, and taken as a discount of 74 %; into a price
// it became 744,100,000. A number that the mask cannot hold is kept as typed and refused on leaving, with its message.
TEST_F(Controls, ANumberThatItsMaskCannotHoldIsRefusedAndNeverCutToTheMask) {
    Form form(workspace, "test", "Test");
    Decimal percent = 5, price = 10;
    form.setBody(Fields{bound(
                            numero("percent", "% Descuento", "99.99"), [&] { return percent; },
                            [&](const Value& typed) { percent = typed.number(); }),
                        bound(
                            numero("price", "Precio Unitario", "999,999,999.99"), [&] { return price; },
                            [&](const Value& typed) { price = typed.number(); }),
                        campo("last", "Last")});
    show(form);
    const std::tuple<const char*, const char*, const char*> refused[]{
        {"percent", "7441000000005", "El monto máximo que admite el campo es 99.99"},
        {"percent", "1.255", "El monto máximo que admite el campo es 99.99"},
        {"price", "7441000000005", "El monto máximo que admite el campo es 999,999,999.99"},
    };
    for (const auto& [name, typed, told] : refused) {
        SCOPED_TRACE(typed);
        user.told();
        form.focus(name);
        type(QString("{Ctrl+A}") + typed + "{Enter}");
        EXPECT_THAT(user.told(), ElementsAre(told));
        EXPECT_EQ(focused(), name);
        EXPECT_EQ(form.control<QLineEdit>(name).text(), typed) << "kept as typed, to be mended";
        EXPECT_EQ(percent, 5);
        EXPECT_EQ(price, 10);
        // Mended, it is taken.
        type("{Ctrl+A}12.5{Enter}");
        EXPECT_EQ(form[name].number(), Decimal(*Decimal::parse(u"12.5")));
        form[name].set(name == QString("percent") ? Decimal(5) : Decimal(10));
        percent = 5;
        price = 10;
    }
    // A paste that the mask cannot hold is refused the same way; a value that fits is taken as it always was.
    user.told();
    form.focus("percent");
    form.control<QLineEdit>("percent").selectAll();
    form.control<QLineEdit>("percent").insert("123456");
    type("{Enter}");
    EXPECT_THAT(user.told(), ElementsAre("El monto máximo que admite el campo es 99.99"));
    type("{Ctrl+A}99.99{Enter}");
    EXPECT_EQ(percent, Decimal(*Decimal::parse(u"99.99")));
    EXPECT_EQ(focused(), "price");
}

// A scan typed into a grid's count was cut to the picture's nine digits, 744,100,000, and stored; into a line's
// quantity, to 74,410,000. A number that a cell's picture cannot hold is told at once, is never stored, cut or whole,
// not even by a cell that stores each key, and leaving the cell refuses it, by Enter, Tab, a form's key or the mouse.
TEST_F(Controls, ANumberThatACellsPictureCannotHoldIsRefusedAndNeverCutToThePicture) {
    Form form(workspace, "test", "Test");
    form.setBody(
        Down{cuadricula("grid", {{.column = "count", .title = "Cantidad", .mask = "999,999,999", .editable = true},
                                 {.column = "rate", .title = "% Descuento", .mask = "99.99", .editable = true}}),
             Fields{campo("last", "Last")}});
    Grid& grid = form.control<Grid>("grid");
    QStringList edits;
    grid.onEdit = [&](qsizetype row, const QString& column) { edits += column + " " + grid.rows()[row].text(column); };
    int saves = 0;
    form.onKey(Qt::Key_F2, [&] { ++saves; });
    show(form);
    const std::tuple<bool, const char*, const char*, const char*> refused[]{
        {false, "count", "7441000000003{Enter}", "El monto máximo que admite el campo es 999,999,999"},
        {false, "count", "7441000000003{Tab}", "El monto máximo que admite el campo es 999,999,999"},
        {false, "count", "1234567890{F2}", "El monto máximo que admite el campo es 999,999,999"},
        {false, "rate", "1.255{Enter}", "El monto máximo que admite el campo es 99.99"},
        {true, "count", "7441000000003{Enter}", "El monto máximo que admite el campo es 999,999,999"},
        {true, "count", "7441000000003{F2}", "El monto máximo que admite el campo es 999,999,999"},
    };
    for (const auto& [eachKey, column, typed, told] : refused) {
        SCOPED_TRACE(qPrintable(QString(typed) + (eachKey ? " storing each key" : "")));
        grid.storesEachKey = eachKey;
        grid.setRows({{"count", "rate"}, {{8, 5}, {9, 6}}});
        form.focus(grid);
        grid.setCurrentIndex(grid.model()->index(0, column == QString("count") ? 0 : 1));
        edits.clear();
        user.notices.clear();
        user.told();
        type(typed);
        EXPECT_THAT(user.notices, ElementsAre(told)) << "told at once";
        EXPECT_THAT(user.told(), ElementsAre(told)) << "and refused on leaving";
        EXPECT_EQ(grid.rows(), Table({"count", "rate"}, {{8, 5}, {9, 6}}));
        EXPECT_EQ(grid.currentIndex().row(), 0) << "the cursor stays on the cell";
        EXPECT_EQ(saves, 0) << "the form's key stops at the refusal";
        // What was stored for a key on the way never stays, and a number that the cell cannot hold is never stored.
        if (!edits.isEmpty()) {
            EXPECT_EQ(edits.back(), QString(column) + (column == QString("count") ? " 8" : " 5"));
        }
        for (const QString& edit : edits)
            EXPECT_LE(edit.section(' ', 1).size(), 9) << qPrintable(edit);
        // Mended, it is taken as it always was.
        type("12{Enter}");
        EXPECT_EQ(grid.rows()[0].number(column), 12);
        EXPECT_THAT(user.told(), IsEmpty());
    }
    // Left by the mouse, it is refused the same way.
    grid.storesEachKey = false;
    grid.setCurrentIndex(grid.model()->index(1, 0));
    type("99999999999");
    QTest::mouseClick(&form.control<QLineEdit>("last"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_THAT(user.told(), ElementsAre("El monto máximo que admite el campo es 999,999,999"));
    EXPECT_EQ(grid.rows()[1].number("count"), 9);
    // The cell stays in edit, as typed; Esc leaves it as it was, and says nothing.
    type("99999999999{Esc}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(grid.rows()[1].number("count"), 9);
    // A program's value that the picture cannot hold shows whole, and the cell left as it is takes it.
    grid.setCell(1, "count", Decimal(1234567890));
    EXPECT_EQ(grid.model()->index(1, 0).data().toString(), "1,234,567,890");
    type("{Enter}{Enter}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(grid.rows()[1].number("count"), 1234567890);
}

TEST_F(Controls, ANumberIsShownInGroupsOfThousandsOnlyWhereItsPictureHasAComma) {
    Form form(workspace, "test", "Test");
    form.setBody(Fields{numero("deposit", "Número de depósito", "99999999"), numero("rate", "Tasa", "99999.99"),
                        numero("amount", "Monto", "999,999.99"), numero("total", "Total", ""), campo("last", "Last")});
    show(form);
    const auto shown = [&](const QString& name) { return form.control<QLineEdit>(name).text(); };
    for (const QString name : {"deposit", "rate", "amount", "total"})
        form[name].set(Decimal(889900));
    EXPECT_EQ(shown("deposit"), "889900");
    EXPECT_EQ(shown("rate"), "889900.00");
    EXPECT_EQ(shown("amount"), "889,900.00");
    EXPECT_EQ(shown("total"), "889,900.00");
    // What is typed is shown as the program's own value is, and read back whole.
    form.focus("deposit");
    type("{Ctrl+A}1234567{Enter}");
    EXPECT_EQ(shown("deposit"), "1234567");
    EXPECT_EQ(form["deposit"].number(), 1234567);
    form.focus("deposit");
    type("{Ctrl+A}123456789");
    EXPECT_THAT(user.notices, ElementsAre("El monto máximo que admite el campo es 99999999"));
}

TEST_F(Controls, EnterInALookupsListChoosesTheRowUnderTheCursor) {
    const Lookup products{.source = "inproducto", .columns = {{"cnumproduc", "Código"}, {"cnomproduc", "Nombre"}}};
    QString second;
    // Enter in the box leads to the list, Down moves to its second row, and Enter there chooses it.
    inDialog("busquedas", [&](Form& dialog) {
        EXPECT_EQ(dialog["OptOrden"].label()->text(), "Orden de Priorización (F3)");
        type("'arroz{Enter}");
        EXPECT_EQ(focused(), "GridBusqueda");
        type("{Down}");
        second = dialog.control<Grid>("GridBusqueda").current()->text("cnumproduc");
        type("{Enter}");
    });
    const std::optional<Row> row = lookUp(workspace, products);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("cnumproduc"), second);
    EXPECT_TRUE(row->text("cnomproduc").startsWith("ARROZ"));
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// F4 on Pedidos' credit line, its list open, closed only the list, and left the change that F4 cancels standing.
TEST_F(Controls, TheFormsKeysActOnItFromAListOpenOrNotAndTheListOpensByItsOwnKeys) {
    struct Case {
        const char* keys;
        bool open;
        int pressed;
        bool closed;
    };
    const std::vector<Case> cases{{" ", true, 0, false},
                                  {"{Alt+Down}", true, 0, false},
                                  {"{F5}", false, 1, false},
                                  {" {F5}", false, 1, false},
                                  {"{Alt+Down}{Down}{F5}", false, 1, false},
                                  {"{F4}", false, 0, false},
                                  {" {F4}", false, 0, false},
                                  {" {Esc}", false, 0, true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.keys);
        Form form(workspace, "test", "Test");
        int pressed = 0;
        form.setBody(Fields{campo("name", "Nombre"), combos("kind", "Tipo", {{"Uno", 1}, {"Dos", 2}})});
        form.onKey(Qt::Key_F5, [&] { ++pressed; });
        show(form);
        form.focus("kind");
        auto& list = dynamic_cast<QComboBox&>(form["kind"].editor());
        typeAhead(each.keys);
        EXPECT_EQ(list.view()->isVisible(), each.open);
        EXPECT_EQ(pressed, each.pressed);
        EXPECT_EQ(!form.isVisible(), each.closed);
        list.hidePopup();
    }
}

TEST_F(Controls, AListKeepsItsPlaceWhenTheSameChoicesComeAgain) {
    Form form(workspace, "test", "Test");
    form.setBody(Fields{combos("warehouse", "Warehouse", {{"Central", "01"}, {"North", "02"}})});
    show(form);
    auto& box = dynamic_cast<QComboBox&>(form["warehouse"].editor());
    form["warehouse"].set("02");
    box.showPopup();
    box.view()->setCurrentIndex(box.model()->index(0, 0));
    form["warehouse"].keepChoices({{"Central", "01"}, {"North", "02"}});
    EXPECT_TRUE(box.view()->isVisible());
    EXPECT_EQ(box.view()->currentIndex().row(), 0);
    form["warehouse"].keepChoices({{"Central", "01"}, {"North", "02"}, {"South", "03"}});
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(form["warehouse"].value(), "02");
    box.hidePopup();
}

} // namespace
} // namespace nivar
