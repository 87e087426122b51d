/*
 * Runs the purchase report without its form: a test fills a PurchaseOptions, hands it to
 * purchaseReport() and compares the layout, rows and values that come back. The fixture loads one
 * small month of purchases, and its figures recur: in currency 001, supplier 0001 has F-100 of
 * 1130 on two lines and F-050 of 100, and supplier 0002 has another F-100 of 500, 1730 in all.
 * Filters, report kinds, refusals and the variant of each installation are checked against them.
 * Installation, quirks and table changes stay in force for the rest of a test, so the order of its
 * steps matters.
 */
#include "db/db_error.h"
#include "reports/purchases/purchase_filters.h"
#include "reports/purchases/purchase_options.h"
#include "reports/purchases/purchase_report.h"
#include "reports/purchases/purchase_statements.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

namespace nivar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class PurchaseReport : public Scenario {
protected:
    PurchaseReport() { givenScript("tests/reports/purchases_month.sql"); }
    // Sets the currency alone. This leaves out F-300 of supplier 0003, which is in currency 002.
    static PurchaseOptions colones() { return {.currency = "001"}; }
    // Numbers are compared by their decimal text and other values without surrounding blanks, so
    // the padding of a column cannot fail a comparison.
    static QString cell(const Value& value) {
        return value.isNumeric() ? value.number().toString() : value.text().trimmed();
    }
    /// Each row's columns, separated by "|".
    static QStringList lines(const Table& rows, const QStringList& columns) {
        QStringList texts;
        for (const Row& row : rows) {
            QStringList cells;
            std::ranges::transform(columns, std::back_inserter(cells),
                                   [&](const QString& name) { return cell(row[name]); });
            texts += cells.join("|");
        }
        return texts;
    }
    /// The one output of the run.
    Report run(const PurchaseOptions& options) {
        std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
        // EXPECT and not ASSERT, because ASSERT may only be used in a function that returns void.
        // The run therefore goes on after a failure, and an empty list gives an empty Report
        // instead of reading front() of nothing. Kinds that give two outputs must call
        // purchaseReport() directly.
        EXPECT_EQ(outputs.size(), 1u);
        return outputs.empty() ? Report() : outputs.front().report;
    }
    // Takes the options by value, so turning the detail on here does not reach the caller's own
    // options, which the tests go on changing.
    QStringList detail(PurchaseOptions options, const QStringList& columns = {"ccodprovee", "cnumdocume"}) {
        options.detailed = true;
        return lines(run(options).rows, columns);
    }
};

TEST_F(PurchaseReport, FiltersOfTheDocumentAndItsLines) {
    // One entry for each line, by supplier and then number. F-100 of supplier 0001 stands twice
    // because it has two lines.
    const QStringList everyLine{"0001|F-050", "0001|F-100", "0001|F-100", "0002|F-100"};
    EXPECT_THAT(detail(colones()), ElementsAre("0001|F-050", "0001|F-100", "0001|F-100", "0002|F-100"));
    PurchaseOptions options = colones();
    // "TODOS" among the states chosen sets no condition.
    options.states = {"", "V"};
    EXPECT_EQ(detail(options), everyLine);
    options.states = {"P"};
    EXPECT_THAT(detail(options), ElementsAre("0001|F-100", "0001|F-100"));
    // A supplier range with one end open.
    options = colones();
    options.supplierRange = true;
    options.supplier = "0002";
    EXPECT_THAT(detail(options), ElementsAre("0002|F-100"));
    options.supplier.clear();
    options.lastSupplier = "0001";
    EXPECT_THAT(detail(options), ElementsAre("0001|F-050", "0001|F-100", "0001|F-100"));
    // A supplier type chosen counts only while its box is ticked.
    options = colones();
    options.supplierType = "0002";
    EXPECT_EQ(detail(options), everyLine);
    options.bySupplierType = true;
    EXPECT_THAT(detail(options), IsEmpty());
    // The range of numbers as the screen pads it.
    options = colones();
    options.documentRange = true;
    // The bounds are compared as text: F-050 sorts below F-060 and drops out, while the F-100 of
    // both suppliers lies between F-060 and F-200.
    options.firstDocument = QString("F-060").leftJustified(20);
    options.lastDocument = QString("F-200").leftJustified(20);
    EXPECT_THAT(detail(options), ElementsAre("0001|F-100", "0001|F-100", "0002|F-100"));
    // Every warehouse: the line of a warehouse that does not exist is left out; one centre when one end is given.
    options = colones();
    options.byWarehouse = true;
    options.warehouse = everyEntry;
    EXPECT_EQ(detail(options).size(), 3);
    options = colones();
    options.byCostCentre = true;
    options.lastCentre = "0002";
    EXPECT_THAT(detail(options), ElementsAre("0001|F-050"));
    // The lines of a department or a source; the product a document holds.
    options = colones();
    options.byDepartments = true;
    options.source = "0002";
    EXPECT_THAT(detail(options), ElementsAre("0002|F-100"));
    options = colones();
    options.containsProduct = true;
    // The condition picks documents, not lines. Only one line of F-100 holds this product, yet
    // both lines come back.
    options.product = "007441000000002";
    EXPECT_THAT(detail(options), ElementsAre("0001|F-100", "0001|F-100"));
}

