/*
 * Finds exchange rates against the local currency and converts amounts with them. ExchangeRates
 * serves one day and one source database, and keeps the local currency, the rates and the side of
 * each account once read, so one object should serve a whole run of lines. Failures take two
 * forms: getcambio and the conversions answer with lok and a message, while prgtipocamb answers
 * with the markers rateMissing and rateFailed. The free functions wrap the class for single
 * questions and differ in the day, the side and the database they choose.
 */
#include "core/currencies.h"

#include "base/dates.h"
#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Inside the suite, this installation also takes its cost accounts at the buy rate.
NIVAR_QUIRK(costsAtBuyRate, "0307");
/// This installation takes only liabilities and equity at the sell rate.
NIVAR_QUIRK(onlyLiabilitiesAtSellRate, "E036");
/// Inside the suite, this installation values purchases at the sell rate whatever is asked.
NIVAR_QUIRK(purchasesAtSellRate, "E036");

// The first letter of the account's range decides. At the installation of
// onlyLiabilitiesAtSellRate, P and K sell and the rest buy; elsewhere A, G, K and D buy and the
// rest sell, except C where costsAtBuyRate applies inside the suite. K therefore changes sides
// between the two rules.
RateSide sideOfRange(const Session& session, const QString& range) {
    const QString letter = range.left(1);
    if (session.fnc_eselcliente(onlyLiabilitiesAtSellRate))
        return isOneOf(letter, {"P", "K"}) ? RateSide::Sell : RateSide::Buy;
    const bool cost = same(letter, "C") && session.mirvol && session.fnc_eselcliente(costsAtBuyRate);
    return cost || isOneOf(letter, {"A", "G", "K", "D"}) ? RateSide::Buy : RateSide::Sell;
}

/// Zero when there is none.
Decimal rateIn(const std::optional<Row>& rates, RateSide side) {
    return rates ? rates->number(side == RateSide::Buy ? "ntipocamco" : "ntipocamve") : Decimal();
}

/// Runs a read. Its failure is reported, and the server's words are the answer.
std::optional<QString> failureOf(Session& session, const std::function<void()>& read) {
    // An empty answer means that the read succeeded.
    const std::optional<DbError> error = session.db.attempt(read);
    if (!error)
        return std::nullopt;
    erroress(session, *error);
    return error->description;
}

// The target rate comes as a function so that it is read only once the source rate is known, and a
// failure there is not followed by a second one.
AmountResult converted(Decimal amount, const RateResult& from, const std::function<RateResult()>& targetRate) {
    if (!from.lok)
        return {.cmensaje = from.cmensaje};
    const RateResult to = targetRate();
    if (!to.lok)
        return {.cmensaje = to.cmensaje};
    // Rates are local units per foreign unit: 100 at 36.5 into a currency at 40 gives 3650 / 40 =
    // 91.25. The divisor is not zero, because getcambio reports a zero rate as a failure.
    return {.lok = true, .nmonto = (amount * from.ncambio / to.ncambio).rounded(4)};
}

Decimal lineRateOn(Session& session, QDate day, const QString& currency, const QString& account,
                   std::optional<RateSide> side) {
    // Remains the answer when the read fails, since tolerate reports the error and the assignment
    // never happens.
    Decimal rate = rateFailed;
    tolerate(session, [&] { rate = ExchangeRates(session, day).prgtipocamb(currency, account, side); });
    return rate;
}

} // namespace

ExchangeRates::ExchangeRates(Session& session, QDate day, SourceDatabase source)
    : session_(session), day_(day.isValid() ? day : session.workDate()), source_(std::move(source)) {}

QString ExchangeRates::localCurrencySelect() {
    // The left join keeps the parameter row even when its currency is not in comoneda; the empty
    // ccodmoneda is how localCurrencyIsDefined can tell.
    return QString("select p.cmonelocal, m.ccodmoneda from %1 p left join %2 m on m.ccodmoneda = p.cmonelocal")
        .arg(source_.table(session_, "coparametr"), source_.table(session_, "comoneda"));
}

void ExchangeRates::take(const std::optional<Row>& local) {
    // A missing parameter row is kept as blanks, so it is not asked for again and the local
    // currency reads as empty.
    local_ = local.value_or(Row{{"cmonelocal", ""}, {"ccodmoneda", ""}});
}

const Row& ExchangeRates::local() {
    if (!local_)
        take(session_.db.row(localCurrencySelect()));
    return *local_;
}

QString ExchangeRates::localCurrency() {
    return local().text("cmonelocal");
}

bool ExchangeRates::localCurrencyIsDefined() {
    return !local()["ccodmoneda"].isEmpty();
}

bool ExchangeRates::isLocal(const QString& currency) {
    return same(currency, localCurrency());
}

// A day without rates is remembered as well, which is why contains is tested and not the value. A
// failed read throws before anything is stored, so the next call tries again.
const std::optional<Row>& ExchangeRates::ratesOf(const QString& currency) {
    if (!rates_.contains(currency)) {
        rates_[currency] =
            session_.db.find(source_.table(session_, "cotipocambio"), {{"ccodmoneda", currency}, {"dfechatipo", day_}});
    }
    return rates_[currency];
}

