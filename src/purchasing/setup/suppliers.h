#pragma once

#include "core/user.h"

#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

class Session;

/// What the supplier form shows and binds at this installation and database release, decided once when it opens.
struct SupplierSwitches {
    /// The installation code without blanks.
    QString cliente;
    /// Installation 0032 names three fields otherwise.
    bool ownCaptions = false;
    /// 0226: the assigned code.
    bool assignedCode = false;
    /// 0355 and 0045: the identification for transfers.
    bool transferId = false;
    /// Host E002: the due date from the maximum term, and the cost accounts.
    bool dueDateFromTerm = false;
    /// Host E039: the attention name and the charge of purchases.
    bool attention = false;
    /// Host E03900: the foreign flag, and the consignment account read as advances.
    bool foreign = false;
    /// 0045: the consignment tax account.
    bool consignmentTax = false;
    /// The transfer bank (`ccodbancas`).
    bool prp_codbanco = false;
    /// The consignment flag and regime.
    bool prp_newfields = false;
    /// The invoice-issue alert columns.
    bool prp_cgenalertf = false;
    /// Host 0002 with `cmodcuenta`: purchases may change the account.
    bool prp_kolvimera = false;
    /// 0336 with `ccuentnota`: the debit-note account.
    bool prp_ccuentnota = false;
};
SupplierSwitches supplierSwitches(Session& session);

/// The lists of the supplier form, as (shown, stored) pairs.
struct SupplierLists {
    Table types, banks, frequencies, entryTypes, currencies, benefits, charges, accountTypes, transferBanks;
};
/// Reads the lists; the first one that a supplier cannot do without and that is empty refuses with its message,
/// and the form does not open. The bank account types and the transfer banks are reported and left empty.
SupplierLists supplierLists(Session& session, const SupplierSwitches& switches);

/// A typed supplier code, padded to four digits; refuses an empty code and one that a supplier has already.
QString checkedSupplierCode(Session& session, const QString& typed);

/// What the save checks of a supplier depend on besides the row.
struct SupplierSave {
    bool isNew = true;
    /// Accounts may be edited here, so the payable account is required.
    bool modificaCuenta = true;
    bool prp_codbanco = false;
};
/// The save checks: the first that fails refuses, naming the field to fix.
void checkSupplier(const Row& supplier, const SupplierSave& save);

/// The operation types of purchases, with a tick for those that the supplier carries.
Table supplierOperationTypes(Session& session);
/// The supplier's own operation types.
QStringList operationTypesOfSupplier(Session& session, const QString& ccodprovee);
/// Replaces the supplier's operation types with these, in one transaction, or a savepoint of the supplier's save: on
/// a failure its old types stay.
void saveSupplierOperationTypes(Session& session, const QString& ccodprovee, const QStringList& types);
/// The entry of the transfer banks (shown, `ccodigoban`) that follows a change of the supplier code: the supplier's
/// stored bank, or the first entry for an empty code, an unknown supplier or a bank the list lacks.
QString transferBankOf(Session& session, const QString& ccodprovee, const Table& banks);
/// The name of a posting account of the chart in use, empty when the chart has no such posting account. Under the
/// older suite a failed look-up shows the server's words and answers "Se produjo una inconsistencia buscando cuenta",
/// which then stands as the account's name.
QString busca_cuenta(Session& session, const QString& account);
/// A checked cost account as its column keeps it: without leading blanks, at most 20 characters.
QString costAccountAsStored(const QString& account);
/// The log of the supplier's invoice-issue alert, where the database has its procedure.
void logSupplierAlert(Session& session, const QString& ccodprovee);

/// What the alert fields do when they are left. Each answers the message to show, if any, and changes the values.
struct AlertFields {
    int ndiasaviso = 0;
    QDate dfechlimit;
    QString cgenalertf = "N";
};
std::optional<Message> leaveNoticeDays(AlertFields& alert);
std::optional<Message> leaveLimitDate(AlertFields& alert, const QDate& stored, const QDate& workDate);

Lookup supplierLookup();
/// The printed list of suppliers, `cpreprovee`; tells when there is none.
void printSuppliers(Session& session);
/// The alert report, `cprealprov`; tells when no supplier is due.
void printSupplierAlerts(Session& session);
/// The suppliers' workbook: one supplier, or all for "".
void supplierWorkbook(Session& session, const QString& ccodprovee);

std::vector<Layout> supplierLayouts();

} // namespace nivar
