/*
 * Changes a term that the invoice's prices depend on, such as the currency, the price list or the
 * seller, and recomputes the lines. Each change keeps the old value, writes the new one to the
 * header and then calls reprice with an undo. A refused repricing therefore leaves header and
 * lines as they were, and the refusal travels on to the caller.
 */
#include "sales/entry/invoice_entry.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "sales/entry/repricing.h"

namespace nivar {

// The lines are assigned only once recalcular_precios has returned, so on a refusal the undo has
// just the header to restore. With no lines the new header value simply stands.
void InvoiceEntry::reprice(const QString& fromCurrency, const std::function<void()>& undo, bool focusLines) {
    if (draft_.lines.empty())
        return;
    try {
        draft_.lines = recalcular_precios(session_, start_.till, terms(), draft_.lines, fromCurrency);
    } catch (const Refusal&) {
        undo();
        throw;
    }
    if (focusLines)
        focusRequest_ = "grdDetalle";
}

void InvoiceEntry::setCurrency(const QString& code) {
    const QString before = draft_.header.ccodmoneda;
    draft_.header.ccodmoneda = code;
    // The lines are still priced in the old currency, so before goes along; list and seller
    // changes pass the current one. A refusal leaves here before the period is read.
    reprice(before, [&] { draft_.header.ccodmoneda = before; });
    // Each currency has its own period.
    start_.period = cargar_saldo(session_, start_.till.ccodigocaj, code);
}

void InvoiceEntry::setPriceList(const QString& code) {
    const QString before = draft_.header.ccodtipcli;
    draft_.header.ccodtipcli = code;
    reprice(draft_.header.ccodmoneda, [&] { draft_.header.ccodtipcli = before; });
}

void InvoiceEntry::setSeller(const QString& code) {
    const QString before = draft_.header.ccodvendor;
    draft_.header.ccodvendor = code;
    reprice(draft_.header.ccodmoneda, [&] { draft_.header.ccodvendor = before; });
}

void InvoiceEntry::reloadPriceLists() {
    start_.lists.tiposCliente = cargar_tipocliente(session_);
    if (start_.lists.tiposCliente.empty())
        session_.user.tell({"El usuario actual no tiene listas de precios asignadas.", Icon::Warning});
}

bool InvoiceEntry::priceListEditable() const {
    if (customerDetails_.priceList)
        return customerDetails_.priceListEditable;
    return listEditable_.value_or(true);
}

void InvoiceEntry::applyCustomerPriceList(const QString& customer, const QString& payment) {
    if (!start_.till.prp_clisprecon)
        return;
    // Without a form of payment, the customer last asked about is not looked up again; a lookup
    // for a form of payment skips this shortcut.
    if (payment.isEmpty()) {
        if (listAskedFor_ && !listAskedFor_->isEmpty() && *listAskedFor_ == customer.trimmed())
            return;
    }
    const std::optional<CustomerPriceList> list = met_validarlist(session_, customer, payment);
    if (!list)
        return;
    if (payment.isEmpty()) {
        listAskedFor_ = customer.trimmed();
        if (list->editable)
            listEditable_ = list->editable;
    }
    if (list->ccodtipcli != draft_.header.ccodtipcli) {
        const QString before = draft_.header.ccodtipcli;
        draft_.header.ccodtipcli = list->ccodtipcli;
        reprice(
            draft_.header.ccodmoneda, [&] { draft_.header.ccodtipcli = before; }, false);
    }
}

} // namespace nivar
