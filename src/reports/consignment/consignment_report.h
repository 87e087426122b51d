#pragma once

#include "output/layout.h"
#include "output/report.h"
#include "registers/register_family.h"

/// What was sold of consignment products on invoices that were not voided, open and closed periods alike.
namespace nivar {

struct ConsignmentFilter {
    QDate from;
    QDate to;
    /// Each filter is left out when empty.
    QString ccodprovee;
    QString ccodigocaj;
    QString cnumproduc;
    /// The invoice numbers, when a range is asked for.
    std::optional<std::pair<QString, QString>> numbers;
    QString ccodbodega;
    /// Summed by supplier and product, in place of every line.
    bool byProduct = false;
};

/// `farevencon` or, by product, `farevenco1`, with the headings `vpbc_detcompra1` and `vpbc_detcompra2`.
Report consignmentSales(Session& session, const RegisterFamily& family, const ConsignmentFilter& filter);

/// The report's layouts, `farevencon` and, by product, `farevenco1`.
std::vector<Layout> consignmentLayouts();

} // namespace nivar
