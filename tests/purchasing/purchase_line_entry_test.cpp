/*
 * Drives PurchaseLineEntry directly over a Row of column values, with no form on screen. The
 * fixture first stores the header of the document, then a test opens the entry, starts a blank
 * line, chooses its destination and goes on to product, quantity and discount. Each step writes
 * its results into the same Row, which the test then reads. The line steps come after opened(),
 * because the answers given at the opening decide how products and tax are treated.
 */
#include "core/session_core.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/purchase_line_entry.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The rules of the lines form of a typed document 5001 of supplier 0001, over the line's values as the form holds
/// them.
class PurchaseLineRules : public Scenario {
protected:
    // Gives the fifteen-digit code as stored, so product(1) is 007441000000001. The tests type
    // thirteen digits and expect confirmProduct to put the padded form into the line.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }
    const QString key = purchaseDocumentKey("5001", "0001");

    void SetUp() override {
        Row header({{"cnumdocume", "5001"}, {"ccodprovee", "0001"}, {"ccodmoneda", "001"}});
        // The preparation completes the header in place, so it has to run before the values are
        // inserted.
        prepareNewPurchaseDocument(session, header);
        db.insert("cpdocument", header.values());
    }
    PurchaseLineEntry& open() {
        // Questions the opening may ask get No here. A test that needs Yes builds the entry itself
        // instead of calling this.
        user.standingAnswer = Answer::No;
        entry.emplace(session,
                      HostDocument{.cllavedocu = key, .cnumdocume = "5001", .ccodprovee = "0001", .cstatdocum = "D"},
                      false);
        entry->opened();
        return *entry;
    }
    /// The line fields of a form that shows no line.
    static Row blank() {
        // The columns are given in their empty form, text as "" and figures as 0, so the rules
        // start from a line on which nothing was entered.
        Row line;
        for (const char* column : {"ccodbodega", "cnumproduc", "cdescprodu", "cunimedida", "cmaneexist", "chklote",
                                   "ccodcentro", "cconcgasto", "ccuentacon", "cdescuenta", "clote", "cpartidaar",
                                   "ccodoperac", "cdescafepr", "chkimpuestos"})
            line.set(column, "");
        for (const char* column : {"nexistenc", "ncantidad", "npreciouni", "ndescuento", "nmontodesc", "npreciotot",
                                   "nimpuestos", "nmtoimpues", "nprecioimp"})
            line.set(column, 0);
        line.set("dfechavenc", QDate());
        return line;
    }
    // Needs open() first, since it uses the entry held in the optional. The destination is set in
    // the row before chooseDestination, which reads it from there.
    Row newLine(const QString& destination) {
        Row line = blank();
        entry->startNew(line, true);
        line.set("ccodbodega", destination);
        entry->chooseDestination(line, true);
        return line;
    }
    // Read from the database so that the expected price follows the scenario's data instead of
    // repeating a figure.
    Decimal productPrice(int number) {
        return db.value("select npreciouni from inproducto where cnumproduc = :code", {{"code", product(number)}})
            .number();
    }

    std::optional<PurchaseLineEntry> entry;
};

TEST_F(PurchaseLineRules, ADestinationDecidesTheLinesAccountAndCentre) {
    open();
    Row line = newLine("0001");
    EXPECT_EQ(line.text("ccuentacon"), "1-01-04-001");
    EXPECT_FALSE(line.text("cdescuenta").isEmpty());
    EXPECT_EQ(line.text("ccodcentro"), "");
    EXPECT_EQ(line.text("ccodoperac"), "00");

    // An expense takes the first cost centre, its first expense type and that type's account.
    line.set("ccodbodega", "");
    entry->chooseDestination(line, true);
    EXPECT_EQ(line.text("ccodcentro"), "0001");
    EXPECT_EQ(line.text("cconcgasto"), "0001");
    EXPECT_EQ(line.text("ccuentacon"), "6-01-01-001");
    EXPECT_TRUE(entry->takeExpenseTypes());
    // Taking the expense types clears the mark: the first call reports a change, the second finds
    // none, while the list itself stays available.
    EXPECT_FALSE(entry->takeExpenseTypes());
    EXPECT_EQ(entry->expenseTypes().size(), 1);
    EXPECT_TRUE(entry->accountTyped(line));

    // An asset keeps no centre, type or account.
    line.set("ccodbodega", "ACTI");
    entry->chooseDestination(line, true);
    for (const char* column : {"ccodcentro", "cconcgasto", "ccuentacon", "cdescuenta"})
        EXPECT_EQ(line.text(column), "") << column;
}

