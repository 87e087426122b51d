#include "restaurant/bill_builder.h"

#include "payments/payment_forms.h"
#include "registers/period.h"
#include "restaurant/recipe_costing.h"
#include "stock/movements.h"
#include "stock/stock_posting.h"

namespace nivar {
namespace {

/// A line of the bill once its sale code is known.
struct PricedItem {
    QString cidventa, ctipoprodu, creferenci, cdeproduct;
    Decimal ncantidad, npreciouni, npreciotot, ncostounit, ncostotota, nmtoimpues;
    QString incomeAccount, costAccount;
    bool keepsStock = false;
    /// The article's unit and its stock before the bill.
    QString unit;
    Decimal stockBefore;
};

/// A bill on its way into the books: what its steps hand each other.
struct BillPosting {
    BillPosting(Session& session, const RestaurantBill& bill) : session(session), bill(bill) {}

    Session& session;
    const RestaurantBill& bill;
    Till till{bill.ccodigocaj, bill.ccodmoneda, &restaurantRegisters()};
    QDateTime moment;
    Row parameters;
    std::vector<PricedItem> items;
    std::vector<BillPayment> payments;
    std::optional<StockPosting> stock;
    QString registerAccount, inventoryAccount, movementType;
    JournalLines entry;
    WrittenBill written;
};

Message failure(const QString& text) {
    return stop(text);
}

const QString& filled(const QString& account, const QString& missing) {
    refuseIf(account.trimmed().isEmpty(), failure(missing));
    return account;
}

void readParameters(BillPosting& b) {
    const std::optional<Row> parameters =
        b.session.db.row("select ctipasient, cservicios, nservicios, cimpuestos, nimpuestos, nimpurecet, ccuentaser, "
                         "ccuentaimp from faparasoda order by ctipasient");
    refuseIf(!parameters || parameters->text("ctipasient").isEmpty(),
             failure("No está definido el tipo de asiento de las ventas de restaurante"));
    b.parameters = *parameters;
    b.registerAccount = filled(b.session.db
                                   .value("select ccuentacon from faparacaja where ccodigocaj = :till and "
                                          "ccodmoneda = :currency",
                                          {{"till", b.bill.ccodigocaj}, {"currency", b.bill.ccodmoneda}})
                                   .text(),
                               "No está definida la cuenta contable de la caja " + b.bill.ccodigocaj);
    b.inventoryAccount =
        b.session.db
            .value("select ccuentacon from inbodegas where ccodbodega = :warehouse", {{"warehouse", b.bill.ccodbodega}})
            .text();
    b.movementType = b.session.db.value("select cmoviventa from faparametr order by cmoviventa").text();
}

/// The tax of a line, by the restaurant's tax mode.
Decimal taxOf(const BillPosting& b, Decimal total, Decimal ownRate) {
    const QString mode = b.parameters.text("cimpuestos");
    const Decimal rate = mode == "3" ? b.parameters.number("nimpuestos") : mode == "4" ? ownRate : Decimal();
    return (total * rate / 100).rounded(2);
}

void priceItems(BillPosting& b) {
    refuseIf(b.bill.items.empty(), failure("No se ha incluido ningún producto en la factura"));
    QStringList codes, articles;
    for (const BillItem& item : b.bill.items)
        codes << item.cidventa;
    const Table found = b.session.db.query(
        "select c.cidventa, c.ctipoprodu, c.cidreceta, c.cnumproduc, r.cdereceta, r.nimpuestos as nimpureceta, "
        "k.ccuentacon as cincomerec, p.cnomproduc, p.nprecioven, p.nimpuestos, p.cmaneexist, g.ccuentauti, "
        "g.ccuentacos from facodventa c left join farecetas r on r.cidreceta = c.cidreceta "
        "left join facatrecet k on k.cidcatrece = r.cidcatrece left join inproducto p on p.cnumproduc = c.cnumproduc "
        "left join incateprod g on g.ccateprodu = p.ccateprodu where c.cidventa in (:codes) order by c.cidventa",
        {{"codes", codes}});
    RecipeCosting recipes(b.session, RecipeCosting::Failures::Throw);
    const int kind = b.bill.ctipoclien == "1" ? 0 : 1;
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
            priced.npreciouni = recipes.PrecioReceta(priced.creferenci, kind);
            priced.ncostounit = recipes.CostoReceta(priced.creferenci).rounded(2);
            priced.incomeAccount = code->text("cincomerec");
            const Decimal rate =
                b.parameters.number("nimpurecet") > 0 ? b.parameters.number("nimpurecet") : code->number("nimpureceta");
            priced.npreciotot = (priced.npreciouni * priced.ncantidad).rounded(2);
            priced.nmtoimpues = taxOf(b, priced.npreciotot, rate);
        } else {
            refuseIf(priced.ctipoprodu != "IN" || code->optional("cnomproduc").isNull(),
                     failure("El código de venta " + item.cidventa + " no vende un artículo"));
            priced.creferenci = code->text("cnumproduc");
            priced.cdeproduct = code->text("cnomproduc");
            priced.npreciouni = code->number("nprecioven");
            priced.incomeAccount = code->text("ccuentauti");
            priced.costAccount = code->text("ccuentacos");
            priced.keepsStock = code->yes("cmaneexist");
            priced.npreciotot = (priced.npreciouni * priced.ncantidad).rounded(2);
            priced.nmtoimpues = taxOf(b, priced.npreciotot, code->number("nimpuestos"));
            if (priced.keepsStock)
                articles << priced.creferenci;
        }
        filled(priced.incomeAccount, "No está definida la cuenta de ingresos de " + priced.cdeproduct);
        b.items.push_back(priced);
    }
    // The articles are locked before any counter, as every posting takes its locks.
    b.stock.emplace(b.session, articles);
}

