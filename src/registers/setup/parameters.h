#pragma once

#include "core/installations.h"
#include "core/lookup.h"

/// The one row of invoicing parameters, `faparametr`.
namespace nivar::setup {

/// Installations that copy their credits into another database.
NIVAR_QUIRK(replicatesCredits, "0450", "0476", "0483");
/// The installation that consolidates stock between databases.
NIVAR_QUIRK(consolidatesStock, "E002");
/// The installation that closes differences in its entries with an adjustment account.
NIVAR_QUIRK(adjustsEntries, "0087");
/// The installation that numbers laboratory orders.
NIVAR_QUIRK(numbersLaboratoryOrders, "0446");
/// The installation that grants a bonus in two periods.
NIVAR_QUIRK(grantsBonusPeriods, "0033");
/// The installation that adds charges to credit invoices.
NIVAR_QUIRK(addsInvoiceCharges, "0027");
/// The installation whose order numbers carry the year and the month.
NIVAR_QUIRK(datesOrderNumbers, "E015");

/// Inserts the default row when the table is empty.
void ensureInvoicingParameters(Session& session);
/// Warns an installation that lacks a column of its own.
void warnOfMissingParameters(Session& session);
/// Whether charges on the associate's account can be set up.
bool prp_calccargos(Session& session);

/// Sets the columns whose value follows from others or from the installation.
void completeInvoicingParameters(Session& session, Row& parameters);
void checkInvoicingParameters(Session& session, const Row& parameters);
void refuseBothConsolidationRoles(bool consults, bool isMain);
/// Inside the save: refuses when a posting has advanced a counter since the row was read.
void refuseIfCountersMoved(Session& session, const Row& loaded);
/// Inside the save, after the row and its right, where the installation keeps a view of the clients that may be
/// invoiced: a view that cannot be rebuilt refuses the save.
void rebuildClientsView(Session& session, const Row& parameters);

/// The typed number as a dated order number; refuses one of another month, or one that orders have reached.
Decimal datedOrderNumber(Session& session, const Decimal& typed);

// The lists of the form. One that cannot be read is reported and comes back empty.

/// Credit concepts for notes.
Table cargar_conceptos(Session& session);
struct InvoicingMovementTypes {
    Table entries, exits;
};
/// Inventory movement types. Without entry types neither list is filled.
InvoicingMovementTypes cargar_movimientos(Session& session);
/// Journal-entry types.
Table cargar_tipoasiento(Session& session);
/// Deduction movements that add.
Table cargar_movprod(Session& session);
/// Deduction movements that add and have a running number.
Table met_tipomovi(Session& session);
/// Every deduction product.
Table cargar_productos(Session& session);
/// Deduction products from which invoicing may withdraw.
Table cargarproductos(Session& session);

Lookup consolidatedClientsLookup(Session& session, const QString& database);
/// Every account, also those that take no postings.
Lookup wholeChartLookup(const QString& title);

} // namespace nivar::setup
