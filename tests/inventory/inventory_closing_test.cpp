/*
 * Checks the inventory closing, which moves the open period's movements and requisitions to
 * history tables, takes a snapshot of the stock under the closing's date and renews the rotation
 * of the products sold. The tests set up rows, call closeInventory and compare the live tables
 * with their history. Other cases make single statements fail, or run adjustments and sales from
 * other connections meanwhile, to show that a closing is done as a whole and that each document
 * falls in one period.
 */
#include "db/dialect.h"
#include "inventory/adjustment_posting.h"
#include "inventory/inventory_closing.h"
#include "quicksale/quick_lines.h"
#include "quicksale/quick_posting.h"

#include "support/books.h"
#include "support/moment.h"
#include "support/row_waits.h"
#include "support/scenario.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace nivar {
namespace {

class InventoryClosing : public Scenario {
protected:
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // One line of stock coming into warehouse 0001 at 900 a unit. Each call posts a single
    // product, so the movement counts below grow by one per adjustment.
    AdjustmentRequest entryOf(int number, Decimal quantity) {
        return {
            .ccodbodega = "0001",
            .direction = StockDirection::Entry,
            .ccodmovinv = "0004",
            .ccuentacon = "4-02-01-003",
            .ctipasient = "INV",
            .lines = {{.cnumproduc = product(number), .cunimedida = "0001", .ncantidad = quantity, .npreciouni = 900}}};
    }
    /// A sale of the open period: `quantity` of the product on an invoice in state "N" created now. The invoices
    /// of different registers share their number.
    void sold(int number, Decimal quantity) {
        ++invoices_;
        // The date lies a minute back so that the invoice comes before the closing that follows.
        // The counter gives each invoice its own key and till: the first is 900001 at till "0001",
        // the second 900002 at "0002".
        given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cstatdocum, dfechacrea) "
              "values (:id, '000000000000777', :till, 'N', localtimestamp - interval '1 minute')",
              {{"id", 900000 + invoices_}, {"till", QString("%1").arg(invoices_, 4, 10, QChar('0'))}});
        given("insert into fadetadocu (nconsdocum, norden, cnumproduc, ncantidad) values (:id, 1, :p, :q)",
              {{"id", 900000 + invoices_}, {"p", product(number)}, {"q", quantity}});
    }

private:
    // Starts at 0 for each test, since the framework builds a new fixture every time.
    int invoices_ = 0;
};

TEST_F(InventoryClosing, MovementsGoToHistoryWithASnapshotOfEveryStockRow) {
    postAdjustment(session, entryOf(1, 10));
    // The empty cnumasient picks out the opening stock's movements; an adjustment posted through
    // postAdjustment has one filled in and keeps its user.
    given("update inmovinven set ccodigousu = '' where ctipodocum = 'AJ' and cnumasient = ''");
    given("insert into inrequisic (nconsrequi, cstatusreq) values (1, 'N'), (2, 'A')");
    // Both totals are taken before the closing, which empties the movements. The request counter
    // is read last, so that these queries are not charged to the closing.
    const qint64 movements = value("select count(*) from inmovinven").integer();
    const qint64 stockRows = value("select count(*) from inexistenc e join inproducto p using (cnumproduc)").integer();
    const qint64 before = db.requests();
    const ClosedInventory closed = closeInventory(session);
    // The transaction's begin among them.
    EXPECT_LE(db.requests() - before, 20);
    EXPECT_EQ(closed.movements, movements);
    EXPECT_EQ(closed.stockRows, stockRows);
    // Requisitions go to history whatever their state, the "N" and the "A" alike.
    EXPECT_EQ(closed.requisitions, 2);
    EXPECT_EQ(value("select count(*) from inmovinven"), 0);
    EXPECT_EQ(value("select count(*) from inrequisic"), 0);
    EXPECT_EQ(value("select count(*) from inhrequisi"), 2);
    EXPECT_EQ(value("select count(*) from inhmovinve"), movements);
    // The opening stock had no user: the closing's is written into history.
    EXPECT_EQ(value("select count(*) from inhmovinve where ccodigousu = ''"), 0);
    EXPECT_THAT(rows("select ccodigousu from incierres"), ElementsAre("ADMIN"));
    // The snapshot includes the 10 units entered above: the row held 100 before them and is kept
    // at 110.
    EXPECT_THAT(rows("select nexistenci, npreciouni from inhexisten where ccodbodega = '0001' and cnumproduc = :p",
                     {{"p", product(1)}}),
                ElementsAre("110|806.25"));
    EXPECT_EQ(value("select count(*) from inhexisten where dfeccierre = :d", {{"d", closed.dfeccierre}}), stockRows);
    expectBooksBalance(db);

    // The next period starts empty, and the next adjustment works on.
    postAdjustment(session, entryOf(1, 1));
    EXPECT_EQ(value("select count(*) from inmovinven"), 1);
    expectBooksBalance(db);
}

