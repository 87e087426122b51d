/*
 * Asks at which ticket register the user will work, through one shared dialog opened for either a
 * sale or a void.
 */
#include "tickets/ui/sign_on_dialogs.h"

#include "registers/ui/sign_on_dialog.h"

namespace nivar::tickets {
namespace {

std::optional<OfferedRegister> signOn(Workspace& workspace, const QString& name, const QString& label, bool toVoid) {
    // The flag `toVoid` widens the registers offered, and the list is gathered before the dialog
    // shows.
    RegisterSignOnDialog dialog(workspace, {.name = name,
                                            .registers = freeRegistersOf(workspace.session, ticketRegisters(), toVoid),
                                            .caption = "Entrada a facturación de pasajes",
                                            .label = label,
                                            .mayBeOffline = false});
    // Leaving the dialog gives nothing, so callers must test the result before using a register.
    if (!dialog.showModal())
        return std::nullopt;
    return dialog.chosen();
}

} // namespace

std::optional<OfferedRegister> fpfplogcaj(Workspace& workspace) {
    return signOn(workspace, "fpfplogcaj", "Caja donde realizará la facturación", false);
}

std::optional<OfferedRegister> fpfploganu(Workspace& workspace) {
    return signOn(workspace, "fpfploganu", "Caja donde realizará la anulación", true);
}

} // namespace nivar::tickets
