#pragma once

#include "forms/report_filters.h"
#include "forms/report_form.h"

/// What the screens of the stock reports share: the locations and the letter range.
namespace nivar {

/// The distinct locations of a table, in the order read, then "Todas". A failed read stops the opening.
Choices locationList(Session& session, const QString& table);

/// "Rango de nombres, desde la letra": one letter each, enabled while ticked.
template <class Options>
Item letterRange() {
    return Across{
        filter(&Options::letters, check("chkLetras", "Rango de nombres, desde la letra")),
        filter(&Options::firstLetter, entry("letraini").width(3).maxLength(1)).enabledIf(when(&Options::letters)),
        etiqueta("hasta"),
        filter(&Options::lastLetter, entry("letrafin").width(3).maxLength(1)).enabledIf(when(&Options::letters))};
}

} // namespace nivar
