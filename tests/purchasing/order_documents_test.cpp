/*
 * Drives purchase requests and orders from their first number to their deletion and checks what
 * the calls leave in the database. Documents and lines are made with the same createDocument and
 * saveLine that are under test; given() then changes stored rows directly, and rows() and value()
 * read the results back with SQL. Several tests loop over requestKind() and orderKind() so that
 * one body covers both, picking the number of the matching document. Refusals are matched on their
 * full Spanish message, so rewording a message breaks these tests.
 */
#include "core/session_core.h"
#include "purchasing/order_documents.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class OrderDocuments : public Scenario {
protected:
    // createDocument stores this user as the document's ccodigousu, and later changes are judged
    // against it, so the tests act as the owner until one switches the session to CAJERA.
    OrderDocuments() { session.vpbc_codusuario = "BODEGA"; }

    // The amounts are worked out before the line is returned, so a test that then changes the
    // quantity, price or discount has to price it again. The default price of 0 is enough for a
    // request, but an order refuses such a line.
    DocumentLine line(const QString& product, int quantity, Decimal price = 0) {
        // nnumlinea is left unset here, which makes saveLine add a new line; a test that wants to
        // rewrite a stored one sets the number itself.
        DocumentLine made{.cnumproduc = product,
                          .cdescprodu = "Producto " + product,
                          .cunimedida = "0001",
                          .ncantidad = quantity,
                          .npreciouni = price};
        priceFromPercentage(made);
        return made;
    }

    QString request() {
        return createDocument(session, requestKind(),
                              {{"cnotaorden", "Para la feria"}, {"dfechasoli", QDateTime(QDate(2027, 1, 15), {})}});
    }
    QString order() {
        return createDocument(
            session, orderKind(),
            {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDateTime(QDate(2027, 1, 15), {})}});
    }
};

TEST_F(OrderDocuments, NumbersAreProposedThenTakenAtTheSave) {
    // Proposing a number does not use it up: the first request() below still gets 0000000001.
    EXPECT_EQ(proposedNumber(session, requestKind()), "0000000001");
    EXPECT_EQ(request(), "0000000001");
    EXPECT_EQ(request(), "0000000002");
    EXPECT_EQ(order(), "0000000001");
    // Each kind has its own counter, and the counter holds the next number to give: two requests
    // leave 3 and one order leaves 2.
    EXPECT_THAT(rows("select nconssolic, nconsorden from cpparametr"), ElementsAre("3|2"));
    EXPECT_THAT(rows("select cnumsolici, ccodigousu, cstatusord, ctiposolic, dfechaapro is null from cpsolicitu "
                     "order by 1"),
                ElementsAre("0000000001|BODEGA|P||S", "0000000002|BODEGA|P||S"));
    // Unlike a request, which starts without an approval date, a new order has one equal to its
    // creation date even though its state is still P.
    EXPECT_THAT(rows("select ccodigousu, cstatusord, dfechaapro = dfechacrea, nmontotota from cpordenes"),
                ElementsAre("BODEGA|P|S|0"));
    // Without a parameter row the number is 1.
    given("delete from cpparametr");
    EXPECT_EQ(proposedNumber(session, orderKind()), "0000000001");
    EXPECT_EQ(refusalOf([&] { createDocument(session, requestKind(), {}); }),
              "Debe incluir la fecha en que se requiere el pedido");
    // Each header gets one step further than the one before, which fixes the order of the checks:
    // supplier, then date, then currency. The code 0000 counts as no supplier. The lambda captures
    // a structured binding, which needs C++20.
    for (const auto& [header, message] :
         {std::pair{Values{{"ccodprovee", "0000"}}, "Debe incluir el código del proveedor"},
          std::pair{Values{{"ccodprovee", "0001"}}, "Debe incluir la fecha en que se requiere el pedido"},
          std::pair{Values{{"ccodprovee", "0001"}, {"dfechasoli", QDateTime(QDate(2027, 1, 1), {})}},
                    "Debe incluir la moneda del pedido"}})
        EXPECT_EQ(refusalOf([&] { createDocument(session, orderKind(), header); }), message);
}

