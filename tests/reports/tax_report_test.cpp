/*
 * Runs the tax report against a month of purchases and sales loaded from a script and compares its
 * rows, layouts and header values with amounts worked out by hand. Each test starts from the
 * November options, changes a filter, the variant, the installation or the data, and runs the
 * report again through helpers that turn rows into text. Options are plain values that carry over
 * from one expectation to the next, and data changed by SQL stays changed for the rest of the
 * test, so the steps within a test depend on their order.
 */
#include "reports/taxes/tax_report.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

#include <QRegularExpression>

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Fixture for the tax tests. Its helpers run the whole report on each call, so an expectation sees
// the options, the installation and the data as they stand at that moment.
class TaxReport : public Scenario {
protected:
    TaxReport() { givenScript("tests/reports/taxes_month.sql"); }
    /// November, with the backup copies the standard schema has.
    TaxOptions november(TaxDocument document = TaxDocument::Normal) {
        TaxOptions options{
            .from = QDate(2026, 11, 1), .to = QDate(2026, 11, 30), .type = TaxType::Detailed, .document = document};
        // The variant is taken from the session once, here. A test that moves to another
        // installation afterwards and needs its variant, as the one on supplier notes does, has to
        // read it again.
        options.variant = taxVariant(session);
        return options;
    }
    /// Each row's columns, separated by "|", numbers without trailing zeros.
    static QStringList lines(const Table& rows, const QStringList& columns) {
        // Numbers are recognised first, then times; what is left is text, trimmed so that padding
        // does not matter. Times keep day, hour and minute only: a sale of 23:59:30 on the 30th
        // reads "30 23:59", and two months cannot be told apart.
        QStringList texts;
        for (const Row& row : rows) {
            QStringList values;
            for (const QString& column : columns)
                values += row[column].isNumeric()    ? row.number(column).toString()
                          : row[column].isTemporal() ? row.dateTime(column).toString("dd HH:mm")
                                                     : row.text(column).trimmed();
            texts += values.join("|");
        }
        return texts;
    }
    // After the kind and the document come the amount before tax, the tax, the exempt part and the
    // taxed part. For invoice 201 that is 2300, 234, 500 and 1800: 500 + 1800 = 2300, and 234 is
    // 13 % of 1800.
    QStringList perDocument(const TaxOptions& options) {
        return lines(taxReport(session, options).rows,
                     {"tipo", "cnumdocume", "nmontotota", "nmontoimpu", "nmontoexce", "nmontograb"});
    }
    // The amounts run cost, gross, discount, taxed, exempt, tax and total. For invoice 201, 2500
    // gross less 200 leaves 1800 taxed and 500 exempt, and 2300 + 234 gives the total of 2534.
    QStringList fiscal(const TaxOptions& options) {
        return lines(taxReport(session, options).rows,
                     {"tipo", "documento", "fecha", "costomercaderia", "ventabruta", "descuento", "ventagravada",
                      "ventaexcenta", "impuestoventas", "total"});
    }
};

TEST_F(TaxReport, PerDocumentOverBothPeriodsAndTheCopiesWithoutTheVoided) {
    TaxOptions options = november();
    ASSERT_TRUE(options.variant.backups);
    // 205 from its copy, once; 204, voided and closed, never, nor its copy; 202 of 23:59:30 in, 203 of December out.
    EXPECT_THAT(perDocument(options),
                ElementsAre("Compras|F-100|3000|390|0|3000", "Compras|F-103|200|26|0|200",
                            "Ventas|000000000000201|2300|234|500|1800", "Ventas|000000000000205|3500|260|1500|2000",
                            "Ventas|000000000000202|1000|130|0|1000"));
    // Turning the copies off must not change this report: 205 still reads 3500 in full, although
    // 2500 of it came back during November.
    options.variant.backups = false;
    EXPECT_THAT(perDocument(options),
                ElementsAre("Compras|F-100|3000|390|0|3000", "Compras|F-103|200|26|0|200",
                            "Ventas|000000000000201|2300|234|500|1800", "Ventas|000000000000205|3500|260|1500|2000",
                            "Ventas|000000000000202|1000|130|0|1000"));

    const Report report = taxReport(session, november());
    EXPECT_EQ(report.layout, "inreimpdet");
    EXPECT_EQ(report.values.text("vpbc_detcompra1"),
              "Diferencias de Impuestos en el periodo desde el 01/11/2026 hasta el 30/11/2026");
}

