#include "day/shift.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/lookup.h"
#include "core/session_core.h"
#include "credit/availability.h"
#include "day/cashier.h"
#include "day/day.h"
#include "day/day_log.h"
#include "inventory/adjustment_posting.h"
#include "inventory/cost_note_posting.h"
#include "inventory/count_import.h"
#include "inventory/count_posting.h"
#include "inventory/requisition_entry.h"
#include "inventory/requisition_posting.h"
#include "inventory/transfer_posting.h"
#include "output/workbook.h"
#include "purchasing/consignment/consignment_void.h"
#include "purchasing/documents/purchase_application.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/returns/purchase_return.h"
#include "quicksale/quick_lines.h"
#include "quicksale/quick_posting.h"
#include "registers/register_family.h"
#include "registers/sign_on.h"
#include "reports/commissions/commission_report.h"
#include "restaurant/bill_builder.h"
#include "restaurant/restaurant_void.h"
#include "sales/line_amounts.h"
#include "sales/posting/post_invoice.h"
#include "tickets/ticket_posting.h"
#include "tickets/ticket_void.h"
#include "treasury/bank_application.h"
#include "treasury/cash_movements.h"
#include "treasury/closing.h"
#include "treasury/deposits.h"
#include "voiding/invoice_void.h"
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace nivar::day {

/// The storekeeper's adjustment of one to three products in warehouse 0001, as the adjustment form hands it over: an
/// entry at about the product's cost, or an exit, which scarce products often cannot cover. Entries never bring the
/// scarce products back, which must run out.
void adjustment(Shift& shift, Random& random, int n) {
    const bool entry = pick(random, 2) == 0;
    AdjustmentRequest request{.ccodbodega = "0001",
                              .direction = entry ? StockDirection::Entry : StockDirection::Exit,
                              .ccodmovinv = entry ? "0004" : "0005",
                              .ccuentacon = entry ? "4-02-01-003" : "6-01-01-003",
                              .cdescripci = "AJUSTE DE LA JORNADA",
                              .ctipasient = "INV"};
    someProducts(random, entry ? plentifulProduct : anyProduct, [&](int code, int quantity) {
        request.lines.push_back({.cnumproduc = product(code),
                                 .cunimedida = "0001",
                                 .ncantidad = quantity,
                                 .npreciouni = 100 + pick(random, 2000)});
    });
    const PostedAdjustment posted = postAdjustment(shift.session(), request);
    shift.log().write({"ADJUSTED", QString::number(n), posted.entry.ctipasient, posted.entry.cnumasient,
                       QString::number(posted.keys.size())});
}

/// A debit or credit note on the cost of a product valued by average or last cost.
void costNote(Shift& shift, Random& random, int n) {
    const bool debit = pick(random, 2) == 0;
    // Products 13 onwards go round the valuations from "P": 13 is "P", 14 "C".
    const int code = 13 + 4 * pick(random, 47) + pick(random, 2);
    const PostedCostNote posted =
        postCostNote(shift.session(), {.kind = debit ? CostNoteKind::Debit : CostNoteKind::Credit,
                                       .ccodmovinv = debit ? "0004" : "0005",
                                       .ccuentacon = debit ? "4-02-01-003" : "6-01-01-003",
                                       .cnumproduc = product(code),
                                       .amount = 10 + pick(random, 500),
                                       .cobservaci = "NOTA DE LA JORNADA"});
    shift.log().write({"COSTED", QString::number(n), posted.entry.ctipasient, posted.entry.cnumasient});
}

/// A transfer of one to three products between the shop and the central warehouse, either way; now and then saved as
/// a request first and posted at its destination. The scarce products stay where they are.
void transfer(Shift& shift, Random& random, int n) {
    const bool toCentral = pick(random, 2) == 0;
    TransferRequest request{.ccodmovinv = "0006",
                            .ccodbodego = toCentral ? "0001" : "0002",
                            .ccodbodega = toCentral ? "0002" : "0001",
                            .cobservaci = "TRASLADO DE LA JORNADA",
                            .ctipasient = "INV"};
    someProducts(random, plentifulProduct, [&](int code, int quantity) {
        request.lines.push_back({.cnumproduc = product(code), .cunimedida = "0001", .ncantidad = quantity});
    });
    Session& session = shift.session();
    const bool byRequest = pick(random, 3) == 0;
    if (byRequest) {
        request.requestKey = saveTransferRequest(session, request);
        shift.log().write({"REQUESTED", QString::number(n), request.requestKey});
    }
    const PostedTransfer posted = byRequest ? postLoadedRequest(session, request) : postTransfer(session, request);
    shift.log().write(
        {"TRANSFERRED", QString::number(n), posted.key, QString::number(request.lines.size()), byRequest ? "1" : "2"});
}

struct CountedProduct {
    QString code;
    Decimal book;
    Decimal counted;
};

/// One to three products of warehouse 0001 with their stock, each counted a little above or below it.
std::vector<CountedProduct> countedProducts(Session& session, Random& random) {
    std::vector<CountedProduct> counted;
    someProducts(random, plentifulProduct, [&](int code, int) {
        const Decimal book = session.db
                                 .value("select nexistenci from inexistenc where ccodbodega = '0001' and "
                                        "cnumproduc = :product and clote = ''",
                                        {{"product", product(code)}})
                                 .number();
        counted.push_back({product(code), book, book + (pick(random, 2) == 0 ? -1 : 1) * (1 + pick(random, 2))});
    });
    return counted;
}

/// A workbook of rows of cells, saved where the day keeps nothing, and read back as a form's import reads its file.
Sheet throughWorkbook(const std::vector<std::vector<Value>>& rows) {
    Workbook workbook;
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < int(rows[size_t(row)].size()); ++column)
            workbook.sheet().write(row + 1, column + 1, rows[size_t(row)][size_t(column)]);
    const QTemporaryDir folder;
    const QString path = folder.filePath("hoja.xlsx");
    workbook.save(path);
    return readFirstSheet(path);
}

