/*
 * Exercises the return of a purchase through its screens: the document form opens the return
 * dialog, which at some installations opens a search in turn. The fixture applies an invoice so
 * that there is stock, a balance and an entry to give back. What each dialog must do is handed
 * over before the click that opens it, and the database, the host form and the printed report are
 * checked once that click has come back. Answers to questions are queued before the key or button
 * that asks them.
 */
#include "forms/grid.h"
#include "forms/maintenance_form.h"
#include "purchasing/documents/purchase_application.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/returns/purchase_return.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/books.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

/// Supplier 0001's invoice 7001, applied: ten of product 1 at 100 into the shop's warehouse.
class PurchaseReturnForms : public FormScenario {
protected:
    PurchaseReturnForms() {
        // Forms and report layouts are registered before a test opens anything, since both are
        // looked up by name.
        workspace.add(purchasingForms());
        session.devices->layouts.add(purchasingLayouts());
        Row header({{"cnumdocume", "7001"},
                    {"ccodprovee", "0001"},
                    {"ccodmoneda", "001"},
                    {"cnotadocum", "Compra de la semana"},
                    {"dfechdocum", QDateTime(session.workDate(), {})}});
        prepareNewPurchaseDocument(session, header);
        db.insert("cpdocument", header.values());
        db.insert("cpdetadocu", {{"cllavedocu", key},
                                 {"cllavedeta", key + product},
                                 {"cnumproduc", product},
                                 {"ccodbodega", "0001"},
                                 {"cunimedida", "0001"},
                                 {"cmaneexist", "S"},
                                 {"ncantidad", 10},
                                 {"npreciouni", 100},
                                 {"npreciotot", 1000},
                                 {"ccuentacon", "1-01-04-001"}});
        // Totals are written from the stored line before applying, so the document is posted with
        // its balance of 1000.
        writeDocumentTotals(session, key);
        applyPurchaseDocument(session, key);
    }

    // These two are initialized before the constructor's body runs, although they stand below it,
    // so the body can use them.
    const QString product = "007441000000001";
    const QString key = purchaseDocumentKey("7001", "0001");

    /// Types a quantity in the line's "Devolver" cell, as the clerk does.
    void typeQuantity(Form& form, int line, const QString& quantity) {
        auto& grid = form.control<Grid>("grdDetalle");
        grid.setFocus();
        // Column 3 is the "Devolver" cell; Enter commits the edit, and the grid's rows hold the
        // new quantity afterwards.
        grid.setCurrentIndex(grid.model()->index(line, 3));
        type(quantity + "{Enter}");
    }
};

TEST_F(PurchaseReturnForms, PartOfAPurchaseGoesBackFromItsDocument) {
    Form& host = open("cpfpdocume");
    EXPECT_EQ(host["cnumdocume"].text(), "7001");
    inDialog("cpfpdevolu", [this](Form& form) {
        EXPECT_EQ(form["cnumdocume"].text(), "7001");
        EXPECT_EQ(form["cstatdocum"].text(), "V");
        EXPECT_EQ(form["asiento"].text(),
                  "CXP-" + value("select cnumasient from cpdocument where cllavedocu = :k", {{"k", key}}).text());
        // More than was bought is held to the line's quantity, with a passing notice.
        typeQuantity(form, 0, "25");
        auto& grid = form.control<Grid>("grdDetalle");
        EXPECT_EQ(grid.rows()[0].number("ndevolver"), 10);
        EXPECT_THAT(user.notices, Contains(moreThanBought));
        // The sign is dropped, so -3 counts as 3, the quantity that is then returned.
        typeQuantity(form, 0, "-3");
        EXPECT_EQ(grid.rows()[0].number("ndevolver"), 3);
        // The search button stays hidden here; the test at installation 0381 finds it visible.
        EXPECT_FALSE(form.control<QWidget>("cmdBuscar").isVisible());
        photograph(form);
        user.willAnswer(Answer::Yes);
        click("cmdProcesar");
    });
    click("cmdDevolucion");
    // 10 bought less 3 returned leaves 7. At 100 each without tax the balance is 700, and the open
    // host form already shows it when the dialog closes.
    EXPECT_EQ(value("select ncantidad from cpdetadocu where cllavedeta = :k", {{"k", key + product}}), 7);
    EXPECT_EQ(host["nsaldodocu"].number(), 700);
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "cpredevolu");
    EXPECT_EQ(output.reports[0].rows().size(), 1);
    // Told, and logged after the commit.
    EXPECT_THAT(user.told(), Contains("La devolución se realizó con éxito."));
    EXPECT_EQ(rows("select cnumdocume, ccodprovee, ccodmoneda from cpfacdevol"), QStringList{"7001|0001|001"});
    expectBooksBalance(db);
}

TEST_F(PurchaseReturnForms, ByKeysAloneWithTheRightOfTheBarThatOpensThePurchases) {
    // No bar opens the return: the right of the purchases' bar, which opened it, is its right.
    session.menuGrants = [](Session&, const QString& form) { return form == u"cpfpdocume"; };
    Form& host = open("cpfpdocume");
    inDialog("cpfpdevolu", [this](Form&) {
        user.willAnswer(Answer::Yes);
        // The quantity goes into the first line's "Devolver" as the dialog opens.
        type("4{Enter}{F2}");
    });
    click("cmdDevolucion");
    EXPECT_THAT(user.told(), Contains("La devolución se realizó con éxito."));
    EXPECT_EQ(value("select ncantidad from cpdetadocu where cllavedeta = :k", {{"k", key + product}}), 6);
    EXPECT_EQ(host["nsaldodocu"].number(), 600);
}

TEST_F(PurchaseReturnForms, NothingTypedIsRefusedAndTheSearchLoadsAnotherDocument) {
    atInstallation("0381");
    open("cpfpdocume");
    inDialog("cpfpdevolu", [this](Form& form) {
        // The refusal leaves the dialog open, and the same dialog goes on to the search.
        click("cmdProcesar");
        EXPECT_THAT(user.told(), Contains("Debe digitar alguna cantidad a devolver"));
        EXPECT_TRUE(form.control<QWidget>("cmdBuscar").isVisible());
        // The inner handler is registered inside the outer one because the search opens while the
        // return dialog is still running.
        inDialog("cpfpdevbpr", [this](Form& search) {
            EXPECT_EQ(search.control<Grid>("grdDocumentos").rows().size(), 1);
            photograph(search);
            click("cmdAceptar");
        });
        click("cmdBuscar");
        // The search offers a single document, so accepting it loads invoice 7001 again.
        EXPECT_EQ(form["cnumdocume"].text(), "7001");
        click("cmdsalir");
    });
    click("cmdDevolucion");
    // Leaving the dialog without processing posts nothing: no return movement exists.
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'DC'"), 0);
}

} // namespace
} // namespace nivar
