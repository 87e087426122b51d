#include "stock/stock_posting.h"

#include <algorithm>
#include <cstring>

#include "base/texts.h"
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

StockPlace placeOf(const Row& row) {
    return {row.text("ccodbodega"), row.text("cnumproduc"), row.text("clote")};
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

StockPosting::StockPosting(Session& session, QStringList products, LotProcedures procedures)
    : session_(session), codes_(std::move(products)), procedures_(procedures), layers_(session, procedures) {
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
    const std::shared_ptr<const QStringList> columns =
        catalogue.derived<QStringList>(QStringLiteral("the posted columns of a product"), [&] {
            QStringList present;
            for (const QString& column : postedColumns) {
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
    // Room for each product, its change and the change of one stock row of each, made once and not grown line by line.
    products_.reserve(products.size());
    storedTotals_.reserve(products.size());
    productChanges_.reserve(products.size());
    recounted_.reserve(products.size());
    stockChanges_.reserve(products.size());
    for (const Row& row : products) {
        const QString code = folded(row.text("cnumproduc"));
        products_[code] = row;
        storedTotals_[code] = row.number("nexistenci");
        if (withLayers == WithLayers::Yes && isCostedByLayers(row.text("ctipvaluac")))
            layered += code;
    }
    // The stock rows, with the layers of the products costed by them, in a request of its own, so that they are what
    // the previous holder of the locks committed.
    static const QStringList stockColumns{"ccodbodega", "cnumproduc", "clote", "cunimedida", "nexistenci"};
    std::vector<Statements::PackedSelect> reads{
        {.table = "inexistenc", .columns = stockColumns, .condition = ofTheProducts}};
    if (!layered.isEmpty())
        reads.push_back(CostLayers::reading(layered));
    const std::vector<Table> tables = session_.db.selectPackedTogether(reads);
    stockRows_.reserve(tables.front().size());
    for (const Row& row : tables.front())
        stockRows_[folded(placeOf(row))] = row;
    if (!layered.isEmpty())
        layers_.take(layered, tables.back());
}

const Row* StockPosting::product(const QString& code) const {
    if (lastProduct_ && code == lastCode_)
        return lastProduct_;
    const auto found = products_.find(folded(code));
    if (found == products_.end())
        return nullptr;
    lastCode_ = code;
    lastProduct_ = const_cast<Row*>(&found->second);
    return lastProduct_;
}

std::pair<const QStringList, Row>* StockPosting::stockEntry(const StockPlace& place) const {
    if (lastEntry_ && place.product == lastPlace_.product && place.warehouse == lastPlace_.warehouse &&
        place.lot == lastPlace_.lot)
        return lastEntry_;
    const auto found = stockRows_.find(folded(place));
    if (found == stockRows_.end())
        return nullptr;
    lastPlace_ = place;
    // The posting's own rows, found through a const path.
    lastEntry_ = const_cast<std::pair<const QStringList, Row>*>(&*found);
    return lastEntry_;
}

Row& StockPosting::heldProduct(const QString& code) {
    if (const Row* row = product(code))
        return const_cast<Row&>(*row);
    throw std::out_of_range("The posting holds no product " + code.toStdString() + ".");
}

const Row* StockPosting::stockRow(const StockPlace& place) const {
    const auto* entry = stockEntry(place);
    return entry ? &entry->second : nullptr;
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
    return std::ranges::any_of(products_, [&](const auto& product) { return movesByProcedure(product.second); });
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
    auto* const row = stockEntry(place);
    if (!row)
        return false;
    quantity = quantity.rounded(4);
    increase(row->second, "nexistenci", quantity);
    stockChanges_[row->first] += quantity;

    Row& product = heldProduct(place.product);
    increase(product, "nexistenci", quantity);
    increase(product, "ntotal", quantity);
    recountProduct(place.product);
    return true;
}

QString StockPosting::unitOf(const StockPlace& place) const {
    const Row* row = stockRow(place);
    return row ? row->text("cunimedida") : QString();
}

void StockPosting::createStockRow(const StockPlace& place, const QString& unit) {
    if (stockRow(place))
        return;
    Row row(place.key());
    row.set("cunimedida", unit.isEmpty() ? heldProduct(place.product)["cunimedida"] : Value(unit));
    row.set("nexistenci", Decimal());
    newStockRows_.push_back(row.values());
    stockRows_[folded(place)] = row;
}

void StockPosting::createStockRow(const StockPlace& place, const QString& unit, const QDate& expiry) {
    if (stockRow(place))
        return;
    createStockRow(place, unit);
    if (!place.lot.isEmpty() && expiry.isValid())
        newExpiries_.push_back({{"cnumproduc", place.product}, {"clote", place.lot}, {"dfechavenc", expiry}});
}

RowChange& StockPosting::changeOf(const QString& product) {
    return productChanges_.try_emplace(folded(product), RowChange{{{"cnumproduc", product}}}).first->second;
}

void StockPosting::recountProduct(const QString& code) {
    changeOf(code);
    recounted_.insert(folded(code));
}

void StockPosting::setProduct(const QString& code, const Values& columns) {
    for (const auto& [column, value] : columns)
        heldProduct(code).set(column, value);
    changeOf(code).set(columns);
}

void StockPosting::record(const StockMovement& movement, const QString& table) {
    movements_[table].push_back(movement.row());
}

std::size_t StockPosting::PlaceHash::operator()(const QStringList& place) const noexcept {
    std::size_t hash = std::size_t(place.size());
    for (const QString& text : place)
        hash = hash * 31 + CodeHash()(text);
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
    std::vector<std::pair<QStringList, Decimal>> changed(stockChanges_.begin(), stockChanges_.end());
    stockChanges_.clear();
    std::ranges::sort(changed, PlaceOrder(), [](const auto& change) -> const QStringList& { return change.first; });
    std::vector<RowChange> changes;
    changes.reserve(changed.size());
    for (const auto& [place, quantity] : changed)
        changes.push_back(RowChange{placeOf(stockRows_.at(place)).key()}.increase("nexistenci", quantity));
    updateEach(session_.db, "inexistenc", changes);
}

void StockPosting::writeProducts() {
    // A recounted total is the sum of the product's stock rows, all of which were read under its lock: written as a
    // value, and not at all when it is what the product holds already.
    std::unordered_map<QString, Decimal, CodeHash> sums(recounted_.size());
    for (const QString& code : recounted_)
        sums[code] = Decimal();
    for (const auto& [place, row] : stockRows_) {
        const auto sum = sums.find(place[1]);
        if (sum != sums.end())
            sum->second += row.number("nexistenci");
    }
    recounted_.clear();
    std::vector<std::pair<QString, RowChange>> changed(std::make_move_iterator(productChanges_.begin()),
                                                       std::make_move_iterator(productChanges_.end()));
    productChanges_.clear();
    std::ranges::sort(changed, CodeOrder(), [](const auto& change) -> const QString& { return change.first; });
    std::vector<RowChange> changes;
    for (auto& [code, change] : changed) {
        if (const auto sum = sums.find(code); sum != sums.end() && sum->second != storedTotals_.at(code)) {
            change.set({{"nexistenci", sum->second}});
            storedTotals_[code] = sum->second;
        }
        if (!change.assignments.empty())
            changes.push_back(std::move(change));
    }
    updateEach(session_.db, "inproducto", changes);
}

void StockPosting::writeMovements() {
    for (const auto& [table, rows] : std::exchange(movements_, {}))
        session_.db.insertAll(table, rows);
}

} // namespace nivar