/// A count sheet of warehouse 0001 whose counts come from the counters' workbook: a heading, the codes typed as
/// numbers without their zeros, and a total at the foot, which the import passes over.
void importedCount(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    CountSheet sheet{
        .ccodbodega = "0001", .dfechacrea = QDateTime(session.workDate(), {}), .cobservaci = "CONTEO IMPORTADO"};
    std::vector<std::vector<Value>> rows{{"Código", "Cantidad", "Lote"}};
    Decimal total;
    for (const CountedProduct& each : countedProducts(session, random)) {
        sheet.lines.push_back({.cnumproduc = each.code, .nexistenci = each.book, .nexistfisi = each.book});
        rows.push_back({Decimal(each.code.toLongLong()), std::max(each.counted, Decimal()), Value()});
        total += std::max(each.counted, Decimal());
    }
    rows.push_back({Value(), total, Value()});
    const qint64 number = saveNewCount(session, sheet);
    shift.log().write({"COUNTSAVED", QString::number(n), QString::number(number)});
    importCounts(session, number, throughWorkbook(rows), CountImportLayout::Standard);
    const ProcessedCount processed = processCount(session, number);
    shift.log().write({"COUNTED", QString::number(n), QString::number(number), QString::number(processed.moved)});
}

/// A requisition of the administration's supplies imported from a workbook whose costs and warehouse account are
/// not the books': the form costs and accounts its lines again at the save.
void importedRequisition(Shift& shift, Random& random, int n) {
    std::vector<std::vector<Value>> rows;
    const int kept = someProducts(random, plentifulProduct, [&](int code, int quantity) {
        const Decimal wrongCost(100 + pick(random, 2000));
        rows.push_back({"Tienda", "", "Suministros", "Unidad", Decimal(quantity), wrongCost, wrongCost * quantity,
                        "0001", product(code), "0001", "0001", "6-01-01-001", Decimal(0), "6-01-01-001"});
    });
    const Sheet workbook = throughWorkbook(rows);
    RequisitionEntry entry(shift.session());
    entry.nuevo();
    entry.pickCentre("0002");
    entry.enterPerson("MARIA SOLANO");
    entry.importFrom(workbook);
    entry.nuevo();
    shift.log().write(
        {"REQUISITIONED", QString::number(n), QString::number(entry.header().nconsrequi), QString::number(kept)});
}