TEST_F(PurchaseReport, EveryDateIsOfWholeDaysAtEveryInstallation) {
    for (const QString installation : {"0001", "0040"}) {
        SCOPED_TRACE(installation.toStdString());
        atInstallation(installation);
        PurchaseOptions options{.currency = "002"};
        for (DateFilter PurchaseOptions::*date : {&PurchaseOptions::documentDate, &PurchaseOptions::cancelDate}) {
            // Both dates are cleared on each pass, so that only the one pointed to by date filters
            // the rows and neither can hide a failure of the other.
            options.documentDate = options.cancelDate = {};
            options.*date = {.on = true, .from = QDate(2026, 11, 1), .to = QDate(2026, 11, 30)};
            EXPECT_THAT(detail(options), ElementsAre("0003|F-300"));
        }
        // After the loop only the cancel date is still on, so this is the caption of a range on
        // that date.
        EXPECT_EQ(PurchaseFilters(options).caption(), "01/11/2026 Hasta 30/11/2026 ");
    }
}

TEST_F(PurchaseReport, OptionsRefusedBeforeAnyStatement) {
    struct Case {
        PurchaseOptions options;
        QString message;
    };
    const QDate day(2026, 11, 5);
    // The first case breaks two rules at once, a missing supplier and a range that ends the day
    // before it starts. Expecting the supplier's message fixes which check comes first.
    const std::vector<Case> cases{
        {{.oneSupplier = true, .documentDate = {true, day, day.addDays(-1)}}, "Debe incluir el proveedor"},
        {{.startDate = {true, day, day.addDays(-1)}}, "El rango de fechas de inicio es incorrecto"},
        {{.total = {true, "<=", Decimal()}}, "El monto debe ser mayor a cero"},
        {{.containsProduct = true}, "Debe seleccionar un producto"},
        {{.supplierRange = true}, "No se definio un Rango de Busqueda"},
    };
    // Watching starts after the fixture has loaded its script and before the first call, so the
    // empty list at the end speaks for the refused runs alone.
    StatementsSeen seen(session.db.connection());
    for (const Case& refused : cases) {
        try {
            purchaseReport(session, refused.options);
            ADD_FAILURE() << refused.message.toStdString();
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.message.text, refused.message);
        }
    }
    EXPECT_THAT(seen.all(), IsEmpty());
    // The limits that are still accepted: a range of a single day, and a total of zero when the
    // operation is "=", although "<=" with zero is refused above.
    EXPECT_NO_THROW(checkPurchaseOptions({.documentDate = {true, day, day}, .total = {true, "=", Decimal()}}));
}

