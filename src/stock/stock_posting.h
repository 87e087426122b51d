#pragma once

#include "base/texts.h"
#include "db/batch.h"
#include "stock/cost_layers.h"
#include "stock/movements.h"

#include <optional>
#include <unordered_map>

namespace nivar {

/// All that one document does to the stock, inside the caller's transaction. It locks the document's products in the
/// order of their codes, keeps their stock in memory while the lines are worked through, and writes the outcome in a
/// few requests, however many lines there are. Nothing is complete before write(). It is made before the posting takes
/// its counters, or it throws a logic_error.
///
///     StockPosting stock(session, codes);
///     for (each line) {
///         const auto before = stock.onHand(place);
///         const auto cost = stock.move({.product = code, .quantity = quantity, .warehouse = warehouse});
///         stock.record({...});
///     }
///     stock.write();
class StockPosting {
public:
    /// The products of a document's lines, each once, for the constructor: each line's `cnumproduc`, or what `code`
    /// reads of it.
    template <typename Lines>
    static QStringList productsOf(const Lines& lines) {
        return productsOf(lines, [](const auto& line) { return line.cnumproduc; });
    }
    template <typename Lines, typename Code>
    static QStringList productsOf(const Lines& lines, Code code) {
        QStringList codes;
        for (const auto& line : lines)
            codes += code(line);
        codes.removeDuplicates();
        return codes;
    }

    /// Which of a product's columns the posting reads.
    enum class ProductColumns {
        /// `postedColumns`, all that the postings may read of their products.
        Posted,
        /// `stockColumns`, for a document that asks nothing of its products but what moving their stock reads.
        Stock
    };

    StockPosting(Session& session, QStringList products, LotProcedures procedures = LotProcedures::Used,
                 ProductColumns columns = ProductColumns::Posted);
    /// It keeps pointers into its own maps.
    StockPosting(const StockPosting&) = delete;
    StockPosting& operator=(const StockPosting&) = delete;

    /// The columns of a product that a posting may read.
    static const QStringList postedColumns;
    /// Those of them that the posting and its layers read to move the stock.
    static const QStringList stockColumns;

    /// The product's row, its `postedColumns` or `stockColumns`, with this posting's changes; null when there is no
    /// such product.
    const Row* product(const QString& code) const;
    /// The stock row's place and quantity, with this posting's changes; null when there is none.
    const Row* stockRow(const StockPlace& place) const;
    std::optional<Decimal> onHand(const StockPlace& place) const;

    /// The costing service with its update: moves layers and stock, and answers the total cost. Nothing, and no
    /// change, when the product is unknown or its layers cannot cover an exit. An entry creates a missing stock row;
    /// an exit from a missing row changes nothing.
    std::optional<Decimal> move(const StockMove& move);
    /// Whether the stock row of the place holds at least the quantity, as this posting sees it under the products'
    /// locks. False when there is no such row.
    bool covers(const StockPlace& place, Decimal quantity) const;
    /// An entry at the cost that its document gives, into a stock row that must exist: none is created. The quantity
    /// joins the row and the product's total, and a product valued "C", "F" or "L" gets a layer of its own, keyed by
    /// the document and dated at the minute of `moment`. False, and no change, when there is no such row.
    bool enterAtCost(const StockEntry& entry);
    /// An exit from the layers that one document made, under the posting's lock: a product of that document in two
    /// warehouses has two such layers, and none goes below zero. False, and no change, when they hold less.
    bool takeFromLayersOf(const QString& product, const QString& documentKey, Decimal quantity) {
        return layers_.takeUnderKey(product, documentKey, quantity);
    }
    /// The stock rule alone: adds a quantity, which may be negative, to the stock row, and the product's total follows.
    /// False when there is no such row.
    bool add(const StockPlace& place, Decimal quantity);
    /// The unit that the stock row keeps its quantity in; empty when there is no such row.
    QString unitOf(const StockPlace& place) const;
    /// Adds an empty stock row, in the unit given or else the product's, unless there is one.
    void createStockRow(const StockPlace& place, const QString& unit = {});
    /// A purchase's new lot: the stock row as above and, when the place has a lot and the expiry is a date, the lot's
    /// `invencprod` row, written with the stock. Nothing when the stock row is there.
    void createStockRow(const StockPlace& place, const QString& unit, const QDate& expiry);
    /// Sets other columns of a product, such as its unit cost or its last issue.
    void setProduct(const QString& code, const Values& columns);
    /// Runs a stored procedure that changes these products' stock itself, and takes in what it did.
    void callProcedure(const QString& routine, const std::vector<Value>& arguments);
    /// Has the product's total written as the sum of its stock rows, for a change made by such a procedure.
    void recountProduct(const QString& code);
    CostLayers& layers() { return layers_; }
    /// Whether the stock of some of these products moves through the procedure that keeps it by lot, which is told
    /// the document's number.
    bool movesByProcedure();
    void record(const StockMovement& movement, const QString& table = QStringLiteral("inmovinven"));

