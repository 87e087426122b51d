/*
 * Saves whole sales through save() and reads back the rows they leave, or the message of a refused
 * save and what stayed unwritten. Each test fills the shared draft with sell and calls pay
 * afterwards, because pay charges what is due on the lines present at that moment. startNewInvoice
 * empties only lines and payments, so header, customer, order and rentals pass on to the next save
 * of the same test, and several tests depend on that.
 */
#include "posting_scenario.h"

namespace nivar {
namespace {

class PostingRows : public PostingScenario {
protected:
    QString saleRefusal() {
        return refusalOf([&] { save(); });
    }
};

TEST_F(PostingRows, SerialNumbersAreAskedForEachWholeUnitBeforeTheTransaction) {
    sell(5, 2.5_d).crequinums = true;
    sell(6, 1).crequinums = true;
    // The 490 characters and the 9 of " S/N1: A1" make 499, which leaves room for a single
    // character of the next serial number.
    draft.header.cnotadocum = QString(490, 'x');
    pay("01");
    // The answers are used up in this order: A1 for the first unit of product 5, the empty one for
    // its second unit, A2 for that unit again, B1 for product 6. The half unit asks for nothing.
    for (const char* answer : {"A1", "", "A2", "B1"})
        user.willType(answer);
    save();
    // An empty answer asks again; 2.5 units ask twice. The note is cut at 500.
    EXPECT_EQ(value("select cnotadocum from fadocument").text(), QString(490, 'x') + " S/N1: A1");

    startNewInvoice();
    // startNewInvoice keeps the header, so without this the 490 characters would still stand
    // before the new number.
    draft.header.cnotadocum.clear();
    sell(5, 1).crequinums = true;
    pay("01");
    user.willType("Z9");
    save();
    EXPECT_EQ(value("select cnotadocum from fadocument where cnumdocume = '000000000000002'").text(), " S/N1: Z9");
}

TEST_F(PostingRows, TheCustomerIsStoredAsAnAssociateOrAsAClient) {
    // Each expectation reads cidasociad|cidcliente. forClient also puts its code in the draft's
    // cidasociad, so C001 after the bar shows the save moving it to the client column.
    const std::pair<std::function<void()>, const char*> cases[]{
        {[&] { forAssociate(); }, "1001|"}, {[&] { forClient(); }, "|C001"}, {[&] { draft.customer = {}; }, "|"}};
    for (const auto& [customer, stored] : cases) {
        startNewInvoice();
        customer();
        sell(5, 1);
        pay("01");
        const PostedInvoice posted = save();
        EXPECT_THAT(rows("select coalesce(cidasociad, ''), coalesce(cidcliente, '') from fadocument "
                         "where nconsdocum = :id",
                         {{"id", posted.nconsdocum}}),
                    ElementsAre(stored));
    }
}

TEST_F(PostingRows, ALaboratoryOrderIsSettledOnce) {
    withQuirk("settlesLaboratoryOrders");
    given("insert into faordenlab (ccodiorden, cidasociad) values ('0000000003', '1001')");
    forAssociate();
    draft.header.ccodiorden = "0000000003";
    sell(5, 1);
    pay("01");
    const PostedInvoice posted = save();
    EXPECT_THAT(rows("select cstatusord, cnumerofac = :n from faordenlab", {{"n", posted.cnumdocume}}),
                ElementsAre("S|S"));
    // Another register settled it meanwhile.
    startNewInvoice();
    // The header still names order 0000000003, which the first sale settled, so this save is
    // refused and leaves no second invoice.
    forAssociate();
    sell(5, 1);
    pay("01");
    EXPECT_THAT(saleRefusal(), Mentions("No fue posible actualizar la orden de laboratorio."));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 1);
    EXPECT_EQ(value("select cnumerofac from faordenlab").text(), posted.cnumdocume);
}

TEST_F(PostingRows, TheParticipantsGoToTheNumberTheSaveTakes) {
    withQuirk("recordsParticipants");
    // Two workstations were proposed one number; this one's save takes the next, the other's entry keeps its own.
    draft.header.cnumdocume = "000000000000001";
    draft.header.centrada = "ESTA";
    // Both entries carry the same number, so centrada has to take part in deciding which one
    // moves.
    given("insert into fafpfavend (cnumdocume, centrada, ccodvendor) values "
          "('000000000000001', 'ESTA', 'CAJERA'), ('000000000000001', 'OTRA', 'ADMIN')");
    // The three counters rise together, so the save goes past the proposed number whichever of
    // them it draws from.
    given("update faparametr set nnumdocume = nnumdocume + 1");
    given("update facajas set nconsfactu = nconsfactu + 1");
    given("update inbodegas set nconsfactu = nconsfactu + 1");
    sell(5, 1);
    pay("01");
    const PostedInvoice posted = save();
    ASSERT_NE(posted.cnumdocume, "000000000000001");
    EXPECT_THAT(
        rows("select centrada, cnumdocume = :n, ccodvendor from fafpfavend order by 1", {{"n", posted.cnumdocume}}),
        ElementsAre("ESTA|S|CAJERA", "OTRA|N|ADMIN"));
}

// The first save turns the order from P to F. The second uses the same draft, still naming that
// order, and is refused with the order's message followed by the header's.
TEST_F(PostingRows, AnOrderIsInvoicedOnlyWhilePending) {
    given("insert into faencapedi (cnumpedido, cstatdocum) values ('000000000000007', 'P')");
    draft.order = InvoicedOrder{.cnumpedido = "000000000000007"};
    sell(5, 1);
    pay("01");
    save();
    EXPECT_THAT(rows("select cstatdocum from faencapedi"), ElementsAre("F"));
    EXPECT_THAT(rows("select cnumpedido from fadocument"), ElementsAre("000000000000007"));
    // Another register invoiced it meanwhile.
    EXPECT_EQ(saleRefusal(),
              "No fue posible actualizar el pedido.\n\nNo fue posible guardar el encabezado de la factura");
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 1);
}

