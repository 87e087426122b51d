/*
 * Saves, processes and voids requisitions, each in one transaction that carries the stock, the
 * cost layers, the journal entry, the header and the movements together. Saving and processing
 * share two halves: the first locks the products, checks the lines and issues the stock; the
 * second takes the remaining numbers and writes the rows. They differ in the requisition's number,
 * which a save takes from the counter and a processing inherits from its request. Voiding starts
 * from the stored rows instead, gives the stock back and reverses the entry.
 */
#include "inventory/requisition_posting.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"
#include "ledger/chart_of_accounts.h"
#include "stock/stock_posting.h"

namespace nivar {
namespace {

/// Installations whose requisition entries carry the cost centre on the expense lines.
NIVAR_QUIRK(requisitionCentreOnExpenses, "0475", "0044");
/// Installations whose processing refuses a request whose requisition was already saved.
NIVAR_QUIRK(requestsCheckedBeforeProcessing, "0032");

// Entry texts are cut to these lengths before they are written.
constexpr int textWidth = 120;
constexpr int secondDescriptionWidth = 200;
constexpr auto numberingRoutine = "Usp_Sel_Inventario_GetConsRequisic_Filter";
constexpr auto validationRoutine = "Usp_Sel_Inventario_ValConsRequisic_Filter";

// Saving takes its number here and processing raises the same counter, so that a later save does
// not give out a number that a processed request has used.
const Counter requisitionCounter{"inparametr", "nconsrequi"};

// The row is picked by the centre's code, so each centre counts on its own.
Counter centreCounter(const QString& centre) {
    return {"cocentcost", "cconsecuti", {{"ccodcentro", centre}}, Counter::Holds::Next, 15};
}

/// A refusal of one line, which names its product.
Message ofLine(const RequisitionLine& line, const QString& text) {
    return Message(text + "\n\nProducto " + line.cnumproduc.trimmed() + " " + line.cnomproduc.trimmed(), Icon::Warning);
}

/// A requisition on its way into the books: what its steps hand each other.
struct RequisitionPosting {
    // Both arguments are kept by reference: the caller's request has to stay alive and unchanged
    // until the posting is done.
    RequisitionPosting(Session& session, const RequisitionRequest& request) : session(session), request(request) {}

