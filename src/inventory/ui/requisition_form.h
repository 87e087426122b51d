#pragma once

#include "forms/document_form.h"
#include "inventory/requisition_entry.h"

namespace nivar {

/// `infprequis`: goods taken out of the warehouses and charged to a cost centre, over a RequisitionEntry.
class RequisitionForm : public DocumentForm<RequisitionEntry> {
public:
    explicit RequisitionForm(Workspace& workspace, RequisitionServices services = {});
    ~RequisitionForm() override;

private:
    Item header();
    Item lineEntry();
    Item buttons();

    void nuevo();
    void revertir();
    void nuevoItem();
    void borrar();
    void buscar();
    void searchPerson();
    void searchProduct();
    void cargarSolicitud();
    void importar();
    void showChoices();
    void showLines();
};

/// `CPFPTRNCND`: the line's total cost and the requisition's notes, to be read.
void cpfptrncnd(Workspace& workspace, Decimal total, const QString& notes);

} // namespace nivar
