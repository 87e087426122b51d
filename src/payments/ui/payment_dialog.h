#pragma once

#include "forms/workspace.h"
#include "payments/payment_request.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace nivar {

class PaymentDialog;
class PaymentSplit;

/// The payment dialog of one sale window. The dialog is built the first time that a sale is paid and shown afresh for
/// each sale after, as building it takes longer than the rest of a sale; each sale starts on rules and fields of its
/// own, and nothing of the sale before shows or counts.
class PaymentWindow {
public:
    explicit PaymentWindow(Workspace& workspace);
    ~PaymentWindow();
    PaymentWindow(const PaymentWindow&) = delete;

    /// Shows the dialog and waits. With `below`, a control of the sale's form, it opens just under it; otherwise
    /// centred. A payment form that the request wants accepted at once shows nothing unless it is refused.
    PaymentResult collect(const PaymentRequest& request, const QWidget* below = nullptr);

private:
    Workspace& workspace_;
    /// The rules of the sale being paid, always at one place, as the dialog's fields hold on to them.
    std::unique_ptr<std::optional<PaymentSplit>> split_;
    QPointer<PaymentDialog> dialog_;
};

/// `fafppagos`: the payment dialog, built for this sale alone.
PaymentResult fafppagos(Workspace& workspace, const PaymentRequest& request, const QWidget* below = nullptr);

} // namespace nivar