    Session& session;
    const RequisitionRequest& request;
    // One moment for the entry and all movements of the requisition.
    QDateTime moment;
    // Empty until prepare fills it; the steps after that use it without asking.
    std::optional<StockPosting> stock;
    ChartOfAccounts chart{session, ChartOfAccounts::OlderSuite::TakesAnyAccount};
    /// The stock of each line's row before it, in the order of the lines.
    std::vector<Decimal> before;
    // Filled step by step: the number first, then the stocks, the consecutive and the entry.
    PostedRequisition posted;
};

/// Each line against the locked stock and the chart, before any number is taken.
void checkLines(RequisitionPosting& r) {
    // Both accounts of every line are loaded in one go, before the loop that asks about them.
    QStringList accounts;
    for (const RequisitionLine& line : r.request.lines)
        accounts += {line.ccuentacon, line.ccuentabod};
    r.chart.load(accounts);
    for (const RequisitionLine& line : r.request.lines) {
        refuseIf(line.ncantidad <= 0, ofLine(line, "La cantidad solicitada debe ser mayor a cero"));
        refuseIf(!r.stock->product(line.cnumproduc), ofLine(line, "El producto seleccionado no existe"));
        const StockPlace place{line.ccodbodega, line.cnumproduc, ""};
        // An empty answer means that the warehouse has no row for the product, which is refused
        // even where going beyond the stock is allowed; a row that holds zero is a different case
        // and goes on to the next check.
        const std::optional<Decimal> onHand = r.stock->onHand(place);
        refuseIf(!onHand, ofLine(line, "El producto seleccionado no existe en la bodega seleccionada"));
        // Only the text of the line's message is taken over, so that this refusal can show the
        // stop icon instead of the warning.
        refuseIf(!r.session.fnc_eselcliente(requisitionsBeyondStock) && *onHand < line.ncantidad,
                 Message(ofLine(line, "La cantidad excede la existencia.").text, Icon::Stop));
        refuseIf(!r.chart.takesPostings(line.ccuentacon),
                 ofLine(line, "La cuenta contable del tipo de gasto es incorrecta"));
        refuseIf(!r.chart.takesPostings(line.ccuentabod),
                 ofLine(line, "La cuenta contable de la bodega es incorrecta"));
        // Lines of one product and warehouse follow each other's stock.
        r.before.push_back(*onHand);
        // Taken off at once so that the next line sees it. With 10 in stock, lines of 4 and 5 find
        // 10 and 6; lines of 6 and 5 find 10 and 4, and the second is refused unless the
        // installation may go beyond the stock.
        r.stock->add(place, -line.ncantidad);
    }
}

/// The stock rows moved by checkLines, and the layers of "F" and "L" products, each as far as they hold.
void issueFromLayers(RequisitionPosting& r) {
    for (const RequisitionLine& line : r.request.lines) {
        // The product is read without a check because checkLines has already refused a line whose
        // product does not exist; this step must therefore stay after it.
        const QString valuation = r.stock->product(line.cnumproduc)->text("ctipvaluac").left(1).toUpper();
        if (isCostedByLayers(valuation))
            r.stock->layers().takeWhatTheyHold(line.cnumproduc, line.ncantidad, valuation == "L");
    }
}

// The entry and the movement both take their amount from here, so the ledger and the stock agree
// to the cent: 1.3 units at 3.33 make 4.329, booked as 4.33.
Decimal amountOf(const RequisitionLine& line) {
    return (line.npreciouni * line.ncantidad).rounded(2);
}

/// The centre's consecutive, from its locked row; a centre without a row keeps none.
void takeCentreConsecutive(RequisitionPosting& r) {
    // Without this option the consecutive stays as it was, and writeHeader does not name its
    // column.
    if (!r.request.centreConsecutive)
        return;
    const std::optional<qint64> taken = takeNumber(r.session.db.orSay(Message("{error}", Icon::Warning, "CONTROL")),
                                                   centreCounter(r.request.ccodcentro));
    // Stored as text of fifteen digits: 42 becomes 000000000000042.
    if (taken)
        r.posted.cconsecuti = zeroPadded(*taken, 15);
}

// Sets the entry's whole key, type and number, which the journal entry, the header and each
// movement then carry. It has to run before all three.
void takeEntryNumber(RequisitionPosting& r) {
    const Message missing("No fue posible cargar el número de asiento", Icon::Warning);
    r.posted.entry = takeEntryNumberOr(r.session.db.orSay(missing), r.request.ctipasient, missing);
}

// Each line gives a debit to its expense account and a credit to its warehouse's account for the
// same amount, so the entry balances line by line. Lines that share an account are not merged.
void writeEntryOf(RequisitionPosting& r) {
    const QString number = QString::number(r.posted.nconsrequi);
    const bool centreOnExpenses = r.session.fnc_eselcliente(requisitionCentreOnExpenses);
    JournalLines lines({.reference = "REQ-" + number, .associate = ""});
    for (const RequisitionLine& line : r.request.lines) {
        const Decimal amount = amountOf(line);
        JournalLine& debit =
            lines.debit(line.ccuentacon, amount,
                        (r.request.cdescentro.trimmed() + ". " + line.cdesbodega.trimmed()).left(textWidth));
        // Set on the debit just added, before the credit follows; the credit never carries the
        // centre. The void asks about the same installations when it copies the centre back.
        if (centreOnExpenses)
            debit.costCentre = r.request.ccodcentro;
        lines.credit(line.ccuentabod, amount,
                     (r.request.cdescentro.trimmed() + ". " + line.cdescgasto.trimmed()).left(textWidth));
    }
    explaining(Message("No fue posible guardar el encabezado del asiento", Icon::Warning), [&] {
        writeEntry(
            r.session,
            {.key = r.posted.entry,
             .description = "Requisicion No. " + number,
             .secondDescription = ("Centro de Costo " + r.request.cdescentro.trimmed()).left(secondDescriptionWidth),
             .date = r.moment},
            lines, {.underOlderSuite = true});
    });
}

/// The header, with the request of the same number marked processed; a request being processed is closed by its
/// processing, once the closing is confirmed.
void writeHeader(RequisitionPosting& r, qint64 fromRequest) {
    // The status "N" is what voidRequisition looks for when it claims the header. The quotes are
    // taken out of the notes before the cut, so the 500 characters count only what is kept.
    Values header{{"nconsrequi", r.posted.nconsrequi},
                  {"dfecharequ", r.request.dfecharequ},
                  {"ccodcentro", r.request.ccodcentro},
                  {"cnotarequi", withoutCharacters(r.request.cnotarequi, "'\"").left(500)},
                  {"cnomretira", r.request.cnomretira.left(150)},
                  {"ccodigousu", r.session.vpbc_codusuario},
                  {"cstatusreq", "N"},
                  {"ctipasient", r.posted.entry.ctipasient},
                  {"cnumasient", r.posted.entry.cnumasient},
                  {"nconsresol", fromRequest}};
    // Not every database has these two columns, and an insert that names a missing one would fail,
    // so both are looked up first.
    Catalogue& catalogue = r.session.catalogue;
    if (catalogue.fnc_existecampotabla("inrequisic", "cdescripci") &&
        catalogue.fnc_existecampotabla("inrequisic", "cdescgasto")) {
        header.push_back({"cdescripci", r.request.cdescripci});
        header.push_back({"cdescgasto", r.request.cdescgasto});
    }
    if (r.request.centreConsecutive)
        header.push_back({"cconsecuti", r.posted.cconsecuti});
    r.session.db.orSay(Message("No fue posible guardar el encabezado de la requisición", Icon::Warning))
        .insert("inrequisic", header);
    // A plain save passes 0 and closes the request that has its own number; when there is none,
    // the update changes nothing. A processing skips this, as processRequest closes the request
    // itself after its validation.
    if (fromRequest == 0)
        r.session.db.orSay(Message("{error}", Icon::Stop))
            .run("update inrequisol set cstatussol = 'N' where nconsresol = :number",
                 {{"number", r.posted.nconsrequi}});
}

/// One "RE" row a line, and the stock and layers.
void writeLines(RequisitionPosting& r) {
    // voidRequisition builds the same key to find these rows again, so the two must change
    // together.
    const QString key = requisitionMovementKey("RE", r.posted.nconsrequi);
    // The index also reads r.before and nexistdesp, which hold one entry for each line in the
    // request's order.
    for (qsizetype index = 0; index < std::ssize(r.request.lines); ++index) {
        const RequisitionLine& line = r.request.lines[index];
        // An issue leaves the unit cost as it was, so the cost before and after are both the
        // line's price.
        r.stock->record({.place = {line.ccodbodega, line.cnumproduc, ""},
                         .unit = line.cunimedida,
                         .movementType = r.request.cmovirequi,
                         .kind = "RE",
                         .documentKey = key,
                         .date = r.moment,
                         .quantity = line.ncantidad,
                         .unitCost = line.npreciouni,
                         .totalCost = amountOf(line),
                         .stockBefore = r.before[index],
                         .stockAfter = r.posted.nexistdesp[index],
                         .costBefore = line.npreciouni,
                         .costAfter = line.npreciouni,
                         .entry = r.posted.entry,
                         .description = "Requisición " + zeroPadded(r.posted.nconsrequi, 15),
                         .user = r.session.vpbc_codusuario,
                         .otherColumns = {{"ccuentacon", line.ccuentacon},
                                          {"ccodbodego", ""},
                                          {"cconcgasto", line.cconcgasto},
                                          {"ccodcentro", r.request.ccodcentro},
                                          {"nconsrequi", r.posted.nconsrequi}}});
    }
    explaining(Message("No fue posible guardar el detalle de la requisición", Icon::Warning),
               [&] { r.stock->write(); });
}

/// Everything of a requisition before its counters: the clock, the products' locks, the lines and the layers.
void prepare(RequisitionPosting& r) {
    // The day is the session's working date, the hour the server's: someone working on yesterday's
    // date at 14:20 posts at 14:20 of yesterday.
    r.moment = QDateTime(r.session.workDate(), serverNow(r.session).time());
    r.stock.emplace(r.session, StockPosting::productsOf(r.request.lines));
    // The check comes first because the layers are issued by product and quantity, which it has
    // just confirmed.
    checkLines(r);
    issueFromLayers(r);
}

/// The steps that carry the number, after the requisition's own counter.
void writeRequisition(RequisitionPosting& r, qint64 fromRequest) {
    r.posted.nexistante = r.before;
    // Continues the example of checkLines: stocks of 10 and 6 before lines of 4 and 5 leave 6 and
    // 1.
    for (qsizetype index = 0; index < std::ssize(r.request.lines); ++index)
        r.posted.nexistdesp.push_back(r.before[index] - r.request.lines[index].ncantidad);
    // The order matters: the entry needs its number, the header stores both the consecutive and
    // the entry's key, and the movements carry that key too. Saving and processing both arrive
    // here holding the row of inparametr, so they take the counters in the same order and wait for
    // each other instead of blocking each other.
    takeCentreConsecutive(r);
    takeEntryNumber(r);
    writeEntryOf(r);
    writeHeader(r, fromRequest);
    writeLines(r);
}

// Tells whether a header with that number is stored, whatever its status; a voided requisition
// counts as well. A database error becomes a refusal that the user can read.
bool requisitionExists(Session& session, qint64 number) {
    try {
        return session.db.has("inrequisic", {{"nconsrequi", number}});
    } catch (DbError&) {
        throw Refusal(
            stop("Inconsistencia al consultar el consecutivo ingresado de la requisicion.", "Mensaje del Sistema"));
    }
}

} // namespace

// Needs no database, so it runs before a transaction is opened. Codes and names made only of
// spaces count as missing, and the first thing missing is the one reported.
void checkRequisition(const RequisitionRequest& request) {
    refuseIf(request.ccodcentro.trimmed().isEmpty(),
             Message("No ha seleccionado el centro de costo de la requisición", Icon::Warning));
    refuseIf(request.cnomretira.trimmed().isEmpty(),
             Message("No ha seleccionado la persona que retira la mercadería", Icon::Warning));
    refuseIf(request.lines.empty(),
             Message("No ha incluido el detalle de los productos de la requisición", Icon::Warning));
}

PostedRequisition saveRequisition(Session& session, const RequisitionRequest& request) {
    checkRequisition(request);
    Transaction transaction(session.db, {.requestsUnderCounters = 9});
    requirePostingRight(session, request.right);
    RequisitionPosting r(session, request);
    prepare(r);
    // Taken only after prepare, so a line that is refused uses up no number and the counter's row
    // is held just for the writes that follow.
    const std::optional<qint64> number = takeNumber(session.db, requisitionCounter);
    refuseIf(!number, Message("No se han definido los parametros de inventarios", Icon::Warning));
    r.posted.nconsrequi = *number;
    // The 0 says that no request stands behind this requisition; it is stored in nconsresol and
    // decides how writeHeader treats the request.
    writeRequisition(r, 0);
    transaction.commit();
    return r.posted;
}

// Turns a stored request into a requisition of the same number and then closes the request. The
// result tells the two apart: written when the requisition was saved by this call, closed when the
// request was marked processed.
ProcessedRequest processRequest(Session& session, const RequisitionRequest& request, qint64 number, bool validated) {
    // These installations refuse at once. Elsewhere a requisition already saved does not stop the
    // call: it is not written again, and the request can still be closed.
    if (session.fnc_eselcliente(requestsCheckedBeforeProcessing))
        refuseIf(requisitionExists(session, number), stop("La requisición ya fue ingresada.", "Mensaje del Sistema"));
    // The value that the counter must reach at least. For request 120 it is 121; an answer of 125
    // from the routine lifts it to 125, while 118, zero or no row leaves 121.
    qint64 next = number + 1;
    if (validated) {
        const Table answer = session.db.call(numberingRoutine, {next});
        if (!answer.empty() && answer.front().number("nconsrequi") > 0)
            next = std::max(next, answer.front().integer("nconsrequi"));
    }
    checkRequisition(request);

    ProcessedRequest processed;
    Transaction transaction(session.db, {.requestsUnderCounters = 13});
    requirePostingRight(session, request.right);
    RequisitionPosting r(session, request);
    r.posted.nconsrequi = number;
    prepare(r);
    // The parameters' row first among the counters: two workstations processing one request take turns here, and
    // the second finds the requisition saved.
    session.db.query(dialect::locked("select nconsrequi from inparametr"));
    session.db.connection().takingCounter();
    // Asked under the lock, because an answer obtained before it could be out of date by now.
    processed.written = !requisitionExists(session, number);
    if (processed.written)
        writeRequisition(r, number);
    // Without validation the request is closed in every case; with it, the routine's answer
    // decides.
    processed.closed = true;
    if (validated) {
        try {
            // The routine runs in a nested transaction that is never committed, so a failed call
            // can be caught here while the outer transaction still goes on to its commit.
            const Transaction probe(session.db);
            const Table answer =
                session.db.call(validationRoutine, {number, r.posted.entry.cnumasient, r.posted.entry.ctipasient});
            // The routine has to return a row with ncantrequi above zero; no row at all counts as
            // not confirmed.
            processed.closed = !answer.empty() && answer.front().number("ncantrequi") > 0;
        } catch (DbError&) {
            // The requisition is still committed; only the request stays open, and the notice goes
            // back to the caller to be shown.
            processed.closed = false;
            processed.notice =
                stop("Se produjo una inconsistencia al validar la requisición procesada.", "Mensaje del Sistema");
        }
    }
    // The request and the counter change together, so an unconfirmed processing leaves both as
    // they were.
    if (processed.closed) {
        session.db.run("update inrequisol set cstatussol = 'N' where nconsresol = :number", {{"number", number}});
        raiseAtLeast(session.db, requisitionCounter, next);
    }
    transaction.commit();
    // When nothing was written, this holds the number alone, without entry, consecutive or stocks.
    processed.requisition = r.posted;
    return processed;
}

// Voids in the order locks, claim, stock, entry, movements. The new entry takes the type passed
// in, not that of the entry it reverses, and any refusal leaves before the commit, so a
// half-voided requisition is not stored.
VoidedRequisition voidRequisition(Session& session, qint64 nconsrequi, const QString& ctipasient,
                                  const QString& cmovimanul) {
    refuseIf(nconsrequi == 0, Message("No ha seleccionado la requisición", Icon::Warning));
    const QString failed = "No fue posible anular la requisición seleccionada";
    const Message headerFailed("No fue posible anular el encabezado de la requisición", Icon::Warning);
    const Message movementFailed("No fue posible generar el movimiento de anulación", Icon::Warning);
    const Message entryFailed("No fue posible guardar el asiento contable", Icon::Warning);
    Transaction transaction(session.db, {.requestsUnderCounters = 4});
    VoidedRequisition voided;
    // Set inside the step and read in the catch at the end, where it replaces the general refusal
    // with one that says what happened.
    bool alreadyVoided = false;
    try {
        step(failed, [&] {
            const QDateTime moment(session.workDate(), serverNow(session).time());
            // The stored lines, never the screen's. The products are locked before the header is claimed, as the
            // period's closing locks them before the requisitions.
            const QString key = requisitionMovementKey("RE", nconsrequi);
            // The result is walked twice below, once for the stock and once for the movements, and
            // both walks must meet the rows in the same order.
            const Table lines = explaining(movementFailed, [&] {
                return session.db.query("select cnumproduc, ccodbodega, cunimedida, ncantidad, npreciouni, npreciotot, "
                                        "ccuentacon from inmovinven where cllavedocu = :key and ctipodocum = 'RE' "
                                        "order by cnumproduc, ccodbodega",
                                        {{"key", key}});
            });
            // Declared outside the wrapped call because the rest of the void goes on using it.
            std::optional<StockPosting> stock;
            explaining(movementFailed, [&] {
                stock.emplace(session,
                              StockPosting::productsOf(lines, [](const Row& line) { return line.text("cnumproduc"); }));
            });

            // The claim: of two workstations, or of a screen loaded before the closing, only one finds it still "N".
            const std::optional<Row> header =
                session.db.orSay(headerFailed)
                    .row(dialect::returning(Sql("update inrequisic set cstatusreq = 'A', cusuaanula = :user "
                                                "where nconsrequi = :number and cstatusreq = 'N'",
                                                {{"user", session.vpbc_codusuario}, {"number", nconsrequi}}),
                                            "ctipasient, cnumasient"));
            // No row comes back when the number does not exist or its status is no longer "N"; the
            // query below tells a requisition already voided from the other cases.
            if (!header) {
                // Voided meanwhile at another workstation, whose screen still showed it in force.
                alreadyVoided =
                    session.db.orSay(headerFailed)
                        .value("select cstatusreq from inrequisic where nconsrequi = :number", {{"number", nconsrequi}})
                        .text() == u"A";
                throw Refusal(headerFailed);
            }
            session.db.orSay(Message("{error}\n\n" + headerFailed.text, Icon::Stop))
                .run("update inrequisol set cstatussol = 'A' where nconsresol = :number", {{"number", nconsrequi}});
            // The key of the entry to reverse; the reversal gets its own key in voided.entry.
            const EntryKey source{header->text("ctipasient"), header->text("cnumasient")};

            std::vector<Decimal> before;
            std::vector<NewLayer> returned;
            for (const Row& line : lines) {
                const StockPlace place{line.text("ccodbodega"), line.text("cnumproduc"), ""};
                const std::optional<Decimal> onHand = stock->onHand(place);
                refuseIf(!onHand, movementFailed);
                // Kept before the quantity is added back. With 5 in stock, stored lines of 4 and 3
                // for one product and warehouse find 5 and 9, and leave 9 and 12.
                before.push_back(*onHand);
                stock->add(place, line.number("ncantidad"));
                // Products not costed by layers only get their stock back.
                if (isCostedByLayers(stock->product(place.product)->text("ctipvaluac")))
                    returned.push_back({.product = place.product,
                                        .quantity = line.number("ncantidad"),
                                        .unitCost = line.number("npreciouni"),
                                        .date = moment,
                                        .documentKey = requisitionMovementKey("AR", nconsrequi)});
            }
            explaining(movementFailed, [&] { stock->layers().giveBackIssued(returned); });

            // Only the entry's unposted lines are reversed: once posted, the ledger has taken it over.
            const Table stored = explaining(entryFailed, [&] {
                return session.db.query("select ccuentacon, ctipomovim, nmontomovi, cdocurefer, cdetalleli, ccodcentro "
                                        "from codesgnoapli" +
                                        where(equal(source.columns())) + " order by nidlinea");
            });
            // Also met when the entry has been posted and its lines have left this table. The
            // claim and the stock changes above are then not committed either.
            refuseIf(stored.empty(), stop("No existe el detalle del asiento contable de la requisición"));
            const bool withCentre = session.fnc_eselcliente(requisitionCentreOnExpenses);
            JournalLines original;
            for (const Row& line : stored) {
                // Rebuilt with the stored sides and amounts; reversed() swaps them when the entry
                // is written. The prefix goes on before the cut, so of a long detail the first 110
                // characters remain.
                original.add({.account = line.text("ccuentacon"),
                              .side = sideOfCode(line.text("ctipomovim")),
                              .amount = line.number("nmontomovi"),
                              .text = ("Anulación " + line.text("cdetalleli").trimmed()).left(textWidth),
                              .reference = line.text("cdocurefer").trimmed(),
                              .associate = "",
                              .costCentre = withCentre ? line.text("ccodcentro").trimmed() : QString()});
            }

            const Message numberFailed(
                "No fue posible cargar el número de asiento\n\nNo fue posible obtener el número de asiento contable",
                Icon::Warning);
            voided.entry = takeEntryNumberOr(session.db.orSay(numberFailed), ctipasient, numberFailed);

            // A second pass, because the movements carry the new entry's key, and that number is
            // taken only once the stock and the old entry have passed their checks.
            qsizetype index = 0;
            for (const Row& line : lines) {
                const Decimal quantity = line.number("ncantidad");
                // Quantity, price and total are copied from the stored movement, not worked out
                // again, so the two cancel exactly.
                stock->record({.place = {line.text("ccodbodega"), line.text("cnumproduc"), ""},
                               .unit = line.text("cunimedida"),
                               .movementType = cmovimanul,
                               .kind = "AR",
                               .documentKey = requisitionMovementKey("AR", nconsrequi),
                               .date = moment,
                               .quantity = quantity,
                               .unitCost = line.number("npreciouni"),
                               .totalCost = line.number("npreciotot"),
                               .stockBefore = before[index],
                               .stockAfter = before[index] + quantity,
                               .costBefore = line.number("npreciouni"),
                               .costAfter = line.number("npreciouni"),
                               .entry = voided.entry,
                               .otherColumns = {{"ccuentacon", line.text("ccuentacon")},
                                                {"ccodbodego", ""},
                                                {"nconsrequi", nconsrequi}}});
                // Keeps step with before, which has one stock for each row of lines.
                ++index;
            }
            explaining(movementFailed, [&] { stock->write(); });
            explaining(
                Message("No fue posible guardar el encabezado del asiento\n\n" + entryFailed.text, Icon::Warning), [&] {
                    writeEntry(session,
                               {.key = voided.entry,
                                .description = "Anulación de Requisicion No. " + QString::number(nconsrequi),
                                .date = moment},
                               original.reversed(),
                               {.mayNotBalanceBecause = "it reverses the requisition's entry line by line",
                                .underOlderSuite = true});
                });
        });
    } catch (const Refusal&) {
        // Only refusals are caught here; when the requisition was not already voided, the original
        // one goes on unchanged.
        refuseIf(alreadyVoided, {"La requisición ya está Anulada", Icon::Warning, "Mensaje del sistema"});
        throw;
    }
    transaction.commit();
    return voided;
}

} // namespace nivar
