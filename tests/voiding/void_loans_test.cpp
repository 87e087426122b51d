/*
 * Follows sales paid with several loans, and their voids, through the loans, their notes and the
 * receivables booked. One test compares the rows written and the database requests for one, two
 * and five loans, to show that the work does not grow with each further loan. The other covers a
 * credit line that allows a single loan. Loan and note numbers run on through a test even after
 * forget() empties the tables, so the expected numbers depend on the order of the sales.
 */
#include "void_scenario.h"

namespace nivar {
namespace {

class VoidLoans : public VoidScenario {
protected:
    VoidLoans() { given("update crcodlinea set nnumcreaut = 9 where ccodigolin = '02'"); }
    /// A sale of twenty units whose credit is spread over that many loans: the first on line 01, which allows one
    /// loan, the others on line 02 (or on `others`), the last with what is left.
    PostedInvoice saleOnLoans(int loans, const QString& others = "02") {
        startNewInvoice();
        forAssociate();
        sell(9, 20);
        // For two loans, 10000 goes to the first and the remaining 57800 of 67800 to the last. For
        // one loan the first is also the last and takes all 67800.
        for (int loan = 0; loan < loans; ++loan) {
            const QString line = loan == 0 ? "01" : others;
            (loan + 1 < loans ? payOnCredit(10000, 12, line) : payOnCredit({}, 12, line)).nuevo_credito = true;
        }
        return save();
    }
    QStringList loansWritten() {
        return rows("select cnumoperac, ccodigolin, nmontoapro, nprincapro, nsaldocred, ncuotapres, nnumcuotas, "
                    "ntasainter, ccoditaint from crprestamo order by cnumoperac");
    }
    QStringList notesWritten() {
        return rows("select cnumoperac, ccodtipabo, cnumrecibo, nnumconsec, nmontotran, namorprinc, nsaldoactu, "
                    "ccodigolin from crregitran order by nnumconsec");
    }
    QStringList receivablesBooked() {
        return rows("select cnumasient, ctipomovim, nmontomovi from codesgnoapli where ccuentacon = '1-01-03-003' "
                    "order by cnumasient, nmontomovi");
    }
    // Removes loans and notes but not the accounting entries, so receivablesBooked() keeps growing
    // within a test. This is why its second check asks for a superset.
    void forget() {
        given("delete from crregitran");
        given("delete from crprestamo");
    }
};

TEST_F(VoidLoans, ASaleAndItsVoidTakeAsManyRequestsForFiveLoansAsForTwoAndWriteWhatTheyWrote) {
    std::map<int, std::pair<qint64, qint64>> requests;
    const auto saleAndVoid = [&](int loans) {
        const PostedInvoice posted = saleOnLoans(loans);
        // Read between the sale and the void, so that the two counts stay separate.
        const qint64 sale = db.requestsUnderCounters();
        post(posted);
        requests[loans] = {sale, db.requestsUnderCounters()};
    };
    // The rows are those that the sale and the void wrote when each loan took its own requests.
    saleAndVoid(1);
    // The balance of 0 is the void's work; the approved amount and the principal keep what the
    // sale wrote.
    EXPECT_THAT(loansWritten(), ElementsAre("CRED000001|01|67800|67800|0|5929|12|18|0001"));
    EXPECT_THAT(notesWritten(), ElementsAre("CRED000001|0013|FACT000001|1|67800|67800|0|01"));
    EXPECT_THAT(receivablesBooked(), ElementsAre("0000000001|DB|67800", "0000000002|CR|67800"));
    forget();
    saleAndVoid(2);
    EXPECT_THAT(loansWritten(), ElementsAre("CRED000002|01|10000|10000|0|875|12|18|0001",
                                            "CRED000003|02|57800|57800|0|5135|12|24|0002"));
    EXPECT_THAT(notesWritten(), ElementsAre("CRED000002|0013|FACT000002|2|10000|10000|0|01",
                                            "CRED000003|0013|FACT000003|3|57800|57800|0|02"));
    EXPECT_THAT(receivablesBooked(), testing::IsSupersetOf({"0000000003|DB|10000", "0000000003|DB|57800",
                                                            "0000000004|CR|10000", "0000000004|CR|57800"}));
    forget();
    saleAndVoid(5);
    EXPECT_THAT(rows("select cnumoperac, nsaldocred from crprestamo order by cnumoperac"),
                ElementsAre("CRED000004|0", "CRED000005|0", "CRED000006|0", "CRED000007|0", "CRED000008|0"));
    EXPECT_THAT(rows("select nnumconsec from crregitran order by nnumconsec"), ElementsAre("4", "5", "6", "7", "8"));
    // Five loans cost exactly the requests of two, in the sale and in the void. The sale on one
    // loan may take up to three more, while its void takes the same number.
    EXPECT_EQ(requests[5], requests[2]);
    EXPECT_LE(requests[1].first, requests[2].first + 3);
    EXPECT_EQ(requests[1].second, requests[2].second);
    expectBooksBalance(db);
}

TEST_F(VoidLoans, ALineThatAllowsOneLoanExtendsTheLoanThatAnEarlierLineOfTheInvoiceOpened) {
    saleOnLoans(2, "01");
    EXPECT_THAT(rows("select cnumoperac, nsaldocred from crprestamo"), ElementsAre("CRED000001|67800"));
    EXPECT_THAT(rows("select ccodtipabo, nmontotran, nsaldoactu from crregitran"), ElementsAre("0012|57800|67800"));
    EXPECT_THAT(rows("select cdocumento, nmontoapli from fapagodocu order by nmontoapli"),
                ElementsAre("CRED000001|10000", "CRED000001|57800"));
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
