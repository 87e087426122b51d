#include "stock/stock_posting.h"

#include <algorithm>
#include <cstring>

#include "base/texts.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose database may keep the stock of products with lots through a procedure of its own.
NIVAR_QUIRK(lotStockByProcedure, "0450");
constexpr auto lotStockProcedure = "USP_UPD_ActualizaExistenciasLote";

/// Equal for codes that the database takes as equal.
QString folded(const QString& code) {
    return foldedCode(code);
}

QStringList folded(const StockPlace& place) {
    return {folded(place.warehouse), folded(place.product), folded(place.lot)};
}

/// A stock row's columns, as the posting reads them and makes new rows: the place first.
const QStringList& placeColumns() {
    static const QStringList columns{"ccodbodega", "cnumproduc", "clote", "cunimedida", "nexistenci"};
    return columns;
}

/// The same for rows made by the posting, which share them.
const std::shared_ptr<const Columns>& placeShape() {
    static const auto shape = std::make_shared<const Columns>(placeColumns());
    return shape;
}

/// The position of the quantity in a row of placeColumns.
constexpr qsizetype quantityAt = 4;

/// The place of a row of placeColumns, read by position: the stock rows of a count are its whole warehouse.
StockPlace placeOf(const Row& row) {
    return {row.at(0).text(), row.at(1).text(), row.at(2).text()};
}

/// The cell at a position known from the table's columns, or else by the name, which throws for a column that the
/// row lacks.
const Value& cell(const Row& row, qsizetype position, const char* name) {
    return position >= 0 ? row.at(position) : row[name];
}

/// Whether the entries are in the order, and need no sorting: a document's lines often come so.
template <typename Entries, typename Order>
void putInOrder(Entries& entries, Order order) {
    const auto key = [](const auto* entry) -> const auto& {
        return entry->first;
    };
    if (!std::ranges::is_sorted(entries, order, key))
        std::ranges::sort(entries, order, key);
}

void increase(Row& row, const char* column, Decimal amount) {
    row.set(column, row.number(column) + amount);
}

} // namespace

// Of the product's hundred-odd columns, those that the postings of stock read: each read cell costs the driver a copy
// and a conversion, on every product of every sale.
const QStringList StockPosting::postedColumns = {
    "cnumproduc", "cnomproduc", "ccateprodu", "cunimedida", "ccodprovee", "cidlinea",   "nimpuestos", "nexistenci",
    "ntotal",     "cmaneexist", "cexistlote", "cdecimales", "cgeneracxp", "cnumserie",  "cveronline", "npreciouni",
    "nmtoutilid", "ccalcpreci", "cmodipreci", "ctipvaluac", "ccodmoneda", "dfecultsal", "cdocusalid", "ncantsalid",
    "cutilalqui", "cestadoalq", "nprecioxun", "ncantxempa", "nprecosxun", "ccodoperac", "cvariaprec", "cpreciorea"};

// What move, add, createStockRow, enterAtCost and the layers' costing read of a product, in the order above. A count
// of the whole warehouse reads 10,000 products: each column more is 10,000 cells to unpack and keep.
const QStringList StockPosting::stockColumns = {"cnumproduc", "ccateprodu", "cunimedida", "nexistenci", "ntotal",
                                                "cmaneexist", "cexistlote", "npreciouni", "ctipvaluac"};

StockPosting::StockPosting(Session& session, QStringList products, LotProcedures procedures, ProductColumns columns)
    : session_(session), codes_(std::move(products)), procedures_(procedures), columns_(columns),
      layers_(session, procedures) {
    if (!session.db.inTransaction())
        throw std::logic_error("Stock is posted inside a transaction.");
    session.db.requireNoCounterHeld("A product");
    codes_.removeDuplicates();
    if (codes_.isEmpty())
        return;
    read(WithLayers::Yes);
}

