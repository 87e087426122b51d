/*
 * Works the purchase analysis screen: finding the client, padding and checking the product range,
 * writing the plain workbook copy, and failing to open when a list cannot be read. The quirk or
 * the broken table is set up before the form is opened, and the checks then read the fields, the
 * messages and the workbooks.
 */
#include "forms/report_form.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class PurchaseAnalysisForm : public FormScenario {
protected:
    PurchaseAnalysisForm() {
        givenScript("tests/reports/sales_month.sql");
        workspace.add(reportForms());
    }
};

TEST_F(PurchaseAnalysisForm, TheClientFoundTheRangeRefusedAndThePlainCopyOpened) {
    Form& form = open("inreanacom");
    photograph(form);
    form["cidasociad"].enter("1001");
    EXPECT_FALSE(form["cnombrecl2"].text().isEmpty());
    // An identity number names no client here.
    form["cidasociad"].enter("304120731");
    EXPECT_EQ(form["cidasociad"].text(), "");
    form["cidasociad"].enter("NADIE");
    EXPECT_EQ(form["cidasociad"].text(), "");
    EXPECT_EQ(form["cnombrecl2"].text(), "");

    click("chkProducto");
    // Codes are padded with zeros to fifteen digits, so 9 and 1 become a range that ends before it
    // starts.
    form["cnumproduc1"].enter("9");
    form["cnumproduc2"].enter("1");
    EXPECT_EQ(form["cnumproduc1"].text(), "000000000000009");
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "El rango de productos es incorrecto.");
    // Unticking drops the reversed range, which would otherwise refuse the next print too.
    click("chkProducto");

    click("ChkNewForExc");
    click("cmdImprimir");
    ASSERT_EQ(output.workbooks.size(), 1u);
    EXPECT_EQ(output.workbooks.back().sheet().value(1, 1).text(), "cnumproduc");
}

TEST_F(PurchaseAnalysisForm, AnActiveAssociatesIdentityNumberStandsForHimWhereAsked) {
    withQuirk("clientByIdentity");
    Form& form = open("inreanacom");
    form["cidasociad"].enter("304120731");
    EXPECT_EQ(form["cidasociad"].text(), "1001");
    EXPECT_EQ(form["cnombrecl2"].text(), form["cnombrecl2"].text().toUpper());
    // Needed beside the check above, since an empty name also equals its own upper case.
    EXPECT_FALSE(form["cnombrecl2"].text().isEmpty());
}

// The first values of a screen that a failed read of its lists leaves unopened are freed once.
TEST_F(PurchaseAnalysisForm, AFailedReadOfTheCategoriesLeavesTheScreenUnopened) {
    given("alter table incateprod rename to incateprod_gone");
    // A failed opening gives a null form, and the user is told twice: the general message first,
    // then the database's own.
    EXPECT_EQ(workspace.doform("inreanacom"), nullptr);
    EXPECT_THAT(user.told(), ElementsAre(BeginsWith("La base de datos no tiene la estructura que el sistema espera."),
                                         "relation \"incateprod\" does not exist"));
}

} // namespace
} // namespace nivar
