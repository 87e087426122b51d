/*
 * Posts inventory adjustments through postAdjustment and reads the tables back with SQL, so the
 * checks rest on stored rows as well as on the returned PostedAdjustment. A test builds its
 * request with line() and entryOf() or exitOf(), posts it, then compares movements, costs, stock,
 * layers and entry lines as text whose columns are joined by "|". Refusals are checked together
 * with the rows that they must leave alone. Postings within one test build on each other, so the
 * order of the calls decides the stock, counters and entry numbers expected later.
 */
#include "inventory/adjustment_posting.h"

#include "base/texts.h"
#include "support/books.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

namespace nivar {
namespace {

/// The sample's products 1 to 4 are valued "P", "C", "F" and "L", at costs 800, 1,200, 1,280 and 720, with 100 in
/// the shop's warehouse 0001 (account 1-01-04-001) and 50 in 0002. Movement type 0004 enters against 4-02-01-003,
/// 0005 takes out against 6-01-01-003.
class AdjustmentPosting : public Scenario {
protected:
    // Two zeros before the 13 digits make a code of 15 characters: product(1) is
    // "007441000000001". The equal length lets codes be compared as text in a range.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // Without a cost the line carries 0, which an entry posts as stock without value.
    static AdjustmentLine line(int number, Decimal quantity, Decimal cost = 0) {
        return {.cnumproduc = product(number), .cunimedida = "0001", .ncantidad = quantity, .npreciouni = cost};
    }

    static AdjustmentRequest entryOf(std::vector<AdjustmentLine> lines) {
        return {.ccodbodega = "0001",
                .direction = StockDirection::Entry,
                .ccodmovinv = "0004",
                .ccuentacon = "4-02-01-003",
                .cdescripci = "CONTEO",
                .ctipasient = "INV",
                .lines = std::move(lines)};
    }
    // Changes what sets an exit apart and keeps the rest of entryOf, including the entry type
    // "INV", so entries and exits draw their numbers from the same series.
    static AdjustmentRequest exitOf(std::vector<AdjustmentLine> lines) {
        AdjustmentRequest request = entryOf(std::move(lines));
        request.direction = StockDirection::Exit;
        request.ccodmovinv = "0005";
        request.ccuentacon = "6-01-01-003";
        return request;
    }

