/*
 * Reads a stored order and turns it into the data an invoice starts from. The order must exist and
 * be pending before its lines are converted; depending on the installation, the lines then lose
 * their warehouse name or are merged. The client's standing is checked last, and a refusal there
 * discards everything read so far. Nothing is written to the database by the code here.
 */
#include "sales/entry/order_loading.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "sales/entry/code_reading.h"
#include "sales/entry/stored_lines.h"
#include "sales/line_amounts.h"
#include "sales/stored_order.h"

namespace nivar {
namespace {

NIVAR_QUIRK(mergesOrderLines, "E002", "0345");
NIVAR_QUIRK(showsLineWarehouse, "0345");

/// Lines alike in all but their amounts become one, whose discount percentage follows from the summed amounts.
std::vector<InvoiceLine> merged(const std::vector<InvoiceLine>& lines) {
    // The result keeps the order in which each distinct line first appeared.
    std::vector<InvoiceLine> result;
    for (const InvoiceLine& line : lines) {
        // Fields neither compared here nor summed below, such as the warehouse's name, keep the
        // value of the first line of the group.
        const auto same = std::ranges::find_if(result, [&](const InvoiceLine& other) {
            return other.cnumproduc == line.cnumproduc && other.ccodbodega == line.ccodbodega &&
                   other.cunimedida == line.cunimedida && other.npreciouni == line.npreciouni &&
                   other.cmaneexist == line.cmaneexist && other.cdescprodu == line.cdescprodu &&
                   other.nmontocost == line.nmontocost && other.ccodoperac == line.ccodoperac &&
                   other.ccodcentro == line.ccodcentro;
        });
        if (same == result.end()) {
            result.push_back(line);
            continue;
        }
        same->ncantidad += line.ncantidad;
        same->npreciotot += line.npreciotot;
        same->nmtoimpues += line.nmtoimpues;
        same->nmontodesc += line.nmontodesc;
        // Needs the sums above to be done: 2 units at 50 with 10 off, joined with 3 at 50 with
        // none, give 10 off 250, which is 4 percent.
        same->ndescuento = discountPercentOf(same->nmontodesc, same->ncantidad * same->npreciouni);
    }
    return result;
}

} // namespace

OrderForInvoice cargar_pedido(Session& session, const QString& cnumpedido) {
    const std::optional<StoredOrder> stored = readStoredOrder(session.db, cnumpedido);
    // A missing order and one in another state get the same message; the test for a missing one
    // comes first, so the header is not touched without an order.
    refuseIf(!stored || stored->header.text("cstatdocum") != u"P", {"No existe el pedido seleccionado", Icon::Stop});
    const Row* header = &stored->header;
    const bool showsWarehouse = session.fnc_eselcliente(showsLineWarehouse);
    std::vector<InvoiceLine> lines;
    for (const Row& row : stored->lines) {
        lines.push_back(invoiceLineOf(row));
        if (!showsWarehouse)
            lines.back().cdesbodega.clear();
    }
    if (session.fnc_eselcliente(mergesOrderLines))
        lines = merged(lines);

    const QString customer = header->text("cidasociad");
    std::optional<Row> standing;
    tolerate(session, [&] {
        standing =
            session.db.row("select cestamoro, cnobloquea from ccclientes where cidcliente = :c", {{"c", customer}});
    });
    // Both flags are needed to refuse: an overdue client whose cnobloquea is not "N" goes through,
    // and so does one for whom no row was read.
    if (standing && standing->text("cestamoro") == u"S" && standing->text("cnobloquea") == u"N") {
        throw Refusal(Message{"No se podra facturar al cliente:'" + customer +
                                  "' porque está moroso.\n"
                                  "Si desea continuar debe ir a cambiar su estatus. \nGracias",
                              Icon::Information, "Informando Estatus del Cliente"});
    }
    return {.order = {.cnumpedido = cnumpedido,
                      .forma_pago = header->text("ccodformpa"),
                      .clineacred = header->text("clineacred"),
                      .cnumsolici = header->text("cnumsolici")},
            .ccodtipcli = header->text("ccodtipcli"),
            .cnombrecli = header->text("cnombrecli"),
            .cidasociad = customer,
            .ccodvendor = header->text("ccodvendor"),
            .cnotadocum = header->text("cnotadocum").trimmed(),
            .cproyecto = header->text("cproyecto"),
            .lines = lines};
}

} // namespace nivar
