/*
 * Prints the SODAREMOTO family of receipts from a bill written straight into the database and
 * checks the captured reports: layout, destination, computed values and rendered text. The fixture
 * fills header, lines and payments through billIn, in the open-period tables or in those of the
 * closings, and billCall builds the request that a test adjusts before handing it to runReceipt.
 * Reports pile up in output.reports, so a test that prints again clears them before it calls
 * printedBill, which expects exactly one. The stored amounts agree with each other: 3000 + 300 +
 * 390 - 500 = 3190, the sum of the two applied payments.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nivar {
namespace {

/// Bill 501 of the restaurant register: a recipe and an article, paid in cash and by a loan.
class RestaurantReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        // GoogleTest runs just the most derived SetUp, so the base one has to be called by hand,
        // and first, because the statements below already use the session and the database.
        ReceiptScenario::SetUp();
        session.devices->layouts.add(receiptLayouts());
        session.values().vpbc_impresora = "Recibos";
        given("update faencimpre set ccomproban = 'SODAREMOTO' where cconsforma = '0002'");
        // The article's rate of 13 is stored with the product, while the recipe's rate of 1 comes
        // from the parameter set next. The bill's second line points here through its creferenci
        // 'REF'.
        given("insert into inproducto (cnumproduc, cnomproduc, nimpuestos) values ('REF', 'Refresco', 13)");
        given("update faparasoda set nimpurecet = 1");
        billIn("fafactsoda", "fadetasoda", "fapagosoda", "");
        given("insert into crprestamo (cnumoperac, ncuotapres, nnumcuotas) values ('P-9', 1000, 2)");
    }

    // An empty closing leaves nconscierr out of all three inserts. A closing such as 12 becomes
    // the first column and is repeated in each row of values; it enters the SQL without quotes, so
    // it has to be a plain number.
    void billIn(const QString& header, const QString& lines, const QString& payments, const QString& closing) {
        const QString closingColumn = closing.isEmpty() ? "" : "nconscierr, ";
        const QString closingValue = closing.isEmpty() ? "" : closing + ", ";
        given("insert into " + header + " (" + closingColumn +
              "nconsfactu, nnumdocume, ccodigocaj, dfechacrea, cidasociad, cnombrecli, nmontotota, ndescuento,"
              " nimpservic, nimpventas) values (" +
              closingValue + "501, 77, '0002', '2026-12-28 12:30:00', '1-1111-1111', 'Ana Mora', 3000, 500, 300, 390)");
        // The two line tables spell the tax column differently, so the name has to follow the
        // table or the insert fails.
        const QString tax = lines == "fahdetsoda" ? "mntoimpues" : "nmtoimpues";
        // Line totals include their tax: 2020 is 2000 plus 1 %, and 1130 is two at 565, or 1000
        // plus 13 %. Together they make the 3150 that the stored-procedure receipts total.
        given("insert into " + lines + " (" + closingColumn +
              "nconsfactu, norden, cdeproduct, ncantidad, npreciouni,"
              " npreciotot, ctipoprodu, creferenci, nmtosubven, " +
              tax + ") values (" + closingValue + "501, 1, 'Casado', 1, 2020, 2020, 'RE', 'R1', 500, 20), (" +
              closingValue + "501, 2, 'Refresco', 2, 565, 1130, 'IN', 'REF', 0, 130)");
        // Cash hands over 2000 and applies 1190, so it leaves change; the loan payment applies all
        // of its 2000 and leaves none. Its document P-9 is the operation that SetUp adds to
        // crprestamo.
        given("insert into " + payments + " (" + closingColumn +
              "nconsfactu, ccodigocaj, ccodformpa, nmontoreci, nmontoapli, cdocumento) values (" + closingValue +
              "501, '0002', '01', 2000, 1190, ''), (" + closingValue + "501, '0002', '99', 2000, 2000, 'P-9')");
    }

    // The void, reprint, historic and mail fields keep their defaults here; a test sets them on
    // its own copy.
    ReceiptCall billCall() const {
        return {.plcc_ccaja = "0002", .plcc_nconsdocum = 501, .plcc_ccodigocaj = "0002", .plcc_ccodbodega = "0001"};
    }

    // The reference points into output.reports, so it must not be used after the next clear() or
    // after another report is added.
    const CapturedOutput::Printed& printedBill() {
        EXPECT_EQ(output.reports.size(), 1u);
        return output.reports.back();
    }
};

TEST_F(RestaurantReceipt, TheChangeIsWhatWasReceivedLessWhatWasAppliedOverEveryPayment) {
    // The row is tied to the bill by both the associate of the header and the loan number of the
    // second payment.
    given("insert into plenvitran (cidasociad, cnumoperac, cstatuspla, corigdeduc, ncuotareal)"
          " values ('1-1111-1111', 'P-9', 'T', 'CR', 1000)");
    EXPECT_TRUE(runReceipt(session, "SODAREMOTO", billCall()));
    EXPECT_THAT(user.told(), IsEmpty());
    const CapturedOutput::Printed& bill = printedBill();
    EXPECT_EQ(bill.layout, "sodaremoto");
    EXPECT_EQ(bill.destination, "Recibos");
    // 3000 + 300 of service + 390 of tax; at this installation the discount of 500 is not taken
    // off.
    EXPECT_EQ(bill.values().number("vlcn_total"), 3690_d);
    // (2000 - 1190) + (2000 - 2000) = 810, which comes out the same whether or not the total is
    // net of the discount.
    EXPECT_EQ(bill.values().number("vlcn_vuelto"), 810_d);
    EXPECT_EQ(bill.values().number("vlcn_finreal"), 1000_d);
    EXPECT_EQ(bill.values().text("vlcc_cdocumento"), "P-9");
    EXPECT_EQ(bill.values().text("vlcc_cliente"), "Cliente: Ana Mora");
    // The ticket's number reads as a whole number.
    EXPECT_TRUE(bill.text().contains("Factura 77\n")) << bill.text().toStdString();
    photograph(bill.document);
}

TEST_F(RestaurantReceipt, InstallationsChooseTheirLayoutsAndTotals) {
    struct Case {
        const char* installation;
        int tlanula;
        const char* layout;
        Decimal total;
        Decimal change;
        const char* banner;
        const char* discount;
    };
    // Totals of 3190 are 3690 less the discount of 500. The first two rows differ in tlanula
    // alone, so the void must change the banner and nothing else. Installation 0355 prints 0.00 as
    // discount although its total is net of it.
    const std::vector<Case> cases{
        {"0082", 1, "sodaremot7", 3190_d, 810_d, "*** ANULACIÓN DE FACTURA ***", "500.00"},
        {"0082", 0, "sodaremot7", 3190_d, 810_d, "", "500.00"},
        // The discount is no part of the change any more.
        {"0409", 0, "sodaremot8", 3190_d, 810_d, "", "500.00"},
        {"0355", 0, "sodaremot6", 3190_d, 810_d, "", "0.00"},
        {"0044", 0, "sodaremoto", 3690_d, 810_d, "", "0.00"},
    };
    // Without a discount, installation 0409 falls back to the general layout; the same
    // installation gets sodaremot8 in the table once the 500 is restored.
    given("update fafactsoda set ndescuento = 0");
    atInstallation("0409");
    EXPECT_TRUE(runReceipt(session, "SODAREMOTO", billCall()));
    EXPECT_EQ(printedBill().layout, "sodaremoto");
    given("update fafactsoda set ndescuento = 500");
    for (const Case& scene : cases) {
        atInstallation(scene.installation);
        output.reports.clear();
        ReceiptCall call = billCall();
        call.tlanula = scene.tlanula;
        EXPECT_TRUE(runReceipt(session, "SODAREMOTO", call)) << scene.installation;
        const CapturedOutput::Printed& bill = printedBill();
        EXPECT_EQ(bill.layout, scene.layout) << scene.installation;
        EXPECT_EQ(bill.values().number("vlcn_total"), scene.total) << scene.installation;
        EXPECT_EQ(bill.values().number("vlcn_vuelto"), scene.change) << scene.installation;
        EXPECT_EQ(bill.values().text("vc_label_anula"), scene.banner) << scene.installation;
        // One row of discount, with the installation's own.
        static const QRegularExpression discountRow("Descuento +(\\S+)\n");
        const QString text = bill.text();
        // match() returns the first hit, so the count of one is what proves that no second
        // discount row with another amount follows.
        EXPECT_EQ(text.count("Descuento"), 1) << text.toStdString();
        EXPECT_EQ(discountRow.match(text).captured(1), scene.discount) << text.toStdString();
    }
}

TEST_F(RestaurantReceipt, AClosedBillIsFoundOnlyInHistoricModeAndAMailedOneUnderASafeName) {
    // The open-period rows have to go first, otherwise the ordinary call below would still find
    // bill 501 there.
    for (const char* table : {"fafactsoda", "fadetasoda", "fapagosoda"})
        given(QString("delete from ") + table);
    billIn("fahfacsoda", "fahdetsoda", "fahpagsoda", "12");
    EXPECT_FALSE(runReceipt(session, "SODAREMOTO", billCall()));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));

    ReceiptCall historic = billCall();
    // Historic mode alone is not enough: the bill lies under closing 12, so asking for 13 must
    // fail with the same message.
    historic.plcc_canufachis = true;
    historic.plcc_nconscierr = "13";
    EXPECT_FALSE(runReceipt(session, "SODAREMOTO", historic));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));

    // A bill that a closing copied and the open period still holds is read once.
    historic.plcc_nconscierr = "12";
    billIn("fafactsoda", "fadetasoda", "fapagosoda", "");
    EXPECT_TRUE(runReceipt(session, "SODAREMOTO", historic));
    // Both places now hold two lines for bill 501; reading them together without removing
    // duplicates would give four rows.
    EXPECT_EQ(printedBill().rows().size(), 2);
    output.reports.clear();
    for (const char* table : {"fafactsoda", "fadetasoda", "fapagosoda"})
        given(QString("delete from ") + table);

    historic.plcc_enviacorreo = true;
    // The associate's id becomes part of the file name, so it is given characters that would lead
    // out of the folder. Each of the two dots and the slash turns into an underscore: '../x' gives
    // '___x', followed by the bill's number 77.
    given("update fahfacsoda set cidasociad = '../x'");
    given("update geparamgen set crutaimpre = :folder", {{"folder", company.folder().path()}});
    EXPECT_TRUE(runReceipt(session, "SODAREMOTO", historic));
    const CapturedOutput::Printed& mailed = printedBill();
    EXPECT_EQ(mailed.output, ReportOutput::Pdf);
    EXPECT_EQ(QFileInfo(mailed.destination).fileName(), "___x_77_FACTURA.PDF");
    // The path is reported but no PDF remains in the folder once the call returns; the rows are
    // checked on the captured report instead.
    EXPECT_FALSE(QFile::exists(mailed.destination));
    EXPECT_THAT(QDir(company.folder().path()).entryList({"*.PDF"}, QDir::Files), IsEmpty());
    EXPECT_EQ(mailed.rows().size(), 2);
}

TEST_F(RestaurantReceipt, TheKitchenOrderFollowsTheBillAndIsAskedForOnAReprint) {
    EXPECT_TRUE(runReceipt(session, "SODAREMOTO3", billCall()));
    // ASSERT rather than EXPECT, because the lines below index the vector and must not run when a
    // report is absent.
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_EQ(output.reports[0].layout, "sodaremot4");
    EXPECT_EQ(output.reports[1].layout, "sodarechef");

    output.reports.clear();
    ReceiptCall reprint = billCall();
    reprint.tbreimpresion = true;
    // Refusing the question drops just the kitchen order; the bill itself is still printed and the
    // call still succeeds.
    user.willAnswer(Answer::No);
    EXPECT_TRUE(runReceipt(session, "SODAREMOTO3", reprint));
    EXPECT_THAT(user.questions, ElementsAre("¿Desea reimprimir la orden de preparación?"));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "sodaremot4");
}

TEST_F(RestaurantReceipt, TheStoredProceduresGiveTheSubsidyAndTheTaxOfEachRateOnce) {
    EXPECT_TRUE(runReceipt(session, "SODAREMOTO2", billCall()));
    EXPECT_THAT(user.told(), IsEmpty());
    {
        // The block ends the life of this reference before the clear() below destroys the report
        // it points to.
        const CapturedOutput::Printed& bill = printedBill();
        EXPECT_EQ(bill.layout, "sodaremot2");
        EXPECT_EQ(bill.values().text("vlcc_factura"), "77");
        EXPECT_EQ(bill.values().text("vlcc_fecha"), "28/12/2026 12:30:00 PM");
        EXPECT_EQ(bill.values().text("vlcc_formapago"), "CONTADO");
        // The subtotal adds the subsidy back to the line totals: 2020 + 1130 + 500 = 3650, and
        // 3650 - 500 = 3150.
        EXPECT_EQ(bill.values().number("vlcn_subtotal"), 3650_d);
        EXPECT_EQ(bill.values().number("vlcn_subsidio"), 500_d);
        EXPECT_EQ(bill.values().number("vlcn_totalfact"), 3150_d);
    }
    output.reports.clear();
    ReceiptCall voided = billCall();
    voided.tlanula = 1;
    EXPECT_TRUE(runReceipt(session, "SODAREMOTO5", voided));
    const CapturedOutput::Printed& bill = printedBill();
    EXPECT_EQ(bill.layout, "sodaremot5");
    // The recipe at 1 % and the article at 13 %, each with its own tax.
    EXPECT_EQ(bill.values().integer("vlcn_ivauno"), 1);
    // 1 % of the recipe's 2000 is 20, and 13 % of the article's 1000 is 130. The subtotal of this
    // layout is therefore net of tax: 3150 - 20 - 130 = 3000.
    EXPECT_EQ(bill.values().number("vlcn_ivaunomonto"), 20_d);
    EXPECT_EQ(bill.values().integer("vlcn_ivatrece"), 13);
    EXPECT_EQ(bill.values().number("vlcn_ivatrecemonto"), 130_d);
    EXPECT_EQ(bill.values().number("vlcn_subtotal"), 3000_d);
    EXPECT_EQ(bill.values().number("vlcn_totalfact"), 3150_d);
    EXPECT_EQ(bill.values().integer("tlanula"), 1);
    photograph(bill.document);

    output.reports.clear();
    ReceiptCall missing = billCall();
    // Zero is reported as an invalid number, whereas 999 is a valid number that matches no bill,
    // so the two messages must differ.
    missing.plcc_nconsdocum = 0;
    EXPECT_FALSE(runReceipt(session, "SODAREMOTO2", missing));
    EXPECT_THAT(user.told(), ElementsAre("El consecutivo de la factura no es válido."));
    missing.plcc_nconsdocum = 999;
    EXPECT_FALSE(runReceipt(session, "SODAREMOTO5", missing));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
}

} // namespace
} // namespace nivar
