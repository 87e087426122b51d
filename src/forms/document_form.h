#pragma once

#include "base/refusal.h"
#include "core/document_lines.h"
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
