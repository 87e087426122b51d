/*
 * Checks the credit an associate has available on a line, the limits behind it, and the payment
 * capacity and charges that go with it. Tests change the base data through SQL, then read either
 * the rows of caldisponi, as amounts() prints them, or the single figure of available(). The line
 * (LIN), global (GLO) and membership (MEM) sides each have their own backing and deductions. Steps
 * within a test build on one another: data, installation and quirks set earlier stay in force for
 * later expectations.
 */
#include "credit/capacity.h"
#include "credit/loan_charges.h"
#include "credit/payroll.h"
#include "credit_scenario.h"

namespace nivar {
namespace {

class AvailableCredit : public CreditScenario {
protected:
    Availability computed() { return caldisponi(session, {"1001", "01"}).value(); }

    /// "LIN 200000", one for each row.
    QStringList amounts() {
        QStringList texts;
        // The number in cdispo picks the prefix, so its values must keep the order line, global,
        // membership.
        for (const AvailabilityRow& row : computed().rows)
            texts += QStringList{"LIN ", "GLO ", "MEM "}[int(row.cdispo)] + row.ndispo.toString();
        return texts;
    }

    // Adds the global and membership sides to the line's own. The band of 365 to 729 days gives
    // the membership side its 70,000.
    void givenAllThreeSides() {
        given("update crcodlinea set cdiscreglo = 'S'");
        given("insert into crderemenb values ('G', '01')");
        given("insert into crgrdesmen values ('G', 70000, 365, 729)");
    }
};

TEST_F(AvailableCredit, TheLineRowIsItsBackingLessItsBalancesUpToTheMaximum) {
    given("update dededucaso set nmtoprinci = 900000, nmtointere = 100000");
    given("update asmaestras set nsalarione = 500000");
    given("update crcodlinea set ndispxsala = 10, cdistiempo = 'S', nmontomaxi = 500000, cmaximosgc = 'L'");
    given("insert into crtiemincr values ('01', 365, 729, 5, 0)");
    given("insert into crrefexlin values ('02', '01')");
    givenLoan("A", "01", 100000, {{"ncuotapres", 30000}});
    givenLoan("B", "02", 200000);
    // The amount stops at nmontomaxi, and the capacity of 150,000 is 30% of the 500,000 salary set
    // above. Under the quirk the 100,000 owed on this line comes off the maximum itself, which
    // leaves 400,000.
    const AvailabilityRow row = computed().rows.at(0);
    EXPECT_EQ(row.ndispo, 500000);
    EXPECT_EQ(row.npordispo, 33.33_d);
    EXPECT_EQ(row.ncapaci, 150000);
    EXPECT_EQ(row.nporendeuda, 25);
    withQuirk("maximumLessBalances");
    EXPECT_THAT(amounts(), ElementsAre("LIN 400000"));

    // September makes nsetiembre the column that applies. The amount is not floored at zero, so a
    // line can show a negative figure.
    session.vpbdfechahoy = QDate(2031, 9, 1).startOfDay();
    given("insert into crdisexced (ccodigolin, nsetiembre) values ('01', 20)");
    EXPECT_THAT(amounts(), ElementsAre("LIN -50000"));
}

TEST_F(AvailableCredit, EachSideCountsItsOwnBalances) {
    givenAllThreeSides();
    given("update crparametr set cutisolest = 'S'");
    given("update crcodlinea set cdoblegara = 'S'");
    givenLoan("A", "01", 1000, {{"ctipogaran", "F"}});
    givenLoan("B", "02", 200);
    given("insert into crsolicred (cnumsolici, nstatusoli, cidasociad, ccodigolin, nprincsoli)"
          " values ('1', 1, '1001', '01', 30), ('4', 4, '1001', '01', 4), ('2', 2, '1001', '01', 50000)");
    // LIN is 200,000 less requests 1 and 4, which add up to 34. GLO is 127,500 less both loans and
    // request 1, 1,230 in all. MEM is 70,000 less loan A and request 1, 1,030 in all. Request 2
    // counts on no side.
    EXPECT_THAT(amounts(), ElementsAre("LIN 199966", "GLO 126270", "MEM 68970"));
    // The figure for a sale is the global one, as it is below the line's 199,966. The membership
    // amount is lower still but does not limit it.
    EXPECT_EQ(available(), 126270);
    EXPECT_EQ(computed().membership.backing.at(0).description, "Por membresía sobre 1 año 1 mes 6 días de afiliación");
    withQuirk("ignoreRequestsOnLine");
    EXPECT_EQ(amounts().first(), "LIN 200000");
}

TEST_F(AvailableCredit, PayrollInTransitLowersABalanceUnlessOneIsPending) {
    givenLoan("A", "01", 10000);
    givenLoan("B", "01", 10000);
    // Loan A has 700 in transit. Loan B has 50 but also a pending row, so its 50 is left out and
    // the gain is 700, not 750.
    given("insert into plenvitran (cidasociad, cnumoperac, cstatuspla, nmtoamorti, caplicareg, corigdeduc) values"
          " ('1001', 'A', 'T', 700, 'S', 'CR'), ('1001', 'B', 'T', 50, 'S', 'CR'), ('1001', 'B', 'P', 0, 'S', 'CR')");
    // The expected figures are 200,000 less the 20,000 owed, plus 700 where transit counts.
    // Installation 0001 goes by cplatraref and takes no notice of cplandispo. At 0232 and 0348
    // transit counts with cplandispo on, and at 0082 cplatraref alone is not enough.
    const std::tuple<const char*, const char*, const char*, int> cases[]{
        {"0001", "N", "S", 180000}, {"0001", "S", "N", 180700}, {"0232", "S", "N", 180000},
        {"0232", "S", "S", 180700}, {"0348", "N", "S", 180700}, {"0082", "S", "N", 180000}};
    for (const auto& [installation, general, own, expected] : cases) {
        atInstallation(installation);
        db.update("crparametr", {{"cplatraref", general}, {"cplandispo", own}}, {});
        EXPECT_EQ(available(), expected) << installation << general << own;
    }
}

TEST_F(AvailableCredit, FreezesLowerOrZeroEverySideAndAnUnreadOneStopsTheSale) {
    givenAllThreeSides();
    // The 10,000 comes off each side in full; it is not shared out among them.
    given("insert into crcongedis values ('1001', '01', 'N', 10000)");
    for (const char* installation : {"0082", "0001"}) {
        atInstallation(installation);
        EXPECT_THAT(amounts(), ElementsAre("LIN 190000", "GLO 117500", "MEM 60000"));
    }
    given("update crcongedis set ccongetota = 'S'");
    EXPECT_THAT(amounts(), ElementsAre("LIN 0", "GLO 0", "MEM 0"));
    // Makes the statements that name crcongedis fail. Taking an unread freeze for no freeze would
    // offer credit that may be withheld, so the sale has to be refused.
    db.sabotage = [](const QString& statement) { return statement.contains("crcongedis"); };
    EXPECT_FALSE(getdisp(session, "01", "1001"));
}

TEST_F(AvailableCredit, ALineWithoutBacking) {
    given("delete from dededucaso");
    given("update crcodlinea set ndispxsala = 0");
    EXPECT_THAT(amounts(), ElementsAre("LIN 0", "LIN 0.01"));
    given("delete from crdispxlin");
    given("update crcodlinea set ccapacpago = 'N'");
    givenLoan("A", "01", 1000);
    EXPECT_THAT(amounts(), IsEmpty());
    // No rows does not mean no credit: the figure is still 300,000 less the 1,000 owed.
    EXPECT_EQ(available(), 299000);
}

TEST_F(AvailableCredit, TheFirstApprovalConditionThatHoldsIsTheComment) {
    given("update crparametr set cdisvalcon = 'S'");
    // The first condition that holds wins, in the order of their numbers. The second ends at 399
    // days, one short of the sample's 400 (1 año 1 mes 6 días, or 364 + 30 + 6). The third goes up
    // to 200,000, which the available 200,000 just meets.
    given(
        "insert into crcondapro values ('01', '1', 'Nunca', 'N', 'N', 'P', 0, 999, 0, 100),"
        " ('01', '2', 'Nuevo', 'S', 'S', 'P', 0, 399, 0, 100), ('01', '3', 'Gerencia', 'S', 'N', 'M', 0, 0, 1, 200000),"
        " ('01', '4', 'Junta', 'N', 'S', '', 0, 999, 0, 0)");
    EXPECT_EQ(computed().rows.at(0).ccomenta, "Gerencia");
}

TEST_F(AvailableCredit, TheGateFollowsTheRuleOfItsContext) {
    given("update faparametr set cvalidispo = 'C'");
    EXPECT_EQ(available(), 180000);
    // This setting refuses in the default context yet lets tickets through, and it does so
    // silently: the two messages checked at the end come from the missing entry date and the
    // unknown line.
    given("update faparametr set cvalidispo = 'N'");
    EXPECT_FALSE(getdisp(session, "01", "1001"));
    EXPECT_TRUE(getdisp(session, "01", "1001", SellingContext::Tickets));
    given("update faparametr set cvalidispo = 'S'");
    given("update asmaestras set dfechainga = null");
    EXPECT_FALSE(getdisp(session, "01", "1001"));
    EXPECT_FALSE(getdisp(session, "77", "1001"));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("fecha de ingreso"), "No existe información para esa línea"));
}

