/*
 * Works the commission report form as a user would and checks which fields open, close or empty
 * one another, and what each road of the print button yields. The boxes fill a
 * CommissionReportOptions, which the tests read beside the fields to see that both agree.
 * Installation K001 gets other fields and converts to local currency before it reads, so its tests
 * also prepare exchange rates.
 */
#include "forms/report_form.h"
#include "output/sheet_reader.h"
#include "reports/commissions/commission_report.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

#include <QTemporaryDir>

namespace nivar {
namespace {

class CommissionReportForm : public FormScenario {
protected:
    CommissionReportForm() {
        workspace.add(reportForms());
        // The path given when the form asks where to save. The folder is a member, so it exists
        // before this body runs and is removed with the fixture.
        output.chosenPath = folder.filePath("Comisiones.xlsx");
    }
    // The cast to a reference throws if the form is not a ReportForm, so a wrong form fails the
    // test at once.
    CommissionReportOptions& options(Form& form) {
        return dynamic_cast<ReportForm&>(form).options<CommissionReportOptions>();
    }

    QTemporaryDir folder;
};

TEST_F(CommissionReportForm, TheClientBoxClosesTheSupplierAndTheGroupingAndOpensTheCurrency) {
    Form& form = open("inrecomisi");
    photograph(form);
    EXPECT_EQ(form.findField("tipolinea"), nullptr);
    EXPECT_EQ(form.findField("chk_monedal"), nullptr);
    EXPECT_FALSE(form["Chkmoneda"].isShown());
    EXPECT_FALSE(form["cidasociad"].isEditable());
    EXPECT_EQ(form["fecha1"].date(), session.workDate());

    // A grouping is chosen first so that ticking the client has something to reset: the options
    // have to go back to None, not just the box be closed.
    form["Optgroup1"].enter(int(CommissionGrouping::BySeller));
    click("chkcliente");
    EXPECT_TRUE(form["cidasociad"].isEditable());
    EXPECT_FALSE(form["tipoproveedor"].isEditable());
    EXPECT_FALSE(form["Optgroup1"].isEditable());
    EXPECT_EQ(options(form).grouping, CommissionGrouping::None);
    EXPECT_TRUE(form["Chkmoneda"].isShown());
    EXPECT_FALSE(form["ccodmoneda"].isEditable());
    click("Chkmoneda");
    EXPECT_TRUE(form["ccodmoneda"].isEditable());
    EXPECT_EQ(options(form).currency.code, "001");
    // A client that does not exist is not kept: the box is emptied.
    form["cidasociad"].enter("NADIE");
    EXPECT_EQ(form["cidasociad"].text(), "");
    photograph(form, "inrecomisi-cliente");

    // Road 2: the listing by client, shown and not saved.
    click("cmdImprimir");
    ASSERT_EQ(output.workbooks.size(), 1u) << user.told().join(" / ").toStdString();
    EXPECT_EQ(output.workbooks.back().sheet().value(7, 1).text(), "Id Comisión");

    // Unticking has to clear the currency choice as well as hide it, or the hidden tick would
    // still reach the report.
    click("chkcliente");
    EXPECT_FALSE(form["Chkmoneda"].isShown());
    EXPECT_FALSE(options(form).byCurrency);
    EXPECT_FALSE(form["cidasociad"].isEditable());
    // A supplier closes "Por Cliente:" until "Todos" is chosen again.
    form["tipoproveedor"].enter("0001");
    EXPECT_FALSE(form["chkcliente"].isEditable());
    form["tipoproveedor"].enter(" ");
    EXPECT_TRUE(form["chkcliente"].isEditable());

    // The ranges: unticking empties the numbers and brings the dates back to the work date.
    click("chkfactura");
    form["factura1"].enter("9");
    EXPECT_EQ(form["factura1"].text(), "000000000000009");
    // Only the first box is filled, and its padded number is greater than the empty text of the
    // second, so the range counts as out of order.
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "El rango de facturas es incorrecto.");
    click("chkfactura");
    EXPECT_EQ(form["factura1"].text(), "");
    click("chkfechas");
    form["fecha1"].enter(session.workDate().addDays(1));
    click("chkfechas");
    EXPECT_EQ(form["fecha1"].date(), session.workDate());

    // Road 3: the standard workbook, saved where the user chose.
    form["opestado"].enter(int(CommissionState::All));
    click("cmdImprimir");
    // Asserted, since the next line opens the file that this message announces.
    ASSERT_EQ(user.told().last(), "Exportacion completa.\n" + folder.filePath("Comisiones.xlsx"));
    EXPECT_EQ(readFirstSheet(folder.filePath("Comisiones.xlsx")).cell(8, 2).text(), "1");
    form["opestado"].enter(int(CommissionState::Paid));
    form["tipovendedor"].enter("BODEGA");
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "No hay datos para imprimir.");
}

TEST_F(CommissionReportForm, ByCreditLineTheFormOffersTheLinesAndTheLocalCurrency) {
    atInstallation("K001");
    Form& form = open("inrecomisi");
    photograph(form, "inrecomisi-K001");
    EXPECT_EQ(form.findField("tipoproveedor"), nullptr);
    EXPECT_TRUE(form["tipolinea"].isShown());
    EXPECT_TRUE(form["chk_monedal"].yes());
    // The credit line unticks "Por Cliente:" alone: the client's box stays open with what it holds.
    click("chkcliente");
    form["tipolinea"].enter("01");
    EXPECT_FALSE(form["chkcliente"].yes());
    EXPECT_FALSE(form["chkcliente"].isEditable());
    EXPECT_TRUE(form["cidasociad"].isEditable());
    form["tipolinea"].enter(" ");

    // The local currency box starts ticked here, so the report needs the rate of the work date and
    // is refused without it.
    given("delete from cotipocambio where dfechatipo = :day", {{"day", session.workDate()}});
    click("cmdImprimir");
    EXPECT_THAT(user.told().last(), BeginsWith("No está definido el tipo de cambio para la moneda 002"));
    // The sample's commissions have no invoice lines, so the credit-line grouping finds none.
    click("chk_monedal");
    // With the local currency unticked the missing rate no longer matters, and the report gets as
    // far as finding no rows.
    form["Optgroup1"].enter(int(CommissionGrouping::ByCreditLine));
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "No hay datos para imprimir.");
}

TEST_F(CommissionReportForm, TheLocalCurrencysRatesAreWrittenOnTheirOwnBeforeTheReportReads) {
    atInstallation("K001");
    // A line in local currency that has no rate yet. The conversion has to give it 1.
    given("insert into cppagocomi (nidcomisio, ccodmoneda, ntipocambi) values (16, '001', 0)");
    Form& form = open("inrecomisi");
    ASSERT_TRUE(form["chk_monedal"].yes());
    click("cmdImprimir");
    // The report reads in a transaction that cannot write. Were the rates stamped inside it, the
    // user would be told of a read-only error and the line would stay at 0.
    EXPECT_THAT(user.told(), testing::Not(testing::Contains(Mentions("read-only"))));
    EXPECT_THAT(rows("select distinct ntipocambi from cppagocomi where ccodmoneda = '001'"), testing::ElementsAre("1"));
}

} // namespace
} // namespace nivar
