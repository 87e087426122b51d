/*
 * Builds the cost and sale price tab and the actions that keep its figures in step. A typed profit
 * moves the sale price, a typed price can move the profit, and either one then recalculates the
 * price of a loose unit, while a typed cost recalculates the loose unit's cost. The steps share no
 * variables of their own: they read and write the form's fields by name, so the main price has to
 * be settled before the unit price is derived from it. The tab also opens the list prices of the
 * product and starts their update.
 */
#include "catalog/catalog_quirks.h"
#include "catalog/list_prices.h"
#include "catalog/ui/catalog_forms.h"
#include "catalog/ui/product_form.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/grid.h"

namespace nivar {
namespace {

/// Installations that call a product with a grant a subsidised product.
NIVAR_QUIRK(subsidisedProductCaption, "0382");

// Installations that see the switch cexoinvfis and the percentage npormelmas.
NIVAR_QUIRK(exemptsZeroCost, "0294");
// Installations that see nprecioxum and its unit, cunimedeti.
NIVAR_QUIRK(pricesPerUnitOfMeasure, "0118");
// Installations that see csubvencio. "0382" is also in subsidisedProductCaption, so the switch
// carries the other caption there.
NIVAR_QUIRK(subsidisesMeals, "0355", "0382");
// Installations where the button that updates the price lists stays disabled.
NIVAR_QUIRK(withoutListUpdate, "0258", "E048");

/// The price of one loose unit from the sale price (kinds 1 and 2) or its cost from the unit cost (kind 3).
void met_calcprecxunid(ProductForm& form, int kind) {
    // Nothing is recalculated while browsing, and a quantity of 0 or less stops here, so the
    // divisor below is always positive.
    if (!form.switches.byUnits || !form["cpervenxun"].yes() || form["ncantxempa"].number() <= 0 ||
        form.mode() == Mode::Browse)
        return;
    const Decimal units = form["ncantxempa"].number();
    // The unit cost is replaced without a question; only a sale price is compared with the stored
    // one.
    if (kind == 3)
        return form["nprecosxun"].set(perUnit(form["npreciouni"].number(), units));
    const Decimal candidate = perUnit(form["nprecioven"].number(), units);
    // A new product has no stored price to protect, so the candidate is taken as it is.
    if (form.isNew())
        return form["nprecioxun"].set(candidate);
    // The comparison is with the price in the database, not with the field on the form, so earlier
    // recalculations in the same edit do not shift the baseline.
    const Decimal stored =
        form.session.db
            .fun_traevalor("inproducto", Sql("cnumproduc = :code", {{"code", form["cnumproduc"].text()}}), "nprecioxun")
            .number();
    const bool lower = candidate < stored;
    // With 8.00 stored and a candidate of 7.50, kind 1 keeps the present unit price without
    // asking, and kind 2 asks, with No as the default. A candidate of 8.00 or more is set in both
    // kinds without a question.
    if (lower && (kind == 1 ||
                  !form.session.user.confirm("Al recalcular el precio de venta por unidad: " + candidate.toString(2) +
                                                 " es menor al precio actual: " + stored.toString(2) +
                                                 ". ¿Desea realizar el cambio del precio de venta de las unidades?",
                                             "Mensaje del sistema", Answer::No)))
        return;
    form["nprecioxun"].set(candidate);
}

// Runs the list price update after a confirmation whose default is No; any answer but Yes leaves
// before the update. The grids are shown again afterwards because the update works outside the
// form's own fields.
void updateAllListPrices(ProductForm& form) {
    if (form.session.user.ask(
            {{"¿Desea realmente actualizar las listas de precio?", Icon::Question, "Dornel Tecnología"}, Answer::No}) !=
        Answer::Yes)
        return;
    // The scope keeps its default values unless the installation copies prices to lists; then it
    // names this product and sets productProfit.
    ListPriceScope scope;
    if (form.at(copiesPriceToLists))
        scope = {.product = form["cnumproduc"].text(), .productProfit = true};
    explaining({"{error}\nError al Actualizar la Lista de Precios", Icon::Stop, "Error"},
               [&] { updateListPrices(form.session, scope, listPricesUpdateRight()); });
    form.showGrids();
    form.session.user.tell({"Se ha realizado la actualización exitosamente", Icon::None});
}

} // namespace

// The actions below keep a reference to the form, so the form must outlive the page it is given.
// Installation rules and switches are read once, while the page is built; modes and field values
// are read each time a condition runs.
TabPage productPricePage(ProductForm& form) {
    const bool typesPrice = form.at(typesPrices);
    const Condition newOrModify = [](Form& owner) { return owner.mode() != Mode::Browse; };
    const Condition sells = [](Form& owner) { return owner["cpermventa"].yes(); };
    // The price must follow the profit first, since the unit price is derived from nprecioven.
    // Kind 1 means that a lower unit price is not applied and no question is asked.
    const Action profitTyped = [&form](Form&) {
        form.priceFollowsProfit();
        met_calcprecxunid(form, 1);
    };
    // The reverse direction: the profit follows only where typesPrices applies, and kind 2 lets
    // the user decide about a lower unit price.
    const Action priceTyped = [&form, typesPrice](Form&) {
        if (typesPrice)
            form.profitFollowsPrice();
        met_calcprecxunid(form, 2);
    };
    const Action replacementSwitched = [&form, typesPrice](Form& owner) {
        // The amount is cleared before the recalculation below, so the form no longer holds the
        // old replacement cost when that runs.
        if (!owner["cpreciorea"].yes())
            owner["npreciorea"].set(0);
        // prp_opcion decides which figure gives way: with "1" the profit stands and the price
        // follows, otherwise the price stands and the profit follows.
        if (typesPrice)
            form.prp_opcion == "1" ? form.priceFollowsProfit() : form.profitFollowsPrice();
    };
    const Action exempt = [](Form& owner) {
        // Only a product with a cost of zero may keep the tick: with a cost of 12.50 it goes back
        // to "N" and the user is told why.
        if (owner["cexoinvfis"].yes() && owner["npreciouni"].number() != 0) {
            owner["cexoinvfis"].set("N");
            owner.session.user.tell({"El precio de costo del producto no es CERO, no puede ser exonerado", Icon::Stop,
                                     "Mensaje del Sistema"});
        }
    };
    const Action shrinkageInRange = [](Form& owner) {
        const Decimal value = owner["npormelmas"].number();
        // A value out of range becomes 0, not the nearest limit: 120 gives 0, while 100 stays.
        if (value < 0 || value > 100)
            owner["npormelmas"].set(0);
    };
    const Action looseUnitsKept = [](Form& owner) {
        // The loose units come from the field txtncanunisue, which productStockPage lays out, so
        // the two pages depend on that name.
        const Decimal loose = owner["txtncanunisue"].number();
        if (!owner["cpervenxun"].yes() && loose > 0) {
            // The tick is put back before the throw, because nothing after the throw runs. With 5
            // loose units the switch returns to "S" and the refusal names the 5.
            owner["cpervenxun"].set("S");
            throw Refusal(Message("No es permitido desmarcar el parámetro ya que el producto tiene " +
                                      loose.truncated().toString() + " unidades sueltas.",
                                  Icon::Stop));
        }
    };
    // The same action runs on change and on leaving the field. The enabling condition reads
    // profitEditable from the form each time, so a later change of that flag takes effect.
    FieldSpec profit = numero("nmtoutilid", "Utilidad", "9,999.99")
                           .notNegative()
                           .onChange(profitTyped)
                           .onLeave(profitTyped)
                           .enabledIf([&form, sells](Form& owner) { return sells(owner) && form.profitEditable; });
    if (form.at(profitForAdministrators))
        profit = profit.tip("Sólo puede ser modificado por administradores del Sistema");

    const Condition byUnits = ProductForm::when(form.switches.byUnits);
    // The cost can be typed for a new product or while nexistenci is 0, and a change feeds
    // nprecosxun through kind 3. Two fields share the caption "% de Merma" but are separate
    // columns: npormelmas depends on the installation and is checked for range on leaving,
    // nporcmerma depends on the shrinkage switch.
    Items prices{
        numero("npreciouni", "Precio  de costo", "999,999,999.99")
            .notNegative()
            .onChange([&form](Form&) { met_calcprecxunid(form, 3); })
            .enabledIf([](Form& owner) { return owner.mode() == Mode::New || owner["nexistenci"].number() == 0; }),
        check_si_no("cpreciorea", "¿Utiliza costo de readquisición al facturar?").onChange(replacementSwitched),
        numero("npreciorea", "Costo de readquisición", "999,999,999.99").notNegative().enabledIf([](Form& owner) {
            // For a new product the amount is open even before cpreciorea is ticked; afterwards
            // the switch governs it.
            return owner.mode() == Mode::New || owner["cpreciorea"].yes();
        }),
        profit,
        numero("nprecioven", "Precio ventas", "999,999,999,999.99").notNegative().onChange(priceTyped).enabledIf(sells),
        combos("ctipvaluac", "Tipo de valuación del inventario", choicesOf(form.lists.valuations)).newOnly(),
        combos("ccodmoneda", "Moneda Referencia para Precio de Venta",
               choicesOf(form.lists.currencies.selected({"cdescmoned", "ccodmoneda"}))),
        numero("npormelmas", "% de Merma", "999.99").onLeave(shrinkageInRange).shownIf(form.shownAt(exemptsZeroCost)),
        numero("nporcmerma", "% de Merma", "999.99")
            .named("txtnporcmerma")
            .tip("Porcentaje de merma en ventas como componente de recetas")
            .shownIf(ProductForm::when(form.switches.shrinkage)),
        numero("nprecioxum", "Precio por unidad de medida", "99,999.99")
            .notNegative()
            .shownIf(form.shownAt(pricesPerUnitOfMeasure)),
        campo("cunimedeti", "Unidad de Medida").maxLength(5).shownIf(form.shownAt(pricesPerUnitOfMeasure)),
    };
    // The last three fields are never shown, yet they must stay: ncantxempa, nprecioxun and
    // nprecosxun are the input and results of met_calcprecxunid, which finds them by name. They
    // and cpervenxun are unbound, so their starting values of 0 and "N" are given here.
    Items switches{
        check_si_no("ccalcpreci", "¿Recalcular precio de ventas de acuerdo a costo?"),
        check_si_no("cmodipreci", "¿Admite cambios en el precio de ventas al facturar?"),
        check_si_no("cvariaprec", "¿Utiliza múltiples listas de precios?").enabledIf(sells),
        check_si_no("cexoinvfis", "Exonerar del Inv. Físico por tener costo 0")
            .named("chkexonerar")
            .onChange(exempt)
            .shownIf(form.shownAt(exemptsZeroCost)),
        check_si_no("csubvencio", form.at(subsidisedProductCaption) ? "Producto subsidiado" : "Utiliza Subvención")
            .named("chkcsubvencio")
            .shownIf(form.shownAt(subsidisesMeals)),
        Across{check_si_no("cpervenxun", "Permite venta por unidades")
                   .named("Chkcpervenxun")
                   .unbound()
                   .initially("N")
                   .onChange(looseUnitsKept)
                   .shownIf(byUnits),
               comando("Cmdcpervenxun", "...", [](Form& owner) { owner.workspace.doform("infppreuni"); })
                   .tip("Permite definir el precio por unidad")
                   .shownIf(byUnits)
                   .enabledIf([](Form& owner) { return owner.mode() != Mode::Browse && owner["cpervenxun"].yes(); })},
        numero("ncantxempa", {}, "99999")
            .named("txtncantxempa")
            .unbound()
            .initially(0)
            .shownIf(ProductForm::when(false)),
        numero("nprecioxun", {}, "999,999,999.99")
            .named("txtnprecioxun")
            .unbound()
            .initially(0)
            .shownIf(ProductForm::when(false)),
        numero("nprecosxun", {}, "999,999,999.99")
            .named("txtnprecosxun")
            .unbound()
            .initially(0)
            .shownIf(ProductForm::when(false)),
    };
    // The dialog receives the values on the form at the moment of the click, and the grids are
    // shown again once the call returns.
    const Action openLists = [&form](Form&) {
        editListPrices(form.workspace, {.cnumproduc = form["cnumproduc"].text(),
                                        .cnomproduc = form["cnomproduc"].text(),
                                        .pcpreciorea = form["cpreciorea"].yes(),
                                        .pnpreciorea = form["npreciorea"].number(),
                                        .pnpreciouni = form["npreciouni"].number()});
        form.showGrids();
    };
    const bool updates = !form.at(withoutListUpdate);
    return {
        "Costo y Precio de ventas",
        Down{Across{Fields(prices), Down{Items(switches)}},
             cuadricula("grdPrecios",
                        {{"ccodtipcli", "ID Lista ", 80},
                         {"cnomtipcli", "Lista de Precios", 250},
                         {"nmtoutilid", "% Utilidad", 100, "9,999.99"},
                         {"nprecioven", "Precio de Venta", 140, "999,999,999,999.99"}},
                        3),
             Buttons{comando("cmdPrecios", "Listas de Precios", openLists).icon("list-ul").enabledIf([](Form& owner) {
                         // A cast to a reference throws std::bad_cast when the owner is not a
                         // MaintenanceForm, so this page belongs on such a form.
                         auto& maintenance = dynamic_cast<MaintenanceForm&>(owner);
                         // The row is tested before it is read, as there may be none. The flag
                         // comes from that row and not from the field on the form.
                         return owner.mode() == Mode::Browse && maintenance.row() &&
                                maintenance.row()->yes("cvariaprec");
                     }),
                     comando("Command1", "Actualizar listas de precios", [&form](Form&) { updateAllListPrices(form); })
                         .icon("arrow-repeat")
                         .enabledIf(ProductForm::when(updates)),
                     comando("CMDCOSTMO", "Histórico Precio MO", [](Form& owner) {
                         owner.workspace.doform("infpcostmo");
                     }).icon("clock-history")}}};
}

} // namespace nivar
