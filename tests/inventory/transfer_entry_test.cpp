/*
 * Drives the transfer form and the cost layer view with the calls that typing and buttons would
 * make, then checks what the screen holds, what was printed and what the tables contain. The form
 * reports trouble in two ways, and the checks keep them apart: a thrown Refusal is caught by
 * refusalOf, while a message that lets the work go on is found in user.told(). A transfer goes
 * from warehouses to lines to procesar or guardar, in that order, because the line checks compare
 * quantities with the stock of the chosen pair. Questions are answered by queueing a reply
 * beforehand, and a request saved by one form is picked up by a second form opened in request
 * mode.
 */
#include "inventory/layer_view.h"
#include "inventory/transfer_entry.h"

#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The sample's products hold 100 in the shop (0001) and 50 in the central warehouse (0002); 0006 is the transfer.
class TransferEntryTest : public Scenario {
protected:
    TransferEntryTest() {
        // The voucher layouts are registered before a form exists, so that posting and voiding can
        // print the ones checked below by name, inreintbod and inresolbod.
        session.devices->layouts.add(transferLayouts());
        // The form is opened from the menu, whose right is the transfer's.
        session.menuGrants = [](Session&, const QString&) { return true; };
    }

    // Gives the stored form of a product code, with two leading zeros: product(1) is
    // "007441000000001". The tables and the form's lines hold this form, while the typed code
    // leaves the zeros out.
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // Builds the form with its two callbacks. The first answers the sign-on: a warehouse code
    // opens the form for that destination's requests, and an empty optional is a cancelled
    // sign-on, which request mode refuses. The second gives no value in these tests.
    std::unique_ptr<TransferEntry> opened(std::optional<QString> signedOn = std::nullopt) {
        return std::make_unique<TransferEntry>(
            session, [signedOn](const QString&) { return signedOn; }, [] { return std::optional<QString>(); });
    }
    /// A typed line: its product and quantity, from the shop to the central warehouse.
    static void typeLine(TransferEntry& entry, int number, Decimal quantity) {
        // Either call may throw, so a refusal caught around typeLine can come from the product or
        // from the quantity.
        entry.enterProduct(QString::number(7441000000000 + number));
        entry.enterQuantity(quantity);
    }
    static void chooseWarehouses(TransferEntry& entry) {
        // Short codes are completed by the form, "1" becoming "0001". The origin goes first
        // because the destination is accepted by comparing its authorisation flag with the
        // origin's.
        entry.enterOrigin("1");
        entry.enterDestination("2");
    }
    // The stock is returned as text, so an expectation such as "52.5" also pins the decimals.
    QString stockIn(const QString& warehouse, int number) {
        return value("select nexistenci from inexistenc where ccodbodega = :w and cnumproduc = :p",
                     {{"w", warehouse}, {"p", product(number)}})
            .text();
    }
    // Saves a request of products 1, 3 and 5 with quantities 4, 2 and 1 and returns its key.
    // Callers switch cutisoltra to 'S' after this call, not before, because the form used here has
    // to open for typing.
    QString savedRequest() {
        // All warehouses get the flag together: flagging one alone would make the pair unequal and
        // the destination would be turned away.
        given("update inbodegas set cautmovint = 'S'");
        auto entry = opened();
        chooseWarehouses(*entry);
        typeLine(*entry, 1, 4);
        typeLine(*entry, 3, 2);
        typeLine(*entry, 5, 1);
        user.willAnswer(Answer::Yes);
        EXPECT_TRUE(entry->guardar());
        // The highest key is the newest request, since the keys of one movement type differ in
        // their zero-filled number.
        return value("select max(cllavedocu) from inaumovint").text();
    }
};

