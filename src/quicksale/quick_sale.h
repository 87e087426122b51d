#pragma once

#include "base/table.h"
#include "core/form_rights.h"
#include "registers/period.h"
#include "sales/sales_register.h"

/// The quick cash sale: a register, a warehouse and a price list chosen at sign-on, one cash payment per sale.
namespace nivar {

/// What the cashier chose in the sign-on dialog.
struct QuickSignOn {
    /// The register, and its name.
    QString ccodigocaj, cnombrecaj;
    /// The warehouse whose stock the sale takes; empty to sell without one.
    QString ccodbodega, cdesbodega;
    /// The price list.
    QString ccodtipcli;
};

/// The name of the warehouse entry that sells without stock.
inline constexpr const char* withoutStock = "VENTAS SIN EXISTENCIAS";

/// `cargar_bodegas`: the warehouses a register sells from, as code and name, "VENTAS SIN EXISTENCIAS" first where
/// the register may sell without one.
Table cargar_bodegas(Session& session, const QString& ccodigocaj);
/// `cargar_tipoclien`: the price lists, as name and code, by name.
Table cargar_tipoclien(Session& session);

/// The settings of a quick sale's register, read when the form starts.
struct QuickSale {
    QuickSignOn signOn;
    /// The local currency.
    QString ccodmoneda;
    /// The journal-entry type of invoicing.
    QString ctipasient;
    /// The stock movement type of sales.
    QString ccodmovinv;
    /// The register's numbering.
    InvoiceNumbering usaglobal = InvoiceNumbering::None;
    /// The rounding mode of line totals.
    QString credondeo;
    /// The user's cost centre.
    QString prp_centrocosto;
    /// Whether the cashier may type discounts.
    bool cpermidesc = false;
    /// Whether accounts are taken from the warehouse.
    bool prp_cuentasinv = false;
    /// Whether the user sees the register's balances.
    bool cversaldos = true;
    /// Whether the cash balance is shown.
    bool cmuessalef = false;
    /// The register's account, which the cash is posted to.
    QString ccuentacon;
    /// Whether an entry that does not balance is balanced on the invoicing parameters' account, and that account.
    bool cajusteasi = false;
    QString cuentaajuste;
    /// The form's right, read again inside the sale's transaction; none for a sale made by no form.
    std::optional<PostingRight> right;

    const QString& ccodigocaj() const { return signOn.ccodigocaj; }
    Till till() const { return {signOn.ccodigocaj, ccodmoneda}; }
};

/// Reads what the form needs after the sign-on, in the form's order, and refuses with the first thing missing. It
/// opens the register's period when there is none.
QuickSale startQuickSale(Session& session, const QuickSignOn& signOn);

/// `cargar_saldo`: the register's open period, opened from its last closing when missing.
RegisterPeriod cargar_saldo(Session& session, const QuickSale& sale);

/// `verifica_formato` of the quick sale: refuses a register whose print format is missing or has no fields.
void verifica_formato(Session& session, const QuickSignOn& signOn);

/// Whether the cash count shows the balance and the difference to this user.
bool countShowsBalance(Session& session);

/// `getcons` as the quick sale offers it: the next number of a deduction movement type.
qint64 getcons(Session& session, const QString& type);

/// The buyer's name for an identity typed on the form: an associate's; empty when none is found.
QString associateName(Session& session, const QString& cidasociad);

} // namespace nivar
