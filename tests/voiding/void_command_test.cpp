/*
 * Voids saved sales and compares the database with what it held before, covering plain voids,
 * refusals, races, failures and invoices already moved to the history. Two entry points are used
 * directly: `anularFactura`, which asks the user and returns false when declined, and
 * `guardar_anulacion`, which does the writing and is called here with no answer queued. A void
 * that may not go on throws a `Refusal`, whose text is compared. When an invoice is loaded
 * matters, since the loaded copy keeps its values while the tables change, and some tests depend
 * on such an outdated copy.
 */
#include "void_scenario.h"

#include "base/texts.h"
#include "core/history.h"
#include "registers/period.h"

#include <QRegularExpression>

#include <mutex>

namespace nivar {
namespace {

class VoidCommand : public VoidScenario {
protected:
    /// A cash sale of product 9 at 3,390.00.
    PostedInvoice cashSale() {
        // Starting afresh lets one test make several sales in a row.
        startNewInvoice();
        sell(9, 1);
        pay("01");
        return save();
    }
    // `N` is an invoice in force and `A` a voided one.
    QString state(const PostedInvoice& posted) {
        return value("select cstatdocum from fadocument where nconsdocum = :id", {{"id", posted.nconsdocum}}).text();
    }
    // Settings are read anew on every call, so a quirk or parameter changed by the test counts
    // from the next call on. A case that gets as far as the question needs its answer queued
    // beforehand.
    QString commandRefusal(const InvoiceToVoid& invoice) {
        VoidRequest asked = request();
        return refusalOf([&] { anularFactura(session, settings(), invoice, asked); });
    }
};

TEST_F(VoidCommand, ARefusedOrDeclinedVoidWritesNothingOfIt) {
    const PostedInvoice posted = cashSale();
    const InvoiceToVoid invoice = loaded(posted);
    // Taken after the sale, so a difference found later can come only from the attempts to void.
    const QStringList before = books();

    // The return is set on a copy in memory and the tables know nothing of it, so this refusal
    // rests on the invoice as it was loaded.
    InvoiceToVoid returned = invoice;
    returned.saved.lines.set(0, "ncantdevol", 1);
    EXPECT_EQ(commandRefusal(returned), "La factura posee devoluciones y no puede ser anulada");

    user.willAnswer(Answer::No);
    VoidRequest asked = request();
    // Declining is not a refusal: the call returns false and throws nothing.
    EXPECT_FALSE(anularFactura(session, settings(), invoice, asked));

    InvoiceToVoid noNumber = invoice;
    noNumber.saved.header.set("cnumdocume", "");
    EXPECT_EQ(commandRefusal(noNumber), "Debe seleccionar la factura que desea anular");

    // Switched on last, so the cases above run without the rule. The sale was made at register
    // 0001, and the request now names 0002.
    withQuirk("ownRegisterOnly");
    asked.ccodigocaj = "0002";
    EXPECT_THAT(
        refusalOf([&] { anularFactura(session, settings(), invoice, asked); }),
        Mentions("La caja seleccionada no corresponde a la caja en la cual se emitió la factura.\r\rPor favor"));

    EXPECT_THAT(changedSince(before), IsEmpty());
    EXPECT_EQ(state(posted), "N");
    // The backup is the void's: a void refused or declined keeps none.
    EXPECT_EQ(value("select count(*) from fadocumori").integer(), 0);
    EXPECT_EQ(value("select count(*) from fadetadori").integer(), 0);
}

// A sale of a hundred lines is voided within the void's limit, and everything comes back.
TEST_F(VoidCommand, AHundredLineSaleIsVoidedWithinTheLimit) {
    // Taken before the sale, unlike in the test above: sale and void together must cancel out.
    const QStringList before = books();
    startNewInvoice();
    // Products 5 to 104, one line for each.
    for (int n = 5; n < 105; ++n)
        sell(n, 1);
    pay("02", 1000);
    pay("01");
    const PostedInvoice posted = save();
    post(posted);
    EXPECT_EQ(state(posted), "A");
    // All but the register's period, which the sale opened.
    EXPECT_EQ(books().filter(QRegularExpression("^(?!till)")), before);
    expectBooksBalance(db);
}

TEST_F(VoidCommand, TheVoidRightIsReadAgainInsideTheVoid) {
    const PostedInvoice posted = cashSale();
    const QStringList before = books();
    // The right is taken away after the sale is saved, so the refusal shows that the void looks it
    // up for itself.
    given("delete from faderanufa where ccodigousu = 'ADMIN' and ccodigocaj = '0001'");
    EXPECT_EQ(refusalOf([&] { post(posted); }), "El usuario ADMIN no tiene derecho a anular facturas de la caja 0001.");
    EXPECT_THAT(changedSince(before), IsEmpty());
    EXPECT_EQ(state(posted), "N");
}

TEST_F(VoidCommand, AnInvoiceVoidedMeanwhileIsRefusedAndOfTwoWorkstationsOneVoids) {
    const PostedInvoice posted = cashSale();
    // This copy still says the invoice is in force after the void below, so it passes the checks
    // made on loaded values and is stopped only when the header is claimed.
    const InvoiceToVoid invoice = loaded(posted);
    ASSERT_TRUE(voidInvoice(posted));
    EXPECT_THAT(user.told(), ElementsAre("Factura anulada satisfactoriamente."));

    // Loaded before the first void: the claim of the header refuses it.
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(commandRefusal(invoice), "La factura ya fue anulada");
    // Loaded after it: refused before the question.
    EXPECT_EQ(commandRefusal(loaded(posted)), "La factura ya fue anulada");

    const PostedInvoice second = cashSale();
    // Both workstations work from this one copy, in which the invoice is in force, so only the
    // database can decide between them.
    const InvoiceToVoid both = loaded(second);
    const VoidSettings setup = settings();
    std::mutex lock;
    QStringList refusals;
    const int voided = race(2, [&](Workstation& at, int) {
        try {
            guardar_anulacion(at.session, setup, both, request());
        } catch (const Refusal& refusal) {
            // The two workstations may add their refusals at the same moment, and the list is not
            // protected by itself.
            const std::scoped_lock held(lock);
            refusals += refusal.message.text;
            // Thrown on so that `race` does not count this workstation among those that voided.
            throw;
        }
    });
    EXPECT_EQ(voided, 1);
    EXPECT_THAT(refusals, ElementsAre("La factura ya fue anulada"));
    // One movement for the first invoice and one for the second. Had both workstations voided,
    // there would be three.
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'AF'").integer(), 2);
    expectBooksBalance(db);
}

TEST_F(VoidCommand, AVoidWaitingForAProductHoldsNoCounterThatOtherRegistersShare) {
    const PostedInvoice posted = cashSale();
    const InvoiceToVoid invoice = loaded(posted);
    // A counter held during the wait for the product's row would stop the other registers too, so
    // the void has to lock products before it takes numbers.
    expectNoCounterHeldWhileWaitingFor(product(9), [&] { guardar_anulacion(session, settings(), invoice, request()); });
    EXPECT_EQ(state(posted), "A");
}

TEST_F(VoidCommand, AFailureAnywhereInTheVoidLeavesEverythingAsItWas) {
    // The form 50 payment of 1000 is drawn from this balance, so the void has to return it to
    // exactly 10000.
    given("update ccclientes set nmntsalcxp = 10000 where cidcliente = 'C001'");
    given("update inproducto set ctipvaluac = 'F' where cnumproduc = :p", {{"p", product(3)}});
    forClient();
    draft.header.cnotadocum = "ENTREGA EN TIENDA";
    sell(9, 1);
    sell(3, 2);
    pay("50", 1000);
    pay("02", 3000).cdocumento = "CH-1";
    pay("01", 50000);
    const PostedInvoice posted = save();
    given("insert into faencautor (nconsdocum, cnumdocume) values (:id, :number)",
          {{"id", posted.nconsdocum}, {"number", posted.cnumdocume}});
    const InvoiceToVoid invoice = loaded(posted);
    // Invoice and settings are read once, outside the sweep, so the failures fall on the void's
    // own work and every attempt starts from the same input.
    const VoidSettings setup = settings();
    sweepFailures([&] { guardar_anulacion(session, setup, invoice, request("ANULADA POR ERROR.")); }, backupTables);
    EXPECT_EQ(state(posted), "A");
    EXPECT_THAT(rows("select cestadauto from faencautor"), ElementsAre("A"));
    // The sale's movement and one opposite movement from the void. A failed attempt that left
    // something behind would add a further row.
    EXPECT_THAT(rows("select cidcliente, nsignotran, nmontotran from cctranscxp order by nnumconsec"),
                ElementsAre("C001|-1|1000", "C001|1|1000"));
    EXPECT_EQ(value("select nmntsalcxp from ccclientes where cidcliente = 'C001'").number(), 10000);
    EXPECT_THAT(rows("select cnotadocum from fadocument where nconsdocum = :id", {{"id", posted.nconsdocum}}),
                ElementsAre("ANULADA POR ERROR.ENTREGA EN TIENDA"));
    expectBooksBalance(db);
}

TEST_F(VoidCommand, TheObservationsGoBeforeFullNotesAndTheColumnKeepsWhatFits) {
    // The notes set here last through the `startNewInvoice` inside `cashSale`, and they are 500
    // characters long already.
    draft.header.cnotadocum = QString(500, 'x');
    const PostedInvoice posted = cashSale();
    guardar_anulacion(session, settings(), loaded(posted), request("ANULADA POR ERROR."));
    EXPECT_EQ(state(posted), "A");
    // The observations take 18 characters, which leaves 482 of the 500 for the old notes; their
    // end is what gets cut.
    EXPECT_EQ(value("select cnotadocum from fadocument where nconsdocum = :id", {{"id", posted.nconsdocum}}).text(),
              "ANULADA POR ERROR." + QString(482, 'x'));
}

TEST_F(VoidCommand, AFailedStepIsToldWithTheGeneralSentence) {
    const PostedInvoice posted = cashSale();
    // With its payments gone the invoice can still be loaded and confirmed, so the failure comes
    // in the middle of the void and must be rolled back.
    given("delete from fapagodocu");
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(commandRefusal(loaded(posted)),
              " No fue posible encontrar las formas de pago de esta factura . Se presentó una inconsistencia en el "
              "proceso, favor comunicarla a Dornel Tecnología, gracias.");
    EXPECT_EQ(state(posted), "N");
}

TEST_F(VoidCommand, DepositedPaymentsStopTheVoidExceptWhereTheyMayBeVoided) {
    const PostedInvoice posted = cashSale();
    given("update fapagodocu set cestadoact = 'T'");
    EXPECT_THAT(refusalOf([&] { post(posted); }),
                Mentions("No es posible anular la factura ya que se realizaron depósitos de documentos de pago"));
    // The same invoice is used again: the refused attempt left it in force, and only the quirk
    // makes the difference.
    withQuirk("voidsDepositedPayments");
    post(posted);
    EXPECT_THAT(rows("select cestadoact from fapagodocu"), ElementsAre("A"));
}

TEST_F(VoidCommand, CashTheRegisterNoLongerHoldsIsNotTakenFromIt) {
    const PostedInvoice posted = cashSale();
    // Less than the 3,390.00 of the sale. Taking that off would leave -390, so the balance is
    // expected to stay at 3000.
    given("update fasaldocaj set nsaldoefec = 3000");
    post(posted);
    EXPECT_THAT(rows("select nsaldoefec, nsaldodocu from fasaldocaj"), ElementsAre("3000|0"));
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

class VoidElsewhere : public VoidScenario {
protected:
    PostedInvoice cashSale() {
        startNewInvoice();
        sell(9, 1);
        // Paying 5000 for 3,390.00 gives 1,610.00 of change in cash, so documents rise by 5000 and
        // cash falls by 1610.
        pay("02", 5000).cdocumento = "CH-3";
        return save();
    }
};

TEST_F(VoidElsewhere, AnInvoiceOfAClosedPeriodIsVoidedInTheHistory) {
    const PostedInvoice posted = cashSale();
    {
        // Closing the period and moving its rows form one transaction. The number from
        // `closePeriod` is stamped on the moved header, lines and payments, which ties them to the
        // closed period.
        Transaction closing(db);
        const qint64 number = closePeriod(session, {"0001", "001"}, session.vpbdfechahoy);
        for (const auto& [live, history] :
             {std::pair{"fadocument", "fahdocumen"}, std::pair{"fadetadocu", "fahdetadoc"},
              std::pair{"fapagodocu", "fahpagodoc"}})
            moveToHistory(session, {live, history}, Sql(), {{"nconscierr", Sql::of(number)}});
        closing.commit();
    }
    const QStringList closed = rows("select nsaldoefec, nsaldodocu from fahsaldoca");
    ASSERT_THAT(closed, ElementsAre("-1610|5000"));
    atInstallation("0450");
    const std::optional<InvoiceToVoid> invoice =
        cargar_factura(session, {.ccodigocaj = "0001", .cnumdocume = "1", .history = true});
    ASSERT_TRUE(invoice && invoice->history());
    guardar_anulacion(session, settings(), *invoice, request());
    EXPECT_THAT(rows("select cstatdocum from fahdocumen"), ElementsAre("A"));
    EXPECT_THAT(rows("select cestadoact from fahpagodoc"), ElementsAre("A"));
    // The closed period's balances are the ones corrected: -1610 + 1610 and 5000 - 5000.
    EXPECT_THAT(rows("select nsaldoefec, nsaldodocu from fahsaldoca"), ElementsAre("0|0"));
    EXPECT_EQ(value("select count(*) from inhmovinve where ctipodocum = 'AF'").integer(), 1);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'AF'").integer(), 0);
    // Stock has no history copy here: the unit returns to the live balance although its movement
    // is written to the history.
    EXPECT_EQ(
        value("select nexistenci from inexistenc where ccodbodega = '0001' and cnumproduc = :p", {{"p", product(9)}})
            .integer(),
        100);
}

TEST_F(VoidElsewhere, TheOrdersAndContractsOfTheInvoiceGoBackAndItsMonthlyPurchasesGo) {
    const PostedInvoice posted = cashSale();
    // Contracts point to an invoice by its number, 1 here. `C-1 ` has a trailing space and must
    // still find order `C-1`, while C-3 belongs to invoice 2 and its order stays `F`.
    given("insert into faregiscon (cnumcontra, cdocurefer) values ('C-1 ', '1'), ('C-2', '1'), ('C-3', '2')");
    given("insert into faencapedi (cnumpedido, cstatdocum) values ('C-1', 'F'), ('C-2', 'F'), ('C-3', 'F')");
    given("insert into fabitaxsoc (cidasociad, cnumproduc, ncantidad, nconsdocum) values ('1001', :p, 1, :id)",
          {{"p", product(9)}, {"id", posted.nconsdocum}});
    atInstallation("E015");
    post(posted);
    EXPECT_THAT(rows("select cnumpedido, cstatdocum from faencapedi order by 1"),
                ElementsAre("C-1|P", "C-2|P", "C-3|F"));
    // At this installation the monthly purchase stays; the deletion is tested at 0336 below.
    EXPECT_EQ(value("select count(*) from fabitaxsoc").integer(), 1);

    const PostedInvoice second = cashSale();
    given("insert into fabitaxsoc (cidasociad, cnumproduc, ncantidad, nconsdocum) values ('1001', :p, 1, :id)",
          {{"p", product(9)}, {"id", second.nconsdocum}});
    atInstallation("0336");
    post(second);
    // Two rows existed before this void. The one left is the first invoice's, so the deletion goes
    // by invoice and not by associate or product.
    EXPECT_EQ(value("select count(*) from fabitaxsoc").integer(), 1);
}

} // namespace
} // namespace nivar
