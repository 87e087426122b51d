#pragma once

#include "core/session_core.h"
#include "registers/sign_on.h"
#include "sales/invoice_draft.h"
#include "sales/sales_register.h"

namespace nivar {

/// A cashier who is not there: every question gets its preselected answer, every prompt its proposal.
class UnattendedUser : public UserInterface {
public:
    void tell(const Message&) override {}
    Answer ask(const Question& question) override { return question.preselected; }
    std::optional<QString> input(const Prompt& prompt) override { return prompt.proposal; }
    void notice(const QString&) override {}
    void copyToClipboard(const QString&) override {}
    void endProgram() override {}
};

/// The administrator signed on to a register, as the invoice form does when it opens: the register must be offered
/// to the cashier, and is held for as long as this lives.
class Cashier {
public:
    Cashier(const DataSource& source, const QString& regdb, const QString& ccodigocaj);

    Session& session() { return session_; }
    const QString& code() const { return code_; }
    const SalesRegister& till() const { return *till_; }

private:
    QString code_;
    UnattendedUser user_;
    Session session_;
    std::optional<RegisterClaim> claim_;
    std::optional<SalesRegister> till_;
};

/// Adds a line of the product at its price in warehouse 0001, as invoice entry builds it.
void addLine(Cashier& cashier, InvoiceDraft& draft, const QString& cnumproduc, Decimal quantity);
/// Adds a payment of the form; the whole of what is still due unless an amount is given.
PaymentLine& addPayment(Cashier& cashier, InvoiceDraft& draft, const QString& form,
                        std::optional<Decimal> received = {});

} // namespace nivar