void StockPosting::read(WithLayers withLayers) {
    Catalogue& catalogue = session_.catalogue;
    const bool posted = columns_ == ProductColumns::Posted;
    const std::shared_ptr<const QStringList> columns = catalogue.derived<QStringList>(
        posted ? QStringLiteral("the posted columns of a product") : QStringLiteral("the stock columns of a product"),
        [&] {
            QStringList present;
            for (const QString& column : posted ? postedColumns : stockColumns) {
                if (catalogue.fnc_existecampotabla("inproducto", column))
                    present += column;
            }
            return present;
        });
    const Sql ofTheProducts = " where " + dialect::isOneOf("cnumproduc", codes_);
    // Read packed: a product's row is the widest that a posting reads for each line.
    QStringList layered;
    const Table products =
        session_.db.selectPacked("inproducto", *columns, dialect::locked(ofTheProducts + " order by cnumproduc"));
    // Room for each product, and for the change of each and of one stock row of each, made once and not grown line
    // by line.
    products_.reserve(std::size_t(products.size()));
    changedProducts_.reserve(std::size_t(products.size()));
    changedPlaces_.reserve(std::size_t(products.size()));
    const qsizetype codeAt = products.columns().indexOf(QStringLiteral("cnumproduc"));
    const qsizetype totalAt = products.columns().indexOf(QStringLiteral("nexistenci"));
    const qsizetype valuationAt = products.columns().indexOf(QStringLiteral("ctipvaluac"));
    for (const Row& row : products) {
        const QString code = folded(cell(row, codeAt, "cnumproduc").text());
        const Decimal total = cell(row, totalAt, "nexistenci").number();
        if (const auto found = products_.find(code); found != products_.end()) {
            found->second.row = row;
            found->second.storedTotal = total;
        } else {
            products_.try_emplace(code, HeldProduct{.row = row, .storedTotal = total});
        }
        if (withLayers == WithLayers::Yes && isCostedByLayers(cell(row, valuationAt, "ctipvaluac").text()))
            layered += code;
    }
    // The stock rows, with the layers of the products costed by them, in a request of its own, so that they are what
    // the previous holder of the locks committed.
    std::vector<Statements::PackedSelect> reads{
        {.table = "inexistenc", .columns = placeColumns(), .condition = ofTheProducts}};
    if (!layered.isEmpty())
        reads.push_back(CostLayers::reading(layered));
    const std::vector<Table> tables = session_.db.selectPackedTogether(reads);
    stockRows_.reserve(std::size_t(tables.front().size()));
    for (const Row& row : tables.front())
        hold(placeOf(row), row);
    if (!layered.isEmpty())
        layers_.take(layered, tables.back());
}

StockPosting::PlaceEntry& StockPosting::hold(const StockPlace& place, Row row) {
    QStringList key = folded(place);
    HeldPlace held{.row = std::move(row), .place = place, .product = productOf(key)};
    // One look-up: a place held already keeps its entry, and what is to be written of it, and takes the row.
    const auto [entry, added] = stockRows_.try_emplace(std::move(key), std::move(held));
    if (!added) {
        entry->second.row = std::move(held.row);
        entry->second.place = place;
        if (!entry->second.product)
            entry->second.product = held.product;
    }
    return *entry;
}

StockPosting::HeldProduct* StockPosting::productOf(const QStringList& place) {
    const auto product = products_.find(place[1]);
    return product == products_.end() ? nullptr : &product->second;
}

const Row* StockPosting::product(const QString& code) const {
    const ProductEntry* entry = heldEntry(code);
    return entry ? &entry->second.row : nullptr;
}

StockPosting::ProductEntry* StockPosting::heldEntry(const QString& code) const {
    if (lastProduct_ && code == lastCode_)
        return lastProduct_;
    const auto found = products_.find(folded(code));
    if (found == products_.end())
        return nullptr;
    lastCode_ = code;
    // The posting's own products, found through a const path.
    lastProduct_ = const_cast<ProductEntry*>(&*found);
    return lastProduct_;
}

StockPosting::PlaceEntry* StockPosting::stockEntry(const StockPlace& place) const {
    if (lastEntry_ && place.product == lastPlace_.product && place.warehouse == lastPlace_.warehouse &&
        place.lot == lastPlace_.lot)
        return lastEntry_;
    const auto found = stockRows_.find(folded(place));
    if (found == stockRows_.end())
        return nullptr;
    lastPlace_ = place;
    // The posting's own rows, found through a const path.
    lastEntry_ = const_cast<PlaceEntry*>(&*found);
    return lastEntry_;
}

StockPosting::ProductEntry& StockPosting::held(const QString& code) {
    if (ProductEntry* entry = heldEntry(code))
        return *entry;
    throw std::out_of_range("The posting holds no product " + code.toStdString() + ".");
}

