/*
 * Describes the form that maintains units of measure, with its checks on saving and deleting. The
 * code is the key and must be given for a new unit, while both names are required on every save. A
 * field for the tax authority's unit joins the others only when the session is connected to it.
 */
#include "catalog/ui/catalog_forms.h"
#include "catalog/units.h"

namespace nivar {
namespace {

// Shared by the warning on leaving the field and the refusal on saving, so both say the same.
const char* const codeMissing = "Debe incluir el código de la unidad de medida";

void checkUnit(MaintenanceForm& form, const Row& unit) {
    // The code is compared as a number, so "0000" counts as missing. An existing unit is not
    // tested again.
    refuseIf(form.isNew() && unit.number("cunimedida") == 0, codeMissing, "cunimedida");
    refuseIf(unit["cnomunidad"].isEmpty(), "Debe incluir la descripción de la unidad de medida", "cnomunidad");
    refuseIf(unit["cnombcorto"].isEmpty(), "Debe incluir el nombre corto de la unidad de medida", "cnombcorto");
}

Item taxAuthorityCode(Session& session) {
    // Without the connection an empty item takes the field's place and the authority's units are
    // not requested.
    if (!connectedToTaxAuthority(session))
        return {};
    return combos("cunidhacie", "Unidad de medida según Hacienda:", choicesOf(taxAuthorityUnits(session)));
}

} // namespace

// The default value nvalordefe starts at 1 and can be typed only while cvalidguar is ticked. The
// warning on leaving the code does not replace checkUnit, which does the refusing on save.
// Deletion goes through refuseIfUnitInUse with the unit's code.
Maintenance unitsForm(Session& session) {
    return {
        .caption = "Unidades de medidas",
        .tabla = "inunidades",
        .body =
            Fields{
                campo("cunimedida", "Código de la unidad de medida")
                    .key()
                    .digits(4)
                    .onLeave(warnIfEmpty("cunimedida", codeMissing)),
                campo("cnomunidad", "Descripción de la unidad de medida"),
                campo("cnombcorto", "Nombre corto de la unidad de medida"),
                numero("nfactoruni", "Factor de peso a aplicar para llegar a la unidad", "999999.9999").notNegative(),
                check_si_no("cvalidguar", "Modificar guardado automático de artículo")
                    .named("Chk_validguard")
                    .initially("N")
                    .skipTab(),
                numero("nvalordefe", "Valor por defecto a considerar", "999999.9999")
                    .initially(1)
                    .notNegative()
                    .enabledIf([](Form& form) { return form["cvalidguar"].yes(); }),
                taxAuthorityCode(session),
            },
        .mensaje_dups = "Ya existen unidades con el códgio seleccionado",
        .lookup = unitLookup(),
        .imprimir = [](Form& form) { printUnits(form.session); },
        .valid_salvar = checkUnit,
        .validborrar = [](Form& form, const Row& unit) { refuseIfUnitInUse(form.session, unit.text("cunimedida")); },
    };
}

} // namespace nivar
