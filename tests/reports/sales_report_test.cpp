/*
 * Calls salesReport directly, without its form, and compares the rows, layout and values it
 * returns with amounts worked out by hand from one small month of sales. Typically a test starts
 * from december(), changes the options it is about, queues the answers to the questions the report
 * will ask, and reads the rows through lines(). Quirks and installation numbers switch on the
 * variants, and routines that an installation keeps in its database are created here as small
 * functions. The recurring figures are December's six invoices, 9,030 in all, less 2,000 voided,
 * 250 returned and 1,200 of November's invoice voided in December.
 */
#include "reports/sales/sales_report.h"
#include "support/scenario.h"
#include "support/statements_seen.h"
#include "voiding/invoice_void.h"

#include <set>

namespace nivar {
namespace {

using testing::ElementsAre;

// The month as sold: rice (007441000000001) in six invoices and cheese (000000000000001) in one,
// at registers 0001 and 0002. Number 101 exists at both registers, 102 is voided within December
// and 106 in January, and a quarter of 104 is returned.
class SalesReport : public Scenario {
protected:
    SalesReport() {
        givenScript("tests/reports/sales_month.sql");
        // One rate must stand for that day, so any that the script brings is removed before 500
        // for buying and 520 for selling are put in.
        given("delete from cotipocambio where dfechatipo = '2026-12-28'");
        given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) "
              "values ('002', '2026-12-28', 500, 520)");
    }
    SalesOptions december(SalesType type) {
        // The states are left at their default, which counts voided invoices as sales too; that is
        // why 102 and 106 stand in the 9,030.
        return {.from = QDate(2026, 12, 1),
                .to = QDate(2026, 12, 31),
                .type = type,
                .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
    }
    /// Each row's columns, separated by "|".
    static QStringList lines(const Table& rows, const QStringList& columns) {
        // Numeric columns pass through Decimal and the others through text, so a row becomes one
        // plain string to compare. The order of the rows is kept, and ElementsAre checks it as
        // well.
        QStringList texts;
        for (const Row& row : rows) {
            QStringList values;
            for (const QString& column : columns)
                values += row[column].isNumeric() ? row.number(column).toString() : row.text(column);
            texts += values.join("|");
        }
        return texts;
    }
};

TEST_F(SalesReport, ProductsOfBothPeriodsWithTheirVoidsAndReturnsAgainstThem) {
    SalesOptions options = december(SalesType::ByProduct);
    const Report plain = salesReport(session, options);
    EXPECT_EQ(plain.layout, "farevenpro");
    // The rice is exempt and the cheese carries 130 of tax on 1,000, so the total, the exempt and
    // the taxed amount cannot be mistaken for one another: 1,130 = 1,000 + 130.
    EXPECT_THAT(lines(plain.rows, {"cnumproduc", "ncantidad", "nmontotota", "nmontoimpu", "nmontocost", "nmontoexce",
                                   "nmontograb"}),
                ElementsAre("007441000000001|30|7900|0|3000|7900|0", "000000000000001|1|1130|130|600|0|1000"));

    // The void of the month, the quarter returned and, asked for, November's invoice voided in December after its
    // period closed: each counts against the sales, in quantity too.
    options.others = OtherMovements::Both;
    // The report asks its question while it runs, so the answer has to be waiting before the call.
    user.willAnswer(Answer::Yes);
    const Report both = salesReport(session, options);
    // Rice: 30 units less 8 voided, 1 returned and 4 of November leave 17, and 7,900 less 2,000,
    // 250 and 1,200 leaves 4,450. At a cost of 100 a unit, those 13 units take 1,300 from 3,000.
    // The cheese is untouched.
    EXPECT_THAT(lines(both.rows, {"cnumproduc", "ncantidad", "nmontotota", "nmontocost"}),
                ElementsAre("007441000000001|17|4450|1700", "000000000000001|1|1130|600"));
    EXPECT_EQ(both.values.text("vlcc_detfiltro"),
              "Ventas Totales por Producto en el periodo desde el 01/12/2026 hasta el 31/12/2026. Montos Expresados en "
              "COLONES.  Anulaciones y devoluciones");
}

TEST_F(SalesReport, InvoicesOnceWhateverTheirPaymentsWithTheVoidsOwnEntry) {
    SalesOptions options = december(SalesType::ByInvoice);
    options.others = OtherMovements::Voids;
    // Invoice 101 was paid by cheque and by card, and with all payments asked for it must still
    // give one row.
    options.payment = PaymentChoice::All;
    // No keeps out November's invoice that was voided in December.
    user.willAnswer(Answer::No);
    const Report report = salesReport(session, options);
    EXPECT_EQ(report.layout, "farevenfac");
    // Another register's invoice of the same number keeps its own row, and the void's row follows its invoice's.
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "ccodigocaj", "nmontotota", "ctipasient", "cnumasient"}),
                ElementsAre("101|0001|1630|FAC|101", "101|0002|800|FAC|107", "102|0001|2000|FAC|102",
                            "102|0001|-2000|ANU|902", "103|0002|3000|FAC|103", "104|0001|1000|FAC|104",
                            "106|0001|600|FAC|106"));

    // Paid by cheque and by card, the invoice is a card sale of its whole amount.
    options = december(SalesType::ByInvoice);
    options.payment = PaymentChoice::Card;
    // The card paid 830 of invoice 101, yet the row shows the full 1,630 with its 500 exempt and
    // 1,000 taxed: the payment chooses the invoices and does not cut their amounts.
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "nmontotota", "nmontoexce", "nmontograb"}),
                ElementsAre("101|1630|500|1000"));
}

