/*
 * Calls the order postings directly, without a window, and reads the tables afterwards. A save
 * takes its number from the counter in faparametr, writes faencapedi and fadetapedi and, on
 * credit, a request in crsolicred. Modifying, reverting, voiding and invoicing then move the
 * order's state and the request's state together, and the tests check that the two never part,
 * neither after a failure nor when another workstation gets there first. The order's state in the
 * table decides, not the one a caller holds.
 */
#include "db/connection.h"
#include "orders/order_posting.h"
#include "sales/entry/order_loading.h"
#include "support/books.h"
#include "support/row_waits.h"
#include "support/scenario.h"

#include <thread>

namespace nivar {
namespace {

/// Orders of associate 1001 (paid fortnightly) on credit line 01 (360 days at most), whose requests are numbered
/// "SP" and six digits.
class OrderPostings : public Scenario {
protected:
    // The numbers expected below follow from this 17: the first order takes it, and twenty orders
    // leave 37.
    OrderPostings() { given("update faparametr set nnumpedido = 17"); }

    // The description is padded with a blank at each end so that the stored text shows that the
    // save trims it. The total is passed in, not computed, so the caller keeps it in step with
    // quantity and price.
    static OrderLine line(const QString& product, Decimal quantity, Decimal price, Decimal total) {
        return {.cnumproduc = product,
                .ccodbodega = "0001",
                .cunimedida = "UNI",
                .cdescprodu = " Producto " + product + " ",
                .ncantidad = quantity,
                .npreciouni = price,
                .npreciotot = total,
                .cmaneexist = true,
                .ccodoperac = "00"};
    }

    // The header adds up: 1500 - 100 = 1400, 13 percent of that is 182, and 1400 + 182 = 1582. The
    // credit flag sets the credit line and ccreasolic together, so the save makes a request;
    // without it both are off.
    OrderSave order(bool credit = false) {
        OrderSave save{.header = {.ccodtipcli = "0001",
                                  .cstatdocum = "P",
                                  .cnombrecli = " ARAYA MONGE ANA LUCÍA ",
                                  .cidasociad = "1001",
                                  .cnotadocum = "entrega viernes",
                                  .ccodvendor = "ADMIN",
                                  .clineacred = credit ? "01" : "",
                                  .dfechacrea = session.workDate(),
                                  .nmontoneto = 1500_d,
                                  .nmontodesc = 100_d,
                                  .nmontoimpu = 182_d,
                                  .nmontotota = 1582_d},
                       .settings = {.ccreasolic = credit}};
        // 2.3456 x 500 = 1172.80, and 1172.80 + 409.20 = 1582, the header's total. A test that
        // drops the last line can therefore use 1172.80 as the new total.
        save.lines = {line("7441000000001", 2.3456_d, 500_d, 1172.80_d), line("7441000000002", 1_d, 500_d, 409.20_d)};
        return save;
    }

    // Reads the order as the table has it now, with the columns that the voids below work from.
    // The number must be that of a stored order, since the result of find is dereferenced at once.
    OrderHeader stored(const QString& number) {
        const Row row = *db.find("faencapedi", {{"cnumpedido", number}});
        return {.cnumpedido = number,
                .cstatdocum = row.text("cstatdocum"),
                .cnumsolici = row.text("cnumsolici"),
                .ctipodispo = row.text("ctipodispo")};
    }

    // The tests meet three values: 1 for a request in force, 0 for one taken out of force, 2 for
    // one that was invoiced.
    Value requestState(const QString& request) {
        return value("select nstatusoli from crsolicred where cnumsolici = :r", {{"r", request}});
    }

