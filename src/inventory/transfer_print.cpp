/*
 * Builds and prints the vouchers of warehouse transfers and of voided transfer requests. Each
 * print function gets a Report from its builder, which pairs heading values with database rows,
 * and hands it to param_impresion; a failed read or an empty result becomes a message to the user,
 * except where the screen's lines can be printed instead. The layout functions describe the pages,
 * and a report finds its page by the name in its layout field. Column names in the queries, keys
 * in the heading values and names in the layouts must therefore agree. For a transfer, sale prices
 * are worked out after the read, on the rows in memory, and the final layout is chosen last.
 */
#include "inventory/transfer_print.h"

#include "catalog/sale_price.h"
#include "core/errors.h"
#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {
namespace {

using namespace banded;

/// Installations that may print a transfer at the sale prices of a price list, and the screen's lines when the entry
/// has no movement rows.
NIVAR_QUIRK(transferVoucherOfLines, "E002");
/// Installations that may print a transfer at the sale prices of a price list.
NIVAR_QUIRK(transferVoucherAtSalePrices, "E033");
/// Installations with their own transfer voucher.
NIVAR_QUIRK(transferVoucherOfFour, "0008");
NIVAR_QUIRK(transferVoucherOfFive, "0044");
/// Installations whose void voucher marks a voided request.
NIVAR_QUIRK(requestVoidMarked, "0336");

// The names in braces are the keys that transferVoucher puts in the report's values, so a key
// renamed there has to be renamed here too.
Blocks transferHeader() {
    return {facts({{"Tipo de movimiento", "{vlcc_codmovi} {vlcc_descripmov}"},
                   {"Bodega de origen", "{vlcc_bodeor} {vlcc_desbodeor}"},
                   {"Bodega destino", "{vlcc_bodedes} {vlcc_describodedes}"},
                   {"Solicitud", "{vlccsolici}"},
                   {"Asiento contable", "{ctipasient} {cnumasient}"},
                   {"Observaciones", "{vlcc_observac}"}}),
            gap(1)};
}

// One page serves five names, so whichever of them layoutOf returns, the columns are the same.
// cbodegamov is not a table column: the query in transferVoucher computes it for each row.
Layout transferLayout() {
    return {.names = {"inreintbod", "inreintbo2", "inreintbo3", "inreintbo4", "inreintbo5"},
            .title = "Movimiento Interbodegas",
            .header = transferHeader(),
            .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"), column("clote", "Lote"),
                        column("cnombcorto", "Unidad"), column("cbodegamov", "Bodega"),
                        quantity("ncantidad", "Cantidad"), quantity("nexistante", "Exist. anterior"),
                        quantity("nexistdesp", "Exist. posterior"), amount("npreciouni", "Precio unit."),
                        amount("npreciotot", "Total")},
            .footer = {gap(12), signatures({"Entregado por", "Recibido por"})}};
}

// The page for the screen's lines, which printTransfer uses when the entry has no movement rows.
// Its columns carry the names of the screen table, such as cdescprodu and cnommedida, where the
// posted voucher has cnomproduc and cnombcorto. It has no accounting entry in the heading and no
// stock before and after, since nothing posted stands behind it.
Layout linesLayout() {
    return {.names = {"inreintpre"},
            .title = "Movimiento Interbodegas (preliminar)",
            .header = {facts({{"Tipo de movimiento", "{vlcc_codmovi} {vlcc_descripmov}"},
                              {"Bodega de origen", "{vlcc_bodeor} {vlcc_desbodeor}"},
                              {"Bodega destino", "{vlcc_bodedes} {vlcc_describodedes}"},
                              {"Solicitud", "{vlccsolici}"},
                              {"Observaciones", "{vlcc_observac}"}}),
                       gap(1)},
            .columns = {column("cnumproduc", "Código"), column("cdescprodu", "Producto"), column("clote", "Lote"),
                        column("cnommedida", "Unidad"), quantity("ncantidad", "Cantidad"),
                        amount("npreciouni", "Precio unit."), amount("npreciotot", "Total")},
            .footer = {gap(12), signatures({"Entregado por", "Recibido por"})}};
}

