/*
 * Checks who may decide purchase requests and orders, what a decision writes, and what refuses it.
 * Documents are made through the ordinary creation and line-saving calls under one user's name,
 * and the decision is then taken as whoever session.vpbc_codusuario names at that moment. Results
 * are read back with SQL, so a refusal is judged both by its message and by the rows it left
 * unchanged. Later tests put a second workstation, a foreign currency and injected failures in the
 * way of the same calls.
 */
#include "core/session_core.h"
#include "purchasing/approvals.h"
#include "purchasing/order_documents.h"
#include "support/row_waits.h"
#include "support/scenario.h"

#include <atomic>
#include <thread>

namespace nivar {
namespace {

class Approvals : public Scenario {
protected:
    /// A document of the user with one line of each product, the approver signed on afterwards.
    QString documentOf(const DocumentKind& kind, const QString& user, const QStringList& products, int price = 100) {
        // The creator is taken from the session, and the coverage rules later look at that
        // creator, so the user must be set before createDocument runs.
        session.vpbc_codusuario = user;
        const QString number = createDocument(
            session, kind,
            {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDate(2027, 1, 15).startOfDay()}});
        // An empty product list leaves a header without lines, which the listing test uses as a
        // document that must not appear.
        for (const QString& product : products) {
            DocumentLine line{.cnumproduc = product, .cunimedida = "0001", .ncantidad = 1, .npreciouni = price};
            priceFromPercentage(line);
            saveLine(session, kind, number, line);
        }
        // This leaves ADMIN signed on, so a test that decides as someone else has to set the user
        // after its last call to documentOf.
        session.vpbc_codusuario = "ADMIN";
        return number;
    }

