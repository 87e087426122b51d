/*
 * Lists purchase requests and orders for the signed-on user, and approves or rejects them, whole
 * or by product. Two ApprovalKind values hold the tables, states and messages, and the shared
 * functions branch on perProduct and limitsAmount. Each decision runs in one transaction that
 * checks the posting right, then the approver's level, and only then updates. The state and the
 * coverage are tested again at that point, because the list the user ticked may be out of date.
 */
#include "purchasing/approvals.h"

#include "base/picture.h"
#include "core/currencies.h"
#include "core/report_query.h"
#include "core/session_core.h"
#include "db/connection.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// The documents that the signed-on user covers: his own, and those of the users named for him.
Sql covered(const QString& column, const QString& approver) {
    // The text holds a bare "or", so code that appends it to other text must put it in brackets,
    // as approveDocuments does. Without them the "or" would escape the conditions on number and
    // state.
    return Sql(column + " = :me or " + column + " in (select p.ccodigous1 from cpaprosoli p where p.ccodigousu = :me)",
               {{"me", approver}});
}

// An absent or invalid day gives an empty Sql, which stands for no condition. The same day serves
// as both bounds, so the range is that one day.
Sql onDay(const QString& column, const std::optional<QDate>& day) {
    return day && day->isValid() ? withinDays(column, *day, *day) : Sql();
}

Sql equalTo(const QString& column, const QString& value) {
    return value.trimmed().isEmpty() ? Sql() : Sql(column + " = :value", {{"value", value.trimmed()}});
}

// A column name in "order by" cannot be bound and is pasted into the statement, so only the names
// listed here are accepted. They must match columns that the list query of the same kind returns.
QStringList sortable(const ApprovalKind& kind) {
    if (kind.perProduct)
        return {"cnumsolici", "cnomusuari", "dfechasoli", "dfechacrea", "dfechaapro"};
    return {"cnumeorden", "cnomprovee", "nmontotota", "dfechasoli",
            "dfechacrea", "dfechaapro", "cnomusuari", "ccodmoneda"};
}

// Without a chosen state the list holds approved and pending documents; rejected ones and those in
// state C appear only when asked for.
Sql stateCondition(const QString& column, const ApprovalFilter& filter) {
    return filter.onlyState ? Sql(column + " = :state", {{"state", filter.state}}) : Sql(column + " in ('A', 'P')");
}

/// The values, bound, separated by commas.
Sql listOf(const QStringList& values) {
    std::vector<Sql> bound;
    for (const QString& value : values)
        bound.push_back(Sql::of(value));
    return joined(bound, ", ");
}

/// Refuses, naming the document, when an update changed no row.
void requireChanged(int changed, const QString& text, const QString& number) {
    // The updates carry state and coverage in their conditions, so no row changed means the
    // document is gone, already decided or not covered. The refusal comes before the commit, so
    // the documents handled earlier in the same run are not kept either.
    refuseIf(changed != 1, Message(text + number));
}

} // namespace

// Requests are decided whole or by product and carry no amount limit, though the approver still
// needs a level. Only a pending request can be rejected whole.
const ApprovalKind& requestApproval() {
    static const ApprovalKind kind{
        .form = "cpfpautsol",
        .caption = "Autorización de Solicitudes de Compra",
        .header = "cpsolicitu",
        .lines = "cpdetasoli",
        .number = "cnumsolici",
        .notApprover = "No posee permisos para la aprobación de solicitudes de compra",
        .states = {{"Pendientes", "P"}, {"Aprobadas", "A"}, {"Rechazadas", "R"}, {"Cargada Orden", "C"}},
        .perProduct = true,
        .rejectedFrom = {"P"},
        .approveQuestion = "Realmente desea aprobar las solicitudes marcadas",
        .rejectQuestion = "Realmente desea rechazar las solicitudes marcadas",
        .approved = "Las solicitudes marcadas han sido aprobadas con éxito",
        .rejected = "Las solicitudes marcadas han sido rechazadas con éxito",
        .notApproved = "No se pudo aprobar la solicitud ",
        .notRejected = "No se pudo rechazar la solicitud ",
        .layout = "cpreaprcom"};
    return kind;
}

