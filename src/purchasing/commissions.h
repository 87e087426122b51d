#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

namespace nivar {

class Session;

/// Whether the installation keeps its commissions by credit line, with the seller in `ccvendedor`.
bool commissionsByCreditLine(const Session& session);

/// The filters of the commission state change; an empty code is no filter.
struct CommissionFilter {
    QString supplier;
    QString creditLine;
    QString seller;
    /// The invoice range, when asked for: numbers of up to 15 digits.
    std::optional<std::pair<QString, QString>> invoices;
    /// The days on which the client paid, when asked for, both whole.
    std::optional<std::pair<QDate, QDate>> paid;
    /// "P" pending, "A" paid, "N" not applied.
    QString state = "P";
};

/// The lines that the filter lists: `seleccion` (0), `vendedor`, `factura`, `proveedor` (or `linea`), `producto`,
/// `pagada`, `monto` and `nidcomisio`, in invoice order. Refuses a range that ends before it starts.
Table commissionLines(Session& session, const CommissionFilter& filter);

/// Changes the state of the lines in one transaction, each only where it still has the state they were listed
/// with. When one of them no longer has it nothing is written, and the refusal names each such line by invoice and
/// product. The form's right is read again first, inside the transaction (`requirePostingRight`).
void changeCommissionStates(Session& session, const std::vector<qint64>& lines, const QString& listedState,
                            const QString& newState, const std::optional<PostingRight>& right = {});

/// The name of the user, or of the supplier, of that code; empty when there is none.
QString sellerName(Session& session, const QString& code);
QString supplierName(Session& session, const QString& code);

} // namespace nivar
