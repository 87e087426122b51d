#include "forms/currency_selector.h"

#include "core/session_core.h"
#include "forms/form.h"

namespace nivar {
namespace {

/// The currencies on offer.
Choices cargar_moneda(Form& form) {
    return choicesOf(
        currencyList(form.session.db.orSay({"Error cargando las monedas.", Icon::Stop, form.windowTitle()})));
}

void requireDate(Form& form) {
    refuseIf(form["dfecha"].isEmpty(), {}, "dfecha");
}

} // namespace

Items reportCurrencyFields() {
    return {
        deferred([](Form& form) {
            return Item(combos("ccodmoneda", "Moneda en que se emite el reporte", cargar_moneda(form)));
        }),
        deferred([](Form& form) {
            return Item(
                fecha("dfecha", "Fecha para tipo de cambio").initially(form.session.workDate()).onLeave(requireDate));
        }),
        optgroup("nTipo", "Tipo de Cambio a Utilizar", {{"Compra", 1}, {"Venta", 2}}).initially(1)};
}

Item monedareporte() {
    return Fields(reportCurrencyFields());
}

ReportCurrency reportCurrency(Form& form) {
    requireDate(form);
    return {.code = form["ccodmoneda"].text(),
            .description = form["ccodmoneda"].caption(),
            .day = form["dfecha"].date(),
            .side = form["nTipo"].number() == 1 ? RateSide::Buy : RateSide::Sell};
}

} // namespace nivar
