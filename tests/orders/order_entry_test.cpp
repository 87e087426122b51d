/*
 * Exercises the rules of order entry without its form, by calling OrderEntry as a clerk's actions
 * would. Its commands have two meanings: nuevo() starts an order and, during an edit, saves it,
 * while modificar() starts a change and, during one, cancels it; nuevoItem() and modificarItem()
 * do the same for a line. mantenimiento() tells the state, 0 at rest and 2 while modifying. Lines
 * change in memory until the save, which checks the stored order and the user's rights again.
 * Tests alter the tables behind the entry to imitate other workstations, then compare messages,
 * state and rows.
 */
#include "db/connection.h"
#include "orders/order_entry.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The order form's rules, by what the clerk does: rice (priced by its average cost, stock kept) and the home delivery
/// (13 % tax, no stock) for associate 1001.
class OrderEntries : public Scenario {
protected:
    // Grants the menu's right and sets the next order number to 5. Tests about lost rights replace
    // the grant later with takeEveryRight().
    OrderEntries() {
        // The orders' form is not one of the suite's: the menu's right, which opened it, is its right.
        session.menuGrants = [](Session&, const QString&) { return true; };
        given("update faparametr set nnumpedido = 5, cpidetipop = 'N'");
    }

    // Adds one complete line: the first nuevoItem() opens it and the last one checks and stores it
    // in the order. No other line may be open when this is called, or the first call would try to
    // store that one. A zero discount is not entered at all.
    void addLine(OrderEntry& entry, const QString& product, Decimal quantity, Decimal discount = {}) {
        entry.nuevoItem();
        entry.chooseWarehouse("0001");
        entry.enterQuantity(quantity);
        entry.enterProduct(product);
        if (!discount.isZero())
            entry.enterDiscountPercent(discount);
        entry.nuevoItem();
    }

    /// A new order of associate 1001 on credit line 01, its available credit computed.
    void startCreditOrder(OrderEntry& entry) {
        // The client and the credit line come first, since the available credit computed at the
        // end is theirs.
        entry.nuevo();
        entry.enterClient("1001");
        entry.chooseCreditLine("01");
        entry.computeAvailability();
    }

    /// An order of the delivery for a client of the web, saved.
    QString webOrder(OrderEntry& entry) {
        // The client is just a name, with no associate code. The second nuevo() saves, and the
        // number can still be read from the header afterwards.
        entry.nuevo();
        entry.enterName("Cliente de la web");
        addLine(entry, "2", 1);
        entry.nuevo();
        return entry.header().cnumpedido;
    }

    /// A new order of associate 1001: rice, and the delivery discounted 10 %.
    void enterOrder(OrderEntry& entry) {
        // Leaves the order open; the caller saves it with a further nuevo().
        entry.nuevo();
        entry.enterClient("1001");
        addLine(entry, "7441000000001", 2);
        addLine(entry, "2", 1, 10);
    }
};

