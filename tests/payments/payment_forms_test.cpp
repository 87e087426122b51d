/*
 * Checks how much a payment moves each of the register's two balances, by form of payment,
 * installation and kind of customer.
 */
#include "payments/payment_forms.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using PaymentForms = Scenario;

TEST_F(PaymentForms, MoveTheRegistersBalances) {
    // 80 is applied in each case. Where 100 is received, the change of 20 comes out of the first
    // balance: cash adds 100 - 20 = 80, while form 02 at 0001 gives {-20, 100}.
    const struct {
        QString installation, form, customer;
        Decimal received;
        Balances expected;
    } cases[] = {
        {"0001", "01", "", 100, {80, 0}},   {"0001", "02", "", 100, {-20, 100}}, {"0040", "02", "", 100, {80, 0}},
        {"0001", "51", "C", 100, {-20, 0}}, {"0001", "50", "C", 100, {0, 0}},    {"0001", "50", "A", 80, {0, 80}},
        {"0001", "99", "A", 80, {0, 0}},    {"0001", "99", "I", 80, {0, 80}},    {"0033", "95", "A", 80, {80, 0}},
    };
    for (const auto& each : cases) {
        session.vpbc_codiclient = each.installation;
        EXPECT_EQ(paymentRule(session, each.form, each.customer).effect(each.received, 80), each.expected)
            << qPrintable(each.form + each.customer);
    }
}

} // namespace
} // namespace nivar
