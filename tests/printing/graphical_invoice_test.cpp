/*
 * Checks the data that graphicalInvoice gathers for a graphical layout before anything is drawn:
 * rows, header values and the name of the layout. The tests save a sale, change the tables around
 * it and prepare it again, so a difference in the result comes from that change. The payment
 * helpers and the split into pages are also called directly with tables built in memory. A call
 * that cannot be prepared yields an empty optional and a message to the user.
 */
#include "printing/graphical_invoice.h"
#include "printing/graphical_rows.h"
#include "printing_scenario.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

class GraphicalInvoiceData : public PrintingScenario {
protected:
    GraphicalCall callFor(qint64 id) {
        return {.pnconsdocum = id, .pform = "fafpfactur", .pselecimpr = "N", .vlcc_ccodigocaj = "0001"};
    }
    GraphicalInvoice prepared(const GraphicalCall& call) {
        std::optional<GraphicalInvoice> invoice = graphicalInvoice(session, call);
        // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The messages told to the user are added to explain the failure.
        EXPECT_TRUE(invoice) << user.told().join("; ").toStdString();
        return invoice.value_or(GraphicalInvoice());
    }
};

TEST_F(GraphicalInvoiceData, AReprintReadsTheCopyTakenBeforeTheVoidAndAClosedInvoiceItsHistory) {
    const qint64 id = saved();
    // The rows are copied with select *, so each copy table must keep the column order of its live
    // table.
    for (const auto& [copy, live] : {std::pair{"fadocumori", "fadocument"}, std::pair{"fadetadori", "fadetadocu"},
                                     std::pair{"fapagodori", "fapagodocu"}})
        given(QString("insert into %1 select * from %2 where nconsdocum = :id").arg(copy, live), {{"id", id}});
    // Altering the copy alone makes the description show which table was read.
    given("update fadetadori set cdescprodu = 'Antes de anular'");
    GraphicalCall call = callFor(id);
    EXPECT_EQ(prepared(call).rows[0].text("cdescprodu"), "Artículo 1");
    call.tbreimpresion = true;
    EXPECT_EQ(prepared(call).rows[0].text("cdescprodu"), "Antes de anular");
    // The copy was taken at register 0001. Asked for register 0002, the reprint falls back to the
    // live lines.
    call.vlcc_ccodigocaj = "0002";
    EXPECT_EQ(prepared(call).rows[0].text("cdescprodu"), "Artículo 1") << "Another register's copy is not this one";

    const qint64 closed = saved({.number = "000000000000200", .header = "fahdocumen"});
    const GraphicalInvoice history = prepared(callFor(closed));
    EXPECT_EQ(history.rows.size(), 2);
    EXPECT_EQ(history.values.text("vllcc_documento"), "000000000000200");
}

TEST_F(GraphicalInvoiceData, PaymentsCarryTheirReceivableLineAndOneInstallationTheLoansFrequencyInWords) {
    SavedInvoice invoice;
    // Two loans with a cash payment between them, so that a value carried over from one row to the
    // next would show.
    invoice.payments = Table({"ccodformpa", "ccodigolin", "nfrecupago", "nnumcuotas"},
                             {{"99", "01", 30, 6}, {"01", Value(), Value(), Value()}, {"99", "01", 15, 1}});
    const Table mailed = paymentsWithLines(session, invoice);
    EXPECT_EQ(mailed[0].text("cdelinea"), "Crédito a 30 días");
    EXPECT_EQ(mailed[0].integer("nplazomaxi"), 30);
    EXPECT_TRUE(mailed[1]["cdelinea"].isNull()) << "Cash has no line";
    // The frequency column is added by graphicalPayments and not by paymentsWithLines. Elsewhere
    // than at the one installation it exists but stays null.
    EXPECT_FALSE(mailed.has("cfrecupago"));

    EXPECT_TRUE(graphicalPayments(session, invoice)[0]["cfrecupago"].isNull());
    atInstallation("0010");
    const Table printed = graphicalPayments(session, invoice);
    EXPECT_EQ(printed[0].text("cdelinea"), "Crédito a 30 días");
    // A loan of 30 days in 6 instalments reads MENSUALES and one of 15 days in a single instalment
    // QUINCENA, while the cash payment stays empty.
    EXPECT_EQ(printed.texts("cfrecupago"), (QStringList{"MENSUALES", "", "QUINCENA"}));
}

TEST_F(GraphicalInvoiceData, TheConditionIsCreditWhenAnyPartIsOnCredit) {
    const qint64 id = saved();
    EXPECT_EQ(prepared(callFor(id)).values.text("vlcc_condicidrelm"), "CONTADO");
    // Cash drops to 500 and a loan of 630 joins it. The payment text still names the cash, but one
    // credit part is enough to turn the condition.
    given("update fapagodocu set nmontoreci = 500, nmontoapli = 500 where nconsdocum = :id", {{"id", id}});
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodformpa, cdocumento, ccodmoneda, "
          "nmontoreci, nmontoapli) select nconsdocum, cnumdocume, ccodigocaj, '99', 'P-1', ccodmoneda, 630, 630 "
          "from fadocument where nconsdocum = :id",
          {{"id", id}});
    const GraphicalInvoice partly = prepared(callFor(id));
    EXPECT_EQ(partly.values.text("vlcc_pagodrelm"), "Efectivo");
    EXPECT_EQ(partly.values.text("vlcc_condicidrelm"), "CREDITO");
}

