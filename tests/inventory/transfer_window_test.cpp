/*
 * Drives the inventory forms by typed keys and clicks, then checks the fields, the messages told
 * to the user and the rows left in the database. The fixture registers forms and layouts before a
 * test opens anything. What a form shows at opening depends on parameters, stored requests and the
 * installation, so a test that needs a special mode sets these before open(). Answers are queued
 * with willAnswer() ahead of the click that asks, and told() hands over the messages gathered
 * since it was last read.
 */
#include "forms/grid.h"
#include "inventory/layouts/inventory_layouts.h"
#include "inventory/ui/inventory_forms.h"
#include "support/books.h"
#include "support/form_scenario.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace nivar {
namespace {

class TransferWindow : public FormScenario {
protected:
    TransferWindow() {
        workspace.add(inventoryForms());
        session.devices->layouts.add(inventoryLayouts());
    }
    // The thirteen-digit code as a user types it: code(1) is 7441000000001. The tables hold it
    // padded to fifteen digits, as 007441000000001, which is the form that SQL in these tests must
    // use.
    static QString code(int n) { return QString::number(7441000000000 + n); }
};

TEST_F(TransferWindow, ADirectTransferOfTwoProductsByKeys) {
    Form& form = open("infpinterb");
    EXPECT_EQ(form.windowTitle(), "Movimientos Interbodegas");
    EXPECT_FALSE(form.findChild<QWidget*>("CmdBusSolici")->isVisibleTo(&form));
    // From the movement type, the keys alone: each line appended brings the focus back to the product.
    type("{Tab}1{Tab}2{Tab}");
    EXPECT_EQ(form["cdesbodega1"].text(), "Tienda");
    EXPECT_EQ(form["cdesbodega2"].text(), "Bodega central");
    type(code(1) + "{Enter}");
    EXPECT_EQ(form["existorigen"].number(), 100);
    EXPECT_EQ(form["existdestino"].number(), 50);
    // Ctrl+A selects whatever the quantity already holds, so the 10 replaces it instead of being
    // added to its digits.
    type("{Ctrl+A}10{Enter}");
    EXPECT_EQ(QApplication::focusWidget(), &form["cnumproduc"].editor());
    // The second line is finished with Tab where the first was finished with Enter; both have to
    // append the line and return to the product.
    type(code(3) + "{Enter}{Ctrl+A}2{Tab}");
    EXPECT_EQ(QApplication::focusWidget(), &form["cnumproduc"].editor());
    const Grid& grid = form.control<Grid>("grddetalles");
    ASSERT_EQ(grid.rows().size(), 2);
    EXPECT_EQ(grid.rows()[0].text("cdescbodega"), "0001 Tienda");
    // While the grid has rows, which name the origin warehouse, the origin is locked. It opens
    // again below, once processing has emptied the grid.
    EXPECT_FALSE(form["ccodbodega1"].isEditable());
    photograph(form);
    user.willAnswer(Answer::Yes);
    click("cmdProcesar");
    EXPECT_THAT(user.told(), Contains("Movimiento procesado satisfactoriamente"));
    // Two movements are expected for each line, so 2 lines x 2 = 4. The count covers the whole
    // table and therefore relies on the sample data having no movements of type IN.
    EXPECT_EQ(rows("select count(*) from inmovinven where ctipodocum = 'IN'"), QStringList{"4"});
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports[0].layout, "inreintbod");
    EXPECT_EQ(form.control<Grid>("grddetalles").rows().size(), 0);
    EXPECT_TRUE(form["ccodbodega1"].isEditable());
    expectBooksBalance(db);
}