TEST_F(TransferEntryTest, ADirectTransferOfTwoProductsPostsAndPrintsItsVoucher) {
    auto entry = opened();
    chooseWarehouses(*entry);
    EXPECT_EQ(entry->originName(), "Tienda");
    // Neither warehouse asks for authorisation, so the transfer is posted directly and there is no
    // request to save.
    EXPECT_FALSE(entry->guardarEnabled());
    typeLine(*entry, 1, 10);
    typeLine(*entry, 3, 2.5_d);
    ASSERT_EQ(entry->lines().size(), 2u);
    // With lines in the list the warehouses are locked, because the lines were checked against the
    // stock of this pair.
    EXPECT_FALSE(entry->warehouseCodeEditable());
    // The line total is quantity by unit cost: 2.5 x 1280 = 3200.
    EXPECT_EQ(entry->lines()[1].npreciotot, 3200);
    entry->enterObservations("Reposición, de (fin) de mes!\nurgente");
    // Punctuation is dropped and the line break becomes a space, so the text stays on one line.
    EXPECT_EQ(entry->observations(), "Reposición de fin de mes urgente");
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry->procesar());
    // Each product writes two movement rows, one for each warehouse, so two products make four.
    EXPECT_EQ(rows("select count(*) from inmovinven where ctipodocum = 'IN'"), QStringList{"4"});
    EXPECT_EQ(stockIn("0001", 1), "90");
    EXPECT_EQ(stockIn("0002", 3), "52.5");
    ASSERT_EQ(output.reports.size(), 1u);
    const Report voucher = output.reports.back().document.report();
    EXPECT_EQ(voucher.layout, "inreintbod");
    EXPECT_EQ(voucher.rows.size(), 4);
    // Each row shows its own warehouse: the destination's entry first, then the origin's exit.
    EXPECT_EQ(voucher.rows[0].text("cbodegamov"), "0002");
    EXPECT_EQ(voucher.rows[1].text("cbodegamov"), "0001");
    EXPECT_EQ(voucher.values.text("vlcc_describodedes"), "Bodega central");
    EXPECT_THAT(user.told(), Contains("Movimiento procesado satisfactoriamente"));
    // The screen is cleared but for the destination, the type and the entry, which a reprint finds again.
    EXPECT_TRUE(entry->lines().empty());
    EXPECT_TRUE(entry->origin().isEmpty());
    EXPECT_EQ(entry->destination(), "0002");
    // The lines are already gone from the screen, so the second report is rebuilt from the posted
    // entry.
    entry->reimprimir();
    EXPECT_EQ(output.reports.size(), 2u);
    expectBooksBalance(db);
}

TEST_F(TransferEntryTest, LineChecksRefuseAndKeepTheLinesAsTheyAre) {
    // Product 7 becomes lot-controlled, which makes its line refusable for want of a lot.
    given("update inproducto set cexistlote = 'S' where cnumproduc = :p", {{"p", product(7)}});
    auto entry = opened();
    chooseWarehouses(*entry);
    typeLine(*entry, 1, 10);
    // Adding 1 to this destination stock gives 100000000000, above the maximum of
    // 99999999999.9999. The origin still has enough, so the destination's limit is what refuses
    // the line.
    given("update inexistenc set nexistenci = 99999999999 where ccodbodega = '0002' and cnumproduc = :p",
          {{"p", product(3)}});
    struct Case {
        int product;
        Decimal quantity;
        QString refusal;
    };
    // The cases run against one open form that already holds product 1. That line makes the
    // duplicate case possible, and each refusal has to leave the form fit for the next case.
    for (const Case& each :
         {Case{2, 0, "La cantidad debe ser mayor a cero"}, Case{2, -1, "La cantidad debe ser mayor a cero"},
          Case{2, 101,
               "La cantidad a mover debe ser menor o igual a la existencia en la bodega de "
               "origen"},
          Case{7, 1, "Debe seleccionar el lote de producto."},
          Case{3, 1,
               "La existencia que resulta en la bodega de destino excede el máximo permitido (99999999999.9999)."},
          Case{1, 1, "El producto ya se encuentra en la lista de productos a mover."},
          Case{999, 1, "El producto seleccionado con esa unidad de medidad, no existe"}}) {
        SCOPED_TRACE(each.refusal.toStdString());
        // The count stays at 1 after each case: a refused line is not added, and the line already
        // there is not lost.
        EXPECT_EQ(refusalOf([&] { typeLine(*entry, each.product, each.quantity); }), each.refusal);
        EXPECT_EQ(entry->lines().size(), 1u);
    }
    // A quantity above the stock is replaced by it.
    entry->enterProduct(QString::number(7441000000002));
    EXPECT_THAT(refusalOf([&] { entry->enterQuantity(101); }), BeginsWith("La cantidad a mover"));
    // The refusal still reaches the user, but the field is left holding the origin's stock: 101
    // typed, 100 kept.
    EXPECT_EQ(entry->quantity(), 100);
}

