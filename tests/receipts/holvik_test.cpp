/*
 * Checks two related receipts, COMPROHOLVIK and COMPROBANTEKOLVIMERA, in their text form and
 * through their own layouts. Without a matching layout the sale goes out as a text job, which
 * job() takes and empties; with one it becomes a captured report whose values are read by name.
 * The Kolvimera tests build on the Holvik fixture and add the company's details from a table of
 * their own.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

#include <QRegularExpression>

namespace nivar {
namespace {

class HolvikReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update gecompania set cdireccion = 'Avenida 2, San José'");
        given(
            "insert into asmaestras (cidasociad, cnombrecom, cidivision) values ('2-0222-0222', 'Luis Campos', '02')");
        namedCashier();
    }
    /// The one job printed, without the server's time of printing.
    QString job() {
        QString text = spelled(printed());
        // Taking the job also empties the list, so the next run's job stands alone and two
        // receipts can be compared in one test. Call this once for each run.
        output.jobs.clear();
        // Everything from the hour's label to the end of its line is replaced, otherwise two runs
        // a second apart would differ.
        return text.replace(QRegularExpression("Hora  : [^|]*\\|"), "Hora  : <hora>|");
    }
};

TEST_F(HolvikReceipt, TheTextReceiptIsYubsAlsoForAClosedSaleWhoseCashierIsGone) {
    EXPECT_TRUE(runReceipt(session, "COMPROYUB", callFor(loanSale)));
    const QString yub = job();
    EXPECT_TRUE(runReceipt(session, "COMPROHOLVIK", callFor(loanSale)));
    EXPECT_EQ(job(), yub);
    closeCashSale();
    // The closed sale is read from fahdocumen, so the unknown cashier has to be set there, after
    // the closing. The receipt then prints its "Cajero:" line without a name rather than failing.
    given("update fahdocumen set ccodigousu = 'NADIE' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROHOLVIK", callFor(cashSale)));
    EXPECT_THAT(job(), Mentions("|\nCajero:|\nFACTURA VENTA DE CONTADO No.123|"));
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(HolvikReceipt, TheLayoutREMOTE27GetsTheSaleTheClientAndItsLoan) {
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    given("update crprestamo set nnumcuotas = 24 where cnumoperac = 'P-2026-77'");
    // The name carries an extension here, and the layout is still found.
    given("update faencimpre set creporte = 'REMOTE27.FRX' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROHOLVIK", callFor(loanSale)));
    EXPECT_TRUE(output.jobs.empty());
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].destination, "Recibos");
    const Row values = output.reports[0].values();
    EXPECT_EQ(values.text("vlcc_detalle"), "DE CREDITO");
    EXPECT_EQ(values.text("vlcc_idclien"), "2-0222-0222");
    EXPECT_EQ(values.text("vlcc_cajero"), "María Cajera");
    EXPECT_EQ(values.text("vlcc_cnumop"), "P-2026-77");
    EXPECT_EQ(values.text("vlcc_finan"), "300,000.00");
    EXPECT_EQ(values.text("vlcc_rebaj"), "Autorizo a que se rebaje de mi salario");
    photograph(output.reports[0].document);
    // Yub's own layout is not Holvik's.
    output.reports.clear();
    given("update faencimpre set creporte = 'REMOTE19' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROHOLVIK", callFor(loanSale)));
    EXPECT_TRUE(output.reports.empty());
    EXPECT_EQ(output.jobs.size(), 1u);
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// Shares the member, whose name the layout test expects, and job().
class KolvimeraReceipt : public HolvikReceipt {};

TEST_F(KolvimeraReceipt, TheTextReceiptHasNoInstallationsIdentities) {
    // Neither this tax number nor the installation may alter the text: the receipt must still show
    // the company's own 3-002-045678.
    session.settings.set("receipts/tax_registration_number", "08019995123456");
    atInstallation("0244");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKOLVIMERA", callFor(loanSale)));
    const QString text = job();
    EXPECT_THAT(text, Mentions("|\nCedula juridica:  3-002-045678|\n"));
    EXPECT_THAT(text, Mentions("|\nFACTURA DE CREDITO No.124|\n"));
}

TEST_F(KolvimeraReceipt, TheLayoutREMOTE28HasTheCompanysDetailsTheFullNumberAndTheFormInWords) {
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    // The blanks around the name are deliberate: one value below loses both of them, the other
    // only the trailing one.
    given("insert into fadetacomp (cdescripci, cnumtelefo, cemailcomp) values (' Distribuidora ', '2222-0000', "
          "'ventas@kolvimera.test')");
    given("update faencimpre set creporte = 'REMOTE28.FRX' where cconsforma = '0002'");
    // The forms are quoted codes that go straight into the SQL array. With '01' and '99' together
    // the credit gives the word, while '02' gives none.
    const struct {
        QString forms;
        QString words;
    } cases[] = {{"'01', '99'", "Crédito"}, {"'02'", ""}, {"'03'", "Factoreo"}, {"'98'", "Ahorros"}};
    for (const auto& each : cases) {
        output.reports.clear();
        // The payments of the sale, including those of the previous case, are removed so that only
        // this case's codes decide the word.
        given("delete from fapagodocu where nconsdocum = 9002");
        given("insert into fapagodocu (nconsdocum, cnumdocume, ccodformpa, nmontoreci, nmontoapli) select 9002,"
              " '000000000000124', f, 100, 100 from unnest(array[" +
              each.forms + "]) as f");
        EXPECT_TRUE(runReceipt(session, "COMPROBANTEKOLVIMERA", callFor(loanSale)));
        ASSERT_EQ(output.reports.size(), 1u);
        EXPECT_EQ(output.reports[0].values().text("vlcc_detalle"), each.words) << each.forms.toStdString();
    }
    // The reports were cleared in each round, so these are the values of the last case, the one
    // with '98'.
    const Row values = output.reports[0].values();
    // The layout gets the number with its leading zeros, whereas the text receipt prints it as
    // No.124.
    EXPECT_EQ(values.text("vpb_cnumdocume"), "000000000000124");
    EXPECT_EQ(values.text("vlcc_cliente"), "Luis Campos");
    EXPECT_EQ(values.text("vlcc_cdescripci"), "Distribuidora");
    EXPECT_EQ(values.text("vlcc_descripcion"), " Distribuidora");
    EXPECT_EQ(values.text("vlcc_cemailcomp"), "ventas@kolvimera.test");
    photograph(output.reports[0].document);
}

TEST_F(KolvimeraReceipt, AnEmptyTableOfDetailsPrintsAndAMissingOneStops) {
    // No row was added to fadetacomp in this test, and the receipt prints all the same. Once the
    // table is dropped, reading it fails, so the routine must return false, tell the user and
    // print nothing.
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEKOLVIMERA", callFor(cashSale)));
    EXPECT_EQ(output.jobs.size(), 1u);
    output.jobs.clear();
    given("drop table fadetacomp");
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEKOLVIMERA", callFor(cashSale)));
    EXPECT_THAT(user.told(), testing::Not(IsEmpty()));
    EXPECT_TRUE(output.jobs.empty());
}

} // namespace
} // namespace nivar
