/*
 * Values stock moves by the cost layers of invalprodu and keeps what the layers hold. Layers are
 * read per product into stored_, while moves gather in changes_ (by layer id), lotChanges_ (by
 * key) and additions_ (new layers) until write sends them together and forgets what was read. A
 * method that queries the table itself calls write first, so that it sees the pending moves. Some
 * methods leave their changes pending at the end, so the caller must see that write is called
 * before the work is done.
 */
#include "stock/cost_layers.h"

#include "base/texts.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/batch.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose database can list the first-in-first-out layers of one lot.
NIVAR_QUIRK(layersByLot, "0159");
/// Installations where a category can allow selling beyond the stock.
NIVAR_QUIRK(sellingBeyondStock, "0355");

// Layers without a date count as the oldest, and the id settles equal dates so that the order is
// the same on each read.
QString oldestFirst() {
    return " order by " + dialect::nullsLowest("dfechacomp") + ", nidcapa";
}

} // namespace

// Only the first letter counts, in either case: "fifo" and "L" are costed by layers, "P" and an
// empty text are not.
bool isCostedByLayers(const QString& valuation) {
    const QChar first = valuation.isEmpty() ? QChar() : valuation.front().toUpper();
    return first == u'F' || first == u'L';
}

void CostLayers::load(const QStringList& products) {
    if (!products.isEmpty())
        take(products, session_.db.selectPackedTogether({reading(products)}).front());
}

Statements::PackedSelect CostLayers::reading(const QStringList& products) {
    // The codes travel as one value, so that the statement is the same whatever the number of products.
    static const QStringList columns{"nidcapa", "cnumproduc", "nexistenci", "npreciocos"};
    return {.table = "invalprodu",
            .columns = columns,
            .condition = " where " + dialect::isOneOf("cnumproduc", products) + Sql(" and nexistenci > 0"),
            .order = dialect::nullsLowest("dfechacomp") + ", nidcapa"};
}

// Replaces what was known of these products. Each one gets an entry even if no row comes for it,
// so a product without layers is remembered as empty and not read again. Keys are in upper case,
// so codes that differ only in case share their layers.
void CostLayers::take(const QStringList& products, const Table& rows) {
    stored_.reserve(stored_.size() + std::size_t(products.size()));
    for (const QString& product : products)
        stored_[product.toUpper()].clear();
    // By position, in the order of the columns of `reading`: a count reads the layers of half a warehouse.
    const QStringList& columns = rows.columns();
    const qsizetype idAt = columns.indexOf(QStringLiteral("nidcapa"));
    const qsizetype productAt = columns.indexOf(QStringLiteral("cnumproduc"));
    const qsizetype onHandAt = columns.indexOf(QStringLiteral("nexistenci"));
    const qsizetype costAt = columns.indexOf(QStringLiteral("npreciocos"));
    // A column missing from the rows has position -1 and is then read by name.
    const auto cell = [](const Row& row, qsizetype position, const char* name) -> const Value& {
        return position >= 0 ? row.at(position) : row[name];
    };
    // Rows of one product often come one after the other: its layers are known again by its code.
    std::vector<Layer>* layers = nullptr;
    QString product;
    for (const Row& row : rows) {
        const QString code = cell(row, productAt, "cnumproduc").text();
        if (!layers || code != product) {
            product = code;
            layers = &stored_[code.toUpper()];
        }
        layers->push_back({.id = cell(row, idAt, "nidcapa").integer(),
                           .onHand = cell(row, onHandAt, "nexistenci").number(),
                           .unitCost = cell(row, costAt, "npreciocos").number()});
    }
}

// Records no move of its own, but it can still write to the database: layersWithStock sends
// pending additions and lot changes before it reads.
std::optional<Decimal> CostLayers::quote(const Row& product, const StockMove& move) {
    return cost(product, move, Mode::Quote);
}

std::optional<Decimal> CostLayers::apply(const Row& product, const StockMove& move) {
    return cost(product, move, Mode::Apply);
}

