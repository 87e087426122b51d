#pragma once

#include "credit/credit_check.h"
#include "credit/loan_posting.h"

/// An associate's credit at a ticket register: the rules of its line, as the payment dialog takes it and as the save
/// holds it again, and how the save lends.
namespace nivar {

/// How tickets lend: the concept of the ticket parameters, a debit note on the latest loan with a balance within that
/// loan's own terms, and none of the rules that installations keep for invoices.
LoanPolicy ticketLoans();

struct TicketCredit {
    QString associate;
    QString line;
    Decimal amount;
    /// The available amount that the credit is held to, where the ticket parameters ask for it.
    std::optional<Decimal> available;
};

struct TicketCreditVerdict {
    /// The credit opens a new loan; otherwise it extends the associate's open one.
    bool nuevo_credito = false;
    /// The line keeps one loan per associate, to which later purchases are added.
    bool agrupalinea = false;
};

/// `valida_disponible` of the ticket registers: the available amount, the line's minimum and maximum, and the loans
/// that it allows each associate. Refuses with the payment dialog's messages.
TicketCreditVerdict checkTicketCredit(const Statements& db, const TicketCredit& credit);

/// Inside the save, before the loan: locks the associate, so that another register lending to the same associate
/// waits, holds the credit to what was available less what was lent since the dialog accepted it, and applies the
/// line's rules again to the loans as they now are.
TicketCreditVerdict recheckTicketCredit(const Statements& db, const TicketCredit& credit,
                                        const std::optional<HeldCredit>& held);

} // namespace nivar
