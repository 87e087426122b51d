/*
 * Applies a typed purchase document in one transaction: it works out what each line costs, enters
 * the goods into stock, writes the journal entry, opens payables for the other suppliers and moves
 * the document from status D to V. applyPurchaseDocument runs the steps in order over one shared
 * PurchaseApplication, each reading what earlier ones left there. The reads and the cost spreading
 * come before the entry is built, and the entry's number is taken before the stock movements and
 * documents that carry it. The commit comes last, so a refusal in any step leaves nothing
 * committed.
 */
#include "purchasing/documents/purchase_application.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/currencies.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "ledger/chart_of_accounts.h"
#include "ledger/exchange_difference.h"
#include "purchasing/documents/purchase_documents.h"
#include "stock/stock_posting.h"

namespace nivar {
namespace {

const QString notApplied = "No fue posible aplicar el documento de compra";
// Kept as a whole Message because takeNumbers hands it to orSay, while the steps use only its
// text.
const Message entryNotWritten = stop("No se pudo generar el asiento contable");
constexpr int textWidth = 250;

/// Where a line's goods go.
bool toWarehouse(const Row& line) {
    // A line with a blank destination, ACTI or GAST enters no stock, and its cost is debited to
    // the line's own ccuentacon instead of a warehouse's account.
    const QString destination = line.text("ccodbodega").trimmed();
    return !destination.isEmpty() && !same(destination, "ACTI") && !same(destination, "GAST");
}

/// One line with what the application works out for it.
struct AppliedLine {
    // row is filled by readDocument. The amounts below stay zero until spreadCosts runs, and both
    // buildEntry and enterStock depend on landed.
    Row row;
    /// Its part of the charges and of the cost invoices, in the document's currency.
    Decimal charges, costInvoices;
    /// What the line costs in all, in the document's currency.
    Decimal landed;
};

/// Another supplier's payable, gathered from its invoices.
struct OtherPayable {
    // number is the part of the invoice number before the hyphen. first points into the invoices
    // table of PurchaseApplication, so that table must not change once the payables are gathered;
    // the rate, terms and note of that first invoice stand for the whole payable.
    QString supplier, number, currency;
    Decimal amount;
    const Row* first = nullptr;
};

// The state the steps share. It holds references to the session and the key, so both must outlive
// it.
struct PurchaseApplication {
    PurchaseApplication(Session& session, const QString& key) : session(session), key(key) {}

    // Must stay declared before rates and chart, whose initialisers use it.
    Session& session;
    const QString& key;
    // now is the server's clock; moment is the session's work date with the server's time of day.
    QDateTime now, moment;
    Row header;
    std::vector<AppliedLine> lines;
    Table charges, invoices;
    /// The suppliers' rows (account), by code.
    std::map<QString, Row> suppliers;
    Row parameters;
    // Empty until the lines are read, because it is built from their products; categoryOf and
    // enterStock need it filled.
    std::optional<StockPosting> stock;
    ExchangeRates rates{session};
    ChartOfAccounts chart{session, ChartOfAccounts::OlderSuite::TakesAnyAccount};
    /// The accounts and cost centres of the lines' warehouses, by code.
    std::map<QString, Row> warehouses;
    // Set by spreadCosts. Before that, inDocumentCurrency and inLocal would convert at 1.
    Decimal documentRate = 1;
    JournalLines entry;
    std::vector<OtherPayable> others;
    DocumentTotals totals;
    AppliedPurchase applied;

