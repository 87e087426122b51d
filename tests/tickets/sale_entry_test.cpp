/*
 * Drives the ticket sale entry as a form would, against a test database and without a window.
 * start() opens an entry on register 0005 and begins a ticket, addDays() puts travel days on its
 * draft, pagar() asks the fixture's payment callback for the payment lines, and guardar() posts
 * the draft and readies the next ticket. The callback reads the fixture's fields when it is
 * called, so a test can change them between two payments. Refusals come back as text through
 * refusalOf(), and the tests then go on with the same entry.
 */
#include "payments/split/payment_split.h"
#include "support/books.h"
#include "support/scenario.h"
#include "tickets/ticket_sale_entry.h"

namespace nivar {
namespace {

using namespace tickets;
using Mode = TicketSaleEntry::Mode;

/// The ticket sale at register 0005, with a payment dialog that pays the total in cash, and more when told.
class TicketSaleEntryTest : public Scenario {
protected:
    TicketSaleEntryTest() {
        // The sale's form is not one of the suite's: the menu's right, which opened it, is its right.
        session.menuGrants = [](Session&, const QString&) { return true; };
        // The 5,000.00 in the drawer limits the change a sale can give: further down, 6,000.00 of
        // change is refused and 200.00 is accepted.
        given("insert into fpsaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic, dfechainic) "
              "values ('0005', '001', 5000, 5000, " +
              sampleDaySql() + ")");
    }

    std::unique_ptr<TicketSaleEntry> start(Session& at) {
        // The callback captures the fixture, not the values of its fields, so `dialog`, `extra`
        // and `emptyPayments` can be set after start() and still count at the next pagar().
        auto entry = std::make_unique<TicketSaleEntry>(
            at, OfferedRegister{"0005", "Pasajes"}, [this](const PaymentRequest& request) {
                if (dialog)
                    return dialog(request);
                // Starting from the request's lines keeps what was paid before and adds to it.
                // With emptyPayments the new cash line stands alone, so paying twice does not
                // cover the total twice.
                PaymentResult result{emptyPayments ? PaymentLines() : request.lines};
                // Received less applied is the change: a total of 2,400.00 with an extra of 200
                // gives 2,600.00 received, 2,400.00 applied and 200.00 to hand back.
                result.lines.push_back({.ccodformpa = "01",
                                        .cdetformpa = "Efectivo",
                                        .ccodigocaj = request.ccodigocaj,
                                        .ccodmoneda = request.ccodmoneda,
                                        .nmontoreci = request.nmontotota + extra,
                                        .nmontoapli = request.nmontotota});
                return result;
            });
        entry->agregar_nuevo();
        return entry;
    }

    // A refused saveDay() leaves the line open, so a caller that expects a refusal has to correct
    // the line or call revertDay() before it adds other days.
    void addDays(TicketSaleEntry& entry, QDate from, QDate to, const QString& schedule = "DIURNO") {
        entry.newDay();
        entry.enterStart(from);
        entry.enterEnd(to);
        entry.chooseSchedule(schedule);
        entry.saveDay();
    }

    QStringList dates(const TicketSaleEntry& entry) {
        QStringList shown;
        for (const TicketDay& day : entry.draft().days)
            shown += day.dfecha.toString("dd/MM") + ' ' + day.cidhorario;
        return shown;
    }

