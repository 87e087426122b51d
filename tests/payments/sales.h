/*
 * Builds the sales that the payment tests collect and flattens the resulting lines into text that
 * a matcher can compare in one go.
 */
#pragma once

#include "payments/payment_request.h"

namespace nivar {

inline PaymentRequest saleOf(Decimal total, const QString& customer = {}) {
    // The first character decides the kind: "1001" is an associate, "A" paying every 15 days,
    // "C001" is a client, "C" with 0, and no customer gives an empty kind.
    const bool associate = !customer.isEmpty() && customer[0].isDigit();
    return {.ccodigocaj = "0001",
            .ccodmoneda = "001",
            .nmontotota = total,
            .cidasociad = customer,
            .ctipoclien = associate            ? "A"
                          : customer.isEmpty() ? ""
                                               : "C",
            .nfrecupago = associate ? 15 : 0};
}

/// Each payment as "form|received|applied|line|document".
inline QStringList summary(const PaymentLines& lines) {
    QStringList texts;
    for (const PaymentLine& line : lines) {
        texts += QStringList{line.ccodformpa, line.nmontoreci.toString(), line.nmontoapli.toString(), line.ccodigolin,
                             line.cdocumento}
                     .join('|');
    }
    return texts;
}

} // namespace nivar
