#include "xkeys/real_program.h"

#include <array>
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
        const QString nextScans = "F6 7441000000042 Enter 7441000000043 Enter";
        const std::size_t from = display.keysTyped();
        display.keys(nextScans, 8ms);
        const std::vector<Stroke> script = XDisplay::spaced(nextScans, 8ms);
        const std::vector<milliseconds> gaps = display.gapsSince(from);
        // Each scan with the key before it, the F6 or the other scan's Enter, and the gaps between them.
        const std::size_t second = 15;
        const auto within = [&](std::size_t begin, std::size_t end) {
            return XDisplay::widestWithinScans(
                {script.begin() + std::ptrdiff_t(begin), script.begin() + std::ptrdiff_t(end)},
                {gaps.begin() + std::ptrdiff_t(std::min(begin, gaps.size())),
                 gaps.begin() + std::ptrdiff_t(std::min(end - 1, gaps.size()))});
        };
        nextScansStamped = {within(0, second), within(second - 1, script.size())};
        std::this_thread::sleep_for(beforeItsPayment);
        paymentStamped = display.keysStamped("F9 F9 F5 Esc", 8ms);
    }

    /// Both sales saved as typed: the credit one to the associate, the cash one paid exactly, neither printed. Where
    /// every key after F8 came before "Operación -> CRED000001" could be read, the box stands with them held, and the
    /// cashier answers it once read. Of the next customer's scans, each typed on that box, one whose keys the server
    /// stamped within a burst goes on the sale whole; one that it split goes on whole or not at all, as the program
    /// took it before the box could be read or once it could; never a part of one. With neither on it, the next
    /// invoice has nothing to pay or save.
    void expectBothSaved() {
        const std::string stamped = "the next customer's scans stamped " + told(nextScansStamped[0]) + "; " +
                                    told(nextScansStamped[1]) + "; F9 F9 F5 Esc " + told(paymentStamped);
        SCOPED_TRACE(stamped);
        program.settle();
        if (display.active().title == refusalTitle)
            answerBox(refusalTitle, registerTitle);
        const QStringList first{"7441000000040 x 1", "7441000000041 x 1"};
        const bool oneWhole =
            stampedAs(nextScansStamped[0]) == Stamped::InABurst || stampedAs(nextScansStamped[1]) == Stamped::InABurst;
        // The second is saved before its print's dialog shows, which the Esc leaves.
        XDisplay::waitFor(
            [&] {
                const QString front = display.active().title;
                return (savedLines().size() > first.size() &&
                        (front == registerTitle ||
                         (front == printTitle && stampedAs(paymentStamped) != Stamped::InABurst))) ||
                       !program.running();
            },
            oneWhole ? XDisplay::defaultGuard() : 10s);
        program.settle();
        // An Esc that the server stamped apart from the F5 before it, once the box could be read, is an answer to the
        // box, and the print's dialog stands for the cashier to leave.
        if (stampedAs(paymentStamped) != Stamped::InABurst && display.active().title == printTitle) {
            display.key("Escape");
            display.awaitActive(registerTitle);
            program.settle();
        }
        answerWhatStands({registerTitle, printTitle});
        // The print's dialog may show only now, after the save, and the Esc typed for it takes it away again.
        XDisplay::waitFor([&] { return display.active().title == registerTitle || !program.running(); }, 10s);
        const QStringList saved = savedLines();
        const QStringList next = saved.mid(first.size());
        EXPECT_EQ(saved.mid(0, first.size()), first);
        const QStringList scans{"7441000000042 x 1", "7441000000043 x 1"};
        qsizetype at = 0;
        for (qsizetype each = 0; each < scans.size(); ++each) {
            if (at < next.size() && next[at] == scans[each])
                ++at;
            else
                EXPECT_NE(stampedAs(nextScansStamped[std::size_t(each)]), Stamped::InABurst)
                    << scans[each].toStdString() << " is not on the next invoice";
        }
        EXPECT_EQ(at, next.size()) << "the next invoice holds " << next.join(", ").toStdString();
        EXPECT_EQ(display.active().title, registerTitle);
        const QStringList paid = next.isEmpty() ? QStringList{"1001|99"} : QStringList{"1001|99", "|01"};
        EXPECT_EQ(rows("select coalesce(d.cidasociad, '') || '|' || string_agg(p.ccodformpa, ',') from fadocument d "
                       "join fapagodocu p using (nconsdocum) group by d.nconsdocum, d.cidasociad "
                       "order by d.nconsdocum"),
                  paid);
        EXPECT_EQ(display.countTitled(paymentTitle), 0);
        EXPECT_THAT(program.printed(), IsEmpty());
    }

    std::array<milliseconds, 2> nextScansStamped{};
    milliseconds paymentStamped{};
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
