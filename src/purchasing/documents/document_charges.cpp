/*
 * Holds the list of distribution kinds, the key of a document's charge, and the checks a charge
 * passes before it is saved. `completeCharge` is the entry: it refuses a duplicate, then checks
 * the kind, the expense concept and the amount, and hands the row to `checkAmounts` for the limits
 * of the columns. Only a row that passed has its columns cleared or filled; writing it to
 * `cpcargodoc` is left to the caller.
 */
#include "purchasing/documents/document_charges.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "core/currencies.h"
#include "core/session_core.h"
#include "ledger/chart_of_accounts.h"

namespace nivar {

const std::vector<DistributionKind>& distributionKinds() {
    static const std::vector<DistributionKind> kinds{{"G", "ENVIAR AL GASTO", "NO AFECTA EL COSTO (GASTO)"},
                                                     {"C", "DISTRIBUIR POR CANTIDAD", "DISTRIBUIR POR CANTIDAD"},
                                                     {"P", "DISTRIBUIR POR PRECIO", "DISTRIBUIR POR PRECIO"},
                                                     {"M", "MONTOS IGUALES", "MONTOS IGUALES"}};
    return kinds;
}

// The code is trimmed, so one read with padding gives the same key as one typed without it. With
// one key per document and code, a document holds a given charge once.
QString chargeKey(const QString& cllavedocu, const QString& ccodicargo) {
    return cllavedocu + ccodicargo.trimmed();
}

namespace {

/// A charge's amount against its column, and what the document's charges and total come to with it in place of
/// itself, each charge in the document's currency; a charge that cannot be converted today is left to the close,
/// which refuses it.
void checkAmounts(Session& session, const QString& cllavedocu, const Row& charge) {
    refuseBeyond(charge.number("nmontocarg"), lineAmount, "El monto del cargo", "nmontocarg");
    const QString currency =
        session.db.value("select ccodmoneda from cpdocument where cllavedocu = :key", {{"key", cllavedocu}}).text();
    // The charge's own stored row is left out and its amount in hand added below, so an edited
    // charge counts once, with its new value. For a new one the key matches no row.
    Table others = session.db.query("select nmontocarg, ccodmoneda from cpcargodoc where cllavedocu = :key and "
                                    "cllavecarg <> :own",
                                    {{"key", cllavedocu}, {"own", chargeKey(cllavedocu, charge.text("ccodicargo"))}});
    others.add({charge.number("nmontocarg"), charge.text("ccodmoneda")});
    ExchangeRates rates(session);
    Decimal charges;
    for (const Row& each : others) {
        Decimal amount = each.number("nmontocarg");
        if (!same(each.text("ccodmoneda"), currency)) {
            const AmountResult conversion = rates.getmontocambio(amount, each.text("ccodmoneda"), currency);
            if (!conversion.lok)
                return;
            // Each amount is rounded to cents before it is added, so the sum is one of rounded
            // charges and not a rounded sum.
            amount = conversion.nmonto.rounded(2);
        }
        charges += amount;
    }
    // A sum without grouping gives one row even for a document without lines, and `coalesce` makes
    // it 0, so the result can be dereferenced directly.
    const Row lines = *session.db.row("select coalesce(sum(npreciotot + nmtoimpues), 0) as amount from cpdetadocu "
                                      "where cllavedocu = :key",
                                      {{"key", cllavedocu}});
    refuseBeyond(charges, lineAmount, "El total de los cargos de la factura", "nmontocarg");
    refuseBeyond(lines.number("amount") + charges, lineAmount, "El total de la factura", "nmontocarg");
}

} // namespace

// The order of the checks decides which message the user sees first. `checkAmounts` runs after the
// amount is known to be above zero and queries the database, so the cheap checks on the row come
// before it.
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
    checkAmounts(session, cllavedocu, charge);
    // Other kinds carry no account, since theirs is cleared below, so only an expense has its
    // account looked up, and not on the older suite.
    if (expense && !session.onOlderSuite()) {
        ChartOfAccounts chart(session);
        refuseIf(chart.busca_cuenta(charge.text("ccuentacon")).isEmpty(),
                 Message("La cuenta contable es incorrecta", Icon::Warning), "ccuentacon");
    }
    // Whatever the form held from an earlier choice of "G" is wiped, so a charge that goes to the
    // costs keeps no expense account or concept.
    if (!expense) {
        charge.set("ccodcentro", " ");
        charge.set("cconcgasto", "");
        charge.set("ccuentacon", "");
    }
    // An edited charge keeps the keys it was stored with.
    if (isNew) {
        charge.set("cllavedocu", cllavedocu);
        charge.set("cllavecarg", chargeKey(cllavedocu, charge.text("ccodicargo")));
        charge.set("cadicional", "N");
    }
}

} // namespace nivar
