/*
 * Loads a stored consignment for the screen, and voids one in a single transaction. The steps of
 * the void share one ConsignmentVoid: the claim fills in the header, and later steps add the
 * lines, the mirrored entry and the movements. Their order matters: the claim settles who may
 * void, the products are locked before their stock is worked out, and the entry number is taken
 * once the mirror and the movements are ready. The stock rows are written last, since they carry
 * that number. An exception from a step leaves before the commit.
 */
#include "purchasing/consignment/consignment_void.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "purchasing/supplier_stock.h"

namespace nivar {
namespace {

// The limit for the text of a mirrored entry line, which mirrorEntry cuts to fit.
constexpr int lineTextWidth = 120;
// Shared by cargar_compra, which tells it on loading, and claim, which tells it when the
// consignment was voided after it was loaded.
const char* const voided = "La factura seleccionada ya fue anulada.";
const char* const stockLine = "No fue posible actualizar el inventario";

Message failure(const QString& text) {
    return {text, Icon::Stop, "Mensaje del Sistema"};
}

// Gives 20 only when the header's `cllaveactu` is "S"; where the database lacks the column, or the
// header holds another value, it gives 15. The void must use the width the consignment was
// recorded with, or entryCosts does not find its movements under the key.
int keyWidthOf(Session& session, const Row& header) {
    if (!session.catalogue.fnc_existecampotabla("cpconsigna", "cllaveactu"))
        return 15;
    return header.optional("cllaveactu").text() == u"S" ? 20 : 15;
}

/// The lines as stored; a line whose warehouse is gone comes without its name and account, and is voided too.
std::vector<ConsignmentLine> storedLines(Session& session, qint64 nconsecuti) {
    std::vector<ConsignmentLine> lines;
    for (const Row& row : session.db.query(
             "select d.ncantidad, d.cnumproduc, d.cdescprodu, d.cunimedida, d.npreciouni, d.ndescuento, "
             "d.npreciotot, coalesce(b.cdesbodega, '') as cdesbodega, d.nmtoimpues, d.ccodbodega, d.nmontodesc, "
             "d.ccodcentro, coalesce(b.ccuentacon, '') as ccuentacon from cpdeconsig d "
             "left join inbodegas b on b.ccodbodega = d.ccodbodega where d.nconsecuti = :id order by d.nidlinea",
             {{"id", nconsecuti}})) {
        lines.push_back({.ncantidad = row.number("ncantidad"),
                         .cnumproduc = row.text("cnumproduc"),
                         .cdescprodu = row.text("cdescprodu"),
                         .cunimedida = row.text("cunimedida"),
                         .npreciouni = row.number("npreciouni"),
                         .ndescuento = row.number("ndescuento"),
                         .npreciotot = row.number("npreciotot"),
                         .cdesbodega = row.text("cdesbodega"),
                         .nmtoimpues = row.number("nmtoimpues"),
                         .ccodbodega = row.text("ccodbodega"),
                         .nmontodesc = row.number("nmontodesc"),
                         .ccodcentro = row.text("ccodcentro"),
                         .ccuentacon = row.text("ccuentacon")});
    }
    return lines;
}

/// The local unit cost at which each product entered each warehouse: its "CO" row, current or in history.
std::map<QStringList, Decimal> entryCosts(Session& session, const QString& key) {
    // The codes are upper-cased here and again in takeStockOut, so a line and its movement still
    // meet when they differ only in case.
    std::map<QStringList, Decimal> costs;
    for (const Row& row : session.db.query(
             "select cnumproduc, ccodbodega, npreciouni from inmovinven where cllavedocu = :key and ctipodocum = 'CO' "
             "union all select cnumproduc, ccodbodega, npreciouni from inhmovinve where cllavedocu = :key and "
             "ctipodocum = 'CO'",
             {{"key", key}}))
        costs.try_emplace({row.text("cnumproduc").toUpper(), row.text("ccodbodega").toUpper()},
                          row.number("npreciouni"));
    return costs;
}

/// A consignment's void on its way into the books: what its steps hand each other.
struct ConsignmentVoid {
    ConsignmentVoid(Session& session, qint64 nconsecuti, const QString& ccodmovinv)
        : session(session), nconsecuti(nconsecuti), ccodmovinv(ccodmovinv) {}

