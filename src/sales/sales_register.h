#pragma once

#include "base/decimal.h"
#include "base/row.h"

#include <QMap>

namespace nivar {

class Session;

/// Which counter numbers a register's invoices: `faparacaja.cconsgener`.
enum class InvoiceNumbering { None, Company, Register, Warehouse };

/// The charges that one installation adds to the loan of a credit invoice.
struct InvoiceChargeSettings {
    /// Whether charges are computed.
    bool prp_calccargos = false;
    /// Whether they are collected.
    bool prp_ccobracarg = false;
    /// Their account.
    QString prp_cctacarcxc;
    /// The amount from which they apply.
    Decimal prp_nmtorefcar;
};

/// The register that a cashier has signed on to, with its settings and the invoicing parameters as they then stood.
struct SalesRegister {
    /// The register's code.
    QString ccodigocaj;
    /// Its name.
    QString cnombrecaj;

    /// Which counter numbers the invoices.
    InvoiceNumbering usaglobal = InvoiceNumbering::None;
    /// Whether the cashier may type the invoice number.
    bool prp_cmodinumfa = false;
    /// The type of the invoices' journal entries.
    QString ctipasient;
    /// Whether those entries are summarised.
    bool prpresume = false;
    /// The stock movement type of sales.
    QString ccodmovinv;
    /// Whether accounts are taken from the warehouse.
    bool prp_cuentasinv = false;
    /// Whether this is the main database of a consolidation.
    bool prp_esprincipal = false;
    /// Whether the header keeps `cdesglofac`.
    bool prp_desgloce = false;
    /// Whether the lines keep `cobserprod`.
    bool prp_observacionproducto = false;
    /// Whether a service ticket is asked at the save.
    bool prp_boleta = false;
    /// Whether each saved invoice is e-mailed.
    bool cenvfactur = false;

    /// Whether available credit is checked.
    bool cvalidispo = false;
    /// Whether the cashier may overrule that check.
    bool comitedisp = false;
    /// Whether the available credit is shown.
    bool cmostdispo = false;
    /// Whether the credit shown is the amount stored with the associate.
    bool prp_lmostdispo = false;
    /// Whether adding to a loan offers to refinance it whole.
    bool crefinannd = false;
    /// Whether orders carry a credit request.
    bool prp_ccreasolic = false;
    InvoiceChargeSettings charges;

    /// Whether lines are stored without confirmation.
    bool autoguardar = false;
    /// Whether that waits for the quantity.
    bool prp_cguardcant = false;
    /// Whether the cashier may discount a line.
    bool cpermidesc = false;
    /// Whether one discount, asked at the save, covers the whole invoice.
    bool descuentogeneral = false;
    /// Whether discounts are for associates only.
    bool prp_validadescuento = false;
    /// Who authorises a discount above its category's limit; empty for no limit.
    QString cusuariosupervisor;
    /// Whether supervisors' authorisations are in use.
    bool vpbc_cutisuperv = false;
    /// Whether each new invoice asks if the sale is exempt.
    bool impuestos = false;
    /// Whether each line names the use of its product.
    bool cusodesch = false;
    /// Whether each line names its operation type.
    bool prp_pidetipope = false;
    /// Whether the register may sell without a warehouse.
    bool csinexiste = false;
    /// Whether it has a scale.
    bool cutibascul = false;
    /// The register's account in each of its currencies (`faparacaja.ccuentacon`), which the payments post to.
    QMap<QString, QString> cashAccounts;
    /// The invoicing parameters that the save reads, those of `ccuentclie`, `cmaxiprodu` and `nporcentaj` that the
    /// database keeps.
    Row parameters;
    /// Whether quantities can be typed in the grid.
    bool chabitgrid = false;
    /// Whether lines are checked against the minimum stock.
    bool cvalminimo = false;
    /// The cash-rounding mode.
    QString credondeo;
    /// Whether unit prices are rounded in place of line totals.
    bool bredondeapreciounitario = false;
    /// Whether the customer decides the price list.
    bool prp_clisprecon = false;
    /// Whether customers are entered by card number.
    bool cvaldcarne = false;
    /// Whether the cashier may type a card number by hand.
    bool prp_cautingcar = true;
    /// Whether the cashier sees the register's balances.
    bool cversaldos = true;
};

/// Reads the register and the parameters, and refuses when any that invoicing needs is missing.
SalesRegister loadSalesRegister(Session& session, const QString& ccodigocaj);

} // namespace nivar
