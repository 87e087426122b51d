/*
 * Drives the sales report's form, "fareventas", as a user would: fields are entered, boxes clicked
 * and keys typed, and the tests then look at the fields, the messages told and what reached the
 * output, a printed report or a workbook. The fixture loads December 2026's sales and sets the
 * session's day before a form is opened, as the dates proposed come from it. Quirks and parameters
 * are likewise set before opening, because the form decides then which controls it offers. The
 * later tests cover the sellers' report and the settings read while the form opens.
 */
#include "core/system_devices.h"
#include "db/connection.h"
#include "reports/layouts/report_layouts.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

#include <QAbstractButton>
#include <QRadioButton>

namespace nivar {
namespace {

class SalesReportForm : public FormScenario {
protected:
    SalesReportForm() {
        givenScript("tests/reports/sales_month.sql");
        // The form opens with 31/12/2026 as its start date because of this, so a test that needs
        // the whole month has to enter the 1st itself.
        session.vpbdfechahoy = QDateTime(QDate(2026, 12, 31), QTime(17, 0));
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    bool typeOffered(Form& form, int type) { return form["opgTipo"].isChoiceEnabled(type); }
};

TEST_F(SalesReportForm, OneProductTurnsItIntoTheProductReportAndPrintsIt) {
    Form& form = open("fareventas");
    photograph(form);
    form["dfechainic"].enter(QDate(2026, 12, 1));
    click("chkProducto");
    // Type 4 is the report by product, as the layout printed further on shows; the tick itself
    // moves the choice there.
    EXPECT_EQ(form["opgTipo"].number(), Decimal(4));
    EXPECT_FALSE(typeOffered(form, 1));
    EXPECT_FALSE(typeOffered(form, 3));
    // The thirteen digits typed are padded with zeros to the fifteen of a product code, the form
    // in which the sales lines keep it.
    form["cnumproduc"].enter("7441000000001");
    EXPECT_EQ(form["cnumproduc"].text(), "007441000000001");
    click("cmdImprimir");
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 1u);
    const Report printed = output.reports.back().document.report();
    EXPECT_EQ(printed.layout, "farevenpro");
    EXPECT_EQ(printed.rows.size(), 1);
    EXPECT_EQ(printed.rows.front().number("ncantidad"), Decimal(30));
    // The report's currency is no filter of the invoices' currency.
    EXPECT_EQ(printed.filter, "Ventas Totales por Producto en el periodo desde el 01/12/2026 hasta el 31/12/2026. Solo "
                              "ventas del producto ARROZ PRECOCIDO 1 KG EL VALLE. Montos Expresados en COLONES. ");