TEST_F(OrderDocuments, WorkstationsSavingAtOnceTakeOneNumberEach) {
    EXPECT_EQ(
        race(4,
             [](Workstation& station, int) {
                 // The work runs on the station's own session and not on the fixture's, so the
                 // user has to be set here again.
                 station.session.vpbc_codusuario = "BODEGA";
                 createDocument(station.session, requestKind(), {{"dfechasoli", QDateTime(QDate(2027, 1, 15), {})}});
             }),
        4);
    // Four distinct numbers show that no two stations shared one, and a highest number of 4 shows
    // that none was skipped. Taking max() of a text column works because the numbers are padded to
    // a fixed width.
    EXPECT_EQ(value("select count(distinct cnumsolici) from cpsolicitu"), 4);
    EXPECT_EQ(value("select max(cnumsolici) from cpsolicitu"), "0000000004");
}

TEST_F(OrderDocuments, RequestLinesKeepTheirGapsAndOrderLinesAreRenumbered) {
    const QString number = request();
    const QString ordered = order();
    for (const DocumentKind* kind : {&requestKind(), &orderKind()}) {
        const QString document = kind == &requestKind() ? number : ordered;
        for (int product = 1; product <= 3; ++product)
            EXPECT_EQ(saveLine(session, *kind, document, line("744100000000" + QString::number(product), 1, 10)),
                      product);
        // Removing the middle line is what separates the two kinds. The request ends with 1, 3 and
        // 4, because the new line goes after the highest number; the order ends with 1, 2 and 3,
        // because the third product moves up into the gap.
        deleteLine(session, *kind, document, 2);
        saveLine(session, *kind, document, line("7441000000004", 1, 10));
    }
    // Products are stored padded with zeros to 15 characters, so the 13 digits passed to line()
    // come back with 00 in front.
    EXPECT_THAT(rows("select nnumlinea || ':' || cnumproduc from cpdetasoli order by nnumlinea"),
                ElementsAre("1:007441000000001", "3:007441000000003", "4:007441000000004"));
    EXPECT_THAT(rows("select nnumlinea || ':' || cnumproduc from cpdetaorde order by nnumlinea"),
                ElementsAre("1:007441000000001", "2:007441000000003", "3:007441000000004"));

    // A type that the operation types lack still shows, as "No Aplica".
    given("update cpdetasoli set ccodoperac = '77' where nnumlinea = 4");
    EXPECT_EQ(documentLines(session, requestKind(), number).back().text("cdesoperac"), "No Aplica");
}

TEST_F(OrderDocuments, AnOrdersTotalsComeFromItsStoredLines) {
    const QString number = order();
    DocumentLine first = line("7441000000001", 2, 10);
    first.ndescuento = 10;
    // 2 at 10 is 20; the 10% discount takes 2 and leaves 18. Without this second call the line
    // would keep the amounts worked out before it had a discount.
    priceFromPercentage(first);
    EXPECT_EQ(first.nmtodescue, 2);
    EXPECT_EQ(first.npreciotot, 18);
    // The tax is a percentage and is not part of npreciotot, so the line needs no new pricing. The
    // header gets 13% of 18, which is 2.34, and a total of 20.34.
    first.nimpuestos = 13;
    saveLine(session, orderKind(), number, first);
    EXPECT_THAT(rows("select nmontoneto, nmontoimpu, nmontotota from cpordenes"), ElementsAre("18|2.34|20.34"));
    DocumentLine second = line("7441000000002", 4, 12.5_d);
    second.nmtodescue = 5;
    // This goes the other way, from amount to percentage: 4 at 12.5 is 50, so a discount of 5 is
    // 10% and leaves 45.
    priceFromDiscount(second);
    EXPECT_EQ(second.ndescuento, 10);
    EXPECT_EQ(second.npreciotot, 45);
    saveLine(session, orderKind(), number, second);
    // A line saved without tax leaves the first line's tax in the header.
    EXPECT_THAT(rows("select nmontoneto, nmontoimpu, nmontotota from cpordenes"), ElementsAre("63|2.34|65.34"));
    // Deleting a line works the header out again from what is left: the 18 and its 2.34 of tax
    // both go, and only the second line's 45 stays.
    deleteLine(session, orderKind(), number, 1);
    EXPECT_THAT(rows("select nmontoneto, nmontoimpu, nmontotota from cpordenes"), ElementsAre("45|0|45"));
}