/// The storekeeper's count of one to three products in warehouse 0001: a sheet saved with their stock as the book
/// quantity and a count a little above or below it, then processed.
void count(Shift& shift, Random& random, int n) {
    // Every other count comes from the counters' workbook, drawing the same products and changes.
    if (n % 2 == 0)
        return importedCount(shift, random, n);
    Session& session = shift.session();
    CountSheet sheet{.ccodbodega = "0001", .dfechacrea = QDateTime(session.workDate(), {}), .cobservaci = "CONTEO"};
    for (const CountedProduct& each : countedProducts(session, random))
        sheet.lines.push_back({.cnumproduc = each.code, .nexistenci = each.book, .nexistfisi = each.counted});
    const qint64 number = saveNewCount(session, sheet);
    shift.log().write({"COUNTSAVED", QString::number(n), QString::number(number)});
    const ProcessedCount processed = processCount(session, number);
    shift.log().write({"COUNTED", QString::number(n), QString::number(number), QString::number(processed.moved)});
}

/// A requisition of one to three products of warehouse 0001, charged to the administration's supplies.
void requisition(Shift& shift, Random& random, int n) {
    // Every other requisition is imported from a workbook, drawing the same products and costs.
    if (n % 2 == 0)
        return importedRequisition(shift, random, n);
    RequisitionRequest request{.dfecharequ = QDateTime(shift.session().workDate(), {}),
                               .ccodcentro = "0002",
                               .cdescentro = "Administración",
                               .cnotarequi = "REQUISICION DE LA JORNADA",
                               .cnomretira = "MARIA SOLANO",
                               .ctipasient = "INV",
                               .cmovirequi = "0007"};
    const int kept = someProducts(random, plentifulProduct, [&](int code, int quantity) {
        request.lines.push_back({.cdesbodega = "Tienda",
                                 .cdescgasto = "Suministros",
                                 .ncantidad = quantity,
                                 .npreciouni = 100 + pick(random, 2000),
                                 .ccodbodega = "0001",
                                 .cnumproduc = product(code),
                                 .cconcgasto = "0001",
                                 .cunimedida = "0001",
                                 .ccuentacon = "6-01-01-001",
                                 .ccuentabod = "1-01-04-001"});
    });
    const PostedRequisition posted = saveRequisition(shift.session(), request);
    shift.log().write({"REQUISITIONED", QString::number(n), QString::number(posted.nconsrequi), QString::number(kept)});
}