TEST_F(SalesReport, TheInvoicesVoidedAfterThePeriodWhenAsked) {
    SalesOptions options = december(SalesType::ByInvoice);
    options.states = InvoiceStates::Normal;
    options.others = OtherMovements::Voids;
    // With normal invoices and voids asked for, two questions come, in this order: whether to
    // count earlier invoices voided in the period, then whether to count the period's invoices
    // voided after it. The Yes brings in 106, voided in January, while 102, voided within
    // December, stays out. Swapped answers would give another report.
    user.willAnswer(Answer::No);
    user.willAnswer(Answer::Yes);
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "ccodigocaj", "nmontotota"}),
                ElementsAre("101|0001|1630", "101|0002|800", "103|0002|3000", "104|0001|1000", "106|0001|600"));
    // By client too, the invoice voided later counts as a sale of the period.
    options.type = SalesType::ByClient;
    // The first report used up its answers, so the second needs a pair of its own.
    user.willAnswer(Answer::No);
    user.willAnswer(Answer::Yes);
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "nmontotota"}), testing::Contains("106|600"));
}

TEST_F(SalesReport, DaysAndMonthsInTheReportCurrency) {
    SalesOptions options = december(SalesType::ByDate);
    options.to = QDate(2026, 12, 3);
    options.currency.code = "002";
    options.currency.description = "Dólares";
    // At the selling rate 3,000 / 520 = 5.77 and 1,630 / 520 = 3.13, and the costs of 1,200 and
    // 800 give 2.31 and 1.54. The buying rate of 500 would show as 6.00 and 3.26.
    options.currency.side = RateSide::Sell;
    const Report days = salesReport(session, options);
    EXPECT_THAT(lines(days.rows, {"nmontotota", "nmontocost", "descuecompra"}),
                ElementsAre("5.77|2.31|0", "3.13|1.54|0"));

    const Report months = salesReport(session, december(SalesType::Monthly));
    // Six rows, as many as the month has invoices: the rows of this report do not fold the month
    // into one.
    EXPECT_EQ(months.rows.size(), 6);
    EXPECT_EQ(months.rows.sum("nmontotota"), Decimal(9030));
    EXPECT_EQ(months.layout, "farevenmes");
}

TEST_F(SalesReport, AnInvoiceInAnotherCurrencyIsConvertedAloneBesideTheLocalOnes) {
    // 9104's 1,000 are dollars, at 500 colones each; the other invoices add up as they are.
    given("update fadocument set ccodmoneda = '002' where nconsdocum = 9104");
    for (const SalesType type : {SalesType::ByDate, SalesType::ByProduct, SalesType::Monthly, SalesType::ByInvoice}) {
        SCOPED_TRACE(int(type));
        // 9,030 less 1,000 plus 1,000 x 500 makes 508,030. The conversion has to come before the
        // sum, as the rice of one group now mixes both currencies.
        EXPECT_EQ(salesReport(session, december(type)).rows.sum("nmontotota"), Decimal(9030 - 1000 + 500000));
    }
}

TEST_F(SalesReport, EveryLineOfTheDetailAndAStatementWhateverTheRows) {
    SalesOptions options = december(SalesType::InvoiceDetail);
    // The number alone does not name one invoice: 101 to 101 takes that of each register. The
    // first has two lines, 1,130 + 500, and both repeat the header's 1,630, so nmontotota cannot
    // be summed over the detail.
    options.numbers = {{"000000000000101", "000000000000101"}};
    StatementsSeen seen(db);
    const Report detail = salesReport(session, options);
    EXPECT_THAT(lines(detail.rows, {"cnumdocume", "ccodigocaj", "cnumproduc", "npreciotot", "nmontotota"}),
                ElementsAre("101|0001|000000000000001|1130|1630", "101|0001|007441000000001|500|1630",
                            "101|0002|007441000000001|800|800"));
    const qsizetype statements = seen.all().size();
    options.numbers.reset();
    salesReport(session, options);
    // The second run lists the whole month, with more lines, and must send as many statements as
    // the first. A query for each row or invoice would break the equality.
    EXPECT_EQ(seen.all().size(), 2 * statements);
}

TEST_F(SalesReport, SubtotalsByRegisterKeepEachRegistersRowsTogether) {
    SalesOptions options = december(SalesType::ByProduct);
    options.grouping = SalesGrouping::ByRegister;
    const Report products = salesReport(session, options);
    EXPECT_EQ(products.layout, "farevenpr1");
    // Register 0001 sold 2 + 8 + 4 + 2 = 16 units of rice for 4,100, and register 0002 the other
    // 14 for 3,800. The register leads the order, so the rice appears once under each.
    EXPECT_THAT(
        lines(products.rows, {"ccodigocaj", "cnumproduc", "ncantidad", "nmontotota"}),
        ElementsAre("0001|007441000000001|16|4100", "0001|000000000000001|1|1130", "0002|007441000000001|14|3800"));
    EXPECT_TRUE(products.values.text("vlcc_detfiltro").endsWith("Agrupado por cajas. "));

    // Within a register the clients go by name, which takes the invoices out of number order: 104
    // of Ana Arias precedes 101 of Bruno Brenes.
    options.type = SalesType::ByClient;
    EXPECT_THAT(lines(salesReport(session, options).rows, {"ccodigocaj", "cnumdocume", "cnombrecli"}),
                ElementsAre("0001|104|Ana Arias", "0001|101|Bruno Brenes", "0001|102|Contado", "0001|106|Contado",
                            "0002|101|Ana Arias", "0002|103|Contado"));
    options.type = SalesType::ByDate;
    options.to = QDate(2026, 12, 3);
    EXPECT_THAT(lines(salesReport(session, options).rows, {"ccodigocaj", "nmontotota"}),
                ElementsAre("0001|1630", "0002|3000"));
    options.to = QDate(2026, 12, 31);
    options.type = SalesType::Monthly;
    const Report months = salesReport(session, options);
    EXPECT_EQ(months.values.text("vlcc_initit"), "Ventas Totales por mes ");
    // The name is read from the table rather than written here, so the check holds whatever the
    // script calls the register.
    EXPECT_EQ(months.rows.front().text("cnombrecaj"),
              value("select cnombrecaj from facajas where ccodigocaj = '0001'").text());
}

