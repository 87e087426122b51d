/*
 * Keeps purchase requests, with headers in cpsolicitu and numbered lines in cpdetasoli, while they
 * are still open to their requester. Each change to an existing request opens a transaction, locks
 * the header through lockedPendingRequest and only then touches rows, so edits of one request run
 * one after the other. Creation has no header to lock and takes its number from the counter inside
 * its own transaction instead. A refusal leaves by exception before the commit. The reads take no
 * lock and do not look at the owner.
 */
#include "purchasing/purchase_requests.h"

#include "core/counters.h"
#include "core/server_time.h"
#include "core/session.h"
#include "db/connection.h"
#include "db/dialect.h"

namespace nivar {
namespace {

// Proposal and creation share this counter; with separate ones the number shown before saving
// would come from another sequence than the stored one.
const Counter requestCounter{"cpparametr", "nconssolic"};

// Pads with zeros on the left, so 123 becomes 0000000123. A number longer than ten digits stays
// whole.
QString tenDigits(qint64 number) {
    return QString::number(number).rightJustified(10, '0');
}

Message warning(const QString& text) {
    return {text, Icon::Warning, "Mensaje del sistema"};
}

/// The request's header, locked until the transaction ends; refuses unless it is the signed-on user's and pending.
Row lockedPendingRequest(Session& session, const QString& cnumsolici, const QString& notPending) {
    // The checks below read the row under the lock, so owner and state cannot change between them
    // and the caller's write. Call it inside an open transaction.
    const std::optional<Row> request = session.db.row(dialect::locked(
        Sql("select ccodigousu, cstatusord from cpsolicitu where cnumsolici = :number", {{"number", cnumsolici}})));
    refuseIf(!request, warning("Otro usuario eliminó este registro. Use Revertir para continuar."));
    // Trimming and upper-casing both sides lets a stored "user1 " match a signed-on "USER1".
    refuseIf(request->text("ccodigousu").trimmed().toUpper() != session.vpbc_codusuario.trimmed().toUpper(),
             warning("Solo el usuario que solicta puede modificar esta solictud"));
    // The caller supplies the text, because deleting and modifying word this refusal differently.
    refuseIf(request->text("cstatusord") != "P", warning(notPending));
    return *request;
}

const char* const notModifiable = "No se pueden modificar las solicitudes que son aprobadas o rechazadas";

// A default-constructed QDate is invalid and is refused here. The callers check before they open a
// transaction, as this needs nothing from the database.
void checkWantedDate(const RequestHeader& header) {
    refuseIf(!header.dfechasoli.isValid(), warning("Debe incluir la fecha en que se requiere el pedido"));
}

/// The line checks, first failure first.
void checkLine(Session& session, const QString& cnumsolici, const RequestLine& line) {
    // Only a new line is searched for, because a stored line would find its own row and be refused
    // as its own duplicate.
    if (line.nnumlinea == 0)
        refuseIf(session.db.has("cpdetasoli", {{"cnumsolici", cnumsolici}, {"cnumproduc", line.cnumproduc}}),
                 warning("Producto duplicado en la misma solicitud"));
    // A blank code arrives here as fifteen zeros, since saveRequestLine pads before it checks.
    refuseIf(line.cnumproduc.trimmed().isEmpty() || line.cnumproduc == QString(15, '0'),
             warning("Debe incluir el producto"));
    refuseIf(line.ncantidad <= 0, warning("La cantidad solicitada es incorrecta"));
    const bool typeRequired =
        session.db.value("select cpidetipop from cpparametr order by nconssolic desc").text() == "S";
    // "00" is the value a RequestLine starts with, so it means that no type was chosen.
    refuseIf(typeRequired && line.ccodoperac == "00", warning("Debe elegir el tipo de operación para el producto."));
    // A cost centre needs an account, while an account without a cost centre passes; requestLines
    // then shows that account as blank.
    refuseIf(!line.ccodcentro.trimmed().isEmpty() && line.ccuentacon.trimmed().isEmpty(),
             warning("Debe seleccionar una cuenta contable."));
}

} // namespace

QString proposedRequestNumber(Session& session) {
    return tenDigits(peekNumber(session.db, requestCounter).value_or(1));
}

QString createRequest(Session& session, const RequestHeader& header) {
    checkWantedDate(header);
    const QDateTime now = serverNow(session);
    Transaction transaction(session.db);
    // The number is taken anew here, so it can differ from an earlier proposal if another request
    // was created in between.
    const QString number = tenDigits(takeNumber(session.db, requestCounter).value_or(1));
    // Both dates are stored at midnight, as only the day matters. State "P" is what
    // lockedPendingRequest demands, so the new request can be edited at once.
    session.db.insert("cpsolicitu", {{"cnumsolici", number},
                                     {"ccodigousu", session.vpbc_codusuario},
                                     {"cnotaorden", header.cnotaorden},
                                     {"dfechacrea", QDateTime(now.date(), QTime())},
                                     {"dfechasoli", QDateTime(header.dfechasoli, QTime())},
                                     {"cstatusord", "P"},
                                     {"ctiposolic", ""}});
    transaction.commit();
    return number;
}

void modifyRequest(Session& session, const QString& cnumsolici, const RequestHeader& header) {
    checkWantedDate(header);
    Transaction transaction(session.db);
    lockedPendingRequest(session, cnumsolici, notModifiable);
    session.db.update("cpsolicitu",
                      {{"cnotaorden", header.cnotaorden}, {"dfechasoli", QDateTime(header.dfechasoli, QTime())}},
                      {{"cnumsolici", cnumsolici}});
    transaction.commit();
}

bool requestHasLines(Session& session, const QString& cnumsolici) {
    return session.db.has("cpdetasoli", {{"cnumsolici", cnumsolici}});
}

void deleteRequest(Session& session, const QString& cnumsolici) {
    Transaction transaction(session.db);
    lockedPendingRequest(session, cnumsolici, "Solo se pueden eliminar las solicitudes pendientes");
    // The lines go before their header, in the same transaction, so no line is left behind without
    // a request.
    session.db.orSay(warning("No se pudieron eliminar las líneas de la solicitud"))
        .remove("cpdetasoli", {{"cnumsolici", cnumsolici}});
    session.db.remove("cpsolicitu", {{"cnumsolici", cnumsolici}});
    transaction.commit();
}

int saveRequestLine(Session& session, const QString& cnumsolici, RequestLine line) {
    // Stored codes have fifteen characters, so "123" becomes "000000000000123". This must precede
    // checkLine, whose duplicate search compares the padded code.
    line.cnumproduc = line.cnumproduc.trimmed().rightJustified(15, '0');
    Transaction transaction(session.db);
    lockedPendingRequest(session, cnumsolici, notModifiable);
    checkLine(session, cnumsolici, line);
    const Values fields{{"cnumproduc", line.cnumproduc}, {"cdescprodu", line.cdescprodu},
                        {"cunimedida", line.cunimedida}, {"ncantidad", line.ncantidad},
                        {"ccodoperac", line.ccodoperac}, {"ccodcentro", line.ccodcentro},
                        {"ccuentacon", line.ccuentacon}, {"cstatuspro", "P"}};
    if (line.nnumlinea == 0) {
        // The number follows the stored lines, under the request's lock.
        line.nnumlinea = session.db
                             .value("select coalesce(max(nnumlinea), 0) + 1 from cpdetasoli where cnumsolici = :number",
                                    {{"number", cnumsolici}})
                             .number()
                             .toInteger();
        // The key columns are put in front for the insert only; the update uses them as its
        // condition and leaves them unchanged.
        Values row{{"cnumsolici", cnumsolici}, {"nnumlinea", line.nnumlinea}};
        row.insert(row.end(), fields.begin(), fields.end());
        session.db.insert("cpdetasoli", row);
    } else {
        // Any count other than one means the line is no longer there, and the refusal stops the
        // save before the commit.
        refuseIf(session.db.update("cpdetasoli", fields, {{"cnumsolici", cnumsolici}, {"nnumlinea", line.nnumlinea}}) !=
                     1,
                 warning("Otro usuario eliminó este registro. Use Revertir para continuar."));
    }
    transaction.commit();
    return line.nnumlinea;
}

void deleteRequestLine(Session& session, const QString& cnumsolici, int nnumlinea) {
    Transaction transaction(session.db);
    lockedPendingRequest(session, cnumsolici, notModifiable);
    session.db.remove("cpdetasoli", {{"cnumsolici", cnumsolici}, {"nnumlinea", nnumlinea}});
    transaction.commit();
}

// The left join keeps lines whose operation type has no row in trtipopera; an inner join would
// drop them from the list.
Table requestLines(Session& session, const QString& cnumsolici) {
    return session.db.query("select d.nnumlinea, d.cnumproduc, d.cdescprodu, d.cunimedida, d.ncantidad, d.ccodoperac, "
                            "coalesce(t.cdesoperac, 'No Aplica') as cdesoperac, d.ccodcentro, "
                            "case when d.ccodcentro = '' then '' else d.ccuentacon end as ccuentacon, d.cstatuspro "
                            "from cpdetasoli d left join trtipopera t on t.ccodoperac = d.ccodoperac "
                            "where d.cnumsolici = :number order by d.nnumlinea",
                            {{"number", cnumsolici}});
}

} // namespace nivar
