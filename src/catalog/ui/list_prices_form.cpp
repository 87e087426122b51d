/*
 * Builds the maintenance form for the rows of `inutilprod` that belong to one product, and shows
 * it modally. The profit percentage and the sale price are two views of one figure: editing the
 * percentage recomputes the price from the product's base price, and editing the price can
 * recompute the percentage. The row key is derived from product and list, both when saving and
 * when jumping to a row picked in the search. After a save, a tick box can pass the same
 * percentage on through `setListProfit`.
 */
#include "catalog/catalog_quirks.h"
#include "catalog/list_prices.h"
#include "catalog/products.h"
#include "catalog/ui/catalog_forms.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/lookup_dialog.h"

namespace nivar {
namespace {

NIVAR_QUIRK(withoutProfitForAll, "0258");
NIVAR_QUIRK(profitForAllUnavailable, "E002", "0336");

// Both directions of the price calculation start from this value, so they must keep using the same
// choice. With `pcpreciorea` set, `pnpreciorea` 80 and `pnpreciouni` 100, the base is 80;
// otherwise it is 100.
Decimal base(const ListPricesFor& product) {
    return product.pcpreciorea ? product.pnpreciorea : product.pnpreciouni;
}

Maintenance listPricesDescription(Session& session, const ListPricesFor& product) {
    // The lists are read once, while the description is being built, so the combo keeps this
    // snapshot for as long as the form is open. An empty result is refused here, before there is a
    // form to show.
    const Table lists = explaining("{error}", [&] { return priceListsByName(session); });
    refuseIf(lists.empty(), "No están definidos las listas de precios");
    const bool typed = session.fnc_eselcliente(typesPrices);
    // Captures the product by value because the action lives on in the returned description, after
    // the reference parameter may be gone. A base of 200 and a profit of 25 give 200 * 1.25 = 250.
    const Action priceFromProfit = [product](Form& form) {
        form["nprecioven"].set(base(product) * (1 + form["nmtoutilid"].number() / 100));
    };
    const Action profitFromPrice = [product, typed](Form& form) {
        // Without this setting the link runs one way: a typed price leaves the percentage as it
        // was.
        if (!typed)
            return;
        try {
            form["nmtoutilid"].set(profitOverBase(product.pcpreciorea, base(product), form["nprecioven"].number()));
        } catch (const Refusal&) {
            // A price that `profitOverBase` refuses must not stay beside a percentage that does
            // not match it, so both go to zero before the refusal travels on to the caller.
            form["nprecioven"].set(0);
            form["nmtoutilid"].set(0);
            throw;
        }
    };
    const Action profitLeft = [](Form& form) {
        // The clamp has to come before the copy, so that the hidden `nporcutili` receives the
        // corrected figure: typing -5 leaves 0 in both fields.
        if (form["nmtoutilid"].number() < 0)
            form["nmtoutilid"].set(0);
        form["nporcutili"].set(form["nmtoutilid"].value());
    };
    // Either quirk is enough to hide the tick box.
    const bool forAllShown =
        !session.fnc_eselcliente(withoutProfitForAll) && !session.fnc_eselcliente(profitForAllUnavailable);
    // Where the percentage follows a typed price, the box can still be seen but not ticked, so it
    // keeps its initial "N".
    const bool forAllEnabled = forAllShown && !typed;
    const Action search = [product](Form& form) {
        // The filter on `u.cnumproduc` drops the unmatched rows a left join would keep, so the
        // search offers just the lists that already have a row for this product.
        const Lookup used{.title = "Buscar tipos de clientes",
                          .source = "intipclien l join inutilprod u on u.ccodtipcli = l.ccodtipcli",
                          .columns = {{"l.ccodtipcli", "Código", 120}, {"l.cnomtipcli", "Lista de Precios", 350}},
                          .filter = Sql("u.cnumproduc = :code", {{"code", product.cnumproduc}})};
        // A dismissed lookup leaves the form on its current record. Otherwise the key is rebuilt
        // with `listPriceKey`, exactly as `complete` does, because `goTo` finds the row by it; the
        // two must change together. The cast to a reference throws if the action is ever attached
        // to another kind of form.
        if (const std::optional<Row> picked = lookUp(form.workspace, used))
            dynamic_cast<MaintenanceForm&>(form).goTo(
                {{"cllaveutil", listPriceKey(product.cnumproduc, picked->text("ccodtipcli"))}});
    };
    // The filter confines the form to this product's rows. The list can be chosen on new records
    // only, since it is part of the key, which is why editing starts at the percentage instead.
    return {
        .name = "infputicli",
        .caption = "Listas de precios",
        .tabla = "inutilprod",
        .llave = {"cllaveutil"},
        .filtro = Sql("cnumproduc = :code", {{"code", product.cnumproduc}}),
        .body =
            Fields{
                Across{campo("producto", "Producto")
                           .named("cnumproduc")
                           .unbound()
                           .readOnly()
                           .initially(product.cnumproduc),
                       campo("nombre").named("cnomproduc").unbound().readOnly().wide().initially(product.cnomproduc)},
                combos("ccodtipcli", "Lista de Precios", choicesOf(lists)).newOnly(),
                numero("nmtoutilid", "Utilidad (%)", "999,999,999.99").onChange(priceFromProfit).onLeave(profitLeft),
                numero("nporcutili").shownIf([] { return false; }),
                numero("nprecioven", "Precio de ventas", "999,999,999.99").notNegative().onChange(profitFromPrice),
                check_si_no("chkProducto",
                            "Actualizar % de utilidad a todos los productos que usen esta lista de precios")
                    .unbound()
                    .initially("N")
                    .shownIf([forAllShown] { return forAllShown; })
                    .enabledIf([forAllEnabled] { return forAllEnabled; }),
            },
        .ofocnuevo = "ccodtipcli",
        .ofocmodif = "nmtoutilid",
        // Only the product form opens it, and that form's rights guard it: it has no menu option of its own.
        .rightsForm = "infpproduc",
        .buscar = search,
        .complete =
            [product](MaintenanceForm&, Row& row) {
                // The product fields on screen are unbound, so the product code is put into the
                // row here, and the key is composed from it and the chosen list.
                row.set("cnumproduc", product.cnumproduc);
                row.set("cllaveutil", listPriceKey(product.cnumproduc, row.optional("ccodtipcli").text()));
            },
        .valid_salvar =
            [](MaintenanceForm& form, const Row& row) {
                refuseIf(row.optional("ccodtipcli").text().isEmpty(), "Debe de seleccionar la lista de precios.",
                         "ccodtipcli");
                // The clamp in `profitLeft` runs on leaving the percentage field, while the
                // percentage can also be set from the price, so the sign is tested again before
                // saving.
                refuseIf(row.number("nmtoutilid") < 0,
                         form.isNew() ? "El monto de la utilidad es incorrecto"
                                      : "El monto de la utilidad es incorrecta.",
                         "nmtoutilid");
            },
        .postsalvar =
            [](MaintenanceForm& form, Row& row) {
                // The box is unbound and so is read from the form, while list and percentage come
                // from the saved row.
                if (form["chkProducto"].yes())
                    explaining({"{error}\nSe produjo una inconsistencia actulizando la lista de precios.", Icon::Stop,
                                "postsalvar"},
                               [&] { setListProfit(form.session, row.text("ccodtipcli"), row.number("nmtoutilid")); });
            },
    };
}

} // namespace

void editListPrices(Workspace& workspace, const ListPricesFor& product) {
    // The form is a local object, which `showModal` keeps in use until the user closes it.
    MaintenanceForm form(workspace, listPricesDescription(workspace.session, product));
    form.showModal();
}

} // namespace nivar
