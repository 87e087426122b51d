/*
 * Tests the credit page of a split payment against a database. A test sets parameters with given,
 * opens the split with start, and fills the draft with enterCredit; refusal tells why the draft
 * would not be taken, and accept moves it into lines. Settings have to be in place before start in
 * these tests, and a draft has to be entered before it is accepted. Several tests make chosen
 * statements fail through db.sabotage, to show that an error never passes for permission.
 */
#include "db/db_error.h"
#include "split_scenario.h"

namespace nivar {
namespace {

using AssociateCredit = SplitScenario;

// With no number of payments given, the draft proposes the line's longest term, 48, and 49 is
// refused as one too many.
TEST_F(AssociateCredit, ProposesTheLongestTermAndQuotesOnTheAmountFinanced) {
    given("update faparametr set cvalidispo = 'N'");
    start(saleOf(600000, "1001"));
    enterCredit("02", 100000);
    EXPECT_EQ(draft().nnumepagos, 48);
    // The band of 100,000 charges 24%, which is 1% a fortnight; that of the whole sale would charge 21%.
    enterCredit("02", 100000, 12);
    // A level instalment at 1% over 12 payments: 100,000 x 0.01 / (1 - 1.01^-12) = 8,884.88,
    // rounded to 8,885.
    EXPECT_EQ(draft().ncuotapres, 8885);
    EXPECT_THAT(refusalOf([&] { enterCredit("02", 100000, 49); }), Mentions("sobrepasa el permitido por línea"));
}

// A term that cannot be checked must not be let through, so a failed read becomes a DbError with
// an explanation for the cashier.
TEST_F(AssociateCredit, AnInstalmentIsRefusedWhereThePeriodOrTheLinesTermCannotBeReadAsItIsLeft) {
    start(saleOf(1000, "1001"));
    enterCredit("01", 1000, 12);
    for (const QString read : {"nnumerdias", "nplamaxfin"}) {
        SCOPED_TRACE(read.toStdString());
        // The statement to fail is picked by a column name in its text, so each of the two reads
        // fails in its own round.
        db.sabotage = [&](const QString& statement) { return statement.contains(read); };
        try {
            split->credit().instalmentEntered();
            ADD_FAILURE() << "The instalment was not refused.";
        } catch (const DbError& error) {
            ASSERT_TRUE(error.explanation);
            EXPECT_EQ(error.explanation->text, "Inconsistencia al seleccionar los datos");
            EXPECT_EQ(error.explanation->title, "Validar Plazo");
        }
        // With the sabotage lifted, the call after the loop shows that the draft itself was valid
        // and only the reads had failed.
        db.sabotage = nullptr;
    }
    EXPECT_NO_THROW(split->credit().instalmentEntered());
}

// Both divisors are tried at zero: the payment frequency in the request and the number of payments
// in the draft. The first falls back to a single payment of the whole 1,000.
TEST_F(AssociateCredit, NothingDividesByZero) {
    given("update faparametr set crangocuot = 'S'");
    PaymentRequest request = saleOf(1000, "1001");
    request.nfrecupago = 0;
    request.forma_pago = "99";
    start(request);
    EXPECT_EQ(draft().nnumepagos, 1);
    EXPECT_EQ(draft().ncuotapres, 1000);
    // The zero is put straight into the draft. Quoting it must stay silent, and the refusal comes
    // only when the draft is judged.
    draft().nnumepagos = 0;
    split->credit().met_calclular_cuota();
    EXPECT_EQ(refusal(), "El número de pagos debe ser mayor a cero");
    EXPECT_THAT(user.told(), IsEmpty());
}

// The available amount is 200,000. The first credit takes 150,000, so 50,001 is one too many for
// the second and 50,000 just fits.
TEST_F(AssociateCredit, TwoCreditsShareTheAvailableAmountAndTheLinesOneLoan) {
    start(saleOf(250000, "1001"));
    enterCredit("01", 150000, 10);
    split->accept();
    enterCredit("01", 50001);
    EXPECT_EQ(refusal(), "El monto del crédito excede el disponible.");
    enterCredit("01", 50000, 4);
    // The balance is the whole loan's, 150,000 + 50,000, not this credit's alone.
    EXPECT_EQ(draft().nsaldocred, 200000);
    split->accept();
    // Only the first credit opens the loan; the second joins it, and the first keeps its own 10
    // payments.
    EXPECT_TRUE(lines()[0].nuevo_credito && !lines()[1].nuevo_credito);
    EXPECT_EQ(lines()[0].nnumepagos, 10);
    // What each was held to goes with it to the posting, which holds it to that again.
    for (const auto& [line, available] : {std::pair{0, 200000}, std::pair{1, 50000}}) {
        ASSERT_TRUE(lines()[line].held.has_value());
        EXPECT_EQ(lines()[line].held->available, available);
        EXPECT_EQ(lines()[line].held->owed, 0);
        EXPECT_FALSE(lines()[line].held->everyLine);
    }

    // Removing a line asks for confirmation, so the answer must be queued before the call.
    user.willAnswer(Answer::Yes);
    split->remove(0);
    // The credit left is quoted again on the credit page, as the loan's only one, and opens the loan itself.
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(draft().nmontoapli, 50000);
    EXPECT_EQ(draft().nsaldocred, 50000);
    split->accept();
    EXPECT_TRUE(lines().at(0).nuevo_credito);
}

TEST_F(AssociateCredit, TheCashierMayBeAllowedPastTheAvailableAmountButNotPastTheExtraOne) {
    given("update faparametr set comitedisp = 'S'");
    given("update crcodlinea set cutidispex = 'S' where ccodigolin = '02'");
    start(saleOf(250000, "1001"));
    enterCredit("02", 250000);
    EXPECT_EQ(refusal(), "El monto del crédito excede el disponible.");
    enterCredit("01", 250000);
    user.willAnswer(Answer::Yes);
    split->accept();
    EXPECT_THAT(user.questions, ElementsAre("El monto del crédito excede el disponible.\n¿Desea continuar?"));
    EXPECT_TRUE(split->finished());
    // Saying yes does not raise the limit on record: the line still carries 200,000, though
    // 250,000 was granted.
    EXPECT_EQ(lines().at(0).held->available, 200000);
}

// Each row sets an installation, the statements that prepare its data, and a fragment of the
// refusal expected. One scene can serve several rows: the same blocked member gives a different
// message at 0045, 0047 and 0010.
TEST_F(AssociateCredit, EachInstallationsRuleRefuses) {
    const QString block = "insert into crbloqueas values ('1001', '01', 'B'); update faparametr set cbloqueaso = 'S'";
    const QString senior = "update crcodlinea set nmesantigu = 14; update faparametr set cvalafilia = 'S'";
    const QString employer =
        "update faparametr set cvalidispo = 'S'; delete from crdispxlin; "
        "update crcodlinea set ndispxsala = 0, ccapacpago = 'N'; update decdeducci set cdispocred = 'N'; "
        "insert into crcontmaxi values (9, '0001', 999); insert into crcodetmax values (9, '01')";
    const struct {
        QString installation, scene, refusal;
    } cases[] = {
        {"0001", "insert into crrestricc values ('1001', '01', 'T', " + sampleDaySql() + ")", "RESTRINGIDO"},
        {"0045", block, "se encuentra Bloqueada"},
        {"0047", block, "Favor modifique la forma de pago"},
        {"0010", block, "'ARAYA MONGE ANA LUCÍA' está bloqueado"},
        {"0232", senior, "tiempo mínimo de afiliación"},
        {"0013", senior, "antigüedad necesaria"},
        {"0309", "update crcodlinea set ccappagfac = 'S', nporccapag = 0", "No tiene capacidad de pago"},
        {"0008", "", "no corresponde a ningún rango"},
        {"0008", "insert into faporcdisp values (0, 999999, 0.1)", "hasta por un monto de 600.00."},
        {"0146", "", "no puede superar el disponible"},
        {"1530", employer, "superó el máximo permitido"},
        {"1530", employer + "; insert into faexcepaso values ('1001', '01', 700)", "permitido de: 700.00"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(qPrintable(each.installation + ' ' + each.refusal));
        atInstallation(each.installation);
        // Nothing commits this transaction, so a scene's changes end with its round. Otherwise the
        // block on member 1001 would reach the rows after it.
        const Transaction undone(db);
        // Scenes are cut at a semicolon followed by a space, so no single statement may contain
        // that pair. An empty scene runs nothing.
        for (const QString& statement : each.scene.split("; ", Qt::SkipEmptyParts))
            db.run(statement);
        start(saleOf(1000, "1001"));
        enterCredit("01", 1000);
        EXPECT_THAT(refusal(), Mentions(each.refusal));
    }
}

// The earlier loan falls in the same month of the year before. Matching on the month without the
// year would find it and join the credit to it, or ask about it.
TEST_F(AssociateCredit, ALoanOfLastYearsMonthIsNotOfThisMonth) {
    atInstallation("0008");
    given("insert into faporcdisp values (0, 999999, 10)");
    given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nsaldocred, dfechaform) "
          "values ('T1', '1001', '01', 500, " +
          sampleDaySql() + " - interval '1 year')");
    start(saleOf(1000, "1001"));
    enterCredit("01", 1000);
    split->accept();
    EXPECT_TRUE(lines().at(0).nuevo_credito);
    EXPECT_THAT(user.questions, IsEmpty());
}

// Each table's read fails in turn while the credit is being accepted. A failed read must not look
// like an empty result, which would mean no restriction and no debt.
TEST_F(AssociateCredit, NoFailedReadGrantsTheCredit) {
    withQuirk("capacityChecked");
    given("update crcodlinea set ccappagfac = 'S'");
    for (const char* table : {"crrestricc", "crprestamo", "asmaestras"}) {
        start(saleOf(1000, "1001"));
        enterCredit("01", 1000);
        // Set after the credit is entered, so the failure falls within accept.
        db.sabotage = [&](const QString& statement) { return statement.contains(table); };
        EXPECT_FALSE(guarded(session, [&] { split->accept(); })) << table;
        db.sabotage = {};
        EXPECT_THAT(lines(), IsEmpty());
    }
}

// The function charges a hundredth of its fourth argument, so a sale of 10,000 owes 100 more.
// Choosing cash alone takes the charge off again, but once a credit of 6,000 is accepted it stays,
// and cash pays 10,100 - 6,000 = 4,100.
TEST_F(AssociateCredit, ChargesStayInTheTotalWhenCashPaysTheRest) {
    atInstallation("0027");
    given("drop function if exists usp_sel_raziz_calcucargosfact_filter");
    given("create function usp_sel_raziz_calcucargosfact_filter(varchar, varchar, varchar, numeric, numeric, numeric, "
          "numeric, numeric, varchar, varchar) returns table (nmontoapli numeric) language sql as 'select $4 / 100'");
    PaymentRequest request = saleOf(10000, "1001");
    request.prp_calccargos = request.prp_ccobracarg = true;
    start(request);
    enterCredit("01", 6000);
    EXPECT_EQ(split->sale().due(), 10100);
    split->choose("01");
    EXPECT_EQ(split->sale().due(), 10000);
    enterCredit("01", 6000);
    split->accept();
    split->choose("01");
    split->accept();
    EXPECT_THAT(summary(lines()), ElementsAre("99|6000|6000|01|", "01|4100|4100||"));
    EXPECT_EQ(calcular_totalpagado(lines()).charges, 100);
}

// Grace must be shorter than the term: with 3 payments, 3 of grace are refused and 2 are taken.
// The cash line accepted afterwards must leave those 2 on the credit.
TEST_F(AssociateCredit, GraceOutlivesLaterPaymentsAndMustFitTheTerm) {
    withQuirk("weeklyGrace");
    given("update astipoplan set cnombtipop = '1-SEMANAL' where ctipoplani = '01'");
    start(saleOf(1000, "1001"));
    enterCredit("01", 600, 3);
    draft().cuotagracia = 3;
    EXPECT_EQ(refusal(), "No fue posible guardar la forma de pago");
    draft().cuotagracia = 2;
    split->accept();
    split->choose("01");
    split->accept();
    EXPECT_EQ(lines().at(0).cuotagracia, 2);
}

TEST_F(AssociateCredit, TheReplicasNameIsCheckedBeforeItIsUsed) {
    withQuirk("creditInReplica");
    given("create schema replica");
    given("create function replica.usp_sel_disponiblecredito_filter(varchar, varchar) "
          "returns table (ndispo numeric, ncapaci numeric) language sql as 'select 777.0, 70.0'");
    // The 777 can come only from the function in the schema just created. The second name matches
    // no schema and holds a statement of its own, so it must end in a message and 0 available,
    // without being run.
    for (const auto& [name, available] : {std::pair{"replica", 777}, {"replica; drop table crprestamo --", 0}}) {
        // The name is bound as a value, so it reaches the table as it stands, semicolon and all.
        given("update faparametr set cdbreplcre = :name", {{"name", name}});
        start(saleOf(1000, "1001"));
        split->choose("99");
        EXPECT_EQ(split->credit().available().nmontodisp, available);
    }
    EXPECT_THAT(user.told(), Contains(Mentions("No existe la base de datos")));
}

// Functions in the database take the place of the usual term, rate and available amount.
TEST_F(AssociateCredit, TheDatabaseMaySetTermRateAndAvailableAmount) {
    given("create function usp_sel_plaztasrozezara_filter(varchar, varchar) returns table "
          "(mensaje varchar, plazofina integer, tasa numeric) language sql as $$ select '', 60, 0.0 $$");
    given("create function usp_sel_raziz_generardisponiblebloqueo_filter(varchar, varchar) returns table "
          "(aplica varchar, disponible numeric) language sql as $$ select 'S', 42.0 $$");
    withQuirk("termsBySeniority");
    start(saleOf(1000, "1001"));
    split->choose("99");
    EXPECT_EQ(draft().nnumepagos, 4);
    // The rate given is 0.0, so the instalment is a plain division, 1,000 / 4 = 250. A fifth
    // payment is then one past the term.
    EXPECT_EQ(draft().ncuotapres, 250);
    EXPECT_THAT(refusalOf([&] { enterCredit("01", 1000, 5); }), Mentions("basado en la antigüedad"));

    // The split is started again so that the blocked amount, 42, is read under the new setting.
    withQuirk("blockedAmounts");
    start(saleOf(1000, "1001"));
    split->choose("99");
    EXPECT_EQ(split->credit().available().nmontodisp, 42);
}

} // namespace
} // namespace nivar
