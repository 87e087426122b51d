/*
 * Works the purchasing screens as a user would, with keys, clicks and typed fields, and then
 * checks both what the form shows and what reached the tables. A document is first saved with
 * {Ins} and {F2}, which returns the form to Browse, and only then takes lines. Settings made with
 * given, withQuirk or atInstallation come before the screen is opened when they should shape it,
 * while changes made behind an open form are followed by a reload where the form has to show them.
 */
#include "core/session.h"
#include "core/session_core.h"
#include "forms/grid.h"

#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/form_scenario.h"
#include <QApplication>
#include <QComboBox>

namespace nivar {
namespace {

class DocumentForms : public FormScenario {
protected:
    // Forms and layouts are registered before any test body runs, because the tests open the
    // screens by name.
    DocumentForms() {
        workspace.add(purchasingForms());
        session.devices->layouts.add(purchasingLayouts());
    }

    // The cast is to a reference, so a screen that is not a MaintenanceForm ends the test with an
    // exception instead of yielding null.
    MaintenanceForm& opened(const char* name) { return dynamic_cast<MaintenanceForm&>(open(name)); }

    /// A new order of that supplier, saved and shown.
    MaintenanceForm& newOrder(const QString& supplier = "1") {
        MaintenanceForm& form = opened("cpfpordene");
        type("{Ins}");
        form["ccodprovee"].enter(supplier);
        form["dfechasoli"].enter(QDate(2027, 1, 15));
        type("{F2}");
        EXPECT_EQ(form.mode(), Mode::Browse);
        return form;
    }

    // Returns the codes a combo box offers by selecting each item in turn and reading the field's
    // text, because the field yields the code of the selected item. The walk really changes the
    // field, so the earlier selection is put back at the end if there was one.
    static QStringList listed(Form& form, const QString& field) {
        auto& box = dynamic_cast<QComboBox&>(form[field].editor());
        const int shown = box.currentIndex();
        QStringList codes;
        for (int item = 0; item < box.count(); ++item) {
            box.setCurrentIndex(item);
            codes += form[field].text().trimmed();
        }
        if (shown >= 0)
            box.setCurrentIndex(shown);
        return codes;
    }

