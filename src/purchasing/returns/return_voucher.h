#pragma once

#include "output/layout.h"
#include "output/report.h"
#include "purchasing/returns/purchase_return.h"

namespace nivar {

class Session;

/// The "Tipo Reporte" of the return form.
enum class ReturnVoucherFormat { First, Second };

/// What the voucher of a posted return prints: the return's document and supplier, its entry and its movements.
struct ReturnVoucherRequest {
    QString ccodprovee;
    QString ccompania;
    /// The form's entry type and the entry of the last line posted.
    EntryKey entry;
    QStringList movementKeys;
    ReturnVoucherFormat format = ReturnVoucherFormat::First;
};

/// `cur_imp`: the return's "DC" movements with their types, products and warehouses, by key, under the layout that
/// the format and the installation choose: `cpredevolu`, `cpredevol1` for installations of their own first format,
/// `cpredevol2`.
Report returnVoucher(Session& session, const ReturnVoucherRequest& request);
/// `imprimir`: prints it through the print dialog; a return without movements is told "No existen datos para
/// imprimir". False when the selection fails or the voucher cannot be shown, which is told.
bool imprimir(Session& session, const ReturnVoucherRequest& request);

std::vector<Layout> purchaseReturnLayouts();

} // namespace nivar