TEST_F(SalesReport, ThePaymentsOfEachInvoiceOfTheDetailWhereTheyAreKept) {
    atInstallation("0114");
    SalesOptions options = december(SalesType::InvoiceDetail);
    options.paymentDetail = true;
    // Of the two payments of 101, the cheque's 800 is left out and the card's 830 is listed. Here
    // the amount is that of the payment, whereas the report by invoice shows the whole invoice for
    // the same choice.
    options.payment = PaymentChoice::Card;
    const Report report = salesReport(session, options);
    EXPECT_EQ(report.layout, "farevenpag");
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "nmonto", "dfechacrea"}),
                ElementsAre("000000000000101|830|03/12/2026"));
}

TEST_F(SalesReport, EachSellerCountsAnInvoiceOnceAndEachFormItsOwnPart) {
    withQuirk("salesBySeller");
    // Both invoice tables get the seller, since the report reads the open and the closed period
    // alike.
    given("update fadocument set ccodvendor = 'ADMIN'");
    given("update fahdocumen set ccodvendor = 'ADMIN'");
    const Report report = salesReport(session, december(SalesType::BySeller));
    EXPECT_EQ(report.layout, "farevenven");
    // Invoice 101 of register 0001 gives a row for each payment form, but its 1,630 stands on the
    // first row and 0 on the second, while nmontoapli splits into 800 and 830. Either column can
    // then be summed without counting the invoice twice. The sale on credit goes under form 99
    // with its whole amount.
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "ccodformpa", "cdetformpa", "nmontotota", "nmontoapli", "estado"}),
                ElementsAre("101|02|Cheque|1630|800|Normal", "101|03|Tarjeta de débito|0|830|Normal",
                            "101|99|Crédito|800|800|Normal", "102|01|Contado|2000|2000|Anulado",
                            "103|01|Contado|3000|3000|Normal", "104|01|Contado|1000|1000|Normal",
                            "106|01|Contado|600|600|Anulado"));
    // The invoice paid by cheque and card counts once in the period's total, as in its seller's.
    EXPECT_EQ(report.rows.sum("nmontotota"), Decimal(9030));
    EXPECT_EQ(report.rows.sum("nmontocost"), Decimal(3600));
    // The sellers' names and totals travel as numbered values, the first pair being vendedor1 and
    // totvendedor1.
    EXPECT_EQ(report.values.text("vendedor1"), "ADMIN");
    EXPECT_EQ(report.values.number("totvendedor1"), Decimal(9030));
    EXPECT_EQ(report.values.number("totalvendedor"), Decimal(9030));
    // Cash is 2,000 + 3,000 + 1,000 + 600 = 6,600. With the cheque's 800, the card's 830 and the
    // credit's 800 it makes the 9,030 that curforpag adds up to.
    EXPECT_EQ(report.values.number("vlcn_ntotefec"), Decimal(6600));
    EXPECT_EQ(report.values.text("vlcc_credito"), "CRÉDITO");
    EXPECT_EQ(report.tables["curforpag"].sum("nmontotota"), Decimal(9030));
}

