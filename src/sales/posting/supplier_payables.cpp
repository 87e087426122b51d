/*
 * Turns sales of consignment goods into debts to suppliers, and settles such debts when a payment
 * is charged to a supplier. generar_cxp works out the amounts of one sale line, raises the
 * document through raisePayable, adds the line under the key it gets back and posts the journal
 * lines. actualizar_cxp goes the other way: it spreads a payment over the open documents and
 * leaves any excess as a negative one. Rows are found by built keys, so payableKey decides which
 * sales add up in one document. Refusals can follow writes, so the caller's transaction must undo
 * them.
 */
#include "sales/posting/supplier_payables.h"
#include "sales/sales_quirks.h"

#include "base/texts.h"
#include "core/cash_rounding.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "sales/posting/sale_posting.h"

namespace nivar {
namespace {

/// Installations that keep the store's share of consignment goods on the category's income account.
NIVAR_QUIRK(storeShareOnIncome, "0031");
/// Installations that credit the supplier without the tax.
NIVAR_QUIRK(supplierWithoutTax, "0027");
/// Installations whose consignment payables are not cash-rounded.
NIVAR_QUIRK(payablesUnrounded, "0374", "0200");
/// Installations that record a consignment line at its cost.
NIVAR_QUIRK(payableLinesAtCost, "0143");

// Longest text of a journal line; longer product names or document numbers are cut, not refused.
constexpr int textWidth = 120;
// Sets the due dates as well as the payment frequency and total days of a new document, which
// therefore agree.
constexpr int daysToPay = 30;

// Joins the two with a comma, or gives the text alone when the note is blank. The cut to 500
// characters comes last, so a long note loses its end and the text before it stays.
QString withNote(const QString& text, const QString& note) {
    return (note.trimmed().isEmpty() ? text : text + ", " + note.trimmed()).left(500);
}

// Refuses only when the supplier has no row. An empty account comes back as it is, and the caller
// has to look it up in the chart.
QString supplierAccount(SalePosting& sale, const QString& supplier, const Message& missing) {
    const std::optional<Row> row = sale.session.db.find("cpprovedor", {{"ccodprovee", supplier}});
    refuseIf(!row, missing);
    return row->text("ccuentacon").trimmed();
}

} // namespace

// The supplier is part of the key, so one invoice with goods of two suppliers opens two documents,
// while two lines of one supplier meet in the same one.
QString payableKey(const QString& document, const QString& supplier, int width) {
    return "FA" + zeroPadded(document, width) + supplier.trimmed();
}

std::optional<PayableKeyParts> readPayableKey(const QString& key) {
    constexpr int supplierWidth = 4;
    // Only the prefix and the length are checked: 2 + 15 + 4 = 21 or 2 + 20 + 4 = 26 characters.
    if (!key.startsWith("FA") || (key.size() != 2 + 15 + supplierWidth && key.size() != 2 + 20 + supplierWidth))
        return std::nullopt;
    // The number is what lies between prefix and supplier, so a key of 21 characters gives 21 - 2
    // - 4 = 15 digits, with the padding left in.
    return PayableKeyParts{.number = key.mid(2, key.size() - 2 - supplierWidth), .supplier = key.right(supplierWidth)};
}

// Builds the row without writing it. Balance and total start equal and no payment is counted yet.
// The amount may be negative, as actualizar_cxp uses it for an excess.
Values newPayable(Session& session, const SupplierPayable& payable) {
    const QDate today = session.workDate();
    const QDateTime due(today.addDays(daysToPay), {});
    return {{"ccodigousu", session.vpbc_codusuario},
            {"cllavedocu", payableKey(payable.cnumdocume, payable.ccodprovee)},
            {"ccodmoneda", payable.ccodmoneda},
            {"ccodprovee", payable.ccodprovee},
            {"cnotadocum", payable.cnotadocum},
            {"cnumasient", payable.entry.cnumasient},
            {"ctipasient", payable.entry.ctipasient},
            {"cnumdocume", payable.cnumdocume},
            {"cstatdocum", "V"},
            {"dfechacrea", QDateTime(today, {})},
            {"dfechainic", QDateTime(today, {})},
            {"dfechafina", due},
            {"dfechapago", due},
            {"nfrecupago", daysToPay},
            {"ntotaldias", daysToPay},
            {"nnumepagos", 1},
            {"ntotapagos", 0},
            {"nmontoneto", 0},
            {"nporceimpu", 0},
            {"nmontoimpu", payable.nmontoimpu},
            {"nmontotota", payable.nmontotota},
            {"nsaldodocu", payable.nmontotota},
            {"corigmovim", "02"}};
}

// Tries the update first and inserts only when no row has the key. With a first line of 100 and a
// second of 50 for the same supplier, the first call inserts 100 and the second makes it 150. A
// document already settled is opened again by the state "V".
QString raisePayable(Session& session, const Statements& db, const SupplierPayable& payable) {
    const QString key = payableKey(payable.cnumdocume, payable.ccodprovee);
    // The update takes the row's lock, as a read for update would.
    const int raised =
        db.run("update cpdocument set nsaldodocu = nsaldodocu + :total, nmontotota = nmontotota + :total, "
               "nmontoimpu = nmontoimpu + :tax, cstatdocum = 'V', dfechafina = :until where cllavedocu = :key",
               {{"total", payable.nmontotota},
                {"tax", payable.nmontoimpu},
                {"until", QDateTime(session.workDate().addDays(daysToPay), {})},
                {"key", key}});
    if (raised == 0)
        db.insert("cpdocument", newPayable(session, payable));
    return key;
}

// The condition on the balance sits in the update itself, so no other payment can slip in between
// check and change. With a balance of 50 and an amount of 60, withinBalance matches no row and
// gives false; without it the balance becomes -10. The document's state is left as it was.
bool lowerPayable(const Statements& db, const QString& key, Decimal amount, bool withinBalance) {
    return db.run(withinBalance ? "update cpdocument set nsaldodocu = nsaldodocu - :amount where cllavedocu = :key "
                                  "and nsaldodocu >= :amount"
                                : "update cpdocument set nsaldodocu = nsaldodocu - :amount where cllavedocu = :key",
                  {{"amount", amount.rounded(2)}, {"key", key}}) == 1;
}

void addPayableLine(const Statements& db, const QString& key, const InvoiceLine& sold,
                    const SupplierPayableLine& line) {
    // The product is padded to 15 characters, so that the same product gives the same key on every
    // line of the document.
    const QString lineKey = key + leftAligned(sold.cnumproduc, 15);
    // Rounded once, before either statement, so that a line adds the same amounts whether it is
    // inserted or added to a row.
    const Decimal quantity = sold.ncantidad.rounded(4), total = line.npreciotot.rounded(2),
                  tax = line.nmtoimpues.rounded(2), discount = sold.nmontodesc.rounded(2);
    // Two lines of one product add up in one row.
    const int added =
        db.run("update cpdetadocu set ncantidad = ncantidad + :quantity, "
               "npreciotot = npreciotot + :total, nmtoimpues = nmtoimpues + :tax, "
               "nmontodesc = nmontodesc + :discount where cllavedeta = :key",
               {{"quantity", quantity}, {"total", total}, {"tax", tax}, {"discount", discount}, {"key", lineKey}});
    // The row that was there keeps its own unit price, description, warehouse and discount
    // percentage; only the quantity and the amounts grow.
    if (added > 0)
        return;
    db.insert("cpdetadocu", {{"cllavedocu", key},
                             {"cllavedeta", lineKey},
                             {"cnumproduc", sold.cnumproduc},
                             {"cdescprodu", sold.cdescprodu.trimmed()},
                             {"ccodbodega", sold.ccodbodega},
                             {"cunimedida", sold.cunimedida},
                             {"cmaneexist", yesNo(line.cmaneexist)},
                             {"npreciouni", line.npreciouni},
                             {"ncantidad", quantity},
                             {"ndescuento", sold.ndescuento.rounded(2)},
                             {"npreciotot", total},
                             {"nmtoimpues", tax},
                             {"nmontodesc", discount},
                             {"ccuentacon", ""},
                             {"cconcgasto", Value()},
                             {"ccodcentro", Value()}});
}

// Works out the debt for one consignment line. The amounts follow from three questions: whether
// the product has a margin, whether it is taxed, and which quirks apply. The examples below use
// one unit without margin: cost 80, price 100, discount 5, so a line total of 95, and tax at 13
// percent. The line itself is only read; a corrected tax goes back to the caller through working.
void generar_cxp(SalePosting& sale, const InvoiceLine& line, InvoiceLine& working, const Row& product,
                 const QString& taxAccount, bool foreignPriced) {
    Session& session = sale.session;
    const Connection& db = session.db;
    const QString supplier = product.text("ccodprovee").trimmed();
    const std::optional<Row> supplierRow = db.find("cpprovedor", {{"ccodprovee", supplier}});
    // Tax is owed to the supplier only when this column is exactly "N"; it decides below whether
    // the tax enters the total and the journal.
    const bool chargesTax = supplierRow && supplierRow->text("cnocobrimp") == u"N";
    const bool hasMargin = product.number("nmtoutilid") > 0;
    const Decimal r = product.number("nimpuestos");
    const bool shareOnIncome = session.fnc_eselcliente(storeShareOnIncome);
    const bool byInvoice = session.fnc_eselcliente(payablesByInvoiceNumber);

    // Without the invoice's number, the document is named after the sale's consecutive: 123 gives
    // "VE123".
    const QString document = byInvoice ? sale.posted.cnumdocume : "VE" + QString::number(sale.posted.nconsdocum);
    const QString accountMissing = "No está definida la cuenta contable del proveedor " + supplier;
    const QString account = supplierRow ? supplierRow->text("ccuentacon").trimmed() : QString();
    // Checked before the chart and the rate are asked, since both need an account that exists.
    refuseIf(!supplierRow, stop(accountMissing));
    refuseIf(sale.chart.busca_cuenta(account).isEmpty(), stop(accountMissing + ", o es incorrecta."));
    const Decimal rate = sale.rateFor(account);

    const Decimal Q = line.ncantidad, U = line.npreciouni, D = line.nmontodesc, N = line.npreciotot;
    // The cost is kept in local currency; the payable is in the invoice's, unless the product is priced abroad.
    Decimal C = (line.nmontocost * Q).rounded(2);
    // A cost of 1000 in local currency at a rate of 500 becomes 2.00 in the invoice's currency.
    // The test on the rate also keeps the division from meeting a zero.
    if (!foreignPriced && !sale.rates.isLocal(sale.currency()) && rate > 0)
        C = (C / rate).rounded(2);
    // The price before the discount: 95 + 5 = 100.
    const Decimal P = N + D;
    Decimal B;
    // With a margin the base is the cost alone. Without one it is the full price of 100 when
    // numbered by invoice or untaxed, and otherwise cost plus discount, 80 + 5 = 85.
    if (byInvoice || r <= 0)
        B = hasMargin ? C : P;
    else
        B = hasMargin ? C : C + D;
    const Decimal G = hasMargin ? Decimal() : P;
    // A base of zero would open a payable for nothing, so the sale stops here, before any row is
    // written.
    refuseIf(B.isZero(), stop("No fue posible encontrar el costo del producto en consignación " +
                              line.cdescprodu.trimmed() + " (" + line.cnumproduc.trimmed() + ")"));
    Decimal I;
    // An untaxed product leaves the tax at zero. With no cost to go by, the line's own tax is
    // taken; otherwise 13 percent of 85 gives 11.05, or 13 percent of the cost, 10.40, where the
    // store's share goes to income.
    if (r > 0)
        I = C.isZero() ? line.nmtoimpues : ((shareOnIncome ? C : B) * r / 100).rounded(2);
    // Hands the tax worked out here back to the caller, whose own figure came from the sale line
    // and not from this base.
    if (!C.isZero() && !shareOnIncome && !hasMargin && I > 0)
        working.nmtoimpues = I;
    // The example gives 85 + 11.05 = 96.05 when the supplier charges tax and 85 when not. Cash
    // rounding follows, so it acts on the sum and not on its parts.
    Decimal T = chargesTax ? B + I : B;
    if (!hasMargin && !session.fnc_eselcliente(payablesUnrounded))
        T = fun_redondear(sale.till.credondeo, T, session.installation());

    const QString key =
        raisePayable(session, db,
                     {.ccodprovee = supplier,
                      .cnumdocume = document,
                      .ccodmoneda = foreignPriced ? sale.rates.localCurrency() : sale.currency(),
                      .cnotadocum = withNote("Documento creado por concepto de Factura " + sale.reference(),
                                             sale.draft.header.cnotadocum),
                      .entry = sale.posted.entry,
                      .nmontotota = T.rounded(2),
                      .nmontoimpu = I.rounded(2)});

    // At cost, the line's total is the base with its tax, 85 * 1.13 = 96.05; otherwise the line
    // keeps the unit price and total of the sale.
    const bool atCost = session.fnc_eselcliente(payableLinesAtCost) || foreignPriced;
    addPayableLine(db.orSay(stop("Se produjo una inconsistencia actualizando el detalle de la cuenta por pagar.")), key,
                   line,
                   {.cmaneexist = product.yes("cmaneexist"),
                    .npreciouni = atCost ? line.nmontocost : U,
                    .npreciotot = atCost ? B * (1 + r / 100) : N,
                    .nmtoimpues = I});

    // The amount before the quirks below: the price before discount, 100, for a taxed product
    // without margin, and the payable's total in the other cases. The supplier's disbursement at
    // the end uses it unchanged, hence the separate copy in J.
    const Decimal J0 = I > 0 && !hasMargin ? G : T;
    Decimal J = J0;
    Decimal share;
    if (shareOnIncome && !hasMargin) {
        // The store's share is price less cost, 100 - 80 = 20. The supplier is credited with the
        // rest plus any tax charged, 80 + 10.40 = 90.40.
        share = (U * Q - line.nmontocost * Q).rounded(2);
        J = U * Q - share + (chargesTax ? I : Decimal());
    }
    // Goes together with the tax debit further down, which these installations skip. A credit less
    // the tax, or a full credit with a debit of the tax, leaves the entry with the same net
    // amount.
    if (session.fnc_eselcliente(supplierWithoutTax) && chargesTax)
        J -= I;
    const QString text = ("Facturación de " + line.cdescprodu.trimmed()).left(textWidth);
    // Posts one journal line with the shared text. For a product priced abroad the payable is in
    // local currency, and the line is just given its rate; the others are converted at it.
    const auto post = [&](Side side, const QString& on, Decimal amount, Decimal at) {
        JournalLine& posted = sale.entry.post(side, on, amount, text);
        if (foreignPriced)
            posted.rate = at;
        else
            posted.convertAt(at);
    };
    post(Side::Credit, account, J, rate);
    if (shareOnIncome && !hasMargin) {
        // The store's share goes to the account of the product's category. The payable is already
        // written at this point, so a refusal here counts on the transaction being rolled back.
        const Value income = db.value("select c.ccuentauti from incateprod c where c.ccateprodu = :category",
                                      {{"category", product.text("ccateprodu")}});
        // Used in the message alone. A sale without payments has no last element to read, so the
        // name stays empty.
        const QString creditLine =
            sale.draft.payments.empty() ? QString() : sale.draft.payments.back().ccodigolin.trimmed();
        refuseIf(income.isNull(),
                 stop("No está definida la cuenta contable de cuentas por pagar de la linea '" + creditLine + "'"));
        post(Side::Credit, income.text(), share, rate);
    }
    if (I > 0 && chargesTax && !session.fnc_eselcliente(supplierWithoutTax))
        post(Side::Debit, taxAccount, I, sale.rateFor(taxAccount));

    // Sales of this type also leave a disbursement row for the supplier, tied to the same journal
    // entry.
    if (sale.ctipdocume == u"CR") {
        db.insert("crdesprove", {{"cnumsolici", ""},
                                 {"cnumoperac", ""},
                                 {"cidasociad", sale.customer()},
                                 {"dfecaproba", QDateTime(session.workDate(), {})},
                                 {"ccodprovee", supplier},
                                 {"nmontodese", J0.rounded(2)},
                                 {"ctipasient", sale.posted.entry.ctipasient},
                                 {"cnumasient", sale.posted.entry.cnumasient},
                                 {"ccomentari", "Factura " + document},
                                 {"cnumeprofo", sale.draft.order ? sale.draft.order->cnumpedido : QString()}});
    }
}

// Uses a payment to settle what is owed to the supplier named in its ccodigolin. With a payment of
// 100 and balances of 60 and 70, the first document closes and the second keeps 30. With the
// balance of 60 alone, 40 are left over and become a document of -40.
void actualizar_cxp(SalePosting& sale, const PaymentLine& payment) {
    Session& session = sale.session;
    const Connection& db = session.db;
    const QString supplier = payment.ccodigolin.trimmed();
    const QString name = payment.cdetalleli.trimmed();
    const QString account = supplierAccount(
        sale, supplier,
        stop("Se produjo una inconsistencia cargando cuentacuenta contable del proveedor " + name + "."));
    // The account matters only when the sale has a journal entry. Without one the balances still
    // change and the debit below does nothing.
    refuseIf(sale.hasEntry() && sale.chart.busca_cuenta(account).isEmpty(),
             stop("La cuenta contable del proveedor " + name + " es incorrecta."));
    const QString debitText = "ND cancelacion retenciones en facturacion. Cuenta por pagar ";
    // Called once per settled document and once for the excess, so the debits add up to the
    // payment.
    const auto debit = [&](Decimal amount, const QString& document) {
        if (sale.hasEntry()) {
            sale.entry.post(Side::Debit, account, amount, (debitText + document).left(textWidth))
                .convertAt(sale.rateFor(account))
                .associate = "";
        }
    };

    // Held to the end of the save, so that no other register settles the same balance.
    const Table open =
        db.orSay(stop("Se produjo una inconsistencia cargando cuentas por pagar del proveedor " + name + "."))
            .query(dialect::locked(Sql("select d.* from cpdocument d join cpprovedor p on p.ccodprovee = d.ccodprovee "
                                       "where d.ccodprovee = :supplier and d.ccodmoneda = :currency and "
                                       "d.cstatdocum in ('V', 'P') and d.nsaldodocu > 0 order by " +
                                           dialect::nullsLowest("d.dfechdocum") + ", d.cllavedocu",
                                       {{"supplier", supplier}, {"currency", sale.currency()}})));
    Decimal rest = payment.nmontoapli.rounded(2);
    std::optional<qint64> paymentNumber;
    for (const Row& payable : open) {
        if (rest <= 0)
            break;
        const Decimal balance = payable.number("nsaldodocu");
        // Never more than the document's balance, so the balance left cannot fall below zero.
        const Decimal applied = std::min(rest, balance);
        const Decimal after = balance - applied;
        rest -= applied;
        // The next payment date moves on by the document's own frequency: with 30 days, from the
        // 1st to the 31st of a long month. A document without a date stays without one.
        const QDateTime due = payable.dateTime("dfechapago");
        db.orSay(stop("Se produjo una inconsistencia actualizando cuenta por pagar."))
            .run("update cpdocument set nsaldodocu = :balance, cstatdocum = :state, ntotapagos = ntotapagos + 1, "
                 "dfechaulti = :today, dfechapago = :due where cllavedocu = :key",
                 {{"balance", after},
                  {"state", after.isZero() ? "C" : "P"},
                  {"today", QDateTime(session.workDate(), {})},
                  {"due",
                   due.isValid() ? Value(QDateTime(due.date().addDays(payable.integer("nfrecupago")), {})) : Value()},
                  {"key", payable.text("cllavedocu")}});

        // `getconspagos`: the numbers as stored, zero included.
        const std::optional<Row> numbers =
            db.orSay(stop("Se produjo una inconsistencia actualizando parámetros de cuentas por pagar"))
                .row(dialect::returning(Sql("update cpparametr set nconotadeb = nconotadeb + 1") +
                                            (paymentNumber ? "" : ", nconspagos = nconspagos + 1"),
                                        "nconotadeb - 1 as debitnote, nconspagos - 1 as payment"));
        // Taking the numbers and raising the counters is one statement, so two registers cannot
        // draw the same ones. The row holds the raised value, hence the minus one: a counter at 41
        // becomes 42 and gives 41.
        refuseIf(!numbers, stop("Se produjo una inconsistencia cargando parámetros de cuentas por pagar"));
        // Each document settled gets a debit note number of its own, but all of them share the
        // payment number drawn in the first round.
        if (!paymentNumber)
            paymentNumber = numbers->integer("payment");
        db.orSay(stop("Se produjo una inconsistencia guardando transacciones de pago"))
            .insert("cppagosapl", {{"ccodprovee", supplier},
                                   {"cformapago", "ND"},
                                   {"ccodibanca", ""},
                                   {"cctabancar", ""},
                                   {"nnumdocume", numbers->integer("debitnote")},
                                   {"cllavedocu", payable.text("cllavedocu")},
                                   {"ctipodocum", "ND"},
                                   {"cnumrecibo", ""},
                                   {"dfechaapli", QDateTime(session.workDate(), {})},
                                   {"nsaldoactu", after},
                                   {"nmontoapli", applied},
                                   {"ccodmoneda", sale.currency()},
                                   {"ccodigousu", session.vpbc_codusuario},
                                   {"cnumasient", sale.posted.entry.cnumasient},
                                   {"ctipasient", sale.posted.entry.ctipasient},
                                   {"ccuentacon", ""},
                                   {"ctipotrans", "ND"},
                                   {"cdescripci", "Documento No." + sale.reference()},
                                   {"nconspagos", *paymentNumber}});
        debit(applied, payable.text("cnumdocume"));
    }
    // Also ends here when the payment was zero or less, since the loop then settled nothing.
    if (rest <= 0)
        return;
    // What the supplier's balance did not cover stays as a payable with a negative balance.
    const QString document = "SO" + QString::number(sale.posted.nconsdocum);
    // Total and balance are both negative. The query above takes balances over zero, so a later
    // payment does not try to settle this document.
    db.insert("cpdocument",
              newPayable(session, {.ccodprovee = supplier,
                                   .cnumdocume = document,
                                   .ccodmoneda = sale.currency(),
                                   .cnotadocum = withNote("Factura " + sale.reference(), sale.draft.header.cnotadocum),
                                   .entry = sale.posted.entry,
                                   .nmontotota = -rest}));
    debit(rest, document);
}

} // namespace nivar
