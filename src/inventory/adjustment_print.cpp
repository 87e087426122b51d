/*
 * Finds a posted inventory adjustment again by its entry's type and number, either to load it back
 * into the form or to print it. Both paths read inmovinven through the shared movementRows joins
 * and entryBindings, and both keep the order of the movement keys. For a print, adjustmentReport
 * reads the rows, lays the edited figures from the screen over them where that applies, and names
 * one of the two layouts; imprimir passes the result to the report dialog. The layouts refer to
 * query columns and report values by name, so the queries, adjustmentReport and the layouts must
 * change together.
 */
#include "inventory/adjustment_print.h"

#include "core/reports.h"
#include "core/session_core.h"
#include "inventory/inventory_quirks.h"

namespace nivar {
namespace {

using namespace banded;

// The inner join drops a movement whose product is not in inproducto, while the left joins keep
// one whose warehouse or movement type is missing and leave those columns null. The text ends in a
// space because callers append their own joins or conditions to it.
const QString movementRows = "inmovinven m join inproducto p on p.cnumproduc = m.cnumproduc "
                             "left join inbodegas b on b.ccodbodega = m.ccodbodega "
                             "left join intipmovin t on t.ccodmovinv = m.ccodmovinv ";

// The names must match the :type and :number parameters in the queries of both printRows and
// loadAdjustment.
Bindings entryBindings(const EntryKey& entry) {
    return {{"type", entry.ctipasient}, {"number", entry.cnumasient}};
}

// Selects the columns that the two layouts name, plus a zero nmodiprec that no table supplies.
// That column gives takeEditedLines a place for the modified amount and stays at zero when no cost
// was edited.
Table printRows(Session& session, const EntryKey& entry) {
    return session.db.orSay(stop("Error al emitir reporte.", "Error"))
        .query("select m.cnumproduc, p.cnomproduc, m.ccodmovinv, t.cdesmovimi, m.ctipodocum, m.dfechamovi, "
               "m.ncantidad, m.ccodbodega, b.cdesbodega, m.npreciouni, m.npreciotot, m.nexistante, m.nexistdesp, "
               "m.nprecioant, m.npreciodes, m.ctipasient, m.cnumasient, m.ccuentacon, m.nmtoimpues, m.cdescripci, "
               "m.ccodigousu, m.clote, t.ctipoperad, m.cnumeroncr, m.cconseajus, "
               "cast(0 as numeric(15, 2)) as nmodiprec from " +
                   movementRows + "where m.ctipasient = :type and m.cnumasient = :number order by m.cllavedocu",
               entryBindings(entry));
}

/// Where the cost of exits was edited, the print shows the figures of the lines on the screen.
void takeEditedLines(Table& rows, const std::vector<AdjustmentEntryLine>& lines) {
    // Rows are matched to screen lines by product code. A posted row whose product is not among
    // the lines keeps all its posted figures.
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QString product = rows[index].text("cnumproduc");
        const auto line = std::ranges::find_if(
            lines, [&](const AdjustmentEntryLine& each) { return each.line.cnumproduc == product; });
        if (line == lines.end())
            continue;
        // The quantity comes from the posted row, not from the screen line, so the amount below
        // follows what was really moved.
        const Decimal quantity = rows[index].number("ncantidad");
        // The percentage of the edited cost, times the quantity, rounded to two decimals only at
        // the end. With 13 percent, a cost of 200 and a quantity of 5, it is 13 * 200 / 100 * 5 =
        // 130.00.
        rows.set(index, "nmodiprec", (line->line.nmtoimpues * line->npreciodes / 100 * quantity).rounded(2));
        rows.set(index, "npreciodes", line->npreciodes);
        // The line's total with its percentage replaces the posted total, so the layouts' "Total"
        // column and its sum show the edited figures. The unit cost column, npreciouni, is not
        // touched.
        rows.set(index, "npreciotot", line->ntotalaju);
        rows.set(index, "nprecioant", line->nprecioant);
    }
}

// Shared by both layouts. Names that begin with vlcc_ are filled from the values that
// adjustmentReport sets; the others are columns selected by printRows.
Blocks heading() {
    return {facts({{"Asiento", "{ctipasient} {cnumasient}"},
                   {"Tipo de ajuste", "{vlcc_tipoajuste}"},
                   {"Tipo de movimiento", "{ccodmovinv} {cdesmovimi}"},
                   {"Bodega", "{ccodbodega} {cdesbodega}"},
                   {"Fecha", "{dfechamovi}"},
                   {"Cuenta contable", "{vlcc_cctamovim}"},
                   {"Número de NC", "{cnumeroncr}"},
                   {"Consecutivo interno", "{cconseajus}"},
                   {"Registrado por", "{ccodigousu}"},
                   {"Observaciones", "{cdescripci}"},
                   {"Proveedor", "{vlcc_proveedor}"}})};
}

// Both sentences come from adjustmentReport and are empty text when no cost was edited or no
// supplier note applies.
Blocks closing() {
    return {paragraph("{vlcc_descrip}").muted(), paragraph("{vlcc_mensaje}"), gap(12),
            signatures({"Elaborado por", "Autorizado por"})};
}

// The short form, with quantities, unit cost and stock before and after. Its name must equal the
// layout that adjustmentReport gives for report type 1.
Layout firstDetail() {
    return {.names = {"inreajulot"},
            .title = "Ajuste de inventario",
            .header = heading(),
            .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"), column("clote", "Lote"),
                        quantity("ncantidad", "Cantidad"), amount("npreciouni", "Costo unitario"),
                        amount("npreciotot", "Total").total(), quantity("nexistante", "Existencia anterior"),
                        quantity("nexistdesp", "Existencia posterior")},
            .total = "Total del ajuste",
            .footer = closing()};
}

