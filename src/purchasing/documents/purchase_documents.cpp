/*
 * Guards typed purchase documents and derives the money totals on their headers from their lines
 * and charges. Writers lock the header row before they test for state "D", so the answer still
 * holds when they write. Amounts flow from the line sums and the converted charges through
 * totalsOf into writeTotals. refreshDocumentTotals wraps that path in a transaction of its own;
 * the other functions open none and rely on the caller's where they lock or write.
 * prepareNewPurchaseDocument fills in the header of a new document, including the key that its
 * lines and charges are then found by.
 */
#include "purchasing/documents/purchase_documents.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "sales/posting/supplier_payables.h"

namespace nivar {

const QString notTyped = "El documento ya no está en estado DIGITADA";

QString purchaseDocumentKey(const QString& cnumdocume, const QString& ccodprovee) {
    return payableKey(cnumdocume.trimmed(), ccodprovee, 20);
}

// Takes no lock, so the state may change right after it returns. It spares the user a useless
// edit; the write itself still needs lockTypedDocument.
void requireTyped(Session& session, const QString& cllavedocu) {
    refuseIf(
        session.db.value("select cstatdocum from cpdocument where cllavedocu = :key", {{"key", cllavedocu}}).text() !=
            "D",
        stop(notTyped));
}

// The state is read by the statement that takes the lock, so no other transaction can apply the
// document between this test and the caller's commit.
Row lockTypedDocument(Session& session, const QString& cllavedocu) {
    const std::optional<Row> row = session.db.row(
        dialect::locked(Sql("select cllavedocu, cstatdocum, ccodmoneda, ccodprovee, cnumdocume from cpdocument "
                            "where cllavedocu = :key",
                            {{"key", cllavedocu}})));
    refuseIf(!row || row->text("cstatdocum") != "D", stop(notTyped));
    return *row;
}

std::vector<SpreadCharge> chargesOf(ExchangeRates& rates, const Table& charges, const QString& currency, bool ownOnly) {
    std::vector<SpreadCharge> converted;
    for (const Row& row : charges) {
        if (ownOnly && row.text("cadicional") != "N")
            continue;
        Decimal amount = row.number("nmontocarg");
        // A charge already in the document's currency keeps its amount as stored; rounding applies
        // to converted ones alone.
        if (!same(row.text("ccodmoneda"), currency)) {
            const AmountResult conversion = rates.getmontocambio(amount, row.text("ccodmoneda"), currency);
            // One charge that can't be converted stops the whole list, because leaving it out
            // would understate the total without a word.
            refuseIf(!conversion.lok, stop(conversion.cmensaje));
            // Rounding comes before any sum: two charges that convert to 1.004 add up to 2.00, not
            // to the 2.01 that rounding their sum would give.
            amount = conversion.nmonto.rounded(2);
        }
        converted.push_back({.code = row.text("ccodicargo"), .kind = row.text("ctipodistr"), .amount = amount});
    }
    return converted;
}

std::vector<SpreadCharge> documentCharges(Session& session, ExchangeRates& rates, const QString& cllavedocu,
                                          const QString& currency, bool ownOnly) {
    return chargesOf(rates,
                     session.db.query("select ccodicargo, ctipodistr, nmontocarg, ccodmoneda, cadicional "
                                      "from cpcargodoc where cllavedocu = :key order by cllavecarg",
                                      {{"key", cllavedocu}}),
                     currency, ownOnly);
}

// The discount is summed for the header but takes no part in the total: a net of 100, a tax of 13,
// a discount of 5 and charges of 10 give 123.
DocumentTotals totalsOf(const std::vector<Row>& lines, const std::vector<SpreadCharge>& charges) {
    DocumentTotals totals;
    for (const Row& line : lines) {
        totals.nmontoneto += line.number("npreciotot");
        totals.nmontoimpu += line.number("nmtoimpues");
        totals.nmontodesc += line.number("nmontodesc");
    }
    for (const SpreadCharge& charge : charges)
        totals.nmontocarg += charge.amount;
    totals.nmontotota = totals.nmontoneto + totals.nmontoimpu + totals.nmontocarg;
    return totals;
}

DocumentTotals documentTotals(Session& session, ExchangeRates& rates, const QString& cllavedocu,
                              const QString& currency) {
    // An aggregate without "group by" returns one row even when the document has no lines, which
    // is why the result can be dereferenced; coalesce then turns the null sums into 0.
    const Row sums =
        *session.db.row("select coalesce(sum(npreciotot), 0) as npreciotot, "
                        "coalesce(sum(nmtoimpues), 0) as nmtoimpues, "
                        "coalesce(sum(nmontodesc), 0) as nmontodesc from cpdetadocu where cllavedocu = :key",
                        {{"key", cllavedocu}});
    // The sums carry the column names of a line, so totalsOf takes the single row as if it were
    // one line.
    return totalsOf({sums}, documentCharges(session, rates, cllavedocu, currency));
}

bool writeTotals(Session& session, const QString& cllavedocu, const DocumentTotals& totals, bool typed) {
    // For a typed document the state is part of the condition: if it has left "D", no row matches
    // and the answer is false. Total and balance share one parameter, so they can't differ.
    return session.db.run(
               QStringLiteral("update cpdocument set nmontoneto = :net, nmontoimpu = :tax, nmontodesc = :discount, "
                              "nmontocarg = :charges, nmontotota = :total") +
                   (typed ? QStringLiteral(", nsaldodocu = :total where cllavedocu = :key and cstatdocum = 'D'")
                          : QStringLiteral(" where cllavedocu = :key")),
               {{"net", totals.nmontoneto},
                {"tax", totals.nmontoimpu},
                {"discount", totals.nmontodesc},
                {"charges", totals.nmontocarg},
                {"total", totals.nmontotota},
                {"key", cllavedocu}}) == 1;
}

bool writeDocumentTotals(Session& session, const QString& cllavedocu) {
    const std::optional<Row> header = session.db.row(dialect::locked(
        Sql("select ccodmoneda, cstatdocum from cpdocument where cllavedocu = :key", {{"key", cllavedocu}})));
    // Unlike lockTypedDocument this answers false instead of refusing, so a caller can pass a
    // document that has since been applied.
    if (!header || header->text("cstatdocum") != "D")
        return false;
    ExchangeRates rates(session);
    return writeTotals(session, cllavedocu, documentTotals(session, rates, cllavedocu, header->text("ccodmoneda")),
                       true);
}

void refreshDocumentTotals(Session& session, const QString& cllavedocu, const std::optional<PostingRight>& right) {
    // An absent right becomes an empty list, for which the loop below requires nothing.
    refreshDocumentTotals(session, cllavedocu, right ? std::vector{*right} : std::vector<PostingRight>());
}

void refreshDocumentTotals(Session& session, const QString& cllavedocu, const std::vector<PostingRight>& anyOf) {
    Transaction transaction(session.db);
    // Holds the first refusal until some right passes. With the first right refused and the second
    // held, it is set and then reset, and the work goes on; with both refused, the first one's
    // words are thrown.
    std::optional<Refusal> refused;
    for (const PostingRight& right : anyOf) {
        try {
            requirePostingRight(session, right);
            refused.reset();
            break;
        } catch (const Refusal& refusal) {
            if (!refused)
                refused = refusal;
        }
    }
    if (refused)
        throw *refused;
    // The answer is ignored on purpose of the flow: a document no longer typed keeps its totals
    // and the transaction still commits. An exception leaves before the commit.
    explaining(stop("Se produjo una inconsistencia actualizando totales de la factura"),
               [&] { writeDocumentTotals(session, cllavedocu); });
    transaction.commit();
}

} // namespace nivar

