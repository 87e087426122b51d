#pragma once

#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

/// Whether the pro-rata tax applies to purchases and sales.
bool func_reformfiscal_invcompraven(Session& session);

Lookup warehouseLookup();
/// Print formats: name and code.
Table warehousePrintFormats(Session& session);
void refuseIfWarehouseHasStock(Session& session, const QString& ccodbodega);
void printWarehouses(Session& session);

enum class CostCentres { OpenToInventory, All };
Lookup costCentreLookup(CostCentres which);
/// Its name, or a text that says it was not found.
QString costCentreName(Session& session, CostCentres which, const QString& ccodcentro);

/// The active users: `ccodigousu`, `cnomusuari`, and whether each is `assigned` to the warehouse.
Table warehouseUsers(Session& session, const QString& ccodbodega);
void assignWarehouseUser(Session& session, const QString& ccodbodega, const QString& user, bool assigned);

/// The warehouses' listing, `inrebodega`.
std::vector<Layout> warehouseLayouts();

} // namespace nivar
