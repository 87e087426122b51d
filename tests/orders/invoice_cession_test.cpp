/*
 * Checks how a register's credit invoices are listed and ceded to a discount source, first through
 * the functions and then through the form. The fixture seeds invoices in the open and history
 * tables, and cessions end up as rows of fafactced, which the listing reads back to show an
 * invoice as ceded. A run is all or nothing: one invoice that cannot be ceded stops the others,
 * also when another workstation voids it meanwhile. The helper ceded() gives the stored result as
 * text for the comparisons.
 */
#include "forms/grid.h"
#include "orders/invoice_cession.h"
#include "orders/ui/orders_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

/// The main register (the administrator's) has credit invoices 101 in the open period and 102 in history, a cash
/// invoice 103 and a voided credit invoice 104; invoice 105 is of the cashier's register.
class InvoiceCession : public FormScenario {
protected:
    InvoiceCession() {
        workspace.add(ordersForms());
        // Both tables take the same columns, so the list is shared; the values below must keep its
        // order.
        const QString columns = " (nconsdocum, cnumdocume, ccodigocaj, ctipdocume, cstatdocum, cnombrecli, cidcliente, "
                                "nmontotota, ccodvendor, cnumpedido) values ";
        given("insert into fadocument" + columns +
              "(5001, '000000000000101', '0001', 'CR', 'N', 'Ana Mora', '1-1111-1111', 1000, 'ADMIN', ''), "
              "(5003, '000000000000103', '0001', 'CO', 'N', 'Luis Campos', '2-2222-2222', 300, 'ADMIN', ''), "
              "(5004, '000000000000104', '0001', 'CR', 'A', 'Luis Campos', '2-2222-2222', 400, 'ADMIN', ''), "
              "(5005, '000000000000105', '0002', 'CR', 'N', 'Luis Campos', '2-2222-2222', 500, 'CAJERA', '')");
        given("insert into fahdocumen" + columns +
              "(5002, '000000000000102', '0001', 'CR', 'N', 'Eva Rojas', '3-3333-3333', 2000, 'ADMIN', "
              "'000000000000007')");
    }

    // Builds the number from the id: 5002 - 5000 = 2 gives 000000000000102. This holds for ids
    // 5001 to 5009, since a second digit would lengthen the number.
    static InvoiceToCede invoice(qint64 id, const QString& source) {
        return {.nconsdocum = id, .cnumdocume = QString("00000000000010%1").arg(id - 5000), .source = source};
    }

    // Gives one text per cession: id, source, user and annotations, sorted by that text. In SQL a
    // null joined to text makes the whole result null, so rows inserted by hand without a user or
    // annotations are not readable through this.
    QStringList ceded() {
        return rows("select nconsdocum || ' ' || cfuentedescuento || ' ' || cusuario || ' ' || "
                    "canotaciones from fafactced order by 1");
    }
};

TEST_F(InvoiceCession, ListsTheRegistersCreditInvoicesOfBothPeriodsWithTheirCession) {
    EXPECT_EQ(cessionRegisters(session).size(), 1);
    Workstation cashier(company, "CAJERA");
    EXPECT_EQ(cessionRegisters(cashier.session).front().text("ccodigocaj"), "0002");
    EXPECT_EQ(discountSources(session).size(), 2);

    Table listed = cessionInvoices(session, "0001");
    // Two of the five qualify: 103 was paid in cash, 104 is voided and 105 belongs to the other
    // register. The open period's invoice comes before the one from history.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].text("cnumdocume"), "000000000000101");
    EXPECT_EQ(listed[1].text("cnumpedido"), "000000000000007");
    EXPECT_EQ(listed[0].integer("cceder"), 0);
    // A row in fafactced is enough to mark the invoice as ceded and to bring its source into the
    // list.
    given("insert into fafactced (nconsdocum, cnumdocume, cfuentedescuento) values (5002, '000000000000102', '0002')");
    listed = cessionInvoices(session, "0001");
    EXPECT_EQ(listed[1].integer("cceder"), 1);
    EXPECT_EQ(listed[1].text("cfuentedescuento"), "0002");
    EXPECT_TRUE(cessionInvoices(session, "0009").empty());
}

TEST_F(InvoiceCession, ARunWritesOneRowPerInvoiceAndRewritesThoseCededBefore) {
    const QDate day = session.workDate();
    const qint64 before = db.requests();
    cedeInvoices(session, {invoice(5001, "0001"), invoice(5002, "0002")}, day, "lote 1");
    // An upper bound on the requests for a run of two invoices, so that extra round trips are
    // noticed without fixing the exact number.
    EXPECT_LE(db.requests() - before, 8);
    EXPECT_EQ(ceded(), (QStringList{"5001 0001 ADMIN lote 1", "5002 0002 ADMIN lote 1"}));
    // The cession date is stored as the day at midnight, so it is compared with a date and time
    // whose hours are zero.
    EXPECT_EQ(value("select count(*) from fafactced where dfechacesion = :day and cestado = 1",
                    {{"day", QDateTime(day, QTime(0, 0))}}),
              2);
    // Again, one of them with another source and no annotations; the invoice number stays as written.
    given("update fafactced set cnumdocume = 'ESCRITO' where nconsdocum = 5002");
    cedeInvoices(session, {invoice(5002, "0001")}, day.addDays(1), "");
    // The second run changes the source and empties the annotations of 5002, and leaves the row of
    // 5001, which was not in it, as it was.
    EXPECT_EQ(ceded(), (QStringList{"5001 0001 ADMIN lote 1", "5002 0001 ADMIN"}));
    EXPECT_EQ(value("select cnumdocume from fafactced where nconsdocum = 5002"), "ESCRITO");
    // An empty run commits and writes nothing.
    cedeInvoices(session, {}, day, "x");
    EXPECT_EQ(ceded().size(), 2);
}