TEST_F(TransferWindow, ARefusedDestinationIsRefusedOnceForEachValueAndCanBeLeft) {
    const QString refused = "No existe la bodega seleccionada o no cumple con la condición de la otra bodega con "
                            "respecto a la autorización de movimientos";
    Form& form = open("infpinterb");
    form.focus("ccodbodega1");
    // The second Tab leaves the destination while it is still empty, which is enough for the
    // refusal, and the focus stays there.
    type("1{Tab}{Tab}");
    EXPECT_THAT(user.told(), Contains(refused));
    EXPECT_EQ(focused(), "ccodbodega2");
    // Left again unchanged, it lets the user go back to the origin; a new value is checked again.
    user.told();
    type("{Backtab}");
    EXPECT_EQ(focused(), "ccodbodega1");
    EXPECT_THAT(user.told(), IsEmpty());
    type("{Tab}99{Tab}");
    // ElementsAre fixes both the number and the order of the messages: the refusal first, then the
    // failed lookup, each told once for the 99.
    EXPECT_THAT(user.told(), ElementsAre(refused, "No existe la bodega: "));
    EXPECT_EQ(focused(), "ccodbodega2");
    type("{Tab}");
    // The product, entered without a destination, may say so; the destination says nothing again.
    EXPECT_THAT(user.told(), testing::Not(Contains(refused)));
    EXPECT_NE(focused(), "ccodbodega2");
    EXPECT_EQ(form["ccodbodega2"].text(), "");
    form.focus("ccodbodega2");
    type("{Ctrl+A}2{Tab}");
    EXPECT_EQ(form["cdesbodega2"].text(), "Bodega central");
    EXPECT_EQ(focused(), "cnumproduc");
    // A disabled button's key types nothing into the product, and Esc leaves a refused destination too.
    type("{Alt+G}");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    form.focus("ccodbodega2");
    type("{Ctrl+A}98{Tab}");
    EXPECT_EQ(focused(), "ccodbodega2");
    // Esc closes the form, which deletes itself.
    const QPointer<Form> shown = &form;
    type("{Escape}");
    // QPointer turns null when the form is destroyed, so this holds whether the deletion has
    // already run or is still pending. The reference taken from open() must not be used after
    // Escape.
    EXPECT_TRUE(!shown || !shown->isVisible());
}

TEST_F(TransferWindow, TheProductFieldWarnsWhenEnteredAndTheQuantityFollowsTheProductsDecimals) {
    Form& form = open("infpinterb");
    form.focus("cnumproduc");
    // Runs the event loop for 20 ms, so that a warning queued by the focus change has arrived
    // before the messages are read. In the second wait it gives an unwanted warning time to
    // appear.
    QTest::qWait(20);
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar la bodega de origen"));
    form.focus("ccodbodega1");
    type("1{Tab}2{Tab}");
    form.focus("cnumproduc");
    QTest::qWait(20);
    EXPECT_TRUE(user.told().isEmpty());
    // The cheese is sold by weight, with decimals; the rice by the unit.
    type("1{Tab}");
    EXPECT_EQ(form["ncantidad"].rules().mask, "999,999,999.9999");
    form.focus("cnumproduc");
    // Changing the product on the same line has to replace the mask too, dropping the four
    // decimals that the cheese had set.
    type("{Ctrl+A}" + code(1) + "{Tab}");
    EXPECT_EQ(form["ncantidad"].rules().mask, "999,999,999");
}

TEST_F(TransferWindow, RequestModeSignsOnToTheDestinationAndClosesWhenNoneIsLeft) {
    given("update inbodegas set cautmovint = 'S'");
    given("update inparametr set cutisoltra = 'S'");
    // One pending request, in state N, for 5 units of rice in warehouse 0002. The text in
    // cnombrsoli is what the form shows in TxtSolicit.
    given("insert into inaumovint (cllavedocu, ctipodocum, ccodmovinv, cnumproduc, cunimedida, ncantidad, ccodbodega, "
          "ccodbodego, cnombrsoli, cestadomov, ccondimovi) values ('IN0006000000000000009', 'IN', '0006', "
          "'007441000000001', '0001', 5, '0002', '0001', 'REPOSICION DE ARROZ', 'N', 'N')");
    // The sign-on dialog comes up while open() is still running, so its handler must be in place
    // before that call.
    inDialog("infplogbod", [&](Form& dialog) {
        photograph(dialog);
        dialog["codigo"].set("0002");
        type("{Enter}");
    });
    Form& form = open("infpinterb");
    EXPECT_EQ(form["TxtSolicit"].text(), "REPOSICION DE ARROZ");
    EXPECT_TRUE(form.findChild<QWidget*>("cmdSalvar")->isVisibleTo(&form));
    EXPECT_FALSE(form.findChild<QWidget*>("cmdbuscar")->isVisibleTo(&form));
    EXPECT_FALSE(form["cnumproduc"].isEditable());
    EXPECT_EQ(form["ncantidad"].number(), 5);
    photograph(form, "infpinterb-solicitud");
    user.willAnswer(Answer::Yes);
    click("cmdProcesar");
    EXPECT_THAT(rows("select cestadomov from inaumovint"), ElementsAre("P"));
    // The stock of rice in 0002 starts at 50, the figure the first test sees as existdestino, and
    // the 5 requested bring it to 55.
    EXPECT_EQ(
        value("select nexistenci from inexistenc where ccodbodega = '0002' and cnumproduc = '007441000000001'").text(),
        "55");
    EXPECT_THAT(user.told(), Contains("No existen solicitudes pendientes para esta bodega."));
    expectBooksBalance(db);
}