TEST_F(SalesReport, InstallationsAddTheirColumnsAndTheirWays) {
    given(
        "update fadocument set ccodvendor = 'ADMIN', cclavenume = '5060000000000000000000012345678901234567890000000'");
    // The header now disagrees with the 1,000 of its line, so the figure a report shows tells
    // which of the two it read.
    given("update fadocument set nmontotota = 999 where nconsdocum = 9104");
    // Runs a report of 1 to 5 December, which leaves 106 out, at the installation given. The
    // change is applied last, so it can override what december() set; the installation stays in
    // force until the next call replaces it.
    const auto at = [&](const char* installation, SalesType type,
                        const std::function<void(SalesOptions&)>& change = {}) {
        atInstallation(installation);
        SalesOptions options = december(type);
        options.to = QDate(2026, 12, 5);
        if (change)
            change(options);
        return salesReport(session, options);
    };
    const Report of0049 = at("0049", SalesType::ByInvoice);
    EXPECT_EQ(of0049.layout, "farevenfa9");
    EXPECT_THAT(lines(of0049.rows, {"cnumdocume", "nventabrut", "cnomusuari", "cciudad"}),
                testing::Contains(Mentions("101|1520|")));
    EXPECT_EQ(of0049.rows.front().text("cciudad"), "N/A");
    // numfactelec is twenty digits out of the middle of cclavenume, with their leading zeros kept.
    EXPECT_EQ(at("0044", SalesType::ByClient, [](SalesOptions& options) { options.workbook = true; })
                  .rows.front()
                  .text("numfactelec"),
              "00123456789012345678");
    // The header's own total, where the lines would add up to something else.
    EXPECT_THAT(lines(at("0489", SalesType::ByInvoice).rows, {"cnumdocume", "nmontotota"}),
                testing::Contains("104|999"));
    // The same invoice at an installation that adds up the lines: 1,000, whatever the header says.
    EXPECT_THAT(lines(at("0001", SalesType::ByInvoice).rows, {"cnumdocume", "nmontotota"}),
                testing::Contains("104|1000"));
    // The range closes at 11:00 AM and still takes in 103 of 11:30 AM, so its last hour is not cut
    // off at its start. An hour of one digit is padded with a space, as in " 9:10 AM".
    const Report hours = at("0025", SalesType::ByClient, [](SalesOptions& options) {
        options.hours = {{{"08:00", "AM"}, {"11:00", "AM"}}};
    });
    EXPECT_EQ(hours.layout, "farevehora");
    EXPECT_THAT(lines(hours.rows, {"cnumdocume", "hora"}), ElementsAre("101| 9:10 AM", "102|10:20 AM", "103|11:30 AM"));
    // The client report without payment forms, each invoice once.
    EXPECT_THAT(lines(at("0114", SalesType::ByClient).rows, {"cnumdocume", "ccodformpa", "nmontotota"}),
                ElementsAre("104|  |1000", "101|  |1630", "102|  |2000", "103|  |3000"));
    // Voided invoices at zero, where both states are asked for.
    EXPECT_THAT(lines(at("0476", SalesType::ByInvoice).rows, {"cnumdocume", "nmontotota"}), testing::Contains("102|0"));
    // The table of payment forms.
    const Report forms =
        at("0232", SalesType::ByInvoice, [](SalesOptions& options) { options.paymentFormTable = true; });
    EXPECT_EQ(forms.layout, "farevenfa6");
    // The table splits invoices by payment, so 101 gives its card part of 830 and not its 1,630.
    // Cash up to the 5th is 2,000 + 3,000 + 1,000 = 6,000; it follows the payments, as the 999 in
    // the header of 104 leaves no mark on it.
    EXPECT_EQ(forms.values.number("vlcn_tottarje"), Decimal(830));
    EXPECT_EQ(forms.values.number("vlcn_ntotefec"), Decimal(6000));
}

TEST_F(SalesReport, TheRegistersRoutineAndTheChargesAsLines) {
    atInstallation("0114");
    SalesOptions options = december(SalesType::ByInvoice);
    options.register_ = Chosen{"0001", "Caja principal"};
    options.states = InvoiceStates::Normal;
    given("insert into facajas (ccodigocaj, cnombrecaj) values ('0007', 'Caja de la soda')");
    // Invoices and their lines move to the new register together, or the lines would still name
    // the old one.
    given("update fadocument set ccodigocaj = '0007' where ccodigocaj = '0001'");
    given("update fadetadocu set ccodigocaj = '0007' where ccodigocaj = '0001'");
    options.register_->code = "0007";
    const Report routine = salesReport(session, options);
    // 102 and 106 are voided and 103 belongs to register 0002, which leaves 101 and 104. No other
    // movements are asked for, so no answer has to be queued.
    EXPECT_THAT(lines(routine.rows, {"cnumdocume", "nmontotota", "ncantidadv"}),
                ElementsAre("101|1630|1", "104|1000|1"));

    atInstallation("0101");
    given("update fadocument set nmontcargo = 75 where nconsdocum = 9101");
    options = december(SalesType::InvoiceDetail);
    options.numbers = {{"000000000000101", "000000000000101"}};
    // The invoice of register 0002 comes first here because 9101 was moved to 0007 earlier in this
    // test. The charge of 75 is added as a line of its own after the lines sold.
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "cnomproduc", "npreciotot"}),
                ElementsAre("101|ARROZ PRECOCIDO 1 KG EL VALLE|800", "101|QUESO FRESCO POR KILO|1130",
                            "101|ARROZ PRECOCIDO 1 KG EL VALLE|500", "101|Cargos de la factura|75"));
}

