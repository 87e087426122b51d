#pragma once

#include "core/form_rights.h"
#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

/// Where a product lies in a warehouse, and how much of it there should be.
struct Placement {
    QString product;
    QString location;
    Decimal minimum;
    Decimal maximum;
};

/// The products that one warehouse carries: its stock rows, apart from their quantities.
/// A failed statement is a Refusal with the server's words.
class Assortment {
public:
    Assortment(Session& session, QString warehouse) : session_(session), warehouse_(std::move(warehouse)) {}

    /// The warehouses that the user may choose, and the categories: name and code. Each refuses when there are none.
    static Table warehouses(Session& session);
    static Table categories(Session& session);
    static Lookup productLookup(const Session& session);
    static QString locationMask(const Session& session);

    /// `orderedBy` is "cnumproduc", "cnomproduc", "ccateprodu" or "clocalizac".
    Table rows(bool onlyWithStock, const QString& orderedBy) const;
    /// The same list, a page at a time: at most `count` rows, those that follow `after` in the order.
    Table rows(bool onlyWithStock, const QString& orderedBy, const Row* after, qsizetype count) const;
    /// The product's first row; with no product, any row.
    std::optional<Row> find(const QString& product = {}) const;
    /// The name of a product that a warehouse can carry.
    std::optional<QString> nameOfStockable(const QString& product) const;

    /// Each write reads the form's right again first (`requirePostingRight`): taken since the form opened, it refuses
    /// and writes nothing.
    void add(const Placement& placement, const std::optional<PostingRight>& right = {}) const;
    /// Every product of the category, or of all of them, that the warehouse lacks.
    void addCategory(const std::optional<QString>& category, const std::optional<PostingRight>& right = {}) const;
    /// All the product's lots.
    void change(const Placement& placement, const std::optional<PostingRight>& right = {}) const;
    /// The rows that hold nothing, of one product or of all.
    void removeEmpty(const std::optional<QString>& product, const std::optional<PostingRight>& right = {}) const;

private:
    Sql select(const Sql& condition) const;
    Sql listed(bool onlyWithStock, const QString& orderedBy, const Row* after) const;

    Session& session_;
    QString warehouse_;
};

/// The assortment's listing, `inreinvent`.
std::vector<Layout> assortmentLayouts();

} // namespace nivar