TEST_F(OrderEntries, AnOrderOfTwoLinesIsSavedPendingWithItsTotals) {
    // The validity counts from the workstation's clock, which a run that crosses midnight takes past the sample's day.
    session.clock = [] { return QDateTime(sampleDay(), QTime(10, 0)); };
    OrderEntry entry(session);
    EXPECT_EQ(entry.mantenimiento(), 0);
    entry.nuevo();
    // The counter's 5 is padded to fifteen digits, as product codes are: the 2 typed below becomes
    // 000000000000002.
    EXPECT_EQ(entry.header().cnumpedido, "000000000000005");
    EXPECT_EQ(entry.header().dvigencia, sampleDay().addDays(30));
    entry.enterClient("1001");
    EXPECT_EQ(entry.header().cnombrecli, "ARAYA MONGE ANA LUCÍA");
    // The name comes from the associate, so it cannot be typed over.
    EXPECT_FALSE(entry.enabled("cnombrecli"));
    addLine(entry, "7441000000001", 2);
    addLine(entry, "2", 1, 10);
    ASSERT_EQ(entry.lines().size(), 2);
    const OrderLine& delivery = entry.lines()[1];
    EXPECT_EQ(delivery.cnumproduc, "000000000000002");
    // The delivery costs 2000, so 10 % off is 200. The tax is 13 % of the remaining 1800, which is
    // 234, and the line's total is 1800 + 234 = 2034.
    EXPECT_EQ(delivery.nmontodesc, 200);
    EXPECT_EQ(delivery.nmtoimpues, 234);
    EXPECT_EQ(delivery.npreciotot, 2034);
    // The rice is priced from its average cost, so its total is read from the line and the order's
    // figures are checked against it.
    const Decimal rice = entry.lines()[0].npreciotot;
    EXPECT_GT(rice, 0);
    EXPECT_EQ(entry.header().nmontotota, rice + 2034);
    EXPECT_EQ(entry.header().nmontoimpu, entry.lines()[0].nmtoimpues + 234);
    EXPECT_EQ(entry.header().nmontoneto, entry.header().nmontotota - entry.header().nmontoimpu);

    // The same product in the same warehouse is refused.
    entry.nuevoItem();
    entry.chooseWarehouse("0001");
    entry.enterProduct("7441000000001");
    // The duplicate is found when the line is stored, not when the product is entered, and the
    // refused line stays open.
    EXPECT_EQ(refusalOf([&] { entry.nuevoItem(); }),
              "El producto seleccionado ya está incluido en la factura, utilice modificar");
    // Drops the open line. Without this the order would still have an unfinished line when it is
    // saved.
    entry.modificarItem();

    // Now nuevo() saves, since an order is being entered, and the entry returns to rest.
    EXPECT_TRUE(entry.nuevo());
    EXPECT_EQ(entry.mantenimiento(), 0);
    EXPECT_EQ(rows("select cnumpedido, cstatdocum, nmontotota from faencapedi"),
              QStringList{"000000000000005|P|" + (rice + 2034).toString()});
    EXPECT_EQ(rows("select cnumproduc from fadetapedi order by nsecuencia"),
              (QStringList{"007441000000001", "000000000000002"}));
}

// Each refusal leaves the order open, so the test mends one fault at a time and meets the next
// check: products, then the client's name, then the client's type.
TEST_F(OrderEntries, TheChecksBeforeSavingRefuseInOrder) {
    OrderEntry entry(session);
    entry.nuevo();
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "No se ha incluido ningún producto en el pedido");
    addLine(entry, "2", 1);
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "No se ha definido el nombre del cliente");
    entry.enterName("Cliente de contado");
    // Emptying the price list is what triggers the message about the client's type.
    entry.choosePriceList("");
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "No se ha definido el tipo de cliente");
    EXPECT_EQ(value("select count(*) from faencapedi"), 0);

    // A line without product, quantity or price.
    entry.nuevoItem();
    EXPECT_EQ(refusalOf([&] { entry.nuevoItem(); }), "Debe seleccionar un producto");
    // With the product given, the check for the warehouse is the next to refuse.
    entry.enterProduct("7441000000003");
    entry.chooseWarehouse("");
    EXPECT_EQ(refusalOf([&] { entry.nuevoItem(); }), "Debe seleccionar una bodega");
    entry.modificarItem();
    entry.enterQuantity(0);
    // A zero quantity is answered with a notice at the moment of entry, not with a refusal when
    // the line is stored.
    EXPECT_THAT(user.notices, Contains(QString("Cantidad incorrecta")));
}

TEST_F(OrderEntries, NotesLoseLineBreaksAndMarksAndALateValidityOnlyWarns) {
    OrderEntry entry(session);
    entry.nuevo();
    entry.enterNotes("Entrega (urgente).\r\nLlamar: 8800-1000, ¡gracias!");
    // Punctuation is removed without leaving a space, so 8800-1000 becomes 88001000, while the
    // line break becomes one space that keeps the words apart.
    EXPECT_EQ(entry.header().cnotadocum, "Entrega urgente Llamar: 88001000 gracias");
    entry.enterValidity(session.workDate().addDays(-1));
    EXPECT_EQ(user.told(), QStringList{"La fecha de vigencia debe ser mayor a la fecha del documento"});
    // The date before the document's is kept in spite of the message, so callers cannot take the
    // validity to be in the future.
    EXPECT_EQ(entry.header().dvigencia, session.workDate().addDays(-1));
}

