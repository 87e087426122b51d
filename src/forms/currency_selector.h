#pragma once

#include "core/report_currency.h"
#include "forms/layout.h"

namespace nivar {

/// The fields `ccodmoneda`, `dfecha` and `nTipo`, with which a report form asks for its currency and its rate.
Item monedareporte();
/// The same three fields, to join the other fields of a report form in one column of labels.
Items reportCurrencyFields();
/// What the user chose in them.
ReportCurrency reportCurrency(Form& form);

/// The three fields' descriptions, without their first values: the currency among those on offer
/// (`reportCurrencies`), the day of its rate, which may not be left empty, and the side of the rate, 1 buy and 2 sell.
FieldSpec reportCurrencyCode(Choices currencies);
FieldSpec reportCurrencyDay();
FieldSpec reportCurrencySide();
/// The currencies on offer; a failed read is told in the form's title.
Choices reportCurrencies(Form& form);

} // namespace nivar
