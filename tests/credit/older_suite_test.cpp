/*
 * Posts purchases on credit into the pm30 tables, where the association number in param01 decides
 * how loans and movements are written. A test sets that number before it posts, then reads
 * mcobra01 and mrecxc01 back. The instalment formula is tried without a database, and the
 * available amount through updates that build on one another.
 */
#include "credit/credit_check.h"
#include "credit/older_suite/older_arithmetic.h"
#include "credit_scenario.h"

namespace nivar {
namespace {

class OlderSuiteCredit : public CreditScenario {
protected:
    OlderSuiteCredit() { session.interfase = "PM30"; }

    // Loans and movements go too, so that no case finds the rows of the one before.
    void givenAssociation(int number) {
        for (const char* table : {"param01", "mcobra01", "mrecxc01"})
            given(QString("delete from pm30.") + table);
        given("insert into pm30.param01 (asociacion) values (:number)", {{"number", number}});
    }
};

TEST_F(OlderSuiteCredit, EachAssociationKeepsHalfAnInvoiceItsOwnWay) {
    given("update pm30.mlinea01 set tinte = 'N', plazo = 5");
    // The credit of 11300, posted twice, leaves 22600 owed, or 20000 for association 2, which
    // takes off half of the 2600 tax: 11300 - 1300 = 10000 a posting. 38 and 112 keep a row for
    // each posting.
    const struct {
        int association;
        QStringList loans, movements;
    } cases[]{{2, {"1001|20000|21300|2000|S"}, {"1001|20000|-10000|1"}},
              {42, {"1001-T|22600|22600|2260|S"}, {"1001-T|22600|-11300|1"}},
              {59, {"1001|22600|22600|0|N"}, {"1001|22600|-11300|3"}},
              {38, {"1234|11300|11300|1130|S", "1234|11300|11300|1130|S"}, {}},
              {112, {"1234-01|11300|11300|1130|N", "1234-01|11300|11300|1130|N"}, {}},
              {97, {}, {}},
              {142, {"0101|22600|22600|2260|S"}, {"0101|11300|-11300|1"}},
              {106, {"1001-01|22600|22600|1130|S"}, {"1001-01|11300|-11300|1"}},
              {7, {"1001-01|22600|22600|2260|S"}, {"1001-01|11300|-11300|1"}}};
    for (const auto& c : cases) {
        givenAssociation(c.association);
        LoanRequest request = purchase(11300, true, 10);
        request.invoice.total = 22600;
        request.invoice.tax = 2600;
        post(request);
        // The new date lets the query on cfepa return the second posting's movement alone.
        request.invoice.date = QDate(2026, 4, 1);
        post(request);
        EXPECT_EQ(rows("select cta, saldo, princ, cuota, en_linea from pm30.mcobra01"), c.loans) << c.association;
        EXPECT_EQ(rows("select ccta, csal, camo, ctip from pm30.mrecxc01 where cfepa = '2026-04-01'"), c.movements);
    }
}

TEST_F(OlderSuiteCredit, AFailedWriteFailsTheSaveAndRacesLoseNothing) {
    givenAssociation(7);
    EXPECT_EQ(race(5,
                   [](Workstation& at, int) {
                       // The fixture's constructor sets only its own session, not the
                       // workstations'.
                       at.session.interfase = "PM30";
                       post(at.session, purchase(1000));
                   }),
              5);
    sweepFailures([&] { post(purchase(1000)); });
    // Five raced purchases and one from the sweep make 6 x 1000: failed attempts add nothing.
    EXPECT_THAT(rows("select saldo, taza from pm30.mcobra01"), ElementsAre("6000|0.75"));
    EXPECT_THAT(refusalOf([&] { valida_disponible(session, {"1001", "01", 294001}); }), Mentions("excede el máximo"));
}

TEST(OlderInstalment, ByAssociation) {
    const OlderLine line{2, "M", true};
    // Two per cent a period: 100000 x 0.02 / (1 - 1.02^-12) = 9455.96.
    EXPECT_EQ(calcuo50(100000, 12, 7, line, "M").rounded(2), 9455.96_d);
    EXPECT_EQ(calcuo50(1200, 12, 7, line, ""), 100);
    EXPECT_EQ(calcuo50(1200, 12, 7, {0, "M", true}, "M"), 100);
    EXPECT_EQ(calcuo50(1200, 0, 7, line, "M"), 1200);
    EXPECT_EQ(calcuo50(499.99_d, 12, 68, line, "S"), 499.99_d);
    EXPECT_EQ(calcuo50(500, 12, 68, line, "S"), calcuo50(500, 12, 7, line, "S"));
    // Association 141 bounds the term by the amount: 2500 over 24 is worked as over 12, while 5001
    // keeps its 36.
    EXPECT_EQ(calcuo50(2500, 24, 141, line, "S"), calcuo50(2500, 12, 7, line, "S"));
    EXPECT_EQ(calcuo50(5001, 36, 141, line, "S"), calcuo50(5001, 36, 7, line, "S"));
}

TEST_F(OlderSuiteCredit, AvailableAmount) {
    EXPECT_EQ(getdisp50(session, "01 ", "1001"), 150000);
    given("update pm30.mlinea01 set refe3 = '07'");
    given(
        "insert into pm30.mcobra01 (cta, codigo, saldo, int_acu) values ('1001', '07', 400, 50), ('1001', '08', 9, 9)");
    // 150000 - 400: neither int_acu nor the loan of codigo 08 is subtracted.
    EXPECT_EQ(getdisp50(session, "01", "1001"), 149600);
    given("update fagrupolin set nmtoaporte = 0, nmtoahorro = 0, nmtovolunt = 50, nmontomaxi = 300");
    EXPECT_EQ(getdisp50(session, "01", "1001"), 0);
    given("update pm30.masoc01 set fecha = :day", {{"day", session.workDate().addDays(-91)}});
    // Only the date changed: the 400 owed and the maximum of 300 still stand, yet no longer lower
    // the amount.
    EXPECT_EQ(getdisp50(session, "01", "1001"), 50000);
}

} // namespace
} // namespace nivar
