/*
 * Reads requisitions and requests back from the database for the search dialogs, the requisition
 * screen and the printed form; every statement here is a select. Saved requisitions live in twin
 * tables, one for the open period and one for the closings, so their queries are written once as a
 * lambda that overBothPeriods runs over both. Lines are not kept with the header: they are rebuilt
 * from the requisition's stock movements, while a request's lines come from its own table. Both
 * loaders fill the same LoadedRequisition, so a screen can take either. Printing runs its own
 * joined query, whose column names the layout's placeholders must match.
 */
#include "inventory/requisition_print.h"

#include "base/texts.h"
#include "core/report_query.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "stock/history_twins.h"
#include "stock/movements.h"

namespace nivar {

/// Installations whose requisitions name the cost centres of the distribution by department.
NIVAR_QUIRK(requisitionsByDepartment, "0143");
/// Installations whose closed requisitions are shown for six months back.
NIVAR_QUIRK(requisitionHistoryOfSixMonths, "0044");
/// The suite's variant whose requisition lines keep to movements of a saved header, which names their concept, and
/// whose print names the cost centres of the distribution by department in both periods.
NIVAR_QUIRK(requisitionLinesByHeader, "004401");

namespace {

using namespace banded;

// The open table first, the closings' second; `in(requisitions)` gives the name that fits the half
// being built.
const HistoryTwins requisitions{"inrequisic", "inhrequisi"};
// Looked up in the catalogue and also put into the statement's text by cargar_solicitud, so both
// uses must keep the same name.
constexpr auto stockFunction = "FUN_SEL_Inventario_ExistActual_Filter";

// Shared by saved requisitions and requests, so both queries must select these exact names, with
// aliases where the table's column differs. Only `nexistenci` changes its meaning: the stock after
// the movement for a saved line, the current stock for a request's. `imported` stays false, since
// these lines come from the database.
RequisitionLine lineOf(const Row& row) {
    return {.cdesbodega = row.text("cdesbodega"),
            .cnomproduc = row.text("cnomproduc"),
            .cdescgasto = row.text("cdescgasto"),
            .cnomunidad = row.text("cnomunidad"),
            .ncantidad = row.number("ncantidad"),
            .npreciouni = row.number("npreciouni"),
            .npreciotot = row.number("npreciotot"),
            .ccodbodega = row.text("ccodbodega"),
            .cnumproduc = row.text("cnumproduc"),
            .cconcgasto = row.text("cconcgasto"),
            .cunimedida = row.text("cunimedida"),
            .ccuentacon = row.text("ccuentacon"),
            .nexistenci = row.number("nexistenci"),
            .ccuentabod = row.text("ccuentabod")};
}

} // namespace

Lookup requisitionLookup(Session& session, bool centreConsecutive) {
    // The join below is an inner one, so a requisition whose centre is missing from the chosen
    // table does not appear in the search. The choice holds for both periods here, whereas
    // requisitionPrintRows decides it for each half.
    const QString centres = session.fnc_eselcliente(requisitionsByDepartment) ? "cocentcdep" : "cocentcost";
    const Sql both = overBothPeriods([&](const PeriodTables& in) {
        return Sql("select distinct r.nconsrequi, r.cconsecuti, c.cdescentro, r.dfecharequ, r.cnomretira from " +
                   in(requisitions) + " r join " + centres + " c on c.ccodcentro = r.ccodcentro");
    });
    // The union is wrapped as `q` because the columns, and the search made on them, need one
    // source with one alias. With centre consecutives the first column shows those, but `ckey`
    // still carries `nconsrequi`, the number that the loaders and the print take.
    return {.title = "Buscar requisición",
            .source = "(" + both + ") q",
            .columns = {{centreConsecutive ? "q.cconsecuti" : "q.nconsrequi", "Requisición", 100},
                        {"q.cdescentro", "Centro de Costo", 130},
                        // Wide enough for a whole date in the program's font.
                        {"q.dfecharequ", "Fecha", 90},
                        {"q.cnomretira", "Retirado por", 130},
                        {"q.nconsrequi as ckey", "Cod. Requisición", 60}},
            .initialOrder = 1};
}

// Gives an empty vector, not an error, when no movement matches.
std::vector<RequisitionLine> requisitionLines(Session& session, qint64 number) {
    const bool byHeader = session.fnc_eselcliente(requisitionLinesByHeader);
    const bool sixMonths = session.fnc_eselcliente(requisitionHistoryOfSixMonths);
    // The movements are matched by document type and number together, through their document key,
    // unlike the print, which filters on the two columns.
    const QString key = requisitionMovementKey("RE", number);
    const Sql both = overBothPeriods(
        [&](const PeriodTables& in) {
            // The alias `r` exists only when `byHeader` adds its join below, so the header's own
            // text may be named only under that condition. Otherwise the description comes from
            // the concepts table, and a line without a known concept gets an empty text instead of
            // null.
            const QString conceptText =
                byHeader && !in.history() ? "coalesce(r.cdescgasto, '')" : "coalesce(g.cdescgasto, '')";
            // `period` is 0 for the open half and 1 for the history, which makes the final order
            // put open rows first. The concept is left joined so that a line without one is kept;
            // warehouse, unit and product must exist or the line drops out.
            Sql half("select b.cdesbodega, p.cnomproduc, " + conceptText +
                         " as cdescgasto, u.cnomunidad, m.ncantidad, m.npreciouni, m.npreciotot, m.ccodbodega, "
                         "m.cnumproduc, m.cconcgasto, m.cunimedida, m.ccuentacon, m.nexistdesp as nexistenci, "
                         "b.ccuentacon as ccuentabod, " +
                         QString(in.history() ? "1" : "0") + " as period from " + in(movementTwins) +
                         " m join inbodegas b on b.ccodbodega = m.ccodbodega "
                         "join inunidades u on u.cunimedida = m.cunimedida "
                         "join inproducto p on p.cnumproduc = m.cnumproduc "
                         "left join cocongasto g on g.cconcgasto = m.cconcgasto" +
                         (byHeader ? " join inrequisic r on r.cnumasient = m.cnumasient and r.ctipasient = m.ctipasient"
                                   : ""),
                     {});
            // Must follow the joins and come before the date condition, which begins with "and"
            // and relies on this "where".
            half += Sql(" where m.cllavedocu = :key", {{"key", key}});
            // Limits the history half only; open movements show whatever their date. The header
            // query of cargar_requisicion has no such limit, so a closed requisition with older
            // movements still loads its header, but without those lines.
            if (sixMonths && in.history())
                half += " and m.dfechamovi >= " + dialect::monthsAgo(6);
            return half;
        },
        "period, cnumproduc, ccodbodega");
    std::vector<RequisitionLine> lines;
    for (const Row& row : session.db.query(both))
        lines.push_back(lineOf(row));
    return lines;
}

// Tells the user itself when nothing is found, so a caller given nullopt has only to stop.
std::optional<LoadedRequisition> cargar_requisicion(Session& session, qint64 number) {
    const Table headers = session.db.query(overBothPeriods(
        [&](const PeriodTables& in) {
            // The user is left joined so that a requisition whose creator is no longer listed
            // still loads, with an empty name. The history half puts the literal 'H' in place of a
            // stored state, which is how the screen knows a closed requisition.
            return Sql("select r.nconsrequi, r.dfecharequ, r.ccodcentro, r.cnotarequi, r.cnomretira, r.ccodigousu, " +
                           QString(in.history() ? "'H'" : "r.cstatusreq") +
                           " as cstatusreq, r.ctipasient, r.cnumasient, r.cconsecuti, coalesce(u.cnomusuari, '') as "
                           "cnomusuari, " +
                           (in.history() ? "1" : "0") + " as period from " + in(requisitions) +
                           " r left join geadminusu u on u.ccodigousu = r.ccodigousu where r.nconsrequi = :number",
                       {{"number", number}});
        },
        "period"));
    if (headers.empty()) {
        session.user.tell({"No ha sido posible cargar la requisición seleccionada", Icon::Warning});
        return std::nullopt;
    }
    // Rows are ordered by `period`, so if both tables hold the number the open one (0) wins over
    // the history (1).
    const Row& row = headers.front();
    LoadedRequisition loaded{.header = {.nconsrequi = row.integer("nconsrequi"),
                                        .dfecharequ = row.dateTime("dfecharequ"),
                                        .ccodcentro = row.text("ccodcentro"),
                                        .cnotarequi = row.text("cnotarequi"),
                                        .cnomretira = row.text("cnomretira"),
                                        .ccodigousu = row.text("ccodigousu"),
                                        .cnomusuari = row.text("cnomusuari"),
                                        .cstatusreq = row.text("cstatusreq"),
                                        .entry = {row.text("ctipasient"), row.text("cnumasient")},
                                        .cconsecuti = row.text("cconsecuti")}};
    loaded.lines = requisitionLines(session, number);
    return loaded;
}

Table requisitionPrintRows(Session& session, qint64 number, bool centreConsecutive) {
    const bool department = session.fnc_eselcliente(requisitionLinesByHeader);
    // Both branches give text, so the column has one type whichever is chosen. The consecutive is
    // cut to its last ten characters: "000010000000042" prints as "0000000042", while number 42
    // without consecutives prints as "42".
    const QString shownNumber = centreConsecutive ? "right(r.cconsecuti, 10)" : "cast(r.nconsrequi as varchar)";
    return session.db.query(overBothPeriods(
        [&](const PeriodTables& in) {
            // For example, an installation with only `requisitionsByDepartment` reads `cocentcdep`
            // for an open requisition and `cocentcost` for a closed one; with
            // `requisitionLinesByHeader` both halves read `cocentcdep`.
            const bool byDepartment =
                department || (!in.history() && session.fnc_eselcliente(requisitionsByDepartment));
            // Each row repeats the header's columns beside its line, because the layout fills
            // title, facts and columns from this one table. The 'RE' condition leaves out the "AR"
            // rows that a voiding adds, so a voided requisition prints its original quantities
            // once, with `cusuaanula` naming who voided it. The unit's name is taken through the
            // product here, not through the movement as in requisitionLines. All joins are inner:
            // a row prints only if its centre, product, unit, warehouse and user are found.
            return Sql("select " + shownNumber +
                           " as nconsrequi, r.dfecharequ, r.ccodcentro, r.cnotarequi, r.cnomretira, r.ccodigousu, " +
                           QString(in.history() ? "'H'" : "r.cstatusreq") +
                           " as cstatusreq, r.ctipasient, r.cnumasient, r.cusuaanula, c.cdescentro, m.ncantidad, "
                           "p.cnomproduc, un.cnomunidad, m.npreciouni, m.npreciotot, b.cdesbodega, m.ccodbodega, "
                           "u.cnomusuari from " +
                           in(movementTwins) + " m join " + in(requisitions) +
                           " r on r.nconsrequi = m.nconsrequi join " + (byDepartment ? "cocentcdep" : "cocentcost") +
                           " c on c.ccodcentro = r.ccodcentro join inproducto p on p.cnumproduc = m.cnumproduc "
                           "join inunidades un on un.cunimedida = p.cunimedida "
                           "join inbodegas b on b.ccodbodega = m.ccodbodega "
                           "join geadminusu u on u.ccodigousu = r.ccodigousu "
                           "where m.nconsrequi = :number and m.ctipodocum = 'RE'",
                       {{"number", number}});
        },
        "cnomproduc"));
}

void printRequisition(Session& session, qint64 number, bool centreConsecutive) {
    // Zero is the default number of an empty RequisitionHeader, so this catches a screen with
    // nothing loaded before any query runs.
    refuseIf(number == 0, Message("No ha seleccionado la requisición", Icon::Warning));
    // The layout's name must be one that requisitionLayouts declares.
    param_impresion(session,
                    {.layout = "inrerequis", .rows = requisitionPrintRows(session, number, centreConsecutive)});
}

// The names in braces and in the columns are the aliases of requisitionPrintRows; renaming one
// there means renaming it here. `{nconsrequi}` is therefore the text already chosen there, number
// or consecutive. Only the total cost is summed: lines of 30.00 and 12.50 close with 42.50.
std::vector<Layout> requisitionLayouts() {
    return {{.names = {"inrerequis"},
             .title = "Requisición de mercadería No. {nconsrequi}",
             .header = {facts({{"Fecha", "{dfecharequ}"},
                               {"Centro de costo", "{ccodcentro} {cdescentro}"},
                               {"Retirado por", "{cnomretira}"},
                               {"Estado", "{cstatusreq}"},
                               {"Asiento contable", "{ctipasient} {cnumasient}"},
                               {"Creado por", "{cnomusuari}"},
                               {"Anulado por", "{cusuaanula}"},
                               {"Observaciones", "{cnotarequi}"}})},
             .columns = {column("cdesbodega", "Bodega"), column("cnomproduc", "Producto"),
                         column("cnomunidad", "Unidad"), quantity("ncantidad", "Cantidad"),
                         amount("npreciouni", "Costo unitario"), amount("npreciotot", "Costo total").total()},
             .total = "Total de la requisición",
             .footer = {gap(12), signatures({"Entregado por", "Recibido por"})}}};
}

// Processing a request marks it "N", so it leaves this list, which keeps to state 'S'.
Lookup requestLookup() {
    return {.title = "Buscar solicitud de  requisición",
            .source = "inrequisol s join cocentcost c on c.ccodcentro = s.codcentsol",
            .columns = {{"s.nconsresol", " Solic. Requisición", 87},
                        {"c.cdescentro", "Centro de Costo", 130},
                        {"s.dfechasoli", "Fecha Solic.", 140},
                        {"s.cnomretsol", "Retirar por", 130}},
            .filter = "s.cstatussol = 'S'",
            .initialOrder = 1};
}

// Loads a request in any state, since only the search filters on it; the caller can read the state
// in `cstatusreq`. The entry and the consecutive stay empty, as the query selects neither for a
// request.
std::optional<LoadedRequisition> cargar_solicitud(Session& session, qint64 number) {
    const std::optional<Row> request =
        session.db.row("select s.nconsresol, s.dfechasoli, s.codcentsol, s.cnotaresol, s.cnomretsol, s.ccodigousu, "
                       "s.cstatussol, coalesce(u.cnomusuari, '') as cnomusuari from inrequisol s "
                       "left join geadminusu u on u.ccodigousu = s.ccodigousu where s.nconsresol = :number",
                       {{"number", number}});
    if (!request) {
        session.user.tell({"No ha sido posible cargar la solicitud de requisición", Icon::Warning});
        return std::nullopt;
    }
    // The request's columns have their own names, and are mapped here onto the requisition's:
    // `nconsresol` becomes `nconsrequi`, the number that the processed requisition will also
    // carry.
    LoadedRequisition loaded{.header = {.nconsrequi = request->integer("nconsresol"),
                                        .dfecharequ = request->dateTime("dfechasoli"),
                                        .ccodcentro = request->text("codcentsol"),
                                        .cnotarequi = request->text("cnotaresol"),
                                        .cnomretira = request->text("cnomretsol"),
                                        .ccodigousu = request->text("ccodigousu"),
                                        .cnomusuari = request->text("cnomusuari"),
                                        .cstatusreq = request->text("cstatussol")}};
    // Naming a function that the database lacks would make the whole statement fail, so the lines
    // then load with a stock of 0. A zero on screen can thus mean either no stock or no function
    // to ask.
    const QString stock = session.catalogue.fnc_existefnc(stockFunction)
                              ? QString(stockFunction) + "(l.cnumproduc, l.ccodbodega)"
                              : QString("0");
    // `nidlinea` fixes the order of the lines. The stock is a reading made at load time for
    // display; the posting checks each line again against the locked stock.
    for (const Row& row : session.db.query(
             "select b.cdesbodega, p.cnomproduc, coalesce(g.cdescgasto, '') as cdescgasto, u.cnomunidad, l.ncantidad, "
             "l.npreciouni, l.npreciotot, l.ccodbodega, l.cnumproduc, l.cconcgasto, l.cunimedida, l.ccuentacon, " +
                 stock +
                 " as nexistenci, b.ccuentacon as ccuentabod from inmovsolre l "
                 "join inproducto p on p.cnumproduc = l.cnumproduc join inbodegas b on b.ccodbodega = l.ccodbodega "
                 "join inunidades u on u.cunimedida = l.cunimedida left join cocongasto g on g.cconcgasto = "
                 "l.cconcgasto where l.nconsresol = :number order by l.nidlinea",
             {{"number", number}}))
        loaded.lines.push_back(lineOf(row));
    return loaded;
}

} // namespace nivar
