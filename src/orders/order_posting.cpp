/*
 * Writes orders to the database: saves them, opens and closes their modification, releases those
 * awaiting a deposit and voids them. A save carries one OrderPosting through its steps, each
 * reading what the earlier ones filled in: the request's number and instalments, then the request
 * row, the order's number, the header and last the lines. Apart from the request's number, taken
 * beforehand, the save writes inside one transaction. A modification is a pair of calls around the
 * form's editing: startModification puts the credit request out of force, and either salvar or
 * revertModification sets it back. The stored state "P" decides whether an order can still change,
 * so the writing functions test it again instead of relying on what the form loaded.
 */
#include "orders/order_posting.h"

#include "core/counters.h"
#include "core/errors.h"
#include "core/installations.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "credit/payroll.h"
#include "db/connection.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose orders are numbered by year and month, three digits a month.
NIVAR_QUIRK(monthlyOrderNumbers, "E015");
/// Installations whose orders can wait for a deposit, and are released when voided.
NIVAR_QUIRK(ordersAwaitDeposits, "0336");

// The table and column of the order counter. takeOrderNumber and getconsecutivo both go through
// it, so the number previewed and the number taken come from the same place.
const Counter orderCounter{"faparametr", "nnumpedido"};

// The texts shown to the user. The StepLine ones name the stage that failed and are handed to
// step; notModifiable is also compared against in salvar, so its wording has to stay the start of
// the message thrown by writeHeader.
const QString requestNotWritten = "No fue posible insertar la solicitud de credito";
const QString requestStepLine = "Mensaje del sistema";
const QString headerNotWritten = " No fue posible actualizar faencapedi.";
const QString headerStepLine = "No fue posible guardar el encabezado del pedido";
const QString linesStepLine = "No fue posible guardar el detalle del pedido";
const QString notModifiable = "El estado del documento no permite modificarlo";
const QString notVoidable = "El estado del documento no permite anularlo";
const QString voidFailed = "No fue posible anular el pedido";

/// The first number of the work date's month, for orders numbered by month: yymm001.
qint64 firstOfMonth(const Session& session) {
    // The work date rules here, not the server's clock. A work date in March 2024 gives (24 * 100
    // + 3) * 1000 + 1 = 2403001.
    const QDate day = session.workDate();
    return (qint64(day.year() % 100) * 100 + day.month()) * 1000 + 1;
}

/// Everything that the save's steps hand each other.
struct OrderPosting {
    // Both references point at the caller's objects, so a posting must not outlive the salvar call
    // that builds it.
    Session& session;
    const OrderSave& save;
    QDateTime serverTime;
    QString cnumpedido;
    QString cnumsolici;
    /// The request's instalments, worked out before the transaction.
    int instalments = 0;
    // Amount of one instalment, rounded to cents. Like the count and the plan, it is filled only
    // for a new order with a credit request.
    Decimal instalment;
    PayrollPlan plan;
    bool isNew() const { return save.header.cnumpedido.isEmpty(); }
};

/// A new order's credit request: its number taken by the line's own counter, which stays spent, and its instalments
/// from the associate's plan and the line's longest term. An associate without a plan, a line without a term or
/// instalments that come to none refuse the save.
void numberRequest(OrderPosting& posting) {
    Session& session = posting.session;
    const QString line = posting.save.header.clineacred;
    // The procedure answers with a row, and no row at all counts as a failure. A negative
    // nresultado is a refusal of its own, whose text is shown to the user as it comes.
    const Table answer =
        session.db.orSay(stop(requestNotWritten + "\n\n" + requestStepLine)).call("usp_actu_consecutivo", {line});
    refuseIf(answer.empty(), stop(requestNotWritten + "\n\n" + requestStepLine));
    const Row& taken = answer.front();
    refuseIf(taken.integer("nresultado") < 0, stop(taken.text("mensaje")));
    // Prefix and number padded to six digits: "AB" and 42 make "AB000042". A number longer than
    // six digits is kept whole, since rightJustified does not cut it here.
    posting.cnumsolici =
        taken.text("cprefijoli").trimmed() + QString::number(taken.integer("nconsecsol")).rightJustified(6, '0');

    posting.plan = getfrecupago(session, posting.save.header.cidasociad).value_or(PayrollPlan());
    const Value term = session.db.value("select nplamaxfin from crcodlinea where ccodigolin = :line", {{"line", line}});
    const Decimal days(posting.plan.nnumerdias);
    // The guard keeps a plan of zero days out of the division; instalments then stays 0 and the
    // check below refuses the save. The quotient is rounded, not cut: a term of 360 days paid each
    // 15 gives 24, 100 days paid each 30 gives 3, and 10 days paid each 30 gives 0, which is
    // refused.
    if (posting.plan.nnumerdias > 0)
        posting.instalments = int((Decimal(term.integer()) / days).rounded().toInteger());
    refuseIf(posting.instalments <= 0, stop(requestNotWritten + "\n\n" + requestStepLine));
    // Reached only with at least one instalment, so the divisor is never zero. A total of 1000.00
    // over 24 instalments gives 41.67.
    posting.instalment = (posting.save.header.nmontotota / Decimal(posting.instalments)).rounded(2);
}

