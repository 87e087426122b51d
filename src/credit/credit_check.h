#pragma once

#include "core/session.h"

/// The invoice's own checks of a sale on credit.
namespace nivar {

struct CreditSale {
    QString associate;
    QString line;
    Decimal total;
    /// The available amount shown; nothing where the total is not held to it.
    std::optional<Decimal> available;
    /// Whether the user may go past a failed check: `faparametr.comitedisp`.
    bool mayOverride = false;
};

struct CreditVerdict {
    /// The credit opens a new loan; otherwise it extends the latest one.
    bool nuevo_credito = false;
    /// The line keeps one loan per associate.
    bool agrupalinea = false;
};

/// Holds the sale to the available amount and to the line's limits. It may ask, so no transaction may be open.
CreditVerdict valida_disponible(Session& session, const CreditSale& sale);

/// The register's payment forms, `cdetformpa` and `ccodformpa`, by description. Refuses when it has none.
Table cargar_formapago(Session& session, const QString& ccodigocaj);

} // namespace nivar