TEST_F(SalesReport, TheInvoicesWithTheirVoidsFromTheInstallationsRoutineWhereItHasOne) {
    withQuirk("invoiceSalesRoutine");
    SalesOptions options = december(SalesType::ByInvoice);
    options.others = OtherMovements::Voids;
    options.register_ = Chosen{"0002", " Caja dos "};
    user.willAnswer(Answer::No);
    // The quirk is on but the database has no such routine yet, so the report falls back on its
    // usual query instead of failing.
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume"}), ElementsAre("101", "103"));

    // The function looks up no sales: it strings its own arguments together into one row, so that
    // the expectation can read what the report passed. PostgreSQL finds a function by its
    // arguments, so this list has to match the call in number and type.
    given("create function usp_cw_sel_facturacion_reporte_ventas(basdedatos varchar, vlcc_dfechainic varchar, "
          "vlcc_dfechafina varchar, vlcc_cnombrecli varchar, vlcc_cestadoact varchar, chkdocume integer, cformapag "
          "varchar, vlcc_cnumdocume1 varchar, vlcc_cnumdocume2 varchar, chkcaja integer, vlcc_ccodigocaj varchar, "
          "chkmontos integer, vlcn_nmtos1 varchar, vlcn_nmtos2 varchar, vlcc_ccodmoneda varchar, vlcc_fechacambio "
          "varchar, vlcc_cdescmoneda varchar, vlcc_ccodmonedareporte varchar, ntipo varchar, "
          "vlcc_cdescmonedareporte varchar, vlcc_cnombrecaj varchar, chkproducto integer, chktipoproduc integer, "
          "chkventasenvi integer, vlcc_cnumproduc varchar, vlcc_cdescprodu varchar, vlcc_ccodtipoproduc varchar, "
          "vlcc_cinstasoc varchar, vlcc_cdepartame varchar, vlcc_ccodtiplista varchar, vlcc_cidasociad varchar, "
          "vlcc_ccodbodega varchar, vlcc_cdescbodega varchar, vlcc_cdesctipoproduc varchar, vlcc_cnombinsti varchar, "
          "vlcc_cdescdepartame varchar, vlcc_cnomtiplista varchar, vlcc_valorventasenvi varchar, vlcc_otrosmov "
          "varchar, lnresp varchar, vlcc_tiporeporte varchar, lnresp1 varchar, opggrupo varchar, chkcusodescho "
          "varchar) returns table (cnumdocume varchar, ccodigocaj varchar, cnombrecli varchar) language sql as $$ "
          "select cast(vlcc_dfechainic || '-' || vlcc_dfechafina || '-' || vlcc_cestadoact || cformapag || chkcaja "
          "|| chkdocume as varchar), vlcc_ccodigocaj, cast(vlcc_cnombrecaj || '|' || vlcn_nmtos1 || '|' || "
          "vlcc_otrosmov || chkcusodescho as varchar) $$");
    user.willAnswer(Answer::No);
    const Report routine = salesReport(session, options);
    EXPECT_EQ(routine.layout, "farevenfac");
    // Read back, the dates come as dd/mm/yyyy. In 3410 the state and the payment form are followed
    // by 1 for a register chosen and 0 for no range of numbers. The register's name, given as "
    // Caja dos ", arrives trimmed, and the amount is padded with spaces on its left.
    EXPECT_THAT(lines(routine.rows, {"cnumdocume", "ccodigocaj", "cnombrecli"}),
                ElementsAre("01/12/2026-31/12/2026-3410|0002|Caja dos|              0.00|1False"));
    // Only the voids ask for it.
    options.others = OtherMovements::None;
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume"}), ElementsAre("101", "103"));
}

TEST_F(SalesReport, TheSuppliersFormatListsEachInvoicesProductsOfASupplier) {
    withQuirk("supplierSalesFormat");
    SalesOptions options = december(SalesType::ByProduct);
    // Supplier 0002 has one sale in the month, the cheese of 101; the rice of that same invoice
    // must not come along.
    options.supplierFormat = Chosen{"0002", ""};
    const Report report = salesReport(session, options);
    EXPECT_EQ(report.layout, "farevenp11");
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "cnumproduc", "ccompania", "ccodformpa", "npreciotot"}),
                ElementsAre(Mentions("000000000000101|000000000000001|")));
    // The invoice was paid in two forms, 02 and 03, and still gives one row, which shows the
    // first.
    EXPECT_EQ(report.rows.front().text("ccodformpa"), "02");
}

TEST_F(SalesReport, EachInvoicesPurchaseOrdersWhereTheRoutineTellsThem) {
    withQuirk("purchaseOrderOfInvoice");
    // The function writes the number and the register it receives into the order, so PO-101-0001
    // proves that both are passed for the row they belong to. Its ltrim makes the result the same
    // whether the number comes padded or not.
    given("create function usp_sel_fact_consultapoxfacturas_filter(numero varchar, caja varchar) "
          "returns table (orden varchar) language sql as $$ select cast('PO-' || ltrim(numero, '0') || '-' || caja "
          "as varchar) $$");
    SalesOptions options = december(SalesType::ByInvoice);
    options.orderNumbers = true;
    options.to = QDate(2026, 12, 3);
    const Report report = salesReport(session, options);
    EXPECT_EQ(report.layout, "farevefaor");
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "ordenespo"}), ElementsAre("101|PO-101-0001", "103|PO-103-0002"));
}

TEST_F(SalesReport, OnlyTheInvoicesOfSpecialPrizeOrdersWhenAsked) {
    given("insert into faencapedi (cnumpedido, cstatdocum, ctipodispo) values ('P-1', 'F', 'S'), ('P-2', 'F', 'N')");
    given("insert into faforpacar (cnumpedido, ccodformpa, nmontoapli) values ('P-1', '01', 1), ('P-2', '01', 1)");
    // 104 comes from the order marked S and 101 from the one marked N, and the two orders differ
    // in nothing else but their number. Invoices without an order must stay out as well.
    given("update fadocument set cnumpedido = 'P-1' where nconsdocum = 9104");
    given("update fadocument set cnumpedido = 'P-2' where nconsdocum = 9101");
    SalesOptions options = december(SalesType::ByInvoice);
    options.specialPrizes = true;
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume"}), ElementsAre("104"));
}

TEST_F(SalesReport, AVoidKeyOfAConsecutiveOfFiveDigitsNamesItsInvoice) {
    // The key in the script is AF, the invoice's fifteen digits and a consecutive of two, 31. Five
    // digits make the key longer, so the invoice has to be read from its place after AF and not
    // counted back from the end.
    given("update inmovinven set cllavedocu = :key where cllavedocu = 'AF00000000000010231'",
          {{"key", voidMovementKey("000000000000102", "12345")}});
    SalesOptions options = december(SalesType::ByInvoice);
    options.others = OtherMovements::Voids;
    user.willAnswer(Answer::No);
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "nmontotota", "cnumasient"}),
                testing::Contains("102|-2000|902"));
}