    click("chkProducto");
    EXPECT_TRUE(typeOffered(form, 1));
    // Unticking opens the other types again but does not go back to the type chosen before.
    EXPECT_EQ(form["opgTipo"].number(), Decimal(4));
}

// A date typed over the start date's text, as the form opened, changed nothing and said nothing: the report ran
// from the date shown, and only after Ctrl+A was the date taken.
TEST_F(SalesReportForm, ADateTypedOverTheStartDateIsTakenOrRefusedWithAMessage) {
    Form& form = open("fareventas");
    // The keys typed next go to whatever holds the focus, so the test means something only if the
    // start date has it.
    ASSERT_EQ(focused(), "dfechainic");
    ASSERT_EQ(form["dfechainic"].text(), "31/12/2026");
    type("01122026");
    // No Tab comes first: the click itself has to make the form take the date just typed.
    click("cmdImprimir");
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_THAT(output.reports.back().document.report().filter.toStdString(),
                testing::HasSubstr("desde el 01/12/2026"));
    // Over the text, from where the cursor stands, the digits take the places of the date's, around its slashes.
    for (const char* keys : {"01122026", "01/12/2026", "1"}) {
        SCOPED_TRACE(keys);
        // Back to the 31st in each round, or keys that did nothing would pass on the date left by
        // the round before.
        form["dfechainic"].enter(QDate(2026, 12, 31));
        form.focus("dfechainic");
        type(QString("{Home}") + keys + "{Tab}");
        EXPECT_THAT(user.told(), IsEmpty());
        // A lone 1 replaces just the first digit, so 31/12/2026 becomes 11/12/2026. The other two
        // strings give the 1st, with or without slashes.
        EXPECT_EQ(form["dfechainic"].date(), QString(keys) == "1" ? QDate(2026, 12, 11) : QDate(2026, 12, 1));
    }
    // Past its end, what is typed stays and is refused as no date.
    form.focus("dfechainic");
    // The loop leaves 11/12/2026 in the field, so 01 typed at its end makes 11/12/202601.
    type("{End}01{Tab}");
    EXPECT_THAT(user.told(), ElementsAre("La fecha no es válida. Escríbala como dd/mm/aaaa."));
    EXPECT_EQ(form["dfechainic"].editor().property("text").toString(), "11/12/202601");
}

TEST_F(SalesReportForm, TheSpecialPaymentTableTakesTheProductChosenWithItsCodeAndName) {
    withQuirk("paymentFormTable");
    Form& form = open("fareventas");
    click("chkProducto");
    form["cnumproduc"].enter("7441000000001");
    EXPECT_EQ(form["cdescprodu"].text(), "ARROZ PRECOCIDO 1 KG EL VALLE");
    // Ticking the table gives up the product filter as a whole: its tick, its code and the name
    // looked up from the code. A code left behind would narrow a report that no longer shows the
    // filter as ticked.
    click("chkespecial_cuadro");
    EXPECT_FALSE(form["chkProducto"].yes());
    EXPECT_EQ(form["cnumproduc"].text(), "");
    EXPECT_EQ(form["cdescprodu"].text(), "");
    // Unticked again, the table leaves the product as it took it.
    click("chkespecial_cuadro");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    click("chkProducto");
    EXPECT_EQ(form["cnumproduc"].text(), "");
}

TEST_F(SalesReportForm, TheRangeOfInvoicesIsPaddedAsItIsLeftAndOpenOnlyWhileTicked) {
    Form& form = open("fareventas");
    form["dfechainic"].enter(QDate(2026, 12, 1));
    EXPECT_FALSE(form["cnumdocume1"].isEditable());
    click("chkdocume");
    EXPECT_TRUE(form["cnumdocume1"].isEditable());
    form["cnumdocume1"].enter("102");
    // The leading space is dropped before the padding; left in, it would take a place among the
    // fifteen characters and the number would match no invoice.
    form["cnumdocume2"].enter(" 104");
    EXPECT_EQ(form["cnumdocume1"].text(), "000000000000102");
    EXPECT_EQ(form["cnumdocume2"].text(), "000000000000104");
    // The invoices are read between the padded numbers.
    click("cmdImprimir");
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 1u);
    const Report printed = output.reports.back().document.report();
    // The heading quotes the numbers without their padding, though the fields hold all fifteen
    // digits.
    EXPECT_TRUE(printed.filter.contains("Facturas desde 102 hasta 104. ")) << printed.filter.toStdString();
    EXPECT_FALSE(printed.rows.empty());
    // Unticked, the range reads nothing and its boxes close; ticked again it starts empty.
    click("chkdocume");
    EXPECT_FALSE(form["cnumdocume1"].isEditable());
    click("chkdocume");
    EXPECT_EQ(form["cnumdocume1"].text(), "");
}

TEST_F(SalesReportForm, AnEmptyReportIsRefusedOnceAndTheNoticeGoes) {
    Form& form = open("fareventas");
    form["dfechainic"].enter(QDate(2027, 1, 1));
    form["dfechafina"].enter(QDate(2027, 1, 31));
    click("cmdImprimir");
    EXPECT_EQ(user.told(), QStringList{"No existen datos para imprimir"});
    EXPECT_EQ(user.notices, (QStringList{"Recopilando Información", ""}));
    EXPECT_THAT(output.reports, IsEmpty());
}

TEST_F(SalesReportForm, ASaleCommittedBetweenTheInvoicesAndTheirTotalsIsInBothOrInNeither) {
    withQuirk("paymentFormTable");
    Form& form = open("fareventas");
    form["dfechainic"].enter(QDate(2026, 12, 1));
    click("chkespecial_cuadro");
    // Another register's cash sale of 5,000, committed just after the report's first read of the invoices.
    Connection other(company.source());
    bool sold = false;
    // The hook already in place is kept, called first for each statement and put back after the
    // click. The new one refers to locals of this test, so it must not stay installed after them.
    const auto logged = session.db.afterStatement;
    session.db.afterStatement = [&](const Sql& statement) {
        logged(statement);
        if (sold || !statement.text().contains("fadocument"))
            return;
        // Set before the sale is made, so that the first statement naming fadocument brings it in
        // and later ones pass by. The sale runs on its own connection, outside this hook.
        sold = true;
        Transaction sale(other);
        // Invoice, line and payment agree, 20 units at 250 making 5,000 paid in cash, so the sale
        // would count in the list and in the totals alike if the report saw it.
        other.run("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cstatdocum, ctipdocume, "
                  "cidasociad, cidcliente, cnombrecli, ccodmoneda, dfechacrea, nmontotota, ctipasient, cnumasient, "
                  "ccodigousu) values (9108, '000000000000108', '0001', '0001', 'N', 'CO', '', '', 'Contado', '001', "
                  "'2026-12-10 10:00', 5000, 'FAC', '108', 'ADMIN')");
        other.run("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, "
                  "ncantidad, npreciouni, npreciotot, nmtoimpues, nmontodesc, nmontocost) values (9108, "
                  "'000000000000108', '0001', '0001', '007441000000001', '0001', 20, 250, 5000, 0, 0, 100)");
        other.run("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, "
                  "nmontoapli, cestadoact) values (9108, '000000000000108', '0001', '001', '01', 5000, 5000, 'N')");
        sale.commit();
    };
    click("cmdImprimir");
    session.db.afterStatement = logged;
    // Without this check the test would also pass if the sale had not been made at all.
    EXPECT_TRUE(sold);
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 1u);
    const Report printed = output.reports.back().document.report();
    ASSERT_EQ(printed.layout, "farevenfa6");
    const bool listed =
        std::ranges::any_of(printed.rows, [](const Row& row) { return row.text("cnumdocume").endsWith("108"); });
    EXPECT_FALSE(listed);
    // The month's cash is 2,000 + 3,000 + 1,000 + 600 = 6,600, and with the new sale it would be
    // 11,600. The list has to leave the sale out, so the total must leave it out too.
    EXPECT_EQ(printed.values.number("vlcn_ntotefec"), Decimal(listed ? 11600 : 6600));
}

