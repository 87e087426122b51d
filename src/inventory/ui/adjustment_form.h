#pragma once

#include "forms/form.h"
#include "inventory/adjustment_entry.h"

namespace nivar {

/// `infpmovinv`: stock put into a warehouse or taken out of it, over an AdjustmentEntry.
class AdjustmentForm : public Form {
public:
    /// The posting, the print and the supervisor dialog are the program's unless others are given.
    explicit AdjustmentForm(Workspace& workspace, AdjustmentServices services = {});
    ~AdjustmentForm() override;

    AdjustmentEntry& entry() { return *entry_; }

protected:
    /// Not while a header or a new line is under entry, as the exit button says.
    bool mayClose() override { return entry_->enabled("cmdSalir"); }

private:
    Item header();
    Item supplierNotes();
    Item lineEntry();
    Item footer();
    void bindKeys();

    void nuevo();
    void revertir();
    void nuevoItem();
    void modifyOrCancel();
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

    std::unique_ptr<AdjustmentEntry> entry_;
};

/// `infpvalusu`: a supervisor's user and password, who authorises an inventory adjustment. False when the dialog is
/// left without one; each opening starts unauthorised.
bool infpvalusu(Workspace& workspace);

} // namespace nivar