/// The articles leave the bill's warehouse at their cost, in memory until the movements are written.
void issueArticles(BillPosting& b) {
    for (PricedItem& item : b.items) {
        if (!item.keepsStock)
            continue;
        const Row* product = b.stock->product(item.creferenci);
        const StockPlace place{b.bill.ccodbodega, item.creferenci, ""};
        const Message notIssued = failure("Error actualizando la existencia de " + item.cdeproduct);
        refuseIf(!product || b.stock->onHand(place).value_or(Decimal()) < item.ncantidad, notIssued);
        item.stockBefore = product->number("nexistenci");
        item.unit = product->text("cunimedida");
        const std::optional<Decimal> cost = b.stock->move({.product = item.creferenci,
                                                           .quantity = item.ncantidad,
                                                           .warehouse = b.bill.ccodbodega,
                                                           .valuation = product->text("ctipvaluac")});
        refuseIf(!cost || *cost < 0, notIssued);
        item.ncostotota = cost->rounded(2);
        item.ncostounit = (*cost / item.ncantidad).rounded(2);
        filled(item.costAccount, "No está definida la cuenta de costo de " + item.cdeproduct);
        filled(b.inventoryAccount, "No está definida la cuenta de inventario de la bodega " + b.bill.ccodbodega);
    }
}

/// The articles' movements, which carry the bill's identity and its entry.
void recordArticles(BillPosting& b) {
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

void totals(BillPosting& b) {
    for (const PricedItem& item : b.items) {
        b.written.nmontotota += item.npreciotot;
        b.written.nimpventas += item.nmtoimpues;
    }
    if (b.parameters.text("cservicios") == "3")
        b.written.nimpservic = (b.written.nmontotota * b.parameters.number("nservicios") / 100).rounded(2);
    const Decimal due = b.written.nmontotota + b.written.nimpservic + b.written.nimpventas;
    b.payments = b.bill.payments;
    if (b.payments.empty())
        b.payments.push_back({.nmontoreci = due, .nmontoapli = due});
    Decimal applied;
    for (const BillPayment& payment : b.payments)
        applied += payment.nmontoapli;
    refuseIf(applied != due, failure("Los pagos no cubren el total de la factura"));
}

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
    recordArticles(b);
    explaining(failure("Error actualizando movimientos de inventarios"), [&] { b.stock->write(); });
    for (const PricedItem& item : b.items)
        if (item.ctipoprodu == "RE" && b.bill.nidmenu > 0)
            b.session.db.run("update fadetamenu set nvendido = nvendido + :quantity where nidmenu = :menu and "
                             "cidreceta = :recipe",
                             {{"quantity", item.ncantidad}, {"menu", b.bill.nidmenu}, {"recipe", item.creferenci}});
}

