#include "purchasing/documents/document_charges.h"

#include "core/session.h"
#include "ledger/chart_of_accounts.h"

namespace nivar {

const std::vector<DistributionKind>& distributionKinds() {
    static const std::vector<DistributionKind> kinds{{"G", "ENVIAR AL GASTO", "NO AFECTA EL COSTO (GASTO)"},
                                                     {"C", "DISTRIBUIR POR CANTIDAD", "DISTRIBUIR POR CANTIDAD"},
                                                     {"P", "DISTRIBUIR POR PRECIO", "DISTRIBUIR POR PRECIO"},
                                                     {"M", "MONTOS IGUALES", "MONTOS IGUALES"}};
    return kinds;
}

QString chargeKey(const QString& cllavedocu, const QString& ccodicargo) {
    return cllavedocu + ccodicargo.trimmed();
}

void completeCharge(Session& session, const QString& cllavedocu, Row& charge, bool isNew) {
    if (isNew) {
        refuseIf(session.db.orSay(stop("{error}", "Error"))
                     .exists("select 1 from cpcargodoc where cllavecarg = :key",
                             {{"key", chargeKey(cllavedocu, charge.text("ccodicargo"))}}),
                 stop("Ya fue incluido el cargo seleccionado"));
    }
    const QString kind = charge.text("ctipodistr");
    refuseIf(kind.isEmpty(),
             Message("Debe seleccionar la forma de distribución del cargo en los costos", Icon::Warning), "ctipodistr");
    const bool expense = kind == "G";
    refuseIf(expense && charge.text("cconcgasto").trimmed().isEmpty(),
             Message("Debe seleccionar el tipo de gasto", Icon::Warning), "cconcgasto");
    refuseIf(charge.number("nmontocarg") <= Decimal(), Message("El monto del cargo es incorrecto", Icon::Warning),
             "nmontocarg");
    if (expense && !session.onOlderSuite()) {
        ChartOfAccounts chart(session);
        refuseIf(chart.busca_cuenta(charge.text("ccuentacon")).isEmpty(),
                 Message("La cuenta contable es incorrecta", Icon::Warning), "ccuentacon");
    }
    if (!expense) {
        charge.set("ccodcentro", " ");
        charge.set("cconcgasto", "");
        charge.set("ccuentacon", "");
    }
    if (isNew) {
        charge.set("cllavedocu", cllavedocu);
        charge.set("cllavecarg", chargeKey(cllavedocu, charge.text("ccodicargo")));
        charge.set("cadicional", "N");
    }
}

} // namespace nivar
