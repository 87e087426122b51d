/*
 * Conversions between currencies, the choice between buying and selling rate, and the small
 * accounting settings around them are checked against a few fixed rates. The fixture sets the work
 * date, the rates and one account for each account range; the tests then vary installation, host
 * and failing reads. Functions that return a result carry their failure in it, while prgtipocamb
 * answers with the special values rateMissing and rateFailed. ExchangeRates keeps what it has read
 * for one operation.
 */
#include "core/account_mask.h"
#include "core/currencies.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// On the work date "USD" is bought at 490 and sold at 500, and "EUR" at 540 and 550.
class Currencies : public Scenario {
protected:
    Currencies() {
        // Conversions that name no day use this date. The USD row of the following day has very
        // different rates, 1 and 2, so a rate of the wrong day shows at once.
        session.vpbdfechahoy = QDate(2001, 2, 3).startOfDay();
        given("insert into cotipocambio values ('USD', '2001-02-03', 490, 500), ('EUR', '2001-02-03', 540, 550), "
              "('USD', '2001-02-04', 1, 2), ('NIL', '2001-02-03', 0, 0)");
        given(
            "insert into cocatalogo (ccuentacon, crangocont) select r, r from unnest(array['a', 'P', 'K', 'C', 'I']) r");
    }

    /// The dollar's rate for accounts of the ranges a, P, K, C and I.
    QString ratesByRange() {
        QStringList rates;
        for (const char* account : {"a", "P", "K", "C", "I"})
            rates += prgtipocamb(session, "USD", account).toString();
        return rates.join(' ');
    }
};

TEST_F(Currencies, AmountsConvertByWayOfTheLocalCurrency) {
    // Both steps use the selling rate: 100 × 500 / 550 = 90.9091. The next line names its own day,
    // whose selling rate of 2 turns 3 dollars into 6 of the local currency 001.
    EXPECT_EQ(getmontocambio(session, {100, "USD", "EUR"}).nmonto, 90.9091_d);
    EXPECT_EQ(getmontocambio(session, {.amount = 3, .from = "USD", .to = "001", .day = QDate(2001, 2, 4)}).nmonto, 6);
    const Conversion atBuyRate{1, "USD", "001", RateSide::Buy};
    EXPECT_EQ(prgmtocamb(session, atBuyRate).nmonto, 490);
    // Under this host the same request for the buying side is answered with the selling rate.
    session.mirvol = Host{"E036"};
    EXPECT_EQ(prgmtocamb(session, atBuyRate).nmonto, 500);
}

// A stored rate of zero is treated like a missing row. The message is only returned, so the user
// has been told nothing by the end.
TEST_F(Currencies, AMissingOrZeroRateIsAMessageAndNoAmount) {
    for (const QString currency : {"YEN", "NIL"}) {
        const AmountResult result = getmontocambio(session, {100, "USD", currency});
        EXPECT_FALSE(result.lok);
        EXPECT_EQ(result.cmensaje,
                  "No está definido el tipo de cambio para la moneda " + currency + " al día 03/02/2001.");
        EXPECT_EQ(prgtipocamb(session, currency, "P"), rateMissing);
    }
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(Currencies, AFailedReadIsReportedAndAnswered) {
    // Statements that mention the rates table are made to fail. In contrast to a missing rate,
    // each of the two calls then tells the user itself.
    db.sabotage = [](const QString& statement) { return statement.contains("cotipocambio"); };
    EXPECT_THAT(getcambio(session, "USD").cmensaje, Mentions("Error caragando los datos del tipo de cambio.\n"));
    EXPECT_EQ(prgtipocamb(session, "USD", "P"), rateFailed);
    EXPECT_EQ(user.told().size(), 2);
}

TEST_F(Currencies, AJournalLineTakesTheSideOfItsAccount) {
    EXPECT_EQ(ratesByRange(), "490 500 490 500 500");
    EXPECT_EQ(prgtipocamb(session, "USD", "a", "VE"), 500);
    EXPECT_EQ(prgtipocamb(session, "USD", "a", QDate(2001, 2, 4)), 1);
    EXPECT_EQ(prgtipocamb(session, "USD", "none"), rateFailed);
    EXPECT_EQ(prgtipocamb(session, "001", "none"), 1);
    atInstallation("E036");
    EXPECT_EQ(ratesByRange(), "490 500 500 490 490");
    atInstallation("0307");
    EXPECT_EQ(ratesByRange(), "490 500 490 500 500");
    // The host matters apart from the installation: with host 0307 as well, C alone changes, from
    // 500 to 490.
    session.mirvol = Host{"0307"};
    EXPECT_EQ(ratesByRange(), "490 500 490 490 500");
}

TEST_F(Currencies, OneOperationReadsEachThingOnce) {
    // The three passes need three requests between them, so the second and third read nothing
    // again. At 500, 1000 of the local currency makes 2 dollars.
    ExchangeRates rates(session);
    const qint64 start = db.requests();
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(rates.requiredRate("USD", "P"), 500);
        EXPECT_EQ(rates.getmontocambio(1000, "001", "USD").nmonto, 2);
    }
    EXPECT_EQ(db.requests() - start, 3);
    EXPECT_THAT(refusalOf([&] { rates.requiredRate("YEN", "P"); }), Mentions("Debe definir el tipo de cambio"));
}

TEST_F(Currencies, TheConsolidationDatabaseGivesOnlyTheTargetsRate) {
    // The central copy has a selling rate of 250 in every row, so a result shows which database
    // its rate came from.
    given("create schema central");
    given("create table central.coparametr as select * from coparametr");
    given("create table central.comoneda as select * from comoneda");
    given("create table central.cotipocambio as select ccodmoneda, dfechatipo, 0 as ntipocamco, 250 as ntipocamve "
          "from cotipocambio");
    given("update faparametr set cconsolida = 'S', cbasedatos = 'central'");
    EXPECT_EQ(getcambio2(session, "USD").ncambio, 500);
    // Until this setting is on, getcambio2 reads the company's own 500. With it, the source keeps
    // 500 and the target takes the central 250, hence 1 × 500 / 250 = 2.
    withQuirk("consolidating");
    EXPECT_EQ(getmontocambio2(session, {1, "USD", "EUR"}).nmonto, 2);
}

TEST_F(Currencies, TheLocalCurrencyMustBeACurrency) {
    EXPECT_EQ(getmoneda(session), "001");
    // A code that is not among the currencies yields an empty text and a message to the user, not
    // the invalid code.
    given("update coparametr set cmonelocal = 'XXX'");
    EXPECT_EQ(getmoneda(session), "");
    EXPECT_THAT(user.told(), ElementsAre("No está definida la moneda local en parámetros contables"));
}

TEST_F(Currencies, TheAccountMaskFollowsTheAccountingInterface) {
    // The old rows go first, so the mask inserted next is the one there is to find. An empty
    // interface has no mask.
    given("delete from pm30.param01");
    given("insert into pm30.param01 (mascara) values ('99-99')");
    for (const auto& [interface, mask] : {std::pair{"RT80", "9-99-99-999"}, {"PM30", "99-99"}, {"", ""}}) {
        session.interfase = interface;
        EXPECT_EQ(getmascara(session), mask);
    }
}

} // namespace
} // namespace nivar
