/*
 * Describes the form that maintains conversions between a larger and a smaller unit. Each unit
 * code is looked up through getunidad to show its name, and a code without a name is cleared. The
 * two codes together make the record's key, and a check refuses a record that lacks a unit or has
 * a factor below 1.
 */
#include "catalog/ui/catalog_forms.h"
#include "catalog/unit_conversions.h"
#include "catalog/units.h"
#include "forms/lookup_dialog.h"

namespace nivar {
namespace {

/// A unit's code, tidied on leaving and emptied when no unit has it, with its name beside it.
Item unitField(const QString& column, const QString& label, const QString& nameField) {
    // An empty code clears the name without a read. getunidad answers a single blank for an
    // unknown unit, and trimming turns it into the empty text that the check below relies on.
    const Action showName = [=](Form& form) {
        const QString code = form[column].text();
        form[nameField].set(code.isEmpty() ? QString() : getunidad(form.session, code).trimmed());
    };
    // The name is refreshed first, since it is the test of the code. A read that fails also gives
    // a blank name, so the code is cleared in that case too.
    const Action check = [=](Form& form) {
        showName(form);
        if (form[nameField].isEmpty())
            form[column].set("");
    };
    return Across{campo(column, label)
                      .newOnly()
                      .upperCase()
                      .zeroPadded(4)
                      .onSet(showName)
                      .onLeave(check)
                      .search(lookUpInto(column, unitLookup()))
                      .tip("Busca la unidad de medida (F3)")
                      .named(column),
                  campo(nameField).named(nameField).unbound().readOnly().skipTab().width(30).wide()};
}

void checkConversion(MaintenanceForm&, const Row& conversion) {
    // Both codes are required because they form the key.
    refuseIf(conversion["cunimedida"].isEmpty() || conversion["cunimedid1"].isEmpty(),
             "Debe incluir las unidades de medida", "cunimedida");
    // A factor such as 0.5 is refused; the same relation is entered with the units exchanged and a
    // factor of 2.
    refuseIf(conversion.number("nconversio") < 1, "El factor de conversión debe ser mayor o igual a 1", "nconversio");
}

} // namespace

Maintenance unitConversionsForm(Session&) {
    return {
        .caption = "Conversión Entre Unidades",
        .tabla = "inconvunid",
        .llave = {"cllaveconv"},
        .body = Down{Fields{unitField("cunimedida", "Unidad de medida mayor", "cnomunidad1"),
                            unitField("cunimedid1", "Unidad de medida menor", "cnomunidad2"),
                            numero("nconversio", "Factor de conversión", "999,999,999.9999")
                                .initially(0)
                                .onLeave([](Form& form) {
                                    // The field starts at 0 and is raised to 1 on leaving. Someone
                                    // who never enters it keeps the 0, which checkConversion
                                    // refuses.
                                    if (form["nconversio"].number() < 1)
                                        form["nconversio"].set(1);
                                })},
                     hint("(Unidad Mayor = Unidad Menor * Factor)")},
        .mensaje_dups = "Ya existen unidades con el códgio seleccionado",
        .ofocnuevo = "cunimedida",
        .ofocmodif = "nconversio",
        .lookup = conversionLookup(),
        .imprimir = [](Form& form) { printConversions(form.session); },
        // The key is always the larger unit followed by the smaller one.
        .complete =
            [](MaintenanceForm&, Row& conversion) {
                // Units "0012" and "0003" give the key "00120003", and the opposite direction
                // gives "00030012", so the two are separate records. Padding the codes to four
                // places keeps the joined key unambiguous.
                conversion.set("cllaveconv", conversion.text("cunimedida") + conversion.text("cunimedid1"));
            },
        .valid_salvar = checkConversion,
    };
}

} // namespace nivar
