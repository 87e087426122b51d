#include "xkeys/real_program.h"

#include <thread>

namespace nivar::xkeys {
namespace {

/// The register with a new invoice, the cursor in Cliente.
class AfterF8Keys : public RealProgramTest {
protected:
    void SetUp() override {
        program.openRegister();
        display.key("F5");
        program.settle();
    }

    /// A credit sale to associate 1001 of the table fan and the next product, saved with F8, its print left (Esc) and
    /// its operation's number read (Enter), typed at once; then, after that pause, the next customer's cash sale.
    void typeTwoSales(milliseconds beforeTheNextSale, milliseconds beforeItsPayment) {
        display.keys("1001 Enter F6 7441000000040 Enter 7441000000041 Enter F8 Esc Enter", 8ms);
        std::this_thread::sleep_for(beforeTheNextSale);
        display.keys("F6 7441000000042 Enter 7441000000043 Enter", 8ms);
        std::this_thread::sleep_for(beforeItsPayment);
        display.keys("F9 F9 F5 Esc", 8ms);
    }

    /// Both sales saved as typed: the credit one to the associate, the cash one paid exactly, neither printed. Where
    /// every key after F8 came before "Operación -> CRED000001" could be read, the box stands with them held, and the
    /// cashier answers it once read.
    void expectBothSaved() {
        program.settle();
        if (display.active().title == refusalTitle)
            answerBox(refusalTitle, registerTitle);
        // The second is saved before its print's dialog shows, which the Esc leaves.
        XDisplay::waitFor(
            [&] { return (invoicesSaved() == 2 && display.active().title == registerTitle) || !program.running(); });
        program.settle();
        // The print's dialog may show only now, after the save, and the Esc typed for it takes it away again.
        XDisplay::waitFor([&] { return display.active().title == registerTitle || !program.running(); });
        EXPECT_EQ(display.active().title, registerTitle);
        EXPECT_THAT(savedLines(),
                    ElementsAre("7441000000040 x 1", "7441000000041 x 1", "7441000000042 x 1", "7441000000043 x 1"));
        EXPECT_THAT(rows("select coalesce(d.cidasociad, '') || '|' || string_agg(p.ccodformpa, ',') from fadocument d "
                         "join fapagodocu p using (nconsdocum) group by d.nconsdocum, d.cidasociad "
                         "order by d.nconsdocum"),
                    ElementsAre("1001|99", "|01"));
        EXPECT_EQ(display.countTitled(paymentTitle), 0);
        EXPECT_THAT(program.printed(), IsEmpty());
    }
};

// The credit sale was saved and the next customer's scans went on the next invoice, but the F9 F9 F5 Esc typed after
// them reached nothing, also 1.5 s after the scans: no payment, no save, no print's dialog, and "Factura guardada"
// stood.
TEST_F(AfterF8Keys, ThePaymentAndSaveTypedForTheNextCustomerReachTheNextInvoice) {
    typeTwoSales(300ms, 0ms);
    expectBothSaved();
}

TEST_F(AfterF8Keys, ThePaymentAndSaveTypedASecondAndAHalfAfterTheNextCustomersScansReachTheNextInvoice) {
    typeTwoSales(300ms, 1500ms);
    expectBothSaved();
}

} // namespace
} // namespace nivar::xkeys
