#pragma once

#include "forms/form.h"
#include "output/devices.h"

namespace nivar {

/// The field "impresora": the installed printers, and the file printer after them.
FieldSpec printerField(Session& session, const QString& proposed);
/// The field "copias".
FieldSpec copiesField();
/// What the form's printer field and copies field, if it has one, say.
PrinterChoice printerChoiceOf(Form& form);

/// Nothing when the user cancels.
std::optional<PrinterChoice> askPrinter(Workspace& workspace, const QString& proposed, bool askCopies,
                                        Form::Opened opened = Form::Opened::ByTheUsersKey);

} // namespace nivar
