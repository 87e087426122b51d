/*
 * Builds the tab where operation types are ticked for a product, and reads the ticks back as a
 * list of codes. Both halves meet in the grid "grdOperacione": 1 in "nseleccion" marks a ticked
 * row and "ccodoperac" holds its code.
 */
#include "catalog/ui/product_form.h"
#include "forms/grid.h"

namespace nivar {

TabPage productOperationTypesPage(ProductForm& form) {
    const Action all = [](Form& owner) {
        auto& grid = owner.control<Grid>("grdOperacione");
        for (qsizetype row = 0; row < grid.rows().size(); ++row)
            grid.setCell(row, "nseleccion", owner["chkSelecTodos"].yes() ? 1 : 0);
    };
    form.onRefresh([&form] {
        // findChild gives null when the form holds no such grid, and the refresh then changes
        // nothing.
        if (auto* grid = form.findChild<Grid*>("grdOperacione"))
            grid->setEditable(form.mode() != Mode::Browse);
    });
    return {"Tipo de operación",
            Down{etiqueta("Seleccione los tipos de operación a los que corresponde el producto."),
                 cuadricula("grdOperacione",
                            {{"nseleccion", "Selecciona", 90, {}, true, true},
                             {"ccodoperac", "Código", 80},
                             {"cdesoperac", "Detalle", 400}},
                            8),
                 check_si_no("chkSelecTodos", "Selecciona todos").unbound().initially("N").onChange(all)}};
}

QStringList tickedOperationTypes(ProductForm& form) {
    QStringList ticked;
    for (const Row& row : form.control<Grid>("grdOperacione").rows()) {
        // Codes are added in grid order, and a grid without ticks gives an empty list.
        if (row.number("nseleccion") == 1)
            ticked += row.text("ccodoperac");
    }
    return ticked;
}

} // namespace nivar
