#pragma once

#include "output/layout.h"

namespace nivar {

Layout cashCountLayout();

} // namespace nivar