TEST_F(SalesReportForm, AnEmptyListOfCategoriesIsToldAndTheFormOpens) {
    given("delete from incateprod");
    Form& form = open("fareventas");
    EXPECT_THAT(user.told(), ElementsAre("No están definidas las categorías de productos."));
    // One choice stays even with no category in the table, so the field still has something to
    // offer.
    EXPECT_EQ(form["tipoproducto"].rules().choices.size(), 1u);
}

TEST_F(SalesReportForm, TheWorkbookTakesThePrintsPlace) {
    Form& form = open("fareventas");
    form["dfechainic"].enter(QDate(2026, 12, 1));
    click("chkExcel");
    EXPECT_TRUE(form["chkEmiteEncab"].yes());
    click("cmdImprimir");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(output.workbooks.size(), 1u);
    EXPECT_THAT(output.reports, IsEmpty());
    click("chkExcel");
    EXPECT_FALSE(form["chkEmiteEncab"].yes());
    click("cmdImprimir");
    // The count of workbooks stays at one while a report is printed: a click gives one or the
    // other, not both.
    EXPECT_EQ(output.workbooks.size(), 1u);
    EXPECT_EQ(output.reports.size(), 1u);
}

TEST_F(SalesReportForm, EachTypeOffersItsOwnOptions) {
    Form& form = open("fareventas");
    // The detail offers the product's use, which takes the workbook away while it is ticked.
    form["opgTipo"].enter(3);
    EXPECT_TRUE(form["chkcusodescho"].isEditable());
    click("chkExcel");
    EXPECT_TRUE(form["chkEmiteEncab"].yes());
    click("chkcusodescho");
    EXPECT_FALSE(form["chkExcel"].yes());
    EXPECT_FALSE(form["chkExcel"].isEditable());
    EXPECT_TRUE(form["chkunidad"].isEditable());
    // Kept, though disabled, when the report by product follows.
    form["opgTipo"].enter(4);
    EXPECT_TRUE(form["chkcusodescho"].yes());
    EXPECT_FALSE(form["chkcusodescho"].isEditable());
    // The invoice reports offer the sent invoices; the report by date takes them away.
    form["opgTipo"].enter(2);
    EXPECT_FALSE(form["chkcusodescho"].yes());
    EXPECT_TRUE(form["chkVentasEnvi"].isEditable());
    form["opgTipo"].enter(1);
    EXPECT_FALSE(form["chkVentasEnvi"].isEditable());
    // The client report, where the additional data are not offered.
    form["opgTipo"].enter(5);
    EXPECT_THAT(user.told(), IsEmpty());
    // Weights are the report by product without subtotals.
    form["opgGrupo"].enter(2);
    // Grouping 2 was entered first so that the weights have something to undo: they bring the
    // grouping back to 1 and the type to 4.
    click("chkPesos");
    EXPECT_EQ(form["opgTipo"].number(), Decimal(4));
    EXPECT_EQ(form["opgGrupo"].number(), Decimal(1));
}

