/*
 * Describes two maintenance screens, recipe categories and menu types, as data: a table, its
 * fields, where the focus goes and the callbacks the maintenance form runs. Menu types come in two
 * shapes, and the installation decides between them each time the form is opened. The standard
 * shape and the categories check a record before it is saved, and each refusal names the field to
 * correct.
 */
#include "core/installations.h"
#include "core/session_core.h"
#include "forms/lookup_buttons.h"
#include "forms/older_bar_form.h"
#include "restaurant/restaurant_masters.h"
#include "restaurant/ui/restaurant_forms.h"

namespace nivar {
namespace {

/// Installations whose menu types keep a dish type, under the older bar.
NIVAR_QUIRK(keepsDishTypes, "0450");

// Gives the refusals of both checks the same warning icon.
Message missing(const QString& text) {
    return {text, Icon::Warning};
}

// The code is demanded only of a new record, as it is the key; the description is demanded on each
// save. Text is trimmed first, so a description of three spaces counts as empty.
void checkCategory(MaintenanceForm& form, const Row& category) {
    if (form.isNew())
        refuseIf(category.text("cidcatrece").trimmed().isEmpty(), missing("Debe incluir el código de la categoría."),
                 "cidcatrece");
    refuseIf(category.text("cdecatrece").trimmed().isEmpty(), missing("Debe incluir la descripción de la categoría."),
             "cdecatrece");
}

// Follows the rule of checkCategory: an existing type with a blank name is refused at cdemenu,
// without its code being looked at.
void checkMenuType(MaintenanceForm& form, const Row& type) {
    if (form.isNew())
        refuseIf(type.text("cidmenu").trimmed().isEmpty(), missing("Debe incluir el código del menú."), "cidmenu");
    refuseIf(type.text("cdemenu").trimmed().isEmpty(), missing("Debe incluir la descripción del menú."), "cdemenu");
}

// The focus starts on the code for a new record and on the name for an existing one, whose key is
// already settled.
Maintenance standardMenuTypes() {
    return {.name = "fafptipmen",
            .caption = "Tipos de Menús",
            .tabla = "fatipomenu",
            .body = Fields{campo("cidmenu", "Código del Menú").key().upperCase(), campo("cdemenu", "Nombre del Menú")},
            .mensaje_dups = "Ya existe un menú con el código seleccionado",
            .ofocnuevo = "cidmenu",
            .ofocmodif = "cdemenu",
            .lookup = menuTypeLookup(),
            .imprimir = [](Form& form) { printMenuTypes(form.session); },
            .valid_salvar = checkMenuType};
}

/// Nothing blocks a save or a delete here, and the search and print buttons do nothing.
Maintenance menuTypesWithDishes() {
    // The dish type is stored as the letter beside its caption, so Cena is kept as C, and the
    // field starts as A. The empty callbacks take the place of the form's own search and print.
    return {.name = "fafptipmen",
            .caption = "Tipos de Menús",
            .tabla = "fatipomenu",
            .body = Fields{campo("cidmenu", "Código del Menú").key().upperCase(), campo("cdemenu", "Nombre del Menú"),
                           combos("ccodplatos", "Tipo de Plato:", {{"Almuerzo", "A"}, {"Desayuno", "D"}, {"Cena", "C"}})
                               .initially("A")},
            .verifica_dups = false,
            .ofocnuevo = "cidmenu",
            .ofocmodif = "cdemenu",
            .buscar = [](MaintenanceForm&) {},
            .imprimir = [](Form&) {}};
}

} // namespace

// The three-digit mask and notNegative together keep the index between 0 and 999.
Maintenance recipeCategoriesForm(Session&) {
    return {.caption = "Categorías de Recetas",
            .tabla = "facatrecet",
            .body = Fields{campo("cidcatrece", "Código de la categoría").key().upperCase(),
                           campo("cdecatrece", "Nombre de la categoría"),
                           accountField(campo("ccuentacon", "Cuenta de Ingresos por Ventas"),
                                        {.nameField = "cdescripci", .nameWidth = 40, .emptiesStale = true}),
                           numero("nindiccatg", "Índice de Categoría", "999").notNegative()},
            .mensaje_dups = "Ya existe una categoría con el código seleccionado",
            .ofocnuevo = "cidcatrece",
            .ofocmodif = "cdecatrece",
            .lookup = recipeCategoryLookup(),
            .imprimir = [](Form& form) { printRecipeCategories(form.session); },
            .valid_salvar = checkCategory,
            .validborrar =
                [](MaintenanceForm& form, const Row& category) {
                    // Tested before the delete, so that no recipe is left pointing to a category
                    // that is gone.
                    refuseIfRecipeCategoryInUse(form.session, category.text("cidcatrece"));
                }};
}

// The choice is made inside the factory because the installation is known only through the
// workspace's session. Both shapes open under one name, so callers need not tell them apart.
FormEntry menuTypesForm() {
    return {"fafptipmen", [](Workspace& workspace) -> std::unique_ptr<Form> {
                if (workspace.session.fnc_eselcliente(keepsDishTypes))
                    return std::make_unique<OlderBarForm>(workspace, menuTypesWithDishes(), RecordName{"Tipos Platos"});
                return std::make_unique<MaintenanceForm>(workspace, standardMenuTypes());
            }};
}

} // namespace nivar