TEST_F(AvailableCredit, TheMembershipInstallationCapsPenalisesAndSubtractsGuarantees) {
    withQuirk("limitedByMembership");
    given("update dededucaso set nmtoprinci = 1500000");
    given("update crcodlinea set ndispxsala = 0, nmontomaxi = 700000");
    givenLoan("A", "01", 300000);
    // The rule decides where the 700,000 maximum acts. 'N' takes the 300,000 owed from the
    // maximum, leaving 400,000. 'S' first takes the debt from the backing, 1,200,000 - 300,000 =
    // 900,000, and then caps that at 700,000. An empty rule applies no maximum.
    for (const auto& [rule, expected] : {std::pair{"N", 400000}, {"S", 700000}, {"", 900000}}) {
        db.update("crparametr", {{"cmaxnormal", rule}}, {});
        EXPECT_EQ(available(), expected);
    }
    // The backing falls to 60% of 1,500,000, so 900,000 - 300,000 leaves 600,000. The empty rule
    // from the loop's last turn is still set, so no maximum interferes.
    given("insert into crdisptiem values ('01', '0001', 0, 999, 60)");
    EXPECT_EQ(available(), 600000);
    given("update decdeducci set cprodorige = '0001', cusadistri = 'S', cutilporce = 'S' where ccoddeducc = '0002'");
    given("insert into deporcasti values ('0002', 50, 0)");
    EXPECT_EQ(available(), 50000);
    given("update crcodlinea set cdispfiado = 'S'");
    // Loan F belongs to associate 1002 and 1001 guarantees it. What comes off is the 40,000
    // guaranteed, not the loan's balance of 1.
    givenLoan("F", "02", 1, {{"cidasociad", "1002"}});
    given("insert into crgarafidu values ('F', '1001', 'I', 0, 40000)");
    EXPECT_EQ(available(), 10000);
}