/// A purchase from supplier 0001 of one to three products into warehouse 0001, with freight spread by quantity,
/// typed and applied; or, one time in three, the application of the oldest document that another register typed,
/// which two registers may reach for at once.
void purchase(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    QString key;
    int lines = 0;
    if (pick(random, 3) == 0) {
        const std::optional<Row> typed = session.db.row(
            "select d.cllavedocu, (select count(*) from cpdetadocu l where l.cllavedocu = d.cllavedocu) as lines "
            "from cpdocument d where d.cstatdocum = 'D' and d.corigmovim = '01' order by d.cllavedocu limit 1",
            {});
        if (!typed) {
            shift.log().write({"DONE", QString::number(n)});
            return;
        }
        key = typed->text("cllavedocu");
        lines = int(typed->integer("lines"));
    } else {
        Row header({{"cnumdocume", shift.code() + QString::number(n).rightJustified(8, '0')},
                    {"ccodprovee", "0001"},
                    {"ccodmoneda", "001"},
                    {"cnotadocum", "COMPRA DE LA JORNADA"},
                    {"dfechdocum", QDateTime(session.workDate(), {})},
                    {"dfechainic", QDateTime(session.workDate(), {})},
                    {"ntotaldias", 30},
                    {"nfrecupago", 30}});
        prepareNewPurchaseDocument(session, header);
        key = header.text("cllavedocu");
        std::vector<Values> rows;
        someProducts(random, plentifulProduct, [&](int code, int quantity) {
            const Decimal price = 100 + pick(random, 900);
            rows.push_back({{"cllavedocu", key},
                            {"cllavedeta", key + product(code)},
                            {"cnumproduc", product(code)},
                            {"ccodbodega", "0001"},
                            {"cunimedida", "0001"},
                            {"ncantidad", quantity * 5},
                            {"npreciouni", price},
                            {"npreciotot", price * quantity * 5},
                            {"cmaneexist", "S"},
                            {"ccuentacon", "1-01-04-001"},
                            {"cdescprodu", "COMPRA " + product(code)}});
        });
        lines = int(rows.size());
        Transaction transaction(session.db);
        session.db.insert("cpdocument", header.values());
        session.db.insertAll("cpdetadocu", rows);
        session.db.insert("cpcargodoc", {{"cllavecarg", key + "0001"},
                                         {"cllavedocu", key},
                                         {"ccodicargo", "0001"},
                                         {"nmontocarg", 500},
                                         {"ccodmoneda", "001"},
                                         {"ctipodistr", "C"}});
        writeDocumentTotals(session, key);
        transaction.commit();
        shift.log().write({"PURCHASETYPED", QString::number(n), key, QString::number(lines)});
    }
    // Said first, so that an application that a kill leaves unreported is still known to be possible.
    shift.log().write({"PURCHASEAPPLYING", QString::number(n), key, QString::number(lines)});
    const AppliedPurchase applied = applyPurchaseDocument(session, key);
    shift.log().write({"PURCHASED", QString::number(n), key, QString::number(lines), applied.entry.cnumasient});
}

/// A return of one to three units of a line of one of the day's applied purchases, whose goods go back from the
/// purchase's own layer; two registers may reach for the same line.
void purchaseReturn(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    const std::optional<Row> line = session.db.row(
        "select l.cllavedocu, l.cllavedeta, l.ncantidad from cpdetadocu l join cpdocument d on d.cllavedocu = "
        "l.cllavedocu where d.cstatdocum = 'V' and d.corigmovim = '01' and l.ncantidad > 0 "
        "order by l.cllavedeta desc offset :skip limit 1",
        {{"skip", pick(random, 3)}});
    if (!line) {
        shift.log().write({"DONE", QString::number(n)});
        return;
    }
    const Decimal quantity = std::min(line->number("ncantidad"), Decimal(1 + pick(random, 3)));
    const QString key = line->text("cllavedocu");
    // Said first, so that a return that a kill leaves unreported is still known to be possible.
    shift.log().write({"RETURNING", QString::number(n), key});
    const PostedReturn posted =
        guardar_devolucion(session, {.cllavedocu = key, .quantities = {{line->text("cllavedeta"), quantity}}});
    shift.log().write({"RETURNED", QString::number(n), key, posted.movementKeys.join(',')});
}

/// The void of one of the day's requisitions still in force; two registers may reach for the same one.
void requisitionVoid(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    const Value number = session.db.value(
        "select nconsrequi from inrequisic where cstatusreq = 'N' order by nconsrequi desc offset :skip limit 1",
        {{"skip", pick(random, 3)}});
    if (number.isNull()) {
        shift.log().write({"DONE", QString::number(n)});
        return;
    }
    // Said first, so that a void that a kill leaves unreported is still known to be possible.
    shift.log().write({"REQUISITIONVOIDING", QString::number(n), number.text()});
    voidRequisition(session, number.integer(), "INV", "0004");
    shift.log().write({"REQUISITIONVOIDED", QString::number(n), number.text()});
}

