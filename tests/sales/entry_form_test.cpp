#include "forms/grid.h"

#include <QHeaderView>
#include <QPushButton>

#include "invoice_window.h"
#include "registers/sign_on.h"
#include "support/statements_seen.h"

namespace nivar {
namespace {

TEST_F(InvoicingWindow, ACashierSellsWithKeysAlone) {
    InvoiceForm& form = openForm();
    EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "O");
    type("{F5}");
    EXPECT_EQ(focused(), "cidasociad");
    type("1001{Enter}");
    EXPECT_EQ(form["cnombrecli"].text(), value("select cnombrecom from asmaestras where cidasociad = '1001'").text());
    type("{F6}");
    EXPECT_EQ(focused(), "cnumproduc");
    type(code(9) + "{Enter}" + code(1) + "{Enter}" + code(9) + "{Enter}");
    EXPECT_EQ(gridRows().size(), 2);
    EXPECT_EQ(form["nmontotota"].number(), 3390 * 2 + 1000);
    EXPECT_EQ(focused(), "cnumproduc");
    photograph(form);
    // On a 1366x768 screen the lines take the height that is left.
    const Grid& grid = form.control<Grid>("grdDetalle");
    EXPECT_GE(grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize(), 7);

    inDialog("fafppagos", "E{F9}");
    type("{F9}");
    EXPECT_EQ(form["nmontopaga"].number(), 7780);
    type("{F5}");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].customer.cidasociad, "1001");
    EXPECT_EQ(saved[0].lines.size(), 2);
    EXPECT_EQ(saved[0].payments.size(), 1);
    // The next invoice waits for its customer.
    EXPECT_EQ(focused(), "cidasociad");
    EXPECT_EQ(gridRows().size(), 0);
    EXPECT_EQ(form["nmontotota"].number(), 0);
}

// A new cashier presses F6 before each product, as for the first: the stored scan has opened the next line, and F6
// there asked for a product in a box that took the next scan's digits.
TEST_F(InvoicingWindow, F6BeforeEachScanAddsEachProduct) {
    InvoiceForm& form = openForm();
    type("{F5}{F6}" + code(1) + "{Enter}{F6}");
    EXPECT_EQ(focused(), "cnumproduc");
    type(code(2) + "{Enter}");
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(gridRows().size(), 2);
    EXPECT_EQ(gridRows()[1].text("cnumproduc").right(13), code(2));
    EXPECT_EQ(form.entry().draft().lines.size(), 2);
}

TEST_F(InvoicingWindow, ARevertLeavesNothingOfTheDroppedInvoice) {
    InvoiceForm& form = openForm();
    type("{F5}1001{Enter}{F6}" + code(9) + "{Enter}");
    ASSERT_FALSE(form["cnumdocume"].text().isEmpty());
    // An invoice with lines is dropped only when the cashier says so.
    user.willAnswer(Answer::No);
    type("{Esc}");
    EXPECT_TRUE(form.entry().entering());
    EXPECT_EQ(gridRows().size(), 1);
    user.willAnswer(Answer::Yes);
    click("cmdModificar");
    EXPECT_THAT(user.questions,
                ElementsAre("¿Desea descartar la factura en proceso?", "¿Desea descartar la factura en proceso?"));
    EXPECT_FALSE(form.entry().entering());
    EXPECT_EQ(form["cnumdocume"].text(), "");
    EXPECT_EQ(gridRows().size(), 0);
    EXPECT_EQ(form["nmontotota"].number(), 0);
    // Its number is no invoice to print again.
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar la factura a imprimir"));
    EXPECT_THAT(printed, IsEmpty());
}

TEST_F(InvoicingWindow, F9TwiceSellsForCash) {
    openForm();
    type("{F5}{F6}" + code(9) + "{Enter}");
    inDialog("fafppagos", [&](Form& dialog) {
        EXPECT_EQ(dialog["ccodformpa"].text(), "01");
        type("{F9}");
    });
    type("{F9}{F5}");
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved[0].payments.size(), 1);
    EXPECT_EQ(saved[0].payments[0].ccodformpa, "01");
    EXPECT_EQ(saved[0].payments[0].nmontoapli, 3390);
}

TEST_F(InvoicingWindow, OnAnEmptyInvoiceF9PaysNothingAndEscDropsItWithoutAsking) {
    InvoiceForm& form = openForm();
    type("{F5}");
    EXPECT_FALSE(form.control<QPushButton>("cmdPagar").isEnabled());
    // No payment dialog is scripted: one that opened would fail the test.
    type("{F9}");
    EXPECT_TRUE(form.entry().entering());
    type("{Esc}");
    EXPECT_FALSE(form.entry().entering());
    EXPECT_THAT(user.questions, IsEmpty());
}

