/*
 * Handles the parts of the invoice form that start from an existing record: a saved invoice shown
 * again or reprinted, a customer found by employee number, and a laboratory order tied to the
 * customer. All of them work on draft_, the same draft that a new invoice uses, and saved_
 * remembers which invoice was reopened. The laboratory order needs the customer first, since its
 * owner is compared with the draft's.
 */
#include "sales/entry/invoice_entry.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// Why the laboratory order cannot go with the customer's invoice; null when it can. `orders` holds the order with
/// that code and the customer's orders.
const char* laboratoryOrderFault(const Table& orders, const QString& code, const QString& customer) {
    const Row* order = orders.find("ccodiorden", code);
    if (!order)
        return "El número de orden de laboratorio digitado no existe, por favor verifique e intentelo nuevamente.";
    // Tested before the owner, so a customer without any order gets this message and not the one
    // about an order belonging to someone else.
    if (!orders.find("cidasociad", customer))
        return "El cliente seleccionado no posee órdenes de laboratorio asignadas.";
    if (order->text("cidasociad").trimmed() != customer) {
        return "El número de orden digitada no pertenece al asociado seleccionado. por favor verifíquelo e intente "
               "nuevamente.";
    }
    if (order->text("cstatusord") == u"S")
        return "La orden de laboratorio seleccionada ya se encuentra facturada, por favor verifíquelo e intentelo "
               "nuevamente.";
    return nullptr;
}

} // namespace

// Does nothing while an invoice is being entered, as the draft would be overwritten. The form's
// currency survives the loading; the other draft data come from the saved invoice.
void InvoiceEntry::showSaved(qint64 nconsdocum) {
    if (entering_)
        return;
    ReopenedInvoice saved = cargar_factura(session_, nconsdocum, start_.till.ccodigocaj);
    const QString currency = draft_.header.ccodmoneda;
    draft_ = saved.draft;
    draft_.header.ccodmoneda = currency;
    draft_.header.chkcenvfacpdf = saved.sendsPdf;
    customerDetails_ = {.customer = draft_.customer, .sendsPdf = saved.sendsPdf};
    saved_ = std::move(saved);
    focusRequest_ = "grdDetalle";
}

void InvoiceEntry::reprint() {
    const QString number = saved_ ? saved_->draft.header.cnumdocume : draft_.header.cnumdocume;
    refuseIf(number.trimmed().isEmpty(), stop("Debe seleccionar la factura a imprimir"));
    // Without a reopened invoice the consecutive is 0 and the printing has only the number to go
    // by. printAndMail also mails the invoice again where the register mails its invoices.
    const PostedInvoice again{.nconsdocum = saved_ ? saved_->nconsdocum : 0, .cnumdocume = number};
    printAndMail(again, {.reprint = true});
}

QString InvoiceEntry::enterEmployee(const QString& number) {
    if (number.trimmed().isEmpty()) {
        draft_.customer.cidasociad.clear();
        return {};
    }
    // If several associates share the employee number, the lowest cidasociad wins. The identifier
    // found then goes through enterCustomer, so its refusals apply here too.
    const std::optional<Row> associate =
        session_.db.row("select cidasociad, cnombrecom from asmaestras where cidasocia2 = :n order by cidasociad",
                        {{"n", number.trimmed()}});
    refuseIf(!associate, stop("El codigo de empleado digitado no existe."), "txtempleado");
    enterCustomer(associate->text("cidasociad").trimmed());
    return associate->text("cnombrecom").trimmed().toUpper();
}

bool InvoiceEntry::mayTakeLaboratoryOrder() {
    if (!draft_.customer.cidasociad.trimmed().isEmpty())
        return true;
    session_.user.tell(stop("Debe de seleccionar un cliente para poder asociarlo a una orden de laboratorio."));
    return false;
}

void InvoiceEntry::enterLaboratoryOrder(const QString& typed) {
    // Cleared before any check, so an empty or refused entry leaves the invoice without an order,
    // not with the former one.
    draft_.header.ccodiorden.clear();
    if (!mayTakeLaboratoryOrder() || typed.trimmed().isEmpty())
        return;
    const QString customer = draft_.customer.cidasociad.trimmed();
    // Codes are compared with leading zeros to 10 places: "123" becomes "0000000123". A longer
    // text is not cut.
    const QString code = typed.trimmed().rightJustified(10, '0');
    // One query serves both searches in laboratoryOrderFault: the typed code, whoever owns it, and
    // the customer's own orders.
    const Table orders = session_.db.query(
        "select ccodiorden, cidasociad, cstatusord from faordenlab where ccodiorden = :code or cidasociad = :customer "
        "order by ccodiorden",
        {{"code", code}, {"customer", customer}});
    if (const char* fault = laboratoryOrderFault(orders, code, customer)) {
        session_.user.tell(stop(fault));
        return;
    }
    draft_.header.ccodiorden = code;
    if (services_.showLaboratoryOrder)
        services_.showLaboratoryOrder(code);
}

} // namespace nivar
