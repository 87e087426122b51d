/*
 * Saves a consignment purchase in one transaction: stock movements, a header with its detail rows,
 * and a journal entry that debits inventory and tax and credits the consignment account.
 * saveConsignment builds one ConsignmentPosting and hands it from step to step; each step reads
 * what earlier ones left there, so their order is fixed. The rate, the products and the accounts
 * are settled in prepare, before the entry number is taken. That number then goes into the header,
 * and the header's nconsecuti into the stock and detail rows. A refusal or database failure leaves
 * as an exception, ahead of the commit.
 */
#include "purchasing/consignment/consignment_posting.h"

#include "base/texts.h"

#include "core/currencies.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "ledger/chart_of_accounts.h"
#include "ledger/exchange_difference.h"
#include "purchasing/consignment/consignment_quirks.h"
#include "purchasing/supplier_stock.h"
#include <QRegularExpression>

namespace nivar {
namespace {

// Longest text, in characters, that the product and tax lines of the journal entry receive; longer
// ones are cut.
constexpr int lineTextWidth = 120;
constexpr auto commissionLog = "USP_INS_CXP_RegistroBitacoraCompraConsig_Filter";

const char* const numberLine = "No fue posible obtener el número de asiento";
const char* const headerLine = "No fue posible guardar el encabezado de la factura";
const char* const detailLine = "No fue posible guardar el detalle de la factura";
const char* const duplicate = "Ya existe una factura de compra con el número seleccionado para este proveedor.";

Message failure(const QString& text) {
    return {text, Icon::Stop, "Mensaje del sistema"};
}

/// What one line of the consignment posts, worked out before any number is taken.
struct PreparedLine {
    // Points into ConsignmentPosting::lines, so that vector must not grow, shrink or be replaced
    // once prepareLines has run.
    const ConsignmentLine* line;
    // Unit price in local currency, which becomes the stock's unit cost. The journal does not use
    // it: there the gross amount is converted as a whole.
    Decimal localCost;
    QString inventoryAccount;
    QString warehouseName;
    QString taxAccount;
    // Filled only for a line whose tax is posted; otherwise it stays empty.
    QString taxCentre;
};

/// A consignment on its way into the books: what its steps hand each other.
struct ConsignmentPosting {
    ConsignmentPosting(Session& session, const ConsignmentRequest& request)
        : session(session), request(request), rates(session), chart(session) {}