// Orders are decided whole and their total is held against the approver's limit. An approved order
// can still be rejected, which is why rejectDocuments has a further condition for them.
const ApprovalKind& orderApproval() {
    static const ApprovalKind kind{
        .form = "cpfpautord",
        .caption = "Autorización de Ordenes de Compra",
        .header = "cpordenes",
        .lines = "cpdetaorde",
        .number = "cnumeorden",
        .notApprover = "No posee permisos para la aprobación de órdenes de compra",
        .states = {{"Pendientes", "P"}, {"Aprobadas", "A"}, {"Rechazadas", "R"}, {"Cargada Factura", "C"}},
        .limitsAmount = true,
        .rejectedFrom = {"P", "A"},
        .approveQuestion = "Realmente desea aprobar las ordenes marcadas",
        .rejectQuestion = "Realmente desea rechazar las ordenes marcadas",
        .approved = "Las ordenes marcadas han sido aprobadas con éxito",
        .rejected = "Las ordenes marcadas han sido rechazadas con éxito",
        .notApproved = "No se pudo aplicar la orden ",
        .notRejected = "No se pudo rechazar la orden ",
        .layout = "cpreordene"};
    return kind;
}

// Serves as the permission check and as the reading of the limit. A missing level and a null limit
// are both refused, while zero is accepted as a limit that no positive total can pass.
Decimal requireApprover(Session& session, const ApprovalKind& kind) {
    // Inside a transaction the level stays as read until the decision is committed.
    Sql level("select nmontomaxi from cpaprorden where ccodigousu = :me", {{"me", session.vpbc_codusuario}});
    const std::optional<Row> row = session.db.row(session.db.inTransaction() ? dialect::locked(level) : level);
    refuseIf(!row || (*row)["nmontomaxi"].isNull(), {kind.notApprover, Icon::Stop, "Mensaje del sistema"});
    return row->number("nmontomaxi");
}

// Requests need at least one line to be listed. Orders need a positive total, no line priced at
// zero and an approver with a level.
Table documentsToDecide(Session& session, const ApprovalKind& kind, const ApprovalFilter& filter) {
    const QString me = session.vpbc_codusuario;
    // An empty or unknown sort column falls back on the document's number. The number also closes
    // each "order by", so that rows with equal values keep a fixed order.
    const QString order = sortable(kind).contains(filter.orderBy) ? filter.orderBy : kind.number;
    if (kind.perProduct) {
        const Sql condition = stateCondition("s.cstatusord", filter) && covered("s.ccodigousu", me) &&
                              Sql("exists (select 1 from cpdetasoli d where d.cnumsolici = s.cnumsolici)") &&
                              onDay("s.dfechasoli", filter.required) && onDay("s.dfechacrea", filter.created) &&
                              onDay("s.dfechaapro", filter.decided) && equalTo("s.ccodigousu", filter.user);
        return session.db.query("select 'N' as seleccion, s.cnumsolici, u.cnomusuari, s.dfechasoli, s.dfechacrea, "
                                "s.dfechaapro from cpsolicitu s join geadminusu u on u.ccodigousu = s.ccodigousu" +
                                where(condition) + " order by " + order + ", cnumsolici");
    }
    // An approver without a level sees nothing, not even his own orders.
    const Sql condition =
        stateCondition("o.cstatusord", filter) && Sql("o.nmontotota > 0") && covered("o.ccodigousu", me) &&
        Sql("exists (select 1 from cpaprorden a where a.ccodigousu = :me)", {{"me", me}}) &&
        Sql("not exists (select 1 from cpdetaorde d where d.cnumeorden = o.cnumeorden and d.npreciotot = 0)") &&
        onDay("o.dfechasoli", filter.required) && onDay("o.dfechacrea", filter.created) &&
        onDay("o.dfechaapro", filter.decided) && equalTo("o.ccodprovee", filter.supplier) &&
        equalTo("o.ccodigousu", filter.user) && equalTo("o.ccodmoneda", filter.currency) &&
        (filter.amount && !filter.amount->isZero()
             ? Sql("o.nmontotota = :amount", {{"amount", filter.amount->rounded(2)}})
             : Sql());
    // The result's ccodmoneda is the currency's description, for display; the code travels as
    // cmonedaord. checkApprovalLimit reads the latter, since exchange rates are looked up by code.
    return session.db.query(
        "select 'N' as seleccion, o.cnumeorden, p.ccompania as cnomprovee, o.nmontotota, o.dfechasoli, o.dfechacrea, "
        "o.dfechaapro, u.cnomusuari, m.cdescmoned as ccodmoneda, o.ccodmoneda as cmonedaord from cpordenes o "
        "join cpprovedor p on p.ccodprovee = o.ccodprovee join geadminusu u on u.ccodigousu = o.ccodigousu "
        "join comoneda m on m.ccodmoneda = o.ccodmoneda" +
        where(condition) + " order by " + order + ", cnumeorden");
}

