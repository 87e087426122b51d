/*
 * Prints COMPROBANTEFORVEL under the conditions that change it: the instalment term, contingency,
 * the installation, an unreadable cashier's name and a sale that has left the open period. The
 * call's plcc_raziz flag chooses the tables, the open period's when it is set and the closings'
 * when it is cleared for a reprint, while extra carries the term. Many checks look for fragments
 * that include the line ends, so they also fix which lines are neighbours.
 */
#include "core/session.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The receipt with the instalment term, which the invoice form calls with "T" and, at one installation, the term.
class ForvelReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.settings.set("receipts/tax_office_letter", "01-0233-2019 de la Administración Tributaria Este");
    }
};

TEST_F(ForvelReceipt, ACashSaleEndsWithTheTaxOfficesAuthorisation) {
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEFORVEL", callFor(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "forvel_cash_sale"));
}

TEST_F(ForvelReceipt, TheTermOfAFinancedSaleFollowsWhatTheLoanFinances) {
    atInstallation("1530");
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    ReceiptCall call = callFor(loanSale);
    // The term travels as text in extra; empty and "0" both count as no term further down, and the
    // line after Financ. is then Asiento.
    call.extra = "12";
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEFORVEL", call));
    EXPECT_TRUE(printsAsExpected(printed(), "forvel_term"));

    // The quick sale gives no term, and a term of 0 is none.
    for (const char* term : {"", "0"}) {
        output.jobs.clear();
        call.extra = term;
        EXPECT_TRUE(runReceipt(session, "COMPROBANTEFORVEL", call));
        EXPECT_THAT(spelled(printed()), Mentions("  Financ. 300,000.00|\n  Asiento")) << term;
    }
}

TEST_F(ForvelReceipt, AContingencyDocumentPrintsItsKeyAndTheProvisionalLine) {
    // The electronic state is held in two places, the database parameter and the session's values,
    // and both are set before printing.
    given("update faparametr set cconecthac = 'S'");
    session.values().vpbc_cutilfactuelec = true;
    const struct {
        const char* contingency;
        const char* footer;
    } cases[] = {{"S", "  Reimpresion|\n(*)Comprobante provisional Sin Internet|\n |"},
                 {"N", "  Reimpresion|\n|\nAUTORIZADO MEDIANTE RESOLUCIÓN NO|\nDGT-R-48-2016 DEL 07 DE OCTUBRE 2016|"}};
    ReceiptCall reprint = callFor(cashSale);
    reprint.tbreimpresion = true;
    for (const auto& scene : cases) {
        // The update goes to fadocument because the call reads the open period; callFor leaves
        // plcc_raziz set.
        given(QString("update fadocument set ccontigenc = '%1' where nconsdocum = 9001").arg(scene.contingency));
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROBANTEFORVEL", reprint));
        const QString text = spelled(printed());
        // The key breaks after forty digits and its last ones take the next line. It prints in
        // contingency as well as in normal issue.
        EXPECT_THAT(text,
                    Mentions("Factura: 123|\nFactura electrónica No:|\n5062812260031010000010000101000000123123|\n"
                             "4567890|\n|\nCaja   : 0002|"))
            << scene.contingency;
        EXPECT_THAT(text, Mentions(scene.footer)) << scene.contingency;
        EXPECT_THAT(text, testing::Not(Mentions("Clave"))) << scene.contingency;
    }
}

TEST_F(ForvelReceipt, InstallationsChangeTheirOwnLines) {
    struct Case {
        const char* installation;
        qint64 invoice;
        std::vector<const char*> mentioned;
        std::vector<const char*> absent;
    };
    // The update covers a user row that exists and the insert one that does not, so the name is
    // the same whatever the base scenario stored.
    given("update geadminusu set cnomusuari = 'María Cajera' where ccodigousu = 'CAJERA'");
    given("insert into geadminusu (ccodigousu, cnomusuari) select 'CAJERA', 'María Cajera'"
          " where not exists (select 1 from geadminusu where ccodigousu = 'CAJERA')");
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    // The cash sale's quantities are 2, 1 and 1.5: E006 prints their sum as 4.5000 and 0115 as the
    // whole number 5. At 0013 a fixed pulse, ESC p 0 200 255, replaces the register's own, whose
    // <25><250> must not appear.
    const std::vector<Case> cases{
        {"0229",
         loanSale,
         {"Caja   : 0002 Cajero : María Cajera|",
          "Subtotal                      300,000.00|\nDescuento               -           0.00|\n"
          "Subtotal                      300,000.00|\nDescuento               -           0.00|\n|\n**TOTAL"},
         {"Impuestos"}},
        {"0341",
         loanSale,
         {"Subsidio                       10,000.00|\n|\n**TOTAL                       300,000.00|\n|\n"
          "* = I.V.A. incluido|\n |",
          "**TOTAL", "  P-2026-77 Cuota 12,500.00|\n  Financ. 300,000.00|"},
         {"Efectivo   "}},
        {"0115", cashSale, {"Arroz blanco 2 k         2      1,000.00|", "Total Articulos          5|"}, {}},
        {"E006",
         cashSale,
         {"Frijoles            1.0000        565.00|", "4.5000|\n|\n|\n|\n|\n|\n**TOTAL"},
         {"Subtotal"}},
        {"0013", cashSale, {" |\n |\n |\n<27>p<0><200><255>|"}, {"<25><250>"}},
        {"0385", cashSale, {"Cliente: Ana p Mora|\nNotas:"}, {"ID Clte"}},
    };
    for (const Case& scene : cases) {
        atInstallation(scene.installation);
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROBANTEFORVEL", callFor(scene.invoice))) << scene.installation;
        const QString text = spelled(printed());
        for (const char* mentioned : scene.mentioned)
            EXPECT_THAT(text, Mentions(mentioned)) << scene.installation;
        for (const char* absent : scene.absent)
            EXPECT_THAT(text, testing::Not(Mentions(absent))) << scene.installation;
        // The fixed pulse is the last line: no empty lines follow it.
        if (scene.installation == QString("0013")) {
            EXPECT_TRUE(text.endsWith("<27>p<0><200><255>|\n")) << text.toStdString();
        }
    }
}

TEST_F(ForvelReceipt, ACashiersNameThatCannotBeReadStopsTheReceiptUnderItsOwnTitle) {
    atInstallation("0229");
    // Installation 0229 prints the cashier's name, so with the column renamed that lookup fails;
    // the failure ends the whole receipt instead of leaving the name blank.
    given("alter table geadminusu rename column cnomusuari to cnomusuarx");
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEFORVEL", callFor(cashSale)));
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back().title, "Error");
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(ForvelReceipt, WithTheOpenPeriodOnlyAClosedInvoiceIsNotFound) {
    given("delete from fadocument where nconsdocum = 9001");
    given("delete from fadetadocu where nconsdocum = 9001");
    given("delete from fapagodocu where nconsdocum = 9001");
    // Stores the same sale in the closings' tables after its open rows are gone, so whether it is
    // found depends on which set of tables the call reads.
    saveCashSale("fahdocumen", "fahdetadoc", "fahpagodoc");
    ReceiptCall reprint = callFor(cashSale);
    reprint.tbreimpresion = true;
    // The flag is still set, so the closings' tables are not used and the reprint is refused with
    // a message.
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEFORVEL", reprint));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
    EXPECT_TRUE(output.jobs.empty());

    // Without "T" it is read from the closings' tables, its payments too.
    reprint.plcc_raziz = false;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEFORVEL", reprint));
    EXPECT_THAT(spelled(printed()), Mentions("Efectivo                        5,000.00|"));
}

} // namespace
} // namespace nivar