TEST_F(SalesReport, EveryTypeAndGroupingAddsUpToTheInvoicesOwn) {
    given("update fadocument set ccodvendor = 'ADMIN'");
    given("update fahdocumen set ccodvendor = 'ADMIN'");
    struct Case {
        InvoiceStates states;
        OtherMovements others;
        // How many questions the report asks, all answered Yes here: two for normal invoices with
        // voids, one when both states are asked for.
        int answers;
        /// The sales' total and quantity: the normal invoices, with the voids and returns of the month against them.
        Decimal total;
        Decimal quantity;
    };
    // The normal invoices, 6,430 (21 units), with 9106 voided in January (600, 2 units), less November's 9105 voided
    // in December (1,200, 4 units); 9102, voided within the month, stands in neither.
    // Both states: all of December's 9,030 (31 units), less both voids (3,200, 12 units) and the quarter of 9104
    // returned (250, 1 unit).
    for (const Case& c : {Case{InvoiceStates::Normal, OtherMovements::Voids, 2, Decimal(5830), Decimal(19)},
                          Case{InvoiceStates::Both, OtherMovements::Both, 1, Decimal(5580), Decimal(18)}})
        for (const SalesGrouping grouping : {SalesGrouping::None, SalesGrouping::ByRegister})
            for (int type = int(SalesType::ByDate); type <= int(SalesType::BySeller); ++type) {
                SCOPED_TRACE("type " + std::to_string(type) + ", grouping " + std::to_string(int(grouping)) +
                             ", movements " + std::to_string(int(c.others)));
                // The types are walked by number, so the values of SalesType have to run without
                // gaps from ByDate to BySeller.
                SalesOptions options = december(SalesType(type));
                options.grouping = grouping;
                options.states = c.states;
                options.others = c.others;
                for (int answer = 0; answer < c.answers; ++answer)
                    user.willAnswer(Answer::Yes);
                const Report report = salesReport(session, options);
                const SalesType kind = SalesType(type);
                // The detail repeats the header's total on every line of an invoice, so its lines
                // are summed instead. The sellers' report is summed by the part paid in each form,
                // which must come to the same total.
                const char* total = kind == SalesType::InvoiceDetail ? "npreciotot"
                                    : kind == SalesType::BySeller    ? "nmontoapli"
                                                                     : "nmontotota";
                EXPECT_EQ(report.rows.sum(total), c.total);
                // Quantities are compared in the two reports that are made of product lines.
                if (kind == SalesType::ByProduct || kind == SalesType::InvoiceDetail) {
                    EXPECT_EQ(report.rows.sum("ncantidad"), c.quantity);
                }
                if (kind == SalesType::InvoiceDetail) {
                    // The header's total, once per invoice and piece: a return's only the part it returned.
                    std::set<QString> invoices;
                    Decimal headers;
                    // The second of insert's result is true the first time a key is seen, so
                    // further lines of an invoice add nothing. The register is in the key because
                    // 101 exists at both, and the piece because a void or a return carries its own
                    // amount beside the sale's.
                    for (const Row& row : report.rows)
                        if (invoices.insert(row.text("cnumdocume") + row.text("ccodigocaj") + row.text("npieza"))
                                .second)
                            headers += row.number("nmontotota");
                    EXPECT_EQ(headers, c.total);
                }
            }
}

TEST_F(SalesReport, RefusesWrongDatesAndLeavesAnEmptyReportToItsForm) {
    SalesOptions options = december(SalesType::ByDate);
    options.from = QDate(2027, 1, 1);
    EXPECT_EQ(refusalOf([&] { salesReport(session, options); }), "La fecha final debe ser mayor o igual a la inicial");
    // A register chosen without a code is refused. A code without sales is no error: it yields a
    // report without rows, which the form then announces.
    options = december(SalesType::ByDate);
    options.register_ = Chosen{};
    EXPECT_EQ(refusalOf([&] { salesReport(session, options); }), "Debe seleccionar la caja.");
    options.register_ = Chosen{"0009", "Sin ventas"};
    EXPECT_THAT(salesReport(session, options).rows, IsEmpty());
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(SalesReport, TwoEqualLinesOfOneInvoiceCountTwiceInThePaymentFormsReport) {
    // A second line of 500, exempt, equal to the first in total, cost and quantity.
    given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, "
          "npreciouni, npreciotot, nmtoimpues, nmontodesc, nmontocost, norden) values (9101, '000000000000101', "
          "'0001', '0001', '007441000000001', '0001', 2, 250, 500, 0, 0, 100, 3)");
    atInstallation("0232");
    SalesOptions options = december(SalesType::ByInvoice);
    options.paymentFormTable = true;
    options.to = QDate(2026, 12, 3);
    const Report report = salesReport(session, options);
    EXPECT_EQ(report.layout, "farevenfa6");
    // Invoice 101 rises from 1,630 to 2,130, its exempt part from 500 to 1,000 and its cost from
    // 800 to 1,000, for two more units at 100. Rows made distinct before the sum would merge the
    // equal lines and lose the second 500.
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "ccodigocaj", "nmontotota", "nmontocost", "nmontoexce", "nmontograb",
                                    "nmontoimpu"}),
                ElementsAre("101|0001|2130|1000|1000|1000|130", "103|0002|3000|1200|3000|0|0"));
}

