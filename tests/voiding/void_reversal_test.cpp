/*
 * Checks what a posted void writes back: stock, costs and layers, inventory movements, supplier
 * payables and the mirrored accounting entry. The tests sell through the shared draft, post the
 * void and compare whole rows with worked figures. Data is often changed between the sale and the
 * void, so that the result shows which value the void reads. The last tests cover stock held in
 * lots and stock copied to a consolidation database, where the installation decides which route
 * the void takes.
 */
#include "void_scenario.h"

#include "base/texts.h"

namespace nivar {
namespace {

class VoidReversal : public VoidScenario {
protected:
    QStringList layers(int n) {
        // Ordered by the layer's identity, so a layer made by the void comes after the older ones.
        return rows("select cllavedocu, npreciocos, nexistenci from invalprodu where cnumproduc = :p order by nidcapa",
                    {{"p", product(n)}});
    }
    QStringList voidMovements() {
        return rows("select cnumproduc, cllavedocu, ncantidad, nexistante, nexistdesp, nprecioant, npreciouni, "
                    "npreciotot, cdescripci from inmovinven where ctipodocum = 'AF' order by cnumproduc");
    }
};

TEST_F(VoidReversal, TheMovementKeyFitsInTwentyOneCharacters) {
    // AF, the fifteen digits and the movement number make the key: 2 + 15 + 1 = 18 characters
    // here.
    EXPECT_EQ(voidMovementKey("000000000012345", "7"), "AF0000000000123457");
    // Four digits fill the key exactly, 2 + 15 + 4 = 21.
    EXPECT_EQ(voidMovementKey("000000000012345", "1234"), "AF0000000000123451234");
    // A fifth digit would make 22, so the invoice number gives up one leading zero and the
    // movement number stays whole.
    EXPECT_EQ(voidMovementKey("000000000012345", "12345"), "AF0000000001234512345");
}

TEST_F(VoidReversal, EachLineGivesBackItsStockCostAndLayer) {
    // Product 3 goes by layers, product 1 by average; the delivery keeps no stock.
    sell(3, 2);
    sell(3, 1);
    sell(1, 4);
    const Row service = *db.find("inproducto", {{"cnumproduc", "000000000000002"}});
    draft.lines.push_back({.cnumproduc = "000000000000002",
                           .cdescprodu = service.text("cnomproduc"),
                           .cunimedida = service.text("cunimedida"),
                           .ncantidad = 1,
                           .npreciouni = 2000,
                           .npreciotot = 2000,
                           .ccodbodega = "0001",
                           .cmaneexist = false});
    pay("01");
    const PostedInvoice posted = save();
    // Sold at a cost that no layer has, so that the quantity makes a layer of its own.
    given("update fadetadocu set nmontocost = 999 where cnumproduc = :p", {{"p", product(3)}});
    // The product's cost and the line's cost are set apart, since with equal costs the average
    // would not move and would prove nothing.
    given("update inproducto set npreciouni = 1000 where cnumproduc = :p", {{"p", product(1)}});
    given("update fadetadocu set nmontocost = 500 where cnumproduc = :p", {{"p", product(1)}});
    // A counter at zero counts as one: the void takes number 1 and leaves 2 for the next.
    given("update intipmovin set nconmovinv = 0 where ccodmovinv = '0003'");

    const VoidedInvoice voided = post(posted);
    EXPECT_EQ(voided.consmovi, "1");
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0003'").integer(), 2);
    // The old layer stays at 147, the 150 before the sale less the 3 sold. The returned units do
    // not go back to it, and both lines share the new layer at 999.
    EXPECT_THAT(layers(3), ElementsAre("AJ000400000000001|1280|147", "DE000000000000001|999|3"));
    EXPECT_THAT(layers(1), IsEmpty());
    // (1000 × 146 + 500 × 4) ÷ 150: the stock before is the product's, in both warehouses.
    EXPECT_EQ(value("select npreciouni from inproducto where cnumproduc = :p", {{"p", product(1)}}).number(), 986.67_d);
    EXPECT_THAT(
        voidMovements(),
        ElementsAre("000000000000002|AF0000000000000011|0|0|0|0|0|0|Anulación de factura de venta sin manejar "
                    "existencias: 1",
                    "007441000000001|AF0000000000000011|4|146|150|1000|986.67|2000|Anulación de factura de venta: 1",
                    "007441000000003|AF0000000000000011|2|147|149|1280|1276.23|1998|Anulación de factura de "
                    "venta: 1",
                    "007441000000003|AF0000000000000011|1|149|150|1276.23|1274.38|999|Anulación de factura de "
                    "venta: 1"));
    EXPECT_EQ(voided.lines.size(), 4u);
    EXPECT_EQ(voided.lines[0].cllavedocu, "AF0000000000000011");
    // The three units return to the warehouse that sold them, and 0002 is not touched.
    EXPECT_THAT(
        rows("select ccodbodega, nexistenci from inexistenc where cnumproduc = :p order by 1", {{"p", product(3)}}),
        ElementsAre("0001|100", "0002|50"));
    expectBooksBalance(db);
}

TEST_F(VoidReversal, StockThatCameBackToNothingTakesTheLinesCost) {
    sell(1, 2);
    pay("01");
    const PostedInvoice posted = save();
    // Two units return to a stock of -2, which makes 0. An average would divide by that zero, so
    // the cost of the line is taken instead. Warehouse and product are changed alike to keep them
    // in step.
    given("update inexistenc set nexistenci = -2 where cnumproduc = :p and ccodbodega = '0001'", {{"p", product(1)}});
    given("update inproducto set nexistenci = -2 where cnumproduc = :p", {{"p", product(1)}});
    post(posted);
    EXPECT_EQ(value("select npreciouni from inproducto where cnumproduc = :p", {{"p", product(1)}}).number(),
              value("select nmontocost from fadetadocu").number());
}

TEST_F(VoidReversal, TheConsignmentPayableOfTheSaleIsCancelled) {
    sell(5, 1);
    pay("01");
    const PostedInvoice posted = save();
    given("update inproducto set cgeneracxp = 'S' where cnumproduc = :p", {{"p", product(5)}});
    // K1 carries VE and the invoice's identity, K2 the invoice number, and K3 the number too but
    // another origin. They separate the ways of finding the payable.
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, cstatdocum, nsaldodocu, corigmovim) values "
          "('K1', '0001', :identity, 'V', 320, '02'), ('K2', '0001', :number, 'V', 320, '02'), "
          "('K3', '0001', :number, 'V', 500, '01')",
          {{"identity", "VE" + QString::number(posted.nconsdocum)}, {"number", posted.cnumdocume}});
    const InvoiceToVoid invoice = loaded(posted);
    {
        // Rolled back at the end of the block, so that K1 is open again when the other
        // installation runs.
        Transaction undone(db, {.requestsUnderCounters = 15});
        guardar_anulacion(session, settings(), invoice, request());
        EXPECT_THAT(rows("select cllavedocu, cstatdocum, nsaldodocu from cpdocument where cllavedocu in ('K1', 'K2', "
                         "'K3') order by 1"),
                    ElementsAre("K1|N|0", "K2|V|320", "K3|V|500"));
    }
    given("update fadocument set cstatdocum = 'N'");
    // Here the payable is found by the invoice number as well, so K2 is cancelled along with K1.
    // K3 stays open because of its origin.
    atInstallation("0010");
    post(posted);
    EXPECT_THAT(
        rows(
            "select cllavedocu, cstatdocum, nsaldodocu from cpdocument where cllavedocu in ('K1', 'K2', 'K3') order by 1"),
        ElementsAre("K1|N|0", "K2|N|0", "K3|V|500"));
}

