#pragma once

#include "payments/payment_forms.h"
#include "payments/split/sale_to_pay.h"

namespace nivar {

/// The payment that the cashier is entering. Each page uses its own members; a list has name and code as its first
/// two columns.
struct PaymentDraft {
    /// The payment form.
    QString ccodformpa;
    /// The amount to apply, or to finance.
    Decimal nmontoapli;

    /// The amount received.
    Decimal nmontoreci;
    /// The cheque's or voucher's number.
    QString cnumdocume;
    /// Whether that number is the payment form's own counter, which is not typed.
    bool numberIsFixed = false;
    /// The bank and the card type.
    QString ccodibanca, ccodtarjet;
    Table banks, cards;

    /// The deduction account and the movement type.
    QString ccoddeducc, ccodmovimi;
    /// The account's balance.
    Decimal nmtoprinci;
    Table products, movements;

    /// The supplier and its name.
    QString ccodprovee, ccompania;
    /// Its overdraft limit.
    Decimal nsobregiro;
    /// The supplier's payable balance, or the client's receivable balance.
    Decimal nsaldoactu;

    /// The receivable line and the payment frequency.
    QString cidlinea, cfrecupago;
    /// The receivable's number of instalments.
    int nplazo = 1;
    Table receivableLines, frequencies;

    /// The client's balance in favour.
    Decimal nmntsalcxp;

    /// The account, or the expense account, and its description.
    QString ccuentacon, cdescripci;
    bool accountMayChange = false;
    /// The customer's purchase order and its balance.
    QString numerorden;
    Decimal nsaldorden;
    Table purchaseOrders;

    /// The cost centre and its name.
    QString ccodctrcos, cdesctrcos;
    /// The expense type and its name.
    QString cconcgasto, cdescgasto;

    /// The associate's credit line.
    QString ccodigolin;
    /// The credit's instalments, and how many of them are of grace.
    int nnumepagos = 0, cuotagracia = 0;
    /// The instalment; 0 while it cannot be worked out.
    Decimal ncuotapres;
    /// The interest in advance.
    Decimal intereses;
    /// Whether the line keeps one loan per associate.
    bool agrupalinea = false;
    /// That loan's balance with this credit.
    Decimal nsaldocred;
    /// What the instalment was worked out on, where the line keeps one loan and no earlier credit of the sale is on it.
    std::optional<QuotedCredit> quoted;
};

inline Message amountAboveDue() {
    return stop("El monto a aplicar excede el saldo por cobrar en esta factura.", "Inconsistencia");
}

/// Checks a payment other than an associate's credit; throws the first refusal.
void validar(const SaleToPay& sale, const PaymentDraft& draft, PaymentChecks checks);
/// Refuses a second credit where the database allows one per sale.
void checkOneCreditPerSale(const SaleToPay& sale);

} // namespace nivar