    Session& session;
    qint64 nconsecuti;
    // A reference, like the session: the caller's string must outlive the struct, as
    // voidConsignment's parameter does.
    const QString& ccodmovinv;
    QDateTime moment;
    /// The claimed header's number, supplier and entry, and the supplier's name.
    QString number;
    QString supplier;
    QString supplierName;
    EntryKey source;
    /// The key of its stock's rows and movements.
    QString key;
    std::vector<ConsignmentLine> lines;
    // Empty until lockProducts has read the lines, because the posting is built from their
    // products.
    std::optional<StockPosting> stock;
    JournalLines mirror;
    // Worked out by takeStockOut, and recorded by writeStock once the entry number is known.
    std::vector<StockMovement> movements;
    VoidedConsignment voided;
};

/// The claim first: of two workstations voiding one consignment, the second finds it voided and changes nothing.
void claim(ConsignmentVoid& v) {
    // The test for "N" and the change to "A" are one statement, which also returns the header, so
    // the later steps work from the very row that was claimed.
    const std::optional<Row> header =
        v.session.db.orSay(failure("Se produjo una inconsistencia cambiando el estado de la compra.\n{error}"))
            .row(dialect::returning(Sql("update cpconsigna set cstatdocum = 'A' where nconsecuti = :id and "
                                        "cstatdocum = 'N'",
                                        {{"id", v.nconsecuti}}),
                                    "cnumdocume, ccodprovee, ctipasient, cnumasient, cllaveactu"));
    refuseIf(!header, Message(voided, Icon::Information));
    // The date is the session's work date and the time is the server's: with a work date of 3 May
    // and the server at 14:20 on 4 May, the movements are stamped 3 May 14:20.
    v.moment = QDateTime(v.session.workDate(), serverNow(v.session).time());
    v.number = header->text("cnumdocume");
    v.supplier = header->text("ccodprovee");
    v.source = {header->text("ctipasient"), header->text("cnumasient")};
    // This must be the key of the consignment's own "CO" rows: entryCosts searches by it, and the
    // void's rows carry it too.
    v.key = consignmentVoidStock().key(v.nconsecuti, keyWidthOf(v.session, *header));
}

// Reads the lines only after the claim, then opens the posting over their products; takeStockOut
// and writeStock both work through that posting.
void lockProducts(ConsignmentVoid& v) {
    v.lines = storedLines(v.session, v.nconsecuti);
    v.stock.emplace(v.session, StockPosting::productsOf(v.lines));
}

/// Only an entry that the ledger has not posted is mirrored: one of a closed month is in history.
void mirrorEntry(ConsignmentVoid& v) {
    const JournalLines original = explaining(failure("Error actualizando detalle del asiento contable."),
                                             [&] { return readUnpostedEntryLines(v.session.db, v.source); });
    // By now the claim has changed the status; refusing here leaves before the commit, so that
    // change does not stay.
    refuseIf(original.empty(), failure("No se permite anular esta factura debido a que no pertenece al mes contable "
                                       "actual, la misma se ha trasladado a un histórico"));
    for (JournalLine line : original.reversed()) {
        // "Anulación " adds 10 characters, so an original text of 115 becomes 125 and loses its
        // last 5.
        line.text = ("Anulación " + line.text).left(lineTextWidth);
        v.mirror.add(line);
    }
}

/// Each line leaves its warehouse at the local cost of its own "CO" row.
void takeStockOut(ConsignmentVoid& v) {
    const std::map<QStringList, Decimal> costs = entryCosts(v.session, v.key);
    for (const ConsignmentLine& line : v.lines) {
        const auto cost = costs.find({line.cnumproduc.toUpper(), line.ccodbodega.toUpper()});
        // The line's own price cannot stand in for a missing row: it is in the document's
        // currency, while the stock leaves at local cost.
        refuseIf(cost == costs.end(), failure("No se encontró el movimiento de la compra"));
        v.movements.push_back(
            postSupplierStock(*v.stock, consignmentVoidStock(),
                              {.place = {line.ccodbodega, line.cnumproduc, ""},
                               .unit = line.cunimedida,
                               .quantity = line.ncantidad,
                               .unitCost = cost->second,
                               .movementType = v.ccodmovinv,
                               .documentKey = v.key,
                               .document = v.number,
                               .moment = v.moment,
                               .description = "Anulación de Compra en consignación a proveedor " + v.supplier.trimmed(),
                               .otherColumns = {{"ccodbodego", ""}, {"ccuentacon", ""}}})
                .movement);
    }
}

void readSupplierName(ConsignmentVoid& v) {
    v.supplierName =
        v.session.db.value("select ccompania from cpprovedor where ccodprovee = :supplier", {{"supplier", v.supplier}})
            .text()
            .trimmed();
}

void takeEntryNumber(ConsignmentVoid& v) {
    const Message counterFailed = failure("No se pudo actualizar el consecutivo de asientos");
    // The new entry keeps the type of the one it mirrors. Only the writes follow, so the refusals
    // of the earlier steps come before a number is taken.
    v.voided.entry = takeEntryNumberOr(v.session.db.orSay(counterFailed), v.source.ctipasient, counterFailed);
}

void writeMirror(ConsignmentVoid& v) {
    explaining(failure("Error actualizando detalle del asiento contable."), [&] {
        // The description uses the number without its leading zeros: "000123" is described as
        // "Factura 123".
        writeEntry(
            v.session,
            {.key = v.voided.entry,
             .description = "Anular Compras en Consignación. Factura " + consignmentReference(v.number),
             .secondDescription = " Proveedor " + v.supplier.trimmed() + "-" + v.supplierName,
             .date = v.session.vpbdfechahoy},
            v.mirror,
            {.mayNotBalanceBecause = "it mirrors the consignment's entry line by line", .underOlderSuite = true});
    });
}

/// The rows of this void carry its entry, whose number comes after the products' lock.
void writeStock(ConsignmentVoid& v) {
    // The entry must be set before the movement is recorded; a single write then follows the loop.
    for (StockMovement& movement : v.movements) {
        movement.entry = v.voided.entry;
        v.stock->record(movement);
    }
    v.stock->write();
}

} // namespace

// Reads without claiming, so the consignment may be voided by another user before voidConsignment
// runs; that is why claim tests the status again.
LoadedConsignment cargar_compra(Session& session, const QString& supplier, const QString& number) {
    const Table rows = session.db.query("select nconsecuti, cnumdocume, ccodprovee, cstatdocum, cnotadocum, "
                                        "dfechacrea, dfechdocum, nmontoneto, nmontoimpu, nmontodesc, nmontotota, "
                                        "ccodmoneda, ctipasient, cnumasient, cllaveactu from cpconsigna "
                                        "where ccodprovee = :supplier and cnumdocume = :number order by nconsecuti",
                                        {{"supplier", supplier}, {"number", number.trimmed()}});
    refuseIf(rows.empty(), Message("No existe la factura seleccionada.", Icon::Stop, "Mensaje del sistema"));
    const Row& header = rows.front();
    // The Information icon is also a signal: ConsignmentVoidEntry::enterNumber reads it to tell a
    // voided consignment from one that does not exist.
    refuseIf(header.text("cstatdocum") == u"A", Message(voided, Icon::Information));
    LoadedConsignment loaded{.nconsecuti = header.integer("nconsecuti"),
                             .cnumdocume = header.text("cnumdocume"),
                             .ccodprovee = header.text("ccodprovee"),
                             .cstatdocum = header.text("cstatdocum"),
                             .cnotadocum = header.text("cnotadocum"),
                             .dfechacrea = header.dateTime("dfechacrea"),
                             .dfechdocum = header.dateTime("dfechdocum"),
                             .nmontoneto = header.number("nmontoneto"),
                             .nmontoimpu = header.number("nmontoimpu"),
                             .nmontodesc = header.number("nmontodesc"),
                             .nmontotota = header.number("nmontotota"),
                             .ccodmoneda = header.text("ccodmoneda"),
                             .entry = {header.text("ctipasient"), header.text("cnumasient")},
                             .keyWidth = keyWidthOf(session, header),
                             .lines = storedLines(session, header.integer("nconsecuti"))};
    refuseIf(loaded.lines.empty(), Message("No existe la factura seleccionada.", Icon::Stop, "Mensaje del sistema"));
    return loaded;
}

VoidedConsignment voidConsignment(Session& session, qint64 nconsecuti, const QString& ccodmovinv,
                                  const std::optional<PostingRight>& right) {
    // Refused before the transaction opens; 0 stands for no consignment chosen.
    refuseIf(nconsecuti == 0, failure("No ha seleccionado la compra que desea anular."));
    Transaction transaction(session.db, {.requestsUnderCounters = 4});
    // Checked inside the transaction and ahead of the claim, so a refusal here comes before the
    // first change.
    requirePostingRight(session, right);
    ConsignmentVoid v(session, nconsecuti, ccodmovinv);
    claim(v);
    lockProducts(v);
    mirrorEntry(v);
    step(stockLine, [&] { takeStockOut(v); });
    readSupplierName(v);
    takeEntryNumber(v);
    writeMirror(v);
    step(stockLine, [&] { writeStock(v); });
    transaction.commit();
    return v.voided;
}

} // namespace nivar
