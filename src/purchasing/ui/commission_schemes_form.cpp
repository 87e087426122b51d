/*
 * Describes the maintenance form of the table cpcomision, where a row ties a seller and a supplier
 * to four pairs of commission rate and days in arrears. codeWithName() looks up a name when a code
 * is left, showNames() fills both names when a record is shown or a new one begins, and
 * checkScheme() tests the whole row before it is saved.
 */
#include "purchasing/commissions.h"
#include "purchasing/ui/purchasing_forms.h"

#include "core/session_core.h"
#include "forms/lookup_dialog.h"

namespace nivar {
namespace {

Lookup sellers() {
    return {.title = "Buscar usuarios",
            .source = "geadminusu",
            .columns = {{"ccodigousu", "ID Usuario", 120}, {"cnomusuari", "Nombre del Usuario", 350}}};
}

Lookup suppliers() {
    return {.title = "Buscar proveedores",
            .source = "cpprovedor",
            .columns = {{"ccodprovee", "ID proveedor", 120}, {"ccompania", "Nombre del proveedor", 350}}};
}

/// A part of the key that a modification may change too: the scheme moves to another seller or supplier.
FieldSpec changeableKey(const QString& column, const QString& label) {
    return campo(column, label).key().with([](FieldRules& rules) { rules.inModify = true; });
}

/// A code whose row does not exist is cleared with its name when it is left.
FieldSpec codeWithName(FieldSpec code, const QString& name, QString (*nameOf)(Session&, const QString&)) {
    // Read here because the handler runs after this function has returned; it keeps its own copies
    // of column, name and nameOf.
    const QString column = code.rules().column;
    return code.onLeave([=](Form& form) {
        const QString found = nameOf(form.session, form[column].text());
        if (found.isEmpty())
            form[column].set("");
        // The name is written even when empty, so a code with no row leaves both boxes blank
        // instead of the previous name beside a cleared code.
        form[name].set(found);
    });
}

// Both names are unbound, so no column of the record supplies them and they are looked up from the
// codes.
void showNames(MaintenanceForm& form) {
    form["cnombreusu"].set(sellerName(form.session, form["ccodigousu"].text()));
    form["ccompania"].set(supplierName(form.session, form["ccodprovee"].text()));
}

Item schemeLine(int line) {
    const QString n = QString::number(line);
    // The days of the last two lines take two digits.
    const QString days = line <= 2 ? "999" : "99";
    return Across{numero("ncomision" + n, "Comisión de :", "999.99").notNegative().suffix("%"),
                  numero("ndiasatra" + n, "para :", days).notNegative().suffix("días de atraso.")};
}

void checkScheme(MaintenanceForm& form, const Row& scheme) {
    refuseIf(sellerName(form.session, scheme.text("ccodigousu")).isEmpty(), "El vendedor es incorrecto", "ccodigousu");
    refuseIf(supplierName(form.session, scheme.text("ccodprovee")).isEmpty(), "El proveedor es incorrecto",
             "ccodprovee");
    // A modification may move the scheme to another pair: that pair must be free too.
    const bool pairChanged = form.changed("ccodigousu") || form.changed("ccodprovee");
    // Without pairChanged, a save that leaves the pair alone would find the scheme's own row and
    // be refused. The query stands last in the chain, so it runs only for a modified pair; a new
    // scheme skips it.
    refuseIf(!form.isNew() && pairChanged &&
                 form.session.db.has("cpcomision",
                                     {{"ccodigousu", scheme["ccodigousu"]}, {"ccodprovee", scheme["ccodprovee"]}}),
             stop("Registro ya existe en la base de datos.", "Mensaje del Sistema"));
}

} // namespace

Maintenance commissionSchemesForm(Session&) {
    return {
        .caption = "Esquema de comisión",
        .tabla = "cpcomision",
        .body =
            Down{
                Fields{Across{codeWithName(changeableKey("ccodigousu", "Vendedor").width(20), "cnombreusu", sellerName)
                                  .search(lookUpInto("ccodigousu", sellers())),
                              campo("cnombreusu").unbound().readOnly().wide()},
                       Across{codeWithName(changeableKey("ccodprovee", "Proveedor").width(6), "ccompania", supplierName)
                                  .search(lookUpInto("ccodprovee", suppliers())),
                              campo("ccompania").unbound().readOnly().wide()}},
                Group("Esquema de comisiones", Fields{schemeLine(1), schemeLine(2), schemeLine(3), schemeLine(4)})},
        .mensaje_dups = "Registro ya existe en la base de datos.",
        .ofocnuevo = "ccodprovee",
        .ofocmodif = "ccodprovee",
        .lookup = Lookup{.title = "Buscar Relación",
                         .source = "cpcomision",
                         .columns = {{"ccodprovee", "Proveedor ", 120}, {"ccodigousu", "Vendedor ", 120}}},
        .imprimir = [](MaintenanceForm&) {},
        .shown = showNames,
        .enable_nuevo = showNames,
        .valid_salvar = checkScheme};
}

} // namespace nivar