const Row* StockPosting::stockRow(const StockPlace& place) const {
    const PlaceEntry* entry = stockEntry(place);
    return entry ? &entry->second.row : nullptr;
}

std::optional<Decimal> StockPosting::onHand(const StockPlace& place) const {
    const Row* row = stockRow(place);
    return row ? std::optional(row->number("nexistenci")) : std::nullopt;
}

std::optional<Decimal> StockPosting::move(const StockMove& move) {
    const Row* row = product(move.product);
    if (!row)
        return std::nullopt;
    if (!row->yes("cmaneexist"))
        return layers_.apply(*row, move);

    const bool byProcedure = movesByProcedure(*row);
    if (!byProcedure && !move.isEntry() && !stockRow(move.place())) {
        recountProduct(move.product);
        // Costed on layers that are never written, since no stock leaves.
        return CostLayers(session_, procedures_).apply(*row, move);
    }
    const std::optional<Decimal> cost = layers_.apply(*row, move);
    if (!cost)
        return std::nullopt;
    if (byProcedure) {
        callProcedure(lotStockProcedure, {move.quantity.rounded(4), move.lot, move.product, move.document.trimmed()});
    } else {
        createStockRow(move.place());
        add(move.place(), move.signedQuantity());
    }
    return cost;
}

bool StockPosting::covers(const StockPlace& place, Decimal quantity) const {
    const std::optional<Decimal> stock = onHand(place);
    return stock && *stock >= quantity.rounded(4);
}

bool StockPosting::enterAtCost(const StockEntry& entry) {
    const Row* row = product(entry.place.product);
    if (!row || !stockRow(entry.place))
        return false;
    if (isOneOf(row->text("ctipvaluac").left(1), {"C", "F", "L"})) {
        const QDateTime minute(entry.moment.date(), QTime(entry.moment.time().hour(), entry.moment.time().minute()));
        layers_.add({.product = row->text("cnumproduc"),
                     .quantity = entry.quantity,
                     .unitCost = entry.unitCost,
                     .date = minute,
                     .documentKey = entry.documentKey});
    }
    return add(entry.place, entry.quantity);
}

bool StockPosting::movesByProcedure() {
    return std::ranges::any_of(products_, [&](const auto& product) { return movesByProcedure(product.second.row); });
}

bool StockPosting::movesByProcedure(const Row& product) {
    return procedures_ == LotProcedures::Used && session_.fnc_eselcliente(lotStockByProcedure) &&
           product.yes("cexistlote") && session_.catalogue.fnc_existeusp(lotStockProcedure);
}

void StockPosting::callProcedure(const QString& routine, const std::vector<Value>& arguments) {
    writeStock();
    writeProducts();
    session_.db.call(routine, arguments);
    // The layers stay as the posting holds them, with the changes that wait for write().
    read(WithLayers::No);
}

bool StockPosting::add(const StockPlace& place, Decimal quantity) {
    PlaceEntry* const entry = stockEntry(place);
    if (!entry)
        return false;
    quantity = quantity.rounded(4);
    HeldPlace& stock = entry->second;
    increase(stock.row, "nexistenci", quantity);
    if (!stock.change) {
        stock.change = Decimal();
        changedPlaces_.push_back(entry);
    }
    *stock.change += quantity;

    ProductEntry& product = held(place.product);
    increase(product.second.row, "nexistenci", quantity);
    increase(product.second.row, "ntotal", quantity);
    changeOf(product, place.product);
    product.second.recounted = true;
    anyRecounted_ = true;
    return true;
}

QString StockPosting::unitOf(const StockPlace& place) const {
    const Row* row = stockRow(place);
    return row ? row->text("cunimedida") : QString();
}

void StockPosting::createStockRow(const StockPlace& place, const QString& unit) {
    if (stockRow(place))
        return;
    Row row(placeShape(), {place.warehouse, place.product, place.lot,
                           unit.isEmpty() ? held(place.product).second.row["cunimedida"] : Value(unit), Decimal()});
    newStockRows_.push_back(row.values());
    hold(place, std::move(row));
}

void StockPosting::createStockRow(const StockPlace& place, const QString& unit, const QDate& expiry) {
    if (stockRow(place))
        return;
    createStockRow(place, unit);
    if (!place.lot.isEmpty() && expiry.isValid())
        newExpiries_.push_back({{"cnumproduc", place.product}, {"clote", place.lot}, {"dfechavenc", expiry}});
}

