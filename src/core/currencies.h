#pragma once

#include "core/consolidation.h"
#include "core/user.h"
#include "db/connection.h"

namespace nivar {

enum class RateSide { Buy, Sell };

struct RateResult {
    /// Whether the rate was found.
    bool lok = false;
    /// Why not.
    QString cmensaje;
    /// Local currency for one unit of the currency.
    Decimal ncambio;
};

struct AmountResult {
    /// Whether the conversion was made.
    bool lok = false;
    /// Why not.
    QString cmensaje;
    /// The converted amount, with four decimals.
    Decimal nmonto;
};

struct Conversion {
    Decimal amount;
    QString from;
    QString to;
    RateSide fromSide = RateSide::Sell;
    RateSide toSide = RateSide::Sell;
    /// The work date when not given.
    QDate day;
};

/// What prgtipocamb answers for a failed read or an unknown account, and for a day without a rate.
constexpr int rateFailed = -1;
constexpr int rateMissing = -2;

/// How a posting words those two refusals.
struct RateRefusals {
    Message failed = "No fue posible obtener el tipo de cambio.";
    Message missing = "Debe definir el tipo de cambio para el día de hoy.";
};

/// The currencies of one day, for the length of one operation: the local currency, each rate and each account's
/// range are read once. A stored rate of zero counts as missing.
class ExchangeRates {
public:
    /// Without a day, the work date.
    explicit ExchangeRates(Session& session, QDate day = {}, SourceDatabase source = {});

    /// The local currency of the accounting parameters; empty when none is set.
    QString localCurrency();
    /// Whether that code is in the table of currencies.
    bool localCurrencyIsDefined();
    bool isLocal(const QString& currency);
    /// The select that reads the local currency, for an operation that reads it in a request of its own making; the
    /// row that it answers, if any, goes to `take`.
    QString localCurrencySelect();
    void take(const std::optional<Row>& local);

    /// The currency's rate. A failed statement is reported and becomes the result's message.
    RateResult getcambio(const QString& currency, RateSide side = RateSide::Sell);
    /// The amount in another currency, by way of the local one.
    AmountResult getmontocambio(Decimal amount, const QString& from, const QString& to);

    /// The rate of a journal line, unrounded: 1 in the local currency, else that of the side given or, without one,
    /// of the side that the account's range takes. `rateFailed` for an unknown account, or `rateMissing`.
    Decimal prgtipocamb(const QString& currency, const QString& account, std::optional<RateSide> side = {});
    /// The same, refusing in place of those two answers.
    Decimal requiredRate(const QString& currency, const QString& account, const RateRefusals& refusals = {},
                         std::optional<RateSide> side = {});

private:
    const Row& local();
    const std::optional<Row>& ratesOf(const QString& currency);
    std::optional<RateSide> sideOf(const QString& account);

    Session& session_;
    QDate day_;
    SourceDatabase source_;
    std::optional<Row> local_;
    std::map<QString, std::optional<Row>> rates_;
    std::map<QString, std::optional<RateSide>> sides_;
};

/// The local currency's code; empty after a message.
QString getmoneda(Session& session);

/// A currency's rate on a day, by default the work date.
RateResult getcambio(Session& session, const QString& currency, QDate day = {}, RateSide side = RateSide::Sell);
/// As getcambio, from the consolidation database where that is in use.
RateResult getcambio2(Session& session, const QString& currency, QDate day = {}, RateSide side = RateSide::Sell);

/// An amount in another currency.
AmountResult getmontocambio(Session& session, const Conversion& conversion);
/// As getmontocambio, with the target currency's rate from getcambio2.
AmountResult getmontocambio2(Session& session, const Conversion& conversion);
/// As getmontocambio, for purchases: one installation always values the amount at the sell rate.
AmountResult prgmtocamb(Session& session, Conversion conversion);

/// The rate of a journal line on the work date, as ExchangeRates gives it; a failed statement is reported and
/// answers `rateFailed`. A kind that begins "VE" asks for the sell rate, "CO" for the buy rate.
Decimal prgtipocamb(Session& session, const QString& currency, const QString& account, const QString& kind = {});
/// The rate of a journal line on another day, always by the account's range.
Decimal prgtipocamb(Session& session, const QString& currency, const QString& account, QDate day);

} // namespace nivar
