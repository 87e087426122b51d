#include "purchasing/documents/purchase_documents.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "db/dialect.h"
#include "sales/posting/supplier_payables.h"

namespace nivar {

const QString notTyped = "El documento ya no está en estado DIGITADA";

QString purchaseDocumentKey(const QString& cnumdocume, const QString& ccodprovee) {
    return payableKey(cnumdocume.trimmed(), ccodprovee, 20);
}

Row lockTypedDocument(Session& session, const QString& cllavedocu) {
    const std::optional<Row> row = session.db.row(
        dialect::locked(Sql("select cllavedocu, cstatdocum, ccodmoneda, ccodprovee, cnumdocume from cpdocument "
                            "where cllavedocu = :key",
                            {{"key", cllavedocu}})));
    refuseIf(!row || row->text("cstatdocum") != "D", stop(notTyped));
    return *row;
}

std::vector<SpreadCharge> documentCharges(Session& session, ExchangeRates& rates, const QString& cllavedocu,
                                          const QString& currency, bool ownOnly) {
    std::vector<SpreadCharge> charges;
    for (const Row& row : session.db.query("select ccodicargo, ctipodistr, nmontocarg, ccodmoneda, cadicional "
                                           "from cpcargodoc where cllavedocu = :key order by cllavecarg",
                                           {{"key", cllavedocu}})) {
        if (ownOnly && row.text("cadicional") != "N")
            continue;
        Decimal amount = row.number("nmontocarg");
        if (!same(row.text("ccodmoneda"), currency)) {
            const AmountResult converted = rates.getmontocambio(amount, row.text("ccodmoneda"), currency);
            refuseIf(!converted.lok, stop(converted.cmensaje));
            amount = converted.nmonto.rounded(2);
        }
        charges.push_back({.code = row.text("ccodicargo"), .kind = row.text("ctipodistr"), .amount = amount});
    }
    return charges;
}

DocumentTotals documentTotals(Session& session, ExchangeRates& rates, const QString& cllavedocu,
                              const QString& currency) {
    const Row sums = *session.db.row("select coalesce(sum(npreciotot), 0) as net, coalesce(sum(nmtoimpues), 0) as tax, "
                                     "coalesce(sum(nmontodesc), 0) as discount from cpdetadocu where cllavedocu = :key",
                                     {{"key", cllavedocu}});
    DocumentTotals totals{.nmontoneto = sums.number("net"),
                          .nmontoimpu = sums.number("tax"),
                          .nmontodesc = sums.number("discount")};
    for (const SpreadCharge& charge : documentCharges(session, rates, cllavedocu, currency))
        totals.nmontocarg += charge.amount;
    totals.nmontotota = totals.nmontoneto + totals.nmontoimpu + totals.nmontocarg;
    return totals;
}

bool writeDocumentTotals(Session& session, const QString& cllavedocu) {
    const std::optional<Row> header =
        session.db.row("select ccodmoneda, cstatdocum from cpdocument where cllavedocu = :key", {{"key", cllavedocu}});
    if (!header || header->text("cstatdocum") != "D")
        return false;
    ExchangeRates rates(session);
    const DocumentTotals totals = documentTotals(session, rates, cllavedocu, header->text("ccodmoneda"));
    return session.db.run("update cpdocument set nmontoneto = :net, nmontoimpu = :tax, nmontodesc = :discount, "
                          "nmontocarg = :charges, nmontotota = :total, nsaldodocu = :total "
                          "where cllavedocu = :key and cstatdocum = 'D'",
                          {{"net", totals.nmontoneto},
                           {"tax", totals.nmontoimpu},
                           {"discount", totals.nmontodesc},
                           {"charges", totals.nmontocarg},
                           {"total", totals.nmontotota},
                           {"key", cllavedocu}}) == 1;
}

} // namespace nivar
