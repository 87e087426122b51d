/*
 * Drives the order window and the invoice authorisation window by keys and mouse clicks, then
 * compares what the widgets show, what the OrderEntry behind the form holds and what the tables
 * store. OrderWindow registers the forms and builds a sample order; StoredOrderWindow adds storing
 * that order and loading it through the search dialog. Tests that need an existing order store it
 * first and open the window afterwards. Answers to questions and keys for a dialog are queued
 * before the key or click that calls for them.
 */
#include "forms/grid.h"
#include "orders/layouts/orders_layouts.h"
#include "orders/order_posting.h"
#include "orders/order_print.h"
#include "orders/ui/order_form.h"
#include "orders/ui/orders_forms.h"
#include "support/form_scenario.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>

namespace nivar {
namespace {

class OrderWindow : public FormScenario {
protected:
    // The forms have to be in the workspace before a test calls open(). The counter is fixed at 3
    // so that the number of the first new order can be checked as text.
    OrderWindow() {
        workspace.add(ordersForms());
        given("update faparametr set nnumpedido = 3, cpidetipop = 'N'");
    }

    // The first F6 starts a line and the second stores it, so the order must be in entry with no
    // line open when this is called. An empty discount leaves ndescuento as the form has it
    // instead of typing a blank into it.
    void enterLine(Form& form, const QString& product, const QString& discount = {}) {
        type("{F6}");
        form["ccodbodega"].enter("0001");
        form["cnumproduc"].enter(product);
        if (!discount.isEmpty())
            form["ndescuento"].enter(discount);
        type("{F6}");
    }