/// The order's number: a new order takes the counter, by month where the installation numbers so.
void takeOrderNumber(OrderPosting& posting) {
    Session& session = posting.session;
    const Statements db = session.db.orSay(stop("No fue posible actualizar el consecutivo de pedidos"));
    // Asked first so that a missing parameter row gets its own message instead of the general one
    // about the counter.
    refuseIf(!db.exists("select 1 from faparametr"), stop("No están definidos los parámetros de facturación"));
    // Monthly numbering leaves 999 numbers to a month: for March 2024 the range is 2403001 to
    // 2403999. No number obtained, by either way of counting, refuses the save.
    const qint64 first = firstOfMonth(session);
    const std::optional<qint64> number = session.fnc_eselcliente(monthlyOrderNumbers)
                                             ? takeNumberWithin(db, orderCounter, first, first + 998)
                                             : takeNumber(db, orderCounter);
    refuseIf(!number, stop("No fue posible actualizar el consecutivo de pedidos"));
    posting.cnumpedido = orderNumberText(*number);
}

// Writes the credit request of the order: an insert under the number from numberRequest for a new
// order, an update of the existing row for a modification.
void writeRequest(OrderPosting& posting) {
    const OrderHeader& order = posting.save.header;
    const Statements db = posting.session.db.orSay(stop(requestNotWritten));
    if (!posting.isNew()) {
        // State 1 puts the request back in force after startModification took it out. Only the
        // amounts and the state are set here; the instalments are worked out for new orders alone.
        db.update("crsolicred", {{"nmontoapro", order.nmontotota}, {"nprincsoli", order.nmontotota}, {"nstatusoli", 1}},
                  {{"cnumsolici", order.cnumsolici}});
        return;
    }
    // The request's date joins the day of the order's creation with the time of day read from the
    // server before the transaction.
    Values row{{"cnumsolici", posting.cnumsolici},
               {"ccodifuent", "000"},
               {"cstatuscre", "999"},
               {"cidasociad", order.cidasociad.trimmed()},
               {"ccodigolin", order.clineacred},
               {"dfesolicre", QDateTime(order.dfechacrea, posting.serverTime.time())},
               {"nmontoapro", order.nmontotota},
               {"nprincsoli", order.nmontotota},
               {"ncuotapres", posting.instalment},
               {"nnumcuotas", posting.instalments},
               {"nfrecupago", posting.plan.nnumerdias},
               {"cfrecupago", posting.plan.ctipoplani},
               {"cformapago", "P"},
               {"ctipocredi", "N"},
               {"nstatusoli", 1},
               {"ccomentari", "Solicitud procesada desde pedidos."},
               {"ccodigousu", posting.session.vpbc_codusuario},
               {"ccodigorga", "01"},
               {"cdepmisdia", "S"}};
    for (const char* flag : {"ctienegara", "cdcimpreso", "ccuotxadel", "cletraimpr", "cpagoproxm", "cincrepins"})
        row.push_back({flag, "N"});
    // The dates left null, the amounts at 0 and the texts empty are the table's defaults.
    db.insert("crsolicred", row);
}

