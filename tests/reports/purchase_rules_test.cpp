/*
 * Checks how the options of the purchase report change one another, without a form or a database.
 * A test sets a field as a click on its box would and then calls the matching rule, which rewrites
 * the other options in place. The rule reads the new value, so the field must be set first. One
 * PurchaseOptions usually goes through several steps, each starting from what the step before left
 * behind.
 */
#include "reports/purchases/purchase_rules.h"

#include <gtest/gtest.h>

namespace nivar {
namespace {

// The options as they stand when the form opens on 5 November 2026. The rules used here work on
// the local object and end with it, so a test makes its own PurchaseRules over the copy it
// receives.
PurchaseOptions opened(PurchaseVariant at = {}) {
    PurchaseOptions options;
    PurchaseRules(options, at).open(QDate(2026, 11, 5));
    return options;
}

TEST(PurchaseRules, TheSupplierBoxesExcludeEachOther) {
    PurchaseOptions o = opened();
    PurchaseRules rules(o);
    o.oneSupplier = true;
    rules.oneSupplierChanged();
    EXPECT_TRUE(o.firstSupplierEnabled);
    EXPECT_FALSE(o.supplierRangeEnabled || o.supplierTypeBoxEnabled);
    o.oneSupplier = false;
    rules.oneSupplierChanged();
    // Clearing the box offers the other two again but ticks neither of them.
    EXPECT_TRUE(o.supplierRangeEnabled && o.supplierTypeBoxEnabled);
    EXPECT_FALSE(o.supplierRange || o.bySupplierType || o.supplierTypesEnabled);
    // The type box disables every code; cleared, they stay disabled until a supplier box is set.
    o.bySupplierType = true;
    rules.supplierTypeChanged();
    EXPECT_TRUE(o.supplierTypesEnabled);
    o.bySupplierType = false;
    rules.supplierTypeChanged();
    EXPECT_FALSE(o.firstSupplierEnabled || o.lastSupplierEnabled || o.supplierTypesEnabled);
    o.supplierRange = true;
    rules.supplierRangeChanged();
    EXPECT_TRUE(o.firstSupplierEnabled && o.lastSupplierEnabled);
    EXPECT_FALSE(o.oneSupplierEnabled);
}

TEST(PurchaseRules, FiltersStartAgainOnEachChangeOfTheirBox) {
    PurchaseOptions o = opened();
    PurchaseRules rules(o);
    // Ticked first and then cleared: the operation goes back to ">=" both times, while the amount
    // of 5 survives the tick and is reset only on clearing.
    for (const bool on : {true, false}) {
        o.total = {.on = on, .operation = "<=", .amount = Decimal(5)};
        rules.totalChanged();
        EXPECT_EQ(o.total.operation, ">=");
        EXPECT_EQ(o.total.amount, on ? Decimal(5) : Decimal());
        o.firstProduct = "1";
        o.productRange = on;
        rules.productRangeChanged();
        // The two ends are compared as one string: fifteen "0" followed by fifteen "z". The "1"
        // entered before is replaced on either change.
        EXPECT_EQ(o.firstProduct + o.lastProduct, QString(15, '0') + QString(15, 'z'));
    }
    o.documentRange = true;
    rules.documentRangeChanged();
    EXPECT_EQ(o.firstDocument, QString(14, ' ') + "1");
    EXPECT_EQ(o.lastDocument, QString(20, '9'));
    // On leaving the box the number moves to the left and is filled with blanks to 20 characters,
    // the length of the upper bound.
    EXPECT_EQ(PurchaseRules::documentNumberLeft(o.firstDocument), "1" + QString(19, ' '));
    EXPECT_EQ(PurchaseRules::amountLeft(Decimal(-5)), Decimal());
    EXPECT_EQ(PurchaseRules::codeLeft("12", 4), "0012");
    o.byAssociate = false;
    o.associate = "1001";
    rules.associateChanged();
    EXPECT_TRUE(o.associate.isEmpty());
}

TEST(PurchaseRules, TheReportKindsClearEachOther) {
    PurchaseOptions o = opened();
    PurchaseRules rules(o);
    o.payments = true;
    rules.paymentsChanged();
    EXPECT_FALSE(o.orderEnabled);
    // Payments are listed by supplier only, so the order is set as well as disabled.
    EXPECT_EQ(o.order, PurchaseOrder::BySupplier);
    // Clearing the payments by any rule enables the order again.
    o.detailed = true;
    rules.detailedChanged();
    EXPECT_FALSE(o.payments);
    EXPECT_TRUE(o.orderEnabled && o.costsEnabled);
    // Under the sources and departments the summary comes on, and the costs are never offered.
    o.departmentsAndSources = true;
    rules.departmentsAndSourcesChanged();
    EXPECT_FALSE(o.summarised);
    EXPECT_FALSE(o.costsEnabled);
    EXPECT_TRUE(o.productLinesShown);
    // Ticked and cleared again: the detail and the expense type remain on afterwards.
    o.productLines = true;
    rules.productLinesChanged();
    o.productLines = false;
    rules.productLinesChanged();
    EXPECT_TRUE(o.detailed && o.expenseType);
    o.familyName = "Lácteos";
    o.family = "0001";
    o.departmentsAndSources = false;
    rules.departmentsAndSourcesChanged();
    EXPECT_TRUE(o.familyName.isEmpty());
    // Leaving the sources and departments empties the family's name but keeps its code.
    EXPECT_EQ(o.family, "0001");
    o.supplierKind = true;
    rules.supplierKindChanged();
    EXPECT_EQ(o.nationality, "T");
    o.supplierKind = false;
    rules.supplierKindChanged();
    EXPECT_EQ(o.nationality, everyEntry);
    EXPECT_FALSE(o.nationalityEnabled);
}

TEST(PurchaseRules, TheSpreadsheetToggleByInstallation) {
    struct Case {
        PurchaseVariant at;
        bool detailed;
    };
    for (const Case& c :
         {Case{{}, true}, Case{{.workbookWithoutLines = true}, false}, Case{{.taxedTotals = true}, false}}) {
        PurchaseOptions o = opened(c.at);
        PurchaseRules rules(o, c.at);
        o.workbook = true;
        // The folder is handed over as a function, so a rule can ask for it only when it needs a
        // path.
        rules.workbookChanged([] { return QString(); });
        EXPECT_EQ(o.detailed, c.detailed);
        EXPECT_FALSE(o.orderShown || o.productLinesShown);
        o.workbook = false;
        rules.workbookChanged([] { return QString(); });
        EXPECT_TRUE(o.orderShown && o.productLinesShown);
        EXPECT_FALSE(o.kindWorkbook);
    }
    // A cloud installation names the file after the default folder, once.
    const PurchaseVariant cloud{.cloud = true};
    PurchaseOptions o = opened(cloud);
    o.workbook = true;
    PurchaseRules(o, cloud).workbookChanged([] { return QString("/tmp/"); });
    EXPECT_EQ(o.path, "/tmp/SaldosExcel");
    EXPECT_TRUE(o.fileShown);
    // The supplier-type report's own box follows the toggle both ways.
    o.supplierKind = true;
    o.workbook = false;
    // Another folder is offered on purpose: the path must stay as it was first built.
    PurchaseRules(o, cloud).workbookChanged([] { return QString("/other/"); });
    EXPECT_FALSE(o.kindWorkbook);
    EXPECT_EQ(o.path, "/tmp/SaldosExcel");
}

TEST(PurchaseRules, TaxDocumentMailAndRebuild) {
    const PurchaseVariant at{.taxFirst = true, .protocol = 2};
    PurchaseOptions o = opened(at);
    // With taxFirst the form opens on the tax document and the workbook, but the mail box comes
    // into view only once the tax document's own rule has run.
    EXPECT_EQ(o.taxDocument, 1);
    EXPECT_TRUE(o.workbook);
    EXPECT_FALSE(o.mailShown);
    PurchaseRules rules(o, at);
    rules.taxDocumentChanged();
    EXPECT_TRUE(o.mailShown);
    EXPECT_EQ(o.lockAttachment, -1);
    o.mail = true;
    rules.mailChanged();
    EXPECT_EQ(o.protocol, 2);
    EXPECT_EQ(o.lockAttachment, 1);
    EXPECT_FALSE(o.workbook);
    o.taxDocument = 0;
    rules.taxDocumentChanged();
    EXPECT_FALSE(o.mail || o.mailShown || o.lockShown);
    // The lock is hidden along with the mail, yet its value is kept.
    EXPECT_EQ(o.lockAttachment, 1);
    // Turned on first, so that the rebuild has something to clear.
    o.detailed = o.documentDate.on = o.workbook = true;
    o.rebuild = true;
    rules.rebuildChanged([] { return QString(); });
    EXPECT_FALSE(o.detailed || o.documentDate.on || o.workbook || o.payments || o.summarised);
    EXPECT_EQ(o.taxDocument, 0);
}

} // namespace
} // namespace nivar