TEST_F(PurchaseReport, EachDocumentsTotalOnceInEveryOrder) {
    for (const PurchaseOrder order : {PurchaseOrder::BySupplier, PurchaseOrder::ByDate, PurchaseOrder::ByAssociate}) {
        PurchaseOptions options = colones();
        options.order = order;
        options.detailed = true;
        const Report report = run(options);
        EXPECT_EQ(report.layout, "cpredocum1");
        // Were the total repeated on both lines of the F-100 of supplier 0001, this would be 1730
        // + 1130 = 2860. The balances add up the same way: 530 + 100 + 500 = 1130.
        EXPECT_EQ(report.rows.sum("nmontotota"), Decimal(1730));
        EXPECT_EQ(report.rows.sum("nsaldodocu"), Decimal(1130));
    }
}

TEST_F(PurchaseReport, SupplierTotalsCountEachDocumentOnce) {
    PurchaseOptions options = colones();
    options.supplierKind = true;
    const Report report = run(options);
    EXPECT_EQ(report.layout, "cpredocum6");
    // Supplier 0001 has 1130 + 100 = 1230, its two-line document counted once.
    EXPECT_THAT(lines(report.rows, {"ccodprovee", "nmontotota"}), ElementsAre("0001|1230", "0002|500"));
    // The supplier range with one end open holds here too.
    options.supplierRange = true;
    options.supplier = "0002";
    EXPECT_THAT(lines(run(options).rows, {"ccodprovee", "nmontotota"}), ElementsAre("0002|500"));
}

TEST_F(PurchaseReport, DepartmentSummaryWithItsNetZeroedBySupplierAndNumber) {
    PurchaseOptions options = colones();
    options.departmentsAndSources = true;
    // By date, both F-100 come before F-050. If repeats were found by number alone, the 500 of
    // supplier 0002 would be zeroed too. A document's amounts stay on its first department row and
    // the next rows give 0, so the column still adds up to 1730.
    options.order = PurchaseOrder::ByDate;
    const Report report = run(options);
    EXPECT_EQ(report.layout, "cpredocumE");
    // The two suppliers' F-100 are adjacent: the second keeps its amounts.
    EXPECT_THAT(
        lines(report.rows, {"ccodprovee", "cnumdocume", "ccodigodep", "nmontotota", "nmontoneto", "nmontoimpu"}),
        ElementsAre("0001|F-100|0001|1130|1000|130", "0001|F-100|0002|0|0|0", "0002|F-100|0001|500|500|0",
                    "0001|F-050|0002|100|87|13"));
    EXPECT_EQ(report.values.text("vlcc_fuentes"), "Todas");
    EXPECT_EQ(report.values.text("vlcc_deptos"), "Todos");
}

TEST_F(PurchaseReport, ProductSummariesWeighThePriceByQuantity) {
    PurchaseOptions options = colones();
    options.departmentSummary = true;
    const Report report = run(options);
    EXPECT_EQ(report.layout, "inredepfue1");
    QStringList sums;
    // The price is the cost divided by the quantity: 1000 / 6 = 166.67 after rounding to two
    // decimals. The product with quantity 0 must give a price of 0 and not a division by zero.
    for (const Row& row : report.rows)
        sums += row.text("cnumproduc") + "|" + row.text("ccodigodep") + "|" + row.number("ncantidad").toString() + "|" +
                row.number("npreciouni").rounded(2).toString() + "|" + row.number("ncostotot").toString();
    EXPECT_THAT(sums, UnorderedElementsAre("007441000000001|0001|6|166.67|1000", "007441000000002|0002|1|500|500",
                                           "007441000000003|0002|0|0|0"));
    options.departmentRow = 1;
    EXPECT_EQ(run(options).layout, "inredepfue2");
}

