/*
 * Prints saved invoices through imp_factura_pdr and checks which reports reach the captured
 * output, in which order and with which copy label. The fixture reduces each report to its layout
 * and the copia column of its first row, so one list comparison covers layout, label, count and
 * sequence. The sales and the carrier live in the scenario database and must be there before the
 * print.
 */
#include "printing/dispatch_note_invoice.h"
#include "printing_scenario.h"

namespace nivar {
namespace {

class DispatchNote : public PrintingScenario {
protected:
    QStringList printedCopies() {
        QStringList copies;
        for (const auto& printed : output.reports)
            copies += printed.layout + ":" + printed.rows().front().text("copia");
        return copies;
    }
};

TEST_F(DispatchNote, ACurrentInvoicePrintsFiveCopiesAndTwoDispatchNotes) {
    given("insert into cpprovedor (ccodprovee, ccompania) values ('0009', 'Transportes del Valle')");
    given("insert into intranspor (cnumeplaca, ccodprovee) values ('CL-1234', '0009')");
    // The plate on the invoice leads to intranspor and from there to cpprovedor, which holds the
    // carrier's name, so both inserts have to match 'CL-1234' and '0009'.
    const qint64 id = saved({.customer = "C"});
    given("update fadocument set cnumeplaca = 'CL-1234', cnomchofer = 'Luis Mora' where nconsdocum = :id",
          {{"id", id}});
    EXPECT_TRUE(imp_factura_pdr(session, {.pnconsdocum = id, .pform = "fafpfactur"}));
    EXPECT_EQ(printedCopies(), QStringList({"farefactur:Original", "farefactur:Cliente", "farefactur:Contabilidad",
                                            "farefactur:Transportista", "farefactur:Centro de Distribución",
                                            "remito_pendra:Distribución", "remito_pendra:Transportista"}));
    // Seven reports come from two printer questions, so the choice is not repeated for each copy.
    EXPECT_EQ(output.printerQuestions, 2);
    const auto& note = output.reports.back();
    EXPECT_EQ(note.rows().front().text("transportista") + "|" + note.rows().front().text("cnumproduc"),
              "Transportes del Valle|1");
    EXPECT_EQ(note.values().text("vlcc_pagoforma"), "Efectivo");
    EXPECT_THAT(note.text(), Mentions("Luis Mora"));
}

TEST_F(DispatchNote, AClosedInvoicePrintsOneCopyAndAVoidItsOwnLayout) {
    const qint64 closed = saved({.header = "fahdocumen"});
    EXPECT_TRUE(imp_factura_pdr(session, {.pnconsdocum = closed}));
    EXPECT_EQ(printedCopies(), QStringList({"farefactur:Centro de Distribución"}));

    // printedCopies reads whatever has accumulated in output.reports, so the closed invoice's copy
    // must go before the void is checked.
    output.reports.clear();
    const qint64 id = saved({.number = "000000000000124"});
    EXPECT_TRUE(imp_factura_pdr(session, {.pnconsdocum = id, .panula = true}));
    EXPECT_EQ(printedCopies(), QStringList({"farefacan1:Original"}));

    EXPECT_FALSE(imp_factura_pdr(session, {.pnconsdocum = id, .pcreporte = "OTRA.FRX"}));
    EXPECT_THAT(user.told(), ElementsAre("No se encontró en archivo de formato de factura OTRA.FRX."));
}

} // namespace
} // namespace nivar