// The form for report type 2, on landscape paper because it adds the cost before and after, the
// percentage and the modified amount to the columns of the short form.
Layout secondDetail() {
    return {.names = {"inreajulot1"},
            .title = "Ajuste de inventario, detalle de costos",
            .paper = landscape,
            .header = heading(),
            .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"), column("clote", "Lote"),
                        quantity("ncantidad", "Cantidad"), quantity("nexistante", "Exist. anterior"),
                        quantity("nexistdesp", "Exist. posterior"), amount("nprecioant", "Costo anterior"),
                        amount("npreciouni", "Costo unitario"), amount("npreciodes", "Costo posterior"),
                        amount("nmtoimpues", "% Interés"),
                        amount("nmodiprec", "Monto modificado").total().when([](const Scope& report) {
                            // The column appears only when adjustmentReport found edited lines to
                            // apply; otherwise every nmodiprec would be the query's zero.
                            return report["vlcl_descrip"].yes();
                        }),
                        amount("npreciotot", "Total").total()},
            .total = "Total del ajuste",
            .footer = closing()};
}

} // namespace

// The list has a row for each movement, so an adjustment of three lines appears three times, and
// choosing any of them leads to the same entry. The inner joins leave out movements whose product
// or warehouse is not found.
Lookup adjustmentLookup() {
    return {.title = "Buscar Movimientos",
            .source = "inmovinven m join inproducto p on p.cnumproduc = m.cnumproduc "
                      "join inbodegas b on b.ccodbodega = m.ccodbodega",
            .columns = {{"m.cnumproduc", "Código del producto", 120},
                        {"p.cnomproduc", "Nombre del producto", 350},
                        {"b.cdesbodega", "Bodega", 320},
                        {"m.dfechamovi", "Fecha", 105},
                        {"m.cllavedocu", "Documento", 130},
                        {"m.cnumasient", "N. Asiento", 120},
                        {"m.ctipasient", "Tipo", 60}},
            // Rows that no posting numbered (the opening stock's) belong to no adjustment that can be loaded.
            .filter = "m.ctipodocum = 'AJ' and m.cnumasient <> ''",
            .initialOrder = 6};
}

