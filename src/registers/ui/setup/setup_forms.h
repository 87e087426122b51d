#pragma once

#include "forms/maintenance_form.h"

namespace nivar::setup {

Maintenance parametersForm(Session& session);
Maintenance registerParametersForm(Session& session);
Maintenance subsidyTypesForm(Session& session);
Maintenance subsidyAssignmentsForm(Session& session);
Maintenance fiscalAuthorisationsForm(Session& session);

FormEntry cashRegistersEntry();
FormEntry unlockEntry();
FormEntry printFormatsEntry();
FormEntry proformaTextsEntry();
FormEntry paymentFormsEntry();
FormList assignmentEntries();

/// The dialog of a register's additional cashiers, whose save reads again the right of the form that opened it.
void fafpcjrxca(Workspace& workspace, const QString& ccodigocaj, const QString& cnombrecaj, const PostingRight& right);

} // namespace nivar::setup
