#pragma once

#include "core/session_core.h"
#include "payments/payment_request.h"

namespace nivar {

/// A sale while it is being paid: its `lines` are the payments taken so far.
struct SaleToPay : PaymentRequest {
    /// Reads the invoicing parameters.
    SaleToPay(Session& session, PaymentRequest request);

    bool at(const Quirk& installations) const { return !forTickets() && session.startsAs(installations); }
    bool forTickets() const { return context == SellingContext::Tickets; }
    bool forAssociate() const { return ctipoclien == u"A"; }
    bool forClient() const { return ctipoclien == u"C"; }
    bool hasCustomer() const { return !cidasociad.isEmpty(); }

    /// The total to collect here, without charges.
    Decimal price() const;
    /// With the charges of the credits, the one being prepared included.
    Decimal total() const { return price() + calcular_totalpagado(lines).charges + proposedCharges; }
    Decimal due() const { return total() - calcular_totalpagado(lines).applied; }

    bool hasPayment(const QString& ccodformpa) const;
    /// What the payments of one form already apply.
    Decimal taken(const QString& ccodformpa) const;
    /// What the credits already apply on those lines.
    Decimal takenOn(const QStringList& creditLines) const;

    Session& session;
    /// The row of `faparametr`, or at ticket registers of `fpparametr`.
    Row parameters;
    /// The charges of the credit that is being prepared.
    Decimal proposedCharges;
};

/// The refusal of a payment that needs a customer when the sale has none.
struct CustomerMissing : Refusal {
    using Refusal::Refusal;
};

/// A refusal after which nothing more can be paid at this opening.
struct PaymentsBarred : Refusal {
    using Refusal::Refusal;
};

/// For a failed statement: the server's own text.
inline Message serverText() {
    return stop("{error}");
}

/// The name beside a code in a list whose first two columns are name and code.
QString nameIn(const Table& list, const QString& code);
/// The first code of such a list; empty when it has none.
QString firstOf(const Table& list);

} // namespace nivar
