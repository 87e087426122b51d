/*
 * Reads a consignment, joined to its supplier and its lines, into a report, picks the layout that
 * suits it and hands it to the print dialog. The layouts come from one template, and their
 * placeholders and column names must match the columns of the query. The commission percentage is
 * the exception: it travels in the report's values, taken from the caller's options. A database
 * error while reading, or an empty result, ends as a message to the user and does not reach the
 * caller as an exception.
 */
#include "purchasing/consignment/consignment_print.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "purchasing/consignment/consignment_quirks.h"

namespace nivar {
namespace {

using namespace banded;

/// The three vouchers share their header and lines; the commission scheme's adds its percentage, and the reprint's
/// the quantity still on consignment.
Layout voucher(const QString& name, bool commission, bool balance) {
    std::vector<Fact> shown{{"Factura", "{cnumdocume}"},
                            {"Proveedor", "{ccodprovee} {ccompania}"},
                            {"Fecha de la factura", "{dfechdocum:date}"},
                            {"Registrada", "{dfechacrea:date}"},
                            {"Asiento contable", "{ctipasient} {cnumasient}"},
                            {"Estado", "{cstatdocum}"},
                            {"Observaciones", "{cnotadocum}"}};
    // The placeholder reads a value that consignmentVoucher sets only under the commission scheme,
    // so the other layouts must not show it.
    if (commission)
        shown.push_back({"Porcentaje comisión", "{vlcn_nporcomisi:2}"});
    std::vector<Column> columns{column("cnumproduc", "Producto"),  column("cdescprodu", "Descripción"),
                                column("ccodbodega", "Bodega"),    column("cunimedida", "Unidad"),
                                quantity("ncantidad", "Cantidad"), amount("npreciouni", "Precio Unitario"),
                                amount("nmtoimpues", "Impuestos"), amount("npreciotot", "Total").total()};
    // The quantity is the fifth column, at index 4, so inserting at index 5 puts the balance
    // between it and the unit price; a column added before them shifts this place.
    if (balance)
        columns.insert(columns.begin() + 5, quantity("nsaldoprod", "En consignación"));
    return {.names = {name},
            .title = "Compra en consignación",
            .header = {facts(std::move(shown)),
                       totals({{"Monto Neto", "{nmontoneto:2}"},
                               {"Descuento", "{nmontodesc:2}"},
                               {"Impuestos", "{nmontoimpu:2}"},
                               {"Total", "{nmontotota:2}"}}),
                       gap(2)},
            .columns = std::move(columns),
            .total = "Total de la factura",
            .footer = {gap(12), signatures({"Recibido por", "Revisado por"})}};
}

} // namespace

Report consignmentVoucher(Session& session, qint64 nconsecuti, const ConsignmentPrint& options) {
    Report report{.layout = options.commissionScheme ? "cpreconsi3" : "cpreconsig"};
    if (options.commissionScheme)
        report.values.set("vlcn_nporcomisi", options.nporcomisi);
    // The header's fields repeat on each row. The joins are inner, so a consignment without lines,
    // or whose supplier is missing, gives no rows.
    report.rows = session.db.query(
        "select c.cnumdocume, c.ccodprovee, p.ccompania, c.cstatdocum, c.cnotadocum, c.dfechacrea, c.dfechdocum, "
        "c.nmontoneto, c.nporceimpu, c.nmontoimpu, c.nmontodesc, c.nmontotota, c.ctipasient, c.cnumasient, "
        "c.nconsecuti, d.cnumproduc, d.ccodbodega, d.cdescprodu, d.cunimedida, d.npreciouni, d.ncantidad, "
        "d.ndescuento, d.npreciotot, d.nmtoimpues, d.ccuentacon, d.nsaldoprod from cpconsigna c "
        "join cpprovedor p on p.ccodprovee = c.ccodprovee join cpdeconsig d on d.nconsecuti = c.nconsecuti "
        "where c.nconsecuti = :id order by d.cnumproduc, d.cdescprodu",
        {{"id", nconsecuti}});
    // Decided last, so the reprint layout replaces the commission one too; the percentage stays in
    // the values, but that layout does not show it.
    if (!report.rows.empty() && session.fnc_eselcliente(consignmentSearchAndImport) &&
        session.catalogue.fnc_existeusp(consignmentSheetRoutine))
        report.layout = "cpreconsi1";
    return report;
}

void printConsignment(Session& session, qint64 nconsecuti, const ConsignmentPrint& options) {
    Report report;
    try {
        report = consignmentVoucher(session, nconsecuti, options);
    } catch (const DbError& error) {
        session.user.tell(recordedRefusal(session, error, stop("{error}")).message);
        return;
    }
    if (report.rows.empty()) {
        session.user.tell({"No existen datos para imprimir", Icon::Warning});
        return;
    }
    param_impresion(session, std::move(report));
}

// The names must stay the ones that consignmentVoucher puts in the report's layout.
std::vector<Layout> consignmentPurchaseLayouts() {
    return {voucher("cpreconsig", false, false), voucher("cpreconsi3", true, false),
            voucher("cpreconsi1", false, true)};
}

} // namespace nivar
