/*
 * Checks what a stock move costs and what it leaves in three places that must agree: the cost
 * layers in invalprodu, the stock rows in inexistenc and the product's total in inproducto.
 * getcosto and costoprodu handle one move and write only when given Yes. StockPosting works
 * through many moves in memory, each seeing the ones before it, and needs write() inside a
 * Transaction, then a commit, to keep them. Costing uses one small product for exact figures;
 * Posting uses the sample products for whole documents and concurrent work.
 */
#include "stock/costing.h"
#include "stock/stock_posting.h"
#include "support/books.h"
#include "support/scenario.h"

#include <random>

namespace nivar {
namespace {

constexpr auto Entry = StockDirection::Entry;
constexpr auto Yes = StockUpdate::Yes;

/// Product "X" costs 7, and has 15 in warehouse 0001: 5 bought at 10, then 10 at 12.
class Costing : public Scenario {
protected:
    // Valuation F takes the oldest layer first. The layers are worth 5 x 10 + 10 x 12 = 170, and
    // the product's own cost of 7 differs from both, so a result shows which cost was used.
    Costing() {
        given("insert into inproducto (cnumproduc, ctipvaluac, npreciouni, nexistenci, cunimedida, ccateprodu) "
              "values ('X', 'F', 7, 15, '0002', '0001')");
        given("insert into inexistenc (ccodbodega, cnumproduc, nexistenci) values ('0001', 'X', 15)");
        given("insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, nexistenci, npreciocos) "
              "values ('X', '2020-01-01', 'A', 5, 10), ('X', '2020-02-01', 'B', 10, 12)");
    }

