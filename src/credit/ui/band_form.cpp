#include "credit/ui/band_form.h"

namespace nivar {

RecordBar* BandForm::startBar() {
    auto* bar = new RecordBar(*this);
    bar->addButton("cmdNuevo", {Qt::Key_Insert, Qt::Key_F2}, [this] {
        if (isEditing())
            return BarCommand{"Guardar", "check2-circle", "Guardar", Qt::Key_F2, [this] { save(); }, true, true, true};
        return BarCommand{"Nuevo", "plus-circle", "Nuevo", Qt::Key_Insert, [this] { startNew(); }};
    });
    return bar;
}

void BandForm::addRevertOr(RecordBar& bar, const QString& name, const BarCommand& command) {
    bar.addButton(name, {Qt::Key_Escape}, [this, command] {
        if (isEditing())
            return BarCommand{"Revertir", "arrow-counterclockwise", "Revertir", Qt::Key_Escape, [this] { revert(); }};
        return command;
    });
}

void BandForm::finishBar(RecordBar& bar) {
    bar.addModeBadge();
    bar.addButton("cmdSalir", {}, [this] {
        return BarCommand{"Salir", "box-arrow-right", "Salir de la Aplicación", {}, [this] { reject(); }, !isEditing()};
    });
}

BarCommand BandForm::deleteCommand(Action action, bool enabled) {
    return {"Borrar", "trash", "Borrar", {}, std::move(action), enabled};
}

} // namespace nivar