// Writes faencapedi. The row starts with the columns common to both cases; a new order then adds
// its number, state, creation date and request number, which a modification leaves as stored.
void writeHeader(OrderPosting& posting) {
    const OrderHeader& order = posting.save.header;
    const OrderSettings& settings = posting.save.settings;
    // Amounts are rounded to the two decimals stored, and a missing validity becomes the date from
    // noValidity, so the column gets a real date in either case.
    Values row{{"ccodtipcli", order.ccodtipcli},
               {"cnumdocume", ""},
               {"cnombrecli", order.cnombrecli.trimmed()},
               {"cidasociad", order.cidasociad.trimmed()},
               {"ccodigousu", posting.session.vpbc_codusuario},
               {"nmontoneto", order.nmontoneto.rounded(2)},
               {"nmontoimpu", order.nmontoimpu.rounded(2)},
               {"nmontotota", order.nmontotota.rounded(2)},
               {"nmontodesc", order.nmontodesc.rounded(2)},
               {"nmontocost", 0},
               {"ccodvendor", order.ccodvendor},
               {"catencion", order.catencion.trimmed()},
               {"ctiementre", order.ctiementre.trimmed()},
               {"ccodformpa", order.ccodformpa.trimmed()},
               {"cproyecto", order.cproyecto.trimmed()},
               {"dvigencia", QDateTime(order.dvigencia.isValid() ? order.dvigencia : noValidity(), QTime())},
               {"cpresupues", order.cpresupues},
               {"clineacred", order.clineacred},
               {"cestadoped", order.cestadoped}};
    // The column is named only where orders carry a currency, and cexoneraiv below only where the
    // database has it, because naming a missing column would make the statement fail.
    if (settings.currency)
        row.push_back({"ccodmoneda", order.ccodmoneda});
    const Statements db = posting.session.db.orSay(stop(headerNotWritten));
    // The state "P" sits in the update's own condition, so test and write are one statement. No
    // row touched means that the order is gone or no longer pending, and the exception leaves
    // salvar before its commit.
    if (!posting.isNew()) {
        row.push_back({"cnotadocum", order.cnotadocum});
        // Only while pending: a register may have invoiced the order since it was loaded.
        if (db.update("faencapedi", row, {{"cnumpedido", order.cnumpedido}, {"cstatdocum", "P"}}) == 0)
            throw Refusal(stop(notModifiable));
        return;
    }
    // The guide is appended once, when the order is created; a modification stores the notes as
    // the form hands them over. Notes and guide together are cut to 500 characters, so a long
    // guide loses its end.
    const QString notes = posting.save.guide.isEmpty() ? order.cnotadocum : order.cnotadocum + " " + posting.save.guide;
    row.insert(row.end(), {{"cnumpedido", posting.cnumpedido},
                           {"cstatdocum", "P"},
                           {"cnotadocum", notes.left(500)},
                           {"dfechacrea", QDateTime(order.dfechacrea, QTime())},
                           {"cnumsolici", posting.cnumsolici}});
    if (settings.exemptionColumn)
        row.push_back({"cexoneraiv", order.exonerated ? "S" : "N"});
    db.insert("faencapedi", row);
}

// Replaces the order's lines as a whole: a modification deletes the stored ones and inserts the
// form's list, so lines removed or changed in the form need no comparison. It needs cnumpedido
// filled in, by salvar for a modification or by takeOrderNumber for a new order.
void writeLines(OrderPosting& posting) {
    Session& session = posting.session;
    if (!posting.isNew()) {
        session.db.orSay(stop("No fue posible eliminar los datos de los productos"))
            .remove("fadetapedi", {{"cnumpedido", posting.cnumpedido}});
    }
    std::vector<Values> rows;
    for (const OrderLine& line : posting.save.lines) {
        // Quantities keep four decimals and the other figures two: 1.23456 is stored as 1.2346.
        Values row{{"cnumpedido", posting.cnumpedido},
                   {"cnumproduc", line.cnumproduc},
                   {"ccodbodega", line.ccodbodega},
                   {"cunimedida", line.cunimedida},
                   {"npreciouni", line.npreciouni.rounded(2)},
                   {"ncantidad", line.ncantidad.rounded(4)},
                   {"ndescuento", line.ndescuento.rounded(2)},
                   {"npreciotot", line.npreciotot.rounded(2)},
                   {"nmtoimpues", line.nmtoimpues.rounded(2)},
                   {"cmaneexist", line.cmaneexist ? "S" : "N"},
                   {"cdescprodu", line.cdescprodu.trimmed()},
                   {"nmontocost", line.nmontocost.rounded(2)},
                   {"nmontodesc", line.nmontodesc.rounded(2)},
                   {"ccodoperac", line.ccodoperac},
                   {"ccodcentro", line.ccodcentro}};
        // The setting holds for the whole save, so the rows given to insertAll all have the same
        // columns.
        if (posting.save.settings.exemptionLogic) {
            row.push_back({"nimpuestos", line.nimpuestos.rounded(2)});
            row.push_back({"nporcexone", line.nporcexone.rounded(2)});
        }
        rows.push_back(std::move(row));
    }
    // With no lines nothing is inserted; on a modification the earlier delete still stands.
    if (!rows.empty())
        session.db.orSay(stop("No fue posible insertar los datos de los productos")).insertAll("fadetapedi", rows);
}

} // namespace

