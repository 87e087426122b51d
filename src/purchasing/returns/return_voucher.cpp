/*
 * Prints the voucher of a supplier return that is already posted. returnVoucher picks a layout by
 * name, sets the heading values and reads the movements into a Report; imprimir calls it, turns
 * its failures into messages and hands the report to the print dialog. The layouts are built apart
 * from the data and meet it only through names: the layout name, the value names in braces and the
 * column names of the query. Renaming any of these on one side means changing the other side too.
 */
#include "purchasing/returns/return_voucher.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

using namespace banded;

// The names in braces are filled in from the report. The supplier and the entry are values that
// returnVoucher sets, while cdescripci is a column of its query.
std::vector<Fact> heading() {
    return {{"Proveedor", "{lcproveedor}"},
            {"Asiento contable", "{pctipasient}-{pcnumasient}"},
            {"Documento", "{cdescripci}"}};
}

/// The standard voucher: each movement with the stock and cost it changed, grouped by its key.
Layout standard() {
    // Rows are grouped by cllavedocu, so the query has to return the movements of one key
    // together. Only npreciotot is marked with total(); quantities and costs are shown line by
    // line.
    return {.names = {"cpredevolu"},
            .title = "Devolución de compra a proveedor",
            .header = {facts(heading()), gap(2)},
            .groups = {{.by = {"cllavedocu"},
                        .title = "Devolución {cllavedocu}   {cdesmovimi}   {dfechamovi:date}   Asiento "
                                 "{ctipasient}-{cnumasient}",
                        .total = "Total de la devolución"}},
            .columns = {column("cnumproduc", "Producto"), column("cnomproduc", "Descripción"),
                        column("cdesbodega", "Bodega"), quantity("ncantidad", "Cantidad"),
                        amount("npreciouni", "Precio Unitario"), amount("npreciotot", "Total").total(),
                        quantity("nexistante", "Exist. anterior"), quantity("nexistdesp", "Exist. actual"),
                        amount("nprecioant", "Costo anterior"), amount("npreciodes", "Costo actual")},
            .total = "Total devuelto",
            .footer = {gap(12), signatures({"Entregado por", "Recibido por"})}};
}

/// The first voucher of installations that show the tax of one unit.
Layout withUnitTax() {
    return {.names = {"cpredevol1"},
            .title = "Devolución de compra a proveedor",
            .header = {facts(heading()), gap(2)},
            .groups = {{.by = {"cllavedocu"},
                        .title = "Devolución {cllavedocu}   {dfechamovi:date}   Asiento {ctipasient}-{cnumasient}",
                        .total = "Total de la devolución"}},
            .columns = {column("cnumproduc", "Producto"), column("cnomproduc", "Descripción"),
                        column("cdesbodega", "Bodega"), quantity("ncantidad", "Cantidad"),
                        amount("npreciouni", "Precio Unitario"), amount("nmtoimpues", "Impuesto unitario"),
                        amount("npreciotot", "Total").total()},
            .total = "Total devuelto",
            .footer = {gap(12), signatures({"Entregado por", "Recibido por"})}};
}

/// The second voucher: a short list for the supplier, without the stock's figures.
Layout brief() {
    // There is no group here, so the key and the date, which the other layouts put in the group
    // title, become columns and one total closes the list.
    return {.names = {"cpredevol2"},
            .title = "Nota de devolución a proveedor",
            .header = {facts(heading()), gap(2)},
            .columns = {column("cllavedocu", "Devolución"), date("dfechamovi", "Fecha"),
                        column("cnumproduc", "Producto"), column("cnomproduc", "Descripción"),
                        column("cdesbodega", "Bodega"), quantity("ncantidad", "Cantidad"),
                        amount("npreciotot", "Total").total()},
            .total = "Total devuelto",
            .footer = {gap(12), signatures({"Entregado por", "Recibido por"})}};
}

} // namespace

Report returnVoucher(Session& session, const ReturnVoucherRequest& request) {
    // The requested format is tested first: Second gives cpredevol2 whatever the installation is.
    // Only for First does returnUnitTax decide, for example First with the option on gives
    // cpredevol1 and with it off cpredevolu.
    Report report{.layout = request.format == ReturnVoucherFormat::Second ? "cpredevol2"
                            : session.fnc_eselcliente(returnUnitTax)      ? "cpredevol1"
                                                                          : "cpredevolu"};
    QStringList quoted;
    for (const QString& key : request.movementKeys)
        quoted += "'" + key + "'";
    report.values.set("lcproveedor", request.ccodprovee.trimmed() + " " + request.ccompania.trimmed());
    report.values.set("pctipasient", request.entry.ctipasient);
    report.values.set("pcnumasient", request.entry.cnumasient);
    report.values.set("lcdocumentos", quoted.join(","));
    // Without keys there is nothing to select, so the report goes back with its layout and values
    // but no rows, which imprimir treats as nothing to print.
    if (request.movementKeys.isEmpty())
        return report;
    // The joins are inner joins: a movement whose type, product or warehouse has no row is left
    // out of the voucher. The order by key first keeps each group in one piece for the layouts,
    // then sorts its lines by product.
    report.rows = session.db.query(
        Sql("select m.cnumproduc, m.ccodmovinv, m.ctipodocum, m.dfechamovi, m.ncantidad, m.ccodbodega, m.npreciouni, "
            "m.npreciotot, m.nexistante, m.nexistdesp, m.nprecioant, m.npreciodes, m.ctipasient, m.cnumasient, "
            "m.ccuentacon, m.cdescripci, m.ccodigousu, m.cllavedocu, m.nmtoimpues, t.cdesmovimi, t.ctipoperad, "
            "p.cnomproduc, b.cdesbodega from inmovinven m join intipmovin t on t.ccodmovinv = m.ccodmovinv "
            "join inproducto p on p.cnumproduc = m.cnumproduc join inbodegas b on b.ccodbodega = m.ccodbodega "
            "where m.ctipodocum = 'DC' and ") +
        dialect::isOneOf("m.cllavedocu", request.movementKeys) + Sql(" order by m.cllavedocu, m.cnumproduc"));
    return report;
}

// Reading and printing are guarded apart, since each fails with its own exception and message. An
// exception of another type passes through to the caller.
bool imprimir(Session& session, const ReturnVoucherRequest& request) {
    Report report;
    try {
        report = returnVoucher(session, request);
    } catch (const DbError& error) {
        recordedRefusal(session, error, stop("{error}"));
        session.user.tell(stop("Se produjo una inconsistencia al emitir reporte."));
        return false;
    }
    // An empty voucher counts as success: the user is warned, but the result is true, unlike the
    // two failures.
    if (report.rows.empty()) {
        session.user.tell({"No existen datos para imprimir", Icon::Warning});
        return true;
    }
    try {
        // The report is moved away here, so its rows have to be tested before this call and not
        // after it.
        param_impresion(session, std::move(report));
    } catch (const Refusal& refusal) {
        // The return is committed: a voucher that cannot be shown is told, and the closing goes on.
        session.user.tell(refusal.message);
        return false;
    }
    return true;
}

// The names in these layouts have to match the three that returnVoucher chooses from.
std::vector<Layout> purchaseReturnLayouts() {
    return {standard(), withUnitTax(), brief()};
}

} // namespace nivar
