#pragma once

#include "forms/document_form.h"
#include "orders/order_entry.h"

namespace nivar {

/// `fafppedido`: orders, contracts, pro-formas and quotations, over an OrderEntry.
class OrderForm : public DocumentForm<OrderEntry> {
public:
    explicit OrderForm(Workspace& workspace);
    ~OrderForm() override;

private:
    Item header();
    Item terms();
    Item lineEntry();
    Item footer();
    void bindKeys();

    void nuevo();
    void modificar();
    void nuevoItem();
    void modificarItem();
    void borrarItem();
    void buscar();
    void searchClient();
    void searchSeller();
    /// The credit line that the list shows chosen, by its code and its caption.
    void chooseCreditLine();
    void searchProduct();
    void showLines();
    void showOperationTypes();
};

} // namespace nivar
