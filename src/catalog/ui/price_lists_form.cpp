/*
 * Describes the maintenance form for the price lists in `intipclien`, with its checks before
 * saving and deleting. Leaving the code empty only warns, while saving a new list without one is
 * refused.
 */
#include "catalog/price_lists.h"
#include "catalog/ui/catalog_forms.h"

namespace nivar {
namespace {

// Shared by the warning on leaving the field and the refusal on saving, so both show the same
// text.
const char* const codeMissing = "Debe incluir el código de la lista de precios";

void checkPriceList(MaintenanceForm& form, const Row& list) {
    // The code is the key and is tested on new records only. The comparison is numeric, so a code
    // such as "0000" is refused as well.
    refuseIf(form.isNew() && list.number("ccodtipcli") == 0, codeMissing, "ccodtipcli");
    refuseIf(list["cnomtipcli"].isEmpty(), "Debe incluir la descripción de la lista de precios", "cnomtipcli");
}

} // namespace

// Deleting first goes through `refuseIfPriceListInUse`, with the code taken from the stored row.
Maintenance priceListsForm(Session&) {
    return {
        .caption = "Lista de Precios",
        .tabla = "intipclien",
        .body = Fields{campo("ccodtipcli", "Código de la lista de precios")
                           .key()
                           .digits(4)
                           .onLeave(warnIfEmpty("ccodtipcli", codeMissing)),
                       campo("cnomtipcli", "Nombre de la lista de precios")},
        .mensaje_dups = "Ya existe un tipo de cliente con el códgio seleccionado",
        .ofocnuevo = "ccodtipcli",
        .ofocmodif = "cnomtipcli",
        .lookup = priceListLookup(),
        .imprimir = [](Form& form) { printPriceLists(form.session); },
        .valid_salvar = checkPriceList,
        .validborrar = [](MaintenanceForm& form,
                          const Row& list) { refuseIfPriceListInUse(form.session, list.text("ccodtipcli")); },
    };
}

} // namespace nivar
