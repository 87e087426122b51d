#pragma once

#include "output/layout.h"
#include "output/report.h"
#include "treasury/cash_office.h"

/// The application of deposits in transit to a bank account: a bank document "DEP", the account's balance, a journal
/// entry, and the deposits marked "B".
namespace nivar {

/// Every bank account on which the user may receive register deposits, `cur_bancos`: `cnombbanca` (code and name),
/// `ccodibanca`, `cuenta` (number and holder), `ccodmoneda`, `cctabancar`, `ccuentacon`, `cmodcondep`.
Table applicationAccounts(Session& session);
/// The account that a bank proposes: its default one where the user may use it, else the user's first of the bank.
QString proposedAccount(Session& session, const Table& accounts, const QString& ccodibanca);
/// The accounts offered for the family's deposits: only those in the local currency, which the deposits are in, and
/// of the user's where the family says so.
Table applicationAccounts(Session& session, const RegisterFamily& family);
/// The account proposed for the family: the bank's default, or the first of its accounts.
QString proposedAccount(Session& session, const RegisterFamily& family, const Table& accounts,
                        const QString& ccodibanca);

/// The cash-and-cheque deposits in transit that can go to the account: those saved for it or for none, in its
/// currency. `niddeposit`, `cnumdeposi`, `cnombrecaj`, `cctabancar`, `dfechacrea`, and the list's `entry` text.
Table depositsInTransit(Session& session, const RegisterFamily& family, const QString& cctabancar,
                        const QString& currency);
/// The lines of a deposit, as `cur_capagotran` holds them.
Table applicationLines(Session& session, const RegisterFamily& family, qint64 niddeposit);

struct BankApplication {
    QString ccodibanca;
    /// The bank as listed: code and name.
    QString bankText;
    QString cctabancar;
    /// The account as listed: number and holder.
    QString accountText;
    /// The typed number of a joint application.
    qint64 typedNumber = 0;
    /// One document per deposit, numbered by its voucher.
    bool individual = false;
    QString observations;
    std::vector<qint64> deposits;
    /// The form's right, read again inside the transaction; none for a posting made by no form.
    std::optional<PostingRight> right;
};

/// The checks of the process button.
void checkApplication(const BankApplication& application);
/// Applies the deposits in one transaction, and answers the number of the last bank document written.
QString applyDeposits(Session& session, const RegisterFamily& family, const BankApplication& application);

/// The voucher `faredepos1` of an application, over the lines applied.
Report applicationVoucher(const BankApplication& application, const Table& lines, const QString& documentNumber);
/// The same over the family's layout (`fpredepos1` for ticket registers).
Report applicationVoucher(const RegisterFamily& family, const BankApplication& application, const Table& lines,
                          const QString& documentNumber);

/// The application's voucher, `faredepos1`.
std::vector<Layout> bankApplicationLayouts();

} // namespace nivar
