#pragma once

#include "credit/availability.h"
#include "payments/payment_line.h"

namespace nivar {

/// The tables that say what a register may offer. Ticket registers have their own.
struct RegisterAssignments {
    QString forms = "fapagoxcaj";
    QString creditLines = "falineaxca";
    QString products = "faprodxcaj";
};

/// What a sale tells the payment dialog. The dialog reads the invoicing parameters by itself.
struct PaymentRequest {
    /// The register.
    QString ccodigocaj;
    /// The sale's currency.
    QString ccodmoneda;
    /// The total of the sale's lines, without credit charges.
    Decimal nmontotota;
    /// The payments taken at an earlier opening.
    PaymentLines lines;
    RegisterAssignments assignments;
    /// Whose parameters and rules the payments follow. At ticket registers none of the installations' rules of
    /// invoicing apply.
    SellingContext context = SellingContext::Invoicing;

    /// The associate or client; empty when none is chosen.
    QString cidasociad;
    /// The customer's name.
    QString cnombrecli;
    /// The customer's kind: "A" associate, "C" client, or neither.
    QString ctipoclien;
    /// The days of the customer's payment period.
    int nfrecupago = 0;
    /// The associate's state and condition as the sale holds them, by which a ticket register offers its forms.
    QString cestasocio, ccondasoci;

    /// The payment form of the loaded order, which is proposed.
    QString forma_pago;
    /// The credit line of the loaded order; no value when the sale comes from no order.
    std::optional<QString> clineacred;
    /// A payment form to accept at once, without the cashier. Empty or "00" lets the cashier choose.
    QString prp_formpago;
    /// Whether the sale is made on a button panel, which takes no instalment from the dialog.
    bool prp_botonera = false;

    /// Whether credits carry charges.
    bool prp_calccargos = false;
    /// Whether those charges are collected.
    bool prp_ccobracarg = false;
    /// The total from which they are collected.
    Decimal prp_nmtorefcar;

    /// The customer's accumulated bonus.
    Decimal nmontoboni;
    /// The part of the total that is financed elsewhere.
    Decimal nmontofina;
    /// The product of the first line, whose receivable line is offered first.
    QString prp_producto;
    /// The warehouse whose cost centre a supervisor may charge; empty when there is none.
    QString prp_ccodbodega;
    /// Whether the client has a maximum per period.
    bool prp_controlmaximo = false;
    /// Whether the sale has the document that payment form "77" asks for.
    bool vlcb_validdoc = false;
    /// Whether the customer is the generic client, who pays against purchase orders.
    bool vlcl_clientevark = false;
};

/// What the dialog answers, however it was closed. `calcular_totalpagado(lines)` gives the amounts received and
/// applied, the change, and the charges by which the sale's total rises.
struct PaymentResult {
    /// All the sale's payments, those of the request included unless the cashier deleted them.
    PaymentLines lines;
    /// A payment needed a customer and there was none: the sale should open its customer search.
    bool searchCustomer = false;
};

} // namespace nivar
