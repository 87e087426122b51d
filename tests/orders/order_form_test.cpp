#include "forms/grid.h"
#include "orders/layouts/orders_layouts.h"
#include "orders/order_posting.h"
#include "orders/order_print.h"
#include "orders/ui/order_form.h"
#include "orders/ui/orders_forms.h"
#include "support/form_scenario.h"

#include <QAbstractButton>
#include <QLabel>

namespace nivar {
namespace {

class OrderWindow : public FormScenario {
protected:
    OrderWindow() {
        workspace.add(ordersForms());
        given("update faparametr set nnumpedido = 3, cpidetipop = 'N'");
    }

    void enterLine(Form& form, const QString& product, const QString& discount = {}) {
        type("{F6}");
        form["ccodbodega"].enter("0001");
        form["cnumproduc"].enter(product);
        if (!discount.isEmpty())
            form["ndescuento"].enter(discount);
        type("{F6}");
    }
};

TEST_F(OrderWindow, AClerkEntersSavesPrintsAndVoidsAnOrderByKeys) {
    Form& form = open("fafppedido");
    EXPECT_FALSE(form["cidasociad"].editor().isEnabled());
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Agregar nuevo pedido (F5)");
    type("{F5}");
    EXPECT_EQ(form["cnumpedido"].text(), "000000000000003");
    EXPECT_EQ(focused(), "cidasociad");
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Guardar el nuevo pedido (F5)");
    EXPECT_FALSE(form.control("cmdImprimir").isEnabled());
    form["cidasociad"].enter("1001");
    form["cAtencion"].enter("Compras");
    EXPECT_EQ(static_cast<OrderForm&>(form).entry().header().cnombrecli, "ARAYA MONGE ANA LUCÍA");
    enterLine(form, "7441000000001");
    enterLine(form, "2", "10");
    Grid& grid = form.control<Grid>("grdDetalle");
    ASSERT_EQ(grid.rows().size(), 2);
    EXPECT_EQ(grid.rows()[1].text("cdescprodu"), "ENTREGA A DOMICILIO");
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
    EXPECT_EQ(entry.mantenimiento(), 1);
    click("cmdModificaItem");
    form.focus("grdDetalle");
    type("{Ins}");
    EXPECT_EQ(entry.lineMode(), LineMode::New);
    click("cmdModificaItem");
    form.focus("grdDetalle");
    user.willAnswer(Answer::No);
    type("{Del}");
    EXPECT_THAT(user.questions, Contains(QString("¿Desea eliminar el producto actual?")));
    EXPECT_EQ(grid.rows().size(), 2);

    type("{F5}");
    EXPECT_EQ(form["cnumpedido"].text(), "000000000000003");
    EXPECT_TRUE(form.control("cmdImprimir").isEnabled());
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
    click("cmdModificar");
    EXPECT_THAT(user.told(), Contains(QString("El estado del documento no permite modificarlo")));
}

TEST_F(OrderWindow, AModificationIsLeftWithTheRightsTakenAndTheWindowThatGoesPutsItsRequestBack) {
    session.menuGrants = [](Session&, const QString&) { return true; };
    given("update faparametr set ccreasolic = 'S'");
    const OrderLine delivery{.cnumproduc = "000000000000002",
                             .cunimedida = "UNI",
                             .cdescprodu = "ENTREGA A DOMICILIO",
                             .ncantidad = 1,
                             .npreciouni = 2000,
                             .npreciotot = 2260,
                             .ccodoperac = "00"};
    const SavedOrder saved = salvar(session, {.header = {.ccodtipcli = "0001",
                                                         .cnombrecli = "ARAYA MONGE ANA LUCÍA",
                                                         .cidasociad = "1001",
                                                         .clineacred = "01",
                                                         .dfechacrea = session.workDate(),
                                                         .nmontotota = 2260},
                                              .lines = {delivery},
                                              .settings = {.ccreasolic = true}});
    const auto requestState = [&] {
        return value("select nstatusoli from crsolicred where cnumsolici = :r", {{"r", saved.cnumsolici}});
    };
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
    EXPECT_EQ(static_cast<OrderForm*>(form)->entry().mantenimiento(), 0);
    EXPECT_EQ(requestState(), 1);
    EXPECT_THAT(user.told(), IsEmpty());

    // The window that goes with a modification standing, as when a failure ends the program, leaves it.
    session.menuGrants = [](Session&, const QString&) { return true; };
    form = modify();
    delete form;
    EXPECT_EQ(requestState(), 1);
    EXPECT_EQ(value("select cstatdocum from faencapedi"), "P");
}

TEST_F(OrderWindow, TheLayoutFollowsTheInstallation) {
    const OrderHeader none;
    EXPECT_EQ(refusalOf([&] { orderReport(session, none); }), "Debe seleccionar el pedido a imprimir");
    EXPECT_EQ(refusalOf([&] { orderReport(session, {.cnumpedido = "000000000000099"}); }),
              "No existen datos para imprimir");
    given("insert into faencapedi (cnumpedido, ccodigousu, ccodformpa) values ('000000000000001', 'ADMIN', '')");
    given("insert into fadetapedi (cnumpedido, cnumproduc, cunimedida) values ('000000000000001', "
          "'000000000000002', '0001')");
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
    given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) values "
          "('002', '2026-12-20', 500, 510) on conflict (ccodmoneda, dfechatipo) do update set ntipocamve = 510");
    given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cstatdocum, dfechacrea, nmontotota, "
          "cnombrecli) values (5001, '000000000000101', '0001', 'N', '2026-12-20 10:00', 10200, 'Ana')");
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
    EXPECT_EQ(form["nmontoextr"].value().number(), 20);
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

    session.devices->layouts.add(ordersLayouts());
    type("{Ctrl+P}");
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(value("select cestadauto from faencautor"), "I");
    EXPECT_EQ(form["cestadauto"].text(), "I") << "the form shows the state that the print left";
    EXPECT_FALSE(form.control("cmdImprimir").isEnabled());
}

} // namespace
} // namespace nivar