TEST_F(PurchaseReport, TheDistributedSummaryKeepsIdenticalLinesOfTwoDocuments) {
    // Adds a second document with a line of 2 units of the same product. If equal lines of
    // different documents were merged on the way to the summary, the 9 expected below would come
    // out as 7.
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodmoneda, dfechacrea, dfechdocum, "
          "nmontotota, nsaldodocu) values ('FA0002F-200', '0002', 'F-200', '001', '2026-11-06', '2026-11-06', 500, "
          "500)");
    given("insert into cpdetadocu (cllavedocu, cllavedeta, cnumproduc, cunimedida, npreciouni, ncantidad, npreciotot, "
          "ccodigodep, ccodigofue) values ('FA0002F-200', 'FA0002F-200007441000000001', '007441000000001', '0001', "
          "250, 2, 500, '0001', '0001')");
    atInstallation("0017");
    PurchaseOptions options = colones();
    options.departmentSummary = true;
    // Only the product that has distribution rows is kept. Its department 0001 gives two rows
    // because the description is part of the grouping.
    const Table rows =
        run(options).rows.filtered([](const Row& row) { return row.text("cnumproduc") == "007441000000001"; });
    // The lines 2 + 4 + 2, and the first one's distribution rows of 1 under each department's description.
    EXPECT_THAT(lines(rows, {"ccodigodep", "cdescdepto", "ncantidad"}),
                UnorderedElementsAre("0001|Abarrotes|9", "0001|Bodega|1"));
}

TEST_F(PurchaseReport, TheFamilyFilterJoinsTheProductWhereverItIsAsked) {
    PurchaseOptions options = colones();
    // No product belongs to this family, so a kind whose statement ignored the filter would show
    // itself by returning rows.
    options.family = "nothing";
    options.familyName = "Ninguna";
    for (bool PurchaseOptions::*kind : {&PurchaseOptions::payments, &PurchaseOptions::supplierKind,
                                        &PurchaseOptions::detailed, &PurchaseOptions::summarised}) {
        // A fresh copy for each pass, so that one report kind is on at a time and the earlier ones
        // do not stay set.
        PurchaseOptions asked = options;
        asked.*kind = true;
        EXPECT_THAT(run(asked).rows, IsEmpty());
    }
}

TEST_F(PurchaseReport, TheEntryLinkOnlyForADocumentWithAnEntry) {
    PurchaseOptions options = colones();
    options.detailed = options.costsAndPrices = true;
    const Report report = run(options);
    EXPECT_EQ(report.layout, "cpredocum3");
    // The second supplier's F-100 has no entry, and the loan of a blank entry is not its loan.
    EXPECT_THAT(lines(report.rows.filtered([](const Row& row) { return row.text("ccodprovee") == "0002"; }),
                      {"cnumdocume", "cidasocpre"}),
                ElementsAre("F-100|"));
    EXPECT_TRUE(report.rows.has("costo"));
}

TEST_F(PurchaseReport, PaymentsGiveTheDocumentAndEachApplication) {
    PurchaseOptions options = colones();
    options.payments = true;
    options.oneSupplier = true;
    options.supplier = "0001";
    const Report report = run(options);
    EXPECT_EQ(report.layout, "cpredocum2");
    // The document's row comes first and holds its balance and total; the rows of its applications
    // give 0 in both. The columns can so be summed without counting twice: 100 + 530 = 630 and 100
    // + 1130 = 1230.
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "cnumrecibo", "nsaldoreal", "nmontotota"}),
                ElementsAre("F-050||100|100", "F-050||0|0", "F-100||530|1130", "F-100|1|0|0", "F-100|2|0|0"));
}

