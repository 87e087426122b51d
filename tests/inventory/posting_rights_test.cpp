#include "core/form_rights.h"
#include "inventory/adjustment_posting.h"
#include "inventory/cost_note_posting.h"
#include "inventory/count_posting.h"
#include "inventory/requisition_posting.h"
#include "inventory/transfer_posting.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class PostingRights : public Scenario {};

/// One posting of the storekeeper's forms, refused once its right is taken away after the form read it.
struct RightCase {
    const char* posting;
    PostingRight right;
    /// What takes the right away.
    QString revoke;
    std::function<void(Session&, const PostingRight&)> post;
};

const QString refusal = "No posee derechos para usar esta opción.";

/// The request as its form hands it: with the form's right.
template <typename Request>
Request withRight(Request request, const PostingRight& right) {
    request.right = right;
    return request;
}

TEST_F(PostingRights, EachPostingIsRefusedToAUserWhoseRightWasTakenAfterTheFormOpened) {
    const auto revokeProcess = [](const QString& option) {
        return "update gederechos set cprocdatos = 'N' where maestro = '" + option + "'";
    };
    const RequisitionRequest requisition{.ccodcentro = "0001", .cnomretira = "Ana", .lines = {RequisitionLine{}}};
    const TransferRequest transfer{.ccodmovinv = "0004",
                                   .ccodbodego = "0001",
                                   .ccodbodega = "0002",
                                   .lines = {TransferLine{}},
                                   .requestKey = "IN1"};
    const std::vector<RightCase> cases{
        {"adjustment",
         {"infpmovinv", RightKind::Process, ownOrGroupRowOnly},
         revokeProcess("INV0309"),
         [](Session& session, const PostingRight& right) {
             postAdjustment(session, {.lines = {AdjustmentLine{}}, .right = right});
         }},
        {"cost note",
         {"infpndbncr", RightKind::Process, ownRowOnly},
         revokeProcess("INV0310"),
         [](Session& session, const PostingRight& right) {
             postCostNote(session, {.cnumproduc = "007441000000001", .amount = 10, .right = right});
         }},
        {"count",
         {"infpfisico", RightKind::Process, ownRowOnly},
         revokeProcess("INV0311"),
         [](Session& session, const PostingRight& right) { processCount(session, 1, right); }},
        {"requisition saved",
         {"infprequis", RightKind::Insert, ownOrGroupRowOnly},
         "update gederechos set cingredato = 'N' where maestro = 'INV0739'",
         [&](Session& session, const PostingRight& right) { saveRequisition(session, withRight(requisition, right)); }},
        {"requisition request processed",
         {"infprequis", RightKind::Process, ownOrGroupRowOnly},
         revokeProcess("INV0739"),
         [&](Session& session, const PostingRight& right) {
             processRequest(session, withRight(requisition, right), 9, false);
         }},
        // The transfer's form is not one of the suite's: the menu's right is its right.
        {"transfer",
         {"infpinterb", RightKind::Process},
         "",
         [&](Session& session, const PostingRight& right) { postTransfer(session, withRight(transfer, right)); }},
        {"transfer request posted",
         {"infpinterb", RightKind::Process},
         "",
         [&](Session& session, const PostingRight& right) { postLoadedRequest(session, withRight(transfer, right)); }},
    };
    for (const RightCase& each : cases) {
        SCOPED_TRACE(each.posting);
        bool menuGrants = true;
        session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
        Transaction scene(db);
        ASSERT_TRUE(fun_validaopcn(session, each.right.form, each.right.kind, each.right.policy))
            << "the form opens with its right";
        if (each.revoke.isEmpty())
            menuGrants = false;
        else
            given(each.revoke);
        const Table before = businessDigest(db);
        EXPECT_EQ(refusalOf([&] { each.post(session, each.right); }), refusal);
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    }
}

} // namespace
} // namespace nivar