    // kind.number names the column that holds the document's number, so one helper serves both
    // requests and orders. The list's own order is kept, and ElementsAre therefore checks the
    // sequence too.
    QStringList listed(const ApprovalKind& kind, const ApprovalFilter& filter = {}) {
        QStringList numbers;
        for (const Row& row : documentsToDecide(session, kind, filter))
            numbers += row.text(kind.number);
        return numbers;
    }
};

TEST_F(Approvals, AnApproverSeesHisOwnAndHisCoveredUsersDocumentsWithLines) {
    const QString covered = documentOf(requestKind(), "BODEGA", {"7441000000001"});
    const QString own = documentOf(requestKind(), "ADMIN", {"7441000000001"});
    documentOf(requestKind(), "BODEGA", {});
    // OTRO is an active user but nobody's covered user, so his request has lines and still stays
    // off ADMIN's list.
    given("insert into geadminusu (ccodigousu, cnomusuari, cstatususu) values ('OTRO', 'Otra persona', 'A')");
    documentOf(requestKind(), "OTRO", {"7441000000001"});
    EXPECT_THAT(listed(requestApproval()), ElementsAre(covered, own));
    EXPECT_THAT(listed(requestApproval(), {.user = "BODEGA"}), ElementsAre(covered));
    // The documents carry 15 January 2027, so asking for the 16th finds none.
    EXPECT_THAT(listed(requestApproval(), {.required = QDate(2027, 1, 16)}), IsEmpty());

    const QString order = documentOf(orderKind(), "CAJERA", {"7441000000001"});
    const QString withZeroLine = documentOf(orderKind(), "CAJERA", {"7441000000001", "7441000000002"});
    // One line with a zero total is enough to keep the whole order off the list, although its
    // first line is still priced.
    given("update cpdetaorde set npreciotot = 0 where cnumeorden = :n and nnumlinea = 2", {{"n", withZeroLine}});
    EXPECT_THAT(listed(orderApproval()), ElementsAre(order));
    // The order is one unit at 100, so a filter amount of 100 takes it and 99 drops it.
    EXPECT_THAT(listed(orderApproval(), {.amount = 100}), ElementsAre(order));
    EXPECT_THAT(listed(orderApproval(), {.amount = 99}), IsEmpty());
    // No level, no list.
    session.vpbc_codusuario = "CAJERA";
    // The two calls treat a user without a level differently: requireApprover refuses with a
    // message, while documentsToDecide gives back an empty list.
    EXPECT_EQ(refusalOf([&] { requireApprover(session, orderApproval()); }),
              "No posee permisos para la aprobación de órdenes de compra");
    EXPECT_THAT(listed(orderApproval()), IsEmpty());
}

TEST_F(Approvals, ARequestIsApprovedWholeOrByProduct) {
    const QString whole = documentOf(requestKind(), "BODEGA", {"7441000000001", "7441000000002"});
    const QString parts = documentOf(requestKind(), "BODEGA", {"7441000000001", "7441000000002", "7441000000003"});
    given("update cpdetasoli set cstatuspro = 'R' where cnumsolici = :n and nnumlinea = 2", {{"n", whole}});
    approveDocuments(session, requestApproval(), {whole});
    EXPECT_THAT(rows("select cstatuspro from cpdetasoli where cnumsolici = :n order by nnumlinea", {{"n", whole}}),
                ElementsAre("A", "R"));
    // A true SQL condition reads back as "S", so "A|S" means approved with its approval date
    // filled in.
    EXPECT_THAT(rows("select cstatusord, dfechaapro is not null from cpsolicitu where cnumsolici = :n", {{"n", whole}}),
                ElementsAre("A|S"));

    // One approved product makes the request approved; its other products stay pending.
    approveProducts(session, parts, {"007441000000001"});
    // Products are named by their stored 15-character code, so 7441000000001 on the line is
    // 007441000000001 in the call.
    EXPECT_THAT(rows("select cstatuspro from cpdetasoli where cnumsolici = :n order by nnumlinea", {{"n", parts}}),
                ElementsAre("A", "P", "P"));
    // The condition is turned round here: "S" now says that the date is still null. Approving a
    // single product changes the state but leaves dfechaapro empty, unlike approving the whole
    // request.
    EXPECT_THAT(rows("select cstatusord, dfechaapro is null from cpsolicitu where cnumsolici = :n", {{"n", parts}}),
                ElementsAre("A|S"));
    // Rejecting the pending ones leaves it approved; rejecting the approved one too makes it rejected.
    rejectProducts(session, parts, {"007441000000002", "007441000000003"}, "P");
    // The lines now stand at A, R, R, and one approved line is enough to keep the header approved.
    EXPECT_EQ(value("select cstatusord from cpsolicitu where cnumsolici = :n", {{"n", parts}}), "A");
    // The last argument is the state the products are expected to be in, so an approved product is
    // rejected with "A" and a pending one with "P".
    rejectProducts(session, parts, {"007441000000001"}, "A");
    EXPECT_EQ(value("select cstatusord from cpsolicitu where cnumsolici = :n", {{"n", parts}}), "R");
}

TEST_F(Approvals, ADocumentThatNoLongerQualifiesRollsTheRunBack) {
    const QString first = documentOf(requestKind(), "BODEGA", {"7441000000001"});
    const QString taken = documentOf(requestKind(), "BODEGA", {"7441000000001"});
    // Only the header changes. The product line keeps its own state, so the refusals below come
    // from the request as a whole.
    given("update cpsolicitu set cstatusord = 'C', cnumeorden = '0000000009' where cnumsolici = :n", {{"n", taken}});
    // The request that qualifies comes first in the run, so it has been dealt with by the time the
    // second one is refused, and its approval has to be undone.
    EXPECT_EQ(refusalOf([&] {
                  approveDocuments(session, requestApproval(), {first, taken});
              }),
              "No se pudo aprobar la solicitud " + taken);
    EXPECT_EQ(refusalOf([&] {
                  rejectDocuments(session, requestApproval(), {first, taken});
              }),
              "No se pudo rechazar la solicitud " + taken);
    EXPECT_EQ(refusalOf([&] { rejectProducts(session, taken, {"007441000000001"}, "P"); }),
              "No se pudo rechazar la solicitud " + taken);
    // This one check covers the three refusals above: "C" is the taken request, and "P" is the
    // first one, neither approved nor rejected.
    EXPECT_THAT(rows("select cstatusord from cpsolicitu order by 1"), ElementsAre("C", "P"));
    // A user whom the approver does not cover.
    session.vpbc_codusuario = "CAJERA";
    // With a level of his own CAJERA passes the check for being an approver, so what refuses him
    // is the missing coverage of BODEGA. The message accordingly names the request and not his
    // rights.
    given("insert into cpaprorden values ('CAJERA', 10)");
    EXPECT_EQ(refusalOf([&] { approveDocuments(session, requestApproval(), {first}); }),
              "No se pudo aprobar la solicitud " + first);

    // An order received into a purchase document is not rejected, nor is a rejected one approved.
    session.vpbc_codusuario = "ADMIN";
    const QString received = documentOf(orderKind(), "BODEGA", {"7441000000001"});
    given("update cpordenes set cstatusord = 'A'");
    // The row in cpordedocu is what ties the order to a purchase document. Once it is deleted
    // below, the same rejection goes through.
    given("insert into cpordedocu values ('FA1', :n)", {{"n", received}});
    EXPECT_EQ(refusalOf([&] { rejectDocuments(session, orderApproval(), {received}); }),
              "No se pudo rechazar la orden " + received);
    given("delete from cpordedocu");
    rejectDocuments(session, orderApproval(), {received});
    EXPECT_EQ(refusalOf([&] { approveDocuments(session, orderApproval(), {received}); }),
              "No se pudo aplicar la orden " + received);
}

TEST_F(Approvals, AnOrderRunStaysWithinTheStoredLimit) {
    given("update cpaprorden set nmontomaxi = 1000 where ccodigousu = 'ADMIN'");
    // Each order of 600 fits the limit of 1,000, but the two make 1,200. The limit applies to the
    // sum of the run, and neither order is approved when it is passed.
    const QString first = documentOf(orderKind(), "BODEGA", {"7441000000001"}, 600);
    const QString second = documentOf(orderKind(), "CAJERA", {"7441000000001"}, 600);
    EXPECT_EQ(refusalOf([&] {
                  approveDocuments(session, orderApproval(), {first, second});
              }),
              "El monto máximo permitido de aprobación de ordenes es de 1,000.00");
    EXPECT_THAT(rows("select cstatusord from cpordenes order by 1"), ElementsAre("P", "P"));
    // The totals are the stored ones, whatever the list showed.
    given("update cpordenes set nmontotota = 1000.01 where cnumeorden = :n", {{"n", first}});
    EXPECT_EQ(refusalOf([&] { approveDocuments(session, orderApproval(), {first}); }),
              "El monto máximo permitido de aprobación de ordenes es de 1,000.00");
    approveDocuments(session, orderApproval(), {second});
    EXPECT_EQ(value("select cstatusord from cpordenes where cnumeorden = :n", {{"n", second}}), "A");
}

TEST_F(Approvals, AnOrderRaisedWhileItIsApprovedIsSummedAsItNowStands) {
    given("update cpaprorden set nmontomaxi = 1000 where ccodigousu = 'ADMIN'");
    // At 678 the order is within the limit, so the approval can only be refused if it works with
    // the total that the other workstation commits.
    const QString order = documentOf(orderKind(), "BODEGA", {"7441000000001"}, 678);
    // Another workstation raises the order and has not committed yet when the approval reaches it.
    Connection other(company.source());
    // The transaction stays open across the update, which keeps the order's row locked until the
    // commit further down.
    auto raising = std::make_unique<Transaction>(other);
    other.run("update cpordenes set nmontotota = 60000 where cnumeorden = :n", {{"n", order}});
    QString refused;
    {
        // The flag is written by the approving thread and read by the waiting one, hence the
        // atomic. It lets the wait end if the approval finishes without ever blocking.
        std::atomic<bool> ended = false;
        // The jthread joins at the end of this block, so refused is complete when it is compared
        // afterwards. It is declared outside the block for that reason.
        std::jthread approving([&] {
            try {
                approveDocuments(session, orderApproval(), {order});
            } catch (const Refusal& refusal) {
                // The refusal is kept as text because an exception that leaves a thread's function
                // would end the whole process.
                refused = refusal.message.text;
            }
            ended = true;
        });
        // The wait is watched over a third connection, since the session is busy in the thread and
        // the other connection is holding its transaction open.
        Connection observer(company.source());
        // The other workstation commits whatever the wait, or the approval would wait for it for ever.
        EXPECT_TRUE(awaitAWaitFor(observer, other, [&] { return bool(ended); }));
        raising->commit();
    }
    EXPECT_EQ(refused, "El monto máximo permitido de aprobación de ordenes es de 1,000.00");
    EXPECT_EQ(value("select cstatusord from cpordenes"), "P");
}

TEST_F(Approvals, TheLimitHoldsEachOrderInTheLocalCurrencyAtTheDaysRate) {
    given("update cpaprorden set nmontomaxi = 1000 where ccodigousu = 'ADMIN'");
    given("delete from cotipocambio where ccodmoneda = '002' and dfechatipo = " + sampleDaySql());
    // The two rates differ on purpose: 2 × 510 is 1,020 and passes the limit, while 2 × 500 would
    // only reach it. The refusal therefore shows that ntipocamve is the rate applied.
    given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) "
          "values ('002', " +
          sampleDaySql() + ", 500, 510)");
    const QString local = documentOf(orderKind(), "BODEGA", {"7441000000001"}, 600);
    const QString dollars = documentOf(orderKind(), "BODEGA", {"7441000000001"}, 2);
    // Only the currency code changes, so the stored total of 2 is now read as 2 units of currency
    // 002.
    given("update cpordenes set ccodmoneda = '002' where cnumeorden = :n", {{"n", dollars}});
    // 2 dollars are 1,020 colones at the day's rate: alone or beside the local order, past the limit.
    for (const QStringList& run : {QStringList{dollars}, QStringList{local, dollars}}) {
        EXPECT_EQ(refusalOf([&] { approveDocuments(session, orderApproval(), run); }),
                  "El monto máximo permitido de aprobación de ordenes es de 1,000.00");
        Table listed = documentsToDecide(session, orderApproval(), {});
        // checkApprovalLimit takes rows instead of numbers, so the list is cut down to the run's
        // orders to make both calls judge the same sum.
        listed = listed.filtered([&](const Row& row) { return run.contains(row.text("cnumeorden")); });
        EXPECT_EQ(refusalOf([&] { checkApprovalLimit(session, listed, 1000); }),
                  "El monto máximo permitido de aprobación de ordenes es de 1,000.00");
    }
    // At 400 the order comes to 800 and fits the limit.
    given("update cotipocambio set ntipocamve = 400 where ccodmoneda = '002' and dfechatipo = " + sampleDaySql());
    approveDocuments(session, orderApproval(), {dollars});
    // With no rate left for 002 the local order is still approved, because it needs no conversion.
    // The order in 002 is refused below for the missing rate.
    given("delete from cotipocambio where ccodmoneda = '002'");
    approveDocuments(session, orderApproval(), {local});
    given("update cpordenes set cstatusord = 'P'");
    EXPECT_TRUE(refusalOf([&] {
                    approveDocuments(session, orderApproval(), {dollars});
                }).startsWith("No está definido el tipo de cambio para la moneda 002"));
    EXPECT_THAT(rows("select cstatusord from cpordenes order by cnumeorden"), ElementsAre("P", "P"));
}

