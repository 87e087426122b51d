#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"
#include "registers/period.h"

/// What the cash office's operations share: the register family whose tables they run over, and its registers.
namespace nivar {

/// A register of a family, in the local currency "001" that its movements and closings use.
inline Till localTill(const RegisterFamily& family, const QString& ccodigocaj) {
    return {ccodigocaj, "001", &family};
}

/// A voucher number as the registers keep it: ten digits, zero-padded.
QString voucherNumber(const QString& typed);

/// A register as the cash office lists it.
struct CashRegister {
    QString ccodigocaj;
    QString cnombrecaj;
    /// The register's account, `ccuentacon` of its parameters.
    QString ccuentacon;
    /// Its cash-in-transit account.
    QString ccuentaefe;
};

/// Whose registers a form lists.
enum class Cashiers {
    Any,
    /// Those whose assigned cashier is the signed-on user.
    Own,
    /// Those too of which the user is a further cashier.
    OwnOrExtra,
};

/// The registers that have parameters in that currency, sorted by code.
std::vector<CashRegister> cashRegisters(Session& session, const RegisterFamily& family, Cashiers whose = Cashiers::Any,
                                        const QString& currency = "001");
/// The same, as choices: name, and the code as value.
Table registerChoices(const std::vector<CashRegister>& registers);

/// The journal-entry type of the register's cash office: the invoicing type, or at some installations the
/// register's own. Refuses with `missing` when there is none.
QString cashOfficeEntryType(Session& session, const RegisterFamily& family, const QString& ccodigocaj,
                            const Message& missing);

} // namespace nivar
