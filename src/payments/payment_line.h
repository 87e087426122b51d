#pragma once

#include "base/decimal.h"
#include "credit/credit_check.h"

#include <optional>

#include <vector>

namespace nivar {

/// One way in which a sale is paid: a row of `cur_fapagodocu`. It carries all that its posting needs, so no line
/// inherits anything from another.
struct PaymentLine {
    /// The payment form's code.
    QString ccodformpa;
    /// Its description.
    QString cdetformpa;
    /// The register.
    QString ccodigocaj;
    /// The sale's currency.
    QString ccodmoneda;
    /// The amount received.
    Decimal nmontoreci;
    /// The amount applied to the sale.
    Decimal nmontoapli;
    /// The exchange rate of the payment; 0 from the dialog.
    Decimal ntipocambi;
    /// The amount in the other currency; 0 from the dialog.
    Decimal nmontomone;

    /// The cheque or voucher, or a deduction's movement type. The posting puts a loan's or receivable's number here.
    QString cdocumento;
    /// The bank.
    QString ccodibanca;
    /// The bank's name.
    QString cnombbanca;
    /// The card type.
    QString ccodtarjet;
    /// The card's name, or the expense account of a cost-centre payment.
    QString cnombtarje;

    /// The credit line, receivable line or supplier, or a deduction product followed by the deduction's number.
    QString ccodigolin;
    /// Its name.
    QString cdetalleli;
    /// The deduction product's balance when the payment was taken.
    Decimal nmtoprinci;
    /// The account chosen for the payment, or the expense account of a cost centre.
    QString ccuentacon;

    /// The number of instalments of a credit or a receivable.
    int nnumepagos = 0;
    /// The payment frequency of a receivable.
    QString cfrecupago;
    /// The persons per card of a receivable whose line bills per card.
    int nnumperson = 0;

    /// The instalment of an associate's credit.
    Decimal ncuota;
    /// Its interest in advance, as the cashier was quoted.
    Decimal intereses;
    /// Its charges, which the sale's total includes.
    Decimal nmtocargos;
    /// Its grace instalments.
    int cuotagracia = 0;
    /// Whether it opens a loan; otherwise it is charged to the one that the associate has on the line.
    bool nuevo_credito = false;
    /// Whether its line keeps one loan per associate.
    bool agrupalinea = false;
    /// The available credit that the dialog held it to; the posting holds it to that again, less what was lent since.
    std::optional<HeldCredit> held;
    /// The loan that its instalment was quoted on, on a line that keeps one loan: the posting refuses it where that
    /// loan has changed since.
    std::optional<QuotedCredit> quoted;

    /// The customer's purchase order that the payment is charged to, if any.
    QString numerorden;
    /// That order's balance when the payment was taken.
    Decimal nsaldorden;

    Decimal change() const { return nmontoreci - nmontoapli; }
    /// An associate's loan or a client's receivable.
    bool isCredit() const { return ccodformpa == u"99"; }
};

using PaymentLines = std::vector<PaymentLine>;

struct PaidTotals {
    Decimal received;
    Decimal applied;
    /// What the credits add to the sale's total.
    Decimal charges;

    Decimal change() const { return received - applied; }
};

/// The sums over a sale's payments.
PaidTotals calcular_totalpagado(const PaymentLines& lines);
/// The last credit, whose term and instalment the printed invoice shows; null for a cash sale.
const PaymentLine* lastCredit(const PaymentLines& lines);

} // namespace nivar