TEST_F(TransferEntryTest, WarehousesPairOnlyByTheirAuthorisationFlag) {
    // Flagging the destination alone makes the pair unequal, as the shop keeps its own flag.
    given("update inbodegas set cautmovint = 'S' where ccodbodega = '0002'");
    auto entry = opened();
    entry->enterOrigin("1");
    // An empty refusal means nothing was thrown: the mismatch is told to the user and the
    // destination is emptied, so typing can go on.
    EXPECT_EQ(refusalOf([&] { entry->enterDestination("2"); }), "");
    EXPECT_THAT(user.told(), Contains(BeginsWith("No existe la bodega seleccionada o no cumple")));
    EXPECT_TRUE(entry->destination().isEmpty());
    EXPECT_EQ(refusalOf([&] { entry->enterDestination(""); }), "");
    EXPECT_THAT(user.told(), Contains("No existe la bodega: "));
    // The lookup offers only the warehouses of the same flag.
    EXPECT_THAT(entry->warehouseLookup(false).filter.text(), Mentions("cautmovint"));
}

TEST_F(TransferEntryTest, AHeadingOrdersTheLinesByCodeOrNameAndTheSelectionFollows) {
    auto entry = opened();
    chooseWarehouses(*entry);
    for (int number : {5, 1, 3})
        typeLine(*entry, number, 1);
    const auto codes = [&] {
        QStringList shown;
        for (const TransferEntryLine& line : entry->lines())
            shown += line.line.cnumproduc;
        return shown;
    };
    // Product 5 was typed first and so stands at index 0. After ordering by code it is at index 2,
    // and currentLine has to have moved with it.
    entry->selectLine(0);
    entry->orderBy("cnumproduc");
    EXPECT_EQ(codes(), (QStringList{product(1), product(3), product(5)}));
    EXPECT_EQ(entry->lines()[entry->currentLine()].line.cnumproduc, product(5));
    entry->orderBy("cdescprodu");
    // The comparison ignores case, and lines with equal names may stand in either order.
    EXPECT_TRUE(std::ranges::is_sorted(entry->lines(), [](const TransferEntryLine& a, const TransferEntryLine& b) {
        return a.line.cdescprodu.compare(b.line.cdescprodu, Qt::CaseInsensitive) < 0;
    }));
    // The lines hold no category: that heading leaves the order, as every heading does where the grid only refreshes.
    const QStringList before = codes();
    entry->orderBy("ncantidad");
    EXPECT_EQ(codes(), before);
    // The installation changes while the form is open, so this also shows that orderBy looks at it
    // when called and not when the form was built.
    atInstallation("0478");
    entry->orderBy("cnumproduc");
    EXPECT_EQ(codes(), before);
}

TEST_F(TransferEntryTest, AFailedConsignmentReadIsToldAndTheDestinationStands) {
    auto entry = opened();
    entry->enterOrigin("1");
    // Makes just the consignment query fail; the statements that look up the warehouse itself
    // still run, which is why the destination can be accepted.
    db.sabotage = [](const QString& statement) { return statement.contains("select cmanconsig from inbodegas"); };
    entry->enterDestination("2");
    // The failure is lifted before posting, so the rest shows that the form is still usable after
    // the message.
    db.sabotage = nullptr;
    EXPECT_THAT(user.told(), Contains(Mentions("Se produjo una inconsistencia consultando bodega")));
    EXPECT_EQ(entry->destination(), "0002");
    typeLine(*entry, 1, 4);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry->procesar());
}

