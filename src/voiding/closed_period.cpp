/*
 * Decides whether an invoice may be voided under the date typed, and may change that date. The
 * bounds are the accounting period's start, read from a stored procedure, and the session's work
 * date. An earlier date needs the user's consent and may reach back one month at most.
 */
#include "base/dates.h"
#include "core/session_core.h"
#include "sales/sales_quirks.h"
#include "voiding/invoice_void.h"

namespace nivar {
namespace {

constexpr auto periodProcedure = "USP_Sel_Conta_FechasPeriConta_All";
const QString caption = "Anulación de facturas";

QString withTime(const QDate& date) {
    return date.toString("dd/MM/yyyy") + " 00:00:00";
}

} // namespace

bool met_evalfecha(Session& session, QDate& date) {
    Table period;
    try {
        period = session.db.call(periodProcedure);
    } catch (const DbError&) {
        session.user.tell({"Se produjo una inconsistencia cargando parámetros de contabilidad. Procedimiento: "
                           "USP_Sel_Conta_FechasPeriConta_All.",
                           Icon::Stop});
        return false;
    }
    if (period.empty()) {
        session.user.tell({"No se han definido los parámetros contables. Verifique la opción Núcleo de parámetros \\ "
                           "Parámetros de Contabilidad \\ Parámetros Especiales.\rProcedimiento: "
                           "USP_Sel_Conta_FechasPeriConta_All",
                           Icon::Stop, caption});
        return false;
    }
    const QDate start = period.front().date("dfechainic");
    // With a start of 1 March the limit is 1 February. Typing 15 February asks for consent and
    // passes; 20 January asks too, but is then refused.
    const QDate limit = start.addMonths(-1);
    const QDate workDate = session.workDate();
    const QDate typed = date;
    // Tells the user the allowed range and returns false, so that each failed test can return it
    // directly.
    const auto outside = [&](const QDate& from) {
        session.user.tell({"Sólo se pueden aplicar transacciones con fechas entre el " + withTime(from) + " y el " +
                               workDate.toString("dd/MM/yyyy") + ".",
                           Icon::Stop, caption});
        return false;
    };
    bool moved = false;
    // The start and the work date themselves are both accepted without a question.
    if (typed < start) {
        const QString firm = session.fnc_eselcliente(namesOwnFirm)
                                 ? session.settings.text("voiding/firm_name", "Poldrun")
                                 : QString("Poldrun");
        if (!session.user.confirm("¿Realmente desea anular la factura en " + firm +
                                  ".?La fecha de la transacción corresponde a un período contable ya cerrado. \rSólo "
                                  "se pueden anular transacciones con fecha mayor o igual a " +
                                  withTime(limit) + "."))
            return false;
        moved = true;
    } else if (typed > workDate) {
        return outside(start);
    }
    // The date moves only once both tests have passed, so that a second try meets them again.
    if (typed < limit)
        return outside(limit);
    // The caller's date becomes the work date, which lies outside the closed period; a date that
    // needed no consent stays as typed.
    if (moved)
        date = workDate;
    return true;
}

} // namespace nivar
