#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

namespace nivar {

class Session;

/// Which list prices a recomputation touches. Only products priced per list take part.
struct ListPriceScope {
    /// The products of one category ...
    std::optional<QString> category;
    /// ... or one product.
    std::optional<QString> product;
    /// Each row takes the product's own profit before its price is worked out; otherwise it keeps its own.
    bool productProfit = false;
};

/// Recomputes the list prices from the products' stored costs, as base × (1 + profit / 100), in one statement of its
/// own transaction, where the form's right is read again first (`requirePostingRight`). Answers how many rows it
/// changed.
int updateListPrices(Session& session, const ListPriceScope& scope, const std::optional<PostingRight>& right = {});

/// The right that every recomputation of the list prices made by a user reads: the list prices' own form's right to
/// process, wherever it is pressed (that form, or the product form's "Actualizar listas de precios").
PostingRight listPricesUpdateRight();

/// Gives every product's row of that list the profit, leaving the prices until they are recomputed.
void setListProfit(Session& session, const QString& ccodtipcli, Decimal nmtoutilid);

/// The key of a product's row in a list.
QString listPriceKey(const QString& cnumproduc, const QString& ccodtipcli);

} // namespace nivar
