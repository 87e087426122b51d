/*
 * Loads purchase requests into purchase orders and reads back the order lines, the requests'
 * states and the order's totals. The tests mostly build requests with approved() and a lineless
 * order with order(), call loadRequests, then query the tables. Refused loads are read through
 * refusalOf, and the tables show that the request stayed open and the order empty. The last two
 * tests repeat the load under competition and under failures, where a request must still end up in
 * one order only.
 */
#include "core/session_core.h"
#include "purchasing/approvals.h"
#include "purchasing/order_documents.h"
#include "purchasing/request_loading.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class RequestLoading : public Scenario {
protected:
    // A user whose loads are accepted; CAJERA is refused below for lacking the right.
    RequestLoading() { session.vpbc_codusuario = "BODEGA"; }

    struct Wanted {
        QString product;
        int quantity;
        // Left empty, the line names no centre or account, which decides below how it is grouped
        // and which account it gets.
        QString centre = {}, account = {};
        QString type = "00";
    };

    /// An approved request of those lines.
    QString approved(const std::vector<Wanted>& lines) {
        const QString number =
            createDocument(session, requestKind(), {{"dfechasoli", QDate(2027, 1, 15).startOfDay()}});
        // Lines are saved in the order given, so the third entry can later be picked out as
        // nnumlinea 3.
        for (const Wanted& line : lines)
            saveLine(session, requestKind(), number,
                     {.cnumproduc = line.product,
                      .cdescprodu = "Producto",
                      .cunimedida = "0001",
                      .ncantidad = line.quantity,
                      .ccodoperac = line.type,
                      .ccodcentro = line.centre,
                      .ccuentacon = line.account});
        // The states are written straight into the tables, on the header and on the lines, since a
        // line that is not approved stays out of the load even when its request is approved.
        given("update cpsolicitu set cstatusord = 'A' where cnumsolici = :n", {{"n", number}});
        given("update cpdetasoli set cstatuspro = 'A' where cnumsolici = :n", {{"n", number}});
        return number;
    }

    // A pending order without lines, which a load needs: one with products or one already approved
    // is refused. Its supplier also limits the operation types that may be loaded.
    QString order() {
        return createDocument(
            session, orderKind(),
            {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDate(2027, 1, 15).startOfDay()}});
    }

    QStringList orderLines(const QString& number) {
        return rows("select nnumlinea || ':' || cnumproduc || ':' || ncantidad || ':' || ccodcentro || ':' || "
                    "ccuentacon || ':' || ccodbodega from cpdetaorde where cnumeorden = :n order by nnumlinea",
                    {{"n", number}});
    }
};

TEST_F(RequestLoading, ApprovedLinesAreGroupedAndTheRequestsCarried) {
    // Product 1 is asked for twice without centre or account, so 2 + 3 gives one line of 5.
    // Product 2 keeps two lines, 4 and 1, because only one of its requests names a centre and an
    // account.
    const QString first = approved({{"7441000000001", 2}, {"7441000000002", 1, "0001", "6-01-01-001"}});
    const QString second = approved({{"7441000000001", 3}, {"7441000000002", 4}, {"7441000000003", 5}});
    // A pending and a rejected line stay out.
    given("update cpdetasoli set cstatuspro = 'P' where cnumsolici = :n and nnumlinea = 3", {{"n", second}});
    // The destination set here ends up on each order line, as the last part of the expected
    // strings.
    given("update cpparametr set ccodbodega = '0001'");
    const QString number = order();
    loadRequests(session, number, {first, second});
    EXPECT_THAT(orderLines(number), ElementsAre("1:007441000000001:5.0000:::0001", "2:007441000000002:4.0000:::0001",
                                                "3:007441000000002:1.0000:0001:6-01-01-001:0001"));
    // The second request is closed with the order's number too, although its third line was left
    // behind.
    EXPECT_THAT(rows("select cstatusord || cnumeorden from cpsolicitu order by cnumsolici"),
                ElementsAre("C" + number, "C" + number));

    // Without any account the lines take the default destination's account.
    const QString third = approved({{"7441000000001", 1}});
    // The first order already has lines, so this load needs a new one.
    const QString other = order();
    loadRequests(session, other, {third});
    EXPECT_EQ(value("select ccuentacon from cpdetaorde where cnumeorden = :n", {{"n", other}}),
              value("select ccuentacon from inbodegas where ccodbodega = '0001'"));
}

