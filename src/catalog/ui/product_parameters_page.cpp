/*
 * Lays out a tab of further product fields: status and buyer combos filled from the form's lists,
 * pack quantities, and budget fields. Two installation rules and the session decide which of the
 * later fields appear, and they reach the fields as conditions.
 */
#include "catalog/ui/product_form.h"
#include "core/session_core.h"

namespace nivar {

/// Installations whose products keep their pack quantities.
NIVAR_QUIRK(packQuantities, "E002");
/// Installations whose products keep a department and sub-category for the budget.
NIVAR_QUIRK(productBudget, "E048", "0489");

TabPage productParametersPage(ProductForm& form) {
    const ProductLists& lists = form.lists;
    // The first two columns of the table become the choices, whatever they are called, so the
    // column order of the tables in form.lists matters here.
    const auto list = [](const QString& column, const QString& name, const QString& label, const Table& rows) {
        return combos(column, label, choicesOf(rows.selected(rows.columns().mid(0, 2)))).named(name);
    };
    const auto pack = [&](const QString& column, const QString& name, const QString& label) {
        // Inside the suite the pack quantities are offered everywhere.
        const bool shown = form.session.mirvol || form.at(packQuantities);
        // The answer is worked out while the tab is built, and the condition carries that fixed
        // value.
        return numero(column, label, "999,999,999.99").named(name).notNegative().shownIf(ProductForm::when(shown));
    };
    const Condition budget = form.shownAt(productBudget);
    return {"Otros Parámetros",
            Fields{list("ccodstatve", "cmbccodstatve", "Estatus de Venta", lists.salesStatuses),
                   list("ccodstatco", "cmbccodstatco", "Estatus de Compra", lists.purchaseStatuses),
                   list("ccodstatro", "cmbccodstatro", "Estatus de Rotación", lists.rotationStatuses).newOnly(),
                   list("ccodcompra", "cmbccodcompra", "Comprador", lists.buyers),
                   pack("ncantpexte", "txtnemexterno", "Cant. Empaque Externo"),
                   pack("ncantpinte", "txtneminterno", "Cant. Empaque Interno"),
                   numero("nmtorotaci", "Rotación Calculada", "999,999,999.99").named("txtnmtorotaci").readOnly(),
                   check_si_no("cproduvent", "Producto ligado a presupuesto de ventas").shownIf(budget),
                   combos("cidsubdepa", "Subcategoría", choicesOf(lists.subCategories)).shownIf([budget](Form& owner) {
                       // Both tests must hold, so unticking cproduvent hides the sub-category even
                       // where the budget applies.
                       return budget(owner) && owner["cproduvent"].yes();
                   })}};
}

} // namespace nivar
