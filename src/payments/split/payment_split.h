#pragma once

#include "payments/split/credit_checks.h"

namespace nivar {

/// What the cashier reads of a credit that the dialog has taken back onto the credit page and quoted again.
struct RequotedCredit {
    QString text;
    /// Told in a box, as it follows from what the cashier did; otherwise noticed as the dialog opens on it.
    bool boxed = false;
};

/// Splits a sale's total over payment forms: all the rules and state of the payment dialog. Its window copies what
/// the cashier enters into `draft`, calls the matching function, and shows the draft again.
class PaymentSplit {
public:
    /// Reads the parameters and the lists; throws when it cannot start.
    PaymentSplit(Session& session, PaymentRequest request);
    PaymentSplit(const PaymentSplit&) = delete;

    /// Accepts the payment form that the sale hands over, or else proposes one.
    void start();

    const SaleToPay& sale() const { return sale_; }
    const Table& forms() const { return forms_; }
    CreditQuote& credit() { return credit_; }
    /// The rule of the payment being entered; nothing while there is nothing to collect.
    const std::optional<PaymentRule>& rule() const { return rule_; }
    /// The change of the payments taken, and of the one being entered.
    Decimal change() const;

    /// Whether the window should close.
    bool finished() const { return finished_; }
    /// Whether a payment form that was handed over has been refused, and only that one may be corrected.
    bool correctingOnly() const { return correctingOnly_; }
    PaymentResult result() const { return {sale_.lines, searchCustomer_}; }

    enum class ChosenBy { Cashier, Program };
    /// Starts a new draft of that payment form.
    void choose(const QString& ccodformpa, ChosenBy chooser = ChosenBy::Cashier);
    /// Starts the draft again if a payment has emptied it.
    void resume();

    /// Puts the page's usual amount back, as the cashier comes to its field.
    void proposeAmount();
    /// What follows from each of the draft's values.
    void receivedEntered();
    void amountEntered();
    void bankChosen();
    void productChosen();
    void supplierEntered();
    void accountEntered();
    void purchaseOrderChosen();
    void expenseEntered();

    /// Checks the draft and makes it a payment.
    void accept();
    /// Makes the draft a payment without checking it, and empties it.
    void met_pago(const AcceptedCredit& credit = {});
    /// Deletes a payment, if the cashier confirms.
    void remove(qsizetype index);
    /// The credit taken back onto the credit page and quoted again, since the dialog last told it: the dialog tells
    /// it over the payments as they then stand, and once it can be seen.
    const std::optional<RequotedCredit>& requoted() const { return requoted_; }
    std::optional<RequotedCredit> takeRequoted() { return std::exchange(requoted_, std::nullopt); }

    PaymentDraft draft;
    /// Shows the customer's collection notice, before a credit.
    std::function<void()> showCollections = [] {};

private:
    bool offers(const QString& ccodformpa) const { return forms_.find("ccodformpa", ccodformpa) != nullptr; }
    QString handedOver() const;
    QString proposedForm() const;
    bool isValidAssociate() const;
    void chooseFirst();
    /// Takes back onto the credit page a credit whose loan has changed since its instalment was quoted, and quotes it
    /// again. Answers whether there was one.
    bool requoteChangedCredit();
    /// What the sale's credits before that place take on the line.
    Decimal takenBefore(qsizetype index, const QString& line) const;
    /// Puts the credit on the credit page with its line, amount and term, and quotes it on the loan as it stands.
    void quoteOnPage(const PaymentLine& credit);
    /// Takes the credits on the loan of the payment at that place, from there on, off the list, and quotes each again
    /// on what those before it leave. Keeps why, with what waits on the page, for the cashier to read.
    void requoteFrom(qsizetype index, const RequotedCredit& why);

    void prepareCash(ChosenBy chooser);
    void prepareProducts();
    void prepareCredit(ChosenBy chooser);
    void prepareReceivable();
    void prepareAccount(ChosenBy chooser);
    void prepareCostCentre();
    void noteCollections(const QString& failure);

    /// Answers what the checks of a credit decided.
    AcceptedCredit check();
    /// Appends the draft to the sale's payments.
    void agregar_pago(const AcceptedCredit& credit);
    PaymentLine draftedLine() const;
    /// Asks for the persons per card until there is at least one.
    int valid_nperson();
    /// Empties the draft, and finishes when nothing is left to collect.
    void afterChange();

    Session& session_;
    SaleToPay sale_;
    CreditQuote credit_;
    Table forms_;
    std::optional<PaymentRule> rule_;
    bool emptied_ = false;
    bool finished_ = false;
    bool correctingOnly_ = false;
    bool searchCustomer_ = false;
    std::optional<RequotedCredit> requoted_;
};

} // namespace nivar