TEST_F(GraphicalInvoiceData, TheLayoutFollowsTheVoidTheKeyAndTheConnection) {
    const qint64 id = saved();
    given("update faparametr set cconecthac = 'S'");
    given("update fadocument set ctiquefact = '04'");
    // The key has 50 digits. 3 + 6 + 12 = 21 of them precede the consecutive number, which is why
    // the check below reads 20 digits from position 21.
    const QString key = "506" + QString("05032400310112345600100001010000000123") + "1" + "12345678";
    GraphicalCall call = callFor(id);
    // The name comes without an extension and gets .FRX. It stays in the call for the next three
    // checks, where the key and the void prevail over it.
    call.pcreporte = "FAREFACTUR";
    EXPECT_EQ(prepared(call).layout, "FAREFACTUR.FRX");
    call.key = DocumentKey{key, "S"};
    const GraphicalInvoice electronic = prepared(call);
    EXPECT_EQ(electronic.layout, "farefactu7.frx");
    EXPECT_EQ(electronic.values.text("vlcc_consecutivohacienda"), key.mid(21, 20));
    EXPECT_EQ(electronic.values.text("vlcc_cdetfacele"), "Tiquete electrónico No:");
    call.panula = true;
    EXPECT_EQ(prepared(call).layout, "farefacan2.frx");
    call.key.reset();
    EXPECT_EQ(prepared(call).layout, "farefacanu.frx");

    // The call is still a void, which picked its own layout above, and yet a requested layout that
    // does not exist refuses it.
    call.pcreporte = "NOEXISTE.FRX";
    EXPECT_FALSE(graphicalInvoice(session, call));
    // These two calls skip the prepared helper, which would record the expected refusal as a
    // failure.
    EXPECT_FALSE(graphicalInvoice(session, callFor(id + 50)));
    EXPECT_THAT(user.told(), ElementsAre("No se encontró en archivo de formato de factura NOEXISTE.FRX.",
                                         "No existe la factura que desea imprimir."));
}

TEST_F(GraphicalInvoiceData, TheInstalmentPlanSkipsLeadingEmptyInstalmentsAndKeepsTwelve) {
    const qint64 id = saved({.customer = "C"});
    // The entry type and number tie the invoice to the receivable inserted next, and the
    // receivable's account leads to the plan.
    given("update fadocument set ctipasient = 'FAC', cnumasient = '0000000077' where nconsdocum = :id", {{"id", id}});
    given("insert into cccreditos (cctacobrar, cidcliente, ctipasient, cnumasient, dfechafina)"
          " values ('CXC-1', 'C001', 'FAC', '0000000077', '2025-04-05')");
    // Instalment 1 is 0 and instalment n is 100 x n, up to 1400 for the fourteenth.
    given("insert into ccplanpago (cctacobrar, cidcliente, ncuotainic, dfechafina)"
          " select 'CXC-1', 'C001', case when n = 1 then 0 else 100 * n end, date '2024-04-05' + n * 30"
          " from generate_series(1, 14) n");
    const GraphicalInvoice invoice = prepared(callFor(id));
    // The empty first instalment is skipped, so the twelve kept are those of 200 to 1300 and the
    // one of 1400 falls outside. The total covers the twelve kept: 12 x (200 + 1300) / 2 = 9000.
    EXPECT_EQ(invoice.values.number("vlcc_cuota1"), 200);
    EXPECT_EQ(invoice.values.number("vlcc_cuota12"), 1300);
    EXPECT_TRUE(invoice.values.yes("vlcc_muestraplan"));
    EXPECT_EQ(invoice.values.number("vlcc_cuotatotal"), 9000);
    EXPECT_EQ(invoice.values.text("vlcc_cidasociad"), "C001");
}

TEST_F(GraphicalInvoiceData, OneInstallationReadsItsRowsFromTheDatabaseAndItsWalkInCustomers) {
    atInstallation("E048");
    given("insert into fafrecucli (ccedulacli, ctelefclie, cdireccion) values ('1001', '2222-3333', 'Barrio Amón')");
    // One product gets a container code, so the first row must show it and the second must come
    // out empty without losing its row.
    given("update inproducto set ccodenvase = 'ENV-1' where cnumproduc = '000000000000001'");
    const qint64 id = saved({.lines = 3});
    const GraphicalInvoice invoice = prepared(callFor(id));
    ASSERT_EQ(invoice.rows.size(), 3);
    const Row& first = invoice.rows[0];
    EXPECT_EQ(first.text("j") + "|" + first.text("codenvase") + "|" + invoice.rows[1].text("codenvase"), "1|ENV-1|");
    EXPECT_EQ(first.text("direccion") + "|" + first.text("telefono") + "|" + first.text("mes") + "|" +
                  first.text("vend"),
              "Barrio Amón|2222-3333|Marzo|Marta Solís Vega");
    EXPECT_EQ(invoice.values.text("vlcc_telefono"), "2222-3333");
}

TEST(PagesOfSix, KeepAProductTogetherAndCloseWithTheTotals) {
    Table rows({"cnumproduc", "cdescprodu"});
    // Thirteen rows of twelve products, with F twice at the point where the sixth product closes
    // the page.
    for (const char* product : {"A", "B", "C", "D", "E", "F", "F", "G", "H", "I", "J", "K", "L"})
        rows.add({product, "x"});
    const std::vector<Table> pages = pagesOfSix(rows);
    ASSERT_EQ(pages.size(), 2);
    // The limit counts products and not rows, so the first page holds seven rows. The mark for the
    // totals is on the rows of the last page alone.
    EXPECT_EQ(pages[0].texts("cnumproduc").join(""), "ABCDEFF");
    EXPECT_EQ(pages[1].texts("cnumproduc").join(""), "GHIJKL");
    EXPECT_EQ(pages[0].texts("muestratotales").join("") + "|" + pages[1].texts("muestratotales").join(""),
              "NNNNNNN|SSSSSS");
}

} // namespace
} // namespace nivar
