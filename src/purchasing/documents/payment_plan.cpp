/*
 * Keeps a document's payment plan in memory, lets a caller edit it under the plan's rules and
 * stores it again on request. The constructor loads the rows; saveNew, saveChanged and remove
 * touch only instalments_, so nothing reaches the database until process has checked the whole
 * plan and rewritten cpprojpago in one transaction. Paid instalments are the fixed points: they
 * keep their row and their day, while unpaid ones are deleted and inserted anew.
 */
#include "purchasing/documents/payment_plan.h"

#include "base/numeric_column.h"
#include "core/session_core.h"
#include "db/dialect.h"

#include <set>

namespace nivar {
namespace {

const QString planDiffers = "No coincide el saldo del documento con el del plan de pagos";

// The day goes in twice: dfechaproj may be edited, while loadedDay goes on naming the stored row.
Instalment instalmentOf(const Row& row) {
    return {.dfechaproj = row.date("dfechaproj"),
            .loadedDay = row.date("dfechaproj"),
            .nmontoproj = row.number("nmontoproj"),
            .dfechareal = row.date("dfechareal"),
            .nmontoreal = row.number("nmontoreal")};
}

// process relies on the order by day when it compares the paid rows with its own sorted list.
Table storedPlan(Session& session, const QString& key, bool locked) {
    const Sql select("select dfechaproj, nmontoproj, dfechareal, nmontoreal from cpprojpago where cllavedocu = :key "
                     "order by dfechaproj",
                     {{"key", key}});
    return session.db.query(locked ? dialect::locked(select) : select);
}

} // namespace

PaymentPlan::PaymentPlan(Session& session, PlanDocument document) : session_(session), document_(std::move(document)) {
    for (const Row& row : storedPlan(session_, document_.cllavedocu, false))
        instalments_.push_back(instalmentOf(row));
}

// Sums what is still missing, not what was projected: instalments of 50 with 40 paid and of 50
// unpaid give 10 + 50 = 60. An empty plan gives zero.
Decimal PaymentPlan::nsaldoplan() const {
    Decimal balance;
    for (const Instalment& instalment : instalments_)
        balance += instalment.nmontofalt();
    return balance;
}

Instalment PaymentPlan::proposeNew() const {
    refuseIf(std::ssize(instalments_) >= document_.nnumepagos,
             Message("No se puede agregar una nueva linea ya que el número de pagos está completo"));
    Decimal projected;
    // An invalid QDate sorts before every valid one, so std::max can start from it, and it stays
    // invalid when there are no instalments.
    QDate latest;
    for (const Instalment& instalment : instalments_) {
        projected += instalment.nmontoproj;
        latest = std::max(latest, instalment.dfechaproj);
    }
    refuseIf(document_.nsaldodocu == projected,
             Message("No se puede incluir otra cuota ya que las que existen cubren el pago total del documento"));
    // With a total of 300, one instalment of 100 and nfrecupago 30, this proposes 200, 30 days
    // after that instalment.
    return {.dfechaproj = latest.isValid() ? latest.addDays(document_.nfrecupago) : QDate(),
            .nmontoproj = (document_.nmontotota - projected).abs()};
}

void PaymentPlan::saveNew(const Instalment& instalment) {
    refuseIf(instalment.nmontoproj <= Decimal(), Message("El monto es incorrecto"), "nmontoproj");
    refuseBeyond(instalment.nmontoproj, lineAmount, "El monto de la cuota", "nmontoproj");
    for (const Instalment& other : instalments_)
        refuseIf(other.dfechaproj == instalment.dfechaproj, Message("Ya existe una cuota para la fecha selecionada"));
    // Only the day and the amount are taken over, so the new instalment counts as unpaid. It goes
    // to the end whatever its day, which is why the list must not be taken as sorted.
    instalments_.push_back({.dfechaproj = instalment.dfechaproj, .nmontoproj = instalment.nmontoproj});
}

void PaymentPlan::saveChanged(qsizetype index, QDate day, Decimal amount) {
    // at() throws on an index out of range. The fields are assigned only after the last check, so
    // a refused change leaves the instalment untouched.
    Instalment& instalment = instalments_.at(index);
    refuseIf(amount <= Decimal(), Message("El monto es incorrecto"), "nmontoproj");
    refuseBeyond(amount, lineAmount, "El monto de la cuota", "nmontoproj");
    // An instalment of 100 with 40 paid may come down to 40, which leaves nothing missing, but not
    // to 39.
    refuseIf(amount < instalment.nmontoreal, Message("El monto de la cuota es menor al real pagado"));
    refuseIf(!dayMayChange(index) && day != instalment.dfechaproj,
             Message("No se puede cambiar la fecha de la cuota, puès ya tiene pagos"), "dfechaproj");
    instalment.dfechaproj = day;
    instalment.nmontoproj = amount;
}

void PaymentPlan::remove(qsizetype index) {
    // The at() here also guards the erase below, which does not check its iterator.
    refuseIf(instalments_.at(index).paid(), Message("No se puede eliminar la cuota, puès ya tiene pagos"));
    instalments_.erase(instalments_.begin() + index);
}

void PaymentPlan::process() {
    std::set<QDate> days;
    // saveChanged does not look at the other instalments, so two on one day are caught here.
    for (const Instalment& instalment : instalments_)
        refuseIf(!days.insert(instalment.dfechaproj).second, Message("Existen fecha duplicadas"));
    refuseIf(document_.nsaldodocu != nsaldoplan(), Message(planDiffers));
    refuseIf(!days.empty() && document_.dfechainic.isValid() && *days.begin() < document_.dfechainic,
             Message("La fecha de inicio del plan de pagos es menor a la del documento"));
    // Only the earliest day of each kind counts. With 10 March paid, an unpaid 5 March is refused,
    // but an unpaid 20 March passes even if 30 March is paid.
    QDate firstPaid, firstUnpaid;
    for (const Instalment& instalment : instalments_) {
        QDate& first = instalment.paid() ? firstPaid : firstUnpaid;
        if (!first.isValid() || instalment.dfechaproj < first)
            first = instalment.dfechaproj;
    }
    refuseIf(firstPaid.isValid() && firstUnpaid.isValid() && firstUnpaid < firstPaid,
             Message("Alguna de las fechas de de pago son incorrectas"));

    Transaction transaction(session_.db);
    requirePostingRight(session_, document_.right);
    explaining(Message("No fue posible actaulizar el plan de pagos"), [&] {
        // Payments recorded meanwhile, on the document or on an instalment, make this plan stale.
        const std::optional<Row> document = session_.db.row(dialect::locked(
            Sql("select nsaldodocu from cpdocument where cllavedocu = :key", {{"key", document_.cllavedocu}})));
        refuseIf(!document || document->number("nsaldodocu") != document_.nsaldodocu, Message(planDiffers));
        // Day and paid amount are compared as pairs, under the day each row was loaded with, so a
        // payment added or altered since the load makes the lists differ.
        std::vector<std::pair<QDate, Decimal>> storedPaid, shownPaid;
        for (const Row& row : storedPlan(session_, document_.cllavedocu, true)) {
            if (row.number("nmontoreal") > Decimal())
                storedPaid.emplace_back(row.date("dfechaproj"), row.number("nmontoreal"));
        }
        for (const Instalment& instalment : instalments_) {
            if (instalment.paid())
                shownPaid.emplace_back(instalment.loadedDay, instalment.nmontoreal);
        }
        std::sort(shownPaid.begin(), shownPaid.end());
        refuseIf(storedPaid != shownPaid, Message(planDiffers));

        session_.db.run("delete from cpprojpago where cllavedocu = :key and nmontoreal = 0",
                        {{"key", document_.cllavedocu}});
        std::vector<Values> unpaid;
        for (const Instalment& instalment : instalments_) {
            if (instalment.paid()) {
                // The row is found by the day it was loaded with. What was paid and when is not
                // written, so the recorded payment stays as stored.
                session_.db.update(
                    "cpprojpago", {{"nmontoproj", instalment.nmontoproj}, {"nmontofalt", instalment.nmontofalt()}},
                    {{"cllavedocu", document_.cllavedocu}, {"dfechaproj", QDateTime(instalment.loadedDay, {})}});
                continue;
            }
            unpaid.push_back({{"cllavedocu", document_.cllavedocu},
                              {"dfechaproj", QDateTime(instalment.dfechaproj, {})},
                              {"nmontoproj", instalment.nmontoproj},
                              {"dfechareal", Value()},
                              {"nmontoreal", 0},
                              {"nmontofalt", instalment.nmontoproj}});
        }
        session_.db.insertAll("cpprojpago", unpaid);
    });
    transaction.commit();
    // Done only after the commit, so that a failed run does not leave loadedDay naming rows that
    // were never stored.
    for (Instalment& instalment : instalments_)
        instalment.loadedDay = instalment.dfechaproj;
}

} // namespace nivar