TEST_F(PurchaseReport, BalanceOfEachDocumentAtADay) {
    PurchaseOptions options = colones();
    options.rebuild = true;
    options.oneSupplier = true;
    options.supplier = "0001";
    // Changes the options it captured by reference, so the last day asked stays set for any later
    // run.
    const auto at = [&](QDate day) {
        options.rebuildDate = day;
        QStringList texts;
        for (const Row& row : run(options).rows)
            texts += row.text("cnumdocume") + "|" + row.number("saldoact").toString() + "|" +
                     row.dateTime("fecha").toString("dd HH:mm");
        return texts;
    };
    // On the 5th nothing has been applied yet: F-100 stands at its full 1130 and shows its own
    // date, the 2nd. F-050 is of the 15th and not yet there. From the first application on, the
    // date shown is that of the latest one counted.
    EXPECT_THAT(at(QDate(2026, 11, 5)), ElementsAre("F-100|1130|02 00:00"));
    // The application of the 20th at 14:00 counts from the 21st on.
    EXPECT_THAT(at(QDate(2026, 11, 20)), ElementsAre("F-050|100|15 00:00", "F-100|830|10 00:00"));
    EXPECT_THAT(at(QDate(2026, 11, 21)), ElementsAre("F-050|100|15 00:00", "F-100|530|20 14:00"));
    // The amount is compared with the balance at the day asked, not with the one stored. On the
    // 15th F-100 stood at 830 and passes, though its stored balance is 530; F-050 with 100 drops
    // out.
    options.balance = {.on = true, .operation = ">=", .amount = Decimal(600)};
    EXPECT_THAT(at(QDate(2026, 11, 15)), ElementsAre("F-100|830|10 00:00"));
    EXPECT_EQ(run(options).layout, "cprerecons");
}

TEST_F(PurchaseReport, EachDocumentsBalanceAtADayIsSoughtInItsOwnApplications) {
    // A year of payables, each paid in two applications: the applications are read once for every document, not
    // once for each.
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodmoneda, cstatdocum, dfechacrea, dfechdocum, "
          "nmontoneto, nmontoimpu, nmontotota, nsaldodocu, corigmovim) select 'FA0002Y-' || n, '0002', 'Y-' || n, "
          "'001', 'V', timestamp '2025-01-01' + n * interval '1 hour', timestamp '2025-01-01' + n * interval '1 hour', "
          "100, 13, 113, 113, '01' from generate_series(1, 5000) n");
    // Application k falls k days after its document and takes off 50, leaving 113 - 50 = 63 and
    // then 13. Y-1 is of 1 January at 01:00, so both of its applications lie before 1 March and
    // its balance must be 13.
    given(
        "insert into cppagosapl (ccodprovee, cformapago, cllavedocu, ctipodocum, cnumrecibo, dfechaapli, nsaldoactu, "
        "nmontoapli, ccodmoneda) select '0002', '01', 'FA0002Y-' || n, 'REC', n || '-' || k, timestamp '2025-01-01' + "
        "n * interval '1 hour' + k * interval '1 day', 113 - 50 * k, 50, '001' from generate_series(1, 5000) n "
        "cross join generate_series(1, 2) k");
    // Gives the planner statistics that include the rows just added; without them it could choose
    // a plan from outdated sizes, and the plan is what is examined below.
    given("analyze cpdocument");
    given("analyze cppagosapl");
    PurchaseOptions options = colones();
    options.rebuild = true;
    options.rebuildDate = QDate(2025, 3, 1);
    std::optional<Sql> last;
    // The hook already in place is kept, called from the new one and put back after the run. The
    // new one refers to local variables, so it must not outlive this test, and it must be gone
    // before the explain query, which would otherwise replace the statement saved in last.
    const auto logged = db.afterStatement;
    db.afterStatement = [&](const Sql& statement) {
        last = statement;
        if (logged)
            logged(statement);
    };
    const Report report = run(options);
    db.afterStatement = logged;
    const auto first =
        std::ranges::find_if(report.rows, [](const Row& row) { return row.text("cnumdocume") == "Y-1"; });
    // Ends the test before first is dereferenced when the document is missing.
    ASSERT_NE(first, report.rows.end());
    EXPECT_EQ(first->number("saldoact"), Decimal(13));
    ASSERT_TRUE(last);
    QStringList readings;
    // Runs the report's last statement again with the same values under explain analyze, which
    // gives one text row for each line of the plan, and keeps the lines that read the applications
    // table.
    for (const Row& row : db.query(Sql::withMarkers("explain (analyze, costs off) " + last->text(), last->values())))
        if (row.at(0).text().contains(" on cppagosapl "))
            readings += row.at(0).text().trimmed();
    // Without a line found, the loop below would pass having checked nothing.
    ASSERT_THAT(readings, testing::Not(IsEmpty()));
    // The loops figure closes each line and tells how often that step was carried out. A search
    // repeated for each document would show a number in the thousands.
    for (const QString& reading : readings)
        EXPECT_TRUE(reading.endsWith("loops=1)")) << reading.toStdString();
}

