#pragma once

#include "base/decimal.h"
#include "core/form_rights.h"

#include <QString>

#include <vector>

namespace nivar {

class Session;

/// An ingredient line of the recipe on screen.
struct RecipeLine {
    QString cnumproduc, cnomproduc;
    /// In the line's unit.
    Decimal ncantidad;
    /// The line unit's name, as its list shows it.
    QString cnomunidad;
    /// Today's cost of one of the product's unit, and the line's cost.
    Decimal npreciouni, npreciotot;
    /// The product's own unit.
    QString cunimedida;
    /// The line's unit.
    QString cunimedid1;
    /// Marked for removal; the save deletes its stored row.
    bool removed = false;
};

/// A nutrition component of the recipe on screen.
struct NutritionLine {
    QString cdescrnutr;
    Decimal nporcnutri;
    bool removed = false;
};

/// The header of the recipe on screen, in the columns of `farecetas`, with its sale code.
struct RecipeHeader {
    QString cidreceta, cdereceta, cidcatrece, cidventa;
    Decimal nutilidad, nincrement, nprecioven;
    bool nrecalcula = false;
    QString cpreparaci, cruta;
    Decimal ntiempprep, ntiempcocc, ntiemptota, ncantporc, nporcestan;
    QString cmetodcocc;
    Decimal nproductot;
    bool csubvencio = false, crecetasub = false, celemprinc = false, celeminter = false, cvariaprec = false;
    int ncantelemt = 0;
    Decimal npreciocom;
    Decimal nimpuestos;
    QString ccodtarimp, ccodacteco, ccodprohac;
};

/// The switches that the recipe form reads when it opens, which the save follows.
struct RecipeSwitches {
    /// The recipe keeps its own sales tax.
    bool perRecipeTax = false;
    /// The tax is chosen by tariff, for electronic invoicing.
    bool tariff = false;
    bool activity = false;
    bool cabys = false;
};

enum class RecipeMode { Browse = 0, New = 1, Modify = 2 };

/// What the save of the recipe form takes: the screen's header, its lines as they stand (removed lines included) and
/// the switches.
struct RecipeDraft {
    RecipeMode mode = RecipeMode::New;
    RecipeHeader header;
    std::vector<RecipeLine> lines;
    std::vector<NutritionLine> nutrition;
    RecipeSwitches switches;
    /// The chosen tariff as its list shows it, for the question before the save.
    QString tariffCaption;
    /// The form's right to add or to modify, read again inside the save's transaction.
    std::optional<PostingRight> right;
};

/// The checks of the save, `validar_receta`, in their order; throws the first that fails. With a tariff it asks
/// whether to save, and a No stops the save in silence.
void validar_receta(Session& session, const RecipeDraft& draft);

/// Saves the recipe in one transaction: header and sale code, lines, nutrition; a recipe modified while it was in
/// history comes back with the screen's values. The draft's right is read again first (`requirePostingRight`).
/// Throws the failing step's message, and then nothing is written. Checks first: call it after validar_receta.
void saveRecipe(Session& session, const RecipeDraft& draft);

/// Deletes a recipe in one transaction: its sale-code rows and its header, and, unless a history header still holds
/// them, its ingredient and nutrition rows, so that a new recipe of the same code starts empty. The form's right to
/// delete is read again first (`requirePostingRight`).
void deleteRecipe(Session& session, const QString& cidreceta, const std::optional<PostingRight>& right = {});

} // namespace nivar
