/*
 * Checks that inventory postings, count sheet writes and prints read the user's right again when
 * they run, not only when the form opened. Each test walks a table of cases in one loop: open or
 * begin while the right is held, take the right away in gederechos or at the menu, then try the
 * action and expect a refusal. The first two tests compare digests of the business tables around
 * the refused attempt, and the third counts the calls of a print stub. The order matters, because
 * a case that never held its right would be refused as well and would prove nothing.
 */
#include "core/form_rights.h"
#include "inventory/adjustment_entry.h"
#include "inventory/adjustment_posting.h"
#include "inventory/cost_note_posting.h"
#include "inventory/count_entry.h"
#include "inventory/count_import.h"
#include "inventory/count_posting.h"
#include "inventory/requisition_entry.h"
#include "inventory/requisition_posting.h"
#include "inventory/transfer_posting.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class PostingRights : public Scenario {
protected:
    /// A pending count of warehouse 0001, product 1 counted at its book stock.
    qint64 pendingCount() {
        // The sheet is stored here, so the number returned can be loaded by a form or handed to an
        // import later in the test.
        return saveNewCount(session, {.ccodbodega = "0001",
                                      .dfechacrea = QDateTime(session.workDate(), {}),
                                      .lines = {{.cnumproduc = "007441000000001", .nexistenci = 5, .nexistfisi = 5}}});
    }
};

/// One posting of the storekeeper's forms, refused once its right is taken away after the form read it.
struct RightCase {
    // Goes to SCOPED_TRACE, so a failure inside the shared loop says which case it belongs to.
    const char* posting;
    // Used twice: its form, kind and policy are checked as the form would on opening, and the
    // whole value is then handed to the posting, which has to check it again.
    PostingRight right;
    /// What takes the right away.
    QString revoke;
    // Receives the right as an argument, so the case states it once and the posting gets the very
    // value that the opening check used.
    std::function<void(Session&, const PostingRight&)> post;
};

// The comparison is with the whole text, so a posting that failed for another reason, such as an
// unknown product, does not pass for a refused right.
const QString refusal = "No posee derechos para usar esta opción.";

/// The request as its form hands it: with the form's right.
template <typename Request>
Request withRight(Request request, const PostingRight& right) {
    // The request is a by-value parameter, so the requisition and the transfer shared by several
    // cases keep their own right untouched.
    request.right = right;
    return request;
}

TEST_F(PostingRights, EachPostingIsRefusedToAUserWhoseRightWasTakenAfterTheFormOpened) {
    // Saved ahead of the loop and outside its transactions, so the stored sheet is there for the
    // import case whatever the earlier cases did.
    const qint64 count = pendingCount();
    const auto revokeProcess = [](const QString& option) {
        return "update gederechos set cprocdatos = 'N' where maestro = '" + option + "'";
    };
    // Both requests carry one line left at its defaults. The case passes only if the refusal of
    // the right comes out, not one about the contents of the line.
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
        // The import writes into the stored sheet: it takes the right to modify it, as its button does.
        {"count imported",
         {"infpfisico", RightKind::Modify, ownRowOnly},
         "update gederechos set cmodidatos = 'N' where maestro = 'INV0311'",
         [&](Session& session, const PostingRight& right) {
             // One row: the product in column 1 and the quantity in column 2. The 7 differs from
             // the 5 already counted, so an import that went through would show in the digest.
             Sheet sheet;
             sheet.set(1, 1, "007441000000001");
             sheet.set(1, 2, Decimal(7));
             importCounts(session, count, sheet, CountImportLayout::Standard, right);
         }},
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
        // Where a row of rights leaves the process button as it stands, the row is the right; where the rights never
        // enable it, the menu's right is.
        {"requisition request processed by the row of rights",
         {.form = "infprequis", .kind = RightKind::Process, .policy = ownOrGroupRowOnly, .rowAlone = true},
         "delete from gederechos where maestro = 'INV0739'",
         [&](Session& session, const PostingRight& right) {
             // Here the whole row is deleted instead of one column being set to 'N', because with
             // rowAlone it is the existence of the row that counts.
             processRequest(session, withRight(requisition, right), 9, false);
         }},
        {"requisition request processed by the menu's right",
         {"infprequis", RightKind::Process, menuRightOnly},
         "",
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
        {"transfer request saved",
         {"infpinterb", RightKind::Process},
         "",
         [&](Session& session, const PostingRight& right) {
             saveTransferRequest(session, withRight(transfer, right));
         }},
        {"transfer request voided",
         {"infpinterb", RightKind::Process},
         "",
         [&](Session& session, const PostingRight& right) {
             // The void takes no request: it is given the request's key, movement type and
             // warehouse, and the right as a separate argument.
             voidTransferRequest(session, "IN1", transfer.ccodmovinv, transfer.ccodbodego, right);
         }},
    };
    for (const RightCase& each : cases) {
        SCOPED_TRACE(each.posting);
        // Declared inside the loop so that each case starts with the menu granting. The lambda
        // below reads it by reference, so changing it later takes the right away without
        // installing another lambda.
        bool menuGrants = true;
        session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
        Transaction scene(db);
        // The precondition of the case: without the right held at this point, the later refusal
        // would say nothing about reading it again. ASSERT stops the test here.
        ASSERT_TRUE(fun_validaopcn(session, each.right.form, each.right.kind, each.right.policy))
            << "the form opens with its right";
        // An empty revoke marks the cases whose right is the menu's, where there is no row to
        // change.
        if (each.revoke.isEmpty())
            menuGrants = false;
        else
            given(each.revoke);
        // Taken after the revocation, so that a difference can only come from the posting itself.
        const Table before = businessDigest(db);
        EXPECT_EQ(refusalOf([&] { each.post(session, each.right); }), refusal);
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    }
}