/// A consignment of one to three products that supplier 0001 leaves in the consignment warehouse 0003, in colones or
/// in dollars, under a number of this register's own.
void consignment(Shift& shift, Random& random, int n) {
    const bool dollars = pick(random, 4) == 0;
    ConsignmentRequest request{.cnumdocume = shift.code() + QString::number(n).rightJustified(8, '0'),
                               .ccodprovee = "0001",
                               .ccompania = "Distribuidora La Cosecha S.A.",
                               .cnotadocum = "CONSIGNACION DE LA JORNADA",
                               .dfechdocum = QDateTime(shift.session().workDate(), {}),
                               .ccodmoneda = dollars ? "002" : "001",
                               .ctipasient = "CXP",
                               .ccodmovinv = "0001",
                               .cctaconsig = "2-01-01-002",
                               .selectedWarehouse = "0003"};
    const int kept = someProducts(random, plentifulProduct, [&](int code, int quantity) {
        const Decimal price = dollars ? Decimal(1 + pick(random, 4)) : Decimal(100 + pick(random, 2000));
        request.lines.push_back({.ncantidad = quantity,
                                 .cnumproduc = product(code),
                                 .cdescprodu = "PRODUCTO " + QString::number(code),
                                 .cunimedida = "0001",
                                 .npreciouni = price,
                                 .npreciotot = price * quantity,
                                 .cdesbodega = "Bodega de consignación",
                                 .ccodbodega = "0003",
                                 .ccuentacon = "1-01-04-002"});
    });
    const PostedConsignment posted = saveConsignment(shift.session(), request);
    shift.log().write({"CONSIGNED", QString::number(n), QString::number(posted.nconsecuti), QString::number(kept)});
}

/// The void of one of the day's consignments still in force; two registers may reach for the same one.
void consignmentVoid(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    const Value id = session.db.value(
        "select nconsecuti from cpconsigna where cstatdocum = 'N' order by nconsecuti desc offset :skip limit 1",
        {{"skip", pick(random, 3)}});
    if (id.isNull()) {
        shift.log().write({"DONE", QString::number(n)});
        return;
    }
    shift.log().write({"CONSIGNMENTVOIDING", QString::number(n), id.text()});
    voidConsignment(session, id.integer(), "0008");
    shift.log().write({"CONSIGNMENTVOIDED", QString::number(n), id.text()});
}

/// The rates of the commissions, converted as the report by credit line in local currency does before it reads them;
/// two registers may convert at once.
void commissionConversion(Shift& shift, Random&, int n) {
    shift.log().write({"CONVERTING", QString::number(n)});
    convertCommissionRates(shift.session());
    shift.log().write({"CONVERTED", QString::number(n)});
}

/// The back office applies a few of the shop's deposits in transit to the colones account, each as a bank document of
/// its own or all under one typed number; two registers may reach for the same deposits, and the second is refused.
void bankApplication(Shift& shift, Random& random, int n) {
    Session& session = shift.session();
    const QString account = "100-01-000123-4";
    const Table inTransit = depositsInTransit(session, shopRegisters(), account, "001");
    BankApplication application{.ccodibanca = "0001",
                                .bankText = "0001 - Banco del Valle",
                                .cctabancar = account,
                                .accountText = account + " - Valle Azul, colones",
                                .typedNumber = 900000 + n,
                                .individual = pick(random, 2) == 0,
                                .observations = "Aplicación del día"};
    for (qsizetype row = 0; row < inTransit.size() && row < 1 + pick(random, 3); ++row)
        application.deposits.push_back(inTransit[row].integer("niddeposit"));
    if (application.deposits.empty()) {
        shift.log().write({"DONE", QString::number(n)});
        return;
    }
    shift.log().write({"APPLYING", QString::number(n), QString::number(application.deposits.size())});
    const QString document = applyDeposits(session, shopRegisters(), application);
    shift.log().write({"APPLIED", QString::number(n), document});
}

} // namespace nivar::day
