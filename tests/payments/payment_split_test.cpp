/*
 * Tests the rules for splitting a sale into payments directly on PaymentSplit, with no dialog. A
 * test starts a split from a request, fills in the draft and accepts it; resume opens the next
 * draft for what is still due. A refused accept adds no line, so a test can correct the same draft
 * and try again. Installation, quirks and table changes come before start, since they decide which
 * forms are offered and which limits hold.
 */
#include "split_scenario.h"

namespace nivar {
namespace {

using Payments = SplitScenario;

TEST_F(Payments, OffersEachCustomerItsForms) {
    // Cuts the assignments down to five forms and adds 95, so that differences between the cases
    // come from the installation and the customer. Form 95, for instance, is assigned throughout
    // but offered at 0033 alone, and 1001 gets cash alone at E048.
    given("delete from fapagoxcaj where ccodformpa not in ('01', '03', '51', '98', '99')");
    offer("95");
    given("update faparametr set cperiodop3 = " + sampleDaySql(-5) + ", cperiodop4 = " + sampleDaySql(5));
    given("update asmaestras set ccondlabor = '02' where cidasociad = '1002'");
    given("update asmaestras set ccondasoci = '03' where cidasociad = '1003'");
    const struct {
        QString installation, customer, forms;
    } cases[] = {
        {"0001", "", "01 03"},           {"0001", "C001", "01 03 99"},    {"0001", "1001", "01 03 98 99"},
        {"0344", "C001", "01 03 51 99"}, {"0033", "C001", "01 03 95 99"}, {"E048", "1001", "01"},
        {"0232", "1002", "01 03"},       {"0336", "1003", "01 03 98"},
    };
    for (const auto& each : cases) {
        atInstallation(each.installation);
        split.emplace(session, saleOf(100, each.customer));
        EXPECT_EQ(split->forms().sorted({"ccodformpa"}).texts("ccodformpa").join(' '), each.forms)
            << qPrintable(each.installation + ' ' + each.customer);
    }
}

TEST_F(Payments, RefusesRepeatedAndIncompleteDocuments) {
    start(saleOf(1000));
    for (const char* form : {"01", "02", "03"}) {
        enter(form, 100, "A1");
        split->accept();
    }
    const struct {
        QString form, document;
        Decimal amount;
        QString refusal;
    } cases[] = {
        {"01", "", 100, "Solo puede incluir un pago en efectivo"},
        {"02", "A1", 100, "Ya incluyó un cheque con el número seleccionado"},
        {"03", "A1", 100, "Ya incluyó un pago con la tarjeta de débito con el número seleccionado"},
        {"04", "", 100, "Es necesario incluir el número de documento"},
        {"02", "A2", -5, "El monto recibido debe ser mayor a cero"},
        {"02", "A2", 701, "El monto a aplicar excede el saldo por cobrar en esta factura."},
    };
    // Three payments of 100 leave 700 due, and it stays 700 through these refusals because none
    // adds a line. That is why 701 is too much and 700 then finishes the sale.
    for (const auto& each : cases) {
        enter(each.form, each.amount, each.document);
        EXPECT_EQ(refusal(), each.refusal);
    }
    enter("02", 700, "A2");
    split->accept();
    EXPECT_TRUE(split->finished());
    EXPECT_EQ(lines()[2].cnombtarje, "Débito Cordillera");
}

TEST_F(Payments, ChangeGivenEarlierDoesNotCountAsPaid) {
    PaymentRequest request = saleOf(130);
    request.lines = {{.ccodformpa = "01", .nmontoreci = 150, .nmontoapli = 100}};
    start(request);
    // The amount applied counts, not the amount received: 130 - 100 = 30. Counting the 150
    // received would make the sale look overpaid.
    EXPECT_EQ(split->sale().due(), 30);
    EXPECT_EQ(draft().nmontoapli, 30);
}

TEST_F(Payments, ABalanceIsSpentOnceAndNeverRaised) {
    withQuirk("bonusPayments");
    offer("95", "2-01-03-003");
    given("update ccclientes set nmntsalcxp = 500 where cidcliente = 'C001'");
    PaymentRequest request = saleOf(5000, "C001");
    request.nmontoboni = 500;
    start(request);
    // Each form draws on its own balance of 500: after 300 is accepted, 200 is left and 201 is
    // refused. The sale of 5000 is large enough that the amount due does not cause the refusal. A
    // negative amount would raise the balance, so it is refused first.
    for (const auto& [form, excess] : {std::pair{"50", "No poseee saldo para cancelar el monto"},
                                       {"95", "El monto sobre pasa la cantidad del bono Acomulado"}}) {
        enter(form, -1);
        EXPECT_EQ(refusal(), "El monto a aplicar debe ser mayor a cero");
        enter(form, 300);
        split->accept();
        enter(form, 201);
        EXPECT_EQ(refusal(), excess);
    }
}

TEST_F(Payments, AnAssociateIsSentBackFromTheClientBalance) {
    start(saleOf(100, "1001"));
    EXPECT_EQ(draft().ccodformpa, "01") << "The dialog opens on cash";
    // Refused, the form goes back to the first of the list.
    const QString first = split->forms().front().text("ccodformpa");
    split->choose("50");
    EXPECT_THAT(user.told(), ElementsAre("No puede utilizar esta forma de pago"));
    EXPECT_EQ(draft().ccodformpa, first);
}

TEST_F(Payments, EachAccountPaymentKeepsItsOwnAccount) {
    withQuirk("accountPayments");
    start(saleOf(100));
    enter("51", 40);
    draft().ccuentacon = "6-01-01-004";
    split->accept();
    // The next draft takes the same form and the remaining 60, but starts from the form's own
    // account instead of the one typed for the first payment.
    split->resume();
    split->accept();
    ASSERT_THAT(summary(lines()), ElementsAre("51|40|40||", "51|60|60||"));
    EXPECT_EQ(lines()[0].ccuentacon, "6-01-01-004");
    EXPECT_EQ(lines()[1].ccuentacon, "6-01-01-001");
}

TEST_F(Payments, ADeductionIsHeldToItsBalance) {
    start(saleOf(100000, "1001"));
    enter("98", 70000);
    EXPECT_EQ(refusal(), "El saldo disponible es menor al monto que desea aplicar");
    // The refused draft is still in place. Entering its amount again lowers it from 70000 to the
    // 60000 available, which accept then takes.
    split->amountEntered();
    split->accept();
    EXPECT_THAT(summary(lines()), ElementsAre("98|60000|60000|0002001|0002"));
}

TEST_F(Payments, AWithdrawalIsLimitedEvenWithoutLoans) {
    atInstallation("0017");
    offer("97");
    given("update faparametr set cvalidprod = 'S', ccoddeducc = '0002'");
    given("update dededucaso set nmtoprinci = -50000 where cidasociad = '1001' and ccoddeducc = '0001'");
    start(saleOf(20000, "1001"));
    EXPECT_THAT(refusal(), Mentions("no cuenta con el disponible suficiente"));
    enter("97", 10000);
    split->accept();
    // 10000 passes once, but the second 10000 is refused, so the line already accepted counts
    // against the limit. The draft shows the stored -50000 as a positive 50000, not reduced by
    // that line.
    split->resume();
    EXPECT_EQ(draft().nmtoprinci, 50000);
    EXPECT_THAT(refusal(), Mentions("no cuenta con el disponible suficiente"));
}

TEST_F(Payments, ASupplierIsHeldToItsOverdraft) {
    offer("05");
    given("update cpprovedor set nsobregiro = 1250 where ccodprovee = '0002'");
    start(saleOf(1300));
    split->choose("05");
    draft().ccodprovee = "2";
    split->supplierEntered();
    EXPECT_EQ(refusal(), "El monto maximo a aplicar debe ser menor o igual a 1,250.00");
    // Lowers the applied amount alone; the accepted line shows 1250 as received too. The supplier
    // typed as "2" is stored as "0002".
    draft().nmontoapli = 1250;
    split->accept();
    EXPECT_THAT(summary(lines()), ElementsAre("05|1250|1250|0002|"));
}

TEST_F(Payments, TheExpenseAccountIsThatOfTheWarehousesCostCentre) {
    withQuirk("costCentrePayments");
    offer("80");
    given("update asmaestras set csuprvisor = 'S' where cidasociad = '1001'");
    given("update inbodegas set ccodctrcos = '0002' where ccodbodega = '0001'");
    given("update cocentxgas set ccuentacon = '6-01-01-004' where ccodcentro = '0002'");
    PaymentRequest request = saleOf(100, "1001");
    // The account is reached in steps: warehouse 0001 belongs to cost centre 0002, whose expense
    // rows were given 6-01-01-004 above.
    request.prp_ccodbodega = "0001";
    start(request);
    split->choose("80");
    draft().cconcgasto = "1";
    split->expenseEntered();
    split->accept();
    EXPECT_EQ(lines().at(0).ccuentacon, "6-01-01-004");
}

TEST_F(Payments, AReceivableAsksForPersonsAndRespectsThePeriodsMaximum) {
    atInstallation("0170");
    given("update cclineas set cfactcarne = 'S'");
    given("insert into cccreditos (cctacobrar, cidcliente, nmtoinicia, nsaldoactu, dfechainic) "
          "values ('T1', 'C002', 200000, 150000, current_date)");
    PaymentRequest request = saleOf(60000, "C002");
    request.prp_controlmaximo = true;
    start(request);
    enter("99", 30000);
    EXPECT_EQ(draft().nsaldoactu, 150000);
    // The number of persons is asked for during accept, so both replies are queued beforehand and
    // used in order: "0" is refused and asked again, and "05" is read as 5.
    user.willType("0");
    user.willType("05");
    split->accept();
    EXPECT_THAT(user.told(), ElementsAre("La Cantidad de Personas no puede ser menor a 1"));
    EXPECT_EQ(lines().at(0).nnumperson, 5);
    EXPECT_EQ(lines().at(0).cfrecupago, "Q");
    split->resume();
    EXPECT_THAT(refusal(), Mentions("periodo: 50,000.00"));
}

TEST_F(Payments, APaymentThatNeedsACustomerSendsTheCashierToTheSearch) {
    PaymentRequest request = saleOf(100);
    request.ctipoclien = "A";
    request.prp_formpago = "99";
    start(request);
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar el cliente para realizar el crédito"));
    // The split ends without a payment, and the flag in its result tells the caller to look for a
    // customer.
    EXPECT_TRUE(split->finished() && split->result().searchCustomer);
}

TEST_F(Payments, TheProductsReceivableLineComesFirst) {
    withQuirk("linesByProduct");
    given("insert into cclineas (cidlinea, cdelinea, cligafactu, ccodmoneda) values ('Z9', 'Zona', 'S', '001')");
    given("update inproducto set cidlinea = 'Z9'");
    PaymentRequest request = saleOf(100, "C001");
    // Every product was moved to line Z9 above, so whichever one this picks belongs to it.
    request.prp_producto = value("select min(cnumproduc) from inproducto").text();
    start(request);
    split->choose("99");
    EXPECT_EQ(draft().cidlinea, "Z9");
}

} // namespace
} // namespace nivar
