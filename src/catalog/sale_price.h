#pragma once

#include "core/currencies.h"

namespace nivar {

/// A product's unit sale price in a price list, before discounts and taxes and unrounded; 0 after a message. `cost` is
/// its unit cost in local currency. Without a currency the price is in the local one.
Decimal precioventa(Session& session, const QString& product, const QString& priceList, Decimal cost,
                    const QString& currency = {});
/// The same for a row of `inproducto` already read. When the row also holds its category's `nporcutil` and the rates
/// are known, only a product priced per list takes a request.
Decimal precioventa(Session& session, ExchangeRates& rates, const Row& product, const QString& priceList, Decimal cost,
                    const QString& currency = {});
/// As precioventa, from the consolidation database where that is in use.
Decimal precioventa2(Session& session, const QString& product, const QString& priceList, Decimal cost,
                     const QString& currency = {});

} // namespace nivar
