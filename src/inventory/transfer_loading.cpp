/*
 * Fills the transfer form from stored documents: a pending request out of inaumovint, or a posted
 * transfer out of inmovinven. Both go through loadDocument, which chooses the table by whether
 * requestKey_ is empty, so loadRequest sets that key before the call and viewTransfer clears it.
 * The rows become loaded_ and lines_, and the first row supplies the warehouses, movement type and
 * entry of the form. Errors of the queries run here are told to the user and not passed on.
 */
#include "inventory/transfer_entry.h"

#include "core/session_core.h"
#include "inventory/inventory_quirks.h"

/// The documents that the transfer form loads: the pending requests of the destination, and the stored transfers it
/// shows without changing them.
namespace nivar {
namespace {

/// Installations that read a loaded document's destination rows only.
NIVAR_QUIRK(transferDestinationRowsShown, "E048");

} // namespace

Lookup TransferEntry::requestLookup() const {
    // Where requests are posted directly, posting sets ccondimovi and leaves cestadomov at "N", so
    // the pending state alone would go on listing requests already processed.
    const QString processed = session_.fnc_eselcliente(requestsPostedDirectly) ? " and ccondimovi = 'N'" : "";
    return {.title = "Buscar Solicitudes",
            .source = Sql("inaumovint"),
            .columns = {{"cllavedocu", "N° Solicitud", 170},
                        {"cnombrsoli", "Descripción", 300},
                        {"cast(dfechamovi as date) as dfechamovi", "Fecha", 90}},
            .filter =
                Sql("ccodbodega = :warehouse and cestadomov = 'N'" + processed, {{"warehouse", destination_.code}}),
            .groupBy = "cllavedocu, cnombrsoli, cast(dfechamovi as date)",
            .initialOrder = 1};
}

// The key is stored before loadDocument runs because that call reads requestKey_, not its
// argument, to decide which table to query.
void TransferEntry::loadRequest(const QString& key, const QString& name) {
    requestName_ = name.trimmed();
    requestKey_ = key.trimmed();
    loadDocument(requestKey_);
    if (!lines_.empty()) {
        current_ = 0;
        copyLine(0);
    }
}

bool TransferEntry::loadPending() {
    // The search goes by the destination now on the form; loading the request then replaces
    // destination_ with the one in its first row.
    const std::optional<std::pair<QString, QString>> next = nextPendingRequest(session_, destination_.code);
    if (!next) {
        session_.user.tell({"No existen solicitudes pendientes para esta bodega.", Icon::Warning, "CONTROL"});
        return false;
    }
    loadRequest(next->first, next->second);
    return true;
}

bool TransferEntry::loadNextRequest() {
    // The old request is forgotten first, so when nothing is pending, or the search fails, the
    // form keeps no key of an earlier one.
    lockForRequest();
    try {
        return loadPending();
    } catch (const DbError&) {
        session_.user.tell({"No se pudo cargar las solicitudes pendientes.", Icon::Warning, "CONTROL"});
        return false;
    }
}

void TransferEntry::lockForRequest() {
    requestName_.clear();
    requestKey_.clear();
}

// Lists movement rows without grouping, so a transfer appears once for each of its rows. The
// warehouse shown is the origin, joined through ccodbodego.
Lookup TransferEntry::transferLookup() const {
    return {.title = "Buscar Movimientos",
            .source = Sql("inmovinven m join inproducto p on p.cnumproduc = m.cnumproduc "
                          "join inbodegas b on b.ccodbodega = m.ccodbodego"),
            .columns = {{"m.cnumproduc", "Código del producto", 130},
                        {"p.cnomproduc", "Nombre del producto", 260},
                        {"b.cdesbodega", "Bodega", 160},
                        {"m.dfechamovi", "Fecha", 90},
                        {"m.cllavedocu", "Documento", 170}},
            .filter = Sql("m.ctipodocum = 'IN'"),
            .initialOrder = 5};
}

void TransferEntry::loadDocument(const QString& key) {
    const bool request = !requestKey_.isEmpty();
    const bool destinationOnly = session_.fnc_eselcliente(transferDestinationRowsShown);
    const QString table = request ? "inaumovint" : "inmovinven";
    // A request always loads with entry type "INV" and an empty number, whatever its rows store;
    // the aliases let both tables be read by the same column names below.
    const QString entry = request ? "cast('INV' as varchar(3)) as ctipasient, cast('' as varchar(10)) as cnumasient"
                                  : "m.ctipasient, m.cnumasient";
    Table rows;
    try {
        // Units and warehouses are left joined, so a row without them still loads with empty
        // names, while a row whose product is missing is left out. Within a product the larger
        // quantity comes first: a row of 5 precedes one of -5.
        rows = session_.db.query(
            "select m.cnumproduc, p.cnomproduc, m.clote, m.ccodmovinv, m.ctipodocum, m.dfechamovi, m.cunimedida, "
            "u.cnomunidad, m.ncantidad, m.ccodbodega, b.cdesbodega as cdesbodeg1, m.ccodbodego, o.cdesbodega as "
            "cdesbodeg2, m.npreciouni, m.npreciotot, m.nexistante, m.nexistdesp, m.nprecioant, m.npreciodes, "
            "m.cllavedocu, m.ccuentacon, m.cdescripci, m.ccodigousu, " +
                entry + " from " + table +
                " m join inproducto p on p.cnumproduc = m.cnumproduc "
                "left join inunidades u on u.cunimedida = m.cunimedida "
                "left join inbodegas b on b.ccodbodega = m.ccodbodega "
                "left join inbodegas o on o.ccodbodega = m.ccodbodego "
                "where m.cllavedocu = :key and m.ctipodocum = 'IN'" +
                (destinationOnly ? " and m.ccodbodega = :destination" : "") +
                " order by m.cnumproduc, m.ncantidad desc",
            {{"key", key}, {"destination", destination_.code}});
    } catch (const DbError&) {
        session_.user.tell(
            {"Se produjo una inconsistencia al consultar los datos", Icon::Warning, "Mensaje del Sistema"});
        return;
    }
    // Reached only after a successful query. An empty result is stored too, which lets
    // searchCancelled tell "nothing found" from "nothing loaded".
    loaded_ = rows;
    lines_.clear();
    for (const Row& row : rows) {
        lines_.push_back({.line = {.cnumproduc = row.text("cnumproduc"),
                                   .cdescprodu = row.text("cnomproduc").trimmed(),
                                   .clote = row.text("clote"),
                                   .cunimedida = row.text("cunimedida"),
                                   .ncantidad = row.number("ncantidad"),
                                   .nexistante = row.number("nexistante")},
                          .cnommedida = row.text("cnomunidad").trimmed(),
                          .ccodbodega = row.text("ccodbodega"),
                          .cdescbodega = row.text("cdesbodeg1").trimmed(),
                          .npreciouni = row.number("npreciouni"),
                          .npreciotot = row.number("npreciotot")});
    }
    current_ = lines_.empty() ? -1 : 0;
    // With no rows the entry, type, warehouses, lot and unit of the form stay as they were.
    if (!rows.empty()) {
        const Row& first = rows.front();
        entry_ = {first.text("ctipasient"), first.text("cnumasient")};
        ccodmovinv_ = first.text("ccodmovinv");
        origin_ = {first.text("ccodbodego"), first.text("cdesbodeg2").trimmed()};
        destination_ = {first.text("ccodbodega"), first.text("cdesbodeg1").trimmed()};
        clote_ = first.text("clote");
        cunimedida_ = first.text("cunimedida");
    }
    // A request that has rows changes nothing here: cautmovint_ keeps its earlier value.
    if (viewMode_) {
        cautmovint_ = "S";
    } else if (rows.empty()) {
        cautmovint_ = "N";
    }
}

void TransferEntry::viewTransfer(const QString& key) {
    // Set before loading, since loadDocument reads it to set cautmovint_ to "S", even when no row
    // is found.
    viewMode_ = true;
    requestKey_.clear();
    loadDocument(key.trimmed());
}

void TransferEntry::searchCancelled() {
    // The view is left only if the last load found no rows; a transfer on display stays there.
    if (loaded_ && loaded_->empty())
        leaveView();
}

void TransferEntry::leaveView() {
    viewMode_ = false;
    cautmovint_ = "N";
    guardar_ = true;
}

} // namespace nivar
