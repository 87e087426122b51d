/*
 * Drives the requisition window with keys and field entries, and compares what it shows with what
 * the database stored. A requisition is opened with Ins, its lines are opened and accepted with
 * F6, and F2 posts it; F5 finds it again and F8 voids it. Keys go to whatever has the focus, so a
 * test must follow the order in which the form moves it. The later tests look at the fields left
 * on screen after a save, a dropped line or a search.
 */
#include "forms/grid.h"

#include "inventory/layouts/inventory_layouts.h"
#include "inventory/ui/requisition_form.h"
#include "support/books.h"
#include "support/form_scenario.h"
#include <QPushButton>

namespace nivar {
namespace {

class RequisitionWindow : public FormScenario {
protected:
    // The layouts are registered before a form opens, so that printing has the requisition's
    // layout at hand.
    RequisitionWindow() { session.devices->layouts.add(inventoryLayouts()); }

    // Opening again destroys the previous form, so a reference obtained earlier must not be used
    // after a second call.
    RequisitionForm& openForm() {
        form_.emplace(workspace);
        show(*form_);
        return *form_;
    }
    // Needs openForm first, since form_ is empty until then.
    const Table& gridRows() { return form_->control<Grid>("grddetalles").rows(); }
    /// A new requisition, and the code typed into a line of warehouse 0001.
    void typeProduct(RequisitionForm& form, const QString& code) {
        // Ins starts the requisition and F6 opens the line. The code goes in by keys and Enter, as
        // a user would type it, and the line is left open for the test to go on.
        type("{Ins}");
        form["cnomretira"].enter("jose arias");
        type("{F6}");
        form["ccodbodega"].enter("0001");
        form.focus("cnumproduc");
        type(code + "{Enter}");
    }

    // Declared here, it is destroyed before the base class and the workspace that it was built on.
    std::optional<RequisitionForm> form_;
};

TEST_F(RequisitionWindow, ARequisitionIsEnteredSavedFoundPrintedAndVoidedByKeys) {
    RequisitionForm& form = openForm();
    EXPECT_FALSE(form.control("cmdRevertir").isEnabled());
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Nuevo (Ins)");
    type("{Ins}");
    EXPECT_EQ(focused(), "ccodcentro");
    // One button serves both states: it starts a requisition while browsing and saves it while
    // adding, and its tooltip tells which.
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Guardar (F2)");
    EXPECT_FALSE(form.control("cmdbuscar").isEnabled());
    type("{Esc}");
    EXPECT_TRUE(form.isVisible()) << "no exit while a requisition is being added";
    form["cnomretira"].enter("jose arias");
    // Two lines from different warehouses, with the codes typed without their leading "00". The
    // first F6 opens a line and the second accepts it.
    for (const auto& [warehouse, code, quantity] :
         {std::tuple{"0001", "7441000000001", 3}, {"0002", "7441000000003", 2}}) {
        type("{F6}");
        EXPECT_EQ(focused(), "ccodbodega");
        EXPECT_EQ(form.control("cmdNuevoItem").toolTip(), "Salvar (F6)");
        form["ccodbodega"].enter(warehouse);
        form["cnumproduc"].enter(code);
        form["ncantidad"].enter(quantity);
        type("{F6}");
    }
    EXPECT_EQ(user.told(), QStringList());
    ASSERT_EQ(gridRows().size(), 2);
    photograph(form, "infprequis-lines");

    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Requisición almacenada satisfactoriamente"));
    EXPECT_EQ(form["cnumasiento"].text(), "0000000001");
    EXPECT_EQ(form.control("cmdNuevo").toolTip(), "Nuevo (Ins)");
    // The key is RE and the requisition's number 2 padded with zeros; there is one movement for
    // each line.
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = 'RE000000000000002'"), 2);

    type("{Ctrl+P}");
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "inrerequis");

