#include "inventory/cost_note_posting.h"

#include "base/texts.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "ledger/chart_of_accounts.h"
#include "stock/stock_posting.h"

namespace nivar {
namespace {

/// Installations whose cost notes post each warehouse's share to the account of the product's budget code.
NIVAR_QUIRK(costNotesOnBudgetAccounts, "E039");

constexpr int textWidth = 250;
constexpr int lineTextWidth = 120;

/// A stock row that holds the product, with the account that its share of the note goes to.
struct HeldStock {
    QString warehouse;
    QString name;
    QString lot;
    Decimal quantity;
    QString account;
};

/// A cost note on its way into the books: what its steps hand each other.
struct CostNotePosting {
    CostNotePosting(Session& session, const CostNoteRequest& request) : session(session), request(request) {}

    Session& session;
    const CostNoteRequest& request;
    QDateTime moment;
    std::optional<StockPosting> stock;
    ChartOfAccounts chart{session, ChartOfAccounts::OlderSuite::TakesAnyAccount};
    Row product;
    /// The product's total stock and cost as they stand under its lock.
    Decimal stockTotal;
    Decimal cost;
    Decimal newCost;
    std::vector<HeldStock> held;
    QString entryType;
    PostedCostNote posted;

    bool isDebit() const { return request.kind == CostNoteKind::Debit; }
    Decimal signedAmount() const { return isDebit() ? request.amount : -request.amount; }
    /// The product's name and code, as the entry's texts name it.
    QString productName() const { return product.text("cnomproduc").trimmed() + " (" + request.cnumproduc + ")"; }
};

/// The product read again under its lock, and the cost that the note gives it.
void readProduct(CostNotePosting& n) {
    explaining(stop("Error cargando los datos del producto a procesar."),
               [&] { n.stock.emplace(n.session, QStringList{n.request.cnumproduc}); });
    const Row* product = n.stock->product(n.request.cnumproduc);
    refuseIf(!product || !product->yes("cmaneexist"), stop("No existe el producto seleccionado."));
    n.product = *product;
    refuseIf(!isOneOf(product->text("ctipvaluac").left(1), {"P", "C"}),
             stop("El producto seleccionado no utiliza el tipo de costo de promedio ponderado ni último costo.",
                  "Mensaje del Sistema"));
    n.cost = product->number("npreciouni");
    n.stockTotal = product->number("ntotal");
    if (n.stockTotal > 0) {
        n.newCost = (n.cost * n.stockTotal + n.signedAmount()) / n.stockTotal;
        refuseIf(n.newCost < 0, stop("El monto de ajuste es mayor al costo de todos los productos."));
    } else {
        refuseIf(!n.isDebit(), stop("No se puede aplicar una nota de crédito a un producto sin existencia."));
        n.newCost = n.request.amount;
    }
}

/// The stock rows that share the note, smallest first, and every account the entry names, before the counters.
void readStockAndAccounts(CostNotePosting& n) {
    const Value type = n.session.db.orSay(stop("Error cargando los parámetros de inventarios."))
                           .value("select ctipasireq from inparametr order by ctipasireq");
    n.entryType = type.text().trimmed();
    refuseIf(n.entryType.isEmpty(), stop("No está definido el tipo de asiento contable para ajustes de inventarios."));

    const bool onBudget = n.session.startsAs(costNotesOnBudgetAccounts);
    const QString account = onBudget ? "c.ccuentacon" : "b.ccuentacon";
    const QString budget = onBudget ? " join inproducto p on p.cnumproduc = e.cnumproduc "
                                      "join incodpresu c on c.ccodpresup = p.ccodpresup and p.ccodpresup <> ''"
                                    : "";
    const Table rows = n.session.db.orSay(stop("Error cargando la existencia por bodega."))
                           .query("select e.ccodbodega, e.clote, e.nexistenci, b.cdesbodega, " + account +
                                      " as ccuentacon from inexistenc e "
                                      "join inbodegas b on b.ccodbodega = e.ccodbodega" +
                                      budget +
                                      " where e.cnumproduc = :product and e.nexistenci > 0 "
                                      "order by e.nexistenci, e.ccodbodega, e.clote",
                                  {{"product", n.request.cnumproduc}});
    refuseIf(rows.empty(), stop("El producto selecionado no existe en las bodegas definidas en el sistema."));
    QStringList accounts{n.request.ccuentacon};
    for (const Row& row : rows) {
        n.held.push_back({.warehouse = row.text("ccodbodega"),
                          .name = row.text("cdesbodega"),
                          .lot = row.text("clote"),
                          .quantity = row.number("nexistenci"),
                          .account = row.text("ccuentacon")});
        accounts += n.held.back().account;
    }
    n.chart.load(accounts);
    refuseIf(!n.chart.takesPostings(n.request.ccuentacon),
             stop("La cuenta contable contrapartida del inventario, es incorrecta."));
    for (const HeldStock& stock : n.held)
        refuseIf(!n.chart.takesPostings(stock.account),
                 stop("La cuenta contable de la bodega " + stock.name + ", es incorrecta."));
}

/// The entry over the warehouses, their movement rows of quantity 0, and their numbers.
void postEntry(CostNotePosting& n) {
    // The movement type's counter before the entry type's, as every posting of the storekeeper takes them: an
    // adjustment of the same type waits here instead of holding one while it waits for the other.
    const std::optional<qint64> first =
        takeNumber(n.session.db.orSay(stop("Error actualizando el consecutivo de movimientos de inventarios.")),
                   movementCounter(n.request.ccodmovinv, Counter::Holds::LastUsed), int(n.held.size()));
    refuseIf(!first, stop("Error cargando el consecutivo de movimientos de inventarios."));
    n.posted.entry = takeEntryNumberOr(
        n.session.db.orSay(stop("Error actualizando el consecutivo de asientos contables.")), n.entryType,
        stop("No está definido el tipo de asiento asignado a los parámetros de inventarios."));

    const Side stockSide = n.isDebit() ? Side::Debit : Side::Credit;
    JournalLines lines({.reference = n.posted.entry.cnumasient, .associate = ""});
    lines.post(opposite(stockSide), n.request.ccuentacon, n.request.amount,
               ("Ajuste de costos al producto " + n.productName()).left(lineTextWidth));
    std::vector<Decimal> weights;
    for (const HeldStock& stock : n.held)
        weights.push_back(stock.quantity);
    const std::vector<Decimal> shares = sharesOf(n.request.amount, weights, n.stockTotal);
    for (std::size_t index = 0; index < n.held.size(); ++index) {
        const HeldStock& stock = n.held[index];
        // A rest below zero, left by negative stock elsewhere, goes on the other side, and the entry still balances.
        if (!shares[index].isZero())
            lines.post(shares[index] > 0 ? stockSide : opposite(stockSide), stock.account, shares[index].abs(),
                       (stock.name + ". Ajuste de costos al producto " + n.productName()).left(lineTextWidth));
        n.stock->record({.place = {stock.warehouse, n.request.cnumproduc, ""},
                         .unit = n.product.text("cunimedida"),
                         .movementType = n.request.ccodmovinv,
                         .kind = "AJ",
                         .documentKey = numberedMovementKey("AJ", n.request.ccodmovinv, *first + qint64(index)),
                         .date = n.moment,
                         .quantity = 0,
                         .unitCost = n.request.amount,
                         .totalCost = n.request.amount * stock.quantity,
                         .stockBefore = stock.quantity,
                         .stockAfter = stock.quantity,
                         .costBefore = n.cost,
                         .costAfter = n.newCost,
                         .entry = n.posted.entry,
                         .description = n.request.cobservaci,
                         .otherColumns = {{"ccuentacon", stock.account}, {"ccodentreg", "--"}}});
    }
    const QString observations = n.request.cobservaci.trimmed();
    const QString description = (observations.isEmpty() ? QString() : observations + ". ") +
                                "Ajuste de costos. Producto " + n.product.text("cnomproduc").trimmed() + " (" +
                                n.request.cnumproduc + "), Costo anterior " + n.cost.toString(2) + ", Nuevo Costo " +
                                n.newCost.toString(2);
    explaining(stop("Error guardando el movimiento de inventario. {error}"), [&] { n.stock->writeMovements(); });
    explaining(stop("Error creando el encabezado del asiento contable. {error}"), [&] {
        writeEntry(
            n.session,
            JournalHeader{.key = n.posted.entry, .date = QDateTime(n.session.workDate(), {})}.described(description),
            lines, {.underOlderSuite = true});
    });
}

void recordNote(CostNotePosting& n) {
    // The product's total is the database's own, always its stock: only the cost changes.
    n.stock->setProduct(n.request.cnumproduc, {{"npreciouni", n.newCost}});
    explaining(stop("Error actualizando el precio de costo del producto."), [&] { n.stock->writeProducts(); });
    const Value none;
    n.session.db.orSay(stop("Error actualizando el histárico de ajustes de costos"))
        .insert("inmovcosto", {{"cnumproduc", n.request.cnumproduc},
                               {"dfechamovi", QDateTime(n.session.workDate(), {})},
                               {"ctipomovim", n.isDebit() ? "ND" : "NC"},
                               {"ccodmovimi", n.request.ccodmovinv},
                               {"ccuentacon", n.request.ccuentacon},
                               {"nmontomovi", n.request.amount.rounded(2)},
                               {"nexistenci", n.stockTotal},
                               {"nprecioant", n.cost},
                               {"npreciodes", n.newCost},
                               {"cobservaci", n.request.cobservaci.left(textWidth)},
                               {"ccodigousu", n.session.vpbc_codusuario},
                               {"ctipasient", n.posted.entry.isEmpty() ? none : Value(n.posted.entry.ctipasient)},
                               {"cnumasient", n.posted.entry.isEmpty() ? none : Value(n.posted.entry.cnumasient)}});
}

} // namespace

PostedCostNote postCostNote(Session& session, const CostNoteRequest& request) {
    refuseIf(request.amount <= 0, stop("El monto del ajuste debe ser mayor a cero.", "Mensaje del Sistema"));
    // The note's statements go on the handle whose failures end the program, as its transaction always has.
    std::optional<Transaction> transaction;
    explaining(stop("No fue posible iniciar la transacción.", "Notas de Débito y Crédito a Inventarios"), [&] {
        transaction.emplace(session.db, Transaction::Limits{.requestsUnderCounters = 7}, AfterFailure::EndProgram,
                            std::source_location::current());
    });
    requirePostingRight(session, request.right);
    CostNotePosting n(session, request);
    n.moment = QDateTime(session.workDate(), serverNow(session).time());
    readProduct(n);
    if (n.stockTotal > 0) {
        readStockAndAccounts(n);
        postEntry(n);
    }
    recordNote(n);
    transaction->commit();
    n.posted.costBefore = n.cost;
    n.posted.costAfter = n.newCost;
    return n.posted;
}

} // namespace nivar
