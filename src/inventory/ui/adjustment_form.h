#pragma once

#include "forms/document_form.h"
#include "inventory/adjustment_entry.h"

namespace nivar {

/// `infpmovinv`: stock put into a warehouse or taken out of it, over an AdjustmentEntry.
class AdjustmentForm : public DocumentForm<AdjustmentEntry> {
public:
    /// The posting, the print and the supervisor dialog are the program's unless others are given.
    explicit AdjustmentForm(Workspace& workspace, AdjustmentServices services = {});
    ~AdjustmentForm() override;

private:
    Item header();
    Item supplierNotes();
    Item lineEntry();
    Item footer();

    void nuevo();
    void revertir();
    void nuevoItem();
    void borrar();
    void procesar();
    void buscar();
    void searchWarehouse();
    void searchAccount();
    void searchSupplier();
    void searchProduct();
    void searchLot();
    /// The lists that follow the entry: the movement types and the product's unit.
    void showChoices();
    void showLines();
};

/// `infpvalusu`: a supervisor's user and password, who authorises an inventory adjustment. False when the dialog is
/// left without one; each opening starts unauthorised.
bool infpvalusu(Workspace& workspace);

} // namespace nivar