TEST_F(OrderDocuments, LinesAreChecked) {
    const QString number = request();
    const QString ordered = order();
    saveLine(session, requestKind(), number, line("7441000000001", 3));
    saveLine(session, orderKind(), ordered, line("7441000000001", 3, 1));
    DocumentLine centreWithoutAccount = line("7441000000002", 1);
    centreWithoutAccount.ccodcentro = "0001";
    DocumentLine noUnit = line("7441000000002", 1, 1);
    noUnit.cunimedida = "";
    // The line is not priced again after this change, so its total stays at 1 and the refusal has
    // to come from the discount check, not from the one on the total price.
    DocumentLine wholeDiscount = line("7441000000002", 1, 1);
    wholeDiscount.ndescuento = 100;
    struct Case {
        const DocumentKind* kind;
        DocumentLine line;
        const char* message;
    };
    // Each document already holds product 7441000000001, which the duplicate cases need. The other
    // cases use another product, or none, so that the duplicate check does not answer in place of
    // the rule being tested.
    for (const Case& test :
         {Case{&requestKind(), line("7441000000001", 1), "Producto duplicado en la misma solicitud"},
          Case{&requestKind(), line("", 1), "Debe incluir el producto"},
          Case{&requestKind(), line("7441000000002", 0), "La cantidad solicitada es incorrecta"},
          Case{&requestKind(), centreWithoutAccount, "Debe seleccionar una cuenta contable."},
          Case{&orderKind(), line("7441000000001", 1, 1), "Producto duplicado en la misma solicitud"},
          Case{&orderKind(), noUnit, "Debe incluir la unidad de medida"},
          Case{&orderKind(), line("7441000000002", 1, 0), "El precio total es incorrecto"},
          Case{&orderKind(), wholeDiscount, "El descuento no puede ser mayor o igual al 100%"}}) {
        const QString document = test.kind == &requestKind() ? number : ordered;
        EXPECT_EQ(refusalOf([&] { saveLine(session, *test.kind, document, test.line); }), test.message);
    }
    // A stored line may take the product of another.
    DocumentLine moved = line("7441000000001", 1, 1);
    moved.nnumlinea = 1;
    EXPECT_EQ(saveLine(session, orderKind(), ordered, moved), 1);
    given("update cpparametr set cpidetipop = 'S'");
    EXPECT_EQ(refusalOf([&] { saveLine(session, requestKind(), number, line("7441000000002", 1)); }),
              "Debe elegir el tipo de operación para el producto.");
    // The operation type rule is switched off again so that the warehouse rule is the one that
    // answers next.
    given("update cpparametr set cpidetipop = 'N'");
    withQuirk("linesNeedAWarehouse");
    EXPECT_EQ(refusalOf([&] { saveLine(session, orderKind(), ordered, line("7441000000002", 1, 1)); }),
              "Debe seleccionar alguna bodega para agregar el producto a la orden de compra.");
}

