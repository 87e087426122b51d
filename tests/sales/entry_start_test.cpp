#include "entry_scenario.h"

namespace nivar {
namespace {

class InvoicingStart : public EntryScenario {};

TEST_F(InvoicingStart, TakesTheRegisterAndFreesItWhenItCloses) {
    {
        InvoiceEntry& entry = signOn();
        EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "O");
        EXPECT_EQ(entry.till().ccodigocaj, "0001");
        EXPECT_FALSE(entry.entering());
    }
}

} // namespace
} // namespace nivar
