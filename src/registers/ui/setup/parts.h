#pragma once

#include "forms/maintenance_form.h"

/// Small pieces of the set-up forms' descriptions.
namespace nivar::setup {

inline bool editing(Form& form) {
    return form.mode() != Mode::Browse;
}

inline bool browsing(Form& form) {
    return !editing(form);
}

/// The condition that the check box is ticked.
Condition ticked(const QString& field);
/// The condition that the option group or list has that value.
Condition chosen(const QString& field, const QString& value);
/// Opens another form by its name.
Action opens(const QString& form);

/// The item, or nothing.
Item onlyIf(bool wanted, const Item& item);
/// A search button beside a box that is not typed in.
ButtonSpec searchButton(const QString& name, const QString& tip, Action action);
/// For a list whose codes matter to the user: each is shown after its text.
Choices choicesWithCodes(const Table& rows);

} // namespace nivar::setup
