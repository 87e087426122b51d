#pragma once

#include "core/lookup.h"
#include "output/layout.h"
#include "output/report.h"
#include "treasury/cash_office.h"

/// Deposits in transit `faencadepo`: a register's cash and cheques, or its card vouchers, taken out of the register
/// with their journal entry. The bank application and the closing take them further.
namespace nivar {

/// "C" cash and cheques, "T" card vouchers.
inline const QString cashAndCheques = "C";
inline const QString cardVouchers = "T";

/// How the database deposits: the switches that the form reads once when it opens.
struct DepositModes {
    /// `prp_cactualusp`: the database offers the documents, and every currency.
    bool databaseOffers = false;
    /// `prp_cusacajdol`: registers keep cash in foreign currencies.
    bool foreignCash = false;
    /// `prp_cdepmonext`: deposits in a foreign currency convert their entry and adjust its difference.
    bool foreignCurrency = false;
};
DepositModes depositModes(Session& session);

/// The currencies that can be deposited, as description and code: the local one, or all of them where the
/// database offers the documents.
Table depositCurrencies(Session& session, const DepositModes& modes);
/// The banks of the list, after "EFECTIVO EN TRÁNSITO" with an empty code.
Table depositBanks(Session& session, const DepositModes& modes, const QString& ccodigocaj, const QString& type,
                   const QString& currency);
/// The bank's accounts that take register deposits, that the user may use and that are in the deposit's currency.
QStringList depositAccounts(Session& session, const QString& ccodibanca, const QString& currency);
/// The same for the family's registers, whose cashiers may use every such account where the family says so.
QStringList depositAccounts(Session& session, const RegisterFamily& family, const QString& ccodibanca,
                            const QString& currency);

/// The documents of the register that can go into a deposit of that type and currency, `cur_documentos`, none
/// selected.
Table offeredDocuments(Session& session, const RegisterFamily& family, const DepositModes& modes,
                       const QString& ccodigocaj, const QString& type, const QString& currency);
/// A typed amount of cash, as a selected row of the offered documents.
void includeCash(Table& documents, const Decimal& amount);
/// A typed amount of cash into the offered documents as the family's registers take it: a row of its own, or the
/// amount of the cash payment lines listed.
void includeCash(Session& session, const RegisterFamily& family, Table& documents, const Decimal& amount);
/// Takes every cash row out of the offered documents.
Table withoutCash(const Table& documents);
/// What a deposit of the selected documents totals: what it takes out of the register.
Decimal depositTotal(const Table& documents);

/// A deposit as the user has entered it.
struct Deposit {
    QString ccodigocaj;
    /// The register's name as listed, for the entry's texts.
    QString cnombrecaj;
    QString cnumdeposi;
    QString ccodmoneda;
    QString ctipodepos;
    /// The bank chosen; empty for "EFECTIVO EN TRÁNSITO".
    QString ccodibanca;
    /// The destination account; empty for none.
    QString cctabancar;
    QString cobservaci;
    /// The offered documents; the selected ones are deposited.
    Table documents;
    /// The cash-transfer number as read when the entry started, where deposits take it.
    std::optional<qint64> cashTransferNumber;
    /// The form's right, read again inside the transaction; none for a posting made by no form.
    std::optional<PostingRight> right;
};

/// The checks before the deposit, which the save repeats under its lock.
void checkDeposit(Session& session, const RegisterFamily& family, const Deposit& deposit);
/// Saves the deposit with its entry, and answers its identity.
qint64 saveDeposit(Session& session, const RegisterFamily& family, const DepositModes& modes, const Deposit& deposit);

/// A deposit of the open period, with its lines as the grid shows them.
struct StoredDeposit {
    Row header;
    Table lines;
};
std::optional<StoredDeposit> findDeposit(Session& session, const RegisterFamily& family, qint64 niddeposit);
/// "Buscar depósitos": the deposits of the open period.
Lookup depositLookup(const RegisterFamily& family);

/// The voucher `faredepos0` of every deposit of the register under that voucher number.
Report depositVoucher(Session& session, const RegisterFamily& family, const QString& ccodigocaj,
                      const QString& cnumdeposi);

/// The cash-transfer number, when the cash office's parameters make deposits take it.
std::optional<qint64> cashTransferNumber(Session& session);

/// The deposit's voucher, `faredepos0`, also the restaurant's `faredeposi` and the ticket registers' `fpredeposi`.
std::vector<Layout> depositLayouts();

} // namespace nivar