TEST_F(OrderEntries, ALineMustFitTheAvailableCreditByItsTotalLessWhatItHeld) {
    given("update faparametr set ccreasolic = 'S'");
    OrderEntry entry(session);
    startCreditOrder(entry);
    const Decimal available = entry.nmontodisp();
    // A precondition on the sample data: with little or no credit the checks below would fail for
    // another reason.
    ASSERT_GT(available, 2034);
    // Ten deliveries cost more than one's unit price, but fit.
    addLine(entry, "2", 1);
    // Without a discount the delivery comes to 2000 + 13 % = 2260, and storing the line takes that
    // from the available credit.
    EXPECT_EQ(entry.nmontodisp(), available - 2260);

    // The price raised to what is left, and a bit: the old total is given back before the check.
    entry.selectLine(0);
    entry.modificarItem();
    // The price is chosen so that price plus tax just uses up the credit. With 11300 available it
    // would be 10000, plus 1300 of tax. Only 11300 - 2260 = 9040 is free at this point, so the
    // line fits because its own 2260 is returned first.
    entry.enterPrice((available / 1.13_d).rounded(2));
    EXPECT_NO_THROW(entry.nuevoItem());
    entry.selectLine(0);
    entry.modificarItem();
    // The whole credit as a price before tax is too much: with 11300 the line would come to 12769.
    entry.enterPrice(available);
    EXPECT_EQ(refusalOf([&] { entry.nuevoItem(); }), "No posee disponible.");
}

TEST_F(OrderEntries, AnInvoicedOrderCanBeNeitherModifiedNorVoidedAndAQuotationIsVoided) {
    OrderEntry entry(session);
    enterOrder(entry);
    entry.nuevo();
    const QString number = entry.header().cnumpedido;
    given("update faencapedi set cstatdocum = 'F'");
    // The state was changed in the table, so the order is loaded again before it is tested.
    entry.cargar_pedido(number);
    EXPECT_EQ(entry.header().cstatdocum, "F");
    EXPECT_EQ(entry.lines().size(), 2);
    EXPECT_EQ(refusalOf([&] { entry.modificar(); }), "El estado del documento no permite modificarlo");
    EXPECT_EQ(refusalOf([&] { entry.anular(); }), "El estado del documento no permite anularlo");

    given("update faencapedi set cstatdocum = 'P'");
    entry.cargar_pedido(number);
    // Declining the question returns false and voids nothing; the next attempt, answered with Yes,
    // finds the order still pending.
    user.willAnswer(Answer::No);
    EXPECT_FALSE(entry.anular());
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.anular());
    EXPECT_EQ(entry.header().cstatdocum, "A");
    EXPECT_THAT(user.told(), Contains(QString("El pedido fue anulado satisfactoriamente")));
    EXPECT_EQ(value("select cstatdocum from faencapedi"), "A");
}

TEST_F(OrderEntries, AnOrderInvoicedWhileItIsModifiedIsRefusedAndShownAsItNowStands) {
    OrderEntry entry(session);
    enterOrder(entry);
    entry.nuevo();
    entry.modificar();
    entry.selectLine(0);
    user.willAnswer(Answer::Yes);
    // The line is removed from the entry in memory; the table keeps both until the save.
    EXPECT_TRUE(entry.borrarItem());
    // A register invoices it meanwhile.
    given("update faencapedi set cstatdocum = 'F'");
    // The save looks at the stored state, not at the P it loaded, so an order invoiced in the
    // meantime is not overwritten.
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "El estado del documento no permite modificarlo");
    EXPECT_EQ(entry.mantenimiento(), 0);
    EXPECT_EQ(entry.header().cstatdocum, "F");
    // After the refusal the entry has reloaded the order, so the deleted line is back and nothing
    // of the change remains.
    EXPECT_EQ(entry.lines().size(), 2);
    EXPECT_EQ(value("select count(*) from fadetapedi"), 2);
}

TEST_F(OrderEntries, AModificationReplacesTheLinesAndARevertReloadsTheOrder) {
    OrderEntry entry(session);
    enterOrder(entry);
    entry.nuevo();
    entry.modificar();
    EXPECT_EQ(entry.mantenimiento(), 2);
    entry.selectLine(0);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.borrarItem());
    // With the rice gone the total is the delivery's alone.
    EXPECT_EQ(entry.header().nmontotota, 2034);
    // During a modification this call cancels it: the state goes from 2 to 0 and the stored lines
    // return.
    entry.modificar();
    EXPECT_EQ(entry.mantenimiento(), 0);
    EXPECT_EQ(entry.lines().size(), 2);

    entry.modificar();
    entry.selectLine(0);
    user.willAnswer(Answer::Yes);
    entry.borrarItem();
    EXPECT_TRUE(entry.nuevo());
    // The stored lines are replaced as a whole, so the rice's row is gone, and the header's total
    // below follows the line that remains.
    EXPECT_EQ(rows("select cnumproduc, npreciotot from fadetapedi"), QStringList{"000000000000002|2034"});
    EXPECT_EQ(value("select nmontotota from faencapedi"), 2034);
}

