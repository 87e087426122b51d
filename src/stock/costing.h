#pragma once

#include "stock/stock_move.h"

/// The costing service for one product. A document with many lines moves its stock through StockPosting instead.
namespace nivar {

/// What the service answers when the quantity cannot be costed, and when a layer or a stock row could not be written.
constexpr int notCosted = -1;
constexpr int stockNotWritten = -2;

enum class StockUpdate { No, Yes };

/// The total cost of the quantity in local currency, or one of those two answers, without a message. With the update
/// it also moves layers and stock, all or nothing, with the product locked.
Decimal getcosto(Session& session, const StockMove& move, StockUpdate update = StockUpdate::No);
/// The cost without the update, for a row of `inproducto` already read: one request under "F" and "L", else none.
Decimal getcosto(Session& session, const Row& product, const StockMove& move);
/// As getcosto, without the installations' procedures for lots, and reporting a failed statement.
Decimal costoprodu(Session& session, const StockMove& move, StockUpdate update = StockUpdate::No);

} // namespace nivar
