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
        output.jobs.clear();
        return text.replace(QRegularExpression("Hora  : [^|]*\\|"), "Hora  : <hora>|");
    }
};

TEST_F(HolvikReceipt, TheTextReceiptIsYubsAlsoForAClosedSaleWhoseCashierIsGone) {
    EXPECT_TRUE(runReceipt(session, "COMPROYUB", callFor(loanSale)));
    const QString yub = job();
    EXPECT_TRUE(runReceipt(session, "COMPROHOLVIK", callFor(loanSale)));
    EXPECT_EQ(job(), yub);
    closeCashSale();
    given("update fahdocumen set ccodigousu = 'NADIE' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROHOLVIK", callFor(cashSale)));
    EXPECT_THAT(job(), Mentions("|\nCajero:|\nFACTURA VENTA DE CONTADO No.123|"));
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(HolvikReceipt, TheLayoutREMOTE27GetsTheSaleTheClientAndItsLoan) {
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    given("update crprestamo set nnumcuotas = 24 where cnumoperac = 'P-2026-77'");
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
