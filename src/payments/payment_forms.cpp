/*
 * Turns a payment form's code into the rule that says where it is entered, how it is checked, what
 * it does to the register and which account it debits. An ordered table is searched from the top,
 * with the customer's kind and the installation as further conditions, and a general document rule
 * answers for whatever the table leaves out. A register family may bypass the table for codes
 * other than "01", "98" and "99". The rule found then works out the change in the register's
 * balances from the amounts received and applied.
 */
#include "payments/payment_forms.h"

#include "base/texts.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Installations that count cheques as cash.
NIVAR_QUIRK(chequesAreCash, "0040");
/// Installations that book the card operator's commission with the sale.
NIVAR_QUIRK(cardCommissions, "0374");
/// Installations whose supervisors charge purchases to a cost centre.
NIVAR_QUIRK(costCentrePayments, "0121");
/// Installations whose associates pay by withdrawing from a product.
NIVAR_QUIRK(productWithdrawals, "0017");

// A row applies when its three conditions hold together: the code is listed, the customer's kind
// matches and the session's installation has the quirk.
struct Case {
    QStringList forms;
    PaymentRule rule;
    /// Empty for any customer.
    QString customerKind = {};
    // Null for every installation. A row with a quirk has to stand above the unconditional row for
    // the same code, or it would never be reached.
    const Quirk* only = nullptr;
};

using Page = PaymentPage;
using Checks = PaymentChecks;
using Into = TillEffect;
using Debit = PaymentAccount;

/// The first case that applies holds.
const std::vector<Case>& cases() {
    // clang-format off
    static const std::vector<Case> all{
        {{"01"},       {Page::Cash,          Checks::Cash,          Into::Cash,      Debit::Register}},
        {{"02"},       {Page::Cash,          Checks::Cheque,        Into::Cash,      Debit::Register}, {}, &chequesAreCash},
        {{"02"},       {Page::Cash,          Checks::Cheque,        Into::Documents, Debit::Register}},
        {{"03", "04"}, {Page::Cash,          Checks::Card,          Into::Documents, Debit::RegisterLessCommission}, {}, &cardCommissions},
        {{"03", "04"}, {Page::Cash,          Checks::Card,          Into::Documents, Debit::Register}},
        {{"05"},       {Page::Supplier,      Checks::Supplier,      Into::None,      Debit::Payable}},
        {{"40", "41", "42", "43", "44", "45", "46", "47"},
                       {Page::Cash,          Checks::Voucher,       Into::Documents, Debit::Register}},
        {{"50"},       {Page::ClientBalance, Checks::ClientBalance, Into::None,      Debit::ClientBalance}, "C"},
        {{"50"},       {Page::Cash,          Checks::Forbidden,     Into::Documents, Debit::Register}},
        {{"51"},       {Page::Account,       Checks::Account,       Into::None,      Debit::FormOrChosen}},
        {{"77"},       {Page::Account,       Checks::Account,       Into::Documents, Debit::Chosen}},
        {{"80"},       {Page::CostCentre,    Checks::CostCentre,    Into::Documents, Debit::Chosen}, {}, &costCentrePayments},
        {{"95"},       {Page::Account,       Checks::Bonus,         Into::Cash,      Debit::Bonus}},
        {{"97"},       {Page::Products,      Checks::Withdrawal,    Into::Documents, Debit::Register}, {}, &productWithdrawals},
        {{"98"},       {Page::Products,      Checks::Deduction,     Into::None,      Debit::Deduction}},
        {{"99"},       {Page::Credit,        Checks::Credit,        Into::None,      Debit::Loan}, "A"},
        {{"99"},       {Page::Receivable,    Checks::Receivable,    Into::None,      Debit::Receivable}, "C"},
    };
    // clang-format on
    return all;
}

// Also reached by listed codes whose conditions fail, such as "80" without its quirk or "99" for a
// customer who is neither "A" nor "C".
constexpr PaymentRule anyOtherForm{Page::Cash, Checks::Document, Into::Documents, Debit::Register};

} // namespace

Balances PaymentRule::effect(Decimal received, Decimal applied) const {
    // Of the forms that bring the register nothing, only an accounting payment gives change from its cash.
    if (till == TillEffect::None && account != PaymentAccount::FormOrChosen)
        return {};
    // Floored at zero, so a payment below the amount applied takes nothing from the cash. With 100
    // received and 80 applied, a cash form gives cash +80; a document form gives cash -20 and
    // documents +100.
    const Decimal change = std::max(received - applied, Decimal());
    return {.cash = (till == TillEffect::Cash ? received : 0) - change,
            .documents = till == TillEffect::Documents ? received : 0};
}

PaymentRule paymentRule(const Session& session, const QString& ccodformpa, const QString& ctipoclien) {
    for (const Case& each : cases()) {
        if (each.forms.contains(ccodformpa) && (each.customerKind.isEmpty() || each.customerKind == ctipoclien) &&
            (!each.only || session.startsAs(*each.only)))
            return each.rule;
    }
    return anyOtherForm;
}

PaymentRule paymentRule(const Session& session, const RegisterFamily& family, const QString& ccodformpa,
                        const QString& ctipoclien) {
    if (!family.otherFormsAreDocuments || isOneOf(ccodformpa, {"01", "98", "99"}))
        return paymentRule(session, ccodformpa, ctipoclien);
    // The table and its quirks are not consulted here, so "95" or "50" is checked as a plain
    // document and the whole amount received goes to documents.
    const Checks checks = ccodformpa == "02"                  ? Checks::Cheque
                          : isOneOf(ccodformpa, {"03", "04"}) ? Checks::Card
                                                              : Checks::Document;
    return {Page::Cash, checks, Into::Documents, Debit::Register};
}

} // namespace nivar