TEST_F(AvailableCredit, TheMembershipInstallationLimitsLinesByBands) {
    withQuirk("limitedByMembership");
    given("update crcodlinea set cmtoxantig = 'S' where ccodigolin = '02'");
    given("insert into crmtoxanti values ('02', 365, 729, 500000, 'E', 50000)");
    given("insert into crrefexlin values ('02', '01')");
    givenLoan("A", "02", 120000);
    // An annulled loan is left out, so 500,000 - 120,000 gives 380,000, and the debt is 24% of the
    // 500,000.
    givenLoan("B", "02", 30000, {{"coperaanul", "S"}});
    const AvailabilityRow row = caldisponi(session, {"1001", "02"}).value().rows.at(0);
    EXPECT_EQ(row.ndispo, 380000);
    EXPECT_EQ(row.nporendeuda, 24);
    EXPECT_EQ(available("01"), 130000);
}

TEST_F(AvailableCredit, CapacityIsTheSalaryShareLessCommitments) {
    given("update crparametr set cuticuocap = 'S'");
    given("insert into crcapagxli values ('01', '02', 'N')");
    // The instalments differ so much in size that a total shows which loans were counted.
    givenLoan("own", "01", 50, {{"ncuotapres", 1}});
    givenLoan("refinanced", "01", 50, {{"ncuotapres", 7}, {"nprincrefu", 50}});
    givenLoan("named", "02", 50, {{"ncuotapres", 20}});
    givenLoan("unmarked", "02", 50, {{"ncuotapres", 300}, {"cidasociad", "1002"}});
    givenLoan("other", "01", 50, {{"ncuotapres", 4000}, {"cidasociad", "1002"}});
    given("insert into crgarafidu (cnumoperac, cidasociad) values ('unmarked', '1001'), ('other', '1001')");
    given("insert into crsolicred (cnumsolici, nstatusoli, cidasociad, ccodigolin, ncuotapres)"
          " values ('1', 1, '1001', '01', 50000)");
    EXPECT_EQ(fun_capacpago(session, "01", "1001"), 180000 - 15000 - 4021);
    EXPECT_EQ(met_capacpago(session, "01", "1001"), 180000 - 15000 - 54320);

    EXPECT_EQ(fun_capacpago(session, "01", "1001", CreditRole::Guarantor), 0);
    EXPECT_THAT(user.told(), ElementsAre(Mentions("del fiador")));
    given("update crparametr set nporceneto = 50");
    given("insert into crsalarios values ('1001', 1, 900000), ('1001', 2, 149999), ('1001', 3, 150000)");
    EXPECT_THAT(refusalOf([&] { met_capacpago(session, "01", "1001"); }), Mentions("menores al 50.00% del salario"));
}

