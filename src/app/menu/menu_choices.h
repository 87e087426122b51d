#pragma once

#include "app/menu/menu.h"
#include "forms/field_spec.h"

namespace nivar {

/// The pads from that menu number on, for a list whose value is the number.
inline Choices padChoices(int first) {
    Choices choices;
    for (int number = first; number <= std::ssize(mainmenu()); ++number)
        choices.push_back({menuPad(number).caption, number});
    return choices;
}

} // namespace nivar
