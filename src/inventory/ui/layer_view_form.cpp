/*
 * Shows what one product costs and lets that cost be changed, either as a new average or purchase
 * by purchase in the grid. The window keeps no figures of its own: bound fields read from a single
 * LayerView and send back what is typed, and a refresh copies its layers into the grid. Edits in
 * the grid reach the view by row number, so the grid has to show the layers in the view's order.
 */
#include "inventory/ui/layer_view_form.h"
#include "forms/document_commands.h"

#include "forms/bound.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "inventory/layer_view.h"

#include <QAction>

namespace nivar {
namespace {

const char* const stockMask = "999,999,999.9999";
const char* const amountMask = "999,999,999.99";

/// `infpvaluac`: the window over a LayerView. No bar of the menu opens it; it is opened by its name.
class LayerViewForm : public Form {
public:
    explicit LayerViewForm(Workspace& workspace) : Form(workspace, "infpvaluac", LayerView::caption), view_(session) {
        onRefresh([this] { showLayers(); });
        // Has to come before the lookups below, as cnumproduc and grdcompras are found by name
        // among the controls this body creates.
        setBody(Down{product(), layers(), buttons()});
        if (auto* search = (*this)["cnumproduc"].editor().findChild<QAction*>()) {
            search->setObjectName("cmdProducto");
            search->setToolTip("Buscar producto (F3)");
        }
        Grid& grid = control<Grid>("grdcompras");
        // Edits in a column other than nuevocosto are not passed to the view, though the window is
        // refreshed after them too.
        grid.onEdit = [this](qsizetype row, const QString& column) {
            Grid& layers = control<Grid>("grdcompras");
            if (column == "nuevocosto")
                view_.enterLayerCost(row, layers.rows()[row].number("nuevocosto"));
            // Makes the bound fields read the view again, so that ndiferenc is shown anew after a
            // cost is entered in the grid.
            refresh();
        };
        showLayers();
    }

private:
    // The units are read once, while the window is built. Each choice pairs the trimmed name to
    // show with the code that view.unit() is matched against.
    Item product() {
        LayerView& view = view_;
        Choices units;
        for (const Row& row : view.units())
            units.push_back({row.text("cnomunidad").trimmed(), row.text("cunimedida")});
        return Group(
            "Producto",
            Fields{
                Across{bound(
                           campo("cnumproduc", "Producto").maxLength(15).width(18).upperCase().search([this] {
                               searchProduct();
                           }),
                           [&view] { return view.product(); },
                           [&view](const Value& code) { view.enterProduct(code.text()); }),
                       bound(campo("cnomproduc").readOnly().skipTab().wide(), [&view] { return view.productName(); })},
                Across{
                    bound(combos("cunimedida", "Unidad", units).readOnly().width(20), [&view] { return view.unit(); }),
                    bound(numero("nexistenci", "Existencia", stockMask).readOnly().width(16),
                          [&view] { return view.stock(); }),
                    bound(numero("npreciouni", "Costo", amountMask).readOnly().width(15),
                          [&view] { return view.cost(); })},
                bound(combos("ctipvaluac", "Tipo valuación",
                             {{"PROMEDIO PONDERADO O MÓVIL", "P"},
                              {"PRIMERO QUE ENTRA PRIMERO QUE SALE", "F"},
                              {"ÚLTIMO QUE ENTRA PRIMERO QUE SALE", "L"}})
                          .readOnly()
                          .width(40),
                      [&view] { return view.valuation(); }),
                bound(
                    numero("nnuevocost", "Nuevo Costo (Sólo Promedio Ponderado o Móvil)", amountMask)
                        .width(15)
                        .enabledIf([&view] { return view.averageEditable(); }),
                    [&view] { return view.newAverage(); },
                    [&view](const Value& cost) { view.enterNewAverage(cost.number()); })});
    }

    // Only nuevocosto carries the trailing true, and it is also the one column whose edits the
    // constructor's handler sends on.
    Item layers() {
        LayerView& view = view_;
        return Down{
            Group("Compras (No aplica en valuación de tipo Promedio Ponderado o Móvil)",
                  cuadricula("grdcompras",
                             {{"ccompania", "Proveedor", 220},
                              {"cnumdocume", "Factura", 130},
                              {"dfechacomp", "Fecha", 90},
                              {"ncantidad", "Cantidad", 100, stockMask},
                              {"npreciocos", "Costo", 100, amountMask},
                              {"nexistenci", "Existencia", 100, amountMask},
                              {"nuevocosto", "Nuevo Costo", 110, amountMask, true}},
                             8)),
            Fields{bound(numero("ndiferenc", "Diferencia de Costos", "-999,999,999,999.99").readOnly().width(18),
                         [&view] { return view.difference(); })}};
    }

    Item buttons() {
        const DocumentCommands bar;
        return Buttons{
            bar(Command::Confirm, {"cmdProcesar", [this] { procesar(); }, "Procesar la Información", {}, "&Procesar"}),
            bar.exit("Salir de la Aplicación", "cmdSalir", "&Salir")};
    }

    void showLayers() {
        Grid& grid = control<Grid>("grdcompras");
        // Asked again at each refresh, since another product may be valued in another way.
        grid.setEditable(view_.layersEditable());
        // Rows that have not changed are left alone, so a refresh does not rebuild the grid under
        // the user.
        if (view_.layers() != grid.rows())
            grid.setRows(view_.layers());
    }

    // The product is entered first, because averageEditable() has to answer for the new one: the
    // cursor goes to the new average if it can be typed, otherwise to the purchases. Going back
    // from the lookup changes nothing.
    void searchProduct() {
        if (const std::optional<Row> row = lookUp(workspace, view_.productLookup())) {
            view_.enterProduct(row->at(0).text());
            focus(view_.averageEditable() ? "nnuevocost" : "grdcompras");
        }
    }

    void procesar() {
        // A cost still being typed has to reach the view before the processing starts.
        commitField();
        view_.procesar();
    }

    LayerView view_;
};

} // namespace

std::unique_ptr<Form> layerViewForm(Workspace& workspace) {
    return std::make_unique<LayerViewForm>(workspace);
}

} // namespace nivar