std::optional<RateSide> ExchangeRates::sideOf(const QString& account) {
    if (!sides_.contains(account)) {
        // The account is looked up in the company's own cocatalogo, even when the rates come from
        // the consolidation database. An unknown account gives no side.
        const auto row = session_.db.find("cocatalogo", {{"ccuentacon", account}});
        sides_[account] = row ? std::optional(sideOfRange(session_, row->text("crangocont"))) : std::nullopt;
    }
    return sides_[account];
}

RateResult ExchangeRates::getcambio(const QString& currency, RateSide side) {
    // The first read is done here, under failureOf, so that isLocal below finds the row in memory
    // and cannot fail on the database. The rates are treated the same way further down.
    if (const auto failure = local_ ? std::nullopt : failureOf(session_, [&] { local(); }))
        return {.cmensaje = "Error verificando el tipo de moneda local. \n" + *failure};
    if (isLocal(currency))
        return {.lok = true, .ncambio = 1};

    if (const auto failure = rates_.contains(currency) ? std::nullopt : failureOf(session_, [&] { ratesOf(currency); }))
        return {.cmensaje = "Error caragando los datos del tipo de cambio.\n" + *failure};
    const Decimal rate = rateIn(ratesOf(currency), side);
    if (rate.isZero()) {
        return {.cmensaje = QString("No está definido el tipo de cambio para la moneda %1 al día %2.")
                                .arg(currency.trimmed(), dateText(day_))};
    }
    return {.lok = true, .ncambio = rate};
}

AmountResult ExchangeRates::getmontocambio(Decimal amount, const QString& from, const QString& to) {
    return converted(amount, getcambio(from), [&] { return getcambio(to); });
}

// Database errors pass through to the caller here, unlike in getcambio. The rates are checked
// before the account, so a currency without rates gives rateMissing even for an unknown account;
// rateFailed means that no side was given and the account has none.
Decimal ExchangeRates::prgtipocamb(const QString& currency, const QString& account, std::optional<RateSide> side) {
    if (isLocal(currency))
        return 1;
    if (!ratesOf(currency))
        return rateMissing;
    if (!side)
        side = sideOf(account);
    if (!side)
        return rateFailed;
    const Decimal rate = rateIn(ratesOf(currency), *side);
    return rate.isZero() ? rateMissing : rate;
}

Decimal ExchangeRates::requiredRate(const QString& currency, const QString& account, const RateRefusals& refusals,
                                    std::optional<RateSide> side) {
    // Turns both markers into refusals, so a returned rate can be used in a calculation without
    // testing for them.
    const Decimal rate = explaining(refusals.failed, [&] { return prgtipocamb(currency, account, side); });
    refuseIf(rate == rateFailed, refusals.failed);
    refuseIf(rate == rateMissing, refusals.missing);
    return rate;
}

QString getmoneda(Session& session) {
    ExchangeRates rates(session);
    // Reads the local currency ahead of time, so that the calls after it use the row in memory and
    // need no protection of their own.
    if (!tolerate(session, [&] { explaining({"{error}", Icon::Stop}, [&] { rates.localCurrency(); }); }))
        return {};
    if (rates.localCurrencyIsDefined())
        return rates.localCurrency();
    session.user.tell({"No está definida la moneda local en parámetros contables", Icon::Stop});
    return {};
}

RateResult getcambio(Session& session, const QString& currency, QDate day, RateSide side) {
    return ExchangeRates(session, day).getcambio(currency, side);
}

RateResult getcambio2(Session& session, const QString& currency, QDate day, RateSide side) {
    SourceDatabase source;
    // Finding the consolidation database is itself a read that can fail; its error ends the call
    // before any rate is looked up.
    if (const auto failure = failureOf(session, [&] { source = SourceDatabase::consolidation(session); }))
        return {.cmensaje = *failure};
    return ExchangeRates(session, day, source).getcambio(currency, side);
}

AmountResult getmontocambio(Session& session, const Conversion& conversion) {
    // One object serves both currencies, so the local currency is read once.
    ExchangeRates rates(session, conversion.day);
    return converted(conversion.amount, rates.getcambio(conversion.from, conversion.fromSide),
                     [&] { return rates.getcambio(conversion.to, conversion.toSide); });
}

AmountResult getmontocambio2(Session& session, const Conversion& conversion) {
    // The source rate comes from the company's own database and the target rate from the
    // consolidation database where that is in use, so the two sides need separate objects.
    return converted(conversion.amount, getcambio(session, conversion.from, conversion.day, conversion.fromSide),
                     [&] { return getcambio2(session, conversion.to, conversion.day, conversion.toSide); });
}

AmountResult prgmtocamb(Session& session, Conversion conversion) {
    // Overrides the side the caller asked for; the conversion is a copy, so the caller's own stays
    // as it was.
    if (session.mirvol && session.fnc_eselcliente(purchasesAtSellRate))
        conversion.fromSide = RateSide::Sell;
    return getmontocambio(session, conversion);
}

Decimal prgtipocamb(Session& session, const QString& currency, const QString& account, const QString& kind) {
    // A kind that starts with neither VE nor CO leaves the side open, and the account's range then
    // decides it.
    std::optional<RateSide> side;
    if (kind.startsWith("VE"))
        side = RateSide::Sell;
    else if (kind.startsWith("CO"))
        side = RateSide::Buy;
    return lineRateOn(session, session.workDate(), currency, account, side);
}

Decimal prgtipocamb(Session& session, const QString& currency, const QString& account, QDate day) {
    return lineRateOn(session, day, currency, account, std::nullopt);
}

} // namespace nivar
