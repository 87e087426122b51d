/*
 * Numbers a laboratory order, checks it before it is stored and refuses changes once it is
 * invoiced. checkLaboratoryOrder stops at the first fault, customer before date, and names the
 * field to return to. The functions keep no state of their own and stop their caller by refusing.
 */
#include "sales/entry/laboratory_orders.h"

#include "base/texts.h"
#include "core/counters.h"
#include "core/session_core.h"

namespace nivar {

QString takeLaboratoryOrderCode(Session& session) {
    // Inside the maintenance form's save: the number, the record and its reading again, and the commit.
    session.db.declareLimits({.requestsUnderCounters = 4});
    const Message failed = stop("No fue posible obtener el consecutivo de las órdenes de laboratorio.");
    const std::optional<qint64> number =
        takeNumber(session.db.orSay(failed), {"faparametr", "ncodiorden", {}, Counter::Holds::Next});
    refuseIf(!number, failed);
    // The number 42 becomes 0000000042.
    return zeroPadded(*number, 10);
}

void checkLaboratoryOrder(Session& session, const Row& order) {
    const QString customer = order.text("cidasociad").trimmed();
    refuseIf(customer.isEmpty(), stop("Debe indicar el cliente de la orden de laboratorio."), "cidasociad");
    refuseIf(customerName(session, customer).isEmpty(), stop("El cliente indicado no existe o no está activo."),
             "cidasociad");
    refuseIf(order.optional("dfechacrea").isNull(), stop("Debe indicar la fecha de la orden de laboratorio."),
             "dfechacrea");
}

void refuseIfInvoiced(const Row& order) {
    refuseIf(order.text("cstatusord") == u"S",
             stop("La orden de laboratorio ya se encuentra facturada con la factura " +
                  order.text("cnumerofac").trimmed() + ", no puede modificarse ni eliminarse."));
}

QString customerName(Session& session, const QString& cid) {
    // Where a cid has rows under several client types, the order settles which name is taken. An
    // empty name is what checkLaboratoryOrder refuses as an unknown customer.
    return session.db.value("select cnombre from clientefac where cid = :cid order by ctipoclien", {{"cid", cid}})
        .text()
        .trimmed();
}

} // namespace nivar