TEST_F(InventoryClosing, AMovementAfterTheClosingsMomentRefusesIt) {
    // A single product dated tomorrow is enough to refuse the whole closing, and the checks after
    // it show that nothing was written before the refusal.
    given("update inmovinven set dfechamovi = localtimestamp + interval '1 day' where cnumproduc = :p",
          {{"p", product(1)}});
    EXPECT_THAT(refusalOf([&] { closeInventory(session); }), Mentions("POSTERIOR AL CIERRE"));
    EXPECT_EQ(value("select count(*) from incierres"), 0);
    EXPECT_EQ(value("select count(*) from inhmovinve"), 0);
    // Dated days back where the installation allows it, the stock's own movements are later still.
    given("update inmovinven set dfechamovi = localtimestamp - interval '1 day' where cnumproduc = :p",
          {{"p", product(1)}});
    withQuirk("closingWithAnotherDate");
    EXPECT_THAT(refusalOf([&] { closeInventory(session, 3); }), Mentions("POSTERIOR AL CIERRE"));
    // Everything later than four days ago goes, which leaves no movement after a closing dated
    // three days back. The stock rows and product totals are cleared with it, as they would
    // otherwise stand without movements behind them.
    given("delete from inmovinven where dfechamovi > localtimestamp - interval '4 day'");
    given("delete from inexistenc");
    given("update inproducto set nexistenci = 0");
    const ClosedInventory closed = closeInventory(session, 3);
    EXPECT_EQ(closed.dfeccierre.date(), session.workDate().addDays(-3));
}

TEST_F(InventoryClosing, AMovementOfTheClosingsOwnSecondIsBeforeIt) {
    // The closing reads the server's moment, here halfway through a second, and keeps it to the second: a movement
    // anywhere in that second, later than the moment read too, was written before it, and the next second is after.
    const QDateTime moment(session.workDate(), QTime(10, 15, 30, 500));
    fixMoment(session, moment);
    // All movements go back an hour, to 09:15:30.500, so that only the product moved below can
    // decide the result.
    given("update inmovinven set dfechamovi = :earlier", {{"earlier", moment.addSecs(-3600)}});
    const auto movedTo = [&](const QDateTime& at) {
        given("update inmovinven set dfechamovi = :at where cnumproduc = :p", {{"at", at}, {"p", product(1)}});
    };
    // 10:15:31.000 is the first instant after the closing's second, and is refused.
    movedTo(QDateTime(moment.date(), QTime(10, 15, 31)));
    EXPECT_THAT(refusalOf([&] { closeInventory(session); }), Mentions("POSTERIOR AL CIERRE"));
    EXPECT_EQ(value("select count(*) from incierres"), 0);

    // 10:15:30.999 is later than the 30.500 that was read, yet belongs to the same second and is
    // accepted. The closing's own date then has no fraction.
    movedTo(QDateTime(moment.date(), QTime(10, 15, 30, 999)));
    const qint64 movements = value("select count(*) from inmovinven").integer();
    const ClosedInventory closed = closeInventory(session);
    EXPECT_EQ(closed.dfeccierre, QDateTime(moment.date(), QTime(10, 15, 30)));
    EXPECT_EQ(closed.movements, movements);
    EXPECT_EQ(value("select count(*) from inmovinven"), 0);
}

