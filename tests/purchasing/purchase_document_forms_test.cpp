/*
 * Drives the purchase document's window and its sub-forms as a user does, by keys, typed fields
 * and clicks, and checks both the screen and the stored rows. A document is typed and saved first,
 * because its sub-forms for lines, charges, invoices, orders and the payment plan hang from its
 * key. What a sub-form is to do is handed to inDialog before the click that opens it. On closing,
 * a sub-form that wrote something has the document's totals written again, subject to the user's
 * rights. Some tests turn on an installation's own behaviour before the document is opened.
 */
#include "core/session_core.h"
#include "forms/grid.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/sub_products.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/books.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

// The workspace must know the purchasing forms before a test can open one by its name.
class PurchaseDocumentForms : public FormScenario {
protected:
    PurchaseDocumentForms() { workspace.add(purchasingForms()); }

    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }
    const QString key = purchaseDocumentKey("5001", "0001");

    // Leaves the document saved and the form browsing, ready for its sub-form buttons. The
    // supplier is typed as 1 and stored as 0001; the tests rely on that, since their key is built
    // from 0001.
    MaintenanceForm& typedDocument() {
        auto& form = dynamic_cast<MaintenanceForm&>(open("cpfpdocume"));
        type("{Ins}");
        form["cnumdocume"].enter("5001");
        form["ccodprovee"].enter("1");
        form["cnotadocum"].enter("Compra de la semana");
        type("{F2}");
        return form;
    }

    /// A new line of ten of rice at 100 typed into the lines' sub-form, not yet saved.
    void typeALine(Form& lines) {
        type("{Ins}");
        lines["ccodbodega"].enter("0001");
        lines["cnumproduc"].enter("7441000000001");
        lines["ncantidad"].enter(10);
        lines["npreciouni"].enter(100);
    }
};