    // The same button opens the line and, on the second click, stores it. The price comes after
    // the product because entering a product can bring a price of its own, which the typed one
    // then replaces; without a price argument that field is left alone, as the request screens
    // need. Quantity and price must be parseable numbers, since the parse result is used
    // unchecked.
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
    // Ends the entry of the refused line, so that the form is free to be reloaded.
    click("cmdModificar");
    // An approved request no longer changes.
    given("update cpsolicitu set cstatusord = 'A'");
    form.reload();
    for (const char* button : {"cmdNuevoItem", "cmdEditar", "cmdBorrar"})
        EXPECT_FALSE(form.control<QWidget>(button).isEnabled()) << button;
    EXPECT_TRUE(form.control<QWidget>("cmdImprimir").isEnabled());
}

TEST_F(DocumentForms, AConsignmentRequestTakesASupplierAWarehouseAndTheSameCounter) {
    // Both request screens draw on nconssolic: set to 5, it gives this consignment request the
    // number 0000000005, and the type "C" is what marks the row.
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
    // The picking screen is not modal: the order waits, disabled, until it is left or hands over.
    click("cmdSolicitud");
    // The click returns without waiting for the picking screen, so pending events have to run
    // before the order can be seen disabled.
    QApplication::processEvents();
    EXPECT_FALSE(form.isEnabled());
    type("{Esc}");
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(value("select cstatusord from cpsolicitu"), "A");
    click("cmdSolicitud");
    QApplication::processEvents();
    auto* picking = dynamic_cast<Form*>(QApplication::activeWindow());
    ASSERT_TRUE(picking && picking->objectName() == "cpfpautsol");
    EXPECT_FALSE(form.isEnabled());
    // Ticking the row and pressing {F9} hands the request over. The order becomes usable again
    // under its own number, and the request moves from "A" to "C" with that number written on it;
    // leaving with {Esc} above kept it at "A".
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
    withQuirk("asksForExemptPurchases");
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
    // The header adds up the taxes stored on the lines, 13 + 0, instead of working them out again
    // from the exemption. The total is 100 + 13 for the first line plus 2 × 10 for the exempt one,
    // 133.
    EXPECT_EQ(form["nmontoimpu"].number(), 13);
    EXPECT_EQ(form["nmontotota"].number(), 133);
}

TEST_F(DocumentForms, AnOrdersOperationTypesFollowItsSupplierAndItsParametersTheOpening) {
    given("update cpparametr set cpidetipop = 'S'");
    MaintenanceForm& form = newOrder("1");
    // Supplier 0001 may carry 10 and 11 of the purchase form; "00" and "99" are offered to every supplier.
    EXPECT_THAT(listed(form, "ccodoperac"), ElementsAre("00", "10", "11", "99"));
    // The parameter holds as it was when the screen opened.
    given("update cpparametr set cpidetipop = 'N'");
    type("{F6}");
    form["cnumproduc"].enter("7441000000001");
    form["ncantidad"].enter(2);
    form["npreciouni"].enter(10);
    // The refused line stays under entry, so choosing a type and pressing {F6} again stores it
    // without retyping the rest.
    type("{F6}");
    EXPECT_THAT(user.told(), Contains(Mentions("Debe elegir el tipo de operación para el producto.")));
    form["ccodoperac"].set("10");
    type("{F6}");
    EXPECT_EQ(value("select ccodoperac from cpdetaorde"), "10");
    // A new order shows none of the lines of the one shown before.
    type("{Ins}");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    EXPECT_TRUE(form["ncantidad"].number().isZero());
    type("{Esc}");
    // Another supplier brings its own types, unless the lines carry one it does not allow.
    type("{F4}");
    EXPECT_FALSE(form.act([&form] { form["ccodprovee"].enter("3"); }));
    // Changed behind the open form and without a reload: the same supplier is accepted right
    // afterwards, so the check must read the stored lines each time a supplier is entered.
    given("update cpdetaorde set ccodoperac = '00'");
    form["ccodprovee"].enter("3");
    EXPECT_THAT(listed(form, "ccodoperac"), ElementsAre("00", "12", "99"));
    type("{Esc}");
}

TEST_F(DocumentForms, AnOrderLinesAccountFollowsItsCostCentreOrItsWarehouse) {
    // With cmodiffact at "N", centre 0002 drops out of the list of centres, which then holds only
    // the blank and 0001.
    given("update cocentcost set cmodiffact = 'N' where ccodcentro = '0002'");
    MaintenanceForm& form = newOrder();
    EXPECT_THAT(listed(form, "ccodcentro"), ElementsAre("", "0001"));
    type("{F6}");
    // Without a centre there is no account to choose.
    EXPECT_FALSE(form["ccuentacon"].isEditable());
    form["ccodcentro"].enter("0001");
    EXPECT_TRUE(form["ccuentacon"].isEditable());
    EXPECT_THAT(listed(form, "ccuentacon"), ElementsAre("", "6-01-01-001"));
    form["ccuentacon"].enter("6-01-01-001");
    form["cnumproduc"].enter("7441000000001");
    form["ncantidad"].enter(2);
    form["npreciouni"].enter(10);
    type("{F6}");
    EXPECT_EQ(value("select ccodcentro || ' ' || ccuentacon from cpdetaorde"), "0001 6-01-01-001");
    // Where no centre distributes the costs, a chosen warehouse brings its own account.
    given("delete from codistcdep1");
    type("{F6}");
    form["ccodbodega"].enter("0002");
    EXPECT_EQ(form["ccuentacon"].text(), value("select ccuentacon from inbodegas where ccodbodega = '0002'").text());
    type("{F7}");
    // A stored line shows its account, whatever the list of its centre holds.
    given("update cpdetaorde set ccodcentro = '', ccuentacon = '1-01-04-001'");
    // The line now has no centre, so the list of accounts has nothing to match 1-01-04-001, and
    // the field still has to show the stored value.
    form.reload();
    EXPECT_EQ(form["ccuentacon"].text(), "1-01-04-001");
}

TEST_F(DocumentForms, TheScreensDoNotOpenWithoutTheirParameters) {
    // Renaming the column makes the parameter query itself fail. Both screens must then refuse to
    // open, doform giving false, and tell the user why.
    given("alter table cpparametr rename column cpidetipop to cpidetipo2");
    EXPECT_FALSE(workspace.doform("cpfpordene"));
    EXPECT_THAT(user.told(), Contains(testing::AllOf(Mentions("Mensaje: No se pudo consultar la tabla de parámetros."),
                                                     Mentions("Sentencia: select cpidetipop"))));
    EXPECT_FALSE(workspace.doform("cpfpsolici"));
    EXPECT_THAT(user.told(), Contains(Mentions("No fue posible consultar los parámetros generales.")));
}

TEST_F(DocumentForms, ProductsAndPricesFollowTheInstallation) {
    const QString product = "007441000000001";
    given("update inproducto set npreciouni = 321, ccodpresup = 'P-1' where cnumproduc = :p", {{"p", product}});
    given("insert into incodpresu (ccodpresup, ccuentacon) values ('P-1', '5-01-01-009')");
    // Document C is the newest and has the highest price, 999, but its status is "N".
    // Installations 0143 and E002 must pass over it and take 150 from B, the later of the two with
    // status "V"; the 321 in inproducto is what 0343 and 0355 bring.
    given("insert into cpdocument (cllavedocu, cstatdocum, dfechacrea) values ('A', 'V', '2026-01-01'), "
          "('B', 'V', '2026-02-01'), ('C', 'N', '2026-03-01')");
    given("insert into cpdetadocu (cllavedeta, cllavedocu, cnumproduc, npreciouni) values ('A1', 'A', :p, 100), "
          "('B1', 'B', :p, 150), ('C1', 'C', :p, 999)",
          {{"p", product}});
    struct Case {
        QString installation;
        /// The price that the typed product brings, or "" when it is refused.
        QString price;
    };
    for (const Case& variant : {Case{"0001", "0"}, Case{"0343", "321"}, Case{"0355", "321"}, Case{"0143", "150"},
                                Case{"E002", "150"}, Case{"E017", ""}}) {
        SCOPED_TRACE(variant.installation.toStdString());
        given("update inproducto set cprodinact = 'S' where cnumproduc = :p", {{"p", product}});
        atInstallation(variant.installation);
        // Opened after the installation is set and closed at the end of the round, so each case
        // gets a screen built under its own rules. The product is inactive in every round, and
        // only E017 refuses it for that.
        MaintenanceForm& form = newOrder();
        if (variant.installation == "0355")
            user.willAnswer(Answer::No);
        type("{F6}");
        form["cnumproduc"].enter("7441000000001");
        if (variant.price.isEmpty()) {
            EXPECT_EQ(form["cnumproduc"].text(), "");
            EXPECT_THAT(user.told(), Contains(Mentions("El producto seleccionado no existe")));
        } else {
            EXPECT_EQ(form["npreciouni"].number(), *Decimal::parse(variant.price));
        }
        type("{F7}");
        form.close();
    }
    // Inside the suite's shell, E039 takes the account of the product's budget code.
    atInstallation("E039");
    session.mirvol = Host{.pcodigocliente = "E039"};
    // In the shell the form's rights are those of the shell's option.
    session.values().vpbc_codiopcion = "CPP0302";
    given("insert into gederechos (maestro, cidusuario, cingredato, cmodidatos) values ('CPP0302', 'ADMIN', 'S', 'S')");
    MaintenanceForm& form = newOrder();
    addLine(form, "7441000000001", "2", "10");
    // The account is reached in two steps, from the product to its budget code P-1 and from there
    // to incodpresu. The query needs no condition because the rounds above left their lines
    // without storing them.
    EXPECT_EQ(value("select ccuentacon from cpdetaorde"), "5-01-01-009");
}

TEST_F(DocumentForms, AnOrderOfInstallation0114ChoosesTheWarehouseOfItsLines) {
    withQuirk("filtersByOrderWarehouse");
    MaintenanceForm& form = opened("cpfpordene");
    type("{Ins}");
    // Asking for "ccodbodega" may lead to a control of another name, so the test looks at the name
    // of what it gets. What must not be there is a control called ccodbodega itself.
    EXPECT_FALSE(form.findField("ccodbodega") && form["ccodbodega"].name() == "ccodbodega");
    EXPECT_FALSE(form["cmbbodegas"].isEditable());
    form["ccodprovee"].enter("1");
    form["dfechasoli"].enter(QDate(2027, 1, 15));
    click("chkmanejaexist");
    // Ticking the box opens the warehouse field and proposes 0001; unticking it further down
    // empties the field again.
    EXPECT_EQ(form["cmbbodegas"].text(), "0001");
    form["cmbbodegas"].enter("0002");
    type("{F2}");
    photograph(form, "cpfpordene-0114");
    EXPECT_EQ(value("select cmasoexist || ccodbodega from cpordenes"), "S0002");
    addLine(form, "7441000000001", "2", "10");
    EXPECT_EQ(value("select ccodbodega from cpdetaorde"), "0002");
    // The lookup offers stock-keeping products with stock in that warehouse, or with none anywhere.
    given("delete from inexistenc where cnumproduc = '007441000000002' and ccodbodega = '0002'");
    // Product 2 lost only its row in warehouse 0002 and must disappear from the lookup, while
    // product 3 lost its rows everywhere and must stay in it.
    given("delete from inexistenc where cnumproduc = '007441000000003'");
    QStringList offered;
    // The handler is set up before {F3} is typed, because it runs while the lookup is open. It
    // collects the first column, the product code, and has to close the lookup with {Esc} so that
    // the typing below can return.
    inDialog("busquedas", [&](Form& lookup) {
        for (const Row& row : lookup.control<Grid>("GridBusqueda").rows())
            offered += row.values().front().value.text();
        type("{Esc}");
    });
    type("{F6}{F3}");
    EXPECT_THAT(offered, testing::AllOf(Contains("007441000000001"), testing::Not(Contains("007441000000002")),
                                        Contains("007441000000003")));
    type("{F7}");
    // Unticked, only products that keep no stock.
    type("{F4}");
    click("chkmanejaexist");
    EXPECT_EQ(form["cmbbodegas"].text(), "");
    type("{F2}");
    // The handler appends to the list, so the codes of the first lookup have to go before the
    // second one fills it.
    offered.clear();
    inDialog("busquedas", [&](Form& lookup) {
        for (const Row& row : lookup.control<Grid>("GridBusqueda").rows())
            offered += row.values().front().value.text();
        type("{Esc}");
    });
    type("{F6}{F3}");
    EXPECT_THAT(offered, ElementsAre("000000000000002"));
    type("{F7}");
}

} // namespace
} // namespace nivar