TEST_F(OrderEntries, AnExemptClientPaysTheTaxLessItsExemption) {
    given("update faparametr set cconecthac = 'S', clogexoner = 'S'");
    given("create function USP_SEL_Facturacion_InformExoneraci_Filter(client varchar, kind varchar, a varchar, "
          "b varchar, c varchar, n integer, flag varchar) returns table (impuexone numeric, cmensainco varchar) "
          "language sql as $$ select case client when 'C002' then 10 else 20 end::numeric, "
          "case client when 'C003' then ' Exoneración vencida ' else '' end::varchar $$");
    given("insert into ccclientes (cidcliente, cdecliente, cexoneraiv) values ('C003', 'CLIENTE VENCIDO', 'S')");
    struct Case {
        QString installation;
        Decimal productTax;
        Decimal lineTax;
    };
    // At 0001 the exemption is taken off the product's tax and the result stops at zero: 13 - 10 =
    // 3, and 5 - 10 gives 0. At 0118 a product taxed at 5 also ends at 3, the same as 13 - 10,
    // while an untaxed product stays at 0.
    for (const Case& test : std::vector<Case>{{"0001", 13, 3}, {"0001", 5, 0}, {"0118", 5, 3}, {"0118", 0, 0}}) {
        atInstallation(test.installation);
        given("update inproducto set nimpuestos = :t where cnumproduc = '000000000000002'", {{"t", test.productTax}});
        // The entry is created after the installation and the tax are set, so that each case
        // starts from its own settings.
        OrderEntry entry(session);
        ASSERT_TRUE(entry.settings().exemptionLogic);
        entry.nuevo();
        entry.enterClient("C002");
        EXPECT_TRUE(entry.header().exonerated);
        EXPECT_EQ(entry.exemptionPercent(), 10);
        addLine(entry, "2", 1);
        EXPECT_EQ(entry.lines().front().nimpuestos, test.lineTax) << test.installation.toStdString();
        EXPECT_EQ(entry.lines().front().nporcexone, 10);
    }
    OrderEntry entry(session);
    entry.nuevo();
    entry.enterClient("C003");
    // The message arrives with its surrounding spaces trimmed, and the client is then dropped from
    // the header, leaving neither associate nor exemption.
    EXPECT_THAT(user.told(), Contains(QString("Exoneración vencida")));
    EXPECT_TRUE(entry.header().cidasociad.isEmpty());
    EXPECT_FALSE(entry.header().exonerated);
}

TEST_F(OrderEntries, AWebCartOrderTakesThePresentTaxesOnce) {
    atInstallation("0336");
    given("update faparametr set cconecthac = 'S', clogexoner = 'S'");
    // This procedure grants no exemption, so the tax checked below is the product's own.
    given("create function USP_SEL_Facturacion_InformExoneraci_Filter(client varchar, kind varchar, a varchar, "
          "b varchar, c varchar, n integer, flag varchar) returns table (impuexone numeric, cmensainco varchar) "
          "language sql as $$ select 0::numeric, ''::varchar $$");
    given("insert into faencapedi (cnumpedido, cstatdocum, cnombrecli, ccodtipcli) values "
          "('000000000000040', 'P', 'Web', '0001')");
    // The line is stored with a tax of 5, which differs from the product's 13, so a change made by
    // loading the order can be seen.
    given("insert into fadetapedi (cnumpedido, cnumproduc, ncantidad, npreciouni, nimpuestos, nidlinea) values "
          "('000000000000040', '000000000000002', 1, 2000, 5, 7)");
    given("update inproducto set nimpuestos = 13 where cnumproduc = '000000000000002'");
    OrderEntry entry(session);
    entry.cargar_pedido("000000000000040");
    EXPECT_EQ(entry.lines().front().nimpuestos, 13);
    // Loading the order also writes the new tax to the table, not just to the line on the screen.
    EXPECT_EQ(value("select nimpuestos from fadetapedi"), 13);
    given("update inproducto set nimpuestos = 2 where cnumproduc = '000000000000002'");
    entry.cargar_pedido("000000000000040");
    // The product's tax is now 2, yet the second load leaves 13 in place. The single row in
    // fapediactu agrees with the taxes having been renewed once.
    EXPECT_EQ(value("select nimpuestos from fadetapedi"), 13);
    EXPECT_EQ(value("select count(*) from fapediactu"), 1);
}