    // Ordered by nidlinea, so the expected lists check the order of the lines as well as their
    // content.
    QStringList entryLines(const EntryKey& key) {
        return rows("select ccuentacon, ctipomovim, nmontomovi, cdetalleli, cdocurefer, ccodcentro from codesgnoapli "
                    "where ctipasient = :type and cnumasient = :number order by nidlinea",
                    {{"type", key.ctipasient}, {"number", key.cnumasient}});
    }
    // Cost and stock of the product over all warehouses, 150 at the start, where stockIn counts
    // one warehouse. A product not found gives an empty string, which fails the comparison instead
    // of reading past the list.
    QString productState(int number) {
        return rows("select npreciouni, nexistenci from inproducto where cnumproduc = :p", {{"p", product(number)}})
            .value(0);
    }
    QString stockIn(const QString& warehouse, int number) {
        return value("select nexistenci from inexistenc where ccodbodega = :w and cnumproduc = :p",
                     {{"w", warehouse}, {"p", product(number)}})
            .text();
    }
};

TEST_F(AdjustmentPosting, AnEntryLeavesItsRowsLayersCostsAndABalancedEntry) {
    const StatementsSeen seen(db);
    const PostedAdjustment posted =
        postAdjustment(session, entryOf({line(1, 10, 900), line(2, 10, 1300), line(3, 10, 1400)}));
    EXPECT_LE(db.requestsUnderCounters(), 8);
    EXPECT_THAT(seen.readingEveryColumn(), IsEmpty());
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    EXPECT_TRUE(posted.journalWritten);
    // The type's counter held 2, the last number used.
    EXPECT_EQ(posted.keys, QStringList({"AJ0004000000000000003", "AJ0004000000000000004", "AJ0004000000000000005"}));
    // Three lines took three numbers, moving the counter from 2 to 5.
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0004'"), 5);

    // The product's cost averages over its 150 units; the row's over the warehouse's 100.
    EXPECT_THAT(rows("select cnumproduc, cllavedocu, ncantidad, npreciouni, npreciotot, nexistante, nexistdesp, "
                     "nprecioant, npreciodes, ccuentacon, ccodcentro, cnumasient from inmovinven "
                     "where ctipodocum = 'AJ' and cnumasient <> '' order by cllavedocu"),
                ElementsAre(product(1) + "|AJ0004000000000000003|10|900|9000|100|110|800|809.09|1-01-04-001|0001|"
                                         "0000000001",
                            product(2) + "|AJ0004000000000000004|10|1300|13000|100|110|1200|1300|1-01-04-001|0001|"
                                         "0000000001",
                            product(3) + "|AJ0004000000000000005|10|1400|14000|100|110|1280|1290.91|1-01-04-001|"
                                         "0001|0000000001"));
    // Average over both warehouses: (150 × 800 + 10 × 900) / 160 = 806.25. The movement row's
    // 809.09 is (100 × 800 + 9,000) / 110.
    EXPECT_EQ(productState(1), "806.25|160");
    // Valued at last cost, the product takes the new 1,300 for all of its 160 units, with no
    // averaging.
    EXPECT_EQ(productState(2), "1300|160");
    // First in, first out averages the product's cost too: (150 × 1,280 + 14,000) / 160 =
    // 1,287.50. The layer of 10 at 1,400 is kept beside it.
    EXPECT_EQ(productState(3), "1287.5|160");
    EXPECT_EQ(stockIn("0001", 3), "110");
    // Last cost and first-in-first-out get a layer of their own; the weighted average none.
    EXPECT_THAT(
        rows("select cnumproduc, ncantidad, nexistenci, npreciocos from invalprodu "
             "where cllavedocu collate \"C\" like 'AJ0004%' and cllavedocu <> 'AJ000400000000001' order by cnumproduc"),
        ElementsAre(product(2) + "|10|10|1300", product(3) + "|10|10|1400"));
    // The last cost's change of value is its own pair of lines.
    const QString text = "Ajuste de inventario en bodega 0001";
    // Product 2 has four lines: 13,000 for the 10 units received, then 15,000 for the 150 units
    // already held, each worth 100 more (1,300 less 1,200). That second pair covers the 50 units
    // in warehouse 0002 as well, though it is booked to the account of 0001. Debits and credits
    // come to 51,000 each.
    EXPECT_THAT(
        entryLines(posted.entry),
        ElementsAre("4-02-01-003|CR|9000|" + text + "|0001|0001", "1-01-04-001|DB|9000|" + text + "|0001|0001",
                    "4-02-01-003|CR|13000|" + text + "|0001|0001", "1-01-04-001|DB|13000|" + text + "|0001|0001",
                    "1-01-04-001|DB|15000|" + text + "|0001|0001",
                    "4-02-01-003|CR|15000|Cambio de costo en bodega 0001|0001|0001",
                    "4-02-01-003|CR|14000|" + text + "|0001|0001", "1-01-04-001|DB|14000|" + text + "|0001|0001"));
    // One header stands for all three lines, and its description opens with the request's own
    // text.
    EXPECT_THAT(rows("select cdescrip01, cmarcadoas from coasientos"),
                ElementsAre(BeginsWith("CONTEO. Ajuste de inventario en bodega Tienda. Producto ")));
    expectBooksBalance(db);
}

// A hundred lines in, and out again, each adjustment within its limit.
TEST_F(AdjustmentPosting, AHundredLinesEnterAndLeaveWithinTheLimit) {
    std::vector<AdjustmentLine> lines;
    for (int number = 1; number <= 100; ++number)
        lines.push_back(line(number, 2, 1000));
    const PostedAdjustment entered = postAdjustment(session, entryOf(lines));
    for (AdjustmentLine& each : lines)
        each.ncantidad = 1;
    const PostedAdjustment left = postAdjustment(session, exitOf(lines));
    EXPECT_EQ(entered.keys.size(), 100);
    EXPECT_EQ(left.keys.size(), 100);
    EXPECT_TRUE(entered.journalWritten && left.journalWritten);
    // The 100 products held 10,000 units in this warehouse; 200 came in and 100 went out, which
    // leaves 10,100.
    EXPECT_EQ(value("select sum(nexistenci) from inexistenc where ccodbodega = '0001' and cnumproduc between :a and :b",
                    {{"a", product(1)}, {"b", product(100)}}),
              10100);
    expectBooksBalance(db);
}

// The costs of 700 and 1 given in the exit's lines are ignored. Product 4 consumes 10 × 800 + 5 ×
// 720 = 11,600, which over 15 units rounds to 773.33. The total is that rounded cost times 15, so
// 11,599.95 is stored and posted, not 11,600. Product 1 goes out at its average, 5 × 800.
TEST_F(AdjustmentPosting, AnExitPostsTheCostItConsumesAndItsJournalFollows) {
    postAdjustment(session, entryOf({line(4, 10, 800)}));
    // Last in, first out: the 10 at 800, then 5 of the opening 720.
    const PostedAdjustment posted = postAdjustment(session, exitOf({line(4, 15, 700), line(1, 5, 1)}));
    EXPECT_THAT(rows("select cnumproduc, ncantidad, npreciouni, npreciotot, nexistante, nexistdesp, npreciodes "
                     "from inmovinven where ccodmovinv = '0005' order by cllavedocu"),
                ElementsAre(product(4) + "|15|773.33|11599.95|110|95|773.33", product(1) + "|5|800|4000|100|95|800"));
    EXPECT_THAT(entryLines(posted.entry),
                ElementsAre(BeginsWith("6-01-01-003|DB|11599.95|"), BeginsWith("1-01-04-001|CR|11599.95|"),
                            BeginsWith("6-01-01-003|DB|4000|"), BeginsWith("1-01-04-001|CR|4000|")));
    // An exit leaves the cost as it was.
    EXPECT_EQ(productState(1), "800|145");
    // The layers must add up to the product's stock: 150 + 10 - 15 = 145.
    EXPECT_EQ(value("select sum(nexistenci) from invalprodu where cnumproduc = :p", {{"p", product(4)}}), 145);
    expectBooksBalance(db);
}

// Where a case has a valid line before the bad one, the valid line's work must be undone as well.
// The cases share one database, so a row left behind by one would also fail the checks of the
// next.
TEST_F(AdjustmentPosting, StockIsCheckedUnderTheLockAndAMissingRowStopsTheWholeAdjustment) {
    struct Case {
        AdjustmentRequest request;
        QString refusal;
    };
    AdjustmentLine lotted = line(1, 1, 900);
    lotted.clote = "L-7";
    // One ten-thousandth more than the 100 in the warehouse, so a comparison that rounded the
    // quantities would let it through.
    AdjustmentLine tooMany = line(3, 100.0001_d);
    const std::vector<Case> cases{
        {exitOf({line(1, 5), tooMany}), "La existencia en bodega es menor a la cantidad del ajuste."},
        {entryOf({line(1, 1, 900), lotted}), "No se pudo guardar el movimiento de inventario"},
        {exitOf({lotted}), "No se pudo guardar el movimiento de inventario"},
    };
    for (const Case& test : cases) {
        EXPECT_THAT(refusalOf([&] { postAdjustment(session, test.request); }), Mentions(test.refusal));
        EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'AJ' and cnumasient <> ''"), 0);
        EXPECT_EQ(value("select count(*) from coasientos"), 0);
        EXPECT_EQ(productState(1), "800|150");
        // The counter still at 1 shows that a refused exit uses up no movement number.
        EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0005'"), 1);
    }
}

// An entry number is taken even when nothing is journalled, because the movement rows carry it.
// The costless adjustment therefore holds 0000000001 on its two rows, and the next adjustment gets
// 0000000002 although it writes the first journal entry.
TEST_F(AdjustmentPosting, AnAdjustmentWithoutCostTakesAnEntryNumberOfItsOwnAndWritesNoEntry) {
    const PostedAdjustment costless = postAdjustment(session, entryOf({line(1, 2), line(2, 3)}));
    const PostedAdjustment costed = postAdjustment(session, entryOf({line(1, 2, 0), line(3, 1, 1300)}));
    EXPECT_EQ(costless.entry.cnumasient, "0000000001");
    EXPECT_FALSE(costless.journalWritten);
    EXPECT_EQ(costed.entry.cnumasient, "0000000002");
    EXPECT_EQ(value("select count(*) from coasientos"), 1);
    EXPECT_EQ(value("select count(*) from inmovinven where cnumasient = '0000000001'"), 2);
    // Only the line with a cost is in the books.
    EXPECT_EQ(entryLines(costed.entry).size(), 2);
    expectBooksBalance(db);
}

TEST_F(AdjustmentPosting, TakenNumbersAndBadAccountsAreRefusedInsideThePosting) {
    AdjustmentRequest first = entryOf({line(1, 1, 900)});
    first.cnumnoncre = "NC-1";
    first.cconseajus = "int-9";
    postAdjustment(session, first);
    // The internal consecutive is stored in capitals, so "int-9" and "INT-9" count as the same
    // number.
    EXPECT_EQ(value("select cconseajus from inmovinven where cnumeroncr = 'NC-1'"), "INT-9");

    AdjustmentRequest sameNote = entryOf({line(2, 1, 900)});
    sameNote.cnumnoncre = "NC-1";
    EXPECT_EQ(refusalOf([&] { postAdjustment(session, sameNote); }),
              "Ya existe el número 'NC-1' asignado a este movimiento");
    // Under another movement type the number is free.
    AdjustmentRequest otherType = exitOf({line(2, 1)});
    otherType.cnumnoncre = "NC-1";
    postAdjustment(session, otherType);
    // Unlike the note number, the internal consecutive is unique across movement types: it was
    // used by an entry under 0004 and is refused to an exit under 0005.
    AdjustmentRequest sameConsecutive = exitOf({line(2, 1)});
    sameConsecutive.cconseajus = "INT-9";
    EXPECT_EQ(refusalOf([&] { postAdjustment(session, sameConsecutive); }),
              "Este consecutivo interno ya fue registrado anteriormente");

    given("update inbodegas set ccuentacon = '1-00-00-000' where ccodbodega = '0001'");
    EXPECT_THAT(refusalOf([&] { postAdjustment(session, entryOf({line(1, 1, 900)})); }),
                Mentions("La cuenta contable de la bodega de origen es incorrecta"));
    // The older suite compares no account, and the entry is written all the same.
    session.interfase = "PM30";
    EXPECT_TRUE(postAdjustment(session, entryOf({line(1, 1, 900)})).journalWritten);
    // The three are the first entry, the exit that reused NC-1 and the last entry; the refused
    // postings left no row.
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'AJ' and cnumasient <> ''"), 3);
}

TEST_F(AdjustmentPosting, TheSuppliersDebitNoteIsPartOfTheAdjustment) {
    withQuirk("adjustmentDebitNotes");
    AdjustmentLine taxed = line(1, 1, 100);
    taxed.nmtoimpues = 13;
    taxed.nmtotalimpuestos = 13;
    AdjustmentRequest request = exitOf({taxed});
    request.debitNoteSupplier = "";
    EXPECT_THAT(refusalOf([&] { postAdjustment(session, request); }),
                Mentions("debe seleccionar un proveedor para continuar"));

    given("create table notas (proveedor text, texto text, monto numeric)");
    // Stands for the procedure that the posting calls. It stores its arguments before it answers,
    // so a "No" leaves a row in notas unless the caller's transaction is rolled back.
    given(R"(create function USP_INS_NOTADBTEMPORAL(proveedor text, texto text, monto numeric)
             returns table (respuesta text, cmensajeus text) language sql as $$
             insert into notas values (proveedor, texto, monto);
             select case when monto > 200 then 'No' else 'Si' end, 'Monto excesivo'::text $$)");
    request.debitNoteSupplier = "0001";
    const PostedAdjustment posted = postAdjustment(session, request);
    // The note is for the cost plus the tax: 100 + 13 = 113.
    EXPECT_THAT(rows("select * from notas"), ElementsAre("0001|CONTEO|113"));
    // The line's cost and its tax apart.
    EXPECT_THAT(rows("select npreciouni, npreciotot, nmtoimpues from inmovinven where cllavedocu = :key",
                     {{"key", posted.keys.front()}}),
                ElementsAre("100|100|13"));
    EXPECT_THAT(entryLines(posted.entry),
                ElementsAre(BeginsWith("6-01-01-003|DB|113|"), BeginsWith("1-01-04-001|CR|100|"),
                            BeginsWith("2-01-02-001|CR|13|Impuestos calculado")));

    // Two units cost 200, which alone is not above the procedure's limit of 200; the tax takes the
    // amount over it. The refusal then undoes the adjustment and the row just stored in notas, so
    // the count stays at 1.
    request.lines.front().ncantidad = 2;
    EXPECT_THAT(refusalOf([&] { postAdjustment(session, request); }),
                Mentions("No se pudo ejecutar el proceso: Monto excesivo"));
    EXPECT_EQ(value("select count(*) from notas"), 1);
    expectBooksBalance(db);
}

TEST_F(AdjustmentPosting, AnAdjustmentPostsWhollyOrNotAtAll) {
    PostedAdjustment posted;
    sweepFailures([&] { posted = postAdjustment(session, entryOf({line(2, 4, 1250), line(3, 4, 1300)})); });
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    // Takes out all of product 3 in the warehouse, the opening 100 and the 4 just entered. An
    // earlier attempt that had kept part of its exit would leave too few units for this one. The
    // key ending in 2 likewise shows that failed attempts used no number, as the counter started
    // at 1.
    sweepFailures([&] { posted = postAdjustment(session, exitOf({line(3, 104), line(1, 1)})); });
    EXPECT_EQ(posted.keys.front(), "AJ0005000000000000002");
    expectBooksBalance(db);
}

// Each workstation asks for 60 of the 100 units. Whichever posts first leaves 40, so the other
// must see that new stock and be refused. If both read 100 before either wrote, both would post.
// The counter moves from 1 to 2, once for the exit that posted.
TEST_F(AdjustmentPosting, OfTwoWorkstationsTakingOutTheLastUnitsOnePosts) {
    const int posted = race(2, [&](Workstation& at, int) { postAdjustment(at.session, exitOf({line(3, 60)})); });
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(stockIn("0001", 3), "40");
    EXPECT_EQ(value("select count(*) from inmovinven where ccodmovinv = '0005'"), 1);
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0005'"), 2);
    expectBooksBalance(db);
}

// The product has to be locked before a number is taken. In the opposite order, a posting waiting
// for one product would hold the counter and block adjustments of unrelated products that need the
// same counter.
TEST_F(AdjustmentPosting, AnAdjustmentWaitingForAProductHoldsNoCounter) {
    expectNoCounterHeldWhileWaitingFor(product(1), [&] { postAdjustment(session, entryOf({line(1, 1, 900)})); });
}

} // namespace
} // namespace nivar
