#pragma once

#include "base/table.h"
#include "core/installations.h"
#include "db/sql.h"

/// What the request and order screens read of products and operation types, as each installation reads it.
namespace nivar {

class Session;

/// Installations whose product look-up shows the price, which a chosen product brings to the line.
NIVAR_QUIRK(looksUpProductPrice, "0343");

/// A product as a line shows it.
struct OrderProduct {
    QString cunimedida;
    Decimal nexistenci;
    Decimal nimpuestos;
    /// The price that a product typed or chosen brings, where the installation prices so: its own price, or that of
    /// its latest purchase.
    std::optional<Decimal> price;
};

/// Where the installation offers active products only, the condition that keeps the others out; empty otherwise.
Sql activeProductsOnly(Session& session, const QString& alias = {});
/// The product, unless there is none (or none active where only those are offered). Throws DbError, explained.
std::optional<OrderProduct> readOrderProduct(Session& session, const QString& code);
/// The product's description; empty when there is none.
QString productDescription(Session& session, const QString& code);
/// The look-up's condition for the order warehouse (installation 0114): products that keep no stock or, when
/// `keepingStock`, those that keep it and have a row in the warehouse or none anywhere.
Sql orderWarehouseProducts(bool keepingStock, const QString& warehouse);
/// Installation E039 inside the suite's shell: the account of the product's budget code, empty when there is none;
/// nothing elsewhere.
std::optional<QString> budgetAccountOf(Session& session, const QString& product);

/// A request's operation types: those of the purchase tax form and those offered to every supplier (`cdesoperac`,
/// `ccodoperac`).
Table requestOperationTypes(Session& session);
/// The codes that the order's supplier allows (`cur_operacsele`): its own and "00", sorted.
QStringList allowedOperationTypes(Session& session, const QString& supplier);
/// The tax form's types that the supplier is assigned and those offered to every supplier.
Table suppliersOperationTypes(Session& session, const QString& supplier);

} // namespace nivar