TEST_F(SalesReportForm, OpensOnItsFirstDateAndTheTypeIsChosenByKeys) {
    Form& form = open("fareventas");
    EXPECT_EQ(focused(), "dfechainic");
    // Two tabs lead from the start date to the type, and the three arrows end on 4, the report by
    // product.
    type("{Tab}{Tab}{Down}{Down}{Down}");
    EXPECT_EQ(form["opgTipo"].number(), Decimal(4));
}

TEST_F(SalesReportForm, TheSellersReportIsOfferedWhereItIsKept) {
    withQuirk("salesBySeller");
    Form& form = open("fareventas");
    EXPECT_EQ(form.findChildren<QRadioButton*>(QString(), Qt::FindChildrenRecursively).size() > 7, true);
    form["opgTipo"].enter(7);
    EXPECT_EQ(form["opgTipo"].caption(), "Vendedor");
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(SalesReportForm, TheSellersReportListsTheInvoicesWithASellerAndWithoutAnySaysSo) {
    givenScript("tests/reports/sellers_month.sql");
    withQuirk("salesBySeller");
    // Opens a form anew for each run and closes it afterwards. chkExcel is a toggle, so on a form
    // left open a second click would take the workbook away again.
    const auto run = [&](int grouping, bool workbook) {
        Form& form = open("fareventas");
        form["dfechainic"].enter(QDate(2027, 2, 1));
        form["dfechafina"].enter(QDate(2027, 2, 28));
        form["opgTipo"].enter(7);
        form["opgGrupo"].enter(grouping);
        if (workbook)
            click("chkExcel");
        click("cmdImprimir");
        form.close();
    };
    for (const int grouping : {1, 2}) {
        SCOPED_TRACE(grouping);
        run(grouping, false);
        EXPECT_THAT(user.told(), IsEmpty());
        ASSERT_EQ(output.reports.size(), 1u);
        // The 271 invoices with a seller, of both registers and both periods; those without stand in none.
        const Table& rows = output.reports.back().rows();
        EXPECT_EQ(rows.size(), 271);
        EXPECT_EQ(rows.filtered([](const Row& row) { return row.text("ccodigocaj") == "0002"; }).size(), 135);
        EXPECT_TRUE(rows.filtered([](const Row& row) { return row.text("ccodvendor").isEmpty(); }).empty());
        output.reports.clear();
        run(grouping, true);
        EXPECT_EQ(output.workbooks.size(), 1u);
        output.workbooks.clear();
    }
    // Both invoice tables lose their sellers, as the report reads both periods and sellers kept in
    // either would still give rows.
    given("update fadocument set ccodvendor = ''");
    given("update fahdocumen set ccodvendor = ''");
    for (const bool workbook : {false, true}) {
        run(1, workbook);
        EXPECT_THAT(user.told(), ElementsAre("No existen datos para imprimir"));
    }
    EXPECT_THAT(output.reports, IsEmpty());
    EXPECT_THAT(output.workbooks, IsEmpty());
}

TEST_F(SalesReportForm, TheOriginalInvoicesButtonOpensTheNoticeOfAFormNotBuilt) {
    Form& plain = open("fareventas");
    EXPECT_EQ(plain.findChild<QAbstractButton*>("btnNuevoReporte"), nullptr);
    plain.close();
    // The button depends on this parameter when the form is built, so the form is closed before
    // the change and opened again after it.
    given("update faparamet2 set cinsdevolu = 'S'");
    open("fareventas");
    click("btnNuevoReporte");
    EXPECT_THAT(user.told(), ElementsAre("Esta opción no está disponible en esta versión del sistema."));
}

TEST_F(SalesReportForm, ADefaultFolderThatCannotBeReadIsToldAndTheFormOpens) {
    // Renaming the column makes the reading of the folder fail outright, which is a different case
    // from a folder that is merely not set.
    given("alter table geparamgen rename column crutaimpre to crutaanter");
    Form& form = open("fareventas");
    EXPECT_THAT(user.told(),
                Contains("Se produjo una inconsistencia al evaluar la ruta por defecto para emitir los reportes a "
                         "Excel."));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SalesReportForm, ACloudInstallationProposesTheWorkbookInItsDefaultFolder) {
    // The first folder is used as set, without doubling its closing slash; the second case falls
    // back on the session's output folder.
    for (const auto& [folder, proposed] : std::vector<std::pair<QString, QString>>{
             {"/tmp/ventas/", "/tmp/ventas/VentasExcel"}, {"", outputFolder(session.settings) + "/VentasExcel"}}) {
        given("update geparamgen set ceslanubec = 'S', crutaimpre = :folder", {{"folder", folder}});
        Form& form = open("fareventas");
        click("chkExcel");
        EXPECT_EQ(form["txtArchivoExc"].text(), proposed);
        form.close();
    }
}

} // namespace
} // namespace nivar
