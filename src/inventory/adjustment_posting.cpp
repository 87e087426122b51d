/*
 * Posts an inventory adjustment as one transaction: stock movements, product costs, the journal
 * entry and, for exits that ask for it, a supplier debit note. postAdjustment runs the steps in a
 * fixed order, and they hand their results on through one AdjustmentPosting. Accounts and costs
 * are worked out first, then the numbers are taken, and only then are the journal lines built and
 * the movements and journal written. Exits draw their cost from the stock while costing, whereas
 * entries put their stock in while recording. A step that cannot go on throws, and the commit is
 * then not reached.
 */
#include "inventory/adjustment_posting.h"
#include "inventory/inventory_quirks.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "ledger/chart_of_accounts.h"
#include "stock/stock_posting.h"
#include "stock/warehouse_accounts.h"

namespace nivar {
namespace {

constexpr auto debitNoteRoutine = "USP_INS_NOTADBTEMPORAL";

const Message entryNotWritten = stop("No se pudo generar el asiento contable");
const Message movementNotSaved = stop("No se pudo guardar el movimiento de inventario");

/// What the posting works out for one line before anything is written.
struct PostedLine {
    // Points into the request's own lines, so the request has to outlive this record and its lines
    // must not change during the posting.
    const AdjustmentLine* line = nullptr;
    StockPlace place;
    /// The unit cost of the movement: the line's for an entry, the cost consumed for an exit.
    Decimal cost;
    /// The product's cost and total stock, and the stock row's, before this line.
    Decimal costBefore;
    Decimal productStock;
    Decimal stockBefore;
    QString valuation;
    QString category;
    // Empty until takeNumbers assigns it, after the costing.
    QString key;
};

/// An adjustment on its way into the books: what its steps hand each other.
struct AdjustmentPosting {
    AdjustmentPosting(Session& session, const AdjustmentRequest& request) : session(session), request(request) {}

    Session& session;
    const AdjustmentRequest& request;
    /// The server's clock, which dates the layers; the movements take its time of day on the work date.
    QDateTime now;
    QDateTime moment;
    // Filled once the transaction is open. The steps dereference it without a test, so it has to
    // be set before readAccounts runs.
    std::optional<StockPosting> stock;
    ChartOfAccounts chart{session, ChartOfAccounts::OlderSuite::TakesAnyAccount};
    /// The warehouse's `cdesbodega`, `ccuentacon` and `ccodcentro`.
    Row warehouse;
    /// The accounts of the products' categories, by category.
    std::map<QString, Row> categories;
    std::vector<PostedLine> lines;
    JournalLines entry;
    PostedAdjustment posted;