TEST_F(RequestLoading, ARequestThatAnotherOrderTookRefusesTheLoad) {
    const QString request = approved({{"7441000000001", 2}});
    const QString taken = approved({{"7441000000002", 2}});
    const QString number = order();
    given("update cpsolicitu set cstatusord = 'C', cnumeorden = '0000000099' where cnumsolici = :n", {{"n", taken}});
    // The message names only the request that was taken. The other one comes first in the list and
    // must still be left open, with no line in the order: the load is all or nothing.
    EXPECT_EQ(refusalOf([&] {
                  loadRequests(session, number, {request, taken});
              }),
              "No se encontraron las solicitudes seleccionadas\n" + taken);
    EXPECT_THAT(orderLines(number), IsEmpty());
    EXPECT_EQ(value("select cstatusord from cpsolicitu where cnumsolici = :n", {{"n", request}}), "A");

    // An order with lines, one no longer pending, a type that its supplier does not allow, a user without the right.
    loadRequests(session, number, {request});
    EXPECT_EQ(refusalOf([&] {
                  loadRequests(session, number, {approved({{"7441000000003", 1}})});
              }),
              "La orden posee productos asignados");
    // A fresh order without lines, so that its state alone is the ground for refusal.
    const QString approvedOrder = order();
    given("update cpordenes set cstatusord = 'A' where cnumeorden = :n", {{"n", approvedOrder}});
    EXPECT_EQ(refusalOf([&] {
                  loadRequests(session, approvedOrder, {approved({{"7441000000003", 1}})});
              }),
              "No se pueden modificar las solicitudes que son aprobadas o rechazadas");
    const QString importing = approved({{"7441000000003", 1, "", "", "12"}});
    EXPECT_EQ(refusalOf([&] { loadRequests(session, order(), {importing}); }), operationTypesNotAllowed().text);
    // Created before the user changes, so that only the load runs without the right. The importing
    // request can be used again because its refused load left it open.
    const QString pending = order();
    session.vpbc_codusuario = "CAJERA";
    EXPECT_EQ(refusalOf([&] { loadRequests(session, pending, {importing}); }),
              "Solo los usuarios con permiso pueden modificar esta solictud");
}

TEST_F(RequestLoading, PendingRequestsLoadWhereTheyNeedNoApproval) {
    const QString request = approved({{"7441000000001", 2}});
    // Only the header goes back to pending; the lines stay approved.
    given("update cpsolicitu set cstatusord = 'P'");
    const QString number = order();
    EXPECT_THAT(refusalOf([&] { loadRequests(session, number, {request}); }),
                BeginsWith("No se encontraron las solicitudes seleccionadas"));
    // With approval of requests switched off, the same pending request now loads into the same
    // order.
    given("update cpparametr set caprosolic = 'N'");
    loadRequests(session, number, {request});
    EXPECT_EQ(value("select cstatusord from cpsolicitu"), "C");
}

TEST_F(RequestLoading, Installation0053PricesTheLinesAndTaxesTheFirst) {
    withQuirk("pricesLoadedRequests");
    given("update inproducto set npreciouni = 10, nimpuestos = 13 where cnumproduc in ('007441000000001', "
          "'007441000000002')");
    const QString request = approved({{"7441000000001", 2}, {"7441000000002", 1}});
    // Wanted holds whole quantities, so the fraction is written afterwards.
    given("update cpdetasoli set ncantidad = 2.5 where nnumlinea = 1");
    const QString number = order();
    loadRequests(session, number, {request});
    // The first line is 2.5 x 10 = 25.00 with 13 % tax, 3.25. The second is 1 x 10 = 10.00 and
    // carries no tax, although its product has the same rate.
    EXPECT_THAT(rows("select npreciouni || ' ' || npreciotot || ' ' || nmtoimpues from cpdetaorde order by nnumlinea"),
                ElementsAre("10.00 25.00 3.25", "10.00 10.00 0.00"));
    // Net 25 + 10 = 35, tax 3.25, total 38.25.
    EXPECT_THAT(rows("select nmontoneto, nmontoimpu, nmontotota from cpordenes"), ElementsAre("35|3.25|38.25"));
}

TEST_F(RequestLoading, TwoOrdersLoadingOneRequestAtOnce) {
    const QString request = approved({{"7441000000001", 2}});
    // Both orders exist before the race, so the two loads compete for nothing but the request.
    const QStringList orders{order(), order()};
    EXPECT_EQ(race(2,
                   [&](Workstation& station, int number) {
                       // Each station has a session of its own, which the fixture's user does not
                       // reach.
                       station.session.vpbc_codusuario = "BODEGA";
                       loadRequests(station.session, orders[number], {request});
                   }),
              1);
    EXPECT_EQ(value("select count(*) from cpdetaorde"), 1);
    EXPECT_EQ(value("select count(*) from cpsolicitu where cstatusord = 'C'"), 1);
}

TEST_F(RequestLoading, TheLoadSurvivesTheFailureSweep) {
    const QString first = approved({{"7441000000001", 2}});
    const QString second = approved({{"7441000000001", 3}, {"7441000000002", 1}});
    const QString number = order();
    sweepFailures([&] { loadRequests(session, number, {first, second}); });
    // The three request lines make two order lines, as product 1 is merged; a higher count would
    // mean that a failed attempt left lines behind.
    EXPECT_EQ(value("select count(*) from cpdetaorde"), 2);
}

} // namespace
} // namespace nivar
