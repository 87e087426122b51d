/*
 * Sends the invoice's totals and customer to the payment service and takes the payment lines back
 * into the draft. paymentRequest builds the request for both the ordinary payment and the credit
 * sale, so a field added there reaches both. The lines that come back replace draft_.payments as a
 * whole, and a cash line among them can change the price list and so reprice the invoice.
 * remainingCredit and mayPay only read, and work from totals computed afresh from the draft.
 */
#include "sales/entry/invoice_entry.h"
#include "sales/sales_quirks.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "payments/payment_quirks.h"

namespace nivar {
namespace {

/// Installations whose payments are handed the invoice's first product.
NIVAR_QUIRK(passesFirstProduct, "K001");
NIVAR_QUIRK(showsRemainingCredit, "0146");

} // namespace

std::optional<InvoiceEntry::RemainingCredit> InvoiceEntry::remainingCredit() const {
    if (!session_.fnc_eselcliente(showsRemainingCredit))
        return std::nullopt;
    // Without credit at selection the answer is red with no amount set, and the totals are not
    // consulted.
    if (creditAtSelection_ <= 0)
        return RemainingCredit{.red = true};
    // With 1000 of credit and lines worth 1200, left is -200 and red is set; exactly 0 left is not
    // red.
    const Decimal left = creditAtSelection_ - draft_.calcular_totales().linesTotal();
    return RemainingCredit{left, left < 0};
}

bool InvoiceEntry::mayPay() const {
    return entering_ && draft_.calcular_totales().linesTotal() > 0 &&
           (!start_.till.descuentogeneral || session_.fnc_eselcliente(paysWithGeneralDiscount));
}

PaymentRequest InvoiceEntry::paymentRequest() const {
    const InvoiceCustomer& customer = draft_.customer;
    const InvoiceChargeSettings& charges = start_.till.charges;
    PaymentRequest request{.ccodigocaj = start_.till.ccodigocaj,
                           .ccodmoneda = draft_.header.ccodmoneda,
                           .nmontotota = draft_.calcular_totales().linesTotal(),
                           .lines = draft_.payments,
                           .cidasociad = customer.cidasociad,
                           .cnombrecli = customer.cnombrecli,
                           .ctipoclien = customer.cidasociad.isEmpty() ? QString() : customer.ctipoclien,
                           .nfrecupago = customer.nfrecupago,
                           .prp_calccargos = charges.prp_calccargos,
                           .prp_ccobracarg = charges.prp_ccobracarg,
                           .prp_nmtorefcar = charges.prp_nmtorefcar,
                           .nmontoboni = customer.nmontoboni};
    // The order's form of payment and credit line go along only when the invoice comes from an
    // order; otherwise both fields keep their defaults.
    if (draft_.order) {
        request.forma_pago = draft_.order->forma_pago;
        request.clineacred = draft_.order->clineacred;
    }
    if (session_.fnc_eselcliente(passesFirstProduct) && !draft_.lines.empty())
        request.prp_producto = draft_.lines.front().cnumproduc;
    // The generic client pays against purchase orders.
    request.vlcl_clientevark = session_.fnc_eselcliente(purchaseOrderPayments) && customer.cidasociad == u"9999" &&
                               customer.ctipoclien == u"C";
    return request;
}

void InvoiceEntry::pressPay() {
    const PaymentResult result = services_.pay(paymentRequest());
    draft_.payments = result.lines;
    focusRequest_ = result.searchCustomer ? "Buscasocio1" : "cmdNuevo";
    // Form 01 has the customer's price list looked up again for that form, and a different list
    // reprices the lines after the payments are already in the draft.
    const bool cash =
        std::ranges::any_of(draft_.payments, [](const PaymentLine& line) { return line.ccodformpa == "01"; });
    if (cash)
        applyCustomerPriceList(draft_.customer.cidasociad, "01");
}

void InvoiceEntry::creditSale() {
    if (!entering_ || session_.fnc_eselcliente(noCreditKey))
        return;
    refuseIf(draft_.customer.cidasociad.isEmpty(), stop("Debe seleccionar el cliente para realizar el crédito"));
    // The ordinary request with form 99 set on it. The payment lines are put in the draft before
    // pressNewOrSave runs.
    PaymentRequest request = paymentRequest();
    request.prp_formpago = "99";
    draft_.payments = services_.pay(request).lines;
    pressNewOrSave();
}

} // namespace nivar
