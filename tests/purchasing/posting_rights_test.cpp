/*
 * Checks that applying a purchase, saving a return, saving a consignment and voiding one each read
 * the user's right again when they post. Each turn opens the form with the right granted,
 * withdraws it, then posts: the call must be refused and no table changed. One local flag, read by
 * a hook on the session, stands for the right.
 */
#include "core/form_rights.h"
#include "purchasing/consignment/consignment_void.h"
#include "purchasing/documents/purchase_application.h"
#include "purchasing/returns/purchase_return.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class PostingRights : public Scenario {};

TEST_F(PostingRights, EachPurchasingPostingIsRefusedToAUserWhoseRightWasTakenAfterTheFormOpened) {
    // These forms are not the suite's: the menu's right, which opened them, is their right.
    bool menuGrants = true;
    // The flag is captured by reference, so flipping it between the opening and the post changes
    // what the next check reads.
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    const QString refusal = "No posee derechos para usar esta opción.";
    const std::vector<std::tuple<QString, QString, std::function<void(const PostingRight&)>>> cases{
        {"purchase application", "cpfpdocume",
         [&](const PostingRight& right) { applyPurchaseDocument(session, "FA1", right); }},
        {"purchase return", "cpfpdevolu",
         [&](const PostingRight& right) { guardar_devolucion(session, {.cllavedocu = "FA1", .right = right}); }},
        {"consignment", "cpfpconsig",
         [&](const PostingRight& right) { saveConsignment(session, {.cnumdocume = "1", .right = right}); }},
        {"consignment void", "cpfpanucon",
         [&](const PostingRight& right) { voidConsignment(session, 1, "0008", right); }},
    };
    for (const auto& [posting, form, post] : cases) {
        SCOPED_TRACE(posting.toStdString());
        const PostingRight right{form, RightKind::Process};
        menuGrants = true;
        ASSERT_TRUE(fun_validaopcn(session, form, RightKind::Process)) << "the form opens with its right";
        menuGrants = false;
        // Taken just before the post, so a difference can come from the refused post alone.
        const Table before = businessDigest(db);
        EXPECT_THAT(refusalOf([&] { post(right); }), Mentions(refusal));
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    }
}

} // namespace
} // namespace nivar
