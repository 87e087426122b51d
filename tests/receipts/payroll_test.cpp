/*
 * Checks when the COMPROBANTE7 receipt carries the buyer's authorisation to deduct the sale, and
 * which legend closes it. The outcome depends on the first payment form left in fapagodocu and on
 * the session's electronic invoicing flag. The tests reach each combination by deleting payments
 * of the loan sale before they run the receipt.
 */
#include "core/session.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

class PayrollReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.settings.set("receipts/employer_name_1", "Compañía Industrial");
        session.settings.set("receipts/employer_name_2", "del Valle S.A.");
    }
};

TEST_F(PayrollReceipt, ACreditSaleCarriesTheBuyersAuthorisationToDeductIt) {
    // Without its cash row the sale is left with the credit alone, which makes credit the first
    // form and brings the authorisation.
    given("delete from fapagodocu where nconsdocum = 9002 and ccodformpa = '01'");
    given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE7", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "payroll_credit_sale"));
}

TEST_F(PayrollReceipt, TheAuthorisationFollowsTheFirstPaymentFormAndTheElectronicInvoicing) {
    given("update faparametr set cconecthac = 'S'");
    struct Case {
        bool electronicInvoicing;
        const char* removedForm;
        std::vector<const char*> mentioned;
        std::vector<const char*> absent;
    };
    // The cases share one database and run in this order. The second takes out the cash, which is
    // put back after it; the third takes out the credit, which nothing restores, so it has to stay
    // last.
    const std::vector<Case> cases{
        // Cash comes first, below credit: no authorisation.
        {false, "", {"Autorizado mediante resolucion"}, {"Autorizo a"}},
        {true, "01", {"y/o liquidación", "(*)Comprobante provisional Sin Internet"}, {"11-97"}},
        {true, "99", {"(*)Comprobante provisional Sin Internet"}, {"Autorizo a"}},
    };
    for (const Case& scene : cases) {
        session.values().vpbc_cutilfactuelec = scene.electronicInvoicing;
        // An empty form means that the payments stay as they are.
        if (*scene.removedForm)
            given("delete from fapagodocu where nconsdocum = 9002 and ccodformpa = :form",
                  {{"form", scene.removedForm}});
        output.jobs.clear();
        ReceiptCall call = callFor(loanSale);
        call.plcc_raziz = false;
        // The routine's name in small letters reaches the same receipt.
        EXPECT_TRUE(runReceipt(session, "comprobante7", call));
        const QString text = spelled(printed());
        for (const char* mentioned : scene.mentioned)
            EXPECT_THAT(text, Mentions(mentioned));
        for (const char* absent : scene.absent)
            EXPECT_THAT(text, testing::Not(Mentions(absent)));
        // Puts the cash row back after the case that removed it. For the other cases the condition
        // is false and the select inserts nothing, so the row is never doubled.
        given("insert into fapagodocu (nconsdocum, cnumdocume, ccodformpa, cdocumento, nmontoreci, nmontoapli)"
              " select 9002, '000000000000124', '01', '', 10000, 10000 where :form = '01'",
              {{"form", scene.removedForm}});
    }
}

} // namespace
} // namespace nivar
