#pragma once

#include "treasury/cash_office.h"

/// The register closing: the open period, its cash movements, its finished deposits and its invoices move to
/// history under one new closing number.
namespace nivar {

/// What the closing form reads when it opens.
struct ClosingSettings {
    /// `verificarsaldos`: the cash must have been deposited.
    bool cashMustBeDeposited = false;
    /// `prp_cconecthac`: electronic invoicing is connected. The closing copies every column that the live and
    /// history headers share whatever it says, so it only keeps the form from opening when it cannot be read.
    bool electronicInvoicing = false;
};
/// Refuses when the invoicing parameters or the electronic-invoicing switch cannot be read.
ClosingSettings closingSettings(Session& session);

/// The checks before the closing, which the closing repeats under the register's lock.
void validar_cierre(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                    const QString& ccodigocaj);
/// Closes the register's period in one transaction, and answers the closing number.
qint64 closeRegister(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                     const QString& ccodigocaj);

} // namespace nivar
