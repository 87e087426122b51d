#include "receipts/frames/plan.h"

namespace nivar::receipt {

bool isLoan(const Row& payment) {
    return payment.text("ccodformpa") == "99" && !payment["ncuotapres"].isNull();
}

Plan planOf(Session& session, const SavedInvoice& invoice, const Message& transitFailure) {
    Plan plan;
    QStringList loans;
    for (const Row& payment : invoice.payments) {
        plan.credits += payment.text("ccodformpa") == "99";
        plan.change += payment.number("nmontoreci") - payment.number("nmontoapli");
        if (!isLoan(payment))
            continue;
        plan.loan = payment.text("cdocumento").trimmed();
        plan.financed += payment.number("ncuotapres") * payment.number("nnumcuotas");
        if (!loans.contains(plan.loan))
            loans += plan.loan;
    }
    // What is in transit is subtracted from what each loan finances, not only from the last one's.
    for (const QString& loan : loans)
        plan.transit += instalmentsInTransit(session, invoice.header.text("cidasociad"), loan, transitFailure);
    return plan;
}

} // namespace nivar::receipt
