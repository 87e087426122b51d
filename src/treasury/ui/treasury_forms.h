#pragma once

#include "forms/form.h"
#include "registers/register_family.h"

namespace nivar {

/// The forms of the cash office of shop registers, for the application's registry.
FormList treasuryForms();

/// The cash office's forms run over the tables of one register family.
std::unique_ptr<Form> cashMovementsForm(Workspace& workspace, const RegisterFamily& family);
std::unique_ptr<Form> depositsForm(Workspace& workspace, const RegisterFamily& family);
std::unique_ptr<Form> bankApplicationForm(Workspace& workspace, const RegisterFamily& family);
std::unique_ptr<Form> closingForm(Workspace& workspace, const RegisterFamily& family);
std::unique_ptr<Form> bankDepositForm(Workspace& workspace, const RegisterFamily& family);
std::unique_ptr<Form> closingReportForm(Workspace& workspace, const RegisterFamily& family);

} // namespace nivar
