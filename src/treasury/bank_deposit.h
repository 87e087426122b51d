#pragma once

#include "core/form_rights.h"
#include "treasury/cash_office.h"

/// The older direct deposit of cash movements into a bank account, without a deposit in transit: each movement
/// deposited leaves the open period as a history row in state "D".
namespace nivar {

/// The movements that it offers, `cur_depositos`: open movements of type "S", oldest first, none ticked.
Table movementsForTheBank(Session& session, const RegisterFamily& family);
/// The banks, by name, and the accounts of one bank.
Table depositBanksByName(Session& session);
QStringList bankAccounts(Session& session, const QString& ccodibanca);

struct BankDeposit {
    QString ccodibanca;
    QString cnombbanca;
    QString cctabancar;
    /// The bank's deposit number.
    qint64 number = 0;
    QString observations;
    /// The offered movements; the ticked ones are deposited.
    Table movements;
    /// The form's right, read again inside the transaction.
    std::optional<PostingRight> right;
};

/// The total of the ticked movements.
Decimal bankDepositTotal(const Table& movements);
/// The checks of the process button.
void checkBankDeposit(const BankDeposit& deposit);
/// Deposits the ticked movements in one transaction.
void depositInBank(Session& session, const RegisterFamily& family, const BankDeposit& deposit);

} // namespace nivar