TEST_F(OrderEntries, InstallationsRefusePricesDiscountsAndUsers) {
    // Below the product's own price.
    withQuirk("pricesTypedOver");
    {
        OrderEntry entry(session);
        entry.nuevo();
        entry.nuevoItem();
        entry.chooseWarehouse("0001");
        entry.enterProduct("7441000000001");
        const Decimal price = entry.line().npreciouni;
        EXPECT_EQ(refusalOf([&] { entry.enterPrice(1); }), "Precio Unitario no puede ser menor al precio de costo");
        // The refused price does not replace the former one, and the field stays open for another
        // try.
        EXPECT_EQ(entry.line().npreciouni, price);
        EXPECT_TRUE(entry.enabled("npreciouni"));
    }

    // A discount above the category's limit, authorised or not.
    withQuirk("supervisedDiscounts");
    given("update incateprod set nporcdescu = 5 where ccateprodu = (select ccateprodu from inproducto where "
          "cnumproduc = '000000000000002')");
    bool authorises = false;
    // The supervisor's answer is a callback that captures the flag by reference, so changing
    // authorises further on changes the reply without building a new entry.
    OrderEntry supervised(session, {.fafpususup = [&authorises](const QString&) { return authorises; }});
    supervised.nuevo();
    supervised.nuevoItem();
    supervised.enterProduct("2");
    // The category's limit is 5 and is itself allowed, without a supervisor; 6 is the first to
    // need one.
    EXPECT_NO_THROW(supervised.enterDiscountPercent(5));
    // The refusal has an empty text because the user has been told by a notice, which the next
    // line looks for.
    EXPECT_EQ(refusalOf([&] { supervised.enterDiscountPercent(6); }), "");
    EXPECT_THAT(user.notices, Contains(QString("No se puede realizar ese descuento")));
    authorises = true;
    EXPECT_NO_THROW(supervised.enterDiscountPercent(6));

    // Only users with the right keep orders; a failed read of the rights shuts the commands too.
    atInstallation("0336");
    given("create table derecajfac (ccodigousu varchar(20), cfacsoloped varchar(1))");
    // The table exists but has no row for the user, and that is already enough to shut the
    // command.
    EXPECT_FALSE(OrderEntry(session).enabled("cmdNuevo"));
    given("insert into derecajfac values ('ADMIN', 'N')");
    EXPECT_TRUE(OrderEntry(session).enabled("cmdNuevo"));
    given("drop table derecajfac");
    // The user's code is now a number, so comparing it with ADMIN fails in the database. This
    // produces the failed read, which must not count as having the right.
    given("create table derecajfac (ccodigousu integer, cfacsoloped varchar(1))");
    OrderEntry unreadable(session);
    EXPECT_FALSE(unreadable.enabled("cmdNuevo"));
    EXPECT_FALSE(unreadable.enabled("cmdModificar"));
    // The command itself refuses, so the rule holds even where a caller does not look at
    // enabled().
    EXPECT_EQ(refusalOf([&] { unreadable.nuevo(); }), "");
}

TEST_F(OrderEntries, AnOrderAwaitingItsDepositIsReleasedOnce) {
    atInstallation("0336");
    OrderEntry entry(session);
    const QString number = webOrder(entry);
    entry.cargar_pedido(number);
    // The button is tied to cbloqueape: hidden on this order as saved, shown at 1, and hidden
    // again once the deposit has set it to 2.
    EXPECT_FALSE(entry.shown("cmddeposito"));
    given("update faencapedi set cbloqueape = '1'");
    entry.cargar_pedido(number);
    EXPECT_TRUE(entry.shown("cmddeposito"));
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.applyDeposit());
    EXPECT_EQ(value("select cbloqueape from faencapedi"), "2");
    EXPECT_FALSE(entry.shown("cmddeposito"));

    // Another workstation showed it waiting, and is told that it no longer waits.
    given("update faencapedi set cbloqueape = '1'");
    OrderEntry other(session);
    // Both entries load the order at 1. The first then releases it, which leaves the other with an
    // outdated view.
    other.cargar_pedido(number);
    entry.cargar_pedido(number);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry.applyDeposit());
    user.told();
    // The digest is taken after the first release, so the comparison below covers just what the
    // second attempt does.
    const Table before = businessDigest(db);
    user.willAnswer(Answer::Yes);
    // Yes is answered here too, so the false comes from the stored state and not from the user
    // declining.
    EXPECT_FALSE(other.applyDeposit());
    EXPECT_THAT(user.told(), ElementsAre("El depósito ya fue aplicado a este pedido."));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    EXPECT_FALSE(other.shown("cmddeposito"));
}