TEST_F(PurchaseLineRules, AConfirmedProductBringsItsDefaultsAndAnUnknownOneIsRefusedAndCleared) {
    open();
    Row line = newLine("0001");
    line.set("cnumproduc", "7441000000001");
    EXPECT_TRUE(entry->confirmProduct(line, true));
    EXPECT_EQ(line.text("cnumproduc"), product(1));
    EXPECT_EQ(line.text("cmaneexist"), "S");
    EXPECT_EQ(line.number("ncantidad"), 1);
    EXPECT_EQ(line.number("npreciouni"), productPrice(1));
    EXPECT_EQ(line.number("npreciotot"), productPrice(1));

    line.set("ncantidad", 10);
    line.set("npreciouni", 100);
    // The quantity step runs first so that the discount has a gross amount to work on: 10 × 100 =
    // 1000, of which 10 % is 100, leaving 900.
    entry->leaveQuantity(line);
    line.set("ndescuento", 10);
    entry->leaveDiscount(line);
    EXPECT_EQ(line.number("nmontodesc"), 100);
    EXPECT_EQ(line.number("npreciotot"), 900);

    // A product that keeps no stock is not one for a warehouse.
    line.set("cnumproduc", "2");
    // The refusal is thrown after the row was cleared, so a caller that catches it holds a line
    // without the refused product, and marked as keeping no stock.
    EXPECT_THROW(entry->confirmProduct(line, true), Refusal);
    EXPECT_EQ(line.text("cnumproduc"), "");
    EXPECT_EQ(line.text("cdescprodu"), "");
    EXPECT_EQ(line.text("cmaneexist"), "N");
}

TEST_F(PurchaseLineRules, TheQuestionsOfTheOpeningDecideTheProductsAndTheTax) {
    given("update cpprovedor set cimpuestos = 'S' where ccodprovee = '0001'");
    // Product 1 now belongs to another supplier, which is what makes its quantity and price stay
    // at 0 when it is confirmed.
    given("update inproducto set ccodprovee = '0002' where cnumproduc = :code", {{"code", product(1)}});
    // Both answers are queued before opened(), which asks its two questions at once; the line
    // steps later rely on them.
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::Yes);
    entry.emplace(
        session, HostDocument{.cllavedocu = key, .cnumdocume = "5001", .ccodprovee = "0001", .cstatdocum = "D"}, false);
    entry->opened();
    Row line = blank();
    entry->startNew(line, true);
    line.set("ccodbodega", "0001");
    entry->chooseDestination(line, true);
    // Another supplier's product comes without quantity or price, and the lookup offers the supplier's products.
    line.set("cnumproduc", "7441000000001");
    entry->confirmProduct(line, true);
    EXPECT_EQ(line.number("ncantidad"), 0);
    EXPECT_EQ(line.number("npreciouni"), 0);
    EXPECT_TRUE(entry->productSearch(line).filter.text().contains("ccodprovee"));
    // The exempt purchase carries no tax.
    line.set("ncantidad", 2);
    line.set("npreciouni", 100);
    entry->leaveQuantity(line);
    EXPECT_EQ(line.number("npreciotot"), 200);
    EXPECT_EQ(line.number("nmtoimpues"), 0);
}

TEST_F(PurchaseLineRules, AtTheInstallationThatDistributesALineToTheCheckedWarehouseNeedsItsDepartments) {
    withQuirk("distributesByDepartment");
    // The department rule holds for particular warehouses, so an existing one is renamed to a code
    // it covers.
    given("update inbodegas set ccodbodega = '0031' where ccodbodega = '0002'");
    open();
    Row line = newLine("0031");
    // Departments are refused while the line has no product.
    EXPECT_THROW(entry->departments(line, std::nullopt), Refusal);
    line.set("cnumproduc", "7441000000001");
    entry->confirmProduct(line, true);
    line.set("ncantidad", 10);
    entry->leaveQuantity(line);
    entry->complete(line, true);
    // The line is complete but its 10 units are not yet distributed, so the check refuses it.
    EXPECT_THROW(entry->check(line, true), Refusal);

    Table departments = entry->departments(line, std::nullopt);
    ASSERT_EQ(departments.size(), 3);
    // 6 + 4 equals the line's 10, which lets the same check pass after distribute; the third
    // department is left as it came.
    departments.set(0, "ncantidad", 6);
    departments.set(1, "ncantidad", 4);
    entry->distribute(departments);
    EXPECT_NO_THROW(entry->check(line, true));
}

} // namespace
} // namespace nivar
