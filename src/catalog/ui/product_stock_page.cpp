/*
 * Lays out the stock tab: the last purchase and sale, stock by warehouse, totals, and costs by
 * purchase. It only displays: the single fields are read-only, and the grids and totals get their
 * names here but no data. Two installation settings decide whether the loose units and the button
 * for warehouse locations appear.
 */
#include "catalog/ui/product_form.h"
#include "forms/grid.h"

namespace nivar {

/// Installations that keep a product's location in each warehouse.
NIVAR_QUIRK(locationsByWarehouse, "1530");

// The first block is a flat list of nine items laid out in threes: a heading, the purchase's
// value, the sale's value. An item added or removed alone would shift those after it out of their
// group.
TabPage productStockPage(ProductForm& form) {
    // The last purchase and the last sale, under the headings of their three columns.
    const Fields last({etiqueta("Fecha"), fecha("dfecultent", "Última Compra").readOnly(),
                       fecha("dfecultsal", "Última Venta").readOnly(), etiqueta("Factura"),
                       campo("cdocuentra").readOnly(), campo("cdocusalid").readOnly(),
                       etiqueta("Cantidad", "lblcantidad"), numero("ncantentra", {}, "999,999,999.99").readOnly(),
                       numero("ncantsalid", {}, "999,999,999.99").readOnly()},
                      3);
    // The totals are unbound, so they are not columns of the product and must be filled by name.
    // Keep the name txtncanunisue: productPricePage reads it to decide whether sale by units may
    // be switched off. The column nexistenci occurs in both grids with different formats, so the
    // grid's name is needed to tell them apart.
    return {
        "Existencias por Bodega",
        Down{last,
             Across{Group("Existencias por bodega", cuadricula("grdExist",
                                                               {{"ccodbodega", "ID Bodega", 90},
                                                                {"cdesbodega", "Bodega", 250},
                                                                {"nexistenci", "Existencia", 140, "9,999,999,999.9999"},
                                                                {"clote", "Lote", 120}},
                                                               3)),
                    Fields{numero("ntotexistencia", "Existencia total:", "9,999,999,999.9999").unbound().readOnly(),
                           numero("ntotconsignado", "Total consignado:", "9,999,999,999.9999").unbound().readOnly(),
                           numero("txtncanunisue", "Existencia total unidades sueltas:", "9,999,999,999")
                               .unbound()
                               .readOnly()
                               .shownIf(ProductForm::when(form.switches.byUnits))}},
             Group("Costos por Compra (Solo aplica para UEPS Y PEPS)",
                   cuadricula("grdValProdu",
                              {{"dfechacomp", "Fecha Compra", 140},
                               {"ncantidad", "Cantidad", 140, "9,999,999,999.9999"},
                               {"npreciocos", "Costo", 140, "999,999,999,999.99"},
                               {"nexistenci", "Existencia", 140, "999,999,999,999.99"}},
                              3)),
             Buttons{comando("btnLocBodeg", "Localización por Bodega", [](Form& owner) {
                         // The locations are kept on a form of their own, opened by name.
                         owner.workspace.doform("fafpmodloc");
                     }).shownIf(form.shownAt(locationsByWarehouse))}}};
}

} // namespace nivar
