/*
 * Prints a saved invoice in labelled copies and, unless it comes from history, two dispatch notes
 * after them. `print` settles the layout, loads the invoice, gathers the named values that go with
 * every report, and has `rowsOf` flatten header, line and looked-up names into one row per line.
 * Each copy is that same table with another label, handed to `printCopies`. A call with `panula`
 * set takes a shorter way out, with one copy at most on a layout of its own.
 */
#include "printing/dispatch_note_invoice.h"

#include "core/errors.h"
#include "core/reports.h"
#include "printing/graphical_invoice.h"
#include "printing/payment_conditions.h"
#include "printing/print_format.h"
#include "printing/row_texts.h"
#include "sales/saved_invoice.h"

namespace nivar {
namespace {

// The order counts: copies print in this sequence, and the first is the one used when `panula` is
// set.
const QStringList currentCopies{"Original", "Cliente", "Contabilidad", "Transportista", "Centro de Distribución"};

/// The invoice's rows, each with the transport data and the names that the layouts print.
Table rowsOf(Session& session, const SavedInvoice& invoice) {
    // Starting from a one-row select with left joins gives a row even when a code matches nothing:
    // an unknown plate leaves the carrier null without losing the cashier, currency or user.
    const Row& header = invoice.header;
    const Row named = session.db
                          .row("select c.cnombrecaj, m.cdescmoned, u.cnomusuari, s.ccompania as transportista"
                               " from (select 1) o"
                               " left join facajas c on c.ccodigocaj = :register"
                               " left join comoneda m on m.ccodmoneda = :currency"
                               " left join geadminusu u on u.ccodigousu = :user"
                               " left join intranspor t on t.cnumeplaca = :plate"
                               " left join cpprovedor s on s.ccodprovee = t.ccodprovee",
                               {{"register", header["ccodigocaj"]},
                                {"currency", header["ccodmoneda"]},
                                {"user", header["ccodigousu"]},
                                {"plate", header["cnumeplaca"]}})
                          .value_or(Row());
    Table rows;
    for (const Row& line : invoice.lines) {
        const Row product = session.db
                                .row("select p.cnomproduc, p.nbrutoprod, b.cdesbodega as puesto from (select 1) o"
                                     " left join inproducto p on p.cnumproduc = :product"
                                     " left join inbodegas b on b.ccodbodega = :warehouse",
                                     {{"product", line["cnumproduc"]}, {"warehouse", line["ccodbodega"]}})
                                .value_or(Row());
        // The row is built in layers, and the order decides which value wins: header, then line
        // columns that the header lacks, then the printed codes and blanks, then the looked-up
        // names.
        Row row = header;
        // Where header and line share a column, the header's value stays under its name. These
        // three aliases keep the line's own values within reach of the layout.
        for (const auto& [name, column] : std::vector<std::pair<QString, QString>>{
                 {"Expr1", "cnumdocume"}, {"Expr2", "ccodigocaj"}, {"Expr3", "nmontodesc"}}) {
            row.set(name, line[column]);
        }
        for (const QString& column : line.columns()) {
            if (!header.has(column))
                row.set(column, line[column]);
        }
        // Set after the line's columns, so that the printed form replaces the stored code. The
        // product query above still needs the stored one.
        row.set("cnumproduc", printedProductCode(line.text("cnumproduc")));
        row.set("j", printedProductCode(line.text("cnumproduc")));
        row.set("cnumcompra", QString());
        row.set("cnumdeposi", QString());
        // These replace columns of the same name set above, even with a null where the join found
        // nothing.
        for (const QString& column : named.columns())
            row.set(column, named[column]);
        for (const QString& column : product.columns())
            row.set(column, product[column]);
        rows.append(row);
    }
    return rows;
}

// Works on a copy, so the same rows can be labelled again for the next one. `printCopies` reads
// the label back from the first row.
Table withCopy(const Table& rows, const QString& copy) {
    Table labelled = rows;
    labelled.compute("copia", [&](const Row&) { return Value(copy); });
    return labelled;
}

// A code that is not in the list gives an empty text.
QString formLabel(const QString& code) {
    static const QHash<QString, QString> labels{
        {"99", "Crédito"},           {"01", "Efectivo"},           {"02", "Cheque"},
        {"03", "Tarjeta de Débito"}, {"04", "Tarjeta de Crédito"}, {"05", "Cuenta por Pagar"},
        {"98", "Ahorros"},           {"50", "Pago Adelantado"},    {"51", "Cuenta Contable"}};
    return labels.value(code);
}

/// Prints each copy on its own, the first through the printer dialog and the others on the printer chosen.
void printCopies(Session& session, const QString& layout, const std::vector<Table>& copies, const Row& values) {
    // Stays true past empty tables, so the dialog comes with the first copy that has rows. If that
    // print does not go ahead, the remaining copies of this call are dropped. Each call starts
    // with the dialog again.
    bool first = true;
    for (const Table& copy : copies) {
        // Skipping empty tables also guards `copy.front()` below, which needs a row.
        if (copy.empty())
            continue;
        Row labelled = values;
        labelled.set("vlcc_copia", copy.front()["copia"]);
        const Report report{.layout = layout, .rows = copy, .values = labelled};
        if (first && !printReportAsking(session, report))
            return;
        if (!first)
            printReport(session, report);
        first = false;
    }
}

bool print(Session& session, const DispatchNoteCall& call) {
    QString layout = standardInvoiceLayout;
    // A blank name keeps the standard layout. A named one must exist, and this is checked before
    // the invoice is read.
    if (!call.pcreporte.trimmed().isEmpty()) {
        layout = layoutBase(call.pcreporte) + ".FRX";
        refuseIf(!layoutExists(session, layout),
                 {"No se encontró en archivo de formato de factura " + layout + ".", Icon::Stop});
    }
    const std::optional<SavedInvoice> invoice = loadSavedInvoice(session, call.pnconsdocum);
    // Everything below dereferences the invoice and counts on at least one line, so both cases are
    // refused here.
    refuseIf(!invoice || invoice->lines.empty(), {"No existe la factura que desea imprimir.", Icon::Warning});
    const Row& header = invoice->header;
    Row values{{"pnconsdocum", call.pnconsdocum},
               {"pform", call.pform},
               {"panula", call.panula},
               {"pcreporte", call.pcreporte},
               {"lbreimpresion", call.tbreimpresion}};
    // The test for a blank number keeps an invoice without an entry number from matching credits
    // that have none either. The order puts the earliest end date first.
    const Row credit = session.db
                           .row("select l.cdelinea, c.dfechafina from cccreditos c join cclineas l"
                                " on l.cidlinea = c.cidlinea where c.ctipasient = :type and c.cnumasient = :number"
                                " and c.cnumasient <> '' order by c.dfechafina",
                                {{"type", header["ctipasient"]}, {"number", header["cnumasient"]}})
                           .value_or(Row());
    values.set("vlcc_lineacredi", textOf(credit, "cdelinea"));
    // Without a credit or a date the value is an empty text, so the layout finds the name set in
    // either case.
    values.set("vlcc_dfechafina", credit.optional("dfechafina").isNull() ? Value(QString()) : credit["dfechafina"]);
    const auto client = [&](const Value& code) {
        return session.db
            .row("select cdecliente, cdireccion, ctelefono, cnumcedula from ccclientes where cidcliente = :id",
                 {{"id", code}})
            .value_or(Row());
    };
    const Row buyer = client(header["cidcliente"]);
    values.set("vlcc_direccion", textOf(buyer, "cdireccion"));
    values.set("vlcc_ctelefono", textOf(buyer, "ctelefono"));
    values.set("vlcc_cnumcedula", textOf(buyer, "cnumcedula"));
    const Row requester = client(header["ccodsolici"]);
    values.set("vlcc_cdecliente", textOf(requester, "cdecliente"));
    values.set("vlcc_direccion1", textOf(requester, "cdireccion"));
    values.set("vlcc_ctelefon", textOf(requester, "ctelefono"));
    // The line's name is added to a copy of the payments before `paymentConditions` receives them,
    // leaving the invoice's own table as loaded.
    Table payments = invoice->payments;
    payments.compute("cdelinea", [&](const Row& payment) {
        return session.db.value("select cdelinea from cclineas where cidlinea = :line",
                                {{"line", payment["ccodigolin"]}});
    });
    const PaymentConditions conditions = paymentConditions(payments);
    values.set("vlcc_pagos", conditions.vlcc_pagos);
    values.set("vlcn_vuelto", conditions.vlcn_vuelto);
    // The form's name comes from the first payment alone, while the credit flag below looks at all
    // of them: payments "01" and then "99" give "Efectivo" and a true flag.
    values.set("vlcc_pagoforma", payments.empty() ? QString() : formLabel(payments.front().text("ccodformpa")));
    values.set("lc_cformapagocredito",
               std::ranges::any_of(payments, [](const Row& payment) { return payment.text("ccodformpa") == "99"; }));
    const Row company = session.db.orSay({"Error al consultar información", Icon::Stop, "Mensaje del Sistema"})
                            .row("select cnombrecom, cdireccion, ctelefono1, cnumerofax, ccedjurid from gecompania"
                                 " order by ccodiclien")
                            .value_or(Row());
    // The prefix goes before the whole column name, so the company's address becomes
    // `vlcc_cdireccion` and does not overwrite the buyer's `vlcc_direccion`.
    for (const char* column : {"cnombrecom", "cdireccion", "ctelefono1", "cnumerofax", "ccedjurid"})
        values.set(QString("vlcc_") + column, textOf(company, column));

    const Table rows = rowsOf(session, *invoice);
    std::vector<Table> copies;
    if (invoice->fromHistory()) {
        copies.push_back(withCopy(rows, "Centro de Distribución"));
    } else {
        for (const QString& copy : currentCopies)
            copies.push_back(withCopy(rows, copy));
    }
    if (call.panula) {
        values.set("vlcc_reporte", QString("farefacan1.frx"));
        // For an invoice from history the table is empty, so `printCopies` skips it and nothing is
        // printed, yet the result is still true.
        printCopies(session, "farefacan1.frx", {invoice->fromHistory() ? Table() : copies.front()}, values);
        return true;
    }
    values.set("vlcc_reporte", layout);
    printCopies(session, layout, copies, values);
    if (!invoice->fromHistory()) {
        // `printCopies` copies the values into each report, so the layout's name must be updated
        // before each call.
        values.set("vlcc_reporte", dispatchNoteLayout);
        printCopies(session, dispatchNoteLayout, {withCopy(rows, "Distribución"), withCopy(rows, "Transportista")},
                    values);
    }
    return true;
}

} // namespace

bool imp_factura_pdr(Session& session, const DispatchNoteCall& call) {
    bool printed = false;
    // `guarded` has to run first, as it is what sets `printed`. If the work is cut short,
    // `printed` keeps its initial false.
    return guarded(session, [&] { printed = print(session, call); }) && printed;
}

} // namespace nivar