TEST_F(TaxReport, TheRateIsTakenAfterTheDiscountAndPurchasesComeLineByLine) {
    // The rates come in ascending order without repeats, with zero for the untaxed lines.
    EXPECT_THAT(lineRates(session), ElementsAre(Decimal(0), Decimal(13)));
    TaxOptions options = november();
    // The first text is the rate to filter by and the second its label. With the filter, documents
    // keep only their lines at that rate: 201 falls from 2300 to 1800 as its exempt 500 drops out.
    // Its rate is 234 / 1800 = 13 %; over the 2000 before the discount it would be 11.7 % and the
    // line would be lost.
    options.rate = {"13.00", "13.00 %"};
    // The discounted line of 201 rates 13 %; the two identical purchase lines stay two rows.
    EXPECT_THAT(perDocument(options),
                ElementsAre("Compras|F-100|1000|130|0|1000", "Compras|F-100|1000|130|0|1000",
                            "Compras|F-100|1000|130|0|1000", "Compras|F-103|200|26|0|200",
                            "Ventas|000000000000201|1800|234|0|1800", "Ventas|000000000000205|2000|260|0|2000",
                            "Ventas|000000000000202|1000|130|0|1000"));
    // No line has this rate, so there are no rows, yet the header values are still filled and name
    // the rate asked for.
    options.rate = {"12.00", "12.00 %"};
    EXPECT_THAT(perDocument(options), IsEmpty());
    EXPECT_EQ(taxReport(session, options).values.text("vpbc_detcompra2"), "Impuesto: 12.00 %");
}

// The rates must come out right and also be read without a scan of the whole line history, which
// the query plan shows.
TEST_F(TaxReport, TheRatesAreWalkedInTheirIndexWhateverTheHistory) {
    // A long history of lines at 13 %, at 13 % after a discount, at 4 %, untaxed, and without a price, which rate
    // nothing.
    given("insert into fahdetadoc (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, "
          "npreciouni, npreciotot, nmtoimpues, nmontodesc, nmontocost) select 50000 + n, lpad(n::text, 15, '0'), "
          "'0001', '0001', '000000000000001', '0001', 1, case n % 5 when 4 then 0 else 1000 end, 1000, "
          "case n % 5 when 0 then 130 when 1 then 117 when 2 then 40 when 4 then 70 else 0 end, "
          "case n % 5 when 1 then 100 else 0 end, 0 from generate_series(1, 20000) n");
    // Refreshes the planner's statistics after the bulk insert, so that the plan examined below is
    // chosen for a table of some 20000 rows.
    given("analyze fahdetadoc");
    // Starts recording only now, so that the inserts above are left out and the last statement
    // seen is the one lineRates() ran.
    StatementsSeen seen(db);
    // Of each five lines, 130 / 1000 and 117 / (1000 - 100) both give 13, 40 / 1000 gives 4 and no
    // tax gives 0. The fifth has a tax of 70 on a price of zero, and must neither add a rate nor
    // make the division fail.
    EXPECT_THAT(lineRates(session), ElementsAre(Decimal(0), Decimal(4), Decimal(13)));
    // last() needs a list that is not empty, so the test stops here if nothing was recorded.
    ASSERT_FALSE(seen.all().isEmpty());
    // The text searched for is also part of "Parallel Seq Scan on fahdetadoc", so a parallel scan
    // fails the check as well.
    EXPECT_THAT(rows("explain " + seen.all().last()).join("\n"), testing::Not(Mentions("Seq Scan on fahdetadoc")));
}