// The heading keys are those set by requestVoidVoucher. Estado in the heading stays blank unless
// that function marks the request as voided, while the cestadomov column shows the state of each
// row.
Layout voidLayout() {
    return {.names = {"inresolbod"},
            .title = "Solicitud de Movimiento Interbodegas",
            .header = {facts({{"Solicitud", "{vlcc_numdocume}"},
                              {"Tipo de movimiento", "{vlcc_codmov}"},
                              {"Bodega de origen", "{vlcc_codbod} {vlcc_nombodegaorigen}"},
                              {"Bodega destino", "{vlcc_codbodd} {vlcc_nombodegadesti}"},
                              {"Estado", "{vlcc_anulado}"}}),
                       gap(1)},
            .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"),
                        quantity("ncantidad", "Cantidad"), amount("nprecioven", "Precio de venta"),
                        column("cestadomov", "Estado"), column("ccodigousu", "Usuario")},
            .total = {},
            .footer = {gap(12), signatures({"Solicitado por", "Anulado por"})}};
}

// Alias b is the destination warehouse and o the origin, as joined in transferVoucher. nPrecioBase
// repeats the posted unit price under a second name, so it still holds that price after
// repriceAtSale has overwritten npreciouni.
const QString productPrices = "m.npreciouni as nPrecioBase, p.cnomproduc, p.ccodpresup, p.ccodmoneda, p.nimpuestos, "
                              "p.nprecioven, u.cnombcorto, t.cdesmovimi, t.ctipoperad, b.cdesbodega, "
                              "o.cdesbodega as cdesbodego";

// The order of the tests is the rule: an installation with its own voucher gets it at cost and at
// sale prices alike, and the price question matters for the rest. At cost these get inreintbod.
QString layoutOf(Session& session, bool atSalePrices) {
    if (session.fnc_eselcliente(transferVoucherOfFour))
        return "inreintbo4";
    if (session.fnc_eselcliente(transferVoucherOfFive))
        return "inreintbo5";
    if (!atSalePrices)
        return "inreintbod";
    // Sale prices are offered to two groups of installations, so one that is not in the first
    // belongs to the second: E002 gets inreintbo2 and E033 gets inreintbo3.
    return session.fnc_eselcliente(transferVoucherOfLines) ? "inreintbo2" : "inreintbo3";
}

} // namespace

// Fills the heading even when there are no rows, because printTransfer reuses the same report for
// the screen's lines. The layout set here is a default that printTransfer replaces before
// printing. A failed query leaves as a DbError for the caller to handle.
Report transferVoucher(Session& session, const EntryKey& entry, const TransferHeading& heading) {
    Report report{.layout = "inreintbod",
                  .values = Row({{"ctipasient", entry.ctipasient},
                                 {"cnumasient", entry.cnumasient},
                                 {"vlcc_codmovi", heading.ccodmovinv},
                                 {"vlcc_descripmov", heading.cdesmovimi},
                                 {"vlccsolici", heading.solicitud.trimmed()},
                                 {"vlcc_bodeor", heading.ccodbodego},
                                 {"vlcc_desbodeor", heading.cdesbodego},
                                 {"vlcc_bodedes", heading.ccodbodega},
                                 {"vlcc_describodedes", heading.cdesbodega},
                                 {"vlcc_observac", heading.cobservaci.trimmed()},
                                 {"vlcc_nconcsolmi", heading.solicitud.trimmed()},
                                 {"vlcc_nconcmovin", ""},
                                 {"vlcc_llavedocu", heading.requestKey.trimmed()}})};
    // A request on the screen holds no entry number, and no movement row is without one.
    if (entry.cnumasient.trimmed().isEmpty())
        return report;
    // The joins are inner, so a row comes back when its product, unit, movement type and both
    // warehouses exist. Descending quantity puts the receiving row before the issuing one for the
    // same product and date: of 5 and -5, the 5 prints first with the destination in cbodegamov,
    // then the -5 with the origin.
    report.rows = session.db.query(
        "select m.cnumproduc, m.ccodmovinv, m.ctipodocum, m.dfechamovi, m.ncantidad, m.ccodbodega, m.ccodbodego, "
        "m.npreciouni, m.npreciotot, m.nexistante, m.nexistdesp, m.nprecioant, m.npreciodes, m.ctipasient, "
        "m.cnumasient, m.ccuentacon, m.cdescripci, m.ccodigousu, m.clote, m.cobservaci, "
        // Both rows of a line name the destination and the origin; the sign tells whose row it is.
        "case when m.ncantidad < 0 then m.ccodbodego else m.ccodbodega end as cbodegamov, " +
            productPrices +
            " from inmovinven m join inproducto p on p.cnumproduc = m.cnumproduc "
            "join inunidades u on u.cunimedida = p.cunimedida join intipmovin t on t.ccodmovinv = m.ccodmovinv "
            "join inbodegas b on b.ccodbodega = m.ccodbodega join inbodegas o on o.ccodbodega = m.ccodbodego "
            "where m.ctipasient = :type and m.cnumasient = :number "
            "order by m.dfechamovi, m.cnumproduc, m.ncantidad desc",
        {{"type", entry.ctipasient}, {"number", entry.cnumasient}});
    return report;
}

