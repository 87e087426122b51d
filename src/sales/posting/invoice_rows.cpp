/*
 * Writes a sale's rows: the invoice header, the documents it settles, its stock movements, its
 * lines and its rentals. `salvar_encabezado` comes before `salvar_detalle`, because it puts in
 * `sale.posted` the number and the identity that the later rows carry. `lockProducts` must also
 * have run before the detail, which writes through `sale.stock`. The steps share the `SalePosting`
 * and report a failure by throwing, so a step that returns has done its part.
 */
#include "base/texts.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "sales/invoice_number.h"
#include "sales/posting/sale_posting.h"
#include "sales/sales_quirks.h"

namespace nivar {
namespace {

/// Installations whose invoices are dated with the server's time, not only the work date.
NIVAR_QUIRK(datedToTheSecond, "0170", "0018", "0064", "0025", "0232");
/// Installations that keep the kind of work of an invoice.
NIVAR_QUIRK(keepsKindOfWork, "E002", "K001");
/// Installations that keep a legend on the invoice.
NIVAR_QUIRK(keepsLegends, "0170");
/// Installations whose hand-typed order number is kept when no order is loaded.
NIVAR_QUIRK(keepsTypedOrders, "0049");
/// Installations that keep what each associate buys of each product.
NIVAR_QUIRK(recordsPurchases, "0336");

Decimal contractCommission(SalePosting& sale) {
    const QString& contract = sale.draft.header.codcontrat;
    // An invoice without a contract has a commission of zero and costs no query.
    if (contract.isEmpty())
        return {};
    return sale.session.db.orSay(stop("No fue posible consultar datos de la comisión"))
        .value("select nporccomis from fatipcontr where codcontrat = :code", {{"code", contract}})
        .number();
}

QString creditLineOfHeader(const SalePosting& sale) {
    if (sale.ctipdocume != u"CR")
        return {};
    // The header has room for one credit line, so it is filled only when exactly one payment is a
    // credit; with two, it stays empty. Given a count of one, `lastCredit` can only return that
    // payment.
    const auto credits = std::ranges::count_if(sale.draft.payments, std::mem_fn(&PaymentLine::isCredit));
    return credits == 1 ? lastCredit(sale.draft.payments)->ccodigolin : QString();
}

QString orderNumber(const SalePosting& sale) {
    // A loaded order takes precedence over a number typed by hand.
    if (sale.draft.order)
        return sale.draft.order->cnumpedido;
    return sale.session.fnc_eselcliente(keepsTypedOrders) ? sale.draft.header.numpedidma : QString();
}

// Besides building the row it may switch off the invoice's printing, which is why the sale is not
// const. `nconsdocum` is left to the caller, who either has it already or reads it back from the
// insert.
Values headerRow(SalePosting& sale) {
    Session& session = sale.session;
    const InvoiceDraft& draft = sale.draft;
    const InvoiceHeader& header = draft.header;
    const InvoiceReferences& more = header.references;
    const InvoiceCustomer& customer = draft.customer;
    // Keeps the column in the row but empties it at other installations, unlike the blocks further
    // down, which leave their columns out altogether.
    const auto at = [&](const Quirk& installations, const QString& value) {
        return session.fnc_eselcliente(installations) ? value : QString();
    };
    const Value none;
    // The associate and the client go to separate columns, and a sale to nobody in particular
    // fills neither. Notes and serial numbers are joined first and then cut to 500 characters
    // together. Where the time is not kept, `dfechacrea` is the work date at midnight.
    Values row{
        {"cnumdocume", sale.posted.cnumdocume},
        {"ccodigocaj", sale.till.ccodigocaj},
        {"ccodbodega", sale.posted.bodega.isEmpty() ? header.ccodbodega : sale.posted.bodega},
        {"cnumpedido", orderNumber(sale)},
        {"ctipdocume", sale.ctipdocume},
        {"cstatdocum", "N"},
        {"cnombrecli", customer.cnombrecli.trimmed()},
        {"cidasociad", customer.isAssociate() ? Value(customer.cidasociad) : none},
        {"ccodigousu", session.vpbc_codusuario},
        {"cnotadocum", (header.cnotadocum.trimmed() + sale.answers.serialNumbers).left(500)},
        {"dfechacrea", session.fnc_eselcliente(datedToTheSecond) ? sale.moment : QDateTime(session.workDate(), {})},
        {"nmontoneto", sale.totals.nmontoneto.rounded(2)},
        {"nmontoimpu", sale.totals.nmontoimpu.rounded(2)},
        {"nmontotota", sale.totals.nmontotota.rounded(2)},
        {"nmontodisp", 0},
        {"nfrecupago", customer.nfrecupago},
        {"ccodigolin", creditLineOfHeader(sale)},
        {"nnumepagos", 0},
        {"cnumoperac", ""},
        {"ctipasient", sale.posted.entry.ctipasient},
        {"cnumasient", sale.posted.entry.cnumasient},
        {"ccodtipcli", header.ccodtipcli},
        {"nmontodesc", sale.totals.nmontodesc.rounded(2)},
        {"cidcliente", customer.isClient() ? Value(customer.cidasociad) : none},
        {"ccodmoneda", header.ccodmoneda},
        {"ccodvendor", header.ccodvendor.trimmed().isEmpty() ? session.vpbc_codusuario : header.ccodvendor},
        {"cguia", more.cguia.trimmed()},
        {"nporcomcon", contractCommission(sale).rounded(2)},
        {"cnumcontra", more.cnumcontra},
        {"ctipofactu", at(keepsKindOfWork, more.ctipofactu)},
        {"numordencl", at(keepsEntityOrders, more.numordencl.trimmed())},
        {"cidentidad", at(keepsEntityOrders, more.cidentidad.trimmed())},
        {"ccedulajur", at(keepsEntityOrders, more.ccedulajur.trimmed())},
        {"cproyecto", more.cproyecto.trimmed()},
    };
    // The column is written only when the register allows the breakdown and the invoice asks for
    // it.
    if (sale.till.prp_desgloce && header.cdesglofac)
        row.push_back({"cdesglofac", "S"});
    if (session.fnc_eselcliente(keepsClientOrders)) {
        row.insert(row.end(), {{"cordclient", more.cordclient},
                               {"clistempaq", more.clistempaq},
                               {"cnumpedid1", more.cnumpedid1},
                               {"dfechaentr", more.dfechaentr.isValid() ? Value(more.dfechaentr) : none}});
    }
    if (session.fnc_eselcliente(requesters)) {
        row.push_back({"nidpersona", more.nidpersona});
        // Takes effect on `sale.posted` as soon as the row is built, before the header is
        // inserted.
        sale.posted.print.prp_imprimefactura = false;
    }
    if (session.fnc_eselcliente(keepsLegends))
        row.push_back({"cgaranfact", more.cgaranfact.trimmed()});
    if (session.fnc_eselcliente(keepsOrderReferences)) {
        row.insert(row.end(), {{"cnumeorden", more.cnumeorden.trimmed()},
                               {"cnombadmin", more.cnombadmin.trimmed()},
                               {"cnumeropo", more.cnumeropo.trimmed()},
                               {"cnumerogr", more.cnumerogr.trimmed()}});
    }
    return row;
}

/// The laboratory order, the sales order and its credit request, and the service ticket that the invoice settles.
void settleDocuments(SalePosting& sale) {
    const Connection& db = sale.session.db;
    const InvoiceDraft& draft = sale.draft;
    if (sale.session.fnc_eselcliente(settlesLaboratoryOrders) && !draft.header.ccodiorden.trimmed().isEmpty()) {
        // Only an open order: another register may have settled it, or it may have been deleted, since it was typed.
        const Message failed = stop(" No fue posible actualizar la orden de laboratorio.");
        // The state "N" in the condition makes the update its own check: an order no longer open
        // matches no row, the count is 0 and the sale is refused, with no gap between looking and
        // writing.
        const int settled =
            db.orSay(failed).update("faordenlab",
                                    {{"cstatusord", "S"},
                                     {"cnumerofac", sale.posted.cnumdocume},
                                     {"nmontofact", sale.totals.nmontotota.rounded(2)}},
                                    {{"ccodiorden", draft.header.ccodiorden.trimmed()}, {"cstatusord", "N"}});
        refuseIf(settled == 0, failed);
    }
    if (draft.order) {
        // Only a pending order: another register may have invoiced it since it was loaded.
        const int invoiced = db.orSay(stop("No fue posible actualizar el pedido."))
                                 .run("update faencapedi set cstatdocum = 'F' where cnumpedido = :order and "
                                      "cstatdocum = 'P'",
                                      {{"order", draft.order->cnumpedido}});
        refuseIf(invoiced == 0, stop("No fue posible actualizar el pedido."));
        // The credit request follows its order, and only at registers set to do so.
        if (sale.till.prp_ccreasolic && !draft.order->cnumsolici.isEmpty()) {
            db.orSay(stop("No fue posible actualizar la solicitud."))
                .update("crsolicred", {{"nstatusoli", 2}}, {{"cnumsolici", draft.order->cnumsolici}});
        }
    }
    // The ticket is linked by `nconsdocum`, so the header must have its identity by now.
    if (sale.till.prp_boleta && !draft.header.boleta.isEmpty()) {
        db.orSay(stop(" No fue posible actualizar la boleta de servicio."))
            .update("bsboleserv", {{"nconsdocum", sale.posted.nconsdocum}}, {{"cnumboleta", draft.header.boleta}});
    }
}

// `place` counts from 1 and becomes the line's `norden`.
Values lineRow(const SalePosting& sale, const InvoiceLine& line, int place) {
    Values row = invoiceLineRow(line, {sale.posted.nconsdocum, sale.posted.cnumdocume, sale.till.ccodigocaj, place});
    // These are the columns that this kind of sale adds to the shared ones; here the discount
    // percentage keeps four decimals.
    row.insert(row.end(), {{"ndescuento", line.ndescuento.rounded(4)},
                           {"clote", line.clote},
                           {"ccodigodes", line.ccodigodes.trimmed()},
                           {"ccodoperac", line.ccodoperac.trimmed()}});
    if (sale.till.prp_observacionproducto)
        row.push_back({"cobserprod", withoutQuotes(line.cobserprod)});
    return row;
}

/// The associate's purchases, which the line entry holds against a monthly maximum.
std::vector<Values> purchaseRecords(const SalePosting& sale) {
    std::vector<Values> rows;
    // There are no records unless the installation keeps them, the sale has a customer and the
    // `cmaxiprodu` parameter is on.
    if (!sale.session.fnc_eselcliente(recordsPurchases) || sale.customer().isEmpty() ||
        !sale.parameters.optional("cmaxiprodu").yes())
        return rows;
    for (const InvoiceLine& line : sale.draft.lines) {
        // With the invoice's identity, by which the void takes them back.
        rows.push_back({{"cidasociad", sale.customer().trimmed()},
                        {"cnumproduc", line.cnumproduc},
                        {"ncantidad", line.ncantidad.rounded(4)},
                        {"dfechamovi", QDateTime(sale.session.workDate(), {})},
                        {"nconsdocum", sale.posted.nconsdocum}});
    }
    return rows;
}

/// A consolidating database lowers the stock in transit by what an order delivers.
void lowerInTransit(SalePosting& sale) {
    if (!sale.till.prp_esprincipal || !sale.draft.order)
        return;
    for (const InvoiceLine& line : sale.draft.lines) {
        // Returned quantities are skipped: subtracting -2 would raise the stock in transit by 2.
        if (line.ncantidad <= 0)
            continue;
        // With 10 in transit, a line of 4 leaves 6. Rows that have nothing in transit are not
        // touched.
        sale.session.db.orSay(stop("No fue posible actualizar las existencias en tránsito "))
            .run("update inexistenc set ntransito = ntransito - :quantity "
                 "where ccodbodega = :warehouse and cnumproduc = :product and ntransito > 0",
                 {{"quantity", line.ncantidad.rounded(4)},
                  {"warehouse", line.ccodbodega},
                  {"product", line.cnumproduc}});
    }
}

/// The rentals follow-up: a new rental, or one invoiced again.
void recordRentals(SalePosting& sale) {
    const Connection& db = sale.session.db;
    const Statements writes = db.orSay(stop("No fue posible insertar los datos del alquiler"));
    // The index is needed as well as the rental, because `sale.answers.reinvoiced` holds positions
    // in this list.
    for (std::size_t place = 0; place < sale.draft.rentals.size(); ++place) {
        const RentalLine& rental = sale.draft.rentals[place];
        // The product alone is not enough to find the line, as the same product may be invoiced
        // under several descriptions, so both must match. The line's description is trimmed for
        // the comparison, but the rental's is not.
        const auto line = std::ranges::find_if(sale.draft.lines, [&](const InvoiceLine& each) {
            return same(each.cnumproduc, rental.cnumproduc) && each.cdescprodu.trimmed() == rental.cnombprodu;
        });
        // A rental whose line is no longer in the invoice is passed over without being recorded.
        if (line == sale.draft.lines.end())
            continue;
        // Products that keep no stock are recorded with a quantity of zero.
        const Decimal quantity = line->cmaneexist ? line->ncantidad.rounded(4) : Decimal();
        // The row is read with a lock because the choice between insert and update, and the way
        // the quantity changes, depend on the state found here. Of several matches, the lowest
        // `nidconseal` comes first.
        const std::optional<Row> current =
            db.row(dialect::locked(Sql("select nidconseal, cestadoalq from alsegalqui where ccodproyec = :project and "
                                       "cnumproduc = :product and cnombprodu = :name and cidcliente = :customer and "
                                       "cestadoalq in ('A', 'T') order by nidconseal",
                                       {{"project", rental.ccodproyec},
                                        {"product", rental.cnumproduc},
                                        {"name", rental.cnombprodu},
                                        {"customer", sale.customer()}})));
        sale.posted.print.vpbc_estadopro = current ? "R" : "F";
        // A rental that became current since the cashier was asked is not invoiced again unasked.
        refuseIf(current.has_value() != sale.answers.reinvoiced.contains(place),
                 stop("No fue posible Facturar el producto"));
        // These terms serve the insert; the update below spells out the same columns in its own
        // statement, so a term added here has to be added there too.
        const Values terms{{"dfechinici", rental.dfechinici},
                           {"dfechafina", rental.dfechafina},
                           {"dfechaentr", rental.dfechaentr},
                           {"ccodigousu", rental.ccodigousu},
                           {"cestadoalq", rental.cestadoalq}};
        if (!current) {
            Values row{{"cnumproduc", rental.cnumproduc},
                       {"cnombprodu", rental.cnombprodu},
                       {"ccodproyec", rental.ccodproyec},
                       {"cidcliente", sale.customer()},
                       {"ncantidad", quantity}};
            row.insert(row.end(), terms.begin(), terms.end());
            writes.insert("alsegalqui", row);
        } else {
            // A current rental in state "A" grows: 3 units and 2 more make 5. In state "T" the new
            // quantity replaces the old, leaving 2. The sum is done in the database, on the stored
            // quantity.
            const bool adds = current->text("cestadoalq") == u"A" && line->cmaneexist;
            const QString quantityChange = adds ? "ncantidad = ncantidad + :quantity" : "ncantidad = :quantity";
            writes.run("update alsegalqui set dfechinici = :start, dfechafina = :end, dfechaentr = :delivery, "
                       "ccodigousu = :user, cestadoalq = :state, " +
                           quantityChange + " where nidconseal = :rental",
                       {{"start", rental.dfechinici},
                        {"end", rental.dfechafina},
                        {"delivery", rental.dfechaentr},
                        {"user", rental.ccodigousu},
                        {"state", rental.cestadoalq},
                        {"quantity", quantity},
                        {"rental", current->integer("nidconseal")}});
        }
        // A product without stock carries the rental state on its own record, set both for a new
        // rental and for one invoiced again.
        if (!line->cmaneexist) {
            db.orSay(stop("No fue posible actulizar el estado del producto"))
                .update("inproducto", {{"cestadoalq", "A"}}, {{"cnumproduc", rental.cnumproduc}});
        }
    }
}

} // namespace

void salvar_encabezado(SalePosting& sale) {
    // When the posting has already drawn from the counter together with its other numbers, that
    // result is passed on; drawing again would use up a second number.
    const InvoiceNumber number = sale.invoiceCounter
                                     ? getconsecutivo(sale.session, sale.till, sale.draft, *sale.invoiceCounter)
                                     : getconsecutivo(sale.session, sale.till, sale.draft);
    // Both must be set before `headerRow` runs, since it reads the number and prefers this
    // warehouse to the header's.
    sale.posted.cnumdocume = number.cnumdocume;
    sale.posted.bodega = number.bodega;
    sale.entry = JournalLines(sale.lineDefaults());

    const Statements db = sale.session.db.orSay(stop(" No fue posible actualizar la factura."));
    if (sale.drawnInvoice) {
        // Its number drawn already, the header waits to go with the lines.
        sale.posted.nconsdocum = *sale.drawnInvoice;
        Values row = headerRow(sale);
        row.push_back({"nconsdocum", *sale.drawnInvoice});
        db.insert("fadocument", row);
    } else {
        // Without an identity drawn beforehand, the database assigns it on the insert and it is
        // read back at once, because the lines and the linked documents need it.
        sale.posted.nconsdocum = db.insertAndRead("fadocument", headerRow(sale), {"nconsdocum"}).integer("nconsdocum");
    }
    refuseIf(sale.posted.nconsdocum <= 0, stop(" No fue posible obtener el consecutivo de documentos."));
    // Runs after the identity has been checked, as the settled documents store the invoice's
    // number or its identity.
    settleDocuments(sale);
    // The participants were recorded under the number proposed, which the save may not have given the invoice.
    if (sale.session.fnc_eselcliente(recordsParticipants) && !sale.draft.header.centrada.isEmpty()) {
        sale.session.db.orSay(stop("No fue posible actualizar los participantes de la venta."))
            .update("fafpfavend", {{"cnumdocume", sale.posted.cnumdocume}}, {{"centrada", sale.draft.header.centrada}});
    }
}

void lockProducts(SalePosting& sale) {
    // The products are handed over together, so the stock object is created once for the whole
    // sale, and a failure names them all.
    const QStringList products = sale.draft.products();
    explaining(stop("No se pudo consultar la existencia del producto " + products.join(", ") +
                    ", por favor verifique. (actualizar_inventarios)"),
               [&] { sale.stock.emplace(sale.session, products); });
}

void salvar_detalle(SalePosting& sale) {
    // Equal sizes mean that the stock was already issued, one entry per line; issuing again would
    // take it twice. The loop below relies on that match when it uses one index for both lists.
    if (sale.issued.size() != sale.draft.lines.size())
        issueStock(sale);
    std::vector<Values> rows;
    for (std::size_t place = 0; place < sale.draft.lines.size(); ++place) {
        const InvoiceLine& line = sale.draft.lines[place];
        // A line with an empty entry has no issue to record, but it still gets its row in the
        // invoice.
        if (const std::optional<StockIssued>& issued = sale.issued[place])
            recordIssue(sale, line, *issued);
        rows.push_back(lineRow(sale, line, int(rows.size()) + 1));
    }
    {
        // The stock's writes and the lines go in one request: the lines are new rows, which none of them reads.
        GatheredWrites together(sale.session.db);
        // The stock's writes come after the loop, once the issues of all the lines have been
        // recorded.
        explaining(stop("Se produjo una inconsistencia actualizando movimientos de inventarios"),
                   [&] { sale.stock->write(); });
        const Statements db =
            sale.session.db.orSay(stop("No fue posible insertar los datos del detalle de la factura"));
        db.insertAll("fabitaxsoc", purchaseRecords(sale));
        db.insertAll("fadetadocu", rows);
        together.send();
    }
    // These two run after the gathered request has been sent. The rentals could not join it, since
    // they read a row and decide by it what to write.
    lowerInTransit(sale);
    recordRentals(sale);
}

} // namespace nivar
