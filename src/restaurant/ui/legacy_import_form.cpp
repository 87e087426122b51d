/*
 * Builds a tabbed form that brings categories, suppliers, supplies and recipes into the system in
 * two steps: a load button reads one kind of data into grids, and an update button writes what
 * those grids then hold. Corrections and matchings typed between the two steps therefore reach the
 * writer. Only the list of repeated ingredients travels outside the grids, in a member. Both steps
 * work through an importer made anew for the folder shown at that moment, so a tab's load has to
 * come before its update.
 */
#include "core/session_core.h"
#include "forms/grid.h"
#include "output/devices.h"
#include "restaurant/legacy_import.h"
#include "restaurant/ui/restaurant_forms.h"

namespace nivar {
namespace {

// Shared by the three matching grids: warehouses, supply units and recipe units. The left column
// holds the earlier value; the right one, marked editable, takes the value of up to four digits
// matched to it.
const std::vector<GridColumn> matchingColumns{
    {"antes", "Antes", 160}, {.column = "nuevo", .title = "Nuevo", .width = 80, .mask = "9999", .editable = true}};

/// The import of the earlier restaurant system's files, `fafppasar`: a page per kind of data, each loaded into
/// previews and then written. No menu opens it and it keeps no rights of its own: it is an administrator's.
class LegacyImportForm : public Form {
public:
    // The grids are made before setBody because the layout places the pointers themselves. The
    // button actions capture only the form and read the grids when pressed, so they see the rows
    // as they are then.
    explicit LegacyImportForm(Workspace& workspace) : Form(workspace, "fafppasar", "Importación de datos") {
        categories_ = grid("grdcategorias", {{"tipo", "Codigo", 100}, {"descri", "Descripcion", 300}});
        suppliers_ = grid("grdproveedores", {{"provee", "Codigo", 80}, {"nombre", "Descripcion", 300}});
        products_ = grid("grdproductos", {{"cnumproduc", "Codigo", 130},
                                          {"cnomproduc", "Nombre", 260},
                                          {"ccodprovee", "Proveedor", 70},
                                          {"unidad", "Unidad", 70},
                                          {"nexistenci", "Existencia", 90, "999,999,999.99"},
                                          {"npreciouni", "Costo", 90, "999,999,999.99"},
                                          {"ubicac", "Ubicación", 90}});
        warehouses_ = grid("grdbodegas", matchingColumns, 5);
        supplyUnits_ = grid("grdunidades", matchingColumns, 5);
        recipes_ = grid("grdrecetas", {{"codigo", "Codigo", 90},
                                       {"nom_receta", "Nombre", 240},
                                       {"categoria", "Categoria", 70},
                                       {"utilidad", "Utilidad", 70, "999,999.99"},
                                       {"porcen_usu", "Incremento", 80, "999,999.99"},
                                       {"precio_rec", "Precio venta", 90, "999,999,999.99"}});
        ingredients_ = grid("grdingredientes", {{"codigo", "Receta", 90},
                                                {"cod_produ", "Producto", 130},
                                                {"cantidad", "Cantidad", 80, "999,999.9999"},
                                                {"medida", "Unidad", 80},
                                                {"ncosto", "Costo", 70},
                                                {"ncostotot", "Costo Total", 80}});
        recipeUnits_ = grid("grdunidadesrec", matchingColumns, 5);
        // Each tab ends in the same pair of buttons, load first and update second; only the
        // control names and the two actions differ.
        const auto page = [this](const char* load, const char* update, Action loading, Action updating) {
            return Buttons{comando(load, "Cargar Datos", loading).icon("folder2-open"),
                           comando(update, "Actualizar", updating).icon("check2-circle")};
        };
        // A code field that belongs to no table column. The pad is the width filled with zeros, so
        // a 7 becomes 0007 with a pad of 4 and 07 with a pad of 2.
        const auto code = [](const char* name, const char* label, int pad, const char* start) {
            return campo(name, label).unbound().alwaysEditable().digits(4).zeroPadded(pad).initially(start).width(6);
        };
        // The path is read only, so it changes only through the folder button. The two category
        // codes act at different moments: the suppliers' is read when updating, the supplies' when
        // loading, so changing the latter needs a new load to take effect.
        setBody(Down{
            Across{campo("cruta", "Ruta").unbound().readOnly().wide().initially(""),
                   comando("cmdruta", "", [this] { chooseFolder(); }).icon("folder").tip("Buscar")},
            Tabs{{"Categorías", Down{categories_, page(
                                                      "cmdcargarcat", "cmdactualcat",
                                                      [this] { categories_->setRows(importer().loadCategories()); },
                                                      [this] { importer().updateCategories(categories_->rows()); })}},
                 {"Proveedores",
                  Down{Fields{code("ctipoprove", "Categoria de Proveedores", 4, "")}, suppliers_,
                       page(
                           "cmdcargarpro", "cmdactualpro", [this] { suppliers_->setRows(importer().loadSuppliers()); },
                           [this] { importer().updateSuppliers(suppliers_->rows(), (*this)["ctipoprove"].text()); })}},
                 {"Inventario de Insumos",
                  Down{Fields{code("ccateprodu", "Categoría", 4, ""), code("ccompania", "Compañia", 2, "02")},
                       etiqueta("Productos del inventario"), products_,
                       Across{Down{etiqueta("Igualacion de bodegas"), warehouses_},
                              Down{etiqueta("Igualacion de Unidades"), supplyUnits_}},
                       page(
                           "cmdcargarinv", "cmdactualinv", [this] { loadSupplies(); }, [this] { updateSupplies(); })}},
                 {"Recetas",
                  Down{recipes_, ingredients_, Down{etiqueta("Igualacion de Unidades"), recipeUnits_},
                       page(
                           "cmdcargarrec", "cmdactualrec", [this] { loadRecipes(); }, [this] { updateRecipes(); })}}},
            Buttons{cancelar("Salir")}});
    }

private:
    // Editing is switched on for the whole grid, so that loaded rows can be corrected before they
    // are written. The matching grids ask for 5 rows in place of the usual 8.
    Grid* grid(const char* name, std::vector<GridColumn> columns, int rows = 8) {
        auto* made = new Grid(*this, name, std::move(columns), rows);
        made->setEditable(true);
        return made;
    }

