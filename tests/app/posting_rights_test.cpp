/*
 * Runs one table of postings through the same scene: the form opens while the user holds its
 * right, the user's rows in gederefact are deleted, and the posting is attempted. It must answer
 * the refusal text of its right and leave the business tables as they were. The fixture supplies a
 * day's sales and a cash movement to work on, and a transaction around each case keeps one case's
 * deletion from reaching the next.
 */
#include "app/menu/menu.h"
#include "core/form_rights.h"
#include "inventory/inventory_closing.h"
#include "orders/invoice_cession.h"
#include "orders/order_posting.h"
#include "orders/ticket_authorisation.h"
#include "purchasing/approvals.h"
#include "purchasing/documents/host_document.h"
#include "purchasing/documents/order_assignment.h"
#include "purchasing/documents/payment_plan.h"
#include "purchasing/order_documents.h"
#include "purchasing/request_loading.h"
#include "quicksale/quick_posting.h"
#include "restaurant/bill_builder.h"
#include "sales/posting/post_invoice.h"
#include "support/sample_sale.h"
#include "tickets/ticket_posting.h"
#include "treasury/bank_application.h"
#include "treasury/cash_movements.h"
#include "treasury/treasury_scenario.h"

namespace nivar {
namespace {

/// The user's menu rights are the rights of the forms that the suite does not know; another workstation's
/// administrator takes them away while the forms stand open.
class PostingRights : public TreasuryScenario {
protected:
    // With menuGrants set, these forms' rights come from the menu's rows, so deleting those rows
    // takes the rights away. The standing Yes keeps a question from stopping a posting before its
    // right is checked. Voucher 32 is the movement that the void case names as 0000000032.
    PostingRights() {
        session.menuGrants = holdsMenuRightOf;
        user.standingAnswer = Answer::Yes;
        sellTheDay();
        saveCashMovement(session, shop, movement("32"));
    }

