/*
 * Serves the upkeep of product categories: it finds which optional fields apply, fills the choice
 * lists, prints the listing and passes a category's values on to its products. Databases differ in
 * columns and procedures, so categorySwitches asks the catalogue before it reads optional ones.
 * Changes reach the products by direct updates or by stored procedures; the tax and activity
 * procedures can also refuse in their answer, which is then thrown as a Refusal.
 */
#include "catalog/categories.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {
namespace {

using namespace banded;

/// Installations whose categories keep an account for credit notes.
NIVAR_QUIRK(categoryCreditNoteAccount, "0114");
/// Installations whose categories keep an account for instalments.
NIVAR_QUIRK(categoryInstalmentAccount, "0478");

const char* const taxProcedure = "Usp_Upd_Inventario_ActuImpuCatProd_Filter";
const char* const ownTaxProcedure = "Usp_Upd_INV_ActualizaImpuXCategoria_Filter";
const char* const activityProcedure = "Usp_Upd_Inventario_ActuActEcon_Filter";
const char* const listProcedure = "USP_Sel_Inventario_CargarCatGenPro_Filter";

/// A first entry that stands for no choice, then the rows.
Table withEmptyFirst(const Table& rows, const Values& empty) {
    // The empty entry goes in first: it takes index 0 and sets the column order, and the rows are
    // then matched to it by name. It is there even when the query yields nothing.
    Table list;
    list.append(Row(empty));
    list.append(rows);
    return list;
}

/// Refuses when an update procedure answers that it refused.
void refuseIfProcedureRefused(const Table& answer) {
    // No row, or a row without cprodujoin, counts as accepted, since a NULL reads as an empty
    // text.
    if (!answer.empty() && answer.front().optional("cprodujoin").text() == "S")
        throw Refusal(stop(answer.front().optional("cmensajeus").text()));
}

Layout categoriesWithGeneral() {
    return {.names = {"inrecatprs"},
            .title = "Categorías de productos por categoría general",
            .groups = {{.by = {"ccodigocat"}, .title = "Categoría general {ccodigocat} {cdescripci}"}},
            .columns = {column("ccateprodu", "Código"), column("cdesccateg", "Descripción")},
            .footer = {rule(), paragraph("Categorías: {count}").muted()}};
}
} // namespace

bool hasOwnTaxUpdate(const Session& session) {
    // The answer picks the procedure in updateCategoryTaxes. Under mirvol another quirk is tested,
    // and by startsAs.
    return session.mirvol ? session.startsAs(ownTaxUpdateInSuite) : session.fnc_eselcliente(ownTaxUpdate);
}

bool func_activa_logicplanfiscal(Session& session) {
    return session.settings.flag("company/fiscal_plan");
}

CategorySwitches categorySwitches(Session& session) {
    Catalogue& catalogue = session.catalogue;
    CategorySwitches switches;
    // The columns are checked first because a query naming a missing one would fail. The procedure
    // must know @PrmCcodtarimp too, since updateCategoryTaxes sends the tariff as an extra
    // argument.
    if (catalogue.fnc_existecampotabla("faparametr", "cnuevowsfe") &&
        catalogue.fnc_existecampotabla("incateprod", "ccodtarimp") &&
        catalogue.fnc_existecampostabla("inproducto", {"ccodtarimp", "ccodacteco"}) &&
        catalogue.fnc_existenparametrosusp(taxProcedure, "@PrmCcodtarimp"))
        switches.tariff = session.db.orSay("{error}").value("select cnuevowsfe from faparametr").text() == "S";
    switches.activity = catalogue.fnc_existecampotabla("faparametr", "cactivacte") &&
                        session.db.fun_traevalor("faparametr", {}, "cactivacte").text() == "S";
    switches.creditNote = session.fnc_eselcliente(categoryCreditNoteAccount) &&
                          catalogue.fnc_existecampotabla("incateprod", "ccuentancr");
    switches.instalment = catalogue.fnc_existecampotabla("incateprod", "ccuencuota") &&
                          session.fnc_eselcliente(categoryInstalmentAccount);
    switches.taxRate = func_activa_logicplanfiscal(session) &&
                       catalogue.fnc_existecampotabla("incateprod", "nimpuestos") &&
                       catalogue.fnc_existeusp(taxProcedure);
    return switches;
}

Table taxTariffs(Session& session) {
    const Table rows = session.db.orSay(stop("Se produjo una inconsistencia al consultar las categrías de impuesto."))
                           .query("select cdescripta, ccodtarimp, nporcentaj from intarimpue order by ccodtarimp");
    return withEmptyFirst(rows, {{"cdescripta", "Seleccione la tarifa"}, {"ccodtarimp", ""}, {"nporcentaj", 0}});
}

Table economicActivities(Session& session) {
    const Table rows = session.db.orSay(stop("Se produjo una inconsistencia al consultar las actividades económicas."))
                           .query("select cdescactec, ccodacteco from inactiecon order by ccodacteco");
    return withEmptyFirst(rows, {{"cdescactec", "Seleccione la actividad económica"}, {"ccodacteco", ""}});
}

Table generalCategories(Session& session) {
    // Without the procedure the table has neither rows nor columns, so callers must test for rows
    // before reading a column by name.
    if (!session.catalogue.fnc_existeusp(listProcedure))
        return {};
    return session.db
        .orSay(stop(QString("Se produjo una inconsistencia al ejecutar el procedimiento almacenado:") + listProcedure +
                    ". Por favor verifique."))
        .call(listProcedure, {"All"});
}

