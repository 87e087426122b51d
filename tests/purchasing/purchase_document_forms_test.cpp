#include "core/session.h"
#include "forms/grid.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/books.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class PurchaseDocumentForms : public FormScenario {
protected:
    PurchaseDocumentForms() { workspace.add(purchasingForms()); }

    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }
    const QString key = purchaseDocumentKey("5001", "0001");

    MaintenanceForm& typedDocument() {
        auto& form = dynamic_cast<MaintenanceForm&>(open("cpfpdocume"));
        type("{Ins}");
        form["cnumdocume"].enter("5001");
        form["ccodprovee"].enter("1");
        form["cnotadocum"].enter("Compra de la semana");
        type("{F2}");
        return form;
    }
};

TEST_F(PurchaseDocumentForms, ADocumentIsTypedFilledThroughItsSubFormsAndApplied) {
    MaintenanceForm& form = typedDocument();
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_EQ(rows("select cllavedocu, cstatdocum, corigmovim, ccodmoneda, nnumepagos from cpdocument "
                   "where corigmovim = '01'"),
              QStringList{key + "|D|01|001|1"});
    EXPECT_EQ(form["lblestado"].text(), "DIGITADA");
    photograph(form);

    user.willAnswer(Answer::No);
    inDialog("cpfpdetado", [this](Form& lines) {
        type("{Ins}");
        lines["ccodbodega"].enter("0001");
        lines["cnumproduc"].enter("7441000000001");
        lines["ncantidad"].enter(10);
        lines["npreciouni"].enter(100);
        lines["ndescuento"].enter(10);
        EXPECT_EQ(lines["npreciotot"].number(), 900);
        EXPECT_EQ(lines["nmtoimpues"].number(), 0);
        type("{F2}");
        EXPECT_EQ(lines.mode(), Mode::Browse);
        photograph(lines);
        lines.close();
    });
    click("cmdDetalle");
    EXPECT_EQ(rows("select cllavedeta, ncantidad, npreciotot, nmontodesc, ccuentacon from cpdetadocu"),
              QStringList{key + product(1) + "|10|900|100|1-01-04-001"});
    EXPECT_EQ(form["nmontotota"].number(), 900);

    inDialog("cpfpcargos", [this](Form& charges) {
        type("{Ins}");
        charges["ccodicargo"].enter("0001");
        charges["ctipodistr"].enter("M");
        charges["nmontocarg"].enter(10);
        charges["ccodmoneda"].enter("002");
        type("{F2}");
        EXPECT_EQ(charges.mode(), Mode::Browse);
        photograph(charges);
        charges.close();
    });
    click("cmdCargos");
    EXPECT_EQ(form["nmontocarg"].number(), 5100);
    EXPECT_EQ(form["nsaldodocu"].number(), 6000);

    inDialog("cpfpfacpro", [this](Form& invoices) {
        type("{Ins}");
        invoices["ccodprovee"].enter("3");
        EXPECT_EQ(invoices["ccompania"].text(), "Importadora Hogar Feliz S.A.");
        invoices["cnumdocume"].enter("77");
        invoices["nmontotota"].enter(200);
        invoices["cafectacos"].enter("S");
        type("{F2}");
        EXPECT_EQ(invoices.mode(), Mode::Browse);
        photograph(invoices);
        invoices.close();
    });
    click("cmdFacturas");
    EXPECT_EQ(value("select cllavefact from cpdetprove"), key + "0000000000000770003");

    inDialog("cpfpcarord", [this](Form& orders) {
        EXPECT_TRUE(orders.control<Grid>("grdOrdenes").rows().empty());
        photograph(orders);
        orders.close();
    });
    click("cmdOrdenes");

    user.willAnswer(Answer::Yes);
    click("cmdAplicar");
    EXPECT_EQ(value("select cstatdocum from cpdocument where cllavedocu = :key", {{"key", key}}), "V");
    EXPECT_EQ(form["lblestado"].text(), "VIGENTE SIN PAGOS");
    EXPECT_FALSE(form.control<QWidget>("cmdAplicar").isEnabled());
    expectBooksBalance(db);

    inDialog("cpfpropago", [this](Form& plan) {
        click("cmdNuevo");
        EXPECT_EQ(plan["nmontoproj"].number(), 6000);
        plan["dfechaproj"].enter(session.workDate().addDays(30));
        plan["nmontoproj"].enter(3000);
        click("cmdNuevo");
        click("cmdNuevo");
        EXPECT_EQ(plan["dfechaproj"].date(), session.workDate().addDays(60));
        EXPECT_EQ(plan["nmontoproj"].number(), 3000);
        click("cmdNuevo");
        photograph(plan);
        user.willAnswer(Answer::Yes);
        click("cmdProcesar");
    });
    given("update cpdocument set nnumepagos = 2 where cllavedocu = :key", {{"key", key}});
    form.reload();
    click("cmdPlan");
    EXPECT_EQ(rows("select nmontoproj from cpprojpago order by dfechaproj"), QStringList({"3000", "3000"}));

    // Once applied, its lines show and no longer change.
    user.willAnswer(Answer::No);
    inDialog("cpfpdetado", [](Form& lines) {
        EXPECT_FALSE(lines.control<QWidget>("cmdNuevo").isVisible() && lines.control<QWidget>("cmdNuevo").isEnabled());
        lines.close();
    });
    click("cmdDetalle");
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(PurchaseDocumentForms, AtTheInstallationThatDistributesALineGoesToItsDepartments) {
    atInstallation("0017");
    given("update inbodegas set ccodbodega = '0031' where ccodbodega = '0002'");
    MaintenanceForm& form = typedDocument();
    user.willAnswer(Answer::No);
    inDialog("cpfpdetado", [this](Form& lines) {
        type("{Ins}");
        lines["ccodbodega"].enter("0031");
        lines["cnumproduc"].enter("7441000000001");
        lines["ncantidad"].enter(10);
        type("{F2}");
        EXPECT_THAT(user.told(), Contains("Debe distribuir la cantidad por departamentos"));
        inDialog("cpfpdisdep", [this](Form& departments) {
            auto& grid = departments.control<Grid>("grdDeptos");
            EXPECT_EQ(grid.rows().size(), 3);
            grid.setCell(0, "ncantidad", 6);
            grid.setCell(1, "ncantidad", 4);
            photograph(departments);
            click("cmdAceptar");
        });
        click("cmdDepartamentos");
        type("{F2}");
        EXPECT_EQ(lines.mode(), Mode::Browse);
        lines.close();
    });
    click("cmdDetalle");
    EXPECT_EQ(rows("select ccodigodep, ncantidad from cpdistrdep order by ccodigodep"),
              QStringList({"0001|6", "0002|4"}));
    EXPECT_EQ(form.mode(), Mode::Browse);
}

} // namespace
} // namespace nivar

