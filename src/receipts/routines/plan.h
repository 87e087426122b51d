#pragma once

#include "receipts/document.h"

/// What the receipts with loans work out from an invoice's payments.
namespace nivar::receipt {

struct Plan {
    /// The payments on credit, form "99".
    int credits = 0;
    /// The loan of the last credit payment.
    QString loan;
    /// Each loan's instalment times its number of instalments.
    Decimal financed;
    /// The payroll instalments on their way to the employer, of every loan that the invoice's credits name.
    Decimal transit;
    Decimal change;
    /// Whether the receipt is a voucher of products on consignment; the routine that prints them says.
    bool consignment = false;
};

/// A credit payment whose loan was found.
bool isLoan(const Row& payment);

/// Reads the instalments in transit of each loan once; a failed read stops the routine with "Error al seleccionar
/// los movimientos de planilla en tránsito".
[[nodiscard]] Plan planOf(Session& session, const SavedInvoice& invoice);

} // namespace nivar::receipt