    bool isEntry() const { return request.direction == StockDirection::Entry; }
    // Where this holds, an exit posts the cost typed on the line and not the cost consumed, and
    // its tax amount gets a ledger line of its own.
    bool keepsLineCost() const { return session.fnc_eselcliente(adjustmentDebitNotes); }
    QString warehouseAccount() const { return warehouse.text("ccuentacon"); }
};

/// The warehouse, the products' categories and every account they name, before the counters.
void readAccounts(AdjustmentPosting& a) {
    a.warehouse = readWarehouseAccounts(a.session.db, a.request.ccodbodega, "cdesbodega, ccuentacon, ccodcentro",
                                        stop("No existe la bodega seleccionada"));
    a.categories = readCategoryAccounts(a.session.db, *a.stock, StockPosting::productsOf(a.request.lines),
                                        "ccuentaing, ccuentagas, ccuentaimp");
    // The accounts are collected for one load. Only the movement's own account is tested here;
    // those of the warehouse and the categories are tested in buildEntry, when a line really posts
    // to them.
    QStringList accounts{a.request.ccuentacon, a.warehouseAccount()};
    for (const auto& [code, category] : a.categories)
        accounts += {category.text("ccuentaing"), category.text("ccuentagas"), category.text("ccuentaimp")};
    a.chart.load(accounts);
    refuseIf(!a.chart.takesPostings(a.request.ccuentacon), stop("La cuenta contable del movimiento es incorrecta"));
}

/// Each line against the locked stock: the row must be there, an exit must find what it takes, and its cost is the
/// one its layers or the product's cost give now.
void costLines(AdjustmentPosting& a) {
    for (const AdjustmentLine& line : a.request.lines) {
        const Row* product = a.stock->product(line.cnumproduc);
        refuseIf(!product, movementNotSaved);
        PostedLine posted{.line = &line,
                          .place = {a.request.ccodbodega, line.cnumproduc, line.clote.trimmed()},
                          .costBefore = product->number("npreciouni"),
                          .productStock = product->number("nexistenci"),
                          .valuation = product->text("ctipvaluac").left(1),
                          .category = product->text("ccateprodu").toUpper()};
        // No value means that the stock row is missing, which refuses even an entry; a row that
        // holds zero is accepted. It is read ahead of the move below, so stockBefore is the figure
        // before this line.
        const std::optional<Decimal> onHand = a.stock->onHand(posted.place);
        refuseIf(!onHand, movementNotSaved);
        posted.stockBefore = *onHand;
        if (a.isEntry()) {
            posted.cost = line.npreciouni;
        } else {
            refuseIf(!a.stock->covers(posted.place, line.ncantidad),
                     stop("La existencia en bodega es menor a la cantidad del ajuste."));
            const std::optional<Decimal> cost = a.stock->move({.product = line.cnumproduc,
                                                               .quantity = line.ncantidad,
                                                               .warehouse = a.request.ccodbodega,
                                                               .lot = posted.place.lot});
            // move answers with the cost of the whole quantity, so 10.00 for 3 units gives a unit
            // cost of 3.33. The cost consumed must be above zero even where the line's own cost is
            // the one posted.
            refuseIf(!cost || *cost <= 0, stop("El precio de costo del producto es incorrecto"));
            posted.cost = a.keepsLineCost() ? line.npreciouni : (*cost / line.ncantidad).rounded(2);
        }
        a.lines.push_back(posted);
    }
}

/// A credit-note number or an internal consecutive that another posting took since the field was left.
void refuseTakenNumbers(AdjustmentPosting& a) {
    const AdjustmentRequest& request = a.request;
    // A credit-note number has to be unique only within its movement type, while the internal
    // consecutive below is unique across all movements. The latter is compared in upper case
    // because recordMovements stores it that way.
    if (!request.cnumnoncre.trimmed().isEmpty() &&
        a.session.db.has("inmovinven", {{"cnumeroncr", request.cnumnoncre}, {"ccodmovinv", request.ccodmovinv}}))
        throw Refusal(stop("Ya existe el número '" + request.cnumnoncre + "' asignado a este movimiento"));
    if (!request.cconseajus.trimmed().isEmpty() &&
        a.session.db.has("inmovinven", {{"cconseajus", request.cconseajus.toUpper()}}))
        throw Refusal(stop("Este consecutivo interno ya fue registrado anteriormente", "Mensaje ..."));
}

/// The counters, in the order every posting of the storekeeper takes them: the parameters' row where an internal
/// consecutive must stay unique, the movement type, then the entry type.
void takeNumbers(AdjustmentPosting& a) {
    // The value read is not used; the query is there for its lock. Two postings with a consecutive
    // then pass one after the other, and the second finds the number of the first in
    // refuseTakenNumbers.
    if (!a.request.cconseajus.trimmed().isEmpty())
        a.session.db.query(dialect::locked("select ctipasireq from inparametr"));
    std::optional<qint64> first;
    step(movementNotSaved.text, [&] {
        first = takeNumber(a.session.db, movementCounter(a.request.ccodmovinv, Counter::Holds::LastUsed),
                           int(a.request.lines.size()));
        refuseIf(!first, Message(QString(), Icon::Stop));
    });
    // One block of numbers is taken for all the lines and dealt out in their order: if the first
    // is 41, three lines get 41, 42 and 43. costLines adds one record for each request line, so
    // the two counts agree.
    for (qsizetype index = 0; index < std::ssize(a.lines); ++index)
        a.lines[index].key = numberedMovementKey("AJ", a.request.ccodmovinv, *first + index);
    // Searched only after the counters are taken, because an earlier search could miss a number
    // that another posting was about to store.
    refuseTakenNumbers(a);
    step(entryNotWritten.text, [&] {
        a.posted.entry = takeEntryNumberOr(a.session.db, a.request.ctipasient, Message(QString(), Icon::Stop));
    });
}

QString lineText(const AdjustmentPosting& a) {
    return "Ajuste de inventario en bodega " + a.request.ccodbodega;
}

/// Lines A to D of each line with a cost, from the cost that the movement posts.
void buildEntry(AdjustmentPosting& a) {
    const Message badWarehouseAccount = stop("La cuenta contable de la bodega de origen es incorrecta");
    const Side stockSide = a.isEntry() ? Side::Debit : Side::Credit;
    a.entry = JournalLines(
        {.reference = a.request.ccodbodega, .associate = "", .costCentre = a.warehouse.text("ccodcentro")});
    for (const PostedLine& line : a.lines) {
        // A line without cost, such as an entry at zero, gives no journal lines at all, not even
        // for a change of cost. Its movement is still recorded.
        if (line.cost <= 0)
            continue;
        const Decimal amount = (line.cost * line.line->ncantidad).rounded(2);
        const bool taxed = a.keepsLineCost() && !a.isEntry();
        const Decimal tax = taxed ? line.line->nmtotalimpuestos.rounded(2) : Decimal();
        // The movement's account takes amount and tax together so that the entry balances: for
        // 9.99 with a tax of 1.30 it is debited 11.29, while the warehouse is credited 9.99 and
        // the tax account 1.30.
        a.entry.post(opposite(stockSide), a.request.ccuentacon, amount + tax, lineText(a));
        a.entry.post(stockSide, a.chart.postable(a.warehouseAccount(), badWarehouseAccount), amount, lineText(a));
        if (line.valuation == "C") {
            // Revalues the stock held before the line at the new cost. With 10 units going from
            // 5.00 to 6.00, the warehouse is debited 10.00 against ccuentaing; going from 6.00 to
            // 5.00, it is credited 10.00 against ccuentagas.
            const Decimal change = ((line.cost - line.costBefore) * line.productStock).rounded(2);
            if (!change.isZero()) {
                // The test comes first because at throws for a category that is not in the map; an
                // empty row takes its place.
                const Row category = a.categories.contains(line.category) ? a.categories.at(line.category) : Row();
                const QString& other =
                    a.chart.postable(category.text(change > 0 ? "ccuentaing" : "ccuentagas"),
                                     stop("La cuenta contable para ajuste por cambio de costo no se encuentra."));
                const Side side = change > 0 ? Side::Debit : Side::Credit;
                a.entry.post(side, a.chart.postable(a.warehouseAccount(), badWarehouseAccount), change.abs(),
                             lineText(a));
                a.entry.post(opposite(side), other, change.abs(), "Cambio de costo en bodega " + a.request.ccodbodega);
            }
        }
        if (taxed && tax > 0) {
            const Row category = a.categories.contains(line.category) ? a.categories.at(line.category) : Row();
            a.entry.credit(a.chart.postable(category.text("ccuentaimp"), badWarehouseAccount), tax,
                           "Impuestos calculado del producto: " + line.line->cnumproduc + "-" +
                               line.line->cdescprodu.trimmed());
        }
    }
}

/// The movement rows, the entries' stock and layers, and the products' new costs.
void recordMovements(AdjustmentPosting& a) {
    for (const PostedLine& line : a.lines) {
        const AdjustmentLine& source = *line.line;
        Decimal costAfter = line.cost;
        Decimal total = (line.cost * source.ncantidad).rounded(2);
        Decimal taxColumn = source.nmtoimpues;
        if (a.isEntry()) {
            refuseIf(!a.stock->enterAtCost({.place = line.place,
                                            .quantity = source.ncantidad,
                                            .unitCost = line.cost,
                                            .documentKey = line.key,
                                            .moment = a.now}),
                     movementNotSaved);
            const bool lastCost = line.valuation == "C";
            // The average weighs the product's total stock: 10 units at 5.00 and 5 more at 8.00
            // give 6.00. With valuation "C" the entry's cost simply becomes the product's.
            const Decimal productCost =
                lastCost ? line.cost : weightedAverage(line.productStock, line.costBefore, source.ncantidad, line.cost);
            a.stock->setProduct(source.cnumproduc, {{"npreciouni", productCost}});
            // The movement's cost afterwards weighs only the stock row of this warehouse and lot.
            // If that row held 5 of the 10 units, it records 6.50 while the product gets 6.00.
            if (!lastCost && !a.keepsLineCost())
                costAfter = weightedAverage(line.stockBefore, line.costBefore, source.ncantidad, line.cost);
        }
        // The nmtoimpues column has two meanings. For these exits it holds the tax amount and the
        // total leaves the tax out; otherwise it holds the percentage and the total includes its
        // share, so 9.99 at 13 percent is stored as 11.29.
        if (a.keepsLineCost() && !a.isEntry()) {
            taxColumn = source.nmtotalimpuestos;
        } else {
            total += (total * source.nmtoimpues / 100).rounded(2);
        }
        a.stock->record({.place = line.place,
                         .unit = source.cunimedida,
                         .movementType = a.request.ccodmovinv,
                         .kind = "AJ",
                         .documentKey = line.key,
                         .date = a.moment,
                         .quantity = source.ncantidad,
                         .unitCost = line.cost,
                         .totalCost = total,
                         .stockBefore = line.stockBefore,
                         .stockAfter = line.stockBefore + (a.isEntry() ? source.ncantidad : -source.ncantidad),
                         .costBefore = line.costBefore,
                         .costAfter = costAfter,
                         .entry = a.posted.entry,
                         .description = a.request.cdescripci,
                         .user = a.session.vpbc_codusuario,
                         .otherColumns = {{"ccuentacon", a.warehouseAccount()},
                                          {"ccodbodego", ""},
                                          {"nmtoimpues", taxColumn.rounded(2)},
                                          {"cnumeroncr", a.request.cnumnoncre},
                                          {"ccodcentro", a.warehouse.text("ccodcentro")},
                                          {"cconseajus", a.request.cconseajus.toUpper()}}});
        a.posted.keys += line.key;
    }
    a.stock->write();
}

void writeJournal(AdjustmentPosting& a) {
    // Happens when no line had a cost. The entry number has been taken by then and still stands on
    // the movements, but no journal is written.
    if (a.entry.empty())
        return;
    // Only the first product is named in the description, however many lines there are. front is
    // valid because postAdjustment refuses a request without lines.
    const AdjustmentLine& shown = a.request.lines.front();
    const QString description = a.request.cdescripci + ". Ajuste de inventario en bodega " +
                                a.warehouse.text("cdesbodega") + ". Producto " + shown.cdescprodu.trimmed() + " (" +
                                shown.cnumproduc + ") ";
    a.posted.journalWritten = writeEntry(
        a.session,
        JournalHeader{.key = a.posted.entry, .date = QDateTime(a.session.workDate(), {})}.described(description),
        a.entry, {.underOlderSuite = true});
}

/// The total that the form shows: each line's cost and its percentage.
Decimal adjustmentTotal(const AdjustmentRequest& request) {
    Decimal total;
    for (const AdjustmentLine& line : request.lines) {
        const Decimal cost = line.npreciouni * line.ncantidad;
        total += cost + cost * line.nmtoimpues / 100;
    }
    // Rounded once, on the sum: four lines of 11.2887 make 45.1548 and so 45.15, where rounding
    // line by line would give 45.16.
    return total.rounded(2);
}

/// The note that the supplier's next invoice will carry, inside the adjustment's transaction.
void raiseDebitNote(AdjustmentPosting& a) {
    const QString supplier = a.request.debitNoteSupplier->trimmed();
    refuseIf(supplier.isEmpty(), Message("Selecciono generar nota de débito al proveedor, \ndebe seleccionar un "
                                         "proveedor para continuar",
                                         Icon::Warning));
    // Without the routine in the database the note is skipped and the adjustment still posts. The
    // missing supplier is refused before this, so that rule holds either way.
    if (!a.session.catalogue.fnc_existeusp(debitNoteRoutine))
        return;
    const QString text = a.request.cdescripci.trimmed().isEmpty()
                             ? QString("Salida de inventario que genera nota de débito al proveedor")
                             : a.request.cdescripci;
    const Table answer = a.session.db.call(debitNoteRoutine, {supplier, text, adjustmentTotal(a.request)});
    // Only a first row that answers "No" refuses, and its cmensajeus is shown to the user. An
    // empty answer counts as done.
    if (!answer.empty() && same(answer.front().text("respuesta"), "No"))
        throw Refusal(stop("No se pudo ejecutar el proceso: " + answer.front().text("cmensajeus")));
}

} // namespace

PostedAdjustment postAdjustment(Session& session, const AdjustmentRequest& request) {
    refuseIf(request.lines.empty(), stop("No se ha incluido ningún producto en el ajuste"));
    Transaction transaction(session.db, {.requestsUnderCounters = 7});
    requirePostingRight(session, request.right);
    AdjustmentPosting a(session, request);
    a.now = serverNow(session);
    a.moment = QDateTime(session.workDate(), a.now.time());
    // The stock comes before the accounts, because readAccounts asks it for the products'
    // categories.
    step(movementNotSaved.text, [&] { a.stock.emplace(session, StockPosting::productsOf(request.lines)); });
    step(entryNotWritten.text, [&] { readAccounts(a); });
    // Costing comes before takeNumbers, so an exit that lacks stock or cost is refused before a
    // counter is touched.
    step(movementNotSaved.text, [&] { costLines(a); });
    takeNumbers(a);
    step(entryNotWritten.text, [&] { buildEntry(a); });
    step(movementNotSaved.text, [&] { recordMovements(a); });
    step(entryNotWritten.text, [&] { writeJournal(a); });
    if (request.debitNoteSupplier && !a.isEntry())
        raiseDebitNote(a);
    // A refusal in a step above, the supplier's note included, leaves by exception before this
    // line, so the movements and the journal are not committed without the rest.
    transaction.commit();
    return a.posted;
}

} // namespace nivar
