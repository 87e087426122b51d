/*
 * Posts real exits, then checks how they are loaded back, shown in the adjustment form's logic and
 * turned into printed reports. postExit supplies the entry key that loadAdjustment,
 * AdjustmentEntry::load and adjustmentReport all start from. adjustmentReport builds a report or
 * returns none, while imprimir sends it to the recorded output.
 */
#include "inventory/adjustment_entry.h"
#include "inventory/adjustment_print.h"
#include "inventory/layouts/inventory_layouts.h"
#include "support/scenario.h"

namespace nivar {
namespace {

// Pads to 15 characters with zeros, the form in which the product codes are stored and compared.
QString product(int n) {
    return QString::number(7441000000000 + n).rightJustified(15, '0');
}

/// Adjustments posted by the posting itself; an exit of products 1 and 2 from the shop.
class AdjustmentPrints : public Scenario {
protected:
    AdjustmentPrints() { session.devices->layouts.add(inventoryLayouts()); }

    // The entry type is a parameter so that a test can post the same exit under two types, each
    // with its own numbering.
    PostedAdjustment postExit(const QString& type = "INV") {
        const auto line = [](int n, Decimal quantity) {
            return AdjustmentLine{.cnumproduc = product(n),
                                  .cunimedida = "0001",
                                  .ncantidad = quantity,
                                  .npreciouni = 1,
                                  .nmtoimpues = 10};
        };
        return postAdjustment(session, {.ccodbodega = "0001",
                                        .direction = StockDirection::Exit,
                                        .ccodmovinv = "0005",
                                        .ccuentacon = "6-01-01-003",
                                        .cdescripci = "MERMA",
                                        .ctipasient = type,
                                        .lines = {line(1, 2), line(2, 3)}});
    }
};

TEST_F(AdjustmentPrints, TheSearchLoadsByTypeAndNumberWhereTypesShareANumber) {
    // The new type's counter is set so that its first entry gets the same number as the first
    // "INV" entry. The ASSERT_EQ below guards this: with different numbers the test would prove
    // nothing about the type.
    given("insert into cotipasien (ctipasient, cdesasien, nconsecuti) values ('ASA', 'Salidas', 1)");
    const PostedAdjustment first = postExit();
    const PostedAdjustment other = postExit("ASA");
    ASSERT_EQ(first.entry.cnumasient, other.entry.cnumasient) << "each type numbers its own entries";

    const LoadedAdjustment loaded = loadAdjustment(session, first.entry);
    // Each of the two adjustments has two lines, so a search by number alone would bring back
    // four.
    ASSERT_EQ(loaded.lines.size(), 2u);
    EXPECT_EQ(loaded.direction, StockDirection::Exit);
    EXPECT_TRUE(loaded.directionKnown);
    EXPECT_EQ(loaded.ccodmovinv, "0005");
    EXPECT_EQ(loaded.cdescripci, "MERMA");
    EXPECT_EQ(loaded.lines[1].line.cnumproduc, product(2));
    EXPECT_EQ(loaded.lines[1].ntotalaju, loaded.lines[1].npreciotot);

    // The form takes the loaded exit with the exit's movement types, and stays idle to print it.
    AdjustmentEntry entry(session, {.print = [](Session&, const AdjustmentPrint&) {}});
    entry.load(first.entry);
    EXPECT_EQ(entry.headerState(), HeaderState::Idle);
    EXPECT_EQ(entry.header().direction, StockDirection::Exit);
    // find gives a null pointer when no row matches, so this shows that the list was filled for
    // exits; 0005 is an exit's movement type.
    EXPECT_NE(entry.movementTypes().find("ccodmovinv", "0005"), nullptr);
    EXPECT_EQ(entry.lines().size(), 2u);
    EXPECT_EQ(entry.reportType(), 1);
    EXPECT_FALSE(entry.enabled("ccuentacon"));
}

TEST_F(AdjustmentPrints, EachReportTypeChoosesItsLayout) {
    const PostedAdjustment posted = postExit();
    const std::optional<Report> first = adjustmentReport(session, {.entry = posted.entry, .reportType = 1});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->layout, "inreajulot");
    EXPECT_EQ(first->rows.size(), 2);
    EXPECT_EQ(first->values.text("vlcc_tipoajuste"), "Salida");
    const std::optional<Report> second = adjustmentReport(session, {.entry = posted.entry, .reportType = 2});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->layout, "inreajulot1");
    EXPECT_FALSE(adjustmentReport(session, {.entry = posted.entry, .reportType = 0})) << "no type chosen";

    const EntryKey none{"INV", "0000009999"};
    // The two report types treat an entry that does not exist differently: type 1 returns no
    // report and raises nothing, while type 2 refuses with a message.
    EXPECT_FALSE(adjustmentReport(session, {.entry = none, .reportType = 1})) << "nothing printed, nothing said";
    EXPECT_EQ(refusalOf([&] { adjustmentReport(session, {.entry = none, .reportType = 2}); }),
              "No existen datos para imprimir");

    imprimir(session, {.entry = posted.entry, .reportType = 1});
    // Exactly one report in the output also shows that the adjustmentReport calls above built
    // their reports without printing them.
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "inreajulot");
}

TEST_F(AdjustmentPrints, WithSupplierNotesTheEditedCostsAndTheDebitNoteArePrinted) {
    withQuirk("adjustmentDebitNotes");
    const PostedAdjustment posted = postExit();
    // Only product 2 is given as edited, and without a quantity: the 3 units used below come from
    // the posted row. Its total of 165 is 3 × 50 plus 10% of that, 15.
    AdjustmentEntryLine edited{
        .line = {.cnumproduc = product(2), .nmtoimpues = 10}, .nprecioant = 1000, .npreciodes = 50, .ntotalaju = 165};
    const std::optional<Report> report =
        adjustmentReport(session, {.entry = posted.entry,
                                   .reportType = 1,
                                   .editedLines = std::vector{edited},
                                   .supplier = std::pair<QString, QString>{"0001", "Distribuidora"}});
    ASSERT_TRUE(report);
    // The edited line is the only one passed, yet it lands on the second row, because lines are
    // matched to rows by product and not by position.
    const Row& second = report->rows[1];
    EXPECT_EQ(second.text("cnumproduc"), product(2));
    EXPECT_EQ(second.number("nmodiprec"), 15) << "10% of 50 for each of 3 units";
    EXPECT_EQ(second.number("npreciotot"), 165);
    EXPECT_EQ(second.number("nprecioant"), 1000);
    EXPECT_EQ(report->rows[0].number("nmodiprec"), 0) << "a row without a line keeps its figures";
    // Passing a supplier switches the message on; its text is made of the pair's code followed by
    // its name.
    EXPECT_TRUE(report->values.yes("vlcl_descrip"));
    EXPECT_EQ(report->values.text("vlcc_mensaje"),
              "Se crea nota de débito al proveedor 0001 Distribuidora por la totalidad del ajuste.");
}

} // namespace
} // namespace nivar
