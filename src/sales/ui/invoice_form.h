#pragma once

#include "forms/form.h"
#include "forms/grid.h"

class QTimer;
#include "sales/entry/invoice_entry.h"

namespace nivar {

class PaymentWindow;

/// The invoicing form `fafpfactur`: header, line entry, lines and totals over an InvoiceEntry.
class InvoiceForm : public Form {
public:
    /// Signs the cashier on to a register first; refuses to open when the cashier leaves or no register can be had.
    /// `save` stands for the posting, for tests; the program saves with `salvar`.
    /// The save and the print are `salvar` and the print dispatch unless others are given.
    explicit InvoiceForm(Workspace& workspace, std::function<PostedInvoice(const InvoiceDraft&)> save = {},
                         std::function<void(const PostedInvoice&, const PrintRun&)> print = {});
    ~InvoiceForm() override;

    InvoiceEntry& entry() { return *entry_; }
    /// An action of the cashier's, after which the fields show the entry again. Typing alone changes nothing.
    Action does(std::function<void()> work);
    /// A field bound to the entry: it shows `get`, and what the cashier enters in it goes to `set` as an action
    /// after which the fields show the entry again.
    FieldSpec bound(const FieldSpec& spec, std::function<Value()> get, std::function<void(const Value&)> set);
    /// Shows the value in the field, unless it shows it already.
    void showValue(const QString& name, const Value& value);
    /// Shows a field's value again after each action of the cashier's.
    void alsoShow(std::function<void()> show) { shows_.push_back(std::move(show)); }

protected:
    /// The close box and Alt+F4 take Esc's way: an invoice under entry is dropped as Esc drops it, asking first where
    /// something was sold, and the window closes only once it has been.
    bool mayClose() override;
    /// Frees the register as the form closes, not when the form is deleted later.
    void closing() override { entry_->signOff(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Opens the invoice for a key typed before it was opened, and hands it the key; false for a key that opens none.
    bool openedByKey(const QKeyEvent& key);
    Item header();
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
    void countCash();
    void prepareTimers();
    void armCardTimer();
    void flashChange();
    void searchSaved();
    void showKeys();
    void searchCustomer();
    void searchSupplierName();
    std::optional<std::size_t> currentLine() const;

    /// The payment dialog, kept from one sale to the next.
    std::unique_ptr<PaymentWindow> payments_;
    std::unique_ptr<InvoiceEntry> entry_;
    bool changed_ = true;
    std::vector<std::function<void()>> shows_;
    /// `Timer1`, and `time`: the card reading taken when the customer field was left (installation 0121).
    QTimer* cardTimer_ = nullptr;
    QString cardReading_;
    /// The step of the change's colours.
    int changeColour_ = 0;
};

/// The fields that only some installations have, in a panel of their own that is left out where there are none.
Item installationFields(InvoiceForm& form);

} // namespace nivar
