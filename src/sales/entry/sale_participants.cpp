/*
 * Reads and changes the sellers recorded for a sale in `fafpfavend`. The reads and deletions find
 * rows by the entry's `centrada`, while the number is merely stored beside it. Adding and removing
 * run in a transaction of their own that checks the posting right before writing; dropping all of
 * them does neither.
 */
#include "sales/entry/sale_participants.h"

#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

const Message unrecorded{"No fue posible actualizar los participantes de la venta.", Icon::Stop};
const Message unverified{"No se pueden verificar datos.", Icon::Stop};

// The invoice number is left out of the key on purpose: two entries that were proposed the same
// number must not see each other's sellers.
Bindings keyOf(const InvoiceHeader& invoice) {
    return {{"centrada", invoice.centrada}};
}

} // namespace

QStringList participantsOf(Session& session, const InvoiceHeader& invoice) {
    QStringList sellers;
    for (const Row& row :
         session.db.orSay(unverified)
             .query("select ccodvendor from fafpfavend where centrada = :centrada order by ccodvendor", keyOf(invoice)))
        sellers += row.text("ccodvendor");
    return sellers;
}

bool hasParticipants(Session& session, const InvoiceHeader& invoice) {
    return session.db.orSay(unverified).exists("select 1 from fafpfavend where centrada = :centrada", keyOf(invoice));
}

void addParticipant(Session& session, const InvoiceHeader& invoice, const QString& ccodvendor,
                    const std::optional<PostingRight>& right) {
    // Both values go into the new row, and without `centrada` it could not be told from rows of
    // other entries, so the refusal comes before the transaction opens.
    refuseIf(invoice.cnumdocume.trimmed().isEmpty() || invoice.centrada.isEmpty(), unrecorded);
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    session.db.orSay(unrecorded)
        .run(dialect::unlessPresent(insertion(
            "fafpfavend",
            {{{"cnumdocume", invoice.cnumdocume}, {"centrada", invoice.centrada}, {"ccodvendor", ccodvendor}}})));
    transaction.commit();
}

void removeParticipant(Session& session, const InvoiceHeader& invoice, const QString& ccodvendor,
                       const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    // Has to stay between opening the transaction and the deletion: a refusal here leaves before
    // anything is written.
    requirePostingRight(session, right);
    session.db.orSay(unrecorded).remove("fafpfavend", {{"centrada", invoice.centrada}, {"ccodvendor", ccodvendor}});
    transaction.commit();
}

// Opens no transaction and reads no right, so any grouping with other deletions is up to the
// caller. An entry without `centrada` is skipped, since `addParticipant` records nothing for one.
void dropParticipants(Session& session, const InvoiceHeader& invoice) {
    if (!invoice.centrada.isEmpty())
        session.db.orSay("No fue posible actualizar la factura.")
            .remove("fafpfavend", {{"centrada", invoice.centrada}});
}

} // namespace nivar
