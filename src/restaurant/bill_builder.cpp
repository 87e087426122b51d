/*
 * Turns a list of sale codes and payments into a complete restaurant bill inside one transaction,
 * and can also price it without writing. One BillPosting passes through the steps in turn: the
 * parameters are read, the lines priced, the totals matched with the payments, the articles issued
 * in memory, and then header, details, payments and journal entry are written. The order matters
 * because later steps use what earlier ones leave in it: accounts, costs, the ticket number, the
 * entry key and the bill's sequence. A refusal in a step leaves before the commit.
 */
#include "restaurant/bill_builder.h"

#include "core/session_core.h"
#include "credit/credit_line.h"
#include "credit/loan_movements.h"
#include "db/dialect.h"
#include "payments/payment_forms.h"
#include "registers/period.h"
#include "restaurant/recipe_costing.h"
#include "sales/posting/supplier_payables.h"
#include "stock/movements.h"
#include "stock/stock_posting.h"

namespace nivar {
namespace {

/// A line of the bill once its sale code is known.
struct PricedItem {
    // creferenci holds the recipe code when ctipoprodu is "RE" and the article number when it is
    // "IN", so it must be read together with the type.
    QString cidventa, ctipoprodu, creferenci, cdeproduct;
    // npreciotot excludes the tax, which nmtoimpues carries apart. ncostotota is filled only by
    // issueArticles, so it stays zero for recipes and for articles that keep no stock.
    Decimal ncantidad, npreciouni, npreciotot, ncostounit, ncostotota, nmtoimpues;
    // Pricing refuses a line without an income account. costAccount is filled for articles alone
    // and is checked later, where a cost is really booked.
    QString incomeAccount, costAccount;
    bool keepsStock = false;
    /// A consignment article's supplier, who is owed its cost.
    QString consignedBy;
    /// The article's unit and its stock before the bill.
    QString unit;
    Decimal stockBefore;
};

/// A bill on its way into the books: what its steps hand each other.
struct BillPosting {
    // Session and bill are held by reference, so both must outlive the posting.
    BillPosting(Session& session, const RestaurantBill& bill) : session(session), bill(bill) {}

