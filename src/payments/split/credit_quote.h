#pragma once

#include "credit/loan_posting.h"
#include "payments/split/credit_offer.h"
#include "payments/split/payment_draft.h"

namespace nivar {

/// The terms of the associate's credit in a draft: line, available amount, charges, term and instalment.
class CreditQuote {
public:
    /// Reads the associate's payroll plan.
    CreditQuote(SaleToPay& sale, PaymentDraft& draft);

    void loadLines() { lines_ = cargar_lineas(sale_); }
    const Table& lines() const { return lines_; }
    const std::optional<CreditLine>& line() const { return line_; }
    const AvailableCredit& available() const { return available_; }
    /// The name of the associate's payroll plan.
    const QString& frequency() const { return planName_; }

    bool termIsFixed() const { return sale_.parameters.optional("cvalidplaz").yes(); }
    /// Whether the cashier must give the term, none being proposed.
    bool termIsAsked() const;
    bool instalmentIsTyped() const;
    bool asksGrace() const;

    /// No line, and so no charges.
    void forget();
    /// Sets up everything that follows from the draft's line.
    void lineChosen();
    /// The checks of the fields, when the cashier leaves them.
    void termEntered();
    void amountEntered();
    void instalmentEntered();
    /// Works out the instalment and the loan's total.
    void met_calclular_cuota();
    /// Warns of an instalment that will not repay the credit. It never refuses.
    void met_validaplazo();
    /// The loan that a credit on that line, which keeps one loan, extends as it stands now; none where the credit
    /// would open a loan.
    std::optional<LoanToExtend> loanExtendedOn(const QString& line) const;
    /// Refuses a credit on a line that keeps one loan that the page could not quote, in the words of what stopped
    /// the quote: the posting would refuse it all the same.
    void requireQuote() const;

private:
    std::optional<LoanTerms> terms() const;
    Decimal owedOnLine() const;
    /// The plan that the posting gives the loan that this credit extends, the line's one loan. Refuses as the
    /// posting would.
    RepaymentPlan extensionPlan(const std::optional<LoanToExtend>& extended) const;
    LoanRequest extensionRequest(const QString& line) const;
    int proposedTerm() const;
    bool allowsOnePayment() const;
    /// The associate's payroll period, its name and days, read now; a failed read says `unreadable`.
    void readPlan(const Message& unreadable);
    bool termExceeds(qint64 days) const { return qint64(draft_.nnumepagos) * planDays_ > days; }
    void checkTermLimit() const;
    /// Adds the credit's charges to the amount due.
    void met_calcucargos();

    SaleToPay& sale_;
    PaymentDraft& draft_;
    Table lines_;
    QString planName_;
    int planDays_ = 0;
    std::optional<CreditLine> line_;
    std::optional<SeniorityTerms> seniority_;
    AvailableCredit available_;
    /// Why the draft carries no quote, where the last computation stopped before it.
    Message unquoted_;
};

} // namespace nivar