void writePayments(BillPosting& b) {
    Balances change;
    std::vector<Values> rows;
    Decimal given;
    for (const BillPayment& payment : b.payments) {
        const PaymentRule rule = paymentRule(b.session, payment.ccodformpa, {});
        refuseIf(rule.till == TillEffect::None || (rule.account != PaymentAccount::Register &&
                                                   rule.account != PaymentAccount::RegisterLessCommission),
                 failure("La forma de pago " + payment.ccodformpa + " no se registra en la caja"));
        change += rule.effect(payment.nmontoreci, payment.nmontoapli);
        b.entry.debit(b.registerAccount, payment.nmontoreci, "Venta de restaurante");
        if (payment.nmontoreci > payment.nmontoapli) {
            b.entry.credit(b.registerAccount, payment.nmontoreci - payment.nmontoapli, "Vuelto de la venta");
            given += payment.nmontoreci - payment.nmontoapli;
        }
        rows.push_back({{"nconsfactu", b.written.nconsfactu},
                        {"ccodigocaj", b.bill.ccodigocaj},
                        {"nnumdocume", b.written.nnumdocume},
                        {"ccodformpa", payment.ccodformpa},
                        {"ccodmoneda", b.bill.ccodmoneda},
                        {"cdocumento", payment.cdocumento},
                        {"ccodibanca", payment.ccodibanca},
                        {"ccodtarjet", payment.ccodtarjet},
                        {"nmontoreci", payment.nmontoreci},
                        {"nmontoapli", payment.nmontoapli},
                        {"ntipocambi", 1},
                        {"nmontomone", payment.nmontoapli},
                        {"cestadoact", "N"}});
    }
    b.session.db.orSay(failure("No fue posible guardar las formas de pago")).insertAll("fapagosoda", rows);
    if (!given.isZero())
        b.session.db.run("update fafactsoda set nmontovuel = :change where nconsfactu = :bill",
                         {{"change", given}, {"bill", b.written.nconsfactu}});
    explaining(failure("No fue posible actualizar el saldo de la caja."),
               [&] { changeBalances(b.session, b.till, change); });
}

void writeJournal(BillPosting& b) {
    for (const PricedItem& item : b.items) {
        b.entry.credit(item.incomeAccount, item.npreciotot, "Venta de " + item.cdeproduct);
        if (item.keepsStock && !item.ncostotota.isZero()) {
            b.entry.debit(item.costAccount, item.ncostotota, "Costo de " + item.cdeproduct);
            b.entry.credit(b.inventoryAccount, item.ncostotota, "Costo de " + item.cdeproduct);
        }
    }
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

WrittenBill writeRestaurantBill(Session& session, const RestaurantBill& bill) {
    Transaction transaction(session.db);
    BillPosting b(session, bill);
    // The register's period first: its lock also keeps the register's ticket numbers in turn.
    b.moment = lockPeriod(session, b.till).workMoment(session);
    b.written.nnumdocume =
        session.db
            .value("select coalesce(max(nnumdocume), 0) + 1 from (select nnumdocume from fafactsoda where ccodigocaj "
                   "= :till union all select nnumdocume from fahfacsoda where ccodigocaj = :till) as bills",
                   {{"till", bill.ccodigocaj}})
            .integer();
    readParameters(b);
    priceItems(b);
    totals(b);
    issueArticles(b);
    b.written.entry = takeEntryNumberOr(session.db.orSay(failure("No se pudo actualizar el consecutivo de asientos")),
                                        b.parameters.text("ctipasient"),
                                        failure("No está definido el consecutivo del tipo de asiento"));
    b.entry = JournalLines({.reference = QString::number(b.written.nnumdocume), .associate = bill.cidasociad});
    writeBill(b);
    writePayments(b);
    writeJournal(b);
    transaction.commit();
    return b.written;
}

} // namespace nivar