    QString currency() const { return header.text("ccodmoneda"); }
};

/// The document first: of two workstations applying it, the second waits here and then finds it in force.
void claimDocument(PurchaseApplication& a) {
    // The row is locked until the transaction ends. The header keeps the terms that
    // otherPayableRow falls back on.
    const std::optional<Row> row = a.session.db.row(dialect::locked(
        Sql("select cllavedocu, cnumdocume, ccodprovee, ccodmoneda, cnotadocum, cstatdocum, dfechainic, ntotaldias, "
            "nfrecupago from cpdocument where cllavedocu = :key",
            {{"key", a.key}})));
    // A document that does not exist and one no longer in status D get the same refusal.
    refuseIf(!row || row->text("cstatdocum") != "D", stop(notTyped));
    a.header = *row;
}

void readDocument(PurchaseApplication& a) {
    // The left joins keep a line whose warehouse, product or category is not found, with null
    // accounts. readAccounts and categoryOf can then refuse it by name, where an inner join would
    // silently drop it from the purchase.
    for (const Row& row : a.session.db.query(
             // With the accounts of each line's warehouse and of its product's category.
             "select l.cllavedeta, l.cnumproduc, l.cdescprodu, l.ccodbodega, l.cunimedida, l.ncantidad, l.npreciotot, "
             "l.nmtoimpues, l.nmontodesc, l.ccuentacon, l.ccodcentro, l.clote, l.dfechavenc, l.cpartidaar, "
             "l.cdescafepr, b.ccuentacon as cuentabodega, b.ccodcentro as centrobodega, c.ccuentaiva, c.ccuentadep "
             "from cpdetadocu l left join inbodegas b on b.ccodbodega = l.ccodbodega "
             "left join inproducto p on p.cnumproduc = l.cnumproduc "
             "left join incateprod c on c.ccateprodu = p.ccateprodu "
             "where l.cllavedocu = :key order by l.cllavedeta",
             {{"key", a.key}}))
        a.lines.push_back({.row = row});
    refuseIf(a.lines.empty(), stop("El documento no tiene detalle de productos"));
    a.charges = a.session.db.query("select ccodicargo, ctipodistr, nmontocarg, ccodmoneda, ccodcentro, ccuentacon, "
                                   "cadicional from cpcargodoc where cllavedocu = :key order by cllavecarg",
                                   {{"key", a.key}});
    a.invoices = a.session.db.query("select ccodprovee, cnumdocume, nmontotota, nmtoimpues, ccodmoneda, ntipocambi, "
                                    "cafectacos, cpagaimpue, cpartidaar, cnotadocum, dfechainic, ntotaldias, "
                                    "nfrecupago from cpdetprove where cllavedocu = :key order by cllavefact",
                                    {{"key", a.key}});
    // The document's supplier and those of the attached invoices are read together in one query,
    // each code once.
    QStringList codes{a.header.text("ccodprovee")};
    for (const Row& invoice : a.invoices)
        codes += invoice.text("ccodprovee");
    codes.removeDuplicates();
    // The two subselects repeat the same parameters on each supplier's row, which saves separate
    // queries and lets any of the rows serve as a.parameters.
    for (const Row& row : a.session.db.query(
             Sql("select p.ccodprovee, p.ccuentacon, p.ccompania, (select c.ctipasifac from cpparametr c "
                 "order by c.ctipasifac limit 1) as ctipasifac, (select i.ccodmovinv from inparametr i "
                 "order by i.ccodmovinv limit 1) as ccodmovinv from cpprovedor p where ") +
             dialect::isOneOf("p.ccodprovee", codes))) {
        // The key is in upper case, so every lookup in this map must apply toUpper() as well, or a
        // code typed in another case would be missed.
        a.suppliers[row.text("ccodprovee").toUpper()] = row;
        a.parameters = row;
    }
    refuseIf(!a.suppliers.contains(a.header.text("ccodprovee").toUpper()), stop("El proveedor no esta definido"));
}

/// An amount of another supplier's invoice in the document's currency.
Decimal inDocumentCurrency(PurchaseApplication& a, const Row& invoice, Decimal amount) {
    // An amount already in the document's currency is returned as it is, and the invoice's own
    // rate plays no part.
    if (same(invoice.text("ccodmoneda"), a.currency()))
        return amount;
    // Goes through the local currency. With a document rate of 25, an invoice of 100 at its own
    // rate of 30 is 3000 local and 120.00 in the document's currency; a local invoice of 1000
    // becomes 40.00.
    const Decimal local =
        amount * (a.rates.isLocal(invoice.text("ccodmoneda")) ? Decimal(1) : invoice.number("ntipocambi"));
    return (local / a.documentRate).rounded(2);
}

/// The charges' and the cost invoices' parts of each line, and its landed cost.
void spreadCosts(PurchaseApplication& a) {
    // The rate comes first because inDocumentCurrency, used below for the cost invoices, divides
    // by it.
    const RateResult rate = a.rates.getcambio(a.currency());
    refuseIf(!rate.lok, stop(rate.cmensaje));
    a.documentRate = rate.ncambio;
    // Built in the order of a.lines, since the parts are handed back to the lines by index. The
    // discount is added back to the price: 90 with tax 12 and discount 10 weighs 112.
    std::vector<SpreadLine> spread;
    for (const AppliedLine& line : a.lines) {
        const Row& row = line.row;
        spread.push_back({.quantity = row.number("ncantidad"),
                          .value = row.number("npreciotot") + row.number("nmtoimpues") + row.number("nmontodesc")});
    }
    const std::vector<Decimal> parts = spreadCharges(spread, chargesOf(a.rates, a.charges, a.currency(), true));
    std::vector<Row> rows;
    for (const AppliedLine& line : a.lines)
        rows.push_back(line.row);
    a.totals = totalsOf(rows, chargesOf(a.rates, a.charges, a.currency()));
    for (size_t index = 0; index < parts.size(); ++index)
        a.lines[index].charges = parts[index];

    // An invoice with cafectacos S adds to the cost of the goods. The others are left to
    // buildEntry, which takes them off what the document's supplier is owed.
    for (const Row& invoice : a.invoices) {
        if (invoice.text("cafectacos") != "S")
            continue;
        // A blank heading spreads the invoice over all lines, any other only over lines with the
        // same cpartidaar.
        const QString heading = invoice.text("cpartidaar").trimmed();
        std::vector<SpreadLine> taking;
        std::vector<size_t> indexes;
        for (size_t index = 0; index < a.lines.size(); ++index) {
            if (!heading.isEmpty() && !same(a.lines[index].row.text("cpartidaar").trimmed(), heading))
                continue;
            taking.push_back(spread[index]);
            indexes.push_back(index);
        }
        const Decimal amount = inDocumentCurrency(a, invoice, invoice.number("nmontotota"));
        const std::vector<Decimal> shares =
            spreadCharges(taking, {{.code = invoice.text("cnumdocume"), .kind = "P", .amount = amount}});
        // Added rather than assigned, because several invoices may fall on the same line.
        for (size_t at = 0; at < indexes.size(); ++at)
            a.lines[indexes[at]].costInvoices += shares[at];
    }
    // Tax stays out of the landed cost, as it gets its own debit. With a price of 90, a discount
    // of 10, charges of 5 and cost invoices of 3, a line with cdescafepr S costs 98; otherwise it
    // costs 108 and buildEntry credits the 10 separately.
    for (AppliedLine& line : a.lines) {
        const Row& row = line.row;
        const Decimal discount = row.text("cdescafepr") == "S" ? Decimal() : row.number("nmontodesc");
        line.landed = row.number("npreciotot") + discount + line.charges + line.costInvoices;
    }
    // In the local currency a document of another may no longer fit the entry's and the payable's columns.
    refuseBeyond((a.totals.nmontotota * a.documentRate).rounded(2), lineAmount,
                 "El total de la factura en moneda local");
}

/// The warehouses and every account the entry names, before the counters.
void readAccounts(PurchaseApplication& a) {
    // Gathers the accounts that buildEntry later passes to postingAccount, so that the chart is
    // loaded once. An account added to the entry has to be added here too.
    QStringList accounts;
    for (const AppliedLine& line : a.lines) {
        const Row& row = line.row;
        if (toWarehouse(row)) {
            // The join leaves this column null when the warehouse is not found.
            refuseIf(row["cuentabodega"].isNull(), stop("No existe la bodega " + row.text("ccodbodega")));
            a.warehouses[row.text("ccodbodega").toUpper()] =
                Row({{"ccuentacon", row.text("cuentabodega")}, {"ccodcentro", row.text("centrobodega")}});
            accounts += row.text("cuentabodega");
        } else {
            accounts += row.text("ccuentacon");
        }
        accounts += {row.text("ccuentaiva"), row.text("ccuentadep")};
    }
    for (const Row& charge : a.charges)
        accounts += charge.text("ccuentacon");
    for (const auto& [code, supplier] : a.suppliers)
        accounts += supplier.text("ccuentacon");
    // Blank accounts are not looked up here; one matters only if the entry really uses it.
    accounts.removeAll(QString());
    accounts.removeDuplicates();
    a.chart.load(accounts);
}

// The text in what follows straight on "La cuenta contable", so it has to start with "de" or
// "del", as in "del proveedor".
const QString& postingAccount(PurchaseApplication& a, const QString& account, const QString& what) {
    return a.chart.postable(account, stop("La cuenta contable " + what + " es incorrecta: " + account));
}

/// The line, which carries its category's accounts, once its product is known.
const Row& categoryOf(PurchaseApplication& a, const Row& line) {
    // buildEntry calls this for every line, so a product that does not exist is refused even on
    // lines that enterStock passes over.
    refuseIf(!a.stock->product(line.text("cnumproduc")), stop("El producto " + line.text("cnumproduc") + " no existe"));
    return line;
}

/// The stock of each line to a warehouse, at its landed unit cost; a quantity of 0 moves none.
void enterStock(PurchaseApplication& a) {
    const QString document = a.header.text("cnumdocume");
    for (const AppliedLine& line : a.lines) {
        const Row& row = line.row;
        const Decimal quantity = row.number("ncantidad");
        // Skipping a quantity of 0 also protects the unit cost below, which divides by it.
        if (!toWarehouse(row) || quantity <= Decimal())
            continue;
        const QString code = row.text("cnumproduc");
        const Row* product = a.stock->product(code);
        refuseIf(!product, stop("El producto " + code + " no existe"));
        const StockPlace place{row.text("ccodbodega"), code, row.text("clote").trimmed()};
        // The row has to exist before onHand is dereferenced in the next statement.
        a.stock->createStockRow(place, row.text("cunimedida"), row.date("dfechavenc"));
        const Decimal stockBefore = *a.stock->onHand(place);
        // These figures are read before enterAtCost and setProduct because the movement records
        // the state before this line. They belong to the product as a whole, while stockBefore is
        // that of one warehouse and lot.
        const Decimal productStock = product->number("nexistenci");
        const Decimal costBefore = product->number("npreciouni");
        const QString valuation = product->text("ctipvaluac").left(1);
        // The layer and the product's cost are in local currency.
        const Decimal localCost = (line.landed / quantity * a.documentRate).rounded(2);
        // Converted from the landed cost and not multiplied up from the rounded unit cost: 100 for
        // 3 units at rate 1 gives 33.33 each, but a total of 100.00 and not 99.99.
        const Decimal localTotal = (line.landed * a.documentRate).rounded(2);
        // What the line moves must fit the movement's, the layer's and the stock row's columns.
        const QString of = " del producto " + code.trimmed();
        refuseBeyond(localCost, unitCost, "El costo unitario" + of + " en moneda local");
        refuseBeyond(localTotal, lineAmount, "El costo total" + of + " en moneda local");
        refuseBeyond(stockBefore + quantity, stockQuantity,
                     "La existencia que resulta" + of + " en la bodega " + place.warehouse);
        refuseIf(
            !a.stock->enterAtCost(
                {.place = place, .quantity = quantity, .unitCost = localCost, .documentKey = a.key, .moment = a.now}),
            stop("No se pudo guardar el movimiento de inventario"));
        // A product whose ctipvaluac begins with C takes the cost of this purchase. Any other is
        // averaged over the product's whole stock, not just the stock of this warehouse.
        const Decimal productCost =
            valuation == "C" ? localCost : weightedAverage(productStock, costBefore, quantity, localCost);
        a.stock->setProduct(code, {{"npreciouni", productCost}, {"dfecultent", a.moment}});
        // readAccounts has put every warehouse line's code in the map, so at() finds it.
        const Row& warehouse = a.warehouses.at(row.text("ccodbodega").toUpper());
        // The movement keeps stock and cost from before and after the line. Its entry is the one
        // set by takeNumbers, so enterStock cannot run ahead of that step.
        a.stock->record({.place = place,
                         .unit = row.text("cunimedida"),
                         .movementType = a.parameters.text("ccodmovinv"),
                         .kind = "FA",
                         .documentKey = a.key,
                         .date = a.moment,
                         .quantity = quantity,
                         .unitCost = localCost,
                         .totalCost = localTotal,
                         .stockBefore = stockBefore,
                         .stockAfter = stockBefore + quantity,
                         .costBefore = costBefore,
                         .costAfter = productCost,
                         .entry = a.applied.entry,
                         .description = ("Compra " + document + " " + row.text("cdescprodu").trimmed()).left(textWidth),
                         .user = a.session.vpbc_codusuario,
                         .otherColumns = {{"ccuentacon", warehouse.text("ccuentacon")},
                                          {"ccodcentro", warehouse.text("ccodcentro")},
                                          {"nmtoimpues", row.number("nmtoimpues")}}});
    }
}

/// The other suppliers' invoices, one payable per supplier and invoice number before its hyphen.
void gatherOtherPayables(PurchaseApplication& a) {
    for (const Row& invoice : a.invoices) {
        // Invoices 4501-1 for 100 and 4501-2 for 50 from the same supplier become one payable 4501
        // for 150.
        const QString number = invoice.text("cnumdocume").section('-', 0, 0).trimmed();
        const QString supplier = invoice.text("ccodprovee");
        // With cpagaimpue S only the invoice's tax becomes payable to this supplier, otherwise its
        // whole total.
        const bool tax = invoice.text("cpagaimpue") == "S";
        const QString currency = tax ? a.rates.localCurrency() : invoice.text("ccodmoneda");
        const Decimal amount = tax ? invoice.number("nmtoimpues") : invoice.number("nmontotota");
        auto same_payable = std::find_if(a.others.begin(), a.others.end(), [&](const OtherPayable& payable) {
            return same(payable.supplier, supplier) && payable.number == number;
        });
        if (same_payable == a.others.end()) {
            a.others.push_back(
                {.supplier = supplier, .number = number, .currency = currency, .amount = amount, .first = &invoice});
            continue;
        }
        // The amounts are simply added up, which makes sense only within one currency.
        refuseIf(!same(same_payable->currency, currency),
                 stop("Las facturas agrupadas en la factura " + number + " del proveedor " + supplier +
                      " deben tener la misma moneda"));
        same_payable->amount += amount;
    }
}

/// An amount in the document's currency as a journal line: converted at the document's rate.
JournalLine& inLocal(PurchaseApplication& a, JournalLine& line) {
    // Returns the line itself, so that callers can go on to set its cost centre.
    return line.convertAt(a.documentRate);
}

// Debits and credits are meant to meet in the document's currency. For a price of 90, tax of 12, a
// discount of 10 kept out of the cost and a total of 102, the debits are 100 and 12 and the
// credits 10 and 102.
void buildEntry(PurchaseApplication& a) {
    const QString document = a.header.text("cnumdocume");
    const Row& supplier = a.suppliers.at(a.header.text("ccodprovee").toUpper());
    a.entry = JournalLines({.reference = document, .associate = ""});
    const QString text = ("Compra " + document + " " + supplier.text("ccompania").trimmed()).left(textWidth);
    Decimal owed = a.totals.nmontotota;
    for (const AppliedLine& line : a.lines) {
        const Row& row = line.row;
        const Row& category = categoryOf(a, row);
        if (toWarehouse(row)) {
            const Row& warehouse = a.warehouses.at(row.text("ccodbodega").toUpper());
            inLocal(a,
                    a.entry.debit(postingAccount(a, warehouse.text("ccuentacon"), "de la bodega"), line.landed, text))
                .costCentre = warehouse.text("ccodcentro");
        } else {
            inLocal(a,
                    a.entry.debit(postingAccount(a, row.text("ccuentacon"), "del producto " + row.text("cnumproduc")),
                                  line.landed, text))
                .costCentre = row.text("ccodcentro");
        }
        if (row.number("nmtoimpues") > Decimal())
            inLocal(a, a.entry.debit(postingAccount(a, category.text("ccuentaiva"), "del impuesto de compras"),
                                     row.number("nmtoimpues"), "Impuesto de la compra " + document));
        // The same condition as in spreadCosts: the discount is credited only where it was added
        // back to the landed cost. The two must change together, or the entry no longer balances.
        if (row.text("cdescafepr") != "S" && row.number("nmontodesc") > Decimal())
            inLocal(a, a.entry.credit(postingAccount(a, category.text("ccuentadep"), "de descuentos de proveedores"),
                                      row.number("nmontodesc"), "Descuento de la compra " + document));
    }
    // A charge with ctipodistr G is debited to its own account and cost centre; charges of other
    // kinds get no line of their own here.
    for (const Row& charge : a.charges) {
        if (charge.text("ctipodistr") != "G")
            continue;
        Decimal amount = charge.number("nmontocarg");
        if (!same(charge.text("ccodmoneda"), a.currency()))
            amount = a.rates.getmontocambio(amount, charge.text("ccodmoneda"), a.currency()).nmonto.rounded(2);
        inLocal(a, a.entry.debit(postingAccount(a, charge.text("ccuentacon"), "del cargo " + charge.text("ccodicargo")),
                                 amount, "Cargo " + charge.text("ccodicargo") + " de la compra " + document))
            .costCentre = charge.text("ccodcentro").trimmed();
    }
    // An invoice that does not affect the cost is a part of the total owed to someone else. With a
    // total of 1000 and such an invoice of 150, the document's supplier is owed 850. A cost
    // invoice comes on top of the total, through the landed cost, and so reduces nothing.
    for (const Row& invoice : a.invoices) {
        if (invoice.text("cafectacos") == "S")
            continue;
        const bool tax = invoice.text("cpagaimpue") == "S";
        owed -= inDocumentCurrency(a, invoice, tax ? invoice.number("nmtoimpues") : invoice.number("nmontotota"));
    }
    // writeDocument stores this as the document's balance, so it equals what the entry credits to
    // the supplier.
    a.applied.nsaldodocu = owed;
    inLocal(a, a.entry.credit(postingAccount(a, supplier.text("ccuentacon"), "del proveedor"), owed, text));
    // These credits are in each payable's own currency and use its invoice's rate, so they call
    // convertAt directly and not inLocal.
    for (const OtherPayable& payable : a.others) {
        const Row& other = a.suppliers.at(payable.supplier.toUpper());
        const Decimal rate = a.rates.isLocal(payable.currency) ? Decimal(1) : payable.first->number("ntipocambi");
        a.entry
            .credit(postingAccount(a, other.text("ccuentacon"), "del proveedor " + payable.supplier), payable.amount,
                    "Factura " + payable.number + " " + other.text("ccompania").trimmed())
            .convertAt(rate);
    }
    // Comes after the last line because it works on the finished entry. Payables converted at a
    // rate other than the document's can leave the local amounts apart.
    addExchangeDifference(a.session, a.rates, a.currency(), a.entry, document);
}

void takeNumbers(PurchaseApplication& a) {
    // Runs once buildEntry has accepted every account, so a wrong account is refused before a
    // number is taken.
    a.applied.entry = takeEntryNumberOr(a.session.db.orSay(entryNotWritten), a.parameters.text("ctipasifac"),
                                        stop("No está definido el tipo de asiento de compras"));
}

Values otherPayableRow(PurchaseApplication& a, const OtherPayable& payable) {
    const Row& invoice = *payable.first;
    const QDate today = a.session.workDate();
    // Start date, term and frequency each fall back on the document's own when the invoice has
    // null. A 0 in the invoice is not null and is kept.
    const QDate start = invoice["dfechainic"].isNull() ? a.header.date("dfechainic") : invoice.date("dfechainic");
    const int days =
        invoice["ntotaldias"].isNull() ? int(a.header.integer("ntotaldias")) : int(invoice.integer("ntotaldias"));
    const int frequency =
        invoice["nfrecupago"].isNull() ? int(a.header.integer("nfrecupago")) : int(invoice.integer("nfrecupago"));
    // With no valid start on either side, the terms run from the work date.
    const QDate from = start.isValid() ? start : today;
    // From 1 March with 90 days and a frequency of 30, the end is 30 May, the first payment 31
    // March and the number of payments 3. The division drops the remainder, so 100 days also give
    // 3, and a frequency of 0 gives 0 instead of dividing by zero.
    return {{"cllavedocu", purchaseDocumentKey(payable.number, payable.supplier)},
            {"ccodprovee", payable.supplier},
            {"cnumdocume", payable.number},
            {"ccodigousu", a.session.vpbc_codusuario},
            {"ccodmoneda", payable.currency},
            {"cnotadocum",
             ("Factura asociada a la compra " + a.header.text("cnumdocume") + " " + invoice.text("cnotadocum"))
                 .trimmed()
                 .left(500)},
            {"cnumasient", a.applied.entry.cnumasient},
            {"ctipasient", a.applied.entry.ctipasient},
            {"cstatdocum", "V"},
            {"corigmovim", "01"},
            {"dfechacrea", QDateTime(today, {})},
            {"dfechdocum", QDateTime(today, {})},
            {"dfechainic", QDateTime(from, {})},
            {"dfechafina", QDateTime(from.addDays(days), {})},
            {"dfechapago", QDateTime(from.addDays(frequency), {})},
            {"ntotaldias", days},
            {"nfrecupago", frequency},
            {"nnumepagos", frequency > 0 ? days / frequency : 0},
            {"nmontotota", payable.amount},
            {"nsaldodocu", payable.amount}};
}

void writeDocument(PurchaseApplication& a) {
    const DocumentTotals& totals = a.totals;
    // The status is tested again in the where clause, so the totals and the entry's number can
    // only land on a document still in status D.
    const int changed = a.session.db.run(
        "update cpdocument set cstatdocum = 'V', ctipasient = :type, cnumasient = :number, nmontoneto = :net, "
        "nmontoimpu = :tax, nmontodesc = :discount, nmontocarg = :charges, nmontotota = :total, "
        "nsaldodocu = :balance where cllavedocu = :key and cstatdocum = 'D'",
        {{"type", a.applied.entry.ctipasient},
         {"number", a.applied.entry.cnumasient},
         {"net", totals.nmontoneto},
         {"tax", totals.nmontoimpu},
         {"discount", totals.nmontodesc},
         {"charges", totals.nmontocarg},
         {"total", totals.nmontotota},
         {"balance", a.applied.nsaldodocu},
         {"key", a.key}});
    refuseIf(changed != 1, stop(notTyped));
    std::vector<Values> payables;
    for (const OtherPayable& payable : a.others) {
        payables.push_back(otherPayableRow(a, payable));
        // The same key as in otherPayableRow, so the caller can find the new payables by it.
        a.applied.payables += purchaseDocumentKey(payable.number, payable.supplier);
    }
    // An insert that fails is reported as a payable that already exists.
    a.session.db.orSay({"Ya existe la cuenta por pagar de otro proveedor {error}", Icon::Stop})
        .insertAll("cpdocument", payables);
}

// The entry is dated with the work date at midnight, without the time that the stock movements
// carry.
void writeJournal(PurchaseApplication& a) {
    const QString description = ("Compra " + a.header.text("cnumdocume") + " del proveedor " +
                                 a.header.text("ccodprovee") + ". " + a.header.text("cnotadocum"))
                                    .trimmed();
    writeEntry(
        a.session,
        JournalHeader{.key = a.applied.entry, .date = QDateTime(a.session.workDate(), {})}.described(description),
        a.entry);
}

} // namespace

AppliedPurchase applyPurchaseDocument(Session& session, const QString& cllavedocu,
                                      const std::optional<PostingRight>& right) {
    Transaction transaction(session.db, {.requestsUnderCounters = 7});
    // Checked inside the transaction and before anything is read or locked.
    requirePostingRight(session, right);
    PurchaseApplication a(session, cllavedocu);
    a.now = serverNow(session);
    // With a work date of 3 May and a server clock at 10:15 on 4 May, this is 3 May at 10:15.
    a.moment = QDateTime(session.workDate(), a.now.time());
    step(notApplied, [&] { claimDocument(a); });
    step(notApplied, [&] { readDocument(a); });
    step(notApplied, [&] {
        // Needs the lines from readDocument and must come before buildEntry, whose categoryOf
        // looks up products in it.
        a.stock.emplace(session, StockPosting::productsOf(
                                     a.lines, [](const AppliedLine& line) { return line.row.text("cnumproduc"); }));
    });
    step(notApplied, [&] { readAccounts(a); });
    // Sets the rate, the landed costs and the totals on which buildEntry and enterStock rest.
    step(notApplied, [&] { spreadCosts(a); });
    // Must come before buildEntry, which credits each gathered payable; writeDocument later stores
    // the same list.
    step(notApplied, [&] { gatherOtherPayables(a); });
    step(entryNotWritten.text, [&] { buildEntry(a); });
    step(entryNotWritten.text, [&] { takeNumbers(a); });
    // The movements carry the entry, by which a return finds them and the journal is traced back to them.
    step(notApplied, [&] { enterStock(a); });
    // Called once, after enterStock has gone through all the lines.
    step(notApplied, [&] { a.stock->write(); });
    step(notApplied, [&] { writeDocument(a); });
    step(entryNotWritten.text, [&] { writeJournal(a); });
    transaction.commit();
    // The caller gets the entry's number, the balance and the new payables' keys only after the
    // commit has gone through.
    return a.applied;
}

} // namespace nivar
