#pragma once

#include "voiding/invoice_void.h"

/// The void of a restaurant bill: the shop's void over the restaurant's tables, with the restaurant's ways as the
/// parameters of its steps.
namespace nivar {

/// The restaurant's settings on top of the void's own.
struct RestaurantVoidSettings {
    VoidSettings settings;
    /// `prp_canufachis`: bills of closed periods may be voided.
    bool prp_canufachis = false;
    /// `prp_combossubs`: the voucher is asked for, and the bill's subsidy data go after the void.
    bool prp_combossubs = false;
};

/// `Init`: what the window reads when it opens; throws what keeps it from opening.
RestaurantVoidSettings readRestaurantVoidSettings(Session& session);
/// `cargar_cajas`: the registers of which the user is the cashier, and those granted to the user for voiding.
Table restaurantVoidRegisters(Session& session);

/// Names the bill to load: by its consecutive where it is known, else by its register and ticket number.
struct BillChoice {
    QString ccodigocaj;
    qint64 nnumdocume = 0;
    qint64 nconsfactu = 0;
    bool history = false;
};

/// `cargar_factura`: the bill with its lines, payments and entry; nothing when no bill of the register matches or
/// its entry is not found.
std::optional<InvoiceToVoid> loadRestaurantBill(Session& session, const BillChoice& choice);
/// The search of a register's normal bills, current or of history.
Lookup searchOfBills(const QString& ccodigocaj, bool history);

/// `validar_creditos`: every credit line's loan or receivable must still owe what it charged.
void validar_creditos(Session& session, const VoidSettings& settings, const InvoiceToVoid& bill);

/// The restaurant's void, inside one transaction of its own; throws what stops it, and then nothing is written.
VoidedInvoice voidRestaurantBill(Session& session, const RestaurantVoidSettings& settings, const InvoiceToVoid& bill,
                                 const VoidRequest& request);

/// `met_borradatsubsid`: the bill's subsidy data out of the invoice repository once its void is committed, in a
/// transaction of its own that reads the void's right again first, so that a right taken while the voucher's question
/// stood removes nothing. It commits only on the status "1": anything else removes nothing and throws, a status other
/// than "1" in the routine's own words; the void stands.
void met_borradatsubsid(Session& session, qint64 nconsfactu, const std::optional<PostingRight>& right = {});

/// The process button, from the checks to the success message: true when the bill was voided.
bool anularFacturaSoda(Session& session, const RestaurantVoidSettings& settings, const InvoiceToVoid& bill,
                       const VoidRequest& request);

/// `imprimir`: the void voucher through the register's receipt routine. False when it could not be printed; a
/// register numbered by warehouse prints none and answers true.
bool imprimirAnulacionSoda(Session& session, const InvoiceToVoid& bill, const QString& ccodigocaj);

} // namespace nivar