TEST_F(PurchaseReport, TaxedAndExemptAmountsOfTheDocuments) {
    PurchaseOptions options = colones();
    options.taxDocument = 1;
    Report report = run(options);
    EXPECT_EQ(report.layout, "cpredocuma");
    EXPECT_THAT(lines(report.rows, {"cnumdocume", "total_venta_exenta", "total_venta_gravada"}),
                ElementsAre("F-050|0|87", "F-100|0|1000", "F-100|500|0"));
    atInstallation("1530");
    report = run(options);
    EXPECT_EQ(report.layout, "cpredocum7");
    // Here the documents that bear tax count with their whole total, tax included: 1130 + 100 =
    // 1230, not the net 1087.
    EXPECT_EQ(report.values.number("vlcc_factgravad"), Decimal(1230));
    EXPECT_EQ(report.values.number("vlcc_factexcent"), Decimal(500));
    // A row with negative tax is neither taxed nor exempt, so it adds to neither sum.
    EXPECT_EQ(taxedAndExempt(Table({"nmontotota", "nmontoimpu"}, {{Decimal(10), Decimal(-1)}})),
              std::pair(Decimal(), Decimal()));
}

TEST_F(PurchaseReport, ExpenseTypeThenCostCentre) {
    PurchaseOptions options = colones();
    options.expenseType = options.byCostCentre = true;
    const std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    // ASSERT, because the two outputs are indexed further down.
    ASSERT_EQ(outputs.size(), 2u);
    for (const PurchaseOutput& output : outputs) {
        EXPECT_EQ(output.report.layout, "cpredocumg");
        EXPECT_EQ(output.report.rows.sum("nmontotota"), Decimal(1730));
    }
    // Both outputs give their description in the same column, so the order of the list is what
    // tells them apart: the expense type first, then the cost centre. find() takes the first row
    // of F-050.
    const auto described = [](const PurchaseOutput& output) {
        return output.report.rows.find("cnumdocume", "F-050")->text("cdescgasto");
    };
    EXPECT_EQ(described(outputs[0]), "Suministros");
    EXPECT_EQ(described(outputs[1]), "Administración");
}

TEST_F(PurchaseReport, AFailedStatementEndsTheRunAfterItsMessage) {
    // The drop comes after the fixture's script, so the failure arises while the report's own
    // statements run and is a DbError, not a Refusal of the options.
    session.db.run("drop function fn_monto_exento(varchar)");
    // The server's words go up with the failure, for the form to show; nothing comes back to print.
    try {
        purchaseReport(session, colones());
        ADD_FAILURE() << "the run went on";
    } catch (const DbError& error) {
        // The explanation is optional, so it is checked before it is dereferenced.
        ASSERT_TRUE(error.explanation.has_value());
        EXPECT_EQ(error.explanation->icon, Icon::Warning);
    }
}

