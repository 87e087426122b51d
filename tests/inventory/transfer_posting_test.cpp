/*
 * Posts, requests and voids warehouse transfers by calling the posting functions directly, with no
 * form between, and checks the stock, movement, journal and request rows they leave. A direct
 * transfer goes through postTransfer in one step. A request is saved first, waits as pending for
 * its destination, and then ends posted or voided; the key returned by saveTransferRequest ties
 * these steps together. Refused or failed calls must leave stock and the movement counter
 * untouched, so many checks read them again after a refusal.
 */
#include "inventory/transfer_posting.h"
#include "sales/entry/invoice_extras.h"

#include "support/books.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

namespace nivar {
namespace {

/// The sample's products hold 100 in the shop (0001, account 1-01-04-001) and 50 in the central warehouse (0002,
/// 1-01-04-002), both of cost centre 0001; movement type 0006 is the transfer.
class Transfers : public Scenario {
protected:
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // The unit defaults to 0001, the one the sample's stock is kept in; a case passes another to
    // make the stock row not match.
    static TransferLine line(int number, Decimal quantity, const QString& unit = "0001") {
        return {.cnumproduc = product(number),
                .cdescprodu = "ART " + QString::number(number),
                .cunimedida = unit,
                .ncantidad = quantity};
    }
    // Builds a transfer from the shop to the central warehouse with no request key, which makes it
    // a direct one until a test sets requestKey. The spaces around the observation are there to be
    // trimmed: the stored text is "REPOSICION".
    static TransferRequest transferOf(std::vector<TransferLine> lines) {
        return {.ccodmovinv = "0006",
                .ccodbodego = "0001",
                .ccodbodega = "0002",
                .cobservaci = " REPOSICION ",
                .ctipasient = "INV",
                .lines = std::move(lines)};
    }
    QString stockIn(const QString& warehouse, int number) {
        return value("select nexistenci from inexistenc where ccodbodega = :w and cnumproduc = :p",
                     {{"w", warehouse}, {"p", product(number)}})
            .text();
    }
    // Shows each row as product, cestadomov and ccondimovi. Both columns are needed because a
    // processed request is marked in one or the other, depending on the installation.
    QStringList requestStates(const QString& key) {
        return rows("select cnumproduc, cestadomov, ccondimovi from inaumovint where cllavedocu = :k order by "
                    "cnumproduc",
                    {{"k", key}});
    }
};

TEST_F(Transfers, ADirectTransferMovesStockAndLeavesCostsLayersAndTotalsAlone) {
    // Moving goods between warehouses must not change a product's cost, its overall stock or its
    // layers, so these are read before and compared after.
    const QString before =
        rows("select cnumproduc, npreciouni, nexistenci from inproducto order by cnumproduc").join(",") +
        rows("select nidcapa, nexistenci from invalprodu order by nidcapa").join(",");
    // Created before the posting, so that it sees the statements the posting runs.
    const StatementsSeen seen(db);
    const PostedTransfer posted = postTransfer(session, transferOf({line(1, 10), line(3, 2.5_d)}));
    EXPECT_THAT(seen.readingEveryColumn(), IsEmpty());
    EXPECT_LE(db.requestsUnderCounters(), 8);
    // The key is the document letters, the movement type and the next number of that type,
    // zero-filled.
    EXPECT_EQ(posted.key, "IN0006000000000000002");
    EXPECT_TRUE(posted.journalWritten);
    EXPECT_EQ(stockIn("0001", 1), "90");
    EXPECT_EQ(stockIn("0002", 1), "60");
    EXPECT_EQ(stockIn("0002", 3), "52.5");
    EXPECT_EQ(rows("select cnumproduc, npreciouni, nexistenci from inproducto order by cnumproduc").join(",") +
                  rows("select nidcapa, nexistenci from invalprodu order by nidcapa").join(","),
              before);
    // Both rows name the destination and the origin; the origin's quantity is negative.
    EXPECT_THAT(rows("select cnumproduc, ncantidad, ccodbodega, ccodbodego, nexistante, nexistdesp, npreciouni, "
                     "npreciotot, ccuentacon, ccodentreg, cobservaci from inmovinven where cllavedocu = :k "
                     "order by cnumproduc, ncantidad desc",
                     {{"k", posted.key}}),
                ElementsAre(product(1) + "|10|0002|0001|50|60|800|8000|1-01-04-002|--|REPOSICION",
                            product(1) + "|-10|0002|0001|100|90|800|8000|1-01-04-002|--|REPOSICION",
                            product(3) + "|2.5|0002|0001|50|52.5|1280|3200|1-01-04-002|--|REPOSICION",
                            product(3) + "|-2.5|0002|0001|100|97.5|1280|3200|1-01-04-002|--|REPOSICION"));
    // Each line debits the destination's account and credits the origin's with the same amount, so
    // the entry balances line by line.
    EXPECT_THAT(rows("select ccuentacon, ctipomovim, nmontomovi, cdocurefer, ccodcentro from codesgnoapli "
                     "order by nidlinea"),
                ElementsAre("1-01-04-002|DB|8000|0002|0001", "1-01-04-001|CR|8000|0001|0001",
                            "1-01-04-002|DB|3200|0002|0001", "1-01-04-001|CR|3200|0001|0001"));
    EXPECT_THAT(rows("select cdescrip01, cdescrip02, cmarcadoas from coasientos"),
                ElementsAre("Movimiento Interbodega de Tienda| a Bodega central|N"));
    expectBooksBalance(db);
}

TEST_F(Transfers, StockAndUnitsAreCheckedUnderTheLocks) {
    given("delete from inexistenc where ccodbodega = '0002' and cnumproduc = :p", {{"p", product(5)}});
    // The deleted row held 50 of the product's 150, so the overall stock is lowered to the 100
    // left in the shop to keep the two in step.
    given("update inproducto set nexistenci = 100 where cnumproduc = :p", {{"p", product(5)}});
    // A missing destination row is made in the line's unit.
    postTransfer(session, transferOf({line(5, 4, "0001")}));
    EXPECT_THAT(rows("select cunimedida, nexistenci from inexistenc where ccodbodega = '0002' and cnumproduc = :p",
                     {{"p", product(5)}}),
                ElementsAre("0001|4"));
    struct Case {
        TransferLine line;
        QString refusal;
    };
    // The destination keeps product 7 in another unit than the line's. The row exists, so it is
    // neither updated nor created anew, and the transfer is refused.
    given("update inexistenc set cunimedida = '0004' where ccodbodega = '0002' and cnumproduc = :p",
          {{"p", product(7)}});
    // The first case exceeds the origin's 100 by 0.01. The second asks for a unit the origin has
    // no stock in, and gets the same refusal as a shortage.
    const std::vector<Case> cases{
        {line(1, 100.01_d), "La existencia del producto en la bodega de origen es menor a la cantidad."},
        {line(1, 1, "0004"), "La existencia del producto en la bodega de origen es menor a la cantidad."},
        {line(7, 1), "No se pudo actualizar la existencia en la bodega destino"},
    };
    // A good line for product 2 goes before the failing one. Its stock must be back at 100 and the
    // counter still at 2, the number used by the transfer above, so the refusal undoes the whole
    // posting.
    for (const Case& test : cases) {
        EXPECT_THAT(refusalOf([&] {
                        postTransfer(session, transferOf({line(2, 1), test.line}));
                    }),
                    Mentions(test.refusal));
        EXPECT_EQ(stockIn("0001", 2), "100");
        EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0006'"), 2);
    }
    // A product without a cost would move at no value, so it is refused even though the stock
    // suffices.
    given("update inproducto set npreciouni = 0 where cnumproduc = :p", {{"p", product(2)}});
    EXPECT_THAT(refusalOf([&] { postTransfer(session, transferOf({line(2, 1)})); }),
                Mentions("El precio del producto es incorrecto"));
    expectBooksBalance(db, {BooksRule::Movements});
}

TEST_F(Transfers, InstallationsWriteOnlyTheDestinationsRowsAndSomeNoEntry) {
    atInstallation("E039");
    const PostedTransfer noEntry = postTransfer(session, transferOf({line(1, 1), line(2, 1)}));
    EXPECT_FALSE(noEntry.journalWritten);
    // An entry number is still returned although no entry is written; callers have to look at
    // journalWritten to know whether one exists.
    EXPECT_EQ(noEntry.entry.cnumasient, "0000000001");
    // Two lines give two rows here, where a direct transfer usually writes four.
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :k", {{"k", noEntry.key}}), 2);
    EXPECT_EQ(value("select count(*) from coasientos"), 0);

    atInstallation("0121");
    TransferRequest timed = transferOf({line(1, 1)});
    timed.newLogic = true;
    const PostedTransfer seconds = postTransfer(session, timed);
    // With newLogic set, the rows of this single line are one second apart, so their times alone
    // put them in order.
    EXPECT_EQ(value("select cast(extract(epoch from max(dfechamovi) - min(dfechamovi)) as integer) from inmovinven "
                    "where cllavedocu = :k",
                    {{"k", seconds.key}}),
              1);
    expectBooksBalance(db);
}

// A hundred lines moved directly, and saved as a request and then posted, each within its limit.
TEST_F(Transfers, AHundredLinesAreMovedAndRequestedWithinTheLimits) {
    std::vector<TransferLine> lines;
    for (int number = 1; number <= 100; ++number)
        lines.push_back(line(number, 2));
    const PostedTransfer direct = postTransfer(session, transferOf(lines));
    // One hundred lines make 200 movement rows, one for each warehouse, while the request below
    // has one row a line.
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :k", {{"k", direct.key}}), 200);
    const QString key = saveTransferRequest(session, transferOf(lines));
    TransferRequest loaded = transferOf(lines);
    loaded.requestKey = key;
    postLoadedRequest(session, loaded);
    EXPECT_EQ(value("select count(*) from inaumovint where cllavedocu = :k and cestadomov = 'P'", {{"k", key}}), 100);
    // Each of the two transfers moved 2 units of product 100: 100 - 2 - 2 = 96 in the shop and 50
    // + 2 + 2 = 54 in the central warehouse.
    EXPECT_EQ(stockIn("0001", 100), "96");
    EXPECT_EQ(stockIn("0002", 100), "54");
    expectBooksBalance(db);
}

TEST_F(Transfers, ARequestSavedIsPostedOnceAtItsDestination) {
    TransferRequest request = transferOf({line(1, 5), line(2, 3), line(3, 1)});
    request.lines[0].nexistante = 50;
    const QString key = saveTransferRequest(session, request);
    EXPECT_EQ(key, "IN0006000000000000002");
    // A request is pending for its destination, not for the warehouse the goods leave.
    EXPECT_EQ(nextPendingRequest(session, "0002")->first, key);
    EXPECT_FALSE(nextPendingRequest(session, "0001"));

    // Loaded in request mode, one line dropped and another changed, then posted at the destination.
    TransferRequest loaded = transferOf({line(1, 4), line(3, 1)});
    loaded.requestKey = key;
    const PostedTransfer posted = postLoadedRequest(session, loaded);
    EXPECT_EQ(posted.key, key);
    // The number was taken when the request was saved, so posting it does not move the counter
    // again.
    EXPECT_EQ(value("select nconmovinv from intipmovin where ccodmovinv = '0006'"), 2);
    // Posting a loaded request writes the destination's row alone, with the stock found when
    // posting: product 1 goes from 50 to 54 with the changed quantity 4, not the 5 requested.
    EXPECT_THAT(rows("select cnumproduc, ncantidad, ccuentacon, nexistante, nexistdesp from inmovinven "
                     "where cllavedocu = :k order by cnumproduc",
                     {{"k", key}}),
                ElementsAre(product(1) + "|4|1-01-04-002|50|54", product(3) + "|1|1-01-04-002|50|51"));
    // Product 2 was dropped from the loaded lines, so its row becomes U instead of P and the
    // request has nothing left pending.
    EXPECT_THAT(requestStates(key), ElementsAre(product(1) + "|P|N", product(2) + "|U|N", product(3) + "|P|N"));
    EXPECT_EQ(stockIn("0001", 1), "96");
    EXPECT_FALSE(nextPendingRequest(session, "0002"));
    // Posting it again, or after its rows were voided, is refused and moves nothing.
    EXPECT_THAT(refusalOf([&] { postLoadedRequest(session, loaded); }), Mentions("La solicitud ya no está pendiente"));
    EXPECT_EQ(stockIn("0001", 1), "96");
    // Without a request key there is no saved request to post, so the call is refused before its
    // lines matter.
    EXPECT_EQ(refusalOf([&] { postLoadedRequest(session, transferOf({})); }), "Movimiento no autorizado");
    expectBooksBalance(db);
}

TEST_F(Transfers, ARequestLoadedAndPostedDirectlyIsMarkedToo) {
    const QString key = saveTransferRequest(session, transferOf({line(1, 5), line(2, 3)}));
    TransferRequest direct = transferOf({line(1, 5)});
    direct.requestKey = key;
    postTransfer(session, direct);
    // A key on a direct transfer closes the request just as postLoadedRequest does, P for the
    // lines moved and U for the one left out, so it cannot be posted a second time.
    EXPECT_THAT(requestStates(key), ElementsAre(product(1) + "|P|N", product(2) + "|U|N"));
    EXPECT_THAT(refusalOf([&] { postTransfer(session, direct); }), Mentions("La solicitud ya no está pendiente"));

    // Where requests are posted directly, the request is marked processed once.
    atInstallation("E002");
    const QString other = saveTransferRequest(session, transferOf({line(3, 1)}));
    direct.requestKey = other;
    direct.lines = {line(3, 1)};
    postTransfer(session, direct);
    // Here the mark goes to ccondimovi, and cestadomov stays N. A check for pending requests
    // therefore has to read both columns, or this one would still count.
    EXPECT_THAT(requestStates(other), ElementsAre(product(3) + "|N|P"));
    EXPECT_THAT(refusalOf([&] { postTransfer(session, direct); }), Mentions("La solicitud ya no está pendiente"));
    // A processed request no longer holds stock back from invoicing.
    EXPECT_NO_THROW(met_validaexistenciasolicitudes(session, product(3), 1, "Factura"));
    saveTransferRequest(session, transferOf({line(3, 1)}));
    // The newly saved request of the same product is still pending, so the same invoicing check
    // that passed above now refuses.
    EXPECT_THAT(refusalOf([&] { met_validaexistenciasolicitudes(session, product(3), 1, "Factura"); }),
                Mentions("movimientos interbodega"));
}

TEST_F(Transfers, AVoidedRequestIsNoLongerPending) {
    const QString key = saveTransferRequest(session, transferOf({line(1, 5)}));
    voidTransferRequest(session, key, "0006", "0001");
    EXPECT_THAT(requestStates(key), ElementsAre(product(1) + "|A|N"));
    // A second void finds no pending row and is refused instead of passing silently.
    EXPECT_EQ(refusalOf([&] { voidTransferRequest(session, key, "0006", "0001"); }),
              "La solicitud ya no está pendiente");
    TransferRequest loaded = transferOf({line(1, 5)});
    loaded.requestKey = key;
    EXPECT_THAT(refusalOf([&] { postLoadedRequest(session, loaded); }), Mentions("La solicitud ya no está pendiente"));
    // An empty request still takes its number.
    EXPECT_EQ(saveTransferRequest(session, transferOf({})), "IN0006000000000000003");
}

TEST_F(Transfers, TransfersPostWhollyOrNotAtAll) {
    // The action is run with failures forced along the way and must leave nothing behind until a
    // run completes.
    sweepFailures([&] { postTransfer(session, transferOf({line(1, 10), line(2, 1)})); });
    const QString key = saveTransferRequest(session, transferOf({line(1, 5), line(2, 3)}));
    TransferRequest loaded = transferOf({line(1, 5)});
    loaded.requestKey = key;
    sweepFailures([&] { postLoadedRequest(session, loaded); });
    // Just one run of each sweep took effect: 100 - 10 - 5 = 85. A failed run that kept its
    // changes would have lowered the stock further.
    EXPECT_EQ(stockIn("0001", 1), "85");
    expectBooksBalance(db);
}

TEST_F(Transfers, ARequestIsSavedAndVoidedWhollyOrNotAtAllWithTheFormsRightReadInside) {
    session.menuGrants = [](Session&, const QString&) { return true; };
    // The right goes in with the request, so that it is read in the same transaction as the rows
    // it allows. The menu grant above lets it pass.
    const PostingRight right{"infpinterb", RightKind::Process};
    TransferRequest request = transferOf({line(1, 5), line(2, 3)});
    request.right = right;
    QString key;
    // The key is assigned when the save returns, so after the sweep it holds that of the run that
    // succeeded, which is the request voided next.
    sweepFailures([&] { key = saveTransferRequest(session, request); });
    sweepFailures([&] { voidTransferRequest(session, key, "0006", "0001", right); });
    EXPECT_THAT(requestStates(key), ElementsAre(product(1) + "|A|N", product(2) + "|A|N"));
}

TEST_F(Transfers, OfTwoWorkstationsPostingOneRequestOnePosts) {
    const QString key = saveTransferRequest(session, transferOf({line(1, 5), line(2, 3)}));
    // Both workstations post the same key at once, each with its own session and its own loaded
    // copy. The loser has to find the request no longer pending, which works if that is checked
    // under the lock and not when loading.
    const int posted = race(2, [&](Workstation& at, int) {
        TransferRequest loaded = transferOf({line(1, 5), line(2, 3)});
        loaded.requestKey = key;
        postLoadedRequest(at.session, loaded);
    });
    EXPECT_EQ(posted, 1);
    // The quantity arrived once: 50 + 5 = 55, with one destination row for each of the two lines.
    EXPECT_EQ(stockIn("0002", 1), "55");
    EXPECT_EQ(value("select count(*) from inmovinven where cllavedocu = :k", {{"k", key}}), 2);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
