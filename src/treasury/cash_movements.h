#pragma once

#include "core/lookup.h"
#include "output/layout.h"
#include "output/report.h"
#include "treasury/cash_office.h"

/// The extraordinary cash movements of a register's open period `famovcajas`: cash put in, and cash taken to an
/// accounting account. Each has its journal entry and moves the period's cash.
namespace nivar {

/// "E" puts cash in, "C" takes it to an accounting account.
inline const QString cashEntry = "E";
inline const QString cashToAccount = "C";

/// A movement as the user enters it.
struct CashMovement {
    /// The register.
    QString ccodigocaj;
    /// "E" or "C".
    QString ctipomovim;
    /// The voucher number, as typed.
    QString cnumdeposi;
    /// The observations.
    QString cdescripci;
    /// The amount.
    Decimal nmontotran;
    /// The account that the movement's cash comes from or goes to.
    QString ccuentacon;
};

/// A stored movement, open or of a closed period.
struct StoredMovement {
    CashMovement movement;
    /// Who recorded it.
    QString ccodusuaca;
    /// When.
    QDateTime dfechacrea;
    /// "N" normal, "A" voided, "D" deposited.
    QString cestadoact;
    EntryKey entry;
    /// The register's cash before the movement.
    Decimal nsaldocaja;
    /// Only a movement of the open period can be voided.
    bool voidable = false;
};

/// Saves the movement with its entry, and answers it as stored. The checks are made before and again inside the
/// transaction, where the form's right is read again first (`requirePostingRight`).
StoredMovement saveCashMovement(Session& session, const RegisterFamily& family, const CashMovement& movement,
                                const std::optional<PostingRight>& right = {});
/// Voids an open movement, with the reversing entry, once the form's right is read again.
void voidCashMovement(Session& session, const RegisterFamily& family, const QString& cnumdeposi,
                      const QString& ctipomovim, const std::optional<PostingRight>& right = {});
/// The movement of that voucher and type: the open one, else the one of a closed period.
std::optional<StoredMovement> findCashMovement(Session& session, const RegisterFamily& family,
                                               const QString& cnumdeposi, const QString& ctipomovim);

/// What the lookup "Buscar transacciones" offers: the open movements, or with `closed` those of closed periods.
Lookup cashMovementLookup(const RegisterFamily& family, bool closed);

/// The voucher `faremovcaj` of a movement.
Report cashMovementVoucher(Session& session, const RegisterFamily& family, const StoredMovement& stored);

/// The journal-entry type of the cash movements. The form refuses to open without one.
QString cashMovementEntryType(Session& session, const RegisterFamily& family);

/// The movement's voucher, `faremovcaj`.
std::vector<Layout> cashMovementLayouts();

} // namespace nivar