TEST_F(TransferEntryTest, WithAuthorisationTypedLinesAreSavedAsARequestAndNotPosted) {
    given("update inbodegas set cautmovint = 'S'");
    auto entry = opened();
    chooseWarehouses(*entry);
    EXPECT_TRUE(entry->guardarEnabled());
    typeLine(*entry, 1, 4);
    user.willAnswer(Answer::Yes);
    // Typed lines between flagged warehouses have to pass through guardar first. The refusal comes
    // before any movement is written, as the count of 0 shows.
    EXPECT_EQ(refusalOf([&] { entry->procesar(); }), "Movimiento no autorizado");
    EXPECT_EQ(rows("select count(*) from inmovinven where ctipodocum = 'IN'"), QStringList{"0"});
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry->guardar());
    // A request has one row for each line, not the two of a posted transfer. Its first warehouse
    // column is the destination and its second the origin, and state N means pending.
    EXPECT_THAT(rows("select cnumproduc, ncantidad, ccodbodega, ccodbodego, cestadomov from inaumovint"),
                ElementsAre(product(1) + "|4|0002|0001|N"));
    EXPECT_THAT(user.told(), Contains("Movimiento guardado satisfactoriamente"));
    EXPECT_TRUE(output.reports.empty());
}

TEST_F(TransferEntryTest, RequestModePostsEachPendingRequestAtItsDestinationAndClosesAfterTheLast) {
    const QString key = savedRequest();
    given("update inparametr set cutisoltra = 'S'");
    // Signing on with 0002 loads the pending request whose destination that is. Its warehouses and
    // lines come from the saved rows, so nothing is typed.
    auto entry = opened("0002");
    EXPECT_TRUE(entry->requestMode());
    EXPECT_EQ(entry->requestKey(), key);
    ASSERT_EQ(entry->lines().size(), 3u);
    EXPECT_EQ(entry->origin(), "0001");
    // One line dropped, one changed.
    entry->selectLine(2);
    entry->borrar();
    entry->selectLine(0);
    entry->enterQuantity(3);
    // enterQuantity changes the entry field; salvar writes it back to the selected line.
    entry->salvar();
    EXPECT_EQ(entry->lines()[0].line.ncantidad, 3);
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry->procesar());
    // The lines posted become P, and the one removed from the list, product 5, becomes U so that
    // it does not stay pending.
    EXPECT_THAT(rows("select cnumproduc, cestadomov from inaumovint order by cnumproduc"),
                ElementsAre(product(1) + "|P", product(3) + "|P", product(5) + "|U"));
    // Posting keeps the key the request was saved under. Each product has just its destination row
    // here, unlike a direct transfer, and product 1 carries the changed quantity 3, not the saved
    // 4.
    EXPECT_THAT(rows("select cnumproduc, ncantidad, cllavedocu from inmovinven where ctipodocum = 'IN' order by 1"),
                ElementsAre(product(1) + "|3|" + key, product(3) + "|2|" + key));
    EXPECT_EQ(stockIn("0002", 1), "53");
    // After posting, the form looks for the next request for this warehouse; finding none, it
    // tells the user and marks itself finished.
    EXPECT_TRUE(entry->finished());
    EXPECT_THAT(user.told(), Contains("No existen solicitudes pendientes para esta bodega."));
    expectBooksBalance(db);
    // Nothing left: the form does not open, nor does it when the sign-on is cancelled.
    EXPECT_THROW(opened("0002"), Refusal);
    EXPECT_THROW(opened(std::nullopt), Refusal);
}

TEST_F(TransferEntryTest, AVoidThatFindsNothingPendingPrintsNothing) {
    // This installation is the one where the form shows the void button.
    atInstallation("0336");
    const QString key = savedRequest();
    given("update inparametr set cutisoltra = 'S'");
    auto entry = opened("0002");
    EXPECT_TRUE(entry->anularShown());
    EXPECT_TRUE(entry->anularEnabled());
    // Another workstation voids it first.
    given("update inaumovint set cestadomov = 'A'");
    user.willAnswer(Answer::Yes);
    EXPECT_EQ(refusalOf([&] { entry->anular(); }), "La solicitud ya no está pendiente");
    EXPECT_TRUE(output.reports.empty());
    // Back to pending, the same form can void it, so the earlier refusal left it usable. The
    // voucher then has one row for each of the three saved lines.
    given("update inaumovint set cestadomov = 'N'");
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(entry->anular());
    ASSERT_EQ(output.reports.size(), 1u);
    const Report voucher = output.reports.back().document.report();
    EXPECT_EQ(voucher.layout, "inresolbod");
    EXPECT_EQ(voucher.values.text("vlcc_anulado"), "A");
    EXPECT_EQ(voucher.rows.size(), 3);
    EXPECT_TRUE(entry->finished());
    EXPECT_EQ(rows("select distinct cestadomov from inaumovint"), QStringList{"A"});
}

