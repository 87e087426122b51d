/*
 * Checks what happens when a purchase is charged to credit, from the check of the available amount
 * to the loan, receipt, interest and charges stored. check() yields the verdict on opening or
 * extending a loan, and post() writes the request in one transaction. Because a posting lowers the
 * available credit and moves the counters, the order of calls inside a test decides the numbers it
 * expects. Other tests cover simultaneous postings, failures part way and the variations between
 * installations.
 */
#include "credit/credit_check.h"
#include "credit_scenario.h"
#include "opening_charges.h"

namespace nivar {
namespace {

class LoanPosting : public CreditScenario {
protected:
    // Balance, instalment, number of instalments and instalments paid, in that order.
    QStringList plans() { return rows("select nsaldocred, ncuotapres, nnumcuotas, npagosefec from crprestamo"); }
    // Reads the available credit anew at each call, so it must follow the posting whose effect it
    // is to see. A refusal comes as an exception, not in the verdict.
    CreditVerdict check(Decimal total, const QString& line = "01", bool mayOverride = false) {
        return valida_disponible(session, {"1001", line, total, available(line), mayOverride});
    }
    void givenInterestInAdvance() {
        given("update crcodlinea set ccanceinte = 'S'");
        // The 20 days up to this date fix the interest: 100,000 x 18% x 20 / 360 = 1,000.
        given("update asinttrab set ccodplani2 = '01', dfeccorte2 = :day", {{"day", session.workDate().addDays(20)}});
    }
};

TEST_F(LoanPosting, AnAssociateBuysExtendsAndIsRefusedOverTheLimit) {
    EXPECT_EQ(available(), 200000);
    EXPECT_EQ(post(purchase(100000, check(100000).nuevo_credito)).cnumoperac, "CRED000001");
    EXPECT_THAT(rows("select ncuotapres, nnumcuotas, ntasainter, ctipodocum, cnumasient, ccomentari from crprestamo"),
                ElementsAre("8745|12|18|C|0000000007|Crédito generado de Factura No. 1234"));
    EXPECT_EQ(available(), 100000);

    EXPECT_EQ(post(purchase(50000, check(50000).nuevo_credito)).cnumoperac, "CRED000001");
    EXPECT_THAT(plans(), ElementsAre("150000|13118|12|0"));
    EXPECT_THAT(rows("select cnumrecibo, nmontotran, nsaldoactu, cobserva01 from crregitran"),
                ElementsAre("FACT000001|50000|150000|Factura No. 1234"));
    EXPECT_EQ(refusalOf([&] { check(50001); }), "El monto de la factura excede el disponible");
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(LoanPosting, TheLinesLimitsRefuseOrAsk) {
    given("update crcodlinea set nmontomaxi = 50000, nnumcreaut = case ccodigolin when '01' then 1 else 2 end");
    givenLoan("A", "01", 30000);
    EXPECT_THAT(refusalOf([&] { check(20000); }), Mentions("Puede facturar hasta por un monto de 20,000.00."));
    EXPECT_EQ(refusalOf([&] { check(9999, "02"); }), "El monto del crédito debe estar entre 10,000.00 y 50,000.00.");
    givenLoan("B", "02", 1);
    EXPECT_TRUE(check(10000, "02").nuevo_credito);
    givenLoan("C", "02", 1);
    user.willAnswer(Answer::Yes);
    EXPECT_FALSE(check(10000, "02", true).nuevo_credito);
    EXPECT_THAT(user.questions, ElementsAre(Mentions("es 2 y el asociado posee 2 créditos.\n¿Desea continuar?")));
}

TEST_F(LoanPosting, RefusesATermOrARateThatTheLineDoesNotGive) {
    EXPECT_EQ(refusalOf([&] { post(purchase(1000, true, 30)); }), "El plazo debe estar entre 1 y 24");
    // This band covers amounts up to 5,000. The later requests are for 9,000, so they get past it
    // and are refused for their own reasons.
    given("insert into crtipoplaz values ('01', 0, 5000, 90)");
    EXPECT_THAT(refusalOf([&] { post(purchase(1000, true, 7)); }), Mentions("monto solicitado es 90."));
    LoanRequest unpaid = purchase(9000);
    unpaid.periodDays = 0;
    EXPECT_THAT(refusalOf([&] { post(unpaid); }), Mentions("frecuencia de pago"));
    given("delete from crtipotasa");
    EXPECT_THAT(refusalOf([&] { post(purchase(9000)); }), Mentions("No está definida la tasa"));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No hay tasa de interés registrada")));
}

TEST_F(LoanPosting, InterestInAdvanceIsFinancedRecordedAndBooked) {
    givenInterestInAdvance();
    const LoanResult loan = post(purchase(100000));
    EXPECT_EQ(loan.intereses, 1000);
    EXPECT_THAT(plans(), ElementsAre("101000|8833|12|0"));
    EXPECT_THAT(rows("select cnumoperac, nintereses from facredinte"), ElementsAre("CRED000001|1000"));

    atInstallation("0344");
    JournalLines lines;
    // These lines do not balance by themselves: the debit holds the loan with its interest,
    // 101,000, but only the 1,000 of interest is credited here.
    addLoanLines(session, purchase(100000), loan, lines);
    EXPECT_EQ(lines.total(Side::Debit), 101000);
    EXPECT_EQ(lines.total(Side::Credit), 1000);
    EXPECT_EQ(lines.back().account, "4-02-01-001");
}

TEST_F(LoanPosting, NumbersFollowTheInstallationAndNeverRepeat) {
    // With nine loans allowed, each purchase below opens its own instead of extending the first.
    given("update crcodlinea set cusarparam = 'N', cprefijoli = 'COMI', nnumcreaut = 9");
    // Installation 0001 numbers from the line's counter, and the others build on invoice 1234 in
    // their own ways. The counter moves with each of these purchases, even where its value is not
    // used, so the sixth gets COMI000006.
    const std::pair<const char*, const char*> cases[]{{"0001", "COMI000001"}, {"0127", "0000001234"},
                                                      {"0272", "COFA001234"}, {"1530", "FAC0001234"},
                                                      {"0183", "F000001234"}, {"0001", "COMI000006"}};
    for (const auto& [installation, number] : cases) {
        atInstallation(installation);
        EXPECT_EQ(post(purchase(1000)).cnumoperac, number);
    }
    // The last ten digits of the invoice are 0000001234, a number that installation 0127 has
    // already given to a loan above.
    withQuirk("ownLastTenDigits");
    EXPECT_THAT(refusalOf([&] { post(purchase(1000)); }), Mentions("el consecutivo ya existe como una operación"));
}

TEST_F(LoanPosting, TheCashierChoosesHowALoanIsExtended) {
    given("update crcodlinea set cmodcalcin = 'ST'");
    given("update faparametr set crefinannd = 'S'");
    // The balance becomes 8,000 + 3,000 = 11,000. A first yes starts a new plan of 20 instalments
    // of 550. A no and then a yes keep the 12 and spread the balance over the 8 unpaid, 1,375
    // each. Two noes keep the instalment of 1,000, which takes 11 more after the 4 paid.
    const std::pair<std::vector<Answer>, const char*> cases[]{{{Answer::Yes}, "11000|550|20|0"},
                                                              {{Answer::No, Answer::Yes}, "11000|1375|12|4"},
                                                              {{Answer::No, Answer::No}, "11000|1000|15|4"}};
    for (const auto& [answers, plan] : cases) {
        given("delete from crprestamo");
        givenLoan("A", "01", 8000, {{"ncuotapres", 1000}, {"nnumcuotas", 12}, {"npagosefec", 4}});
        for (const Answer answer : answers)
            user.willAnswer(answer);
        LoanRequest request = purchase(3000, false, 20);
        request.extension = askLoanExtension(session, request);
        post(request);
        EXPECT_THAT(plans(), ElementsAre(plan));
    }
}

TEST_F(LoanPosting, LimitsChangeTheInstalmentAndTheTermFollows) {
    given("update crcodlinea set cmodcalcin = 'ST', cmantecuot = 'S', ncuotamaxi = 99000");
    // The monthly maximum of 8,000 is 4,000 for a 15-day period. The purchase asks for 60,000 / 12
    // = 5,000, so the instalment drops to 4,000 and the term grows to 15. The extension keeps that
    // instalment and arrives at 72,000 / 4,000 = 18, not the 24 requested.
    given("insert into fatipoplaz values ('01', 0, 60000, 0, 8000)");
    post(purchase(60000));
    EXPECT_THAT(plans(), ElementsAre("60000|4000|15|0"));
    post(purchase(12000, false, 24));
    EXPECT_THAT(plans(), ElementsAre("72000|4000|18|0"));
}

TEST_F(LoanPosting, AnExtensionTakesItsRateByTermOrByNewBalance) {
    givenLoan("A", "01", 50000);
    // The purchase of 10,000 takes this loan to 505,000, so that a rate chosen by the new balance
    // differs from one chosen by the purchase.
    givenLoan("B", "02", 495000);
    LoanRequest request = purchase(10000, false);
    post(request);
    request.line = "02";
    post(request);
    EXPECT_THAT(rows("select ntasainter from crprestamo order by cnumoperac"), ElementsAre("18", "21"));
}

TEST_F(LoanPosting, AVariableRateDependsOnTheAvailableCredit) {
    given("update crcodlinea set ctasavaria = 'S'");
    given("update crtipotasa set ccodigoli1 = '02', ntasainter = 30");
    post(purchase(100000));
    EXPECT_EQ(value("select ntasainter from crprestamo").number(), 18);
    // The amount is the same as before, but only 100,000 is available now instead of 200,000, and
    // the loan's rate changes from 18 to 30.
    post(purchase(100000, false));
    EXPECT_EQ(value("select ntasainter from crprestamo").number(), 30);
}

TEST_F(LoanPosting, AConceptCanOnlyNameACounterThatExists) {
    givenLoan("A", "01", 1000);
    // The text must match a column as a whole. One that carries an assignment fails, and
    // nconsecut1 keeps its 1 instead of becoming 9. Upper case is accepted.
    given("update crconcepto set cnormaglob = 'N', cnumeconse = 'nconsecut1 = 9, nconsecut2'");
    EXPECT_THROW(post(purchase(1000, false)), DbError);
    given("update crconcepto set cnumeconse = 'NCONSECUT2'");
    post(purchase(1000, false));
    EXPECT_THAT(rows("select nconsecut1, nconsecut2 from deparamgen"), ElementsAre("1|2"));
}

TEST_F(LoanPosting, RegistersSellingAtOnceLoseNoAmountAndShareNoNumber) {
    // Each workstation asks to open a loan, yet one loan results: posting has to find the loan
    // another register has just opened and extend it. One opening and five extensions leave five
    // receipts, and their five different balances show that none started from an outdated one.
    EXPECT_EQ(race(6, [](Workstation& at, int) { post(at.session, purchase(1000)); }), 6);
    EXPECT_THAT(rows("select cnumoperac, nsaldocred from crprestamo"), ElementsAre("CRED000001|6000"));
    EXPECT_THAT(rows("select count(distinct cnumrecibo), count(distinct nsaldoactu) from crregitran"),
                ElementsAre("5|5"));
}

TEST_F(LoanPosting, AFailureLeavesNoLoanChargeOrInterestBehind) {
    givenInterestInAdvance();
    given(twoOpeningCharges);
    LoanRequest request = purchase(100000);
    // The threshold equals the amount financed, 100,000 plus 1,000 of interest. The second
    // purchase adds just its 500, so the final balance is 101,500 and the extension finances no
    // further interest.
    request.charges = OpeningCharges{.threshold = 101000, .amount = 125};
    sweepFailures(
        [&] {
            Transaction transaction(db, {.requestsUnderCounters = 38});
            actualizar_credito(session, request);
            actualizar_credito(session, purchase(500, false));
            transaction.commit();
        },
        {"ndiasxano", "CalcuCargosFact", "clock_timestamp"});
    EXPECT_THAT(rows("select nsaldocred, nmontocarg from crprestamo"), ElementsAre("101500|125"));
    EXPECT_THAT(rows("select ccodigocar, nmontocarg, caplisobre from crcargorap"), ElementsAre("2|25|A"));
}

TEST_F(LoanPosting, InstallationsOwnColumns) {
    givenInterestInAdvance();
    given("update crcodlinea set nnumcreaut = 9, ccanceinte = 'N', cutidispex = 'S'");
    given("insert into plcodpresu values ('01', '0001', 'DB06')");
    LoanRequest request = purchase(12000);
    request.invoice.notes = " Nota ";
    request.typedInstalment = 777;
    request.graceInstalments = 2;
    const std::pair<const char*, const char*> cases[]{{"0210", "ncuotapres = 777"},
                                                      {"0381", "npergracia = 2"},
                                                      {"0192", "ccomentari = 'Nota'"},
                                                      {"0325", "dfeprimabo > dfechaform"},
                                                      {"0134", "nmtodispex = -12000"}};
    // Each mark must be absent before its own installation posts. That shows the earlier
    // installations, whose loans are still in the table, did not set the column.
    for (const auto& [installation, mark] : cases) {
        const QString marked = QString("select 1 from crprestamo join asmaestras using (cidasociad) where ") + mark;
        EXPECT_FALSE(db.exists(marked)) << installation;
        atInstallation(installation);
        post(request);
        EXPECT_TRUE(db.exists(marked)) << installation;
    }
}

} // namespace
} // namespace nivar