TEST_F(OrderDocuments, QuantitiesAndAmountsBeyondTheirColumnsOrTheOrdersTotalsAreRefused) {
    const QString number = request();
    const QString ordered = order();
    DocumentLine stored = line("7441000000001", 1);
    // This line takes up 6000000000000 of the 9999999999999.99 that the order's totals can hold,
    // so the later cases can pass the limit of the order with lines that are within the limits of
    // a line.
    stored.npreciouni = qint64(6000000000000);
    priceFromPercentage(stored);
    saveLine(session, orderKind(), ordered, stored);
    // Quantity and price are set after line() returns because its quantity is an int, which cannot
    // hold 10000000000. The line is then priced again, since the amounts from line() belong to the
    // old values.
    const auto priced = [&](qint64 quantity, qint64 price, int tax = 0) {
        DocumentLine made = line("7441000000002", 1);
        made.ncantidad = quantity;
        made.npreciouni = price;
        made.nimpuestos = tax;
        priceFromPercentage(made);
        return made;
    };
    // The cases go from the line's own limits to those of the order. The fourth multiplies to
    // 100000000000000 although its quantity and price both fit. The fifth brings the net to
    // 11000000000000. In the last the net of 9500000000000 fits, but 20% tax on 3500000000000 adds
    // 700000000000 and the total does not.
    const struct {
        const DocumentKind* kind;
        DocumentLine line;
        QString message;
    } cases[] = {
        {&requestKind(), priced(10000000000, 0), "La cantidad excede el máximo permitido (9999999999.9999)."},
        {&orderKind(), priced(10000000000, 1), "La cantidad excede el máximo permitido (9999999999.9999)."},
        {&orderKind(), priced(1, 10000000000000), "El precio unitario excede el máximo permitido (9999999999999.99)."},
        {&orderKind(), priced(1000, 100000000000), "El precio total excede el máximo permitido (9999999999999.99)."},
        {&orderKind(), priced(1, 5000000000000),
         "El monto neto de la orden excede el máximo permitido (9999999999999.99)."},
        {&orderKind(), priced(1, 3500000000000, 20),
         "El monto total de la orden excede el máximo permitido (9999999999999.99)."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message.toStdString());
        EXPECT_EQ(
            refusalOf([&] { saveLine(session, *test.kind, test.kind == &orderKind() ? ordered : number, test.line); }),
            test.message);
    }
    // A refused line must leave nothing behind: no row in either detail table and no change in the
    // header's totals.
    EXPECT_EQ(value("select count(*) from cpdetasoli"), 0);
    EXPECT_THAT(rows("select nnumlinea, npreciotot from cpdetaorde"), ElementsAre("1|6000000000000"));
    EXPECT_THAT(rows("select nmontoneto, nmontotota from cpordenes"), ElementsAre("6000000000000|6000000000000"));
    // The same line with 10% tax brings the total to 9850000000000, which fits, so it has to be
    // accepted.
    saveLine(session, orderKind(), ordered, priced(1, 3500000000000, 10));
}