TEST_F(TransferEntryTest, ARequestsSaveAndVoidAreRefusedWithNothingWrittenOnceTheRightIsTakenWhileTheFormStands) {
    atInstallation("0336");
    savedRequest();
    given("update inparametr set cutisoltra = 'S'");
    auto pending = opened("0002");
    ASSERT_TRUE(pending->anularEnabled());
    // With the parameter off again, the next form opens for typing while the first stays in
    // request mode, so both are open when the rights go.
    given("update inparametr set cutisoltra = 'N'");
    auto typed = opened();
    chooseWarehouses(*typed);
    typeLine(*typed, 1, 4);
    takeEveryRight();
    // Taken after the rights are removed, so that change does not count as something the refused
    // calls wrote.
    const Table before = businessDigest(db);
    // Any question is answered with Yes, so the refusals cannot come from a declined confirmation.
    user.standingAnswer = Answer::Yes;
    EXPECT_EQ(refusalOf([&] { typed->guardar(); }), "No posee derechos para usar esta opción.");
    EXPECT_EQ(refusalOf([&] { pending->anular(); }), "No posee derechos para usar esta opción.");
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    EXPECT_EQ(rows("select distinct cestadomov from inaumovint"), QStringList{"N"});
    EXPECT_TRUE(output.reports.empty());
}

TEST_F(TransferEntryTest, ASearchedTransferShowsBothRowsOfEachProductInViewMode) {
    auto entry = opened();
    chooseWarehouses(*entry);
    typeLine(*entry, 1, 10);
    user.willAnswer(Answer::Yes);
    entry->procesar();
    const QString key = value("select max(cllavedocu) from inmovinven where ctipodocum = 'IN'").text();
    // A posted transfer is shown row by row: the destination's 10 first, then the origin's -10,
    // which makes two lines for one product. Nothing can be posted in this mode until revertir
    // clears the screen.
    entry->viewTransfer(key);
    EXPECT_TRUE(entry->viewMode());
    EXPECT_FALSE(entry->procesarEnabled());
    ASSERT_EQ(entry->lines().size(), 2u);
    EXPECT_EQ(entry->lines()[0].line.ncantidad, 10);
    EXPECT_EQ(entry->lines()[1].line.ncantidad, -10);
    EXPECT_EQ(entry->origin(), "0001");
    entry->revertir();
    EXPECT_FALSE(entry->viewMode());
    EXPECT_TRUE(entry->lines().empty());
}

TEST_F(TransferEntryTest, TheParametersMustNameTheTransfersEntryType) {
    given("update inparametr set ctipasintb = ''");
    // Both refusals are thrown while the form is being built, so the caller gets no form. A
    // missing parameter row has a message of its own, apart from that of a missing entry type.
    EXPECT_EQ(refusalOf([&] { opened(); }), "No está definido el tipo de asiento para movimientos interbodega");
    given("delete from inparametr");
    EXPECT_EQ(refusalOf([&] { opened(); }), "No se han definido los parametro de inventarios");
}

TEST_F(TransferEntryTest, TheAccessRuleOffersTheUsersMovementTypesForTheDestination) {
    given("update faparametr set caccesuser = 'S'");
    auto entry = opened();
    entry->enterOrigin("2");
    entry->enterDestination("1");
    EXPECT_EQ(entry->movementTypes().size(), 1u);
    // Without the user's row for this warehouse, entering the same destination again empties the
    // list of types. The user is told and nothing is thrown.
    given("delete from fauserbode where ccodbodega = '0001'");
    entry->enterDestination("1");
    EXPECT_TRUE(entry->movementTypes().empty());
    EXPECT_THAT(user.told(), Contains("No se logró obtener información de los accesos de usuarios"));
}