TEST_F(TaxReport, AWarehouseOrAClassOfWarehousesOnTheLines) {
    TaxOptions options = november();
    // The filter works on lines, not on documents: 201 stays in the report with just its exempt
    // 500, the part held in this warehouse.
    options.warehouse = {"0003", "Bodega de consignación"};
    EXPECT_THAT(perDocument(options), ElementsAre("Ventas|000000000000201|500|0|500|0"));
    EXPECT_EQ(taxReport(session, options).values.text("lcdescripcion"), "Bodega: Bodega de consignación");

    // By class: "01" the own stock, any other the consignment warehouses; a warehouse of neither is in no class.
    given("update inbodegas set cmanconsig = '' where ccodbodega = '0002'");
    // Moves the taxed line of 201 to the warehouse that has just lost its class.
    given("update fadetadocu set ccodbodega = '0002' where nconsdocum = 9201 and norden = 1");
    // From here on the code in the warehouse option is read as a class and not as a warehouse.
    options.variant.byClass = true;
    options.warehouse = {"02", "Inventario en consignación"};
    EXPECT_THAT(perDocument(options), ElementsAre("Ventas|000000000000201|500|0|500|0"));
    options.warehouse = {"01", "Inventario propio"};
    options.rate = {"13.00", "13.00 %"};
    // 201 is missing: its 1800 at 13 % now lies in a warehouse without a class, and its exempt 500
    // in a consignment one. Purchases are filtered out of the check.
    EXPECT_THAT(perDocument(options).filter("Ventas"),
                ElementsAre("Ventas|000000000000205|2000|260|0|2000", "Ventas|000000000000202|1000|130|0|1000"));
}

TEST_F(TaxReport, SummaryOneRowPerKind) {
    TaxOptions options = november();
    options.type = TaxType::Summary;
    const Report report = taxReport(session, options);
    EXPECT_EQ(report.layout, "inreimptot");
    // Each amount is the sum of the detailed rows. For sales, 2300 + 3500 + 1000 = 6800, of which
    // 500 + 1500 = 2000 is exempt and 1800 + 2000 + 1000 = 4800 taxed, with 234 + 260 + 130 = 624
    // of tax.
    EXPECT_THAT(lines(report.rows, {"tipo", "total", "nmontoexce", "nmontograb", "impuestos"}),
                ElementsAre("Compras|3200|0|3200|416", "Ventas|6800|2000|4800|624"));
    options.side = TaxSide::Sales;
    EXPECT_THAT(lines(taxReport(session, options).rows, {"tipo"}), ElementsAre("Ventas"));
}

TEST_F(TaxReport, SupplierNotesAtTheirInstallationWithTheirSigns) {
    TaxOptions options = november();
    options.side = TaxSide::Purchases;
    EXPECT_THAT(perDocument(options), ElementsAre("Compras|F-100|3000|390|0|3000", "Compras|F-103|200|26|0|200"));
    atInstallation("0336");
    // Reads the variant again, because the options still hold the one of the earlier installation,
    // under which the notes do not appear.
    options.variant = taxVariant(session);
    ASSERT_TRUE(options.variant.notes);
    // The amount applied includes the tax: 113 is 100 and 13; a debit note's tax counts against the purchases.
    EXPECT_THAT(perDocument(options), ElementsAre("Compras|F-100|3000|390|0|3000", "Compras|F-103|200|26|0|200",
                                                  "NOTA DE CREDITO / DEBITO|NOTA DE CREDITO - 55|100|13|0|113",
                                                  "NOTA DE CREDITO / DEBITO|NOTA DE DEBITO - 56|200|-26|0|226"));
    // The summary leaves the notes out even where the detailed report lists them.
    options.type = TaxType::Summary;
    EXPECT_THAT(lines(taxReport(session, options).rows, {"tipo"}), ElementsAre("Compras"));
    // A note counts when a line of its document is in the warehouse.
    options.type = TaxType::Detailed;
    // Nothing was bought into this warehouse, so neither the purchases nor the notes tied to them
    // remain.
    options.warehouse = {"0003", "Bodega de consignación"};
    EXPECT_THAT(perDocument(options), IsEmpty());
}

