#include "orders/ui/orders_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class AuthorisationWindow : public FormScenario {
protected:
    AuthorisationWindow() { workspace.add(ordersForms()); }
};

TEST_F(AuthorisationWindow, ASearchThatFindsNoInvoiceSaysSoAndTheHistoryFindsTheClosedOne) {
    // The register's close has moved the supplier's invoice into the history.
    given("insert into fahdocumen (nconsdocum, cnumdocume, ccodigocaj, cstatdocum, dfechacrea, nmontotota, cnombrecli)"
          " values (5002, '000000000000101', '0001', 'N', '2026-12-20 11:00', 5000, 'Eva')");
    given("insert into fahdetadoc (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad)"
          " values (5002, 1, '007441000000001', 'ARROZ', 2)");
    given("insert into fahpagodoc (nconsdocum, ccodformpa, ccodigolin) values (5002, '05', '0001')");
    Form& form = open("fafpautori");
    type("{F5}0001{Tab}{Enter}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No se encontraron facturas del proveedor por autorizar antes del "
                                                  "cierre.\nLas de los periodos cerrados se buscan con el botón H")));
    EXPECT_TRUE(form["cnumdocume"].isEmpty());

    inDialog("busquedas", "{F10}");
    click("cmdFacturaH");
    EXPECT_EQ(form["cnumdocume"].text(), "000000000000101");
    EXPECT_THAT(user.told(), IsEmpty());

    // Nor is the history's list shown empty.
    given("delete from fahpagodoc");
    click("cmdFacturaH");
    EXPECT_THAT(user.told().back(), Mentions("No se encontraron facturas del proveedor por autorizar en los periodos"));
}

// Revertir left the refused supplier in Proveedor, since the authorisation cleared had no supplier either; the next
// authorisation began with it, and F2 refused it again.
TEST_F(AuthorisationWindow, AChangeRevertedAfterARefusedSupplierStartsTheNextAuthorisationClean) {
    Form& form = open("fafpautori");
    type("{F5}9999{Tab}");
    EXPECT_THAT(user.told(), ElementsAre("El proveedor no esta definido."));
    type("{F4}");
    EXPECT_EQ(form["ccodprovee"].text(), "");
    type("{F5}");
    EXPECT_EQ(form["ccodprovee"].text(), "");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar el proveedor."));
    // The next supplier is taken as typed.
    type("0001{Tab}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(form["ccodprovee"].text(), "0001");
}

} // namespace
} // namespace nivar
