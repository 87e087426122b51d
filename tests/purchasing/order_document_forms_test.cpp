#include "core/session.h"
#include "forms/grid.h"

#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/form_scenario.h"
#include <QApplication>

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

TEST_F(DocumentForms, AConsignmentRequestTakesASupplierAWarehouseAndTheSameCounter) {
    given("update cpparametr set nconssolic = 5");
    MaintenanceForm& form = opened("cpfpsolcon");
    type("{Ins}");
    form["dfechasoli"].enter(QDate(2027, 1, 15));
    form["ccodprovee"].set("0002");
    form["ccodbodega"].set("0001");
    type("{F2}");
    ASSERT_EQ(form.mode(), Mode::Browse);
    photograph(form);
    EXPECT_THAT(rows("select cnumsolici, ctiposolic, ccodprovee, ccodbodega, cstatusord from cpsolicitu"),
                ElementsAre("0000000005|C|0002|0001|P"));
    addLine(form, "7441000000001", "2");
    EXPECT_EQ(value("select count(*) from cpdetasoli"), 1);
}

TEST_F(DocumentForms, AnOrderIsPricedLoadedFromRequestsAndPrinted) {
    MaintenanceForm& form = opened("cpfpordene");
    EXPECT_EQ(form.control("cmdNuevoItem").toolTip() + "/" + form.control("cmdModificar").toolTip(),
              "Agregar nuevo registro. (F6)/Modificar el producto seleccionado. (F7)");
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
    // The picking screen is not modal: the order waits, disabled, until it hands over.
    click("cmdSolicitud");
    QApplication::processEvents();
    auto* picking = dynamic_cast<Form*>(QApplication::activeWindow());
    ASSERT_TRUE(picking && picking->objectName() == "cpfpautsol");
    EXPECT_FALSE(form.isEnabled());
    picking->control<Grid>("grdSolicitudes").setCell(0, "seleccion", "S");
    type("{F9}");
    EXPECT_TRUE(form.isEnabled());
    photograph(form);
    EXPECT_EQ(form["cnumeorden"].text(), number);
    EXPECT_EQ(value("select cstatusord || cnumeorden from cpsolicitu"), "C" + number);

    // A supplier that does not allow the lines' operation types is refused.
    given("update cpdetaorde set ccodoperac = '10'");
    type("{F4}");
    EXPECT_FALSE(form.act([&form] { form["ccodprovee"].enter("3"); }));
    EXPECT_THAT(user.told(), Contains(Mentions("operación distintos a los permitidos por el proveedor")));
    type("{Esc}");
}

TEST_F(DocumentForms, AnExemptPurchaseTaxesNothingYetTheHeaderKeepsItsLinesTaxes) {
    given("update inproducto set nimpuestos = 13 where cnumproduc in ('007441000000001', '007441000000002')");
    given("update cpprovedor set cimpuestos = 'S' where ccodprovee = '0001'");
    atInstallation("E048");
    MaintenanceForm& form = opened("cpfpordene");
    type("{Ins}");
    form["ccodprovee"].enter("1");
    form["dfechasoli"].enter(QDate(2027, 1, 15));
    type("{F2}");
    // A line taxed before the question is asked keeps its tax.
    given("insert into cpdetaorde (cnumeorden, nnumlinea, cnumproduc, cunimedida, ncantidad, npreciouni, npreciotot, "
          "nmtoimpues) values (:n, 1, '007441000000002', '0001', 1, 100, 100, 13)",
          {{"n", form["cnumeorden"].text()}});
    form.reload();
    user.willAnswer(Answer::Yes);
    addLine(form, "7441000000001", "2", "10");
    EXPECT_THAT(rows("select nnumlinea || ' ' || nmtoimpues from cpdetaorde order by 1"),
                ElementsAre("1 13.00", "2 0.00"));
    EXPECT_EQ(form["nmontoimpu"].number(), 13);
    EXPECT_EQ(form["nmontotota"].number(), 133);
}

} // namespace
} // namespace nivar