TEST_F(InventoryClosing, ProductsSoldInTheWindowGetTheirRotationAndStatus) {
    given("update inparametr set ncantmeses = 3, ncantfacto = 12");
    // Marker values: a product without sales must come out with this same status and rotation, as
    // product 3 does.
    given("update inproducto set ccodstatro = 'X', nmtorotaci = 1.5");
    sold(1, 10);
    sold(1, 5);
    sold(2, 10);
    // Leaves a product that was sold but has no stock, the case where a rotation over stock would
    // divide by zero.
    given("update inexistenc set nexistenci = 0 where cnumproduc = :p", {{"p", product(2)}});
    // Each line counts once, though the invoices of three registers share one number.
    closeInventory(session);
    // Product 1 sold 10 + 5 = 15 and 15 x 12 = 180, which agrees with 1.2 over a stock of 150.
    // Product 2 sold 10 and has none left: 10 x 12 = 120 stands undivided. The status follows from
    // the rotation.
    EXPECT_THAT(rows("select cnumproduc, nmtorotaci, ccodstatro from inproducto where cnumproduc in (:a, :b, :c) "
                     "order by cnumproduc",
                     {{"a", product(1)}, {"b", product(2)}, {"c", product(3)}}),
                ElementsAre(product(1) + "|1.2|0002", product(2) + "|120|0001", product(3) + "|1.5|X"));
    // Product 2's stock was set to zero by hand, with no movement or product total to match, so
    // the two rules this touches are named.
    expectBooksBalance(db, {BooksRule::Movements, BooksRule::ProductTotals});
}

TEST_F(InventoryClosing, InstallationsMoveTheirSecondInventoryAndBudgetsToo) {
    given("insert into iaingresos (cnumingres, cnumproduc, ncanproduc) values ('I1', 'P', 3)");
    given("insert into iasalidass (cnumsalida, cnumproduc, ncanproduc) values ('S1', 'P', 1)");
    // Two changes to one product's budget, +300 and -500. History gets a single row with their
    // net, -200, kept as the amount 200 and the sign "-".
    given("insert into inprodsipr (cnumproduc, npresupini, canopresup, npresupmod, csignopres) "
          "values ('P', 1000, '2026', 300, '+'), ('P', 1000, '2026', 500, '-')");
    atInstallation("E017");
    const ClosedInventory first = closeInventory(session);
    // The date is compared inside the database, and the expected text comes from Value(true), so
    // the test does not depend on how a boolean is spelled.
    EXPECT_THAT(rows("select cnumingres, dfeccieres = :d from iahingreso", {{"d", first.dfeccierre}}),
                ElementsAre("I1|" + Value(true).text()));
    EXPECT_EQ(value("select count(*) from iahsalidas"), 1);
    // At this installation the entry is copied to history and its row also stays in the live
    // table, while budgets are left alone until the closing at E039.
    EXPECT_EQ(value("select count(*) from iaingresos"), 1);
    EXPECT_EQ(value("select count(*) from inhprodsip"), 0);
    atInstallation("E039");
    closeInventory(session);
    EXPECT_THAT(rows("select cnumproduc, npresupini, npresupmod, csignopres from inhprodsip"),
                ElementsAre("P|1000|200|-"));
    EXPECT_EQ(value("select count(*) from inprodsipr"), 0);
}

TEST_F(InventoryClosing, AClosingIsWhollyDoneOrNotAtAll) {
    postAdjustment(session, entryOf(1, 10));
    sweepFailures([&] { closeInventory(session); });
    // Exactly one closing on record after the whole sweep: an interrupted run that left its row
    // behind would make it more.
    EXPECT_EQ(value("select count(*) from incierres"), 1);
    EXPECT_EQ(value("select count(*) from inmovinven"), 0);
    expectBooksBalance(db);
}

