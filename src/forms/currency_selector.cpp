/*
 * Describes the three fields with which a report form asks for its currency and rate, and reads
 * the choice back from them by name.
 */
#include "forms/currency_selector.h"

#include "core/session_core.h"
#include "forms/form.h"

namespace nivar {
namespace {

void requireDate(Form& form) {
    refuseIf(form["dfecha"].isEmpty(), {}, "dfecha");
}

} // namespace

Choices reportCurrencies(Form& form) {
    return choicesOf(
        currencyList(form.session.db.orSay({"Error cargando las monedas.", Icon::Stop, form.windowTitle()})));
}

FieldSpec reportCurrencyCode(Choices currencies) {
    return combos("ccodmoneda", "Moneda en que se emite el reporte", std::move(currencies));
}

FieldSpec reportCurrencyDay() {
    return fecha("dfecha", "Fecha para tipo de cambio").onLeave(requireDate);
}

FieldSpec reportCurrencySide() {
    return optgroup("nTipo", "Tipo de Cambio a Utilizar", {{"Compra", 1}, {"Venta", 2}});
}

Items reportCurrencyFields() {
    // Deferred because the currencies and the working date come from the session of a form that
    // does not exist yet when the list is made.
    return {deferred([](Form& form) { return Item(reportCurrencyCode(reportCurrencies(form))); }),
            deferred([](Form& form) { return Item(reportCurrencyDay().initially(form.session.workDate())); }),
            reportCurrencySide().initially(1)};
}

Item monedareporte() {
    return Fields(reportCurrencyFields());
}

ReportCurrency reportCurrency(Form& form) {
    // Asked again here because the check on leaving the date does not run for a field the user
    // never entered.
    requireDate(form);
    return {.code = form["ccodmoneda"].text(),
            .description = form["ccodmoneda"].caption(),
            .day = form["dfecha"].date(),
            .side = form["nTipo"].number() == 1 ? RateSide::Buy : RateSide::Sell};
}

} // namespace nivar