TEST_F(PurchaseReport, TheSpecialFormatOnlyToAWorkbook) {
    withQuirk("purchasesSpecialFormat");
    PurchaseOptions options = colones();
    options.specialFormat = options.expenseType = true;
    // Without the workbook the special format is refused by an exception, so no output comes back
    // at all.
    EXPECT_THROW(purchaseReport(session, options), Refusal);
    options.workbook = options.detailed = true;
    options.expenseType = false;
    const std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_TRUE(outputs[0].workbook);
    // An output that does not refuse emptiness is written even without rows.
    EXPECT_FALSE(outputs[0].refusesEmpty);
    EXPECT_EQ(outputs[0].report.rows.find("cnumdocume", "F-100")->text("corigentra"), "CxP");
}

TEST_F(PurchaseReport, EveryStatementRunsAtEveryInstallation) {
    for (const QString installation : {"0001", "0017", "0379"}) {
        SCOPED_TRACE(installation.toStdString());
        atInstallation(installation);
        PurchaseOptions options = colones();
        options.byDepartments = true;
        options.department = "0001";
        // A department is set so that its condition is part of the statements. The two filters are
        // built from the same options but place that condition on the document's own lines or on
        // the distribution. The second is passed by address and has to live until the query has
        // run.
        const PurchaseFilters filters(options);
        const PurchaseFilters distributed(options, PurchaseFilters::Departments::OfDistribution);
        // Statements are reached by casting their numbers, so one added past 13 is run here only
        // when this bound is raised.
        for (int number = 1; number <= 13; ++number)
            EXPECT_NO_THROW(session.db.query(purchaseStatement(
                PurchaseStatement(number),
                {.filters = filters, .distributed = &distributed, .deductions = installation == "0379"})))
                << number;
    }
}

TEST_F(PurchaseReport, TheVariantTakesEachQuirkAloneAndTheParameters) {
    const auto cloudy = [] { return true; };
    // Taken before any quirk or table change. It keeps the values read then, which is why its cost
    // centres are still counted further down.
    const PurchaseVariant standard = purchaseVariant(session, [] { return false; });
    EXPECT_FALSE(standard.specialFormat || standard.taxFirst || standard.workbookWithoutLines || standard.taxedTotals ||
                 standard.byStartDate || standard.supplierKind || standard.cloud);
    struct Case {
        const char* quirk;
        bool PurchaseVariant::*member;
    };
    for (const Case& c : {Case{"purchasesSpecialFormat", &PurchaseVariant::specialFormat},
                          Case{"purchasesTaxFirst", &PurchaseVariant::taxFirst},
                          Case{"purchasesWorkbookWithoutLines", &PurchaseVariant::workbookWithoutLines},
                          Case{"purchasesTaxedTotals", &PurchaseVariant::taxedTotals},
                          Case{"purchasesByStartDate", &PurchaseVariant::byStartDate},
                          Case{"purchasesSupplierKind", &PurchaseVariant::supplierKind}}) {
        SCOPED_TRACE(c.quirk);
        // Quirks stay on once given, so each member is checked to be off while those before it are
        // already on. A quirk that also set a later member would fail here.
        EXPECT_FALSE(purchaseVariant(session, cloudy).*c.member);
        withQuirk(c.quirk);
        EXPECT_TRUE(purchaseVariant(session, cloudy).*c.member);
    }
    EXPECT_TRUE(purchaseVariant(session, cloudy).cloud);
    // The mail protocol of the general parameters: SMTP unless they use MAPI.
    given("update geparamgen set cusamapi = 'S'");
    EXPECT_EQ(purchaseVariant(session, cloudy).protocol, 1);
    given("update geparamgen set cusamapi = 'N'");
    EXPECT_EQ(purchaseVariant(session, cloudy).protocol, 2);
    // Cost centres count only where one is open to invoicing.
    EXPECT_TRUE(standard.costCentres);
    // Closes every cost centre at once, so none is left open to invoicing.
    given("update cocentcost set cmodiffact = 'N'");
    EXPECT_FALSE(purchaseVariant(session, cloudy).costCentres);
}

} // namespace
} // namespace nivar
