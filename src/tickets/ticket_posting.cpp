/*
 * Turns a drafted ticket sale into its stored records within one transaction: register balance,
 * ticket header, travel days, payments, any loan or receivable, and a journal entry. One
 * `TicketPosting` travels through the steps and gathers what later ones need: the schedules'
 * hours, the accounts, the numbers taken, the loan and the journal lines. The order matters, since
 * the entry and ticket numbers must exist before the rows and texts that carry them, and the
 * journal is written last, once the sale and its payments have added their lines. A step stops the
 * sale by throwing, which leaves the transaction uncommitted.
 */
#include "tickets/ticket_posting.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/session_core.h"
#include "credit/loan_movements.h"
#include "credit/payroll.h"
#include "credit/ticket_credit.h"
#include "ledger/chart_of_accounts.h"
#include "payments/payment_forms.h"
#include "sales/posting/receivables.h"

namespace nivar::tickets {
namespace {

/// The width of `codesgnoapli.cdetalleli` that the ticket's texts keep to.
constexpr int lineTextWidth = 120;

/// A ticket on its way into the books: what its steps hand each other.
struct TicketPosting {
    // Session, sale and draft are held by reference, so they must outlive the posting; the steps
    // change only what the struct itself owns.
    TicketPosting(Session& session, const TicketSale& sale, const TicketDraft& draft)
        : session(session), sale(sale), draft(draft) {}

    Session& session;
    const TicketSale& sale;
    const TicketDraft& draft;
    QDateTime moment;
    ChartOfAccounts chart{session};
    /// The schedules' entry and exit hours, by code.
    std::map<QString, std::pair<QString, QString>> hours;
    QString carrierAccount, routeAccount;
    // Replaced by a fresh set in `post` once the ticket has its number, so a line added before
    // that point would be lost.
    JournalLines entry;
    // The rows for `fppagodocu`, gathered payment by payment and inserted together.
    std::vector<Values> payments;
    PostedTicket posted;
    /// The associate's credit, once lent.
    std::optional<LoanRequest> credit;
    // Meaningful only once `credit` is set; without a loan its fields keep their defaults.
    LoanResult loan;

