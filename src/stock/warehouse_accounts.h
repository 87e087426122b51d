#pragma once

#include "base/refusal.h"
#include "base/row.h"

#include <optional>

namespace nivar {

/// What `fnc_cuentasbodega` answers of a warehouse.
struct WarehouseAccountsUse {
    /// The warehouse carries its own accounts for the movements of its stock, in place of its products' categories'.
    bool own = false;
    /// Why that cannot be told: the warehouse's set-up is inconsistent. Empty otherwise.
    std::optional<Message> inconsistency;
};

/// `fnc_cuentasbodega`: whether the warehouse, a row of `inbodegas` with its `cuticuenbo`, uses its own accounts. A
/// warehouse that is not there, or whose flag is neither "S" nor "N", answers no with the message that says so.
WarehouseAccountsUse fnc_cuentasbodega(const QString& code, const Row* warehouse);

} // namespace nivar