// Works in place on the rows of transferVoucher and needs their ccodmoneda, nprecioant and
// npreciodes columns. The posted prices go into precioventa as its starting amounts, so a second
// run over the same rows would start from sale prices instead of posted ones.
void repriceAtSale(Session& session, Table& rows, const QString& priceList) {
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        const QString product = row.text("cnumproduc");
        const QString currency = row.text("ccodmoneda");
        const Decimal unit = precioventa(session, product, priceList, row.number("npreciouni"), currency);
        // The unit price decides for the whole row: when it is not above zero, the prices before
        // and after are not looked up and become 0, as does the total.
        const bool priced = unit > Decimal();
        const Decimal before =
            priced ? precioventa(session, product, priceList, row.number("nprecioant"), currency) : Decimal();
        const Decimal after =
            priced ? precioventa(session, product, priceList, row.number("npreciodes"), currency) : Decimal();
        // The total keeps the sign of the quantity: a unit price of 12.50 with a quantity of -4
        // gives -50.00.
        const Decimal total = priced ? unit * row.number("ncantidad") : Decimal();
        // The writes come after the last read of the row, since the three prices are both the
        // input and the output of this step.
        rows.set(index, "npreciouni", unit);
        rows.set(index, "nprecioant", before);
        rows.set(index, "npreciodes", after);
        rows.set(index, "npreciotot", total);
    }
}

void printTransfer(Session& session, const EntryKey& entry, const TransferHeading& heading,
                   const PriceListChoice& choosePriceList) {
    const bool offersSalePrices =
        session.fnc_eselcliente(transferVoucherOfLines) || session.fnc_eselcliente(transferVoucherAtSalePrices);
    // The && keeps the question from appearing at installations that do not offer sale prices. It
    // is asked before the rows are read, and the answer takes effect once there are rows to price.
    const bool atSalePrices =
        offersSalePrices &&
        session.user.ask({{"¿Desea imprimir el reporte con precio de venta?", Icon::Question, "Venta"}}) == Answer::Yes;
    Report voucher;
    try {
        voucher = transferVoucher(session, entry, heading);
    } catch (const DbError& error) {
        session.user.tell(
            recordedRefusal(session, error, stop("Se produjo una inconsistencia al emitir reporte.")).message);
        return;
    }
    if (voucher.rows.empty()) {
        if (session.fnc_eselcliente(transferVoucherOfLines)) {
            // The heading values already in the report are kept; the layout and the rows are
            // exchanged together, because the screen's lines have other column names than the
            // movement rows.
            voucher.layout = "inreintpre";
            voucher.rows = heading.lines;
            param_impresion(session, std::move(voucher));
        } else {
            session.user.tell({"No existen datos para imprimir", Icon::Warning});
        }
        return;
    }
    // Stays empty when the user said no, when no chooser was passed in, or when the chooser came
    // back without a list. Testing the function first matters, as calling an empty std::function
    // throws.
    std::optional<QString> priceList;
    if (atSalePrices)
        priceList = choosePriceList ? choosePriceList() : std::nullopt;
    if (priceList)
        repriceAtSale(session, voucher.rows, *priceList);
    // Goes by the list actually chosen and not by the answer to the question: a user who said yes
    // and then went back gets the layout for cost prices, matching rows that were not repriced.
    voucher.layout = layoutOf(session, priceList.has_value());
    param_impresion(session, std::move(voucher));
}

