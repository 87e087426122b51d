#pragma once

#include "sales/entry/line_entry.h"
#include "sales/entry/sale_terms.h"
#include "sales/sales_register.h"

namespace nivar {

struct WarehouseChoice;

/// How `cargar_producto` is called.
struct LoadOptions {
    /// The warehouse to read stock in, which may be none; without one the load chooses.
    std::optional<QString> warehouse;
    /// Keep the description typed.
    bool keepDescription = false;
    /// Keep a price that is not 0, and the discount.
    bool keepPrice = false;
    /// Loaded from the code field: rentals are checked too.
    bool fromCode = false;
};

/// Loads products into the line-entry fields of one register.
class ProductLoader {
public:
    /// `warehouses` is the register's list of warehouses, as the line's list shows it.
    ProductLoader(Session& session, const SalesRegister& till, const std::vector<WarehouseChoice>& warehouses);

    /// `cargar_producto`: description, unit, cost, price, tax, warehouse, stock, lot, flags and default discount,
    /// then the line's amounts. Refuses with its message; nothing is done for an empty code.
    void load(LineEntry& line, const SaleTerms& terms, const LoadOptions& options) const;
    /// `cargar_lote`: proposes the lot to sell first in the line's warehouse.
    void proposeLot(LineEntry& line) const;
    /// The stock shown for the line's warehouse and lot.
    Decimal shownStock(const LineEntry& line) const;
    /// The warehouse's name as the line's list shows it.
    QString warehouseName(const QString& code) const;

private:
    Row readProduct(LineEntry& line) const;
    void readStock(LineEntry& line) const;
    QString lowestStockedWarehouse(const LineEntry& line) const;
    Decimal unitCost(const LineEntry& line, const Row& product) const;
    Decimal salePrice(const LineEntry& line, const Row& product, const SaleTerms& terms) const;
    void applyQuantityRule(LineEntry& line, const Row& product) const;
    void applyDefaultDiscount(LineEntry& line, const Row& product, const SaleTerms& terms,
                              const LoadOptions& options) const;

    Session& session_;
    const SalesRegister& till_;
    const std::vector<WarehouseChoice>& warehouses_;
};

} // namespace nivar
