/*
 * Checks how purchase requests and their lines are numbered, validated, changed and deleted, by
 * calling the request functions against the test database and reading the tables back. A request
 * is created first, and the number it returns is what the line functions and later changes take.
 * Changes depend on the stored state and on the session's user, so tests alter either one between
 * calls to provoke a refusal. Races and failure sweeps then check that numbers stay distinct and
 * that no partial write remains.
 */
#include "core/session.h"
#include "purchasing/purchase_requests.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class PurchaseRequests : public Scenario {
protected:
    // The session's user becomes the requester of what is created, and the one allowed to change
    // it later.
    PurchaseRequests() { session.vpbc_codusuario = "BODEGA"; }

    // Leaves nnumlinea at its default, which makes saveRequestLine add a line; a test that sets it
    // replaces the stored line of that number.
    RequestLine line(const QString& product, int quantity) {
        return {
            .cnumproduc = product, .cdescprodu = "Producto " + product, .cunimedida = "0001", .ncantidad = quantity};
    }

    const RequestHeader header{.cnotaorden = "Para la feria", .dfechasoli = QDate(2027, 1, 15)};
};

TEST_F(PurchaseRequests, NumbersAreProposedThenTakenAtTheSave) {
    // Proposing does not use the number up: the first save still receives 0000000001. The
    // parameter holds the next number to give, hence 3 after two saves.
    EXPECT_EQ(proposedRequestNumber(session), "0000000001");
    EXPECT_EQ(createRequest(session, header), "0000000001");
    EXPECT_EQ(createRequest(session, header), "0000000002");
    EXPECT_EQ(value("select nconssolic from cpparametr"), 3);
    EXPECT_THAT(rows("select cnumsolici, ccodigousu, cstatusord, ctiposolic, cnotaorden from cpsolicitu order by 1"),
                ElementsAre("0000000001|BODEGA|P||Para la feria", "0000000002|BODEGA|P||Para la feria"));
    // Without a parameter row the number is 1.
    given("delete from cpparametr");
    EXPECT_EQ(proposedRequestNumber(session), "0000000001");
    EXPECT_EQ(refusalOf([&] { createRequest(session, {}); }), "Debe incluir la fecha en que se requiere el pedido");
}

TEST_F(PurchaseRequests, TwoWorkstationsSavingAtOnceTakeTwoNumbers) {
    // The race returns how many workers finished without a refusal. Four distinct numbers with a
    // highest of 4 show neither a duplicate nor a gap.
    EXPECT_EQ(race(4,
                   [](Workstation& station, int) {
                       // Each workstation has its own session, so the fixture's user does not
                       // reach it.
                       station.session.vpbc_codusuario = "BODEGA";
                       createRequest(station.session, {.dfechasoli = QDate(2027, 1, 15)});
                   }),
              4);
    EXPECT_EQ(value("select count(distinct cnumsolici) from cpsolicitu"), 4);
    EXPECT_EQ(value("select max(cnumsolici) from cpsolicitu"), "0000000004");
}

TEST_F(PurchaseRequests, LinesAreNumberedFromTheStoredOnesAndKeepTheirGaps) {
    const QString number = createRequest(session, header);
    EXPECT_EQ(saveRequestLine(session, number, line("7441000000001", 3)), 1);
    EXPECT_EQ(saveRequestLine(session, number, line("7441000000002", 2)), 2);
    EXPECT_EQ(saveRequestLine(session, number, line("7441000000003", 1)), 3);
    deleteRequestLine(session, number, 2);
    EXPECT_EQ(saveRequestLine(session, number, line("7441000000004", 5)), 4);
    RequestLine changed = line("7441000000003", 9);
    changed.nnumlinea = 3;
    EXPECT_EQ(saveRequestLine(session, number, changed), 3);
    EXPECT_THAT(rows("select nnumlinea, cnumproduc, ncantidad, cstatuspro from cpdetasoli order by 1"),
                ElementsAre("1|007441000000001|3|P", "3|007441000000003|9|P", "4|007441000000004|5|P"));

    // A type that the operation types lack still shows, as "No Aplica".
    given("update cpdetasoli set ccodoperac = '77' where nnumlinea = 4");
    EXPECT_EQ(requestLines(session, number).back().text("cdesoperac"), "No Aplica");
}

TEST_F(PurchaseRequests, LinesAreChecked) {
    const QString number = createRequest(session, header);
    // This line is stored under the padded code, and the first case below types the same product
    // in thirteen digits: the duplicate is found all the same.
    saveRequestLine(session, number, line("7441000000001", 3));
    RequestLine centreWithoutAccount = line("7441000000002", 1);
    centreWithoutAccount.ccodcentro = "0001";
    for (const auto& [wrong, message] :
         {std::pair{line("7441000000001", 1), "Producto duplicado en la misma solicitud"},
          std::pair{line("", 1), "Debe incluir el producto"},
          std::pair{line("7441000000002", 0), "La cantidad solicitada es incorrecta"},
          std::pair{centreWithoutAccount, "Debe seleccionar una cuenta contable."}})
        EXPECT_EQ(refusalOf([&] { saveRequestLine(session, number, wrong); }), message);
    // With this parameter on, a line without an operation type is refused, though an identical one
    // is accepted elsewhere while it is off.
    given("update cpparametr set cpidetipop = 'S'");
    EXPECT_EQ(refusalOf([&] { saveRequestLine(session, number, line("7441000000002", 1)); }),
              "Debe elegir el tipo de operación para el producto.");
}

TEST_F(PurchaseRequests, OnlyThePendingRequestsOfTheRequesterChange) {
    const QString number = createRequest(session, header);
    saveRequestLine(session, number, line("7441000000001", 3));
    // The state is read again under the lock, whatever the screen had.
    given("update cpsolicitu set cstatusord = 'A'");
    // The three share one refusal text, while deleting the whole request has its own.
    for (const auto& change :
         std::vector<std::function<void()>>{[&] { modifyRequest(session, number, header); },
                                            [&] { saveRequestLine(session, number, line("7441000000002", 1)); },
                                            [&] { deleteRequestLine(session, number, 1); }})
        EXPECT_EQ(refusalOf(change), "No se pueden modificar las solicitudes que son aprobadas o rechazadas");
    EXPECT_EQ(refusalOf([&] { deleteRequest(session, number); }), "Solo se pueden eliminar las solicitudes pendientes");
    given("update cpsolicitu set cstatusord = 'P'");
    session.vpbc_codusuario = "CAJERA";
    EXPECT_EQ(refusalOf([&] { modifyRequest(session, number, header); }),
              "Solo el usuario que solicta puede modificar esta solictud");
    // The refused changes left the request pending and without an approval date; the helper writes
    // a true value as S.
    EXPECT_THAT(rows("select cstatusord, dfechaapro is null from cpsolicitu"), ElementsAre("P|S"));
}

TEST_F(PurchaseRequests, TheWritesSurviveTheFailureSweep) {
    QString number;
    // The number is assigned inside the sweep because the steps below need the one from the run
    // that succeeded.
    sweepFailures([&] { number = createRequest(session, header); });
    sweepFailures([&] { saveRequestLine(session, number, line("7441000000001", 3)); });
    sweepFailures([&] { saveRequestLine(session, number, line("7441000000002", 2)); });
    sweepFailures([&] { deleteRequestLine(session, number, 1); });
    sweepFailures([&] { deleteRequest(session, number); });
    EXPECT_EQ(value("select count(*) from cpsolicitu"), 0);
    EXPECT_EQ(value("select count(*) from cpdetasoli"), 0);
}

} // namespace
} // namespace nivar
