/*
 * Works out which optional columns of `faparacaja` an installation uses, supplies the lists to
 * choose from, and normalises and checks a row of parameters. The switches come from the
 * installation's code, the columns its tables have and the flags in `faparametr`.
 * `checkRegisterParameters` takes them as an argument, so a rule for an optional column applies
 * only where that column is in use.
 */
#include "registers/setup/register_parameters.h"
#include "core/session.h"

#include "registers/setup/lists.h"

namespace nivar::setup {
namespace {

/// The installation that keeps a cash fund per register and currency.
NIVAR_QUIRK(keepsFundPerCurrency, "0336");
/// The installation that certifies its documents in Guatemala.
NIVAR_QUIRK(certifiesInGuatemala, "0450");
/// The installation whose registers always name an activity, from a list of its own.
NIVAR_QUIRK(ownActivityList, "0047");

bool hasColumn(Session& session, const char* column) {
    return session.catalogue.fnc_existecampotabla("faparacaja", column);
}

// Every part must hold: the column exists, `cconecthac` is yes, `faversione` has `cutifacele` at
// yes, and either the installation has its own list or `cactecoxca` is yes.
bool namesActivity(Session& session, const Row& invoicing) {
    return hasColumn(session, "ccodactivi") && invoicing.optional("cconecthac").yes() &&
           (session.fnc_eselcliente(ownActivityList) || invoicing.optional("cactecoxca").yes()) &&
           session.db.find("faversione").value_or(Row()).optional("cutifacele").yes();
}

bool choosesDocumentType(Session& session, const Row& invoicing) {
    if (!session.values().vpbc_cutilfactuelec)
        return false;
    // When the catalogue check fails, the type is shown without a look at the flags; otherwise one
    // of the two flags is enough.
    return !session.catalogue.fnc_existecampostabla("faparametr", {"cconecthac", "cconedorne", "cconewenda"}) ||
           invoicing.optional("cconewenda").yes() || invoicing.optional("cconedorne").yes();
}

} // namespace

RegisterParameterSwitches::RegisterParameterSwitches(Session& session) {
    const Row invoicing = session.db.find("faparametr").value_or(Row());
    prp_combossubs = session.fnc_eselcliente(keepsFundPerCurrency) && hasColumn(session, "nfondocaja");
    prp_feinfile = session.fnc_eselcliente(certifiesInGuatemala);
    prp_ccodactivi = namesActivity(session, invoicing);
    showsDocumentType = choosesDocumentType(session, invoicing);
}

Lookup registerParametersLookup() {
    // The inner join leaves out registers without parameters.
    return {.title = "Buscar cajas",
            .source = "faparacaja join facajas using (ccodigocaj)",
            .columns = {{"ccodigocaj", "Código de la caja", 120},
                        {"cnombrecaj", "Nombre de la caja", 350},
                        {"ccodmoneda", "Moneda", 80}}};
}

Table cargar_monedas(Session& session) {
    const Table currencies = requiredList(session, "select cdescmoned, ccodmoneda from comoneda order by 1");
    refuseIf(currencies.empty(), {"No está definida la moneda local en parámetros contables", Icon::Stop});
    return currencies;
}

Table cargar_formatos(Session& session) {
    // The entry for none carries a null code and stays first, because the formats are appended
    // after it.
    Table formats({"cdetaforma", "cconsforma"}, {{Value("NO APLICA"), Value()}});
    formats.append(requiredList(session, "select cdetaforma, cconsforma from faencimpre order by 2"));
    return formats;
}

Table met_cargar_actividadeconomia(Session& session) {
    if (session.fnc_eselcliente(ownActivityList))
        return requiredList(session, "select ccodactivi as caption, ccodactivi from faactiecon order by 2");
    Table activities = requiredList(session, "select cdescactec, ccodacteco from inactiecon");
    // Sorts by the code's numeric value, so 9 comes before 10, which text order would reverse. The
    // helper column `position` stays in the result.
    activities.compute("position", [](const Row& activity) { return activity.number("ccodacteco"); });
    return activities.sorted({"position"});
}

Decimal met_cargarfondocaja(Session& session, const QString& ccodigocaj, const QString& ccodmoneda) {
    const auto stored = session.db.orSay({"Inconsistencia al consultar datos.", Icon::Stop})
                            .find("faparacaja", {{"ccodigocaj", ccodigocaj}, {"ccodmoneda", ccodmoneda}});
    return stored ? stored->number("nfondocaja") : 0;
}

void completeRegisterParameters(Row& parameters) {
    // A column that the row lacks is skipped, not added, so the row keeps the set of columns it
    // came with.
    for (const char* column : {"cconsforma", "ctipodelec", "ccodactivi"}) {
        if (parameters.has(column))
            parameters.set(column, parameters[column].isEmpty() ? Value() : parameters.text(column).trimmed());
    }
}

void checkRegisterParameters(const RegisterParameterSwitches& switches, const Row& parameters) {
    refuseIf(parameters["ccodigocaj"].isEmpty(), "Debe seleccionar una caja", "ccodigocaj");
    // Zero is tested before negative amounts, so each gets its own message: 0 stops at the first
    // rule, -5 at the second.
    if (switches.prp_combossubs) {
        refuseIf(parameters.number("nfondocaja") == 0, "Debe definir un fondo de caja.", "nfondocaja");
        refuseIf(parameters.number("nfondocaja") < 0, "El fondo de caja debe ser mayor o igual a cero.", "nfondocaja");
    }
    refuseIf(switches.prp_ccodactivi && parameters["ccodactivi"].isEmpty(),
             "Se debe seleccionar el código de actividad económica.", "ccodactivi");
}

} // namespace nivar::setup
