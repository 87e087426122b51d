/*
 * Turns the payment lines of an invoice into one text and the change given. paymentConditions
 * walks the lines once, taking each entry from the caller's function or else from paymentItem,
 * which lets loanTerms add the credit part.
 */
#include "printing/payment_conditions.h"

#include "base/picture.h"
#include "base/texts.h"

namespace nivar {

QString invoiceAmount(const Decimal& amount) {
    return pictured(amount, "9999,999,999.99").trimmed();
}

QString invoiceRate(const Decimal& rate) {
    return pictured(rate, "999.99").trimmed();
}

QString loanTerms(const Row& payment) {
    // A null instalment means that no loan came with the line, so its entry ends after the amount.
    if (payment.text("ccodformpa") != "99" || payment.optional("ncuotapres").isNull())
        return {};
    const Decimal instalment = payment.number("ncuotapres");
    // The financed amount is instalment times count: 12 instalments of 1,500.00 print as
    // 18,000.00.
    return " No. Operación " + payment.text("cdocumento").trimmed() + " Cuota " + invoiceAmount(instalment) +
           " Financiamiento: " + invoiceAmount(instalment * payment.number("nnumcuotas")) +
           " Tasa: " + invoiceRate(payment.number("ntasainter"));
}

QString paymentItem(const Row& payment) {
    return payment.text("cdetacorto").trimmed() + " Monto " + invoiceAmount(payment.number("nmontoreci")) +
           loanTerms(payment);
}

PaymentConditions paymentConditions(const Table& payments, const std::function<QString(const Row&)>& item) {
    QStringList list;
    Decimal change;
    for (const Row& payment : payments) {
        list += item ? item(payment) : paymentItem(payment);
        // 2,000.00 received against 1,500.00 applied adds 500.00.
        change += payment.number("nmontoreci") - payment.number("nmontoapli");
    }
    QString text = "Condiciones de Pago: " + list.join(", ") + "\r";
    if (!change.isZero())
        text += "Vuelto: " + invoiceAmount(change);
    return {text, change};
}

QString printedProductCode(const QString& cnumproduc) {
    return QuitaCero(cnumproduc.trimmed());
}

} // namespace nivar
