#pragma once

#include "registers/sign_on.h"

namespace nivar {
class Workspace;
}

namespace nivar::tickets {

/// The sign-on of the ticket sale, `fpfplogcaj`: the free ticket registers of which the user is the cashier.
/// Nothing when the cashier leaves; a Refusal when there is no register to offer.
std::optional<OfferedRegister> fpfplogcaj(Workspace& workspace);
/// The sign-on of the ticket void, `fpfploganu`, which also offers the registers of which the user is the second user.
std::optional<OfferedRegister> fpfploganu(Workspace& workspace);

} // namespace nivar::tickets