    QString customer() const { return draft.customer.cidasociad.trimmed(); }
    // Decides between the two kinds of buyer throughout: an associate's credit becomes a loan,
    // another customer's a receivable, and the code goes to a different header column.
    bool associate() const { return draft.customer.ctipoclien == "A"; }
    /// The ticket's number without its leading zeros.
    QString reference() const { return QuitaCero(posted.cnumdocume); }
};

/// The period first: its lock orders the postings of the register, and the change that the cash gives is checked
/// again under it.
void lockTheRegister(TicketPosting& t) {
    const RegisterPeriod period = lockPeriod(t.session, t.sale.till());
    t.moment = period.workMoment(t.session);
    // The change is held against the cash from before this ticket, since the payments are added to
    // the balance later. With 3000 in the register, a change of 4000 is refused even if the
    // customer hands over a 5000 note.
    refuseIf(period.balances.cash < t.draft.paid().change(), stop("El monto del vuelto excede el saldo en efectivo"));
}

/// The schedules' hours and the accounts of the carrier and the route, which need no number.
void readWhatNeedsNoNumber(TicketPosting& t) {
    // The schedules are few: one statement for all, whichever the days name.
    const Table rows = t.session.db.orSay(stop("Ocurrio un error al validar el horario."))
                           .query("select cidhorario, choraentra, chorasale from fphorarios order by cidhorario");
    for (const Row& row : rows)
        t.hours[row.text("cidhorario")] = {row.text("choraentra"), row.text("chorasale")};
    const Decimal cost = t.draft.cost();
    const Decimal margin = t.draft.total() - cost;
    // Each account is asked for only when `generar_asiento` will post to it, so a ticket without
    // cost needs no carrier account. The conditions here and there must stay alike, or a line
    // would be posted to an empty account.
    if (cost > 0) {
        const Value account = t.session.db.orSay(stop("Error cargando la cuenta contable de la empresa transportista."))
                                  .value("select ccuentacon from fpemptrans where cidempresa = :empresa",
                                         {{"empresa", t.draft.cidempresa}});
        t.carrierAccount = account.text().trimmed();
        // An account that the chart does not find stops the sale here, before a counter is taken.
        refuseIf(t.chart.busca_cuenta(t.carrierAccount).isEmpty(),
                 stop("Debe definir la cuenta contable de la empresa transportista."));
    }
    // Tests for zero rather than for a gain, because a sale below cost also posts to the route's
    // account.
    if (!margin.isZero()) {
        const Value account =
            t.session.db.orSay(stop("Error cargando la cuenta contable de ingresos de la ruta."))
                .value("select ccuentacon from fprutas where cidruta = :ruta", {{"ruta", t.draft.cidruta}});
        t.routeAccount = account.text().trimmed();
        refuseIf(t.chart.busca_cuenta(t.routeAccount).isEmpty(),
                 stop("Debe definir la cuenta contable de la ruta de viaje."));
    }
    // Asked of every sale with payments, whatever their form, so one paid wholly on credit needs
    // the register's account too.
    refuseIf(!t.draft.payments.empty() && t.sale.ccuentacon.trimmed().isEmpty(),
             stop("Deben definirse la cuenta contable de la caja"));
}

/// The register's money, all payments at once.
void changeTheRegister(TicketPosting& t) {
    // The effects of the payments are summed first, so that the register is updated once however
    // many there are.
    Balances change;
    for (const PaymentLine& payment : t.draft.payments)
        change +=
            paymentRule(t.session, ticketRegisters(), payment.ccodformpa, t.draft.customer.ctipoclien).effect(payment);
    // Payments whose effects add up to nothing leave the register's balances unwritten.
    if (change == Balances())
        return;
    explaining(stop("No fue posible actualizar el saldo de la caja."),
               [&] { changeBalances(t.session, t.sale.till(), change); });
}

void getasiento(TicketPosting& t) {
    // The key taken here is stored in the header and passed to the loan, the deduction movement
    // and the receivable, so it has to come before all of them.
    t.posted.entry = takeEntryNumberOr(t.session.db.orSay(stop("No se pudo actualizar el consecutivo de asientos")),
                                       t.sale.ctipasient, Message(QString(), Icon::Stop));
}

/// `actualizar_credito`: an associate's credit payment opens or extends a loan; a non-member's is a receivable, which
/// the payments open. The line's rules are applied again, the associate locked, since the dialog only saw the loans
/// as they were then.
void actualizar_credito(TicketPosting& t) {
    if (!t.associate())
        return;
    // Finds the first credit payment only. A second one is not lent; `salvar_pagos` refuses it
    // when it finds the credit already used up.
    const auto credit = std::ranges::find(t.draft.payments, QString("99"), &PaymentLine::ccodformpa);
    if (credit == t.draft.payments.end())
        return;
    // The verdict of this second check, not the dialog's, says whether the loan is new and whether
    // the line groups its loans. The amount goes in rounded to two decimals, as it is lent below.
    const TicketCreditVerdict verdict = recheckTicketCredit(
        t.session.db, {t.customer(), credit->ccodigolin, credit->nmontoapli.rounded(2), std::nullopt}, credit->held);
    // Held to its quote before anything of the loan is written: a loan extended, paid off or voided since is refused.
    holdToQuotes(t.session, t.customer(),
                 {{credit->ccodigolin, credit->nmontoapli, credit->quoted, verdict.agrupalinea}}, ticketLoans(), true);
    // Carries the ticket's number and entry key into the loan, which is why both are taken before
    // this step.
    LoanRequest request{.invoice = {.number = t.posted.cnumdocume,
                                    .registerCode = t.sale.ccodigocaj,
                                    .date = t.session.workDate(),
                                    .customerName = t.draft.customer.cnombrecli.trimmed(),
                                    .notes = t.draft.cnotadocum,
                                    .total = t.draft.total(),
                                    .entry = t.posted.entry},
                        .associate = t.customer(),
                        .payrollPlan = t.draft.customer.cfrecupago,
                        .periodDays = fun_frecupago(t.session, t.customer()),
                        .line = credit->ccodigolin.trimmed(),
                        .amount = credit->nmontoapli.rounded(2),
                        .payments = credit->nnumepagos,
                        .nuevo_credito = verdict.nuevo_credito,
                        .policy = ticketLoans(),
                        .quoted = credit->quoted};
    // The qualified name reaches the shared loan function; unqualified, the call would look up
    // this function of the same name first. `credit` is set only after the loan succeeds, so
    // `salvar_pagos` can take its presence as proof that `loan` is filled.
    t.loan = nivar::actualizar_credito(t.session, request);
    t.posted.cnumoperac = t.loan.cnumoperac;
    t.credit = request;
}

/// `getconsecutivo`: the ticket's number, which no ticket, live or closed, may already have.
void getconsecutivo(TicketPosting& t) {
    const std::optional<qint64> number = takeNumber(
        t.session.db.orSay(stop("No fue posible actualizar el consecutivo de pasajes")), {"fpparametr", "nnumdocume"});
    // No number comes back when the parameter row does not exist, and the sale cannot go on
    // without one.
    refuseIf(!number, stop("No están definidos los parámetros de facturación de pasajes"));
    // Number 123 becomes "0000000123". The fixed width lets the text comparison below follow the
    // numeric order.
    t.posted.cnumdocume = zeroPadded(*number, 10);
    // Looks for this number or a higher one, not just for a duplicate. With the counter at 123 and
    // a ticket 0000000200 in either table, the sale is refused, since later sales would run into
    // that number.
    const bool used = t.session.db.exists("select 1 from fpdocument where cnumdocume >= :numero union all "
                                          "select 1 from fphdocumen where cnumdocume >= :numero",
                                          {{"numero", t.posted.cnumdocume}});
    refuseIf(used, stop("El consecutivo de tiquetes " + QString::number(*number) +
                        " ya fue utilizado. Revise los parámetros de pasajes."));
}

// Takes its text by value, so the draft keeps the apostrophes: "D'Angelo" is stored as "DAngelo"
// and stays as typed in the draft.
QString noQuotes(QString text) {
    return text.remove('\'');
}

// Fills either `cidasociad` or `cidcliente` and leaves the other empty, in step with `ctipoclien`.
// Amounts are rounded to two decimals on the way in, and the entry key ties the header to its
// journal entry.
void salvar_encabezado(TicketPosting& t) {
    const TicketDraft& d = t.draft;
    QString notes = d.cnotadocum;
    // Puts the notes on one line: a Windows line break, "\r\n", becomes ". ", so "ida" and
    // "vuelta" on two lines are stored as "ida. vuelta". Both kinds of quotes are dropped.
    notes.replace('\r', ". ").remove('\n').remove('\'').remove('"');
    t.session.db.orSay(stop(" No fue posible actualizar la factura."))
        .insert("fpdocument", {{"cnumdocume", t.posted.cnumdocume},
                               {"ccodigocaj", t.sale.ccodigocaj},
                               {"cidruta", d.cidruta},
                               {"cidempresa", d.cidempresa},
                               {"cstatdocum", "N"},
                               {"ctipoclien", t.associate() ? "A" : "C"},
                               {"cidasociad", t.associate() ? t.customer() : QString()},
                               {"cidcliente", t.associate() ? QString() : t.customer()},
                               {"cnombrecli", noQuotes(d.customer.cnombrecli.trimmed())},
                               {"ccodigousu", t.session.vpbc_codusuario},
                               {"cnotadocum", notes.trimmed()},
                               {"dfechacrea", QDateTime(t.session.workDate(), {})},
                               {"nmontotota", d.total().rounded(2)},
                               {"ncostotota", d.cost().rounded(2)},
                               {"ctipasient", t.posted.entry.ctipasient},
                               {"cnumasient", t.posted.entry.cnumasient},
                               {"npreciouni", d.npreciouni.rounded(2)},
                               {"ncostounit", d.ncostounit.rounded(2)}});
}

// Expects an hour with its leading zero, as in "08:30", which is what the format "HH:mm" reads.
QDateTime at(const QDate& day, const QString& hour) {
    return {day, QTime::fromString(hour, "HH:mm")};
}

void salvar_detalle(TicketPosting& t) {
    std::vector<Values> rows;
    for (const TicketDay& day : t.draft.days) {
        const auto found = t.hours.find(day.cidhorario);
        // A day may name a schedule that is no longer in the table. The rows are only gathered in
        // this loop, so the refusal comes before any day is inserted.
        refuseIf(found == t.hours.end(), stop("Ocurrio un error al validar el horario."));
        // The hours are compared as text, which follows the clock only while both are hh:mm with
        // leading zeros. Entry 22:00 and exit 06:00 on the 10th give an exit on the 11th; equal
        // hours stay on the same day.
        const auto& [entering, leaving] = found->second;
        // An exit that comes before the entry is the next morning's.
        const QDate exitDay = leaving < entering ? day.dfecha.addDays(1) : day.dfecha;
        // A leg that the passenger does not take keeps a null hour beside its "no" flag, so a
        // reader of the row cannot mistake it for a trip at midnight.
        rows.push_back({{"cnumdocume", t.posted.cnumdocume},
                        {"dfecha", QDateTime(day.dfecha, {})},
                        {"cidhorario", day.cidhorario},
                        {"centrada", yesNo(day.centrada)},
                        {"csalida", yesNo(day.csalida)},
                        {"dhoraentra", day.centrada ? Value(at(day.dfecha, entering)) : Value()},
                        {"dhorasalid", day.csalida ? Value(at(exitDay, leaving)) : Value()},
                        {"npreciotot", t.draft.dayPrice(day).rounded(2)},
                        {"ncostotota", t.draft.dayCost(day).rounded(2)}});
    }
    t.session.db.orSay(stop("No fue posible insertar los datos del detalle de la factura"))
        .insertAll("fpdetadocu", rows);
}

// The way by which this code's own lines reach the entry, so that each has two decimals and a text
// that fits its column. Loans and receivables add theirs through their own functions.
JournalLine& line(TicketPosting& t, Side side, const QString& account, Decimal amount, const QString& text) {
    return t.entry.post(side, account, amount.rounded(2), text.left(lineTextWidth));
}

/// The sale's side of the entry: the carrier is owed the cost, the route earns the margin.
void generar_asiento(TicketPosting& t) {
    // A ticket of 1000 that costs 800 credits the carrier 800 and the route 200. Sold at 700, it
    // credits the carrier 800 and debits the route 100, so the net credit is again the price,
    // which the payments debit.
    const Decimal cost = t.draft.cost();
    const Decimal margin = t.draft.total() - cost;
    if (cost > 0) {
        line(t, Side::Credit, t.carrierAccount, cost,
             "Pasaje No. " + t.posted.cnumdocume + ". Cta x Pagar a " + t.draft.cdeempresa.trimmed());
    }
    // Sold below cost, the shortfall is the route's, or the entry would not balance.
    if (!margin.isZero())
        line(t, margin > 0 ? Side::Credit : Side::Debit, t.routeAccount, margin.abs(),
             "Ingresos Pasaje No. " + t.posted.cnumdocume);
}

/// `actualizar_dehistosoc`: the associate's deduction product pays, lowered in place only while its balance covers the
/// amount, since another register may have drawn on it after the dialog read it.
void actualizar_dehistosoc(TicketPosting& t, const PaymentLine& payment) {
    Session& session = t.session;
    const QString code = payment.ccodigolin.trimmed();
    // The payment's line code joins two keys: in "ABCD001" the first four characters, "ABCD", are
    // the deduction and the next three, "001", its number.
    const Values product{{"cidasociad", t.customer()}, {"ccoddeducc", code.left(4)}, {"cnumdeducc", code.mid(4, 3)}};
    const Decimal amount = payment.nmontoapli.rounded(2);
    // Lowers the balance and hands back the balances that the movement row records; no row means
    // that the amount was not covered, and nothing was drawn.
    const std::optional<Row> balances =
        drawDeduction(session.db.orSay(stop("Error actualizando el sadlo del producto.\n{error}")), product, amount);
    refuseIf(!balances, Message("El saldo disponible es menor al monto que desea aplicar", Icon::Warning));

    const QString type = payment.cdocumento.trimmed();
    // The movement's number comes from the counter of its document type and is taken only after
    // the draw has succeeded.
    const qint64 number =
        getcons(session, type, "Error actualizando el consecutivo del movimiento de producto.\n{error}");
    session.db.orSay(stop("Error actualizando movimiento del producto.\n{error}"))
        .insert("dehistosoc", deductionMovementRow(session, {.product = product,
                                                             .type = type,
                                                             .number = number,
                                                             .amount = amount,
                                                             .moment = QDateTime(session.workDate(), {}),
                                                             .principal = balances->number("nmtoprinci"),
                                                             .interest = balances->number("nmtointere"),
                                                             .entry = t.posted.entry,
                                                             .receipt = t.reference()}));
    const Value account =
        session.db.value("select ccuentacon from decdeducci where ccoddeducc = :code", {{"code", code.left(4)}});
    // A null and a blank account are told apart: the first means that the read found no account
    // for the deduction, the second that its account was left empty.
    refuseIf(account.isNull(), stop("No fue posible obtener la cuenta contable del producto."));
    refuseIf(account.text().trimmed().isEmpty(), stop("Debe definirse la cuenta contable de la línea de crédito"));
    // The debit that offsets this payment's share of the credits in `generar_asiento`. It goes to
    // the product's account, not to the register's, as no money enters the register.
    line(t, Side::Debit, account.text().trimmed(), amount, "Factura No. " + t.reference());
}

/// `actualizar_cxc`: a non-member's credit is a receivable on its line, which debits its own account in the entry.
QString actualizar_cxc(TicketPosting& t, const PaymentLine& payment) {
    const QString n = t.reference();
    Creditos receivables(t.session);
    receivables.nconsdocum = 0;
    // The receivable is numbered after the ticket and adds its debit straight to the ticket's
    // entry through the pointer passed last. The document that it returns is stored in the
    // payment's row.
    return receivables.crear({.cidcliente = t.customer(),
                              .cctacobrar = n,
                              .cidlinea = payment.ccodigolin.trimmed(),
                              .cobservaci = "Cuenta generada por compra de factura " + n,
                              .cfrecupago = payment.cfrecupago.trimmed(),
                              .nplazo = payment.nnumepagos,
                              .nmtoinicia = payment.nmontoapli.rounded(2),
                              .nmtodesemb = payment.nmontoapli.rounded(2),
                              .dfechainic = t.session.workDate(),
                              .ctipodesem = "FACTURACION",
                              .nformapago = 4,
                              .entry = t.posted.entry,
                              .cnumdocume = n},
                             &t.entry);
}

// Books each payment by its form and keeps a row for it. The debits made here, less the change,
// have to match the sale's credits for the entry to balance.
void salvar_pagos(TicketPosting& t) {
    const QString n = t.reference();
    for (const PaymentLine& payment : t.draft.payments) {
        const QString form = payment.ccodformpa;
        const QString account = t.sale.ccuentacon.trimmed();
        const Decimal change = payment.change();
        QString document = payment.cdocumento.trimmed();
        // The associate's credit is tested first; the next branch, with the same form, then serves
        // only the other customers.
        if (form == "99" && t.associate()) {
            // `credit` is empty by the time a second credit payment arrives, because the first one
            // resets it below.
            refuseIf(!t.credit, stop("Solo puede incluir un crédito por factura"));
            // The loan was written by `actualizar_credito`; here only its lines join the entry,
            // which did not yet have its reference at that time.
            addLoanLines(t.session, *t.credit, t.loan, t.entry);
            document = t.loan.cnumoperac;
            // The one credit of the sale has been booked.
            t.credit.reset();
        } else if (form == "99") {
            document = actualizar_cxc(t, payment);
        } else if (form == "98") {
            // `document` keeps the payment's own `cdocumento`, which is also the type under which
            // the movement was numbered.
            actualizar_dehistosoc(t, payment);
        } else if (form == "01") {
            // Cash is debited as received and the change credited back: 10000 handed over with
            // 2000 in change leaves 8000 on the register's account.
            line(t, Side::Debit, account, payment.nmontoreci, "Efectivo. Factura No. " + n);
            if (change > 0)
                line(t, Side::Credit, account, change, "Vuelto Efectivo. Factura No. " + n);
        } else {
            // The remaining forms post like cash, but their texts also name the form and its
            // document, so that the line can be traced to the paper.
            const QString paper = " con " + payment.cdetformpa.trimmed() + " " + payment.cdocumento.trimmed();
            line(t, Side::Debit, account, payment.nmontoreci, "Pago Factura No. " + n + paper);
            if (change > 0)
                line(t, Side::Credit, account, change, "Vuelto Factura No. " + n + paper);
        }
        // Written for every form alike. `document` is by now the loan's number, the receivable's
        // document or the payment's own, depending on the branch taken.
        t.payments.push_back({{"ccodigocaj", t.sale.ccodigocaj},
                              {"cnumdocume", t.posted.cnumdocume},
                              {"ccodformpa", form},
                              {"ccodmoneda", t.sale.ccodmoneda},
                              {"cdocumento", document},
                              {"ccodigolin", payment.ccodigolin.trimmed()},
                              {"ccodibanca", payment.ccodibanca.trimmed()},
                              {"ccodtarjet", payment.ccodtarjet.trimmed()},
                              {"nmontoreci", payment.nmontoreci.rounded(2)},
                              {"nmontoapli", payment.nmontoapli.rounded(2)},
                              {"ntipocambi", payment.ntipocambi.rounded(2)},
                              {"nmontomone", payment.nmontomone.rounded(2)}});
    }
    t.session.db.insertAll("fppagodocu", t.payments);
}

// Must follow `salvar_pagos`, which adds the last lines. The loan's number goes into the second
// description only when this sale has lent something.
void writeTheEntry(TicketPosting& t) {
    const QDateTime day(t.session.workDate(), {});
    writeEntry(t.session,
               {.key = t.posted.entry,
                .description = "Ventas. Factura de Pasaje No. " + t.posted.cnumdocume,
                .secondDescription = t.posted.cnumoperac.isEmpty() ? QString() : ". Crédito No. " + t.posted.cnumoperac,
                .date = day,
                .created = day,
                .modified = day},
               t.entry, {.underOlderSuite = true});
}

/// The steps in the order of the locks: the register, what needs no number, then the counters.
PostedTicket post(TicketPosting& t) {
    // Comes before everything else, so that two sales at one register queue here and each sees the
    // balance the other left.
    lockTheRegister(t);
    step("No fue posible generar el asiento contable", [&] { readWhatNeedsNoNumber(t); });
    step("No fue posible guardar las formas de pago", [&] { changeTheRegister(t); });
    step("No fue posible obtener el número de asiento", [&] { getasiento(t); });
    // The number before the credit, whose texts name it.
    step("No fue posible guardar el encabezado de la factura", [&] { getconsecutivo(t); });
    // Needs the entry key and the ticket's number from the two steps above, and runs before the
    // header, so a refused credit stops the sale with no ticket row inserted.
    step("No fue posible actualizar los créditos", [&] { actualizar_credito(t); });
    step("No fue posible guardar el encabezado de la factura", [&] { salvar_encabezado(t); });
    // Built only now because its reference is the ticket's number, and before `generar_asiento`,
    // which posts the first line.
    t.entry = JournalLines({.reference = t.reference(), .associate = t.customer()});
    step("No fue posible guardar el detalle de la factura", [&] { salvar_detalle(t); });
    step("No fue posible generar el asiento contable", [&] { generar_asiento(t); });
    // One step for both, so a failure in writing the journal is reported under the payments' text.
    step("No fue posible guardar las formas de pago", [&] {
        salvar_pagos(t);
        writeTheEntry(t);
    });
    return t.posted;
}

} // namespace

PostedTicket salvar(Session& session, const TicketSale& sale, const TicketDraft& draft) {
    Transaction transaction(session.db, {.requestsUnderCounters = 24});
    // The right is checked before the register is locked, so a user without it holds up no other
    // sale.
    requirePostingRight(session, sale.right);
    TicketPosting posting(session, sale, draft);
    const PostedTicket posted = post(posting);
    // Reached only when all steps have passed; an exception leaves the function before it, and the
    // transaction ends without a commit.
    transaction.commit();
    return posted;
}

} // namespace nivar::tickets
