#pragma once

#include "db/connection.h"
#include "forms/workspace.h"

namespace nivar {

struct CashCountRequest {
    /// The register's code.
    QString ccodigocaj;
    /// The register's cash balance `nsaldoefec` in each currency `ccodmoneda`; it may be empty.
    Table cur_saldos;
    /// False hides the balance even from a user who may see it.
    bool prp_mostrarsald = true;
};

/// Shows the cash-count dialog. Answers the counted total when the user applies it.
std::optional<Decimal> frmdesgmoneda(Workspace& workspace, const CashCountRequest& request = {});

} // namespace nivar
