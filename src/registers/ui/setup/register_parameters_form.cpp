/*
 * Describes the maintenance of each register's parameters, keyed by register and currency. The
 * description is built once: the installation's switches decide which fields exist, and the lists
 * of registers, currencies and formats are read while the body is put together. The finished
 * description is returned with functions that run later, to complete a new row and to check a row
 * before saving. These carry copies of what they need, since the locals here are gone by then.
 */
#include "forms/lookup_buttons.h"
#include "registers/setup/lists.h"
#include "registers/setup/register_parameters.h"
#include "registers/ui/setup/parts.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

// Both key lists call this, because the fund belongs to the pair: after changing either the
// register or the currency, the fund is looked up for the two current values. The field exists
// only where prp_combossubs is on, so it is searched for with findField and a null result means
// there is nothing to fill.
void showFundOfPair(Form& form) {
    if (Field* fund = form.findField("nfondocaja"))
        fund->set(met_cargarfondocaja(form.session, form["ccodigocaj"].text(), form["ccodmoneda"].text()));
}

Item electronicInvoicing(Session& session, const RegisterParameterSwitches& switches) {
    // The activities are read only where their list will be offered; elsewhere an empty table
    // stands in, and onlyIf leaves the list out.
    const Table activities = switches.prp_ccodactivi ? met_cargar_actividadeconomia(session) : Table();
    return Fields{
        combos("ctipodelec",
               "Tipo de documento electrónico:", Choices{{"Tiquete electrónico", "04"}, {"Factura electrónica", "01"}})
            .tip("Tipo de documento para facturacipn electrónica")
            .shownIf([switches] { return switches.showsDocumentType; }),
        onlyIf(switches.prp_ccodactivi,
               combos("ccodactivi", "Cód. actividad económica Hacienda:", choicesWithCodes(activities))
                   .tip("Seleccionar código de actividad económica")),
    };
}

// The INFILE box depends on prp_feinfile, which is settled when the form is built and does not
// change with the row shown.
Item boxes(const RegisterParameterSwitches& switches) {
    return Fields{
        check_si_no("cutibascul", "Utilizar Báscula para ingresar las cantidades").named("Chkcutibascul"),
        check_si_no("cmuessalef", "Muestra el saldo en efectivo en las Ventas de Contado").named("Chkmuesald"),
        check_si_no("cvalconcie", "Validar facturas en contingencia desde el cierre de cajas")
            .optional()
            .named("Check_si_no1")
            .tip("Al marcar este parámetro, en el cierre de cajas se validará si existen facturas en contingencia para "
                 "la caja que se va a cerrar. Si existen, no se permitirá el cierre de cajas hasta que las mismas se "
                 "envíen."),
        onlyIf(switches.prp_feinfile,
               check_si_no("cactifeinf", "Activa facturación electrónica con INFILE")
                   .optional()
                   .named("chk_cactifeinf")
                   .tip("Al marcar este parámetro se activará la lógica de facturación electrónica con INFILE para "
                        "esta caja.")),
        // Never shown: a new row takes it from the row before.
        check_si_no("cventacred", "Admite ventas de crédito").shownIf([] { return false; }),
    };
}

Item body(Session& session, const RegisterParameterSwitches& switches) {
    const Choices currencies = choicesWithCodes(cargar_monedas(session));
    const Choices registers = choicesWithCodes(cargar_cajas(session));
    const Choices formats = choicesOf(cargar_formatos(session));
    const Item electronic = electronicInvoicing(session, switches);
    // The permission is asked once and its answer captured, so the account fields and the cash
    // fund all follow the same value for as long as the form lives.
    const Condition modifica_cuenta = [allowed = habilita_cuenta(session)] { return allowed; };
    // Keeps the account fields alike: they can be edited only with the permission, and an account
    // that is not known is accepted instead of refused. The reference capture is sound because the
    // helper is used only inside this function.
    const auto account = [&](const char* column, const char* label) {
        return accountField(campo(column, label).enabledIf(modifica_cuenta), {.unknown = UnknownAccount::Accepted});
    };
    // The currency starts at the first one listed, so the list must hold at least one entry for
    // front() to be valid. The print format starts with an empty value instead, which leaves the
    // choice to the user rather than preselecting the first format.
    return Down{Fields{
                    combos("ccodigocaj", "Caja", registers).key().width(36).onChange(showFundOfPair),
                    combos("ccodmoneda", "Moneda Local", currencies)
                        .key()
                        .width(36)
                        .initially(currencies.front().value)
                        .onChange(showFundOfPair),
                    combos("cconsforma", "Formato de factura", formats).width(36).initially(Value()),
                    optgroup("cconsgener", "Consecutivo de facturas",
                             {{"Global", "G"}, {"Por Caja", "C"}, {"Por Bodega", "B"}}),
                    account("ccuentacon", "Cuenta de Transacciones de Cajas"),
                    account("ccuentaefe", "Cuenta para Depósitos en Tránsito"),
                    onlyIf(switches.prp_combossubs,
                           numero("nfondocaja", "Fondo de caja", "999,999,999.99").enabledIf(modifica_cuenta)),
                    electronic,
                },
                Group("Opciones", boxes(switches))};
}

} // namespace

// The switches are read once and shared by the body and the check before saving, so the check
// judges a row by the same settings that decided its fields. valid_salvar captures them by value
// because it runs after this function has returned.
Maintenance registerParametersForm(Session& session) {
    const RegisterParameterSwitches switches(session);
    return {
        .caption = "Parámetros de las cajas",
        .tabla = "faparacaja",
        .body = body(session, switches),
        .mensaje_dups = "Ya están definidos los parámetros de la caja seleccionada",
        .lookup = registerParametersLookup(),
        .complete = [](Form&, Row& row) { completeRegisterParameters(row); },
        .valid_salvar = [switches](Form&, const Row& row) { checkRegisterParameters(switches, row); },
    };
}

} // namespace nivar::setup