/// The layers of product 2, valued first in first out: two purchases from supplier 0001 and one adjustment.
class LayerViewTest : public Scenario {
protected:
    void SetUp() override {
        given("update inproducto set ctipvaluac = 'F' where cnumproduc = '007441000000002'");
        given("delete from invalprodu where cnumproduc = '007441000000002'");
        // A purchase key is the document's letters and number followed by the supplier's code. The
        // layers still hold 5, 3 and 3 of the 10 bought, so remaining and bought quantities cannot
        // be confused.
        given("insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, ncantidad, npreciocos, nexistenci) values "
              "('007441000000002', '2026-12-01', 'CO000000000000012' || '0001', 10, 10, 5), "
              "('007441000000002', '2026-12-02', 'CO000000000000013' || '0001', 10, 10, 3), "
              "('007441000000002', '2026-12-03', 'AJ000400000000001', 10, 10, 3)");
    }
};

TEST_F(LayerViewTest, TrialCostsGiveTheDifferenceOverWhatIsLeftAndWriteNothing) {
    LayerView view(session);
    view.enterProduct("7441000000002");
    // The adjustment is left out, and the later purchase comes first: index 0 is document 13 with
    // 3 left, index 1 is document 12 with 5 left.
    ASSERT_EQ(view.layers().size(), 2);
    EXPECT_EQ(view.layers()[0].text("cnumdocume"), "000000000000013");
    EXPECT_TRUE(view.layersEditable());
    EXPECT_FALSE(view.averageEditable());
    EXPECT_EQ(refusalOf([&] { view.procesar(); }), "No han sido modificados los costos del producto");
    // The difference is the change in cost times what is left: (11 - 10) x 5 = 5, and a cost of 9
    // gives -5. The second cost is compared with the stored 10, not with the 11 tried before.
    view.enterLayerCost(1, 11);
    EXPECT_EQ(view.difference(), 5);
    view.enterLayerCost(1, 9);
    EXPECT_EQ(view.difference(), -5);
    // Read just before procesar, so the comparison shows that even an accepted trial leaves the
    // stored costs as they were.
    const QString before = rows("select npreciocos from invalprodu order by nidcapa").join(",");
    EXPECT_NO_THROW(view.procesar());
    EXPECT_EQ(rows("select npreciocos from invalprodu order by nidcapa").join(","), before);
}

TEST_F(LayerViewTest, AnAverageCostMustBeAboveZeroAndOtherValuationsTakeNone) {
    given("update inproducto set ctipvaluac = 'P' where cnumproduc = '007441000000001'");
    given("update inproducto set ctipvaluac = 'C' where cnumproduc = '007441000000003'");
    LayerView view(session);
    view.enterProduct("7441000000001");
    EXPECT_TRUE(view.averageEditable());
    // A negative average is put back to 0, which procesar then refuses as an incorrect amount.
    view.enterNewAverage(-3);
    EXPECT_EQ(view.newAverage(), 0);
    EXPECT_EQ(refusalOf([&] { view.procesar(); }), "El monto del costo es incorrecto");
    view.enterNewAverage(12.5_d);
    EXPECT_NO_THROW(view.procesar());
    view.enterProduct("7441000000003");
    // Valuation C allows neither kind of trial cost, so no change is possible and procesar refuses
    // for that reason.
    EXPECT_TRUE(view.valuation().isEmpty());
    EXPECT_FALSE(view.averageEditable() || view.layersEditable());
    EXPECT_EQ(refusalOf([&] { view.procesar(); }), "No han sido modificados los costos del producto");
    EXPECT_EQ(refusalOf([&] { view.enterProduct("999"); }),
              "El producto seleccionado no existe o no maneja existencia");
    // A failed lookup also drops the product shown before, so a following procesar asks for a
    // product instead of working on the old one.
    EXPECT_TRUE(view.product().isEmpty());
    EXPECT_EQ(refusalOf([&] { view.procesar(); }), "Debe seleccionar el producto");
}

} // namespace
} // namespace nivar
