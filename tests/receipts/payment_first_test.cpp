/*
 * Checks the COMPROBPOMDERUL receipt of the loan sale, both its printed text and the cases in
 * which it must refuse to print. SetUp shapes the loan and the sale's line. The receiver's lines
 * depend on a database procedure, so a test that wants them calls withReceiverProcedure before
 * running the receipt. Refusals show as a false result, a message to the user and no job.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The receipt with the payments first, over the loan sale: its loan is of 24 instalments every 15 days.
class PaymentFirstReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update gecompania set cdireccion = 'San José, avenida segunda, del teatro 100 m al norte'");
        // With 24 instalments of 15 days each, the receipt's term is 24 x 15 = 360, the "Plazo:
        // 360" expected below.
        given("update crprestamo set nfrecupago = 15 where cnumoperac = 'P-2026-77'");
        given("update fadetadocu set nmontodesc = 2500, nmtoimpues = 1000, npreciotot = 301000,"
              " cnumproduc = 'REF-1', cunimedida = 'UND' where nconsdocum = 9002");
        given("insert into inunidades (cunimedida, cnomunidad, cnombcorto) values ('UND', 'Unidades', 'UN')"
              " on conflict do nothing");
    }

    /// The receiver's procedure, which these databases lack, answering one row.
    void withReceiverProcedure() {
        given("alter table fadocument add column if not exists ccorreoele varchar(100) not null default ''");
        given("alter table fahdocumen add column if not exists ccorreoele varchar(100) not null default ''");
        // It answers for invoice 9002 alone and gives no row for others. The id has blanks around
        // it and the address is long, so both need handling before they fit a line.
        given("create function USP_SEL_Raziz_GetCorreoCedula_Filter(invoice integer, register varchar, reprint varchar)"
              " returns table (correo varchar, cedula varchar) language sql as"
              " $$ select cast('compras.departamento.central@valle.example.com' as varchar),"
              " cast(' 2-0222-0222 ' as varchar) where invoice = 9002 $$");
        // This must follow the creation, so that nothing the catalogue noted earlier hides the new
        // procedure from the receipt.
        session.catalogue.forget();
    }
};

TEST_F(PaymentFirstReceipt, PaymentsPrintFirstAndTheReceiverAfterTheClient) {
    withReceiverProcedure();
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBPOMDERUL", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "pomderul_loan_sale"));
}

TEST_F(PaymentFirstReceipt, WithoutTheReceiversProcedureItsLinesAreLeftOut) {
    EXPECT_TRUE(runReceipt(session, "COMPROBPOMDERUL", callFor(loanSale)));
    const QString text = spelled(printed());
    // The payments follow the client's id directly, which shows that the receiver's lines leave no
    // gap between them.
    EXPECT_THAT(text, Mentions("|\nID Clte: 2-0222-0222|\nPago:  Efectivo|\nPago:  Crédito|\nPlazo: 360|\n|\n"));
    EXPECT_THAT(text, testing::Not(Mentions("Correo")));
}

TEST_F(PaymentFirstReceipt, AnotherRegistersDocumentOrInconsistentPaymentsPrintNothing) {
    given("update fadocument set ccodigocaj = '0001' where nconsdocum = 9002");
    EXPECT_FALSE(runReceipt(session, "COMPROBPOMDERUL", callFor(loanSale)));
    // The register is put back so that the second refusal can come from the payments alone.
    given("update fadocument set ccodigocaj = '0002' where nconsdocum = 9002");
    // The cash applied falls to 1, so with the credit's 290,000 the payments add up to 290,001,
    // short of the sale's total.
    given("update fapagodocu set nmontoapli = 1 where nconsdocum = 9002 and ccodformpa = '01'");
    EXPECT_FALSE(runReceipt(session, "COMPROBPOMDERUL", callFor(loanSale)));
    EXPECT_THAT(output.jobs, IsEmpty());
    const QStringList told = user.told();
    // Guards front() below against an empty list. More than two messages are accepted, so the
    // second is searched for in the joined text.
    ASSERT_GE(told.size(), 2);
    EXPECT_EQ(told.front(), "No existe la factura que desea imprimir.");
    EXPECT_THAT(told.join("|"), Mentions("Los pagos de la factura 9002 no corresponden con su total."));
}

} // namespace
} // namespace nivar
