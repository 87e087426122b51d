#pragma once

#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

/// The recipe categories' search.
Lookup recipeCategoryLookup();
/// Refuses to delete a category that a current recipe names; recipes in history do not hold it back.
void refuseIfRecipeCategoryInUse(Session& session, const QString& cidcatrece);
/// The categories' listing `farecatrec`, or "No existen datos para imprimir".
void printRecipeCategories(Session& session);

/// The menu types' search.
Lookup menuTypeLookup();
/// The menu types' listing `faretipmen`, or "No existen datos para imprimir".
void printMenuTypes(Session& session);

/// The layouts `farecatrec` and `faretipmen`.
std::vector<Layout> masterLayouts();

} // namespace nivar
