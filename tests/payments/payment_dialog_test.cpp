/*
 * Drives the payment dialog with keys and clicks, then checks the payment lines it returns, what
 * its pages show and what the cashier is told. Scripts are queued with inDialog ahead of the call
 * that collects the payment, since that call opens the dialog and comes back with the finished
 * lines. Expectations inside a script therefore see the open form, and those after the call see
 * the result. Loans, receivables and settings go into the database before the dialog opens,
 * because its quotes and checks depend on them.
 */
#include "forms/grid.h"
#include "payments/ui/payment_dialog.h"
#include "sales.h"
#include "support/form_scenario.h"

#include <QApplication>
#include <QKeyEvent>

namespace nivar {
namespace {

class PaymentDialog : public FormScenario {
protected:
    QStringList pay(const PaymentRequest& request) { return summary(fafppagos(workspace, request).lines); }

    /// A loan of 1,500.00 to associate 1001 in 24 fortnights at line 01's 18%, the line's one loan.
    void givenLoanOfLineOne() {
        // Nothing is paid yet, so the balance equals the amount approved and all 24 fortnights are
        // open. The instalment agrees with the rate: 1500 at 0.75% a fortnight over 24 gives
        // 68.53, stored as 69.
        given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nsaldocred, nmontoapro, ncuotapres, "
              "nnumcuotas, npagosefec, ccoditaint, coperaanul, dfechaform) values ('P-1', '1001', '01', 1500, 1500, "
              "69, 24, 0, '0001', 'N', " +
              sampleDaySql() + ")");
    }
};

TEST_F(PaymentDialog, ExactCashTakesTwoKeys) {
    inDialog("fafppagos", "E{F9}");
    EXPECT_THAT(pay(saleOf(15250)), ElementsAre("01|15250|15250||"));
}

// The README's keys: the dialog opens on cash, Tab reaches the amount received and F9 pays it.
TEST_F(PaymentDialog, CashReceivedIsTabTheAmountAndF9) {
    inDialog("fafppagos", "{Tab}20000{F9}");
    EXPECT_THAT(pay(saleOf(15250)), ElementsAre("01|20000|15250||"));
}

// The keys typed while the dialog opened, handed over by the window system in one go, cash's amount received, Tab and
// the amount applied: the amount proposed on arriving at Monto Recibido came once the cursor had left it, and went over
// the amount typed there.
TEST_F(PaymentDialog, AmountsTypedAheadOfTheOpeningAreTheAmountsReceivedAndApplied) {
    inDialog("fafppagos", [&](Form&) {
        for (const QString key : {"\t", "1", "0", "0", "0", "\t", "1", "0", "0", "0"}) {
            // A digit becomes its key code by offset: "1" gives Key_0 + 1, which is Key_1. Tab
            // carries no text, so that it moves the focus and types nothing.
            QKeyEvent press(QEvent::KeyPress, key == "\t" ? int(Qt::Key_Tab) : int(Qt::Key_0) + key.toInt(),
                            Qt::NoModifier, key == "\t" ? QString() : key);
            // sendEvent delivers at once, and the focus widget is looked up again for each key, so
            // digits follow a Tab that moved the focus. The event loop does not run between keys,
            // which keeps work queued by the opening pending while they arrive.
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
        QApplication::processEvents();
        // 1000 of 15250 leaves 14250 due, so F9 does not end the dialog and Esc has to.
        type("{F9}{Esc}");
    });
    EXPECT_THAT(pay(saleOf(15250)), ElementsAre("01|1000|1000||"));
}

TEST_F(PaymentDialog, ShowsTheChangeWhileTheCashierTypes) {
    inDialog("fafppagos", [&](Form& form) {
        type("E{Enter}20000");
        // Read before Enter leaves the field: the change, 20000 - 15250 = 4750, has to follow the
        // typing itself.
        EXPECT_EQ(form["nmontovuel"].number(), 4750);
        photograph(form);
        type("{Enter}{Enter}{Enter}");
    });
    EXPECT_THAT(pay(saleOf(15250)), ElementsAre("01|20000|15250||"));
}

TEST_F(PaymentDialog, SplitsASaleAndDeletesAPayment) {
    inDialog("fafppagos", [&](Form& form) {
        form["ccodformpa"].enter("04");
        // The refused payment stays on the page, so adding v77 completes the same 4000 and leaves
        // 50000 - 4000 = 46000 due.
        type("{Enter}4000{F9}");
        EXPECT_THAT(user.told(), ElementsAre("Es necesario incluir el número de documento"));
        type("v77{F9}");
        EXPECT_EQ(focused(), "ccodformpa");
        EXPECT_EQ(form["nporcobrar"].number(), 46000);
        type("{Enter}1000{Enter}{Enter}v78{F9}");
        form["ccodformpa"].enter("99");
        type("{Enter}{Enter}6{Enter}");
        EXPECT_EQ(focused(), "nmtoamorti");
        photograph(form, "fafppagos-credito");
        type("30000{F9}");
        // The answer is queued first because the click asks its question before it returns. The
        // line with V77 is the one deleted, which leaves 50000 - 1000 - 30000 = 19000 due and
        // makes Esc necessary.
        user.willAnswer(Answer::Yes);
        click("cmdBorrar");
        type("{Esc}");
    });
    EXPECT_THAT(pay(saleOf(50000, "1001")), ElementsAre("04|1000|1000||V78", "99|30000|30000|01|"));
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(PaymentDialog, APurchaseAddedToTheLinesOneLoanIsQuotedAsTheLoanWillBe) {
    givenLoanOfLineOne();
    inDialog("fafppagos", [&](Form& form) {
        form["ccodformpa"].enter("99");
        type("{Enter}{Enter}24{Enter}");
        // The page quotes the merged loan: 1500 owed + 1000 bought = 2500, which over 24
        // fortnights at 0.75% gives 114.21, shown as 114. The line returned still carries the 1000
        // of the purchase alone.
        EXPECT_EQ(form["nsaldocred"].number(), 2500);
        EXPECT_EQ(form["ncuotapres"].number(), 114);
        photograph(form, "fafppagos-credito-refundido");
        type("{F9}");
    });
    EXPECT_THAT(pay(saleOf(1000, "1001")), ElementsAre("99|1000|1000|01|"));
    EXPECT_THAT(user.told(), IsEmpty());
}

// Deleting a credit took the next one on its loan off the grid and onto the credit page, quoted again, with a notice
// that the availability's own notice took away: the cashier saw a credit vanish.
TEST_F(PaymentDialog, DeletingACreditTellsOverThePaymentsLeftThatTheNextOneWasQuotedAgainAndWaits) {
    atInstallation("0325");
    givenLoanOfLineOne();
    // A copy of the form at the moment a message is told. The checks run after the dialog has
    // closed, and the F9 that follows the deletion changes these fields.
    struct Screen {
        QString told;
        qsizetype rows = 0;
        Decimal paid, due, amount, instalment, total;
    };
    std::optional<Screen> screen;
    inDialog("fafppagos", [&](Form& form) {
        type("{Tab}500{F9}");
        for (const char* amount : {"400", "600"}) {
            form["ccodformpa"].enter("99");
            type(QString("{Enter}{Enter}24{Enter}") + amount + "{F9}");
        }
        ASSERT_EQ(form.control<Grid>("grdPagos").rows().size(), 3);
        // Set after the payments are entered and cleared right after the click, so the notices of
        // typing and of the last F9 stay out. Each message overwrites the copy, so it holds the
        // last one told during the deletion.
        user.whenTold = [&](const Message& message) {
            screen = Screen{message.text,
                            form.control<Grid>("grdPagos").rows().size(),
                            form["nmontopaga"].number(),
                            form["nporcobrar"].number(),
                            form["nmtoamorti"].number(),
                            form["ncuotapres"].number(),
                            form["nsaldocred"].number()};
        };
        // Rows count from 0: row 0 is the cash and row 1 the credit of 400. The 600 behind it was
        // quoted with those 400 on the same loan, so its quote fails once they go.
        form.control<Grid>("grdPagos").setCurrentRow(1);
        user.willAnswer(Answer::Yes);
        click("cmdBorrar");
        user.whenTold = {};
        type("{F9}{Esc}");
    });
    EXPECT_THAT(pay(saleOf(2000, "1001")), ElementsAre("01|500|500||", "99|600|600|01|"));
    ASSERT_TRUE(screen) << "nothing was told: " << user.notices.join(" / ").toStdString();
    // Told over the payments as they stand: the cash left, and the credit of 600.00 on the page with its new figure.
    EXPECT_THAT(screen->told, Mentions("Se eliminó un crédito de la misma línea. La cuota se calculó de nuevo."));
    EXPECT_THAT(screen->told, Mentions("600.00"));
    EXPECT_THAT(screen->told, Mentions("96.00"));
    // The 600 waits on the page and does not count as paid, so the cash of 500 leaves 1500 of the
    // 2000 due. Its loan would be 1500 + 600 = 2100, which over 24 fortnights at 0.75% gives
    // 95.94, told as 96.00.
    EXPECT_EQ(screen->rows, 1);
    EXPECT_EQ(screen->paid, 500);
    EXPECT_EQ(screen->due, 1500);
    EXPECT_EQ(screen->amount, 600);
    EXPECT_EQ(screen->instalment, 96);
    EXPECT_EQ(screen->total, 2100);
}

// A credit that the posting refused for its quote: the notice that it was quoted again went to the register's window,
// under the dialog, before the dialog opened, and the availability's notice took it away.
TEST_F(PaymentDialog, ACreditTakenBackForItsQuoteIsNoticedOnceTheDialogStands) {
    atInstallation("0325");
    givenLoanOfLineOne();
    PaymentRequest request = saleOf(1000, "1001");
    inDialog("fafppagos", [&](Form& form) {
        form["ccodformpa"].enter("99");
        type("{Enter}{Enter}24{Enter}{F9}");
    });
    // The accepted line goes into a second collection with the quote it was given, made on 1500 +
    // 1000 = 2500. The loan's change below makes that quote stale.
    request.lines = fafppagos(workspace, request).lines;
    ASSERT_EQ(request.lines.size(), 1u);
    // Another register has added 1,000.00 to the loan since.
    given("update crprestamo set nsaldocred = 2500, nmontoapro = 2500");
    QStringList noticed;
    inDialog("fafppagos", [&](Form& form) {
        // Lets work queued by the opening run, then copies the notices while the dialog stands, so
        // that nothing told by the later F9 is mistaken for them. The new quote is made on 2500 +
        // 1000 = 3500.
        QApplication::processEvents();
        noticed = user.notices;
        EXPECT_EQ(form["nmtoamorti"].number(), 1000);
        EXPECT_EQ(form["nsaldocred"].number(), 3500);
        type("{F9}");
    });
    EXPECT_THAT(pay(request), ElementsAre("99|1000|1000|01|"));
    ASSERT_FALSE(noticed.isEmpty());
    EXPECT_THAT(noticed.last(), Mentions("El crédito del asociado cambió desde que se calculó la cuota. La cuota se "
                                         "calculó de nuevo."));
    EXPECT_THAT(noticed.last(), Mentions("1,000.00"));
}

TEST_F(PaymentDialog, TheNextSaleFindsTheSameDialogWithNothingOfTheSaleBefore) {
    // One window serves both sales, so anything left over from the first could show in the second.
    PaymentWindow window(workspace);
    const Form* first = nullptr;
    inDialog("fafppagos", [&](Form& form) {
        first = &form;
        form["ccodformpa"].enter("04");
        type("{Enter}4000{Enter}{Enter}v77{F9}");
        form["ccodformpa"].enter("99");
        type("{Enter}{Enter}6{Enter}");
        EXPECT_TRUE(form["nnumepagos"].isShown());
        form["ccodformpa"].enter("01");
        // This cash is drafted but not accepted with F9, so Esc drops it, as the unfinished credit
        // was dropped before it. The 4000 under V77 is what the sale keeps.
        type("{Enter}20000{Esc}");
    });
    EXPECT_THAT(summary(window.collect(saleOf(50000, "1001")).lines), ElementsAre("04|4000|4000||V77"));

    inDialog("fafppagos", [&](Form& form) {
        // The same address means the form is reused, so the empty grid, the zero change and the
        // hidden term field come from clearing it.
        EXPECT_EQ(&form, first);
        EXPECT_EQ(focused(), "ccodformpa");
        EXPECT_TRUE(form.control<Grid>("grdPagos").rows().empty());
        EXPECT_EQ(form["nmontotota"].number(), 15250);
        EXPECT_EQ(form["nporcobrar"].number(), 15250);
        EXPECT_EQ(form["nmontovuel"].number(), 0);
        EXPECT_FALSE(form["nnumepagos"].isShown());
        type("E{F9}");
    });
    EXPECT_THAT(summary(window.collect(saleOf(15250)).lines), ElementsAre("01|15250|15250||"));
    EXPECT_THAT(user.told(), IsEmpty());
}

// Deleting the only line of a paid sale left the page hidden, and F9 did nothing until Tab left the list.
TEST_F(PaymentDialog, APaidSaleOffersNoPageUntilItsLineIsDeleted) {
    atInstallation("0170");
    PaymentRequest request = saleOf(100);
    // The sale arrives paid: 100 applied of 100, and the other 50 received is change. With nothing
    // due there is no page to fill in, and the first F9 adds no line.
    request.lines = {{.ccodformpa = "01", .nmontoreci = 150, .nmontoapli = 100}};
    inDialog("fafppagos", [&](Form& form) {
        type("{F9}");
        EXPECT_FALSE(form["nmontoreci"].isShown());
        EXPECT_TRUE(form.control("cmdGuardar").isHidden());
        user.willAnswer(Answer::Yes);
        click("cmdBorrar");
        // The list still shows cash, and its page stands ready for what is now due.
        EXPECT_TRUE(form["nmontoreci"].isShown());
        EXPECT_TRUE(form["nmontoapli"].isShown());
        EXPECT_FALSE(form.control("cmdGuardar").isHidden());
        EXPECT_EQ(form["nporcobrar"].number(), 100);
        photograph(form, "fafppagos-borrado");
        type("{F9}");
    });
    EXPECT_THAT(pay(request), ElementsAre("01|100|100||"));
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(PaymentDialog, AQuickCreditShowsNothingUnlessItIsRefused) {
    PaymentRequest request = saleOf(1000, "1001");
    request.prp_formpago = "99";
    // No script is queued here, because an accepted quick credit returns its line without opening
    // the dialog.
    EXPECT_THAT(pay(request), ElementsAre("99|1000|1000|01|"));

    // This amount exceeds what the associate has available, so the dialog does open. Its script
    // pays nothing, hence the empty result.
    request.nmontotota = 250000;
    inDialog("fafppagos", "{Backtab}");
    EXPECT_THAT(pay(request), IsEmpty());
    EXPECT_THAT(user.told(), ElementsAre("El monto del crédito excede el disponible."));
}

TEST_F(PaymentDialog, ShowsCollectionsBeforeAReceivable) {
    // This setting and a receivable of C001 dated a day before the sample day bring up fafpmensge
    // ahead of the payment dialog. Both scripts must be queued before pay, which runs through the
    // two.
    given("update faparametr set cvalidgest = 'S'");
    given("insert into cccreditos (cctacobrar, cidcliente, cidlinea, nsaldoactu, dfechafina) "
          "values ('T1', 'C001', '01', 1500, " +
          sampleDaySql(-1) + ")");
    PaymentRequest request = saleOf(1000, "C001");
    request.forma_pago = "99";
    inDialog("fafpmensge", [&](Form& form) {
        photograph(form);
        type("{Enter}");
    });
    inDialog("fafppagos", [&](Form& form) {
        photograph(form, "fafppagos-cxc");
        type("{F9}");
    });
    EXPECT_THAT(pay(request), ElementsAre("99|1000|1000|01|"));
}

TEST_F(PaymentDialog, TheGenericClientPaysAgainstAPurchaseOrder) {
    atInstallation("0379");
    given("update faformapag set cpermimodi = 'S' where ccodformpa = '51'");
    given("insert into cpregistpo values ('OC-7', 800)");
    PaymentRequest request = saleOf(1000, "C001");
    request.vlcl_clientevark = true;
    request.forma_pago = "51";
    inDialog("fafppago4", [&](Form& form) {
        // F9 first tries the whole 1000 against an order that holds 800 and is refused. Paying 800
        // leaves 200 due, so Esc closes the dialog.
        type("{Enter}{Down}{F9}");
        photograph(form);
        EXPECT_THAT(user.told(), ElementsAre(Mentions("saldo de la orden")));
        type("800{F9}{Esc}");
    });
    const PaymentLine line = fafppagos(workspace, request).lines.at(0);
    EXPECT_EQ(line.numerorden, "OC-7");
    EXPECT_EQ(line.nsaldorden, 800);
}

TEST_F(PaymentDialog, ATypedInstalmentIsKeptEvenWhenItIsTooSmall) {
    atInstallation("0210");
    PaymentRequest request = saleOf(100000, "1001");
    request.forma_pago = "99";
    // 750 is typed as the instalment. The notice about its size neither blocks F9 nor puts the
    // quoted figure back.
    inDialog("fafppagos", "{Enter}{Enter}{Enter}{Enter}750{F9}");
    EXPECT_EQ(fafppagos(workspace, request).lines.at(0).ncuota, 750);
    EXPECT_THAT(user.told(), Contains("La cuota es muy pequeña para este monto"));
}

TEST_F(PaymentDialog, TheAccountIsPickedFromTheChart) {
    withQuirk("accountPayments");
    given("update faformapag set cpermimodi = 'S' where ccodformpa = '51'");
    PaymentRequest request = saleOf(100);
    request.forma_pago = "51";
    inDialog("fafppagos", "{F3}{Enter}{Enter}{Enter}");
    // F3 opens this search from within the dialog, so its script also has to be queued before
    // fafppagos runs.
    inDialog("busquedas", "Comisiones de tar{Enter}{F10}");
    EXPECT_EQ(fafppagos(workspace, request).lines.at(0).ccuentacon, "6-01-01-004");
}

} // namespace
} // namespace nivar