TEST_F(InvoiceCession, ARunThatCannotCedeOneInvoiceLeavesNothing) {
    struct Case {
        std::vector<InvoiceToCede> invoices;
        QString refusal;
    };
    // The first two cases put a valid invoice ahead of the bad one, so a run that wrote as it went
    // would leave 5001 behind.
    const std::vector<Case> cases{
        {{invoice(5001, "0001"), invoice(5002, "")},
         "La factura 000000000000102 está marcada para ceder pero no tiene fuente de cesión. Por favor corregir"},
        // Voided, or a cash invoice, after the list was read.
        {{invoice(5001, "0001"), invoice(5004, "0001")}, "La factura 000000000000104 ya no puede cederse."},
        {{invoice(5003, "0001")}, "La factura 000000000000103 ya no puede cederse."},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(refusalOf([&] { cedeInvoices(session, test.invoices, session.workDate(), ""); }), test.refusal);
        EXPECT_TRUE(ceded().isEmpty());
    }
}

TEST_F(InvoiceCession, AVoidThatRacesTheRunEitherWaitsForItOrStopsIt) {
    // Two workstations start together, one ceding 5001 and the other voiding it; race() returns
    // how many of them finished without failing.
    const int done = race(2, [&](Workstation& at, int number) {
        if (number == 0) {
            cedeInvoices(at.session, {invoice(5001, "0001")}, at.session.workDate(), "");
        } else {
            Transaction transaction(at.session.db);
            at.session.db.run("update fadocument set cstatdocum = 'A' where nconsdocum = 5001", {});
            transaction.commit();
        }
    });
    EXPECT_GE(done, 1);
    // Either the cession came first and stands, or the void did and nothing was ceded.
    EXPECT_EQ(value("select count(*) from fafactced"), done == 2 ? 1 : 0);
}

TEST_F(InvoiceCession, TheRunSweepsItsFailures) {
    // With 5002 ceded beforehand, the swept run both inserts a row and rewrites one, so failures
    // are tried on both paths.
    given("insert into fafactced (nconsdocum, cnumdocume, cfuentedescuento) values (5002, '000000000000102', '0002')");
    sweepFailures([&] {
        cedeInvoices(session, {invoice(5001, "0001"), invoice(5002, "0001")}, session.workDate(), "n");
    });
    EXPECT_EQ(ceded(), (QStringList{"5001 0001 ADMIN n", "5002 0001 ADMIN n"}));
}

TEST_F(InvoiceCession, AnnotationsLoseLineBreaksAndQuotes) {
    // The pair \r\n becomes one space, not two, and the final \n also leaves a space; quotes of
    // both kinds disappear without one.
    EXPECT_EQ(cessionAnnotations("uno\r\ndos 'tres' \"cuatro\"\n"), "uno dos tres cuatro ");
    // Longer text is cut at 500 characters rather than refused.
    EXPECT_EQ(cessionAnnotations(QString(600, 'x')).size(), 500);
}

TEST_F(InvoiceCession, TheFormListsTicksAndCedesTheRegistersInvoices) {
    Form& form = open("fafpcedfac");
    Grid& grid = form.control<Grid>("grdfacturas");
    EXPECT_EQ(form["ccodigocaj"].text(), "0001");
    EXPECT_EQ(grid.rows().size(), 2) << "the register shown at opening has its invoices listed";
    form.focus("ccodigocaj");
    type("{Tab}");
    EXPECT_EQ(focused(), "grdfacturas") << "Tab goes from the register to its invoices";
    form["ccodigocaj"].enter("0001");
    ASSERT_EQ(grid.rows().size(), 2);
    EXPECT_EQ(form["cnombrecli"].text(), "Ana Mora");
    // Space ticks the current row, which is the first one, Ana Mora's. The source entered next is
    // for that invoice.
    type("{Space}");
    EXPECT_EQ(grid.rows()[0].integer("cceder"), 1);
    form["cfuentedescuento"].enter("0002");
    form["canotaciones"].enter("cedida\n'hoy'");
    // The text is cleaned on entry, so the user already sees what will be stored.
    EXPECT_EQ(form["canotaciones"].text(), "cedida hoy");
    photograph(form);
    user.willAnswer(Answer::Yes);
    click("cmdProcesa");
    EXPECT_EQ(user.told(), QStringList{"Proceso realizado satisfactoriamente."});
    // The invoice left unticked, 5002, is absent: listing an invoice does not cede it.
    EXPECT_EQ(ceded(), QStringList{"5001 0002 ADMIN cedida hoy"});
}

} // namespace
} // namespace nivar
