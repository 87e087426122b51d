/*
 * Prints an order asking a supplier to hand an invoice's goods to the associate who bought them.
 * Everything is read from the database first, so a failed statement or an unknown invoice stops
 * the order before a line is written. The goods are then split into pages, each repeating the
 * heading, the total and the signature lines. The tape's count is fixed at the start from the
 * number of goods, and the lines written afterwards leave it alone.
 */
#include "base/picture.h"
#include "core/amount_in_words.h"
#include "core/session_core.h"
#include "db/statements.h"
#include "receipts/blocks.h"
#include "receipts/registry.h"

namespace nivar::receipt {
namespace {

/// The goods that one page of the order lists: its count of lines starts at 19 and a page holds 32.
constexpr int goodsPerPage = 13;
// Tied to the 19 that each page's count starts from: 19 + 13 goods = 32. Change one of the three
// and the others must follow, or the padding at the foot of the page goes wrong.
constexpr int pageLines = 32;

/// Whole quantities as whole numbers; a fraction keeps its decimals, so that 2.5 does not become 3.
QString goodsQuantity(Decimal quantity) {
    if (quantity == quantity.rounded(0))
        return wholeQuantity(quantity);
    // 2.5 is written 2.5000 and loses its zeros to give 2.5. Whole numbers have already returned
    // above; here 10.0000 would end as "10." with a bare point.
    QString text = quantity.toString(4);
    while (text.endsWith('0'))
        text.chop(1);
    return text;
}

/// A line of the order, cut to its hundred columns.
void orderLine(Tape& tape, const QString& text) {
    tape.line(text.left(100));
}

/// The statements whose failure stops the order with that box.
Statements failing(Session& session, const QString& text, const QString& title = "Mensaje del Sistema") {
    return session.db.orSay({text, Icon::Stop, title});
}

bool dispatchOrder(Session& session, const ReceiptCall& call) {
    const QString company = failing(session, "No fue posible obtener el código de la compañía", "Mensaje del sistema")
                                .value("select cnombrecom from gecompania order by ccodiclien", {})
                                .text();
    // The invoice by its identity: its number alone may be another register's invoice too.
    const std::optional<Row> header =
        failing(session, "No fue posible cargar el encabezado de la factura")
            .row("select d.cnumdocume, d.cnombrecli, a.ccedulasoc, d.nmontotota, m.cdescmoned, d.dfechacrea"
                 " from fadocument d join asmaestras a on a.cidasociad = d.cidasociad"
                 " join comoneda m on m.ccodmoneda = d.ccodmoneda where d.nconsdocum = :invoice",
                 {{"invoice", call.plcc_nconsdocum}});
    // The joins are inner ones, so an invoice whose associate or currency has no row is refused as
    // well, not just an unknown number.
    if (!header)
        throw Refusal("No existe la factura que desea imprimir.", Icon::Warning);
    // The price is the product's, not one kept on the invoice line, and a line whose product is
    // missing from the product table drops out of the order. Sorting by description also decides
    // which product comes first, and the supplier is looked up from that one.
    const Table goods = failing(session, "No fue posible cargar el detalle de la factura")
                            .query("select l.cnumproduc, l.cdescprodu, l.ncantidad, p.npreciouni from fadetadocu l"
                                   " join inproducto p on p.cnumproduc = l.cnumproduc where l.nconsdocum = :invoice"
                                   " order by l.cdescprodu, l.norden",
                                   {{"invoice", call.plcc_nconsdocum}});
    // One supplier heads the whole order: that of the first product listed. Without goods, or when
    // the product's supplier is not found, the row stays empty and the heading tests for that.
    const Row supplier = goods.empty() ? Row()
                                       : failing(session, "No fue posible cargar el proveedor del producto")
                                             .row("select v.ccodprovee, v.ccompania from cpprovedor v join inproducto p"
                                                  " on p.ccodprovee = v.ccodprovee where p.cnumproduc = :product",
                                                  {{"product", goods.front().text("cnumproduc")}})
                                             .value_or(Row());

    // The invoice's own total, not a sum of the costs listed, so the two need not agree.
    const Decimal total = header->number("nmontotota");
    const QString currency = field(*header, "cdescmoned").toUpper();
    const QString totalText = fixedWidth(total, 18, 2).trimmed();
    // Rounds up: 13 goods make (13 + 12) / 13 = 1 page and 14 make 2. An invoice without goods
    // would give 0, and the minimum of 1 still prints its form.
    const int pages = std::max<int>(1, (goods.size() + goodsPerPage - 1) / goodsPerPage);
    // Each page is counted as the one-page order counts itself; with several the form is a full page long.
    Tape tape = Tape::countingFrom(pages > 1 ? pageLines : 19 + goods.size());
    // Lives until the function returns, so no page adds to the count given above.
    const Tape::Uncounted counted(tape);
    for (int page = 0; page < pages; ++page) {
        tape.line(plain(company).toUpper().left(255));
        orderLine(tape, "Orden de Compra " + field(*header, "cnumdocume") + QString(22, ' ') +
                            "Fecha: " + date(header->dateTime("dfechacrea").date()));
        orderLine(tape, QString(93, '='));
        tape.line();
        orderLine(tape, QStringLiteral("Señores"));
        // An unknown supplier still takes up its line, which keeps the lines around the goods the
        // same in number on every page.
        orderLine(tape, supplier.columns().isEmpty()
                            ? QString()
                            : field(supplier, "ccodprovee") + " " + field(supplier, "ccompania"));
        orderLine(tape, "Sirven despachar a nuestro asociado " + field(*header, "cnombrecli").toUpper());
        orderLine(tape, QStringLiteral("Cédula ") + field(*header, "ccedulasoc") + " ");
        orderLine(tape, "******" + totalText + " " + currency + " (*** " +
                            fnccar_curtolet(total, session.installation()) + " ***)");
        orderLine(tape, QStringLiteral("Mercadería:"));
        // Starts again on each page, because the padding below depends on that page's goods alone.
        int count = 19;
        // With 14 goods the first page takes indexes 0 to 12 and the second only 13; the smaller
        // bound keeps the last page inside the table.
        for (int index = page * goodsPerPage; index < std::min<int>(goods.size(), (page + 1) * goodsPerPage); ++index) {
            const Row& good = goods[index];
            orderLine(tape,
                      "   " + goodsQuantity(good.number("ncantidad")) + "   " + field(good, "cdescprodu").toUpper() +
                          "    Costo: " + fixedWidth(good.number("npreciouni"), 18, 2).trimmed() + " " + currency);
            ++count;
        }
        tape.line();
        orderLine(tape, QStringLiteral("Firma autorizada"));
        tape.line();
        orderLine(tape, rule(40));
        tape.line();
        orderLine(tape, QStringLiteral("Recibido conforme:_ _ _ _ _ _ _ _ _ _ _ _ _ _ _"));
        tape.line();
        orderLine(tape, "Hecho por: " + plain(session.vpbc_nomusuario).toUpper());
        // Pads a short page: 5 goods bring the count to 24, so 32 - 24 + 1 = 9 empty lines follow.
        if (count != pageLines)
            tape.emptyLines(pageLines - count + 1);
    }
    const std::optional<Format> format =
        findFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj);
    // Without a format for this register no page length is asked for.
    return printTape(session, tape, {.pageLength = format && format->wantsPageLength()});
}
// The supplier's order to deliver an associate's goods.
NIVAR_RECEIPT("COMPROBANTEKORBEL", dispatchOrder);

} // namespace
} // namespace nivar::receipt