// Reads the entry's rows of kind "AJ", turns each into a form line, then takes the header fields
// from the first row.
LoadedAdjustment loadAdjustment(Session& session, const EntryKey& entry) {
    const Table rows =
        session.db.orSay(stop("Se produjo una inconsistencia al consultar los datos", "Mensaje del Sistema"))
            .query("select m.cnumproduc, p.cnomproduc, p.nimpuestos, m.ncantidad, m.cunimedida, "
                   "u.cnomunidad, m.ccodmovinv, m.dfechamovi, m.ccodbodega, b.cdesbodega, "
                   "m.npreciouni, m.nexistante, m.nexistdesp, m.nprecioant, m.npreciodes, "
                   "m.cllavedocu, m.ccuentacon, m.cdescripci, m.nmtoimpues, m.cconseajus, "
                   "m.cnumeroncr, m.clote, m.npreciotot, t.ctipoperad from " +
                       movementRows +
                       "left join inunidades u on u.cunimedida = m.cunimedida where m.ctipasient = "
                       ":type and m.cnumasient = :number and m.ctipodocum = 'AJ' order by "
                       "m.cllavedocu",
                   entryBindings(entry));
    LoadedAdjustment loaded{.entry = entry};
    // These installations get the percentage the product has now, from inproducto, instead of the
    // one stored with the movement. If a product has gone from 10 to 13 since the posting, the
    // loaded line shows 13.
    const bool currentPercent = session.fnc_eselcliente(adjustmentDebitNotes);
    for (const Row& row : rows) {
        // The row's npreciotot fills both npreciotot and ntotalaju. Fields not named here, such as
        // the cost centre, keep their defaults.
        loaded.lines.push_back(
            {.line = {.cnumproduc = row.text("cnumproduc"),
                      .cdescprodu = row.text("cnomproduc"),
                      .clote = row.text("clote"),
                      .cunimedida = row.text("cunimedida"),
                      .ncantidad = row.number("ncantidad"),
                      .npreciouni = row.number("npreciouni"),
                      .nmtoimpues = currentPercent ? row.number("nimpuestos") : row.number("nmtoimpues")},
             .cnommedida = row.text("cnomunidad"),
             .ccodmovinv = row.text("ccodmovinv"),
             .dfechamovi = row.date("dfechamovi"),
             .ccodbodega = row.text("ccodbodega"),
             .cdescbodega = row.text("cdesbodega"),
             .nexistante = row.number("nexistante"),
             .nexistdesp = row.number("nexistdesp"),
             .nprecioant = row.number("nprecioant"),
             .npreciodes = row.number("npreciodes"),
             .npreciotot = row.number("npreciotot"),
             .ntotalaju = row.number("npreciotot"),
             .ccuentacon = row.text("ccuentacon"),
             .cdescripci = row.text("cdescripci"),
             .cllavedocu = row.text("cllavedocu"),
             .cconseajus = row.text("cconseajus")});
    }
    // An entry without rows gives back its key with no lines and directionKnown false. The return
    // must come before rows.front(), which needs at least one row.
    if (rows.empty())
        return loaded;
    const Row& first = rows.front();
    // The operator is null when the left join found no movement type. The direction then falls
    // back to Entry, and this flag tells the caller not to rely on it.
    loaded.directionKnown = !first["ctipoperad"].isNull();
    loaded.direction = first.text("ctipoperad") == "S" ? StockDirection::Exit : StockDirection::Entry;
    loaded.ccodmovinv = first.text("ccodmovinv");
    loaded.ccodbodega = first.text("ccodbodega");
    loaded.cdesbodega = first.text("cdesbodega");
    loaded.cnumnoncre = first.text("cnumeroncr");
    loaded.cdescripci = first.text("cdescripci");
    loaded.cconseajus = first.text("cconseajus");
    return loaded;
}

std::optional<Report> adjustmentReport(Session& session, const AdjustmentPrint& print) {
    // Checked before any query, so a print with no type chosen costs no database access and ends
    // in silence.
    if (print.reportType != 1 && print.reportType != 2)
        return std::nullopt;
    // An empty entry gives an empty table without a query and is then treated like an entry that
    // has no rows.
    Table rows = print.entry.isEmpty() ? Table() : printRows(session, print.entry);
    const bool supplierNotes = session.fnc_eselcliente(adjustmentDebitNotes);
    // All three conditions are needed: the installation's feature, lines handed over by the form,
    // and posted rows to lay them on. The same flag later controls the explanatory sentence and
    // the modified amount column.
    const bool edited = supplierNotes && print.editedLines && !rows.empty();
    if (edited)
        takeEditedLines(rows, *print.editedLines);
    QString supplier, sentence;
    // A supplier passed in by an installation without the feature is ignored, which leaves the
    // heading's supplier and the closing sentence empty.
    if (supplierNotes && print.supplier) {
        supplier = (print.supplier->first + " " + print.supplier->second).trimmed();
        sentence = "Se crea nota de débito al proveedor " + supplier + " por la totalidad del ajuste.";
    }
    if (rows.empty()) {
        // Only the second report type complains about missing rows; the first returns nothing and
        // the print is quietly skipped.
        refuseIf(print.reportType == 2, "No existen datos para imprimir");
        return std::nullopt;
    }
    // Any operator other than "S", including that of a movement type that was not found, prints as
    // "Entrada", the same default that loadAdjustment uses.
    const QString direction = rows.front().text("ctipoperad") == "S" ? "Salida" : "Entrada";
    // The layout is chosen by name, so these two strings must stay equal to the names in
    // firstDetail and secondDetail.
    return Report{.layout = print.reportType == 1 ? "inreajulot" : "inreajulot1",
                  .rows = rows,
                  .values = Row({{"vlcc_cctamovim", print.vlcc_cctamovim},
                                 {"vlcc_tipoajuste", direction},
                                 {"vlcc_descrip",
                                  edited ? "Si el precio de costo fue modificado esté no varía el precio de costo "
                                           "actual es utilizado únicamente para el registro del ajuste de "
                                           "inventario actual"
                                         : ""},
                                 {"vlcl_descrip", edited},
                                 {"vlcc_mensaje", sentence},
                                 {"vlcc_proveedor", supplier}})};
}

void imprimir(Session& session, const AdjustmentPrint& print) {
    // No report means nothing is sent to the dialog. A refusal from adjustmentReport passes
    // through to the caller.
    if (std::optional<Report> report = adjustmentReport(session, print))
        param_impresion(session, std::move(*report));
}

std::vector<Layout> adjustmentLayouts() {
    return {firstDetail(), secondDetail()};
}

} // namespace nivar
