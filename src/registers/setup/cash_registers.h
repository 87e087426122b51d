#pragma once

#include "core/form_rights.h"
#include "core/lookup.h"

/// The register master, `facajas`.
namespace nivar::setup {

Lookup cashRegisterLookup();
Lookup cashierLookup();
/// The user's name; nothing when there is no such user.
std::optional<QString> buscar_usuario(Session& session, const QString& ccodigousu);

/// Whether each register carries its own journal-entry type. False after a failed read, which is reported.
bool prp_marcado(Session& session);
/// Whether registers may invoice with the button panel.
bool prp_botonera(Session& session);

/// Warehouses for layaways, with an entry for none.
Table met_cargar_bodegas(Session& session);
/// Receivable lines for layaways, with an entry for none.
Table met_cargar_lineascredito(Session& session);
/// The code of the button panel's entry that asks for a choice.
inline constexpr char noPanelWarehouse[] = "0000";
/// Warehouses for the button panel, after that entry.
Table met_cargabodproexi(Session& session);

/// The checks that follow those of the code.
void checkCashRegister(Session& session, const Row& cashRegister);
/// Invoices that are already in history do not count.
void refuseIfRegisterHasInvoices(Session& session, const QString& ccodigocaj);

/// The fund of the register's first period row, 0 without one; nothing after a failed read, which is reported.
std::optional<Decimal> periodFund(Session& session, const QString& ccodigocaj);
void setPeriodFund(Session& session, const QString& ccodigocaj, const Decimal& fund);

/// Whether the register is free.
bool determinar_estado(Session& session, const QString& ccodigocaj);
/// Frees or occupies the register, whoever may be working on it. The form's right is read again first, inside the
/// transaction (`requirePostingRight`).
void forceRegisterState(Session& session, const QString& ccodigocaj, bool free,
                        const std::optional<PostingRight>& right = {});

} // namespace nivar::setup
