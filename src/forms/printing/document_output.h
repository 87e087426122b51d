#pragma once

#include "forms/form.h"
#include "output/devices.h"

/// What the report dialog and the preview do with a document. A job that takes a while shows its progress over the
/// form, and cancelling it throws a silent Refusal.
namespace nivar {

void withProgress(QWidget& over, const QString& label, const std::function<void(const Progress&)>& job);

/// The printer becomes the current one.
void printDocument(Form& form, const Document& document, const PrinterChoice& choice);
/// Asks where, and before replacing a file.
void saveDocument(Form& form, const Document& document);

} // namespace nivar
