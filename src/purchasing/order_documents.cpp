/*
 * Stores purchase requests, consignment requests and orders through one set of functions, with a
 * `DocumentKind` supplying the tables, columns, checks and permissions that differ. A change to a
 * stored document opens a transaction, locks the header while checking the user and the pending
 * status, writes, brings the order's totals up to date and commits. The header lock makes changes
 * to one document wait for each other, which line numbering and totals depend on. A refusal is
 * thrown before the commit, so a document is changed completely or not at all. Column lists in the
 * kind decide what may be written; values for other columns are dropped without a word.
 */
#include "purchasing/order_documents.h"

#include "base/numeric_column.h"
#include "core/counters.h"
#include "core/installations.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/dialect.h"

namespace nivar {
namespace {

// Installations that refuse an order line without a warehouse.
NIVAR_QUIRK(linesNeedAWarehouse, "0244", "0251", "0381");

/// `cpdetasoli.ncantidad` and `cpdetaorde.ncantidad`, numeric(14,4); an order's line amounts and the totals of its
/// header are numeric(15,2).
constexpr NumericColumn orderedQuantity{10, 4};

// The lock takes its refusal text from the caller, so a change and a delete of a decided document
// are explained differently.
const char* const notModifiable = "No se pueden modificar las solicitudes que son aprobadas o rechazadas";
const char* const onlyPending = "Solo se pueden eliminar las solicitudes pendientes";

// Document numbers are stored as text, and the zeros keep them in numeric order: 42 becomes
// "0000000042". A number longer than ten digits is not cut.
QString tenDigits(qint64 number) {
    return QString::number(number).rightJustified(10, '0');
}

// The kinds keep their counters in the same table, each in the column that it names.
Counter counterOf(const DocumentKind& kind) {
    return {"cpparametr", kind.counter};
}

// Finds a value by column name, ignoring case, and takes the first match. A column that is absent
// gives a null value, so the header checks refuse it just as they refuse one left empty.
Value of(const Values& values, const QString& column) {
    for (const NamedValue& value : values) {
        if (value.name.compare(column, Qt::CaseInsensitive) == 0)
            return value.value;
    }
    return {};
}

void checkRequestHeader(Session&, const Values& header) {
    refuseIf(of(header, "dfechasoli").isNull(), Message("Debe incluir la fecha en que se requiere el pedido"));
}

// Supplier "0000" counts as none chosen. The checks stop at the first refusal, so the user sees
// one message at a time.
void checkOrderHeader(Session&, const Values& header) {
    const QString supplier = of(header, "ccodprovee").text().trimmed();
    refuseIf(supplier.isEmpty() || supplier == "0000", Message("Debe incluir el código del proveedor"));
    refuseIf(of(header, "dfechasoli").isNull(), Message("Debe incluir la fecha en que se requiere el pedido"));
    refuseIf(of(header, "ccodmoneda").text().trimmed().isEmpty(), Message("Debe incluir la moneda del pedido"));
}

// Fifteen zeros also count as empty, because a typed "0" is padded to exactly that before the line
// is checked.
bool emptyProduct(const QString& code) {
    return code.trimmed().isEmpty() || code == QString(15, '0');
}

// The quantity must be above zero. An operation type of "00" means none chosen and is refused only
// where the parameters require one, and a cost centre is refused without an account to charge.
void checkRequestLine(Session&, const DocumentLine& line, const DocumentSettings& settings) {
    refuseIf(emptyProduct(line.cnumproduc), Message("Debe incluir el producto"));
    refuseIf(line.ncantidad <= 0, Message("La cantidad solicitada es incorrecta"));
    refuseIf(line.ccodoperac == "00" && settings.operationTypeRequired,
             Message("Debe elegir el tipo de operación para el producto."));
    refuseIf(!line.ccodcentro.trimmed().isEmpty() && line.ccuentacon.trimmed().isEmpty(),
             Message("Debe seleccionar una cuenta contable."));
}

// The amounts are taken as they come and not worked out again, so the caller must have priced the
// line before it is saved.
void checkOrderLine(Session& session, const DocumentLine& line, const DocumentSettings& settings) {
    refuseIf(emptyProduct(line.cnumproduc), Message("Debe incluir el producto"));
    refuseIf(line.cunimedida.trimmed().isEmpty(), Message("Debe incluir la unidad de medida"));
    refuseIf(line.npreciotot <= 0, Message("El precio total es incorrecto"));
    refuseIf(line.ndescuento >= 100, Message("El descuento no puede ser mayor o igual al 100%"));
    refuseIf(line.ccodoperac == "00" && settings.operationTypeRequired,
             Message("Debe elegir el tipo de operación para el producto."));
    // The warehouse is tested first, so the installation is asked only when the line has none.
    refuseIf(line.ccodbodega.trimmed().isEmpty() && session.fnc_eselcliente(linesNeedAWarehouse),
             Message("Debe seleccionar alguna bodega para agregar el producto a la orden de compra."));
}

// Trimmed and in capitals, to be compared with a creator's code treated the same way.
QString userOf(Session& session) {
    return session.vpbc_codusuario.trimmed().toUpper();
}

// The creator may always change the document, and this is settled without a query. For kinds
// limited to the requester it ends there. Otherwise the user needs a `cpaprosoli` row that lets
// them modify this creator's orders, or a `geadminusu` row of their own with the modify
// permission, which holds for every creator.
bool mayChange(Session& session, const DocumentKind& kind, const QString& creator) {
    if (creator.trimmed().toUpper() == userOf(session))
        return true;
    if (kind.changedBy == ChangedBy::RequesterOnly)
        return false;
    return session.db.exists("select 1 from cpaprosoli where ccodigousu = :creator and ccodigous1 = :user and "
                             "cmodiorden = 'S' union all "
                             "select 1 from geadminusu where ccodigousu = :user and cpermitmod = 'S'",
                             {{"creator", creator.trimmed()}, {"user", session.vpbc_codusuario.trimmed()}});
}

/// The header, locked until the transaction ends; refuses unless the user may change it and it is pending.
void lockPending(Session& session, const DocumentKind& kind, const QString& number, const QString& notPending) {
    // The row is locked as it is read, so the creator and status checked below cannot change
    // before the caller's writes. It needs an open transaction, since the lock ends with it.
    const std::optional<Row> header = session.db.row(dialect::locked(
        Sql(QString("select ccodigousu, cstatusord from %1 where %2 = :number").arg(kind.header, kind.number),
            {{"number", number}})));
    refuseIf(!header, Message("Otro usuario eliminó este registro. Use Revertir para continuar."));
    // Permission is tested before status, so a user without rights is told so even when the
    // document is no longer pending.
    refuseIf(!mayChange(session, kind, header->text("ccodigousu")), Message(kind.notYours));
    refuseIf(header->text("cstatusord") != "P", Message(notPending));
}

// Builds every column that a line can have, rounded to its scale, then keeps those that the kind
// lists. The tax is worked out here from the total and the rate: 200.00 at 13 gives 26.00.
// `cstatuspro` is listed for requests and not for orders, so saving a request's line sets it to
// pending again.
Values lineValues(const DocumentKind& kind, const DocumentLine& line) {
    const Values all{{"cnumproduc", line.cnumproduc},
                     {"cdescprodu", line.cdescprodu},
                     {"cunimedida", line.cunimedida},
                     {"ncantidad", line.ncantidad.rounded(4)},
                     {"npreciouni", line.npreciouni.rounded(2)},
                     {"ndescuento", line.ndescuento.rounded(2)},
                     {"nmtodescue", line.nmtodescue.rounded(2)},
                     {"npreciotot", line.npreciotot.rounded(2)},
                     {"nmtoimpues", (line.npreciotot * line.nimpuestos / 100).rounded(2)},
                     {"ccodbodega", line.ccodbodega},
                     {"ccodoperac", line.ccodoperac},
                     {"ccodcentro", line.ccodcentro},
                     {"ccuentacon", line.ccuentacon},
                     {"cstatuspro", "P"}};
    Values chosen;
    for (const NamedValue& value : all) {
        if (kind.lineColumns.contains(value.name))
            chosen.push_back(value);
    }
    return chosen;
}

/// The line's quantity and, on an order, its amounts and the totals of the order with it in place of itself, against
/// their columns.
void checkColumns(Session& session, const DocumentKind& kind, const QString& number, const DocumentLine& line) {
    // Refuses amounts too large for their columns before the database would. The quantity has ten
    // digits before the point, the fourteen of its column less four decimals. Kinds without totals
    // stop after it, because their lines store no amounts.
    refuseBeyond(line.ncantidad, orderedQuantity, "La cantidad", "ncantidad");
    if (!kind.keepsTotals)
        return;
    // The same formula and rounding as in `lineValues`, so the tax tested is the tax stored.
    const Decimal tax = (line.npreciotot * line.nimpuestos / 100).rounded(2);
    refuseBeyond(line.npreciouni, lineAmount, "El precio unitario", "npreciouni");
    refuseBeyond(line.nmtodescue, lineAmount, "El monto del descuento", "nmtodescue");
    refuseBeyond(line.npreciotot, lineAmount, "El precio total", "npreciotot");
    refuseBeyond(tax, lineAmount, "El monto de impuestos", "npreciotot");
    // The line being saved is left out because its stored amounts are about to be replaced. A new
    // line still has number 0, which no stored line is given, so all of them are counted. A sum
    // without grouping returns one row even for an order with no lines, so the result can be
    // dereferenced.
    const Row others = *session.db.row(QString("select coalesce(sum(npreciotot), 0) as net, coalesce(sum(nmtoimpues), "
                                               "0) as tax from %1 where %2 = :number and nnumlinea <> :line")
                                           .arg(kind.lines, kind.number),
                                       {{"number", number}, {"line", line.nnumlinea}});
    // With other lines worth 300.00 and 39.00 of tax, a line of 200.00 at 13 makes 500.00 net and
    // 65.00 of tax.
    const Decimal net = others.number("net") + line.npreciotot.rounded(2), taxes = others.number("tax") + tax;
    refuseBeyond(net, lineAmount, "El monto neto de la orden", "npreciotot");
    refuseBeyond(taxes, lineAmount, "El monto de impuestos de la orden", "npreciotot");
    // Net and tax can each fit their column while their sum does not, so the total has its own
    // test.
    refuseBeyond(net + taxes, lineAmount, "El monto total de la orden", "npreciotot");
}

/// Lines 1, 2, 3 in their order, through negative numbers so that no two lines share one on the way.
void renumber(Session& session, const DocumentKind& kind, const QString& number) {
    // Each line gets minus its position among the document's lines: 1, 3, 4 become -1, -2, -3, and
    // the second statement turns them into 1, 2, 3. Changing 3 straight to 2 could meet a line
    // still holding that number.
    session.db.run(QString("update %1 set nnumlinea = -(select count(*) from %1 o where o.%2 = %1.%2 and "
                           "o.nnumlinea <= %1.nnumlinea) where %2 = :number")
                       .arg(kind.lines, kind.number),
                   {{"number", number}});
    session.db.run(QString("update %1 set nnumlinea = -nnumlinea where %2 = :number and nnumlinea < 0")
                       .arg(kind.lines, kind.number),
                   {{"number", number}});
}

// The date is checked first, by the ordinary request's own check, then the supplier and the
// warehouse.
void checkConsignmentHeader(Session& session, const Values& header) {
    checkRequestHeader(session, header);
    const QString supplier = of(header, "ccodprovee").text().trimmed();
    refuseIf(supplier.isEmpty() || supplier == "0000", Message("Debe incluir el código del proveedor"));
    refuseIf(of(header, "ccodbodega").text().trimmed().isEmpty(),
             Message("Debe seleccionar alguna bodega para agregar el producto a la orden de compra."));
}

} // namespace

// Built once and shared, so callers may keep the reference or a pointer to it. Requests have
// neither renumbering nor totals, so a deleted line leaves a gap in their numbers.
const DocumentKind& requestKind() {
    static const DocumentKind kind{
        .header = "cpsolicitu",
        .lines = "cpdetasoli",
        .number = "cnumsolici",
        .counter = "nconssolic",
        .changedBy = ChangedBy::RequesterOnly,
        .notYours = "Solo el usuario que solicta puede modificar esta solictud",
        .lineColumns = {"cnumproduc", "cdescprodu", "cunimedida", "ncantidad", "ccodoperac", "ccodcentro", "ccuentacon",
                        "cstatuspro"},
        .changeable = {"cnotaorden", "dfechasoli"},
        .checkHeader = checkRequestHeader,
        .checkLine = checkRequestLine,
        .parametersUnreadable = {"No fue posible consultar los parámetros generales.", Icon::Information, "CONTROL"}};
    return kind;
}

const DocumentKind& consignmentRequestKind() {
    // An ordinary request with a supplier and a warehouse, numbered on the same counter, for the consignment purchase.
    static const DocumentKind kind = [] {
        // A copy, so the columns added here do not reach the ordinary request. Tables, counter,
        // permissions and line check stay those of the request.
        DocumentKind consignment = requestKind();
        consignment.changeable += {"ccodprovee", "ccodbodega"};
        // The type of request is accepted when the document is created and ignored in later
        // changes.
        consignment.newOnly = {"ctiposolic"};
        consignment.checkHeader = checkConsignmentHeader;
        return consignment;
    }();
    return kind;
}

// Orders renumber their lines after a delete and keep totals in the header, which also brings the
// amount checks into each save of a line. Users other than the creator may change them when a
// permission covers it.
const DocumentKind& orderKind() {
    static const DocumentKind kind{.header = "cpordenes",
                                   .lines = "cpdetaorde",
                                   .number = "cnumeorden",
                                   .counter = "nconsorden",
                                   .changedBy = ChangedBy::CreatorOrCovered,
                                   .notYours = "Solo los usuarios con permiso pueden modificar esta solictud",
                                   .renumbers = true,
                                   .keepsTotals = true,
                                   .lineColumns = {"cnumproduc", "cdescprodu", "cunimedida", "ncantidad", "npreciouni",
                                                   "ndescuento", "nmtodescue", "npreciotot", "nmtoimpues", "ccodbodega",
                                                   "ccuentacon", "ccodoperac", "ccodcentro"},
                                   .changeable = {"ccodprovee", "ccodmoneda", "dfechasoli", "cnotaorden", "cinstrucci",
                                                  "cdespachot", "cpuertosal", "cpuertoarr", "ccodbodega", "cmasoexist"},
                                   .newOnly = {"cidreenvia"},
                                   .checkHeader = checkOrderHeader,
                                   .checkLine = checkOrderLine,
                                   .parametersUnreadable = {"Mensaje: No se pudo consultar la tabla de parámetros. "
                                                            "Verifique que tenga acceso a ésta tabla y a la base de "
                                                            "datos\nError: {error}\nSentencia: {statement}",
                                                            Icon::Stop, "Init"}};
    return kind;
}

/// The header's totals from its stored lines: the tax is the sum of the lines' taxes.
void keepDocumentTotals(Session& session, const DocumentKind& kind, const QString& number) {
    if (!kind.keepsTotals)
        return;
    // The totals are summed again from the stored lines and not adjusted by a difference, so an
    // earlier mismatch does not carry on. An order left without lines goes to zero. It must run
    // after the lines are written and in the same transaction.
    session.db.run(QString("update %1 set "
                           "nmontoneto = (select coalesce(sum(d.npreciotot), 0) from %2 d where d.%3 = :number), "
                           "nmontoimpu = (select coalesce(sum(d.nmtoimpues), 0) from %2 d where d.%3 = :number), "
                           "nmontotota = (select coalesce(sum(d.npreciotot + d.nmtoimpues), 0) from %2 d "
                           "where d.%3 = :number) "
                           "where %3 = :number")
                       .arg(kind.header, kind.lines, kind.number),
                   {{"number", number}});
}

// The percentage leads and the discount amount follows: 10 units at 25.00 are 250.00 gross, and 10
// percent takes off 25.00 and leaves 225.00. Nothing is rounded here; that waits until the line is
// stored.
void priceFromPercentage(DocumentLine& line) {
    const Decimal gross = line.ncantidad * line.npreciouni;
    line.nmtodescue = line.ndescuento / 100 * gross;
    line.npreciotot = gross - line.nmtodescue;
}

// The discount amount leads and the percentage follows: 25.00 off 250.00 gross is 10 percent,
// leaving 225.00. The zero test also keeps the division from failing.
void priceFromDiscount(DocumentLine& line) {
    const Decimal gross = line.ncantidad * line.npreciouni;
    // Without a gross amount there is no percentage to speak of.
    line.ndescuento = gross.isZero() ? Decimal() : line.nmtodescue * 100 / gross;
    line.npreciotot = gross - line.nmtodescue;
}

// If there are several parameter rows, the one with the highest order counter is used. With no row
// at all the default settings apply and nothing is refused.
DocumentSettings readDocumentSettings(Session& session, const DocumentKind& kind) {
    std::optional<Row> parameters;
    try {
        parameters = session.db.row("select cpidetipop, ccodbodega from cpparametr order by nconsorden desc");
    } catch (DbError& error) {
        // The text is filled in on a copy, because the kind is shared and its placeholder must
        // remain for the next failure. The error is caught by reference, so the bare `throw`
        // passes on the same error with its explanation.
        Message explanation = kind.parametersUnreadable;
        explanation.text.replace("{statement}", error.statement);
        error.explanation = explanation;
        throw;
    }
    if (!parameters)
        return {};
    return {.operationTypeRequired = parameters->text("cpidetipop") == "S",
            .defaultDestination = parameters->text("ccodbodega")};
}

// A number to show on a new document, not one reserved for it. `prepareNewDocument` settles the
// number when the document is saved, and it can differ if another user saved first. A counter that
// gives nothing starts at 1.
QString proposedNumber(Session& session, const DocumentKind& kind) {
    return tenDigits(peekNumber(session.db, counterOf(kind)).value_or(1));
}

void prepareNewDocument(Session& session, const DocumentKind& kind, Row& header) {
    // Inside the maintenance form's save: the number, the record and its reading again, and the commit.
    session.db.declareLimits({.requestsUnderCounters = 4});
    // The server's date with no time, which Qt takes as midnight, so the stored dates do not
    // depend on the user's clock.
    const QDateTime today(serverNow(session).date(), QTime());
    const QString number = tenDigits(takeNumber(session.db, counterOf(kind)).value_or(1));
    // Replaces any number already in the header, including the proposed one on the screen. The
    // creator, creation date and status are likewise set here whatever was typed.
    header.set(kind.number, number);
    header.set("ccodigousu", session.vpbc_codusuario);
    header.set("dfechacrea", today);
    header.set("cstatusord", "P");
    // An order's approval date starts as the day it was entered; a request's stays empty until it is decided.
    header.set("dfechaapro", kind.keepsTotals ? Value(today) : Value());
}

QString createDocument(Session& session, const DocumentKind& kind, const Values& typed) {
    // The check comes before the transaction, so a refused header does not use up a number.
    kind.checkHeader(session, typed);
    Row header;
    for (const NamedValue& value : typed) {
        // Both lists count for a new document; `modifyDocument` accepts only the first.
        if (kind.changeable.contains(value.name) || kind.newOnly.contains(value.name))
            header.set(value.name, value.value);
    }
    // Taking the number and inserting the header share one transaction, so the counter and the
    // document are committed together.
    Transaction transaction(session.db, {.requestsUnderCounters = 3});
    prepareNewDocument(session, kind, header);
    session.db.insert(kind.header, header.values());
    transaction.commit();
    return header.text(kind.number);
}

void modifyDocument(Session& session, const DocumentKind& kind, const QString& number, const Values& changes) {
    // The full header check runs on the changes alone, so they must include the required columns
    // even where these stay the same: changing just the note of a request, without its date, is
    // refused.
    kind.checkHeader(session, changes);
    Values allowed;
    for (const NamedValue& change : changes) {
        if (kind.changeable.contains(change.name))
            allowed.push_back(change);
    }
    Transaction transaction(session.db);
    lockForChange(session, kind, number);
    // An update with nothing to set is skipped, but the document has already been locked and
    // checked, so the refusals are the same.
    if (!allowed.empty())
        session.db.update(kind.header, allowed, {{kind.number, number}});
    transaction.commit();
}

// An early answer for the screen: it takes no lock and does not look at the status. The save
// repeats the permission check under the lock.
void requireMayChange(Session& session, const DocumentKind& kind, const QString& number) {
    const Value creator = session.db.value(
        QString("select ccodigousu from %1 where %2 = :number").arg(kind.header, kind.number), {{"number", number}});
    refuseIf(!mayChange(session, kind, creator.text()), Message(kind.notYours));
}

bool hasLines(Session& session, const DocumentKind& kind, const QString& number) {
    return session.db.has(kind.lines, {{kind.number, number}});
}

// Opens no transaction of its own, so the caller must have one open for the lock to last and for
// the lines and the header to go together.
void removeDocumentLines(Session& session, const DocumentKind& kind, const QString& number) {
    lockPending(session, kind, number, onlyPending);
    session.db.orSay(Message("No se pudieron eliminar las líneas de la solicitud"))
        .remove(kind.lines, {{kind.number, number}});
}

void deleteDocument(Session& session, const DocumentKind& kind, const QString& number) {
    Transaction transaction(session.db);
    // The lines go before the header that they belong to, and this call also makes the checks that
    // allow the delete.
    removeDocumentLines(session, kind, number);
    session.db.remove(kind.header, {{kind.number, number}});
    transaction.commit();
}

void lockForChange(Session& session, const DocumentKind& kind, const QString& number) {
    lockPending(session, kind, number, notModifiable);
}

int saveLine(Session& session, const DocumentKind& kind, const QString& number, DocumentLine line) {
    // For callers that hold no settings: the parameters are read at each call, and no posting
    // right is passed on.
    return saveLine(session, kind, number, std::move(line), readDocumentSettings(session, kind));
}

// Adds the line when its number is 0 and otherwise replaces the stored line with that number,
// returning the number in both cases.
int saveLine(Session& session, const DocumentKind& kind, const QString& number, DocumentLine line,
             const DocumentSettings& settings, const std::optional<PostingRight>& right) {
    // Padding comes before the duplicate check and the save, so "123" is compared and stored as
    // "000000000000123". An empty code is left empty for the line check to refuse.
    if (!line.cnumproduc.trimmed().isEmpty())
        line.cnumproduc = line.cnumproduc.trimmed().rightJustified(15, '0');
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // From here on no other save can add a line to this document, so the duplicate check, the sums
    // and the next number stay true until the commit.
    lockPending(session, kind, number, notModifiable);
    // A stored line is not put to this test, since it would find its own product and be refused.
    if (line.nnumlinea == 0)
        refuseIf(session.db.has(kind.lines, {{kind.number, number}, {"cnumproduc", line.cnumproduc}}),
                 Message("Producto duplicado en la misma solicitud"));
    kind.checkLine(session, line, settings);
    checkColumns(session, kind, number, line);
    const Values fields = lineValues(kind, line);
    if (line.nnumlinea == 0) {
        // The number follows the stored lines, under the header's lock.
        line.nnumlinea = int(session.db
                                 .value(QString("select coalesce(max(nnumlinea), 0) + 1 from %1 where %2 = :number")
                                            .arg(kind.lines, kind.number),
                                        {{"number", number}})
                                 .number()
                                 .toInteger());
        Values row{{kind.number, number}, {"nnumlinea", line.nnumlinea}};
        row.insert(row.end(), fields.begin(), fields.end());
        session.db.insert(kind.lines, row);
    } else {
        // An update that touches no row means that the line has gone since the user read it. The
        // refusal leaves before the commit, so nothing is saved.
        refuseIf(session.db.update(kind.lines, fields, {{kind.number, number}, {"nnumlinea", line.nnumlinea}}) != 1,
                 Message("Otro usuario eliminó este registro. Use Revertir para continuar."));
    }
    // Runs after the write, so the sums include this line, and before the commit, so no one sees
    // lines and totals that disagree.
    keepDocumentTotals(session, kind, number);
    transaction.commit();
    return line.nnumlinea;
}

// On a kind that renumbers, the later lines move down by one, so line numbers read before this
// call no longer point to the same lines and must be read again.
void deleteLine(Session& session, const DocumentKind& kind, const QString& number, int nnumlinea,
                const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    lockPending(session, kind, number, notModifiable);
    session.db.remove(kind.lines, {{kind.number, number}, {"nnumlinea", nnumlinea}});
    if (kind.renumbers)
        renumber(session, kind, number);
    // Summed after the removal, so the deleted line no longer counts.
    keepDocumentTotals(session, kind, number);
    transaction.commit();
}

// The left join keeps lines whose operation type has no description on file; they show 'No Aplica'
// instead of dropping out of the grid.
Table documentLines(Session& session, const DocumentKind& kind, const QString& number) {
    return session.db.query(QString("select d.*, coalesce(t.cdesoperac, 'No Aplica') as cdesoperac "
                                    "from %1 d left join trtipopera t on t.ccodoperac = d.ccodoperac "
                                    "where d.%2 = :number order by d.nnumlinea")
                                .arg(kind.lines, kind.number),
                            {{"number", number}});
}

// Tells whether an earlier copy exists, which `backUpOrder` would replace.
bool hasOrderBackup(Session& session, const QString& cnumeorden) {
    return session.db.orSay({"No se pudo consultar las órdenes históricas", Icon::Stop, "ERROR"})
        .has("cphdetorde", {{"cnumeorden", cnumeorden}});
}

void backUpOrder(Session& session, const QString& cnumeorden) {
    // Kept in an optional so that the transaction can start inside the explained call and still be
    // open after it.
    std::optional<Transaction> transaction;
    explaining({"No se pudo iniciar el proceso", Icon::Stop, "ERROR"}, [&] { transaction.emplace(session.db); });
    // The earlier copy is removed first, so an order has one copy at most. Both steps share the
    // transaction, so a failed copy does not cost the old one.
    session.db.remove("cphdetorde", {{"cnumeorden", cnumeorden}});
    // `select *` matches columns by position, so the two tables must keep the same columns in the
    // same order; a column added to one must be added to the other.
    session.db.run("insert into cphdetorde select * from cpdetaorde where cnumeorden = :number",
                   {{"number", cnumeorden}});
    explaining({"No se pudo realizar el proceso.", Icon::Stop, "CONTROL"}, [&] { transaction->commit(); });
}

} // namespace nivar