#include "purchasing/documents/order_assignment.h"
#include "purchasing/ui/purchase_document_forms.h"

namespace nivar {
namespace {

TEST_F(PurchaseDocumentForms, ALineAndItsOrdersTotalsAreSavedWhollyOrNotAtAll) {
    Row header({{"cnumdocume", "5001"}, {"ccodprovee", "0001"}, {"ccodmoneda", "001"}});
    prepareNewPurchaseDocument(session, header);
    db.insert("cpdocument", header.values());
    given("insert into cpordenes (cnumeorden, ccodprovee, ccodmoneda, ccodigousu, cstatusord, dfechacrea, "
          "nmontoneto, nmontoimpu, nmontotota) values ('0000000077', '0001', '001', 'ADMIN', 'A', current_date, "
          "400, 52, 452)");
    given("insert into cpdetaorde (cnumeorden, nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad, npreciouni, "
          "npreciotot, nmtoimpues, ccodbodega, ccuentacon, ccodoperac) values ('0000000077', 1, :a, 'UNO', '0001', 4, "
          "100, 400, 52, '0001', '1-01-04-001', '00')",
          {{"a", product(1)}});
    assignOrder(session, key, "0000000077");
    user.standingAnswer = Answer::No;
    MaintenanceForm lines(
        workspace,
        purchaseLinesForm(
            session,
            {.cllavedocu = key, .cnumdocume = "5001", .ccodprovee = "0001", .ccodmoneda = "001", .cstatdocum = "D"},
            true));
    lines.readsRights = false;
    lines.rights = FormRights{};
    show(lines);
    sweepFailures(
        [&] {
            if (lines.isEditing())
                lines.revert();
            lines.startModify();
            lines["ncantidad"].enter(3);
            lines.save();
        },
        // What the window reads to show the saved line comes after the commit.
        {"cexistlote from inproducto", "from cocatalogo"});
    // The order moves by the line's difference: 100 less net, and the tax that a product of 0 % no longer carries.
    EXPECT_EQ(rows("select ncantidad, npreciotot, nmtoimpues from cpdetadocu"), QStringList{"3|300|0"});
    EXPECT_EQ(rows("select nmontoneto, nmontoimpu, nmontotota from cpordenes"), QStringList{"300|0|300"});
}

} // namespace
} // namespace nivar
