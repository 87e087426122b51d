#pragma once

#include "payments/payment_line.h"
#include "registers/period.h"

/// What each payment form means, for the dialog, the posting and the void alike.
namespace nivar {

/// Where the cashier enters the payment.
enum class PaymentPage { Cash, Credit, Products, Supplier, Receivable, ClientBalance, Account, CostCentre };

/// The checks that the payment must pass.
enum class PaymentChecks {
    Cash,
    /// Taken like cash, any number of times.
    Voucher,
    Cheque,
    Card,
    /// Any other paper with a number.
    Document,
    Supplier,
    ClientBalance,
    Account,
    Bonus,
    CostCentre,
    Withdrawal,
    Deduction,
    Credit,
    Receivable,
    /// This customer may not use the form.
    Forbidden,
};

/// Where the amount received goes in the register. Change always leaves the cash.
enum class TillEffect { None, Cash, Documents };

/// The account that the sale's entry debits, which also tells the ledger that the payment moves.
enum class PaymentAccount {
    /// `faparacaja.ccuentacon`.
    Register,
    /// The register's for the net amount; the card operator's commission and the retained tax have their own.
    RegisterLessCommission,
    /// The payment form's `ccuentapro`.
    Bonus,
    /// The payment form's `ccuentacon`, or the line's where the cashier may choose.
    FormOrChosen,
    /// The line's `ccuentacon`.
    Chosen,
    /// The client's `ccuentacxp`; the client's balance in favour goes down.
    ClientBalance,
    /// The credit line's `ccuentacxc`; a loan is opened or raised.
    Loan,
    /// Debited by the receivable that is created.
    Receivable,
    /// Debited by the supplier's payable.
    Payable,
    /// The deduction product's; its balance goes down.
    Deduction,
};

struct PaymentRule {
    PaymentPage page;
    PaymentChecks checks;
    TillEffect till;
    PaymentAccount account;

    /// What the payment adds to the register's balances. A void adds its negation.
    Balances effect(Decimal received, Decimal applied) const;
    Balances effect(const PaymentLine& line) const { return effect(line.nmontoreci, line.nmontoapli); }
};

/// The rule of a payment form for a kind of customer ("A", "C" or neither) at this installation.
PaymentRule paymentRule(const Session& session, const QString& ccodformpa, const QString& ctipoclien);
/// The rule at a register of that family.
PaymentRule paymentRule(const Session& session, const RegisterFamily& family, const QString& ccodformpa,
                        const QString& ctipoclien);

} // namespace nivar
