/*
 * Reads back the movement rows that a posted cost note left in `inmovinven` and turns them into a
 * printed voucher. The entry's type and number are the only link between the posting and the
 * print, so the voucher can be built only after the note is committed. The read fills both the
 * rows and the word for the note's kind, the layout names the columns it takes from them, and the
 * print step decides whether there is anything to send to the dialog.
 */
#include "inventory/cost_note_print.h"

#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {
namespace {

using namespace banded;

Layout voucherLayout() {
    // The amount is taken from `npreciouni` because the posting records the note's whole amount as
    // the unit cost of each movement. The placeholder `vlcc_tiponota` is no column of the query:
    // `costNoteVoucher` sets it.
    return {.names = {"inreajuste"},
            .title = "Nota de {vlcc_tiponota} a inventarios",
            .header = {facts({{"Asiento contable", "{ctipasient} {cnumasient}"},
                              {"Fecha", "{dfechamovi:date}"},
                              {"Producto", "{cnumproduc} {cnomproduc}"},
                              {"Tipo de movimiento", "{ccodmovinv} {cdesmovimi}"},
                              {"Observaciones", "{cdescripci}"}}),
                       totals({{"Costo unitario anterior", "{nprecioant:2}"},
                               {"Monto del ajuste", "{npreciouni:2}"},
                               {"Costo unitario nuevo", "{npreciodes:2}"}}),
                       gap(1)},
            .columns = {column("ccodbodega", "Bodega"), column("cdesbodega", "Descripción de la bodega"),
                        quantity("nexistante", "Existencia"), column("ccuentacon", "Cuenta contable")},
            .total = {},
            .footer = {gap(12), signatures({"Elaborado por", "Revisado por"})}};
}

} // namespace

Report costNoteVoucher(Session& session, const EntryKey& entry) {
    Report report{.layout = "inreajuste",
                  .values = Row({{"ctipasient", entry.ctipasient}, {"cnumasient", entry.cnumasient}})};
    // A note without an entry wrote no movement; other movements without an entry are not its own.
    if (entry.isEmpty())
        return report;
    report.rows = session.db.query(
        "select m.cnumproduc, p.cnomproduc, m.ccodmovinv, t.cdesmovimi, m.ctipodocum, m.dfechamovi, m.ncantidad, "
        "m.ccodbodega, b.cdesbodega, m.npreciouni, m.npreciotot, m.nexistante, m.nexistdesp, m.nprecioant, "
        "m.npreciodes, m.ctipasient, m.cnumasient, m.ccuentacon, m.cdescripci, m.ccodigousu, t.ctipoperad "
        "from inmovinven m join intipmovin t on t.ccodmovinv = m.ccodmovinv "
        "join inproducto p on p.cnumproduc = m.cnumproduc join inbodegas b on b.ccodbodega = m.ccodbodega "
        "where m.ctipasient = :type and m.cnumasient = :number order by m.cllavedocu",
        {{"type", entry.ctipasient}, {"number", entry.cnumasient}});
    if (!report.rows.empty()) {
        // The kind of note comes from the movement type's operation: "E" reads as a debit and any
        // other value as a credit. One row is enough, as the posting gives all its movements the
        // same type.
        const bool debit = report.rows.front().text("ctipoperad") == "E";
        report.values.set("vlcc_tiponota", debit ? "débito" : "crédito");
    }
    return report;
}

void printCostNote(Session& session, const EntryKey& entry) {
    Report voucher;
    try {
        voucher = costNoteVoucher(session, entry);
    } catch (const DbError& error) {
        session.user.tell(recordedRefusal(session, error, stop("Error al emitir reporte.", "Error")).message);
        return;
    }
    if (voucher.rows.empty()) {
        session.user.tell({"No existen datos para imprimir", Icon::Warning});
        return;
    }
    param_impresion(session, std::move(voucher));
}

std::vector<Layout> costNoteLayouts() {
    return {voucherLayout()};
}

} // namespace nivar