    /// What invoicing does to an order it invoices.
    static void invoice(Session& at, const SavedOrder& order) {
        // Both updates share a transaction, so no other connection sees an invoiced order whose
        // request is not invoiced yet. The session is a parameter because it is another
        // workstation that invoices.
        Transaction transaction(at.db);
        at.db.run("update faencapedi set cstatdocum = 'F' where cnumpedido = :n and cstatdocum = 'P'",
                  {{"n", order.cnumpedido}});
        at.db.run("update crsolicred set nstatusoli = 2 where cnumsolici = :r", {{"r", order.cnumsolici}});
        transaction.commit();
    }
};

TEST_F(OrderPostings, ANewOrderTakesTheCounterAndStoresItsHeaderAndLines) {
    // Asking for the number does not take it: the counter still says 17 here, and the save below
    // gets the same number and moves the counter to 18.
    EXPECT_EQ(getconsecutivo(session), "000000000000017");
    EXPECT_EQ(value("select nnumpedido from faparametr"), 17);
    const SavedOrder saved = salvar(session, order());
    EXPECT_LE(db.requestsUnderCounters(), 4);
    EXPECT_EQ(saved.cnumpedido, "000000000000017");
    EXPECT_EQ(value("select nnumpedido from faparametr"), 18);
    // Each row comes back as one text with its columns joined by "|". The name has lost its outer
    // blanks, the gap between 0 and N is the empty cnumsolici of an order without credit, and the
    // closing S is the date comparison being true.
    EXPECT_EQ(rows("select cstatdocum, cnombrecli, cidasociad, ccodigousu, nmontotota, nmontocost, cnumsolici, "
                   "cexoneraiv, to_char(dvigencia, 'YYYY-MM-DD'), dfechacrea::date = :day from faencapedi",
                   {{"day", session.workDate()}}),
              QStringList{"P|ARAYA MONGE ANA LUCÍA|1001|ADMIN|1582|0||N|1900-01-01|S"});
    EXPECT_EQ(saved.dvigencia, QDate(1900, 1, 1));
    // The descriptions are trimmed like the name, the four decimals of the quantity survive, and
    // 1172.80 reads as 1172.8 because closing zeros are dropped.
    EXPECT_EQ(rows("select cnumproduc, ncantidad, cdescprodu, npreciotot from fadetapedi order by nsecuencia"),
              (QStringList{"7441000000001|2.3456|Producto 7441000000001|1172.8",
                           "7441000000002|1|Producto 7441000000002|409.2"}));
    EXPECT_EQ(value("select count(*) from crsolicred"), 0);

    // An unused counter gives 1 and keeps 2.
    given("update faparametr set nnumpedido = 0");
    EXPECT_EQ(salvar(session, order()).cnumpedido, "000000000000001");
    EXPECT_EQ(value("select nnumpedido from faparametr"), 2);
    expectBooksBalance(db);
}

// An order of a hundred lines, on credit, within the order's limit.
TEST_F(OrderPostings, AHundredLinesKeepTheLimit) {
    // The two sample lines are cleared so that the count can be exactly 100. The new lines sum to
    // 100 x 10 = 1000 while the header still says 1582; the save stores the amounts as given.
    OrderSave save = order(true);
    save.lines.clear();
    for (int n = 1; n <= 100; ++n)
        save.lines.push_back(line(QString::number(7441000000000 + n), 1, 10, 10));
    const SavedOrder saved = salvar(session, save);
    EXPECT_EQ(value("select count(*) from fadetapedi where cnumpedido = :n", {{"n", saved.cnumpedido}}), 100);
    EXPECT_EQ(saved.cnumsolici, "SP000001");
    expectBooksBalance(db);
}

TEST_F(OrderPostings, InvoicingLoadsTheOrderAsItWasSavedWhilePending) {
    const SavedOrder saved = salvar(session, order(true));
    // Loading works while the order is P. Once the state is set to F below, the same call answers
    // that the order does not exist, so an order cannot be loaded for a second invoice.
    const OrderForInvoice loaded = cargar_pedido(session, saved.cnumpedido);
    EXPECT_EQ(loaded.order.cnumsolici, "SP000001");
    EXPECT_EQ(loaded.order.clineacred, "01");
    ASSERT_EQ(loaded.lines.size(), 2u);
    EXPECT_EQ(loaded.lines[0].ncantidad, 2.3456_d);
    EXPECT_EQ(loaded.lines[1].npreciotot, 409.20_d);
    EXPECT_TRUE(loaded.lines[0].cdesbodega.isEmpty());
    given("update faencapedi set cstatdocum = 'F'");
    EXPECT_EQ(refusalOf([&] { cargar_pedido(session, saved.cnumpedido); }), "No existe el pedido seleccionado");
}

// Under this numbering a number is year and month followed by three digits. For year 25 and month
// 3, month is 25 x 100 + 3 = 2503 and the first order of that month is 2503001.
TEST_F(OrderPostings, MonthlyNumbersStartAgainInANewMonth) {
    withQuirk("monthlyOrderNumbers");
    const QDate day = session.workDate();
    const qint64 month = qint64(day.year() % 100) * 100 + day.month();
    // A counter left by the month before, at 15. In January that month is December of the year
    // before, so 2501 goes back to 2412 and not to 2500.
    const qint64 previous = (day.month() == 1 ? (day.year() % 100 - 1) * 100 + 12 : month - 1) * 1000 + 15;
    // The same month one year earlier: 2503 - 100 = 2403, giving 2403009. It shows that the year
    // is compared as well as the month.
    const qint64 lastYear = (month - 100) * 1000 + 9;
    for (const qint64 counter : {previous, lastYear}) {
        given("update faparametr set nnumpedido = :n", {{"n", counter}});
        EXPECT_EQ(getconsecutivo(session), orderNumberText(month * 1000 + 1));
        // Here, unlike with plain numbering, asking for the number writes to the counter: it is
        // moved to the new month's first number.
        EXPECT_EQ(value("select nnumpedido from faparametr"), month * 1000 + 1);
        // The old counter is put back so that the save meets the change of month by itself, not
        // after getconsecutivo has already dealt with it.
        given("update faparametr set nnumpedido = :n", {{"n", counter}});
        EXPECT_EQ(salvar(session, order()).cnumpedido, orderNumberText(month * 1000 + 1));
        EXPECT_EQ(value("select nnumpedido from faparametr"), month * 1000 + 2);
        // The second round expects the same order number again, so the order of the first is
        // removed, lines before header.
        given("delete from fadetapedi");
        given("delete from faencapedi");
    }
    // A counter already in the current month is used as it stands: 7 gives order 7, with no new
    // start.
    given("update faparametr set nnumpedido = :n", {{"n", month * 1000 + 7}});
    EXPECT_EQ(salvar(session, order()).cnumpedido, orderNumberText(month * 1000 + 7));
}

TEST_F(OrderPostings, AnOrderOnCreditReservesItsAmountInARequest) {
    const SavedOrder saved = salvar(session, order(true));
    EXPECT_EQ(saved.cnumsolici, "SP000001");
    // The plan follows from the amount and the terms: 360 days / 15 days = 24 instalments, and
    // 1582 / 24 = 65.9167, rounded to 65.92.
    EXPECT_EQ(rows("select cidasociad, ccodigolin, nmontoapro, nprincsoli, ncuotapres, nnumcuotas, nfrecupago, "
                   "cfrecupago, nstatusoli, ccomentari, cstatuscre from crsolicred"),
              QStringList{"1001|01|1582|1582|65.92|24|15|01|1|Solicitud procesada desde pedidos.|999"});
    EXPECT_EQ(value("select cnumsolici from faencapedi"), "SP000001");

    // A modification takes the request out of force, then stores the new total; date and request stay.
    startModification(session, saved.cnumpedido, saved.cnumsolici, true);
    EXPECT_EQ(requestState(saved.cnumsolici), 0);
    // A filled cnumpedido is what makes this save a modification; the request's number goes with
    // it so that the same request is updated.
    OrderSave changed = order(true);
    changed.header.cnumpedido = saved.cnumpedido;
    changed.header.cnumsolici = saved.cnumsolici;
    // A date forty days back is handed in to show that it is ignored: the stored date is still the
    // day of the first save.
    changed.header.dfechacrea = session.workDate().addDays(-40);
    changed.header.nmontotota = 1172.80_d;
    changed.lines.pop_back();
    salvar(session, changed);
    // One row comes back, so the modification reused its request: the amount follows the new total
    // and the state returns from 0 to 1.
    EXPECT_EQ(rows("select nmontoapro, nstatusoli from crsolicred"), QStringList{"1172.8|1"});
    EXPECT_EQ(
        rows("select cnumsolici, dfechacrea::date = :day, nmontotota from faencapedi", {{"day", session.workDate()}}),
        QStringList{"SP000001|S|1172.8"});
    // The lines are replaced, not added to: two were stored before, one was sent now, and one is
    // left.
    EXPECT_EQ(value("select count(*) from fadetapedi"), 1);
}

TEST_F(OrderPostings, ARequestWithoutInstalmentsRefusesTheSaveAndSpendsItsNumber) {
    struct Case {
        QString scene;
    };
    // Each scene brings the number of instalments down to none: a pay period of 0 days, a term of
    // 0 days, and a term of 7 days, which is shorter than one period of 15.
    const std::vector<Case> cases{{"update astipoplan set nnumerdias = 0 where ctipoplani = '01'"},
                                  {"update crcodlinea set nplamaxfin = 0 where ccodigolin = '01'"},
                                  {"update crcodlinea set nplamaxfin = 7 where ccodigolin = '01'"}};
    for (const Case& test : cases) {
        // This transaction is never committed, so its end undoes the scene and each case starts
        // from the original terms.
        const Transaction scene(db);
        given(test.scene);
        EXPECT_EQ(refusalOf([&] { salvar(session, order(true)); }),
                  "No fue posible insertar la solicitud de credito\n\nMensaje del sistema");
        // Order and request are both absent: when the request cannot be made, the order is not
        // kept either.
        EXPECT_EQ(value("select count(*) from faencapedi"), 0);
        EXPECT_EQ(value("select count(*) from crsolicred"), 0);
    }
    given("update crcodlinea set nconsecsol = 0");
    // The procedure refuses a line it does not know, in its own words.
    OrderSave unknown = order(true);
    unknown.header.clineacred = "99";
    EXPECT_EQ(refusalOf([&] { salvar(session, unknown); }), "La línea de crédito 99 no existe.");
    // None of the refused saves moved the order counter, so the next order still gets 17.
    EXPECT_EQ(value("select nnumpedido from faparametr"), 17);
}

TEST_F(OrderPostings, AModificationOfAnOrderInvoicedMeanwhileIsRefusedAndItsRequestStaysInvoiced) {
    const SavedOrder saved = salvar(session, order(true));
    startModification(session, saved.cnumpedido, saved.cnumsolici, true);
    Workstation cashier(company, "CAJERA");
    // Comes between the start and the save of the modification: the order goes to F and its
    // request from 0 to 2 while this workstation still believes the order is pending.
    invoice(cashier.session, saved);

    OrderSave changed = order(true);
    changed.header.cnumpedido = saved.cnumpedido;
    changed.header.cnumsolici = saved.cnumsolici;
    // The header handed in still says P, so the refusal can only come from the state in the table.
    EXPECT_EQ(refusalOf([&] { salvar(session, changed); }), "El estado del documento no permite modificarlo");
    EXPECT_EQ(value("select cstatdocum from faencapedi"), "F");
    EXPECT_EQ(requestState(saved.cnumsolici), 2);
    // Reverting puts a request back to 1 only while its order is pending. Here the order is F, so
    // the call changes nothing and does not fail.
    revertModification(session, saved.cnumpedido, saved.cnumsolici);
    EXPECT_EQ(requestState(saved.cnumsolici), 2);
    // Nor can it be modified or voided again.
    EXPECT_EQ(refusalOf([&] { startModification(session, saved.cnumpedido, saved.cnumsolici, true); }),
              "El estado del documento no permite modificarlo");
    OrderHeader shown = stored(saved.cnumpedido);
    // Stands for a window that loaded the order before it was invoiced. anular has to go by the
    // stored F and not by this P.
    shown.cstatdocum = "P";
    EXPECT_EQ(refusalOf([&] { anular(session, shown, {.ccreasolic = true}); }),
              "El estado del documento no permite anularlo");
    EXPECT_EQ(requestState(saved.cnumsolici), 2);
}

TEST_F(OrderPostings, ARevertedModificationPutsTheRequestBackWhileTheOrderIsPending) {
    const SavedOrder saved = salvar(session, order(true));
    startModification(session, saved.cnumpedido, saved.cnumsolici, true);
    revertModification(session, saved.cnumpedido, saved.cnumsolici);
    EXPECT_EQ(requestState(saved.cnumsolici), 1);
    EXPECT_EQ(refusalOf([&] { startModification(session, "", "", true); }), "Debe seleccionar el pedido a modificar");
}

TEST_F(OrderPostings, ACancelThatMeetsTheRegisterInvoicingTheOrderLeavesTheRequestInvoiced) {
    const SavedOrder saved = salvar(session, order(true));
    startModification(session, saved.cnumpedido, saved.cnumsolici, true);
    // The register has invoiced the order, and has not committed, when Cancel comes.
    Connection cashier(company.source());
    auto invoicing = std::make_unique<Transaction>(cashier);
    // In PostgreSQL this update locks the order's row until the transaction ends, and that lock is
    // what the revert has to wait for.
    cashier.run("update faencapedi set cstatdocum = 'F' where cnumpedido = :n and cstatdocum = 'P'",
                {{"n", saved.cnumpedido}});
    cashier.run("update crsolicred set nstatusoli = 2 where cnumsolici = :r", {{"r", saved.cnumsolici}});
    std::atomic<bool> ended = false;
    // The session belongs to this thread until join(), so the test's own thread uses only cashier
    // and observer meanwhile. The call goes through guarded because an exception leaving a
    // thread's function would end the whole program.
    std::jthread cancel([&] {
        guarded(session, [&] { revertModification(session, saved.cnumpedido, saved.cnumsolici); });
        ended = true;
    });
    Connection observer(company.source());
    // The commit must not come before the revert is seen waiting, or the two would simply run one
    // after the other. The ended flag stops the watch if the revert finishes without waiting.
    EXPECT_TRUE(awaitAWaitFor(observer, cashier, [&] { return bool(ended); })) << "Cancel did not wait";
    invoicing->commit();
    cancel.join();
    EXPECT_EQ(value("select cstatdocum from faencapedi"), "F");
    // Once the lock is released the revert finds the order in F and leaves the request at 2. A
    // state read before the wait would have put it back to 1.
    EXPECT_EQ(requestState(saved.cnumsolici), 2) << "the invoice's request, not back in force";
    expectBooksBalance(db);
}

TEST_F(OrderPostings, AModificationsStartAndRevertAndADepositsReleaseEachFailWholeAndOfTwoWorkstationsOneReleases) {
    // The form's right, which is the menu's, read inside the start and the release; the revert reads none.
    session.menuGrants = [](Session&, const QString&) { return true; };
    const PostingRight right{"fafppedido", RightKind::Modify};
    const SavedOrder saved = salvar(session, order(true));
    // After each sweep the action has taken full effect, so every sweep starts from the state that
    // the one before it left: 1 to 0 here, then 0 back to 1.
    sweepFailures([&] { startModification(session, saved.cnumpedido, saved.cnumsolici, true, right); });
    EXPECT_EQ(requestState(saved.cnumsolici), 0);
    sweepFailures([&] { revertModification(session, saved.cnumpedido, saved.cnumsolici); });
    EXPECT_EQ(requestState(saved.cnumsolici), 1);

    // A cbloqueape of 1 marks an order waiting for its deposit, and the release turns it into 2.
    // The result tells whether this call made the change, so a repeated call answers false.
    given("update faencapedi set cbloqueape = '1'");
    sweepFailures([&] { EXPECT_TRUE(applyOrderDeposit(session, saved.cnumpedido, right)); });
    EXPECT_EQ(value("select cbloqueape from faencapedi"), "2");
    EXPECT_FALSE(applyOrderDeposit(session, saved.cnumpedido, right)) << "released once";

    given("update faencapedi set cbloqueape = '1'");
    std::atomic<int> released = 0;
    // Both workstations try to release the same order, and only the one that finds the 1 may count
    // it. The counter is atomic because the calls run at the same time.
    EXPECT_EQ(race(2,
                   [&](Workstation& at, int) {
                       if (applyOrderDeposit(at.session, saved.cnumpedido))
                           ++released;
                   }),
              2);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(value("select cbloqueape from faencapedi"), "2");
}

TEST_F(OrderPostings, AVoidIsOneTransactionOverTheOrderAndItsRequests) {
    const SavedOrder saved = salvar(session, order(true));
    anular(session, stored(saved.cnumpedido), {.ccreasolic = true});
    EXPECT_EQ(value("select cstatdocum from faencapedi"), "A");
    EXPECT_EQ(requestState(saved.cnumsolici), 0);
    // An empty header is refused before anything is touched.
    EXPECT_EQ(refusalOf([&] { anular(session, {}, {}); }), "Debe seleccionar el pedido que desea anular");

    // A linked request whose void fails leaves the order pending and its request in force.
    const SavedOrder linked = salvar(session, order(true));
    // The order must carry this ctipodispo before stored() reads it, because anular gets it
    // through that header; linkedRequests is the other half of the condition.
    given("update faencapedi set ctipodispo = 'DG' where cnumpedido = :n", {{"n", linked.cnumpedido}});
    // The function raises an error in the middle of the void, which shows that the order's change
    // to A is undone with the rest. A plain create fails if a function with this signature already
    // exists.
    given("create function Usp_Upd_Fact_AnularSolicitudCredPedidos_Filter(ordernumber varchar) returns integer "
          "language plpgsql as $$ begin raise exception 'falla'; end $$");
    EXPECT_FALSE(guarded(
        session, [&] { anular(session, stored(linked.cnumpedido), {.ccreasolic = true, .linkedRequests = true}); }));
    EXPECT_THAT(user.told(), Contains(Mentions("No fue posible anular la solicitud de crédito ligada al pedido.")));
    EXPECT_EQ(stored(linked.cnumpedido).cstatdocum, "P");
    EXPECT_EQ(requestState(linked.cnumsolici), 1);

    // Where orders await deposits, a failing release is not the void's.
    atInstallation("0336");
    given("create or replace function usp_fa_descongelapedido_filter(ordernumber varchar) returns integer "
          "language plpgsql as $$ begin raise exception 'falla'; end $$");
    // linkedRequests is not set this time, so the function above, which still raises, does not
    // stop the void. The failing release does not undo it either.
    anular(session, stored(linked.cnumpedido), {.ccreasolic = true});
    EXPECT_EQ(stored(linked.cnumpedido).cstatdocum, "A");
    EXPECT_EQ(requestState(linked.cnumsolici), 0);
}

TEST_F(OrderPostings, TheSaveAndTheVoidSweepTheirFailures) {
    sweepFailures([&] { salvar(session, order()); });
    // A new request's number is spent outside the transaction, so the sweep modifies and voids one.
    const SavedOrder saved = salvar(session, order(true));
    // The changed order is built inside the lambda so that each run starts from two lines; one
    // built outside would lose another line at every pop_back.
    sweepFailures([&] {
        OrderSave changed = order(true);
        changed.header.cnumpedido = saved.cnumpedido;
        changed.header.cnumsolici = saved.cnumsolici;
        changed.lines.pop_back();
        salvar(session, changed);
    });
    EXPECT_EQ(value("select count(*) from fadetapedi where cnumpedido = :n", {{"n", saved.cnumpedido}}), 1);
    // The header is read again at each run, so the void works from what the table holds at that
    // moment.
    sweepFailures([&] { anular(session, stored(saved.cnumpedido), {.ccreasolic = true}); });
    EXPECT_EQ(stored(saved.cnumpedido).cstatdocum, "A");
}

TEST_F(OrderPostings, TwoWorkstationsTakingOrderNumbersGetNoDuplicate) {
    const OrderSave save = order();
    // Four workstations save five orders each, 20 in all. Each save works on its own copy, so the
    // shared order is only read by the threads.
    race(4, [&](Workstation& at, int) {
        for (int orders = 0; orders < 5; ++orders) {
            OrderSave mine = save;
            salvar(at.session, mine);
        }
    });
    EXPECT_EQ(value("select count(distinct cnumpedido) from faencapedi"), 20);
    // 17 + 20 = 37: along with the 20 distinct numbers, this shows that none was skipped or taken
    // twice.
    EXPECT_EQ(value("select nnumpedido from faparametr"), 37);
}

} // namespace
} // namespace nivar
