#pragma once

#include "base/refusal.h"
#include "base/row.h"
#include "db/statements.h"

#include <map>
#include <optional>

namespace nivar {

class StockPosting;

/// A warehouse as a posting reads it before its counters: its row of `inbodegas` with those columns (its name, its
/// accounts, its cost centre). Refuses with `missing` when there is no such warehouse.
Row readWarehouseAccounts(const Statements& db, const QString& code, const QString& columns, const Message& missing);

/// The categories of the products that `stock` has locked, each its row of `incateprod` with `ccateprodu` and those
/// columns (its accounts), by its code in upper case: one request, or none when no product has a category.
std::map<QString, Row> readCategoryAccounts(const Statements& db, const StockPosting& stock,
                                            const QStringList& products, const QString& columns);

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