TEST_F(VoidReversal, APaymentChargedToASupplierComesBackAsAPayableOfTheVoid) {
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodmoneda, cstatdocum, nsaldodocu, nmontotota) "
          "values ('FA0000000000000010001', '0001', '1', '001', 'V', 100000, 100000)");
    sell(9, 1);
    PaymentLine& payment = pay("05");
    // The supplier's code travels in the credit line field and comes back as the supplier of the
    // new payable.
    payment.ccodigolin = "0001";
    payment.cdetalleli = "Distribuidora La Cosecha S.A.";
    const PostedInvoice posted = save();
    const VoidedInvoice voided = post(posted, "ANULADA.");
    const QString reference = QuitaCero(posted.cnumdocume);
    // With the reference 1 the document is AN1, and its key is FA, then AN1 padded with zeros to
    // fifteen places, then the supplier 0001.
    const Bindings document{{"number", "AN" + reference}};
    // A document of its own, on the void's entry.
    EXPECT_THAT(rows("select cllavedocu, ccodprovee, ccodigousu, ccodmoneda, cnotadocum, ctipasient, cnumasient, "
                     "cstatdocum, corigmovim from cpdocument where cnumdocume = :number",
                     document),
                ElementsAre("FA" + ("AN" + reference).rightJustified(15, '0') + "0001|0001|ADMIN|001|" +
                            "Documento creado por concepto de Anulación de Factura " + reference + "|" +
                            voided.entry.ctipasient + "|" + voided.entry.cnumasient + "|V|02"));
    // Due in thirty days, in one payment.
    EXPECT_THAT(rows("select dfechacrea, dfechainic, dfechafina, dfechapago, nfrecupago, ntotaldias, nnumepagos, "
                     "ntotapagos, nmontoneto, nporceimpu, nmontoimpu, nmontotota, nsaldodocu from cpdocument "
                     "where cnumdocume = :number",
                     document),
                ElementsAre(QString("%1|%1|%2|%2|30|30|1|0|0|0|0|%3|%3")
                                .arg(Value(QDateTime(session.workDate(), {})).text(),
                                     Value(QDateTime(session.workDate().addDays(30), {})).text(), total().toString())));
    // The payable has a header and no detail lines.
    EXPECT_EQ(value("select count(*) from cpdetadocu").integer(), 0);
}

