/*
 * Supplies the searches, printed listings and print layouts of the recipe categories and the menu
 * types, and guards the deletion of a category. A listing and its layout meet through their name
 * and columns: the print function sends `farecatrec` or `faretipmen` with its query's rows, and
 * masterLayouts describes the same name over the same two columns. A renamed listing or column
 * therefore has to change in both places, and in the search if it shows it.
 */
#include "restaurant/restaurant_masters.h"

#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {

Lookup recipeCategoryLookup() {
    return {
        .title = "Buscar categoría",
        .source = "facatrecet",
        .columns = {{"cidcatrece", "Código de la categoría", 120}, {"cdecatrece", "Descripción de la categoría", 350}}};
}

void refuseIfRecipeCategoryInUse(Session& session, const QString& cidcatrece) {
    refuseIf(session.db.has("farecetas", {{"cidcatrece", cidcatrece}}),
             "No se puede eliminar la categoría ya que está asignada a recetas.");
}

void printRecipeCategories(Session& session) {
    printListing(session, {"farecatrec", session.db.query("select cidcatrece, cdecatrece from facatrecet "
                                                          "order by cidcatrece")});
}

Lookup menuTypeLookup() {
    return {.title = "Buscar Menús",
            .source = "fatipomenu",
            .columns = {{"cidmenu", "Código del Menú", 120}, {"cdemenu", "Descripción del Menú", 350}}};
}

void printMenuTypes(Session& session) {
    printListing(session, {"faretipmen", session.db.query("select cidmenu, cdemenu from fatipomenu order by cidmenu")});
}

std::vector<Layout> masterLayouts() {
    return {codesAndNames("farecatrec", "Categorías de recetas", "cidcatrece", "cdecatrece", "Categorías"),
            codesAndNames("faretipmen", "Tipos de menús", "cidmenu", "cdemenu", "Tipos de menú")};
}

} // namespace nivar
