/*
 * Works out a product's unit sale price and gives it in the currency asked for. The local currency
 * is established first; then the fixed price and margin that apply are picked, and the price is
 * computed in the product's own currency before the final conversion. The public functions differ
 * in where the product row and its tables come from. A refusal on this path is thrown up to
 * zeroAfterFailure, which ends it as 0.
 */
#include "catalog/sale_price.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Stops the pricing, under the title of the routine that prices.
Message failure(const QString& text) {
    return stop(text, "biblioteca.precioventa");
}

/// A fixed price and a margin in percent; the product says which of them counts.
struct PriceTerms {
    Decimal fixedPrice;
    // In percent: 25 gives a factor of 1.25.
    Decimal margin;
};

// Holds references to the session and the rates, so it must not outlive them; the functions below
// use it within a single call.
class Pricing {
public:
    Pricing(Session& session, ExchangeRates& rates, SourceDatabase source = {})
        : session_(session), rates_(rates), source_(std::move(source)) {}

    Row product(const QString& code) {
        const auto row = read("{error}", "inproducto", {{"cnumproduc", code}});
        refuseIf(!row, failure("Producto no encontrado"));
        return *row;
    }

    // The cost comes in local currency and the arithmetic runs in the product's own. A cost that
    // converts to 2.00 with a margin of 25 gives 2.00 × 1.25 = 2.50, which is then converted to
    // the wanted currency.
    Decimal price(const Row& product, const QString& priceList, Decimal cost, const QString& localCurrency,
                  const QString& wantedCurrency) {
        const QString currency = product.text("ccodmoneda");
        if (product.yes("ccalcpreci"))
            cost = converted(cost, localCurrency, currency, "Error calculando tipo de cambio");

        const PriceTerms terms = termsOf(product, priceList);
        const Decimal markUp = 1 + terms.margin / 100;
        Decimal price = terms.fixedPrice;
        // The replacement cost goes before the unit cost when both flags are on; the fixed price
        // stands when both are "N".
        if (!same(product.text("cpreciorea"), "N"))
            price = product.number("npreciorea") * markUp;
        else if (!same(product.text("ccalcpreci"), "N"))
            price = cost * markUp;
        return converted(price, currency, wantedCurrency.trimmed().isEmpty() ? localCurrency : wantedCurrency,
                         "Error consultando tipo de cambio");
    }

private:
    // A database error is thrown with the caller's text; a row that does not exist comes back
    // empty, so that the caller refuses it in its own words.
    std::optional<Row> read(const QString& failureText, const QString& table, const Values& key) {
        std::optional<Row> row;
        if (const auto error =
                session_.db.attempt([&] { row = session_.db.find(source_.table(session_, table), key); }))
            throw recordedRefusal(session_, *error, failure(failureText));
        return row;
    }

    // Equal currencies return before a rate is asked for, so a price that stays in one currency
    // needs no exchange rate.
    Decimal converted(Decimal amount, const QString& from, const QString& to, const QString& failureText) {
        if (same(from, to))
            return amount;
        const AmountResult result = rates_.getmontocambio(amount, from, to);
        refuseIf(!result.lok, failure(result.cmensaje + '\n' + failureText));
        return result.nmonto;
    }

    // A margin joined to the product row saves reading the category, and a joined 0 counts as
    // known.
    Decimal categoryMargin(const Row& product) {
        if (const Value joined = product.optional("nporcutil"); !joined.isNull())
            return joined.number();
        const auto category = read("{error}\nError consultando porcentaje de utilidad de la categoría del producto",
                                   "incateprod", product.values({"ccateprodu"}));
        refuseIf(!category, failure("Porcentaje de utilidad de la categoría del producto no definido"));
        return category->number("nporcutil");
    }

    /// A category's margin overrides both the price list and the product's own.
    PriceTerms termsOf(const Row& product, const QString& priceList) {
        // The list is not read in this case, so a product missing from it is still priced. With 30
        // in the category and 10 in the list, 30 applies; a category margin of 0 leaves the choice
        // to the list or the product.
        if (const Decimal margin = categoryMargin(product); margin > 0)
            return {product.number("nprecioven"), margin};
        const Row terms = product.yes("cvariaprec") ? listed(product.text("cnumproduc"), priceList) : product;
        return {terms.number("nprecioven"), terms.number("nmtoutilid")};
    }

    Row listed(const QString& product, const QString& priceList) {
        const auto row = read("{error}\nError consultando precio por lista de precios/tipo cliente", "inutilprod",
                              {{"cnumproduc", product}, {"ccodtipcli", priceList}});
        refuseIf(!row, {"El producto " + product + " no está asignado a la lista de precios seleccionada.",
                        Icon::Information, "CONTROL"});
        return *row;
    }

    Session& session_;
    ExchangeRates& rates_;
    SourceDatabase source_;
};

QString requiredLocalCurrency(ExchangeRates& rates) {
    refuseIf(!explaining(failure("{error}"), [&] { return rates.localCurrencyIsDefined(); }),
             failure("Moneda local no establecida"));
    return rates.localCurrency();
}

Decimal priceFrom(Session& session, const SourceDatabase& source, const QString& product, const QString& priceList,
                  Decimal cost, const QString& currency) {
    ExchangeRates rates(session);
    // The consolidation database names the local currency, but the rates are always the company's own.
    ExchangeRates consolidated(session, {}, source);
    const QString local = requiredLocalCurrency(source.isConsolidation() ? consolidated : rates);
    Pricing pricing(session, rates, source);
    return pricing.price(pricing.product(product), priceList, cost, local, currency);
}

// The price keeps its initial value when the query throws, so the result alone does not tell a
// failure from a genuine price of 0.
Decimal zeroAfterFailure(Session& session, const std::function<Decimal()>& query) {
    Decimal price;
    guarded(session, [&] { price = query(); });
    return price;
}

} // namespace

Decimal precioventa(Session& session, const QString& product, const QString& priceList, Decimal cost,
                    const QString& currency) {
    return zeroAfterFailure(session, [&] { return priceFrom(session, {}, product, priceList, cost, currency); });
}

Decimal precioventa(Session& session, ExchangeRates& rates, const Row& product, const QString& priceList, Decimal cost,
                    const QString& currency) {
    return zeroAfterFailure(session, [&] {
        return Pricing(session, rates).price(product, priceList, cost, requiredLocalCurrency(rates), currency);
    });
}

// The source is looked up inside the guarded call, so a failure there also ends as 0.
Decimal precioventa2(Session& session, const QString& product, const QString& priceList, Decimal cost,
                     const QString& currency) {
    return zeroAfterFailure(session, [&] {
        return priceFrom(session, SourceDatabase::consolidation(session), product, priceList, cost, currency);
    });
}

} // namespace nivar