    /// Where given, the dialog in place of the cash payment.
    std::function<PaymentResult(const PaymentRequest&)> dialog;
    Decimal extra;
    /// The dialog drops the payments taken before.
    bool emptyPayments = false;
    // Sundays fall on saturday + 1 and saturday + 8, and the offsets in the tests are chosen
    // around them.
    const QDate saturday{2026, 12, 26};
};

TEST_F(TicketSaleEntryTest, ARangeTakesEveryDayAndATypedSundayMovesToMonday) {
    auto entry = start(session);
    EXPECT_EQ(entry->cnumdocume(), "0000000001");
    // From 26 December to 2 January, both ends included, makes eight days. Sunday the 27th lies
    // inside the range and is kept, since only a typed start date is moved.
    addDays(*entry, saturday, saturday.addDays(7));
    EXPECT_EQ(entry->draft().days.size(), 8u) << "the Sunday between is a day of travel";
    entry->newDay();
    entry->enterStart(saturday.addDays(8));
    EXPECT_EQ(entry->day().dfecha, saturday.addDays(9));
    EXPECT_THAT(user.notices, Contains("El día elegido es domingo,se actualiza al siguiente día"));
    // The setting is changed while the entry is open and the next enterStart() already follows it:
    // Sunday 3 January now stays where it was typed.
    given("update fpparametr set cvalifecha = 'N'");
    entry->enterStart(saturday.addDays(8));
    EXPECT_EQ(entry->day().dfecha, saturday.addDays(8));
}

TEST_F(TicketSaleEntryTest, ASchedulesDateIsSoldOnce) {
    auto entry = start(session);
    addDays(*entry, saturday.addDays(4), saturday.addDays(4));
    // The range from 28 December to 1 January meets the 30th already sold as DIURNO, and one such
    // day refuses the whole range. The same five dates then pass as NOCHE, because a date is taken
    // per schedule: 1 + 5 = 6 days.
    EXPECT_EQ(refusalOf([&] { addDays(*entry, saturday.addDays(2), saturday.addDays(6)); }),
              "Solo se puede registrar un pasaje por fecha.");
    entry->revertDay();
    addDays(*entry, saturday.addDays(2), saturday.addDays(6), "NOCHE");
    EXPECT_EQ(entry->draft().days.size(), 6u);
    // A modified day stays one day, on the start date shown.
    entry->modifyDay(0);
    entry->enterStart(saturday.addDays(3));
    // On a new line these dates would make three days. On a modified one the end date adds
    // nothing, so the first day moves from the 30th to the 29th and the count stays at six.
    entry->enterEnd(saturday.addDays(5));
    entry->saveDay();
    EXPECT_THAT(dates(*entry).first(1), ElementsAre("29/12 DIURNO"));
    EXPECT_EQ(entry->draft().days.size(), 6u);
}

TEST_F(TicketSaleEntryTest, TheKindOfCustomerSetsThePriceAndWhoIsFound) {
    auto entry = start(session);
    entry->enterCustomer("1001");
    EXPECT_EQ(entry->draft().customer.cnombrecli, "ARAYA MONGE ANA LUCÍA");
    addDays(*entry, saturday.addDays(2), saturday.addDays(3));
    EXPECT_EQ(entry->draft().total(), 2 * 2 * 400) << "route CARPAR comes first";
    entry->chooseRoute("CARSJO");
    EXPECT_EQ(entry->draft().total(), 2 * 2 * 650);
    // Changing the type empties the customer and prices the days again on the route already
    // chosen: 2 days of 2 trips at 900 instead of 650.
    entry->setType("C");
    EXPECT_EQ(entry->draft().customer.cnombrecli, "");
    EXPECT_EQ(entry->draft().total(), 2 * 2 * 900);
    // The order matters: two customers that are found come first, so the empty name for 1001 also
    // shows that an identification not found as a client clears the name before it.
    for (const auto& [id, name] : std::vector<std::pair<QString, QString>>{
             {"C-2001", "PATRICIA VARGAS ROJAS"}, {"1012", "NAVARRO SOLANO MANUEL"}, {"1001", ""}, {"NADIE", ""}}) {
        entry->enterCustomer(id);
        EXPECT_EQ(entry->draft().customer.cnombrecli, name) << id.toStdString();
    }
    EXPECT_EQ(entry->draft().customer.cidasociad, "");
}

TEST_F(TicketSaleEntryTest, TheDayEntryRefusesWhatIsMissing) {
    auto entry = start(session);
    entry->newDay();
    // There is no saved day to go back to, so the revert is refused and the line stays open for
    // the steps below.
    EXPECT_EQ(refusalOf([&] { entry->revertDay(); }), "No existen líneas de detalle para modificar");
    // The end is entered before the start to get a range that runs backwards, the 26th against the
    // 28th. The start is a Monday, so it is not moved.
    entry->enterEnd(saturday);
    entry->enterStart(saturday.addDays(2));
    EXPECT_EQ(refusalOf([&] { entry->saveDay(); }), "El rango de fechas de viaje es incorrecto.");
    entry->enterEnd(saturday.addDays(2));
    entry->setInbound(false);
    entry->setOutbound(false);
    EXPECT_EQ(refusalOf([&] { entry->saveDay(); }), "Debe seleccionar si el viaje es de entrada o salida.");
    entry->setOutbound(true);
    entry->saveDay();
    // One day with the outbound trip alone is one fare of 400, where both trips would make 800.
    EXPECT_EQ(entry->draft().total(), 400);
}

TEST_F(TicketSaleEntryTest, ASaleIsCheckedPostedPrintedAndTheNextOneStarts) {
    auto entry = start(session);
    addDays(*entry, saturday, saturday.addDays(2));
    // The customer is checked before the payment: both are missing here, and only the name is
    // told.
    EXPECT_EQ(refusalOf([&] { entry->guardar(); }), "No se ha definido el nombre del cliente");
    entry->enterCustomer("1001");
    EXPECT_EQ(refusalOf([&] { entry->guardar(); }), "No se ha incluido el pago de la factura");
    extra = 6000;
    entry->pagar();
    // The change of 6,000.00 is compared with the 5,000.00 held before the sale; the cash just
    // received does not count towards it.
    EXPECT_EQ(refusalOf([&] { entry->guardar(); }), "El monto del vuelto excede el saldo en efectivo");
    extra = 200;
    // The line with the excessive change has to go, or the second payment would be added to it.
    emptyPayments = true;
    entry->pagar();
    const PostedTicket posted = entry->guardar();
    EXPECT_EQ(posted.cnumdocume, "0000000001");
    EXPECT_EQ(output.jobs.size(), 1u) << "the vouchers of the tape";
    EXPECT_EQ(entry->mode(), Mode::New);
    EXPECT_EQ(entry->cnumdocume(), "0000000002");
    // Three days of two trips at 400 are 2,400.00. The 200.00 of change goes in and out again, so
    // the drawer gains the total alone.
    EXPECT_EQ(entry->period().balances.cash, 5000 + 2400);
    EXPECT_THAT(user.notices, Contains("Factura salvada satisfactoriamente... "));
    expectBooksBalance(db);
}

TEST_F(TicketSaleEntryTest, TheCreditPageQuotesTheInstalmentThatTheLoanKeeps) {
    struct Page {
        Decimal instalment, balance;
    } page;
    // The whole ticket on line 01 in 12 fortnights, as the cashier takes it on the dialog's credit page.
    dialog = [&](const PaymentRequest& request) {
        // Each field is set before the call that works with it: the line before lineChosen(), the
        // number of payments before termEntered(). The page is read only after both.
        PaymentSplit split(session, request);
        split.start();
        split.choose("99");
        split.draft.ccodigolin = "01";
        split.credit().lineChosen();
        split.draft.nnumepagos = 12;
        split.credit().termEntered();
        page = {split.draft.ncuotapres, split.draft.nsaldocred};
        split.accept();
        return split.result();
    };
    const auto loan = [&] {
        return rows("select ncuotapres || '|' || nsaldocred from crprestamo where cidasociad = '1001'").join(';');
    };
    auto entry = start(session);
    entry->enterCustomer("1001");
    addDays(*entry, saturday, saturday.addDays(2));
    entry->pagar();
    entry->guardar();
    // The loan's annuity bears the line's 18 % over the associate's fortnights: 210.00, not 2,400.00 / 12.
    EXPECT_EQ(page.instalment, 210);
    EXPECT_EQ(loan(), "210.00|2400.00");

    // The next ticket is spread with the loan's balance over the instalments that are left, at the loan's rate.
    given("update crprestamo set npagosefec = 2, nsaldocred = 3300");
    entry->enterCustomer("1001");
    addDays(*entry, saturday.addDays(7), saturday.addDays(7));
    entry->pagar();
    entry->guardar();
    // The 3,300.00 still owed plus one day at 800.00 makes 4,100.00; over the ten instalments
    // left, at 0.75 % a fortnight, that comes to 427.
    EXPECT_EQ(page.balance, 4100);
    EXPECT_EQ(page.instalment, 427);
    EXPECT_EQ(loan(), "427.00|4100.00");
    expectBooksBalance(db);
}

TEST_F(TicketSaleEntryTest, ACreditQuotedOnALoanPaidOffSinceIsToldAloneAndQuotedAfresh) {
    int opened = 0;
    Decimal balance;
    QString requoted;
    // The ticket on line 01 in 12 fortnights; a credit that the dialog takes back is accepted as it quotes it.
    dialog = [&](const PaymentRequest& request) {
        ++opened;
        PaymentSplit split(session, request);
        split.start();
        // When the dialog opens again on a credit that it was handed back, form and line are
        // already filled in. Choosing them again would hide whether the split had quoted the
        // credit afresh by itself.
        if (split.draft.ccodformpa != "99" || split.draft.ccodigolin.isEmpty()) {
            split.choose("99");
            split.draft.ccodigolin = "01";
            split.credit().lineChosen();
            split.draft.nnumepagos = 12;
            split.credit().termEntered();
        }
        balance = split.draft.nsaldocred;
        if (split.requoted())
            requoted = split.requoted()->text;
        split.accept();
        return split.result();
    };
    auto entry = start(session);
    entry->enterCustomer("1001");
    addDays(*entry, saturday, saturday.addDays(2));
    entry->pagar();
    entry->guardar();

    // The next ticket is quoted on that loan, which is paid off before the save.
    entry->enterCustomer("1001");
    addDays(*entry, saturday.addDays(7), saturday.addDays(7));
    entry->pagar();
    EXPECT_EQ(balance, 3200);
    given("update crprestamo set nsaldocred = 0");
    // Takes the notices gathered so far, so that the exact match below sees only what the save
    // tells.
    user.told();
    // No refusal text comes back: the reason goes to the user as a notice, and the payment dialog
    // is opened again within this same call.
    EXPECT_EQ(refusalOf([&] { entry->guardar(); }), "");
    EXPECT_THAT(user.told(), ElementsAre("El crédito del asociado cambió desde que se calculó la cuota. Debe "
                                         "calcularse la cuota de nuevo en la forma de pago."));
    EXPECT_EQ(opened, 3) << "the dialog opens again on the credit";
    EXPECT_THAT(requoted, Mentions("La cuota se calculó de nuevo"));
    EXPECT_EQ(balance, 800) << "quoted as a loan of its own";
    // A balance of 800 would also fit the old loan brought back from zero. The second operation
    // number shows that a new loan was opened.
    EXPECT_EQ(entry->guardar().cnumoperac, "CRED000002");
    expectBooksBalance(db);
}

TEST_F(TicketSaleEntryTest, ASecondWorkstationCannotSellAtTheSameRegister) {
    auto entry = start(session);
    Workstation other(company);
    EXPECT_EQ(refusalOf([&] { start(other.session); }),
              "La caja acaba de ser ocupada por otro usuario, por favor verificar.");
    // The register stays occupied while the first entry is signed on, and signOff() is what frees
    // it for the other workstation.
    entry->signOff();
    EXPECT_NO_THROW(start(other.session));
}

TEST_F(TicketSaleEntryTest, AFoundTicketIsShownAndReprintedOnlyWhereAllowed) {
    {
        auto seller = start(session);
        seller->enterCustomer("1001");
        addDays(*seller, saturday, saturday);
        seller->pagar();
        seller->guardar();
    }
    auto entry = start(session);
    // start() has begun a new ticket, which is left before a stored one is loaded.
    entry->revertir();
    entry->cargar_factura("0000000001");
    EXPECT_EQ(entry->draft().customer.cnombrecli, "ARAYA MONGE ANA LUCÍA");
    EXPECT_EQ(entry->draft().days.size(), 1u);
    EXPECT_NO_THROW(entry->checkReprint());
    given("update fpdocument set cstatdocum = 'A'");
    // Loaded again after the update, so that the check works on the ticket's new state.
    entry->cargar_factura("0000000001");
    EXPECT_EQ(refusalOf([&] { entry->checkReprint(); }), "El pasaje fue anulado por lo que no se puede imprimir.");
}

TEST_F(TicketSaleEntryTest, TheLookupOfOneInstallationTakesEveryAssociateChosenAsActive) {
    const auto entry = start(session);
    EXPECT_FALSE(entry->lookupShowsEveryAssociate());
    entry->chooseCustomer("1012");
    EXPECT_EQ(entry->draft().customer.cestasocio, "R");
    // Switched on under the open entry: the same associate, who came back with state R above, is
    // now taken with an empty state and condition 01.
    withQuirk("everyAssociateLooksActive");
    EXPECT_TRUE(entry->lookupShowsEveryAssociate());
    entry->chooseCustomer("1012");
    EXPECT_EQ(entry->draft().customer.cidasociad, "1012");
    EXPECT_EQ(entry->draft().customer.ccondasoci, "01");
    EXPECT_EQ(entry->draft().customer.cestasocio, "");
}

} // namespace
} // namespace nivar
