/*
 * Voids credit sales when the loans live in the older suite's own tables, in the schema pm30. The
 * constructor selects that interface, and each scene then sets the association number, which
 * decides how the loan is named and how much of the sale it gives back.
 */
#include "void_scenario.h"

namespace nivar {
namespace {

class VoidOlderSuite : public VoidScenario {
protected:
    VoidOlderSuite() { session.interfase = "PM30"; }

    void givenAssociation(int number) {
        // The tables are emptied so that the loans of the previous association do not mix with
        // those of the next.
        for (const char* table : {"param01", "mcobra01", "mrecxc01"})
            given(QString("delete from pm30.") + table);
        given("insert into pm30.param01 (asociacion) values (:number)", {{"number", number}});
    }
    PostedInvoice creditSale() {
        startNewInvoice();
        forAssociate();
        sell(9, 1);
        payOnCredit();
        return save();
    }
    QStringList loans() { return rows("select cta, monto, princ, saldo from pm30.mcobra01 order by cta"); }
};

TEST_F(VoidOlderSuite, EachCreditLineGivesBackWhatItChargedToItsLoan) {
    // The sale is 3390. Association 2 gives back 3000 and leaves 390 as principal, while
    // association 7 gives back all of it, on a loan with a suffix.
    const std::tuple<int, const char*, const char*> cases[]{
        {2, "1001|0|390|0", "1001|1001|0|3000|1|4|01"},
        {7, "1001-01|0|0|0", "1001-01|1001|0|3390|1|4|01"},
    };
    for (const auto& [association, loan, movement] : cases) {
        SCOPED_TRACE(association);
        givenAssociation(association);
        const PostedInvoice posted = creditSale();
        const VoidedInvoice voided = post(posted);
        EXPECT_TRUE(voided.entry.isEmpty());
        EXPECT_THAT(loans(), ElementsAre(loan));
        EXPECT_THAT(rows("select ccta, cced, csal, camo, ctip, status, clinea from pm30.mrecxc01 where camo > 0"),
                    ElementsAre(movement));
    }
    expectBooksBalance(db);
}

TEST_F(VoidOlderSuite, ALoanPaidOnSinceStopsTheVoidAndAFailureLeavesTheOlderSuiteAsItWas) {
    givenAssociation(7);
    const PostedInvoice posted = creditSale();
    // A balance of 3000 is less than the 3390 to give back.
    given("update pm30.mcobra01 set saldo = 3000");
    EXPECT_THAT(refusalOf([&] { post(posted); }),
                Mentions("No se puede anular la factura ya que el saldo del crédito es menor al de la factura"));
    given("update pm30.mcobra01 set saldo = 3390");
    // Invoice and settings are read beforehand, so the failures fall inside the saving itself.
    const InvoiceToVoid invoice = loaded(posted);
    const VoidSettings setup = settings();
    sweepFailures([&] { guardar_anulacion(session, setup, invoice, request()); }, backupTables);
    EXPECT_THAT(loans(), ElementsAre("1001-01|0|0|0"));
}

} // namespace
} // namespace nivar