TEST_F(InvoicingWindow, ABurstOfScansLosesAndDoublesNothing) {
    InvoiceForm& form = openForm();
    type("{F5}{F6}");
    QString burst;
    for (int scan = 0; scan < 50; ++scan)
        burst += code(1 + scan % 25) + "{Enter}";
    type(burst);
    ASSERT_EQ(gridRows().size(), 25);
    for (const Row& row : gridRows())
        EXPECT_EQ(row.number("ncantidad"), 2) << row.text("cnumproduc").toStdString();
    EXPECT_EQ(form.entry().draft().lines.size(), 25);
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(InvoicingWindow, AScanShowsItsLineInAFewRequests) {
    InvoiceForm& form = openForm();
    type("{F5}{F6}");
    const qint64 before = db.requests();
    type(code(9) + "{Enter}");
    EXPECT_LE(db.requests() - before, 12);
    EXPECT_EQ(gridRows().size(), 1);
    EXPECT_EQ(form["nmontotota"].number(), 3390);
}

TEST_F(InvoicingWindow, ClosesOnlyWhenIdleAndFreesTheRegister) {
    InvoiceForm& form = openForm();
    type("{F5}");
    EXPECT_FALSE(form.control<QPushButton>("cmdSalir").isEnabled());
    click("cmdModificar");
    EXPECT_TRUE(form.control<QPushButton>("cmdSalir").isEnabled());
    Workstation other(company);
    EXPECT_THROW(RegisterClaim(other.session, "0001"), Refusal);
    click("cmdSalir");
    ASSERT_FALSE(form.isVisible());
    // Closed, the window holds the register no longer, though it is deleted only later.
    EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "D");
    std::optional<RegisterClaim> taken;
    EXPECT_NO_THROW(taken.emplace(other.session, "0001"));
    form_.reset();
    EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "O");
}

TEST_F(InvoicingWindow, LeavingTheSignOnOpensNothing) {
    inDialog("fafplogcaj", "{Esc}");
    workspace.add({formEntry<InvoiceForm>("fafpfactur")});
    EXPECT_EQ(workspace.doform("fafpfactur"), nullptr);
    EXPECT_EQ(value("select cestadoact from facajas where ccodigocaj = '0001'").text(), "D");
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// How long a scan takes is the bench's `scan_ms`, on the aged company's 100,000 products (docs/performance.md); here,
// what keeps it short on any machine: a scan among 100,000 products reads its product and its stock by its code, in
// the statements of every other scan, and reads no table of the catalogue through.
TEST_F(InvoicingWindow, AScanAmongAHundredThousandProductsReadsItsProductAlone) {
    given("insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida, nprecioven, npreciouni, cpermventa, "
          "ccodmoneda) select lpad(cast(800000000 + n as text), 15, '0'), 'ARTÍCULO ' || n, '0002', '0001', 1000, 800, "
          "'S', '001' from generate_series(1, 100000) as n");
    given("insert into inexistenc (ccodbodega, cnumproduc, cunimedida, nexistenci) select '0001', cnumproduc, "
          "'0001', 100 from inproducto where cnomproduc collate \"C\" like 'ARTÍCULO %'");
    given("analyze inproducto");
    given("analyze inexistenc");
    // The rows that the server has read by going through whole tables, this session's own flushed to the count once it
    // goes idle after the request.
    const auto rowsReadThrough = [&] {
        value("select pg_stat_force_next_flush()");
        return value("select coalesce(sum(seq_tup_read), 0) from pg_stat_user_tables").integer();
    };
    openForm();
    type("{F5}{F6}");
    type(code(9) + "{Enter}");
    type("800050000{Enter}");
    const qint64 before = rowsReadThrough();
    std::vector<QStringList> scans;
    for (const char* scan : {"800070000", "800080000", "800090000"}) {
        type(scan);
        const qint64 requests = db.requests();
        const StatementsSeen seen(db);
        type("{Enter}");
        EXPECT_LE(db.requests() - requests, 12) << scan;
        scans.push_back(seen.all());
    }
    const qint64 readThrough = rowsReadThrough() - before;
    EXPECT_THAT(gridRows().texts("cnumproduc"), ElementsAre("00" + code(9), "000000800050000", "000000800070000",
                                                            "000000800080000", "000000800090000"));
    // A table of the catalogue read through would be 100,000 rows a scan; the few hundred that the scans read so come
    // from the company's short lists.
    EXPECT_LT(readThrough, 10000);
    // Each scan sends what the others send, however many products the catalogue holds.
    EXPECT_EQ(scans[1], scans[0]);
    EXPECT_EQ(scans[2], scans[0]);
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(InvoicingWindow, AnInstallationsFieldsHaveAPanelOfTheirOwn) {
    atInstallation("0183");
    InvoiceForm& form = openForm();
    type("{F5}");
    EXPECT_TRUE(form["cordenclient"].isShown());
    EXPECT_EQ(form.findField("numorden"), nullptr);
    form["cnumpedid1"].enter("123");
    EXPECT_EQ(form.entry().draft().header.references.cnumpedid1, "000000000000123");
    photograph(form, "fafpfactur-0183");
}

TEST_F(InvoicingWindow, FitsTheScreenAtEveryInstallationWithFieldsOfItsOwn) {
    for (const char* installation : {"E002", "0046", "0032", "1543", "0446", "E015", "0101", "0033", "0170"}) {
        SCOPED_TRACE(installation);
        atInstallation(installation);
        photograph(openForm(), QString("fafpfactur-") + installation);
        form_.reset();
    }
}

TEST_F(InvoicingWindow, ShowsTheKeys) {
    InvoiceForm& form = openForm();
    click("Comando1");
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text.count('\r'), 5);
    EXPECT_EQ(user.messages[0].title, "Teclas rápidas del proceso");
    (void)form;
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(InvoicingWindow, F8SellsOnCreditAndSaves) {
    InvoiceForm& form = openForm();
    type("{F5}{F6}" + code(1) + "{Enter}{F8}");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar el cliente para realizar el crédito"));
    form.focus("cidasociad");
    type("1001{Enter}{F8}");
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved[0].payments.size(), 1);
    EXPECT_EQ(saved[0].payments[0].ccodformpa, "99");
    EXPECT_EQ(saved[0].ctipdocume(), "CR");
    // Each saved invoice is printed once, as new.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_FALSE(printed[0].second.reprint);
}

} // namespace
} // namespace nivar