QString buscar_categoria(Session& session, const QString& ccateprodu) {
    // Stays empty unless the procedure yields a row; only the first row counts.
    QString found;
    session.db.attempt([&] {
        const Table rows = session.db.call("USP_Sel_Inventario_BuscarCatGenPro_Filter", {ccateprodu});
        if (!rows.empty())
            found = rows.front().text("ccategener");
    });
    return found;
}

Lookup categoryLookup() {
    return {
        .title = "Buscar categoría",
        .source = "incateprod",
        .columns = {{"ccateprodu", "Código de la categoría", 120}, {"cdesccateg", "Descripción de la categoría", 350}}};
}

void printCategories(Session& session) {
    // The names inrecatprs and inrecatpro must match the layouts of categoryLayouts, and each
    // source must yield the columns its layout prints.
    if (session.fnc_eselcliente(keepsGeneralCategories))
        return printListing(session, {"inrecatprs", session.db.orSay("{error}").call(
                                                        "USP_Sel_Inventario_RepoCatGenProdu_Filter", {"All"})});
    printListing(session, {"inrecatpro", session.db.orSay("{error}").query(
                                             "select ccateprodu, cdesccateg from incateprod order by ccateprodu")});
}

void refuseIfCategoryInUse(Session& session, const QString& ccateprodu) {
    // Only looks for products of the category and deletes nothing, so it has to run before the
    // deletion.
    refuseIf(
        session.db.has("inproducto", {{"ccateprodu", ccateprodu}}),
        {"No se puede eliminar la categoría de producto ya que existen productos con esta categoría", Icon::Warning});
}

// The pushes are independent and run in a fixed order, each with its own message. No transaction
// is opened here: a caller that needs them to succeed or fail together must hold one.
void propagateCategory(Session& session, const Row& category, const CategoryPush& push) {
    // Both percentages are rounded to two decimals before they are bound, and each update takes
    // from the set the names it uses.
    const Bindings values{{"category", category.text("ccateprodu")},
                          {"discount", category.number("nporcdescu").rounded(2)},
                          {"profit", category.number("nporcutil").rounded(2)}};
    if (push.discount)
        session.db
            .orSay(stop("Se produjo una inconsistencia al actualizar el Porcentaje por Descuento en los Productos.",
                        "Actualizar Descuento"))
            .run("update inproducto set nporcdescu = :discount where ccateprodu = :category", values);
    if (push.profit) {
        const Statements db = session.db.orSay(
            stop("Se produjo una inconsistencia al actualizar el Porcentaje de utilidad en los Productos.",
                 "Actualizar Descuento"));
        // With ccalcpreci S, an npreciouni of 200 and a profit of 25 give 200 * (1 + 25 / 100) =
        // 250.00. With N the profit changes but the price stays, and products with any other value
        // are left alone.
        if (session.fnc_eselcliente(repricesByProfit))
            db.run("update inproducto set nmtoutilid = :profit, "
                   "nprecioven = case ccalcpreci when 'S' then round(npreciouni * (1 + :profit / 100), 2) "
                   "else nprecioven end "
                   "where ccateprodu = :category and ccalcpreci in ('S', 'N')",
                   values);
        else
            db.run("update inproducto set nmtoutilid = :profit where ccateprodu = :category", values);
    }
    // Unset means that the products are not touched; a blank text is still sent. The procedure
    // takes the general category before the category.
    if (push.generalCategory)
        session.db
            .orSay(stop("Se produjo una inconsistencia al actualizar la categoría general de productos.",
                        "Actualizar categoría general"))
            .call("USP_Upd_Inventario_ActuaCatGenProd_Filter",
                  {push.generalCategory->trimmed(), category.text("ccateprodu")});
}

void updateCategoryTaxes(Session& session, const QString& ccateprodu, Decimal nimpuestos,
                         const std::optional<QString>& ccodtarimp) {
    // The procedure takes these by position. The tariff is left off when not given, so that a
    // procedure with three parameters can still be called.
    std::vector<Value> arguments{session.vpbc_codusuario.trimmed(), ccateprodu, nimpuestos.rounded(2)};
    if (ccodtarimp)
        arguments.emplace_back(*ccodtarimp);
    refuseIfProcedureRefused(
        session.db
            .orSay(stop("{error}\nSe produjo una inconsistencia al actualizar el porcentaje de impuestos en los "
                        "productos."))
            .call(hasOwnTaxUpdate(session) ? ownTaxProcedure : taxProcedure, arguments));
}

void updateCategoryActivity(Session& session, const QString& ccateprodu, const QString& ccodacteco) {
    // The arguments go by position: user, category, activity.
    refuseIfProcedureRefused(
        session.db
            .orSay(
                stop("{error}\nSe produjo una inconsistencia al actualizar la actividad económica en los productos."))
            .call(activityProcedure, {session.vpbc_codusuario.trimmed(), ccateprodu, ccodacteco}));
}

std::vector<Layout> categoryLayouts() {
    return {codesAndNames("inrecatpro", "Categorías de productos", "ccateprodu", "cdesccateg", "Categorías"),
            categoriesWithGeneral()};
}

} // namespace nivar