TEST_F(VoidReversal, TheReversalEntryMirrorsTheInvoicesEntry) {
    forClient();
    sell(9, 1);
    pay("02", 5000).cdocumento = "CH-9";
    const PostedInvoice posted = save();
    const VoidedInvoice voided = post(posted);
    EXPECT_EQ(voided.entry.cnumasient, "0000000002");
    const QStringList sale =
        rows("select ccuentacon, ctipomovim, nmontomovi from codesgnoapli where cnumasient = '0000000001' order by "
             "nidlinea");
    QStringList mirrored;
    // Each line is swapped once, by the side it has. Replacing DB and then CR on the same line
    // would turn it back again.
    for (QString line : sale)
        mirrored += line.contains("|DB|") ? line.replace("|DB|", "|CR|") : line.replace("|CR|", "|DB|");
    // Read in line order, so the reversal must keep the sequence of the sale's lines as well as
    // their accounts and amounts.
    EXPECT_EQ(rows("select ccuentacon, ctipomovim, nmontomovi from codesgnoapli where cnumasient = '0000000002' order "
                   "by nidlinea"),
              mirrored);
    EXPECT_THAT(rows("select distinct cdetalleli, ntipocambi, cidasociad from codesgnoapli where cnumasient = "
                     "'0000000002'"),
                ElementsAre("Anulación de factura 000000000000001|1|C001"));
    EXPECT_THAT(rows("select cdescrip01, cdescrip02, cstatusasi from coasientos where cnumasient = '0000000002'"),
                ElementsAre("Anulación de Factura No. 000000000000001.|Cliente CLIENTE C001|N"));
    EXPECT_THAT(rows("select ctipasient, cnumasient from inmovinven where ctipodocum = 'AF'"),
                ElementsAre("FAC|0000000002"));
    expectBooksBalance(db);
}

TEST_F(VoidReversal, WithoutAnEntryOnlyTheMovementNumberIsTaken) {
    sell(9, 1);
    pay("01");
    const PostedInvoice posted = save();
    given("update fadocument set cnumasient = ''");
    const VoidedInvoice voided = post(posted);
    EXPECT_TRUE(voided.entry.isEmpty());
    // The one entry left is that of the sale. The stock movement is still written, with an empty
    // entry number.
    EXPECT_EQ(value("select count(*) from coasientos").integer(), 1);
    EXPECT_THAT(rows("select cnumasient from inmovinven where ctipodocum = 'AF'"), ElementsAre(""));
}

