/*
 * Builds the button bar shared by the band forms, whose buttons change with the editing state. A
 * form calls startBar, adds its own buttons and ends with finishBar; each button is given a
 * function that works out its command from the current mode.
 */
#include "credit/ui/band_form.h"

namespace nivar {

RecordBar* BandForm::startBar() {
    auto* bar = new RecordBar(*this);
    // Both keys are listed because the button answers to Insert as "Nuevo" and to F2 as "Guardar".
    bar->addButton("cmdNuevo", {Qt::Key_Insert, Qt::Key_F2}, [this] {
        if (isEditing())
            return BarCommand{.caption = "Guardar",
                              .icon = "check2-circle",
                              .tip = "Guardar",
                              .key = Qt::Key_F2,
                              .action = [this] { save(); },
                              .commitsField = true};
        return BarCommand{"Nuevo", "plus-circle", "Nuevo", Qt::Key_Insert, [this] { startNew(); }};
    });
    return bar;
}

void BandForm::addRevertOr(RecordBar& bar, const QString& name, const BarCommand& command) {
    QList<QKeySequence> keys{Qt::Key_Escape};
    if (!command.key.isEmpty())
        keys += command.key;
    // The command is captured by copy, so its enabled state stays as the caller gave it; a button
    // whose state varies needs its own function.
    bar.addButton(name, keys, [this, command] {
        if (isEditing())
            return BarCommand{"Revertir", "arrow-counterclockwise", "Revertir", Qt::Key_Escape, [this] { revert(); }};
        return command;
    });
}

void BandForm::finishBar(RecordBar& bar) {
    bar.addModeBadge();
    bar.addButton("cmdSalir", {}, [this] {
        // Esc closes the window, as in every dialog, unless a band is being edited.
        return BarCommand{"Salir",        "box-arrow-right",    "Salir de la Aplicación",
                          Qt::Key_Escape, [this] { reject(); }, !isEditing()};
    });
}

BarCommand BandForm::deleteCommand(Action action, bool enabled, const QKeySequence& key) {
    return {"Borrar", "trash", "Borrar", key, std::move(action), enabled};
}

} // namespace nivar