// The state filter lets through pending rows (N) and voided rows (A), so the same voucher can be
// built before or after the void. The values are filled even without rows; printRequestVoid then
// tells the user instead of printing.
Report requestVoidVoucher(Session& session, const QString& key, const QString& ccodmovinv, const QString& ccodbodego) {
    Report report{.layout = "inresolbod"};
    report.rows = session.db.query(
        "select r.cnumproduc, r.ccodmovinv, r.ctipodocum, r.dfechamovi, r.ncantidad, r.ccodbodega, r.ccodbodego, "
        "r.npreciouni, r.npreciotot, r.cllavedocu, r.ccodigousu, r.cestadomov, r.cnombrsoli, r.nconcsolmi, "
        "p.cnomproduc, p.nprecioven, b.cdesbodega from inaumovint r "
        "join inproducto p on p.cnumproduc = r.cnumproduc join inbodegas b on b.ccodbodega = r.ccodbodega "
        "where r.cllavedocu = :key and r.cestadomov in ('N', 'A') and r.ccodmovinv = :type "
        "and r.ccodbodego = :origin order by r.cnumproduc",
        {{"key", key}, {"type", ccodmovinv}, {"origin", ccodbodego}});
    // The destination is not a parameter: it is taken from the first row and stands in the heading
    // for the whole request.
    const QString destination = report.rows.empty() ? QString() : report.rows.front().text("ccodbodega");
    const auto nameOf = [&](const QString& code) {
        return session.db.value("select cdesbodega from inbodegas where ccodbodega = :code", {{"code", code}})
            .text()
            .trimmed();
    };
    // Judged by the first row, which is the one with the lowest product code. The emptiness test
    // has to come before front(), which needs a row.
    const bool voided = session.fnc_eselcliente(requestVoidMarked) && !report.rows.empty() &&
                        report.rows.front().text("cestadomov") == "A";
    report.values = Row({{"vlcc_numdocume", key},
                         {"vlcc_codmov", ccodmovinv},
                         {"vlcc_codbod", ccodbodego},
                         {"vlcc_codbodd", destination},
                         {"vlcc_nombodegaorigen", nameOf(ccodbodego)},
                         {"vlcc_nombodegadesti", nameOf(destination)},
                         {"vlcc_anulado", voided ? "A" : ""}});
    return report;
}

void printRequestVoid(Session& session, const QString& key, const QString& ccodmovinv, const QString& ccodbodego) {
    // One message serves both cases: it goes with the database error into recordedRefusal, and it
    // is shown as it is when the query finds no rows.
    const Message nothing("No se obtuvo la información de la solicitud", Icon::Warning, "Informando");
    Report voucher;
    try {
        voucher = requestVoidVoucher(session, key, ccodmovinv, ccodbodego);
    } catch (const DbError& error) {
        session.user.tell(recordedRefusal(session, error, nothing).message);
        return;
    }
    if (voucher.rows.empty()) {
        session.user.tell(nothing);
        return;
    }
    param_impresion(session, std::move(voucher));
}

// The names in these layouts are the ones the print functions put in a report's layout field; a
// new name returned by layoutOf has to be added here as well.
std::vector<Layout> transferLayouts() {
    return {transferLayout(), linesLayout(), voidLayout()};
}

} // namespace nivar
