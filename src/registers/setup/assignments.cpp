/*
 * Describes the lists of items allowed to a register as data, and reads and saves any of them with
 * one pair of functions. `assignmentCandidates` builds a query from the description and returns
 * each candidate with its tick; the caller lets the ticks be changed and hands the table back to
 * `saveAssignments`, which replaces the owner's links. The two must agree on the columns `code`,
 * `seleccion` and `cmodifica`.
 */
#include "registers/setup/assignments.h"

#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar::setup {

// Three of these lists share one caption and two share another, so a list is told apart by its
// `form`. A list without `family` belongs to the shop's registers.
const std::vector<AssignmentList>& assignmentLists() {
    static const std::vector<AssignmentList> lists{
        {.form = "fafplincaj",
         .caption = "Líneas de créditos por caja",
         .table = "falineaxca",
         .item = "ccodigolin",
         .source = "crcodlinea",
         .description = "cdetalleli",
         .filter = "cligafactu = 'S'",
         .headings = {"Línea de Crédito", "ID Línea", "Sel."}},
        {.form = "fafpcxccaj",
         .caption = "Líneas de créditos por caja",
         .table = "factacoxca",
         .item = "cidlinea",
         .source = "cclineas",
         .description = "cdelinea",
         .filter = "cligafactu = 'S'",
         .headings = {"Línea de Crédito", "ID Línea", "Sel."},
         .failureTitle = "Mensaje del sistema"},
        {.form = "fafppagxca",
         .caption = "Formas de pago por caja",
         .table = "fapagoxcaj",
         .item = "ccodformpa",
         .source = "faformapag",
         .description = "cdetformpa",
         .headings = {"Forma de pago", "ID", "Sel."},
         .noCandidates =
             "No estàn definidas las formas de pago.\nDebe ejecutar la opción de DEFINICIÓN DE FORMAS DE PAGO"},
        {.form = "fafpbodxca",
         .caption = "Bodegas por caja",
         .table = "fabodexcaj",
         .item = "ccodbodega",
         .source = "inbodegas",
         .description = "cdesbodega",
         .headings = {"Bodega", "ID", "Sel."},
         .noCandidates = "No están definidas las bodegas.\nDebe ejecutar la opción de DEFINICIÓN DE BODEGAS"},
        {.form = "fafprodcaj",
         .caption = "Productos por caja",
         .table = "faprodxcaj",
         .item = "ccoddeducc",
         .source = "decdeducci",
         .description = "cdesdeducc",
         .filter = "cutilfactu = 'S'",
         .headings = {"Producto", "ID Producto", "Sel."}},
        {.form = "fafpderanu",
         .caption = "Derechos de Anulación de Facturas",
         .table = "faderanufa",
         .item = "ccodigousu",
         .source = "geadminusu",
         .description = "cnomusuari",
         .filter = "ctipusario = 'A' or ccodigousu in (select r.ccodigousu from gederefact r)",
         .headings = {"Usuario", "ID", "Sel."},
         .noCandidates = "No están definidos los usuarios de facturación."},
        {.form = "fpfplincaj",
         .caption = "Líneas de créditos por caja",
         .table = "fplineaxca",
         .item = "ccodigolin",
         .source = "crcodlinea",
         .description = "cdetalleli",
         .filter = "cligafactu = 'S'",
         .headings = {"Línea de Crédito", "ID Línea", "Sel."},
         .family = &ticketRegisters()},
        // Ticket sales are paid in cash or on credit.
        {.form = "fpfppagxca",
         .caption = "Formas de pago por caja",
         .table = "fppagoxcaj",
         .item = "ccodformpa",
         .source = "faformapag",
         .description = "cdetformpa",
         .filter = "ccodformpa in ('01', '99')",
         .headings = {"Forma de pago", "ID", "Sel."},
         .noCandidates =
             "No estàn definidas las formas de pago.\nDebe ejecutar la opción de DEFINICIÓN DE FORMAS DE PAGO",
         .family = &ticketRegisters()},
    };
    return lists;
}

