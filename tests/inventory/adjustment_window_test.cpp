#include "core/passwords.h"
#include "forms/grid.h"
#include "forms/printing/window_dialogs.h"
#include "inventory/layouts/inventory_layouts.h"
#include "inventory/ui/adjustment_form.h"
#include "inventory/ui/transfer_dialogs.h"
#include "support/books.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class AdjustmentWindow : public FormScenario {
protected:
    AdjustmentWindow() { session.devices->layouts.add(inventoryLayouts()); }

    AdjustmentForm& openForm() {
        form_.emplace(workspace);
        show(*form_);
        return *form_;
    }
    const Table& gridRows() { return form_->control<Grid>("grddetalles").rows(); }
    QString product(int n) { return QString::number(7441000000000 + n).rightJustified(15, '0'); }

    std::optional<AdjustmentForm> form_;
};

TEST_F(AdjustmentWindow, AnEntryAndAnExitArePostedPrintedFoundAndReprintedByKeys) {
    AdjustmentForm& form = openForm();
    photograph(form);
    EXPECT_FALSE(form.control("cmdProcesar").isEnabled());
    EXPECT_EQ(form.control("cmdNuevoItem").toolTip(), "Nuevo Item (F6)");

    // An entry of three products valued by average, last cost and first in, first out.
    type("{Ins}");
    EXPECT_TRUE(form["opgtipo"].isEditable());
    type("{Esc}");
    EXPECT_TRUE(form.isVisible()) << "no exit while the header is under entry";
    type("{Tab}{Down}{Tab}1{Tab}{F2}");
    EXPECT_EQ(user.told(), QStringList());
    EXPECT_EQ(form.entry().headerState(), HeaderState::Lines);
    EXPECT_EQ(focused(), "cmdNuevoItem");
    type("{F6}");
    EXPECT_EQ(focused(), "cnumproduc");
    EXPECT_EQ(form.control("cmdNuevoItem").toolTip(), "Salvar (F6)");
    EXPECT_EQ(form.control("cmdModificar").toolTip(), "Revertir (F7)");
    type("7441000000001{Enter}10{Enter}900{Enter}{F6}");
    type("{F6}7441000000002{Enter}10{Enter}1300{Enter}{F6}");
    type("{F6}7441000000003{Enter}10{Enter}1400{Enter}{F6}");
    EXPECT_EQ(user.told(), QStringList());
    ASSERT_EQ(gridRows().size(), 3);
    EXPECT_EQ(form["total"].number(), 9000 + 13000 + 14000);
    photograph(form, "infpmovinv-lines");

    user.willAnswer(Answer::Yes);
    type("{F9}");
    EXPECT_THAT(user.told(), ElementsAre("Movimiento procesado satisfactoriamente"));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "inreajulot");
    EXPECT_EQ(output.reports[0].document.report().rows.size(), 3);
    EXPECT_THAT(rows("select cnumproduc, ncantidad, npreciouni from inmovinven where ctipodocum = 'AJ' and "
                     "cnumasient <> '' order by cllavedocu"),
                ElementsAre(product(1) + "|10|900", product(2) + "|10|1300", product(3) + "|10|1400"));
    EXPECT_EQ(value("select npreciouni from inproducto where cnumproduc = :p", {{"p", product(2)}}), 1300);
    EXPECT_EQ(value("select count(*) from invalprodu where cllavedocu collate \"C\" like 'AJ0004%' and ncantidad = 10"),
              2)
        << "a layer for the last cost and the first in, none for the average";
    EXPECT_EQ(gridRows().size(), 0);
    EXPECT_EQ(form["total"].number(), 0);
    EXPECT_EQ(focused(), "cmdNuevo");
    const QString entryNumber = form.entry().entry().cnumasient;

    // An exit of a product valued last in, first out, in "Detallado 2".
    type("{Ins}{Right}{Tab}{Tab}1{Tab}{F2}");
    EXPECT_EQ(form.entry().header().direction, StockDirection::Exit);
    EXPECT_EQ(form.entry().header().ccodmovinv, "0005");
    type("{F6}7441000000004{Enter}5{Enter}");
    EXPECT_FALSE(form["npreciouni"].isEditable()) << "an exit is costed by its layers";
    EXPECT_EQ(form["npreciouni"].number(), 720);
    form["cmbtiprepo"].enter(2);
    type("{F6}");
    form["cmbtiprepo"].enter(2);
    user.willAnswer(Answer::Yes);
    type("{F9}");
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_EQ(output.reports[1].layout, "inreajulot1");
    EXPECT_EQ(
        value("select nexistenci from inexistenc where ccodbodega = '0001' and cnumproduc = :p", {{"p", product(4)}}),
        95);
    expectBooksBalance(db);

    // The search finds the entry by its type and number and prints it again.
    inDialog("busquedas", [&](Form&) { type(entryNumber + "{Enter}{Enter}"); });
    type("{F5}");
    EXPECT_EQ(gridRows().size(), 3);
    EXPECT_EQ(form.entry().header().direction, StockDirection::Entry);
    EXPECT_EQ(form.entry().entry().cnumasient, entryNumber);
    type("{Ctrl+P}");
    ASSERT_EQ(output.reports.size(), 3u);
    EXPECT_EQ(output.reports[2].layout, "inreajulot");
    EXPECT_EQ(output.reports[2].document.report().rows.size(), 3);
}

