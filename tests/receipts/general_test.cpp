/*
 * Checks the COMPROGENERAL receipt, which the fixture sets as the format's ccomproban. The tests
 * alter the sale, the register's legend and the installation in the database or session, run the
 * receipt and compare the job. A second run within a test needs the jobs cleared first.
 */
#include "core/session.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

class GeneralReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update faencimpre set ccomproban = 'COMPROGENERAL' where cconsforma = '0002'");
    }
};

TEST_F(GeneralReceipt, TheTotalIsTheSumOfTheLinesAndAnAuthorisationTextReplacesTheFixedOne) {
    // The header's total disagrees with its lines, and its price list has no row.
    given("update fadocument set nmontotota = 9999, ccodtipcli = 'ZZZZ' where nconsdocum = 9001");
    given("update faparametr set cconecthac = 'S'");
    given("update facajas set cdescautor = 'Autorizada mediante resolución DGT-R-033-2019 del 20 de junio de 2019,"
          " versión 4.3' where ccodigocaj = '0002'");
    session.values().vpbc_cutilfactuelec = true;
    // The routine's name is in mixed case here and in capitals in the other test; both spellings
    // must reach the same receipt.
    EXPECT_TRUE(runReceipt(session, "ComproGeneral", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "general_authorised"));

    // A legend that names no resolution gives way to the general one.
    given("update facajas set cdescautor = 'Gracias por su compra' where ccodigocaj = '0002'");
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "ComproGeneral", callFor(cashSale)));
    const QByteArray job = printed();
    EXPECT_FALSE(job.contains("Gracias por su compra"));
    // The fragment stops before the accented letter, so the check does not depend on how the
    // printer's character set encodes it.
    EXPECT_TRUE(job.contains("AUTORIZADA MEDIANTE RESOLUCI"));
    // The general text says "JUNIO 2019", while the legend set on the register earlier said "junio
    // de 2019". The missing "de" shows that the fixed text printed, not the earlier legend.
    EXPECT_TRUE(job.contains("DGT-R-033-2019 DEL 20 DE JUNIO 2019,"));
}

TEST_F(GeneralReceipt, AnInstallationPrintsEachProductOnTwoLinesWithoutJournalEntry) {
    atInstallation("0170");
    session.settings.set("receipts/association_name_1", "Asociación de Empleados");
    session.settings.set("receipts/association_name_2", "del Valle Central");
    given("update fadocument set cgaranfact = 'Garantía de seis meses contra defectos de fábrica, presentando"
          " esta factura.' where nconsdocum = 9001");
    given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    ReceiptCall call = callFor(cashSale);
    call.nsaldoactu = 1200_d;
    EXPECT_TRUE(runReceipt(session, "COMPROGENERAL", call));
    EXPECT_TRUE(printsAsExpected(printed(), "general_two_line_products"));
}

} // namespace
} // namespace nivar
