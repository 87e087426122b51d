#include "purchasing/consignment/consignment_void.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "purchasing/supplier_stock.h"

namespace nivar {
namespace {

constexpr int lineTextWidth = 120;
const char* const voided = "La factura seleccionada ya fue anulada.";
const char* const stockLine = "No fue posible actualizar el inventario";

Message failure(const QString& text) {
    return {text, Icon::Stop, "Mensaje del Sistema"};
}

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

} // namespace

LoadedConsignment cargar_compra(Session& session, const QString& supplier, const QString& number) {
    const Table rows = session.db.query("select nconsecuti, cnumdocume, ccodprovee, cstatdocum, cnotadocum, "
                                        "dfechacrea, dfechdocum, nmontoneto, nmontoimpu, nmontodesc, nmontotota, "
                                        "ccodmoneda, ctipasient, cnumasient, cllaveactu from cpconsigna "
                                        "where ccodprovee = :supplier and cnumdocume = :number order by nconsecuti",
                                        {{"supplier", supplier}, {"number", number.trimmed()}});
    refuseIf(rows.empty(), Message("No existe la factura seleccionada.", Icon::Stop, "Mensaje del sistema"));
    const Row& header = rows.front();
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

VoidedConsignment voidConsignment(Session& session, qint64 nconsecuti, const QString& ccodmovinv) {
    refuseIf(nconsecuti == 0, failure("No ha seleccionado la compra que desea anular."));
    Transaction transaction(session.db);
    // The claim first: of two workstations voiding one consignment, the second finds it voided and changes nothing.
    const std::optional<Row> header =
        session.db.orSay(failure("Se produjo una inconsistencia cambiando el estado de la compra.\n{error}"))
            .row(dialect::returning(Sql("update cpconsigna set cstatdocum = 'A' where nconsecuti = :id and "
                                        "cstatdocum = 'N'",
                                        {{"id", nconsecuti}}),
                                    "cnumdocume, ccodprovee, ctipasient, cnumasient, cllaveactu"));
    refuseIf(!header, Message(voided, Icon::Information));
    const QDateTime moment(session.workDate(), serverNow(session).time());
    const QString number = header->text("cnumdocume");
    const QString supplier = header->text("ccodprovee");
    const EntryKey source{header->text("ctipasient"), header->text("cnumasient")};
    const QString key = consignmentVoidStock().key(nconsecuti, keyWidthOf(session, *header));

    const std::vector<ConsignmentLine> lines = storedLines(session, nconsecuti);
    QStringList products;
    for (const ConsignmentLine& line : lines)
        products += line.cnumproduc;
    StockPosting stock(session, products);

    // Only an entry that the ledger has not posted is mirrored: one of a closed month is in history.
    const JournalLines original = explaining(failure("Error actualizando detalle del asiento contable."),
                                             [&] { return readUnpostedEntryLines(session.db, source); });
    refuseIf(original.empty(), failure("No se permite anular esta factura debido a que no pertenece al mes contable "
                                       "actual, la misma se ha trasladado a un histórico"));
    JournalLines mirror;
    for (JournalLine line : original.reversed()) {
        line.text = ("Anulación " + line.text).left(lineTextWidth);
        mirror.add(line);
    }

    std::vector<StockMovement> movements;
    step(stockLine, [&] {
        const std::map<QStringList, Decimal> costs = entryCosts(session, key);
        for (const ConsignmentLine& line : lines) {
            const auto cost = costs.find({line.cnumproduc.toUpper(), line.ccodbodega.toUpper()});
            refuseIf(cost == costs.end(), failure("No se encontró el movimiento de la compra"));
            movements.push_back(postSupplierStock(stock, consignmentVoidStock(),
                                                  {.place = {line.ccodbodega, line.cnumproduc, ""},
                                                   .unit = line.cunimedida,
                                                   .quantity = line.ncantidad,
                                                   .unitCost = cost->second,
                                                   .movementType = ccodmovinv,
                                                   .documentKey = key,
                                                   .document = number,
                                                   .moment = moment,
                                                   .description = "Anulación de Compra en consignación a proveedor " +
                                                                  supplier.trimmed(),
                                                   .otherColumns = {{"ccodbodego", ""}, {"ccuentacon", ""}}})
                                    .movement);
        }
    });

    const QString name =
        session.db.value("select ccompania from cpprovedor where ccodprovee = :supplier", {{"supplier", supplier}})
            .text()
            .trimmed();
    VoidedConsignment done;
    const Message counterFailed = failure("No se pudo actualizar el consecutivo de asientos");
    done.entry = takeEntryNumberOr(session.db.orSay(counterFailed), source.ctipasient, counterFailed);
    explaining(failure("Error actualizando detalle del asiento contable."), [&] {
        writeEntry(
            session,
            {.key = done.entry,
             .description = "Anular Compras en Consignación. Factura " + consignmentReference(number),
             .secondDescription = " Proveedor " + supplier.trimmed() + "-" + name,
             .date = session.vpbdfechahoy},
            mirror,
            {.mayNotBalanceBecause = "it mirrors the consignment's entry line by line", .underOlderSuite = true});
    });
    step(stockLine, [&] {
        // The rows of this void carry its entry, whose number comes after the products' lock.
        for (StockMovement& movement : movements) {
            movement.entry = done.entry;
            stock.record(movement);
        }
        stock.write();
    });
    transaction.commit();
    return done;
}

} // namespace nivar
