/*
 * Posts a return to a supplier inside one transaction. ReturnPosting carries the state from step
 * to step: the document is locked and its lines read again, the products are locked, and amounts,
 * stock movements and accounts are worked out on them. The purchase lines are lowered next, then
 * the totals and balance of an unpaid document, and the journal entries are built before any
 * number is taken from the counters. Movements and entries are then written, and a paid document's
 * chosen payable is lowered last. Vectors of consecutives, entry keys and journal lines run
 * parallel to the returning lines, so a position must mean the same line in each of them.
 */
#include "purchasing/returns/purchase_return.h"

#include "base/numeric_column.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "ledger/chart_of_accounts.h"
#include "ledger/exchange_difference.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/supplier_stock.h"
#include "sales/posting/supplier_payables.h"
#include "stock/movements.h"
#include "stock/warehouse_accounts.h"

namespace nivar {
namespace {

// Put before the text of each refusal and database error that leaves guardar_devolucion, so the
// messages below give only the reason.
const QString notDone = "El proceso de devolución no se realizó. ";
constexpr int lineTextWidth = 120;
constexpr int userWidth = 20;
constexpr auto warehouseAccountsRoutine = "USP_SEL_Raziz_CuentaMovInvBod_Filter";
// Columns looked for in inbodegas before warehouse accounts are used; without them lockProducts
// leaves the feature off, even for an installation that is listed for it.
const QStringList warehouseAccountColumns{"cuticuenbo", "ccueutipro", "ccuecospro", "ccueimppro", "ccuedevpro",
                                          "ccuedespro", "ccuegaspro", "ccueingpro", "ccuedeppro"};

Message failure(const QString& text, const QString& title = "Mensaje del sistema") {
    return {text, Icon::Stop, title};
}

/// One line that goes back, with what the posting works out for it.
struct ReturningLine {
    // Points into ReturnPosting::lines, so that vector must not grow, shrink or be replaced once
    // readLines has filled the returning lines.
    const ReturnLine* line = nullptr;
    // The quantity to return, rounded to four decimals.
    Decimal q;
    /// A line whose goods keep no stock here: it takes its numbers and nothing else.
    bool passedOver = false;
    // In the document's currency. Only gross and share are left unrounded; the others are rounded
    // to two decimals in priceLines.
    Decimal gross, discount, net, tax, share, inventory, payable;
    /// In the local currency: the movement's total and unit cost.
    Decimal total, cost;
    // Filled by findAccounts during postLines; they stay empty on a line passed over.
    QString taxAccount, discountAccount;
    // Built by postLines without its key and entry, which writeLines adds once the numbers are
    // taken.
    StockMovement movement;
};

/// A return on its way into the books: what its steps hand each other.
struct ReturnPosting {
    // The request is held by reference and read up to the last step, so it has to outlive the
    // posting.
    ReturnPosting(Session& session, const ReturnRequest& request)
        : session(session), request(request), rates(session), chart(session) {}

    Session& session;
    const ReturnRequest& request;
    // The document as read under its lock. Its state decides whether the return is of a paid
    // document, whatever the form showed.
    Row header;
    std::vector<ReturnLine> lines;
    Row parameters;
    ExchangeRates rates;
    ChartOfAccounts chart;
    /// The document currency's buying rate.
    Decimal rate = 1;
    QDateTime moment;
    // Empty until lockProducts, because the lock needs the product codes of the lines that go
    // back.
    std::optional<StockPosting> stock;
    /// The accounts that each product's category gives, and whether it has stock rows at all.
    std::map<QString, Row> products;
    // Keyed by the code in upper case, as products is, so lookups must convert the code too.
    // Filled only when warehouseAccounts is true.
    std::map<QString, Row> warehouses;
    bool warehouseAccounts = false;
    std::vector<ReturningLine> returning;
    // Collected along the way: priceLines adds the local total, lowerPurchaseLines the payable
    // amount, writeLines the keys.
    PostedReturn posted;

