#pragma once

#include "forms/form.h"

/// How the purchasing forms that stand over a controller show what its rules decide.
namespace nivar {

/// Runs a controller's rule over the form's values, by column, then shows each value that it changed, also when it
/// refuses. `lists` runs first, with the values that the rule left, for the lists that the controller loaded again.
void applyRule(Form& form, const std::function<void(Row&)>& rule, const std::function<void(const Row&)>& lists = {});

} // namespace nivar
