#pragma once

#include "forms/workspace.h"

namespace nivar {

/// The forms of orders, ticket authorisations and invoice cession.
FormList ordersForms();

} // namespace nivar
