#pragma once

#include "forms/form.h"
#include "quicksale/quick_lines.h"
#include "quicksale/quick_posting.h"
#include "registers/sign_on.h"

namespace nivar {

/// `fafpfacrap`: the quick cash sale.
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
    Action does(std::function<void()> work);

    void enterCustomer(const QString& typed);
    void searchCustomer();
    void searchProduct();
    /// "Guardar Item".
    void storeLine();
    void deleteLine();
    /// "FACTURAR (F8)".
    void facturar();
    void limpiar_datos();
    void countCash();
    void showState();
    /// Moves the focus after a product is chosen: to the first field that can be typed in.
    void foco();

    std::optional<RegisterClaim> claim_;
    std::unique_ptr<QuickSale> sale_;
    std::unique_ptr<QuickLines> lines_;
    QuickLineEntry line_;
    InvoiceDraft draft_;
    RegisterPeriod period_;
    bool changed_ = true;
};

} // namespace nivar
