/*
 * Lists the orders a document may receive and their lines, and carries a chosen order into the
 * document. `assignOrder` works inside one transaction: it locks the document, claims the order by
 * changing its state, reads and merges its lines, checks them, and only then writes the link, the
 * follow-up, the lines and the totals. The list and the claim share `allowedStates`, so both
 * follow the same approval rule. The list holds no lock, which is why the claim tests its
 * conditions again.
 */
#include "purchasing/documents/order_assignment.h"

#include "base/texts.h"
#include "core/posting_step.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/purchase_lines.h"

namespace nivar {
namespace {

const QString notProcessed = "No fue posible procesar las ordenes seleccionadas";

bool ordersNeedApproval(Session& session) {
    return session.db.fun_traevalor("cpparametr", Sql(), "caproorden").text() == "S";
}

// The text names the alias `o`, so a statement that includes it must give `cpordenes` that alias.
// Where approval is needed only state 'A' passes; otherwise 'P' passes as well.
Sql allowedStates(Session& session) {
    return Sql(ordersNeedApproval(session) ? "o.cstatusord = 'A'" : "o.cstatusord in ('A', 'P')");
}

/// The order's lines as the document takes them: one per product, those of one unit merged.
std::vector<Values> documentLinesOf(const QString& cllavedocu, const Table& lines) {
    // Rows keep the order in which their products first appear. The map holds positions and not
    // pointers, because `merged` may move its rows as it grows.
    std::vector<Values> merged;
    std::map<QString, size_t> byProduct;
    for (const Row& line : lines) {
        const QString product = line.text("cnumproduc").trimmed();
        const QString key = purchaseLineKey(cllavedocu, product);
        if (const auto found = byProduct.find(product.toUpper()); found != byProduct.end()) {
            Values& row = merged[found->second];
            // Finds a column by name and doesn't test for a miss, so each name passed to it must
            // be among those pushed at the end of the loop.
            const auto column = [&row](const QString& name) -> Value& {
                return std::find_if(row.begin(), row.end(), [&](const NamedValue& v) { return v.name == name; })->value;
            };
            // Quantities in two units can't be added, so the repeat is refused instead of merged.
            refuseIf(!same(column("cunimedida").text(), line.text("cunimedida")),
                     stop("La orden tiene el producto " + product + " en dos unidades de medida"));
            // The discount amount is `nmtodescue` on the order and `nmontodesc` on the document;
            // the other three share their names.
            for (const char* amount : {"ncantidad", "npreciotot", "nmtoimpues", "nmontodesc"})
                column(amount) =
                    column(amount).number() + line.number(amount == QString("nmontodesc") ? "nmtodescue" : amount);
            const Decimal quantity = column("ncantidad").number();
            // The merged unit price is the gross, net plus discount, over the joint quantity. Two
            // units for 20.00 and three for 36.00, without discount, give 56.00 / 5 = 11.20. At a
            // quantity of zero the first line's price stays.
            if (quantity > Decimal())
                column("npreciouni") =
                    ((column("npreciotot").number() + column("nmontodesc").number()) / quantity).rounded(2);
            continue;
        }
        // The size before the push is the position the new row is about to take. The product is
        // upper-cased here as in the search, so codes that differ only in case count as one
        // product.
        byProduct[product.toUpper()] = merged.size();
        merged.push_back({{"cllavedocu", cllavedocu},
                          {"cllavedeta", key},
                          {"cnumproduc", product},
                          {"ccodbodega", line.text("ccodbodega")},
                          {"cunimedida", line.text("cunimedida")},
                          {"npreciouni", line.number("npreciouni").rounded(2)},
                          {"ncantidad", line.number("ncantidad").rounded(4)},
                          {"ndescuento", line.number("ndescuento").rounded(2)},
                          {"npreciotot", line.number("npreciotot").rounded(2)},
                          {"cdescprodu", line.text("cdescprodu")},
                          {"nmtoimpues", line.number("nmtoimpues").rounded(2)},
                          {"ccuentacon", line.text("ccuentacon").trimmed()},
                          {"cmaneexist", line.text("cmaneexist")},
                          {"nmontodesc", line.number("nmtodescue").rounded(2)},
                          {"ccodoperac", line.text("ccodoperac")},
                          {"ccodcentro", line.text("ccodcentro").trimmed()}});
    }
    return merged;
}

// Logs the order's move to a final state, starting from the last state logged or, when there is
// none, from the order's creation.
void writeFollowUp(Session& session, const QString& cnumeorden) {
    const Statements db = session.db.orSay(stop("Se produjo una inconsistencia cargando el estado de la orden"));
    // Of several final states the lowest `cprefestad` is used. An installation that defines none
    // gets no follow-up, and the assignment goes on.
    const std::optional<Row> final =
        db.row("select cprefestad from cpestorden where cestafinal = 'S' order by cprefestad", {});
    if (!final)
        return;
    // The left join still returns the order when it has no follow-up, so its creation date is at
    // hand.
    const std::optional<Row> latest =
        db.row("select o.dfechacrea, s.dfecestnue, s.cestadonue from cpordenes o left join cpsegorden s "
               "on s.cnumeorden = o.cnumeorden where o.cnumeorden = :order order by s.dfecestnue desc",
               {{"order", cnumeorden}});
    const bool logged = latest && !(*latest)["dfecestnue"].isNull();
    const QDate since = latest ? (logged ? latest->date("dfecestnue") : latest->date("dfechacrea")) : QDate();
    // The first entry of an order has a null previous state and the creation date as its start; a
    // later one takes both from the entry before it.
    session.db.orSay(stop("Se produjo una inconsistencia actualizando ordenes de compra"))
        .insert("cpsegorden", {{"cnumeorden", cnumeorden},
                               {"dfecestant", QDateTime(since, {})},
                               {"dfecestnue", serverNow(session)},
                               {"cestadoant", logged ? (*latest)["cestadonue"] : Value()},
                               {"cestadonue", final->text("cprefestad")}});
}

} // namespace

// `seleccion` is a constant 0 that gives the caller a column for marking rows. The join to the
// users is an inner one, so an order whose user has no row is not listed.
Table assignableOrders(Session& session, const QString& ccodprovee, const QString& ccodmoneda) {
    return session.db.query(
        Sql("select 0 as seleccion, o.cnumeorden, o.nmontotota, o.dfechasoli, o.dfechacrea, o.dfechaapro, "
            "u.cnomusuari from cpordenes o join geadminusu u on u.ccodigousu = o.ccodigousu where ") +
        allowedStates(session) +
        Sql(" and o.nmontotota > 0 and o.ccodmoneda = :currency and o.ccodprovee = :supplier "
            "and not exists (select 1 from cpordedocu d where d.cnumeorden = o.cnumeorden) order by o.cnumeorden",
            {{"currency", ccodmoneda}, {"supplier", ccodprovee.trimmed()}}));
}

// The inner join leaves out a line whose product is not in `inproducto`; `assignOrder` reads the
// lines with the same join, so both see the same set.
Table assignableOrderLines(Session& session, const QString& cnumeorden) {
    return session.db.query("select d.nnumlinea, d.cnumproduc, d.cdescprodu, d.cunimedida, d.ncantidad, d.npreciouni, "
                            "d.ndescuento, d.npreciotot, d.nmtoimpues, p.cmaneexist, d.ccodcentro, d.nmtodescue, "
                            "d.ccodbodega, d.ccuentacon, d.ccodoperac from cpdetaorde d "
                            "join inproducto p on p.cnumproduc = d.cnumproduc where d.cnumeorden = :order "
                            "order by d.nnumlinea",
                            {{"order", cnumeorden}});
}

void assignOrder(Session& session, const QString& cllavedocu, const QString& cnumeorden,
                 const std::optional<PostingRight>& right) {
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    step(notProcessed, [&] {
        // Locked before anything else is read: the supplier and currency that the claim compares
        // come from this row, and the test for an order already assigned follows the lock, so two
        // assignments to one document can't both pass it.
        const Row document = lockTypedDocument(session, cllavedocu);
        refuseIf(session.db.exists("select 1 from cpordedocu where cllavedocu = :key", {{"key", cllavedocu}}),
                 stop("No es posible asignar mas de una orden de compra por factura"));
        // The order first: of two workstations receiving it, the second finds it carried into a document.
        const int claimed =
            session.db.orSay(stop("Se produjo una inconsistencia actualizando ordenes de compra"))
                .run(Sql("update cpordenes o set cstatusord = 'C' where o.cnumeorden = :order and ",
                         {{"order", cnumeorden}}) +
                     allowedStates(session) +
                     Sql(" and o.ccodprovee = :supplier and o.ccodmoneda = :currency and not exists "
                         "(select 1 from cpordedocu d where d.cnumeorden = o.cnumeorden)",
                         {{"supplier", document.text("ccodprovee")}, {"currency", document.text("ccodmoneda")}}));
        // The update's row count is the answer: 1 when this call claimed the order, 0 when its
        // state, supplier or currency doesn't match or a document already holds it.
        refuseIf(claimed != 1, stop("La orden " + cnumeorden + " ya no puede cargarse en esta factura"));
        const Table lines = session.db.orSay(stop("Se produjo una inconsistencia cargando ordenes de compra"))
                                .query("select d.cnumproduc, d.cdescprodu, d.cunimedida, d.ncantidad, d.npreciouni, "
                                       "d.ndescuento, d.nmtodescue, d.npreciotot, d.nmtoimpues, d.ccodbodega, "
                                       "d.ccuentacon, d.ccodoperac, d.ccodcentro, p.cmaneexist from cpdetaorde d "
                                       "join inproducto p on p.cnumproduc = d.cnumproduc where d.cnumeorden = :order "
                                       "order by d.nnumlinea",
                                       {{"order", cnumeorden}});
        // Merged before the checks, so they and the totals see the lines as they will be stored.
        const std::vector<Values> rows = documentLinesOf(cllavedocu, lines);
        // Each line as a typed one would be checked: its account, unit, operation type.
        const PurchaseLineChecks checks = readLineChecks(session, cllavedocu, true);
        std::vector<Row> loaded;
        for (const Values& row : rows) {
            checkLoadedPurchaseLine(session, checks, Row(row), cnumeorden);
            loaded.emplace_back(row);
        }
        // With the lines typed already, the document's totals must still fit their columns.
        checkPurchaseTotals(session, cllavedocu, loaded, false);
        // `row[1]` is `cllavedeta` by its position in the list that `documentLinesOf` builds; a
        // column put before it there would break this.
        QStringList keys;
        for (const Values& row : rows)
            keys += row[1].value.text();
        // One query tests all the keys, and the first product in order is enough for the message.
        const std::optional<Row> present =
            session.db.row(Sql("select cnumproduc from cpdetadocu where ") + dialect::isOneOf("cllavedeta", keys) +
                           Sql(" order by cnumproduc limit 1"));
        // The message is built before `refuseIf` tests its condition, so the product is read only
        // when a row was found.
        refuseIf(present.has_value(), stop("El producto " + (present ? present->text("cnumproduc") : QString()) +
                                           " de la orden ya está en la factura"));
        session.db.orSay(stop("Se produjo una inconsistencia actualizando ordenes de compra"))
            .insert("cpordedocu", {{"cllavedocu", cllavedocu}, {"cnumeorden", cnumeorden}});
        writeFollowUp(session, cnumeorden);
        session.db.orSay(stop("Se produjo una inconsistencia actualizando detalle de documento"))
            .insertAll("cpdetadocu", rows);
        // Runs once the order's lines are in `cpdetadocu`. A false result refuses the assignment
        // with `notTyped`.
        explaining(stop("Se produjo una inconsistencia actualizando totales de la factura"),
                   [&] { refuseIf(!writeDocumentTotals(session, cllavedocu), stop(notTyped)); });
    });
    // Reached only when no step refused, so the order's new state, the link, the follow-up and the
    // lines are kept together.
    transaction.commit();
}

} // namespace nivar
