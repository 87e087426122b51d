/*
 * Keeps in memory the state of a screen where new costs are tried on one product. Entering a
 * product loads its figures and layers, the two cost entries change only the copies held here, and
 * the difference and the process checks are worked out from those copies. The valuation letter
 * decides whether the average or the layers are what gets checked.
 */
#include "inventory/layer_view.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {

const QString LayerView::caption = "Cambio de Costo de Productos";

LayerView::LayerView(Session& session) : session_(session) {
    try {
        units_ = session_.db.query("select cnomunidad, cunimedida from inunidades order by cnomunidad");
    } catch (const DbError&) {
        throw Refusal(stop("No fue posible cargar las unidades de medida"));
    }
    // Gives `layers_` its columns before any product is entered. The units are not touched by
    // clearing, so one read serves the object's whole life.
    clear();
}

void LayerView::clear() {
    cnumproduc_.clear();
    cnomproduc_.clear();
    cunimedida_.clear();
    nexistenci_ = npreciouni_ = newAverage_ = Decimal();
    ctipvaluac_.clear();
    // The same column names as the query in `enterProduct`, so readers of the table find them
    // while it is empty too.
    layers_ = Table({"ccompania", "cnumdocume", "dfechacomp", "ncantidad", "npreciocos", "nexistenci", "nuevocosto"});
}

// Each layer's new cost starts as a copy of its present cost, so a product just loaded shows no
// difference and counts as unchanged. In the layer's key, characters 3 to 17 are the document and
// 18 to 21 the supplier.
void LayerView::enterProduct(const QString& typed) {
    if (typed.trimmed().isEmpty()) {
        clear();
        return;
    }
    // "123" is looked up as "000000000000123".
    const QString code = zeroPadded(typed.trimmed(), 15);
    const std::optional<Row> product =
        session_.db.row("select cnomproduc, cunimedida, npreciouni, nexistenci, ctipvaluac from inproducto where "
                        "cnumproduc = :code and cmaneexist = 'S'",
                        {{"code", code}});
    // Cleared after the query and before the refusal: an unknown code leaves an empty screen,
    // while a failed query leaves the former product in place.
    clear();
    refuseIf(!product, stop("El producto seleccionado no existe o no maneja existencia"), "cnumproduc");
    cnumproduc_ = code;
    cnomproduc_ = product->text("cnomproduc").trimmed();
    cunimedida_ = product->text("cunimedida");
    npreciouni_ = product->number("npreciouni");
    nexistenci_ = product->number("nexistenci");
    const QString valuation = product->text("ctipvaluac").trimmed().toUpper();
    ctipvaluac_ = QStringList{"P", "F", "L"}.contains(valuation) ? valuation : QString();
    // Only layers whose key ends in a supplier's code were bought; the rest are not listed.
    layers_ = session_.db.query(
        "select s.ccompania, substring(v.cllavedocu from 3 for 15) as cnumdocume, v.dfechacomp, v.ncantidad, "
        "v.npreciocos, v.nexistenci, v.npreciocos as nuevocosto from invalprodu v "
        "join cpprovedor s on s.ccodprovee = substring(v.cllavedocu from 18 for 4) "
        "where v.cnumproduc = :code order by v.dfechacomp desc, v.nidcapa desc",
        {{"code", code}});
}

// Filters on the same condition as `enterProduct`, which would refuse a product that keeps no
// stock.
Lookup LayerView::productLookup() const {
    return {.title = "Buscar producto",
            .source = Sql("inproducto"),
            .columns = {{"cnumproduc", "Código del producto", 130}, {"cnomproduc", "Descripción del producto", 300}},
            .filter = Sql("cmaneexist = 'S'")};
}

void LayerView::enterNewAverage(Decimal cost) {
    newAverage_ = cost < Decimal() ? Decimal() : cost;
}

// A row outside the table is ignored without an error.
void LayerView::enterLayerCost(qsizetype row, Decimal cost) {
    if (row >= 0 && row < layers_.size())
        layers_.set(row, "nuevocosto", cost);
}

// A layer with 5 left going from 10 to 12 adds 10, and one with 4 left going from 8 to 7 takes
// away 4, for a result of 6.
Decimal LayerView::difference() const {
    Decimal difference;
    for (const Row& layer : layers_) {
        if (layer.number("nuevocosto") != layer.number("npreciocos"))
            difference += (layer.number("nuevocosto") - layer.number("npreciocos")) * layer.number("nexistenci");
    }
    return difference;
}

void LayerView::procesar() const {
    refuseIf(cnumproduc_.isEmpty() || cnomproduc_.isEmpty(), Message("Debe seleccionar el producto", Icon::Information),
             "cnumproduc");
    // An average of zero is refused, which includes a negative entry already turned into 0. Layers
    // are not looked at in this case.
    if (ctipvaluac_ == "P") {
        refuseIf(newAverage_ <= Decimal(), stop("El monto del costo es incorrecto"), "nnuevocost");
        return;
    }
    // Looks at the costs themselves and not at `difference()`, which is also zero when changes
    // cancel out or the layer has no stock left. Without layers nothing can have changed, so the
    // process is refused.
    const bool changed = std::ranges::any_of(
        layers_, [](const Row& layer) { return layer.number("nuevocosto") != layer.number("npreciocos"); });
    refuseIf(!changed, stop("No han sido modificados los costos del producto"));
}

} // namespace nivar
