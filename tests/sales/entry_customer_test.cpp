/*
 * Identifies the buyer of an invoice under entry and checks what the choice leaves in the draft:
 * name, type, pay plan, exemption, credit, bonus and laboratory order. A test usually prepares
 * tables or switches on a quirk, calls startManual(), enters an identifier and reads
 * entry().draft(). A customer can be turned away in two ways, and the tests keep them apart: an
 * error that refusalOf catches, or a message that waits in user.told(). Several tests enter two
 * customers in a row, because values left over from the first are the usual way to go wrong.
 */
#include "entry_scenario.h"

namespace nivar {
namespace {

class CustomerChoice : public EntryScenario {
protected:
    // Reads the expected name from the database, so the tests hold whatever name the sample data
    // give the customer.
    QString nameOf(const QString& id) {
        return value("select cnombre from clientefac where cid = :id", {{"id", id}}).text();
    }
};

TEST_F(CustomerChoice, FindsAnAssociateOrAClient) {
    startManual();
    entry().enterCustomer("1001");
    // A copy, which does not follow the next enterCustomer; it is assigned again after C002 is
    // entered.
    InvoiceCustomer customer = entry().draft().customer;
    EXPECT_EQ(customer.cnombrecli, nameOf("1001"));
    EXPECT_EQ(customer.ctipoclien, "A");
    EXPECT_EQ(customer.nfrecupago, 15);
    EXPECT_EQ(customer.cfrecupago, "01");

    entry().enterCustomer("C002");
    customer = entry().draft().customer;
    EXPECT_EQ(customer.cnombrecli, "JUNTA DE EDUCACIÓN SAN BLAS");
    EXPECT_EQ(customer.ctipoclien, "C");
    EXPECT_TRUE(customer.prp_cexoneraiv);
    // 1001 left 15 here, so 0 shows that a client's entry overwrites the pay plan instead of
    // leaving it.
    EXPECT_EQ(customer.nfrecupago, 0);

    // Another customer is not exempt because the last one was.
    entry().enterCustomer("C001");
    EXPECT_FALSE(entry().draft().customer.prp_cexoneraiv);
}

TEST_F(CustomerChoice, AnUnknownIdentifierStaysWithoutTheLastCustomersName) {
    startManual();
    // A known associate comes first to fill the fields; without it, empty ones would prove nothing
    // about clearing.
    entry().enterCustomer("1001");
    entry().enterCustomer("7777");
    const InvoiceCustomer& customer = entry().draft().customer;
    // The identifier stays as typed although nobody has it; what was looked up for 1001 goes.
    EXPECT_EQ(customer.cidasociad, "7777");
    EXPECT_EQ(customer.cnombrecli, "");
    EXPECT_EQ(customer.ctipoclien, "");
    EXPECT_EQ(customer.nfrecupago, 0);
}

TEST_F(CustomerChoice, RefusesCustomersWhoMayNotBuy) {
    given("update ccclientes set cestamoro = 'S' where cidcliente = 'C001'");
    given("update ccclientes set cbloqueacl = 'S' where cidcliente = 'C002'");
    startManual();
    EXPECT_EQ(refusalOf([&] { entry().enterCustomer("C001"); }),
              "No se podra facturar al cliente:'C001' porque está moroso.\nSi desea continuar debe ir a cambiar su "
              "estatus. \nGracias");
    EXPECT_EQ(refusalOf([&] { entry().enterCustomer("C002"); }),
              "El cliente se encuentra Bloqueado, por lo que no es posible facturarle.");
    // An overdue client whose flag never blocks may buy.
    given("update ccclientes set cnobloquea = 'S' where cidcliente = 'C001'");
    // The flag was changed while the invoice was under entry and C001 still has cestamoro = 'S'.
    // The acceptance shows that the flags are read at each choice and that cnobloquea outranks
    // cestamoro.
    entry().enterCustomer("C001");
    EXPECT_EQ(entry().draft().customer.ctipoclien, "C");
}

TEST_F(CustomerChoice, ACardNumberResolvesOnceToTheAssociate) {
    given("update faparametr set cvaldcarne = 'S'");
    startManual();
    const QString card = value("select ccarneaso from asmaestras where cidasociad = '1003'").text();
    entry().enterCustomer(card);
    const InvoiceCustomer& customer = entry().draft().customer;
    // The draft keeps the associate's identifier and not the card that was typed, so later lookups
    // by customer work as usual.
    EXPECT_EQ(customer.cidasociad, "1003");
    EXPECT_EQ(customer.cnombrecli, nameOf("1003"));
    // The pay plan is the associate's, found by the identifier and not by the card.
    EXPECT_EQ(customer.nfrecupago, 15);
}

TEST_F(CustomerChoice, AClientMayBeKeptFromARegister) {
    // The row ties C001 to register 0002, and that is enough to keep the client from the register
    // of this test.
    given("insert into ccclixcafa (cidcliente, ccodigocaj) values ('C001', '0002')");
    startManual();
    entry().enterCustomer("C001");
    // This refusal is a message and not an error: the identifier is emptied and the entry goes on,
    // so the next customer can be entered at once.
    EXPECT_EQ(entry().draft().customer.cidasociad, "");
    EXPECT_THAT(user.told(), ElementsAre("El cliente no está autorizado para usar esta caja"));
    entry().enterCustomer("1001");
    EXPECT_EQ(entry().draft().customer.ctipoclien, "A");
}

TEST_F(CustomerChoice, ShowsTheAvailableCreditOfTheGlobalLine) {
    given("update faparametr set cmostdispo = 'S'");
    startManual();
    entry().enterCustomer("1001");
    EXPECT_EQ(entry().draft().customer.nmontodisp, 0);

    given("update crcodlinea set cdiscreglo = 'S' where ccodigolin = '01'");
    entry().enterCustomer("1002");
    const Decimal available = entry().draft().customer.nmontodisp;
    // The expected amount comes from the same calculation for the same customer and line. The
    // check against 0 that follows keeps two zeros from passing as agreement.
    EXPECT_EQ(available, calcular_disponible(session, "1002", "01"));
    EXPECT_NE(available, 0);
    // A client is shown nothing.
    entry().enterCustomer("C001");
    EXPECT_EQ(entry().draft().customer.nmontodisp, 0);
}

TEST_F(CustomerChoice, ANewInvoiceForgetsTheLastCustomer) {
    given("update faparametr set cmostdispo = 'S'");
    given("update crcodlinea set cdiscreglo = 'S' where ccodigolin = '01'");
    startManual();
    entry().enterCustomer("C002");
    EXPECT_TRUE(entry().draft().customer.prp_cexoneraiv);
    // revertir() must come first: pressNewOrSave starts an invoice when none is under entry, but
    // would try to save the one that is.
    entry().revertir();
    entry().pressNewOrSave();
    const InvoiceCustomer& customer = entry().draft().customer;
    EXPECT_FALSE(customer.prp_cexoneraiv);
    EXPECT_EQ(customer.cidasociad, "");
    EXPECT_EQ(customer.nmontodisp, 0);
    // The name goes back to that of a cash sale, not to an empty one.
    EXPECT_EQ(customer.cnombrecli, "VENTA DE CONTADO");
    EXPECT_FALSE(entry().draft().order);
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(CustomerChoice, ALaboratoryOrderMustBeTheCustomersAndOpen) {
    withQuirk("settlesLaboratoryOrders");
    // Order 1 is open and belongs to 1001, order 2 is the same customer's but already invoiced,
    // and order 3 is open but belongs to 1002. Each of the last two fails for one reason.
    given("insert into faordenlab (ccodiorden, cidasociad, cstatusord) values ('0000000001', '1001', 'N'), "
          "('0000000002', '1001', 'S'), ('0000000003', '1002', 'N')");
    startManual();
    entry().enterLaboratoryOrder("1");
    EXPECT_THAT(user.told(),
                ElementsAre("Debe de seleccionar un cliente para poder asociarlo a una orden de laboratorio."));
    entry().enterCustomer("1001");
    const std::pair<const char*, const char*> cases[] = {
        {"9", "El número de orden de laboratorio digitado no existe, por favor verifique e intentelo nuevamente."},
        {"3", "El número de orden digitada no pertenece al asociado seleccionado. por favor verifíquelo e intente "
              "nuevamente."},
        {"2", "La orden de laboratorio seleccionada ya se encuentra facturada, por favor verifíquelo e intentelo "
              "nuevamente."},
    };
    for (const auto& [code, text] : cases) {
        entry().enterLaboratoryOrder(code);
        // One message per round: told() hands over what has gathered and starts afresh, or the
        // earlier refusals would still be in the list.
        EXPECT_THAT(user.told(), ElementsAre(text)) << code;
        EXPECT_EQ(entry().draft().header.ccodiorden, "");
    }
    entry().enterLaboratoryOrder("1");
    // The typed 1 is filled with zeros to the ten digits under which the order is stored.
    EXPECT_EQ(entry().draft().header.ccodiorden, "0000000001");
}

TEST_F(CustomerChoice, AnAssociateBringsTheBonusLeftToSpend) {
    given("insert into fabitacben (cidasociad, nmontoboni, npagobonif) values ('1001', 15000, 0), ('1001', 0, 4500),"
          " ('1002', 900, 0)");
    withQuirk("tracksBonus");
    startManual();
    entry().enterCustomer("1001");
    // What is granted less what is spent, over all rows of the associate: 15000 + 0 - 0 - 4500 =
    // 10500. The 900 of 1002 stays out.
    EXPECT_EQ(entry().draft().customer.nmontoboni, 10500);
    entry().enterCustomer("1003");
    EXPECT_EQ(entry().draft().customer.nmontoboni, 0) << "An associate without bonus has none left";
}

TEST_F(CustomerChoice, AnEmployeeNumberStandsForTheAssociate) {
    withQuirk("findsEmployees");
    startManual();
    EXPECT_EQ(refusalOf([&] { entry().enterEmployee("X999"); }), "El codigo de empleado digitado no existe.");
    const QString number = value("select cidasocia2 from asmaestras where cidasociad = '1004'").text();
    // The employee number is cidasocia2 of the associate's row. The call returns the name in
    // capitals and also makes the associate the customer of the draft.
    EXPECT_EQ(entry().enterEmployee(number), nameOf("1004").toUpper());
    EXPECT_EQ(entry().draft().customer.cidasociad, "1004");
    // An empty number is no error, unlike an unknown one: it takes the customer away again.
    entry().enterEmployee("");
    EXPECT_EQ(entry().draft().customer.cidasociad, "");
}

} // namespace
} // namespace nivar
