/*
 * Builds the maintenance screen that prices one recipe in the price lists and opens it as a modal
 * form. The caller hands over the recipe's code and cost, and the form's actions capture them, so
 * both stay fixed while it is open. Typing a margin works out the price. On saving, the row is
 * completed with the columns that no field writes: the recipe, the key and a second copy of the
 * margin.
 */
#include "catalog/list_prices.h"
#include "core/session_core.h"
#include "forms/lookup_dialog.h"
#include "restaurant/ui/restaurant_forms.h"

namespace nivar {
namespace {

/// The prices of one recipe per price list, `INFPUTICL1`: a row of `inutilprod` under the recipe's code, with its
/// margin over the recipe's cost and its price, which the recipe costing reads.
Maintenance recipeListPrices(Session& session, const QString& cidreceta, Decimal cost) {
    const Table lists = session.db.query("select cnomtipcli, ccodtipcli from intipclien order by cnomtipcli");
    // Thrown while the description is being built, so the modal form does not appear when there is
    // no list to choose from.
    refuseIf(lists.empty(), "No están definidos las listas de precios");
    // A cost of 2,500.00 with a margin of 30 gives 2,500 * 1.30 = 3,250.00. It works one way: a
    // price typed by hand leaves the margin as it was. The cost is captured by value because the
    // action runs after this function has returned.
    const Action priceFromProfit = [cost](Form& form) {
        form["nprecioven"].set((cost * (1 + form["nmtoutilid"].number() / 100)).rounded(2));
    };
    return {
        .name = "INFPUTICL1",
        .caption = "Precios de la receta por lista de precios",
        .tabla = "inutilprod",
        .llave = {"cllaveutil"},
        .filtro = Sql("cnumproduc = :code", {{"code", cidreceta}}),
        .body =
            Fields{
                campo("receta", "Receta").named("cidreceta").unbound().readOnly().initially(cidreceta),
                numero("costo", "Costo de la receta", "999,999,999.99")
                    .named("ncostotota")
                    .unbound()
                    .readOnly()
                    .initially(cost),
                combos("ccodtipcli", "Lista de Precios", choicesOf(lists)).newOnly().width(30),
                numero("nmtoutilid", "Utilidad (%)", "999,999.99").notNegative().onChange(priceFromProfit),
                numero("nprecioven", "Precio de ventas", "999,999,999.99").notNegative(),
            },
        .mensaje_dups = "La receta ya tiene precio en esa lista de precios",
        .ofocnuevo = "ccodtipcli",
        .ofocmodif = "nmtoutilid",
        // Only the recipe form opens it, and that form's rights guard it: it has no menu option of its own.
        .rightsForm = "fafpreceta",
        .lookup = Lookup{.title = "Buscar lista de precios",
                         .source = "inutilprod u join intipclien l on l.ccodtipcli = u.ccodtipcli",
                         .columns = {{"l.ccodtipcli", "Código", 120},
                                     {"l.cnomtipcli", "Lista de Precios", 350},
                                     {"u.cllaveutil as cllaveutil", "", 0}},
                         .filter = Sql("u.cnumproduc = :code", {{"code", cidreceta}})},
        .complete =
            [cidreceta](MaintenanceForm&, Row& row) {
                row.set("cnumproduc", cidreceta);
                // The key derives from the recipe and the list, and the list can be chosen only on
                // a new row, so editing a margin or a price keeps the row's key.
                row.set("cllaveutil", listPriceKey(cidreceta, row.optional("ccodtipcli").text()));
                row.set("nporcutili", row.optional("nmtoutilid").number());
            },
        .valid_salvar =
            [](MaintenanceForm&, const Row& row) {
                refuseIf(row.optional("ccodtipcli").text().isEmpty(), "Debe de seleccionar la lista de precios.",
                         "ccodtipcli");
            },
    };
}

} // namespace

void editRecipeListPrices(Workspace& workspace, const QString& cidreceta, Decimal cost) {
    MaintenanceForm form(workspace, recipeListPrices(workspace.session, cidreceta, cost));
    form.showModal();
}

} // namespace nivar