std::optional<Decimal> CostLayers::cost(const Row& product, const StockMove& move, Mode mode) {
    const QString valuation =
        (move.valuation.trimmed().isEmpty() ? product.text("ctipvaluac") : move.valuation).left(1);
    // One letter, which no other letter folds to: compared as it stands, for every line of a document.
    const char16_t letter = valuation.isEmpty() ? u'\0' : char16_t(valuation.front().toUpper().unicode());
    const Decimal productCost = product.number("npreciouni");
    // These two valuations use the product's own cost and touch no layer, in either mode.
    if (letter == u'P' || letter == u'C')
        return productCost * move.quantity;
    if (letter != u'F' && letter != u'L')
        return std::nullopt;

    // The list is a copy with the pending changes already counted in, so recording changes in the
    // loop below does not disturb the quantities being walked.
    const std::vector<Layer> layers = layersWithStock(product.text("cnumproduc"), move, letter == u'L');
    if (!move.isEntry() && layers.empty())
        return std::nullopt;
    // With 3 in stock at 10.00 and an exit of 5, a quote answers 30.00, the cost of what there is,
    // while applying answers nothing and changes no layer.
    if (!move.isEntry() && fallsShort(product, move.quantity))
        return mode == Mode::Quote ? std::optional(productCost * product.number("ntotal")) : std::nullopt;

    Decimal total;
    // Quantities are kept to four decimals, as add stores them.
    Decimal rest = move.quantity.rounded(4);
    for (auto layer = layers.begin(); layer != layers.end() && rest > 0; ++layer) {
        const Decimal taken = std::min(layer->onHand, rest);
        total += taken * layer->unitCost;
        rest -= taken;
        if (mode == Mode::Apply)
            change(*layer, move.isEntry() ? taken : -taken);
    }
    // What an entry could not place in the layers is valued at the product's cost and, when
    // applying, becomes a layer of its own. An entry of 10 over layers holding 4 and 3 arrives
    // here with 3 left.
    if (move.isEntry() && rest > 0 && (layers.empty() || product.yes("cmaneexist"))) {
        total += rest * productCost;
        if (mode == Mode::Apply)
            addAtProductCost(product, rest);
    }
    return total;
}

// Gives the layers a move can draw on, in the order they should be used. Layers of a single lot
// are asked for only when going oldest first, with a lot on the move, the lot procedures in use
// and an installation that has them. Otherwise the layers come from stored_, read on the first use
// of the product.
std::vector<CostLayers::Layer> CostLayers::layersWithStock(const QString& product, const StockMove& move,
                                                           bool newestFirst) {
    if (!newestFirst && !move.lot.trimmed().isEmpty() && procedures_ == LotProcedures::Used &&
        session_.fnc_eselcliente(layersByLot))
        return layersOfLot(product, move.lot);

    // Only the database can tell where these leave the layers.
    if (!additions_.empty() || !lotChanges_.empty())
        write();
    const QString key = product.toUpper();
    auto stored = stored_.find(key);
    if (stored == stored_.end()) {
        load({product});
        stored = stored_.try_emplace(key).first;
    }

    // Those with stock once the pending changes join them.
    std::vector<Layer> layers;
    layers.reserve(stored->second.size());
    for (const Layer& layer : stored->second) {
        // The quantity read is not altered; pending changes are added on top. A layer read with 5
        // and a pending -2 counts as 3, and with a pending -5 it drops out.
        Decimal onHand = layer.onHand;
        if (const auto pending = changes_.find(layer.id); pending != changes_.end())
            onHand += pending->second;
        if (onHand > 0)
            layers.push_back({.id = layer.id, .key = layer.key, .onHand = onHand, .unitCost = layer.unitCost});
    }
    if (newestFirst)
        std::ranges::reverse(layers);
    return layers;
}

// These layers come from a procedure whose rows are not read for an id, so each carries the key
// that finds it in the table. Their changes are therefore kept apart, and writing first lets the
// procedure see the earlier moves.
std::vector<CostLayers::Layer> CostLayers::layersOfLot(const QString& product, const QString& lot) {
    write();
    std::vector<Layer> layers;
    for (const Row& row : session_.db.call("USP_Sel_InvalproduLotes_Filter", {lot, product})) {
        layers.push_back(
            {.key = {{"cnumproduc", product}, {"dfechacomp", row["dfechacomp"]}, {"cllavedocu", row["cllavedocu"]}},
             .onHand = row.number("nexistenci"),
             .unitCost = row.number("npreciocos")});
    }
    std::erase_if(layers, [](const Layer& layer) { return layer.onHand <= 0; });
    return layers;
}