TEST_F(TransferWindow, TheClosingAsksThenMovesThePeriodToHistory) {
    Form& form = open("infpcierre");
    // The child is looked for first, so the control is asked about its visibility where the form
    // has it; absent and hidden both pass.
    EXPECT_FALSE(form.findChild<QWidget*>("ndiasresta") && form["ndiasresta"].box().isVisibleTo(&form));
    user.willAnswer(Answer::No);
    click("cmdProcesar");
    // Declining keeps the movements. It also proves that there was something to close, without
    // which the zero count further down would show nothing.
    EXPECT_NE(rows("select count(*) from inmovinven"), QStringList{"0"});
    user.willAnswer(Answer::Yes);
    click("cmdProcesar");
    EXPECT_THAT(user.notices, Contains("Procesando movimientos, puede durar varios minutos..."));
    EXPECT_THAT(user.told(), Contains("Cierre de inventarios realizado satisfactoriamente"));
    EXPECT_EQ(rows("select count(*) from inmovinven"), QStringList{"0"});
    EXPECT_EQ(rows("select count(*) from incierres"), QStringList{"1"});
}

TEST_F(TransferWindow, AnotherDateIsOfferedWhereTheInstallationClosesSo) {
    atInstallation("0226");
    Form& form = open("infpcierre");
    EXPECT_TRUE(form["lotradate"].box().isVisibleTo(&form));
    EXPECT_FALSE(form["ndiasresta"].isEditable());
    photograph(form, "infpcierre-0226");
    form["lotradate"].set("S");
    // The days become editable after the refresh, which has the form work out again what the
    // chosen option allows.
    form.refresh();
    EXPECT_TRUE(form["ndiasresta"].isEditable());
}

TEST_F(TransferWindow, TheLayerViewListsThePurchasesOfAProductAndTriesACost) {
    Form& form = open("infpvaluac");
    EXPECT_EQ(form.windowTitle(), "Cambio de Costo de Productos");
    type(code(39) + "{Tab}");
    EXPECT_EQ(form["ctipvaluac"].text(), "F");
    EXPECT_FALSE(form["nnuevocost"].isEditable());
    Grid& layers = form.control<Grid>("grdcompras");
    ASSERT_EQ(layers.rows().size(), 1);
    EXPECT_EQ(layers.rows()[0].text("ccompania"), "Distribuidora La Cosecha S.A.");
    EXPECT_EQ(layers.rows()[0].text("cnumdocume"), "000000000000457");
    click("cmdProcesar");
    EXPECT_THAT(user.told(), ElementsAre("No han sido modificados los costos del producto"));
    const Decimal cost = layers.rows()[0].number("npreciocos");
    // The new cost is set relative to the one read, so the sample price can change freely. A rise
    // of 2 with a difference of 100 corresponds to 50 units.
    layers.setCell(0, "nuevocosto", cost + 2);
    // The cell is set from code, so the edit is reported by hand for the form to recompute the
    // difference.
    layers.onEdit(0, "nuevocosto");
    EXPECT_EQ(form["ndiferenc"].number(), 100);
    photograph(form);
}

} // namespace
} // namespace nivar