TEST_F(TaxReport, FiscalGroupingWithTheReturnedShareOfEachLine) {
    TaxOptions options = november(TaxDocument::Fiscal);
    options.returns = true;
    options.order = TaxOrder::Date;
    // With the copies off, the returns of 205 come as one row for each date. With them on they
    // collapse into a single row, which another test covers.
    options.variant.backups = false;
    const Report report = taxReport(session, options);
    EXPECT_EQ(report.layout, "inreimpues");
    // A return row per date, each with the share of its lines that it took back.
    EXPECT_THAT(fiscal(options),
                ElementsAre("Compras|F-100|05 08:00|3000|3000|0|3000|0|390|3390",
                            "Compras|F-103|07 08:00|200|200|0|200|0|26|226",
                            "Compras Devoluciones|F-100|18 08:00|250|250|0|250|0|32.5|282.5",
                            "Compras Devoluciones|F-103|19 08:00|200|200|0|200|0|26|226",
                            "Ventas|000000000000201|10 10:00|1500|2500|200|1800|500|234|2534",
                            "Ventas|000000000000205|16 09:00|2100|3500|0|2000|1500|260|1130",
                            "Ventas|000000000000202|30 23:59|600|1000|0|1000|0|130|1130",
                            "Ventas Devoluciones|000000000000205|20 12:00|600|1000|0|1000|0|130|1130",
                            "Ventas Devoluciones|000000000000205|21 12:00|300|500|0|0|500|0|500",
                            "Ventas Devoluciones|000000000000205|22 12:00|600|1000|0|0|1000|0|1000",
                            "Ventas Devoluciones|000000000000201|25 12:00|600|1000|100|900|0|117|1017"));
    // A purchase line's total is before its tax: the amount after the discount is the taxed amount, tax apart.
    EXPECT_THAT(lines(report.rows, {"tipo", "ventadescuento", "impuestoventas", "total"}).filter("Compras"),
                ElementsAre("Compras|3000|390|3390", "Compras|200|26|226", "Compras Devoluciones|250|32.5|282.5",
                            "Compras Devoluciones|200|26|226"));
    // The four totals add up the tax column of each kind: 234 + 260 + 130 = 624 sold, 130 + 0 + 0
    // + 117 = 247 returned by customers, 390 + 26 = 416 bought and 32.5 + 26 = 58.5 returned to
    // suppliers. A return takes its share of discount and tax: half of the 2000 taxed in 201 takes
    // back 100 of its 200 discount and 117 of its 234 tax.
    EXPECT_EQ(report.values.number("lntotventas"), Decimal(624));
    EXPECT_EQ(report.values.number("lntotventasdevo"), Decimal(247));
    EXPECT_EQ(report.values.number("lntotcompras"), Decimal(416));
    EXPECT_EQ(report.values.number("lntotcomprasdevo"), Decimal::parse(u"58.5").value());
    EXPECT_EQ(report.values.text("vpbc_detcompra1"), "Periodo desde el 01/11/2026 hasta el 30/11/2026");
}

