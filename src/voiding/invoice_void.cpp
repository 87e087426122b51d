/*
 * Voids an issued invoice by reversing, in one transaction, what the sale did to the stock, the
 * ledger, the client's balance and the payments. anularFactura checks and asks the user,
 * guardar_anulacion does the database work, and the credit note, the certifier and the final
 * voucher follow after its commit. The steps share one VoidPosting, whose `voided` part collects
 * the numbers that later steps use. Their order matters: the header is claimed first, products are
 * locked before counters, and getasiento must run before asiento_contable and reverseLines.
 * VoidVariant turns steps off or adds its own between them.
 */
#include "voiding/invoice_void.h"
#include "core/session.h"
#include "sales/sales_quirks.h"
#include "voiding/void_quirks.h"

#include "base/texts.h"
#include "core/consolidation.h"
#include "core/errors.h"
#include "core/server_time.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "registers/period.h"
#include "stock/stock_posting.h"
#include "voiding/certifier.h"
#include "voiding/credit_note.h"
#include "voiding/void_steps.h"
#include "voiding/void_voucher.h"

namespace nivar {
namespace {

/// Installations that print the voucher before the checks too.
NIVAR_QUIRK(printsVoucherFirst, "0242", "1621");
/// Installations where only the invoice's own register may void it.
NIVAR_QUIRK(ownRegisterOnly, "0045");
/// Installations that keep each associate's purchases of the month.
NIVAR_QUIRK(keepsMonthlyPurchases, "0336");
/// Installations that write the void's movements of a closed period into the history twin.
NIVAR_QUIRK(movementsIntoHistory, "0450");
/// Installations that read the stock before from the line's warehouse.
NIVAR_QUIRK(stockOfWarehouse, "E048");
/// Installations that may void an invoice and leave its loan, which has been paid on since.
NIVAR_QUIRK(asksToLeaveLoans, "0450", "0483");
/// Installations whose invoiced contracts become pending orders again.
NIVAR_QUIRK(reopensContracts, "E015");
/// Installations whose stock by lot is given back by a procedure of the database, where it has one.
NIVAR_QUIRK(lotsGivenBackByProcedure, "0450");
constexpr auto voidLotProcedure = "USP_UPD_ActuaExistenProductosLote";

// anularFactura adds this to what guardar_anulacion throws. The checks made before that call are
// told without it.
const QString failureTail = " . Se presentó una inconsistencia en el proceso, favor comunicarla a Dornel Tecnología, "
                            "gracias.";

/// The refusal of an invoice that is no longer normal, which is told as it stands.
struct AlreadyVoided : Refusal {
    // A type of its own lets anularFactura catch it ahead of other refusals, whose text it
    // changes.
    AlreadyVoided() : Refusal("La factura ya fue anulada", Icon::Stop) {}
};

/// `getasiento`: the movement type's consecutive and the reversal entry's number.
void getasiento(VoidPosting& posting) {
    Session& session = posting.session;
    const VoidVariant& variant = *posting.settings.variant;
    // The counter's row holds the next number to give out. Two failures are told apart: an error
    // while advancing it, explained here, and a movement type without a row, which comes back as
    // nothing and is refused below.
    const std::optional<qint64> consecutive = explaining(stop(variant.movementCounterNotAdvanced), [&] {
        return takeNumber(session.db, movementCounter(posting.settings.cmovidevol, Counter::Holds::Next));
    });
    // A type without its row would give every void the same consecutive, and their movements the same key.
    refuseIf(!consecutive, stop(variant.movementCounterNotRead));
    posting.voided.consmovi = QString::number(*consecutive);

    // The consecutive is taken before this point because the stock movements need it with or
    // without an entry. Returning here leaves voided.entry empty, which asiento_contable takes as
    // the sign to write nothing.
    if ((session.onOlderSuite() && !variant.entryUnderAnySuite) || posting.invoice.entry.isEmpty())
        return;
    QString type = posting.settings.ctipasient;
    // Under the movement's counter: the one column, and only where the variant may take the register's type.
    const auto registerType = [&] {
        const std::optional<Row> parameters = session.db.row("select cmantipoas from faparametr");
        return parameters && parameters->yes("cmantipoas");
    };
    // The variant is asked first, so that where it refuses the register's type neither faparametr
    // nor facajas is read while the counter is held.
    if (variant.registerEntryType && registerType()) {
        type = session.db
                   .value("select ctipasifac from facajas where ccodigocaj = :register",
                          {{"register", posting.invoice.ccodigocaj()}})
                   .text()
                   .trimmed();
        // The warning tells the user the reason at once. The refusal thrown after it has no text
        // and serves to end the void, so anularFactura is left with just its general failure text.
        if (type.isEmpty()) {
            session.user.tell({"No está definido el tipo de asiento de facturación", Icon::Warning});
            throw Refusal(stop(QString()));
        }
    }
    // The number is taken inside the void's transaction, so a void that fails later gives it back
    // with the rest.
    posting.voided.entry = takeEntryNumberOr(session.db.orSay(stop("No se pudo actualizar el consecutivo de asientos")),
                                             type, stop(variant.entryNumberMissing));
}

/// `asiento_contable`: the invoice's entry with each line on its other side.
void asiento_contable(VoidPosting& posting) {
    if (posting.voided.entry.isEmpty())
        return;
    Session& session = posting.session;
    const InvoiceToVoid& invoice = posting.invoice;
    // An entry number was taken, so the invoice had an entry; without lines there would be nothing
    // to reverse under that number.
    refuseIf(invoice.entryLines.empty(), stop("No existe el detalle del asiento contable de la factura"));
    JournalLines lines = invoice.entryLines.reversed();
    for (JournalLine& line : lines) {
        line.text = posting.settings.variant->lineText + invoice.cnumdocume();
        line.rate = 1;
        line.associate = invoice.customer;
    }
    // The day is the posting's entryDate, and the time is the server's, the same one that the
    // stock movements carry.
    const QTime time = posting.serverNow().time();
    const QDateTime entryDate(posting.entryDate, time);
    const bool byInvoice = session.fnc_eselcliente(datesByInvoice);
    const JournalHeader header{.key = posting.voided.entry,
                               .description = "Anulación de Factura No. " + invoice.cnumdocume() + ". ",
                               .secondDescription = "Cliente " + invoice.header().text("cnombrecli"),
                               .date = entryDate,
                               .created = byInvoice ? entryDate : QDateTime(session.workDate(), time)};
    explaining(stop("Se produjo una inconsistencia guardando detalle de asiento contable"), [&] {
        // It balances as the invoice's entry did, so that one written out of balance can still be voided.
        writeEntry(session, header, lines,
                   {.mayNotBalanceBecause = "it mirrors the invoice's entry", .underOlderSuite = true});
    });
}

/// The client's balance in favour gets back what the invoice drew on it.
void reverseClientBalance(VoidPosting& posting) {
    const Statements db = posting.session.db.orSay(stop("Se produjo una inconsistencia al insertar las transacciones"));
    const Bindings invoice{{"invoice", posting.invoice.nconsdocum()}};
    // The movements are read before the insert below, because the reversals carry the same
    // nconsdocum. Read afterwards, each movement and its reversal would cancel out and the balance
    // would not change.
    const Table drawn =
        db.query("select cidcliente, nsignotran, nmontotran from cctranscxp where nconsdocum = :invoice "
                 "order by nnumconsec",
                 invoice);
    if (drawn.empty())
        return;
    // One statement writes every reversal, in the order of the movements; the table's identity numbers them.
    db.run("insert into cctranscxp (ccodigocaj, cidconsecu, nnumrecibo, cidcliente, nsignotran, nconsdocum, "
           "nmontotran, dfechatran) select ccodigocaj, cidconsecu, nnumrecibo, cidcliente, case when nsignotran = 1 "
           "then -1 else 1 end, nconsdocum, round(nmontotran, 2), " +
               dialect::now() + " from cctranscxp where nconsdocum = :invoice order by nnumconsec",
           invoice);
    // From here a failure is told as one of the balance, no longer as one of the movements.
    const Statements balances =
        posting.session.db.orSay(stop("Se produjo una inconsistencia al actualizar el saldo del cliente"));
    // Amounts are summed per client, so each balance is changed once, and the map's order makes
    // voids that share clients reach them in the same order. A movement of 50.00 with sign -1 adds
    // 50.00 to the balance; one with sign 1 takes 50.00 off.
    std::map<QString, Decimal> change;
    for (const Row& row : drawn)
        change[row.text("cidcliente")] -= row.number("nmontotran").rounded(2) * row.integer("nsignotran");
    for (const auto& [client, amount] : change)
        balances.increase("ccclientes", {{"nmntsalcxp", amount}}, {{"cidcliente", client}});
}

/// The observations before the table's notes, and what no longer fits the column cut from the end.
QString observationsBeforeNotes(Session& session, const QString& table) {
    // The result is an SQL expression in which :notes is still open, so the caller must bind it.
    // With a column of 200 and a joined text of 220, the last 20 characters are dropped, which
    // come from the older notes first. A column of unknown length is not cut.
    const std::optional<ColumnInfo> notes = session.catalogue.column(table, "cnotadocum");
    const QString both = dialect::joined({":notes", "cnotadocum"});
    return notes && notes->length > 0 ? QString("substr(%1, 1, %2)").arg(both).arg(notes->length) : both;
}

/// The header, claimed only while it is still normal, so that of two workstations one voids it.
void markVoided(VoidPosting& posting) {
    const InvoiceToVoid& invoice = posting.invoice;
    const RegisterFamily& family = *posting.settings.family;
    // The table must be the one the invoice was loaded from, since the claim below finds it by its
    // key there.
    const QString table = invoice.history() ? family.documents.history : family.documents.live;
    const Statements db = posting.session.db.orSay(
        stop("Se produjo una inconsistencia actualizando estado de la factura en el encabezado"));
    const QString noted = observationsBeforeNotes(posting.session, table);
    const bool keepsNotes = posting.settings.variant->keepsObservations;
    // The condition on 'N' makes the update itself the check. A second workstation waits on the
    // row until the first commits, then matches no row and gets 0; if the first rolls back, the
    // second can claim it. The value :notes is bound only where the statement contains it.
    const int claimed =
        db.run(QString("update %1 set %2 = 'A'%4 where %3 = :invoice and %2 = 'N'")
                   .arg(table, family.documentState, family.documentKey, keepsNotes ? ", cnotadocum = " + noted : ""),
               keepsNotes ? Bindings{{"notes", posting.request.observations}, {"invoice", invoice.nconsdocum()}}
                          : Bindings{{"invoice", invoice.nconsdocum()}});
    if (claimed == 0)
        throw AlreadyVoided();
}

/// The order that the consolidation database made of the invoice is voided there too.
void voidConsolidatedOrder(VoidPosting& posting) {
    Session& session = posting.session;
    const SourceDatabase consolidation = SourceDatabase::consolidation(session);
    // Without a consolidation database there is no second copy of the order, and the step does
    // nothing.
    if (!consolidation.isConsolidation())
        return;
    // The name of the current database is part of the order's key there: the consolidation gathers
    // several databases, and the invoice number alone could match another one's order.
    const QString database = explaining(stop("No fue posible consultar datos de la comisión"),
                                        [&] { return session.db.value("select " + dialect::databaseName()).text(); });
    explaining(stop("Se produjo una inconsistencia actualizando estado de la factura en el encabezado"), [&] {
        // The length of the notes is looked up for this table, because its column may differ from
        // the invoice's.
        const QString orders = consolidation.table(session, "faencapedi");
        session.db.run("update " + orders +
                           " set cstatdocum = 'A', cnotadocum = " + observationsBeforeNotes(session, orders) +
                           " where nfacturao = :number and cbasedatos = :database",
                       {{"notes", posting.request.observations},
                        {"number", posting.invoice.cnumdocume()},
                        {"database", database}});
    });
}

/// The contracts that the invoice billed become pending orders again, in the database that keeps them.
void reopenContracts(VoidPosting& posting) {
    Session& session = posting.session;
    if (!session.fnc_eselcliente(reopensContracts))
        return;
    // faregiscon keeps the invoice number without its leading zeros, so "000000000001234" is
    // sought as "1234".
    const Table contracts = session.db.orSay(stop("No fue posible consultar datos de la comisión"))
                                .query("select cnumcontra from faregiscon where cdocurefer = :invoice",
                                       {{"invoice", QuitaCero(posting.invoice.cnumdocume())}});
    // Besides sparing the update, this keeps an empty list out of the "in (:contracts)" below.
    if (contracts.empty())
        return;
    QStringList numbers;
    for (const Row& contract : contracts)
        numbers += contract.text("cnumcontra").trimmed();
    explaining(stop("Se produjo una inconsistencia actualizando estado de los pedidos correspondiente a la factura"),
               [&] {
                   // With no database in the settings, the orders are those of the current one.
                   const QString database = session.settings.text("voiding/contracts_database");
                   const QString orders =
                       database.isEmpty() ? QString("faencapedi") : session.catalogue.tableIn(database, "faencapedi");
                   session.db.run("update " + orders + " set cstatdocum = 'P' where cnumpedido in (:contracts)",
                                  {{"contracts", numbers}});
               });
}

// A shape without a kind column treats each line as an article. lockProducts and reverseLines both
// ask here, so that the products locked match the lines given back.
bool isArticle(const VoidLineShape& shape, const Row& line) {
    return shape.kind.isEmpty() || line.text(shape.kind).trimmed() == u"IN";
}

/// Locks the invoice's products, in the order of their codes.
StockPosting lockProducts(VoidPosting& posting) {
    const VoidVariant& variant = *posting.settings.variant;
    // The codes are gathered before the posting is built, so that the products are locked
    // together. A variant whose other lines move stock has to name their products through
    // otherProducts, because reverseLines runs when the counters are already held.
    QStringList codes;
    for (const Row& line : posting.invoice.saved.lines)
        if (isArticle(variant.lines, line))
            codes += line.text(variant.lines.product).trimmed();
    if (variant.otherProducts)
        codes += variant.otherProducts(posting);
    return {posting.session, codes};
}

/// Each line gives back what the sale took: its stock, its cost and its layer.
void reverseLines(VoidPosting& posting, StockPosting& stock) {
    Session& session = posting.session;
    const InvoiceToVoid& invoice = posting.invoice;
    const Table& lines = invoice.saved.lines;
    // Keys carry the number in fifteen digits, as the store's invoices keep it.
    const QString number = zeroPadded(invoice.cnumdocume(), 15);
    // The history twin is used only where the invoice itself comes from history and the
    // installation asks for it; a current invoice writes to inmovinven everywhere.
    const QString table =
        invoice.history() && session.fnc_eselcliente(movementsIntoHistory) ? "inhmovinve" : "inmovinven";
    // The day chosen on the form has been through met_evalfecha in anularFactura; the time is the
    // server's in both cases.
    const QDateTime moment = session.fnc_eselcliente(datesByInvoice)
                                 ? QDateTime(posting.request.date, posting.serverNow().time())
                                 : posting.serverNow();
    const SourceDatabase consolidation = SourceDatabase::consolidation(session);
    const VoidVariant& variant = *posting.settings.variant;
    const VoidLineShape& shape = variant.lines;
    // What goes back to the layers, given back together after the lines.
    std::vector<NewLayer> givenBack;
    for (std::size_t index = 0; index < std::size_t(lines.size()); ++index) {
        const Row& line = lines[qsizetype(index)];
        // A line that is no article goes to the variant by its position, counted from 0, or is
        // passed over. None of the stock work below applies to it.
        if (!isArticle(shape, line)) {
            if (variant.otherLine)
                variant.otherLine(posting, stock, index);
            continue;
        }
        const QString code = line.text(shape.product).trimmed();
        const Row* product = stock.product(code);
        // A shape with its own description names the product in the refusal; otherwise the refusal
        // has no text of its own. Both end the void.
        refuseIf(!product, shape.description.isEmpty()
                               ? stop(QString())
                               : stop("No existe un producto del inventario con el código " + code + "."));
        // voidConsignmentPayable goes by the document and not by the line, so a second consignment
        // article repeats the same update with the same result.
        if (product->yes("cgeneracxp")) {
            if (variant.consignment)
                variant.consignment(posting, line, *product);
            else
                voidConsignmentPayable(posting);
        }
        // The place is the warehouse, product and lot that the sale took from. A shape without a
        // warehouse column uses the document's for each line.
        const StockPlace place{shape.warehouse.isEmpty() ? invoice.header().text("ccodbodega")
                                                         : line.text(shape.warehouse),
                               code, line.optional(shape.lot).text()};
        const Decimal quantity = line.number("ncantidad").rounded(4);
        const Decimal lineCost = line.number(shape.unitCost).rounded(2);
        // The total uses the line's quantity before its rounding to four decimals. A unit cost of
        // 10.50 and a quantity of 3 give 31.50.
        const Decimal lineTotal = shape.totalCost.isEmpty() ? (lineCost * line.number("ncantidad")).rounded(2)
                                                            : line.number(shape.totalCost).rounded(2);
        const Decimal costBefore = product->number("npreciouni");
        const bool keepsStock = product->yes("cmaneexist");
        Decimal before = product->number("nexistenci");
        // The warehouse's own stock replaces the product's total, both in the weighing and in the
        // movement. An article that keeps stock must have that row; one that does not may go on
        // with the product's figure.
        if (session.fnc_eselcliente(stockOfWarehouse)) {
            const Row* row = stock.stockRow(place);
            refuseIf(keepsStock && !row, stop(QString()));
            if (row)
                before = row->number("nexistenci");
        }
        // An article that keeps no stock leaves with its cost unchanged.
        Decimal cost = costBefore;
        if (keepsStock) {
            // With a total column the unit cost is derived from it, so 31.50 over 3 gives 10.50. A
            // zero quantity falls back on the line's cost, which avoids a division by zero.
            const Decimal entryCost = shape.totalCost.isEmpty() || quantity.isZero() ? lineCost : lineTotal / quantity;
            // With weighsAbsoluteStock, a stock of -5 weighs as 5; `before` itself is left alone,
            // because the movement records it.
            const Decimal weighed = posting.settings.weighsAbsoluteStock ? before.abs() : before;
            // The goods come back at the cost they left with. With 10 in stock at 4.00 and 5
            // returned at 7.00, the average is 75.00 over 15, which is 5.00.
            cost = weightedAverage(weighed, costBefore, quantity, entryCost);
            explaining(stop("Se produjo una inconsistencia actualizando existencia en bodegas"), [&] {
                // The procedure needs a line with a lot, an installation that uses it and a
                // database that has it. It stands in for stock.add, so one line must never take
                // both roads, or its quantity would go back twice.
                if (!place.lot.isEmpty() && session.fnc_eselcliente(lotsGivenBackByProcedure) &&
                    session.catalogue.fnc_existeusp(voidLotProcedure)) {
                    stock.callProcedure(voidLotProcedure,
                                        {quantity, place.lot, code, number, place.warehouse, line.text(shape.unit)});
                    // The procedure changes the stock in the database, past the posting, so the
                    // product is counted again here.
                    stock.recountProduct(code);
                } else {
                    // The row is created before the quantity is added, for a warehouse or lot that
                    // has none.
                    stock.createStockRow(place, shape.unit.isEmpty() ? QString() : line.text(shape.unit));
                    stock.add(place, quantity);
                }
                if (consolidation.isConsolidation()) {
                    session.db.run("update " + consolidation.table(session, "inexistenc") +
                                       " set ntransito = ntransito - :quantity where cnumproduc = :product and "
                                       "ccodbodega = :warehouse",
                                   {{"quantity", quantity}, {"product", code}, {"warehouse", place.warehouse}});
                }
            });
            stock.setProduct(code, {{"npreciouni", cost}});
            // Products with valuation "P" get no layer. For the others the layer takes the line's
            // cost and not the new average, and its key is "DE" with the fifteen-digit number.
            if (product->text("ctipvaluac").trimmed() != u"P") {
                givenBack.push_back({.product = code,
                                     .quantity = quantity,
                                     .unitCost = lineCost,
                                     .date = session.vpbdfechahoy,
                                     .documentKey = "DE" + number});
            }
        }
        // The key is the same for each line of one void, so it is the product code beside it that
        // tells the movements apart. Both are kept in voided.lines, which goes on to the credit
        // note step.
        const QString key = voidMovementKey(number, posting.voided.consmovi);
        const QString plain = QuitaCero(number);
        QString description = shape.description;
        if (description.isEmpty())
            description = keepsStock ? "Anulación de factura de venta: " + plain
                                     : "Anulación de factura de venta sin manejar existencias: " + plain;
        // For an article that keeps no stock the movement has quantity 0 and equal stock before
        // and after, but still carries the line's total cost. Otherwise a stock of 8 and a
        // quantity of 3 are recorded as 8 before and 11 after.
        stock.record(
            {.place = place,
             .unit = shape.unit.isEmpty() ? product->text("cunimedida") : line.text(shape.unit),
             .movementType = posting.settings.cmovidevol,
             .kind = "AF",
             .documentKey = key,
             .date = moment,
             .quantity = keepsStock ? quantity : Decimal(),
             .unitCost = shape.movementAtLineCost ? lineCost : cost,
             .totalCost = lineTotal,
             .stockBefore = before,
             .stockAfter = keepsStock ? before + quantity : before,
             .costBefore = costBefore,
             .costAfter = cost,
             .entry = posting.voided.entry,
             .description = description,
             .user = session.vpbc_codusuario,
             .otherColumns = line.has("ccodcentro") ? Values{{"ccodcentro", line.text("ccodcentro")}} : Values{}},
            table);
        posting.voided.lines.push_back({key, code});
    }
    // The layers go back before stock.write, once the loop has been through the lines, so a
    // refusal at a late line leaves neither of them begun.
    stock.layers().giveBack(givenBack);
    explaining(stop(variant.stockNotWritten), [&] { stock.write(); });
}

/// Asks, before the void, about each loan that has been paid on since the invoice; false when the user will not
/// void the invoice without voiding its credit.
bool askAboutLoans(Session& session, const VoidSettings& settings, const InvoiceToVoid& invoice, VoidRequest& request) {
    // Loans are looked at only for an invoice of an associate alone, and not on the older suite;
    // for the rest there is nothing to ask.
    if (invoice.ctipoclien != u"A" || session.onOlderSuite())
        return true;
    for (const Row& payment : invoice.saved.payments) {
        const QString operation = payment.text("cdocumento").trimmed();
        // A loan is named by a payment line of form 99 that has an operation number; other lines
        // are passed over.
        if (payment.text("ccodformpa") != u"99" || operation.isEmpty())
            continue;
        const std::optional<Row> loan = voidedLoan(session, settings, operation, invoice.customer.trimmed(), false);
        refuseIf(!loan, stop("No fue posible obtener los datos del crédito"));
        // A balance that still covers the amount can be given back whole. With 100.00 financed and
        // 80.00 left, 20.00 has been paid on: most installations refuse the void there, and the
        // others ask.
        if (loan->number("nsaldocred") >= payment.number("nmontoapli").rounded(2))
            continue;
        refuseIf(!session.fnc_eselcliente(asksToLeaveLoans),
                 stop("No se puede anular la factura ya que el saldo del crédito es menor al de la factura"));
        const QString firm = session.fnc_eselcliente(namesOwnFirm)
                                 ? session.settings.text("voiding/firm_name", "Poldrun")
                                 : QString("Poldrun");
        const QString association = session.settings.text("voiding/association_name", session.values().vpbc_nomempresa);
        if (!session.user.confirm("¿Realmente desea anular la factura en " + firm + ". El crédito no se anularía en " +
                                  association + " ya que el mismo tiene pagos efectuados?"))
            return false;
        // The request carries the operation into guardar_anulacion, which is why this function
        // takes it as changeable. It holds the loans that the user agreed to leave as they are.
        request.loansLeft.insert(operation);
    }
    return true;
}

// The register is the one chosen on the form, which may differ from the invoice's. The credit note
// and the certification are not set here; anularFactura adds them once the void is committed.
VoucherRequest voucherOf(const InvoiceToVoid& invoice, const VoidRequest& request) {
    return {.nconsdocum = invoice.nconsdocum(),
            .ccodigocaj = request.ccodigocaj,
            .history = invoice.history(),
            .sendElectronic = request.sendElectronic,
            .observations = request.observations};
}

} // namespace

// The invoice's names are filled in at once, while the consecutive, the entry and the lines are
// added by the steps. The form's date counts only where the installation dates voids by the
// invoice and the date is valid; otherwise the work date is used.
VoidPosting::VoidPosting(Session& session, const VoidSettings& settings, const InvoiceToVoid& invoice,
                         const VoidRequest& request)
    : session(session), settings(settings), invoice(invoice), request(request) {
    voided.nconsdocum = invoice.nconsdocum();
    voided.cnumdocume = invoice.cnumdocume();
    voided.ccodigocaj = invoice.ccodigocaj();
    entryDate = session.fnc_eselcliente(datesByInvoice) && request.date.isValid() ? request.date : session.workDate();
}

// The time is asked once and kept, so that the entry and the movements of one void share one
// moment. guardar_anulacion may have set it already from the period's lock. The nivar:: is needed
// because the method hides the free function of that name.
QDateTime VoidPosting::serverNow() {
    if (serverTime.isNull())
        serverTime = nivar::serverNow(session);
    return serverTime;
}

// The defaults of VoidVariant are the store's own values. The object is static because
// VoidSettings keeps a pointer to it.
const VoidVariant& storeVoid() {
    static const VoidVariant variant;
    return variant;
}

// Number "000000000001234" with consecutive "567" gives "AF000000000001234567", 20 characters,
// kept as it is. With "12345" it would take 22, so the number's zeros go and the rest is padded
// again: "AF0000000000123412345", 21 characters. Number and consecutive must fit in 19 digits
// together, since rightJustified pads but does not cut.
QString voidMovementKey(const QString& cnumdocume, const QString& consmovi) {
    const QString key = "AF" + cnumdocume + consmovi;
    if (key.size() <= 21)
        return key;
    return "AF" + (QuitaCero(cnumdocume) + consmovi).rightJustified(19, '0');
}

// This is voidMovementKey read backwards, and the two must change together. A plain key holds the
// number in characters 3 to 17. A squeezed one has 21 characters and, past its zeros, starts with
// the number followed by at least five more, the shortest consecutive that overflows. Both
// arguments go into the SQL as text, so they must be column names or placeholders, never values.
Sql voidKeyNames(const QString& key, const QString& number) {
    return Sql("((length(" + key + ") <= 21 and substring(" + key + " from 3 for 15) = " + number + ") or (length(" +
               key + ") = 21 and " + dialect::bytewise("ltrim(substring(" + key + " from 3), '0')") + " like ltrim(" +
               number + ", '0') || '_____%'))");
}

void voidConsignmentPayable(VoidPosting& posting) {
    Session& session = posting.session;
    const QString byIdentity = "VE" + QString::number(posting.invoice.nconsdocum());
    Sql which("cnumdocume = :document", {{"document", byIdentity}});
    // At these installations the payable may be under the invoice's number as well as its
    // identity. The origin '02' is added because the bare number could also belong to a document
    // of another origin.
    if (session.fnc_eselcliente(payablesByInvoiceNumber)) {
        which = Sql("corigmovim = '02' and cnumdocume in (:identity, :number)",
                    {{"identity", byIdentity}, {"number", posting.invoice.cnumdocume()}});
    }
    session.db.orSay(stop("No fue posible actualizar la cuenta por pagar."))
        .run(Sql("update cpdocument set cstatdocum = 'N', nsaldodocu = 0 where ") + which);
}

// Whatever is thrown before the commit undoes the header, the stock, the entry, the balances and
// the counters together. The caller must have finished its questions to the user by now, because
// the locks taken here are held until the end.
VoidedInvoice guardar_anulacion(Session& session, const VoidSettings& settings, const InvoiceToVoid& invoice,
                                const VoidRequest& request) {
    VoidPosting posting(session, settings, invoice, request);
    Transaction transaction(session.db, {.requestsUnderCounters = 35});
    requirePostingRight(session, request.right);
    const QString currency = invoice.header().text("ccodmoneda");
    const VoidVariant& variant = *settings.variant;
    // An invoice from history leaves the open period alone, so the period is not locked unless the
    // variant changes it even then. In that case the time is asked from the server later, when a
    // step first needs it.
    if (!invoice.history() || variant.historyChangesOpenPeriod) {
        // The register chosen on the form, whose open period the payments change.
        const QString till = variant.historyChangesOpenPeriod && !request.ccodigocaj.isEmpty() ? request.ccodigocaj
                                                                                               : invoice.ccodigocaj();
        posting.serverTime = lockPeriod(session, {till, currency, settings.family}).serverTime;
    }
    // The right is checked again here, whatever the form showed, since the grant may have been
    // withdrawn after the form opened.
    requireVoidRight(session, invoice.ccodigocaj(), variant.cashierMayVoid);
    // The invoice as it was issued, before the void changes it; a copy that fails does not stop the void.
    if (settings.prp_respaldo)
        met_respaldofactura(session, invoice);
    // The claim comes before the stock and the counters, so that a second void of the same invoice
    // stops before it takes either.
    markVoided(posting);
    // The products before the counters, which the registers share, as every posting takes its locks.
    StockPosting stock = variant.layersNotRead.isEmpty()
                             ? lockProducts(posting)
                             : explaining(stop(variant.layersNotRead), [&] { return lockProducts(posting); });
    // This fills the consecutive and the entry's key, which the entry and the stock movements
    // below both carry.
    getasiento(posting);
    asiento_contable(posting);
    if (variant.storeDocuments) {
        reverseClientBalance(posting);
        session.db.orSay(stop("No fue posible anular las autorizaciones."))
            .run("update faencautor set cestadauto = 'A' where nconsdocum = :invoice",
                 {{"invoice", invoice.nconsdocum()}});
    }
    reverseLines(posting, stock);
    if (variant.storeDocuments) {
        voidConsolidatedOrder(posting);
        reopenContracts(posting);
    }
    // The variant's credit notes must precede the reversal of the payments; where there are none,
    // that reversal writes them.
    if (variant.creditNotes)
        variant.creditNotes(posting);
    actualizar_formapago(posting);
    if (variant.lastStep)
        variant.lastStep(posting);
    if (variant.storeDocuments && session.fnc_eselcliente(keepsMonthlyPurchases)) {
        // A failed delete here is tolerated and does not undo the void.
        tolerate(session, [&] {
            session.db.run("delete from fabitaxsoc where nconsdocum = :invoice", {{"invoice", invoice.nconsdocum()}});
        });
    }
    transaction.commit();
    return posting.voided;
}

// False means that the user declined or the date was not accepted, and nothing was voided. A
// refusal is thrown. True means that the void is committed, even if the voucher could not be
// printed.
bool anularFactura(Session& session, const VoidSettings& settings, const InvoiceToVoid& invoice, VoidRequest& request) {
    refuseIf(invoice.cnumdocume().trimmed().isEmpty(), stop("Debe seleccionar la factura que desea anular"));
    // This goes by the header as it was loaded and spares the user the questions. markVoided
    // decides again on the table itself, since another workstation may have voided the invoice
    // meanwhile.
    if (invoice.header().text("cstatdocum") != u"N")
        throw AlreadyVoided();
    // This early voucher has neither the credit note nor the certification, which the one printed
    // at the end carries where they apply.
    if (session.fnc_eselcliente(printsVoucherFirst))
        imprimirAnulacion(session, voucherOf(invoice, request));
    if (session.fnc_eselcliente(ownRegisterOnly) && invoice.ccodigocaj() != request.ccodigocaj) {
        throw Refusal(stop("Estimado cliente: La caja seleccionada no corresponde a la caja en la cual se emitió la "
                           "factura.\r\rPor favor, verifique los datos e intente nuevamente. "));
    }
    if (session.fnc_eselcliente(datesByInvoice) && !met_evalfecha(session, request.date))
        return false;
    // One returned line refuses the whole invoice, because reverseLines gives back the full
    // quantity sold. With 5 sold and 2 already returned, the stock would end 2 too high.
    for (const Row& line : invoice.saved.lines)
        refuseIf(line.number("ncantdevol") > 0, stop("La factura posee devoluciones y no puede ser anulada"));
    if (!session.user.confirm("¿Realmente desea realizar la anulación ? "))
        return false;
    // The questions about loans come before the transaction, so that no lock waits for the user's
    // answer.
    if (!askAboutLoans(session, settings, invoice, request))
        return false;
    VoidedInvoice voided;
    try {
        voided = guardar_anulacion(session, settings, invoice, request);
    } catch (const AlreadyVoided&) {
        // This handler must stay ahead of the one for Refusal, its base, which would otherwise
        // catch it and change its text.
        throw;
    } catch (Refusal& refusal) {
        refusal.message.text = " " + refusal.message.text + failureTail;
        refusal.message.icon = Icon::Stop;
        throw;
    } catch (DbError& error) {
        // An error without an explanation is told by its own text, through the {error}
        // placeholder; one that a step has explained keeps that explanation. Both get the general
        // failure text.
        Message explanation = error.explanation.value_or(stop("{error}"));
        explanation.text = " " + explanation.text + failureTail;
        error.explanation = explanation;
        throw;
    }
    // The void is committed from here on. What fails below is told to the user and cannot take it
    // back.
    VoucherRequest voucher = voucherOf(invoice, request);
    if (settings.prp_conectividadservice) {
        // Each void has a key of its own, or none.
        voucher.creditNote = DocumentKey();
        // An invoice without an electronic key has nothing for a credit note to cancel, and the
        // voucher then keeps the empty key set above.
        if (!invoice.header().text("cclavenume").trimmed().isEmpty())
            voucher.creditNote = met_consulta_service(session, invoice, request, voided).value_or(DocumentKey());
    }
    // The invoice's own register decides whether the certifier is told. The identifier goes onto
    // the voucher whatever the answer, and a refusal by the certifier only warns the user.
    if (certifiesVoids(session, invoice.ccodigocaj())) {
        const CertifiedVoid certified = met_infile(session, invoice, request.ccodigocaj);
        voucher.certified = certified.iddte;
        if (!certified.certified)
            session.user.tell({"No fue posible registrar la anulación en la SAT, por favor inténtelo más tarde.",
                               Icon::Stop, "Mensaje del Sistema"});
    }
    // The flag starts false, so a printing that ends in an error gets the same warning as one that
    // reports failure.
    bool printed = false;
    guarded(session, [&] { printed = imprimirAnulacion(session, voucher); });
    if (!printed)
        session.user.tell({"No fue posible imprimir el comprobante.", Icon::Warning});
    session.user.tell({"Factura anulada satisfactoriamente.", Icon::Information});
    return true;
}

} // namespace nivar
