/*
 * Undoes a bus ticket sale in one transaction, and also loads the ticket, checks it beforehand and
 * prints the voucher. `anular` passes one `TicketVoidPosting` from step to step: the payments and
 * the sale's entry are read under the period's lock, then come the states, the register's money,
 * the products and receivables, the mirrored entry and the loan. The order matters, because the
 * state changes are counted against the payments just read, and the loan's note needs the entry
 * number taken before it. A refusal in a step skips the commit at the end, so no half-made void
 * stays.
 */
#include "tickets/ticket_void.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "credit/loan_movements.h"
#include "db/dialect.h"
#include "payments/payment_forms.h"
#include "sales/posting/receivables.h"
#include "voiding/void_credit.h"

namespace nivar::tickets {
namespace {

// Used both when a payment is read in another state and when one changes between that read and the
// update, so the cashier gets the same reason either way.
const char* const deposited = "No es posible anular la factura ya que se realizaron depósitos de documentos de pago "
                              "relacionados con esta.";

// What the steps of one void share. The first four members are references, so the object must not
// outlive the arguments of `anular`. The other three start empty and are filled by `readPayments`,
// `readSaleEntry` and `asiento_contable`; a step that uses one must run after the step that fills
// it.
struct TicketVoidPosting {
    Session& session;
    const Till& till;
    const QString& ctipasient;
    const TicketToVoid& ticket;
    Table payments;
    JournalLines saleEntry;
    VoidedTicket voided;