// Writes the table that the shop's family names as `extraCashiers`. The restaurant's family copies
// that name and sets `byFurtherCashiers`, so a cashier ticked here may also close registers there.
const AssignmentList& additionalCashiers() {
    static const AssignmentList list{.form = "fafpcjrxca",
                                     .caption = "Cajeros por Cajas",
                                     .table = "facajrxcaj",
                                     .item = "ccodigousu",
                                     .source = "geadminusu",
                                     .description = "cnomusuari",
                                     .filter = "cesungrupo = 'N' and cstatususu = 'A'",
                                     .headings = {"Nombre", "Código", "Incluir"},
                                     .noCandidates = "No están definidos los cajeros.",
                                     .failureTitle = "Mensaje del sistema",
                                     .byCode = true};
    return list;
}

// For the shop's payment forms the tick is `case when ccodformpa in (select a.ccodformpa from
// fapagoxcaj a where a.ccodigocaj = :owner) then 'S' else 'N' end`. Candidates come from the
// source table, so an unlinked item is listed with "N", and a link whose item the filter leaves
// out is not listed at all.
Table assignmentCandidates(Session& session, const AssignmentList& list, const QString& owner) {
    const QString key = list.sourceKey.isEmpty() ? list.item : list.sourceKey;
    // The text ends inside its `where`, so that the second tick can add `and a.… = 'S'` to it. The
    // alias ties the columns to the link table, as the candidates' table may have columns of the
    // same names.
    const QString linked = QString("select a.%1 from %2 a where a.%3 = :owner").arg(list.item, list.table, list.owner);
    QString columns = QString("%1 as description, %2 as code, case when %2 in (%3) then 'S' else 'N' end as seleccion")
                          .arg(list.description, key, linked);
    if (!list.secondTick.isEmpty())
        columns += QString(", case when %1 in (%2 and a.%3 = 'S') then 'S' else 'N' end as cmodifica")
                       .arg(key, linked, list.secondTick);
    Sql select(QString("select %1 from %2").arg(columns, list.source), {{"owner", owner}});
    Sql condition(list.filter);
    if (list.excludesOwner)
        condition = condition && Sql(key + " <> :self", {{"self", owner}});
    const Table candidates = session.db.orSay({"{error}", Icon::Stop, list.failureTitle})
                                 .query(select + where(condition) + (list.byCode ? " order by 2" : " order by 1, 2"));
    // This is a notice and not a refusal: the caller still receives the empty table. A list
    // without a text returns it silently.
    if (candidates.empty() && !list.noCandidates.isEmpty())
        session.user.tell({list.noCandidates, Icon::Stop});
    return candidates;
}

void saveAssignments(Session& session, const AssignmentList& list, const QString& owner, const Table& candidates,
                     const std::optional<PostingRight>& right) {
    // The rows are prepared before the transaction opens, which keeps the owner's row locked for
    // less time. With nothing ticked `links` stays empty, and the owner's old links are still
    // removed.
    std::vector<Values> links;
    for (const Row& candidate : candidates) {
        if (!candidate.yes("seleccion"))
            continue;
        Values link{{list.owner, owner}, {list.item, candidate["code"]}};
        if (!list.secondTick.isEmpty())
            link.push_back({list.secondTick, yesNo(candidate.yes("cmodifica"))});
        links.push_back(link);
    }
    // The lock needs a row that exists even when the owner has no links yet, so it is taken on the
    // owners' table: `facajas` for a shop list, `fpcajas` for a ticket list.
    const QString owners = list.ownerTable.isEmpty() ? list.family->registers : list.ownerTable;
    explaining({"{error}", Icon::Stop, "Error"}, [&] {
        Transaction transaction(session.db);
        requirePostingRight(session, right);
        // Two saves of one owner take turns, so that the later one replaces the earlier.
        session.db.query(
            dialect::locked("select " + list.owner + " from " + owners + where(equal({{list.owner, owner}}))));
        // Removes every link of the owner, including links to items that the filter no longer
        // offers; those are not in `candidates` and so do not come back. This must follow the lock
        // and precede the insertion, which would otherwise meet the old rows.
        session.db.remove(list.table, {{list.owner, owner}});
        session.db.insertAll(list.table, links);
        transaction.commit();
    });
}

} // namespace nivar::setup
