/*
 * Checks what a void does to an associate's loans and savings. A credit sale opens a loan or adds
 * to the one already open; the void takes the invoice's amount off with a note of type 0013, and
 * once the balance is zero the loan's payroll rows go as well. Savings used as payment come back
 * through movements of their own. The order of sales and voids is part of each case, since the
 * first invoice may be voided while a later purchase is still on the loan.
 */
#include "void_scenario.h"

namespace nivar {
namespace {

class VoidCredit : public VoidScenario {
protected:
    // One unit costs 3,390.00, so a quantity of 2 puts 6780 on the loan. A second call in the same
    // test adds to the loan that the first one opened.
    PostedInvoice creditSale(Decimal quantity = 1) {
        startNewInvoice();
        forAssociate();
        sell(9, quantity);
        payOnCredit();
        return save();
    }
    QStringList notes() {
        return rows("select cnumoperac, ccodtipabo, nmontotran, namorprinc, nsaldoactu, cnumrecibo, cobserva01 from "
                    "crregitran where ccodtipabo = '0013' order by nnumconsec");
    }
    // Gathers three payroll tables into one list, so an untouched loan prepared by `givenPayroll`
    // gives three rows and a cleared one gives none.
    QStringList payroll() {
        return rows("select 'enviados', cdeduccion from plenviados union all select 'transito', cnumoperac from "
                    "plenvitran union all select 'cargos', cnumoperac from plcargospc order by 1");
    }
    void givenPayroll(const QString& operation) {
        given("insert into plenviados (cidasociad, cdeduccion) values ('1001', :op)", {{"op", operation}});
        given("insert into plenvitran (cidasociad, cnumoperac) values ('1001', :op)", {{"op", operation}});
        given("insert into plcargospc (cidasociad, cnumoperac) values ('1001', :op)", {{"op", operation}});
    }
};

TEST_F(VoidCredit, ALoanThatTheInvoiceOpenedIsCancelledWithItsPayroll) {
    const PostedInvoice posted = creditSale();
    givenPayroll(posted.cnumoperac);
    // The counter holds the next number to hand out. Starting from 0 it must end at 2, as if it
    // had stood at 1.
    given("update crconcepto set nconsecnom = 0");
    post(posted);
    EXPECT_THAT(notes(), ElementsAre(posted.cnumoperac + "|0013|3390|3390|0|FACT000001|Anulación de factura No. "
                                                         "000000000000001"));
    EXPECT_EQ(value("select nconsecnom from crconcepto").integer(), 2);
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("0"));
    EXPECT_THAT(payroll(), IsEmpty());
    expectBooksBalance(db);
}

TEST_F(VoidCredit, APurchaseAddedToTheLoanIsTakenOffAndTheInstalmentFollows) {
    const PostedInvoice opened = creditSale(2);
    // Read between the two sales: voiding the second has to bring the instalment back to this
    // amount.
    const QString instalment = value("select ncuotapres from crprestamo").text();
    const PostedInvoice added = creditSale();
    givenPayroll(opened.cnumoperac);
    post(added);
    // 6780 + 3390 = 10170 owed; taking off 3390 leaves 6780. As something is still owed, the
    // payroll rows stay.
    EXPECT_THAT(notes(), ElementsAre(Mentions("|0013|3390|3390|6780|")));
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("6780"));
    EXPECT_EQ(value("select ncuotapres from crprestamo").text(), instalment);
    EXPECT_EQ(payroll().size(), 3);
    expectBooksBalance(db);
}

TEST_F(VoidCredit, TheLoanAnInvoiceOpenedKeepsWhatALaterPurchaseLeftOnIt) {
    const PostedInvoice opened = creditSale(2);
    const PostedInvoice added = creditSale();
    givenPayroll(opened.cnumoperac);
    // The invoice that opened the loan is voided first: 10170 - 6780 leaves the 3390 of the later
    // purchase, so neither the loan nor its payroll may be cancelled yet.
    post(opened);
    EXPECT_THAT(notes(), ElementsAre(Mentions("|0013|6780|6780|3390|")));
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("3390"));
    EXPECT_EQ(payroll().size(), 3);
    post(added);
    // The last purchase is gone, so balance and instalment both reach zero.
    EXPECT_THAT(rows("select nsaldocred, ncuotapres from crprestamo"), ElementsAre("0|0"));
    expectBooksBalance(db);
}

