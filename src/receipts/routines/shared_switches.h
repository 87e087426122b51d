#pragma once

#include "core/installations.h"

/// The installation switches that several receipts share; a receipt's own switches stand beside its code.
namespace nivar::receipt {

/// Installations whose invoices are financing orders: "Orden de Financiamiento: " in place of "Factura: ", and the
/// supplier of the first product named after the notes.
inline constexpr Installations financingOrders{"0108"};
/// Installations whose marked item lines show the amount with tax and leave exempt items unmarked.
inline constexpr Installations unmarkedExemptItems{"E006"};
/// Installations that print three empty lines in place of the subtotal, discount and tax lines.
inline constexpr Installations blankTotals{"E006"};
/// Installations whose receipts open the drawer with the fixed pulse alone, never with the register's command.
inline constexpr Installations builtInDrawer{"0013"};
/// Installations whose general and payroll receipts print the creation time after the date.
inline constexpr Installations creationTimeInVariants{"0170"};
/// Installations whose general and payroll receipts print the date with the server's time.
inline constexpr Installations serverTimeInVariants{"0008"};

} // namespace nivar::receipt