// The filter matters only for requests, whose lines have states of their own. An order's lines are
// shown in full because the order is decided as a whole.
Table linesToDecide(Session& session, const ApprovalKind& kind, const QString& number, const ApprovalFilter& filter) {
    if (number.isEmpty())
        return {};
    if (kind.perProduct)
        return session.db.query(
            "select 'N' as seleccion, cnumproduc, cdescprodu, cunimedida, ncantidad, ccodcentro, ccuentacon "
            "from cpdetasoli" +
            where(Sql("cnumsolici = :number", {{"number", number}}) && Sql("cstatuspro <> 'R'") &&
                  stateCondition("cstatuspro", filter)) +
            " order by nnumlinea");
    return session.db.query("select nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad, npreciouni, ndescuento, "
                            "npreciotot, nmtoimpues, ccodcentro from cpdetaorde where cnumeorden = :number "
                            "order by nnumlinea",
                            {{"number", number}});
}

namespace {

// A local amount passes unchanged; a foreign one is converted and rounded to two decimals before
// it is summed, so 3650.499 counts as 3650.50. A failed conversion refuses the operation, since
// counting it as zero would let a total slip under the limit.
Decimal inLocalCurrency(ExchangeRates& rates, const Decimal& amount, const QString& currency) {
    if (rates.isLocal(currency))
        return amount;
    const AmountResult local = rates.getmontocambio(amount, currency, rates.localCurrency());
    refuseIf(!local.lok, {local.cmensaje, Icon::Stop});
    return local.nmonto.rounded(2);
}

/// The totals of the documents, each in the local currency at the day's rate.
Decimal localTotal(Session& session, const Table& documents, const QString& currencyColumn) {
    ExchangeRates rates(session);
    Decimal total;
    for (const Row& document : documents)
        total = total + inLocalCurrency(rates, document.number("nmontotota"), document.text(currencyColumn));
    return total;
}

void checkTotal(const Decimal& total, const Decimal& limit) {
    refuseIf(total > limit,
             Message("El monto máximo permitido de aprobación de ordenes es de " + amountText(limit, 2)));
}

} // namespace

// Sums every row it receives without looking at seleccion, so the table must hold just the
// documents meant. This check works on figures already listed; approveDocuments repeats it on rows
// it has locked.
void checkApprovalLimit(Session& session, const Table& listed, const Decimal& limit) {
    checkTotal(localTotal(session, listed, "cmonedaord"), limit);
}

