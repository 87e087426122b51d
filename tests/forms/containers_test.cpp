/*
 * Puts composite controls on a form, works them by keys and clicks, and checks what they hold and
 * what the user is told. A form gets its body first, is then shown, and only then takes keys. The
 * older bar's tests build their own form over the fatipomenu table, which they empty beforehand so
 * that its rows are known.
 */
#include "forms/add_delete.h"
#include "forms/currency_selector.h"
#include "forms/file_path_dialog.h"
#include "forms/list_mover.h"
#include "forms/older_bar_form.h"
#include "forms/progress_bar.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class Containers : public FormScenario {
protected:
    Form form{workspace, "contenedores", "Prueba"};
};

// Runs the codes together in the list's order, so one string checks both content and order; this
// is unambiguous while each code has one character.
QString codes(const ListMover::Entries& entries) {
    QString text;
    for (const auto& entry : entries)
        text += entry.code;
    return text;
}

TEST_F(Containers, ItemsMoveOneByOneThroughTheHostsHooks) {
    auto* mover = new ListMover(form, "Disponibles", "Elegidos");
    form.setBody(Down{mover, monedareporte(), new BlockProgressBar(form, 300)});
    mover->setAvailable({{"3", "Tres"}, {"1", "Uno"}, {"2", "Dos"}, {"5", "Cinco"}, {"4", "Cuatro"}});
    // A refusal keeps one item back and lets the others move: when all are added below, 3 gets
    // across and 5 stays.
    mover->onAdd = [](const ListMover::Entry& entry) { refuseIf(entry.code == "5", "Ese no."); };
    show(form);
    form.focus("lstDisponibles");
    // The list is sorted by code. Home and Shift+Down select 1 and 2, Ctrl+Down twice takes the
    // cursor to 4 without selecting, Ctrl+Space adds 4, and Enter moves the three.
    type("{Home}{Shift+Down}{Ctrl+Down}{Ctrl+Down}{Ctrl+Space}{Enter}");
    EXPECT_EQ(codes(mover->chosen()), "124");
    photograph(form);
    click("cmdAdicionaTodos");
    EXPECT_EQ(codes(mover->chosen()), "1234");
    EXPECT_THAT(user.told(), ElementsAre("Ese no."));
    click("cmdQuitaTodos");
    EXPECT_EQ(codes(mover->available()), "12345");

    // An Ordered mover keeps the order it was given, 2 before 1, and moves nothing until habilitar
    // unlocks it.
    ListMover locked(form, {}, {}, ListMover::Kind::Ordered);
    locked.setAvailable({{"2", "Dos"}, {"1", "Uno"}});
    locked.addtodos(ListMover::Direction::Add);
    EXPECT_EQ(codes(locked.chosen()), "");
    locked.habilitar(true);
    locked.addtodos(ListMover::Direction::Add);
    EXPECT_EQ(codes(locked.chosen()), "21");
}

TEST_F(Containers, EnterMovesTheItemUnderTheCursorWhenNoneIsSelected) {
    auto* mover = new ListMover(form, "Disponibles", "Elegidos");
    form.setBody(mover);
    mover->setAvailable({{"1", "Uno"}, {"2", "Dos"}});
    show(form);
    form.focus("lstDisponibles");
    type("{Enter}");
    EXPECT_EQ(codes(mover->chosen()), "1");
    // The cursor has passed to the item that is left, so Enter works again without a new choice.
    type("{Enter}");
    EXPECT_EQ(codes(mover->chosen()), "12");
}

TEST_F(Containers, TheReportCurrencyStartsAtTheFirstAndNeedsItsDate) {
    form.setBody(monedareporte());
    show(form);
    EXPECT_EQ(reportCurrency(form).heading(), "Montos Expresados en COLONES. ");
    EXPECT_EQ(reportCurrency(form).day, session.workDate());
    form.focus("dfecha");
    type("{Del}{Tab}");
    EXPECT_EQ(focused(), "dfecha");
}

TEST_F(Containers, ProgressFillsWholeBlocks) {
    BlockProgressBar bar(form, 200);
    EXPECT_EQ(bar.width(), 208);
    int updates = 0;
    bar.progressupdated = [&] { ++updates; };
    // Each full 4 per cent is a block, so 99 shows 24 and not 25; values outside 0 to 100 are held
    // at the nearer end.
    for (const auto& [value, blocks] : {std::pair{3, 0}, {4, 1}, {99, 24}, {100, 25}, {140, 25}, {-8, 0}}) {
        bar.setValue(value);
        EXPECT_EQ(bar.blocksShown(), blocks);
    }
    // Six calls but five updates: 140 is held at 100, where the bar already stood.
    EXPECT_EQ(updates, 5);
    // The value now counts against maxval: 50 shows no block until maxval is 200, of which it is
    // 25 per cent.
    bar.per_cent = false;
    bar.setValue(50);
    EXPECT_EQ(bar.blocksShown(), 0);
    bar.maxval = 200;
    bar.setValue(50);
    EXPECT_EQ(bar.npercent(), 25);
}