TEST_F(TaxReport, ALineIsTaxedExemptOrNeitherAndCountsInTheAmountWithoutTaxAlways) {
    // Closed invoice 202 gains an exempt line and a correction with a negative tax, which is neither taxed nor exempt;
    // closed invoice 206 has an exempt line alone.
    given(
        "insert into fahdetadoc (nconsdocum, norden, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, ncantidad, "
        "npreciouni, nmtoimpues, npreciotot, nmontocost) values (9202, 2, '000000000000202', '0001', '0001', "
        "'000000000000001', 1, 400, 0, 400, 300), (9202, 3, '000000000000202', '0001', '0001', '007441000000001', -1, "
        "200, -26, -226, 600), (9206, 1, '000000000000206', '0001', '0001', '000000000000001', 1, 700, 0, 700, 300)");
    given(
        "insert into fahdocumen (nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cstatdocum, dfechacrea, nmontoneto, "
        "nmontoimpu, nmontotota) values (9206, '000000000000206', '0001', 'Ana Mora', 'N', '2026-11-12 09:00', 700, 0, "
        "700)");
    TaxOptions options = november();
    options.side = TaxSide::Sales;
    // For 202 the correction lowers the amount and the tax but not the taxed part: 1000 + 400 -
    // 200 = 1200 and 130 - 26 = 104, while the taxed part stays 1000 and the exempt 400. Taxed and
    // exempt therefore need not add up to the amount. The pattern keeps 202 and 206 and skips 205.
    EXPECT_THAT(perDocument(options).filter(QRegularExpression("20[26]\\|")),
                UnorderedElementsAre("Ventas|000000000000202|1200|104|400|1000", "Ventas|000000000000206|700|0|700|0"));
    // The fiscal grouping has to treat the three sorts of line the same way, with the 1200 now in
    // the amount after the discount.
    options = november(TaxDocument::Fiscal);
    options.side = TaxSide::Sales;
    EXPECT_THAT(lines(taxReport(session, options).rows,
                      {"documento", "ventagravada", "ventaexcenta", "ventadescuento", "impuestoventas"})
                    .filter(QRegularExpression("20[26]\\|")),
                ElementsAre("000000000000202|1000|400|1200|104", "000000000000206|0|700|700|0"));
}

TEST_F(TaxReport, APurchaseCountsAsBoughtAndEachReturnToTheSupplierOnce) {
    TaxOptions options = november(TaxDocument::Fiscal);
    options.returns = true;
    options.side = TaxSide::Purchases;
    options.type = TaxType::Summary;
    const QStringList columns{"tipo", "ventabruta", "ventagravada", "impuestoventas"};
    // F-100 lost one of its 4 of product 1 and F-103 all it had: the purchases count as bought, the returns as
    // they went back, and the net is the tax that the lines keep after them.
    const Report summary = taxReport(session, options);
    EXPECT_THAT(lines(summary.rows, columns),
                ElementsAre("Compras|3200|3200|416", "Compras Devoluciones|450|450|58.5"));
    // The net is the tax given back less the tax paid: 58.5 - 416 = -357.5. It is negative because
    // purchases count against the tax and no sales are included here.
    EXPECT_EQ(summary.values.number("lntotimpuestos"), Decimal::parse(u"-357.5").value());

    // Read from the closings' movements, the same.
    given("insert into inhmovinve (cnumproduc, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, "
          "npreciouni) select cnumproduc, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, "
          "npreciouni from inmovinven where ctipodocum = 'DC'");
    // Removes the originals after copying them, so that the next result can only come from the
    // history table. With both left in place, a report reading the wrong one would go unnoticed.
    given("delete from inmovinven where ctipodocum = 'DC'");
    options.movements = TaxMovements::History;
    EXPECT_THAT(lines(taxReport(session, options).rows, columns),
                ElementsAre("Compras|3200|3200|416", "Compras Devoluciones|450|450|58.5"));

    // A return of the next month leaves the purchase whole in its own and counts in that month alone.
    given("update inhmovinve set dfechamovi = '2026-12-02 08:00' where cllavedocu = 'DE0000000000100130001'");
    EXPECT_THAT(lines(taxReport(session, options).rows, columns),
                ElementsAre("Compras|3200|3200|416", "Compras Devoluciones|250|250|32.5"));
    // December has no purchases of its own, only the return of F-103 that was moved there, so it
    // is the single row.
    options.from = QDate(2026, 12, 1);
    options.to = QDate(2026, 12, 31);
    EXPECT_THAT(lines(taxReport(session, options).rows, columns), ElementsAre("Compras Devoluciones|200|200|26"));

    // Of F-100's two lines of product 2, the return takes the one it lowered.
    given("update cpdetadocu set ncantidad = 1, ncantdevol = 1, nmtoimpues = 65, npreciotot = 500 where cllavedeta = "
          "'FA0000000000100010001-1'");
    // One unit at 500 goes back from the line lowered above, whose tax of 65 is 13 % of that 500.
    given("insert into inhmovinve (cnumproduc, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, "
          "npreciouni) values ('007441000000002', '0002', 'DC', 'DE0000000000100010002', '2026-12-03 08:00', 1, "
          "'0001', 500)");
    // The period is still December and the movements still come from history, so both returns
    // moved or added above are listed.
    options.type = TaxType::Detailed;
    EXPECT_THAT(fiscal(options), ElementsAre("Compras Devoluciones|F-100|03 08:00|500|500|0|500|0|65|565",
                                             "Compras Devoluciones|F-103|02 08:00|200|200|0|200|0|26|226"));

    // The wholly returned line keeps its rate, and comes line by line in the per-document report.
    options = november();
    options.side = TaxSide::Purchases;
    options.rate = {"13.00", "13.00 %"};
    EXPECT_THAT(perDocument(options).filter("F-103"), ElementsAre("Compras|F-103|200|26|0|200"));
}

