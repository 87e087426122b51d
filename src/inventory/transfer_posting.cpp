/*
 * Posts transfers between two warehouses, and saves, voids and finds the requests for them. Both
 * public postings run through post, which carries one TransferPosting from step to step, while a
 * TransferWay supplies what differs between them. moveStock must come first among the working
 * steps, because the entry and the movement rows take their costs and stock figures from the moved
 * list it fills. A request's rows wait at cestadomov "N" and leave that state as "P", "U" or "A".
 */
#include "inventory/transfer_posting.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"
#include "ledger/chart_of_accounts.h"
#include "stock/stock_posting.h"
#include "stock/warehouse_accounts.h"

namespace nivar {
namespace {

/// Installations whose direct transfers take an entry number and write no entry, and only the destination's rows.
NIVAR_QUIRK(transfersWithoutEntry, "E039");
/// Installations whose direct transfers write only the destination's row of each line.
NIVAR_QUIRK(destinationRowsOnly, "0004");

constexpr int descriptionWidth = 250;
constexpr int lineTextWidth = 120;

const Message requestNoLongerPending = stop("La solicitud ya no está pendiente");
const Message movementNotSaved = stop("No se pudo guardar el movimiento de inventario");

/// The two warehouses as the posting reads them.
struct Warehouse {
    QString code;
    QString name;
    QString account;
    QString centre;
    bool keepsConsignment = false;
};

/// A transfer on its way into the books: what its steps hand each other.
struct TransferPosting {
    TransferPosting(Session& session, const TransferRequest& request) : session(session), request(request) {}

