#pragma once

#include "quicksale/quick_posting.h"

namespace nivar {

/// `met_paraimprdir`: "S" when the cashier picks the printer from the list, else "N", also when it cannot be read.
QString met_paraimprdir(Session& session, const QString& ccodigocaj);

/// `imprimir`: prints a posted quick sale by its register's format: a receipt routine, a report layout or a
/// row-and-column page. False when it stopped, after telling the cashier why; the sale stays posted.
bool imprimir(Session& session, const QuickSale& sale, const PostedQuickSale& posted, const QString& warehouse);

} // namespace nivar
