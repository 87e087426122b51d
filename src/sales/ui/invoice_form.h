#pragma once

#include "forms/form.h"
#include "forms/grid.h"
#include "sales/entry/invoice_entry.h"

namespace nivar {

/// The invoicing form `fafpfactur`: header, line entry, lines and totals over an InvoiceEntry.
class InvoiceForm : public Form {
public:
    /// Signs the cashier on to a register first; refuses to open when the cashier leaves or no register can be had.
    /// `save` stands for the posting, for tests; the program saves with `salvar`.
    explicit InvoiceForm(Workspace& workspace, std::function<PostedInvoice(const InvoiceDraft&)> save = {});
    ~InvoiceForm() override;

    InvoiceEntry& entry() { return *entry_; }

protected:
    bool mayClose() override { return entry_->mayClose(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Item header();
    Item installationFields();
    Item lineEntry();
    Item lines();
    Item totals();
    Item commands();
    void bindKeys();
    void prepareGrid();
    static std::vector<GridColumn> gridColumns();
    void showState();
    void showButtons();
    void showLineFields();
    void searchProduct();
    void searchWarehouse();
    void searchOrder();
    void searchCustomer();
    std::optional<std::size_t> currentLine() const;
    /// An action of the cashier's, after which the fields show the entry again. Typing alone changes nothing.
    Action does(std::function<void()> work);

    std::unique_ptr<InvoiceEntry> entry_;
    bool changed_ = true;
};

} // namespace nivar