TEST_F(TaxReport, ACopysReturnsMakeOneRowWhateverThePeriodOfItsInvoice) {
    TaxOptions options = november(TaxDocument::Fiscal);
    options.returns = true;
    options.side = TaxSide::Sales;
    // 205's invoice is closed: its differences with the copy count once, dated by the last return; 201 has no copy.
    EXPECT_THAT(fiscal(options).filter("Devoluciones"),
                ElementsAre("Ventas Devoluciones|000000000000205|22 12:00|1500|2500|0|2500|0|130|2630"));
    // Returns read from the closings' movements find none there.
    options.movements = TaxMovements::History;
    EXPECT_THAT(fiscal(options).filter("Devoluciones"), IsEmpty());
}

TEST_F(TaxReport, FiscalOrderSummaryAndTheSupplierLayout) {
    TaxOptions options = november(TaxDocument::Fiscal);
    // Within a kind the rows now follow the customer's name instead of the date.
    options.order = TaxOrder::Client;
    EXPECT_THAT(lines(taxReport(session, options).rows, {"tipo", "cliente"}).filter("Ventas"),
                ElementsAre("Ventas|Ana Mora", "Ventas|Luis Solano", "Ventas|Pedro Rojas"));
    options.side = TaxSide::Purchases;
    options.supplierTotals = true;
    EXPECT_EQ(taxReport(session, options).layout, "inreimppro");
    // The supplier layout belongs to the detailed report. With supplierTotals still set, the
    // summary goes back to the general layout, and its rows have no document.
    options.type = TaxType::Summary;
    const Report summary = taxReport(session, options);
    EXPECT_EQ(summary.layout, "inreimpues");
    EXPECT_THAT(lines(summary.rows, {"tipo", "documento", "ventabruta", "impuestoventas"}),
                ElementsAre("Compras||3200|416"));
}

