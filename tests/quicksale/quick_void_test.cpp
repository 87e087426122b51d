/*
 * Takes a picture of the books, sells, voids the invoice and compares the books with the picture.
 * The invoice is loaded by its register, number and id before it is voided, as for any other
 * invoice.
 */
#include "quick_scenario.h"

#include "printing/layouts/printing_layouts.h"
#include "voiding/invoice_to_void.h"
#include "voiding/invoice_void.h"

namespace nivar {
namespace {

class QuickVoid : public QuickScenario {
protected:
    QuickVoid() { session.devices->layouts.add(printingLayouts()); }

    /// What a sale moves and its void must give back: stock, the register's money and each account's net.
    QStringList books() {
        QStringList state = rows("select cnumproduc, ccodbodega, nexistenci from inexistenc order by 1, 2");
        // Without a balance row the sums would be null; coalesce makes them 0, the same as a row
        // brought back to 0.
        state += rows("select coalesce(sum(nsaldoefec), 0), coalesce(sum(nsaldodocu), 0) from fasaldocaj "
                      "where ccodigocaj = '0001'");
        // Debits count as positive and credits as negative, and accounts that net to 0 are left
        // out, so an account used and then reversed looks like one never used.
        state += rows("select ccuentacon, sum(case when ctipomovim = 'DB' then nmontomovi else -nmontomovi end) "
                      "from codesgnoapli group by ccuentacon "
                      "having sum(case when ctipomovim = 'DB' then nmontomovi else -nmontomovi end) <> 0 order by 1");
        return state;
    }
};

TEST_F(QuickVoid, AQuickSaleIsVoidedLikeAnyOtherInvoice) {
    const QStringList before = books();
    sell(5, 2);
    sell(17, 1, 10);
    pay(3000);
    const PostedQuickSale posted = save();
    // If the sale had moved nothing, the final comparison would pass without proving the void.
    ASSERT_NE(books(), before);

    const std::optional<InvoiceToVoid> invoice = cargar_factura(
        session, {.ccodigocaj = "0001", .cnumdocume = posted.cnumdocume, .nconsdocum = posted.nconsdocum});
    ASSERT_TRUE(invoice);
    // The answer has to be ready before the void asks for it.
    user.willAnswer(Answer::Yes);
    VoidRequest request{.ccodigocaj = "0001", .date = session.workDate()};
    EXPECT_TRUE(anularFactura(session, readVoidSettings(session), *invoice, request));

    EXPECT_EQ(value("select cstatdocum from fadocument where nconsdocum = :n", {{"n", posted.nconsdocum}}), "A");
    EXPECT_EQ(books(), before);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
