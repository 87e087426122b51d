#pragma once

#include "forms/document_form.h"
#include "inventory/count_entry.h"

class QListWidget;

namespace nivar {

/// `infpfisico`, "Inventario Físico": count sheets prepared, counted, saved, imported and processed, over a
/// CountEntry.
class CountForm : public DocumentForm<CountEntry> {
public:
    /// The import's file dialog, the shelves form and the printing are the program's unless others are given.
    explicit CountForm(Workspace& workspace, CountServices services = {});
    ~CountForm() override;

private:
    Item header();
    Item lineEntry();
    Item selection();
    Item printChoices();
    Item buttons();

    void nuevo();
    void buscar();
    void searchSupplier();
    void searchProduct();
    void showLines();
    void showLocations();

    QListWidget* locations_ = nullptr;
    /// Whether the mode has changed once, after which the modify button speaks of the sheet shown.
    bool modifiedOnce_ = false;
};

/// `infpstante`: the shelves to count, chosen among those offered; empty for none.
QStringList infpstante(Workspace& workspace, const QStringList& shelves);

} // namespace nivar