TEST_F(TaxReport, InstallationsPurchasePieces) {
    TaxOptions options = november(TaxDocument::Fiscal);
    // Gross without discount at one; the purchase entries of stock taxed at the product's percentage at the other.
    given("update cpdetadocu set nmontodesc = 100, npreciotot = 900 where cllavedeta = 'FA0000000000100010001-1'");
    // The options are not rebuilt in this test, so the purchase piece follows the installation in
    // force when the report runs, not the variant stored earlier. Here the discount of 100 is
    // shown but not taken off the taxed amount, which stays 3000; the standard piece gives 2900.
    // The tax is 390 in both, since the update left it alone.
    atInstallation("0011");
    EXPECT_THAT(fiscal(options).filter("Compras"), ElementsAre("Compras|F-100|05 08:00|3000|3000|100|3000|0|390|3390",
                                                               "Compras|F-103|07 08:00|200|200|0|200|0|26|226"));
    // Left on "Histórico", it takes the standard piece.
    options.movements = TaxMovements::History;
    EXPECT_THAT(fiscal(options).filter("Compras"), ElementsAre("Compras|F-100|05 08:00|3000|3000|100|2900|0|390|3390",
                                                               "Compras|F-103|07 08:00|200|200|0|200|0|26|226"));
    options.movements = TaxMovements::Current;
    atInstallation("0001");
    EXPECT_THAT(fiscal(options).filter("Compras"), ElementsAre("Compras|F-100|05 08:00|3000|3000|100|2900|0|390|3390",
                                                               "Compras|F-103|07 08:00|200|200|0|200|0|26|226"));

    // This installation takes the tax from the product and not from the purchase line: 13 % of
    // 1000 is 130 for the first product, while the second, at zero, turns its 2000 into an exempt
    // amount. The two rows share document and date, so their order is not checked.
    atInstallation("0232");
    given("update inproducto set nimpuestos = 13 where cnumproduc = '007441000000001'");
    given("update inproducto set nimpuestos = 0 where cnumproduc = '007441000000002'");
    EXPECT_THAT(fiscal(options).filter("Compras"),
                UnorderedElementsAre("Compras|000000000010001|05 08:00|1000|1000|0|1000|0|130|1130",
                                     "Compras|000000000010001|05 08:00|2000|2000|0|0|2000|0|2000"));

    // Its returns are the stock's movements of type 0002, at the product's percentage too.
    options.returns = true;
    EXPECT_THAT(fiscal(options).filter("Compras Devoluciones"),
                ElementsAre("Compras Devoluciones|000000000010001|18 08:00|250|250|0|250|0|32.5|282.5",
                            "Compras Devoluciones|000000000010013|19 08:00|200|200|0|200|0|26|226"));

    // A query name that is not handled gives an empty result and one message to the user, not an
    // exception.
    EXPECT_TRUE(met_query(session, options, "Compras-Tributario-DRAVEK").isEmpty());
    EXPECT_THAT(user.told(), ElementsAre("Tipo de Consulta no contemplada en la programación"));
    EXPECT_FALSE(met_dravek_devoluciones(session, options, "Devoluciones-Tributario-DRAVEK").isEmpty());
}

// The report's statement and the reads around it.
TEST_F(TaxReport, AsManyStatementsWhateverTheRows) {
    // Both groupings must read their data in sets: a query run for each row would make the count
    // grow with the invoices added below.
    for (const TaxDocument document : {TaxDocument::Normal, TaxDocument::Fiscal}) {
        TaxOptions options = november(document);
        options.returns = true;
        // The recorder lives only as long as one call, so each count starts from zero and leaves
        // out the inserts between calls.
        const auto counted = [&] {
            const StatementsSeen seen(db);
            taxReport(session, options);
            return seen.all().size();
        };
        const qsizetype first = counted();
        EXPECT_LE(first, 5);
        // Adds invoices 9301 to 9330, dated within November. The second pass of the loop meets
        // them again, which the conflict clause lets through.
        given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cstatdocum, dfechacrea) select 9300 + n, "
              "lpad((300 + n)::text, 15, '0'), '0001', 'N', '2026-11-11' from generate_series(1, 30) n "
              "on conflict do nothing");
        // Gives one line of 100 plus 13 of tax to each new invoice that has none, so a second pass
        // does not double the lines.
        given("insert into fadetadocu (nconsdocum, cnumdocume, ccodbodega, cnumproduc, ncantidad, npreciouni, "
              "nmtoimpues, npreciotot) select nconsdocum, cnumdocume, '0001', '007441000000001', 1, 100, 13, 113 "
              "from fadocument where nconsdocum > 9300 and not exists (select 1 from fadetadocu l where "
              "l.nconsdocum = fadocument.nconsdocum)");
        EXPECT_EQ(counted(), first);
    }
}

} // namespace
} // namespace nivar
