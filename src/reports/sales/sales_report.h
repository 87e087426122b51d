#pragma once

#include "output/report.h"
#include "reports/sales/sales_options.h"

namespace nivar {

class Session;

/// The sales report of the options: its rows, its layout and the values its layouts read (`vlcc_detfiltro`,
/// `vlcc_initit`, `lbresumen`, `vlcl_muestrinfo`, `vpbl_nomuestra`). One statement, whatever the rows; a report
/// without rows comes back empty, for its form to refuse.
Report salesReport(Session& session, const SalesOptions& options);

} // namespace nivar
