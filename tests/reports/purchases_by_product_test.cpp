/*
 * Checks the report of purchases by product in two ways: by calling purchasesByProduct with
 * options made by hand, and through the form "inrecompra", which fills such options from its
 * fields. The fixture loads three documents and their movements, spread over the open and the
 * archived movement tables, then registers the forms and layouts that the second test opens and
 * prints with. Which rows are expected follows from the state and date of the documents, not from
 * the dates of the movements.
 */
#include "forms/report_form.h"
#include "reports/layouts/report_layouts.h"
#include "reports/purchases/purchases_by_product.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

using testing::ElementsAre;

/// December's purchases: FA1 in force with a line of rice in the open movements and one of the product 1 archived by
/// an inventory closing; FA2 voided; FA3 of November, whose movement is dated in December.
class PurchasesByProduct : public FormScenario {
protected:
    PurchasesByProduct() {
        given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, cstatdocum, dfechdocum) values "
              "('FA1', '0001', 'F-1', 'P', '2026-12-10 16:00'), ('FA2', '0001', 'F-2', 'N', '2026-12-11'), "
              "('FA3', '0001', 'F-3', 'D', '2026-11-20')");
        given("insert into inmovinven (cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, "
              "npreciouni, ccodbodega) values ('007441000000001', '0001', 'FA', 'FA1', '2026-12-10', 10, 90, '0001'), "
              "('007441000000001', '0001', 'FA', 'FA2', '2026-12-11', 7, 90, '0001'), "
              "('007441000000001', '0001', 'FA', 'FA3', '2026-12-05', 3, 90, '0001')");
        // This line alone sits in the archive table and in warehouse 0002, so it shows whether the
        // archive is read and gives the warehouse filter a single row to find.
        given("insert into inhmovinve (cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, "
              "npreciouni, ccodbodega) values ('000000000000001', '0002', 'FA', 'FA1', '2026-12-10', 5, 600, '0002')");
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    static QStringList lines(const Table& rows) {
        QStringList texts;
        for (const Row& row : rows)
            texts += row.text("cllavedocu") + "|" + row.text("cnumproduc") + "|" + row.number("ncantidad").toString();
        return texts;
    }
    PurchasesByProductOptions december() { return {.from = QDate(2026, 12, 1), .to = QDate(2026, 12, 31)}; }
};

TEST_F(PurchasesByProduct, BothMovementTablesByTheDocumentsDateWithoutVoidedDocuments) {
    PurchasesByProductOptions options = december();
    const Report report = purchasesByProduct(session, options);
    EXPECT_EQ(report.layout, "inrecompra");
    // FA2 is left out by its state N, and FA3 by its document's date of 20 November although its
    // movement is of 5 December. FA1's two lines remain.
    EXPECT_THAT(lines(report.rows), ElementsAre("FA1|000000000000001|5", "FA1|007441000000001|10"));
    EXPECT_EQ(report.values.text("vpbc_detcompra1"), "Compras en el periodo desde el 01/12/2026 hasta el 31/12/2026");
    EXPECT_EQ(report.tables.value("curcompania").size(), 1);

    // The last day counts whole; a warehouse and a category filter, and name their heading.
    options.from = options.to = QDate(2026, 12, 10);
    // FA1 is stamped 16:00 on the 10th, so an upper limit at that day's first minute would lose
    // it.
    options.warehouseTicked = true;
    options.warehouse = {"0002", "Bodega central"};
    const Report one = purchasesByProduct(session, options);
    EXPECT_THAT(lines(one.rows), ElementsAre("FA1|000000000000001|5"));
    EXPECT_EQ(one.values.text("vpbc_detcompra4"), "Bodega Bodega central");

    options = december();
    options.categoryTicked = true;
    options.category = {" ", "Todos"};
    EXPECT_EQ(purchasesByProduct(session, options).values.text("vpbc_detcompra2"), "");
}

TEST_F(PurchasesByProduct, TheCategoryEmptiesTheProductAndTheSearchActsOnlyWhileTicked) {
    Form& form = open("inrecompra");
    photograph(form);
    EXPECT_TRUE(form.findChild<QWidget*>("cmdImprimir")->toolTip().startsWith("Generar Reporte"));
    // A reference into the open form's own options: what is written here is what the form works
    // with, and its changes can be read without printing.
    auto& options = dynamic_cast<ReportForm&>(form).options<PurchasesByProductOptions>();
    EXPECT_FALSE(form["cnumproduc"].isEditable());
    click("chkproducto");
    options.cnumproduc = "007441000000001";
    click("chkTipo");
    EXPECT_EQ(options.cnumproduc, "");
    // The product's tick survives, locked, while its code is taken away; unticking the category
    // opens the tick again.
    EXPECT_TRUE(options.oneProduct);
    EXPECT_FALSE(form["chkproducto"].isEditable());
    click("chkTipo");
    EXPECT_TRUE(form["chkproducto"].isEditable());

    form["dfechainic"].enter(QDate(2026, 12, 1));
    // An end before the start is refused before anything is printed, which is why exactly one
    // report stands in the output at the end.
    form["dfechafina"].enter(QDate(2026, 11, 1));
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "La fecha final debe ser mayor o igual a la inicial");
    form["dfechafina"].enter(QDate(2026, 12, 31));
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    // FA1's two lines again: with the code gone, the product filter narrows nothing.
    EXPECT_EQ(output.reports.back().document.report().rows.size(), 2);
}

} // namespace
} // namespace nivar