    QString number() const { return header.text("cnumdocume"); }
    QString supplier() const { return header.text("ccodprovee"); }
    QString currency() const { return header.text("ccodmoneda"); }
    bool paid() const { return header.text("cstatdocum") == "C"; }
    // Repeats the rule of ReturnDocument::keyWidth, since the posting has the request's key and
    // not the form's document.
    int keyWidth() const { return request.cllavedocu.size() == 21 ? 15 : 20; }
};

/// The document first, read again under its lock: of two workstations returning from it, the second waits here.
void claimDocument(ReturnPosting& r) {
    const std::optional<Row> row = r.session.db.row(dialect::locked(
        Sql("select cllavedocu, cnumdocume, ccodprovee, ccodmoneda, cstatdocum, dfechdocum, ctipasient, cnumasient "
            "from cpdocument where cllavedocu = :key",
            {{"key", r.request.cllavedocu}})));
    refuseIf(!row || row->text("cnumdocume").trimmed().isEmpty(),
             failure("El número de la factura de compra es inválido."));
    refuseIf(row->text("cstatdocum") == "N", failure("No se pueden devolver productos de facturas anuladas"));
    r.header = *row;
    // A document can be paid between its loading in the form and this lock. The request then holds
    // no payable, and lowerChosenPayable, which dereferences it, must not be reached.
    refuseIf(
        r.paid() && !r.request.payable,
        failure("El proceso no puede continuar, es necesario seleccionar una cuenta por pagar", "Mensaje del Sistema"));
}

/// The lines as they stand now, their shares of the charges, and the quantities asked of them.
void readLines(ReturnPosting& r) {
    const QString key = r.header.text("cllavedocu");
    // Nothing is taken from the form but line keys and quantities; prices, discounts and charges
    // come from the database under the lock.
    r.lines = cargar_detalle(r.session, key);
    distribuir_cargos(r.lines, cargar_cargos(r.session, key, r.currency()));
    for (const auto& [lineKey, quantity] : r.request.quantities) {
        // Zero and negative quantities are skipped, not refused; a request made only of them ends
        // in the refusal below.
        if (quantity <= 0)
            continue;
        const auto line =
            std::ranges::find_if(r.lines, [&](const ReturnLine& each) { return same(each.cllavedeta, lineKey); });
        // The bound of the screen, again under the document's lock: another return may have taken the goods.
        refuseIf(line == r.lines.end() || line->ncantidad < quantity, failure(moreThanBought));
        r.returning.push_back({.line = &*line, .q = quantity.rounded(4)});
    }
    refuseIf(r.returning.empty(), failure("Debe digitar alguna cantidad a devolver"));
}

void readParameters(ReturnPosting& r) {
    // The three codes are subselects, so a missing parameter row gives a null and only a missing
    // supplier gives no row. takeNumbers checks the movement and entry types when it needs them.
    const std::optional<Row> row = r.session.db.row(
        "select p.ccuentacon, p.ccompania, (select c.ctipasifac from cpparametr c order by c.ctipasifac limit 1) "
        "as ctipasifac, (select i.ccodmovanu from inparametr i order by i.ccodmovanu limit 1) as ccodmovanu, "
        "(select i.ccodmovinv from inparametr i order by i.ccodmovinv limit 1) as ccodmovinv "
        "from cpprovedor p where p.ccodprovee = :supplier",
        {{"supplier", r.supplier()}});
    refuseIf(!row, failure("No existe el proveedor"));
    r.parameters = *row;
}

/// `gettipocambio`.
void takeRate(ReturnPosting& r) {
    const QString local = r.rates.localCurrency();
    refuseIf(local.isEmpty(), failure("Inconsistencia determinando el tipo de moneda local."));
    // Returning here leaves the rate at 1, so the later multiplications hold for local documents
    // without a case of their own.
    if (r.rates.isLocal(r.currency()))
        return;
    // The two refusals are told apart by the first words of the rate's message, so a change of
    // that wording would change the one shown.
    const RateResult rate = r.rates.getcambio(r.currency(), RateSide::Buy);
    // A day without a rate is told apart from a rate that could not be read.
    refuseIf(!rate.lok && !rate.cmensaje.startsWith("No está definido"),
             failure("Inconsistencia determinando el tipo de cambio.", "guardar_devolucion"));
    // A rate of zero or less is refused as if undefined, since each local amount is a product of
    // the rate.
    refuseIf(
        !rate.lok || rate.ncambio <= 0,
        failure("No está definido el tipo de cambio de la moneda " + r.currency().trimmed(), "guardar_devolucion"));
    r.rate = rate.ncambio;
}

/// The products under the posting's lock, with their categories' accounts and whether they have any stock row.
void lockProducts(ReturnPosting& r) {
    QStringList codes, warehouses;
    for (const ReturningLine& returning : r.returning) {
        codes += returning.line->cnumproduc;
        warehouses += returning.line->ccodbodega;
    }
    // Two lines of the same product ask for its lock and its row once.
    codes.removeDuplicates();
    r.stock.emplace(r.session, codes);
    const Message failed = failure("{error}\nSe produjo una inconsistencia consultando producto", "guardar_devolucion");
    // The left join keeps a product without a category, its category columns null. findAccounts
    // refuses it only if the category's accounts are needed.
    for (const Row& row : r.session.db.orSay(failed).query(
             Sql("select p.cnumproduc, c.ccateprodu, c.ccuentaiva, c.ccuentadep, c.ccuentaimp, "
                 "(select count(*) from inexistenc e where e.cnumproduc = p.cnumproduc) as nfilas "
                 "from inproducto p left join incateprod c on c.ccateprodu = p.ccateprodu where ") +
             dialect::isOneOf("p.cnumproduc", codes)))
        r.products[row.text("cnumproduc").toUpper()] = row;
    // The installation, the columns and the routine must all be there; if one is missing, accounts
    // come from the category.
    r.warehouseAccounts = r.session.fnc_eselcliente(returnWarehouseAccounts) &&
                          r.session.catalogue.fnc_existecampostabla("inbodegas", warehouseAccountColumns) &&
                          r.session.catalogue.fnc_existeusp(warehouseAccountsRoutine);
    if (r.warehouseAccounts) {
        warehouses.removeDuplicates();
        for (const Row& row : r.session.db.query(Sql("select ccodbodega, cuticuenbo from inbodegas where ") +
                                                 dialect::isOneOf("ccodbodega", warehouses)))
            r.warehouses[row.text("ccodbodega").toUpper()] = row;
    }
}

/// The tax and discount accounts of a line, by the first of the three sources that holds.
void findAccounts(ReturnPosting& r, ReturningLine& returning, const Row& product) {
    const ReturnLine& line = *returning.line;
    const QString code = line.cnumproduc.trimmed();
    const bool categoryHasTax = r.session.catalogue.fnc_existecampotabla("incateprod", "ccuentaiva");
    // Both category sources take the discount account from ccuentadep and differ only in the tax
    // column. The null test catches a product whose category row was not joined.
    const auto category = [&](const char* taxColumn) {
        refuseIf(product["ccateprodu"].isNull(), failure("No se encuentra la categoría del producto " + code + "."));
        returning.taxAccount = product.text(taxColumn);
        returning.discountAccount = product.text("ccuentadep");
    };
    // The listed installations stop here even with warehouse accounts on. Elsewhere, ccuentaiva is
    // used only when the column exists and warehouse accounts are off.
    if (r.session.fnc_eselcliente(returnCategoryAccounts) || (categoryHasTax && !r.warehouseAccounts)) {
        category("ccuentaiva");
        return;
    }
    std::optional<Message> inconsistency;
    if (r.warehouseAccounts) {
        const auto warehouse = r.warehouses.find(line.ccodbodega.toUpper());
        // A warehouse that was not found is passed as a null pointer, and the function's answer
        // decides between its own accounts and the category's.
        const WarehouseAccountsUse use =
            fnc_cuentasbodega(line.ccodbodega, warehouse == r.warehouses.end() ? nullptr : &warehouse->second);
        if (use.own) {
            const Table accounts = r.session.db.orSay(failure("{error}"))
                                       .call(warehouseAccountsRoutine, {line.ccodbodega, line.cnumproduc});
            refuseIf(accounts.empty(), failure("No fue posible obtener las cuentas contables de la bodega " +
                                               line.ccodbodega.trimmed() + "."));
            const Row& found = accounts.front();
            // Four accounts must be filled although only two are used here: a warehouse set up
            // halfway is refused before its goods are posted.
            for (const char* column : {"ccuentadep", "ccuentaimp", "ccuentaing", "ccuentagas"})
                refuseIf(found.text(column).trimmed().isEmpty(),
                         failure("La cuentas contables de registro de movimientos del inventario por bodega se deben "
                                 "parametrizar de forma correcta (Bodega " +
                                 line.ccodbodega.trimmed() + ")."));
            returning.taxAccount = found.text("ccuentaimp");
            returning.discountAccount = found.text("ccuentadep");
            return;
        }
        inconsistency = use.inconsistency;
    }
    // Reached only when the warehouse does not use accounts of its own; a reported inconsistency
    // then stops the return instead of falling back to the category.
    if (inconsistency)
        throw Refusal(*inconsistency);
    // The last source, for a warehouse without its own accounts or a category table without
    // ccuentaiva. It reads ccuentaimp instead.
    category("ccuentaimp");
}

/// For a product valued by last cost when the whole line goes back: the cost it had before the purchase, unless
/// the product was bought again after it.
Decimal costBeforeThePurchase(ReturnPosting& r, const ReturnLine& line, Decimal returnedCost) {
    const Bindings keys{{"product", line.cnumproduc},
                        {"lot", line.clote.trimmed()},
                        {"type", r.parameters.text("ccodmovinv")},
                        {"key", line.cllavedocu}};
    // The purchase may be in the current movements or in inhmovinve, so both are searched and the
    // latest match is taken.
    const std::optional<Row> purchase =
        r.session.db.orSay(failure("No se encontró el movimiento de la compra"))
            .row("select dfechamovi, nprecioant from (select dfechamovi, nprecioant from inmovinven where "
                 "cnumproduc = :product and clote = :lot and ccodmovinv = :type and ctipodocum = 'FA' and "
                 "cllavedocu = :key union all select dfechamovi, nprecioant from inhmovinve where cnumproduc = "
                 ":product and clote = :lot and ccodmovinv = :type and ctipodocum = 'FA' and cllavedocu = :key) m "
                 "order by dfechamovi desc limit 1",
                 keys);
    // The text given to orSay covers a failing query; a query that works and finds no row needs
    // this second check.
    refuseIf(!purchase, failure("No se encontró el movimiento de la compra"));
    Bindings later = keys;
    later.push_back({"after", purchase->dateTime("dfechamovi")});
    // Only a strictly later movement of another document with the same product, lot and type
    // counts, so the purchase's own movements do not.
    const bool boughtAgain = r.session.db.orSay(failure("No se pudo consultar los movimientos de producto"))
                                 .exists("select 1 from inmovinven where cnumproduc = :product and clote = :lot and "
                                         "ccodmovinv = :type and ctipodocum = 'FA' and dfechamovi > :after and "
                                         "cllavedocu <> :key union all select 1 from inhmovinve where cnumproduc = "
                                         ":product and clote = :lot and ccodmovinv = :type and ctipodocum = 'FA' and "
                                         "dfechamovi > :after and cllavedocu <> :key",
                                         later);
    // With a cost of 10 before the purchase and a returned cost of 12, the answer is 10 when
    // nothing was bought later and 12 when something was.
    return boughtAgain ? returnedCost : purchase->number("nprecioant");
}

QString warehouseText(const ReturnLine& line) {
    // A warehouse that is gone adds nothing to the entry's text, not even the dash.
    return line.hasWarehouse ? "- " + line.cdesbodega.trimmed() : QString();
}

/// `cdescripci` of the movement: the number as it is when it has twenty characters, else without leading zeros.
QString movementDescription(const QString& number) {
    QString shown = number.trimmed();
    // For example, "000000000012345" is shown as "12345", while a number of twenty characters
    // keeps its zeros.
    if (shown.size() != 20) {
        while (shown.startsWith('0'))
            shown.remove(0, 1);
    }
    return "Devolución factura de compra Nº " + shown;
}

/// Each line's amounts, on the locked products, checked against the columns they go to before anything is written.
void priceLines(ReturnPosting& r) {
    const Decimal r_ = r.rate;
    for (ReturningLine& returning : r.returning) {
        const ReturnLine& line = *returning.line;
        const QString code = line.cnumproduc;
        const auto product = r.products.find(code.toUpper());
        // A product with no row in inexistenc is refused like one that does not exist. Later steps
        // count on this and look the product up in the map without a check.
        refuseIf(product == r.products.end() || product->second.integer("nfilas") == 0,
                 Message("No existe el producto " + code.trimmed(), Icon::Information, "guardar_devolucion"));
        const Row* locked = r.stock->product(code);
        refuseIf(!locked, Message("No existe el producto " + code.trimmed(), Icon::Information, "guardar_devolucion"));
        const QString warehouse = line.ccodbodega.trimmed();
        // The line stays in the vector, marked, because the numbers and the journal are matched by
        // position. The steps that post or lower something must test the mark.
        if (!locked->yes("cmaneexist") || warehouse.isEmpty() || same(warehouse, "ACTI")) {
            returning.passedOver = true;
            continue;
        }
        refuseIf(locked->yes("cgeneracxp"),
                 failure("El producto " + code.trimmed() + " es en consignación, por lo que no se puede devolver."));
        const Decimal q = returning.q, p = line.npreciouni, t = line.nimpuestos;
        // Worked example: price 10, quantity 3, discount 10 %, tax 13 %, charge share 5, rate 500.
        // Gross is 30, discount 3.00, net 27.00 and tax 3.51. Inventory is 27 + 3 + 5 = 35.00,
        // payable 27 + 3.51 + 5 = 35.51, local total (30 + 3.51) × 500 = 16,755.00 and local unit
        // cost 5,000.00.
        returning.gross = p * q;
        returning.discount = (line.ndescuento / 100 * returning.gross).rounded(2);
        returning.net = (returning.gross - returning.discount).rounded(2);
        returning.tax = (returning.net * t / 100).rounded(2);
        // The line's share of the charges goes back with its first return only.
        returning.share = line.ncargodevu > 0 ? Decimal() : line.nmontocarg;
        // The discount is added back because it has an account of its own in the entry: inventory
        // leaves at the gross value plus charges.
        returning.inventory = (returning.net + returning.discount + returning.share).rounded(2);
        // The tax enters the amount owed only if the purchase line recorded some, the test that
        // entryOf uses for its tax credit.
        returning.payable =
            (returning.net + (line.nmtoimpues > 0 ? returning.tax : Decimal()) + returning.share).rounded(2);
        returning.total = ((returning.gross + (returning.gross - returning.discount) * t / 100) * r_).rounded(2);
        returning.cost = (p * r_).rounded(2);
        // In the local currency a line of another may no longer fit the movement's columns.
        const QString of = " del producto " + code.trimmed() + " en moneda local";
        refuseBeyond(returning.cost, unitCost, "El costo unitario" + of);
        refuseBeyond(returning.total, lineAmount, "El total" + of);
        refuseBeyond(returning.inventory * r_, lineAmount, "El costo que sale" + of);
        r.posted.prp_montocanc += returning.total;
    }
    // The sum is checked as well, since lines that fit one by one can add up to more than the
    // column holds.
    refuseBeyond(r.posted.prp_montocanc, lineAmount, "El total de la devolución en moneda local");
}

/// Each line's stock, cost and layer, on the locked products; nothing here needs a number.
void postLines(ReturnPosting& r) {
    const Decimal r_ = r.rate;
    const bool unitTax = r.session.fnc_eselcliente(returnUnitTax);
    for (ReturningLine& returning : r.returning) {
        if (returning.passedOver)
            continue;
        const ReturnLine& line = *returning.line;
        const QString code = line.cnumproduc;
        const Row* locked = r.stock->product(code);
        const Decimal q = returning.q, p = line.npreciouni, t = line.nimpuestos;
        // Only the first letter of the valuation counts, in either case.
        const QString valuation = locked->text("ctipvaluac").left(1).toUpper();
        const Decimal returnedCost = returning.cost;
        std::optional<Decimal> lastCost;
        // The cost before the purchase applies only if the quantity equals all that the line still
        // holds. A partial return uses the returned cost, and other valuations pass no last cost.
        if (valuation == "C")
            lastCost = q == line.ncantidad ? costBeforeThePurchase(r, line, returnedCost) : returnedCost;
        // The tax of one unit, in local currency, goes only to the listed installations; price 10
        // at 13 % and rate 500 gives 650.00. The others get zero.
        Values other{{"ccodbodego", ""},
                     {"ccuentacon", ""},
                     {"nmtoimpues", unitTax ? (p * t / 100 * r_).rounded(2) : Decimal()}};
        if (r.session.fnc_eselcliente(returnCostByRoutine))
            other.push_back({"ccodentreg", "--"});
        // valueOut and unitCost are not the same measure: unitCost is the bare price, while
        // valueOut also carries the share of the charges. In the example of priceLines, 17,500
        // leaves for three units of 5,000.
        const PostedStockLine posted =
            postSupplierStock(*r.stock, purchaseReturnStock(),
                              {.place = {line.ccodbodega, code, line.clote.trimmed()},
                               .unit = line.cunimedida,
                               .quantity = q,
                               .unitCost = returnedCost,
                               .valueOut = returning.inventory * r_,
                               .lastCost = lastCost,
                               .costWhenAllLeave = r.session.fnc_eselcliente(returnKeepsCostWhenAllLeave)
                                                       ? std::optional<Decimal>(locked->number("npreciouni"))
                                                       : std::nullopt,
                               .keepsCost = r.session.fnc_eselcliente(returnKeepsProductCost),
                               .movementType = r.parameters.text("ccodmovanu"),
                               .layerKey = line.cllavedocu,
                               .document = r.number(),
                               .moment = r.moment,
                               .description = movementDescription(r.number()),
                               .user = r.session.vpbc_nomusuario.left(userWidth),
                               .otherColumns = other});
        // The movement is only kept here; its key needs a consecutive, which is taken later.
        returning.movement = posted.movement;
        // The movement shows the gross value with the tax of the net one.
        returning.movement.totalCost = returning.total;
        findAccounts(r, returning, r.products.find(code.toUpper())->second);
    }
}

/// The purchase lines, lowered from what they hold now: never below what was bought, of two workstations.
void lowerPurchaseLines(ReturnPosting& r) {
    for (const ReturningLine& returning : r.returning) {
        if (returning.passedOver)
            continue;
        const ReturnLine& line = *returning.line;
        // Tax and discount are lowered only where the line recorded them; otherwise zero is
        // subtracted and the column stays as it is.
        const Decimal tax = line.cmaneexist == "S" && line.nmtoimpues > 0 ? returning.tax : Decimal();
        const Decimal discount = line.nmontodesc > 0 ? returning.discount : Decimal();
        // The quantity test in the where clause makes the check and the change one step: with 5
        // left and 7 asked, no row is updated and the return is refused. Tax and discount stop at
        // zero, and the added share marks the line so that a later return gives back no charges.
        const int lowered =
            r.session.db.run("update cpdetadocu set ncantidad = ncantidad - :q, ncantdevol = ncantdevol + :q, "
                             "nmtoimpues = case when nmtoimpues > :tax then nmtoimpues - :tax else 0 end, "
                             "nmontodesc = case when nmontodesc > :discount then nmontodesc - :discount else 0 end, "
                             "npreciotot = round(npreciouni * (ncantidad - :q) - case when nmontodesc > :discount then "
                             "nmontodesc - :discount else 0 end, 2), ncargodevu = ncargodevu + :share "
                             "where cllavedeta = :key and ncantidad >= :q",
                             {{"q", returning.q},
                              {"tax", tax},
                              {"discount", discount},
                              {"share", returning.share},
                              {"key", line.cllavedeta}});
        refuseIf(lowered == 0, failure(moreThanBought));
        // This sum is what lowerDocument or lowerChosenPayable takes off a balance, so both must
        // run after this loop.
        r.posted.montodevolu += returning.payable;
    }
}

/// A document not paid takes the return itself: its totals from its lines, and its balance lowered by what goes
/// back, so that a payment recorded meanwhile stays.
void lowerDocument(ReturnPosting& r) {
    if (r.paid())
        return;
    const QString key = r.header.text("cllavedocu");
    r.posted.prp_facturaapli = key;
    // The totals are worked out from the stored lines, so this must follow lowerPurchaseLines.
    writeTotals(r.session, key, documentTotals(r.session, r.rates, key, r.currency()), false);
    lowerPayable(r.session.db, key, r.posted.montodevolu, false);
}

/// The accounts that the entries name, in one request, before the counters.
void loadChart(ReturnPosting& r) {
    // The older suite gets no journal entries from this posting, so no accounts are needed.
    if (r.session.onOlderSuite())
        return;
    QStringList accounts{r.parameters.text("ccuentacon")};
    for (const ReturningLine& returning : r.returning)
        accounts += {returning.line->ccuentacon, returning.taxAccount, returning.discountAccount};
    // Lines passed over have no tax or discount account, and a purchase line may have an empty
    // one. entryOf names the line when an account it needs is missing.
    accounts.removeAll(QString());
    accounts.removeDuplicates();
    r.chart.load(accounts);
}

/// The entry of one line, in the document's currency converted by each account's rate.
JournalLines entryOf(ReturnPosting& r, const ReturningLine& returning) {
    const ReturnLine& line = *returning.line;
    const QString name = line.cnomproduc.trimmed();
    // With the figures of priceLines, the credits are tax 3.51 and inventory 35.00, the debits
    // discount 3.00 and payable 35.51: 38.51 on each side before conversion.
    JournalLines entry({.reference = r.number().left(20), .associate = r.supplier()});
    const auto rateOf = [&](const QString& account) { return r.rates.requiredRate(r.currency(), account); };
    if (line.cmaneexist == "S" && line.nmtoimpues > 0) {
        refuseIf(r.chart.busca_cuenta(returning.taxAccount).isEmpty(),
                 failure("No existe la cuenta contable del impuesto " + returning.taxAccount));
        entry
            .credit(returning.taxAccount, returning.tax,
                    ("Devolución Impuestos en Compra de " + name + " " + warehouseText(line)).left(lineTextWidth))
            .convertAt(rateOf(returning.taxAccount));
    }
    // The account and the line are named: a line whose account was left empty can then be found and mended.
    refuseIf(r.chart.busca_cuenta(line.ccuentacon).isEmpty(), [&] {
        const QString account = line.ccuentacon.trimmed();
        return failure("No existe la cuenta contable " + (account.isEmpty() ? "(vacía)" : account) +
                       " de la línea del producto " + line.cnumproduc.trimmed() + " " + name);
    });
    // The amount is multiplied by the full rate and only the rate kept on the line is rounded to
    // two decimals. Rounding first would shift the amount.
    const Decimal inventoryRate = rateOf(line.ccuentacon);
    JournalLine& inventory =
        entry.credit(line.ccuentacon, returning.inventory * inventoryRate,
                     ("Devolución al inventario por compra: " + name + warehouseText(line)).left(lineTextWidth));
    inventory.rate = inventoryRate.rounded(2);
    if (line.nmontodesc > 0) {
        refuseIf(r.chart.busca_cuenta(returning.discountAccount).isEmpty(),
                 failure("No existe la cuenta contable de descuento de proveedores " + returning.discountAccount));
        entry
            .debit(returning.discountAccount, returning.discount,
                   ("Devolución descuento en compra de " + name).left(lineTextWidth))
            .convertAt(rateOf(returning.discountAccount));
    }
    const QString account = r.parameters.text("ccuentacon");
    refuseIf(r.chart.busca_cuenta(account).isEmpty(),
             failure("Es incorrecta la cuenta contable del proveedor " + r.supplier().trimmed() + "."));
    // An account that starts with a space is refused even if the chart finds it.
    refuseIf(account.startsWith(' '), failure("La cuenta del proveedor no es válida"));
    entry
        .debit(account, returning.payable,
               ("Devolución cuenta por pagar, Doc Nº " + r.number().trimmed() + " de " + r.supplier().trimmed() + "-" +
                r.parameters.text("ccompania").trimmed())
                   .left(lineTextWidth))
        .convertAt(rateOf(account));
    // Each account is converted at its own rate, so the sides can differ in local currency
    // although they match in the document's. The call comes last because it is given the entry
    // with its other lines in place.
    addExchangeDifference(r.session, r.rates, r.currency(), entry, r.number().left(20));
    return entry;
}

/// The numbers after the products' lock: a movement consecutive and an entry number for every line returned, those
/// passed over too.
void takeNumbers(ReturnPosting& r, std::vector<QString>& consecutives, std::vector<EntryKey>& entries) {
    // Lines passed over are counted too, which keeps the numbers aligned with the positions. With
    // three lines and a first number of 120 they get 120, 121 and 122, and 121 stays unused if the
    // second is passed over.
    const int count = int(r.returning.size());
    const QString movementType = r.parameters.text("ccodmovanu");
    const Message missing = failure("Inconsistencia cargando consecutivo de tipo de movimiento de inventario");
    refuseIf(movementType.trimmed().isEmpty(), missing);
    const std::optional<qint64> first =
        takeNumber(r.session.db.orSay(failure("Inconsistencia actualizando consecutivo de tipo de movimiento de "
                                              "inventario")),
                   movementCounter(movementType, Counter::Holds::Next), count);
    refuseIf(!first, missing);
    for (int index = 0; index < count; ++index)
        consecutives.push_back(QString::number(*first + index));
    // Sized before the older suite returns, so writeLines can index it there too and finds empty
    // entry keys.
    entries.resize(count);
    if (r.session.onOlderSuite())
        return;
    const QString type = r.parameters.text("ctipasifac");
    const Message noType = failure("No se pudo consultar el tipo de asiento a usar");
    refuseIf(type.trimmed().isEmpty(), noType);
    const std::optional<qint64> entry = takeNumber(
        r.session.db.orSay(failure("No se pudo actualizar el consecutivo de asientos")), entryCounter(type), count);
    refuseIf(!entry, noType);
    // The entry number is padded to ten digits, so 120 becomes "0000000120".
    for (int index = 0; index < count; ++index)
        entries[index] = {type, zeroPadded(*entry + index, 10)};
}

void writeLines(ReturnPosting& r, const std::vector<JournalLines>& journal) {
    std::vector<QString> consecutives;
    std::vector<EntryKey> entries;
    takeNumbers(r, consecutives, entries);
    const QString supplierName = r.parameters.text("ccompania").trimmed();
    for (size_t index = 0; index < r.returning.size(); ++index) {
        ReturningLine& returning = r.returning[index];
        if (returning.passedOver)
            continue;
        // The movement's key is made from the document's number, the digits its key allows and the
        // line's own consecutive, which tells two lines of one return apart.
        returning.movement.documentKey = purchaseReturnStock().key(r.number(), r.keyWidth(), consecutives[index]);
        returning.movement.entry = entries[index];
        r.stock->record(returning.movement);
        r.posted.movementKeys += returning.movement.documentKey;
        // Overwritten at each line, so the last one posted remains.
        r.posted.entry = entries[index];
    }
    // Comes after the loop, when each movement has been recorded with its key and entry.
    r.stock->write();
    // Runs after the stock is written and gets the cost that each line's movement ended with, one
    // call per line in the order of the lines.
    if (r.session.fnc_eselcliente(returnCostByRoutine)) {
        for (const ReturningLine& returning : r.returning) {
            if (!returning.passedOver)
                r.session.db.orSay(failure("{error}"))
                    .call(returnCostRoutine, {returning.line->cnumproduc, returning.movement.costAfter});
        }
    }
    if (r.session.onOlderSuite())
        return;
    // One entry per line, all of them written together.
    std::vector<JournalEntry> written;
    // The index runs over all returning lines, since entries and journal also hold places for
    // those passed over. A separate count of written entries would pair a line with another's
    // accounts.
    for (size_t index = 0; index < r.returning.size(); ++index) {
        if (r.returning[index].passedOver)
            continue;
        written.push_back(
            {{.key = entries[index],
              .description = "Devolución compra a proveedor " + r.supplier().trimmed() + "-" + supplierName,
              .secondDescription = ". Doc. de compra: " + r.number().trimmed() +
                                   ". Fecha compra: " + r.header.date("dfechdocum").toString("dd/MM/yyyy") +
                                   ". Fecha de la devolución: " + r.session.workDate().toString("dd/MM/yyyy"),
              .date = QDateTime(r.session.workDate(), {}),
              .cmarcadoas = "N"},
             journal[index]});
    }
    writeEntries(r.session, written, {.unbalanced = failure("El asiento contable está descuadrado.")});
}

/// A paid document's return lowers the payable chosen before the posting: read again under its lock, it must hold
/// the whole amount, and the update takes no more than it holds.
void lowerChosenPayable(ReturnPosting& r) {
    // The counterpart of lowerDocument: for any return one of the two acts and the other leaves at
    // once.
    if (!r.paid())
        return;
    const ChosenPayable& chosen = *r.request.payable;
    r.posted.prp_facturaapli = chosen.cllavedocuc;
    const Message short_ =
        failure("No se puede continuar el proceso, ya que la factura seleccionada es menor al monto de la devolución",
                "Mensaje del Sistema");
    // Supplier and currency are part of the search, so a key of another supplier or currency finds
    // no row and is refused like a balance that is too low.
    const std::optional<Row> payable = r.session.db.row(
        dialect::locked(Sql("select nsaldodocu, cstatdocum from cpdocument where cllavedocu = :key and ccodprovee = "
                            ":supplier and ccodmoneda = :currency",
                            {{"key", chosen.cllavedocuc}, {"supplier", r.supplier()}, {"currency", r.currency()}})));
    // Compared with the amount actually posted, not with the estimate that the form checked before
    // the transaction.
    refuseIf(!payable || payable->number("nsaldodocu") < r.posted.montodevolu, short_);
    refuseIf(!lowerPayable(r.session.db, chosen.cllavedocuc, r.posted.montodevolu, true), short_);
}

PostedReturn post(Session& session, const ReturnRequest& request) {
    Transaction transaction(session.db, {.requestsUnderCounters = 7});
    requirePostingRight(session, request.right);
    ReturnPosting r(session, request);
    // The day is the session's work date and the time is the server's, so a return posted under
    // another work date still carries the hour of its posting.
    r.moment = QDateTime(session.workDate(), serverNow(session).time());
    claimDocument(r);
    readLines(r);
    readParameters(r);
    takeRate(r);
    // The lock comes before pricing, because priceLines and postLines read the locked product
    // rows.
    lockProducts(r);
    priceLines(r);
    postLines(r);
    lowerPurchaseLines(r);
    lowerDocument(r);
    loadChart(r);
    // One element per returning line, empty for those passed over or on the older suite. Building
    // the entries here lets a missing account refuse the return before a number is taken.
    std::vector<JournalLines> journal;
    for (const ReturningLine& returning : r.returning)
        journal.push_back(returning.passedOver || session.onOlderSuite() ? JournalLines() : entryOf(r, returning));
    writeLines(r, journal);
    lowerChosenPayable(r);
    // A refusal or database error in the steps above leaves the function before this line, so
    // nothing is committed in part.
    transaction.commit();
    return r.posted;
}

} // namespace

PostedReturn guardar_devolucion(Session& session, const ReturnRequest& request) {
    // Both handlers change the exception in place and rethrow that same object, so the caller gets
    // its original type with the longer text. A database error without an explanation first
    // receives a plain one, so that the prefix has a text to join.
    try {
        return post(session, request);
    } catch (Refusal& refusal) {
        refusal.message.text = notDone + refusal.message.text + " ";
        throw;
    } catch (DbError& error) {
        Message explanation = error.explanation.value_or(failure("{error}"));
        explanation.text = notDone + explanation.text + " ";
        error.explanation = explanation;
        throw;
    }
}

} // namespace nivar