TEST_F(AdjustmentWindow, ALineIsModifiedCancelledAndDeletedByKeys) {
    AdjustmentForm& form = openForm();
    type("{Ins}{Tab}{Down}{Tab}2{Tab}{F2}");
    type("{F6}7441000000001{Enter}2{Enter}10{Enter}{F6}");
    type("{F6}7441000000005{Enter}3{Enter}20{Enter}{F6}");
    EXPECT_EQ(form["total"].number(), 80);
    // The same product again ends the entry on its line.
    type("{F6}7441000000001{Enter}4{Enter}10{Enter}{F6}");
    EXPECT_THAT(user.told(), ElementsAre("El producto ya ha sido añadido. Solo debe modificar la cantidad."));
    EXPECT_EQ(form.control<Grid>("grddetalles").currentRow(), 0);
    EXPECT_EQ(form["ncantidad"].number(), 2);

    type("{F7}");
    EXPECT_EQ(focused(), "ncantidad");
    type("5{Enter}10{Enter}{F6}");
    EXPECT_EQ(form["total"].number(), 110);
    type("{F6}7441000000006{F7}");
    EXPECT_EQ(form.entry().lineMode(), LineMode::None);
    EXPECT_EQ(gridRows().size(), 2);

    form.focus("grddetalles");
    type("{Down}");
    user.willAnswer(Answer::Yes);
    type("{Del}");
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_EQ(form["total"].number(), 50);
    EXPECT_EQ(focused(), "grddetalles");
    type("{Ctrl+R}");
    EXPECT_EQ(gridRows().size(), 0);
    EXPECT_EQ(form.entry().headerState(), HeaderState::Idle);
}

// "F9 Enter" typed at once: the question stood, as it should, and the user's second Enter answered Sí; but the Enter
// typed with F9 was held behind the question and given back after the posting, to what stood then.
TEST_F(AdjustmentWindow, TheEnterTypedWithF9AnswersNothingButTheQuestionItWasTypedFor) {
    showQuestions();
    AdjustmentForm& form = openForm();
    type("{Ins}{Tab}{Down}{Tab}1{Tab}{F2}");
    type("{F6}7441000000001{Enter}10{Enter}900{Enter}{F6}");
    ASSERT_EQ(gridRows().size(), 1);
    typeAhead("{F9}{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("Realmente desea realizar el movimiento de ajuste ?",
                                       "Movimiento procesado satisfactoriamente"));
    EXPECT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(form.entry().headerState(), HeaderState::Idle);
    EXPECT_EQ(focused(), "cmdNuevo");
}