    bool associate() const { return ticket.header.text("ctipoclien") == "A"; }
    // The id comes from a different column for each kind of customer, so callers that need an
    // associate's number must know the kind first.
    QString customer() const { return ticket.header.text(associate() ? "cidasociad" : "cidcliente").trimmed(); }
};

const char* const loanOwesLess = "No se puede anular la factura ya que el saldo del crédito es menor al de la factura";

/// The loan of an associate's credit payment; nothing when the ticket has none.
std::optional<Row> creditPayment(const Statements& db, const TicketToVoid& ticket) {
    // Form '99' also occurs on tickets of non-members, where it is a receivable that
    // `actualizar_formapago` cancels. Without this test its document would be looked up as a loan.
    if (ticket.header.text("ctipoclien") != "A")
        return std::nullopt;
    return db.row("select nmontoapli, cdocumento, ccodigolin from fppagodocu where cnumdocume = :numero and "
                  "ccodformpa = '99' order by cdocumento",
                  {{"numero", ticket.cnumdocume()}});
}

/// The loan of the credit payment, which must still owe what the payment charged to it.
Row owingLoan(const Statements& db, const TicketToVoid& ticket, const Row& payment, bool locked) {
    // Matching the associate as well as the operation means that a loan number belonging to
    // someone else finds no row and is refused.
    const Sql select("select * from crprestamo where cnumoperac = :operation and cidasociad = :associate",
                     {{"operation", payment.text("cdocumento").trimmed()},
                      {"associate", ticket.header.text("cidasociad").trimmed()}});
    // The early check reads without a lock; `notacredvis` asks for the locked form, so the balance
    // cannot move between this test and the credit that follows.
    const std::optional<Row> loan = db.row(locked ? dialect::locked(select) : select);
    refuseIf(!loan, stop("No fue posible obtener los datos del crédito"));
    // An equal balance passes: with 5000 applied, a loan owing 5000 is accepted and one owing 4999
    // is refused.
    refuseIf(loan->number("nsaldocred") < payment.number("nmontoapli"), stop(loanOwesLess));
    return *loan;
}

/// `notacredvis`: the loan gets back what the ticket charged to it, checked again under the loan's lock.
void notacredvis(TicketVoidPosting& v) {
    if (!v.associate())
        return;
    const Row* payment = v.payments.find("ccodformpa", "99");
    if (!payment)
        return;
    // The balance seen by `validar_creditos` was read before the transaction began and may have
    // dropped since. A refusal here also undoes the states, balances and entry already written.
    const Row loan = owingLoan(v.session.db.orSay(stop("{error}")), v.ticket, *payment, true);
    // Both entries go along, the sale's from the ticket's header and the void's from `v.voided`,
    // which is blank until `asiento_contable` has run.
    creditTheLoan(v.session,
                  {.operation = payment->text("cdocumento").trimmed(),
                   .associate = v.customer(),
                   .line = payment->text("ccodigolin").trimmed(),
                   .applied = payment->number("nmontoapli"),
                   .saleEntry = {v.ticket.header.text("ctipasient"), v.ticket.header.text("cnumasient")},
                   .voidEntry = v.voided.entry,
                   .conceptParameters = "fpparametr",
                   .remark = "Anulación de factura de pasaje No. " + v.ticket.cnumdocume().trimmed(),
                   .corigmovim = "01",
                   .moment = QDateTime(v.session.workDate(), {}),
                   .failurePrefix = "Error "},
                  loan);
}

/// What the payments that touched no register money took: a deduction product gets its amount back, a non-member's
/// receivable is cancelled. The loan of an associate's credit had its note already.
void actualizar_formapago(TicketVoidPosting& v) {
    // An associate's '99' matches neither branch and is left to `notacredvis`, which `anular`
    // calls later. Other forms need nothing here, as their effect on the register is handled by
    // `giveBackTheMoney`.
    for (const Row& payment : v.payments) {
        const QString form = payment.text("ccodformpa");
        if (form == "99" && !v.associate()) {
            Creditos(v.session).anular_credito(v.customer(), payment.text("cdocumento").trimmed());
        } else if (form == "98") {
            // The payment's line code packs two keys: "0012003" splits into deduction code "0012"
            // and number "003".
            const QString code = payment.text("ccodigolin").trimmed();
            v.session.db.orSay(stop("Se produjo una inconsistencia actualizando el saldo del producto.\n{error}"))
                .increase("dededucaso", {{"nmtoprinci", payment.number("nmontoapli").rounded(2)}},
                          {{"cidasociad", v.customer()}, {"ccoddeducc", code.left(4)}, {"cnumdeducc", code.mid(4, 3)}});
        }
    }
}

/// The payments as they stand under the period's lock: each still open, and none that this void cannot give back.
void readPayments(TicketVoidPosting& v) {
    v.payments = v.session.db.orSay(stop("{error}"))
                     .query("select ccodformpa, nmontoreci, nmontoapli, cestadoact, cdocumento, ccodigolin "
                            "from fppagodocu "
                            "where cnumdocume = :numero order by ccodformpa",
                            {{"numero", v.ticket.cnumdocume()}});
    // With no payments, the count in `voidStates` would compare 0 with 0 and let the void through,
    // so the empty case is stopped here.
    refuseIf(v.payments.empty(), stop("No fue posible encontrar las formas de pago de esta factura"));
    for (const Row& payment : v.payments)
        refuseIf(payment.text("cestadoact") != "N", stop(deposited));
}

// Finds the entry by the type and number kept in the ticket's header. An entry without lines is
// refused, since there would be nothing to mirror.
void readSaleEntry(TicketVoidPosting& v) {
    const EntryKey sale{v.ticket.header.text("ctipasient"), v.ticket.header.text("cnumasient")};
    v.saleEntry = readEntryLines(v.session.db, sale);
    refuseIf(v.saleEntry.empty(), stop("No se encontró el asiento contable."));
}

/// The states change only from where they stood when the ticket was read: a deposit or another void of the same
/// payments meanwhile leaves fewer rows to change, and the void stops.
void voidStates(TicketVoidPosting& v) {
    const Bindings number{{"numero", v.ticket.cnumdocume()}};
    // The state test sits in the update itself, so of two voids of the same ticket only one
    // changes a row; the other gets 0 and is refused.
    const int ticket = v.session.db.orSay(stop("Error actualizando FACTURA DE PASAJE"))
                           .run("update fpdocument set cstatdocum = 'A' where cnumdocume = :numero and "
                                "cstatdocum = 'N'",
                                number);
    refuseIf(ticket != 1, stop("La factura de pasaje seleccionada ya fue anulada.", "Error"));
    // If three payments were read and one has since been deposited, only two rows change and the
    // void is refused.
    const int payments = v.session.db.orSay(stop("No fue posible actualizar el estado de las formas de pago."))
                             .run("update fppagodocu set cestadoact = 'A' where cnumdocume = :numero and "
                                  "cestadoact = 'N'",
                                  number);
    refuseIf(payments != v.payments.size(), stop(deposited));
}

void giveBackTheMoney(TicketVoidPosting& v) {
    Balances change;
    const QString kind = v.ticket.header.text("ctipoclien");
    // Each payment's effect on the register is worked out again by the rule of its form and
    // customer kind, then negated and added up, so the balances change once for the whole ticket.
    for (const Row& payment : v.payments)
        change += -paymentRule(v.session, ticketRegisters(), payment.text("ccodformpa"), kind)
                       .effect(payment.number("nmontoreci"), payment.number("nmontoapli"));
    // When the effects add up to nothing, the register's balances are left untouched.
    if (change == Balances())
        return;
    explaining(stop("No fue posible actualizar el saldo de la caja."),
               [&] { changeBalances(v.session, v.till, change); });
}

void asiento_contable(TicketVoidPosting& v) {
    // The number is taken before the lines are written because it is the key of the new entry, and
    // later of the loan's note and the result of `anular`.
    v.voided.entry = takeEntryNumberOr(v.session.db.orSay(stop("No se pudo actualizar el consecutivo de asientos")),
                                       v.ctipasient, Message(QString(), Icon::Stop));
    JournalLines lines = v.saleEntry.reversed();
    // The prefix takes 10 characters, so a text of 115 would reach 125 and loses its last 5.
    for (JournalLine& line : lines)
        line.text = ("Anulación " + line.text).left(120);
    // A valid date with an empty time gives midnight, so the entry carries the session's work date
    // and not the clock's time.
    const QDateTime day(v.session.workDate(), {});
    explaining(stop("Hubo problemas al ingresar el detalle del asiento contable"), [&] {
        writeEntry(v.session,
                   {.key = v.voided.entry,
                    .description = "Anulación de Factura de Pasaje No. " + v.ticket.cnumdocume() + ". ",
                    .secondDescription = "Cliente " + v.ticket.header.text("cnombrecli").trimmed(),
                    .date = day,
                    .created = day,
                    .modified = day},
                   lines, {.mayNotBalanceBecause = "it mirrors the ticket's entry", .underOlderSuite = true});
    });
}

} // namespace

std::optional<TicketToVoid> cargar_factura(Session& session, const QString& ccodigocaj, const QString& cnumdocume) {
    const Statements db = session.db.orSay(stop("{error}"));
    // The number is padded to ten digits, so a typed 1234 is sought as 0000001234. A ticket sold
    // at another register gives nothing, just like an unknown number.
    const std::optional<Row> header =
        db.row("select cnumdocume, ccodigocaj, cidruta, cidempresa, cstatdocum, ctipoclien, cidasociad, cidcliente, "
               "cnombrecli, cnotadocum, nmontotota, ctipasient, cnumasient, npreciouni, ncostounit from fpdocument "
               "where cnumdocume = :numero and ccodigocaj = :caja",
               {{"numero", zeroPadded(cnumdocume.trimmed(), 10)}, {"caja", ccodigocaj}});
    if (!header)
        return std::nullopt;
    // The inner join drops a travel day whose schedule no longer exists.
    const Table days = db.query("select d.dfecha, h.cdehorario, d.centrada, d.csalida, d.npreciotot, d.cidhorario "
                                "from fpdetadocu d join fphorarios h on h.cidhorario = d.cidhorario "
                                "where d.cnumdocume = :numero order by d.dfecha, d.cidhorario",
                                {{"numero", header->text("cnumdocume")}});
    return TicketToVoid{*header, days};
}

void checkVoid(const std::optional<TicketToVoid>& ticket) {
    // Must come first, because the next check dereferences the ticket.
    refuseIf(!ticket, stop("Debe seleccionar la factura de pasaje a anular.", "Error"));
    refuseIf(ticket->voided(), stop("La factura de pasaje seleccionada ya fue anulada.", "Error"));
}

// A ticket without a credit payment passes. This is an early answer without locks, and the binding
// check is made again by `notacredvis`.
void validar_creditos(Session& session, const TicketToVoid& ticket) {
    const Statements db = session.db.orSay(stop("{error}"));
    if (const std::optional<Row> payment = creditPayment(db, ticket))
        owingLoan(db, ticket, *payment, false);
}

VoidedTicket anular(Session& session, const Till& till, const QString& ctipasient, const TicketToVoid& ticket,
                    const std::optional<PostingRight>& right) {
    validar_creditos(session, ticket);
    Transaction transaction(session.db, {.requestsUnderCounters = 13});
    requirePostingRight(session, right);
    TicketVoidPosting v{session, till, ctipasient, ticket, Table(), JournalLines(), VoidedTicket()};
    // Taken before the payments are read, so that the rows read here are the ones the later steps
    // work from.
    lockPeriod(session, till);
    readPayments(v);
    readSaleEntry(v);
    voidStates(v);
    giveBackTheMoney(v);
    actualizar_formapago(v);
    asiento_contable(v);
    // The note names the void's entry.
    notacredvis(v);
    transaction.commit();
    return v.voided;
}

void printVoidVoucher(Session& session, const QString& cnumdocume) {
    refuseIf(cnumdocume.trimmed().isEmpty(), stop("Debe seleccionar el pasaje que desea imprimir.", "Error"));
    // Gives one row per travel day, with the ticket's own data repeated on each. The number is
    // compared as given, without padding, so callers pass it as stored.
    const Table rows =
        session.db.orSay({"{error}", Icon::Stop, "Error"})
            .query(
                "select d.cnumdocume, r.cderuta, d.cnombrecli, u.cnomusuari, e.cdeempresa, d.dfechacrea, l.dfecha, "
                "l.dhoraentra, l.dhorasalid, h.cdehorario, l.centrada, l.csalida, l.npreciotot "
                "from fpdocument d join fpdetadocu l on l.cnumdocume = d.cnumdocume join fprutas r on r.cidruta = d.cidruta "
                "join geadminusu u on u.ccodigousu = d.ccodigousu join fpemptrans e on e.cidempresa = d.cidempresa "
                "join fphorarios h on h.cidhorario = l.cidhorario where d.cnumdocume = :numero order by l.dhoraentra, l.dfecha",
                {{"numero", cnumdocume}});
    refuseIf(rows.empty(), stop("No existen datos para imprimir.", "Error"));
    param_impresion(session, {"fpreanufac", rows});
}

std::vector<Layout> voidLayouts() {
    using namespace banded;
    // The field names must match the columns selected by `printVoidVoucher`, and the layout's name
    // the one it prints with. The total adds up the days: two at 1500 print 3000.
    return {
        {.names = {"fpreanufac"},
         .title = "Anulación de pasaje {cnumdocume}",
         .header = {paragraph("Cliente: {cnombrecli} · Ruta: {cderuta} · {cdeempresa}"),
                    paragraph("Vendido el {dfechacrea} por {cnomusuari}").muted()},
         .columns = {column("dfecha", "Fecha de viaje"), column("cdehorario", "Horario"), column("centrada", "Entrada"),
                     column("csalida", "Salida"), amount("npreciotot", "Precio").total()},
         .total = "Total anulado"}};
}

} // namespace nivar::tickets
