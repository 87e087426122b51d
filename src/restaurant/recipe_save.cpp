/*
 * Checks a recipe draft and writes it to the database, or deletes a stored recipe. A caller runs
 * `validar_receta` first and then `saveRecipe`, which doesn't repeat most of the checks. The save
 * runs in one transaction: the header goes first, because the later updates need its row, followed
 * by tax and codes, ingredient lines and nutrition. A recipe lives either in the current tables or
 * in history, and saving a modified one from history moves it back. Failures leave by exception,
 * so the commit at the end is reached only when every step has succeeded.
 */
#include "restaurant/recipe_save.h"

#include "core/cash_rounding.h"
#include "core/installations.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"

#include <QFileInfo>

namespace nivar {
namespace {

/// Installations whose combos are priced above the recipe.
NIVAR_QUIRK(checksComboPrice, "0475");

const char* const validation = "Mensaje de validación.";
const char* const taken = "Ya existe una receta con el código seleccionado.";
const char* const headerNotUpdated = "No fue posible actualzar el encabezado de la receta.";
const char* const notRun = "No fue posible ejecutar la sentencia.";
const char* const inconsistent = "Inconsistencia al ejecutar sentecia.";

Message refusal(const QString& text) {
    return {text, Icon::Stop, validation};
}

/// The header's columns as the screen gives them, without the code and the date.
Values headerColumns(const RecipeDraft& draft) {
    const RecipeHeader& h = draft.header;
    const auto flag = [](bool yes) { return yesNo(yes); };
    // Amounts are rounded to two decimals here. The path in `cruta` is kept only if the file
    // exists when the recipe is saved, and is otherwise stored empty. The sale code isn't in the
    // list because it belongs to `facodventa`; tax, activity and `ccodprohac` are left to
    // `writeTaxAndCodes`, which knows the switches.
    Values columns{{"cdereceta", h.cdereceta.trimmed()},
                   {"cidcatrece", h.cidcatrece.trimmed()},
                   {"nutilidad", h.nutilidad.rounded(2)},
                   {"nincrement", h.nincrement.rounded(2)},
                   {"nprecioven", h.nprecioven.rounded(2)},
                   {"nrecalcula", h.nrecalcula ? 1 : 0},
                   {"cpreparaci", h.cpreparaci},
                   {"cruta", !h.cruta.isEmpty() && QFileInfo::exists(h.cruta) ? h.cruta : QString()},
                   {"ntiempprep", h.ntiempprep.rounded(2)},
                   {"ntiempcocc", h.ntiempcocc.rounded(2)},
                   {"ntiemptota", h.ntiemptota.rounded(2)},
                   {"ncantporc", h.ncantporc.rounded(2)},
                   {"nporcestan", h.nporcestan.rounded(2)},
                   {"cmetodcocc", h.cmetodcocc.trimmed()},
                   {"nproductot", h.nproductot.rounded(2)},
                   {"csubvencio", flag(h.csubvencio)},
                   {"celeminter", flag(h.celeminter)},
                   {"celemprinc", flag(h.celemprinc)},
                   {"ncantelemt", h.ncantelemt},
                   {"npreciocom", h.npreciocom.rounded(2)},
                   {"cvariaprec", flag(h.cvariaprec)},
                   {"crecetasub", flag(h.crecetasub)}};
    return columns;
}

/// The tax, the activity and the tax authority's code, where their switches are on, each with its own message.
void writeTaxAndCodes(Session& session, const RecipeDraft& draft) {
    const RecipeHeader& h = draft.header;
    // These are plain updates by code, so the row must already be in `farecetas`; that is why
    // `writeHeader` runs before.
    const Values key{{"cidreceta", h.cidreceta.trimmed()}};
    if (draft.switches.perRecipeTax) {
        Values tax{{"nimpuestos", h.nimpuestos.rounded(2)}};
        // The tariff goes into the same update as the percentage, so the pair changes together.
        // With the per-recipe tax off, neither is written, whatever the tariff switch says.
        if (draft.switches.tariff)
            tax.push_back({"ccodtarimp", h.ccodtarimp.trimmed()});
        session.db.orSay(stop("Se produjo una inconsistencia al actualizar el impuesto de ventas de la receta."))
            .update("farecetas", tax, key);
    }
    if (draft.switches.activity)
        session.db.orSay(stop("Se produjo una inconsistencia al actualizar la actividad económica."))
            .update("farecetas", {{"ccodacteco", h.ccodacteco.trimmed()}}, key);
    if (draft.switches.cabys)
        session.db.orSay(stop("Se produjo una inconsistencia al actualizar el código CABYS."))
            .update("farecetas", {{"ccodprohac", h.ccodprohac.trimmed()}}, key);
}

bool inTable(Session& session, const char* table, const QString& code, const Message& failure) {
    // A table name can't be a bound parameter, so it is joined into the text from the literals
    // that callers pass, while the code is bound.
    return session.db.orSay(failure).exists(QString("select 1 from ") + table + " where cidreceta = :recipe",
                                            {{"recipe", code}});
}

// A new recipe gets its header and sale code inserted. A modified one is updated in place, after
// being brought back from history if it isn't in the current table.
void writeHeader(Session& session, const RecipeDraft& draft, const QDate& today) {
    const QString code = draft.header.cidreceta.trimmed();
    Values columns = headerColumns(draft);
    // The date is part of the common columns, so modifying a recipe replaces it too.
    columns.push_back({"dfechacrea", today});
    if (draft.mode == RecipeMode::New) {
        // Another workstation may have created the code since the checks, or moved it to history.
        refuseIf(inTable(session, "farecetas", code, notRun) || inTable(session, "fahrecetas", code, notRun),
                 refusal(taken));
        // Rows that an older program left when it deleted a recipe would join the new one.
        for (const char* orphans : {"faprodrece", "fainfnurec"})
            session.db.orSay(stop("No fue posible guardar el encabezado de la receta."))
                .remove(orphans, {{"cidreceta", code}});
        // The code is added only for the insert. The update further down uses the same columns
        // without it and passes it as the key.
        columns.insert(columns.begin(), {"cidreceta", code});
        session.db.orSay(stop("No fue posible guardar el encabezado de la receta.")).insert("farecetas", columns);
        // Without this row the form couldn't show the recipe's header, since loading joins
        // `facodventa`.
        session.db.orSay(stop("No fue posible guardar el código de venta de la receta."))
            .insert(
                "facodventa",
                {{"cidventa", draft.header.cidventa.trimmed().toUpper()}, {"ctipoprodu", "RE"}, {"cidreceta", code}});
        return;
    }
    const bool current = !session.db.orSay(stop(notRun))
                              .query(dialect::locked(
                                  Sql("select cidreceta from farecetas where cidreceta = :recipe", {{"recipe", code}})))
                              .empty();
    if (!current) {
        // Moved to history since it was loaded: its stored header comes back with what the history alone keeps, and
        // then takes the screen's values. A recipe in neither table has been deleted elsewhere.
        const int back = session.db.orSay(stop(inconsistent))
                             .run("insert into farecetas (cidreceta, caplisubpr) select cidreceta, caplisubpr from "
                                  "fahrecetas where cidreceta = :recipe",
                                  {{"recipe", code}});
        // `back` is the number of rows copied, so zero means that history didn't have the code
        // either.
        refuseIf(back == 0, stop(headerNotUpdated));
        session.db.orSay(stop(inconsistent)).remove("fahrecetas", {{"cidreceta", code}});
    }
    // No row updated counts as a failure and not as a silent success, which stops the save before
    // its lines are written.
    refuseIf(session.db.orSay(stop(headerNotUpdated)).update("farecetas", columns, {{"cidreceta", code}}) == 0,
             stop(headerNotUpdated));
}

void writeLines(Session& session, const RecipeDraft& draft, const QDate& today) {
    const QString code = draft.header.cidreceta.trimmed();
    const Statements db = session.db.orSay(stop("No fue posible actualizar el detalle de la receta."));
    // Removed lines first, so that a product removed and entered again ends as its new line.
    for (const RecipeLine& line : draft.lines)
        if (line.removed)
            db.remove("faprodrece", {{"cidreceta", code}, {"cnumproduc", line.cnumproduc}});
    // Second pass, over the lines that stay. For a product removed and entered again, the first
    // pass has deleted its row, the update below finds nothing and the new line is inserted.
    for (const RecipeLine& line : draft.lines) {
        if (line.removed)
            continue;
        // Quantities and prices keep four decimals here, against two in the header, and
        // `cunimedida` receives the line's unit and not the product's.
        const Values values{{"ncantidad", line.ncantidad.rounded(4)},
                            {"cunimedida", line.cunimedid1},
                            {"npreciouni", line.npreciouni.rounded(4)},
                            {"npreciotot", line.npreciotot.rounded(4)},
                            {"dfechacrea", today}};
        // Updates first and inserts when no row matched, so stored and newly entered lines need no
        // separate marks.
        if (db.update("faprodrece", values, {{"cidreceta", code}, {"cnumproduc", line.cnumproduc}}) == 0) {
            Values row{{"cidreceta", code}, {"cnumproduc", line.cnumproduc}};
            row.insert(row.end(), values.begin(), values.end());
            db.insert("faprodrece", row);
        }
    }
    // By now the draft's lines are in `faprodrece`, including those loaded from history, so the
    // history copy of the lines goes.
    session.db.orSay(stop(inconsistent)).remove("fahprodrec", {{"cidreceta", code}});
}

void writeNutrition(Session& session, const RecipeDraft& draft) {
    const QString code = draft.header.cidreceta.trimmed();
    const Statements db =
        session.db.orSay(stop("No fue posible actualizar el detalle del valor nutricional de la receta."));
    for (const NutritionLine& component : draft.nutrition) {
        // The description is normalised in the same way as when it was entered, so the update
        // finds the stored row. A component removed and added again works in a single pass: the
        // form appends new entries, so the removal comes earlier in the list than the insert.
        const Values key{{"cidreceta", code}, {"cdescrnutr", component.cdescrnutr.trimmed().toUpper()}};
        if (component.removed)
            db.remove("fainfnurec", key);
        else if (db.update("fainfnurec", {{"nporcnutri", component.nporcnutri.rounded(2)}}, key) == 0)
            db.insert("fainfnurec", {key[0], key[1], {"nporcnutri", component.nporcnutri.rounded(2)}});
    }
}

} // namespace

// Refuses with the first check that fails, so their order decides which message the user sees.
// Most refusals also pass the name of the field concerned. Nothing is written here.
void validar_receta(Session& session, const RecipeDraft& draft) {
    const RecipeHeader& h = draft.header;
    const bool isNew = draft.mode == RecipeMode::New;
    // Lines marked removed don't count, so a recipe whose lines were all removed is refused like
    // an empty one.
    refuseIf(std::ranges::none_of(draft.lines, [](const RecipeLine& line) { return !line.removed; }),
             refusal("Debe incluir los productos que forman parte de la receta."));
    refuseIf(h.cidreceta.trimmed().isEmpty(), refusal("Debe incluir el código de la receta."), "cidreceta");
    refuseIf(h.cdereceta.trimmed().isEmpty(), refusal("Debe incluir el nombre de la receta."), "cdereceta");
    refuseIf(h.cidcatrece.trimmed().isEmpty(), refusal("Debe incluir la categoría de la receta."), "cidcatrece");
    refuseIf(h.nutilidad < 0, refusal("La utilidad debe ser mayor o igual a cero."), "nutilidad");
    refuseIf(h.nincrement < 0, refusal("El incremento para clientes externos debe ser mayor o igual a cero."),
             "nincrement");
    // Spaces are left out of the count and four is the minimum: "AB 12" passes with four, "12 4"
    // is refused with three. It applies to new recipes only, as a modification doesn't write the
    // sale code.
    refuseIf(isNew && QString(h.cidventa).remove(' ').size() < 4,
             refusal("La longitud del código de venta debe ser de 4 caracteres."), "cidventa");
    if (session.fnc_eselcliente(checksComboPrice)) {
        std::optional<Row> parameters;
        // A database error is caught so that it ends in the same refusal as a missing parameter
        // row.
        try {
            parameters = session.db.row("select cdecimales from inparametr order by cdecimales");
        } catch (const DbError&) {
        }
        refuseIf(!parameters,
                 {"Inconsistencia al consultar parámetros de inventario.", Icon::Stop, "Mensaje del Sistema"});
        // The combo price must be strictly above the recipe price after rounding. If that rounds
        // to 1000, then 1000 is refused and 1001 passes. Recipes that aren't a principal element
        // skip the comparison.
        refuseIf(h.celemprinc && h.npreciocom <= fun_redondear(parameters->text("cdecimales"), h.nprecioven,
                                                               session.installation()),
                 refusal("El precio del combo debe ser mayor al precio de la receta."), "npreciocom");
    }
    if (isNew) {
        refuseIf(session.db.has("facodventa", {{"cidventa", h.cidventa.trimmed()}}),
                 {"El código de venta ya fue asignado.", Icon::Stop, "Mensaje del Sistema"}, "cidventa");
        // History is searched too, because a recipe there still owns its code and can return to
        // the current table with it.
        refuseIf(session.db.has("farecetas", {{"cidreceta", h.cidreceta.trimmed()}}) ||
                     session.db.has("fahrecetas", {{"cidreceta", h.cidreceta.trimmed()}}),
                 refusal(taken), "cidreceta");
    }
    if (draft.switches.perRecipeTax) {
        refuseIf(h.nimpuestos < 0,
                 {"El porcentaje de IVA debe ser mayor a cero.", Icon::Warning, "Mensaje del Sistema"}, "nimpuestos");
        if (draft.switches.tariff) {
            refuseIf(h.ccodtarimp.trimmed().isEmpty(), "Debe seleccionar la tarifa de impuesto", "ccodtarimp");
            // Answering no leaves through the same path as a failed check, but with an empty
            // message.
            refuseIf(!session.user.confirm("Estimado usuario se definió la tarifa " + draft.tariffCaption +
                                           " a la receta " + h.cdereceta + "\n\n¿Desea guardar los cambios?"),
                     Message());
        }
    }
    refuseIf(draft.switches.activity && h.ccodacteco.trimmed().isEmpty(), "Debe seleccionar la actividad económica",
             "ccodacteco");
}

void saveRecipe(Session& session, const RecipeDraft& draft) {
    // Opened before the right is read, so the check and the writes belong to the same transaction.
    Transaction transaction(session.db);
    requirePostingRight(session, draft.right);
    // The date is taken from the server once and passed on, so the header and all its lines carry
    // the same day.
    const QDate today = explaining(stop(notRun), [&] { return serverNow(session).date(); });
    writeHeader(session, draft, today);
    writeTaxAndCodes(session, draft);
    writeLines(session, draft, today);
    writeNutrition(session, draft);
    transaction.commit();
}

// Deletes the current recipe and its sale code in one transaction, after reading the user's right
// again.
void deleteRecipe(Session& session, const QString& cidreceta, const std::optional<PostingRight>& right) {
    const Statements db = session.db.orSay(stop("No fue posible eliminar la receta seleccionada."));
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    db.remove("facodventa", {{"cidreceta", cidreceta}});
    db.remove("farecetas", {{"cidreceta", cidreceta}});
    // Components have no history table of their own: a history recipe reads them from `fainfnurec`
    // as well. So when `fahrecetas` also has the code, the rows of both detail tables stay.
    if (!db.has("fahrecetas", {{"cidreceta", cidreceta}}))
        for (const char* table : {"faprodrece", "fainfnurec"})
            db.remove(table, {{"cidreceta", cidreceta}});
    transaction.commit();
}

} // namespace nivar
