/*
 * Checks the receipts that choose between the default printer and asking the user, together with
 * their page length and text. SetUp fixes the guarantee, the seller and an uncut format, and each
 * test then changes the register's or the format's switches before it runs a routine. The captured
 * output shows which printer took the job, how often the user was asked, and what was printed.
 * Several tests empty the list of installed printers to reach the refusal, where the routine
 * returns false and leaves no job.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

class TwoLineReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda sobre defectos de fábrica.'");
        // Without a cutter the tests can check a page length. The reprint test turns the cutter on
        // again for itself.
        given("update faencimpre set cidartimpu = 'S', ccortar = 'N' where cconsforma = '0002'");
        given("update fadocument set ccodvendor = 'V07'");
    }
};

TEST_F(TwoLineReceipt, ALoanSalePrintsOnTheDefaultPrinterWithItsTermAndPageLength) {
    // With cselecimpr at 'N' the user must not be asked, so the job goes straight to the default
    // printer.
    given("update facajas set cabrircaja = '', cselecimpr = 'N' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEPEMDRILO", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(output.printerQuestions, 0);
    EXPECT_EQ(output.jobs.back().printer, "Laser");
    // From 10: one item, the totals as 9, the payments with the loan's two lines as one, the guarantee's two
    // lines and the paper's end as 7.
    EXPECT_EQ(pageLength(printed()), 10 + 1 + 9 + 3 + 2 + 7);
    EXPECT_TRUE(printsAsExpected(printed(), "pemdrilo_loan"));
}

TEST_F(TwoLineReceipt, AReprintWithACutterTearsBeforeTheRegistersCutAndAsksWhereTheRegisterSays) {
    given("update faencimpre set ccortar = 'S' where cconsforma = '0002'");
    given("update facajas set cselecimpr = 'S' where ccodigocaj = '0002'");
    ReceiptCall reprint = callFor(cashSale);
    reprint.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEPEMDRILO", reprint));
    EXPECT_EQ(output.printerQuestions, 1);
    // With the cutter on, the job is expected to carry no page length, which the helper reports as
    // -1. The tests here that expect a number leave ccortar at 'N'.
    EXPECT_EQ(pageLength(printed()), -1);
    EXPECT_TRUE(printsAsExpected(printed(), "pemdrilo_reprint"));
}

TEST_F(TwoLineReceipt, AnUnreadablePrinterSwitchIsToldAndTheDefaultPrinterTakesIt) {
    // Renaming the column makes the read of the switch fail, while the rest of the register's row
    // stays readable. The receipt must still print, after telling the user.
    given("alter table facajas rename column cselecimpr to cselecimprx");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEPEMDRILO", callFor(cashSale)));
    // The message holds a carriage return before its "o", so the comparison fails if that
    // character is dropped or replaced by a space.
    EXPECT_THAT(user.told(), ElementsAre("Errores al cargar el parametro de impresión directa\ro por seleccion de "
                                         "impresora."));
    EXPECT_EQ(output.jobs.back().printer, "Laser");
    output.jobs.clear();
    // The fallback needs a printer to fall back on. With none installed the same sale returns
    // false and leaves no job.
    output.installedPrinters.clear();
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEPEMDRILO", callFor(cashSale)));
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(TwoLineReceipt, BlornsReceiptHasTheCompanysAddressAndTheComputersRegistration) {
    session.settings.set("receipts/registered_computer_serial", "PC-4471");
    // Forty letters without a space give the address a known length, and the page length below
    // counts two lines for the address and telephone together.
    given("update gecompania set cdireccion = :address", {{"address", QString(40, u'A')}});
    given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANBLORN", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(output.printerQuestions, 0);
    EXPECT_EQ(output.jobs.back().printer, "Laser");
    // From 10: the address and telephone's two lines, one item, the totals as 9, the payments with the loan's
    // instalment, the guarantee's two lines and the paper's end as 7.
    EXPECT_EQ(pageLength(printed()), 10 + 2 + 1 + 9 + 3 + 2 + 7);
    EXPECT_TRUE(printsAsExpected(printed(), "blorn_loan"));
}

TEST_F(TwoLineReceipt, TheReceiptsThatTakeTheDefaultPrinterTellAWorkstationWithoutOne) {
    given("update facajas set cselecimpr = 'N' where ccodigocaj = '0002'");
    output.installedPrinters.clear();
    for (const char* routine :
         {"COMPROBANTEPEMDRILO", "COMPROBANBLORN", "COMPROBANTEHOBRA", "COMPROBANTECLINICA", "COMPPELTROVA"}) {
        EXPECT_FALSE(runReceipt(session, routine, callFor(cashSale))) << routine;
        // Nothing clears the messages between rounds, so this exact match holds only if those of
        // the earlier routines are no longer returned. Each routine must tell the user once.
        EXPECT_THAT(user.told(), ElementsAre("No hay una impresora predeterminada para imprimir el comprobante."))
            << routine;
        EXPECT_EQ(output.printerQuestions, 0) << routine;
    }
    EXPECT_TRUE(output.jobs.empty());
}

TEST_F(TwoLineReceipt, BlornsReceiptWithoutAnAddressOrADefaultPrinter) {
    // With both fields empty, the heading still prints its line, reduced to a space and a comma.
    given("update gecompania set cdireccion = '', ctelefono1 = ''");
    // Without an associate the identity line prints empty, but the customer's name is still
    // expected on the receipt.
    given("update fadocument set cidasociad = null where nconsdocum = 9001");
    atInstallation("0108");
    EXPECT_TRUE(runReceipt(session, "COMPROBANBLORN", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\n ,|\nFecha  : "));
    EXPECT_THAT(spelled(printed()), Mentions("|\nOrden de Financiamiento: 123  Caja   : 0|\nCliente: Ana p Mora|\n"
                                             "ID Clte:  |\nNotas: Entrega  en caja|\nSr.: "));
    output.jobs.clear();
    output.installedPrinters.clear();
    EXPECT_FALSE(runReceipt(session, "COMPROBANBLORN", callFor(cashSale)));
    EXPECT_THAT(user.told(), ElementsAre("No hay una impresora predeterminada para imprimir el comprobante."));
    EXPECT_TRUE(output.jobs.empty());
}

} // namespace
} // namespace nivar
