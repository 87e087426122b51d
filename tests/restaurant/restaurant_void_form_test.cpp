/*
 * Drives the restaurant's void form as a user at the register would, from typing a bill's number
 * to reading the messages. One test writes a bill straight through the bill builder, finds it on
 * the form, voids it and tries to void it again. The other asks for a bill the register doesn't
 * have. Answers to the form's questions are queued before the step that raises them.
 */
#include "restaurant/bill_builder.h"
#include "restaurant/ui/restaurant_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class RestaurantVoidWindow : public FormScenario {
protected:
    RestaurantVoidWindow() {
        workspace.add(restaurantForms());
        givenScript("schema/sample/restaurant_bills.sql");
    }
};

TEST_F(RestaurantVoidWindow, ASampleBillIsFoundShownAndVoided) {
    // Has to run before the bill is written, because the register's numbering mode is part of how
    // the bill gets its number.
    given("update faparacaja set cconsgener = 'B' where ccodigocaj = '0090'");
    writeRestaurantBill(session, {.ccodigocaj = "0090",
                                  .ccodbodega = "0002",
                                  .cidasociad = "1010",
                                  .cnombrecli = "ASOCIADO 1010",
                                  .ctipoclien = "1",
                                  .nidmenu = 1,
                                  .items = {{"PL01", 2}, {"AGUA", 1}}});
    // The sample script may hold other bills of associate 1010, so the newest one is taken by its
    // consecutive.
    const Row bill = db.row("select nnumdocume, nconsfactu, cnombrecli from fafactsoda where ccodigocaj = '0090' and "
                            "cidasociad = '1010' order by nconsfactu desc")
                         .value();
    Form& form = open("fafpanusod");
    form["ccodigocaj"].enter("0090");
    // Current tables, not history.
    user.willAnswer(Answer::No);
    form["nnumdocume"].enter(bill.text("nnumdocume"));
    type("{Tab}");
    EXPECT_EQ(form["nconsfactu"].text(), bill.text("nconsfactu"));
    EXPECT_EQ(form["cnombrecli"].text(), bill.text("cnombrecli"));
    EXPECT_EQ(form["cestado"].text(), "N");
    photograph(form);

    user.willAnswer(Answer::Yes);
    click("cmdProcesa");
    EXPECT_THAT(user.told(), Contains("Factura anulada satisfactoriamente."));
    EXPECT_EQ(value("select cestado from fafactsoda where nconsfactu = :bill", {{"bill", bill["nconsfactu"]}}), "A");
    // A successful void empties the form, which is why the number is typed again below.
    EXPECT_EQ(form["nconsfactu"].text(), "");

    // A voided bill still loads, and is refused.
    user.willAnswer(Answer::No);
    form["nnumdocume"].enter(bill.text("nnumdocume"));
    type("{Tab}");
    EXPECT_EQ(form["cestado"].text(), "A");
    user.willAnswer(Answer::Yes);
    click("cmdProcesa");
    EXPECT_THAT(user.told(), Contains("La factura ya fue anulada"));
}

TEST_F(RestaurantVoidWindow, ABillOfAnotherRegisterIsNotFound) {
    Form& form = open("fafpanusod");
    form["ccodigocaj"].enter("0001");
    user.willAnswer(Answer::No);
    form["nnumdocume"].enter("1");
    type("{Tab}");
    EXPECT_THAT(user.told(), Contains("No se encontró la factura con el consecutivo ingresado. Por favor verifique."));
    // Nothing was loaded, so the command must refuse before it voids anything.
    click("cmdProcesa");
    EXPECT_THAT(user.told(), Contains("Debe seleccionar la factura que desea anular"));
}

} // namespace
} // namespace nivar
