#pragma once

#include "base/refusal.h"
#include "core/document_lines.h"
#include "forms/add_delete.h"
#include "forms/form.h"
#include "forms/grid.h"

#include <memory>

namespace nivar {

/// A document form over its controller (`AdjustmentEntry`, `OrderEntry`...), which answers for each command whether
/// it is enabled: the window keeps the controller and closes only when its exit command (`cmdSalir`) is enabled, so
/// not while a document is under entry.
template <typename Entry>
class DocumentForm : public Form {
public:
    Entry& entry() { return *entry_; }

protected:
    using Form::Form;

    bool mayClose() override { return entry_->enabled("cmdSalir"); }

    /// For a document with lines (`DocumentLines`): stores the line under entry. A line refused for a key that another
    /// line holds ends the entry on that line, which the grid selects.
    void saveLine(const QString& grid) {
        try {
            entry_->salvarLinea();
        } catch (const Refusal&) {
            if (entry_->lineMode() == LineMode::None && entry_->selectedLine())
                control<Grid>(grid).setCurrentRow(*entry_->selectedLine());
            throw;
        }
    }
    /// The line buttons (`line_commands`) over the controller's line mode and `enabled`: `cmdNuevoItem` is
    /// `newOrSave`, which starts a line or stores the one under entry (F6), `cmdModificar` is `modifyOrCancel` (F7)
    /// and `cmdBorrar` is `remove`, which deletes the selected line (Supr, from the grid of that name).
    Item lineButtons(const Action& newOrSave, const Action& remove, const QString& grid = "grddetalles") {
        const auto on = [this](const char* control) -> Condition {
            return [this, control] { return entry_->enabled(control); };
        };
        const Action modifyOrCancel = [this] { this->modifyOrCancel(); };
        return line_commands({.mode = [this] { return entry_->lineMode(); },
                              .nuevo = newOrSave,
                              .salvar = newOrSave,
                              .modificar = modifyOrCancel,
                              .revertir = modifyOrCancel,
                              .borrar = remove,
                              .nuevoEnabled = on("cmdNuevoItem"),
                              .modificarEnabled = on("cmdModificar"),
                              .borrarEnabled = on("cmdBorrar"),
                              .nuevoKeys = {{Qt::Key_F6}},
                              .modificarKeys = {{Qt::Key_F7}},
                              .borrarKeys = {{.key = Qt::Key_Delete, .focus = grid}}});
    }
    /// `cmdModificar`: opens the selected line at its quantity, or drops the line under entry.
    void modifyOrCancel() {
        if (entry_->lineMode() == LineMode::None) {
            entry_->modificar();
            focus("ncantidad");
        } else {
            entry_->cancelLine();
            focus("cmdNuevoItem");
        }
    }

    /// Made by the form's constructor, with the services it is given.
    std::unique_ptr<Entry> entry_;
};

} // namespace nivar
