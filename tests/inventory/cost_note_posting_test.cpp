/*
 * Posts cost notes straight through postCostNote() and checks the product's cost, the accounting
 * entry, the stock movements and the cost history they leave. A note changes the value of the
 * stock and not its quantity: the new cost is the old value plus or minus the amount, divided by
 * the units, and the amount is shared among the stock rows by their quantity. Other tests cover
 * refusals, a failure halfway through and several workstations posting at once. Most end by
 * checking that the books balance.
 */
#include "inventory/adjustment_posting.h"
#include "inventory/cost_note_posting.h"

#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// Product 1 of the sample is valued "P" at a cost of 800, with 100 in warehouse 0001 and 50 in 0002.
class CostNotes : public Scenario {
protected:
    // Gives the stored form of fifteen digits, which the queries below compare with directly.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // Pairs each kind with a movement type and account that fit it, so a test names only the
    // amount and, if need be, another product.
    static CostNoteRequest noteOf(CostNoteKind kind, Decimal amount, int number = 1) {
        return {.kind = kind,
                .ccodmovinv = kind == CostNoteKind::Debit ? "0004" : "0005",
                .ccuentacon = kind == CostNoteKind::Debit ? "4-02-01-003" : "6-01-01-003",
                .cnumproduc = product(number),
                .amount = amount,
                .cobservaci = "REVALUACION"};
    }
    // Reads the entry in the order of its lines, each as "account|side|amount", so the tests also
    // fix which line comes first.
    QStringList entryLines(const EntryKey& key) {
        return rows(
            "select ccuentacon, ctipomovim, nmontomovi from codesgnoapli where cnumasient = :n order by nidlinea",
            {{"n", key.cnumasient}});
    }
    Value cost(int number = 1) {
        return value("select npreciouni from inproducto where cnumproduc = :p", {{"p", product(number)}});
    }
};

TEST_F(CostNotes, ADebitNoteRaisesTheCostAndSharesItsEntryByStock) {
    const PostedCostNote posted = postCostNote(session, noteOf(CostNoteKind::Debit, 1500));
    // (800 × 150 + 1,500) / 150.
    EXPECT_EQ(posted.costAfter, 810);
    EXPECT_EQ(cost(), 810);
    // The note's own account takes the whole 1,500 on one side. The warehouses share it on the
    // other: 1,500 × 50 / 150 = 500 and 1,500 × 100 / 150 = 1,000.
    EXPECT_THAT(entryLines(posted.entry),
                ElementsAre("4-02-01-003|CR|1500", "1-01-04-002|DB|500", "1-01-04-001|DB|1000"));
    // One movement for each stock row, with quantity 0 and the same stock before and after. The
    // unit price holds the note's amount, so the total is 1,500 × 50 = 75,000 for one row and
    // 1,500 × 100 = 150,000 for the other.
    EXPECT_THAT(rows("select cllavedocu, ccodbodega, ncantidad, npreciouni, npreciotot, nexistante, nexistdesp, "
                     "nprecioant, npreciodes, ccuentacon, ccodentreg, ccodigousu from inmovinven "
                     "where cnumasient = :n order by cllavedocu",
                     {{"n", posted.entry.cnumasient}}),
                ElementsAre("AJ0004000000000000003|0002|0|1500|75000|50|50|800|810|1-01-04-002|--|",
                            "AJ0004000000000000004|0001|0|1500|150000|100|100|800|810|1-01-04-001|--|"));
    // The cost history gets one row for the whole note, with the total stock of 150, however many
    // warehouses share it.
    EXPECT_THAT(rows("select ctipomovim, nmontomovi, nexistenci, nprecioant, npreciodes, cnumasient from inmovcosto"),
                ElementsAre("ND|1500|150|800|810|" + posted.entry.cnumasient));
    expectBooksBalance(db);
}