TEST_F(PostingRows, TheStockIssueRefusesWhatIsNotThere) {
    // Product 5 has 100 units in warehouse 0001, so 101 is just too many. The unknown code is put
    // on the line after sell, since sell dereferences the product it looks up and needs one that
    // exists.
    const std::pair<std::function<void()>, const char*> cases[]{
        {[&] { sell(5, 1, 0, "0003"); }, "No hay existencias del producto 007441000000005, en la bodega seleccionada."},
        {[&] { sell(5, 101); },
         "La cantidad existente en inventarios del producto : 007441000000005 no es suficiente "},
        {[&] { sell(5, 1).cnumproduc = "NO EXISTE"; }, "No se pudo consultar el producto NO EXISTE      , por favor"},
        {[&] {
             // Emptying the cost layers while the stock row keeps its 100 units makes the costing
             // fail, not the quantity check.
             given("update invalprodu set nexistenci = 0 where cnumproduc = :p", {{"p", product(3)}});
             sell(3, 1);
         },
         "No fue posible obtener el precio de costo del producto 007441000000003 con ese tipo de valuación"},
    };
    for (const auto& [line, refusal] : cases) {
        startNewInvoice();
        line();
        pay("01");
        EXPECT_THAT(saleRefusal(), Mentions(refusal));
    }
    // Where what the web shows must be in stock, though it is not issued.
    withQuirk("webStockChecked");
    given("update inproducto set cveronline = 'S' where cnumproduc = '000000000000002'");
    startNewInvoice();
    // sell returns a reference into draft.lines, which another sell may invalidate, so the line is
    // changed at once.
    InvoiceLine& delivery = sell(17, 1);
    delivery.cnumproduc = "000000000000002";
    delivery.cmaneexist = false;
    pay("01");
    EXPECT_THAT(saleRefusal(), Mentions("No hay existencias del producto 000000000000002"));
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'VE'").integer(), 0);
}