    /// A delivery to the associate's home, product 2.
    static OrderLine delivery() {
        // The total is the price with 13 percent added: 2000 x 1.13 = 2260. Neither ccodbodega nor
        // cmaneexist is given, unlike in the rice line of a later test, which belongs to a
        // warehouse and has stock.
        return {.cnumproduc = "000000000000002",
                .cunimedida = "UNI",
                .cdescprodu = "ENTREGA A DOMICILIO",
                .ncantidad = 1,
                .npreciouni = 2000,
                .npreciotot = 2260,
                .ccodoperac = "00"};
    }
    /// An order of associate 1001 on credit line 01 for the delivery.
    OrderHeader deliveryHeader() const {
        // The total repeats the npreciotot of delivery(), the one line these tests save with this
        // header, so the two amounts are changed together. It reads the session's work date, so it
        // cannot be static as delivery() is.
        return {.ccodtipcli = "0001",
                .cnombrecli = "ARAYA MONGE ANA LUCÍA",
                .cidasociad = "1001",
                .clineacred = "01",
                .dfechacrea = session.workDate(),
                .nmontotota = 2260};
    }
};

// One order goes through its whole life here: entered while mantenimiento is 1, saved as P,
// reported, then voided to A. Each stage starts from what the one before it left, so the blocks
// cannot be reordered or run alone.
TEST_F(OrderWindow, AClerkEntersSavesPrintsAndVoidsAnOrderByKeys) {
    Form& form = open("fafppedido");
    // This has to be checked before F5, because F5 is what opens the field and puts the focus in
    // it.
    EXPECT_FALSE(form["cidasociad"].editor().isEnabled());
    // One button and one key do two jobs: F5 starts an order when none is in entry and saves it
    // when one is. The tool tip, read here and again after F5, tells which of the two comes next.
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Agregar nuevo pedido (F5)");
    type("{F5}");
    // The counter's 3 comes out padded with zeros to fifteen digits.
    EXPECT_EQ(form["cnumpedido"].text(), "000000000000003");
    EXPECT_EQ(focused(), "cidasociad");
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Guardar el nuevo pedido (F5)");
    EXPECT_FALSE(form.control("cmdImprimir").isEnabled());
    form["cidasociad"].enter("1001");
    form["cAtencion"].enter("Compras");
    // The name was not typed: it follows from the associate's number. Reading it from the entry's
    // header shows that it reached the order and not just a widget.
    EXPECT_EQ(static_cast<OrderForm&>(form).entry().header().cnombrecli, "ARAYA MONGE ANA LUCÍA");
    enterLine(form, "7441000000001");
    enterLine(form, "2", "10");
    Grid& grid = form.control<Grid>("grdDetalle");
    // An ASSERT, since the next check reads rows()[1], which is past the end if a line was not
    // stored.
    ASSERT_EQ(grid.rows().size(), 2);
    EXPECT_EQ(grid.rows()[1].text("cdescprodu"), "ENTREGA A DOMICILIO");
    // The 10 percent discount comes off before the 13 percent is added: 2000 - 200 = 1800, and
    // 1800 x 1.13 = 2034.
    EXPECT_EQ(form["npreciotot"].value().number(), 2034);
    photograph(form);

    // From the grid M opens the selected line, Ins starts one and Supr asks to delete the selected one; F5 waits
    // while a line is open.
    OrderEntry& entry = static_cast<OrderForm&>(form).entry();
    EXPECT_EQ(form.control("cmdBorraItem").toolTip(), "Borrar (Supr)");
    form.focus("grdDetalle");
    type("{M}");
    EXPECT_EQ(entry.lineMode(), LineMode::Modify);
    type("{F5}");
    // Still 1, so the F5 just typed did not save: the order stays in entry because its line is
    // open in Modify mode.
    EXPECT_EQ(entry.mantenimiento(), 1);
    // This click leaves the open line, and the same click does so after Ins. A line left open
    // would also hold back the F5 that saves the order further down.
    click("cmdModificaItem");
    form.focus("grdDetalle");
    type("{Ins}");
    EXPECT_EQ(entry.lineMode(), LineMode::New);
    click("cmdModificaItem");
    form.focus("grdDetalle");
    // The answer is queued first because the question comes up while Del is being handled.
    // Answering No keeps both rows, which the row counts of the reports below rely on.
    user.willAnswer(Answer::No);
    type("{Del}");
    EXPECT_THAT(user.questions, Contains(QString("¿Desea eliminar el producto actual?")));
    EXPECT_EQ(grid.rows().size(), 2);

    type("{F5}");
    EXPECT_EQ(form["cnumpedido"].text(), "000000000000003");
    EXPECT_TRUE(form.control("cmdImprimir").isEnabled());
    // One text checks two columns. In PostgreSQL || gives null when either side is null, so a
    // missing state or attention fails the check too.
    EXPECT_EQ(value("select cstatdocum || catencion from faencapedi"), "PCompras");

    // The print goes to the print dialog, in the standard layout.
    const Report report = orderReport(session, static_cast<OrderForm&>(form).entry().header());
    EXPECT_EQ(report.layout, "fareprofor");
    EXPECT_EQ(report.rows.size(), 2);
    EXPECT_EQ(report.rows[0].text("estado"), "PENDIENTE");
    EXPECT_EQ(report.rows[1].text("cdescripcionformapago"), "Ninguna");
    const Report suppliers = supplierProformaReport(session, static_cast<OrderForm&>(form).entry().header());
    EXPECT_EQ(suppliers.layout, "fareprofo1");
    EXPECT_EQ(suppliers.rows.size(), 2);

    user.willAnswer(Answer::Yes);
    click("cmdAnular");
    EXPECT_THAT(user.told(), Contains(QString("El pedido fue anulado satisfactoriamente")));
    EXPECT_EQ(form["cstatdocum"].value().text(), "A");
    // The void has left the order in state A, and that state is what turns this click into a
    // refusal.
    click("cmdModificar");
    EXPECT_THAT(user.told(), Contains(QString("El estado del documento no permite modificarlo")));
}

// The request's nstatusoli is the thread to follow: 1 while it is in force, 0 while the order is
// being modified, and 1 again however the modification is left, by Cancel or by the destruction of
// the window.
TEST_F(OrderWindow, AModificationIsLeftWithTheRightsTakenAndTheWindowThatGoesPutsItsRequestBack) {
    session.menuGrants = [](Session&, const QString&) { return true; };
    given("update faparametr set ccreasolic = 'S'");
    const SavedOrder saved =
        salvar(session, {.header = deliveryHeader(), .lines = {delivery()}, .settings = {.ccreasolic = true}});
    // Runs the query at each call, so the same lambda shows the state before, during and after a
    // modification.
    const auto requestState = [&] {
        return value("select nstatusoli from crsolicred where cnumsolici = :r", {{"r", saved.cnumsolici}});
    };
    // The rights are taken last: F4 needs them to start the modification, and what follows must
    // work without them. A pointer is returned, not a reference, because the variable that
    // receives it is assigned again for the second round.
    auto modify = [&] {
        Form& form = open("fafppedido");
        OrderEntry& entry = static_cast<OrderForm&>(form).entry();
        entry.cargar_pedido(saved.cnumpedido);
        form.refresh();
        type("{F4}");
        EXPECT_EQ(entry.mantenimiento(), 2);
        EXPECT_EQ(requestState(), 0);
        takeEveryRight();
        return &form;
    };

    // Salir and Esc wait for the modification to be saved or cancelled; Cancel needs no right.
    Form* form = modify();
    EXPECT_FALSE(form->control("cmdSalir").isEnabled());
    type("{Esc}");
    ASSERT_TRUE(form->isVisible());
    click("cmdModificar");
    // cmdModificar, which starts a modification, cancels it while one stands. The request is back
    // at 1 and the user was told nothing, so no right was asked for on the way.
    EXPECT_EQ(static_cast<OrderForm*>(form)->entry().mantenimiento(), 0);
    EXPECT_EQ(requestState(), 1);
    EXPECT_THAT(user.told(), IsEmpty());

    // The window that goes with a modification standing, as when a failure ends the program, leaves it.
    session.menuGrants = [](Session&, const QString&) { return true; };
    form = modify();
    // The destructor runs while mantenimiento is still 2. The pointer is invalid from here on, so
    // the checks that follow read the tables and not the form.
    delete form;
    EXPECT_EQ(requestState(), 1);
    EXPECT_EQ(value("select cstatdocum from faencapedi"), "P");
}

/// The delivery's order stored with a note, loaded in the window by F3 and Enter.
class StoredOrderWindow : public OrderWindow {
protected:
    // Comes back with the order loaded and no modification started; a test presses F4 itself.
    Form& openStoredOrder() {
        OrderHeader header = deliveryHeader();
        header.cnotadocum = "ENTREGAR EN LA TARDE";
        salvar(session, {.header = header, .lines = {delivery()}});
        Form& form = open("fafppedido");
        loadAgain("{Enter}{Enter}");
        return form;
    }
    // The keys are handed over before F3 because the dialog that F3 opens is what takes them.
    void loadAgain(const QString& keys) {
        inDialog("busquedas", keys);
        type("{F3}");
    }
    /// The caption that the credit line's list shows.
    QString creditLineShown(Form& form) { return dynamic_cast<QComboBox&>(form["ccodigolin"].editor()).currentText(); }
    /// Chooses an item of a list with the mouse, as the user does in the list that the click opens.
    void chooseWithTheMouse(Form& form, const QString& list, const QString& caption) {
        // The cast to a reference throws std::bad_cast if the field's editor is no combo box, so a
        // wrong field name ends the test at once.
        auto& box = dynamic_cast<QComboBox&>(form[list].editor());
        // The list takes a click as soon as it is open, not only after a double click's time, as a user's comes.
        QStyleHints& hints = *QGuiApplication::styleHints();
        // The style hints belong to the whole application. The guard is set up before the first
        // ASSERT, so the old interval comes back even when an ASSERT returns early.
        const int interval = hints.mouseDoubleClickInterval();
        hints.setMouseDoubleClickInterval(0);
        const auto restore = qScopeGuard([&] { hints.setMouseDoubleClickInterval(interval); });
        QTest::mouseClick(&box, Qt::LeftButton);
        ASSERT_TRUE(box.view()->isVisible());
        QApplication::processEvents();
        // findText compares the whole caption, case included, so the caption must be given just as
        // the list shows it. visualRect answers in the viewport's coordinates, which is why the
        // click goes to the viewport and not to the view.
        const QModelIndex item = box.model()->index(box.findText(caption), 0);
        QTest::mouseClick(box.view()->viewport(), Qt::LeftButton, {}, box.view()->visualRect(item).center());
        // The list closing is the sign that the click was taken. A failed ASSERT leaves this
        // helper only; the test that called it goes on.
        ASSERT_FALSE(box.view()->isVisible());
    }
};

// A text typed in Observ stayed on the screen after Cancel, and after the order was loaded again, while the order
// was back as stored.
TEST_F(StoredOrderWindow, ACancelledChangeAndTheOrderLoadedAgainShowTheStoredText) {
    Form& form = openStoredOrder();
    OrderEntry& entry = static_cast<OrderForm&>(form).entry();
    ASSERT_EQ(form["cnotadocum"].text(), "ENTREGAR EN LA TARDE");
    type("{F4}");
    ASSERT_EQ(entry.mantenimiento(), 2);
    form.focus("cnotadocum");
    type("LLAMAR ANTES");
    // The same key that started the modification cancels it: mantenimiento goes from 2 back to 0
    // and nothing typed in between is kept.
    type("{F4}");
    EXPECT_EQ(entry.mantenimiento(), 0);
    EXPECT_EQ(entry.header().cnotadocum, "ENTREGAR EN LA TARDE");
    EXPECT_EQ(form["cnotadocum"].text(), "ENTREGAR EN LA TARDE");
    // Both key sequences load the order from the search dialog; SCOPED_TRACE names the one that
    // fails.
    for (const char* keys : {"{Enter}{Enter}", "{F10}"}) {
        SCOPED_TRACE(keys);
        loadAgain(keys);
        EXPECT_EQ(form["cnotadocum"].text(), "ENTREGAR EN LA TARDE");
    }
    // Nothing of it is read again by the next change.
    type("{F4}");
    type("{F5}");
    // Nothing was typed between this F4 and F5, so the save writes what the window held. A
    // leftover "LLAMAR ANTES" would have reached the table here.
    EXPECT_EQ(value("select cnotadocum from faencapedi"), "ENTREGAR EN LA TARDE");
}

// Two lines carry code 01 (a line of credit and one of the receivables'): the second, chosen, was saved as code 01,
// which the list shows as the first, and the save said "Pedido salvado satisfactoriamente".
TEST_F(StoredOrderWindow, ACreditLineWhoseCodeAnotherCarriesIsRefusedAndAnotherIsSavedAsChosen) {
    Form& form = openStoredOrder();
    OrderEntry& entry = static_cast<OrderForm&>(form).entry();
    ASSERT_EQ(creditLineShown(form), "Compras en el comisariato");
    type("{F4}");
    chooseWithTheMouse(form, "ccodigolin", "Crédito a 30 días");
    EXPECT_THAT(user.told(), Contains(Mentions("Crédito a 30 días tiene el código 01 de Compras en el comisariato")));
    type("{F5}");
    // The 2 shows that F5 did not save: the modification still stands, and the next choice
    // continues it without another F4.
    EXPECT_EQ(entry.mantenimiento(), 2);
    // Kept in a variable so that both checks look at the same messages.
    const QStringList told = user.told();
    EXPECT_THAT(told, Contains(Mentions("tiene el código 01")));
    EXPECT_THAT(told, testing::Not(Contains(Mentions("Pedido salvado"))));
    // This value alone cannot prove the refusal, because both credit lines carry 01. The standing
    // modification and the absent "Pedido salvado" prove it.
    EXPECT_EQ(value("select clineacred from faencapedi"), "01");

    chooseWithTheMouse(form, "ccodigolin", "Electrodomésticos");
    type("{F5}");
    ASSERT_EQ(entry.mantenimiento(), 0);
    EXPECT_EQ(value("select clineacred from faencapedi"), "02");
    EXPECT_EQ(creditLineShown(form), "Electrodomésticos");
    // After loading again, the caption has to come from the stored code 02 and no longer from the
    // choice made in the list.
    loadAgain("{F10}");
    EXPECT_EQ(creditLineShown(form), "Electrodomésticos");
    // The line that first carries the code is chosen as any other.
    type("{F4}");
    chooseWithTheMouse(form, "ccodigolin", "Compras en el comisariato");
    type("{F5}");
    ASSERT_EQ(entry.mantenimiento(), 0);
    EXPECT_EQ(value("select clineacred from faencapedi"), "01");
    EXPECT_EQ(creditLineShown(form), "Compras en el comisariato");
}

// An order whose line is stored with warehouse 0002, loaded: the grid's Bodega was empty and Existencia 0.
TEST_F(StoredOrderWindow, ALoadedLineShowsItsWarehouseAndItsStockThere) {
    // Warehouse 0002 differs from the 0001 that enterLine types. The total is plain quantity by
    // price, 2 x 1000 = 2000.
    OrderLine rice{.cnumproduc = "007441000000001",
                   .ccodbodega = "0002",
                   .cunimedida = "0001",
                   .cdescprodu = "ARROZ",
                   .ncantidad = 2,
                   .npreciouni = 1000,
                   .npreciotot = 2000,
                   .cmaneexist = true,
                   .ccodoperac = "00"};
    // openStoredOrder() would store the delivery, so this order is saved and loaded step by step
    // here.
    salvar(session, {.header = deliveryHeader(), .lines = {rice}});
    const Bindings place{{"product", rice.cnumproduc}, {"warehouse", "0002"}};
    const Decimal stock =
        value("select nexistenci from inexistenc where cnumproduc = :product and ccodbodega = :warehouse", place)
            .number();
    // With a stock of 0 the last check could not tell a loaded figure from a field that was never
    // filled.
    ASSERT_GT(stock, 0);
    Form& form = open("fafppedido");
    loadAgain("{Enter}{Enter}");
    const Table& rows = form.control<Grid>("grdDetalle").rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().text("cdesbodega"),
              value("select cdesbodega from inbodegas where ccodbodega = :warehouse", place).text());
    EXPECT_EQ(form["ccodbodega"].text(), "0002");
    EXPECT_EQ(form["nexistenci"].number(), stock);
}

// F4 on the credit line's open list closed the list and left the modification standing.
TEST_F(StoredOrderWindow, F4OnAnOpenListCancelsTheModification) {
    Form& form = openStoredOrder();
    OrderEntry& entry = static_cast<OrderForm&>(form).entry();
    auto& box = dynamic_cast<QComboBox&>(form["ccodigolin"].editor());
    typeAhead("{F4}");
    ASSERT_EQ(entry.mantenimiento(), 2);
    form.focus("ccodigolin");
    typeAhead(" ");
    ASSERT_TRUE(box.view()->isVisible());
    // Down moves the highlight before F4 comes, so the final check also shows that the highlighted
    // line was not taken as the choice.
    typeAhead("{Down}{F4}");
    EXPECT_FALSE(box.view()->isVisible());
    EXPECT_EQ(entry.mantenimiento(), 0);
    EXPECT_EQ(creditLineShown(form), "Compras en el comisariato");
}

TEST_F(OrderWindow, TheLayoutFollowsTheInstallation) {
    const OrderHeader none;
    // Two different refusals: a header with no number means that no order was chosen, while number
    // 99 is well formed but matches no stored order.
    EXPECT_EQ(refusalOf([&] { orderReport(session, none); }), "Debe seleccionar el pedido a imprimir");
    EXPECT_EQ(refusalOf([&] { orderReport(session, {.cnumpedido = "000000000000099"}); }),
              "No existen datos para imprimir");
    // One header and one line are enough for the report to have data; the loop then changes
    // nothing but the installation.
    given("insert into faencapedi (cnumpedido, ccodigousu, ccodformpa) values ('000000000000001', 'ADMIN', '')");
    given("insert into fadetapedi (cnumpedido, cnumproduc, cunimedida) values ('000000000000001', "
          "'000000000000002', '0001')");
    // Only the first element spells out std::pair; the braces of the others take its type. The
    // last one, 0001, leads to the same layout that the first test of this file expects.
    for (const auto& [installation, layout] : {std::pair{"E002", "proforma_vereruv"},
                                               {"E003", "cotizacion_marquio"},
                                               {"0057", "cotizacion_lomira"},
                                               {"0182", "fareponvel"},
                                               {"0200", "fareprofo6"},
                                               {"0171", "fareprofo7"},
                                               {"0001", "fareprofor"}}) {
        atInstallation(installation);
        EXPECT_EQ(orderReport(session, {.cnumpedido = "000000000000001"}).layout, layout) << installation;
    }
}

/// An invoice charged to supplier 0001, which bought 2 rights.
TEST_F(OrderWindow, AClerkAuthorisesTheTicketsOfAnInvoiceAndPrintsThem) {
    // Written as insert or update, so the rate is 510 whether or not that day already has a row.
    given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) values "
          "('002', '2026-12-20', 500, 510) on conflict (ccodmoneda, dfechatipo) do update set ntipocamve = 510");
    given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cstatdocum, dfechacrea, nmontotota, "
          "cnombrecli) values (5001, '000000000000101', '0001', 'N', '2026-12-20 10:00', 10200, 'Ana')");
    // The quantity of 2 is what the form later shows as nderechos.
    given("insert into fadetadocu (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad) values "
          "(5001, 1, '007441000000001', 'TEMPORADA ALTA', 2)");
    given("insert into fapagodocu (nconsdocum, ccodformpa, ccodigolin) values (5001, '05', '0001')");
    Form& form = open("fafpautori");
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Nuevo (F5)");
    EXPECT_EQ(form.control<QAbstractButton>("cmdGuardaItem").text(), "Guardar Item (F6)");
    EXPECT_EQ(form["nmontonaci"].label()->text(), "Monto en Colones");
    click("cmdNuevo");
    form["ccodprovee"].enter("1");
    form.refresh();
    EXPECT_EQ(form["ccompania"].value().text(), "Distribuidora La Cosecha S.A.");
    inDialog("busquedas", "{Enter}{Enter}");
    type("{F2}");
    EXPECT_EQ(form["cnumdocume"].value().text(), "000000000000101");
    EXPECT_EQ(form["nderechos"].value().number(), 2);
    // 10200 / 510 = 20, so the amount is converted at ntipocamve; ntipocamco would give 10200 /
    // 500 = 20.4.
    EXPECT_EQ(form["nmontoextr"].value().number(), 20);
    // Two tickets of quantity 1 add up to the 2 rights. The text is typed in lower case on
    // purpose: the route and the stored names are expected in capitals below.
    for (const char* name : {"ana mora", "luis mora"}) {
        form["cnombre"].enter(name);
        form["cruta"].enter("sjo-lir");
        form["ncantidad"].enter(1);
        type("{F6}");
    }
    EXPECT_EQ(form.control<Grid>("grdDetalle").rows().size(), 2);
    EXPECT_EQ(form["cruta"].value().text(), "SJO-LIR");
    form["creservaci"].enter("R-1");
    photograph(form);
    type("{F5}");
    EXPECT_EQ(rows("select cnombre from fadetautor order by nlinea"), (QStringList{"ANA MORA", "LUIS MORA"}));
    EXPECT_EQ(form["nconsautor"].value().integer(), 101);

    // Ctrl+P prints, so the layouts must be there before it. The first test builds its reports
    // without printing them and does without this.
    session.devices->layouts.add(ordersLayouts());
    type("{Ctrl+P}");
    ASSERT_EQ(output.reports.size(), 1);
    // Printing moves the authorisation to state I, first in the table and then on the form, and in
    // that state cmdImprimir is disabled.
    EXPECT_EQ(value("select cestadauto from faencautor"), "I");
    EXPECT_EQ(form["cestadauto"].text(), "I") << "the form shows the state that the print left";
    EXPECT_FALSE(form.control("cmdImprimir").isEnabled());
}

} // namespace
} // namespace nivar