// A product held in twenty-two stock rows takes a movement and an entry line for each, within the note's limit.
TEST_F(CostNotes, ANoteOverTwentyTwoStockRowsKeepsItsLimit) {
    // Twenty lots of one unit join the product's two rows, which makes twenty-two.
    given("insert into inexistenc (ccodbodega, cnumproduc, clote, cunimedida, nexistenci) "
          "select '0001', :p, 'L' || n, '0001', 1 from generate_series(1, 20) n",
          {{"p", product(5)}});
    // The total must grow with the lots, since the cost is worked out from it. It becomes 170, so
    // 1,700 raises the cost by exactly 10.
    given("update inproducto set nexistenci = nexistenci + 20 where cnumproduc = :p", {{"p", product(5)}});
    const PostedCostNote posted = postCostNote(session, noteOf(CostNoteKind::Debit, 1700, 5));
    EXPECT_EQ(value("select count(*) from inmovinven where cnumasient = :n", {{"n", posted.entry.cnumasient}}), 22);
    // Twenty-two lines for the stock rows and one for the note's own account.
    EXPECT_EQ(entryLines(posted.entry).size(), 23);
    // The lots are given without the movements that brought them.
    expectBooksBalance(db, {BooksRule::Movements});
}

TEST_F(CostNotes, ACreditNoteLowersTheCostAndCannotTakeMoreThanTheStocksValue) {
    // Three rows of one unit each take 33.33, 33.33 and the rest.
    given("update inexistenc set nexistenci = 1 where cnumproduc = :p", {{"p", product(5)}});
    given("insert into inexistenc (ccodbodega, cnumproduc, clote, cunimedida, nexistenci) "
          "values ('0001', :p, 'L1', '0001', 1)",
          {{"p", product(5)}});
    given("update inproducto set nexistenci = 3 where cnumproduc = :p", {{"p", product(5)}});
    const PostedCostNote posted = postCostNote(session, noteOf(CostNoteKind::Credit, 100, 5));
    // 33.33 + 33.33 + 33.34 = 100. The last row takes the remainder, so rounding cannot put the
    // entry out of balance.
    EXPECT_THAT(entryLines(posted.entry), ElementsAre("6-01-01-003|DB|100", "1-01-04-001|CR|33.33",
                                                      "1-01-04-001|CR|33.33", "1-01-04-002|CR|33.34"));
    // The scene set the stock without movements.
    expectBooksBalance(db, {BooksRule::Movements});

    // Read before the refused note, to show afterwards that no entry number was used up.
    const qint64 entries = value("select nconsecuti from cotipasien where ctipasient = 'INV'").integer();
    EXPECT_EQ(refusalOf([&] { postCostNote(session, noteOf(CostNoteKind::Credit, 120000.01_d)); }),
              "El monto de ajuste es mayor al costo de todos los productos.");
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'INV'"), entries);
    // The counter moved from 1 by the three movements of the posted note; the refused one added
    // nothing.
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0005'"), 1 + 3);
    // The whole value of the stock can go: the cost becomes 0.
    EXPECT_EQ(postCostNote(session, noteOf(CostNoteKind::Credit, 120000)).costAfter, 0);
}

TEST_F(CostNotes, AProductWithoutStockTakesTheDebitAsItsCostAndNoEntry) {
    // Both the warehouse rows and the product's total are emptied, because the posting looks at
    // each of them.
    given("update inexistenc set nexistenci = 0 where cnumproduc = :p", {{"p", product(1)}});
    given("update inproducto set nexistenci = 0 where cnumproduc = :p", {{"p", product(1)}});
    EXPECT_EQ(refusalOf([&] { postCostNote(session, noteOf(CostNoteKind::Credit, 50)); }),
              "No se puede aplicar una nota de crédito a un producto sin existencia.");
    const PostedCostNote posted = postCostNote(session, noteOf(CostNoteKind::Debit, 50));
    // With no stock there is no value to move, so the key comes back empty and coasientos stays
    // without rows.
    EXPECT_TRUE(posted.entry.isEmpty());
    // The cost becomes the amount itself, 50; with 0 units there is nothing to divide by.
    EXPECT_EQ(cost(), 50);
    EXPECT_EQ(value("select count(*) from coasientos"), 0);
    // The history is written even without an entry; coalesce makes the missing number visible as a
    // word.
    EXPECT_THAT(rows("select ctipomovim, coalesce(cnumasient, 'null') from inmovcosto"), ElementsAre("ND|null"));

    // Stock in the total but in no row above zero: refused, and nothing remains.
    given("update inproducto set nexistenci = 5 where cnumproduc = :p", {{"p", product(1)}});
    // The total of 5 gets past the check for stock, but no row is left to share the amount among.
    EXPECT_EQ(refusalOf([&] { postCostNote(session, noteOf(CostNoteKind::Debit, 50)); }),
              "El producto selecionado no existe en las bodegas definidas en el sistema.");
    EXPECT_EQ(value("select count(*) from inmovcosto"), 1);
}

