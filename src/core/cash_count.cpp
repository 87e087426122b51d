/*
 * Builds, totals and reports a count of notes and coins. The count travels as a table:
 * denominations creates it with zero counts, distribuir_monedas fills it from an amount, and
 * countedTotal and cashCountReport read it back by the same column names.
 */
#include "core/cash_count.h"
#include "core/session_core.h"

namespace nivar {

Table denominations(Session& session, const QString& currency) {
    // Faces of 0 are left out because distribuir_monedas divides by them, and its greedy split
    // needs the descending order.
    return session.db.orSay({"{error}", Icon::Warning, "Error ejecutando consulta"})
        .query("select cdenominac, ncifradeno, 0 as cantidad from gemonedas "
               "where ccodmoneda = :currency and ncifradeno > 0 order by ncifradeno desc, cdenominac",
               {{"currency", currency}});
}

Decimal countedTotal(const Table& count) {
    Decimal total;
    for (const Row& row : count)
        total += row.number("ncifradeno") * row.number("cantidad");
    return total;
}

Table distribuir_monedas(Decimal amount, Table count) {
    // A negative amount is treated as 0, which sets every count to 0.
    Decimal rest = std::max(amount, Decimal());
    for (qsizetype index = 0; index < count.size(); ++index) {
        const Decimal face = count[index].number("ncifradeno");
        // The last row rounds, so the count may differ from the amount. With faces 50, 20 and 5,
        // an amount of 88 gives 1, 1 and 4 pieces, or 90, while 87 gives 1, 1 and 3, or 85.
        const Decimal pieces = index == count.size() - 1 ? (rest / face).rounded() : (rest / face).truncated();
        count.set(index, "cantidad", pieces);
        rest -= pieces * face;
    }
    return count;
}

bool maySeeBalances(Session& session) {
    // Only an N denies; a blank setting permits.
    return session.db.orSay({"{error}", Icon::Stop, "Error SQL"})
               .value("select cversaldos from geadminusu where ccodigousu = :user", {{"user", session.vpbc_codusuario}})
               .text() != "N";
}

Report cashCountReport(const CashCount& cash) {
    refuseIf(cash.count.empty(), "No exiten datos para generar el reporte del desgloce de monedas");
    Table rows({"cdenominac", "ncifradeno", "cantidad", "ccodmoneda", "montos", "grupo", "codcaja", "codcajero", "caja",
                "cajero"});
    const auto add = [&](const Value& name, const Value& face, const Value& pieces, const QString& currency,
                         Decimal amount, int group) {
        rows.add({name, face, pieces, currency, amount, group, cash.registerCode, cash.cashier, "", ""});
    };
    const Decimal total = countedTotal(cash.count);
    const QString currency = cash.currency + "  " + cash.currencyName + "  " + cash.currency;
    // Group 1 holds the pieces, each row repeating the counted total.
    for (const Row& row : cash.count)
        add(row["cdenominac"], row["ncifradeno"], row["cantidad"], currency, total, 1);
    // Group 2 holds three summary rows. They are added even when showsBalance is false, which
    // reaches the report as a parameter only. The difference is counted less expected: 950 against
    // a balance of 1000 gives -50.
    add("Saldo actual en cajas", 0, 0, "", cash.balance, 2);
    add("Saldo según arqueo", 0, 0, "", total, 2);
    add("Diferencia", 0, 0, "", total - cash.balance, 2);
    return {"faredesgmo", rows, {{"vlcl_mostrarsald", cash.showsBalance}, {"vlcc_nota070315", cash.notes}}};
}

} // namespace nivar
