#pragma once

#include "forms/form.h"
#include "inventory/requisition_entry.h"

namespace nivar {

/// `infprequis`: goods taken out of the warehouses and charged to a cost centre, over a RequisitionEntry.
class RequisitionForm : public Form {
public:
    explicit RequisitionForm(Workspace& workspace, RequisitionServices services = {});
    ~RequisitionForm() override;

    RequisitionEntry& entry() { return *entry_; }

protected:
    /// Not while a requisition is being added.
    bool mayClose() override { return entry_->enabled("cmdSalir"); }

private:
    Item header();
    Item lineEntry();
    Item buttons();
    void bindKeys();

    void nuevo();
    void revertir();
    void nuevoItem();
    void modifyOrCancel();
    void borrar();
    void buscar();
    void searchPerson();
    void searchProduct();
    void cargarSolicitud();
    void importar();
    void showChoices();
    void showLines();

    std::unique_ptr<RequisitionEntry> entry_;
};

/// `CPFPTRNCND`: the line's total cost and the requisition's notes, to be read.
void cpfptrncnd(Workspace& workspace, Decimal total, const QString& notes);

} // namespace nivar