// Walks one document from typing to its payment plan. The steps build on each other: the 900 of
// the line and the 5,100 of the charge make the 6,000 that the plan later divides.
TEST_F(PurchaseDocumentForms, ADocumentIsTypedFilledThroughItsSubFormsAndApplied) {
    MaintenanceForm& form = typedDocument();
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_EQ(rows("select cllavedocu, cstatdocum, corigmovim, ccodmoneda, nnumepagos from cpdocument "
                   "where corigmovim = '01'"),
              QStringList{key + "|D|01|001|1"});
    EXPECT_EQ(form["lblestado"].text(), "DIGITADA");
    photograph(form);

    user.willAnswer(Answer::No);
    // Registered ahead of the click on cmdDetalle, which opens the sub-form that these steps run
    // in.
    inDialog("cpfpdetado", [this](Form& lines) {
        typeALine(lines);
        lines["ndescuento"].enter(10);
        // 10 × 100 less 10 % is 900; the tax is 0 because this product's rate is 0 %.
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
    // The 10 typed in currency 002 are worth 5,100 at 510, and the balance becomes 900 + 5,100 =
    // 6,000.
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
    // The key is the document's, then 77 padded to 15 digits, then supplier 0003.
    EXPECT_EQ(value("select cllavefact from cpdetprove"), key + "0000000000000770003");

    inDialog("cpfpcarord", [this](Form& orders) {
        // No order was stored for this supplier, so the list opens empty.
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
        // The plan proposes the whole balance for the first instalment. The invoice of 200 goes to
        // cost, so it has not lowered the 6,000.
        EXPECT_EQ(plan["nmontoproj"].number(), 6000);
        plan["dfechaproj"].enter(session.workDate().addDays(30));
        plan["nmontoproj"].enter(3000);
        // The button works in pairs: one click starts an instalment and the next one keeps it.
        // This keeps the first 3,000, and the click after it starts the second.
        click("cmdNuevo");
        click("cmdNuevo");
        // The second instalment is proposed from the first: 30 days after it, for the 3,000 still
        // to be placed.
        EXPECT_EQ(plan["dfechaproj"].date(), session.workDate().addDays(60));
        EXPECT_EQ(plan["nmontoproj"].number(), 3000);
        click("cmdNuevo");
        photograph(plan);
        user.willAnswer(Answer::Yes);
        click("cmdProcesar");
    });
    // The document was typed with 1 payment and the plan has 2. The form is reloaded before
    // cmdPlan so that it works with the changed row.
    given("update cpdocument set nnumepagos = 2 where cllavedocu = :key", {{"key", key}});
    form.reload();
    click("cmdPlan");
    EXPECT_EQ(rows("select nmontoproj from cpprojpago order by dfechaproj"), QStringList({"3000", "3000"}));
    // The day of an instalment with payments shows only; an unpaid one's may change.
    given("update cpprojpago set nmontoreal = 1000, nmontofalt = 2000, dfechareal = " + sampleDaySql() +
          " "
          "where dfechaproj = (select min(dfechaproj) from cpprojpago)");
    inDialog("cpfpropago", [this](Form& plan) {
        click("cmdModificar");
        EXPECT_FALSE(plan.control<QWidget>("dfechaproj").isEnabled());
        EXPECT_TRUE(plan.control<QWidget>("nmontoproj").isEnabled());
        // A second click on cmdModificar ends the change of the first instalment, so that another
        // row can be chosen.
        click("cmdModificar");
        plan.control<Grid>("grdPlan").setCurrentRow(1);
        click("cmdModificar");
        EXPECT_TRUE(plan.control<QWidget>("dfechaproj").isEnabled());
        click("cmdModificar");
        plan.close();
    });
    click("cmdPlan");

    // Once applied, its lines show and no longer change.
    user.willAnswer(Answer::No);
    inDialog("cpfpdetado", [](Form& lines) {
        // Either a hidden or a disabled button will do; what may not happen is that it can be seen
        // and used.
        EXPECT_FALSE(lines.control<QWidget>("cmdNuevo").isVisible() && lines.control<QWidget>("cmdNuevo").isEnabled());
        lines.close();
    });
    click("cmdDetalle");
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// The first save is refused because the 10 are not yet distributed. Once 6 and 4 are given to two
// departments the same line saves, and the third department, left empty, gets no row.
TEST_F(PurchaseDocumentForms, AtTheInstallationThatDistributesALineGoesToItsDepartments) {
    withQuirk("distributesByDepartment");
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
        // A dialog within a dialog: it is registered while the lines are open, and runs when
        // cmdDepartamentos is clicked.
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

// A sub-form closed rewrote the document's totals at the day's rates, whether it had written or not and with no right
// read: with every right taken and the dollar's rate doubled meanwhile, the total went from 6,000 to 11,100.
TEST_F(PurchaseDocumentForms, ASubFormThatWroteNothingLeavesTheTotalsAndOneThatWroteWritesThemWithTheRight) {
    MaintenanceForm& form = typedDocument();
    given("insert into cpdetadocu (cllavedocu, cllavedeta, cnumproduc, cdescprodu, ccodbodega, cunimedida, "
          "npreciouni, ncantidad, npreciotot, ccuentacon) values (:key, :key || :product, :product, 'Arroz', '0001', "
          "'0001', 90, 10, 900, '1-01-04-001')",
          {{"key", key}, {"product", product(1)}});
    given("insert into cpcargodoc (cllavecarg, cllavedocu, ccodicargo, nmontocarg, ccodmoneda, ctipodistr) "
          "values (:key || '0001', :key, '0001', 10, '002', 'M')",
          {{"key", key}});
    // The rows were inserted behind the form's back, so the totals are written here at the old
    // rate: 900 + 10 × 510 = 6,000. The form is then reloaded to show them.
    refreshDocumentTotals(session, key);
    form.reload();
    const auto total = [&] {
        return value("select nmontotota from cpdocument where cllavedocu = :key", {{"key", key}}).number();
    };
    ASSERT_EQ(total(), 6000);
    // From here on a rewrite of the totals gives itself away, since the same charge is now worth
    // 10,200 instead of 5,100.
    given("update cotipocambio set ntipocamco = 2 * ntipocamco, ntipocamve = 2 * ntipocamve where ccodmoneda = '002'");

    // Opens a sub-form and closes it without touching anything. The answer is a standing one, so
    // it serves however often a question is asked.
    const auto closed = [&](const QString& button, const QString& subForm) {
        SCOPED_TRACE(button.toStdString());
        user.standingAnswer = Answer::No;
        inDialog(subForm, [](Form& opened) { opened.close(); });
        click(button);
    };
    // The rights are deleted twice in this test, so a copy is kept to restore them from.
    given("create temporary table kept_rights as select * from gederechos where cidusuario = 'ADMIN'");
    // Every source has to go at once: the menu's hook, the user's own rows, the group's, and the
    // administrator type, any of which could still grant the right.
    const auto takeTheRights = [this] {
        session.menuGrants = [](Session&, const QString&) { return false; };
        given("delete from gederechos where cidusuario = 'ADMIN'");
        given("delete from gederefact where ccodigousu = 'ADMIN'");
        given("delete from geuserxgro where ccodigousu = 'ADMIN'");
        given("update geadminusu set ctipusario = 'U' where ccodigousu = 'ADMIN'");
    };
    // Restores the hook, the rows of gederechos and the administrator type. The rows of gederefact
    // and geuserxgro stay deleted.
    const auto giveThemBack = [this] {
        session.menuGrants = [](Session&, const QString&) { return true; };
        given("insert into gederechos select * from kept_rights");
        given("update geadminusu set ctipusario = 'A' where ccodigousu = 'ADMIN'");
    };
    // Saves a charge of 100 in local currency and runs the given step between the save and the
    // close. That is the moment at which a right can go after the charge is stored but before the
    // totals are written.
    const auto addCharge = [this](const QString& code, const std::function<void()>& before) {
        inDialog("cpfpcargos", [=, this](Form& charges) {
            type("{Ins}");
            charges["ccodicargo"].enter(code);
            charges["ctipodistr"].enter("M");
            charges["nmontocarg"].enter(100);
            charges["ccodmoneda"].enter("001");
            type("{F2}");
            ASSERT_EQ(charges.mode(), Mode::Browse);
            before();
            charges.close();
        });
        click("cmdCargos");
    };

    // Every right taken: nothing written, nothing told.
    takeTheRights();
    for (const auto& [button, subForm] : {std::pair{"cmdDetalle", "cpfpdetado"}, {"cmdCargos", "cpfpcargos"}})
        closed(button, subForm);
    EXPECT_EQ(total(), 6000);
    EXPECT_THAT(user.told(), testing::Not(Contains(Mentions("derechos"))));

    // With the rights back, a sub-form that wrote nothing leaves them too; one that saved a charge writes the totals
    // of what is stored, at the day's rates, unless the right went before it closed.
    giveThemBack();
    closed("cmdCargos", "cpfpcargos");
    EXPECT_EQ(total(), 6000);
    // The charge is stored, but the right is gone when the sub-form closes, so the total stays at
    // 6,000 and the user is told.
    addCharge("0002", takeTheRights);
    EXPECT_EQ(total(), 6000);
    EXPECT_THAT(user.told(), Contains(Mentions("No posee derechos")));
    giveThemBack();
    addCharge("0003", [] {});
    // Charge 0002 counts as well, because its row was saved although its totals were refused: 900
    // + 10,200 + 100 + 100 = 11,300.
    EXPECT_EQ(total(), 11300);
    EXPECT_EQ(form["nmontotota"].number(), 11300);
}

// A user who may add a document's lines, and delete them, but not modify the document: the line was saved and its
// totals refused ("No posee derechos"), and the stored total stayed stale until the document was applied.
TEST_F(PurchaseDocumentForms, TheTotalsThatALineChangesAreWrittenUnderTheRightThatAllowedTheLine) {
    MaintenanceForm& form = typedDocument();
    given("insert into gesistemas (cformasist, menugener) values ('CPFPDOCUME', 'CMP0001')");
    // The flags grant adding and deleting but not modifying (cmodidatos is N), so a totals write
    // that asked for the right to modify would be refused here.
    given("insert into gederechos (maestro, cidusuario, cingredato, cborrdatos, cmodidatos, cconsdatos, cimpredato, "
          "cprocdatos) values ('CMP0001', 'ADMIN', 'S', 'S', 'N', 'S', 'S', 'S')");
    const auto total = [&] {
        return value("select nmontotota from cpdocument where cllavedocu = :key", {{"key", key}}).number();
    };
    user.standingAnswer = Answer::No;
    inDialog("cpfpdetado", [this](Form& lines) {
        typeALine(lines);
        type("{F2}");
        ASSERT_EQ(lines.mode(), Mode::Browse);
        lines.close();
    });
    click("cmdDetalle");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(total(), 1000) << "after the line added";
    EXPECT_EQ(form["nmontotota"].number(), 1000);

    // The deletion asks for confirmation, so the standing answer changes from No to Yes.
    user.standingAnswer = Answer::Yes;
    inDialog("cpfpdetado", [this](Form& lines) {
        type("{Del}");
        lines.close();
    });
    click("cmdDetalle");
    EXPECT_THAT(user.told(), IsEmpty());
    // The document now has no lines and no charges, so its total must go back to 0 instead of
    // keeping the 1,000.
    EXPECT_EQ(value("select count(*) from cpdetadocu").integer(), 0);
    EXPECT_EQ(total(), 0) << "after the line deleted";
}

// Saving the line writes to two tables, the line's and the order's. A failure between them must
// not leave the order's totals out of step with the line.
TEST_F(PurchaseDocumentForms, ALineAndItsOrdersTotalsAreSavedWhollyOrNotAtAll) {
    Row header({{"cnumdocume", "5001"}, {"ccodprovee", "0001"}, {"ccodmoneda", "001"}});
    prepareNewPurchaseDocument(session, header);
    db.insert("cpdocument", header.values());
    given("insert into cpordenes (cnumeorden, ccodprovee, ccodmoneda, ccodigousu, cstatusord, dfechacrea, "
          "nmontoneto, nmontoimpu, nmontotota) values ('0000000077', '0001', '001', 'ADMIN', 'A', " +
          sampleDaySql() +
          ", "
          "400, 52, 452)");
    given("insert into cpdetaorde (cnumeorden, nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad, npreciouni, "
          "npreciotot, nmtoimpues, ccodbodega, ccuentacon, ccodoperac) values ('0000000077', 1, :a, 'UNO', '0001', 4, "
          "100, 400, 52, '0001', '1-01-04-001', '00')",
          {{"a", product(1)}});
    // Brings the order's line into the document: 4 at 100, with 52 of tax. It has to be done
    // before the lines form is opened, as that is the line it changes.
    assignOrder(session, key, "0000000077");
    user.standingAnswer = Answer::No;
    MaintenanceForm lines(
        workspace,
        purchaseLinesForm(
            session,
            {.cllavedocu = key, .cnumdocume = "5001", .ccodprovee = "0001", .ccodmoneda = "001", .cstatdocum = "D"},
            true));
    // Whoever opens it from the menu may do everything on it.
    lines.rightsPolicy = menuRightOnly;
    show(lines);
    sweepFailures(
        [&] {
            // The action is run again after a failure, and a save that failed leaves the form
            // editing; the typed change is dropped so that each attempt starts from the stored
            // line.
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
    // Net 400 - 100 = 300, tax 52 - 52 = 0 and total 452 - 152 = 300.
    EXPECT_EQ(rows("select nmontoneto, nmontoimpu, nmontotota from cpordenes"), QStringList{"300|0|300"});
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

/// Sub-products: "SUB1" stands for the rice; the routines answer as the installation's do.
class SubProductLines : public PurchaseDocumentForms {
protected:
    // Defines the three routines as SQL functions that answer for the tests. The first turns SUB1
    // into product(1) and says N to other codes, the second answers S at all times, and the third
    // returns the quantity stored under a line's key. A cestado of 1 means accepted. The products
    // are also given a status that permits sale.
    SubProductLines() {
        atInstallation("0336");
        given("create function usp_sel_facturacion_validacioncodigoexterno(code text, flag text) "
              "returns table (cestado text, cmensaje text, aplica text, cnumproduc text) language sql as $$ "
              "select '1', '', case when code = 'SUB1' then 'S' else 'N' end, "
              "case when code = 'SUB1' then '007441000000001' else '' end $$");
        given("create function usp_sel_raziz_nuevlogllavdocu_filter() "
              "returns table (cestado text, cmensaje text, respuesta text) language sql as $$ select '1', '', 'S' $$");
        given("create function usp_sel_raziz_cantprodpadre_filter(line text, name text, lot text) "
              "returns table (cestado text, cmensaje text, ncantidad numeric) language sql as $$ "
              "select '1', '', coalesce(sum(ncantidad), 0) from cpdetadocu where cllavedeta = line $$");
        given("insert into inestatupr (cestatuspr, cnombresta, cpermventa) values ('0001', 'Activo', 'S')");
        given("update inproducto set cestatuspr = '0001'");
    }
};

// Typing SUB1 replaces the code with its parent's, so a second SUB1 would be a second line of the
// same product. It is turned down as soon as the code is entered: the form goes back to browsing
// and the first line keeps its 4.
TEST_F(SubProductLines, ASubProductBecomesItsParentWhichADocumentHoldsOnce) {
    typedDocument();
    user.willAnswer(Answer::No);
    inDialog("cpfpdetado", [this](Form& lines) {
        type("{Ins}");
        lines["ccodbodega"].enter("0001");
        lines["cnumproduc"].enter("SUB1");
        EXPECT_EQ(lines["cnumproduc"].text(), product(1));
        EXPECT_EQ(lines["cdescprodu"].text(), "ARROZ PRECOCIDO 1 KG EL VALLE");
        lines["ncantidad"].enter(4);
        lines["npreciouni"].enter(100);
        type("{F2}");
        EXPECT_EQ(lines.mode(), Mode::Browse);

        type("{Ins}");
        // A new line shows nothing of the line before it.
        EXPECT_EQ(lines["nexistenc"].number(), 0);
        EXPECT_EQ(lines["nprecioimp"].number(), 0);
        lines["ccodbodega"].enter("0001");
        lines["cnumproduc"].enter("SUB1");
        EXPECT_THAT(user.told(), Contains(parentAlreadyListed("ARROZ PRECOCIDO 1 KG EL VALLE")));
        EXPECT_EQ(lines.mode(), Mode::Browse);
        lines.close();
    });
    click("cmdDetalle");
    EXPECT_EQ(rows("select cnumproduc, ncantidad from cpdetadocu"), QStringList{product(1) + "|4"});
}

TEST_F(SubProductLines, ARoutineThatRefusesASubProductStopsTheLineWithItsMessage) {
    // Replaces the function that the fixture defined with one whose cestado is 0. Its cmensaje
    // must reach the user word for word.
    given("create or replace function usp_sel_facturacion_validacioncodigoexterno(code text, flag text) "
          "returns table (cestado text, cmensaje text, aplica text, cnumproduc text) language sql as $$ "
          "select '0', 'Código externo inactivo', 'N', '' $$");
    typedDocument();
    user.willAnswer(Answer::No);
    inDialog("cpfpdetado", [this](Form& lines) {
        type("{Ins}");
        lines["ccodbodega"].enter("0001");
        try {
            lines["cnumproduc"].enter("SUB1");
            // Reached only if the code was accepted; without it, a routine that refused nothing
            // would let the test pass.
            ADD_FAILURE() << "The sub-product was taken";
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.message.text, "Código externo inactivo");
        }
        EXPECT_NE(lines["cdescprodu"].text(), "ARROZ PRECOCIDO 1 KG EL VALLE");
        // The half-typed line is dropped first, so that the sub-form closes with nothing left to
        // save.
        dynamic_cast<MaintenanceForm&>(lines).revert();
        lines.close();
    });
    click("cmdDetalle");
    EXPECT_TRUE(rows("select cnumproduc from cpdetadocu").empty());
}

TEST_F(PurchaseDocumentForms, TheInvoiceKindChoosesTheSuppliersTaxType) {
    withQuirk("taxesBySupplierType");
    // Kind FE puts 13 % on the 10 × 100, which is 130; without a kind the line keeps the product's
    // own 0 %.
    for (const auto& [kind, tax] : std::vector<std::pair<QString, int>>{{"FE", 130}, {"", 0}}) {
        SCOPED_TRACE(kind.toStdString());
        // Both turns type document 5001 of the same supplier, so the one from the turn before has
        // to go first.
        given("delete from cpdetadocu; delete from cpdocument where corigmovim = '01'");
        MaintenanceForm& form = typedDocument();
        // The kind is written straight to the table, so the form must be reloaded before it opens
        // the lines.
        given("update cpdocument set ctipofactu = :kind where cllavedocu = :key", {{"kind", kind}, {"key", key}});
        form.reload();
        user.willAnswer(Answer::No);
        inDialog("cpfpdetado", [this, tax](Form& lines) {
            type("{Ins}");
            lines["ccodbodega"].enter("0001");
            lines["cnumproduc"].enter("7441000000001");
            lines["ncantidad"].enter(10);
            lines["npreciouni"].enter(100);
            EXPECT_EQ(lines["nmtoimpues"].number(), tax);
            dynamic_cast<MaintenanceForm&>(lines).revert();
            lines.close();
        });
        click("cmdDetalle");
        form.close();
    }
}

// The button shows only once an expense concept is entered that the installation marks with
// cvalidcomb. Clicking it tells the user that the option is not available, and the new line is
// then dropped unsaved.
TEST_F(PurchaseDocumentForms, AMaintenanceOrFuelExpenseIsRegisteredFromItsLineInsideTheShell) {
    withQuirk("registersExpenses");
    given("update cocontipgd set cvalidcomb = 'S' where cconcgasto = '0001'");
    typedDocument();
    user.willAnswer(Answer::No);
    inDialog("cpfpdetado", [this](Form& lines) {
        type("{Ins}");
        // Inside the suite's shell from here: the rights above are the program's own.
        session.mirvol = Host{.pcodigocliente = "0047"};
        EXPECT_FALSE(lines.control<QWidget>("cmdRegistrarGasto").isVisible());
        lines["ccodbodega"].enter("");
        lines["cconcgasto"].enter("0001");
        EXPECT_TRUE(lines.control<QWidget>("cmdRegistrarGasto").isVisible());
        click("cmdRegistrarGasto");
        EXPECT_THAT(user.told(), Contains("Esta opción no está disponible en esta versión del sistema."));
        dynamic_cast<MaintenanceForm&>(lines).revert();
        lines.close();
    });
    click("cmdDetalle");
}

} // namespace
} // namespace nivar