    Session& session;
    const RestaurantBill& bill;
    // Built from the bill member, so it has to stay declared after it: members are initialised in
    // the order of their declaration.
    Till till{bill.ccodigocaj, bill.ccodmoneda, &restaurantRegisters()};
    QDateTime moment;
    Row parameters;
    std::vector<PricedItem> items;
    std::vector<BillPayment> payments;
    // Empty until priceItems has learned which articles keep stock; issueArticles, recordArticles
    // and writeBill dereference it without a test and so must come later.
    std::optional<StockPosting> stock;
    QString registerAccount, inventoryAccount, movementType;
    // Assigned afresh once the ticket number is known; a debit or credit added before that
    // assignment would be lost.
    JournalLines entry;
    WrittenBill written;
};

Message failure(const QString& text) {
    return stop(text);
}

// Refuses an account that is empty or only spaces, and otherwise hands back the same reference,
// untrimmed. Given a temporary, the result must be copied or used within the same full expression,
// as the callers here do.
const QString& filled(const QString& account, const QString& missing) {
    refuseIf(account.trimmed().isEmpty(), failure(missing));
    return account;
}

// Must run before priceItems, whose taxes depend on these parameters, and before the entry number
// is taken, since that needs ctipasient.
void readParameters(BillPosting& b) {
    const std::optional<Row> parameters =
        b.session.db.row("select ctipasient, cservicios, nservicios, cimpuestos, nimpuestos, nimpurecet, ccuentaser, "
                         "ccuentaimp from faparasoda order by ctipasient");
    refuseIf(!parameters || parameters->text("ctipasient").isEmpty(),
             failure("No está definido el tipo de asiento de las ventas de restaurante"));
    b.parameters = *parameters;
    // The account belongs to the register and currency together, so a register without an account
    // in the bill's currency is refused.
    b.registerAccount = filled(b.session.db
                                   .value("select ccuentacon from faparacaja where ccodigocaj = :till and "
                                          "ccodmoneda = :currency",
                                          {{"till", b.bill.ccodigocaj}, {"currency", b.bill.ccodmoneda}})
                                   .text(),
                               "No está definida la cuenta contable de la caja " + b.bill.ccodigocaj);
    // Not checked here, because a bill of recipes alone needs no inventory account; issueArticles
    // refuses the blank one when an article leaves stock.
    b.inventoryAccount =
        b.session.db
            .value("select ccuentacon from inbodegas where ccodbodega = :warehouse", {{"warehouse", b.bill.ccodbodega}})
            .text();
    b.movementType = b.session.db.value("select cmoviventa from faparametr order by cmoviventa").text();
}

/// The tax of a line, by the restaurant's tax mode.
Decimal taxOf(const BillPosting& b, Decimal total, Decimal ownRate) {
    const QString mode = b.parameters.text("cimpuestos");
    // Mode "3" applies the restaurant's single rate and ignores the line's own, mode "4" applies
    // the line's own, and another mode gives no tax. With a total of 1500 and a rate of 13 the tax
    // is 195.00.
    const Decimal rate = mode == "3" ? b.parameters.number("nimpuestos") : mode == "4" ? ownRate : Decimal();
    // Rounded line by line, so the bill's tax is the sum of the rounded amounts stored in the
    // detail and not a percentage of the subtotal.
    return (total * rate / 100).rounded(2);
}

// Looks up the sale codes in one query, quotes the recipes in one call and then builds one
// PricedItem per bill line, in the bill's order. A code repeated in the bill stays as separate
// lines.
void priceItems(BillPosting& b) {
    refuseIf(b.bill.items.empty(), failure("No se ha incluido ningún producto en la factura"));
    QStringList codes, articles;
    for (const BillItem& item : b.bill.items)
        codes << item.cidventa;
    // The left joins keep a sale code whose recipe or article is absent. A null cdereceta or
    // cnomproduc then marks the gap, and the loop below can refuse it with a message naming the
    // code.
    const Table found = b.session.db.query(
        "select c.cidventa, c.ctipoprodu, c.cidreceta, c.cnumproduc, r.cdereceta, r.nimpuestos as nimpureceta, "
        "k.ccuentacon as cincomerec, p.cnomproduc, p.nprecioven, p.nimpuestos, p.cmaneexist, p.cgeneracxp, "
        "p.ccodprovee, g.ccuentauti, g.ccuentacos from facodventa c left join farecetas r on r.cidreceta = c.cidreceta "
        "left join facatrecet k on k.cidcatrece = r.cidcatrece left join inproducto p on p.cnumproduc = c.cnumproduc "
        "left join incateprod g on g.ccateprodu = p.ccateprodu where c.cidventa in (:codes) order by c.cidventa",
        {{"codes", codes}});
    RecipeCosting recipes(b.session, RecipeCosting::Failures::Throw);
    // Client type "1" is quoted as kind 0, and other values as kind 1. The kind affects recipes
    // only; articles take nprecioven whoever the client is.
    const int kind = b.bill.ctipoclien == "1" ? 0 : 1;
    // Every recipe of the bill is costed and priced at once, whatever the number of its lines.
    QStringList recipeCodes;
    // Recipes without a description are left out of the quotes because the loop below refuses them
    // before looking for their quote.
    for (const Row& code : found)
        if (code.text("ctipoprodu") == "RE" && !code.optional("cdereceta").isNull())
            recipeCodes += code.text("cidreceta").trimmed();
    const std::map<QString, RecipeCosting::Quote> quotes = recipes.quoteRecipes(recipeCodes, kind);
    for (const BillItem& item : b.bill.items) {
        const Row* code = found.find("cidventa", item.cidventa);
        refuseIf(!code, failure("El código de venta " + item.cidventa + " no existe"));
        PricedItem priced{
            .cidventa = item.cidventa, .ctipoprodu = code->text("ctipoprodu"), .ncantidad = item.ncantidad};
        if (priced.ctipoprodu == "RE") {
            refuseIf(code->optional("cdereceta").isNull(),
                     failure("La receta " + code->text("cidreceta") + " no está vigente"));
            priced.creferenci = code->text("cidreceta");
            priced.cdeproduct = code->text("cdereceta");
            // The quotes are asked for by trimmed codes, so the lookup must trim too: at() throws
            // when the key is absent. creferenci itself keeps the code as read.
            const RecipeCosting::Quote& quote = quotes.at(priced.creferenci.trimmed());
            priced.npreciouni = quote.price;
            priced.ncostounit = quote.cost.rounded(2);
            priced.incomeAccount = code->text("cincomerec");
            // A restaurant-wide recipe rate above zero replaces the recipe's own. It counts only
            // in tax mode "4", since taxOf ignores the passed rate in the other modes.
            const Decimal rate =
                b.parameters.number("nimpurecet") > 0 ? b.parameters.number("nimpurecet") : code->number("nimpureceta");
            // The unit price is not rounded first, only the product: 10.333 by 3 gives 30.999,
            // which becomes 31.00.
            priced.npreciotot = (priced.npreciouni * priced.ncantidad).rounded(2);
            priced.nmtoimpues = taxOf(b, priced.npreciotot, rate);
        } else {
            // Types other than "RE" and "IN" are refused here, along with an "IN" code whose
            // article was not found.
            refuseIf(priced.ctipoprodu != "IN" || code->optional("cnomproduc").isNull(),
                     failure("El código de venta " + item.cidventa + " no vende un artículo"));
            priced.creferenci = code->text("cnumproduc");
            priced.cdeproduct = code->text("cnomproduc");
            priced.npreciouni = code->number("nprecioven");
            priced.incomeAccount = code->text("ccuentauti");
            priced.costAccount = code->text("ccuentacos");
            // Keeping stock and being on consignment are independent flags: an article may have
            // both, and only the first puts it among the articles handed to StockPosting.
            priced.keepsStock = code->yes("cmaneexist");
            if (code->yes("cgeneracxp"))
                priced.consignedBy = code->text("ccodprovee").trimmed();
            priced.npreciotot = (priced.npreciouni * priced.ncantidad).rounded(2);
            priced.nmtoimpues = taxOf(b, priced.npreciotot, code->number("nimpuestos"));
            if (priced.keepsStock)
                articles << priced.creferenci;
        }
        // Checked while pricing, so writeJournal can credit the income account without testing it
        // again.
        filled(priced.incomeAccount, "No está definida la cuenta de ingresos de " + priced.cdeproduct);
        b.items.push_back(priced);
    }
    // The articles are locked before any counter, as every posting takes its locks.
    b.stock.emplace(b.session, articles);
}

/// The articles leave the bill's warehouse at their cost, in memory until the movements are written.
void issueArticles(BillPosting& b) {
    // Taken by reference because the unit, the previous stock and the costs are stored back into
    // the item for the later steps.
    for (PricedItem& item : b.items) {
        if (!item.keepsStock)
            continue;
        const Row* product = b.stock->product(item.creferenci);
        const StockPlace place{b.bill.ccodbodega, item.creferenci, ""};
        const Message notIssued = failure("Error actualizando la existencia de " + item.cdeproduct);
        // The quantity must be on hand in the bill's own warehouse, not merely in the article's
        // total stock; a place with no figure counts as zero.
        refuseIf(!product || b.stock->onHand(place).value_or(Decimal()) < item.ncantidad, notIssued);
        // Read before the move, as recordArticles derives the stock after the sale from it: 12
        // before and 5 sold give 7.
        item.stockBefore = product->number("nexistenci");
        item.unit = product->text("cunimedida");
        // The answer is used as the cost of the whole quantity, not of one unit. The valuation
        // method comes from the article's own row.
        const std::optional<Decimal> cost = b.stock->move({.product = item.creferenci,
                                                           .quantity = item.ncantidad,
                                                           .warehouse = b.bill.ccodbodega,
                                                           .valuation = product->text("ctipvaluac")});
        // A missing or negative cost stops the bill, while zero is accepted and writeJournal then
        // books no cost for the line.
        refuseIf(!cost || *cost < 0, notIssued);
        item.ncostotota = cost->rounded(2);
        // Derived from the total and not the other way round. A cost of 1000 for 3 units gives
        // 333.33 each, which would add up to only 999.99, so the total is kept as it came.
        item.ncostounit = (*cost / item.ncantidad).rounded(2);
        // Both accounts are demanded here, before anything is written, which lets writeJournal use
        // them unchecked for articles that keep stock.
        filled(item.costAccount, "No está definida la cuenta de costo de " + item.cdeproduct);
        filled(b.inventoryAccount, "No está definida la cuenta de inventario de la bodega " + b.bill.ccodbodega);
    }
}

/// The articles' movements, which carry the bill's identity and its entry.
void recordArticles(BillPosting& b) {
    // Needs the sequence that writeBill reads back from the header, as the document key is made
    // from it. The movements recorded here reach the database with the later stock write.
    for (const PricedItem& item : b.items) {
        if (!item.keepsStock)
            continue;
        b.stock->record({.place = {b.bill.ccodbodega, item.creferenci, ""},
                         .unit = item.unit,
                         .movementType = b.movementType,
                         .kind = "VE",
                         .documentKey = numberedMovementKey("SO", "", b.written.nconsfactu),
                         .date = b.moment,
                         .quantity = item.ncantidad,
                         .unitCost = item.ncostounit,
                         .totalCost = item.ncostotota,
                         .stockBefore = item.stockBefore,
                         .stockAfter = item.stockBefore - item.ncantidad,
                         .costBefore = item.ncostounit,
                         .costAfter = item.ncostounit,
                         .entry = b.written.entry,
                         .description = "Venta de restaurante " + QString::number(b.written.nnumdocume),
                         .user = b.session.vpbc_codusuario});
        b.stock->setProduct(item.creferenci, {{"cdocusalid", QString::number(b.written.nnumdocume)},
                                              {"dfecultsal", b.moment},
                                              {"ncantsalid", item.ncantidad.rounded(4)}});
    }
}

/// The subtotal, the service charge and the tax; answers what is due.
Decimal sumUp(BillPosting& b) {
    for (const PricedItem& item : b.items) {
        // Adds to the totals already in the posting, so it may run only once for each one; a
        // second call would double them.
        b.written.nmontotota += item.npreciotot;
        b.written.nimpventas += item.nmtoimpues;
    }
    // Only mode "3" charges service, as a percentage of the subtotal before tax. A subtotal of
    // 10000 at 10 percent adds 1000.00, and with 1300 of tax the bill comes to 12300.
    if (b.parameters.text("cservicios") == "3")
        b.written.nimpservic = (b.written.nmontotota * b.parameters.number("nservicios") / 100).rounded(2);
    return b.written.nmontotota + b.written.nimpservic + b.written.nimpventas;
}

// Settles the amount due and the payments that cover it before any stock moves or counter
// advances.
void totals(BillPosting& b) {
    const Decimal due = sumUp(b);
    b.payments = b.bill.payments;
    // The default payment keeps the form "01" and receives exactly what it applies, so it gives no
    // change.
    if (b.payments.empty())
        b.payments.push_back({.nmontoreci = due, .nmontoapli = due});
    Decimal applied;
    for (const BillPayment& payment : b.payments)
        applied += payment.nmontoapli;
    // The match is exact in both directions: against 12300, payments applying 10000 and 2300 pass,
    // and one applying 12300.01 is refused. Money received above the applied amount is not
    // compared here; writePayments treats it as change.
    refuseIf(applied != due, failure("Los pagos no cubren el total de la factura"));
}

/// Each supplier of consignment articles is owed their cost, in one payable of the bill's own number.
void raiseConsignmentPayables(BillPosting& b) {
    const Statements db = b.session.db.orSay(failure("No fue posible actualizar la cuenta por pagar."));
    for (const PricedItem& item : b.items) {
        if (item.consignedBy.isEmpty())
            continue;
        // The same expression as in writeJournal. The two must change together, or the payable
        // would differ from the supplier's credit in the entry.
        const Decimal cost = item.ncostotota.isZero() ? (item.ncostounit * item.ncantidad).rounded(2) : item.ncostotota;
        // Called once per consignment line, with the same document number for the whole bill, so
        // nconsfactu must already be known.
        raisePayable(b.session, db,
                     {.ccodprovee = item.consignedBy,
                      .cnumdocume = consignmentPayableNumber(b.written.nconsfactu),
                      .ccodmoneda = b.bill.ccodmoneda,
                      .cnotadocum = "Documento creado por concepto de Venta de restaurante " +
                                    QString::number(b.written.nnumdocume),
                      .entry = b.written.entry,
                      .nmontotota = cost});
    }
}

// Header first, because the details, payables, movements and payments all carry the sequence the
// database gives it. The entry key goes in already, although the entry itself is written last.
void writeBill(BillPosting& b) {
    const Row header = b.session.db.orSay(failure("No fue posible guardar el encabezado de la factura"))
                           .insertAndRead("fafactsoda",
                                          {{"nnumdocume", b.written.nnumdocume},
                                           {"ccodigocaj", b.bill.ccodigocaj},
                                           {"ccodbodega", b.bill.ccodbodega},
                                           {"ccodmoneda", b.bill.ccodmoneda},
                                           {"dfechacrea", b.moment},
                                           {"ccodigousu", b.session.vpbc_codusuario},
                                           {"nidmenu", b.bill.nidmenu},
                                           {"cidasociad", b.bill.cidasociad},
                                           {"cnombrecli", b.bill.cnombrecli},
                                           {"ctipoclien", b.bill.ctipoclien},
                                           {"nmontotota", b.written.nmontotota},
                                           {"nimpservic", b.written.nimpservic},
                                           {"nimpventas", b.written.nimpventas},
                                           {"cestado", "N"},
                                           {"ctipasient", b.written.entry.ctipasient},
                                           {"cnumasient", b.written.entry.cnumasient}},
                                          {"nconsfactu"});
    b.written.nconsfactu = header.integer("nconsfactu");
    std::vector<Values> lines;
    // The size is read before the line is added, so norden runs 1, 2, 3 in the order of the bill.
    for (const PricedItem& item : b.items)
        lines.push_back({{"nconsfactu", b.written.nconsfactu},
                         {"norden", int(lines.size()) + 1},
                         {"cidventa", item.cidventa},
                         {"cdeproduct", item.cdeproduct},
                         {"ctipoprodu", item.ctipoprodu},
                         {"creferenci", item.creferenci},
                         {"ncantidad", item.ncantidad},
                         {"npreciouni", item.npreciouni},
                         {"npreciotot", item.npreciotot},
                         {"ncostounit", item.ncostounit},
                         {"ncostotota", item.ncostotota},
                         {"nmtoimpues", item.nmtoimpues}});
    b.session.db.orSay(failure("No fue posible guardar el detalle de la factura")).insertAll("fadetasoda", lines);
    raiseConsignmentPayables(b);
    recordArticles(b);
    // Comes after recordArticles, which supplies the movements to be written; a failure is
    // reported with the inventory message.
    explaining(failure("Error actualizando movimientos de inventarios"), [&] { b.stock->write(); });
    // The menu's recipes sold, in one statement however many lines sell them.
    QStringList sold;
    QStringList quantities;
    // Recipes count only when the bill names a menu. The two lists grow together, so the same
    // position in each belongs to one line.
    for (const PricedItem& item : b.items)
        if (item.ctipoprodu == "RE" && b.bill.nidmenu > 0) {
            sold += item.creferenci;
            quantities += item.ncantidad.toString();
        }
    // Each list travels as one joined text and is split again in the query, codes by the 0x1f
    // character and quantities by a bar. The sum by recipe matters: lines of 2 and 3 of one recipe
    // must reach the update as a single row of 5, since a joined update does not add up several
    // matches. A recipe that is not on the menu changes nothing and raises no refusal.
    if (!sold.isEmpty())
        b.session.db.run(Sql(
            "update fadetamenu d set nvendido = d.nvendido + s.ncantidad from (select cidreceta, "
            "sum(ncantidad) as ncantidad from (select " +
                dialect::eachOf(dialect::textList("cast(:recipes as varchar)", QChar(0x1f))) + " as cidreceta, cast(" +
                dialect::eachOf(dialect::textList("cast(:quantities as varchar)", '|')) +
                " as numeric) as ncantidad) r group by cidreceta) s where d.nidmenu = :menu and d.cidreceta = s.cidreceta",
            {{"recipes", sold.join(QChar(0x1f))}, {"quantities", quantities.join('|')}, {"menu", b.bill.nidmenu}}));
}

/// The associate's deduction product pays: its principal goes down, while it covers the amount, with a movement.
void chargeDeduction(BillPosting& b, const BillPayment& payment) {
    Session& session = b.session;
    refuseIf(b.bill.cidasociad.trimmed().isEmpty(), failure("Sólo un asociado paga con un producto de deducción"));
    const QString code = payment.ccodigolin.trimmed();
    // ccodigolin packs two keys by position: "AB01007" is deduction "AB01" and product "007".
    // Shifting either part would select another product.
    const Values product{
        {"cidasociad", b.bill.cidasociad.trimmed()}, {"ccoddeducc", code.left(4)}, {"cnumdeducc", code.mid(4, 3)}};
    const Decimal amount = payment.nmontoapli.rounded(2);
    // The balance is tested and reduced in one statement, so no other sale can spend it between a
    // read and a write. A principal of 500 covers 500 and falls to zero; for 500.01 no row comes
    // back.
    const std::optional<Row> balances =
        session.db.orSay(failure("Se produjo una inconsistencia actualizando el saldo del producto.\n{error}"))
            .row(dialect::returning(
                Sql("update dededucaso set nmtoprinci = nmtoprinci - :amount", {{"amount", amount}}) +
                    where(equal(product) && Sql("nmtoprinci >= :covered", {{"covered", amount}})),
                "nmtoprinci, nmtointere"));
    // A product that does not exist ends here too, since it also returns no row.
    refuseIf(!balances, failure("El saldo del producto " + code + " no cubre el monto aplicado"));
    const QString type = payment.cdocumento.trimmed();
    // The principal and interest recorded are those returned by the update, so the movement shows
    // the balance after the charge.
    session.db.orSay(failure("Se produjo una inconsistencia actualizando movimiento del producto.\n{error}"))
        .insert("dehistosoc", deductionMovementRow(session, {.product = product,
                                                             .type = type,
                                                             .number = getcons(session, type, productNumberNotAdvanced),
                                                             .amount = amount,
                                                             .moment = b.moment,
                                                             .principal = balances->number("nmtoprinci"),
                                                             .interest = balances->number("nmtointere"),
                                                             .entry = b.written.entry,
                                                             .receipt = QString::number(b.written.nnumdocume)}));
    const QString account =
        session.db.value("select ccuentacon from decdeducci where ccoddeducc = :code", {{"code", code.left(4)}}).text();
    // The debit takes the place of the register's: this payment brings no money into the till.
    b.entry.debit(filled(account, "No fue posible obtener la cuenta contable del producto."), amount,
                  "Venta de restaurante");
}

/// The associate's loan takes the amount, under its lock, with the sale's movement, which carries the bill's entry.
void chargeLoan(BillPosting& b, const BillPayment& payment) {
    Session& session = b.session;
    const QString operation = payment.cdocumento.trimmed();
    const QString associate = b.bill.cidasociad.trimmed();
    // Shared by the locking read and the update, so both reach the same loan, and only if it
    // belongs to the bill's associate.
    const Sql ofTheLoan(" where cnumoperac = :operation and cidasociad = :associate",
                        {{"operation", operation}, {"associate", associate}});
    const std::optional<Row> loan = session.db.row(dialect::locked(Sql("select * from crprestamo") + ofTheLoan));
    // A bill without an associate is refused even if a loan matched the blank code.
    refuseIf(!loan || associate.isEmpty(), failure("No se encontró el crédito " + operation));
    const std::optional<CreditLine> line = findCreditLine(session.db, loan->text("ccodigolin").trimmed());
    refuseIf(!line, failure("No fue posible obtener la cuenta contable de la línea de crédito"));
    // The restaurant's own concept of debit notes, or else the invoicing one.
    QString conceptCode = session.db.value("select ccodconcep from faparasoda order by ccodconcep").text().trimmed();
    if (conceptCode.isEmpty())
        conceptCode = session.db.value("select ccodconcep from faparametr order by ccodconcep").text().trimmed();
    const std::optional<qint64> number = getconsconc(session, conceptCode);
    refuseIf(!number || *number <= 0,
             failure("Se produjo una inconsistencia obteniendo consecutivo de concepto de crédito"));
    const Decimal amount = payment.nmontoapli.rounded(2);
    // The balance after is worked out from the locked row: 1000 owed and 250 charged give 1250.
    // The lock must hold until the update below, or the figure could disagree with the loan.
    Values movement = loanMovementRow(session, *loan,
                                      {.ccodtipabo = "0012",
                                       .ccodconcep = conceptCode,
                                       .nnumconsec = *number,
                                       .amount = amount,
                                       .balanceAfter = loan->number("nsaldocred") + amount,
                                       .entry = b.written.entry,
                                       .remark = "Venta de restaurante No. " + QString::number(b.written.nnumdocume)});
    // Replaces the date in the prepared row with the bill's moment, so that the movement, the
    // header and the entry share one time.
    for (auto& [column, value] : movement)
        if (column == u"dfetransac")
            value = b.moment;
    session.db.insert("crregitran", movement);
    // Increments the columns in the database by the same rounded amount as the movement. The
    // approved amount and principal rise with the balance because the sale is treated as further
    // credit granted on the loan.
    session.db.run(Sql("update crprestamo set nsaldocred = nsaldocred + :amount, nmontoapro = nmontoapro + :amount, "
                       "nprincapro = nprincapro + :amount",
                       {{"amount", amount}}) +
                   ofTheLoan);
    b.entry.debit(
        filled(line->text("ccuentacxc").trimmed(), "No fue posible obtener la cuenta contable de la línea de crédito"),
        amount, "Crédito No. " + operation);
}

// Each payment's rule decides where it lands: on a deduction product, on a loan or in the
// register. Only the last alters the till, and each kind leaves its debit in the entry.
void writePayments(BillPosting& b) {
    // Gathers the effect of the register's payments so that the balances are changed once, at the
    // end; given is something else, the money handed back to the client.
    Balances change;
    std::vector<Values> rows;
    Decimal given;
    for (const BillPayment& payment : b.payments) {
        const PaymentRule rule = paymentRule(b.session, restaurantRegisters(), payment.ccodformpa, "A");
        if (rule.account == PaymentAccount::Deduction) {
            chargeDeduction(b, payment);
        } else if (rule.account == PaymentAccount::Loan) {
            chargeLoan(b, payment);
        } else {
            // What reaches this branch must move the till and use a register account; another
            // combination is refused, as it would have no account to debit here.
            refuseIf(rule.till == TillEffect::None || (rule.account != PaymentAccount::Register &&
                                                       rule.account != PaymentAccount::RegisterLessCommission),
                     failure("La forma de pago " + payment.ccodformpa + " no se registra en la caja"));
            change += rule.effect(payment.nmontoreci, payment.nmontoapli);
            b.entry.debit(b.registerAccount, payment.nmontoreci, "Venta de restaurante");
            // The full amount received is debited and the excess credited back: 20000 received for
            // 12300 gives a credit of 7700, leaving 12300 net in the register's account.
            if (payment.nmontoreci > payment.nmontoapli) {
                b.entry.credit(b.registerAccount, payment.nmontoreci - payment.nmontoapli, "Vuelto de la venta");
                given += payment.nmontoreci - payment.nmontoapli;
            }
        }
        // Written for deduction and loan payments as well. The exchange rate is fixed at 1, so
        // nmontomone repeats the applied amount.
        rows.push_back({{"nconsfactu", b.written.nconsfactu},
                        {"ccodigocaj", b.bill.ccodigocaj},
                        {"nnumdocume", b.written.nnumdocume},
                        {"ccodformpa", payment.ccodformpa},
                        {"ccodmoneda", b.bill.ccodmoneda},
                        {"cdocumento", payment.cdocumento},
                        {"ccodibanca", payment.ccodibanca},
                        {"ccodtarjet", payment.ccodtarjet},
                        {"ccodigolin", payment.ccodigolin},
                        {"nmontoreci", payment.nmontoreci},
                        {"nmontoapli", payment.nmontoapli},
                        {"ntipocambi", 1},
                        {"nmontomone", payment.nmontoapli},
                        {"cestadoact", "N"}});
    }
    b.session.db.orSay(failure("No fue posible guardar las formas de pago")).insertAll("fapagosoda", rows);
    // The header was inserted before the change was known, so it is completed here, and only when
    // there was some.
    if (!given.isZero())
        b.session.db.run("update fafactsoda set nmontovuel = :change where nconsfactu = :bill",
                         {{"change", given}, {"bill", b.written.nconsfactu}});
    explaining(failure("No fue posible actualizar el saldo de la caja."),
               [&] { changeBalances(b.session, b.till, change); });
}

// Adds the credits that answer the debits of writePayments. Those come to the amount due, net of
// change, and the credits to subtotal, tax and service, the same sum; each cost adds an equal
// debit and credit.
void writeJournal(BillPosting& b) {
    for (const PricedItem& item : b.items) {
        b.entry.credit(item.incomeAccount, item.npreciotot, "Venta de " + item.cdeproduct);
        // A consignment article credits its supplier instead of the inventory account, even when
        // it also keeps stock.
        if (!item.consignedBy.isEmpty()) {
            const QString account = b.session.db
                                        .value("select ccuentacon from cpprovedor where ccodprovee = :supplier",
                                               {{"supplier", item.consignedBy}})
                                        .text()
                                        .trimmed();
            const Decimal cost =
                item.ncostotota.isZero() ? (item.ncostounit * item.ncantidad).rounded(2) : item.ncostotota;
            // With no cost there is nothing to book, and the cost and supplier accounts are then
            // not demanded either.
            if (!cost.isZero()) {
                b.entry.debit(filled(item.costAccount, "No está definida la cuenta de costo de " + item.cdeproduct),
                              cost, "Costo de " + item.cdeproduct);
                b.entry.credit(filled(account, "No está definida la cuenta contable del proveedor " + item.consignedBy),
                               cost, "Consignación de " + item.cdeproduct);
            }
        } else if (item.keepsStock && !item.ncostotota.isZero()) {
            b.entry.debit(item.costAccount, item.ncostotota, "Costo de " + item.cdeproduct);
            b.entry.credit(b.inventoryAccount, item.ncostotota, "Costo de " + item.cdeproduct);
        }
    }
    // The tax account is required only when the bill has tax; the service account below follows
    // the same rule.
    if (!b.written.nimpventas.isZero())
        b.entry.credit(filled(b.parameters.text("ccuentaimp"), "No está definida la cuenta del I.V.A. de restaurantes"),
                       b.written.nimpventas, "I.V.A. de la venta");
    if (!b.written.nimpservic.isZero())
        b.entry.credit(filled(b.parameters.text("ccuentaser"), "No está definida la cuenta del impuesto de servicios"),
                       b.written.nimpservic, "Impuesto de servicios");
    writeEntry(b.session,
               {.key = b.written.entry,
                .description = "Venta de restaurante No. " + QString::number(b.written.nnumdocume),
                .date = b.moment,
                .created = b.moment},
               b.entry);
}

} // namespace

// Sequence 125 gives "SO125". It uses nconsfactu and not the ticket number, which is counted per
// register and can repeat between registers.
QString consignmentPayableNumber(qint64 nconsfactu) {
    return "SO" + QString::number(nconsfactu);
}

// Runs the same reading, pricing and summing as the real bill, so it can refuse for the same
// reasons up to that point. It ignores the payments and the stock on hand, and ends its
// transaction without a commit.
Decimal restaurantBillDue(Session& session, const RestaurantBill& bill) {
    Transaction transaction(session.db);
    BillPosting b(session, bill);
    readParameters(b);
    priceItems(b);
    return sumUp(b);
}

WrittenBill writeRestaurantBill(Session& session, const RestaurantBill& bill) {
    Transaction transaction(session.db, {.requestsUnderCounters = 23});
    requirePostingRight(session, bill.right);
    BillPosting b(session, bill);
    // The register's period first: its lock also keeps the register's ticket numbers in turn.
    b.moment = lockPeriod(session, b.till).workMoment(session);
    // Looks in both bill tables, so numbering continues past bills found only in fahfacsoda: with
    // 41 as the highest the next is 42, and a register without bills starts at 1.
    b.written.nnumdocume =
        session.db
            .value("select coalesce(max(nnumdocume), 0) + 1 from (select nnumdocume from fafactsoda where ccodigocaj "
                   "= :till union all select nnumdocume from fahfacsoda where ccodigocaj = :till) as bills",
                   {{"till", bill.ccodigocaj}})
            .integer();
    readParameters(b);
    priceItems(b);
    totals(b);
    // Comes before the entry number is taken, so a shortage of stock is refused without touching
    // that counter.
    issueArticles(b);
    b.written.entry = takeEntryNumberOr(session.db.orSay(failure("No se pudo actualizar el consecutivo de asientos")),
                                        b.parameters.text("ctipasient"),
                                        failure("No está definido el consecutivo del tipo de asiento"));
    // Needs the ticket number as its reference and must precede writePayments, which adds the
    // first lines.
    b.entry = JournalLines({.reference = QString::number(b.written.nnumdocume), .associate = bill.cidasociad});
    // These three keep their order: writePayments stores the sequence obtained by writeBill, and
    // writeJournal closes the entry that writePayments began.
    writeBill(b);
    writePayments(b);
    writeJournal(b);
    transaction.commit();
    return b.written;
}

} // namespace nivar
