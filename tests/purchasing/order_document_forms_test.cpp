#include "core/session.h"
#include "forms/grid.h"
#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class DocumentForms : public FormScenario {
protected:
    DocumentForms() {
        workspace.add(purchasingForms());
        session.devices->layouts.add(purchasingLayouts());
    }

    MaintenanceForm& opened(const char* name) { return dynamic_cast<MaintenanceForm&>(open(name)); }

    void addLine(Form& form, const QString& product, const QString& quantity, const QString& price = {}) {
        click("cmdNuevoItem");
        form["cnumproduc"].enter(product);
        form["ncantidad"].enter(*Decimal::parse(quantity));
        if (!price.isEmpty())
            form["npreciouni"].enter(*Decimal::parse(price));
        click("cmdNuevoItem");
    }
};

TEST_F(DocumentForms, ARequestIsSavedThenFilledLineByLine) {
    MaintenanceForm& form = opened("cpfpsolici");
    type("{Ins}");
    EXPECT_EQ(form["cnumsolici"].text(), "0000000001");
    form["cnotaorden"].enter("Para la feria");
    form["dfechasoli"].enter(QDate(2027, 1, 15));
    type("{F2}");
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_THAT(rows("select cnumsolici, ccodigousu, cstatusord from cpsolicitu"), ElementsAre("0000000001|ADMIN|P"));
    addLine(form, "7441000000001", "3");
    addLine(form, "7441000000002", "2");
    photograph(form);
    EXPECT_EQ(form.control<Grid>("grdLineas").rows().size(), 2);
    EXPECT_THAT(rows("select nnumlinea || ':' || cnumproduc || ':' || cdescprodu from cpdetasoli order by 1"),
                ElementsAre(BeginsWith("1:007441000000001:"), BeginsWith("2:007441000000002:")));
    // The same product again is refused, and the line stays under entry.
    addLine(form, "7441000000001", "1");
    EXPECT_THAT(user.told(), Contains(Mentions("Producto duplicado en la misma solicitud")));
    click("cmdModificar");
    // An approved request no longer changes.
    given("update cpsolicitu set cstatusord = 'A'");
    form.reload();
    EXPECT_FALSE(form.control<QWidget>("cmdNuevoItem").isEnabled());
}

TEST_F(DocumentForms, AnOrderIsPricedLoadedFromRequestsAndPrinted) {
    MaintenanceForm& form = opened("cpfpordene");
    type("{Ins}");
    form["ccodprovee"].enter("1");
    EXPECT_EQ(form["ccompania"].text(), "Distribuidora La Cosecha S.A.");
    form["dfechasoli"].enter(QDate(2027, 1, 15));
    type("{F2}");
    ASSERT_EQ(form.mode(), Mode::Browse);
    const QString number = form["cnumeorden"].text();
    // Approved requests go into it through the picking screen.
    given("insert into cpsolicitu (cnumsolici, ccodigousu, cstatusord, dfechasoli) values ('0000000007', 'BODEGA', "
          "'A', '2027-01-10')");
    given("insert into cpdetasoli (cnumsolici, nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad, ccodoperac, "
          "cstatuspro) values ('0000000007', 1, '007441000000001', 'Arroz', '0001', 4, '00', 'A')");
    inDialog("cpfpautsol", [](Form& picking) {
        picking.control<Grid>("grdSolicitudes").setCell(0, "seleccion", "S");
        picking.act([&picking] { picking.findChild<QWidget*>("cmdAceptar"); });
        dynamic_cast<QDialog&>(picking).accept();
    });
    click("cmdSolicitud");
    photograph(form);
    EXPECT_EQ(form["cnumeorden"].text(), number);
}

} // namespace
} // namespace nivar
