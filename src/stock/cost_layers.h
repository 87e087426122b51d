#pragma once

#include "base/texts.h"
#include "stock/stock_move.h"

#include <unordered_map>

namespace nivar {

/// A quantity of a product that entered at one unit cost.
struct NewLayer {
    QString product;
    Decimal quantity;
    Decimal unitCost;
    QDateTime date;
    /// The key of the document that brought it.
    QString documentKey;
};

/// The cost layers that one operation works on. Changes wait until write(); whoever makes them holds the products'
/// locks, which StockPosting sees to. `product` is a row of `inproducto`.
class CostLayers {
public:
    explicit CostLayers(Session& session, LotProcedures procedures = LotProcedures::Used)
        : session_(session), procedures_(procedures) {}

    /// Reads, in one request, the layers of the products that are about to be costed.
    void load(const QStringList& products);
    /// The read of `load`, to be sent with others (`Statements::selectPackedTogether`), and the taking of its rows.
    static Statements::PackedSelect reading(const QStringList& products);
    void take(const QStringList& products, const Table& rows);

    /// The total cost of the move; when the stock falls short of an exit, the cost of what there is. Nothing when an
    /// exit finds no layer with stock, or for an unknown valuation.
    std::optional<Decimal> quote(const Row& product, const StockMove& move);
    /// The total cost, taking the quantity from the layers or adding it to them. Nothing, and no change, where quote
    /// answers nothing or the stock falls short.
    std::optional<Decimal> apply(const Row& product, const StockMove& move);

    void add(const NewLayer& layer);
    /// Returns sold goods to the oldest layer of the same unit cost; without one they become that new layer.
    void giveBack(const NewLayer& layer);
    /// The same for many, in a fixed number of requests however many they are.
    void giveBack(const std::vector<NewLayer>& returned);

    /// An issue that takes what the layers hold and no more: the quantity leaves the product's layers with stock,
    /// oldest first or, for `newestFirst`, newest first, and what they cannot cover is dropped. Answers what it took.
    Decimal takeWhatTheyHold(const QString& product, Decimal quantity, bool newestFirst);
    /// Gives issued goods back where they came from: each quantity first refills the room that issues left in the
    /// product's layers (up to each layer's `ncantidad`), newest first, and the rest joins the newest layer; a product
    /// without any layer gets a new one at the quantity's unit cost. One request for all of them, however many.
    void giveBackIssued(const std::vector<NewLayer>& returned);
    /// An exit from the layers of one document, whatever their order would give: the goods of a purchase that go back
    /// to its supplier leave the layers that the purchase made. The quantity leaves the product's layers under that
    /// key, oldest first, none going below zero. False, and no change, when together they hold less.
    bool takeUnderKey(const QString& product, const QString& documentKey, Decimal quantity);

    void write();

private:
    struct Layer {
        /// The row key; 0 for a row of the lot procedure.
        qint64 id = 0;
        Values key;
        Decimal onHand;
        Decimal unitCost;
    };
    enum class Mode { Quote, Apply };

    std::optional<Decimal> cost(const Row& product, const StockMove& move, Mode mode);
    std::vector<Layer> layersWithStock(const QString& product, const StockMove& move, bool newestFirst);
    std::vector<Layer> layersOfLot(const QString& product, const QString& lot);
    bool fallsShort(const Row& product, Decimal quantity);
    void change(const Layer& layer, Decimal quantity);
    void addAtProductCost(const Row& product, Decimal quantity);

    Session& session_;
    LotProcedures procedures_;
    /// As stored, oldest first, by product in upper case.
    std::unordered_map<QString, std::vector<Layer>> stored_;
    std::map<qint64, Decimal> changes_;
    std::vector<std::pair<Values, Decimal>> lotChanges_;
    std::vector<Values> additions_;
};

/// Whether exits of that valuation are costed from layers.
bool isCostedByLayers(const QString& valuation);

} // namespace nivar
