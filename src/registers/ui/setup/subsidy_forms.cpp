/*
 * Describes two maintenance forms: the kinds of subsidy, and their assignment to clients. Both
 * refuse to be built unless requireSubsidies passes. Typed codes are turned into names as the
 * cursor leaves the field, while rows brought up from the table get their names through the shown
 * hook. The rules for saving and deleting are handed to checks that the hooks call.
 */
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "registers/setup/subsidies.h"
#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

// Only tells the user; the code is neither changed nor refused here. Zero counts as missing as
// well as an empty field.
void warnIfCodeEmpty(Form& form) {
    if (form["ccodsubven"].number() == 0)
        form.session.user.tell("Debe incluir el código de Subvencion");
}

// Relies on focus() reporting whether the field could take the cursor. With "N" the number of
// times is enabled and gets it; with "P" that field is disabled, so the attempt fails and the
// internal percentage is tried. With "A" both are disabled.
void focusByKind(Form& form) {
    if (!form.focus("nnumeveces"))
        form.focus("nporcinter");
}

/// Shows the name of the typed code. One that is unknown or cannot be read is emptied.
Action showsName(const QString& codeField, const QString& nameField, QString (*nameOf)(Session&, const QString&)) {
    // The names and the function are captured by value, since the action runs long after this call
    // has ended.
    return [=](Form& form) {
        const QString code = form[codeField].text();
        // Both fields are emptied before the lookup, and the code is put back only after nameOf
        // returns. If the lookup is refused, control never reaches the last line, so no code stays
        // without its name and no old name stays beside a new code.
        form[codeField].set("");
        form[nameField].set("");
        if (code.isEmpty())
            return;
        form[nameField].set(nameOf(form.session, code));
        form[codeField].set(code);
    };
}

// A typed 0 or 0000 is emptied first. showsName then finds no code, clears the description and
// stops without a lookup.
void subsidyCodeLeft(Form& form) {
    if (form["ccodsubven"].number() == 0)
        form["ccodsubven"].set("");
    showsName("ccodsubven", "cdessubven", subsidyDescription)(form);
}

// Unbound, because the name is shown for reading and is not a column of the row to be saved. The
// cursor skips it on Tab.
FieldSpec nameBox(const char* name) {
    return campo(name).unbound().readOnly().skipTab().initially("").width(40).wide();
}

} // namespace

Maintenance subsidyTypesForm(Session& session) {
    requireSubsidies(session);
    // Asked once while building; the account field's condition keeps a copy of the answer.
    const bool accountsTyped = habilita_cuenta(session);
    const Condition byPercentage = chosen("ctipoperac", "P");
    // Each way of applying a subsidy enables its own fields: "N" the number of times, "P" both
    // percentages, and "A" none of these. A type can be deleted only if refuseIfSubsidyAssigned
    // finds no assignment of its code.
    return {
        .caption = "Tipos de subvención",
        .tabla = "fasubvenci",
        .body =
            Fields{
                campo("ccodsubven", "Código de Subvención").key().digits(4).onLeave(warnIfCodeEmpty),
                campo("cdessubven", "Descripción").wide(),
                optgroup("ctipoperac", "Forma de aplicación",
                         {{"Acumulado", "A"}, {"Numero de veces", "N"}, {"Porcentual", "P"}})
                    .initially("A")
                    .onChange(focusByKind),
                numero("nnumeveces", "Numero de veces", "999,999").enabledIf(chosen("ctipoperac", "N")),
                numero("nporcinter", "Interno", "999,999").suffix("%").enabledIf(byPercentage),
                numero("nporccontr", "Contratista", "999,999").suffix("%").enabledIf(byPercentage),
                accountField(campo("ccuentacon", "Cuenta contable").enabledIf([=] { return accountsTyped; }),
                             {.unknown = UnknownAccount::Accepted}),
            },
        .mensaje_dups = "Ya existe un tipo de subvención con el código seleccionado",
        .lookup = subsidyTypeLookup(),
        .imprimir = [](Form& form) { printListing(form.session, subsidyTypesReport(form.session)); },
        .valid_salvar = [](MaintenanceForm& form, const Row& type) { checkSubsidyType(type, form.isNew()); },
        .validborrar = [](Form& form,
                          const Row& type) { refuseIfSubsidyAssigned(form.session, type.text("ccodsubven")); },
    };
}

Maintenance subsidyAssignmentsForm(Session& session) {
    requireSubsidies(session);
    // The name boxes are unbound, so a row read from the table does not fill them. The shown hook
    // does that with subsidyNames, while the onLeave actions cover codes typed by hand.
    return {
        .caption = "Asignación de subvenciones",
        .tabla = "fasubasoci",
        .body =
            Fields{
                Across{campo("cidasociad", "Cliente")
                           .key()
                           .width(16)
                           .tip("Busca el cliente")
                           .search(lookUpInto("cidasociad", subsidyCandidatesLookup()))
                           .onLeave(showsName("cidasociad", "cnombrecom", subsidisedAssociateName)),
                       nameBox("cnombrecom")},
                Across{campo("ccodsubven", "Subvención")
                           .digits(4)
                           .width(16)
                           .tip("Busca el tipo de subvención")
                           .search(lookUpInto("ccodsubven", subsidyTypeLookup()))
                           .onLeave(subsidyCodeLeft),
                       nameBox("cdessubven")},
                numero("nmtosubven", "Monto", "999,999,999.99"),
            },
        .mensaje_dups = "El asociado ya tiene asignado subvención",
        .lookup = subsidisedAssociatesLookup(),
        .imprimir = [](Form& form) { printListing(form.session, subsidyAssignmentsReport(form.session)); },
        .shown = [](Form& form) { form.setValues(subsidyNames(form.session, form.values())); },
        .valid_salvar = [](MaintenanceForm& form, const Row& row) { checkSubsidyAssignment(row, form.isNew()); },
    };
}

} // namespace nivar::setup
