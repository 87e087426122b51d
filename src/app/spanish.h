#pragma once

#include <QString>

namespace nivar {

/// What Qt formats and says itself, as the file dialog's dates and the standard buttons, in Spanish. The program's
/// own amounts and dates keep their rules whatever the locale: commas only between groups of thousands, dd/mm/aaaa.
/// False, and said on the log, when Qt's Spanish translations cannot be loaded from `folder`; Qt's own texts then
/// stay in English.
bool speakSpanish(const QString& folder);
/// The same from the folder where Qt keeps its translations.
bool speakSpanish();
/// Before the application starts: the dates that Qt writes with the workstation's own locale, as the file dialog's
/// list does, are Spanish too. Numbers keep the workstation's locale, which the database's driver reads them with.
void spanishDates();

} // namespace nivar