TEST_F(AdjustmentWindow, TheSupervisorDialogAuthorisesOnlyAnotherAdministrator) {
    given("update geadminusu set ctipusario = 'A' where ccodigousu = 'CAJERA'");
    setPassword(session, "CAJERA", "secreta");
    inDialog("infpvalusu", [&](Form& dialog) {
        photograph(dialog);
        type("CAJERA{Enter}mala{Enter}");
        EXPECT_TRUE(dialog.isVisible());
        type("secreta{Enter}");
    });
    EXPECT_TRUE(infpvalusu(workspace));
    EXPECT_THAT(user.told(), ElementsAre("El usuario o la clave no son correctos."));
    inDialog("infpvalusu", "{Esc}");
    EXPECT_FALSE(infpvalusu(workspace)) << "each opening starts unauthorised";
}

// The supervisor's authorisation, asked after the question that announces it, and the price list that a transfer's
// print asks for, come between keys: the keys typed before they showed went into them, not to the window that they
// were typed for.
TEST_F(AdjustmentWindow, TheQuestionFormsTakeOnlyTheKeysTypedOnceTheyCouldBeSeen) {
    given("update geadminusu set ctipusario = 'A' where ccodigousu = 'CAJERA'");
    setPassword(session, "CAJERA", "secreta");
    AdjustmentForm& form = openForm();
    bool authorised = false;
    std::optional<QString> priceList;
    form.onKey(Qt::Key_F11, [&](Form&) { priceList = infpselcli(workspace); });
    form.onKey(Qt::Key_F12, [&](Form&) { authorised = infpvalusu(workspace); });
    const std::vector<std::pair<QString, QString>> questions{{"{F11}", "infpselcli"}, {"{F12}", "infpvalusu"}};
    for (const auto& [key, name] : questions) {
        SCOPED_TRACE(name.toStdString());
        inDialog(name, name == "infpvalusu" ? "CAJERA{Enter}secreta{Enter}" : "{Enter}");
        typeAhead(key + "{Ins}");
        EXPECT_THAT(user.told(), IsEmpty());
        EXPECT_TRUE(form["opgtipo"].isEditable()) << "the Ins typed ahead reached the adjustment";
        type("{Ctrl+R}");
        ASSERT_EQ(form.entry().headerState(), HeaderState::Idle);
    }
    EXPECT_EQ(priceList, "0001");
    EXPECT_TRUE(authorised);
}

// "F9 0044 Enter" typed at once: the scan was held behind the question and given back while F9's work still ran, to
// the report dialog that the work opened after it: its Enter took "Vista previa", and 0044 was lost.
TEST_F(AdjustmentWindow, TheKeysTypedWithF9ReachTheAdjustmentOnceItsPrintIsDone) {
    showQuestions();
    session.devices->dialogs = std::make_shared<WindowDialogs>(workspace);
    AdjustmentForm& form = openForm();
    type("{Ins}{Tab}{Down}{Tab}1{Tab}{F2}");
    type("{F6}7441000000001{Enter}10{Enter}900{Enter}{F6}");
    ASSERT_EQ(gridRows().size(), 1);
    // The report dialog stands for the user, who leaves it.
    inDialog("Prints_Reportes", "{Esc}");
    typeAhead("{F9}0044{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("Realmente desea realizar el movimiento de ajuste ?",
                                       "Movimiento procesado satisfactoriamente"));
    // The Enter reached the adjustment's "Nuevo", where the cursor stood once the print was done.
    EXPECT_EQ(form.entry().headerState(), HeaderState::Header);
}

// A product refused in the line, then the line dropped (F7): the refused code stayed in Producto.
TEST_F(AdjustmentWindow, ALineDroppedShowsNoRefusedProduct) {
    AdjustmentForm& form = openForm();
    type("{Ins}{Tab}{Down}{Tab}1{Tab}{F2}{F6}7441000000999{Enter}");
    ASSERT_THAT(user.told(), ElementsAre("El producto no existe en la bodega seleccionada."));
    type("{F7}");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    type("{F6}");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    type("7441000000001{Enter}2{Enter}10{Enter}{F6}");
    EXPECT_EQ(user.told(), QStringList());
    EXPECT_EQ(gridRows().size(), 1);
}

} // namespace
} // namespace nivar
