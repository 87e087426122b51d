/*
 * Posts a finished quick sale: header, detail lines, stock issues, supplier payables, payments,
 * register balance and journal entry, within the transaction that salvar opens. post runs the
 * steps in a fixed order over one QuickSalePosting, where they leave what later ones need: the
 * stock, the counters' numbers, nconsdocum and the entry's lines. The journal lines gather in
 * memory and are written last. An empty entry key marks a sale without a journal entry, which
 * later steps test through hasEntry. validar stands apart and is not called by salvar, so its
 * checks must run before.
 */
#include "quicksale/quick_posting.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "ledger/chart_of_accounts.h"
#include "payments/payment_forms.h"
#include "sales/invoice_number.h"
#include "sales/posting/sale_accounts.h"
#include "sales/posting/supplier_payables.h"
#include "stock/sale_issue.h"

namespace nivar {
namespace {

/// Installations whose quick sales are dated with the server's time, not only the work date.
NIVAR_QUIRK(quickSaleDatedToTheSecond, "0018");
/// Installations that may balance a quick sale's entry on a parameter account.
NIVAR_QUIRK(balancesEntries, "0087");
/// The width of `codesgnoapli.cdetalleli`.
constexpr int lineTextWidth = 250;

/// A quick sale on its way into the books: what its steps hand each other.
struct QuickSalePosting {
    // The totals are worked out once, here, and go into the header, so the draft must not change
    // during the posting. The session, the sale and the draft are kept by reference and must
    // outlive this object.
    QuickSalePosting(Session& session, const QuickSale& sale, const InvoiceDraft& draft)
        : session(session), sale(sale), draft(draft), totals(draft.calcular_totales()) {}

    Session& session;
    const QuickSale& sale;
    const InvoiceDraft& draft;
    const InvoiceTotals totals;
    // Set at the start of post and reused for the stock issues, the journal and, in some
    // installations, the invoice's date, so that they carry the same moment.
    QDateTime moment;
    // Empty until post has the products; the steps that follow dereference it without asking.
    std::optional<StockPosting> stock;
    ChartOfAccounts chart{session};
    /// Of the products' categories and the lines' warehouses; none under the older suite.
    std::optional<SaleAccounts> accounts;
    /// The entry's lines in memory, written once at the end.
    JournalLines entry;
    // Filled in two stages: the entry's key by getasiento, then the invoice number, warehouse and
    // nconsdocum by salvar_encabezado.
    PostedQuickSale posted;
    /// What the invoice took from its counter together with the entry's number, when it did.
    std::optional<std::optional<qint64>> invoiceCounter;