// A plain read without a lock: the state can change right after it. Code that goes on to write has
// to test it again, as startModification and writeHeader do.
QString orderState(Session& session, const QString& cnumpedido) {
    return session.db.value("select cstatdocum from faencapedi where cnumpedido = :n", {{"n", cnumpedido}}).text();
}

// Stands for "no validity" in a stored order. The order print turns this same date back into null,
// so both sides must go on using this function.
QDate noValidity() {
    return {1900, 1, 1};
}

// 2403001 becomes "000000002403001". The fixed width makes numbers compare and sort as text in the
// same order as by value.
QString orderNumberText(qint64 number) {
    return QString::number(number).rightJustified(15, '0');
}

// Shows the next number without reserving it: another workstation may save first, so the number
// that counts is the one salvar returns. By month, the call can also write faparametr.
QString getconsecutivo(Session& session) {
    const Statements db = session.db.orSay(stop("No fue posible actualizar el consecutivo de pedidos"));
    const std::optional<qint64> next = peekNumber(db, orderCounter);
    refuseIf(!next, stop("No están definidos los parámetros de facturación"));
    if (!session.fnc_eselcliente(monthlyOrderNumbers))
        return orderNumberText(*next);
    const qint64 first = firstOfMonth(session);
    // With a work date in March 2024, a counter at 2403017 is returned as it is, while 2402120,
    // left from February, is set to 2403001.
    if (*next >= first && *next <= first + 998)
        return orderNumberText(*next);
    // A counter of another month starts again now, so that the number shown is the one the save takes.
    db.run("update faparametr set nnumpedido = :first", {{"first", first}});
    return orderNumberText(first);
}

// Runs the steps in the order that they depend on each other: the lines need the order's number,
// and the header needs both numbers. Any refusal leaves before the commit.
SavedOrder salvar(Session& session, const OrderSave& save) {
    OrderPosting posting{.session = session, .save = save};
    posting.cnumpedido = save.header.cnumpedido;
    posting.cnumsolici = save.header.cnumsolici;
    posting.serverTime = serverNow(session);
    // Only a new order takes a request number; a modification keeps the one in its header.
    if (posting.isNew() && save.settings.ccreasolic) {
        // The request's number stays spent: a user who lost the right takes none.
        requirePostingRight(session, save.right);
        numberRequest(posting);
    }

    Transaction transaction(session.db, {.requestsUnderCounters = 4});
    // Read within the transaction for every save, so a new order with a credit request passes this
    // check twice: once before its number is spent and once before the writing.
    requirePostingRight(session, save.right);
    if (save.settings.ccreasolic)
        step(requestStepLine, [&] { writeRequest(posting); });
    try {
        // Taking the number and writing the header share one step, so a failure in either is
        // reported under the header's line.
        step(headerStepLine, [&] {
            if (posting.isNew())
                takeOrderNumber(posting);
            writeHeader(posting);
        });
    } catch (Refusal& refusal) {
        // The order was invoiced or voided meanwhile: that says it all.
        if (refusal.message.text.startsWith(notModifiable))
            refusal.message.text = notModifiable;
        // The exception was caught by reference, so the rethrow carries the shortened message.
        // Comparing by its start lets whatever text follows notModifiable be dropped, and other
        // refusals pass unchanged.
        throw;
    }
    step(linesStepLine, [&] { writeLines(posting); });
    transaction.commit();
    // Hands back the numbers given and the validity as stored, so an order without one returns
    // 1900-01-01 and not a null date.
    return {.cnumpedido = posting.cnumpedido,
            .cnumsolici = posting.cnumsolici,
            .dvigencia = save.header.dvigencia.isValid() ? save.header.dvigencia : noValidity()};
}

