/*
 * Turns a saved invoice back into a draft that the invoicing form can show. The invoice is loaded
 * and checked against the register first; then header, references, order, customer and stored
 * totals are copied, and the lines converted one by one. Two later lookups by customer add the PDF
 * flag and the customer type, and both need the customer's identifier to be settled before them.
 */
#include "sales/entry/reopened_invoice.h"
#include "sales/sales_quirks.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "sales/entry/stored_lines.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {} // namespace

ReopenedInvoice cargar_factura(Session& session, qint64 nconsdocum, const QString& ccodigocaj) {
    const Statements db = session.db.orSay({"{error}", Icon::Stop});
    const std::optional<SavedInvoice> invoice = explaining(
        {"{error}", Icon::Stop}, [&] { return loadSavedInvoice(session, nconsdocum, InvoiceSource::Current); });
    // An invoice of another register gets the same answer as one that does not exist. The test for
    // a missing invoice must come first, because the second test reads its header.
    refuseIf(!invoice || invoice->header.text("ccodigocaj") != ccodigocaj,
             {"La factura seleccionada no existe.", Icon::Stop});
    // Points into `invoice`, which therefore has to live, unmoved, until the last field is read.
    const Row* header = &invoice->header;
    ReopenedInvoice saved{.nconsdocum = nconsdocum,
                          .cstatdocum = header->text("cstatdocum"),
                          .cnumoperac = header->optional("cnumoperac").text().trimmed(),
                          .dfechacrea = header->dateTime("dfechacrea")};
    InvoiceDraft& draft = saved.draft;
    // A reference into the result, so what is written to `h` lands in `saved.draft.header`.
    InvoiceHeader& h = draft.header;
    h.cnumdocume = header->text("cnumdocume");
    h.ccodvendor = header->text("ccodvendor");
    h.cnotadocum = header->text("cnotadocum");
    h.ccodtipcli = header->text("ccodtipcli");
    h.references = {.cguia = header->optional("cguia").text(),
                    .cproyecto = header->optional("cproyecto").text(),
                    .ctipofactu = session.fnc_eselcliente(invoicesKindsOfWork) ? header->optional("ctipofactu").text()
                                                                               : QString(),
                    .numordencl = header->optional("numordencl").text(),
                    .ccedulajur = header->optional("ccedulajur").text(),
                    .cidentidad = header->optional("cidentidad").text(),
                    .cordclient = header->optional("cordclient").text(),
                    .clistempaq = header->optional("clistempaq").text(),
                    .cnumpedid1 = header->optional("cnumpedid1").text(),
                    .dfechaentr = header->optional("dfechaentr").date(),
                    .nidpersona = header->optional("nidpersona").text().trimmed(),
                    .cgaranfact = header->optional("cgaranfact").text()};
    const QString order = header->optional("cnumpedido").text();
    if (!order.isEmpty()) {
        // Without `typesOrdersByHand` the number is taken as an order with no query. With it, the
        // number may be free text: one with lines in `fadetapedi` becomes `draft.order`, while one
        // such as "A-15" with no lines there goes to `numpedidma`. Exactly one of the two fields
        // is filled.
        const bool namesAnOrder = !session.startsAs(typesOrdersByHand) ||
                                  db.exists("select 1 from fadetapedi where cnumpedido = :n", {{"n", order}});
        if (namesAnOrder)
            draft.order = InvoicedOrder{.cnumpedido = order};
        else
            h.numpedidma = order;
    }
    // Invoices without an associate's identifier fall back to the client's, so the lookups below
    // work with whichever was found.
    const QString associate = header->optional("cidasociad").text();
    draft.customer.cidasociad = associate.isEmpty() ? header->optional("cidcliente").text() : associate;
    draft.customer.cnombrecli = header->text("cnombrecli");
    // The totals come from the stored header and are not added up from the lines, so the form
    // shows the amounts as they were saved.
    saved.totals = {.nmontoneto = header->number("nmontoneto"),
                    .nmontodesc = header->number("nmontodesc"),
                    .nmontoimpu = header->number("nmontoimpu"),
                    .nmontotota = header->number("nmontotota")};

    const QString customer = draft.customer.cidasociad;
    // The flag is assigned after the read has returned, so a read that throws leaves it at false.
    // The read goes through `session.db`, not through `db` with its stop message.
    tolerate(session, [&] {
        saved.sendsPdf =
            session.db.value("select cutifacele from ccclientes where cidcliente = :c", {{"c", customer}}).text() ==
            u"S";
    });
    for (const Row& row : invoice->lines)
        draft.lines.push_back(invoiceLineOf(row));
    tolerate(session, [&] {
        draft.customer.ctipoclien =
            session.db.value("select ctipoclien from clientefac where cid = :c order by cid", {{"c", customer}}).text();
    });
    return saved;
}

} // namespace nivar