TEST_F(PostingRows, TwoLinesOfOneProductIssueInTurnAndALotFromItsOwnRow) {
    given("insert into inexistenc (ccodbodega, cnumproduc, clote, nexistenci) values ('0001', :p, 'L-7', 4)",
          {{"p", product(6)}});
    given("update inexistenc set nexistenci = 96 where ccodbodega = '0001' and cnumproduc = :p and clote = ''",
          {{"p", product(6)}});
    sell(6, 3);
    sell(6, 4).clote = "L-7";
    sell(6, 93);
    pay("01");
    save();
    // Each row is lot|quantity|before|after. The second line starts where the first ended, 96 - 3
    // = 93 and then 93 - 93 = 0, while the lot goes from 4 to 0 apart.
    EXPECT_THAT(rows("select clote, ncantidad, nexistante, nexistdesp from inmovinven where ctipodocum = 'VE' "
                     "order by clote, nexistante desc"),
                ElementsAre("|3|96|93", "|93|93|0", "L-7|4|4|0"));
}

TEST_F(PostingRows, OneInstallationRecordsWhatAnAssociateBuysWithTheInvoice) {
    withQuirk("recordsPurchases");
    given("update faparametr set cmaxiprodu = 'S'");
    // The save takes the parameters as the window read them when it opened.
    till = loadSalesRegister(session, "0001");
    forAssociate();
    sell(5, 2);
    pay("01");
    const PostedInvoice posted = save();
    EXPECT_THAT(rows("select cidasociad, cnumproduc, ncantidad, nconsdocum from fabitaxsoc"),
                ElementsAre("1001|" + product(5) + "|2|" + QString::number(posted.nconsdocum)));
}

TEST_F(PostingRows, ARentedProductIsAskedAboutBeforeTheSaleAndFollowedUp) {
    forClient();
    InvoiceLine& line = sell(5, 2);
    // The entry gives no quantity or customer; the 2 and C001 expected below come from the invoice
    // line and the draft's customer.
    draft.rentals.push_back({.cnumproduc = line.cnumproduc,
                             .cnombprodu = line.cdescprodu,
                             .ccodproyec = "OBRA 1",
                             .dfechinici = session.workDate(),
                             .dfechafina = session.workDate().addDays(10),
                             .ccodigousu = "ADMIN",
                             .cestadoalq = "A"});
    pay("01");
    save();
    EXPECT_THAT(rows("select ccodproyec, cidcliente, ncantidad, cestadoalq from alsegalqui"),
                ElementsAre("OBRA 1|C001|2|A"));
    EXPECT_THAT(user.questions, IsEmpty());

    // The draft still holds the rental, so each further save asks: No refuses the sale, Yes raises
    // the stored row from 2 to 4 instead of adding another.
    user.willAnswer(Answer::No);
    EXPECT_EQ(saleRefusal(), "No fue posible Facturar el producto");
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(save().print.vpbc_estadopro, "R");
    EXPECT_THAT(rows("select ncantidad from alsegalqui"), ElementsAre("4"));
    EXPECT_THAT(user.questions, ElementsAre(Mentions("¿Desea Refacturar?"), Mentions("¿Desea Refacturar?")));
}

TEST_F(PostingRows, AConsolidatingDatabaseLowersWhatAnOrderHadInTransit) {
    withQuirk("consolidates");
    given("update faparametr set cconsolidp = 'S'");
    till = loadSalesRegister(session, "0001");
    given("insert into faencapedi (cnumpedido, cstatdocum) values ('000000000000008', 'P')");
    // Both warehouses start with 5 in transit; selling 2 from 0001 leaves 3 there and must not
    // touch 0002.
    given("update inexistenc set ntransito = 5 where cnumproduc = :p", {{"p", product(5)}});
    draft.order = InvoicedOrder{.cnumpedido = "000000000000008"};
    sell(5, 2);
    pay("01");
    save();
    EXPECT_THAT(rows("select ccodbodega, ntransito from inexistenc where cnumproduc = :p order by ccodbodega",
                     {{"p", product(5)}}),
                ElementsAre("0001|3", "0002|5"));
}

TEST_F(PostingRows, AMissingPeriodIsOpenedForTheMoney) {
    // With no balance row left, the save has to create one. It holds 400, the untaxed price of the
    // one unit sold, so it starts from zero.
    given("delete from fasaldocaj");
    sell(5, 1);
    pay("01");
    save();
    EXPECT_THAT(rows("select ccodigocaj, nsaldoefec from fasaldocaj"), ElementsAre("0001|400"));
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