    // An empty valuation leaves the choice to the product, here F; the direction is left at its
    // default, an exit.
    static StockMove exitOf(Decimal quantity, const QString& valuation = {}) {
        return {.product = "X", .quantity = quantity, .warehouse = "0001", .valuation = valuation};
    }
    static StockMove entryOf(Decimal quantity, const QString& warehouse = "0001") {
        return {.product = "X", .quantity = quantity, .warehouse = warehouse, .direction = Entry};
    }
    /// The layers, the stock rows and the product's total.
    QString state() {
        // Layers stand in order of creation and stock rows by warehouse, so "0,9 / 9 / 9" is an
        // empty first layer, 9 in the second, one warehouse with 9 and a total of 9.
        return rows("select nexistenci from invalprodu where cnumproduc = 'X' order by nidcapa").join(',') + " / " +
               rows("select nexistenci from inexistenc where cnumproduc = 'X' order by ccodbodega").join(',') + " / " +
               value("select ntotal from inproducto where cnumproduc = 'X'").text();
    }
};

TEST_F(Costing, AQuoteFollowsTheValuationAndChangesNothing) {
    // Oldest first, 5 x 10 + 3 x 12 = 86; newest first, 8 x 12 = 96. P ignores the layers and the
    // stock on hand: 80 x 7 = 560.
    EXPECT_EQ(getcosto(session, exitOf(8)), 86);
    EXPECT_EQ(getcosto(session, exitOf(8, "L")), 96);
    EXPECT_EQ(getcosto(session, exitOf(80, "P")), 560);
    EXPECT_EQ(getcosto(session, exitOf(8, "Z")), notCosted);
    // Asking for more than the 15 on hand quotes those 15 at the product's own cost, 15 x 7 = 105,
    // not at the layers' 170.
    EXPECT_EQ(getcosto(session, exitOf(20)), 105) << "the cost of what is on hand";
    EXPECT_EQ(getcosto(session, *db.find("inproducto", {{"cnumproduc", "X"}}), exitOf(8)), 86);
    EXPECT_EQ(getcosto(session, {.product = "NONE", .quantity = 1, .valuation = "P"}), notCosted);
    // Where getcosto answers notCosted, costoprodu answers 0, so its callers cannot tell a failure
    // from a cost of nothing.
    EXPECT_EQ(costoprodu(session, {.product = "NONE", .quantity = 1, .valuation = "P"}), 0);
    EXPECT_EQ(state(), "5,10 / 15 / 15");
}

TEST_F(Costing, ExitsConsumeLayersUntilTheStockFallsShort) {
    // 5 x 10 + 1 x 12 = 62 leaves 9 units. The exit of 10 that follows is refused whole, without
    // taking the 9.
    EXPECT_EQ(getcosto(session, exitOf(6), Yes), 62);
    EXPECT_EQ(state(), "0,9 / 9 / 9");
    EXPECT_EQ(getcosto(session, exitOf(10), Yes), notCosted);
    EXPECT_EQ(costoprodu(session, exitOf(9, "L"), Yes), 108);
    EXPECT_EQ(state(), "0,0 / 0 / 0");
    EXPECT_EQ(getcosto(session, exitOf(1)), notCosted);
}

TEST_F(Costing, LayersOfOneInstantAreConsumedOneByOne) {
    // Both layers now share date and document key. A write that found its layer by those two alone
    // would change both at once.
    given("update invalprodu set dfechacomp = '2020-01-01', cllavedocu = 'A' where cnumproduc = 'X'");
    EXPECT_EQ(getcosto(session, exitOf(2), Yes), 20);
    EXPECT_EQ(getcosto(session, exitOf(3, "L"), Yes), 36);
    EXPECT_EQ(state(), "3,7 / 10 / 10");
}

TEST_F(Costing, AnEntryGrowsTheLayersAndLosesNothingBeyondThem) {
    // An entry adds to each layer, oldest first, at most what that layer already holds: 5 at 10
    // and 3 at 12 make 86.
    EXPECT_EQ(getcosto(session, entryOf(8), Yes), 86);
    EXPECT_EQ(state(), "10,13 / 23 / 23");
    // The layers of 10 and 13 double, and the 2.125 units beyond them open a new layer at the
    // product's cost of 7. The missing stock row of warehouse 0002 is created too.
    EXPECT_EQ(getcosto(session, entryOf(25.125_d, "0002"), Yes), 100 + 156 + 2.125_d * 7);
    EXPECT_EQ(state(), "20,26,2.125 / 23,25.125 / 48.125");
    // This 0002 is the product's unit of measure, copied to the new row, not the warehouse.
    EXPECT_THAT(rows("select cunimedida from inexistenc where cnumproduc = 'X' and ccodbodega = '0002'"),
                ElementsAre("0002"));
}

TEST_F(Costing, StockStaysForAProductWithoutStockAndForAnExitFromAMissingRow) {
    // With no stock row in warehouse 0002 the exit is costed but nothing is written, not even to
    // the layers. Beyond the product's 15 units it is not costed at all.
    EXPECT_EQ(getcosto(session, {.product = "X", .quantity = 1, .warehouse = "0002"}, Yes), 10);
    EXPECT_EQ(getcosto(session, {.product = "X", .quantity = 16, .warehouse = "0002"}, Yes), notCosted);
    EXPECT_EQ(state(), "5,10 / 15 / 15");
    given("update inproducto set cmaneexist = 'N' where cnumproduc = 'X'");
    // Without stock control the layers still grow, 5 x 10 + 10 x 12 = 170, but the other 5 units
    // get neither cost nor layer, and rows and total stay.
    EXPECT_EQ(getcosto(session, entryOf(20), Yes), 170);
    EXPECT_EQ(state(), "10,20 / 15 / 15");
}

TEST_F(Costing, ACategoryCanAllowSellingBeyondTheStock) {
    given("update incateprod set cpermvent0 = 'S'");
    // The category's permission counts only together with the quirk. Then the 17 units cost the
    // 170 of the 15 in the layers, the last 2 add nothing, and the stock goes to -2.
    EXPECT_EQ(getcosto(session, exitOf(17), Yes), notCosted);
    withQuirk("sellingBeyondStock");
    EXPECT_EQ(getcosto(session, exitOf(17), Yes), 170);
    EXPECT_EQ(state(), "0,0 / -2 / -2");
}

// A count reads only these columns of its products: every path that moves stock finds what it reads among them.
TEST_F(Costing, APostingOfTheStockColumnsAloneMovesAsOneOfThemAll) {
    given("update incateprod set cpermvent0 = 'S'");
    withQuirk("sellingBeyondStock");
    Transaction transaction(db);
    StockPosting stock(session, {"X"}, LotProcedures::Used, StockPosting::ProductColumns::Stock);
    EXPECT_EQ(stock.move(exitOf(17)), 170);
    // The exit emptied the layers, so these 3 units open a new one at 7, which gives 21. The total
    // is -2 + 3 = 1.
    EXPECT_EQ(stock.move(entryOf(3, "0002")), 21);
    stock.write();
    transaction.commit();
    EXPECT_EQ(state(), "0,0,3 / -2,3 / 1");
}

TEST_F(Costing, InstallationsUseTheirOwnProceduresForLots) {
    given("create function USP_Sel_InvalproduLotes_Filter(lot varchar, product varchar) returns setof invalprodu "
          "language sql as 'select * from invalprodu where cnumproduc = product collate es order by nidcapa desc'");
    given("create table lot_calls (noted text)");
    // It only notes its arguments and leaves the stock alone, so a stock row that stays the same
    // shows that the update was handed over to it.
    given("create function USP_UPD_ActualizaExistenciasLote(numeric, varchar, varchar, varchar) returns integer "
          "language sql as 'insert into lot_calls values (concat_ws(chr(32), $1, $2, $3, $4)) returning 1'");
    given("update inexistenc set clote = 'L1' where cnumproduc = 'X'");
    given("update inproducto set cexistlote = 'S' where cnumproduc = 'X'");
    const StockMove move{.product = "X", .quantity = 2, .warehouse = "0001", .lot = "L1", .document = "77"};

    atInstallation("0159");
    // The exit takes 2 x 12 = 24 through the procedure, while the quote after it costs 2 x 10 =
    // 20, oldest first.
    EXPECT_EQ(getcosto(session, move, Yes), 24);
    EXPECT_EQ(costoprodu(session, move), 20);
    EXPECT_EQ(state(), "5,8 / 13 / 13");

    atInstallation("0450");
    // Here the layers go oldest first and drop by 2, but row and total stay at 13 because the
    // noted call stands in for the stock update.
    EXPECT_EQ(getcosto(session, move, Yes), 20);
    EXPECT_EQ(state(), "3,8 / 13 / 13");
    EXPECT_THAT(rows("select noted from lot_calls"), ElementsAre("2 L1 X 77"));
}

TEST_F(Costing, AFailedWriteAnswersItsCodeAndLeavesNothing) {
    // Each fragment is matched against the statement text, so rewording the SQL of the costing
    // code can leave a case without its failure.
    const std::pair<const char*, int> cases[]{{"from inproducto", notCosted},
                                              {"update invalprodu", stockNotWritten},
                                              {"update inexistenc", stockNotWritten},
                                              {"update inproducto", notCosted}};
    for (const auto& [fragment, code] : cases) {
        db.sabotage = [text = fragment](const QString& statement) { return statement.contains(text); };
        EXPECT_EQ(getcosto(session, exitOf(8), Yes), code) << fragment;
        // The sabotage must end before state() runs, because state() itself reads from inproducto.
        db.sabotage = {};
        EXPECT_EQ(state(), "5,10 / 15 / 15");
    }
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(Costing, TheLastUnitsAreSoldOnce) {
    // Eight workstations want 4 units each out of 15: three get 12 and the rest are refused,
    // leaving 3.
    EXPECT_EQ(race(8, [](Workstation& at, int) { refuseIf(getcosto(at.session, exitOf(4), Yes) < 0, "short"); }), 3);
    EXPECT_EQ(state(), "0,3 / 3 / 3");
}

TEST_F(Costing, ReturnedGoodsGoToTheLayerOfTheirCost) {
    Transaction transaction(db);
    StockPosting stock(session, {"X"});
    stock.move(exitOf(5));
    // The exit emptied the layer at 10. The unit returned at 10 refills it, the first at 11 opens
    // a layer, and the second joins that one. Stock rows and layers are separate, hence both
    // calls.
    for (const int cost : {10, 11, 11}) {
        stock.add({"0001", "X"}, 1);
        stock.layers().giveBack({.product = "X", .quantity = 1, .unitCost = cost, .date = session.vpbdfechahoy});
    }
    EXPECT_EQ(stock.move(exitOf(2)), 10 + 12);
    stock.write();
    EXPECT_EQ(state(), "0,9,2 / 11 / 11");
}

TEST_F(Costing, AnIssueTakesWhatTheLayersHoldAndItsReturnGoesBackWhereItCameFrom) {
    struct Case {
        const char* layers;
        Decimal issued;
        bool newestFirst;
        Decimal taken;
        const char* afterIssue;
        const char* afterReturn;
    };
    // Oldest first, 10 out of 4,5,8 takes 4 + 5 + 1; newest first, 8 + 2. When 3,2 yields only 5,
    // returning 10 refills both layers and puts the other 5 on the newest, giving 3,7.
    for (const Case& c : {Case{"4,5,8", 10, false, 10, "0,0,7", "4,5,8"}, Case{"4,5,8", 10, true, 10, "4,3,0", "4,5,8"},
                          Case{"3,2", 10, false, 5, "0,0", "3,7"}, Case{"", 10, false, 0, "", "10"}}) {
        SCOPED_TRACE(c.layers);
        given("delete from invalprodu where cnumproduc = 'X'");
        int month = 1;
        for (const QString& quantity : QString(c.layers).split(',', Qt::SkipEmptyParts)) {
            // ncantidad records how much the layer was bought with, which tells a return how much
            // room the layer has.
            given("insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, ncantidad, nexistenci, npreciocos) "
                  "values ('X', :date, 'L', :q, :q, 10)",
                  {{"date", QDate(2020, month++, 1)}, {"q", quantity.toInt()}});
        }
        const auto layers = [&] {
            return rows("select nexistenci from invalprodu where cnumproduc = 'X' order by dfechacomp").join(',');
        };
        {
            // The block ends this posting before the return begins, so the return works from the
            // saved layers alone.
            Transaction transaction(db);
            StockPosting stock(session, {"X"});
            EXPECT_EQ(stock.layers().takeWhatTheyHold("X", c.issued, c.newestFirst), c.taken);
            stock.write();
            transaction.commit();
        }
        EXPECT_EQ(layers(), c.afterIssue);
        {
            Transaction transaction(db);
            StockPosting stock(session, {"X"});
            stock.layers().giveBackIssued({{.product = "X", .quantity = c.issued, .unitCost = 9, .date = {}}});
            stock.write();
            transaction.commit();
        }
        EXPECT_EQ(layers(), c.afterReturn);
    }
    EXPECT_EQ(value("select npreciocos from invalprodu where cnumproduc = 'X'"), 9) << "a new layer at the cost given";
}

TEST_F(Costing, AnEntryAtItsOwnCostHasItsOwnLayerAndNeedsAStockRow) {
    Transaction transaction(db);
    StockPosting stock(session, {"X"});
    EXPECT_TRUE(stock.covers({"0001", "X"}, 15));
    EXPECT_FALSE(stock.covers({"0001", "X"}, 15.0001_d));
    // A missing stock row covers nothing, not even a quantity of zero, and the entry there is
    // refused without creating it.
    EXPECT_FALSE(stock.covers({"0002", "X"}, 0));
    const QDateTime moment(QDate(2026, 3, 4), QTime(10, 20, 30));
    EXPECT_FALSE(stock.enterAtCost({.place = {"0002", "X"}, .quantity = 1, .unitCost = 9, .moment = moment}));
    EXPECT_TRUE(stock.enterAtCost(
        {.place = {"0001", "X"}, .quantity = 4, .unitCost = 8.125_d, .documentKey = "AJ01", .moment = moment}));
    EXPECT_TRUE(stock.covers({"0001", "X"}, 19));
    // The new layer is the newest, so a last-in-first-out exit takes it first.
    EXPECT_EQ(stock.move(exitOf(5, "L")), 4 * 8.13_d + 12);
    stock.write();
    transaction.commit();
    EXPECT_THAT(rows("select cllavedocu, dfechacomp, ncantidad, nexistenci, npreciocos from invalprodu "
                     "where cllavedocu = 'AJ01'"),
                ElementsAre("AJ01|" + Value(QDateTime(moment.date(), QTime(10, 20))).text() + "|4|0|8.13"));
    EXPECT_EQ(state(), "5,9,0 / 14 / 14");
    EXPECT_EQ(value("select count(*) from inexistenc where cnumproduc = 'X'"), 1);
}

TEST_F(Costing, AProductsTotalIsTheSumOfItsStockRowsAndIsNotRewrittenWhenItStaysTheSame) {
    // The false 999 must vanish: the total is added up from the rows, 15 - 3 + 4 = 16, not lowered
    // from its old value.
    given("update inproducto set nexistenci = 999 where cnumproduc = 'X'");
    given("insert into inexistenc (ccodbodega, cnumproduc, nexistenci) values ('0002', 'X', 4)");
    const auto post = [&](const std::vector<StockMove>& moves) {
        Transaction transaction(db);
        StockPosting stock(session, {"X"});
        for (const StockMove& move : moves)
            ASSERT_TRUE(stock.move(move));
        stock.write();
        transaction.commit();
    };
    // In PostgreSQL xmin names the transaction that wrote the row's present version, so it changes
    // with any rewrite, even one with equal values.
    const auto version = [&] {
        return value("select cast(cast(xmin as text) as bigint) from inproducto "
                     "where cnumproduc = 'X'");
    };
    post({exitOf(3)});
    EXPECT_EQ(value("select nexistenci from inproducto where cnumproduc = 'X'"), 16);
    const Value written = version();
    post({exitOf(2), entryOf(2, "0002")});
    EXPECT_THAT(rows("select nexistenci from inexistenc where cnumproduc = 'X' order by ccodbodega"),
                ElementsAre("10", "6"));
    EXPECT_EQ(value("select nexistenci from inproducto where cnumproduc = 'X'"), 16);
    EXPECT_EQ(version(), written);
    post({entryOf(1)});
    EXPECT_EQ(value("select nexistenci from inproducto where cnumproduc = 'X'"), 17);
}

class Posting : public Scenario {
protected:
    /// The sample's products 1 to 4 are valued "P", "C", "F" and "L", and so on round.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    static void post(Session& session, const std::vector<StockMove>& moves) {
        QStringList codes;
        for (const StockMove& move : moves)
            codes += move.product;
        Transaction transaction(session.db);
        StockPosting stock(session, codes);
        for (const StockMove& move : moves) {
            // The figure before the move must be taken first, because onHand already reflects
            // moves not yet written.
            const Decimal before = stock.onHand(move.place()).value();
            if (!stock.move(move))
                continue;
            stock.record({.place = move.place(),
                          .quantity = move.quantity,
                          .stockBefore = before,
                          .stockAfter = stock.onHand(move.place()).value()});
            // A later move of the same product replaces these values, so product 3 ends with its
            // last quantity, 5, not with 7.
            stock.setProduct(move.product, {{"ncantsalid", move.quantity}, {"cdocusalid", "9"}});
        }
        stock.write();
        transaction.commit();
    }
};

TEST_F(Posting, ManyLinesTakeFewRequestsAndSeeEachOther) {
    std::vector<StockMove> moves;
    // The quantities run from 1 to 5 in line order, so product 3 loses 2 and then 5: 100, 98, 93.
    for (const int number : {4, 3, 2, 1, 3})
        moves.push_back({.product = product(number), .quantity = std::ssize(moves) + 1, .warehouse = "0001"});
    const qint64 start = db.requests();
    post(session, moves);
    // Five lines within nine requests leave no room for several queries per line.
    EXPECT_LE(db.requests() - start, 9);
    EXPECT_THAT(rows("select nexistante, nexistdesp from inmovinven where cnumproduc = :p and ctipodocum = '' "
                     "order by ncantidad",
                     {{"p", product(3)}}),
                ElementsAre("100|98", "98|93"));
    EXPECT_THAT(rows("select nexistenci, ncantsalid from inproducto where cdocusalid = '9' order by cnumproduc"),
                ElementsAre("146|4", "147|3", "143|5", "149|1"));
    expectBooksBalance(db);
}

TEST_F(Posting, AnyMixOfEntriesAndExitsKeepsTheBooks) {
    const int finished = race(4, [](Workstation& at, int seed) {
        // The seed repeats each workstation's moves from run to run, though not how they
        // interleave. Quantities reach 200, so some exits exceed the stock, and post skips those.
        std::mt19937 random(seed);
        for (int document = 0; document < 8; ++document) {
            std::vector<StockMove> moves(6);
            for (StockMove& move : moves) {
                move = {.product = product(int(random() % 4) + 1),
                        .quantity = Decimal(random() % 200'000 + 1) / 1000,
                        .warehouse = random() % 2 ? "0001" : "0002",
                        .direction = random() % 3 ? StockDirection::Exit : Entry};
            }
            post(at.session, moves);
        }
    });
    EXPECT_EQ(finished, 4);
    expectBooksBalance(db);
}

TEST_F(Posting, StockIsReadHereOrInTheConsolidationDatabase) {
    given("update inexistenc set ntransito = 4");
    given("create schema central");
    // The copy holds 10 everywhere, so the answer tells its source: 50 - 4 in transit = 46 here,
    // 10 - 4 = 6 there.
    given("create table central.inexistenc as select ccodbodega, cnumproduc, clote, 10 as nexistenci, ntransito "
          "from inexistenc");
    given("update faparametr set cconsolida = 'S', cbasedatos = 'Central'");
    EXPECT_EQ(existencia(session, "0002", product(1)), 50);
    EXPECT_EQ(existencia(session, "0002", product(1), "LOT"), 0);
    EXPECT_EQ(existencia2(session, "0002", product(1)), 46);
    atInstallation("E002");
    EXPECT_EQ(existencia2(session, "0002", product(1)), 6);

    // A name that is no existing database gives 0 and a message to the user.
    given("update faparametr set cbasedatos = 'inexistenc where true --'");
    EXPECT_EQ(existencia2(session, "0002", product(1)), 0);
    EXPECT_THAT(user.told(), Contains(Mentions("No existe la base de datos")));
}

TEST(WeightedAverage, FallsBackOnTheEntryCostWhenNoStockResults) {
    // (30 x 4 + 10 x 6) / 40 = 4.5. In the second case the quantities add up to zero, which cannot
    // divide, so the entry's 6 stands.
    EXPECT_EQ(weightedAverage(30, 4, 10, 6), 4.5_d);
    EXPECT_EQ(weightedAverage(-10, 4, 10, 6), 6);
}

} // namespace
} // namespace nivar
