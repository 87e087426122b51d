#pragma once

#include "forms/form.h"
#include "registers/sign_on.h"

namespace nivar {

/// What a kind of sale asks at its sign-on.
struct RegisterSignOn {
    /// The dialog's name.
    QString name;
    OfferedRegisters registers;
    /// The refusal of a register that is out on an offline copy.
    QString offlineText;
    /// Further fields, under the list of registers.
    Items extraFields;
    /// Runs for the first register, and whenever the cashier picks another.
    Action onRegister;
    QString caption = "Entrada a facturación";
    QString label = "Caja donde realizará la facturación";
    /// Whether the registers may be out on an offline copy; those of tickets never are.
    bool mayBeOffline = true;
};

/// The dialog in which the cashier picks a register. After showModal(), its extra fields can be read by name.
class RegisterSignOnDialog : public Form {
public:
    RegisterSignOnDialog(Workspace& workspace, RegisterSignOn signOn);

    const OfferedRegister& chosen() const;

private:
    RegisterSignOn signOn_;
};

/// The sign-on of invoicing. Nothing when the cashier leaves; a Refusal when there is no register to offer.
std::optional<OfferedRegister> fafplogcaj(Workspace& workspace);

} // namespace nivar