TEST_F(Approvals, AUserWhoIsNoApproverDecidesNothingThroughTheRules) {
    const QString request = documentOf(requestKind(), "BODEGA", {"7441000000001", "7441000000002"});
    const QString order = documentOf(orderKind(), "BODEGA", {"7441000000001"});
    // BODEGA created both documents, yet without a level of his own that gives him no say over
    // them.
    session.vpbc_codusuario = "BODEGA";
    const QString requests = "No posee permisos para la aprobación de solicitudes de compra";
    EXPECT_EQ(refusalOf([&] { approveProducts(session, request, {"007441000000001"}); }), requests);
    EXPECT_EQ(refusalOf([&] { rejectProducts(session, request, {"007441000000002"}, "P"); }), requests);
    EXPECT_EQ(refusalOf([&] { approveDocuments(session, requestApproval(), {request}); }), requests);
    EXPECT_EQ(refusalOf([&] { rejectDocuments(session, requestApproval(), {request}); }), requests);
    const QString orders = "No posee permisos para la aprobación de órdenes de compra";
    EXPECT_EQ(refusalOf([&] { approveDocuments(session, orderApproval(), {order}); }), orders);
    EXPECT_EQ(refusalOf([&] { rejectDocuments(session, orderApproval(), {order}); }), orders);
    // A single distinct "P" proves that neither of the two lines was touched by the refused calls.
    EXPECT_THAT(rows("select distinct cstatuspro from cpdetasoli"), ElementsAre("P"));
    EXPECT_THAT(rows("select cstatusord from cpsolicitu union all select cstatusord from cpordenes"),
                ElementsAre("P", "P"));
}

