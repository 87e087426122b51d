#pragma once

#include "base/table.h"

namespace nivar {

class Statements;

/// An order as stored: its header and its lines in the order they were entered, each line with its warehouse's name
/// `cdesbodega` (empty without one) and the product's `cmarcaprod`, `cmodelopro`, `cnomproduc` and current tax
/// percentage `nimpuestosprod`.
struct StoredOrder {
    Row header;
    Table lines;
};

/// The order of that number, whatever its state; nothing when there is none.
std::optional<StoredOrder> readStoredOrder(const Statements& db, const QString& cnumpedido);

} // namespace nivar
