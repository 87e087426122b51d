/*
 * Prints the receipt COMPROBANTEWELIM through runReceipt and checks what reached the user, the
 * printer or a report layout. The fixture adjusts rows that the sample sales share, tests add
 * changes of their own, and the receipt is then built from the database as it stands at the call.
 * Printer jobs gather in output.jobs, so a test that prints again clears them first, while
 * user.told() hands over its messages and forgets them. The cash sale's total of 3,955.00 is
 * behind the dollar amounts expected: 7.00 at a rate of 565 and 7.91 at 500.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

class WelimReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        // The updates below work on rows that the base set-up must already have made.
        ReceiptScenario::SetUp();
        // These 42 characters do not fit one line of the receipt: the layout test sees the first
        // piece end at "al", with "parque" left for the next.
        given("update gecompania set cdireccion = :address",
              {{"address", "Avenida Segunda, calle 5, frente al parque"}});
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda sobre defectos de fábrica.'");
        given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
        given("update fadetadocu set cunimedida = '0002' where nconsdocum = 9001 and norden = 1");
        given("update fadetadocu set cunimedida = '0004' where nconsdocum = 9001 and norden = 3");
        // The two rates differ so that a mix-up shows: 3,955 / 500 gives 7.91, while 3,955 / 510
        // would give 7.75.
        given("update cotipocambio set ntipocamco = 500, ntipocamve = 510 where dfechatipo = " + sampleDaySql());
    }
    /// The dollar line of the one job printed.
    QString dollarLine() {
        const QString text = spelled(printed());
        const qsizetype at = text.indexOf("**Monto en dolares");
        // The piece runs from the label to the next '|', which marks the end of a printed line, so
        // the padding before the amount is compared too. Without the label a null string comes
        // back, which matches none of the expected lines.
        return at < 0 ? QString() : text.mid(at, text.indexOf('|', at) - at);
    }
};

TEST_F(WelimReceipt, ASaleAtTheCallersRateWithTheUnitsAddressAndPageLength) {
    ReceiptCall call = callFor(cashSale);
    call.rate = Decimal(565);
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEWELIM", call));
    EXPECT_THAT(user.told(), IsEmpty());
    // From 10: the address and telephone's two pieces, the note's one, three items, the totals as 9, the payment,
    // the guarantee's two pieces and the paper's end as 7.
    EXPECT_EQ(pageLength(printed()), 10 + 2 + 1 + 3 + 9 + 1 + 2 + 7);
    EXPECT_TRUE(printsAsExpected(printed(), "welim_cash"));
}

TEST_F(WelimReceipt, TheRateIsTheCallersPositiveNumberOrElseTheWorkDatesBuyingRate) {
    // The day before keeps its row but with a zero rate, for the cases below with daysAgo 1. A day
    // with no row at all is the next test's matter.
    given("update cotipocambio set ntipocamco = 0 where dfechatipo = " + sampleDaySql(-1));
    const struct {
        // Empty means that the caller gave no rate. Zero and -3 are given but not positive, and
        // they end in the same fallback as an empty one.
        std::optional<Decimal> rate;
        QString installation;
        int daysAgo;
        QString shown;
    } cases[] = {
        {Decimal(565), "0001", 0, "**Monto en dolares      $           7.00"},
        {Decimal(0), "0001", 0, "**Monto en dolares      $           7.91"},
        {Decimal(-3), "0001", 0, "**Monto en dolares      $           7.91"},
        {std::nullopt, "0001", 0, "**Monto en dolares      $           7.91"},
        // A work date whose rate is zero: the label and the sign, and no amount.
        {std::nullopt, "0001", 1, "**Monto en dolares      $"},
        {Decimal(565), "0001", 1, "**Monto en dolares      $           7.00"},
        // The one installation takes the workstation's day's buying rate whatever it is given.
        {Decimal(565), "0047", 1, "**Monto en dolares      $           7.91"},
    };
    for (const auto& each : cases) {
        // Without this the earlier cases' jobs would still be there, and dollarLine() reads a
        // single job.
        output.jobs.clear();
        atInstallation(each.installation);
        // Only the work date moves back; the session's clock stays on the sample day. That
        // separates the two sources: with daysAgo 1, installation 0001 falls back to the zero
        // rate, while 0047 still prints 7.91 from the clock's day.
        session.vpbdfechahoy = session.clock().addDays(-each.daysAgo);
        ReceiptCall call = callFor(cashSale);
        call.rate = each.rate;
        EXPECT_TRUE(runReceipt(session, "COMPROBANTEWELIM", call));
        EXPECT_EQ(dollarLine(), each.shown) << each.installation.toStdString() << " " << each.daysAgo;
    }
}

TEST_F(WelimReceipt, ADayWithoutARateAtTheInstallationPrintsNoAmountAndAFailedReadStops) {
    atInstallation("0047");
    // A missing rate is no error: the query succeeds without a row, and the receipt prints with
    // the label and the sign alone.
    given("delete from cotipocambio where dfechatipo = " + sampleDaySql());
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEWELIM", callFor(cashSale)));
    EXPECT_EQ(dollarLine(), "**Monto en dolares      $");
    output.jobs.clear();
    // Renaming the column makes the query itself fail, which must stop the receipt with a message
    // and no job, unlike the missing row above.
    given("alter table cotipocambio rename column ntipocamco to ntipocamcx");
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEWELIM", callFor(cashSale)));
    EXPECT_THAT(user.told(), ElementsAre("Inconsistencia al consultar el tipo de cambio de la compra"));
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(WelimReceipt, TheSignThatCannotBeReadOrAnotherRegistersInvoicePrintsNothing) {
    ReceiptCall other = callFor(cashSale);
    other.plcc_ccodigocaj = "0001";
    // Register 0001 gets the same print format as the sale's own, so the refusal comes from the
    // invoice belonging to another register and not from the format.
    given("update faparacaja set cconsforma = '0002' where ccodigocaj = '0001'");
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEWELIM", other));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
    given("alter table comoneda rename column csigmoneda to csigmonedx");
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEWELIM", callFor(cashSale)));
    EXPECT_THAT(user.told(), ElementsAre("No fue posible obtener el signo de la moneda"));
    // No job was cleared in this test, so this covers both refused calls.
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(WelimReceipt, AnElectronicInvoiceInContingencyHasItsKeyAndTheProvisionalLegendWithoutTheGuarantee) {
    electronicInvoicing();
    given("update fadocument set ccontigenc = 'S' where nconsdocum = 9001");
    // Undoes the fixture's 'N' for this test, so the expected text is that of a receipt with
    // ccortar 'S'.
    given("update faencimpre set ccortar = 'S' where cconsforma = '0002'");
    ReceiptCall reprint = reprintOf(cashSale);
    reprint.rate = Decimal(500);
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEWELIM", reprint));
    EXPECT_TRUE(printsAsExpected(printed(), "welim_contingency"));
    output.jobs.clear();
    // The same invoice out of contingency: the resolution's legend now stands between blank lines
    // and runs straight on to "Recibe Conforme", with no guarantee between them.
    given("update fadocument set ccontigenc = 'N' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEWELIM", reprint));
    EXPECT_THAT(spelled(printed()), Mentions("|\n |\n |\n|\nAUTORIZADO MEDIANTE RESOLUCIÓN NO|\n"
                                             "DGT-R-48-2016 DEL 07 DE OCTUBRE 2016|\n |\n |\n Recibe Conforme"));
}

TEST_F(WelimReceipt, InstallationE006MarksItsCodesAndALargeQuantityIsCutToFiveCharacters) {
    atInstallation("E006");
    // With this on, the item's code takes a line of its own above the description, which is cut to
    // 16 characters: "Arroz blanco 2 k".
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    given("update fadetadocu set cnumproduc = 'P-100' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEWELIM", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\nP-100                                   |\n"
                                             "Arroz blanco 2 k      2.00      1,130.00|\n"));
    EXPECT_THAT(spelled(printed()), Mentions("Total Articulos  4.50|\n|\n|\n|\n|\n|\n**TOTAL"));
    output.jobs.clear();
    atInstallation("0001");
    // With two decimals, as in the 2.00 above, this quantity would be "125.50"; the column keeps
    // its first five characters, "125.5".
    given("update fadetadocu set ncantidad = 125.5 where nconsdocum = 9001 and norden = 2");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEWELIM", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\nFrijoles        125.5      "));
}

TEST_F(WelimReceipt, TheLayoutGetsTheFirstAndLastPaymentsTheLoanAndTheDollarAmount) {
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    // A format that names a layout sends the receipt to output.reports instead of output.jobs. The
    // name is found whatever its case: 'REMOTE24' arrives as "remote24".
    given("update faencimpre set creporte = 'REMOTE24', cformacons = 'G' where cconsforma = '0002'");
    given("update crprestamo set nnumcuotas = 24 where cnumoperac = 'P-2026-77'");
    // A third payment with 500 received and nothing applied, which makes the change of 500.00. By
    // form code it falls between the other two, so it must appear neither as the first payment nor
    // as the last.
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodformpa, nmontoreci, nmontoapli)"
          " values (9002, '000000000000124', '04', 500, 0)");
    // A reprint, whose payments come by their form's code.
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEWELIM", reprintOf(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(output.jobs.empty());
    // Stops the test here if no report was made, since the next line indexes the list.
    ASSERT_EQ(output.reports.size(), 1u);
    const CapturedOutput::Printed& receipt = output.reports[0];
    EXPECT_EQ(receipt.layout, "remote24");
    EXPECT_EQ(receipt.destination, "Recibos");
    const Row values = receipt.values();
    EXPECT_EQ(values.text("vpcb_vlcc_segunlin"), "Avenida Segunda, calle 5, frente al");
    EXPECT_EQ(values.text("vpb_detapago1"), "Efectivo                    10,000.00");
    EXPECT_EQ(values.text("vpb_detapago33"), "Crédito                    290,000.00");
    EXPECT_EQ(values.text("vpb_detapago2"), "  P-2026-77 Cuota 12,500.00");
    EXPECT_EQ(values.text("vpb_detapago3"), "  Financ. 300,000.00");
    EXPECT_EQ(values.text("vpb_vuelto"), "**VUELTO**   500.00");
    // The two payments of 10,000 and 290,000 make 300,000, which at the buying rate of 500 is
    // 600.00.
    EXPECT_EQ(values.text("vpb_montodolar"), "         600.00");
    EXPECT_EQ(values.text("vlcc_reimpresion"), "**Reimpresión el: " + session.workDate().toString("dd.MM.yyyy") + "**");
    photograph(receipt.document);
}

} // namespace
} // namespace nivar