TEST_F(InventoryClosing, EachStepThatFailsNamesItselfAndLeavesNothing) {
    // The requisition, the budget row and the installation give every step listed below something
    // to do; a step that sent no statement could not be made to fail.
    given("insert into inrequisic (nconsrequi, cstatusreq) values (1, 'N')");
    given("insert into inprodsipr (cnumproduc, npresupini, canopresup, npresupmod, csignopres) "
          "values ('P', 1000, '2026', 300, '+')");
    atInstallation("E039");
    const qint64 movements = value("select count(*) from inmovinven").integer();
    // Each failing statement, and the box it leaves after the central handler's: the database's words under the
    // step's title, or the step's own words.
    struct Step {
        // A fragment of the SQL, looked for anywhere in the statement sent, so it has to be
        // particular to its step.
        QString statement;
        QString text;
        QString title;
    };
    const std::vector<Step> steps{
        {"insert into inhrequisi", "{error}", "Se produjo una inconsistencia guardando histórico de requisiciones"},
        {"delete from inrequisic", "{error}", "Se produjo una inconsistencia eliminando requisiciones"},
        {"insert into inhmovinve", "{error}", "Se produjo una inconsistencia guardando histórico"},
        {"delete from inmovinven", "{error}", "Se produjo una inconsistencia eliminando movimientos"},
        {"from inestatusr order by", "{error}",
         "Se produjo una inconsistencia al consultar los rangos de las rotaciones"},
        {"update inproducto set nmtorotaci", "{error}",
         "Se produjo una inconsistencia al actualizar la información del producto"},
        {"count(distinct cnumproduc) from inprodsipr", "Error al consultar los Productos", "Mensaje del Sistema"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.statement.toStdString());
        // Only statements with this step's fragment fail; the earlier ones run, and their work
        // must be undone.
        db.sabotage = [&](const QString& sent) { return sent.contains(step.statement); };
        try {
            closeInventory(session);
            // Reached if no statement matched the fragment or if the failure was swallowed; either
            // way the step was not tested.
            ADD_FAILURE() << "The closing ended.";
        } catch (const DbError& error) {
            ASSERT_TRUE(error.explanation);
            EXPECT_EQ(error.explanation->text, step.text);
            EXPECT_EQ(error.explanation->title, step.title);
        }
        // Cleared before the checks, and so that the last closing of the test can run to its end.
        db.sabotage = nullptr;
        // The counts are those from before the attempt, which also lets the next step start from
        // the same data.
        EXPECT_EQ(value("select count(*) from incierres"), 0);
        EXPECT_EQ(value("select count(*) from inmovinven"), movements);
        EXPECT_EQ(value("select count(*) from inrequisic"), 1);
    }
    // Without budget rows the budget step ends at its reading.
    given("delete from inprodsipr");
    closeInventory(session);
    EXPECT_EQ(value("select count(*) from inhprodsip"), 0);
    EXPECT_EQ(value("select count(*) from inhrequisi"), 1);
}

TEST_F(InventoryClosing, AnAdjustmentRacingTheClosingFallsWhollyInOnePeriod) {
    const int done = race(2, [&](Workstation& at, int number) {
        if (number == 0) {
            closeInventory(at.session);
        } else {
            // Five different products, 1 to 5, one unit each, so five movement rows are expected
            // in all.
            for (int adjustment = 0; adjustment < 5; ++adjustment)
                postAdjustment(at.session, entryOf(1 + adjustment, 1));
        }
    });
    EXPECT_EQ(done, 2);
    // Each adjustment's row is either in history or in the open period, and the snapshot agrees with it.
    EXPECT_EQ(value("select (select count(*) from inmovinven) + (select count(*) from inhmovinve "
                    "where ctipodocum = 'AJ' and cnumasient <> '')"),
              5);
    // Snapshot plus open movements must give today's stock. For product 1, an adjustment before
    // the closing gives 101 + 0 and one after it 100 + 1, both 101. The coalesce covers products
    // with no open movement.
    EXPECT_EQ(value("select count(*) from (select e.cnumproduc from inhexisten h join inexistenc e using (ccodbodega, "
                    "cnumproduc, clote) where h.nexistenci + coalesce((select sum(m.ncantidad) from inmovinven m "
                    "where m.cnumproduc = e.cnumproduc and m.ccodbodega = e.ccodbodega), 0) <> e.nexistenci) as x"),
              0);
    expectBooksBalance(db);
}

