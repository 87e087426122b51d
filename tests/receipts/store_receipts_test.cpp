/*
 * Prints the receipts Tavorin1 and PIRVON1 for an open cash sale and for a loan sale whose period
 * is closed, over a set-up that fills in the company, the register, the cashier and the product
 * codes. Changes to an invoice are made in the open period's tables, so they must come before the
 * step that closes it. Full layouts are compared with stored expectations, and the remaining
 * checks look for fragments.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The store receipts with the company's own names and the register's address.
class StoreReceipts : public ReceiptScenario {
protected:
    void SetUp() override {
        // The base set-up has to run first: an update that matches no row is no error in SQL, so
        // these would change nothing without the sample rows.
        ReceiptScenario::SetUp();
        given("update gecompania set cdetalle = 'Almacén y bazar', cnombrecom = 'Tavorin del Valle',"
              " cdireccion = 'Calle 2, Heredia'");
        given("update facajas set cdireccion = 'Local 4, centro comercial', ctelefonos = '2260-1111'"
              " where ccodigocaj = '0002'");
        namedCashier();
        given("update fadetadocu set cnumproduc = 'COD-' || norden");
    }
};

TEST_F(StoreReceipts, TavorinPutsTheProductsCodeUnderTotalOnAFormatThatDoesNotMarkTaxes) {
    given("update fadetadocu set ncantidad = 125 where nconsdocum = 9001 and norden = 3");
    EXPECT_TRUE(runReceipt(session, "Tavorin1", callFor(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "tavorin_cash_sale"));
}

TEST_F(StoreReceipts, TavorinReprintsAClosedMixedSaleWhoseCashierIsGone) {
    // Electronic invoicing changes nothing here.
    electronicInvoicing();
    // No user has this code, so the cashier's name cannot be found; the receipt must print all the
    // same.
    given("update fadocument set ccodigousu = 'NADIE' where nconsdocum = 9002");
    given("update faencimpre set cidartimpu = 'S', cfirma = 'S', ccortar = 'N' where cconsforma = '0002'");
    given("update facajas set cnombrecaj = '', cdireccion = '', ctelefonos = '' where ccodigocaj = '0002'");
    closeLoanSale();
    atInstallation("0064");
    ReceiptCall call = reprintOf(loanSale);
    call.nsaldoactu = Decimal(800);
    EXPECT_TRUE(runReceipt(session, "Tavorin1", call));
    EXPECT_TRUE(printsAsExpected(printed(), "tavorin_closed_mixed_reprint"));
    // 10, one item, 9, the two payments and the loan's two lines, and 7.
    EXPECT_EQ(pageLength(printed()), 10 + 1 + 9 + 4 + 7);
}

TEST_F(StoreReceipts, PirvonPrintsEachProductsCodeOverItsDescriptionAndTheOfficesAuthorisation) {
    session.settings.set("receipts/tax_office_letter", "01-2345 del 10/02/2004");
    given("update fadocument set ccodvendor = 'V-03' where nconsdocum = 9001");
    given("update faencimpre set cidartimpu = 'S', cfirma = 'S' where cconsforma = '0002'");
    given("update fadetadocu set ncantidad = 2.5 where nconsdocum = 9001 and norden = 1");
    EXPECT_TRUE(runReceipt(session, "PIRVON1", callFor(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "pirvon_cash_sale"));
}

TEST_F(StoreReceipts, PirvonReprintsAClosedSaleWithoutPaymentsOrCashier) {
    given("update fadocument set ccodigousu = 'NADIE' where nconsdocum = 9002");
    given("delete from fapagodocu where nconsdocum = 9002");
    closeLoanSale();
    EXPECT_TRUE(runReceipt(session, "PIRVON1", reprintOf(loanSale)));
    const QString text = spelled(printed());
    // With no payments, nothing but blank lines stands between the total and the change, which
    // prints as 0.00 and not as minus 300,000.
    EXPECT_THAT(text, Mentions("|\n|\n**TOTAL                       300,000.00|\n|\n|\n"
                               "**VUELTO**                          0.00|\n|\nVendedor      :|\n"));
    EXPECT_THAT(text, Mentions("|\nNombre Cajero :|\n"));
    EXPECT_THAT(text, Mentions("de Tributacion Directa         |\n  Reimpresion|\n"));
}

TEST_F(StoreReceipts, ARegisterThatCannotBeReadEndsTheReceiptQuietly) {
    given("alter table facajas rename column ctelefonos to ctelefonox");
    for (const char* routine : {"PIRVON1", "Tavorin1"}) {
        user.messages.clear();
        // The failed read is told to the user, yet the routine returns true; only the empty job
        // list shows that nothing was printed.
        EXPECT_TRUE(runReceipt(session, routine, callFor(cashSale)));
        EXPECT_THAT(user.told(), ElementsAre("No fue posible obtener el código de la compañía"));
    }
    EXPECT_TRUE(output.jobs.empty());
}

} // namespace
} // namespace nivar