    type("{Ctrl+R}");
    EXPECT_FALSE(form.entry().adding()) << "no revert while browsing";
    // Set up before F5, because the search dialog takes over as soon as it opens: the keys inside
    // it must already be waiting.
    inDialog("busquedas", [&](Form&) { type("2{Enter}{Enter}"); });
    type("{F5}");
    EXPECT_EQ(gridRows().size(), 2);
    EXPECT_EQ(form["cstatusreq"].text(), "N");
    // The void asks for confirmation, so the answer has to be ready before F8.
    user.willAnswer(Answer::Yes);
    type("{F8}");
    EXPECT_THAT(user.told(), Contains("Requisición anulada satisfactoriamente"));
    EXPECT_EQ(form["cstatusreq"].text(), "A");
    expectBooksBalance(db);
}

// Another workstation took 4 of the 50 typed on the line before the save, which took 4 more from the 46 standing then
// and stored 42 as the line's stock after it: the form went on showing 50.
TEST_F(RequisitionWindow, AfterTheSaveTheLinesShowTheStockThatTheSaveStored) {
    const Bindings rice{{"product", "007441000000001"}};
    given("update inexistenc set nexistenci = 50 where cnumproduc = :product and ccodbodega = '0001'", rice);
    // The product's total is summed again from its warehouses, so that both tables agree before
    // the form reads them.
    given("update inproducto set nexistenci = (select sum(nexistenci) from inexistenc e where e.cnumproduc = "
          "inproducto.cnumproduc) where cnumproduc = :product",
          rice);
    RequisitionForm& form = openForm();
    typeProduct(form, "7441000000001");
    ASSERT_EQ(form["nexistenci"].number(), 50);
    form["ncantidad"].enter(4);
    type("{F6}");
    // Changes the stock behind the form's back, after the line was accepted with 50 on screen and
    // before the save.
    given("update inexistenc set nexistenci = 46 where cnumproduc = :product and ccodbodega = '0001'", rice);
    type("{F2}");
    ASSERT_THAT(user.told(), ElementsAre("Requisición almacenada satisfactoriamente"));
    // The save starts from the 46 it finds and not from the 50 shown: 46 - 4 = 42.
    ASSERT_EQ(value("select nexistdesp from inmovinven where ctipodocum = 'RE'"), 42);
    EXPECT_EQ(form["nexistenci"].number(), 42);
}

// A product refused in the line, then the line dropped (F7): the refused code stayed in Producto.
TEST_F(RequisitionWindow, ALineDroppedShowsNoRefusedProduct) {
    RequisitionForm& form = openForm();
    typeProduct(form, "7441000000999");
    ASSERT_THAT(user.told(), ElementsAre("El producto seleccionado no existe"));
    type("{F7}");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    // A new line must open empty too, without bringing back the code that was refused.
    type("{F6}");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    form["ccodbodega"].enter("0001");
    form["cnumproduc"].enter("7441000000001");
    form["ncantidad"].enter(3);
    type("{F6}");
    // told() hands over the messages since it was last asked, so the earlier refusal is not
    // repeated here.
    EXPECT_EQ(user.told(), QStringList());
    EXPECT_EQ(gridRows().size(), 1);
}

// The first day in the back office: four of rice taken from the central warehouse, which held 50. Once posted, and
// found again, the line showed the 50 before the posting.
TEST_F(RequisitionWindow, ThePostedRequisitionShowsWhatItsPostingStored) {
    RequisitionForm& form = openForm();
    // Keys alone, with no field set directly. The warehouse is passed over with Tab, so the line
    // keeps the one that the form proposes, 0002 as the stored row confirms.
    type("{Ins}{Down}{Tab}1001{F6}{Tab}7441000000005{Tab}{Tab}4{Tab}{F6}");
    ASSERT_EQ(user.told(), QStringList());
    ASSERT_EQ(form["nexistenci"].number(), 50);
    type("{F2}");
    ASSERT_THAT(user.told(), ElementsAre("Requisición almacenada satisfactoriamente"));
    // One requisition with one line gives one row, which joins the movement, the header and the
    // present stock. The checks below stop the test if the posting itself is wrong, before the
    // form is judged: 50 - 4 = 46.
    const Row posted = *db.row(
        "select m.ccodbodega, m.nexistante, m.nexistdesp, r.ccodigousu, r.cdescripci, e.nexistenci from inmovinven m join inrequisic r on "
        "r.nconsrequi = m.nconsrequi join inexistenc e on e.cnumproduc = m.cnumproduc and "
        "e.ccodbodega = m.ccodbodega where m.ctipodocum = 'RE'");
    ASSERT_EQ(posted.text("ccodbodega"), "0002");
    ASSERT_EQ(posted.number("nexistante"), 50);
    ASSERT_EQ(posted.number("nexistdesp"), 46);
    ASSERT_EQ(posted.number("nexistenci"), 46);
    ASSERT_EQ(posted.text("ccodigousu"), "ADMIN");
    ASSERT_EQ(posted.text("cdescripci"), "Faltantes de inventario");
    // Reads the fields as the user sees them; the account comes from the text of its editor.
    const auto shows = [&] {
        return QStringList{form["nexistenci"].text(), form["ccuentadis"].editor().property("currentText").toString(),
                           form["ccodigousu"].text()};
    };
    // The header stores the code ADMIN, but the form shows the user's name, so the expected text
    // is looked up.
    const QStringList stored{"46", "Faltantes de inventario",
                             value("select cnomusuari from geadminusu where ccodigousu = 'ADMIN'").text()};
    EXPECT_EQ(shows(), stored) << "after the posting";
    // The first comparison saw the form as the save left it; this one loads the requisition from
    // the database, and both must show the same.
    inDialog("busquedas", [&](Form&) { type("2{Enter}{Enter}"); });
    type("{F5}");
    EXPECT_EQ(shows(), stored) << "found again";
}

} // namespace
} // namespace nivar
