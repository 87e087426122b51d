/*
 * Lists commissions for a change of state and carries that change out for the chosen lines. One
 * installation setting decides which two columns of `cppagocomi` stand for the seller and the
 * other party, and the list's filters and column names follow it. The ids listed, and the state
 * they were listed with, come back to the change, which locks the rows, compares their present
 * state with the listed one, and either updates them together or refuses with nothing written.
 */
#include "purchasing/commissions.h"

#include "base/texts.h"
#include "core/report_query.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose commissions go by credit line and seller.
NIVAR_QUIRK(commissionsByLine, "K001");

} // namespace

bool commissionsByCreditLine(const Session& session) {
    return session.startsAs(commissionsByLine);
}

Table commissionLines(Session& session, const CommissionFilter& filter) {
    refuseIf(filter.invoices && filter.invoices->first > filter.invoices->second,
             stop("El rango de facturas es incorrecto."));
    refuseIf(filter.paid && filter.paid->first > filter.paid->second, stop("El rango de fechas es incorrecto."));
    // The setting swaps the filter as well as the columns: by credit line the supplier filter is
    // ignored, otherwise the credit line filter is.
    const bool byLine = commissionsByCreditLine(session);
    const QString seller = byLine ? "ccvendedor" : "ccodigousu";
    const QString other = byLine ? "cidlinea" : "ccodprovee";
    Sql conditions = equal({{"cestadocom", filter.state}});
    const QString& otherCode = byLine ? filter.creditLine : filter.supplier;
    if (!otherCode.isEmpty())
        conditions = conditions && equal({{other, otherCode}});
    if (!filter.seller.isEmpty())
        conditions = conditions && equal({{seller, filter.seller}});
    if (filter.invoices) {
        // Invoice numbers are compared by value, not as text: a stored 0010 lies between 9 and 10,
        // which a text comparison would miss. A bound that is no number counts as 0.
        conditions = conditions && Sql("cast(cnumdocume as numeric) between :first and :last",
                                       {{"first", Decimal::parse(filter.invoices->first).value_or(Decimal())},
                                        {"last", Decimal::parse(filter.invoices->second).value_or(Decimal())}});
    }
    if (filter.paid)
        conditions = conditions && withinDays("dfechapago", filter.paid->first, filter.paid->second);
    Table lines =
        session.db
            .orSay(stop("Inconsistencias presentadas en la consulta de datos.", "Cambio de estado a "
                                                                                "comisiones"))
            .query(Sql(QString("select 0 as seleccion, %1 as vendedor, cnumdocume as factura, %2 as %3, "
                               "cnumproduc as producto, dfechapago as pagada, nmontotalp as monto, nidcomisio "
                               "from cppagocomi")
                           .arg(seller, other, byLine ? "linea" : "proveedor")) +
                   where(conditions) + Sql(" order by cnumdocume, cnumproduc, nidcomisio"));
    return lines;
}

void changeCommissionStates(Session& session, const std::vector<qint64>& lines, const QString& listedState,
                            const QString& newState, const std::optional<PostingRight>& right) {
    // Without lines the `in (:ids)` lists below would be empty, so no transaction is opened.
    if (lines.empty())
        return;
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // The ids must be distinct, since the checks below compare how many were given with how many
    // rows came back.
    std::vector<Value> ids(lines.begin(), lines.end());
    // The lines that another workstation changed since they were listed are named, and nothing is written.
    const Table changed =
        session.db.query(dialect::locked(Sql("select nidcomisio, cnumdocume, cnumproduc, cestadocom from cppagocomi "
                                             "where nidcomisio in (:ids) order by nidcomisio",
                                             {{"ids", ids}})));
    QStringList moved;
    for (const Row& line : changed) {
        if (!same(line.text("cestadocom"), listedState))
            moved += "Factura " + QuitaCero(line.text("cnumdocume")) + ", producto " + line.text("cnumproduc");
    }
    // A deleted line returns no row, so it cannot be named and is counted instead: 5 ids given and
    // 3 rows found report 2.
    if (std::ssize(changed) < std::ssize(lines))
        moved += "Comisiones que ya no existen: " + QString::number(std::ssize(lines) - std::ssize(changed));
    refuseIf(!moved.isEmpty(), stop("Las siguientes comisiones cambiaron de estado:\n" + moved.join("\n")));
    // The listed state is a condition here too, so a row that the database does not match with it
    // lowers the count, and the refusal below then leaves before the commit.
    const int updated = session.db.run("update cppagocomi set cestadocom = :state where nidcomisio in (:ids) and "
                                       "cestadocom = :listed",
                                       {{"state", newState}, {"ids", ids}, {"listed", listedState}});
    refuseIf(updated != std::ssize(lines), stop("Las siguientes comisiones cambiaron de estado:"));
    transaction.commit();
}

QString sellerName(Session& session, const QString& code) {
    return session.db.value("select cnomusuari from geadminusu where ccodigousu = :code", {{"code", code}}).text();
}

QString supplierName(Session& session, const QString& code) {
    return session.db.value("select ccompania from cpprovedor where ccodprovee = :code", {{"code", code}}).text();
}

} // namespace nivar
