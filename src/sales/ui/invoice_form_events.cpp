#include "core/session_core.h"
#include "sales/ui/invoice_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace nivar {
namespace {

/// Customers are taken from a card reader: what is typed by hand is emptied every second.
NIVAR_QUIRK(readsCardsOnly, "0121");

} // namespace

void InvoiceForm::prepareTimers() {
    // The change flashes while there is change to give.
    auto* flash = new QTimer(this);
    flash->setInterval(1000);
    connect(flash, &QTimer::timeout, this, [this] { flashChange(); });
    flash->start();
    flashChange();
    if (!session.fnc_eselcliente(readsCardsOnly) || entry_->till().prp_cautingcar)
        return;
    cardTimer_ = new QTimer(this);
    cardTimer_->setInterval(1000);
    connect(cardTimer_, &QTimer::timeout, this, [this] {
        if (cardReading_.size() >= 7)
            cardTimer_->stop();
        else
            (*this)["cidasociad"].set("");
    });
    cardTimer_->start();
    QWidget& customer = (*this)["cidasociad"].editor();
    customer.installEventFilter(this);
    customer.setAttribute(Qt::WA_Hover);
}

bool InvoiceForm::openedByKey(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty() || !text.front().isPrint() ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (const auto* box = qobject_cast<const QLineEdit*>(focusWidget()); box && box->isEnabled() && !box->isReadOnly())
        return false;
    // Before the first F5 no field takes what is typed: a key typed for the customer opens the invoice, as F5 does,
    // and goes on to Cliente, where the new invoice puts the cursor.
    act(does([this] { entry_->pressNewOrSave(); }));
    QWidget* now = focusWidget();
    if (entry_->entering() && now && qobject_cast<QLineEdit*>(now)) {
        QKeyEvent typed(QEvent::KeyPress, key.key(), key.modifiers(), text);
        QApplication::sendEvent(now, &typed);
    }
    return true;
}

void InvoiceForm::armCardTimer() {
    (*this)["cidasociad"].set("");
    cardReading_.clear();
    cardTimer_->start();
}

void InvoiceForm::flashChange() {
    static const QRgb cycle[] = {0x0000a0, 0x008000, 0xff0000, 0xff8000, 0x8080ff};
    QWidget& change = (*this)["nmontovuel"].editor();
    if ((*this)["nmontovuel"].number().isZero())
        changeColour_ = 0;
    else
        changeColour_ = (changeColour_ + 1) % int(std::size(cycle));
    change.setStyleSheet(QString("background: #%1; color: white;").arg(cycle[changeColour_], 6, 16, QChar('0')));
}

bool InvoiceForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && entry_ && !entry_->entering() && watched == QApplication::focusWidget() &&
        static_cast<QWidget*>(watched)->window() == this && openedByKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    if (event->type() == QEvent::FocusIn && entry_ && watched == &(*this)["cnombrecli"].editor() &&
        entry_->entering()) {
        QMetaObject::invokeMethod(
            this, [this] { act(does([this] { entry_->nameCashSale(); })); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::MouseButtonDblClick && entry_ && watched == &(*this)["cnombrecli"].editor()) {
        act(does([this] { searchSupplierName(); }));
        return true;
    }
    if (event->type() == QEvent::HoverEnter && entry_ && watched == &(*this)["ccodtipcli"].editor() &&
        (*this)["ccodtipcli"].isEditable()) {
        // Each user has lists of their own, which may have changed.
        act(does([this] {
            entry_->reloadPriceLists();
            (*this)["ccodtipcli"].setChoices(choicesOf(entry_->lists().tiposCliente));
        }));
    }
    if (cardTimer_ && entry_ && watched == &(*this)["cidasociad"].editor()) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::HoverEnter)
            armCardTimer();
        else if (event->type() == QEvent::FocusOut)
            cardReading_ = (*this)["cidasociad"].text().trimmed();
    }
    // Arriving at the quantity reloads the product and clamps the quantity before the cashier types, unless the line
    // is stored on the quantity.
    if (event->type() == QEvent::FocusIn && entry_ && watched == &(*this)["ncantidad"].editor() &&
        !entry_->till().prp_cguardcant && entry_->lineState() != LineState::None &&
        !entry_->line().cnumproduc.isEmpty()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) {
            QMetaObject::invokeMethod(
                this, [this] { act(does([this] { entry_->enterQuantity(entry_->line().ncantidad); })); },
                Qt::QueuedConnection);
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace nivar
