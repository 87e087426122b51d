/*
 * Runs a small frameless dialog with one path box, typed in or filled from Qt's file chooser, and
 * returns the box's text once the modal loop ends.
 */
#include "forms/file_path_dialog.h"

#include "forms/form.h"

#include <QFileDialog>

namespace nivar {

std::optional<QString> frmgetfile(Workspace& workspace, const QString& extension, const QString& caption) {
    Form dialog(workspace, "frmgetfile", "Ruta del archivo");
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const Action browse = [&] {
        // "xlsx" gives the filter "*.xlsx"; an empty extension gives an empty filter, which hides
        // no files.
        const QString filter = extension.isEmpty() ? QString() : "*." + extension;
        dialog["txtruta"].set(QFileDialog::getOpenFileName(&dialog, caption, {}, filter));
    };
    const Action accept = [&] {
        // The refusal skips accept(), so the dialog stays open, and Form::act moves the focus to
        // the box it names.
        refuseIf(dialog["txtruta"].isEmpty(), "Debe seleccionar una archivo", "txtruta");
        dialog.accept();
    };
    dialog.setBody(Down{Strip{campo("txtruta", "Ruta del archivo").width(50),
                              comando("cmdgetfile", "...", browse).icon("folder2-open").tip("Elegir el archivo")},
                        Buttons{comando("cmdAceptar", "&Aceptar", accept).icon("check-lg").primary(), cancelar()}});
    dialog.focusFirstField();
    return dialog.showModal() ? std::optional(dialog["txtruta"].text()) : std::nullopt;
}

} // namespace nivar