    CashMovement movement(const QString& voucher) {
        return {.ccodigocaj = "0001",
                .ctipomovim = cashEntry,
                .cnumdeposi = voucher,
                .cdescripci = "Cambio",
                .nmontotran = 500,
                .ccuentacon = "1-01-01-004"};
    }
};

/// One posting, attempted once its form stands open with the right and the right is gone.
struct RightCase {
    // Names the case in the trace, since all cases run in one loop.
    const char* posting;
    // Used three ways: to check that the right is held, to check that it is gone, and for the
    // refusal text expected.
    PostingRight right;
    /// Run while the right is held, as the form opens; answers the attempt, which answers its refusal.
    std::function<std::function<QString()>()> open;
};

const QString processRefusal = "No posee derechos para usar esta opción.";

TEST_F(PostingRights, EachPostingIsRefusedOnceItsRightIsTakenWhileItsFormStandsOpen) {
    // Sets just form and kind; the refusal text is then the default of PostingRight, while the
    // insert, delete and modify rights below bring their own.
    const auto process = [](const char* form) { return PostingRight{form, RightKind::Process}; };
    const PostingRight addOrder{
        "fafppedido", RightKind::Insert, {}, {"No posee derechos para agregar nuevos registros"}};
    const PostingRight voidOrder{"fafppedido", RightKind::Delete, {}, {"No posee derechos para borrar registros"}};
    const auto changeOf = [](const char* form) {
        return PostingRight{form, RightKind::Modify, {}, {"No posee derechos para modificar registros"}};
    };
    // The purchase document's dialogs work with its rights.
    const HostDocument purchase{.cllavedocu = "0000000001", .rightsForm = "cpfpdocume"};
    // The postings called here get the right as their form hands it.
    const auto posting = [this](std::function<void()> post) {
        return [this, post] { return std::function<QString()>([this, post] { return refusalOf(post); }); };
    };
    const std::vector<RightCase> cases{
        {"inventory closing", process("infpcierre"),
         posting([&] { closeInventory(session, 0, process("infpcierre")); })},
        {"order", addOrder, posting([&] { salvar(session, OrderSave{.right = addOrder}); })},
        {"order void", voidOrder,
         posting([&] { anular(session, {.cnumpedido = "000000000000001", .cstatdocum = "P"}, {}, voidOrder); })},
        {"register's invoice", process("fafpfactur"),
         [&] {
             // Register and draft are loaded while the right is held, as an open form would have
             // them. They are captured by value because these locals are gone when the attempt
             // runs.
             const SalesRegister till = loadSalesRegister(session, "0001");
             const InvoiceDraft draft = oneUnitForCash(db);
             return
                 [&, till, draft] { return refusalOf([&] { salvar(session, till, draft, process("fafpfactur")); }); };
         }},
        {"quick sale", process("fafpfacrap"),
         posting([&] { salvar(session, QuickSale{.right = process("fafpfacrap")}, InvoiceDraft{}); })},
        {"ticket sale", process("fpfpfactur"), posting([&] {
             // An empty sale and draft are enough: the right has to be refused before the contents
             // are looked at, as a complaint about them would not match the expected text.
             tickets::salvar(session, tickets::TicketSale{.right = process("fpfpfactur")}, tickets::TicketDraft{});
         })},
        {"restaurant bill", process("fafpfasoda"),
         posting([&] { writeRestaurantBill(session, {.ccodigocaj = "0090", .right = process("fafpfasoda")}); })},
        {"cash movement", process("fafpmovcaj"),
         posting([&] { saveCashMovement(session, shop, movement("31"), process("fafpmovcaj")); })},
        {"cash movement void", process("fafpmovcaj"),
         posting([&] { voidCashMovement(session, shop, "0000000032", cashEntry, process("fafpmovcaj")); })},
        {"documents deposit", process("fafpdepodo"),
         [&] {
             // The offered documents are read with the right still held, and the first is ticked,
             // so the day's sales must offer at least one. The attempt keeps its own copy of the
             // deposit.
             Deposit deposit{.ccodigocaj = "0001",
                             .cnumdeposi = "5",
                             .ccodmoneda = "001",
                             .ctipodepos = cashAndCheques,
                             .documents =
                                 withoutCash(offeredDocuments(session, shop, {}, "0001", cashAndCheques, "001")),
                             .right = process("fafpdepodo")};
             deposit.documents.set(0, "seleccion", true);
             return [&, deposit] { return refusalOf([&] { saveDeposit(session, shop, {}, deposit); }); };
         }},
        {"bank application", process("fafpaplide"), posting([&] {
             applyDeposits(session, shop,
                           {.ccodibanca = "0001",
                            .cctabancar = "100-01-000123-4",
                            .typedNumber = 45,
                            .deposits = {1},
                            .right = process("fafpaplide")});
         })},
        {"purchase request line", changeOf("cpfpsolici"), posting([&] {
             saveLine(session, requestKind(), "0000000001", DocumentLine{}, DocumentSettings{}, changeOf("cpfpsolici"));
         })},
        {"purchase order line deleted", changeOf("cpfpordene"),
         posting([&] { deleteLine(session, orderKind(), "0000000001", 1, changeOf("cpfpordene")); })},
        {"requests loaded into an order", changeOf("cpfpordene"),
         posting([&] { loadRequests(session, "0000000001", {"0000000001"}, "", changeOf("cpfpordene")); })},
        {"order assigned to a purchase document", changeOf("cpfpdocume"),
         posting([&] { assignOrder(session, purchase.cllavedocu, "0000000001", purchase.changeRight()); })},
        {"purchase document's payment plan", changeOf("cpfpdocume"), posting([&] {
             // The plan is built and processed within the attempt, so both steps happen after the
             // right is gone.
             PaymentPlan(session, {.cllavedocu = purchase.cllavedocu, .right = purchase.changeRight()}).process();
         })},
        {"purchase requests approved", process("cpfpautsol"),
         posting([&] { approveDocuments(session, requestApproval(), {"0000000001"}, process("cpfpautsol")); })},
        {"purchase orders rejected", process("cpfpautord"),
         posting([&] { rejectDocuments(session, orderApproval(), {"0000000001"}, process("cpfpautord")); })},
        {"request's products approved", process("cpfpautsol"),
         posting([&] { approveProducts(session, "0000000001", {"000000000000001"}, process("cpfpautsol")); })},
        {"request's products rejected", process("cpfpautsol"),
         posting([&] { rejectProducts(session, "0000000001", {"000000000000001"}, "P", process("cpfpautsol")); })},
        {"ticket authorisation", process("fafpautori"),
         posting([&] { salvar(session, TicketAuthorisation{.nconsdocum = 1}, process("fafpautori")); })},
        {"ticket authorisation void", process("fafpautori"),
         posting([&] { voidAuthorisation(session, 1, process("fafpautori")); })},
        {"ticket authorisation print", process("fafpautori"),
         posting([&] { imprimir(session, TicketAuthorisation{.nidautor = 1}, process("fafpautori")); })},
        {"invoice cession", process("fafpcedfac"), posting([&] {
             cedeInvoices(session, {{.nconsdocum = 1, .cnumdocume = "1", .source = "0001"}}, session.workDate(), "",
                          process("fafpcedfac"));
         })},
    };
    for (const RightCase& each : cases) {
        SCOPED_TRACE(each.posting);
        // Undoes the case when it goes out of scope, including the deleted rights; without that,
        // the next case would fail its first assertion.
        Transaction scene(db);
        ASSERT_TRUE(fun_validaopcn(session, each.right.form, each.right.kind, each.right.policy))
            << "the form opens with its right";
        // Has to come before the deletion, as the cases that load data do so here.
        const std::function<QString()> attempt = each.open();
        given("delete from gederefact where ccodigousu = :user", {{"user", session.vpbc_codusuario}});
        // Proves that the deletion took this right away; if it were still held, the attempt would
        // say nothing about refusals.
        ASSERT_FALSE(fun_validaopcn(session, each.right.form, each.right.kind, each.right.policy));
        // Taken after the deletion, so that the comparison below sees the attempt's changes alone.
        const Table before = businessDigest(db);
        user.told();
        // An exception that gets past refusalOf fails this case with its message, and the loop
        // still goes on to the comparison and the next case.
        try {
            EXPECT_EQ(attempt(), each.right.refusal.text);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "not refused: " << failure.what();
        }
        // The right text is not sufficient: a posting that wrote something before refusing is
        // caught here.
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    }
}

} // namespace
} // namespace nivar
