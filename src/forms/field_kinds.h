#pragma once

#include "forms/field.h"

namespace nivar {

/// Text, number, date and multi-line boxes.
Field& createTypedField(Form& form, const FieldRules& rules);
/// Lists, check boxes and option groups.
Field& createChoiceField(Form& form, const FieldRules& rules);

/// The text as the mask shapes it, with the mask's own characters put in. Nothing when it does not fit.
std::optional<QString> shapedByMask(const QString& text, const QString& mask);

} // namespace nivar
