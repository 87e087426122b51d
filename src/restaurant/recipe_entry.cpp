/*
 * Keeps one recipe in memory while the user browses, edits, saves or deletes it, with no window of
 * its own. Two entry buffers, `line_` and `component_`, hold what is being typed; `agregar_linea`
 * checks them and moves them into `lines_` and `nutrition_`, and `save` copies the whole state
 * into a draft for validation and writing. The mode of each buffer acts as a lock: selection is
 * ignored and saving is refused while one is open. Removed rows stay in the vectors with a mark,
 * so grid positions must go through `shownLines` or `shownComponents` before they index a vector.
 * Costs are worked out again at each load, and the totals follow every change to the lines.
 */
#include "restaurant/recipe_entry.h"

#include "catalog/unit_conversions.h"
#include "core/cash_rounding.h"
#include "core/errors.h"
#include "core/installations.h"
#include "core/session_core.h"
#include "restaurant/recipe_costing.h"
#include "stock/costing.h"

namespace nivar {
namespace {

/// Installations whose recipes take net quantities, to which the product's shrinkage is added.
NIVAR_QUIRK(typesNetQuantity, "0294");

const char* const noUnits = "No existen unidades de medidas definidas";

/// The form whose right the save and the delete read again: not one of the suite's, so the menu's right.
const QString formName = "fafpreceta";

/// A column of faparametr, when this database has it.
bool parameterSays(Session& session, const QString& column) {
    // The catalogue is asked first because the second half selects the column by name; on a
    // database without it the expression ends here and the switch stays off.
    return session.catalogue.fnc_existecampotabla("faparametr", column) &&
           session.db.fun_traevalor("faparametr", {}, column).text() == "S";
}

Decimal unitCost(Session& session, const QString& product) {
    // The cost is asked for a quantity of one, with `StockUpdate::No`. A negative cost counts as
    // zero, so that it can't lower the recipe's total.
    const Decimal cost = getcosto(session, StockMove{.product = product, .quantity = 1}, StockUpdate::No);
    return cost < 0 ? Decimal() : cost;
}

const char* const headerColumns =
    "r.cidreceta, r.cdereceta, r.cidcatrece, r.nutilidad, r.nincrement, r.nprecioven, r.nrecalcula, r.cpreparaci, "
    "v.cidventa, r.cruta, r.ntiempprep, r.ntiempcocc, r.ntiemptota, r.ncantporc, r.nporcestan, r.cmetodcocc, "
    "r.nproductot, r.csubvencio, r.celeminter, r.celemprinc, r.ncantelemt, r.npreciocom, r.cvariaprec, r.crecetasub, "
    "r.nimpuestos, r.ccodtarimp, r.ccodacteco, r.ccodprohac";

} // namespace

RecipeEntry::RecipeEntry(Session& session) : session_(session) {
    // Three conditions must hold in this order: the parameter column exists, both product columns
    // exist, and the parameter says "S". The select names `cnuevowsfe`, so it may run only after
    // the catalogue has confirmed that column.
    switches_.tariff = session.catalogue.fnc_existecampotabla("faparametr", "cnuevowsfe") &&
                       session.catalogue.fnc_existecampostabla("inproducto", {"ccodtarimp", "ccodprohac"}) &&
                       session.db.value("select cnuevowsfe from faparametr order by cnuevowsfe").text() == "S";
    switches_.activity = parameterSays(session, "cactivacte");
    switches_.cabys = parameterSays(session, "ccodicabys");
    netQuantities_ = session.fnc_eselcliente(typesNetQuantity);
    cdecimales_ = session.db.value("select cdecimales from inparametr order by cdecimales").text();
    allUnits_ = session.db.query("select cnomunidad, cunimedida from inunidades order by cnomunidad");
    // Thrown from the constructor, so without any unit no form object comes to exist. Each line
    // needs a unit to be accepted later.
    refuseIf(allUnits_.empty(), noUnits);
    categories_ = session.db.query("select cdecatrece, cidcatrece from facatrecet order by cdecatrece");
    // The tax per recipe needs both the column in `farecetas` and the stored procedure. When
    // either is missing, the tariff found above is switched off again.
    if (session.catalogue.fnc_activocampotabla("farecetas", "nimpuestos") &&
        session.catalogue.fnc_existeusp("Usp_Sel_Restaurante_GetImpPorReceta_Filter")) {
        const std::optional<Row> parameters =
            session.db.row("select cimpuestos, nimpurecet from faparasoda order by cimpuestos");
        if (parameters) {
            // Both parameters have to match. The next statement then narrows the tariff with this
            // result, so it must follow this line.
            switches_.perRecipeTax = parameters->text("cimpuestos") == "4" && parameters->number("nimpurecet") == 0;
            switches_.tariff = switches_.tariff && switches_.perRecipeTax;
        }
    } else {
        switches_.tariff = false;
    }
    // Runs only after the block above has settled the tariff switch, so the tariff table isn't
    // queried where tariffs aren't used.
    if (switches_.tariff)
        tariffs_ =
            explaining({"Se produjo una inconsistencia al consultar las categrías de impuesto.", Icon::Warning}, [&] {
                Table rows({"cdescripta", "ccodtarimp", "nporcentaj"});
                // The prompt row is added before the query's rows, so it heads the list whatever
                // the table holds. It needs the same three columns in the same order as the
                // select.
                rows.add({"Seleccione la tarifa", "", Decimal()});
                rows.append(session.db.query("select distinct cdescripta, ccodtarimp, nporcentaj "
                                             "from intarimpue order by ccodtarimp"));
                return rows;
            });
    if (switches_.activity)
        activities_ =
            explaining({"Se produjo una inconsistencia al consultar las actividades económicas.", Icon::Warning}, [&] {
                Table rows({"cdescactec", "ccodacteco"});
                rows.add({"Seleccione la actividad económica", ""});
                rows.append(
                    session.db.query("select distinct cdescactec, ccodacteco from inactiecon order by ccodacteco"));
                return rows;
            });
    // Comes last because loading a recipe ends in `recompute`, which rounds with `cdecimales_`,
    // and costs its lines along the way.
    navegar(1);
}

// Turns grid positions into indexes of `lines_`. With three lines of which the second is removed
// the result is {0, 2}, so grid position 1 means `lines_[2]`.
std::vector<qsizetype> RecipeEntry::shownLines() const {
    std::vector<qsizetype> shown;
    for (qsizetype i = 0; i < std::ssize(lines_); ++i)
        if (!lines_[i].removed)
            shown.push_back(i);
    return shown;
}

// The same mapping for `nutrition_`; `currentComponent_` is a position in this result and not an
// index of the vector.
std::vector<qsizetype> RecipeEntry::shownComponents() const {
    std::vector<qsizetype> shown;
    for (qsizetype i = 0; i < std::ssize(nutrition_); ++i)
        if (!nutrition_[i].removed)
            shown.push_back(i);
    return shown;
}

Table RecipeEntry::lineRows() const {
    Table rows({"cnumproduc", "cnomproduc", "ncantidad", "cnomunidad", "npreciouni", "npreciotot"});
    for (qsizetype i : shownLines()) {
        const RecipeLine& line = lines_[i];
        rows.add({line.cnumproduc, line.cnomproduc, line.ncantidad, line.cnomunidad, line.npreciouni, line.npreciotot});
    }
    return rows;
}

Table RecipeEntry::componentRows() const {
    Table rows({"cdescrnutr", "nporcnutri"});
    for (qsizetype i : shownComponents())
        rows.add({nutrition_[i].cdescrnutr, nutrition_[i].nporcnutri});
    return rows;
}

// Empties the recipe and both entry buffers, which also sets their modes to 0. It leaves `mode_`,
// `vlcc_noedithist_` and `cidreceta_anterior_` alone, so callers set those themselves. The closing
// `recompute` brings the totals into line with the empty list.
void RecipeEntry::clearHeader() {
    header_ = {};
    lines_.clear();
    nutrition_.clear();
    line_ = {};
    component_ = {};
    currentLine_ = currentComponent_ = -1;
    shownFromHistory_ = false;
    recompute();
}

void RecipeEntry::navegar(int kind) {
    // Remembers the recipe being left, before anything is read, because `revert` and `remove` go
    // back to it.
    cidreceta_anterior_ = header_.cidreceta;
    const QString code = header_.cidreceta;
    Value target;
    // The lookups run inside `tolerate`; when they fail, the method returns below and the recipe
    // on screen stays.
    const bool read = tolerate(session_, [&] {
        const auto first = [&] { return session_.db.value("select min(cidreceta) from farecetas"); };
        const auto last = [&] { return session_.db.value("select max(cidreceta) from farecetas"); };
        switch (kind) {
        case 1:
            target = first();
            break;
        case 2:
            // The nearest lower code, compared as text. No result means the start was reached, so
            // it wraps to the last one: with A1, B2 and C3, going back from A1 shows C3, and kind
            // 3 from C3 shows A1.
            target =
                session_.db.value("select max(cidreceta) from farecetas where cidreceta < :code", {{"code", code}});
            if (target.isNull())
                target = last();
            break;
        case 3:
            target =
                session_.db.value("select min(cidreceta) from farecetas where cidreceta > :code", {{"code", code}});
            if (target.isNull())
                target = first();
            break;
        default:
            target = last();
        }
    });
    if (!read)
        return;
    // Still null after the wrap means that `farecetas` gave no code at all, so the form is
    // emptied.
    if (target.isNull()) {
        clearHeader();
        return;
    }
    cargar_receta(target.text());
}

// Reads header, lines and components into locals first and touches the form only when all three
// reads have succeeded, so a failed read leaves the screen as it was. History and current recipes
// differ in the header and line tables; the components come from `fainfnurec` in both cases.
bool RecipeEntry::cargar_receta(const QString& code, bool history) {
    std::optional<Row> found;
    Table lines, components;
    const bool read = tolerate(session_, [&] {
        // The inner join needs a sale-code row in `facodventa`. If a recipe has several, the
        // ordering makes the lowest `cidventa` the one shown.
        found = session_.db.orSay({"No fue posible cargar la receta seleccionada.", Icon::None})
                    .row(QString("select ") + headerColumns + " from " + (history ? "fahrecetas" : "farecetas") +
                             " r join facodventa v on v.cidreceta = r.cidreceta where r.cidreceta = :code "
                             "order by v.cidventa",
                         {{"code", code}});
        // Two units come back per line: `cunimedida` is the product's own and `cunimedid1` the one
        // the line is measured in. `unitFactor` needs both, so the alias must stay. The inner
        // joins return a line only when its product and its unit both have a row.
        lines = session_.db.query(
            QString("select l.cnumproduc, p.cnomproduc, l.ncantidad, u.cnomunidad, p.cunimedida, "
                    "l.cunimedida as cunimedid1 from ") +
                (history ? "fahprodrec" : "faprodrece") +
                " l join inproducto p on p.cnumproduc = l.cnumproduc join inunidades u on u.cunimedida = l.cunimedida "
                "where l.cidreceta = :code order by l.cnumproduc",
            {{"code", code}});
        components = session_.db.query("select cdescrnutr, nporcnutri from fainfnurec where cidreceta = :code "
                                       "order by nporcnutri, cdescrnutr",
                                       {{"code", code}});
    });
    if (!read)
        return false;
    clearHeader();
    shownFromHistory_ = history;
    if (found) {
        const Row& r = *found;
        // If the stored row has both combo flags set, `celemprinc` wins and `celeminter` is read
        // as false, which keeps the two exclusive as `setPrincipal` and `setInterchangeable` do.
        header_ = {.cidreceta = r.text("cidreceta"),
                   .cdereceta = r.text("cdereceta"),
                   .cidcatrece = r.text("cidcatrece"),
                   .cidventa = r.text("cidventa"),
                   .nutilidad = r.number("nutilidad"),
                   .nincrement = r.number("nincrement"),
                   .nprecioven = r.number("nprecioven"),
                   .nrecalcula = r.integer("nrecalcula") != 0,
                   .cpreparaci = r.text("cpreparaci"),
                   .cruta = r.text("cruta"),
                   .ntiempprep = r.number("ntiempprep"),
                   .ntiempcocc = r.number("ntiempcocc"),
                   .ntiemptota = r.number("ntiemptota"),
                   .ncantporc = r.number("ncantporc"),
                   .nporcestan = r.number("nporcestan"),
                   .cmetodcocc = r.text("cmetodcocc"),
                   .nproductot = r.number("nproductot"),
                   .csubvencio = r.yes("csubvencio"),
                   .crecetasub = r.yes("crecetasub"),
                   .celemprinc = r.yes("celemprinc"),
                   .celeminter = r.yes("celeminter") && !r.yes("celemprinc"),
                   .cvariaprec = r.yes("cvariaprec"),
                   .ncantelemt = int(r.integer("ncantelemt")),
                   .npreciocom = r.number("npreciocom"),
                   .nimpuestos = r.number("nimpuestos"),
                   .ccodtarimp = r.text("ccodtarimp").trimmed(),
                   .ccodacteco = r.text("ccodacteco").trimmed(),
                   .ccodprohac = r.text("ccodprohac").trimmed()};
    } else {
        // A recipe without its sale-code row reads as an empty header; its lines are read all the same.
        header_.cidreceta = code;
    }
    for (const Row& stored : lines) {
        RecipeLine line{.cnumproduc = stored.text("cnumproduc"),
                        .cnomproduc = stored.text("cnomproduc"),
                        .ncantidad = stored.number("ncantidad"),
                        .cnomunidad = stored.text("cnomunidad"),
                        .cunimedida = stored.text("cunimedida"),
                        .cunimedid1 = stored.text("cunimedid1")};
        // Today's cost, never the stored snapshot.
        line.npreciouni = unitCost(session_, line.cnumproduc);
        // The unit cost is per product unit, so the quantity is brought to that unit by dividing
        // by the factor. A quantity of 500 at a unit cost of 8 with a factor of 1000 gives 500 * 8
        // / 1000 = 4.
        line.npreciotot = line.ncantidad * line.npreciouni / unitFactor(session_, line.cunimedid1, line.cunimedida);
        lines_.push_back(line);
    }
    for (const Row& stored : components)
        nutrition_.push_back({.cdescrnutr = stored.text("cdescrnutr"), .nporcnutri = stored.number("nporcnutri")});
    // A position of -1 stands for no current row. It has to be set before `fillLineFields`, which
    // reads it.
    currentLine_ = lines_.empty() ? -1 : 0;
    currentComponent_ = nutrition_.empty() ? -1 : 0;
    fillLineFields();
    // Index 0 can be used directly here, without `shownComponents`, since nothing just loaded is
    // marked removed.
    if (currentComponent_ >= 0)
        component_ = {.cdescrnutr = nutrition_[0].cdescrnutr, .nporcnutri = nutrition_[0].nporcnutri};
    // `clearHeader` computed the totals while the list was still empty, so they are computed again
    // now that lines and `nutilidad` are in place.
    recompute();
    return true;
}

void RecipeEntry::found(const std::optional<QString>& code, bool history) {
    // Records which kind of lookup was made, whether or not a recipe was picked. `startModify`
    // reads it and refuses on 1.
    vlcc_noedithist_ = history ? 1 : 0;
    if (code)
        cargar_receta(*code, history);
}

void RecipeEntry::startNew(const std::function<std::optional<QString>(bool history)>& pickModel) {
    if (switches_.cabys)
        header_.ccodprohac.clear();
    vlcc_noedithist_ = 0;
    if (!session_.user.confirm("¿Desea crear una receta basándose en una existente?", "Importar receta")) {
        clearHeader();
        mode_ = RecipeMode::New;
        return;
    }
    vlcc_noedithist_ = 2;
    const bool history = session_.user.confirm("¿Desea importar recetas de histórico?", "Importar receta");
    if (!history)
        vlcc_noedithist_ = 3;
    const std::optional<QString> model = pickModel(history);
    // The mode turns to New only after the model has loaded. When nothing is picked or the load
    // fails, the form keeps its former mode and recipe.
    if (!model || !cargar_receta(*model, history))
        return;
    mode_ = RecipeMode::New;
    // The code is dropped so that the user must give a new one. The model's sale code stays in the
    // header, and `validar_receta` refuses it for as long as `facodventa` holds it, so that has to
    // be replaced as well.
    header_.cidreceta.clear();
    shownFromHistory_ = false;
}

void RecipeEntry::startModify() {
    refuseIf(vlcc_noedithist_ == 1,
             {"No es posible editar esta receta, por favor seleccione una reciente.", Icon::Information});
    refuseIf(header_.cidreceta.trimmed().isEmpty(), stop("Debe seleccionar la receta a modificar."));
    // Kept so that `revert` can reload the stored recipe over whatever was typed.
    cidreceta_anterior_ = header_.cidreceta;
    mode_ = RecipeMode::Modify;
    component_.mode = 0;
}

void RecipeEntry::save() {
    vlcc_noedithist_ = 0;
    // Text still in an entry buffer isn't part of `lines_` or `nutrition_` and would be missing
    // from the draft, so both entries must be closed first.
    refuseIf(line_.mode != 0 || component_.mode != 0, "Debe terminar la línea en edición.");
    // The work is done on a copy. `header_` and `mode_` change only after `saveRecipe` returns, so
    // a refusal leaves the form in edit mode with what the user typed.
    RecipeDraft draft{.mode = mode_,
                      .header = header_,
                      .lines = lines_,
                      .nutrition = nutrition_,
                      .switches = switches_,
                      .right =
                          PostingRight{formName, mode_ == RecipeMode::New ? RightKind::Insert : RightKind::Modify}};
    // Codes are stored trimmed and in capitals: " ab1 " is checked and written as "AB1".
    draft.header.cidreceta = draft.header.cidreceta.trimmed().toUpper();
    draft.header.cdereceta = draft.header.cdereceta.trimmed().toUpper();
    draft.header.cmetodcocc = draft.header.cmetodcocc.trimmed().toUpper();
    // The caption is needed only for the question that `validar_receta` asks about the tariff.
    // With no match it keeps its initial value.
    if (const Row* tariff = tariffs_.find("ccodtarimp", header_.ccodtarimp))
        draft.tariffCaption = tariff->text("cdescripta");
    // Runs before `saveRecipe` opens its transaction, so the question to the user isn't asked
    // while one is open.
    validar_receta(session_, draft);
    saveRecipe(session_, draft);
    header_ = draft.header;
    mode_ = RecipeMode::Browse;
    session_.user.tell({"Receta actualizada satisfactoriamente", Icon::None});
    // Uses the normalised code just taken from the draft. The reload also drops the lines marked
    // removed and costs the remaining ones again.
    cargar_receta(header_.cidreceta);
}

// Closes both entries without storing them, leaves edit mode and reloads the remembered recipe.
// With none remembered, or when it can't be read, the first recipe is shown.
void RecipeEntry::revert() {
    line_.mode = 0;
    component_.mode = 0;
    mode_ = RecipeMode::Browse;
    if (cidreceta_anterior_.isEmpty() || !cargar_receta(cidreceta_anterior_))
        navegar(1);
}

void RecipeEntry::remove() {
    refuseIf(header_.cidreceta.trimmed().isEmpty(), stop("Debe seleccionar la receta a eliminar."));
    if (!session_.user.confirm("¿Realmente desea eliminar la receta seleccionada?", "Eliminar receta"))
        return;
    deleteRecipe(session_, header_.cidreceta, PostingRight{formName, RightKind::Delete});
    // `navegar(3)` looks for the next code above the header's, so this picks the starting point.
    // With A1, B2 and C3, deleting B2 after arriving from A1 searches above A1 and shows C3. With
    // none remembered, the search starts from the deleted code.
    header_.cidreceta = cidreceta_anterior_.isEmpty() ? header_.cidreceta : cidreceta_anterior_;
    navegar(3);
}

void RecipeEntry::print() {
    refuseIf(header_.cidreceta.trimmed().isEmpty(), stop("Debe seleccionar la receta a imprimir."));
    // Starts false so that a failure caught by `tolerate` and a report that returns false both end
    // in the refusal below.
    bool printed = false;
    tolerate(session_, [&] {
        RecipeCosting recipes(session_);
        printed = recipes.ImpRecetas({.cidreceta = header_.cidreceta}, {"2"});
    });
    refuseIf(!printed, stop("No fue posible imprimir la receta.", "Recetas"));
}

// Sums the lines that aren't removed and derives the suggested price from the sum. Any change to
// `lines_` must be followed by this call.
void RecipeEntry::recompute() {
    costoTotal_ = {};
    for (qsizetype i : shownLines())
        costoTotal_ += lines_[i].npreciotot;
    // The margin is a percentage on top of cost: 40 with a `nutilidad` of 25 gives 40 * 125 / 100
    // = 50, which is then rounded by the inventory setting. `costoTotal_` itself stays unrounded.
    precioSegunCosto_ =
        fun_redondear(cdecimales_, costoTotal_ * (header_.nutilidad + 100) / 100, session_.installation());
}

// Copies the current line into the entry buffer. The buffer is replaced whole, so its mode falls
// back to 0, and a caller that wants to edit must set the mode afterwards. A position outside the
// shown lines empties the buffer.
void RecipeEntry::fillLineFields() {
    const std::vector<qsizetype> shown = shownLines();
    if (currentLine_ < 0 || currentLine_ >= std::ssize(shown)) {
        line_ = {};
        return;
    }
    const RecipeLine& stored = lines_[shown[currentLine_]];
    line_ = {.cnumproduc = stored.cnumproduc,
             .cnomproduc = stored.cnomproduc,
             .cunimedida = stored.cunimedida,
             .cunimedid1 = stored.cunimedid1,
             .ncantidad = stored.ncantidad,
             .npreciouni = stored.npreciouni,
             .npreciotot = stored.npreciotot};
    if (!stored.cunimedida.isEmpty())
        tolerate(session_, [&] { line_.units = unitsOf(stored.cunimedida); });
    if (netQuantities_) {
        line_.shrinkage = shrinkageOf(stored.cnumproduc);
        // Undoes the calculation of `enterNetQuantity`, since only the gross quantity is stored:
        // 125 with a shrinkage of 25 shows 125 / 1.25 = 100.
        line_.ncantneta = line_.shrinkage > 0 ? stored.ncantidad / (1 + line_.shrinkage / 100) : stored.ncantidad;
    }
}

void RecipeEntry::selectLine(qsizetype index) {
    // While a line is open the position must not move, because `agregar_linea` writes a changed
    // line back to `currentLine_`.
    if (line_.mode != 0)
        return;
    currentLine_ = index;
    fillLineFields();
}

// Gives the product's own unit together with those that `inconvunid` lists as conversions from it,
// so the user is offered units related to the product's.
Table RecipeEntry::unitsOf(const QString& productUnit) {
    return session_.db.query("select cnomunidad, cunimedida from inunidades where cunimedida = :unit or cunimedida in "
                             "(select cunimedid1 from inconvunid where cunimedida = :unit) order by cnomunidad",
                             {{"unit", productUnit}});
}

// A failed read leaves the initial value, and the callers then treat gross and net quantity as
// equal.
Decimal RecipeEntry::shrinkageOf(const QString& product) {
    Decimal shrinkage;
    tolerate(session_, [&] {
        shrinkage = session_.db.orSay({"No se pudieron obtener los datos del producto", Icon::Warning})
                        .value("select npormelmas from inproducto where cnumproduc = :product", {{"product", product}})
                        .number();
    });
    return shrinkage;
}

void RecipeEntry::newLine() {
    refuseIf(!editing(), "La receta no está en edición.");
    line_ = {.mode = 1};
    if (switches_.tariff)
        header_.ccodtarimp.clear();
    if (switches_.activity)
        header_.ccodacteco.clear();
}

// Each method that changes the product, unit or quantity ends here, so that price and total never
// lag behind the buffer. A line without a product gets a price of zero.
void RecipeEntry::costLine() {
    line_.npreciouni = line_.cnumproduc.isEmpty() ? Decimal() : unitCost(session_, line_.cnumproduc);
    line_.npreciotot = line_.ncantidad * line_.npreciouni / unitFactor(session_, line_.cunimedid1, line_.cunimedida);
}

void RecipeEntry::enterProduct(const QString& typed) {
    if (typed.trimmed().isEmpty() || line_.mode != 1)
        return;
    // Product codes are padded with zeros to 15 characters: "123" becomes "000000000000123". A
    // longer code isn't cut.
    const QString code = typed.trimmed().rightJustified(15, '0');
    line_.npreciouni = line_.npreciotot = 0;
    line_.cnumproduc = code;
    try {
        const std::optional<Row> product =
            session_.db.orSay({"No se pudieron obtener los datos del producto", Icon::Warning})
                .row("select cnomproduc, cunimedida from inproducto where cnumproduc = :code", {{"code", code}});
        refuseIf(!product, "El producto seleccionado no existe");
        const Table units = unitsOf(product->text("cunimedida"));
        refuseIf(units.empty(), noUnits);
        line_.cnomproduc = product->text("cnomproduc");
        // A new line starts in the product's own unit; `enterUnit` later changes only
        // `cunimedid1`.
        line_.cunimedida = line_.cunimedid1 = product->text("cunimedida");
        line_.units = units;
    } catch (...) {
        // The code was stored before the lookup, so it is taken back on any failure.
        // `agregar_linea` then refuses the line for lack of a product. The error goes on to the
        // caller.
        line_.cnumproduc.clear();
        line_.cnomproduc.clear();
        line_.npreciouni = 0;
        throw;
    }
    // The net route depends on `cnumproduc` being set, as it looks up the shrinkage. One net unit
    // with a shrinkage of 25 becomes a quantity of 1.25.
    if (netQuantities_)
        enterNetQuantity(1);
    else
        line_.ncantidad = 1;
    costLine();
}

void RecipeEntry::enterUnit(const QString& cunimedid1) {
    line_.cunimedid1 = cunimedid1;
    costLine();
}

Decimal RecipeEntry::positive(Decimal quantity) {
    if (quantity > 0)
        return quantity;
    session_.user.tell("La cantidad solicitada debe ser mayor a cero");
    return 1;
}

void RecipeEntry::enterQuantity(Decimal quantity) {
    line_.ncantidad = positive(quantity);
    costLine();
}

void RecipeEntry::enterNetQuantity(Decimal typed) {
    const Decimal quantity = positive(typed);
    line_.ncantneta = quantity;
    line_.shrinkage = shrinkageOf(line_.cnumproduc);
    // The shrinkage is a percentage added to the net quantity: 100 typed with 25 gives 100 * 1.25
    // = 125, the figure that is costed and stored.
    line_.ncantidad = line_.shrinkage > 0 ? quantity * (1 + line_.shrinkage / 100) : quantity;
    costLine();
}

void RecipeEntry::modifyLine() {
    refuseIf(!editing() || currentLine_ < 0, "Debe seleccionar la línea a modificar.");
    // Reloads the stored values first, then opens the line. In the other order the reload would
    // set the mode back to 0.
    fillLineFields();
    line_.mode = 2;
}

void RecipeEntry::revertLine() {
    line_.mode = 0;
}

void RecipeEntry::removeLine() {
    const std::vector<qsizetype> shown = shownLines();
    if (!editing() || currentLine_ < 0 || currentLine_ >= std::ssize(shown))
        return;
    // The line is marked and not erased, because `writeLines` needs it in order to delete the
    // stored row. The first remaining line becomes current.
    lines_[shown[currentLine_]].removed = true;
    currentLine_ = shownLines().empty() ? -1 : 0;
    fillLineFields();
    recompute();
}

void RecipeEntry::selectComponent(qsizetype index) {
    if (component_.mode != 0)
        return;
    currentComponent_ = index;
    const std::vector<qsizetype> shown = shownComponents();
    if (index >= 0 && index < std::ssize(shown))
        component_ = {.cdescrnutr = nutrition_[shown[index]].cdescrnutr,
                      .nporcnutri = nutrition_[shown[index]].nporcnutri};
    else
        component_ = {};
}

void RecipeEntry::newComponent() {
    refuseIf(!editing(), "La receta no está en edición.");
    component_ = {.mode = 1};
}

void RecipeEntry::modifyComponent() {
    refuseIf(!editing() || currentComponent_ < 0, "Debe seleccionar el componente a modificar.");
    // Selecting the same position again refreshes the buffer. The mode is set afterwards because
    // the selection replaces the whole buffer.
    selectComponent(currentComponent_);
    component_.mode = 2;
}

void RecipeEntry::revertComponent() {
    component_ = {};
}

void RecipeEntry::removeComponent() {
    const std::vector<qsizetype> shown = shownComponents();
    if (!editing() || currentComponent_ < 0 || currentComponent_ >= std::ssize(shown))
        return;
    nutrition_[shown[currentComponent_]].removed = true;
    selectComponent(shownComponents().empty() ? -1 : 0);
}

// Stores whichever entries are open, the ingredient first and the component second. A refusal on
// the component therefore comes after the ingredient has already been accepted.
void RecipeEntry::agregar_linea() {
    if (line_.mode != 0) {
        refuseIf(line_.cnumproduc.isEmpty(), "Debe incluir el producto", "cnumproduc");
        const auto onAnother = [&](const RecipeLine& stored) {
            return !stored.removed && stored.cnumproduc == line_.cnumproduc;
        };
        // Only a new line is checked, as a changed one would match itself. Removed lines don't
        // count, so a product taken out can be entered again. A product may appear once, since
        // `faprodrece` rows are updated by recipe and product.
        refuseIf(line_.mode == 1 && std::ranges::any_of(lines_, onAnother),
                 "El producto seleccionado ya fue incluido en la receta", "cnumproduc");
        refuseIf(line_.cunimedid1.isEmpty(), "Debe incluir la unidad de medida.", "cunimedid1");
        refuseIf(line_.ncantidad <= 0, "Debe incluir la cantidad de producto.", "ncantidad");
        const Row* unit = allUnits_.find("cunimedida", line_.cunimedid1);
        RecipeLine entered{.cnumproduc = line_.cnumproduc,
                           .cnomproduc = line_.cnomproduc,
                           .ncantidad = line_.ncantidad,
                           .cnomunidad = unit ? unit->text("cnomunidad") : QString(),
                           .npreciouni = line_.npreciouni,
                           .npreciotot = line_.npreciotot,
                           .cunimedida = line_.cunimedida,
                           .cunimedid1 = line_.cunimedid1};
        if (line_.mode == 1) {
            lines_.push_back(entered);
            currentLine_ = 0;
        } else {
            // The position is turned into a vector index again, because removed lines may lie
            // before it.
            lines_[shownLines()[currentLine_]] = entered;
        }
        line_.mode = 0;
        fillLineFields();
        recompute();
    }
    if (vlcc_noedithist_ == 2 || vlcc_noedithist_ == 3)
        component_.mode = 0;
    if (component_.mode != 0) {
        refuseIf(component_.nporcnutri <= 0, "Debe incluir el porcentaje del componente.", "nporcnutri");
        if (component_.mode == 1) {
            // Put in the same form as the key in `writeNutrition`, so that "fibra" and "FIBRA "
            // count as one component.
            const QString description = component_.cdescrnutr.trimmed().toUpper();
            refuseIf(std::ranges::any_of(nutrition_,
                                         [&](const NutritionLine& stored) {
                                             return !stored.removed &&
                                                    stored.cdescrnutr.trimmed().toUpper() == description;
                                         }),
                     "El componente seleccionado ya fue incluido en la información nutricional", "cdescnutr");
            nutrition_.push_back({.cdescrnutr = description, .nporcnutri = component_.nporcnutri});
        } else {
            // Changing a component touches only its percentage; the description is its key and
            // keeps its stored value.
            nutrition_[shownComponents()[currentComponent_]].nporcnutri = component_.nporcnutri;
        }
        component_.mode = 0;
        selectComponent(0);
    }
}

// The principal and interchangeable flags exclude each other. Either tick also resets the combo's
// quantity and price, so values entered under the other role don't remain.
void RecipeEntry::setPrincipal(bool ticked) {
    header_.celemprinc = ticked;
    header_.ncantelemt = 0;
    header_.npreciocom = 0;
    if (ticked)
        header_.celeminter = false;
}

void RecipeEntry::setInterchangeable(bool ticked) {
    header_.celeminter = ticked;
    header_.celemprinc = false;
    header_.ncantelemt = 0;
    header_.npreciocom = 0;
}

void RecipeEntry::chooseTariff(const QString& code) {
    header_.ccodtarimp = code;
    // An empty or unknown code leaves `nimpuestos` as it was; only a tariff found in the list
    // brings its percentage.
    if (const Row* tariff = tariffs_.find("ccodtarimp", code); tariff && !code.isEmpty())
        header_.nimpuestos = tariff->number("nporcentaj");
}

} // namespace nivar
