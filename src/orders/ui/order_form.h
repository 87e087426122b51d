#pragma once

#include "forms/form.h"
#include "orders/order_entry.h"

namespace nivar {

/// `fafppedido`: orders, contracts, pro-formas and quotations, over an OrderEntry.
class OrderForm : public Form {
public:
    explicit OrderForm(Workspace& workspace);
    ~OrderForm() override;

    OrderEntry& entry() { return *entry_; }

protected:
    /// Only in browse mode, as the exit button says.
    bool mayClose() override { return entry_->enabled("cmdSalir"); }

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
    void searchProduct();
    void showLines();
    void showOperationTypes();

    std::unique_ptr<OrderEntry> entry_;
};

} // namespace nivar
