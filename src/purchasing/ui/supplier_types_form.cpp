/*
 * Describes the maintenance form for supplier types as data: its two fields, the lookup, the print
 * and delete actions, and the check made on saving.
 */
#include "purchasing/setup/supplier_types.h"
#include "purchasing/ui/purchasing_forms.h"

namespace nivar {
namespace {

// Shared by the warning on leaving the field and the refusal in checkType, so that both say the
// same.
const char* const codeMissing = "Debe incluir el código del tipo de proveedor";

void checkType(MaintenanceForm& form, const Row& type) {
    // Only a new record has its code checked. The comparison is numeric, so 0000 is refused with
    // the message for a missing code.
    refuseIf(form.isNew() && type.number("ctipoprove") == 0, codeMissing, "ctipoprove");
    refuseIf(type["cdescripci"].isEmpty(), "Debe incluir la descripción del tipo de proveedor", "cdescripci");
}

} // namespace

Maintenance supplierTypesForm(Session&) {
    return {
        .caption = "Tipos de proveedores",
        .tabla = "cptipoprov",
        .body = Fields{campo("ctipoprove", "Código del tipo de proveedor")
                           .key()
                           .digits(4)
                           .onLeave(warnIfEmpty("ctipoprove", codeMissing)),
                       campo("cdescripci", "Descripción del tipo de proveedor").width(50)},
        .mensaje_dups = "Ya existe un tipo de proveedor con el códgio seleccionado",
        .ofocnuevo = "ctipoprove",
        .ofocmodif = "cdescripci",
        .lookup = supplierTypeLookup(),
        .imprimir = [](MaintenanceForm& form) { printSupplierTypes(form.session); },
        .valid_salvar = checkType,
        .deleting = [](MaintenanceForm& form,
                       const Row& type) { refuseIfSupplierTypeInUse(form.session, type.text("ctipoprove")); },
    };
}

} // namespace nivar