RowChange& StockPosting::changeOf(ProductEntry& product, const QString& code) {
    std::optional<RowChange>& change = product.second.change;
    if (!change) {
        change = RowChange{{{QStringLiteral("cnumproduc"), code}}};
        changedProducts_.push_back(&product);
    }
    return *change;
}

void StockPosting::recountProduct(const QString& code) {
    ProductEntry& product = held(code);
    changeOf(product, code);
    product.second.recounted = true;
    anyRecounted_ = true;
}

void StockPosting::setProduct(const QString& code, const Values& columns) {
    ProductEntry& product = held(code);
    for (const auto& [column, value] : columns)
        product.second.row.set(column, value);
    changeOf(product, code).set(columns);
}

void StockPosting::record(const StockMovement& movement, const QString& table) {
    movements_[table].push_back(movement.row());
}

std::size_t StockPosting::PlaceHash::operator()(const QStringList& place) const noexcept {
    std::size_t hash = std::size_t(place.size());
    for (const QString& text : place)
        hash = hash * 31 + qHash(text);
    return hash;
}

bool StockPosting::PlaceOrder::operator()(const QStringList& a, const QStringList& b) const noexcept {
    if (a.size() != b.size())
        return a.size() < b.size();
    for (qsizetype place = 0; place < a.size(); ++place) {
        const QString& x = a[place];
        const QString& y = b[place];
        if (x.size() != y.size())
            return x.size() < y.size();
        if (const int order = std::memcmp(x.constData(), y.constData(), std::size_t(x.size()) * sizeof(QChar)))
            return order < 0;
    }
    return false;
}

void StockPosting::write() {
    // The rows written are the locked products', their stock rows and layers, and new ones: one request for them.
    GatheredWrites together(session_.db);
    stageStock();
    writeProducts();
    writeMovements();
    together.send();
}

void StockPosting::writeStock() {
    GatheredWrites together(session_.db);
    stageStock();
    together.send();
}

void StockPosting::stageStock() {
    layers_.write();
    session_.db.insertAll("inexistenc", std::exchange(newStockRows_, {}));
    session_.db.orSay({"Inconsistencia actualizando la fecha de vencimiento {error}", Icon::Stop})
        .insertAll("invencprod", std::exchange(newExpiries_, {}));
    // The entries are put in order, not copies of their places.
    std::vector<PlaceEntry*> changed = std::exchange(changedPlaces_, {});
    putInOrder(changed, PlaceOrder());
    std::vector<RowChange> changes;
    changes.reserve(changed.size());
    for (PlaceEntry* entry : changed) {
        HeldPlace& stock = entry->second;
        RowChange change{stock.place.key()};
        change.increase(QStringLiteral("nexistenci"), *stock.change);
        stock.change.reset();
        changes.push_back(std::move(change));
    }
    updateEach(session_.db, "inexistenc", changes);
}

void StockPosting::writeProducts() {
    std::vector<ProductEntry*> changed = std::exchange(changedProducts_, {});
    // A recounted total is the sum of the product's stock rows, all of which were read under its lock: written as a
    // value, and not at all when it is what the product holds already. Every product recounted has a change.
    if (std::exchange(anyRecounted_, false)) {
        for (ProductEntry* entry : changed)
            entry->second.sum = Decimal();
        for (const auto& [place, stock] : stockRows_) {
            if (stock.product && stock.product->recounted)
                stock.product->sum += stock.row.at(quantityAt).number();
        }
    }
    putInOrder(changed, CodeOrder());
    std::vector<RowChange> changes;
    changes.reserve(changed.size());
    for (ProductEntry* entry : changed) {
        HeldProduct& product = entry->second;
        RowChange change = std::move(*product.change);
        product.change.reset();
        if (std::exchange(product.recounted, false) && product.sum != product.storedTotal) {
            change.set({{"nexistenci", product.sum}});
            product.storedTotal = product.sum;
        }
        if (!change.made.empty())
            changes.push_back(std::move(change));
    }
    updateEach(session_.db, "inproducto", changes);
}

void StockPosting::writeMovements() {
    for (const auto& [table, rows] : std::exchange(movements_, {}))
        session_.db.insertAll(table, rows);
}

} // namespace nivar
