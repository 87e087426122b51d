#pragma once

#include "core/lookup.h"

namespace nivar {

/// `infpvaluac` without its window: a product that keeps stock, its cost layers bought from suppliers, and the new
/// costs tried on them or on the average. It writes nothing.
class LayerView {
public:
    static const QString caption;

    /// Reads the units; refuses when they cannot be read.
    explicit LayerView(Session& session);

    const Table& units() const { return units_; }
    const QString& product() const { return cnumproduc_; }
    const QString& productName() const { return cnomproduc_; }
    const QString& unit() const { return cunimedida_; }
    Decimal stock() const { return nexistenci_; }
    Decimal cost() const { return npreciouni_; }
    /// "P", "F" or "L"; empty for a valuation that the list does not offer.
    const QString& valuation() const { return ctipvaluac_; }

    /// Leaving the product: empty clears the screen, any other code is zero-padded and loaded with its layers.
    void enterProduct(const QString& typed);
    Lookup productLookup() const;

    bool averageEditable() const { return ctipvaluac_ == "P"; }
    Decimal newAverage() const { return newAverage_; }
    /// A negative cost becomes 0.
    void enterNewAverage(Decimal cost);

    bool layersEditable() const { return ctipvaluac_ == "F" || ctipvaluac_ == "L"; }
    /// Newest purchase first: supplier, document, date, quantity, cost, stock left and the new cost tried.
    const Table& layers() const { return layers_; }
    void enterLayerCost(qsizetype row, Decimal cost);
    /// The cost difference over the quantities still on hand.
    Decimal difference() const;

    /// The checks of the process button; nothing is written.
    void procesar() const;

private:
    void clear();

    Session& session_;
    Table units_;
    QString cnumproduc_;
    QString cnomproduc_;
    QString cunimedida_;
    Decimal nexistenci_;
    Decimal npreciouni_;
    QString ctipvaluac_;
    Decimal newAverage_;
    Table layers_;
};

} // namespace nivar