    Session& session;
    // Held by reference, so the caller's request must outlive the posting.
    const ConsignmentRequest& request;
    // A working copy of the request's lines, which takeLines may strip of their tax. Later steps
    // must read these and not request.lines.
    std::vector<ConsignmentLine> lines;
    ConsignmentTotals totals;
    QDateTime moment;
    ExchangeRates rates;
    ChartOfAccounts chart;
    // Empty until prepare creates it, because it is built from the products of the lines;
    // prepareLines and writeLines dereference it without a check.
    std::optional<StockPosting> stock;
    /// The selling rate of the document's currency; 1 for the local one.
    Decimal rate = 1;
    // Whether this installation posts tax lines. When false, a line's tax still counts in the
    // header and the stored line but gets no debit in the entry.
    bool taxLines = false;
    // One account for the whole document: every line's credit goes to it, whatever the line's own
    // warehouse.
    QString creditAccount;
    std::vector<PreparedLine> prepared;
    PostedConsignment posted;
};

// The prefix comes first, so a long product name loses its end. "Compra Consignación " takes 20
// characters, which leaves 100 for the name; the exhibition prefix takes 25 and leaves 95.
QString productText(ConsignmentPosting& c, const QString& local, const QString& exhibition, const QString& name) {
    return ((c.session.fnc_eselcliente(consignmentExhibition) ? exhibition : local) + name.trimmed())
        .left(lineTextWidth);
}

/// The lines as they are saved: without their taxes when the document charges none.
void takeLines(ConsignmentPosting& c) {
    // Must run before the stock is created and before prepareLines, which both work from c.lines.
    c.lines = c.request.lines;
    if (c.request.noTax) {
        for (ConsignmentLine& line : c.lines) {
            // The total has to drop before the tax is zeroed, or there would be nothing left to
            // subtract: a line of 113.00 with 13.00 of tax becomes 100.00 with 0.
            line.npreciotot -= line.nmtoimpues;
            line.nmtoimpues = 0;
        }
    }
    // False even for a document without tax, because the loop above has already taken the tax out
    // of each line.
    c.totals = consignmentTotals(c.lines, false);
    c.taxLines = c.session.fnc_eselcliente(consignmentTax);
}

void takeRate(ConsignmentPosting& c) {
    // The local currency keeps the initial rate of 1, so later steps multiply by c.rate without
    // asking which currency it is.
    if (c.rates.isLocal(c.request.ccodmoneda))
        return;
    const RateResult rate = c.rates.getcambio(c.request.ccodmoneda, RateSide::Sell);
    refuseIf(!rate.lok, failure(rate.cmensaje.isEmpty() ? "No fue posible obtener el tipo de cambio." : rate.cmensaje));
    // A zero rate would turn every cost and inventory amount into zero, so a rate that was found
    // still has to be positive.
    refuseIf(rate.ncambio <= 0, failure("Debe definir el tipo de cambio para el día de hoy."));
    c.rate = rate.ncambio;
}

/// The consignment account, or the cost account of the chosen warehouse where goods on exhibition go to it.
void takeCreditAccount(ConsignmentPosting& c) {
    // The default, which stays in force unless the exhibition rule below replaces it.
    c.creditAccount = c.request.cctaconsig.trimmed();
    if (c.session.fnc_eselcliente(consignmentExhibition)) {
        // Reads the warehouse selected on the request, not those of the lines. If it does not
        // exist the save is refused, even though the supplier's account is at hand.
        const std::optional<Row> warehouse =
            c.session.db.orSay(failure("{error}"))
                .row("select ccuentacos, cusacucobo from inbodegas where ccodbodega = :warehouse",
                     {{"warehouse", c.request.selectedWarehouse}});
        refuseIf(!warehouse, failure("No fue posible obtener la centa de costo de salida"));
        if (warehouse->yes("cusacucobo"))
            c.creditAccount = warehouse->text("ccuentacos").trimmed();
    }
}

/// Each line's product, warehouse and accounts, against the locked products and the chart.
void prepareLines(ConsignmentPosting& c) {
    // Warehouses, tax accounts and the chart are each read once for the whole document. The lines
    // may repeat a code: an SQL "in" list returns the matching row once all the same.
    QStringList warehouses;
    for (const ConsignmentLine& line : c.lines)
        warehouses += line.ccodbodega;
    const Table stores =
        c.session.db.orSay(failure("Se produjo una inconsistencia cargando cuenta contable de la bodega.\n{error}"))
            .query("select ccodbodega, cdesbodega, ccuentacon from inbodegas where ccodbodega in "
                   "(:warehouses) order by ccodbodega",
                   {{"warehouses", warehouses}});
    QStringList suppliers;
    for (const ConsignmentLine& line : c.lines) {
        // The loop further down dereferences the same lookup without a test and relies on the
        // refusal made here.
        const Row* product = c.stock->product(line.cnumproduc);
        refuseIf(!product, failure("No existe el producto " + line.cnumproduc.trimmed()));
        // The supplier recorded on the product, which need not be the supplier of the document,
        // decides the tax account.
        suppliers += product->text("ccodprovee");
    }
    const Table taxAccounts = c.session.db.orSay(failure("{error}"))
                                  .query("select ccodprovee, cctaimpues from cpprovedor where ccodprovee in "
                                         "(:suppliers) order by ccodprovee",
                                         {{"suppliers", suppliers}});
    // Gathers the credit, inventory and tax accounts so that the chart is loaded before
    // busca_cuenta is asked about them. An account used by a new kind of line should be added here
    // too.
    QStringList accounts{c.creditAccount};
    for (const Row& store : stores)
        accounts += store.text("ccuentacon");
    for (const Row& supplier : taxAccounts)
        accounts += supplier.text("cctaimpues");
    explaining(failure("Se produjo una inconsistencia validando cuenta contable.\n{error}"),
               [&] { c.chart.load(accounts); });

    for (const ConsignmentLine& line : c.lines) {
        const Row* product = c.stock->product(line.cnumproduc);
        // Needs c.rate, so takeRate comes first. A price of 10.55 at a rate of 520.25 gives
        // 5488.6375, kept as 5488.64.
        PreparedLine prepared{.line = &line, .localCost = (line.npreciouni * c.rate).rounded(2)};
        const auto store =
            std::ranges::find_if(stores, [&](const Row& row) { return same(row.text("ccodbodega"), line.ccodbodega); });
        // A warehouse that was not found is not refused at this point: its account and name stay
        // empty, and the empty account goes on to the chart check below.
        if (store != stores.end()) {
            prepared.inventoryAccount = store->text("ccuentacon").trimmed();
            prepared.warehouseName = store->text("cdesbodega").trimmed();
        }
        const auto supplier = std::ranges::find_if(
            taxAccounts, [&](const Row& row) { return same(row.text("ccodprovee"), product->text("ccodprovee")); });
        // Applies to untaxed lines as well: the product's supplier must exist even when no tax is
        // going to be posted.
        refuseIf(supplier == taxAccounts.end(),
                 failure("NO SE ENCUENTRA LA CATEGORÍA DEL PRODUCTO " + line.cnumproduc.trimmed()));
        prepared.taxAccount = supplier->text("cctaimpues").trimmed();
        // The tax account is demanded only where a tax line will really be written. writeLines
        // tests the same condition, and the two must stay alike, or a tax line could be posted
        // with an unchecked account and no cost centre.
        if (c.taxLines && line.nmtoimpues > 0) {
            refuseIf(c.chart.busca_cuenta(prepared.taxAccount).isEmpty(),
                     failure("Estimado Usuario, el proveedor elegido no tiene asignada la cuenta de impuesto de ventas "
                             "correspondiente a compras en consignación, para poder continuar favor parametrizar "
                             "correctamente el mantenimiento de proveedores y acreedores correspondiente."));
            // An account may be tied to several cost centres; the lowest code is taken, so the
            // choice is the same each time.
            prepared.taxCentre = c.session.db.orSay(failure("{error}"))
                                     .value(dialect::firstRows(Sql("select ccodcentro from codisdptcd where "
                                                                   "ccuentadis = :account order by ccodcentro",
                                                                   {{"account", prepared.taxAccount}})))
                                     .text()
                                     .trimmed();
        }
        refuseIf(c.chart.busca_cuenta(prepared.inventoryAccount).isEmpty(),
                 failure("\nLa cuenta contable del inventario de la bodega '" + line.cdesbodega.trimmed() +
                         "' es incorrecta."));
        // The account is the same for all lines, yet it is checked within the loop, after the
        // line's own accounts, which settles which message the user sees first.
        refuseIf(c.chart.busca_cuenta(c.creditAccount).isEmpty(),
                 failure("La cuenta contable del proveedor para compras en consignación es incorrecta."));
        c.prepared.push_back(prepared);
    }
}

/// Everything before the counters: the clock, the duplicate under the transaction, the products' locks, the rate and
/// the accounts.
void prepare(ConsignmentPosting& c) {
    // Combines the session's work date with the server's time of day, so movements carry the
    // working date even when it differs from the calendar.
    c.moment = QDateTime(c.session.workDate(), serverNow(c.session).time());
    takeLines(c);
    // An early answer to the common case, before any stock is locked. It cannot exclude a
    // simultaneous save, so writeHeader also handles the duplicate key.
    step(headerLine, [&] {
        refuseIf(c.session.db.has("cpconsigna",
                                  {{"ccodprovee", c.request.ccodprovee}, {"cnumdocume", c.request.cnumdocume}}),
                 failure(duplicate));
    });
    step(detailLine, [&] {
        // The stock comes first because prepareLines reads the products from it; the rate and the
        // credit account must also be known by then.
        explaining(failure("Se produjo una inconsistencia actualizando existencia por bodega."),
                   [&] { c.stock.emplace(c.session, StockPosting::productsOf(c.lines)); });
        takeRate(c);
        takeCreditAccount(c);
        prepareLines(c);
    });
}

// Runs after prepare, so a document refused there takes no number. The header, the stock rows and
// the journal entry all carry the key stored here.
void takeEntryNumber(ConsignmentPosting& c) {
    step(numberLine, [&] {
        const Message missing = failure("No se pudo actualizar el consecutivo de asientos");
        c.posted.entry = takeEntryNumberOr(c.session.db.orSay(missing), c.request.ctipasient, missing);
    });
}

void writeHeader(ConsignmentPosting& c) {
    step(headerLine, [&] {
        // The lambda lets the header be const although the insert sits inside a try block.
        const Row header = [&] {
            try {
                return c.session.db
                    .orSay(failure(" No fue posible actualizar el encabezado de la factura de compra en consignación."))
                    .insertAndRead("cpconsigna",
                                   {{"cnumdocume", c.request.cnumdocume},
                                    {"ccodprovee", c.request.ccodprovee},
                                    {"cstatdocum", "N"},
                                    {"ccodigousu", c.session.vpbc_codusuario},
                                    {"cnotadocum", c.request.cnotadocum.trimmed().left(250)},
                                    {"dfechacrea", c.session.vpbdfechahoy},
                                    {"dfechdocum", c.request.dfechdocum},
                                    {"nmontoneto", c.totals.nmontoneto.rounded(2)},
                                    {"nmontoimpu", c.totals.nmontoimpu.rounded(2)},
                                    {"nmontodesc", c.totals.nmontodesc.rounded(2)},
                                    {"nmontotota", c.totals.nmontotota.rounded(2)},
                                    {"ccodmoneda", c.request.ccodmoneda},
                                    {"ctipasient", c.posted.entry.ctipasient},
                                    {"cnumasient", c.posted.entry.cnumasient},
                                    {"ntotproduc", c.totals.tot_prod.rounded(4)},
                                    {"nsaldoprod", c.totals.tot_prod.rounded(4)},
                                    {"cllaveactu", "S"}},
                                   {"nconsecuti"});
            } catch (DbError& error) {
                // Another workstation saved the same number meanwhile.
                if (dialect::isDuplicateKey(error))
                    throw Refusal(failure(duplicate));
                // Any other database error goes on unchanged, with the message that orSay gave it.
                throw;
            }
        }();
        // Read back from the inserted row. The stock key and the detail rows are built on it, so a
        // zero is refused before anything hangs from it.
        c.posted.nconsecuti = header.integer("nconsecuti");
        refuseIf(c.posted.nconsecuti == 0,
                 failure(" No fue posible obtener el consecutivo de la factura de compra en consignación."));
    });
}

/// The stock and the "CO" row of each line, its stored line, and its lines of the entry.
void writeLines(ConsignmentPosting& c, JournalLines& entry) {
    step(detailLine, [&] {
        // Ties the stock rows to this header, which is why writeHeader has to run first.
        const QString key = consignmentStock().key(c.posted.nconsecuti);
        const QString supplier = c.request.ccompania.trimmed();
        const QString description = (c.session.fnc_eselcliente(consignmentExhibition) ? "Mercadería en exhibición "
                                                                                      : "Compra en consignación a ") +
                                    supplier;
        // Detail rows are collected here and inserted together after the loop.
        std::vector<Values> stored;
        for (const PreparedLine& prepared : c.prepared) {
            const ConsignmentLine& line = *prepared.line;
            const PostedStockLine posted =
                postSupplierStock(*c.stock, consignmentStock(),
                                  {.place = {line.ccodbodega, line.cnumproduc, ""},
                                   .unit = line.cunimedida,
                                   .quantity = line.ncantidad,
                                   .unitCost = prepared.localCost,
                                   .movementType = c.request.ccodmovinv,
                                   .documentKey = key,
                                   .document = c.request.cnumdocume,
                                   .moment = c.moment,
                                   .entry = c.posted.entry,
                                   .description = description,
                                   .user = c.session.vpbc_codusuario,
                                   .otherColumns = {{"ccodbodego", ""}, {"ccuentacon", ""}}});
            // Movements are recorded line by line, and the single write after the loop follows
            // once all of them are known.
            c.stock->record(posted.movement);

            // Every amount of the entry is quantity times price: discounts never enter it.
            const Decimal gross = line.ncantidad * line.npreciouni;
            // Adds up the debits of this one line, so each line of the document balances by
            // itself.
            Decimal credit;
            if (c.taxLines && line.nmtoimpues > 0) {
                // The tax has its own rate, asked for by currency and tax account, and it may
                // differ from the document's c.rate.
                const Decimal taxRate =
                    c.rates.requiredRate(c.request.ccodmoneda, prepared.taxAccount, {}, RateSide::Sell);
                JournalLine& tax =
                    entry.debit(prepared.taxAccount, line.nmtoimpues,
                                ("Impuestos en compra de " + line.cdescprodu.trimmed() + " - " + prepared.warehouseName)
                                    .left(lineTextWidth));
                tax.convertAt(taxRate);
                tax.costCentre = prepared.taxCentre;
                // Taken after convertAt, so the credit sums converted amounts. It is also read
                // before the next debit is added, so the reference is not used once the list has
                // grown.
                credit += tax.amount;
            }
            const QString text = productText(c, "Compra Consignación ", "Mercadería en exhibición ", line.cdescprodu);
            // Quantity times price, before tax: 3 units at 12.50 debit 37.50 in the document's
            // currency, even if the line has a discount.
            JournalLine& inventory = entry.debit(prepared.inventoryAccount, gross, text).convertAt(c.rate);
            credit += inventory.amount;
            // The credit is the sum of amounts already converted, so the rate is only noted on it
            // and convertAt is not called; converting again would unbalance the line.
            entry.credit(c.creditAccount, credit, text).rate = c.rate.rounded(2);

            stored.push_back({{"nconsecuti", c.posted.nconsecuti},
                              {"cnumproduc", line.cnumproduc},
                              {"ccodbodega", line.ccodbodega},
                              {"cdescprodu", line.cdescprodu.left(200)},
                              {"cunimedida", line.cunimedida},
                              {"npreciouni", line.npreciouni.rounded(2)},
                              {"ncantidad", line.ncantidad.rounded(4)},
                              {"ndescuento", line.ndescuento.rounded(2)},
                              {"npreciotot", line.npreciotot.rounded(2)},
                              {"nmtoimpues", line.nmtoimpues.rounded(2)},
                              {"ccuentacon", line.ccuentacon.left(35)},
                              {"nmontodesc", line.nmontodesc.rounded(2)},
                              {"nsaldoprod", line.ncantidad.rounded(4)},
                              {"ccodcentro", line.ccodcentro.trimmed()}});
        }
        // Comes after the loop because it covers the movements of all lines, including several
        // lines of the same product.
        explaining(failure("Se produjo una inconsistencia actualizando existencia."), [&] { c.stock->write(); });
        c.session.db.orSay(failure("No fue posible insertar los datos del detalle de la factura"))
            .insertAll("cpdeconsig", stored);
    });
}

void writeEntryOf(ConsignmentPosting& c, JournalLines& lines) {
    step(detailLine, [&] {
        // Has to precede writeEntry, since it works on the same list of lines that is then written
        // and tested for balance.
        addExchangeDifference(c.session, c.rates, c.request.ccodmoneda, lines,
                              consignmentReference(c.request.cnumdocume));
        const bool exhibition = c.session.fnc_eselcliente(consignmentExhibition);
        // The entry's lines go in one request, so that its failure names both accounts to look at.
        const Message linesFailed("Se produjo una inconsistencia actualizando detalle del asiento contable. "
                                  "Verificar cuenta contable de la bodega.\n"
                                  "Verificar cuenta contable de consignaciones del proveedor.\n{error}",
                                  Icon::Stop, "Mensaje del sistema");
        explaining(linesFailed, [&] {
            writeEntry(c.session,
                       {.key = c.posted.entry,
                        .description =
                            (exhibition ? "Mercadería en exhibición. Factura " : "Compras en Consignación. Factura ") +
                            c.request.cnumdocume.trimmed(),
                        .secondDescription =
                            " Proveedor " + c.request.ccodprovee.trimmed() + "-" + c.request.ccompania.trimmed(),
                        .date = c.session.vpbdfechahoy},
                       lines,
                       {.unbalanced = failure("El asiento contable está descuadrado."), .underOlderSuite = true});
        });
    });
}

/// The request that the document came from, which only one save may apply.
void applyRequest(ConsignmentPosting& c) {
    // A document typed by hand has no request to mark.
    if (!c.request.fromRequest)
        return;
    // The document number doubles as the request number. The status is tested inside the update
    // itself, so of two saves of one request the second finds no row in 'P' and changes nothing.
    const int applied = c.session.db.orSay(failure("{error}"))
                            .run("update cpsolicitu set cstatusord = 'A' where cnumsolici = :number and "
                                 "cstatusord = 'P'",
                                 {{"number", c.request.cnumdocume}});
    // Thrown before the commit, so the stock, header and entry written earlier in this save are
    // not committed either.
    refuseIf(applied == 0, failure("La solicitud ya fue aplicada."));
}

void logCommissions(ConsignmentPosting& c) {
    if (!c.request.commissionScheme)
        return;
    // One call per line, with values passed by position, so their order is part of the contract
    // with the procedure. The lines are the working copy: without tax, npreciotot is already
    // reduced.
    explaining(failure("No fue posible insertar los datos del detalle de la compra"), [&] {
        for (const ConsignmentLine& line : c.lines)
            c.session.db.call(commissionLog,
                              {c.request.cnumdocume, c.request.ccodprovee, line.cnumproduc, line.ncantidad.rounded(4),
                               line.npreciouni.rounded(2), line.npreciotot.rounded(2), c.request.nporcomisi.rounded(2),
                               line.ccodbodega});
    });
}

} // namespace

// Sums the lines without changing them; no lines give zeros. With noTax the tax leaves the total
// and is then zeroed: 2 units at 10.00 with 2.60 of tax and a line total of 22.60 give a net of
// 20.00, tax 0 and a total of 20.00.
ConsignmentTotals consignmentTotals(const std::vector<ConsignmentLine>& lines, bool noTax) {
    ConsignmentTotals totals;
    for (const ConsignmentLine& line : lines) {
        // Gross amount before discounts, which are summed apart. The final total comes from the
        // lines' own npreciotot and is not recomputed from these parts.
        totals.nmontoneto += line.ncantidad * line.npreciouni;
        totals.nmontodesc += line.nmontodesc;
        totals.nmontoimpu += line.nmtoimpues;
        totals.nmontotota += line.npreciotot;
        totals.tot_prod += line.ncantidad;
    }
    if (noTax) {
        totals.nmontotota -= totals.nmontoimpu;
        totals.nmontoimpu = 0;
    }
    // Rounded once at the end, so fractions of a cent in single lines add up first: two lines of
    // 0.004 give 0.01, where rounding each would give 0.
    totals.nmontoneto = totals.nmontoneto.rounded(2);
    return totals;
}

// Drops leading zeros and outer blanks but keeps inner zeros: "0001050 " becomes "1050". A number
// that is blank or all zeros gives an empty reference.
QString consignmentReference(const QString& number) {
    const QString trimmed = number.trimmed();
    const qsizetype first = trimmed.indexOf(QRegularExpression("[^0]"));
    return first < 0 ? QString() : trimmed.mid(first).trimmed();
}

PostedConsignment saveConsignment(Session& session, const ConsignmentRequest& request) {
    // Opened before the first check, so the duplicate test, the product locks and all the writes
    // belong to the same transaction.
    Transaction transaction(session.db, {.requestsUnderCounters = 8});
    requirePostingRight(session, request.right);
    ConsignmentPosting c(session, request);
    prepare(c);
    takeEntryNumber(c);
    writeHeader(c);
    // Filled by writeLines and completed and written by writeEntryOf, so both must receive this
    // same object.
    JournalLines lines({.reference = consignmentReference(request.cnumdocume), .associate = ""});
    writeLines(c, lines);
    writeEntryOf(c, lines);
    step(detailLine, [&] { applyRequest(c); });
    logCommissions(c);
    // Last on purpose: a failure while applying the request or logging commissions must still stop
    // the whole save.
    transaction.commit();
    return c.posted;
}

} // namespace nivar