    Session& session;
    // Held by reference, as the session is: the caller's request must outlive the posting, which
    // it does because post finishes within the call.
    const TransferRequest& request;
    // Set only by the read step of postTransfer, under the same condition by which
    // recordDirectRows later uses its time. Change one condition and the other must follow, or
    // rows would be dated from an unset moment.
    QDateTime moment;
    // Empty until lockAndMove creates it inside the transaction; the read step runs earlier and
    // cannot use it.
    std::optional<StockPosting> stock;
    ChartOfAccounts chart{session, ChartOfAccounts::OlderSuite::TakesAnyAccount};
    Warehouse origin;
    Warehouse destination;
    /// The stock of each line's rows before and after, as the locked rows hold it.
    struct Moved {
        Decimal originBefore;
        Decimal destinationBefore;
        Decimal cost;
    };
    // Parallel to request.lines: moveStock adds one element for each line in order, and the later
    // steps look it up by the line's index.
    std::vector<Moved> moved;
    JournalLines entry;
    // Filled in pieces, the key first, then the entry number, then journalWritten, and returned by
    // post after the commit.
    PostedTransfer posted;
};

Warehouse readWarehouse(Session& session, const QString& code) {
    const Row row = readWarehouseAccounts(session.db, code, "cdesbodega, ccuentacon, ccodcentro, cmanconsig",
                                          stop("No existe la bodega: " + code));
    return {code, row.text("cdesbodega").trimmed(), row.text("ccuentacon"), row.text("ccodcentro"),
            row.yes("cmanconsig")};
}

/// The warehouses and their accounts, before the counters.
void readWarehouses(TransferPosting& t) {
    // Runs after the product locks and before moveStock, which needs both codes.
    t.origin = readWarehouse(t.session, t.request.ccodbodego);
    t.destination = readWarehouse(t.session, t.request.ccodbodega);
    // checkTransfer has already asked this, but before the transaction began. Asking again on the
    // row read here catches a warehouse that was switched to consignment in between.
    refuseIf(t.destination.keepsConsignment && t.request.cidcliente.trimmed().isEmpty(),
             Message("Debe seleccionar un cliente para asignarle los productos en la bodega de productos "
                     "consignados.",
                     Icon::Warning, "cmdprocesar.click"));
    // Loaded once for both warehouses, so that buildEntry can test the accounts line by line.
    t.chart.load({t.origin.account, t.destination.account});
}

/// Each line leaves the origin's row and enters the destination's, in the line's unit, under the products' locks.
void moveStock(TransferPosting& t) {
    for (const TransferLine& line : t.request.lines) {
        const StockPlace from{t.origin.code, line.cnumproduc, line.clote.trimmed()};
        const StockPlace to{t.destination.code, line.cnumproduc, line.clote.trimmed()};
        const Row* product = t.stock->product(line.cnumproduc);
        // The product's row is also where the cost comes from, so a line without one cannot go on.
        refuseIf(!product, movementNotSaved);
        const Message shortAtOrigin = stop("No se pudo actualizar la existencia en la bodega de origen\nLa "
                                           "existencia del producto en la bodega de origen es menor a la cantidad.");
        // The origin must hold enough and keep its stock in the line's unit; no conversion is
        // made. This check also stands guard for the dereference of onHand(from) below, so it has
        // to stay ahead of it.
        refuseIf(!t.stock->covers(from, line.ncantidad) || !same(t.stock->unitOf(from), line.cunimedida),
                 shortAtOrigin);
        // A row of the destination in another unit cannot take this quantity.
        const QString destinationUnit = t.stock->unitOf(to);
        // An empty unit passes, because createStockRow below then makes the row in the line's
        // unit.
        refuseIf(!destinationUnit.isEmpty() && !same(destinationUnit, line.cunimedida),
                 stop("No se pudo actualizar la existencia en la bodega destino"));
        // Taken before the two add calls, so the figures are those from before this line. A
        // destination without stock counts as zero. With 10 at the origin, 4 at the destination
        // and a line of 2, the element holds 10 and 4, and the stocks become 8 and 6.
        const TransferPosting::Moved before{.originBefore = *t.stock->onHand(from),
                                            .destinationBefore = t.stock->onHand(to).value_or(Decimal()),
                                            .cost = product->number("npreciouni")};
        t.stock->add(from, -line.ncantidad);
        // Must precede the second add, which needs a row at the destination to add to.
        t.stock->createStockRow(to, line.cunimedida);
        t.stock->add(to, line.ncantidad);
        t.moved.push_back(before);
    }
}

QString productText(const TransferLine& line) {
    // Begins with a space because callers append it directly to their own text.
    return " Producto: " + line.cnumproduc + " " + line.cdescprodu.trimmed();
}

/// Two lines for each line, at the product's cost, the cost centres crossed over.
void buildEntry(TransferPosting& t) {
    const Message detailNotSaved = stop("No se pudo guardar el detalle del asiento");
    t.entry = JournalLines({.associate = ""});
    // The account and cost checks sit inside the loop, so an entry without lines would pass
    // through none of them. The destination's account is tested first and decides the message when
    // several things are wrong.
    for (std::size_t index = 0; index < t.request.lines.size(); ++index) {
        const TransferLine& line = t.request.lines[index];
        refuseIf(!t.chart.takesPostings(t.destination.account),
                 stop("La cuenta contable de la bodega de destino es incorrecta\n" + detailNotSaved.text));
        // A product without a cost would give a debit and a credit of zero.
        refuseIf(t.moved[index].cost.isZero(), stop("El precio del producto es incorrecto\n" + detailNotSaved.text));
        refuseIf(!t.chart.takesPostings(t.origin.account),
                 stop("La cuenta contable de la bodega de origen es incorrecta\n" + detailNotSaved.text));
        // Rounded once and used on both sides, so each pair balances to the cent: a cost of 1.2345
        // for 3 units is 3.7035, entered as 3.70 in debit and in credit.
        const Decimal amount = (t.moved[index].cost * line.ncantidad).rounded(2);
        JournalLine& debit = t.entry.debit(
            t.destination.account, amount,
            ("Entrada desde bodega " + t.origin.code + " a la bodega " + t.destination.code + productText(line))
                .left(lineTextWidth));
        // The reference follows the account's own warehouse, but the cost centre is the other
        // one's. For goods going from 01 to 02, the debit has the account and reference of 02 with
        // the centre of 01, and the credit the reverse.
        debit.reference = t.destination.code;
        debit.costCentre = t.origin.centre;
        JournalLine& credit = t.entry.credit(
            t.origin.account, amount,
            ("Movimiento a bodega " + t.destination.code + " desde bodega " + t.origin.code + productText(line))
                .left(lineTextWidth));
        credit.reference = t.origin.code;
        credit.costCentre = t.destination.centre;
    }
}

// Runs for both ways, even when no entry will be written, because the movement rows carry this
// number.
void takeEntryNumber(TransferPosting& t) {
    t.posted.entry =
        takeEntryNumberOr(t.session.db.orSay(stop("No se pudo obtener el consecutivo de asientos "
                                                  "contables")),
                          t.request.ctipasient, stop("No se pudo obtener el consecutivo de asientos contables"));
}

// Needs the number taken by takeEntryNumber and the lines made by buildEntry. When the way writes
// no entry this step is skipped and journalWritten stays false.
void writeJournal(TransferPosting& t) {
    explaining(stop("No se puede guardar el encabezado del asiento contable"), [&] {
        t.posted.journalWritten = writeEntry(t.session,
                                             {.key = t.posted.entry,
                                              .description = "Movimiento Interbodega de " + t.origin.name,
                                              .secondDescription = " a " + t.destination.name,
                                              .date = QDateTime(t.session.workDate(), {}),
                                              .cmarcadoas = "N"},
                                             t.entry, {.underOlderSuite = true});
    });
}

// Also used by saveTransferRequest, so a request and its later movement are worded by the same
// rule. From 01 to 02 the text starts "Interbodega de 01 a 02 Producto: ".
QString movementText(const TransferRequest& request, const Warehouse& destination, const TransferLine& line) {
    QString text = "Interbodega de " + request.ccodbodego + " a " + destination.code + productText(line);
    if (destination.keepsConsignment)
        text += " Bodega destino maneja productos consignados al cliente: " + request.cidcliente.trimmed() + " " +
                request.cnombrecli.trimmed();
    // The customer's part stands last, so it is the first to be lost when a long product name
    // takes the text past the limit.
    return text.left(descriptionWidth);
}

/// The destination's row of a line, with the stock that its locked row held.
StockMovement destinationRow(const TransferPosting& t, std::size_t index, const QString& key, const QDateTime& date) {
    const TransferLine& line = t.request.lines[index];
    const TransferPosting::Moved& before = t.moved[index];
    return {.place = {t.destination.code, line.cnumproduc, line.clote.trimmed()},
            .unit = line.cunimedida,
            .movementType = t.request.ccodmovinv,
            .kind = "IN",
            .documentKey = key,
            .date = date,
            .quantity = line.ncantidad,
            .unitCost = before.cost,
            .totalCost = before.cost * line.ncantidad,
            .stockBefore = before.destinationBefore,
            .stockAfter = before.destinationBefore + line.ncantidad,
            .costBefore = before.cost,
            .costAfter = before.cost,
            .entry = t.posted.entry,
            .description = movementText(t.request, t.destination, line),
            .user = t.session.vpbc_codusuario,
            .otherColumns = {{"ccodbodego", t.origin.code},
                             {"ccuentacon", t.destination.account},
                             {"ccodcentro", t.destination.centre}}};
}

/// The rows of a direct transfer: the destination's and, where the installation writes it, the origin's.
void recordDirectRows(TransferPosting& t) {
    // Both the form's flag and the installation must ask for times; otherwise the rows carry the
    // start of the work date.
    const bool timed = t.request.newLogic && t.session.fnc_eselcliente(transferRowsTimed);
    const QDateTime day(t.session.workDate(), {});
    // The day is the session's work date and only the time of day comes from the server, so a
    // posting made for an earlier work date keeps that date.
    const QDateTime destinationDate = timed ? QDateTime(t.session.workDate(), t.moment.time()) : day;
    // One second later than the destination's row, so the two sort in a fixed order: 10:15:30 for
    // the destination, 10:15:31 for the origin.
    const QDateTime originDate = timed ? destinationDate.addSecs(1) : day;
    // Either kind of installation is enough to leave the second row out.
    const bool originRows =
        !t.session.startsAs(transfersWithoutEntry) && !t.session.fnc_eselcliente(destinationRowsOnly);
    for (std::size_t index = 0; index < t.request.lines.size(); ++index) {
        const TransferLine& line = t.request.lines[index];
        StockMovement row = destinationRow(t, index, t.posted.key, destinationDate);
        // Appended to the columns that destinationRow already set, whereas recordRequestRows
        // replaces them.
        row.otherColumns.insert(row.otherColumns.end(),
                                {{"ccodentreg", "--"}, {"cobservaci", t.request.cobservaci.trimmed()}});
        t.stock->record(row);
        if (!originRows)
            continue;
        // The recorded row is reused for the second one, so it must have been recorded before
        // these changes. With 10 at the origin and a line of 2, the quantity is -2 and the stock
        // goes from 10 to 8.
        row.quantity = -line.ncantidad;
        row.date = originDate;
        row.stockBefore = t.moved[index].originBefore;
        row.stockAfter = t.moved[index].originBefore - line.ncantidad;
        t.stock->record(row);
    }
}

/// The request's rows: "P" for each line posted, which must still be pending, then "U" for those dropped.
void markRequestPosted(TransferPosting& t) {
    // Both ways get here with at least one line, so the list of codes is not empty.
    const QStringList products = StockPosting::productsOf(t.request.lines);
    const Statements db = t.session.db.orSay(movementNotSaved);
    // Has to run before the "U" update. That one takes whatever is still at "N", so in the other
    // order it would mark the posted lines as dropped.
    const int marked = db.run("update inaumovint set cestadomov = 'P' where cllavedocu = :key and cestadomov = 'N' "
                              "and cnumproduc in (:products)",
                              {{"key", t.request.requestKey}, {"products", products}});
    // A request may have several rows of one product, for instance two lots, so more rows than
    // codes is accepted: three rows for codes A and B pass. If the request was posted or voided
    // meanwhile, no row is at "N", the count is 0 and the posting stops.
    refuseIf(marked < products.size(), requestNoLongerPending);
    db.run("update inaumovint set cestadomov = 'U' where cllavedocu = :key and cestadomov = 'N'",
           {{"key", t.request.requestKey}});
}

/// The installations that post a request directly mark it processed once, while it still is not.
void markRequestProcessed(TransferPosting& t) {
    // Marks all rows of the request whatever lines are being posted, and leaves cestadomov alone.
    // Type, origin and destination must match as well as the key, so a request whose warehouses
    // were changed on the form finds no row and is refused.
    const int marked = t.session.db.orSay(movementNotSaved)
                           .run("update inaumovint set ccondimovi = 'P' where cllavedocu = :key and ccodmovinv = "
                                ":type and ccodbodego = :origin and ccodbodega = :destination and ccondimovi = 'N'",
                                {{"key", t.request.requestKey},
                                 {"type", t.request.ccodmovinv},
                                 {"origin", t.origin.code},
                                 {"destination", t.destination.code}});
    refuseIf(marked == 0, requestNoLongerPending);
}

/// The locks before the counters: the products and the stock that they move.
void lockAndMove(TransferPosting& t) {
    // The products come first: moveStock works on this object, and the warehouses are read once it
    // holds its locks.
    step(movementNotSaved.text, [&] { t.stock.emplace(t.session, StockPosting::productsOf(t.request.lines)); });
    readWarehouses(t);
    moveStock(t);
}

/// The rows of a loaded request: the destination's of each line, under the request's key and account.
void recordRequestRows(TransferPosting& t, const QString& account) {
    // Dated by the work date without a time; no row is written for the origin.
    const QDateTime day(t.session.workDate(), {});
    for (std::size_t index = 0; index < t.request.lines.size(); ++index) {
        StockMovement row = destinationRow(t, index, t.posted.key, day);
        // Replaces the columns of destinationRow to put in the account stored with the request
        // instead of the one the warehouse has now. The customer is kept only for a consignment
        // destination.
        row.otherColumns = {{"ccodbodego", t.origin.code},
                            {"ccuentacon", account},
                            {"ccodcentro", t.destination.centre},
                            {"cidcliente", t.destination.keepsConsignment ? t.request.cidcliente.trimmed() : ""}};
        t.stock->record(row);
    }
}

/// What sets the two ways of posting a transfer apart: the statements that they run under the counters, whether
/// they need lines and write the entry, and their own steps among the shared ones.
struct TransferWay {
    // Passed to Transaction when post opens it. It has to be looked at again when a way gains or
    // loses a statement.
    int requestsUnderCounters;
    bool needsLines;
    bool writesEntry;
    /// Inside the transaction, after the right and before the locks.
    std::function<void(TransferPosting&)> read;
    /// The movement's key, before the entry's number.
    std::function<void(TransferPosting&)> key;
    /// The request's rows and the movement rows, before the stock is written.
    std::function<void(TransferPosting&)> record;
};

/// The steps of every transfer, in their order, in one transaction: the checks, the right, the locks and the stock
/// moved, the entry, the numbers, the rows, the stock written and the journal.
PostedTransfer post(Session& session, const TransferRequest& request, const TransferWay& way) {
    // These two checks run before the transaction opens, so a form left incomplete is refused
    // without starting one.
    checkTransfer(session, request);
    refuseIf(way.needsLines && request.lines.empty(), "Debe agregar artículos para realizar el traslado interbodega.");
    Transaction transaction(session.db, {.requestsUnderCounters = way.requestsUnderCounters});
    // Read inside the transaction, ahead of the locks, so a user without the right does not lock
    // stock.
    requirePostingRight(session, request.right);
    TransferPosting t(session, request);
    way.read(t);
    lockAndMove(t);
    // Built before any number is taken, so a wrong account or a product without cost stops the
    // posting while the counters are still untouched.
    if (way.writesEntry)
        buildEntry(t);
    // The key and the entry number must both exist before record, which writes them into the
    // movement rows.
    way.key(t);
    takeEntryNumber(t);
    way.record(t);
    step(movementNotSaved.text, [&] { t.stock->write(); });
    if (way.writesEntry)
        writeJournal(t);
    // The one place where the work becomes lasting; a refusal thrown by a step above leaves post
    // before it.
    transaction.commit();
    return t.posted;
}

} // namespace

// Also the first step of saveTransferRequest, so a request meets the same refusals as a posting.
// Lines are not looked at here; post does that where the way needs them.
void checkTransfer(Session& session, const TransferRequest& request) {
    refuseIf(request.ccodmovinv.trimmed().isEmpty(), "Debe seleccionar el tipo de movimiento");
    refuseIf(request.ccodbodego.trimmed().isEmpty(), "Debe seleccionar la bodega de origen");
    refuseIf(request.ccodbodega.trimmed().isEmpty(), "Debe seleccionar la bodega de destino");
    refuseIf(same(request.ccodbodego, request.ccodbodega), "La bodega de origen y destino deben ser diferentes");
    // Read from the table, not taken from the form, since the request carries no such flag.
    const bool consignment =
        session.db.value("select cmanconsig from inbodegas where ccodbodega = :code", {{"code", request.ccodbodega}})
            .yes();
    refuseIf(consignment && request.cidcliente.trimmed().isEmpty(),
             Message("Debe seleccionar un cliente para asignarle los productos en la bodega de productos consignados.",
                     Icon::Warning, "cmdprocesar.click"));
}

PostedTransfer postTransfer(Session& session, const TransferRequest& request) {
    return post(
        session, request,
        {.requestsUnderCounters = 7,
         .needsLines = true,
         .writesEntry = !session.startsAs(transfersWithoutEntry),
         .read =
             [](TransferPosting& t) {
                 // The server is asked for its time only when the rows will use it.
                 if (t.request.newLogic && t.session.fnc_eselcliente(transferRowsTimed))
                     t.moment = serverNow(t.session);
             },
         .key =
             [](TransferPosting& t) {
                 step(movementNotSaved.text, [&] {
                     const std::optional<qint64> number =
                         takeNumber(t.session.db, movementCounter(t.request.ccodmovinv, Counter::Holds::LastUsed));
                     refuseIf(!number, Message(QString(), Icon::Stop));
                     // The key is made from the number just taken for this movement type, so every
                     // row of the transfer shares it.
                     t.posted.key = numberedMovementKey("IN", t.request.ccodmovinv, *number);
                 });
             },
         .record =
             [](TransferPosting& t) {
                 // An empty key means lines typed in by hand, with no request to mark. A request
                 // is marked before its movement rows are recorded, so one that is no longer
                 // pending stops the posting first.
                 if (!t.request.requestKey.isEmpty())
                     t.session.startsAs(requestsPostedDirectly) ? markRequestProcessed(t) : markRequestPosted(t);
                 recordDirectRows(t);
             }});
}

PostedTransfer postLoadedRequest(Session& session, const TransferRequest& request) {
    // Shared by the three steps below through references: read fills it, key and record use it. It
    // is safe to dereference there only because read refuses when it is still empty, and it
    // outlives them because post returns before this function does.
    std::optional<Row> stored;
    return post(session, request,
                {.requestsUnderCounters = 6,
                 .needsLines = false,
                 .writesEntry = true,
                 .read =
                     [&stored](TransferPosting& t) {
                         // Having no lines is refused here, together with a missing key or an
                         // unknown request, which is why needsLines is false for this way.
                         if (!t.request.requestKey.isEmpty() && !t.request.lines.empty())
                             stored = t.session.db.row(dialect::firstRows(
                                 Sql("select cllavedocu, ccuentacon from inaumovint where cllavedocu = :key order by "
                                     "cnumproduc",
                                     {{"key", t.request.requestKey}})));
                         refuseIf(!stored,
                                  Message("Movimiento no autorizado", Icon::Information, "Mensaje del Sistema"));
                     },
                 .key = [&stored](TransferPosting& t) { t.posted.key = stored->text("cllavedocu"); },
                 .record =
                     [&stored](TransferPosting& t) {
                         // Marks by cestadomov in every installation, including those where
                         // postTransfer would use ccondimovi.
                         markRequestPosted(t);
                         recordRequestRows(t, stored->text("ccuentacon"));
                     }});
}

// Writes only to inaumovint: no stock moves and no entry number is taken. The stock is therefore
// not tested against the origin until the request is posted.
QString saveTransferRequest(Session& session, const TransferRequest& request) {
    checkTransfer(session, request);
    Transaction transaction(session.db, {.requestsUnderCounters = 3});
    requirePostingRight(session, request.right);
    const Statements db = session.db.orSay(movementNotSaved);
    const Warehouse destination = readWarehouse(session, request.ccodbodega);
    // Keyed by the upper-case code, and searched the same way below, so a line typed as "ab1"
    // finds the product stored as "AB1".
    std::map<QString, Decimal> costs;
    // Without lines there are no codes to put in the list of the query.
    if (!request.lines.empty()) {
        for (const Row& row : db.query("select cnumproduc, npreciouni from inproducto where cnumproduc in (:codes)",
                                       {{"codes", StockPosting::productsOf(request.lines)}}))
            costs[row.text("cnumproduc").toUpper()] = row.number("npreciouni");
    }
    const std::optional<qint64> number = takeNumber(db, movementCounter(request.ccodmovinv, Counter::Holds::LastUsed));
    refuseIf(!number, movementNotSaved);
    const QString key = numberedMovementKey("IN", request.ccodmovinv, *number);
    std::vector<Values> rows;
    for (const TransferLine& line : request.lines) {
        const auto cost = costs.find(line.cnumproduc.toUpper());
        // A product that the query did not return has no cost to store, and stops the whole
        // request.
        refuseIf(cost == costs.end(), movementNotSaved);
        // Quantities keep four decimals and the total two: 2.53 units at 1.2 come to 3.036, stored
        // as 3.04. The stock after is worked out from the figure the form showed, not from a
        // locked row, so 4 shown and 2.53 moved give 6.53. The states cestadomov and ccondimovi
        // are not set here and take what the table gives them.
        rows.push_back({{"cllavedocu", key},
                        {"ctipodocum", "IN"},
                        {"ccodmovinv", request.ccodmovinv},
                        {"cnumproduc", line.cnumproduc},
                        {"clote", line.clote.trimmed()},
                        {"cunimedida", line.cunimedida},
                        {"ncantidad", line.ncantidad.rounded(4)},
                        {"ccodbodega", request.ccodbodega},
                        {"ccodbodego", request.ccodbodego},
                        {"dfechamovi", QDateTime(session.workDate(), {})},
                        {"npreciouni", cost->second},
                        {"npreciotot", (cost->second * line.ncantidad).rounded(2)},
                        {"nprecioant", cost->second},
                        {"npreciodes", cost->second},
                        {"nexistante", line.nexistante.rounded(4)},
                        {"nexistdesp", (line.nexistante + line.ncantidad).rounded(4)},
                        {"ccuentacon", destination.account},
                        {"ctipasient", request.ctipasient},
                        {"cnumasient", ""},
                        {"cdescripci", movementText(request, destination, line)},
                        {"ccodigousu", session.vpbc_codusuario},
                        {"cidcliente", destination.keepsConsignment ? request.cidcliente.trimmed() : ""},
                        {"cobservaci", request.cobservaci}});
    }
    db.insertAll("inaumovint", rows);
    transaction.commit();
    return key;
}

void voidTransferRequest(Session& session, const QString& key, const QString& ccodmovinv, const QString& ccodbodego,
                         const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // Only rows at "N" become "A"; those already posted, dropped or voided keep their state. The
    // type and origin must match too, so a key combined with another origin voids nothing and is
    // refused.
    const int voided = session.db.run("update inaumovint set cestadomov = 'A' where cllavedocu = :key and "
                                      "cestadomov = 'N' and ccodmovinv = :type and ccodbodego = :origin",
                                      {{"key", key}, {"type", ccodmovinv}, {"origin", ccodbodego}});
    refuseIf(voided == 0, requestNoLongerPending);
    transaction.commit();
}

std::optional<std::pair<QString, QString>> nextPendingRequest(Session& session, const QString& ccodbodega) {
    const QString processed = session.startsAs(requestsPostedDirectly) ? " and ccondimovi = 'N'" : "";
    // Grouping turns the rows of a request into one, and the order is by name and then key, not by
    // date. Calling again without posting or voiding the request answers the same one.
    const std::optional<Row> row = session.db.row(dialect::firstRows(
        Sql("select cnombrsoli, cllavedocu from inaumovint where ccodbodega = :warehouse and cestadomov = 'N'" +
                processed + " group by cnombrsoli, cllavedocu order by cnombrsoli, cllavedocu",
            {{"warehouse", ccodbodega}})));
    if (!row)
        return std::nullopt;
    // The key goes first although the query selects the name first; loadPending passes the pair on
    // in this order.
    return std::pair{row->text("cllavedocu"), row->text("cnombrsoli")};
}

} // namespace nivar
