#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

#include "purchasing/documents/charge_spread.h"

/// A supplier's purchase document (`cpdocument`, origin "01") while it is typed: its key, the guard of every write to
/// it and its totals. Writes belong inside the caller's transaction.
namespace nivar {

class Session;

class ExchangeRates;

/// The key of a typed document: "FA", the number zero-padded to 20 digits, and the supplier.
QString purchaseDocumentKey(const QString& cnumdocume, const QString& ccodprovee);

/// The text of a document that another workstation applied, or that is gone.
extern const QString notTyped;

/// Outside a transaction, before an edit starts: refuses a document that is no longer typed.
void requireTyped(Session& session, const QString& cllavedocu);

/// Inside a transaction: locks the document's row and refuses unless it is still typed ("D"). Answers its row.
Row lockTypedDocument(Session& session, const QString& cllavedocu);

/// The document's charges in its own currency: each converted at the work date's sell rates and rounded to cents.
/// A charge without a rate is refused with the conversion's message; with `ownOnly`, only those whose `cadicional`
/// is "N".
std::vector<SpreadCharge> documentCharges(Session& session, ExchangeRates& rates, const QString& cllavedocu,
                                          const QString& currency, bool ownOnly = false);

/// The header's six totals.
struct DocumentTotals {
    Decimal nmontoneto, nmontoimpu, nmontodesc, nmontocarg, nmontotota;
};

/// The charges of rows of `cpcargodoc` read already, as documentCharges gives them.
std::vector<SpreadCharge> chargesOf(ExchangeRates& rates, const Table& charges, const QString& currency,
                                    bool ownOnly = false);

/// The totals of lines, with their `npreciotot`, `nmtoimpues` and `nmontodesc`, and of charges.
DocumentTotals totalsOf(const std::vector<Row>& lines, const std::vector<SpreadCharge>& charges);

/// The totals of the document's own lines and of all its charges ("G" included), over its key as stored.
DocumentTotals documentTotals(Session& session, ExchangeRates& rates, const QString& cllavedocu,
                              const QString& currency);

/// Writes the six totals of a document: of a typed one (`typed`) with the balance equal to the total and only while it
/// is still typed, of any other without touching its balance. Answers whether the row was written.
bool writeTotals(Session& session, const QString& cllavedocu, const DocumentTotals& totals, bool typed);

/// Writes the totals into a typed document, the balance equal to the total; a document in any other state keeps
/// its own. Answers whether they were written.
bool writeDocumentTotals(Session& session, const QString& cllavedocu);

/// When a sub-form that wrote closes: in a transaction of its own, the right given read again, the document's row
/// locked, its totals written where it is still typed. A failure, or the right missing, writes nothing and is refused.
void refreshDocumentTotals(Session& session, const QString& cllavedocu, const std::optional<PostingRight>& right = {});
/// The same under any of the rights: those that allowed the rows that the sub-form wrote, each of which changed the
/// totals. Refused, with the first one's words, where the user holds none of them any longer.
void refreshDocumentTotals(Session& session, const QString& cllavedocu, const std::vector<PostingRight>& anyOf);

} // namespace nivar

namespace nivar {

/// The installments that a term gives: the whole part of the days over the frequency, 0 without a frequency.
int nnumepagos(int ntotaldias, int nfrecupago);

/// A new typed document, inside its save: origin "01", state "D", the key, the creator, the instalments of its term,
/// and the balance equal to the total. Refuses a number that the supplier already has under either key form.
void prepareNewPurchaseDocument(Session& session, Row& header);

} // namespace nivar