TEST_F(OrderDocuments, OnlyPendingDocumentsChangeAndOnlyByThoseWhoMay) {
    const QString number = request();
    const QString ordered = order();
    saveLine(session, requestKind(), number, line("7441000000001", 3));
    saveLine(session, orderKind(), ordered, line("7441000000001", 3, 1));
    // The state is read again under the lock, whatever the screen had.
    given("update cpsolicitu set cstatusord = 'A'");
    given("update cpordenes set cstatusord = 'A'");
    for (const DocumentKind* kind : {&requestKind(), &orderKind()}) {
        const QString document = kind == &requestKind() ? number : ordered;
        const Values header{
            {"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDateTime(QDate(2027, 2, 1), {})}};
        // The lambdas capture the loop's variables by reference, so they must run inside the same
        // pass, as they do here.
        for (const auto& change : std::vector<std::function<void()>>{
                 [&] { modifyDocument(session, *kind, document, header); },
                 [&] { saveLine(session, *kind, document, line("7441000000002", 1, 1)); },
                 [&] { deleteLine(session, *kind, document, 1); }})
            EXPECT_EQ(refusalOf(change), "No se pueden modificar las solicitudes que son aprobadas o rechazadas");
        EXPECT_EQ(refusalOf([&] { deleteDocument(session, *kind, document); }),
                  "Solo se pueden eliminar las solicitudes pendientes");
    }
    // Both documents go back to pending so that the refusals below come from the user and not from
    // the state.
    given("update cpsolicitu set cstatusord = 'P'");
    given("update cpordenes set cstatusord = 'P'");

    // Another user: never on a request; on an order only when covered with the right to change, or with cpermitmod.
    session.vpbc_codusuario = "CAJERA";
    EXPECT_EQ(refusalOf([&] { deleteLine(session, requestKind(), number, 1); }),
              "Solo el usuario que solicta puede modificar esta solictud");
    EXPECT_EQ(refusalOf([&] { deleteLine(session, orderKind(), ordered, 1); }),
              "Solo los usuarios con permiso pueden modificar esta solictud");
    given("insert into cpaprorden values ('BODEGA', 0)");
    given("insert into cpaprosoli values ('BODEGA', 'CAJERA', 'S')");
    EXPECT_EQ(saveLine(session, orderKind(), ordered, line("7441000000002", 1, 1)), 2);
    // The first right is withdrawn before the second is granted, so the next save shows that
    // cpermitmod is enough by itself.
    given("update cpaprosoli set cmodiorden = 'N'");
    given("update geadminusu set cpermitmod = 'S' where ccodigousu = 'CAJERA'");
    EXPECT_EQ(saveLine(session, orderKind(), ordered, line("7441000000003", 1, 1)), 3);
    EXPECT_EQ(refusalOf([&] { deleteLine(session, requestKind(), number, 1); }),
              "Solo el usuario que solicta puede modificar esta solictud");

    // A modification changes only what the screen may: never the state or the approval date.
    modifyDocument(session, orderKind(), ordered,
                   {{"ccodprovee", "0002"},
                    {"ccodmoneda", "001"},
                    {"dfechasoli", QDateTime(QDate(2027, 2, 1), {})},
                    {"cstatusord", "A"},
                    {"dfechaapro", QDateTime()}});
    // The header sent the state A and an empty approval date along with the new supplier. Only the
    // supplier changed: the state is still P and the date is still filled in.
    EXPECT_THAT(rows("select ccodprovee, cstatusord, dfechaapro is null from cpordenes"), ElementsAre("0002|P|N"));
}

TEST_F(OrderDocuments, AnOrdersLinesAreBackedUp) {
    const QString number = order();
    saveLine(session, orderKind(), number, line("7441000000001", 3, 2));
    EXPECT_FALSE(hasOrderBackup(session, number));
    backUpOrder(session, number);
    saveLine(session, orderKind(), number, line("7441000000002", 1, 2));
    backUpOrder(session, number);
    EXPECT_TRUE(hasOrderBackup(session, number));
    // The second backup has to replace the first. If it were added to it, the first product would
    // appear twice and the two lists would differ.
    EXPECT_EQ(rows("select cnumproduc || ' ' || npreciotot from cphdetorde order by nnumlinea"),
              rows("select cnumproduc || ' ' || npreciotot from cpdetaorde order by nnumlinea"));
}

TEST_F(OrderDocuments, TheWritesSurviveTheFailureSweep) {
    for (const DocumentKind* kind : {&requestKind(), &orderKind()}) {
        SCOPED_TRACE(kind->header.toStdString());
        QString number;
        const Values header{
            {"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDateTime(QDate(2027, 1, 15), {})}};
        sweepFailures([&] { number = createDocument(session, *kind, header); });
        sweepFailures([&] { modifyDocument(session, *kind, number, header); });
        sweepFailures([&] { saveLine(session, *kind, number, line("7441000000001", 3, 1)); });
        sweepFailures([&] { saveLine(session, *kind, number, line("7441000000002", 2, 1)); });
        sweepFailures([&] { deleteLine(session, *kind, number, 1); });
        sweepFailures([&] { deleteDocument(session, *kind, number); });
        // One line is still stored when the document is deleted, so a count of 0 shows that
        // deleting a document removes its lines too.
        EXPECT_EQ(value("select count(*) from " + kind->lines), 0);
    }
    // A header left behind by a creation that failed halfway would show up in these counts, since
    // only the last number is deleted.
    EXPECT_EQ(value("select count(*) from cpsolicitu"), 0);
    EXPECT_EQ(value("select count(*) from cpordenes"), 0);
}

} // namespace
} // namespace nivar