// All the numbers are approved or none is. The limit applies to their sum, not to each one: with a
// limit of 1000.00, two orders of 600.00 are refused together although each would pass alone.
void approveDocuments(Session& session, const ApprovalKind& kind, const QStringList& numbers,
                      const std::optional<PostingRight>& right) {
    const QString me = session.vpbc_codusuario;
    const QDateTime today = session.workDate().startOfDay();
    // Duplicates must go: the second update of the same number would find it already approved,
    // change no row and refuse the whole run.
    QStringList ordered = numbers;
    ordered.sort();
    ordered.removeDuplicates();
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // Has to follow the start of the transaction, because only inside one does it lock the level's
    // row.
    const Decimal limit = requireApprover(session, kind);
    // The documents locked in the order of their numbers, so that two runs over the same ones never deadlock, and
    // their totals read under that lock: a document changed meanwhile is summed as it now stands.
    const QString columns = kind.limitsAmount ? kind.number + ", nmontotota, ccodmoneda" : kind.number;
    // A number that does not exist is simply absent from these rows and is caught by the update
    // below. A document no longer pending is still summed here, and its update then refuses the
    // run.
    const Table documents = session.db.query(
        dialect::locked(Sql(QString("select %1 from %2 where %3 in (").arg(columns, kind.header, kind.number)) +
                        listOf(ordered) + ") order by " + kind.number));
    // Each total in the local currency at the day's rate, so that one limit holds for every currency.
    if (kind.limitsAmount)
        checkTotal(localTotal(session, documents, "ccodmoneda"), limit);
    for (const QString& number : ordered) {
        const int changed = session.db.run(
            Sql(QString("update %1 set cstatusord = 'A', dfechaapro = :today where %2 = :number and cstatusord = 'P'")
                    .arg(kind.header, kind.number),
                {{"today", today}, {"number", number}}) +
            " and (" + covered("ccodigousu", me) + ")");
        requireChanged(changed, kind.notApproved, number);
        // Only pending lines are approved, so a product rejected earlier stays rejected. The count
        // is not checked, since a request may have no pending line left.
        if (kind.perProduct)
            session.db.run("update cpdetasoli set cstatuspro = 'A' where cnumsolici = :number and cstatuspro = 'P'",
                           {{"number", number}});
    }
    transaction.commit();
}

// Works like approval, but the states it starts from come from the kind and no total is checked.
void rejectDocuments(Session& session, const ApprovalKind& kind, const QStringList& numbers,
                     const std::optional<PostingRight>& right) {
    const QString me = session.vpbc_codusuario;
    const QDateTime today = session.workDate().startOfDay();
    // An order with a row in cpordedocu can no longer be rejected, even if its state would allow
    // it. Requests need no such test, as state C is not among those they are rejected from.
    Sql unreceived = kind.perProduct
                         ? Sql()
                         : Sql("not exists (select 1 from cpordedocu r where r.cnumeorden = cpordenes.cnumeorden)");
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // Called for its refusal alone; the limit it returns plays no part in a rejection.
    requireApprover(session, kind);
    for (const QString& number : numbers) {
        // The + binds tighter than &&, so the list of states is closed by its bracket before it is
        // joined to the other conditions.
        const Sql condition = Sql(kind.number + " = :number", {{"number", number}}) &&
                              Sql("cstatusord in (") + listOf(kind.rejectedFrom) + ")" && covered("ccodigousu", me) &&
                              unreceived;
        const int changed = session.db.run(
            Sql("update " + kind.header + " set cstatusord = 'R', dfechaapro = :today", {{"today", today}}) +
            where(condition));
        requireChanged(changed, kind.notRejected, number);
    }
    transaction.commit();
}

namespace {

/// The request, locked, refused unless the approver covers it and it has not gone into an order.
void lockDecidable(Session& session, const QString& cnumsolici, const QString& text) {
    // A request that does not exist and one that is not covered both give no row and the same
    // message. The lock makes two decisions on products of one request wait for each other, so the
    // state set afterwards agrees with the lines.
    const std::optional<Row> request = session.db.row(dialect::locked(
        Sql("select cstatusord from cpsolicitu") + where(Sql("cnumsolici = :number", {{"number", cnumsolici}}) &&
                                                         covered("ccodigousu", session.vpbc_codusuario))));
    refuseIf(!request || request->text("cstatusord") == "C", Message(text + cnumsolici));
}

} // namespace