TEST_F(SalesReport, TheVariantTakesEachQuirkAlone) {
    // Pairs the name of a quirk with the member it should set, by pointer to member. The order of
    // the list matters to the loop, which expects the members to come on from first to last.
    const std::vector<std::pair<const char*, bool SalesVariant::*>> members{
        {"salesHourRange", &SalesVariant::salesHourRange},
        {"noPurchaseDiscount", &SalesVariant::noPurchaseDiscount},
        {"datesByProduct", &SalesVariant::datesByProduct},
        {"chargesInTotals", &SalesVariant::chargesInTotals},
        {"monthlyWithTime", &SalesVariant::monthlyWithTime},
        {"productsLaterVoidNegated", &SalesVariant::productsLaterVoidNegated},
        {"headerAmountsOfInvoices", &SalesVariant::headerAmountsOfInvoices},
        {"productCategoryColumn", &SalesVariant::productCategoryColumn},
        {"realStockColumn", &SalesVariant::realStockColumn},
        {"invoiceLayoutsOf0049", &SalesVariant::invoiceLayoutsOf0049},
        {"electronicNumberInWorkbook", &SalesVariant::electronicNumberInWorkbook},
        {"invoiceLayoutOf0101", &SalesVariant::invoiceLayoutOf0101},
        {"flatDetailWorkbooks", &SalesVariant::flatDetailWorkbooks},
        {"ownSalesReport", &SalesVariant::ownSalesReport}};
    // Each quirk switched on in turn turns its own member on, and those of the quirks after it stay off.
    for (std::size_t on = 0; on < members.size(); ++on) {
        SCOPED_TRACE(members[on].first);
        // The quirks add up from round to round: after the third, the first three members must be
        // on and the rest off. A name tied to the wrong member shows as one on too early or off
        // too late. The variant is built afresh each time to take in the quirk just added.
        withQuirk(members[on].first);
        const SalesVariant variant = salesVariant(session);
        for (std::size_t member = 0; member < members.size(); ++member)
            EXPECT_EQ(variant.*members[member].second, member <= on) << members[member].first;
    }
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

/// The report of the installation with its own, over the month's invoices of both periods: a void, a split payment,
/// a quarter returned and November's invoice voided in December after its period closed.
class OwnSalesReport : public SalesReport {
protected:
    // The base constructor has already loaded the month and its rate; the quirk changes how the
    // report is made, not the data.
    OwnSalesReport() { withQuirk("ownSalesReport"); }
    /// The report with both movements, the earlier periods' question answered as given.
    Report withMovements(SalesType type, SalesGrouping grouping, Answer earlier,
                         const std::function<void(SalesOptions&)>& change = {}) {
        // One answer is queued, which fits the default states. A change to normal invoices would
        // bring a second question with no answer waiting.
        SalesOptions options = december(type);
        options.grouping = grouping;
        options.others = OtherMovements::Both;
        if (change)
            change(options);
        user.willAnswer(earlier);
        return salesReport(session, options);
    }
};

TEST_F(OwnSalesReport, EachTypeAndGroupingWithItsLayoutAddsUpToTheInvoices) {
    using enum SalesType;
    // This and the weights pick another layout within the same type and grouping, and must leave
    // the totals as they are.
    const auto productUse = [](SalesOptions& options) { options.productUse = true; };
    const auto weights = [](SalesOptions& options) { options.weights = true; };
    struct Case {
        SalesType type;
        SalesGrouping grouping;
        std::function<void(SalesOptions&)> change;
        const char* layout;
    };
    const SalesGrouping plain = SalesGrouping::None, registers = SalesGrouping::ByRegister;
    // Type, grouping and change pick the layout together. By product without grouping there are
    // three, farevenpr9, farevenpr4 for the uses and farevenpr0 for the weights, while the reports
    // by invoice and by client share theirs in both groupings.
    const Case cases[] = {
        {ByDate, plain, {}, "farevenfec"},         {ByInvoice, plain, {}, "farevenfa8"},
        {InvoiceDetail, plain, {}, "farevenfd8"},  {InvoiceDetail, plain, productUse, "farevenfd5"},
        {ByProduct, plain, {}, "farevenpr9"},      {ByProduct, plain, productUse, "farevenpr4"},
        {ByProduct, plain, weights, "farevenpr0"}, {ByClient, plain, {}, "farevenfa8"},
        {Monthly, plain, {}, "farevenmes"},        {ByDate, registers, {}, "farevenfe1"},
        {ByInvoice, registers, {}, "farevenfa1"},  {InvoiceDetail, registers, {}, "farevenfd9"},
        {ByProduct, registers, {}, "farevenpr1"},  {ByProduct, registers, productUse, "farevenpr5"},
        {ByClient, registers, {}, "farevenfa1"},   {Monthly, registers, {}, "farevenme1"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.layout);
        // 9,030 of the month; the void of 2,000 and the quarter returned, 250; and, asked for, November's 1,200.
        for (const auto& [answer, total] : {std::pair{Answer::Yes, 5580}, std::pair{Answer::No, 6780}}) {
            const Report report = withMovements(each.type, each.grouping, answer, each.change);
            EXPECT_EQ(report.layout, each.layout);
            EXPECT_EQ(report.rows.sum(each.type == InvoiceDetail ? "npreciotot" : "nmontotota"), Decimal(total));
        }
    }
}

TEST_F(OwnSalesReport, EachLineOnceWhateverItsPaymentLines) {
    // 9104 paid in two cash lines, and 9101 by card in two lines, debit and credit.
    given("update fapagodocu set nmontoapli = 500 where nconsdocum = 9104");
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli, "
          "cestadoact) values (9104, '000000000000104', '0001', '001', '01', 500, 500, 'N'), (9101, "
          "'000000000000101', '0001', '001', '04', 0, 0, 'N')");
    // A second line of 9104 equal to its first.
    given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, "
          "npreciouni, npreciotot, nmtoimpues, nmontodesc, nmontocost, norden) values (9104, '000000000000104', "
          "'0001', '0001', '007441000000001', '0001', 4, 250, 1000, 0, 0, 100, 2)");
    SalesOptions options = december(SalesType::ByInvoice);
    options.to = QDate(2026, 12, 5);
    // 104 now has two equal lines and two payment lines. Joined as they stand they would give four
    // rows and 4,000, and made distinct a single one of 1,000; the right total is 2 x 1,000.
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "nmontotota"}),
                ElementsAre("101|1630", "102|2000", "103|3000", "104|2000"));
    // By register 103 moves to the end, as it is the one sold at register 0002.
    options.grouping = SalesGrouping::ByRegister;
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "nmontotota"}),
                ElementsAre("101|1630", "102|2000", "104|2000", "103|3000"));
    options = december(SalesType::ByDate);
    // Both forms of payment added to and found in 101, debit and credit, count as card, so the
    // invoice matches twice and must still add its 1,630 once.
    options.payment = PaymentChoice::Card;
    EXPECT_THAT(lines(salesReport(session, options).rows, {"nmontotota"}), ElementsAre("1630"));
    options = december(SalesType::InvoiceDetail);
    options.numbers = {{"000000000000104", "000000000000104"}};
    // The two lines are equal in every column shown, and both must still be listed.
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "ncantidad", "npreciotot"}),
                ElementsAre("104|4|1000", "104|4|1000"));
}

