#pragma once

#include "output/layout.h"
#include "output/report.h"

namespace nivar {

class Session;

/// How the consignment voucher is printed.
struct ConsignmentPrint {
    /// The commission scheme: the voucher shows the percentage that the form holds.
    bool commissionScheme = false;
    Decimal nporcomisi;
};

/// `cur_factura`: the consignment of that identity, one row per line by product code and name, with its header and
/// supplier, under the layout that the installation and the scheme choose: `cpreconsig`, `cpreconsi3` under the
/// commission scheme, `cpreconsi1` where consignments are searched and reprinted.
Report consignmentVoucher(Session& session, qint64 nconsecuti, const ConsignmentPrint& options = {});
/// Prints it through the print dialog; a consignment without rows is told "No existen datos para imprimir".
void printConsignment(Session& session, qint64 nconsecuti, const ConsignmentPrint& options = {});

std::vector<Layout> consignmentPurchaseLayouts();

} // namespace nivar
