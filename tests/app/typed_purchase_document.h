#pragma once

#include "core/session_core.h"
#include "purchasing/documents/purchase_documents.h"

namespace nivar {

/// What selects the supplier's invoices still typed.
inline const QString typedPurchaseDocuments = "from cpdocument d where corigmovim = '01' and cstatdocum = 'D'";

/// A line, a charge and another supplier's invoice on the typed supplier's invoice, for its sub-forms to change, with
/// its totals.
inline void givePurchaseDocumentRows(Session& session) {
    const QString& typed = typedPurchaseDocuments;
    session.db.run("insert into cpdetadocu (cllavedocu, cllavedeta, cnumproduc, cdescprodu, ccodbodega, cunimedida, "
                   "npreciouni, ncantidad, ccuentacon) select cllavedocu, cllavedocu || '007441000000001', "
                   "'007441000000001', 'Arroz', '0001', '0001', 10, 1, '1-01-04-001' " +
                   typed + " on conflict do nothing");
    session.db.run("insert into cpcargodoc (cllavecarg, cllavedocu, ccodicargo, nmontocarg, ccodmoneda, ctipodistr) "
                   "select cllavedocu || '0001', cllavedocu, '0001', 10, '001', 'C' " +
                   typed + " on conflict do nothing");
    session.db.run("insert into cpdetprove (cllavefact, cllavedocu, ccodprovee, cnumdocume, nmontotota, ccodmoneda) "
                   "select cllavedocu || '7', cllavedocu, '0002', '7', 10, '001' " +
                   typed + " on conflict do nothing");
    refreshDocumentTotals(session, session.db.value("select cllavedocu " + typed).text());
}

} // namespace nivar