TEST_F(CostNotes, LayeredProductsAndBadAccountsAreRefused) {
    // Product 3 is valued "F". The posting refuses it by itself and does not count on a form
    // having done so.
    EXPECT_THAT(refusalOf([&] { postCostNote(session, noteOf(CostNoteKind::Debit, 10, 3)); }),
                Mentions("ni último costo"));
    // One warehouse with a heading for its account is enough to refuse the whole note, although
    // 0001 is in order.
    given("update inbodegas set ccuentacon = '1-00-00-000' where ccodbodega = '0002'");
    EXPECT_EQ(refusalOf([&] { postCostNote(session, noteOf(CostNoteKind::Debit, 10)); }),
              "La cuenta contable de la bodega Bodega central, es incorrecta.");
    // Where the budget codes keep the accounts, a product without one has nowhere to post.
    withQuirk("costNotesOnBudgetAccounts");
    EXPECT_EQ(refusalOf([&] { postCostNote(session, noteOf(CostNoteKind::Debit, 10)); }),
              "El producto selecionado no existe en las bodegas definidas en el sistema.");
    given("insert into incodpresu (ccodpresup, ccuentacon) values ('P1', '1-01-04-001')");
    // The account is now found through the product's budget code, so the heading given to
    // warehouse 0002 no longer matters.
    given("update inproducto set ccodpresup = 'P1' where cnumproduc = :p", {{"p", product(1)}});
    // 10 × 50 / 150 = 3.33, and the last row takes 6.67. Both lines go to the same account and are
    // still kept apart, one for each stock row.
    EXPECT_THAT(entryLines(postCostNote(session, noteOf(CostNoteKind::Debit, 10)).entry),
                ElementsAre("4-02-01-003|CR|10", "1-01-04-001|DB|3.33", "1-01-04-001|DB|6.67"));
}

TEST_F(CostNotes, ANotePostsWhollyOrNotAtAll) {
    // Each sweep ends with its note posted once, as the checks below confirm. 300 over 150 units
    // is 2, so the debit takes the cost to 802 and the credit brings it back to 800.
    sweepFailures([&] { postCostNote(session, noteOf(CostNoteKind::Debit, 300)); });
    sweepFailures([&] { postCostNote(session, noteOf(CostNoteKind::Credit, 300)); });
    EXPECT_EQ(cost(), 800);
    EXPECT_EQ(value("select count(*) from inmovcosto"), 2);
    expectBooksBalance(db);
}

TEST_F(CostNotes, ANoteReadsTheCostThatAnEntryPostedMeanwhileLeft) {
    // Two notes at once: each reads the product under its lock, so the second starts from the first's cost.
    EXPECT_EQ(race(2, [&](Workstation& at, int) { postCostNote(at.session, noteOf(CostNoteKind::Debit, 1500)); }), 2);
    // (120,000 + 2 × 1,500) / 150 = 820. Had both notes started from 800, one of them would be
    // lost and the cost would be 810.
    EXPECT_EQ(cost(), 820);
    expectBooksBalance(db);
}

TEST_F(CostNotes, NotesAndAdjustmentsOfOneMovementTypeTakeTheirCountersInOneOrder) {
    // An adjustment takes the movement type's counter, then the entry type's; a note taking them the other way round
    // would deadlock with it.
    const int done = race(4, [&](Workstation& at, int number) {
        // Many rounds, to give the counters a fair chance of being wanted by two workstations at
        // the same moment.
        for (int round = 0; round < 25; ++round) {
            if (number % 2 == 0) {
                // Notes alternate between products 1 and 2 and adjustments between 5 and 6, so the
                // two sorts do not compete for a product. What they share is the counter of type
                // 0004 and that of the entry type INV.
                postCostNote(at.session, noteOf(CostNoteKind::Debit, 10, 1 + round % 2));
            } else {
                postAdjustment(at.session, {.ccodbodega = "0001",
                                            .direction = StockDirection::Entry,
                                            .ccodmovinv = "0004",
                                            .ccuentacon = "4-02-01-003",
                                            .ctipasient = "INV",
                                            .lines = {{.cnumproduc = product(5 + round % 2),
                                                       .cunimedida = "0001",
                                                       .ncantidad = 1,
                                                       .npreciouni = 300}}});
            }
        }
    });
    // All four workstations must get through their rounds; one thrown out by a deadlock would be
    // missing from the count.
    EXPECT_EQ(done, 4);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