TEST_F(InventoryClosing, AnAdjustmentWrittenWhileTheClosingWaitsForAProductIsBeforeIt) {
    // The closing waits for the sold product that another transaction holds, while an adjustment of another product
    // is written in a later second.
    given("update inparametr set ncantmeses = 3, ncantfacto = 12");
    // The closing updates only products sold in the window, so without this sale it would never
    // need the row held below.
    sold(1, 2);
    Connection holder(company.source());
    // Held by pointer so that the transaction, and the row lock with it, can be ended at a chosen
    // moment.
    auto holding = std::make_unique<Transaction>(holder);
    holder.run("select 1 from inproducto where cnumproduc = :product for update", {{"product", product(1)}});
    // Written by the closing's thread and read by this one. The second flag is set even when the
    // closing fails, so that the wait below does not go on for a closing that is over.
    std::atomic<bool> closed = false, ended = false;
    std::jthread closing([&] {
        closed = guarded(session, [&] { closeInventory(session); });
        ended = true;
    });
    Connection observer(company.source());
    if (!awaitAWaitFor(observer, holder, [&] { return bool(ended); })) {
        // The lock is released before leaving: the thread is declared after the transaction and is
        // joined first, so a closing still waiting for the row would hang the test.
        holding.reset();
        FAIL() << "The closing did not wait for the product.";
    }
    const QString serverSecond = "select " + dialect::now();
    // Timed by the server's clock, which dates the closing. In the same second the adjustment
    // would count as before the closing anyway, and the test would prove nothing.
    const QDateTime waited = observer.value(serverSecond).dateTime();
    while (observer.value(serverSecond).dateTime() <= waited)
        QThread::msleep(20);
    // A workstation of its own, because the fixture's session is in use by the closing's thread
    // until the join. Product 2 is not the locked one, so this posting does not wait.
    Workstation adjuster(company);
    postAdjustment(adjuster.session, entryOf(2, 1));
    holding.reset();
    closing.join();
    EXPECT_TRUE(closed) << user.told().join('\n').toStdString();
    // An empty table means that the closing took its moment after the wait; one taken before it
    // would have been earlier than this adjustment.
    EXPECT_EQ(value("select count(*) from inmovinven"), 0) << "the adjustment went to history with the rest";
}

TEST_F(InventoryClosing, ASaleRacingTheClosingFallsWhollyInOnePeriod) {
    const int done = race(2, [&](Workstation& at, int number) {
        if (number == 0) {
            closeInventory(at.session);
            return;
        }
        const QuickSale sale =
            startQuickSale(at.session, {.ccodigocaj = "0001", .ccodbodega = "0001", .ccodtipcli = "0001"});
        for (int n = 0; n < 5; ++n) {
            QuickLines entry(at.session, sale);
            InvoiceDraft draft;
            // Products 5 to 9 and 13 to 17 over the five sales: ten different ones, two lines to a
            // sale.
            for (int code : {5 + n, 13 + n}) {
                QuickLineEntry line;
                entry.enterQuantity(line, 1);
                entry.enterCode(line, QString::number(7441000000000 + code));
                entry.salvar_item(line, draft.lines, entry.validar_item(line, draft.lines));
            }
            const Decimal total = draft.calcular_totales().nmontotota;
            // A single payment for the exact total, received and applied in full, so nothing is
            // left owing or to be returned.
            draft.payments = {PaymentLine{.nmontoreci = total, .nmontoapli = total}};
            salvar(at.session, sale, draft);
        }
    });
    EXPECT_EQ(done, 2);
    // Each sale's two rows stand together, in history or in the open period.
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'VE'").integer() +
                  value("select count(*) from inhmovinve where ctipodocum = 'VE'").integer(),
              10);
    // The total of 10 would also hold with a sale's rows on opposite sides. Each row is marked by
    // its table, and a document key found with both marks is a split sale.
    EXPECT_EQ(value("select count(*) from (select cllavedocu from (select cllavedocu, 'L' as t from inmovinven "
                    "union all select cllavedocu, 'H' from inhmovinve) as m where cllavedocu collate \"C\" like 'VE%' "
                    "group by cllavedocu having count(distinct t) > 1) as split"),
              0);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
