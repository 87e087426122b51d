#pragma once

#include "core/form_rights.h"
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
/// Assigns the user to the warehouse or takes him off it, in one transaction that first reads the right (the warehouse
/// form's right to modify) again: a right taken while the list stands open refuses the change with nothing written.
void assignWarehouseUser(Session& session, const QString& ccodbodega, const QString& user, bool assigned,
                         const std::optional<PostingRight>& right);

/// The warehouses' listing, `inrebodega`.
std::vector<Layout> warehouseLayouts();

} // namespace nivar