TEST_F(Approvals, TwoApproversDecidingOneOrderAtOnce) {
    // CAJERA gets a high limit and coverage of BODEGA, so either approver could approve the order
    // alone and only the collision can stop one of them.
    given("insert into cpaprorden values ('CAJERA', 1000000)");
    given("insert into cpaprosoli values ('CAJERA', 'BODEGA', 'N')");
    const QString order = documentOf(orderKind(), "BODEGA", {"7441000000001"});
    // Both workstations go for the same order under different users, and the expected count is 1:
    // the second finds it no longer pending.
    EXPECT_EQ(race(2,
                   [&](Workstation& station, int number) {
                       station.session.vpbc_codusuario = number == 0 ? "ADMIN" : "CAJERA";
                       approveDocuments(station.session, orderApproval(), {order});
                   }),
              1);
    EXPECT_EQ(value("select cstatusord from cpordenes"), "A");
}

TEST_F(Approvals, TheDecisionsSurviveTheFailureSweep) {
    const QString request = documentOf(requestKind(), "BODEGA", {"7441000000001", "7441000000002"});
    const QString other = documentOf(requestKind(), "BODEGA", {"7441000000001"});
    const QString order = documentOf(orderKind(), "BODEGA", {"7441000000001"});
    // The sweeps build on each other. The first approves one product, so rejecting the other
    // afterwards still leaves the request approved.
    sweepFailures([&] { approveProducts(session, request, {"007441000000001"}); });
    sweepFailures([&] { rejectProducts(session, request, {"007441000000002"}, "P"); });
    sweepFailures([&] { approveDocuments(session, requestApproval(), {other}); });
    sweepFailures([&] { approveDocuments(session, orderApproval(), {order}); });
    // The order was approved by the sweep before, which shows that an approved order can still be
    // rejected while no purchase document has received it.
    sweepFailures([&] { rejectDocuments(session, orderApproval(), {order}); });
    EXPECT_THAT(rows("select cstatusord from cpsolicitu order by cnumsolici"), ElementsAre("A", "A"));
    EXPECT_EQ(value("select cstatusord from cpordenes"), "R");
}

} // namespace
} // namespace nivar