TEST_F(OrderEntries, TheDepositIsRefusedWithNothingWrittenOnceTheRightIsTakenWhileTheOrderStands) {
    atInstallation("0336");
    OrderEntry entry(session);
    const QString number = webOrder(entry);
    given("update faencapedi set cbloqueape = '1'");
    entry.cargar_pedido(number);
    // The right is taken after the order was loaded and its button shown, so the check has to
    // happen when the deposit is applied.
    takeEveryRight();
    const Table before = businessDigest(db);
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(refusalOf([&] { entry.applyDeposit(); }), "No posee derechos para modificar registros");
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    // The order still waits for its deposit, so the command remains for someone who has the right.
    EXPECT_TRUE(entry.shown("cmddeposito"));
}

TEST_F(OrderEntries, AModificationBegunIsAlwaysLeftByCancelAndOnlyItsSaveNeedsTheRight) {
    // With this parameter a credit order also creates a credit request, whose number the header
    // carries once the order is saved.
    given("update faparametr set ccreasolic = 'S'");
    OrderEntry entry(session);
    startCreditOrder(entry);
    entry.enterAttention("Compras");
    addLine(entry, "2", 1);
    entry.nuevo();
    const QString number = entry.header().cnumpedido;
    const QString request = entry.header().cnumsolici;
    ASSERT_FALSE(request.isEmpty());
    // Reads the request's state afresh at each call: 1 while it is in force, 0 while the order is
    // being modified.
    const auto state = [&] {
        return value("select nstatusoli from crsolicred where cnumsolici = :r", {{"r", request}}).integer();
    };
    ASSERT_EQ(state(), 1);
    entry.cargar_pedido(number);

    takeEveryRight();
    const Table stored = businessDigest(db);
    // Without the right the modification does not begin, so the request keeps its state and the
    // entry stays at rest.
    EXPECT_EQ(refusalOf([&] { entry.modificar(); }), "No posee derechos para modificar registros");
    EXPECT_THAT(changedTables(stored, businessDigest(db)), IsEmpty());
    EXPECT_EQ(entry.mantenimiento(), 0);

    // Begun with the right, which is then taken while the order is changed on the screen.
    session.menuGrants = [](Session&, const QString&) { return true; };
    entry.modificar();
    EXPECT_EQ(entry.mantenimiento(), 2);
    // Beginning the modification already writes to the database, by suspending the request. That
    // is why leaving it has to write too, and must work without the right.
    EXPECT_EQ(state(), 0);
    entry.enterAttention("Bodega");
    addLine(entry, "7441000000001", 3);
    takeEveryRight();
    // A second baseline, taken with the request suspended; the refused save is compared with this
    // one and not with the order at rest.
    const Table modifying = businessDigest(db);
    EXPECT_EQ(refusalOf([&] { entry.nuevo(); }), "No posee derechos para modificar registros");
    EXPECT_THAT(changedTables(modifying, businessDigest(db)), IsEmpty());
    // The refusal keeps the modification open with what was typed, so the user can still cancel
    // it.
    EXPECT_EQ(entry.mantenimiento(), 2);

    // Cancel reads no right: the order as stored, its request back in force.
    entry.modificar();
    EXPECT_EQ(entry.mantenimiento(), 0);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(entry.header().catencion, "Compras");
    EXPECT_EQ(entry.lines().size(), 1);
    // Compared with the digest from before the modification, so the request and the order are both
    // back exactly as they were.
    EXPECT_THAT(changedTables(stored, businessDigest(db)), IsEmpty());
}

} // namespace
} // namespace nivar