    // A new importer for each action means that a changed folder counts from the next press, and
    // that nothing an importer learned while loading is still there for the update. What the
    // update needs has to be passed to it. The right carries the form's own name and is limited to
    // administrators.
    LegacyImport importer() {
        return {session, (*this)["cruta"].text(), PostingRight{"fafppasar", RightKind::Process, administratorsOnly}};
    }

    // A cancelled dialog gives back an empty name, and the folder chosen earlier then stays.
    void chooseFolder() {
        const QString folder = session.devices->dialogs->chooseFolder({}, "Carpeta de los archivos");
        if (!folder.isEmpty())
            (*this)["cruta"].set(folder);
    }

    // One read fills the three grids together, so that the warehouses and units to match belong to
    // the products shown. Loading again replaces the rows, and with them any matching already
    // typed.
    void loadSupplies() {
        const LegacyImport::Supplies supplies = importer().loadSupplies((*this)["ccateprodu"].text());
        products_->setRows(supplies.products);
        warehouses_->setRows(supplies.warehouses);
        supplyUnits_->setRows(supplies.units);
    }

    // Only the grids' rows are handed over; the category filtered the load and is not passed
    // again.
    void updateSupplies() {
        importer().updateSupplies(
            {.products = products_->rows(), .warehouses = warehouses_->rows(), .units = supplyUnits_->rows()});
    }

    // The importer finishes reading before any grid is touched, so a load that throws leaves the
    // previous rows and the previous repeated list in place together.
    void loadRecipes() {
        const LegacyImport::Recipes recipes = importer().loadRecipes();
        recipes_->setRows(recipes.recipes);
        ingredients_->setRows(recipes.ingredients);
        recipeUnits_->setRows(recipes.units);
        repeatedIngredients_ = recipes.repeated;
    }

    // The repeated list comes from the last load and not from the grid: removing a repeated
    // ingredient's row does not take its name out of the list.
    void updateRecipes() {
        importer().updateRecipes({.recipes = recipes_->rows(),
                                  .ingredients = ingredients_->rows(),
                                  .units = recipeUnits_->rows(),
                                  .repeated = repeatedIngredients_});
    }

    // Set at the start of the constructor, before the body that holds them is built and before a
    // button can reach the methods that follow them.
    Grid *categories_, *suppliers_, *products_, *warehouses_, *supplyUnits_, *recipes_, *ingredients_, *recipeUnits_;
    /// The ingredients that the last load of the recipes found repeated, named by their update.
    QStringList repeatedIngredients_;
};

} // namespace

// The same name is given to the form itself and to the right its importer carries.
FormEntry legacyImportForm() {
    return formEntry<LegacyImportForm>("fafppasar");
}

} // namespace nivar