// True when the exit asks for more than the product's total and nothing permits it. Only the
// installations of the quirk look at the category, where cpermvent0 = "S" allows the sale.
bool CostLayers::fallsShort(const Row& product, Decimal quantity) {
    if (product.number("ntotal") >= quantity)
        return false;
    return !session_.fnc_eselcliente(sellingBeyondStock) ||
           !session_.db.has("incateprod", {{"ccateprodu", product["ccateprodu"]}, {"cpermvent0", "S"}});
}

// An id of 0 marks a layer known only by its key. Changes by id add up to one per layer, while
// those by key are kept one by one.
void CostLayers::change(const Layer& layer, Decimal quantity) {
    if (layer.id != 0)
        changes_[layer.id] += quantity;
    else
        lotChanges_.emplace_back(layer.key, quantity);
}

void CostLayers::addAtProductCost(const Row& product, Decimal quantity) {
    add({.product = product.text("cnumproduc"),
         .quantity = quantity,
         .unitCost = product.number("npreciouni"),
         .date = serverNow(session_),
         .documentKey = session_.workDate().toString("yyyyMMdd") + hora(session_).remove(':')});
}

// A new layer starts with all of its quantity on hand. It stays pending, and the next
// layersWithStock that does not go by lot writes it before reading.
void CostLayers::add(const NewLayer& layer) {
    additions_.push_back({{"cnumproduc", layer.product},
                          {"dfechacomp", layer.date},
                          {"cllavedocu", layer.documentKey},
                          {"ncantidad", layer.quantity.rounded(4)},
                          {"nexistenci", layer.quantity.rounded(4)},
                          {"npreciocos", layer.unitCost.rounded(2)}});
}

void CostLayers::giveBack(const NewLayer& layer) {
    giveBack(std::vector<NewLayer>{layer});
}

// Returns goods at their cost: each goes to the oldest layer of the same product and unit cost,
// even one that is now empty. Goods with no such layer are gathered into one new layer per product
// and cost, which keeps the date and document key of the first of them.
void CostLayers::giveBack(const std::vector<NewLayer>& returned) {
    if (returned.empty())
        return;
    write();
    // Of each product and unit cost, the oldest layer: one request for them all.
    const auto keyOf = [](const QString& product, const Decimal& cost) {
        // Cost is compared as text with two decimals, so 12.5 and 12.50 meet under one key, such
        // as "AB1|12.50".
        return product.toUpper() + '|' + cost.rounded(2).toString(2);
    };
    QStringList products;
    for (const NewLayer& layer : returned)
        products += layer.product;
    products.removeDuplicates();
    std::map<QString, qint64> oldest;
    for (const Row& row : session_.db.query(
             Sql("select " + dialect::firstOfEach("cnumproduc, round(npreciocos, 2)") +
                 " nidcapa, cnumproduc, round(npreciocos, 2) as ncosto from invalprodu where ") +
             dialect::isOneOf("cnumproduc", products) +
             Sql(" order by cnumproduc, round(npreciocos, 2), " + dialect::nullsLowest("dfechacomp") + ", nidcapa")))
        oldest.emplace(keyOf(row.text("cnumproduc"), row.number("ncosto")), row.integer("nidcapa"));
    // Without one, the goods of that product and cost become one new layer.
    std::map<QString, NewLayer> added;
    // The map sorts by key, so this list keeps the order in which the goods came back for creating
    // the layers.
    std::vector<QString> addedInOrder;
    for (const NewLayer& layer : returned) {
        const QString key = keyOf(layer.product, layer.unitCost);
        if (const auto found = oldest.find(key); found != oldest.end()) {
            changes_[found->second] += layer.quantity.rounded(4);
        } else if (const auto pending = added.find(key); pending != added.end()) {
            pending->second.quantity += layer.quantity.rounded(4);
        } else {
            added.emplace(key, NewLayer{layer}).first->second.quantity = layer.quantity.rounded(4);
            addedInOrder.push_back(key);
        }
    }
    for (const QString& key : addedInOrder)
        add(added.at(key));
    // The layer may have been empty, and so not among those that were read.
    write();
}

