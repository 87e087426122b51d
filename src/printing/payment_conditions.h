#pragma once

#include "base/table.h"

#include <functional>

namespace nivar {

/// The payment-conditions text that printed and mailed invoices carry, and the change given.
struct PaymentConditions {
    /// "Condiciones de Pago: " and the list, a carriage return and, when change was given, "Vuelto: ".
    QString vlcc_pagos;
    /// Received less applied, over the payment lines.
    Decimal vlcn_vuelto;
};

/// An amount as the invoices print it: "1,500.00".
QString invoiceAmount(const Decimal& amount);
/// A rate or a count of instalments: "1.50".
QString invoiceRate(const Decimal& rate);

/// What a credit payment line whose loan was found adds after its amount: " No. Operación ... Tasa: ...".
QString loanTerms(const Row& payment);

/// Over payment lines that carry `cdetacorto`, `nmontoreci`, `nmontoapli`, `ccodformpa`, `cdocumento` and, of
/// their loan, `ncuotapres`, `nnumcuotas` and `ntasainter`. `item` gives a line's entry of the list; by default its
/// short name and amount, followed by its loan's terms.
PaymentConditions paymentConditions(const Table& payments, const std::function<QString(const Row&)>& item = {});

/// The entry of the list that most invoices print.
QString paymentItem(const Row& payment);

/// A product code as invoices print it: without its leading zeros.
QString printedProductCode(const QString& cnumproduc);

} // namespace nivar
