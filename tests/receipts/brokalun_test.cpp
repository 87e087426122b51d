/*
 * Prints the cash and loan sales through COMPROBROKALUN and compares the recorded printer job with
 * a named expectation or with spelled-out fragments. The fixture layers settings and table changes
 * over the base scenario, and each test then alters the rows it is about before it prints. What a
 * receipt shows depends on the printer format's row, the electronic invoicing state and the
 * current installation, so those must be set before the call to runReceipt.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

class BrokalunReceipt : public ReceiptScenario {
protected:
    // The base SetUp goes first because the updates below change rows it stores; an SQL update
    // that matches no row succeeds silently, and the tests would then run on the wrong data.
    void SetUp() override {
        ReceiptScenario::SetUp();
        for (const auto& [key, text] :
             std::initializer_list<std::pair<QString, QString>>{{"association_name_1", "Asociación Solidarista"},
                                                                {"association_name_2", "de Empleados de Brokalun"},
                                                                {"association_legal_id", "3-002-111222"},
                                                                {"association_town", "San Rafael, Heredia"},
                                                                {"store_address", "Del parque central 200 m norte"},
                                                                {"store_address_2", "edificio azul"},
                                                                {"association_phone_1", "2260-1000"},
                                                                {"association_phone_2", "2260-1001"},
                                                                {"association_resort_phone", "2260-2000"},
                                                                {"association_fax", "2260-1002"},
                                                                {"association_email_1", "asociacion@brokalun.test"},
                                                                {"association_email_2", "tienda@brokalun.test"}})
            session.settings.set("receipts/" + key, text);
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda sobre defectos de fábrica.'");
        // With 'N' the job carries a page length, which the loan test counts; the contingency test
        // sets 'S' and expects -1.
        given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
        given("update fadetadocu set cnumproduc = 'PROD-00ARZ-2' where nconsdocum = 9002");
        given("update crprestamo set nnumcuotas = 24 where cnumoperac = 'P-2026-77'");
    }
};

TEST_F(BrokalunReceipt, ALoanSaleShowsBothConditionsAndTheLoansDataInsteadOfThePayments) {
    EXPECT_TRUE(runReceipt(session, "COMPROBROKALUN", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    // From 10: one item, the totals and legend as 9, two payments with the loan's one more, the guarantee's two
    // pieces and the paper's end as 7.
    EXPECT_EQ(pageLength(printed()), 10 + 1 + 9 + 3 + 2 + 7);
    EXPECT_TRUE(printsAsExpected(printed(), "brokalun_loan"));
}

TEST_F(BrokalunReceipt, AContingencyIsElectronicWithTheResolutionAndAReprintComesFromTheClosedPeriod) {
    electronicInvoicing();
    closeCashSale();
    // Runs after closeCashSale because it alters the closed period's row in fahdocumen. With
    // cclavenume emptied, the contingency receipt has no key to print.
    given("update fahdocumen set ccontigenc = 'S', cclavenume = '' where nconsdocum = 9001");
    given("update faencimpre set ccortar = 'S' where cconsforma = '0002'");
    given("update faparametr set cgarantia = ''");
    EXPECT_TRUE(runReceipt(session, "COMPROBROKALUN", reprintOf(cashSale)));
    EXPECT_EQ(pageLength(printed()), -1);
    EXPECT_TRUE(printsAsExpected(printed(), "brokalun_contingency"));
}

TEST_F(BrokalunReceipt, InstallationsHaveTheirPulseTimeOrderAndLines) {
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    atInstallation("E006");
    EXPECT_TRUE(runReceipt(session, "COMPROBROKALUN", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\nArroz blanco 2 k    2.0000      1,130.00|\n"));
    // Five empty lines stand between the closing rule and the total at this installation.
    EXPECT_THAT(spelled(printed()), Mentions("-|\n|\n|\n|\n|\n|\n**Total a Pagar"));
    // Emptied so that the next checks cannot be met by the previous installation's job.
    output.jobs.clear();
    atInstallation("0082");
    EXPECT_TRUE(runReceipt(session, "COMPROBROKALUN", callFor(cashSale)));
    // ESC C 32 sets a page of 32 lines and, since startsWith is used, must be the first bytes; the
    // drawer pulse ESC p follows, ahead of the heading.
    EXPECT_TRUE(spelled(printed()).startsWith("<27><67><32>|\n<27>p0t1|\n      Asociación"));
    output.jobs.clear();
    atInstallation("0018");
    EXPECT_TRUE(runReceipt(session, "COMPROBROKALUN", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\nFecha: 28/12/2026 Hora: "));
    output.jobs.clear();
    atInstallation("0108");
    EXPECT_TRUE(runReceipt(session, "COMPROBROKALUN", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\nOrden de Financiamiento: 123|\nCond.Pago: Contado|\n"));
    EXPECT_THAT(spelled(printed()), Mentions("|\nNotas: Entrega  en caja|\nSr.: |\n|\nDescrip.|\n"));
}

} // namespace
} // namespace nivar