    /// The layers, stock rows, products and movements, in as few requests as the rows let (GatheredWrites).
    void write();
    /// The steps of write, in its order, for a caller that words their failures apart.
    void writeStock();
    void writeProducts();
    void writeMovements();

private:
    /// A product as the posting holds it, with what it changes of it.
    struct HeldProduct {
        Row row;
        /// The total that its stock rows hold as they are stored.
        Decimal storedTotal;
        /// Its row's change, from the first that the posting makes until it is written.
        std::optional<RowChange> change;
        /// Whether its total is written as the sum of its stock rows, and that sum while they are summed.
        bool recounted = false;
        Decimal sum;
    };
    /// A stock row as the posting holds it, with the quantity that it adds to the stored one until it is written.
    struct HeldPlace {
        Row row;
        /// Its texts as stored, or as given to a new one.
        StockPlace place;
        std::optional<Decimal> change;
        /// Its product, when the posting holds it.
        HeldProduct* product = nullptr;
    };
    using ProductEntry = std::pair<const QString, HeldProduct>;
    using PlaceEntry = std::pair<const QStringList, HeldPlace>;

    enum class WithLayers { No, Yes };
    void read(WithLayers withLayers);
    /// Takes in a stock row read or made, keeping what the posting changes of it.
    PlaceEntry& hold(const StockPlace& place, Row row);
    /// The product of a place of folded texts, when the posting holds it.
    HeldProduct* productOf(const QStringList& place);
    /// writeStock's writes, to be sent by the caller.
    void stageStock();
    bool movesByProcedure(const Row& product);
    /// The product's change, made the first time with its key as the code given.
    RowChange& changeOf(ProductEntry& product, const QString& code);
    /// The product as the posting holds it, or null. A line asks for its product several times in a row: the code
    /// last found is known again by its text, before it is folded for the map.
    ProductEntry* heldEntry(const QString& code) const;
    /// The same, when one it does not hold is a programming error, and throws.
    ProductEntry& held(const QString& code);
    /// The stock row's entry, or null, found again as `heldEntry` finds a product.
    PlaceEntry* stockEntry(const StockPlace& place) const;

    Session& session_;
    QStringList codes_;
    LotProcedures procedures_;
    ProductColumns columns_;
    CostLayers layers_;
    /// The maps below are by folded codes, or places of folded texts, and looked up for every line: hashed, and put in
    /// order (CodeOrder, PlaceOrder) only where their rows are written, so that the statements are the same each time.
    /// Their entries stay where they are while the posting lives, so that the lists of those changed can point to
    /// them.
    std::unordered_map<QString, HeldProduct> products_;
    /// Places by their texts, each text by its length and then its units: an order of its own, the same for every
    /// posting, that compares a place at a fraction of the cost of comparing its characters.
    struct PlaceOrder {
        bool operator()(const QStringList& a, const QStringList& b) const noexcept;
    };
    struct PlaceHash {
        std::size_t operator()(const QStringList& place) const noexcept;
    };
    std::unordered_map<QStringList, HeldPlace, PlaceHash> stockRows_;
    /// The entries with a change, in the order of their first.
    std::vector<ProductEntry*> changedProducts_;
    std::vector<PlaceEntry*> changedPlaces_;
    /// Whether some product is recounted, so that its stock rows are summed when it is written.
    bool anyRecounted_ = false;
    std::map<QString, std::vector<Values>> movements_;
    std::vector<Values> newStockRows_;
    std::vector<Values> newExpiries_;
    /// The place that `stockEntry` found last, and its entry.
    mutable StockPlace lastPlace_;
    mutable PlaceEntry* lastEntry_ = nullptr;
    /// The same for `heldEntry`.
    mutable QString lastCode_;
    mutable ProductEntry* lastProduct_ = nullptr;
};

} // namespace nivar