TEST_F(VoidReversal, EntryTypesPerRegisterNeedTheRegistersType) {
    sell(9, 1);
    pay("01");
    const PostedInvoice posted = save();
    given("update faparametr set cmantipoas = 'S'");
    // The general entry type is left in place, so the refusal shows that it does not stand in for
    // the register's own.
    given("update facajas set ctipasifac = '' where ccodigocaj = '0001'");
    const InvoiceToVoid invoice = loaded(posted);
    user.told();
    user.willAnswer(Answer::Yes);
    VoidRequest asked = request();
    EXPECT_FALSE(guarded(session, [&] { anularFactura(session, settings(), invoice, asked); }));
    EXPECT_THAT(user.told(), ElementsAre("No está definido el tipo de asiento de facturación",
                                         Mentions(" . Se presentó una inconsistencia en el proceso")));
    // The refusal leaves the counter where it was, so no movement number is lost.
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0003'").integer(), 1);
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// Covers stock that is not just the plain row of a product in its warehouse: lots, and the copy in
// the consolidation database.
class VoidStockElsewhere : public VoidScenario {};

TEST_F(VoidStockElsewhere, ALotComesBackToItsRowOrThroughTheInstallationsProcedure) {
    // Four units go to the lot and the plain row drops to 96, so the warehouse still holds 100 and
    // the product 150.
    given("insert into inexistenc (ccodbodega, cnumproduc, clote, nexistenci) values ('0001', :p, 'L-7', 4)",
          {{"p", product(5)}});
    given("update inexistenc set nexistenci = 96 where ccodbodega = '0001' and cnumproduc = :p and clote = ''",
          {{"p", product(5)}});
    for (const char* installation : {"0001", "0450"}) {
        SCOPED_TRACE(installation);
        atInstallation(installation);
        startNewInvoice();
        sell(5, 2).clote = "L-7";
        pay("01");
        const PostedInvoice posted = save();
        // Makes sure that the sale took its two units from the lot; otherwise the 4 expected after
        // the void would prove nothing.
        ASSERT_EQ(value("select nexistenci from inexistenc where clote = 'L-7'").integer(), 2);
        if (QString(installation) == u"0450") {
            given("create table staged (invoice text)");
            // The function adds the quantity to the lot's row and notes the invoice. If the void
            // also updated the row itself, the lot would end at 6 instead of 4.
            given("create function usp_upd_actuaexistenproductoslote(numeric, varchar, varchar, varchar, varchar, "
                  "varchar) returns void language sql as $$ update inexistenc set nexistenci = nexistenci + $1 "
                  "where clote = $2 and cnumproduc = $3 and ccodbodega = $5; insert into staged values ($4) $$");
        }
        post(posted);
        EXPECT_EQ(value("select nexistenci from inexistenc where clote = 'L-7'").integer(), 4);
        EXPECT_EQ(value("select nexistenci from inproducto where cnumproduc = :p", {{"p", product(5)}}).integer(), 150);
    }
    // One row, for the second invoice: the procedure ran once, and not at installation 0001.
    EXPECT_THAT(rows("select invoice from staged"), ElementsAre("000000000000002"));
    // The lot's row is made up by the scene, without movements.
    expectBooksBalance(db, {BooksRule::Movements});
}

TEST_F(VoidStockElsewhere, TheConsolidationDatabaseGetsBackItsOrderAndItsStockInTransit) {
    sell(5, 2);
    // A second line from another warehouse shows that the transit is adjusted by warehouse and
    // product together.
    sell(9, 1, 0, "0002");
    pay("01");
    const PostedInvoice posted = save();
    given("create schema cons");
    given("create table cons.inexistenc as select * from inexistenc");
    // All rows start at 10, so the rows the void touched are those that differ: 10 - 2 = 8 and 10
    // - 1 = 9.
    given("update cons.inexistenc set ntransito = 10");
    // Copies the columns without any rows, so the order inserted below is the only one.
    given("create table cons.faencapedi as select * from faencapedi where false");
    // The order's notes fill their column: the observations go before them and the end is cut, as on the invoice.
    given("insert into cons.faencapedi (cnumpedido, nfacturao, cbasedatos, cstatdocum, cnotadocum) values "
          "('P-1', :number, current_database(), 'F', 'PEDIDO' || repeat('x', 494))",
          {{"number", posted.cnumdocume}});
    given("update faparametr set cconsolida = 'S', cbasedatos = 'cons'");
    atInstallation("E002");
    post(posted, "ANULADA.");
    EXPECT_THAT(rows("select ccodbodega, cnumproduc, ntransito from cons.inexistenc where ntransito <> 10 order by 1"),
                ElementsAre("0001|" + product(5) + "|8", "0002|" + product(9) + "|9"));
    // The notes were 6 + 494 = 500 characters. The eight of ANULADA. go in front and push eight
    // off the end, which leaves 486 of the x.
    EXPECT_THAT(rows("select cstatdocum, cnotadocum from cons.faencapedi"),
                ElementsAre("A|ANULADA.PEDIDO" + QString(486, u'x')));
}

} // namespace
} // namespace nivar