TEST_F(Containers, AFailedSaveKeepsTheButtonsInEdit) {
    bool stores = false;
    const auto yes = [] { return true; };
    // The third function is the save. It reads stores by reference, so the second click fails to
    // save and the third succeeds.
    form.setBody(add_delete({[] {}, yes, [&] { return stores; }, [] {}, yes, yes}));
    show(form);
    click("cmdNuevo");
    click("cmdNuevo");
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Salvar datos");
    stores = true;
    click("cmdNuevo");
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Agregar nuevo");
    EXPECT_THAT(user.notices, ElementsAre(Mentions("No se almacenaron"), Mentions("satisfactoriamente")));
}

TEST_F(Containers, ThePathDialogInsistsOnAPath) {
    inDialog("frmgetfile", [&](Form& dialog) {
        // With no path yet the dialog refuses and stays open, ready for the typing that follows.
        click("cmdAceptar");
        type("/datos/a.xlsx");
        photograph(dialog);
        click("cmdAceptar");
    });
    EXPECT_EQ(frmgetfile(workspace, "xlsx"), "/datos/a.xlsx");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar una archivo"));
}

/// The menu types, as the older bar keeps them.
Maintenance menuTypes() {
    return {.name = "barraantigua",
            .tabla = "fatipomenu",
            .body = Fields{campo("cidmenu", "Código").key(), campo("cdemenu", "Descripción")}};
}

TEST_F(Containers, TheOlderBarAuditsEachActionAndAsksForEachRight) {
    given("delete from fatipomenu");
    OlderBarForm menus(workspace, menuTypes(), {"Tipos Platos"});
    show(menus);
    // Two records are saved with F2; Right then shows Casado, whose change to Otro is dropped by
    // Esc.
    type("{Ins}1{Enter}Casado{F2}{Ins}2{Enter}Sopa{F2}{Right}{F4}Otro{Esc}");
    EXPECT_EQ(menus["cdemenu"].text(), "Casado");
    photograph(menus);
    user.willAnswer(Answer::Yes);
    type("{Del}");
    EXPECT_THAT(rows("select cdemenu from fatipomenu"), ElementsAre("Sopa"));

    // After these two changes F4, which worked above, is refused, and Esc asks before closing; the
    // No queued below keeps the form open.
    given("insert into gesistemas (menugener, cformasist) values ('X1', 'barraantigua')");
    given("update geadminusu set cconfirmas = 'S'");
    user.willAnswer(Answer::No);
    type("{F4}{Ctrl+P}{Esc}");
    EXPECT_TRUE(menus.isVisible());
    EXPECT_THAT(user.told(), ElementsAre("No posee derechos de modificar Tipos Platos",
                                         "No posee derechos de imprimir Tipos Platos"));
    // The query sets no order, so none is expected, but repeats count: exactly these eleven rows
    // must be there.
    EXPECT_THAT(rows("select caccioneje from histo.gebitacora"),
                testing::UnorderedElementsAre("1", "17", "1", "17", "2", "5", "3", "20", "12", "20", "7"));
}

TEST_F(Containers, TheOlderBarShowsTheRowThatAHostsSearchFound) {
    given("delete from fatipomenu");
    given("insert into fatipomenu (cidmenu, cdemenu) values ('1', 'Casado'), ('2', 'Sopa'), ('3', 'Postre')");
    OlderBarForm menus(workspace, menuTypes(), {"Tipos Platos"});
    show(menus);
    menus.met_actbusqueda(Value("3"));
    EXPECT_EQ(menus["cdemenu"].text(), "Postre");
    // An empty key shows the first row; the bar pages on from the row shown.
    menus.met_actbusqueda(Value());
    EXPECT_EQ(menus["cdemenu"].text(), "Casado");
    type("{Right}");
    EXPECT_EQ(menus["cdemenu"].text(), "Sopa");

    // Starts from Sopa, so a call that left the row alone would fail the checks below.
    menus.met_cambdatos(Sql("select * from fatipomenu where cidmenu = :code", {{"code", "3"}}));
    EXPECT_EQ(menus["cidmenu"].text(), "3");
    EXPECT_EQ(menus["cdemenu"].text(), "Postre");
    // A select that finds nothing leaves the row shown.
    menus.met_cambdatos(Sql("select * from fatipomenu where cidmenu = :code", {{"code", "9"}}));
    EXPECT_EQ(menus["cdemenu"].text(), "Postre");
}

} // namespace
} // namespace nivar