namespace nivar {

// Integer division drops the remainder: 45 days every 30 give 1 installment. A zero or negative
// frequency gives 0 and never reaches the division.
int nnumepagos(int ntotaldias, int nfrecupago) {
    return nfrecupago > 0 ? ntotaldias / nfrecupago : 0;
}

void prepareNewPurchaseDocument(Session& session, Row& header) {
    const QString number = header.text("cnumdocume").trimmed();
    const QString supplier = header.text("ccodprovee").trimmed();
    refuseIf(number.isEmpty(), stop("Debe incluir el número de factura."), "cnumdocume");
    refuseIf(supplier.isEmpty(), stop("Debe seleccionar el código del proveedor"), "ccodprovee");
    const QString key = purchaseDocumentKey(number, supplier);
    // Both key forms are searched, since a document stored under the older one would not collide
    // with the new key by itself.
    refuseIf(session.db.exists("select 1 from cpdocument where cllavedocu in (:key, :older)",
                               {{"key", key}, {"older", payableKey(number, supplier)}}),
             stop("Ya existe el documento " + number + " del proveedor " + supplier), "cnumdocume");
    header.set("cllavedocu", key);
    header.set("cnumdocume", number);
    header.set("corigmovim", "01");
    header.set("cstatdocum", "D");
    header.set("ccodigousu", session.vpbc_codusuario);
    header.set("dfechacrea", QDateTime(session.workDate(), {}));
    const qint64 days = header.optional("ntotaldias").integer();
    const qint64 frequency = header.optional("nfrecupago").integer();
    header.set("nnumepagos", nnumepagos(int(days), int(frequency)));
    // Without a valid start date both dates stay as they came. A start on 1 January with 30 days
    // and a frequency of 15 ends on 31 January and is first paid on 16 January; a frequency of 0
    // puts the payment on the start date.
    if (const QDate start = header.optional("dfechainic").date(); start.isValid()) {
        header.set("dfechafina", QDateTime(start.addDays(days), {}));
        header.set("dfechapago", QDateTime(start.addDays(frequency), {}));
    }
}

} // namespace nivar
