#pragma once

#include "forms/form.h"
#include "quicksale/quick_sale_entry.h"

namespace nivar {

/// `fafpfacrap`: the quick cash sale, over a QuickSaleEntry.
class QuickSaleForm : public Form {
public:
    explicit QuickSaleForm(Workspace& workspace);
    ~QuickSaleForm() override;

protected:
    void moveEvent(QMoveEvent* event) override;
    /// Frees the register as the form closes, not when the form is deleted later.
    void closing() override;

private:
    Item header();
    Item lineEntry();
    Item totals();
    void bindKeys();

    void searchCustomer();
    void searchProduct();
    /// "Guardar Item".
    void storeLine();
    void deleteLine();
    /// "FACTURAR (F8)".
    void facturar();
    void countCash();
    void showLines();
    /// Moves the focus after a product is chosen: to the first field that can be typed in.
    void foco();

    std::unique_ptr<QuickSaleEntry> entry_;
};

} // namespace nivar
