/*
 * Chooses the ledger account for a sale's cost or income: the usual one for anyone but a client,
 * else the client's own.
 */
#include "sales/client_accounts.h"

#include "core/session_core.h"

namespace nivar {

QString getcta_costo_mercaderia(Session& session, const InvoiceCustomer& customer, const QString& usual,
                                ClientAccount kind) {
    if (!customer.isClient())
        return usual;
    const QString accounts = kind == ClientAccount::Expense
                                 ? "cocentxgas a on a.ccodcentro = c.ccodcentro and a.cconcgasto = c.cconcgasto"
                                 : "coingxacti a on a.cidactivid = c.cidactivid and a.cidingreso = c.cidingreso";
    // Several matching accounts come back lowest first, and that one is used.
    return session.db
        .value("select a.ccuentacon from ccclientes c join " + accounts + " where c.cidcliente = :client order by 1",
               {{"client", customer.cidasociad}})
        .text();
}

} // namespace nivar