TEST_F(OwnSalesReport, TheChargeOnceAndEachUseOfAProductByItself) {
    given("update fadocument set nmontcargo = 10 where nconsdocum = 9101");
    SalesOptions options = december(SalesType::ByInvoice);
    options.grouping = SalesGrouping::ByRegister;
    options.to = QDate(2026, 12, 3);
    // 101 has two lines, and the charge of 10 raises its total once, from 1,630 to 1,640, not once
    // for each line. The exempt part stays at 500.
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "nmontotota", "nmontoexce"}),
                ElementsAre("101|1640|500", "103|3000|3000"));

    // One invoice's product sold for two uses.
    given("insert into inusodesch (ccodigodes, cdescdesch) values ('U1', 'Cocina'), ('U2', 'Limpieza')");
    // The line already in 104, 4 units for 1,000, takes use U1, and the one inserted next is the
    // same product under U2. Grouped by product alone they would make one row of 6 units and
    // 1,500.
    given("update fadetadocu set ccodigodes = 'U1' where nconsdocum = 9104");
    given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, "
          "npreciouni, npreciotot, nmtoimpues, nmontodesc, nmontocost, norden, ccodigodes) values (9104, "
          "'000000000000104', '0001', '0001', '007441000000001', '0001', 2, 250, 500, 0, 0, 100, 2, 'U2')");
    options = december(SalesType::ByProduct);
    options.productUse = true;
    options.numbers = {{"000000000000104", "000000000000104"}};
    const Report uses = salesReport(session, options);
    EXPECT_EQ(uses.layout, "farevenpr4");
    EXPECT_THAT(lines(uses.rows, {"cnumproduc", "cdescdesch", "ncantidad", "nmontotota"}),
                ElementsAre("007441000000001|Cocina|4|1000", "007441000000001|Limpieza|2|500"));
}

TEST_F(OwnSalesReport, AnotherRegistersInvoiceOfTheSameNumberIsNeitherVoidedNorReturned) {
    // 9107, number 101 of register 0002, sells from the other warehouse; 9101's rice is returned, half of it.
    given("update fadetadocu set ccodbodega = '0002' where nconsdocum = 9107");
    // The return's key holds the number 101 and no register, so the warehouse is what tells 9101
    // from 9107. One of its two units comes back, hence -250 against the 500, and the 800 of
    // register 0002 stays whole.
    given("insert into inmovinven (cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, "
          "ctipasient, cnumasient) values ('007441000000001', '0001', 'DE', 'DE000000000000101', '2026-12-20 10:00', "
          "1, '0001', 'DEV', '907')");
    SalesOptions options = december(SalesType::InvoiceDetail);
    options.others = OtherMovements::Returns;
    options.numbers = {{"000000000000101", "000000000000101"}};
    user.willAnswer(Answer::No);
    EXPECT_THAT(lines(salesReport(session, options).rows, {"cnumdocume", "ccodigocaj", "cnumproduc", "npreciotot"}),
                ElementsAre("101|0001|000000000000001|1130", "101|0001|007441000000001|500",
                            "101|0001|007441000000001|-250", "101|0002|007441000000001|800"));

    // One register's report shows none of the other's voids, of this period or of earlier ones.
    options = december(SalesType::ByInvoice);
    // The voids of 102 and of November's invoice belong to the other register. The Yes matters:
    // without it November's would be left out anyway, and the check on earlier periods would prove
    // nothing.
    options.register_ = Chosen{"0002", "Caja rápida"};
    options.others = OtherMovements::Voids;
    user.willAnswer(Answer::Yes);
    const Report register2 = salesReport(session, options);
    EXPECT_THAT(lines(register2.rows, {"cnumdocume", "nmontotota"}), ElementsAre("101|800", "103|3000"));
    EXPECT_THAT(register2.values.text("vlcc_detfiltro").toStdString(), testing::HasSubstr("COLONES"));
}

} // namespace
} // namespace nivar