    bool hasEntry() const { return !posted.entry.isEmpty(); }
    QString customer() const { return draft.customer.cidasociad.trimmed(); }
    /// The invoice's number without its leading zeros, as the entry and the payable refer to it.
    QString reference() const { return QuitaCero(posted.cnumdocume); }
};

SalesRegister numberingOf(const QuickSale& sale) {
    return {.ccodigocaj = sale.ccodigocaj(), .usaglobal = sale.usaglobal};
}

/// The entry's number, and the invoice's with it in one request where a counter gives it.
void getasiento(QuickSalePosting& q) {
    // The entry's key stays empty, and with it hasEntry() false: no journal line is made, and the
    // invoice gets its number in salvar_encabezado.
    if (q.session.onOlderSuite())
        return;
    // The entry's take is first and the invoice's, if there is one, last; front() and back() below
    // depend on that order.
    std::vector<CounterTake> takes{{entryCounter(q.sale.ctipasient), std::nullopt}};
    const std::optional<CounterTake> invoice = invoiceCounterTake(q.session, numberingOf(q.sale), q.draft);
    if (invoice)
        takes.push_back(*invoice);
    const std::vector<std::optional<qint64>> numbers =
        takeNumbers(q.session.db.orSay(stop("No se pudo actualizar el consecutivo de asientos")), takes);
    // The outer optional tells that the invoice took part in the request, the inner one what the
    // counter answered, possibly nothing. With a single optional, salvar_encabezado could not tell
    // an empty answer from a counter never asked.
    if (invoice)
        q.invoiceCounter = numbers.back();
    q.posted.entry = entryKeyOr(q.sale.ctipasient, numbers.front(), Message(QString(), Icon::Stop));
}

void salvar_encabezado(QuickSalePosting& q) {
    // Without a known numbering every invoice would carry the same number.
    refuseIf(q.sale.usaglobal == InvoiceNumbering::None,
             stop("No está definido el tipo de consecutivo de facturas de la caja " + q.sale.ccodigocaj()));
    const SalesRegister till = numberingOf(q.sale);
    // A number taken together with the entry's is handed in; otherwise getconsecutivo is left to
    // obtain one.
    const InvoiceNumber number = q.invoiceCounter ? getconsecutivo(q.session, till, q.draft, *q.invoiceCounter)
                                                  : getconsecutivo(q.session, till, q.draft);
    q.posted.cnumdocume = number.cnumdocume;
    q.posted.bodega = number.bodega;

    const Value none;
    // The entry's key is stored here, so getasiento must have run before. A sale without a
    // customer code stores null, not an empty text. Where quickSaleDatedToTheSecond does not
    // apply, the date is the work date at midnight, which is what QDateTime makes of an invalid
    // time.
    const Row header = q.session.db.orSay(stop(" No fue posible actualizar la factura."))
                           .insertAndRead("fadocument",
                                          {{"cnumdocume", q.posted.cnumdocume},
                                           {"ccodigocaj", q.sale.ccodigocaj()},
                                           {"ccodbodega", q.posted.bodega},
                                           {"cnumpedido", ""},
                                           {"ctipdocume", ""},
                                           {"cstatdocum", "N"},
                                           {"cnombrecli", q.draft.customer.cnombrecli.trimmed().isEmpty()
                                                              ? QString(cashSale)
                                                              : q.draft.customer.cnombrecli.trimmed()},
                                           {"cidasociad", q.customer().isEmpty() ? none : Value(q.customer())},
                                           {"ccodigousu", q.session.vpbc_codusuario},
                                           {"cnotadocum", QString(cashSale)},
                                           {"dfechacrea", q.session.fnc_eselcliente(quickSaleDatedToTheSecond)
                                                              ? q.moment
                                                              : QDateTime(q.session.workDate(), {})},
                                           {"nmontoneto", q.totals.nmontoneto.rounded(2)},
                                           {"nmontoimpu", q.totals.nmontoimpu.rounded(2)},
                                           {"nmontotota", q.totals.nmontotota.rounded(2)},
                                           {"nmontodisp", 0},
                                           {"nfrecupago", 0},
                                           {"ccodigolin", ""},
                                           {"nnumepagos", 0},
                                           {"cnumoperac", ""},
                                           {"ctipasient", q.posted.entry.ctipasient},
                                           {"cnumasient", q.posted.entry.cnumasient},
                                           {"ccodtipcli", q.sale.signOn.ccodtipcli},
                                           {"nmontodesc", q.totals.nmontodesc.rounded(2)},
                                           // The void and the reports read the currency of every invoice.
                                           {"ccodmoneda", q.sale.ccodmoneda}},
                                          {"nconsdocum"});
    q.posted.nconsdocum = header.integer("nconsdocum");
    // Detail lines, payments, stock issues and the payable's document number are all tied to
    // nconsdocum, so the sale stops here without one.
    refuseIf(q.posted.nconsdocum <= 0, stop(" No fue posible obtener el consecutivo de documentos."));
}

// Rounds the amount and cuts the text in one place for the lines of the sale, its payables and its
// cash. An omitted centre leaves the line's cost centre empty.
JournalLine& entryLine(QuickSalePosting& q, Side side, const QString& account, Decimal amount, const QString& text,
                       const QString& centre = {}) {
    JournalLine& line = q.entry.post(side, account, amount.rounded(2), text.left(lineTextWidth));
    line.costCentre = centre;
    return line;
}

// move() is called for each line, also for products without stock, and its answer is checked for
// all of them. The issue is recorded only for a stock-keeping product with a warehouse. The
// invoice number and nconsdocum must already be known.
void actualizar_inventarios(QuickSalePosting& q, const InvoiceLine& line) {
    const Row* product = q.stock->product(line.cnumproduc);
    refuseIf(!product, Message(QString(), Icon::Stop));
    const bool keepsStock = product->yes("cmaneexist");
    // Taken before move(), because recordSaleIssue is given the stock as it was before this line.
    const Decimal totalBefore = product->number("nexistenci");
    const StockPlace place{line.ccodbodega, line.cnumproduc, line.clote.trimmed()};
    const Message notIssued = stop("Error actualizando la existencia");
    // Another register may have sold the stock since the line was entered.
    if (keepsStock && !line.ccodbodega.isEmpty())
        refuseIf(q.stock->onHand(place).value_or(Decimal()) < line.ncantidad, notIssued);
    const std::optional<Decimal> cost = q.stock->move({.product = line.cnumproduc,
                                                       .quantity = line.ncantidad,
                                                       .warehouse = line.ccodbodega,
                                                       .lot = line.clote.trimmed(),
                                                       .valuation = product->text("ctipvaluac"),
                                                       .document = q.posted.cnumdocume});
    // A cost of zero passes; no answer or a negative one refuses the sale.
    refuseIf(!cost || *cost < 0, notIssued);
    if (!keepsStock || line.ccodbodega.isEmpty())
        return;
    recordSaleIssue(*q.stock, {.place = place,
                               .unit = line.cunimedida,
                               .movementType = q.sale.ccodmovinv,
                               .cnumdocume = q.posted.cnumdocume,
                               .nconsdocum = q.posted.nconsdocum,
                               .moment = q.moment,
                               .quantity = line.ncantidad,
                               .totalCost = *cost,
                               .stockBefore = totalBefore,
                               .entry = q.posted.entry,
                               .description = "Venta " + q.draft.customer.cidasociad,
                               .user = q.session.vpbc_codusuario});
}

// The loop gathers and the writing waits until every line has been accepted: a shortage on the
// third line stops the sale before the detail rows of the first two go out.
void salvar_detalle(QuickSalePosting& q) {
    std::vector<Values> rows;
    for (const InvoiceLine& line : q.draft.lines) {
        actualizar_inventarios(q, line);
        // Lines are numbered from 1 in the draft's order: rows is still empty when the first is
        // built.
        Values row =
            invoiceLineRow(line, {q.posted.nconsdocum, q.posted.cnumdocume, q.sale.ccodigocaj(), int(rows.size()) + 1});
        row.insert(row.end(), {{"ndescuento", line.ndescuento.rounded(2)},
                               {"clote", line.clote.trimmed()},
                               {"ccodcentro", line.ccodcentro}});
        rows.push_back(std::move(row));
    }
    // The stock's writes and the lines go in one request: the lines are new rows, which none of them reads.
    GatheredWrites together(q.session.db);
    explaining(stop("Error actualizando movimientos de inventarios"), [&] { q.stock->write(); });
    q.session.db.orSay(stop("No fue posible insertar los datos del detalle de la factura"))
        .insertAll("fadetadocu", rows);
    together.send();
}

/// The accounts of the products' categories and the lines' warehouses, which need no number.
void readAccounts(QuickSalePosting& q) {
    q.accounts.emplace(SaleAccountsOf{.session = q.session,
                                      .chart = q.chart,
                                      .stock = *q.stock,
                                      .draft = q.draft,
                                      .ccodigocaj = q.sale.ccodigocaj(),
                                      .prp_cuentasinv = q.sale.prp_cuentasinv});
}

// Answers its own argument by reference, so the account passed has to outlive the use of the
// result.
const QString& filled(const QString& account, const QString& missing) {
    refuseIf(account.isEmpty(), stop(missing));
    return account;
}

/// `generar_cxp`: what the store owes the supplier of consignment goods.
void generar_cxp(QuickSalePosting& q, const InvoiceLine& line, const Row& product, const QString& supplier,
                 bool hasMargin, const QString& taxAccount) {
    const Statements db = q.session.db.orSay(stop("{error}"));
    // The consignment lines of one sale share this number: with nconsdocum 512 it is VE512.
    const QString document = "VE" + QString::number(q.posted.nconsdocum);
    const Decimal percent = product.number("nimpuestos");
    // With a margin the supplier is owed the cost noted at entry: 3 units at 8.00 with 13 percent
    // tax make 24.00, tax 3.12 and a payable of 27.12. Without one, the base is the line's total
    // with its discount added back.
    Decimal amount = hasMargin ? line.nmontocost * line.ncantidad : line.npreciotot + line.nmontodesc;
    amount = amount.rounded(2);
    const Decimal tax = percent > 0 ? (amount * percent / 100).rounded(2) : Decimal();
    amount += tax;

    const QString key = raisePayable(q.session, db,
                                     {.ccodprovee = supplier,
                                      .cnumdocume = document,
                                      .ccodmoneda = q.sale.ccodmoneda,
                                      .cnotadocum = "Documento creado por concepto de Factura " + q.reference(),
                                      .entry = q.posted.entry,
                                      .nmontotota = amount,
                                      .nmontoimpu = tax});
    addPayableLine(db, key, line,
                   {.cmaneexist = line.cmaneexist,
                    .npreciouni = line.npreciouni.rounded(2),
                    .npreciotot = line.npreciotot,
                    .nmtoimpues = line.nmtoimpues});
    const std::optional<Row> supplierRow = db.find("cpprovedor", {{"ccodprovee", supplier}});
    const QString missing = "No está definida la cuenta contable del proveedor " + supplier;
    // A refusal here comes after the payable was raised; it stays uncommitted because salvar never
    // reaches its commit.
    refuseIf(!supplierRow, stop(missing));
    const QString account = supplierRow->text("ccuentacon").trimmed();
    refuseIf(q.chart.busca_cuenta(account).isEmpty(), stop(missing + ", o es incorrecta."));
    const QString text = "Facturación de " + line.cdescprodu.trimmed();
    // The credit includes the tax and the debit below takes it back out: 27.12 against 3.12 leaves
    // 24.00 for the sale's other lines to cover.
    entryLine(q, Side::Credit, account, amount, text);
    if (tax > 0)
        entryLine(q, Side::Debit, taxAccount, tax, text);
}

// Makes the sale's side of the entry line by line. The cash side comes later from salvar_pagos, so
// the entry is not expected to balance when this returns.
void generar_asiento(QuickSalePosting& q) {
    if (!q.hasEntry())
        return;
    for (const InvoiceLine& line : q.draft.lines) {
        // Dereferenced without a test: actualizar_inventarios has already refused a sale with a
        // missing product, so this must run after salvar_detalle.
        const Row& product = *q.stock->product(line.cnumproduc);
        const bool consignment = product.yes("cgeneracxp");
        const bool hasMargin = product.number("nmtoutilid") > 0;
        const QString text = line.cdescprodu.trimmed();
        const QString& centre = q.sale.prp_centrocosto;
        const LineAccounts accounts = q.accounts->forQuickLine(line, product);
        if (consignment) {
            const QString supplier = product.text("ccodprovee").trimmed();
            refuseIf(supplier.isEmpty(), stop("NO ESTÁ DEFINIDO EL PROVEEDOR DEL PRODUCTO " + line.cnumproduc));
            generar_cxp(q, line, product, supplier, hasMargin, accounts.tax);
        }
        // The inventory account is sought only for lines that move stock; for the others it stays
        // empty and is not used.
        const bool stocked = !line.ccodbodega.isEmpty() && product.yes("cmaneexist");
        const QString inventory = stocked ? q.accounts->quickInventoryAccount(line.ccodbodega) : QString();
        if (line.nmontodesc > 0) {
            entryLine(q, Side::Debit, filled(accounts.discount, "Debe definir la cuenta contable de descuentos."),
                      line.nmontodesc, "Descuento " + text, centre);
        }
        // The cost as it stood when the line was entered.
        const Decimal cost = (line.nmontocost * line.ncantidad).rounded(2);
        // Cost of sales and inventory go in as a pair of the same amount, so these two lines
        // balance each other whatever the price.
        if (stocked && line.nmontocost > 0) {
            entryLine(q, Side::Debit, filled(accounts.cost, "La cuenta contable de costo de ventas es incorrecta."),
                      cost, "Costo de ventas " + text, centre);
            entryLine(q, Side::Credit, inventory, cost, "Inventarios " + text, centre);
        }
        // The gross before discount, which has its own debit above. A total of 30.51 with discount
        // 3.00 and tax 3.51 gives 30.00; credits of 30.00 and 3.51 then equal the debits of 3.00
        // and 30.51 in cash.
        const Decimal income = line.npreciotot + line.nmontodesc - line.nmtoimpues;
        // A consignment line without margin enters neither branch: generar_cxp has credited the
        // supplier for it and no income is posted.
        if (!consignment && income > 0) {
            entryLine(q, Side::Credit,
                      filled(accounts.income, "Debe definir la cuenta contable de ingresos por ventas."), income,
                      "Ventas de " + text, centre);
            if (line.nmtoimpues > 0) {
                entryLine(q, Side::Credit,
                          filled(accounts.tax, "Debe definir la cuenta contable del impuesto de ventas."),
                          line.nmtoimpues, "Impuesto de ventas sobre " + text, centre);
            }
        } else if (consignment && hasMargin && income > 0) {
            const QString& account = filled(accounts.income, "Debe definir la cuenta de ingresos por ventas.");
            // Sold below cost, the shortfall is the store's loss, or the entry would not balance.
            const Decimal margin = income - cost;
            // An income of 30.00 with a cost of 24.00 credits 6.00, which with the supplier's
            // 24.00 makes up the income. With a cost of 32.00 the same account is debited 2.00.
            if (!margin.isZero())
                entryLine(q, margin > 0 ? Side::Credit : Side::Debit, account, margin.abs(), "Ventas de " + text,
                          centre);
            if (line.nmtoimpues > 0) {
                entryLine(q, Side::Credit, filled(accounts.tax, "Debe definir la cuenta de impuesto de ventas."),
                          line.nmtoimpues, "Impuesto de ventas sobre " + text, centre);
            }
        }
    }
}

/// The register's account, as its parameters stood when the form opened.
QString cashAccount(QuickSalePosting& q) {
    // Asked only when there is an entry, so a register without an account can still sell under the
    // older suite.
    refuseIf(q.sale.ccuentacon.isEmpty(), stop("Deben definirse la cuenta contable de la caja"));
    return q.sale.ccuentacon;
}

/// The line that balances the entry on the parameters' account, where that is switched on.
void addBalancingLine(QuickSalePosting& q) {
    if (!q.sale.cajusteasi)
        return;
    // Debits of 100.00 against credits of 99.99 give 0.01, posted as a credit; the opposite sign
    // goes to the debit side, and a balanced entry gets no line.
    const Decimal difference = q.entry.total(Side::Debit) - q.entry.total(Side::Credit);
    if (difference.isZero())
        return;
    q.entry.post(difference > 0 ? Side::Credit : Side::Debit, q.sale.cuentaajuste, difference.abs(),
                 "AJUSTE DE DIFERENCIA EN ASIENTO");
}

// Completes the entry and writes it. Each payment is treated as form 01, both for the register's
// balance and in its stored row; the entry's texts call it Efectivo.
void salvar_pagos(QuickSalePosting& q) {
    std::vector<Values> rows;
    Balances change;
    for (const PaymentLine& payment : q.draft.payments) {
        change += paymentRule(q.session, "01", {}).effect(payment);
        // Under the older suite the sale has no entry, and its cash no lines.
        if (q.hasEntry()) {
            const QString account = cashAccount(q);
            // What is received goes in whole and the change comes out on a line of its own: 40.00
            // received for 30.51 debits 40.00 and credits 9.49.
            entryLine(q, Side::Debit, account, payment.nmontoreci, "Efectivo. Factura No. " + q.reference());
            if (payment.nmontoreci > payment.nmontoapli)
                entryLine(q, Side::Credit, account, payment.nmontoreci - payment.nmontoapli,
                          "Vuelto Efectivo. Factura No. " + q.reference());
        }
        rows.push_back({{"nconsdocum", q.posted.nconsdocum},
                        {"ccodigocaj", q.sale.ccodigocaj()},
                        {"cnumdocume", q.posted.cnumdocume},
                        {"ccodformpa", "01"},
                        {"ccodmoneda", q.sale.ccodmoneda},
                        {"cdocumento", ""},
                        {"ccodigolin", ""},
                        {"ccodibanca", ""},
                        {"ccodtarjet", ""},
                        {"nmontoreci", payment.nmontoreci.rounded(2)},
                        {"nmontoapli", payment.nmontoapli.rounded(2)},
                        {"ntipocambi", 0},
                        {"nmontomone", payment.nmontomone.rounded(2)}});
    }
    // The effects of all payments are summed first, so the register's balance is changed once.
    explaining(stop("No fue posible actualizar el saldo de la caja."),
               [&] { changeBalances(q.session, q.sale.till(), change); });
    // Runs after the loop so that the cash lines count in the difference, and before writeEntry so
    // that the balancing line is written too.
    if (q.hasEntry() && q.session.fnc_eselcliente(balancesEntries))
        addBalancingLine(q);
    q.session.db.insertAll("fapagodocu", rows);
    if (q.hasEntry()) {
        writeEntry(q.session,
                   {.key = q.posted.entry,
                    .description = "Ventas. Factura No. " + q.posted.cnumdocume,
                    .date = q.moment,
                    .created = q.moment,
                    .modified = QDateTime(q.session.workDate(), {})},
                   q.entry);
    }
}

/// The steps in the order of the locks: the register, the products and the accounts, then the counters.
PostedQuickSale post(QuickSalePosting& q) {
    q.moment = lockPeriod(q.session, q.sale.till()).workMoment(q.session);
    // The products before the counters, which the registers share, as every posting takes its locks.
    step("No fue posible guardar el detalle de la factura", [&] { q.stock.emplace(q.session, q.draft.products()); });
    if (!q.session.onOlderSuite())
        step("No fue posible generar el asiento contable", [&] { readAccounts(q); });
    // Has to precede the header, which stores the entry's key and uses the invoice number taken
    // along with it.
    step("No fue posible obtener el número de asiento", [&] { getasiento(q); });
    step("No fue posible guardar el encabezado de la factura", [&] { salvar_encabezado(q); });
    // Replaces the empty collection once the invoice number is known. A journal line posted before
    // this would be lost.
    q.entry = JournalLines({.reference = q.reference(), .associate = q.customer()});
    step("No fue posible guardar el detalle de la factura", [&] { salvar_detalle(q); });
    step("No fue posible generar el asiento contable", [&] { generar_asiento(q); });
    // Last of the steps, because it adds the cash lines and then writes the whole entry.
    step("No fue posible guardar las formas de pago", [&] { salvar_pagos(q); });
    return q.posted;
}

} // namespace

// Changes the draft: a customer without a name gets the cash sale's. After that it only refuses,
// stopping at the first fault.
void validar(const QuickSale& sale, const RegisterPeriod& period, InvoiceDraft& draft) {
    InvoiceCustomer& customer = draft.customer;
    if (customer.cnombrecli.trimmed().isEmpty())
        customer.cnombrecli = cashSale;
    // The draft must hold at least one payment; only the first counts for the change.
    const Decimal change = draft.payments.front().change();
    // Lines that add up to zero are refused like an empty invoice.
    refuseIf(draft.lines.empty() || draft.calcular_totales().nmontotota.isZero(),
             Message("No se ha incluido ningún producto en la factura", Icon::Stop));
    refuseIf(sale.signOn.ccodtipcli.isEmpty(), Message("No se ha definido el tipo de cliente", Icon::Stop));
    // The change is compared with the period's cash balance as passed in: with 20.00 there, a
    // change of 25.00 is refused.
    refuseIf(period.balances.cash < change, Message("El monto del vuelto excede el saldo en efectivo", Icon::Stop));
    // Only numbering by warehouse needs all lines from the same one. They are compared with the
    // first line, which exists because an empty draft was refused above.
    if (sale.usaglobal == InvoiceNumbering::Warehouse) {
        const bool oneWarehouse = std::ranges::all_of(
            draft.lines, [&](const InvoiceLine& line) { return line.ccodbodega == draft.lines.front().ccodbodega; });
        refuseIf(!oneWarehouse, Message("Solamente puede facturar productos de una bodega.", Icon::Stop));
    }
}

PostedQuickSale salvar(Session& session, const QuickSale& sale, const InvoiceDraft& draft) {
    Transaction transaction(session.db, {.requestsUnderCounters = 18});
    requirePostingRight(session, sale.right);
    QuickSalePosting posting(session, sale, draft);
    const PostedQuickSale posted = post(posting);
    // Reached only if no step threw; a refusal leaves the function with the transaction
    // uncommitted.
    transaction.commit();
    return posted;
}

} // namespace nivar