TEST_F(AvailableCredit, ChargesOfALoan) {
    given("insert into crcodcargo (ccodigocar, caplisobre, caplicable, nvalorporc, nmontocarg, ccuotsobre)"
          " values ('1', 'P', 'M', 0, 5, ''), ('2', 'P', 'P', 2, 0, 'P'), ('3', 'A', 'M', 0, 99, '')");
    given("insert into crcarapxli select '01', ccodigocar from crcodcargo");
    givenLoan("A", "01", 500, {{"nmontoapro", 800}});
    // The fixed 5 plus 2% of the 800 approved make 21. After the change below, the 2% is taken on
    // the balance of 500, giving 5 + 10, although only charge 1 was altered. Charge 3 is in
    // neither total.
    EXPECT_EQ(fnc_getcargos(session, "A", "1001"), 21);
    given("update crcodcargo set ccuotsobre = 'S' where ccodigocar = '1'");
    EXPECT_EQ(fnc_getcargos(session, "A", "1001"), 15);

    const ChargedLoan loan{"01", "1001", 800, 500, 0, "A"};
    // Half of 21, since the associate is paid every 15 days.
    EXPECT_EQ(fun_calccargcuota(session, loan), 10.5_d);
    given("insert into crexcepcar values ('A', '2', 5)");
    given("update asmaestras set ctipoplani = '03'");
    given("update crcodlinea set nddiasbase = 2, cusadecima = 'S', ctiporedon = '5'");
    EXPECT_EQ(fun_calccargcuota(session, loan), 2.30_d);
}

TEST_F(AvailableCredit, MembershipTextsAndCardNumbers) {
    // A year counts as 364 days and a month as 30, so 728 days are exactly two years. Years begin
    // at 365 days, which is why 364 still reads as 12 months and 4 days. The leading space of the
    // texts without years is part of the result.
    const std::pair<int, const char*> cases[]{{-1, "No Definido"},       {1, "1 día"},         {30, " 1 mes"},
                                              {364, " 12 meses 4 días"}, {365, "1 año 1 día"}, {728, "2 años"}};
    for (const auto& [days, text] : cases)
        EXPECT_EQ(membershipText(days), text);
    withQuirk("identifiedByCard");
    EXPECT_EQ(getfrecupago(session, "770004").value().nnumerdias, 30);
    EXPECT_FALSE(getfrecupago(session, "1004"));
}

} // namespace
} // namespace nivar