TEST_F(PostingRights, TheCountSheetsSaveChangeAndDeleteReadTheirRightsAtTheWrite) {
    const qint64 pending = pendingCount();
    // Deleting a sheet asks for confirmation, and a standing answer serves whenever the question
    // comes.
    user.standingAnswer = Answer::Yes;
    std::optional<CountEntry> sheet;
    // What begins the write while the right is held; the right taken; the write.
    const std::vector<std::tuple<const char*, std::function<void()>, const char*, std::function<void()>>> cases{
        {"new sheet saved", [&] { sheet->nuevo(); }, "cingredato", [&] { sheet->nuevo(); }},
        {"sheet changed",
         [&] {
             // Modifying needs a loaded sheet. The write itself is nuevo, which saves the sheet
             // being edited.
             sheet->load(pending);
             sheet->modificar();
         },
         "cmodidatos", [&] { sheet->nuevo(); }},
        {"sheet deleted", [&] { sheet->load(pending); }, "cborrdatos", [&] { sheet->borrar(); }},
    };
    // begin and attempt act on the same open sheet. For a new sheet both are nuevo: the first call
    // starts it while the right is held, and the second tries to save it.
    for (const auto& [write, begin, column, attempt] : cases) {
        SCOPED_TRACE(write);
        // The delete asks first, which it may not inside a transaction: the right is given back instead.
        sheet.emplace(session, CountServices{});
        begin();
        given(QString("update gederechos set %1 = 'N' where maestro = 'INV0311'").arg(column));
        const Table before = businessDigest(db);
        // The delete adds that the sheet was not deleted.
        const QString refused = refusalOf(attempt);
        // A prefix is compared because the text of the delete goes on after the refusal.
        EXPECT_TRUE(refused.startsWith(refusal)) << refused.toStdString();
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        given(QString("update gederechos set %1 = 'S' where maestro = 'INV0311'").arg(column));
    }
}

TEST_F(PostingRights, EachPrintReadsItsRightAgainAndPrintsNothingOnceItIsTaken) {
    const qint64 pending = pendingCount();
    // Lives outside the loop and is shared by the three forms through the stub below.
    int printed = 0;
    // Takes whatever arguments follow the session, so one stub fits the print service of each
    // form.
    const auto count = [&](Session&, const auto&...) { ++printed; };
    std::optional<AdjustmentEntry> adjustment;
    std::optional<CountEntry> sheet;
    std::optional<RequisitionEntry> requisition;
    // Each form, open with its print right; what prints it; the option whose right is taken.
    const std::vector<std::tuple<QString, std::function<void()>, std::function<void()>, QString>> cases{
        {"Ajustes de Inventario",
         [&] { adjustment.emplace(session, AdjustmentServices{.infpvalusu = [] { return true; }, .print = count}); },
         [&] { adjustment->imprimir(); }, "INV0309"},
        {"Inventario Físico", [&] { sheet.emplace(session, CountServices{.print = count}); },
         [&] {
             // A count sheet has to be loaded before it can be printed. This runs again for the
             // refused print, so loading still has to work once the print right is gone.
             sheet->load(pending);
             sheet->imprimir();
         },
         "INV0311"},
        {"Requisiciones", [&] { requisition.emplace(session, RequisitionServices{.print = count}); },
         [&] { requisition->imprimir(); }, "INV0739"},
    };
    for (const auto& [caption, open, print, option] : cases) {
        SCOPED_TRACE(caption.toStdString());
        Transaction scene(db);
        open();
        print();
        // Shows that the stub is reached while the right is held, so that an unchanged count
        // further down means a print held back.
        ASSERT_EQ(printed, 1) << "the form prints with its right";
        given("update gederechos set cimpredato = 'N' where maestro = :option", {{"option", option}});
        // A print has its own refusal, ending in the caption of the form, for example "No posee
        // derechos de imprimir Requisiciones".
        EXPECT_EQ(refusalOf(print), "No posee derechos de imprimir " + caption);
        EXPECT_EQ(printed, 1);
        // The next form is expected to bring the count to 1 again.
        printed = 0;
    }
}

} // namespace
} // namespace nivar
