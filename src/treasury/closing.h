#pragma once

#include "core/form_rights.h"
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
    /// `prp_cciersomej`: the closing is logged before it starts and verified against the log before it commits.
    bool logged = false;
};
/// Refuses when the invoicing parameters or the electronic-invoicing switch cannot be read.
ClosingSettings closingSettings(Session& session);

/// The checks before the closing, which the closing repeats under the register's lock.
void validar_cierre(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                    const QString& ccodigocaj);
/// Whether the logged and verified closing is in force for the family: its parameter says "S" and the database has
/// both routines of the log.
bool loggedClosingInForce(Session& session, const RegisterFamily& family);
/// Closes the register's period in one transaction, and answers the closing number. The closing is dated by the
/// server's clock once it holds the register's periods, so that of two closings that overlap the later one is dated
/// last and the next period opens from it. A logged closing writes its log
/// row first, refuses with the log's text, and rolls back, completes the log and refuses when the history it wrote
/// differs from the bills that the log found. Where the installation invoices the subsidies of the closed bills and the
/// database has the routine, the invoice is the transaction's last step: a failed invoice rolls the closing back.
qint64 closeRegister(Session& session, const RegisterFamily& family, const ClosingSettings& settings,
                     const QString& ccodigocaj, const std::optional<PostingRight>& right = {});

/// `met_generar_factura_automatica`: the automatic invoice of the subsidies that a restaurant register's closed bills
/// gave, through the database's routine, whose words the user is shown, in a transaction of its own. False when the
/// call fails.
bool met_generar_factura_automatica(Session& session, const QString& ccodigocaj, const Decimal& prp_totalsubsidio);

} // namespace nivar
