#include "xkeys/real_program.h"

#include "forms/type_ahead.h"

#include <thread>

namespace nivar::xkeys {
namespace {

const QString ticketOfficeTitle = "Facturación de Pasajes (Caja -> 0005-Pasajes)";
const QString printerTitle = "Seleccionar impresora";

/// The ticket office of installation 0348, which sells bus tickets: Facturación de Pasajes opened by its name, and
/// Enter on the register offered, "Pasajes".
class TicketKeysAt0348 : public RealProgramTest {
protected:
    TicketKeysAt0348() : RealProgramTest("0348") {}

    void SetUp() override {
        program.openByName("fpfpfactur", "Entrada a facturación de pasajes");
        display.key("Return");
        display.awaitActive(ticketOfficeTitle);
        program.settle();
    }

    /// The ticket of associate 1001 as a cashier types it, from the cursor in Cliente: the associate and Tab, which
    /// offers the route, Alt+N, Tab five times to Salvar, Enter for the day's trip, F9 F9 to pay it in cash and F5 to
    /// save it. Answers the title of the window that the save brings in front: the printer's where it was saved.
    QString typeTicket() {
        display.keys("1001 Tab", 100ms);
        program.settle();
        return typeTheRest();
    }

    /// The rest of the ticket, from the route offered, as `typeTicket` types it, up to F9 F9.
    void payTheRest() {
        display.key("alt+n");
        program.settle();
        display.keys("Tab Tab Tab Tab Tab Enter", 100ms);
        program.settle();
        display.key("F9");
        display.awaitActive(paymentTitle);
        program.settle();
        display.key("F9");
        display.awaitActive(ticketOfficeTitle);
        program.settle();
    }

    /// The rest of the ticket, from the route offered, as `typeTicket` types it.
    QString typeTheRest() {
        payTheRest();
        display.key("F5");
        XDisplay::waitFor([&] {
            const TopWindow front = display.active();
            return front.id && front.title != ticketOfficeTitle;
        });
        return display.active().title;
    }

    /// The tickets saved, in order, as "customer|notes".
    QStringList tickets() {
        return rows("select cidasociad, coalesce(cnotadocum, '') from fpdocument order by cnumdocume");
    }
};

// The press of the Enter held on the printer of a ticket saved printed it; its repeats took the next ticket's cursor
// from Cliente down to Notas, where the next customer's 1001 was typed, and the next ticket, with no customer, was
// refused.
TEST_F(TicketKeysAt0348, AnEnterHeldOnThePrinterOfATicketSavedPrintsItOnceAndTheNextCustomerGoesInCliente) {
    display.key("F5");
    program.settle();
    ASSERT_EQ(typeTicket(), printerTitle);
    readBox(printerTitle);
    display.hold("Return", 1500ms);
    display.awaitActive(ticketOfficeTitle);
    program.settle();
    std::this_thread::sleep_for(1s);
    program.settle();
    EXPECT_EQ(display.active().title, ticketOfficeTitle) << "a repeat opened a window";
    EXPECT_EQ(program.printed().size(), 2) << program.printed().join(", ").toStdString();
    ASSERT_THAT(tickets(), ElementsAre("1001|"));

    ASSERT_EQ(typeTicket(), printerTitle) << "the next ticket's save was refused";
    acceptUntilPrinted(ticketOfficeTitle);
    EXPECT_THAT(tickets(), ElementsAre("1001|", "1001|"));
    EXPECT_EQ(program.printed().size(), 4) << program.printed().join(", ").toStdString();
}

// The next customer's keys typed 0.15 s after F9 F9 F5 accepted "Seleccionar impresora" as it opened, and the next
// ticket's Cliente stayed empty. The printer's choice stands for the cashier; the keys reach the next ticket once it
// is answered.
TEST_F(TicketKeysAt0348, TheNextCustomerTypedAfterTheSaveWaitsForThePrinterAndGoesInCliente) {
    display.key("F5");
    program.settle();
    display.keys("1001 Tab", 100ms);
    program.settle();
    payTheRest();
    std::vector<Stroke> script{{"F5"}};
    std::vector<Stroke> next = XDisplay::spaced("1001 Tab", 8ms);
    next.front().before = 150ms;
    script.insert(script.end(), next.begin(), next.end());
    const std::size_t from = display.keysTyped();
    display.strokes(script);
    const milliseconds afterF5 = display.gapsSince(from).at(0);
    SCOPED_TRACE("the next customer stamped " + std::to_string(afterF5.count()) + " ms after F5");
    if (afterF5 >= TypeAhead::unseen)
        GTEST_SKIP() << "the server stamped the next customer half a second after F5 or later: where the printer's "
                        "choice could be read by then, the keys are its own, and the case tells nothing";
    expectStandingThenAccepted(printerTitle, ticketOfficeTitle);
    ASSERT_EQ(typeTheRest(), printerTitle) << "the next ticket's save was refused";
    acceptUntilPrinted(ticketOfficeTitle);
    EXPECT_THAT(tickets(), ElementsAre("1001|", "1001|"));
}

} // namespace
} // namespace nivar::xkeys
