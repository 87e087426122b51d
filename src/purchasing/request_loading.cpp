/*
 * Turns the approved lines of chosen purchase requests into the lines of an empty pending order.
 * Control runs through one transaction: it locks and checks the order, claims the requests by
 * changing their state, groups their lines, and inserts the result. The claim comes before the
 * lines are read, and its row count shows whether each chosen request was still available. A
 * refusal on the way leaves before the commit, so neither the claim nor the order lines are kept.
 */
#include "purchasing/request_loading.h"

#include "core/installations.h"
#include "core/session_core.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "purchasing/order_documents.h"

namespace nivar {
namespace {

// At this installation the loaded lines take price and tax from the product; elsewhere they start
// at zero.
NIVAR_QUIRK(pricesLoadedRequests, "0053");

// Builds a condition with one element per number. The list must not be empty, as "in ()" is not
// valid in standard SQL; loadRequests refuses an empty list before it gets here.
Sql numbersIn(const QStringList& numbers) {
    std::vector<Sql> bound;
    for (const QString& number : numbers)
        bound.push_back(Sql::of(number));
    return "cnumsolici in (" + joined(bound, ", ") + ")";
}

} // namespace

Message operationTypesNotAllowed() {
    return {
        "Existen productos dentro de la solicitud que manejan tipos de\noperación distintos a los permitidos por el "
        "proveedor. Favor verificar.",
        Icon::Information, "CONTORL"};
}

// Reads the default destination at the time of the call, for callers that hold none from an open
// screen.
void loadRequests(Session& session, const QString& cnumeorden, const QStringList& requests) {
    loadRequests(session, cnumeorden, requests, readDocumentSettings(session, orderKind()).defaultDestination);
}

void loadRequests(Session& session, const QString& cnumeorden, const QStringList& requests, const QString& destination,
                  const std::optional<PostingRight>& right) {
    refuseIf(requests.isEmpty(), stop("No se encontraron las solicitudes seleccionadas"));
    // Only an explicit "N" waives approval; any other value demands it.
    const bool approvalNeeded =
        session.db.value("select caprosolic from cpparametr order by nconsorden desc").text() != "N";
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // The order stays locked until the commit, so its state and its lack of lines still hold when
    // the new lines are inserted.
    const std::optional<Row> order = session.db.row(
        dialect::locked(Sql("select ccodprovee, ccodigousu, cstatusord from cpordenes where cnumeorden = :number",
                            {{"number", cnumeorden}})));
    refuseIf(!order, stop("Otro usuario eliminó este registro. Use Revertir para continuar."));
    requireMayChange(session, orderKind(), cnumeorden);
    refuseIf(order->text("cstatusord") != "P",
             stop("No se pueden modificar las solicitudes que son aprobadas o rechazadas"));
    refuseIf(hasLines(session, orderKind(), cnumeorden), stop("La orden posee productos asignados"));

    // The requests are taken first, so that two orders cannot load one request.
    const int marked = session.db.run(
        Sql("update cpsolicitu set cstatusord = 'C', cnumeorden = :order where ", {{"order", cnumeorden}}) +
        numbersIn(requests) + (approvalNeeded ? " and cstatusord = 'A'" : " and cstatusord in ('A', 'P')"));
    // With three requests chosen and two marked, the load is refused and the third is named. The
    // list must not repeat a number, because its size is compared with the count of rows.
    if (marked != requests.size()) {
        // This list collects the requests that were marked; the loop after it keeps the others for
        // the message.
        QStringList missing;
        for (const Row& row :
             session.db.query(Sql("select cnumsolici from cpsolicitu where ") + numbersIn(requests) +
                              Sql(" and cnumeorden = :order and cstatusord = 'C'", {{"order", cnumeorden}})))
            missing += row.text("cnumsolici");
        QStringList notMarked;
        for (const QString& number : requests) {
            if (!missing.contains(number))
                notMarked += number;
        }
        throw Refusal(stop("No se encontraron las solicitudes seleccionadas\n" + notMarked.join(", ")));
    }

    // Requests for 3 and 5 of one product, with the same unit, type, centre and account, become
    // one line of 8. Descriptions may differ within a group, so max picks one of them.
    const Table groups = session.db.query(
        Sql("select cnumproduc, cunimedida, ccodoperac, ccodcentro, ccuentacon, sum(ncantidad) as ncantidad, "
            "max(cdescprodu) as cdescprodu from cpdetasoli where cstatuspro = 'A' and ") +
        numbersIn(requests) +
        " group by cnumproduc, cunimedida, ccodoperac, ccodcentro, ccuentacon "
        "order by cnumproduc, cunimedida, ccodoperac, ccodcentro, ccuentacon");
    // The requests may all be marked and still have no line in state 'A'; an order without lines
    // is then refused and the marks are not committed.
    refuseIf(groups.empty(), stop("No se encontraron las solicitudes seleccionadas"));

    // "00" is accepted for every supplier; the other types must be listed for this one in
    // cptipopera.
    QStringList allowed{"00"};
    for (const Row& row : session.db.query("select ccodoperac from cptipopera where ccodprovee = :supplier",
                                           {{"supplier", order->text("ccodprovee")}}))
        allowed += row.text("ccodoperac");
    // One group with an account decides for the whole order: each line then keeps its group's
    // account, blank or not. Only when no group has one do all lines take the account of the
    // destination.
    bool anyAccount = false;
    for (const Row& group : groups) {
        refuseIf(!allowed.contains(group.text("ccodoperac").trimmed()), operationTypesNotAllowed());
        anyAccount = anyAccount || !group.text("ccuentacon").trimmed().isEmpty();
    }
    const QString destinationAccount =
        anyAccount
            ? QString()
            : session.db.value("select ccuentacon from inbodegas where ccodbodega = :code", {{"code", destination}})
                  .text();

    const bool priced = session.fnc_eselcliente(pricesLoadedRequests);
    std::vector<Values> lines;
    for (const Row& group : groups) {
        Decimal price, tax;
        if (priced) {
            const std::optional<Row> product =
                session.db.row("select npreciouni, nimpuestos from inproducto where cnumproduc = :code",
                               {{"code", group["cnumproduc"]}});
            // A product without a row in inproducto gives a price and tax of zero instead of
            // stopping the load.
            price = product ? product->number("npreciouni").rounded(2) : Decimal();
            tax = product ? product->number("nimpuestos") : Decimal();
        }
        // The total uses the rounded price: 4 at 12.50 give 50.00. At 13 percent the tax of a
        // first line would be 6.50.
        const Decimal total = (price * group.number("ncantidad")).rounded(2);
        // Only the first line gets its tax, as a save of that line gives it.
        const Decimal lineTax = priced && lines.empty() ? (total * tax / 100).rounded(2) : Decimal();
        // Numbers run from 1 without gaps, in the order of the grouped query.
        lines.push_back({{"cnumeorden", cnumeorden},
                         {"nnumlinea", int(lines.size()) + 1},
                         {"cnumproduc", group["cnumproduc"]},
                         {"cunimedida", group["cunimedida"]},
                         {"ncantidad", group.number("ncantidad").rounded(4)},
                         {"npreciouni", price},
                         {"npreciotot", total},
                         {"ndescuento", 0},
                         {"nmtoimpues", lineTax},
                         {"cdescprodu", group.text("cdescprodu").trimmed()},
                         {"ccodbodega", destination},
                         {"ccuentacon", anyAccount ? group.text("ccuentacon") : destinationAccount},
                         {"ccodoperac", group.text("ccodoperac").trimmed()},
                         {"ccodcentro", group.text("ccodcentro").trimmed()}});
    }
    session.db.insertAll("cpdetaorde", lines);
    // Without prices every amount just inserted is zero, so the totals are brought up to date only
    // for priced lines.
    if (priced)
        keepDocumentTotals(session, orderKind(), cnumeorden);
    transaction.commit();
}

} // namespace nivar