// Takes as much as the layers can give and returns that amount, without failing when it is less.
// Asked for 10 from layers of 4 and 3, it takes both and returns 7. The changes stay pending.
Decimal CostLayers::takeWhatTheyHold(const QString& product, Decimal quantity, bool newestFirst) {
    Decimal rest = quantity.rounded(4);
    const StockMove exit{.product = product, .quantity = rest};
    for (const Layer& layer : layersWithStock(product, exit, newestFirst)) {
        if (rest <= 0)
            break;
        const Decimal taken = std::min(layer.onHand, rest);
        change(layer, -taken);
        rest -= taken;
    }
    return quantity.rounded(4) - rest;
}

// Undoes issues by refilling the layers, newest first, each up to the quantity it was created
// with. If the newest has room for 2 and the next for 5, a return of 9 puts 2 and 5 back, and the
// last 2 go on the newest as well. Unit cost plays no part in choosing the layer.
void CostLayers::giveBackIssued(const std::vector<NewLayer>& returned) {
    if (returned.empty())
        return;
    write();
    QStringList products;
    for (const NewLayer& layer : returned)
        products += layer.product;
    products.removeDuplicates();
    struct Room {
        qint64 id;
        Decimal room;
    };
    // Newest first, each with the room that issues left in it.
    std::map<QString, std::vector<Room>> layers;
    for (const Row& row :
         session_.db.query("select nidcapa, cnumproduc, ncantidad - nexistenci as room from invalprodu "
                           "where cnumproduc in (:products) order by " +
                               dialect::nullsLowest("dfechacomp", true) + ", nidcapa desc",
                           {{"products", products}}))
        layers[row.text("cnumproduc").toUpper()].push_back({row.integer("nidcapa"), row.number("room")});
    for (const NewLayer& layer : returned) {
        std::vector<Room>& rooms = layers[layer.product.toUpper()];
        // A product with no layer at all gets a new one from the returned goods, with their own
        // cost, date and document key.
        if (rooms.empty()) {
            add(layer);
            continue;
        }
        Decimal rest = layer.quantity.rounded(4);
        for (Room& room : rooms) {
            // A layer that holds more than it was created with has negative room, which counts as
            // none.
            const Decimal refill = std::min(std::max(room.room, Decimal()), rest);
            if (refill <= 0)
                continue;
            changes_[room.id] += refill;
            // The room shrinks as it is used, so a second return of the same product in this call
            // does not fill it twice.
            room.room -= refill;
            rest -= refill;
        }
        if (rest > 0)
            changes_[rooms.front().id] += rest;
    }
    write();
}

// Takes the whole quantity from the layers of one document or takes nothing: with 3 and 4 held
// under the key, 7 succeeds and 8 returns false. The check comes before the first change for that
// reason. On success the changes are left pending.
bool CostLayers::takeUnderKey(const QString& product, const QString& documentKey, Decimal quantity) {
    write();
    const Table layers = session_.db.query("select nidcapa, nexistenci from invalprodu where cnumproduc = :product "
                                           "and cllavedocu = :key and nexistenci > 0" +
                                               oldestFirst(),
                                           {{"product", product}, {"key", documentKey}});
    Decimal held;
    for (const Row& layer : layers)
        held += layer.number("nexistenci");
    Decimal rest = quantity.rounded(4);
    if (held < rest)
        return false;
    for (const Row& layer : layers) {
        if (rest <= 0)
            break;
        const Decimal taken = std::min(layer.number("nexistenci"), rest);
        changes_[layer.integer("nidcapa")] -= taken;
        rest -= taken;
    }
    return true;
}

// Sends the pending changes as increases and not as final quantities, so they add to whatever the
// row holds at that moment. Each list is emptied as it is handed over, so that a later call does
// not send the same move again.
void CostLayers::write() {
    if (changes_.empty() && lotChanges_.empty() && additions_.empty())
        return;
    std::vector<RowChange> changes;
    for (const auto& [id, quantity] : std::exchange(changes_, {}))
        changes.push_back(RowChange{{{"nidcapa", id}}}.increase("nexistenci", quantity));
    updateEach(session_.db, "invalprodu", changes);
    for (const auto& [key, quantity] : std::exchange(lotChanges_, {}))
        session_.db.write(increasing("invalprodu", {{"nexistenci", quantity}}, key));
    session_.db.insertAll("invalprodu", std::exchange(additions_, {}));
    // The layers read earlier no longer match the table, and the changes that corrected them are
    // gone, so the next use must read them again.
    stored_.clear();
}

} // namespace nivar