void approveProducts(Session& session, const QString& cnumsolici, const QStringList& products,
                     const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    requireApprover(session, requestApproval());
    // Comes before the lines are touched, so that the request cannot go into state C between the
    // check and the updates.
    lockDecidable(session, cnumsolici, requestApproval().notApproved);
    // A product that is no longer pending is passed over in silence; unlike whole documents, the
    // number of changed rows is not checked.
    session.db.run(Sql("update cpdetasoli set cstatuspro = 'A' where cnumsolici = :number and cstatuspro = 'P' and "
                       "cnumproduc in (",
                       {{"number", cnumsolici}}) +
                   listOf(products) + ")");
    // The request moves from P to A even when other products are still pending. It stays in the
    // default list, which takes both states, so the remaining products can still be decided.
    session.db.run("update cpsolicitu set cstatusord = 'A' where cnumsolici = :number and cstatusord = 'P'",
                   {{"number", cnumsolici}});
    transaction.commit();
}

// Rejects the chosen products and then derives the request's state from all its lines, so the two
// updates must keep this order. Lines R and R make the request R, lines A and R make it A, and
// lines R and P leave it as it was.
void rejectProducts(Session& session, const QString& cnumsolici, const QStringList& products, const QString& shown,
                    const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    requireApprover(session, requestApproval());
    lockDecidable(session, cnumsolici, requestApproval().notRejected);
    // Only lines still in the state the user was shown are rejected; one that has changed since
    // then is left alone. With shown as A, products already approved can be rejected.
    session.db.run(Sql("update cpdetasoli set cstatuspro = 'R' where cnumsolici = :number and cstatuspro = :shown and "
                       "cnumproduc in (",
                       {{"number", cnumsolici}, {"shown", shown}}) +
                   listOf(products) + ")");
    // The request follows its lines once none is pending.
    session.db.run("update cpsolicitu set cstatusord = case when not exists (select 1 from cpdetasoli d where "
                   "d.cnumsolici = :number and d.cstatuspro <> 'R') then 'R' else 'A' end "
                   "where cnumsolici = :number and not exists (select 1 from cpdetasoli d where "
                   "d.cnumsolici = :number and d.cstatuspro = 'P')",
                   {{"number", cnumsolici}});
    transaction.commit();
}

// Gives one row per line, with the document's own columns repeated on each. The left joins keep a
// document printable when its user, supplier or currency is missing from its table.
Table approvalPrintout(Session& session, const ApprovalKind& kind, const QString& number) {
    const Table rows =
        kind.perProduct
            ? session.db.query("select s.cnumsolici, u.cnomusuari, s.cnotaorden, s.dfechacrea, s.dfechasoli, "
                               "s.cstatusord, d.nnumlinea, d.cnumproduc, d.cunimedida, d.ncantidad, d.cdescprodu, "
                               "d.ccodcentro, d.ccuentacon from cpsolicitu s "
                               "join cpdetasoli d on d.cnumsolici = s.cnumsolici "
                               "left join geadminusu u on u.ccodigousu = s.ccodigousu "
                               "where s.cnumsolici = :number order by s.cnumsolici, d.nnumlinea",
                               {{"number", number}})
            : session.db.query("select o.cnumeorden, o.ccodprovee, p.ccompania, u.cnomusuari, o.cnotaorden, "
                               "o.dfechacrea, o.dfechasoli, o.nmontoneto, o.nmontoimpu, o.nmontotota, o.cstatusord, "
                               "d.nnumlinea, d.cnumproduc, d.cunimedida, d.npreciouni, d.ncantidad, d.ndescuento, "
                               "d.npreciotot, d.cdescprodu, m.cdescmoned, ' ' as cnombreaso, o.cimpresion, "
                               "p.cterminosp from cpordenes o join cpdetaorde d on d.cnumeorden = o.cnumeorden "
                               "left join cpprovedor p on p.ccodprovee = o.ccodprovee "
                               "left join geadminusu u on u.ccodigousu = o.ccodigousu "
                               "left join comoneda m on m.ccodmoneda = o.ccodmoneda "
                               "where o.cnumeorden = :number order by o.cnumeorden, d.nnumlinea",
                               {{"number", number}});
    // The lines are joined strictly, so a document without lines is refused here just like an
    // unknown number.
    refuseIf(rows.empty(), "No existen datos para imprimir");
    return rows;
}

} // namespace nivar