TEST_F(VoidCredit, ALoanPaidOnSinceStopsTheVoidOrIsLeftWhereTheUserAgrees) {
    const PostedInvoice posted = creditSale();
    // Stands for a payment made since the sale: 3000 is less than the 3390 to be taken off, and
    // the balance would fall below zero.
    given("update crprestamo set nsaldocred = 3000");
    EXPECT_THAT(refusalOf([&] { voidInvoice(posted); }),
                Mentions("No se puede anular la factura ya que el saldo del crédito es menor al de la factura"));
    EXPECT_THAT(refusalOf([&] { post(posted); }),
                Mentions("No se puede anular la factura ya que el saldo del crédito es menor al de la factura"));

    withQuirk("asksToLeaveLoans");
    // Two questions are asked under this quirk, and a No to the second stops the void with nothing
    // changed.
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::No);
    EXPECT_FALSE(voidInvoice(posted));
    EXPECT_THAT(user.questions, Contains(Mentions("El crédito no se anularía en ")));
    EXPECT_EQ(value("select cstatdocum from fadocument"), "N");
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(voidInvoice(posted));
    // The invoice is voided but the loan is left alone: same balance and no note.
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("3000"));
    EXPECT_THAT(notes(), IsEmpty());
}

TEST_F(VoidCredit, WithReplicationBothDatabasesGetTheNoteAndTheBalance) {
    const PostedInvoice posted = creditSale();
    given("create schema rpl");
    // Copied after the sale so that the second schema has the loan too. `create table as` brings
    // the rows but no keys, indexes or defaults.
    for (const char* table : {"crprestamo", "crregitran", "plenviados", "plenvitran", "plcargospc", "crtipotasa",
                              "crconcepto", "crcodlinea", "dededucaso", "dehistosoc"})
        given(QString("create table rpl.%1 as select * from %1").arg(table));
    given("update faparametr set cusdbrepcr = 'S', cdbreplcre = 'rpl', cctarepcre = '1-01-03-001'");
    // The main database's concept counter follows the replica's.
    given("update rpl.crconcepto set nconsecnom = 30 where ccodconcep = 'FACT'");
    withQuirk("replicatesCreditVoids");
    post(posted);
    EXPECT_THAT(rows("select nsaldocred from crprestamo union all select nsaldocred from rpl.crprestamo"),
                ElementsAre("0", "0"));
    // The note takes the replica's number, 30, and the main counter moves on to 31, whatever it
    // held before.
    EXPECT_THAT(rows("select nmontotran || ' ' || nnumconsec from rpl.crregitran where ccodtipabo = '0013'"),
                ElementsAre("3390.00 30"));
    EXPECT_THAT(rows("select nconsecnom from crconcepto where ccodconcep = 'FACT'"), ElementsAre("31"));
    EXPECT_EQ(notes().size(), 1);
}

TEST_F(VoidCredit, SavingsComeBackWithAMovementOfTheVoidsType) {
    given("update dededucaso set nmtoprinci = 500 where cidasociad = '1001' and ccoddeducc = '0002'");
    forAssociate();
    sell(9, 1);
    // Two payments from the same savings bring 500 down to 260, so the void has to return them one
    // after the other: 380, then 500.
    for (int twice = 0; twice < 2; ++twice) {
        PaymentLine& deduction = pay("98", 120);
        deduction.ccodigolin = "0002001";
        deduction.cdocumento = "0002";
    }
    pay("01");
    const PostedInvoice posted = save();
    const VoidedInvoice voided = post(posted);
    EXPECT_THAT(rows("select ctipomovim, nnumconsec, nmontomovi, nsaldprinc, cnumrecibo, ctipasient, cnumasient from "
                     "dehistosoc where ctipomovim = '0003' order by nnumconsec"),
                ElementsAre("0003|1|120|380|1|FAC|" + voided.entry.cnumasient,
                            "0003|2|120|500|1|FAC|" + voided.entry.cnumasient));
    EXPECT_EQ(value("select nnumconsec from detipmovim where ccodmovimi = '0003'").integer(), 3);

    // Puts the invoice back in force so that it can be voided again; otherwise the refusal would
    // be that it is already voided. With the movement type blank, the savings cannot be returned.
    given("update fadocument set cstatdocum = 'N'");
    given("update fapagodocu set cestadoact = 'N'");
    given("update faparametr set ccodmovimi = ''");
    EXPECT_THAT(refusalOf([&] { post(posted); }),
                Mentions("No se ha definido el tipo de movimiento para anular facturas con pagos con ahorros."));
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

class VoidCreditFailures : public VoidScenario {};

TEST_F(VoidCreditFailures, AFailureInTheCreditSideLeavesLoansAndSavingsAsTheyWere) {
    forAssociate();
    sell(9, 1);
    // 1000 comes from savings and the remaining 2390 goes on credit, so a single void has both to
    // undo.
    PaymentLine& deduction = pay("98", 1000);
    deduction.ccodigolin = "0002001";
    deduction.cdocumento = "0002";
    payOnCredit();
    const PostedInvoice posted = save();
    given("insert into plenviados (cidasociad, cdeduccion) values ('1001', :op)", {{"op", posted.cnumoperac}});
    const InvoiceToVoid invoice = loaded(posted);
    const VoidSettings setup = settings();
    // The sweep ends with a void that goes through, which is why the loan is at zero and its
    // payroll row gone afterwards.
    sweepFailures([&] { guardar_anulacion(session, setup, invoice, request()); }, backupTables);
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("0"));
    EXPECT_EQ(value("select count(*) from plenviados").integer(), 0);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
