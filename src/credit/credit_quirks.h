#pragma once

#include "core/installations.h"

/// The quirks that the loans and the payment dialog share.
namespace nivar {

/// Installations whose cashiers set the instalment.
/// Installations whose cashiers set the instalment.
NIVAR_QUIRK(typedInstalments, "0210");
/// Installations whose database may work out a special payment capacity
/// (`USP_Gen_GenerarCapacPagoFactorEspecial_Filter`), where its parameters say so.
NIVAR_QUIRK(specialCapacityFactor, "0143");

} // namespace nivar
