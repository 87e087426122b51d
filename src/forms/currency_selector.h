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

} // namespace nivar