void startModification(Session& session, const QString& cnumpedido, const QString& cnumsolici, bool ccreasolic,
                       const std::optional<PostingRight>& right) {
    refuseIf(cnumpedido.isEmpty(), stop("Debe seleccionar el pedido a modificar"));
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // Under the order's lock, so that a register that invoices it meanwhile waits for the request to be out of force.
    const Value state = session.db.value(
        dialect::locked(Sql("select cstatdocum from faencapedi where cnumpedido = :n", {{"n", cnumpedido}})));
    // An order that no longer exists reads as empty text, which differs from "P" and is refused
    // with the same message.
    refuseIf(state.text() != u"P", stop(notModifiable));
    // The same procedure that anular calls for the request; here salvar or revertModification
    // later sets the state to 1 again.
    if (ccreasolic)
        session.db.orSay(stop(voidFailed)).call("usp_actu_solicitud", {cnumsolici});
    transaction.commit();
}

void revertModification(Session& session, const QString& cnumpedido, const QString& cnumsolici) {
    Transaction transaction(session.db);
    // Under the order's lock, read again: an order that a register invoiced or another workstation voided meanwhile
    // keeps its request as the invoice or the void left it, and a register that invoices it now waits.
    const Value state = session.db.orSay(stop(requestNotWritten))
                            .value(dialect::locked(
                                Sql("select cstatdocum from faencapedi where cnumpedido = :n", {{"n", cnumpedido}})));
    // An order no longer pending is no error here: nothing is updated and the call ends normally,
    // so that the form can always leave the modification.
    if (state.text() == u"P") {
        session.db.orSay(stop(requestNotWritten))
            .run("update crsolicred set nstatusoli = 1 where cnumsolici = :request", {{"request", cnumsolici}});
    }
    transaction.commit();
}

bool applyOrderDeposit(Session& session, const QString& cnumpedido, const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // The condition on "1" makes test and change one statement, so no earlier read is needed. A
    // second workstation finds "2", touches no row and gets false.
    const int released = session.db.orSay(stop("{error}"))
                             .run("update faencapedi set cbloqueape = '2' where cnumpedido = :n and cbloqueape = '1'",
                                  {{"n", cnumpedido}});
    transaction.commit();
    return released > 0;
}

void anular(Session& session, const OrderHeader& order, const OrderSettings& settings,
            const std::optional<PostingRight>& right) {
    refuseIf(order.cnumpedido.isEmpty(), stop("Debe seleccionar el pedido que desea anular"));
    // Tests the state that the form loaded, which spares a transaction for an order known to be
    // closed. It may be out of date; the procedure's answer below decides.
    refuseIf(order.cstatdocum != u"P", stop(notVoidable));
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    const Table voided =
        session.db.orSay(stop(voidFailed)).call("usp_upd_facturacion_actualentransito", {order.cnumpedido, "1"});
    // No row, or 0 in the first column, means that the order was not voided. Stopping here keeps
    // the requests below from being voided for an order that stays alive.
    refuseIf(voided.empty() || voided.front().at(0).integer() == 0, stop(notVoidable));
    if (session.fnc_eselcliente(ordersAwaitDeposits)) {
        // Its failure is not the void's.
        session.db.attempt([&] { session.db.call("usp_fa_descongelapedido_filter", {order.cnumpedido}); });
    }
    // From here on a failure throws before the commit, so an order is not left voided with its
    // request in force.
    if (settings.ccreasolic)
        session.db.orSay(stop(voidFailed)).call("usp_actu_solicitud", {order.cnumsolici});
    // Both conditions must hold: the installation voids linked requests, and the order's
    // ctipodispo is "DG".
    if (settings.linkedRequests && order.ctipodispo == u"DG") {
        session.db.orSay(stop("No fue posible anular la solicitud de crédito ligada al pedido."))
            .call("Usp_Upd_Fact_AnularSolicitudCredPedidos_Filter", {order.cnumpedido});
    }
    transaction.commit();
}

} // namespace nivar
